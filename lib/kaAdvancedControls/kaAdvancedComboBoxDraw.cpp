// The combo box's face: the places of the row and the drop-down button, the eleven looks with
// their text colours and arrows, and the selected row (or the checked captions) drawn in it.
#include <algorithm>

#include "framework/GdiObjects.h"
#include "framework/ImageList.h"
#include "framework/Themes.h"
#include "lib/kaAdvancedControls/AdvancedDrawing.h"
#include "lib/kaAdvancedControls/kaAdvancedComboBox.h"
#include "lib/kaDrawUtils/Composition.h"
#include "lib/kaDrawUtils/kaDrawUtils.h"
#include "lib/kaImageCollection/kaImageCollection.h"

namespace {

using kaadvanced::DrawTextIn;
using kaadvanced::FillWith;
using kaadvanced::MeasureText;

// True only for a list that exists and an index in the range 0 to Count minus one; with three
// images, index 3 fails.
bool HoldsImage(const TCustomImageList* List, int Index) {
  return List != nullptr && Index >= 0 && Index < List->Count();
}

// Only a positive side counts as a margin, so a picture with all-zero margins falls through to the
// default layout in CalcFaceRects.
bool HasAnyMargin(const TRect& M) { return M.Left > 0 || M.Top > 0 || M.Right > 0 || M.Bottom > 0; }

// The looks that show a text field rather than a button.
bool FieldLook(TkaAdvancedComboStyle Style) {
  // DrawHighContrastFace and the high-contrast focus frame in DrawControl use this to choose
  // between a field with a separate button and a single button face.
  return Style == kacbCombo || Style == kacbTransparent || Style == kacbTransparentBottomLine ||
         Style == kacbTransparentActiveBottomLine;
}

// Both edges of Frame3D get the same colour, so the frame looks flat and is Width pixels thick.
void FrameIn(TCanvas* C, TRect R, TColor Color, int Width) { Frame3D(C, R, Color, Color, Width); }

// The glow bitmaps of one face paint.
struct TGlowBuffers {
  // The destructor deletes whatever bitmaps these pointers hold when the paint scope ends, and
  // copying is deleted so each bitmap is freed only once.
  TBitmap* Text = nullptr;
  TBitmap* Image = nullptr;
  TGlowBuffers() = default;
  TGlowBuffers(const TGlowBuffers&) = delete;
  TGlowBuffers& operator=(const TGlowBuffers&) = delete;
  ~TGlowBuffers() {
    delete Text;
    delete Image;
  }
};

}  // namespace

// ---- Places ---------------------------------------------------------------------------------

int TkaAdvancedCustomCombo::FaceImageIndex(TkasCtrlState S) const {
  // Returns -1 when no face picture applies: always in high contrast, and for every look except
  // the two custom-image ones.
  if (FHighContrast) return -1;
  if (FStyle != kacbCustomImage && FStyle != kacbCustomImageOverContent) return -1;
  const int index = FCustomImageIndex[S];
  // A state without a picture of its own shows the normal one.
  if (HasCustomImage(index)) return index;
  // With no picture for hot but picture 2 for normal, hot returns 2; if normal has none either,
  // the result is -1.
  return HasCustomImage(FCustomImageIndex[kasNormal]) ? FCustomImageIndex[kasNormal] : -1;
}

// Disabled always wins, and an open drop-down shows as pressed except for the looks under default.
// Focus becomes hot for push buttons and focused for the colour and picture looks, while tool
// buttons ignore it.
TkasCtrlState TkaAdvancedCustomCombo::FaceState(TkasCtrlState Base, bool Focus) const {
  if (Base == kasDisabled) return kasDisabled;
  switch (FStyle) {
    case kacbPushButton:
    case kacbPushButtonTransparent:
      return FDropDown ? kasPressed : Focus ? kasHot : Base;
    case kacbToolButton:
    case kacbToolButtonTransparent:
      return FDropDown ? kasPressed : Base;
    case kacbColorCombo:
    case kacbCustomImage:
    case kacbCustomImageOverContent:
      return FDropDown ? kasPressed : Focus ? kasFocused : Base;
    default:
      return Base;
  }
}

// Sets Button.R and CBItem.R from the state S, because the state's face picture can bring its own
// margins. DrawControl calls this before any drawing that reads these rectangles.
void TkaAdvancedCustomCombo::CalcFaceRects(TkasCtrlState S) {
  const int w = Width(), h = Height();
  const bool rtl = UseRightToLeftAlignment();
  const int arrowWidth =
      HasCustomImage(FCustomArrowImageIndex[0]) ? FCustomImages->GetWidth(FCustomArrowImageIndex[0], ScaleFactor()) : 0;
  // If the DPI-aware call returns zero or less, the system-wide width is used instead.
  int scrollWidth = ::GetSystemMetricsForDpi(SM_CXVSCROLL, static_cast<UINT>(CurrentPPI()));
  if (scrollWidth <= 0) scrollWidth = ::GetSystemMetrics(SM_CXVSCROLL);
  const int face = FaceImageIndex(S);
  if (face >= 0) {
    const TRect m = FStyle == kacbCustomImage ? FCustomImages->GetMargins(face, ScaleFactor())
                                              : FCustomImages->GetContentMargins(face, ScaleFactor());
    if (HasAnyMargin(m)) {
      // The row and the button keep inside the picture's frame.
      const TRect inner(m.Left, m.Top, w - m.Right, h - m.Bottom);
      // The button is the wider of the scroll-bar width and the arrow picture, plus one; a
      // 17-pixel scroll bar and a 20-pixel arrow give 21.
      const int bw = std::max(scrollWidth, arrowWidth) + 1;
      if (rtl) {
        Button.R = TRect(m.Left / 2, inner.Top, m.Left / 2 + bw, inner.Bottom);
        CBItem.R = TRect(Button.R.Right + 1, inner.Top, inner.Right, inner.Bottom);
      } else {
        // The button sits half the right margin in from the edge. With w=200, m.Right=10 and
        // bw=18, it spans 177 to 195 and the row ends at 176.
        Button.R = TRect(w - m.Right / 2 - bw, inner.Top, w - m.Right / 2, inner.Bottom);
        CBItem.R = TRect(inner.Left, inner.Top, Button.R.Left - 1, inner.Bottom);
      }
      return;
    }
  }
  // Without picture margins the button starts as the whole client, inset by 2 under a custom style
  // and by 1 otherwise.
  Button.R = TRect(0, 0, w, h);
  Button.R.Inflate(IsCustomStyleActive(this) ? -2 : -1, IsCustomStyleActive(this) ? -2 : -1);
  // The field look matches the scroll-bar width; other looks use 17 scaled pixels, which is 34 at
  // a scale of 2.
  const int bw = std::max(FStyle == kacbCombo ? scrollWidth : Round(17 * ScaleFactor()), arrowWidth);
  if (rtl) {
    Button.R.Right = Button.R.Left + bw + 1;
    CBItem.R = TRect(Button.R.Left + bw + 2, 2, w - 2, h - 2);
  } else {
    // With w=120, no custom style and bw=17, Button.R runs from 101 to 119 and CBItem.R from 2 to
    // 100.
    Button.R.Left = Button.R.Right - bw - 1;
    CBItem.R = TRect(2, 2, Button.R.Left - 1, h - 2);
  }
  // Every look except the plain field and kacbTransparent pulls the row in by one more pixel on
  // each side.
  if (FStyle != kacbCombo && FStyle != kacbTransparent) CBItem.R.Inflate(-1, -1);
}

// ---- Looks ----------------------------------------------------------------------------------

TColor TkaAdvancedCustomCombo::ComboTextColor(TkasCtrlState Base, bool Focus) {
  // A hidden selection keeps the text in the field's colour.
  if (!Focus || FHideSelection) return GetEditTextColor(Base == kasDisabled ? kasDisabled : kasNormal, this);
  // The switch is reached only when the field is focused and the selection is shown. Glow keeps
  // the normal edit colour because the glow itself marks the selection, and any other style uses
  // the font's colour.
  switch (FSelectionStyle) {
    case kaastStyled: return GetSelectionTextColor(this);
    case kaastColor:
      // With no colour of its own (clNone), the colour selection falls back to the style's
      // highlight-text colour.
      return FSelectionColor == clNone ? GetStyleSystemColor(clHighlightText, this) : FSelectionTextColor;
    case kaastGlow: return GetEditTextColor(kasNormal, this);
    default: return Font()->Color();
  }
}

// Text colour for looks with no drawn face: the font colour mapped through the style when that is
// enabled and the control is enabled, otherwise the check-box text colour for Base.
TColor TkaAdvancedCustomCombo::PlainTextColor(TkasCtrlState Base) {
  if (FUseFontColorToStyleColor && Enabled()) return GetStyleSystemColor(Font()->Color(), this);
  return GetCheckBoxTextColor(Base, this);
}

// The border element is chosen as focused first, then hot, then normal. Changing and Changed
// bracket the direct draw on the canvas handle.
TColor TkaAdvancedCustomCombo::DrawComboFace(TCanvas* ACanvas, TkasCtrlState Base, bool Focus) {
  const TRect f(0, 0, Width(), Height());
  const TThemedComboBox border = Focus ? tcBorderFocused : Base == kasHot ? tcBorderHot : tcBorderNormal;
  ACanvas->Changing();
  StyleServices(this)->DrawElement(ACanvas->Handle(), TCustomStyleServices::GetElementDetails(border), f);
  ACanvas->Changed();
  TRect field = f;
  // The fill stays two pixels inside, so the themed border drawn above stays visible.
  field.Inflate(-2, -2);
  const bool styled = IsCustomStyleActive(this) && StyleElements().Contains(seClient);
  FillWith(ACanvas, field, styled ? GetEditColor(false, this) : Color());
  // The button state comes from the mouse and the drop-down: pressed first, then hot, then
  // disabled, otherwise normal.
  const TkasCtrlState button = Button.Down || FDropDown ? kasPressed
                               : Button.MouseIn         ? kasHot
                               : !Enabled()             ? kasDisabled
                                                        : kasNormal;
  DrawDropDownButtonElement(ACanvas, Button.R, button, this);
  // The returned colour is the one the row and the focus rectangle use.
  return ComboTextColor(Base, Focus);
}

// A one-pixel line along the bottom edge. The active look takes the active colour while hot or
// focused; otherwise, under a custom style with borders, the line is blended from the button face
// and the text colour, leaning towards the face.
void TkaAdvancedCustomCombo::DrawBottomLine(TCanvas* ACanvas, TkasCtrlState Base, bool Focus) {
  TColor c = FBottomLineColor;
  if (FStyle == kacbTransparentActiveBottomLine && (Base == kasHot || Focus))
    c = GetStyleSystemColor(FBottomActiveLineColor, this);
  else if (StyleElements().Contains(seBorder) && IsCustomStyleActive(this))
    c = AverageColor(GetStyleSystemColor(clBtnFace, this),
                     AverageColor(GetStyleSystemColor(clBtnFace, this), GetCheckBoxTextColor(kasNormal, this)));
  // Only the last pixel row of the control is painted.
  FillWith(ACanvas, TRect(0, Height() - 1, Width(), Height()), c);
}

// The picture is stretched over the whole client; nothing is drawn when FaceImageIndex gives -1.
void TkaAdvancedCustomCombo::DrawFacePicture(TCanvas* ACanvas, TkasCtrlState S) {
  const int index = FaceImageIndex(S);
  if (index >= 0) FCustomImages->Draw(ACanvas, TRect(0, 0, Width(), Height()), index, ScaleFactor());
}

// Every look in the system's colours, opaque and framed: a field in window colours with its
// button beside it, or one button face; the arrow in the button's text colour. Returns the
// text colour of the row.
TColor TkaAdvancedCustomCombo::DrawHighContrastFace(TCanvas* ACanvas, TkasCtrlState S, TkasCtrlState Base) {
  const TRect f(0, 0, Width(), Height());
  const TkasCtrlState plain = Base == kasDisabled ? kasDisabled : kasNormal;
  // Button looks get one face, frame and arrow, all in the control's state S.
  if (!FieldLook(FStyle)) {
    FillWith(ACanvas, f, HighContrastColor(kahcFace, S));
    FrameIn(ACanvas, f, HighContrastColor(kahcFrame, S), 1);
    DrawComboArrow(ACanvas, Button.R, HighContrastColor(kahcText, S), this, ScaleFactor());
    return HighContrastColor(kahcText, S);
  }
  // In field looks the button keeps its own state from the mouse and the drop-down, while the
  // field itself uses only normal or disabled.
  const TkasCtrlState button = Base == kasDisabled            ? kasDisabled
                               : Button.Down || FDropDown     ? kasPressed
                               : Button.MouseIn               ? kasHot
                                                              : kasNormal;
  FillWith(ACanvas, f, HighContrastColor(kahcWindow, plain));
  FrameIn(ACanvas, f, HighContrastColor(kahcWindowText, plain), 1);
  FillWith(ACanvas, Button.R, HighContrastColor(kahcFace, button));
  FrameIn(ACanvas, Button.R, HighContrastColor(kahcFrame, button), 1);
  DrawComboArrow(ACanvas, Button.R, HighContrastColor(kahcText, button), this, ScaleFactor());
  return HighContrastColor(kahcWindowText, plain);
}

// Paints the look's background and returns the colour used for the arrow and the row. The
// transparent button looks paint nothing while neither hot nor pressed, so what lies behind them
// stays visible.
TColor TkaAdvancedCustomCombo::DrawFace(TCanvas* ACanvas, TkasCtrlState S, TkasCtrlState Base, bool Focus) {
  if (FHighContrast) return DrawHighContrastFace(ACanvas, S, Base);
  const TRect f(0, 0, Width(), Height());
  const bool lit = S == kasPressed || S == kasHot;
  switch (FStyle) {
    case kacbCombo: return DrawComboFace(ACanvas, Base, Focus);
    case kacbPushButton:
      DrawPushButtonElement(ACanvas, f, S, this, ScaleFactor(), false);
      return GetButtonTextColor(S, this);
    case kacbToolButton:
      DrawToolButtonElement(ACanvas, f, S, this);
      return GetToolButtonTextColor(S, this);
    case kacbPushButtonTransparent:
      if (!lit) return PlainTextColor(Base);
      DrawPushButtonElement(ACanvas, f, S, this, ScaleFactor(), false);
      return GetButtonTextColor(S, this);
    case kacbToolButtonTransparent:
      if (!lit) return PlainTextColor(Base);
      DrawToolButtonElement(ACanvas, f, S, this);
      return GetToolButtonTextColor(S, this);
    case kacbTransparentBottomLine:
    case kacbTransparentActiveBottomLine: DrawBottomLine(ACanvas, Base, Focus); return PlainTextColor(Base);
    // SetState comes first because the colour getters below read the state set here. A clNone fill
    // or frame, or a zero frame width, is skipped.
    case kacbColorCombo: {
      FColorOptions->SetState(S);
      if (FColorOptions->GetColor() != clNone) FillWith(ACanvas, f, FColorOptions->GetColor());
      const TColor frame = FColorOptions->GetFrameColor();
      TRect r = f;
      if (frame != clNone && FColorOptions->FrameWidth() > 0) Frame3D(ACanvas, r, frame, frame, FColorOptions->FrameWidth());
      return FColorOptions->GetFontColor();
    }
    case kacbCustomImage:
    case kacbCustomImageOverContent:
      // The over-content picture is drawn last, in DrawControl, so here only the text colour is
      // taken.
      if (FStyle == kacbCustomImage) DrawFacePicture(ACanvas, S);
      FColorOptions->SetState(S);
      return FColorOptions->GetFontColor();
    default: return PlainTextColor(Base);
  }
}

// A normal arrow picture switches every state to pictures, centred in the button: a 20-pixel
// button and a 12-pixel arrow give x = Left + 4.
void TkaAdvancedCustomCombo::DrawArrow(TCanvas* ACanvas, TkasCtrlState S, TColor Color) {
  const int normal = FCustomArrowImageIndex[kasNormal];
  if (HasCustomImage(normal)) {
    // Only hot, pressed and disabled have arrows of their own.
    int index = S == kasFocused ? normal : FCustomArrowImageIndex[S];
    if (!HasCustomImage(index)) index = normal;
    const int w = FCustomImages->GetWidth(index, ScaleFactor()), h = FCustomImages->GetHeight(index, ScaleFactor());
    const int x = Button.R.Left + (Button.R.Width() - w) / 2, y = Button.R.Top + (Button.R.Height() - h) / 2;
    FCustomImages->Draw(ACanvas, TRect(x, y, x + w, y + h), index, ScaleFactor());
    return;
  }
  // Without pictures, the tool-button looks get a plain triangle and all other looks get the combo
  // arrow glyph.
  if (FStyle == kacbToolButton || FStyle == kacbToolButtonTransparent)
    DrawTriangleArrow(ACanvas, Button.R, Color, ScaleFactor(), kaArrowDown);
  else
    DrawComboArrow(ACanvas, Button.R, Color, this, ScaleFactor());
}

// The order matters. Base state and focus come first, then the face state and rectangles, face,
// arrow and row, then the focus marks, and last the over-content picture so it lies on top of
// everything.
void TkaAdvancedCustomCombo::DrawControl(TCanvas* ACanvas, TkasCtrlState ACtrlState) {
  // Any other incoming state, such as pressed or focused, collapses to normal here; FaceState
  // rebuilds the pressed and focused cases.
  const TkasCtrlState base = ACtrlState == kasDisabled || !Enabled() ? kasDisabled
                             : ACtrlState == kasHot                 ? kasHot
                                                                    : kasNormal;
  const bool focus = base != kasDisabled && Focused();
  // Refreshed on every paint, before FaceImageIndex and DrawFace read it.
  FHighContrast = IsHighContrastOn();
  const TkasCtrlState s = FaceState(base, focus);
  CalcFaceRects(s);
  TColor c = DrawFace(ACanvas, s, base, focus);
  // The field look's arrow comes with its themed button element, and in high contrast the arrow is
  // drawn by DrawHighContrastFace.
  if (FStyle != kacbCombo && !FHighContrast) DrawArrow(ACanvas, FDropDown ? kasPressed : base, c);
  // Owner-draw flags for the row: focused and selected while focused, plus disabled.
  CBItem.State = (focus ? ODS_FOCUS | ODS_SELECTED : 0) | (base == kasDisabled ? ODS_DISABLED : 0);
  const bool drawn = DrawFaceItem(ACanvas, c, focus);
  if (FHighContrast) {
    // Two pixels inside the frame that stand out from the face they lie on.
    const bool field = FieldLook(FStyle);
    TRect r(0, 0, Width(), Height());
    // Fields have a one-pixel frame, so a two-pixel focus frame at inset 1 lies just inside it. A
    // field's focus colour is taken against the normal state, because its inside is
    // window-coloured whatever the button does.
    r.Inflate(field ? -1 : -2, field ? -1 : -2);
    if (focus) FrameIn(ACanvas, r, HighContrastColor(kahcFocus, field ? kasNormal : s), 2);
    return;
  }
  if (FShowFocusRect && focus) {
    // Without a row the selection colours have nothing to stand on.
    if (!drawn && FStyle == kacbCombo) c = GetEditTextColor(kasNormal, this);
    // The font colour is set here, just before the focus rectangle is drawn.
    ACanvas->Font()->SetColor(c);
    DrawFocusRectangle(ACanvas, CBItem.R, ScaleFactor());
  }
  // Drawn last so the picture lies over the row and the focus rectangle.
  if (FStyle == kacbCustomImageOverContent) DrawFacePicture(ACanvas, s);
}

// ---- The row --------------------------------------------------------------------------------

String TkaAdvancedCustomComboBox::CheckedItemsText() const {
  // Joins the captions of checked items with "; " and skips empty captions; checked "Red", "" and
  // "Blue" give "Red; Blue", and nothing checked gives an empty string.
  String text;
  for (int i = 0, n = Items()->Count(); i < n; ++i) {
    const TkaAdvancedListItem* item = Items()->Items(i);
    if (!item->Checked() || item->Caption().empty()) continue;
    if (!text.empty()) text += L"; ";
    text += item->Caption();
  }
  return text;
}

namespace {

// The steps of a row on the face, each with what the earlier ones left (the area shrinks as
// the title and the detail take their bands).
struct TkaComboRowPainter {
  TkaAdvancedCustomComboBox* B;
  TCanvas* C;
  TkaAdvancedListItem* Item;
  TRect R;
  TColor Color;
  // Recolour makes UseFont override each font's own colour with Color.
  bool Focus, Rtl, StyleFont, Recolour, HighContrast;

  double SF() const { return B->ScaleFactor(); }
  // Space for the image column is kept even for items without an image, so captions line up.
  bool ImageColumn() const { return B->Images() != nullptr && B->ShowItemImage(); }

  void UseFont(TFont* Font) {
    C->SetFont(Font);
    if (Recolour) C->Font()->SetColor(Color);
    C->Brush()->SetStyle(bsClear);
  }

  // One line tall, measured with "Wq" for full ascent and descent; the title takes the top band
  // and R.Top moves below it.
  void Title() {
    if (!B->ShowItemTitle() || Item->Title().empty()) return;
    UseFont(B->TitleFont());
    const TRect t(R.Left, R.Top, R.Right, R.Top + C->TextHeight(L"Wq"));
    DrawTextIn(C, Item->Title(), t, BiDiTextFlags(DT_SINGLELINE | DT_NOPREFIX | DT_LEFT, Rtl));
    R.Top = t.Bottom;
  }

  // Detail colour, in order: the item's own colour when the item is enabled and high contrast is
  // off, then a colour blended from Color and the window colour for a style font when unfocused,
  // otherwise what UseFont set. A bottom detail takes its band even when empty, while a right
  // detail needs text.
  void Detail() {
    if (!B->ShowItemDetail()) return;
    UseFont(B->DetailFont());
    if (Item->CustomDetailTextColor() != clNone && Item->Enabled() && !HighContrast)
      C->Font()->SetColor(Item->CustomDetailTextColor());
    else if (StyleFont && !Focus)
      C->Font()->SetColor(AverageColor(Color, AverageColor(Color, GetStyleSystemColor(clWindow, B))));
    if (B->DetailPosition() == kalbdBottom)
      BottomDetail();
    else if (!Item->Detail().empty())
      RightDetail();
  }

  void BottomDetail() {
    TRect d = R;
    // Starts the detail past the image column, the image width plus 5, on the image side.
    if (ImageColumn()) (Rtl ? d.Right : d.Left) += (Rtl ? -1 : 1) * (B->Images()->Width() + 5);
    // The bottom band is one text line plus 4 pixels high, and R.Bottom moves to its top so the
    // caption centres above it.
    d.Top = R.Bottom - C->TextHeight(L"Wq") - 4;
    DrawTextIn(C, Item->Detail(), d, BiDiTextFlags(DT_SINGLELINE | DT_NOPREFIX | DT_LEFT, Rtl));
    R.Bottom = d.Top;
  }

  // A wrapped detail is measured in a third of the row width and centred vertically, with a scaled
  // 5-pixel margin: a 300-pixel row wraps at 100. Unwrapped, its width is the text plus 4 scaled
  // pixels plus 4, which is 68 for 60-pixel text at a scale of 1.
  void RightDetail() {
    const String& text = Item->Detail();
    TRect d;
    if (B->DetailWordWrap()) {
      const int margin = Round(5 * SF());
      const TSize size = MeasureText(C, text, R.Width() / 3, DT_WORDBREAK | DT_NOPREFIX);
      const int top = R.Top + (R.Height() - size.cy) / 2;
      d = Rtl ? TRect(R.Left + margin, top, R.Left + margin + size.cx, top + size.cy)
              : TRect(R.Right - margin - size.cx, top, R.Right - margin, top + size.cy);
      DrawTextIn(C, text, d, BiDiTextFlags(DT_WORDBREAK | DT_RIGHT | DT_NOPREFIX, Rtl));
    } else {
      const int w = C->TextWidth(text) + Round(4 * SF()) + 4;
      d = Rtl ? TRect(R.Left, R.Top, R.Left + w, R.Bottom) : TRect(R.Right - w, R.Top, R.Right, R.Bottom);
      DrawTextLine(C, text, d, true, Rtl);
    }
    // The caption gets what remains beside the detail.
    if (Rtl)
      R.Left = d.Right;
    else
      R.Right = d.Left;
  }

  // Glow applies only to a focused, enabled, non-high-contrast control with glow selection and the
  // selection not hidden.
  bool Glow() const {
    return B->SelectionStyle() == kaastGlow && !B->HideSelection() && Focus && B->Enabled() && !HighContrast;
  }

  TkaGlowParams GlowParams() const {
    const TkaGlowEffect* g = B->SelectionGlow();
    TkaGlowParams p;
    p.Alpha = g->AlphaValue();
    p.Intensive = g->Intensive();
    p.Size = g->GlowSize();
    p.Color = g->GetColor();
    p.Offset = g->Offset();
    return p;
  }

  void Caption() {
    C->SetFont(B->Font());
    C->Font()->SetColor(Color);
    C->Brush()->SetStyle(bsClear);
    if (Item->CustomTextColor() != clNone && Item->Enabled() && !HighContrast)
      C->Font()->SetColor(GetStyleSystemColor(Item->CustomTextColor(), B));
    // With item text hidden, the image is still drawn, with an empty caption.
    const String caption = B->ShowItemText() ? Item->Caption() : String();
    // An item with a valid image goes to the layout helpers, with the image on the reading-order
    // side and a 5-pixel gap, and returns.
    if (B->ShowItemImage() && HoldsImage(B->Images(), Item->ImageIndex())) {
      const TButtonLayout layout = Rtl ? blGlyphRight : blGlyphLeft;
      if (Glow()) {
        TGlowBuffers buffers;
        DrawImageAndTextLeftWithGlow(C, R, 0, true, SF(), true, Rtl, false, clNone, false, B->Enabled(), B->Images(),
                                     Item->ImageIndex(), caption, layout, 5, false, buffers.Text, buffers.Image, true,
                                     true, GlowParams());
      } else {
        DrawImageAndTextLeft(C, R, 0, true, SF(), true, Rtl, false, clNone, false, B->Enabled(), B->Images(),
                             Item->ImageIndex(), caption, layout, 5, false);
      }
      return;
    }
    // With no image and no text shown there is nothing to draw.
    if (!B->ShowItemText()) return;
    if (ImageColumn()) (Rtl ? R.Right : R.Left) += (Rtl ? -1 : 1) * (B->Images()->Width() + 5);
    const TSize size = MeasureText(C, caption, R.Width(), DT_WORDBREAK | DT_NOPREFIX);
    // Centred vertically, but never above R.Top: a 20-pixel band with 32-pixel text gives -6,
    // which max turns into R.Top.
    const int top = std::max(R.Top, R.Top + (R.Height() - size.cy) / 2);
    const TRect t(R.Left, top, R.Right - 2, top + size.cy);
    if (Glow()) {
      const TkaGlowParams p = GlowParams();
      DrawTextWithGlow(C, t, caption, true, Rtl, p.Alpha, p.Intensive, p.Size, p.Color, p.Offset, DT_WORDBREAK);
    } else {
      DrawTextIn(C, caption, t, BiDiTextFlags(DT_WORDBREAK | DT_NOPREFIX, Rtl));
    }
  }
};

}  // namespace

// While dropped down the face shows FOldItemIndex instead of ItemIndex. Returns false only outside
// checked mode with an index out of range, which DrawControl uses to pick the focus-rectangle
// colour.
bool TkaAdvancedCustomComboBox::DrawFaceItem(TCanvas* ACanvas, TColor& TextColor, bool Focus) {
  const int index = FDropDown ? FOldItemIndex : ItemIndex();
  const bool valid = index >= 0 && index < Items()->Count();
  if (!FCheckedListMode && !valid) return false;
  TCanvasStateSaver clip(ACanvas, CBItem.R);
  const bool custom = IsCustomStyleActive(this) && !FHighContrast;
  // High-contrast selection on the focused field look takes the pressed window colours.
  if (FStyle == kacbCombo && Focus && !FHideSelection && FHighContrast) {
    FillWith(ACanvas, CBItem.R, HighContrastColor(kahcWindow, kasPressed));
    TextColor = HighContrastColor(kahcWindowText, kasPressed);
  } else if (FStyle == kacbCombo && Focus && !FHideSelection && FSelectionStyle != kaastGlow) {
    if (FSelectionStyle == kaastStyled)
      DrawAdvancedStyledSelection(ACanvas, CBItem.R, true, true, this);
    else
      FillWith(ACanvas, CBItem.R, FSelectionColor == clNone ? GetStyleSystemColor(clHighlight, this) : FSelectionColor);
    // The control's own selection text colour is used only with colour selection, and only when a
    // colour is set or no custom style is active.
    const bool own = FSelectionStyle == kaastColor && (FSelectionColor != clNone || !custom);
    TextColor = own ? FSelectionTextColor : GetSelectionTextColor(this);
  }
  ACanvas->SetFont(Font());
  ACanvas->Font()->SetColor(TextColor);
  ACanvas->Brush()->SetStyle(bsClear);
  TRect r = CBItem.R;
  // The text area sits 4 pixels in from the sides and 2 from the top and bottom.
  r.Inflate(-4, -2);
  // A handler takes over the whole row inside the inset rectangle, with the same font, colour and
  // clear brush.
  if (OnDrawItem) {
    TkaDrawAdvancedListItemEvent handler = OnDrawItem;
    handler(ACanvas, index, r);
    return true;
  }
  const bool rtl = UseRightToLeftAlignment();
  // Checked mode draws one centred text of all checked captions, on one line or wrapped, instead
  // of a single row.
  if (FCheckedListMode) {
    const String text = CheckedItemsText();
    const UINT flags = DT_NOPREFIX | (FCheckedListWrap ? DT_WORDBREAK : DT_SINGLELINE);
    const TSize size = MeasureText(ACanvas, text, r.Width(), flags);
    const int top = std::max(r.Top, r.Top + (r.Height() - size.cy) / 2);
    DrawTextIn(ACanvas, text, TRect(r.Left, top, r.Right - 2, top + size.cy), BiDiTextFlags(flags, rtl));
    return true;
  }
  const bool styleFont = custom && StyleElements().Contains(seFont);
  // Recolour is on for style fonts, disabled or focused controls and high contrast; otherwise the
  // title and detail fonts keep their own colours.
  TkaComboRowPainter p{this, ACanvas, Items()->Items(index), r, TextColor, Focus, rtl, styleFont,
                       styleFont || !Enabled() || Focus || FHighContrast, FHighContrast};
  // The order fixes the layout: the title takes the top band, the detail takes the bottom or
  // right, and the caption fills what is left.
  p.Title();
  p.Detail();
  p.Caption();
  return true;
}
