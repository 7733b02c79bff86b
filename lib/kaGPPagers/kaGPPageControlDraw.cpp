// Painting of the vector page control: the background, the frame around the page area and
// the tabs (shape or line, caption with image and glow, close button).
#include <algorithm>
#include <memory>

#include "lib/kaDrawUtils/Composition.h"
#include "lib/kaDrawUtils/TextDrawing.h"
#include "lib/kaGPPagers/kaGPPagers.h"
#include "lib/kaGPUtils/GPGlyphs.h"
#include "lib/kaGPUtils/GPPrimitives.h"

using namespace Gdiplus;

namespace {

TGPRectF FloatRect(const TRect& R) { return TGPRectF(R.Left, R.Top, R.Width(), R.Height()); }

// The outline of a tab rounded at its top corners only, with corner diameter D.
void AddTopRoundedTab(GraphicsPath& Path, const TGPRectF& R, float D) {
  // Draws the top-left quarter arc (from 180° sweeping 90°), then the top-right one from 270°; the
  // path joins consecutive segments with straight lines, so the top edge, the right side and the
  // bottom line link up, and CloseFigure adds the left side.
  Path.AddArc(R.X, R.Y, D, D, 180, 90);
  Path.AddArc(R.X + R.Width - D, R.Y, D, D, 270, 90);
  Path.AddLine(R.X + R.Width, R.Y + R.Height, R.X, R.Y + R.Height);
  Path.CloseFigure();
}

// Deletes both bitmaps when it leaves scope, so buffers filled by the glow drawing call are freed
// on every exit; deleting a null pointer does nothing, so either may stay unset.
struct TGlowBuffers {
  TBitmap* Text = nullptr;
  TBitmap* Image = nullptr;
  ~TGlowBuffers() {
    delete Text;
    delete Image;
  }
};

}  // namespace

// One tab's drawing, split in its steps.
struct TkaGPTabPainter {
  TkaGPPageControl* P;
  Graphics* G;
  TCanvas* C;
  int Index;
  TkaGPPageControlTab* Tab;
  // Chosen by Prepare: the tab's custom options or the control's shared ones. It is null until
  // then, so every drawing step must run after Prepare, as Draw does.
  TkaGPTabOptions* O = nullptr;
  TkasCtrlState State = kasNormal;
  // The tab rectangle, lengthened downward by Prepare for bordered shape tabs so their shape
  // reaches into the frame.
  TRect R;
  // The horizontal part of the tab that lies between the strip's offsets and the arrow buttons; it
  // is used as the clip for everything drawn.
  TGPRectF K;

  bool Shape() const { return P->FTabOptions->TabStyle() == gptsShape; }
  bool Bordered() const { return P->FBorderStyle != kagpbsNone; }
  bool Selected() const { return Index == P->FTabIndex; }
  bool Rtl() const { return P->BiDiMode() == bdRightToLeft; }
  // A fixed-width tab centres its caption and keeps margins on both sides (see TextRect).
  bool FixedWidth() const {
    return P->FTabWidth != 0 || P->FTabTextMargin != 0 || P->FTabTextActiveBold || P->FStretchTabs;
  }
  // With bold active text, the text margin alone does not turn on truncation; a set width or
  // stretching still does.
  bool Ellipsis() const {
    if (P->FTabTextActiveBold) return P->FTabWidth > 0 || P->FStretchTabs;
    return P->FTabWidth > 0 || P->FTabTextMargin > 0 || P->FStretchTabs;
  }

  // The visible part of the tab, between the row's ends and the arrow buttons; false when
  // nothing of it shows.
  bool Prepare() {
    R = Tab->TabRect;
    // Example with FFrameWidth 2 and a tab 30 high: the selected bordered shape tab gets K 32 high
    // and R 36 high, while an inactive one gets K 30 and R 34, so its bottom 4 pixels fall outside
    // the clip.
    if (Selected() && Shape() && Bordered()) R.Bottom += P->FFrameWidth;
    // The arrow buttons' width is reserved only on the sides where a button object exists.
    float left = P->FTabsLeftOffset + (P->FLeftScrollButton != nullptr ? P->FScrollButtonWidth : 0);
    float right = P->Width() - P->FTabsRightOffset - (P->FRightScrollButton != nullptr ? P->FScrollButtonWidth : 0);
    left = std::max(left, static_cast<float>(R.Left));
    right = std::min(right, static_cast<float>(R.Right));
    // The tab lies wholly behind an arrow button or beyond the strip's ends.
    if (right <= left) return false;
    K = TGPRectF(left, R.Top, right - left, R.Height());
    O = Tab->FUseCustomOptions ? Tab->FCustomOptions : P->FTabOptions;
    // Inactive shapes run on under the clip and show no bottom edge; the selected one
    // covers the frame line.
    if (Shape() && Bordered()) R.Bottom += 2 * P->FFrameWidth;
    // Selected, enabled and visible: focused if the control has focus, otherwise pressed. Any
    // other tab is hot while the mouse is over it, otherwise normal or disabled; a selected but
    // disabled tab ends up here too.
    if (Selected() && Tab->FEnabled && Tab->FVisible)
      State = P->Focused() ? kasFocused : kasPressed;
    else if (Tab->Active)
      State = kasHot;
    else
      State = Tab->FEnabled ? kasNormal : kasDisabled;
    // O is told the state before any of its Get… calls in the later steps.
    O->SetState(State);
    return true;
  }

  TColor FontColor() const {
    const TColor c = O->GetFontColor();
    if (State != kasDisabled || O->HighContrast()) return c;
    // Only disabled text outside high contrast is shifted, by 40 towards the opposite brightness,
    // so it stands apart from normal text; high contrast keeps the given colour.
    return IsLightColor(c) ? DarkerColor(c, 40) : LighterColor(c, 40);
  }

  // Returns an owned brush: solid with Fill unless the gradient style is set and high contrast is
  // off. The gradient spans R grown by the frame width and runs from a lighter tint of the option
  // colour to Fill at the option's angle.
  std::unique_ptr<Brush> FillBrush(TGPColor Fill) const {
    if (O->ShapeFillStyle() != kagpsfGradient || O->HighContrast())
      return std::make_unique<SolidBrush>(Gdiplus::Color(Fill));
    TGPRectF g = FloatRect(R);
    InflateGPRect(g, O->FrameWidth(), O->FrameWidth());
    const TGPColor from = ToGPColor(LighterColor(O->GetColor(), O->GradientColorOffset()), O->GetColorAlpha());
    return std::make_unique<LinearGradientBrush>(g, Gdiplus::Color(from), Gdiplus::Color(Fill),
                                                 static_cast<REAL>(O->ShapeFillGradientAngle()), FALSE);
  }

  void DrawShape() {
    // Normal and disabled tabs get a face only when FShowInActiveTab is set or in high contrast.
    const bool strong = State == kasHot || State == kasPressed || State == kasFocused;
    // In high contrast every tab is an opaque framed face, so the row reads as tabs.
    if (!strong && !P->FShowInActiveTab && !O->HighContrast()) return;
    uint8_t fillAlpha = O->GetColorAlpha(), frameAlpha = O->GetFrameColorAlpha();
    // Halving for disabled tabs, e.g. alphas 200 and 255 become 100 and 127.
    if (State == kasDisabled && !O->HighContrast()) fillAlpha /= 2, frameAlpha /= 2;
    const TGPColor fill = ToGPColor(O->GetColor(), fillAlpha), frame = ToGPColor(O->GetFrameColor(), frameAlpha);
    std::unique_ptr<Brush> brush = FillBrush(fill);
    const TkaGPTabOptions* to = P->FTabOptions;
    // The frame width and corner radius come from the control's shared options, not from O.
    const float fw = static_cast<float>(to->FrameWidth());
    Pen pen(Gdiplus::Color(frame), fw);
    TGPRectF a = FloatRect(R), p = FloatRect(R);
    // The pen is centred on p, inset fw/2, so its stroke covers R's outer fw band; the fill area a
    // is inset 0.2 less than fw, so it overlaps the stroke slightly and no gap shows. With fw 2:
    // stroke 0..2, fill from 1.8.
    if (Shape() && to->FrameWidth() > 0) {
      InflateGPRect(a, -(fw - 0.2f), -(fw - 0.2f));
      InflateGPRect(p, -fw / 2, -fw / 2);
    }
    TGPClipScope clip(G);
    // TGPClipScope brings back the previous clip when DrawShape returns.
    G->SetClip(K, CombineModeIntersect);
    const int r = to->ShapeCornerRadius();
    switch (to->TabStyle()) {
      case gptsRoundedLine: DrawRoundedLine(*brush, frame, a, p, r, fw); break;
      case gptsShape: DrawTabShape(*brush, pen, a, p, r); break;
      default: DrawLine(*brush, pen, a, p, fw); break;
    }
  }

  // Fills a rounded rectangle, then lays a pill of height Fw along the bottom of Pr. With
  // LineWidth it is centred: Pr.X 10, width 100, LineWidth 41 gives 40..80 because lw / 2 is
  // integer division. Otherwise it spans the width less Radius at each end.
  void DrawRoundedLine(Brush& Fill, TGPColor Frame, const TGPRectF& A, const TGPRectF& Pr, int Radius, float Fw) {
    GraphicsPath path;
    GPAddRoundedRect(&path, A, Radius);
    G->FillPath(&Fill, &path);
    const float y = Pr.Y + Pr.Height - Fw, centre = Pr.X + Pr.Width / 2;
    const int lw = P->FTabOptions->LineWidth();
    const float x1 = lw > 0 ? centre - lw / 2 : Pr.X + Radius;
    const float x2 = lw > 0 ? centre + lw / 2 : Pr.X + Pr.Width - Radius;
    GPFillPillBetween(G, Frame, Fw, x1, y, x2, y + Fw);
  }

  void DrawTabShape(Brush& Fill, Pen& Frame, const TGPRectF& A, const TGPRectF& Pr, int Radius) {
    // A zero radius gives a plain filled and framed rectangle.
    if (Radius == 0) {
      G->FillRectangle(&Fill, A);
      G->DrawRectangle(&Frame, Pr);
      return;
    }
    GraphicsPath fillPath, framePath;
    // The fill's corner diameter is smaller by this tab's frame width and at least 1; radius 6
    // with frame width 2 gives fill 10 and frame 12.
    AddTopRoundedTab(fillPath, A, static_cast<float>(std::max(1, 2 * Radius - O->FrameWidth())));
    AddTopRoundedTab(framePath, Pr, static_cast<float>(2 * Radius));
    G->FillPath(&Fill, &fillPath);
    G->DrawPath(&Frame, &framePath);
  }

  void DrawLine(Brush& Fill, Pen& Frame, const TGPRectF& A, TGPRectF Pr, float Fw) {
    G->FillRectangle(&Fill, A);
    // Shrunk by Fw/2 so the pen, centred on the bottom edge, covers R's bottom Fw band; the
    // horizontal extent is then taken back from A.
    InflateGPRect(Pr, -Fw / 2, -Fw / 2);
    Pr.X = A.X;
    Pr.Width = A.Width;
    const float y = Pr.Y + Pr.Height, centre = Pr.X + Pr.Width / 2;
    const int lw = P->FTabOptions->LineWidth();
    if (lw > 0)
      G->DrawLine(&Frame, centre - lw / 2, y, centre + lw / 2, y);
    else
      G->DrawLine(&Frame, Pr.X, y, Pr.X + Pr.Width, y);
  }

  TRect TextRect() const {
    TRect t = Tab->TabRect;
    // The caption starts below a band as high as the control's frame width.
    t.Top += P->FFrameWidth;
    if (FixedWidth()) {
      t.Left += P->FTabMargin;
      t.Right -= P->FTabMargin;
      // Room for the close button on its side (left in right-to-left): with size 16 and margin 4
      // the edge moves 4 plus 27, 31 in all, that is size plus 15.
      if (P->TabShowsCloseButton(Index)) {
        const int more = P->FCloseButtonSize + 15 - P->FTabMargin;
        if (Rtl())
          t.Left += more;
        else
          t.Right -= more;
      }
    } else if (Rtl()) {
      t.Right -= P->FTabMargin;
    } else {
      t.Left += P->FTabMargin;
    }
    return t;
  }

  // The glow's settings in this state; false when it is not drawn.
  bool Glow(TkaGlowParams& Params) const {
    // The tab's own glow effect wins when enabled; otherwise the control's effect is used.
    const TkaButtonGlowEffect* e = Tab->FCustomGlowEffect->Enabled() ? Tab->FCustomGlowEffect : P->FTabGlowEffect;
    if (O->HighContrast() || !e->Enabled() || !e->States().Contains(State)) return false;
    TColor c = clNone;
    // Hot, pressed and focused may have their own colours; normal, disabled and any state left as
    // clNone fall back to the general colour.
    if (State == kasHot) c = e->GetHotColor();
    if (State == kasPressed) c = e->GetPressedColor();
    if (State == kasFocused) c = e->GetFocusedColor();
    if (c == clNone) c = e->GetColor();
    Params.Alpha = e->GetAlphaValue();
    Params.Intensive = e->Intensive();
    Params.Size = e->GlowSize();
    Params.Color = c;
    Params.Offset = e->Offset();
    return true;
  }

  void DrawCaption() {
    C->Font()->Assign(P->Font());
    TFontStyles style = C->Font()->Style();
    // With FTabTextActiveBold, bold is added for the selected tab and removed for all others,
    // whatever the control's font says.
    if (P->FTabTextActiveBold) style = Selected() ? style + TFontStyles{fsBold} : style - TFontStyles{fsBold};
    C->Font()->SetStyle(style);
    C->Font()->SetColor(FontColor());
    C->Brush()->SetStyle(bsClear);
    TRect t = TextRect();
    TCustomImageList* list = nullptr;
    int image = -1;
    const bool hasImage = P->HasImage(Index, list, image);
    // Runs after the font and colour are set on the canvas, so the handler can change them before
    // drawing; it is skipped in high contrast. The glow is read after it.
    if (P->OnGetTabDrawParams && !O->HighContrast()) P->OnGetTabDrawParams(Index, State, C);
    TkaGlowParams glow;
    const bool glowOn = Glow(glow);
    if (hasImage)
      DrawImageCaption(t, list, image, glowOn, glow);
    else
      DrawTextCaption(t, glowOn, glow);
  }

  void DrawImageCaption(const TRect& T, TCustomImageList* List, int Image, bool GlowOn, const TkaGlowParams& Glow) {
    const bool fixed = FixedWidth(), e = fixed && Ellipsis(), rtl = Rtl();
    const TButtonLayout layout = rtl ? blGlyphRight : blGlyphLeft;
    const int spacing = fixed ? -101 : P->FTabSpacing;
    const bool enabled = Tab->FEnabled && P->Enabled();
    const String& text = Tab->FCaption;
    // The GDI+ text mode draws no glow.
    if (P->DrawTextMode() == kadtmGDIPlus) {
      GPDrawImageAndText(G, C, T, layout, 0, spacing, text, List, Image, false, e, false, true, rtl, false, enabled,
                         1.0);
    } else if (GlowOn) {
      TGlowBuffers buffers;
      DrawImageAndTextLeftWithGlow(C, T, 0, !fixed, 1.0, true, rtl, false, clNone, false, enabled, List, Image, text,
                                   layout, spacing, e, buffers.Text, buffers.Image, true, false, Glow);
    } else {
      DrawImageAndTextLeft(C, T, 0, !fixed, 1.0, true, rtl, false, clNone, false, enabled, List, Image, text, layout,
                           spacing, e);
    }
  }

  void DrawTextCaption(TRect T, bool GlowOn, const TkaGlowParams& Glow) {
    // DT_VCENTER alone; the GDI path below adds DT_SINGLELINE, since DrawText honours vertical
    // centring only with it.
    UINT flags = DT_VCENTER;
    if (FixedWidth()) flags |= DT_CENTER;
    if (Ellipsis()) flags |= DT_END_ELLIPSIS;
    const String& text = Tab->FCaption;
    if (P->DrawTextMode() == kadtmGDIPlus) {
      // The two modes sit the text 2 and 1 pixels lower.
      T.Offset(0, 2);
      GPDrawText(G, nullptr, C, T, text, BiDiTextFlags(flags, Rtl()), 255);
      return;
    }
    T.Offset(0, 1);
    flags = BiDiTextFlags(flags | DT_SINGLELINE, Rtl());
    if (GlowOn) {
      DrawTextWithGlow(C, T, text, true, Rtl(), Glow.Alpha, Glow.Intensive, Glow.Size, Glow.Color, Glow.Offset, flags);
    } else {
      // A length of -1 makes DrawTextW measure the string up to its terminating null.
      RECT r = *T.AsRECT();
      ::DrawTextW(C->Handle(), text.c_str(), -1, &r, flags);
    }
  }

  void DrawCloseButton() {
    if (!P->TabShowsCloseButton(Index)) return;
    const TRect& b = Tab->CloseButtonRect;
    TkaGPTabCloseButtonOptions* co = P->FTabCloseButtonOptions;
    TkasCtrlState s = kasNormal;
    // Disabled wins over pressed, and pressed over hot.
    if (!Tab->FEnabled)
      s = kasDisabled;
    else if (Tab->CloseButtonMouseDown)
      s = kasPressed;
    else if (Tab->CloseButtonMouseIn)
      s = kasHot;
    co->SetState(s);
    // A zero face alpha leaves only the cross on the tab's own fill.
    if (co->GetColorAlpha() != 0) {
      SolidBrush face(Gdiplus::Color(ToGPColor(co->GetColor(), co->GetColorAlpha())));
      if (co->ShapeKind() == kagptcbRounded)
        G->FillEllipse(&face, FloatRect(b));
      else
        G->FillRectangle(&face, FloatRect(b));
    }
    TRect box = b;
    // The cross fills the middle half of the button: a 16-pixel size insets 4 on each side.
    box.Inflate(-(P->FCloseButtonSize / 4), -(P->FCloseButtonSize / 4));
    // Without a face of its own the cross stands on the tab's: it takes the tab's text colour.
    const bool onTab = co->HighContrast() && co->GetColorAlpha() == 0;
    GPDrawGlyph(G, kagpbgkClose, FloatRect(box),
                ToGPColor(onTab ? FontColor() : co->GetGlyphColor(), co->GetGlyphColorAlpha()), P->ScaleFactor(), 2);
  }

  // The selected tab shows focus by its colour alone; high contrast adds a mark inside it.
  void DrawFocusMark() {
    // Drawn only in high contrast and only on the focused (selected) tab.
    if (!O->HighContrast() || State != kasFocused) return;
    const TColor mark = ColorToRGB(HighContrastColor(kahcFocus, State));
    const float inset = static_cast<float>(P->FTabOptions->FrameWidth()) + 1;
    TGPRectF r(K.X + inset, K.Y + inset, K.Width - 2 * inset, R.Height() - 2 * inset);
    // Removes the lengthening Prepare added for inactive tabs, so the mark still reaches the
    // FFrameWidth band across the frame line.
    if (Shape() && Bordered()) r.Height -= 2 * P->FFrameWidth;
    // Tabs too small for a visible mark get none.
    if (r.Width <= 4 || r.Height <= 4) return;
    Pen pen(Gdiplus::Color(ToGPColor(mark, 255)), 2);
    // The 2-pixel pen is centred on the rectangle's edge; shrinking by 1 keeps the whole stroke
    // inside.
    InflateGPRect(r, -1, -1);
    G->DrawRectangle(&pen, r);
  }

  void Draw() {
    // Nothing is drawn for a tab with no visible part.
    if (!Prepare()) return;
    DrawShape();
    DrawFocusMark();
    // What GDI+ draws of the caption and the close button stays off the arrow buttons too.
    TGPClipScope clip(G);
    G->SetClip(K);
    DrawCaption();
    DrawCloseButton();
  }
};

void TkaGPPageControl::DrawFrame(Graphics* G) {
  // FGetControlBG paints the background only, so no frame.
  if (FBorderStyle == kagpbsNone || FFrameWidth <= 0 || FGetControlBG) return;
  TGPColor color = FHighContrast ? ToGPColor(HighContrastColor(kahcFrame, kasNormal), 255)
                                 : ToGPColor(GetStyleSystemColor(FFrameColor, this), FFrameColorAlpha);
  const bool selected = FTabIndex >= 0 && FTabIndex < FTabs->Count();
  // A selected tab's own frame colour replaces the control's, except in high contrast.
  if (selected && !FHighContrast && FTabs->Items(FTabIndex)->FCustomFrameColor != clNone) {
    const TkaGPPageControlTab* t = FTabs->Items(FTabIndex);
    color = ToGPColor(GetStyleSystemColor(t->FCustomFrameColor, this), t->FCustomFrameColorAlpha);
  }
  Pen pen(Gdiplus::Color(color), static_cast<REAL>(FFrameWidth));
  TGPClipScope clip(G);
  // The excluded area is the selected tab lengthened by the frame width, limited to the strip
  // between the arrow buttons.
  if (FTabOptions->TabStyle() == gptsShape && selected && FTabs->Items(FTabIndex)->FVisible) {
    // The selected shape tab opens into the page: no frame line under it.
    TRect r = FTabs->Items(FTabIndex)->TabRect;
    r.Bottom += FFrameWidth;
    const int b = ScrollButtonSpace();
    r.Left = std::max(r.Left, FTabsLeftOffset + b);
    r.Right = std::min(r.Right, Width() - FTabsRightOffset - b);
    if (r.Left < r.Right) G->ExcludeClip(FloatRect(r));
  }
  TGPRectF f = FloatRect(FPageRect);
  // Inset by half the pen width so the stroke lies within FPageRect.
  InflateGPRect(f, -FFrameWidth / 2.0f, -FFrameWidth / 2.0f);
  // Line-type borders run across the control's full width.
  if (FBorderStyle != kagpbsFrame) {
    f.X = 0;
    f.Width = static_cast<REAL>(Width());
  }
  const bool rounded = FBorderStyle == kagpbsFrame && FFrameRadius >= 1;
  // The page's background fill lies under the frame and has the same rounded shape; high contrast
  // skips it.
  if (FFrameBGFillColor != clNone && FFrameBGFillColorAlpha != 0 && !FHighContrast) {
    SolidBrush fill(Gdiplus::Color(ToGPColor(GetStyleSystemColor(FFrameBGFillColor, this), FFrameBGFillColorAlpha)));
    if (rounded)
      GPFillRoundedRect(G, f, &fill, FFrameRadius);
    else
      G->FillRectangle(&fill, f);
  }
  // Frame style draws a rectangle, line style only the top edge, and any other style draws top and
  // bottom lines.
  switch (FBorderStyle) {
    case kagpbsFrame:
      if (rounded)
        GPDrawRoundedRect(G, f, &pen, FFrameRadius);
      else
        G->DrawRectangle(&pen, f);
      break;
    case kagpbsLine: G->DrawLine(&pen, f.X, f.Y, f.X + f.Width, f.Y); break;
    default:
      G->DrawLine(&pen, f.X, f.Y, f.X + f.Width, f.Y);
      G->DrawLine(&pen, f.X, f.Y + f.Height, f.X + f.Width, f.Y + f.Height);
      break;
  }
}

void TkaGPPageControl::DrawTabs(Graphics* G, TCanvas* C) {
  const int b = FLeftScrollButton != nullptr && FLeftScrollButton->Visible() ? FScrollButtonWidth : 0;
  const TRect strip(b + FTabsLeftOffset, FTabsTopOffset, Width() - FTabsRightOffset - b,
                    FTabsTopOffset + FTabHeight + std::max(2, FFrameWidth));
  TCanvasStateSaver saver(C, strip);
  for (int i = 0; i < FTabs->Count(); ++i) {
    TkaGPPageControlTab* tab = FTabs->Items(i);
    if (!tab->FVisible) continue;
    TRect area = tab->TabRect;
    // Grown like InvalidateTab's rectangle, so a repaint of the frame line under a tab redraws the
    // tab.
    area.Bottom += 2 * FFrameWidth + 1;
    // Tabs outside the invalid part are skipped.
    if (IntersectRect(area, FPaintClip).IsEmpty()) continue;
    // O and State keep their defaults until Prepare sets them.
    TkaGPTabPainter painter{this, G, C, i, tab};
    painter.Draw();
  }
}

void TkaGPPageControl::DrawControl(TCanvas* ACanvas, TkasCtrlState) {
  // Both rectangles are recomputed on each paint: the tab area on top, the page below it to the
  // bottom.
  FTabsRect = TRect(0, 0, Width(), FTabsTopOffset + FTabHeight);
  FPageRect = TRect(0, FTabsTopOffset + FTabHeight, Width(), Height());
  TCanvasStateSaver invalid(ACanvas, FPaintClip);
  FHighContrast = IsHighContrastOn();
  // High contrast always paints an opaque face, even on a transparent control.
  if (!FTransparentBackground || FHighContrast) {
    ACanvas->Brush()->SetStyle(bsSolid);
    if (FHighContrast)
      ACanvas->Brush()->SetColor(HighContrastColor(kahcFace, kasNormal));
    else
      ACanvas->Brush()->SetColor(StyleElements().Contains(seClient) ? GetStyleSystemColor(Color(), this) : Color());
    ACanvas->FillRect(FTabsRect);
    ACanvas->FillRect(FPageRect);
  }
  Graphics g(ACanvas->Handle());
  g.SetSmoothingMode(SmoothingModeHighQuality);
  g.SetPixelOffsetMode(PixelOffsetModeHalf);
  if (FTabsBGFillColor != clNone && FTabsBGFillColorAlpha != 0 && !FHighContrast) {
    SolidBrush fill(Gdiplus::Color(ToGPColor(GetStyleSystemColor(FTabsBGFillColor, this), FTabsBGFillColorAlpha)));
    g.FillRectangle(&fill, FloatRect(FTabsRect));
  }
  // Tab rectangles must be laid out before DrawFrame, which cuts its line at the selected tab.
  if (!FGetControlBG) LayoutTabs();
  DrawFrame(&g);
  if (FTabs->Count() > 0 && !FGetControlBG) DrawTabs(&g, ACanvas);
}
