// TkaButton's face: the look of its style kind, the title line, the caption font, focus
// rectangles, the drop-down zone with its arrow and split line, and the image and caption.
#include "framework/Themes.h"
#include "lib/kaControls/kaButton.h"
#include "lib/kaDrawUtils/Composition.h"
#include "lib/kaImageCollection/kaImageCollection.h"

// What the drawing steps hand on to each other.
struct TkaButton::TPaintState {
  // The state being painted; PaintKindFace, the title and caption colours, the focus frame and the
  // split line all read it.
  TkasCtrlState S = kasNormal;
  TRect R;               // what is left for the content; the steps shrink it
  bool Rtl = false;
  bool Split = false;    // a drop-down with a split zone
  bool Styled = false;   // the style services draw elements
  bool Custom = false;   // a custom style draws the control
  TRect Margins;         // the state's custom image's content margins (all 0 without one)
  TColor T = clNone;     // the kind's text colour
  TColor A = clNone;     // the arrow colour

  // Hot, pressed and focused count as lit: the transparent kinds draw their element only then,
  // links underline only then, and most kinds show the split separator only then.
  bool Lit() const { return S == kasHot || S == kasPressed || S == kasFocused; }
};

namespace {

// Maps each segmented kind, plain or tool, to its place in the row; any other kind falls to the
// right part, and the callers pass only segmented kinds.
TkaSegmentPart SegmentPart(TkaButtonStyleKind Kind) {
  switch (Kind) {
    case kabsSegmentedLeft: case kabsSegmentedToolLeft: return kaspLeft;
    case kabsSegmentedMiddle: case kabsSegmentedToolMiddle: return kaspMiddle;
    default: return kaspRight;
  }
}

// An all-zero rect means no custom content margins; ContentRect then falls back to its fixed
// 3-pixel inset.
bool HasAnyMargin(const TRect& M) { return M.Left != 0 || M.Top != 0 || M.Right != 0 || M.Bottom != 0; }

// Forces a solid brush because DrawControl switches the brush to bsClear before the later steps,
// and the pressed zone and high-contrast face are filled after that.
void FillWith(TCanvas* ACanvas, const TRect& ARect, TColor Color) {
  ACanvas->Brush()->SetStyle(bsSolid);
  ACanvas->Brush()->SetColor(Color);
  ACanvas->FillRect(ARect);
}

}  // namespace

// ---- Pieces -------------------------------------------------------------------------------

TRect TkaButton::SplitZone() const {
  // The strip of FSplitWidth pixels holding the arrow: along the bottom for kaapBottom, else on
  // the left for right-to-left, else on the right. E.g. 100x30 with width 19 at the right gives
  // (81,0,100,30).
  const int w = Width(), h = Height(), sw = FSplitWidth;
  if (FArrowPosition == kaapBottom) return TRect(0, h - sw, w, h);
  if (BiDiMode() == bdRightToLeft) return TRect(0, 0, sw, h);
  return TRect(w - sw, 0, w, h);
}

// The part beside the split zone, Margin pixels inside the button and one pixel off the
// zone.
TRect TkaButton::MainPart(int Margin) const {
  // For 100x30, width 19, margin 3, left to right: (3,3,80,27), ending a pixel before the zone's
  // left edge at 81. In right-to-left the left side starts at sw+1 whatever Margin is, and with
  // the bottom arrow the bottom edge ignores Margin.
  const int w = Width(), h = Height(), sw = FSplitWidth;
  if (FArrowPosition == kaapBottom) return TRect(Margin, Margin, w - Margin, h - sw - 1);
  if (BiDiMode() == bdRightToLeft) return TRect(sw + 1, Margin, w - Margin, h - Margin);
  return TRect(Margin, Margin, w - sw - 1, h - Margin);
}

bool TkaButton::DrawCustomImage(TCanvas* ACanvas, TkasCtrlState S, const TRect& ARect) {
  // The per-state index table picks the picture; false means nothing was drawn, for a missing list
  // or an unavailable index.
  const int index = FCustomImageIndex[S];
  if (FCustomImages == nullptr || !FCustomImages->IsIndexAvailable(index)) return false;
  FCustomImages->Draw(ACanvas, ARect, index, ScaleFactor());
  return true;
}

TRect TkaButton::CustomContentMargins(TkasCtrlState S) const {
  // Only the two custom-image kinds have margins; any other kind, a missing list or an unavailable
  // index gives the empty rect.
  if (FStyleKind != kabsCustomImage && FStyleKind != kabsCustomImageOverContent) return TRect();
  const int index = FCustomImageIndex[S];
  if (FCustomImages == nullptr || !FCustomImages->IsIndexAvailable(index)) return TRect();
  return FCustomImages->GetContentMargins(index, ScaleFactor());
}

// The colour options' fill and frame for S; the caption colour for S.
TColor TkaButton::PaintColorFace(TCanvas* ACanvas, const TRect& ARect, TkasCtrlState S) {
  // The getters below are read after SetState(S), so they return S's colours.
  FColorOptions->SetState(S);
  FillWith(ACanvas, ARect, FColorOptions->GetColor());
  const TColor frame = FColorOptions->GetFrameColor();
  const int width = FColorOptions->FrameWidth();
  TRect f = ARect;
  // Frame3D shrinks the rect it is given, hence the copy f; a clNone frame or a zero width draws
  // no frame.
  if (frame != clNone && width > 0) Frame3D(ACanvas, f, frame, frame, width);
  return FColorOptions->GetFontColor();
}

// Every kind looks the same in high contrast: an opaque system face with a frame, so the
// button's extent and state read without its own colours. Returns the text colour.
TColor TkaButton::PaintHighContrastFace(TCanvas* ACanvas, const TRect& ARect, TkasCtrlState S) {
  FillWith(ACanvas, ARect, HighContrastColor(kahcFace, S));
  const TColor frame = HighContrastColor(kahcFrame, S);
  TRect f = ARect;
  // Always a one-pixel frame; DrawFocusFrame later puts its 2-pixel mark just inside it, at inset
  // 2.
  Frame3D(ACanvas, f, frame, frame, 1);
  return HighContrastColor(kahcText, S);
}

TColor TkaButton::FontColorRule(TkasCtrlState S) {
  // With FUseFontColorToStyleColor the font's colour mapped through the style is used, except when
  // disabled; otherwise, and always when disabled, the check-box text colour for S.
  if (FUseFontColorToStyleColor && S != kasDisabled) return ColorToRGB(GetStyleSystemColor(Font()->Color(), this));
  return GetCheckBoxTextColor(S, this);
}

// ---- Steps --------------------------------------------------------------------------------

bool TkaButton::DrawElementOnly(TCanvas* ACanvas, TkasCtrlState S) {
  // The spin and drop-down element kinds paint the whole control themselves; true tells
  // DrawControl to skip every later step.
  const TRect r(0, 0, Width(), Height());
  int direction = kaArrowDown;
  switch (FStyleKind) {
    case kabsUpSpinButton: direction = kaArrowUp; break;
    case kabsDownSpinButton: direction = kaArrowDown; break;
    case kabsLeftSpinButton: direction = kaArrowLeft; break;
    case kabsRightSpinButton: direction = kaArrowRight; break;
    case kabsDropDownButton: break;
    // Any other kind goes through the full face pipeline.
    default: return false;
  }
  // In high contrast the face is painted first and its text colour becomes the arrow colour.
  if (FHighContrast)
    DrawTriangleArrow(ACanvas, r, PaintHighContrastFace(ACanvas, r, S), ScaleFactor(), direction);
  else if (FStyleKind == kabsDropDownButton)
    DrawDropDownButtonElement(ACanvas, r, S, this);
  else
    DrawSpinButtonElement(ACanvas, r, S, this, direction);
  return true;
}

TColor TkaButton::DrawKindBackground(TCanvas* ACanvas, TPaintState& P) {
  const TRect r(0, 0, Width(), Height());
  // While the split zone's menu is open the zone is painted pressed afterwards; the face
  // must not show through it.
  if (FMenuDroppedDown && P.Styled && FStyleKind != kabsTransparent && FStyleKind != kabsLink &&
      FStyleKind != kabsColorButton) {
    // While the menu is dropped down the face is clipped to the part beside the split zone;
    // transparent, link and colour kinds, or no style services, paint unclipped.
    const TRect zone = SplitZone();
    TRect main = r;
    if (FArrowPosition == kaapBottom)
      main.Bottom = zone.Top;
    else if (P.Rtl)
      main.Left = zone.Right;
    else
      main.Right = zone.Left;
    // The saver clips to main for its lifetime, which ends after PaintKindFace returns.
    TCanvasStateSaver clip(ACanvas, main);
    return PaintKindFace(ACanvas, r, P);
  }
  return PaintKindFace(ACanvas, r, P);
}

TColor TkaButton::PaintKindFace(TCanvas* ACanvas, const TRect& r, const TPaintState& P) {
  const TkasCtrlState S = P.S;
  if (FHighContrast) return PaintHighContrastFace(ACanvas, r, S);
  // A focus rectangle is asked of the push and segmented painters only when focusable, focused and
  // not split; without style services it is drawn even with ShowFocusRect off.
  const bool focus = FCanFocused && Focused() && !P.Split && (FShowFocusRect || !P.Styled);
  switch (FStyleKind) {
    case kabsPushButton:
      DrawPushButtonElement(ACanvas, r, S, this, ScaleFactor(), focus);
      return GetButtonTextColor(S, this);
    case kabsToolButton: DrawToolButtonElement(ACanvas, r, S, this); return GetToolButtonTextColor(S, this);
    case kabsPushButtonTransparent:
      // Unlit, the transparent kinds draw no element and take their text colour from
      // FontColorRule.
      if (!P.Lit()) return FontColorRule(S);
      DrawPushButtonElement(ACanvas, r, S, this, ScaleFactor(), focus);
      return GetButtonTextColor(S, this);
    case kabsToolButtonTransparent:
      if (!P.Lit()) return FontColorRule(S);
      // Without style services the button face colour is filled under the tool element.
      if (!P.Styled) FillWith(ACanvas, r, clBtnFace);
      DrawToolButtonElement(ACanvas, r, S, this);
      return GetToolButtonTextColor(S, this);
    case kabsHeaderSection: DrawHeaderSectionElement(ACanvas, r, S, this); return GetHeaderTextColor(S, this);
    case kabsColorButton: return PaintColorFace(ACanvas, r, S);
    case kabsCustomImage:
    case kabsCustomImageOverContent:
      // Only the plain custom-image kind draws its picture here; the over-content kind draws it
      // last in DrawControl. Both take their text colour from the colour options.
      if (FStyleKind == kabsCustomImage) DrawCustomImage(ACanvas, S, r);
      FColorOptions->SetState(S);
      return FColorOptions->GetFontColor();
    case kabsTab: DrawTabElement(ACanvas, r, S, this); return GetTabButtonTextColor(S, this);
    case kabsTabTransparent:
      if (!P.Lit()) return FontColorRule(S);
      DrawTabElement(ACanvas, r, S, this);
      return GetTabButtonTextColor(S);
    case kabsSegmentedLeft: case kabsSegmentedMiddle: case kabsSegmentedRight:
      DrawSegmentedElement(ACanvas, r, S, this, SegmentPart(FStyleKind), ScaleFactor(), focus);
      return GetButtonTextColor(S, this);
    case kabsSegmentedToolLeft: case kabsSegmentedToolMiddle: case kabsSegmentedToolRight:
      DrawSegmentedToolElement(ACanvas, r, S, this, SegmentPart(FStyleKind));
      return GetToolButtonTextColor(S, this);
    case kabsDropDownCombo:
      // The combo never looks focused: a focused state is drawn as hot and without the rectangle,
      // and DrawFocusFrame adds its own at MainPart(4).
      DrawPushButtonElement(ACanvas, r, S == kasFocused ? kasHot : S, this, ScaleFactor(), false);
      return GetButtonTextColor(S, this);
    default: return FontColorRule(S);  // transparent and link: no face
  }
}

void TkaButton::DrawTitle(TCanvas* ACanvas, TPaintState& P) {
  // With no title no room is taken; otherwise the content loses one title text height at the top.
  if (FTitle.empty()) return;
  ACanvas->SetFont(FTitleFont);
  // High contrast, and the styled-font case under a custom style or when disabled, use the kind's
  // text colour, the colour kind its title colour; otherwise FTitleFont's own colour stays.
  if (FHighContrast) {
    ACanvas->Font()->SetColor(P.T);
  } else if (FStyleKind == kabsColorButton) {
    FColorOptions->SetState(P.S);
    ACanvas->Font()->SetColor(FColorOptions->GetTitleFontColor());
  } else if (StyleElements().Contains(seFont) && (P.Custom || P.S == kasDisabled)) {
    ACanvas->Font()->SetColor(P.T);
  }
  // The left inset is the custom left margin when at least 1, else 5, scaled with
  // FScaleMarginAndSpacing; e.g. 5 at scale 2 becomes 10.
  int l = P.Margins.Left >= 1 ? P.Margins.Left : 5;
  if (FScaleMarginAndSpacing) l = Round(l * ScaleFactor());
  const int w = Width(), sw = FSplitWidth, h = ACanvas->TextHeight(L"Wq");
  TRect t(l, 5, w - 5, 5 + h);
  // A side arrow zone shortens the line: in right-to-left it starts after the zone and ends l from
  // the right, otherwise it ends a pixel before the zone; e.g. width 100, sw 19 gives Right 80.
  if (HasDropDown() && FArrowPosition != kaapBottom) {
    if (P.Rtl)
      t = TRect(sw + 1, 5, w - l, 5 + h);
    else
      t.Right = w - sw - 1;
  }
  // Above 125% scaling the line is pulled in 2 pixels on each side, as ContentRect does for the
  // content.
  if (ScaleFactor() > 1.25) t.Inflate(-2, 0);
  DrawTextLine(ACanvas, FTitle, t, false, P.Rtl);
  // Only the top of the content area moves; the title itself is drawn at y 5 whatever P.R is.
  P.R.Top += h;
}

void TkaButton::PrepareCaptionFont(TCanvas* ACanvas, TPaintState& P) {
  ACanvas->SetFont(Font());
  // Later rules win: the font colour, then the colour kind's, the styled text colour or gray when
  // disabled, then FDisabledFontColor when disabled and set, then high contrast's text colour.
  TColor color = Font()->Color();
  if (FStyleKind == kabsColorButton) {
    FColorOptions->SetState(P.S);
    color = FColorOptions->GetFontColor();
  } else if (StyleElements().Contains(seFont) && (P.Custom || P.S == kasDisabled)) {
    color = P.T;
  } else if (P.S == kasDisabled) {
    color = clGrayText;
  }
  if (P.S == kasDisabled && FDisabledFontColor != clNone) color = FDisabledFontColor;
  if (FHighContrast) color = P.T;
  ACanvas->Font()->SetColor(color);
  // The arrow and split zone use this colour unless DrawPressedSplitZone replaces it with the
  // pressed one.
  P.A = color;
  // Links are underlined only while lit, added to the font's current styles.
  if (FStyleKind == kabsLink && P.Lit()) ACanvas->Font()->SetStyle(ACanvas->Font()->Style() + TFontStyles{fsUnderline});
}

// Non-split push and segmented buttons got their focus rectangle from the element painter.
// In high contrast every kind gets a 2-pixel mark inside its frame: the state colours alone
// do not tell focus from the pointer's hover.
void TkaButton::DrawFocusFrame(TCanvas* ACanvas, const TPaintState& P) {
  // High contrast ignores ShowFocusRect and the kind: every focused button gets the mark, around
  // the main part when split.
  if (FHighContrast) {
    if (!FCanFocused || !Focused()) return;
    const TColor mark = HighContrastColor(kahcFocus, P.S);
    TRect r = P.Split ? MainPart(2) : TRect(2, 2, Width() - 2, Height() - 2);
    Frame3D(ACanvas, r, mark, mark, 2);
    return;
  }
  if (!FCanFocused || !Focused() || !FShowFocusRect) return;
  TRect r;
  switch (FStyleKind) {
    // The transparent push kind shows the rectangle only while its element is drawn, then follows
    // the push rule.
    case kabsPushButtonTransparent:
      if (!P.Lit()) return;
      [[fallthrough]];
    case kabsPushButton: case kabsSegmentedLeft: case kabsSegmentedMiddle: case kabsSegmentedRight:
    case kabsSegmentedToolLeft: case kabsSegmentedToolMiddle: case kabsSegmentedToolRight:
      // Split push and segmented buttons get the rectangle around the main part, except under a
      // custom style.
      if (!P.Split || P.Custom) return;
      r = MainPart(3);
      break;
    // The faceless kinds frame the whole control, or the main part with no margin when split.
    case kabsTransparent: case kabsLink: r = P.Split ? MainPart(0) : TRect(0, 0, Width(), Height()); break;
    // The combo always frames its main part at inset 4, split or not.
    case kabsDropDownCombo: r = MainPart(4); break;
    default: return;
  }
  DrawFocusRectangle(ACanvas, r, ScaleFactor());
}

void TkaButton::DrawPressedSplitZone(TCanvas* ACanvas, TPaintState& P, const TRect& Zone) {
  const TRect whole(0, 0, Width(), Height());
  // Styled elements are drawn whole and cut to the zone, so their ends do not show in it.
  const TRect target = P.Styled && FStyleKind != kabsColorButton ? whole : Zone;
  // Everything is clipped to the zone; P.A takes the pressed text colour so the arrow matches the
  // pressed face.
  TCanvasStateSaver clip(ACanvas, Zone);
  P.A = PaintPressedZone(ACanvas, target);
}

TColor TkaButton::PaintPressedZone(TCanvas* ACanvas, const TRect& r) {
  // The pressed counterpart of PaintKindFace, never with a focus rectangle; the segmented and push
  // elements get scale 1 here.
  if (FHighContrast) return PaintHighContrastFace(ACanvas, r, kasPressed);
  switch (FStyleKind) {
    case kabsToolButton: case kabsToolButtonTransparent:
      DrawToolButtonElement(ACanvas, r, kasPressed, this);
      return GetToolButtonTextColor(kasPressed, this);
    case kabsHeaderSection:
      DrawHeaderSectionElement(ACanvas, r, kasPressed, this);
      return GetHeaderTextColor(kasPressed, this);
    case kabsColorButton: return PaintColorFace(ACanvas, r, kasPressed);
    case kabsCustomImage: case kabsCustomImageOverContent:
      DrawCustomImage(ACanvas, kasPressed, r);
      FColorOptions->SetState(kasPressed);
      return FColorOptions->GetFontColor();
    case kabsTab: case kabsTabTransparent:
      DrawTabElement(ACanvas, r, kasPressed, this);
      return GetTabButtonTextColor(kasPressed, this);
    case kabsSegmentedLeft: case kabsSegmentedMiddle: case kabsSegmentedRight:
      DrawSegmentedElement(ACanvas, r, kasPressed, this, SegmentPart(FStyleKind), 1, false);
      return GetButtonTextColor(kasPressed, this);
    case kabsSegmentedToolLeft: case kabsSegmentedToolMiddle: case kabsSegmentedToolRight:
      DrawSegmentedToolElement(ACanvas, r, kasPressed, this, SegmentPart(FStyleKind));
      return GetToolButtonTextColor(kasPressed, this);
    default:  // the push-button kinds and the drop-down combo
      DrawPushButtonElement(ACanvas, r, kasPressed, this, 1, false);
      return GetButtonTextColor(kasPressed, this);
  }
}

void TkaButton::DrawDropDownArrow(TCanvas* ACanvas, const TPaintState& P, TRect Arrow) {
  const double scale = ScaleFactor();
  // The combo's arrow box loses 2 pixels on the right; a custom style, no style services or
  // Windows XP get the painted combo arrow, else the themed drop-down button, one pixel larger on
  // top, right and bottom.
  if (FStyleKind == kabsDropDownCombo) {
    Arrow.Right -= 2;
    if (P.Custom || !P.Styled || IsWindowsXP()) {
      DrawComboArrow(ACanvas, Arrow, P.A, this, scale);
      return;
    }
    const TRect r(Arrow.Left, Arrow.Top - 1, Arrow.Right + 1, Arrow.Bottom + 1);
    const TThemedComboBox detail = P.S == kasDisabled ? tcDropDownButtonRightDisabled : tcDropDownButtonRightNormal;
    // Changing and Changed bracket the direct drawing on the canvas handle.
    ACanvas->Changing();
    StyleServices(this)->DrawElement(ACanvas->Handle(), TCustomStyleServices::GetElementDetails(detail), r);
    ACanvas->Changed();
    return;
  }
  const bool right = FArrowDirection == kaadRight;
  // Chevrons only with modern arrows under a custom style; otherwise a filled triangle, pointing
  // right or down by ArrowDirection.
  if (UseModernArrows() && P.Custom) {
    if (right)
      DrawChevronArrow(ACanvas, Arrow, P.A, scale, kaChevronRight);
    else
      DrawChevronDown(ACanvas, Arrow, P.A, scale);
  } else {
    DrawTriangleArrow(ACanvas, Arrow, P.A, scale, right ? kaArrowRight : kaArrowDown);
  }
}

void TkaButton::DrawSplitLine(TCanvas* ACanvas, const TPaintState& P, const TRect& Arrow) {
  const bool bottom = FArrowPosition == kaapBottom;
  // The colour kind and high contrast draw a plain one-pixel line in the frame colour, or the
  // style-mapped pressed colour when that colour is clNone.
  if (FStyleKind == kabsColorButton || FHighContrast) {
    FColorOptions->SetState(P.S);
    TColor color = FHighContrast ? HighContrastColor(kahcFrame, P.S) : FColorOptions->GetFrameColor();
    if (color == clNone) color = GetStyleSystemColor(FColorOptions->PressedColor(), this);
    ACanvas->Pen()->SetStyle(psSolid);
    ACanvas->Pen()->SetWidth(1);
    ACanvas->Pen()->SetColor(color);
    if (bottom) {
      ACanvas->MoveTo(Arrow.Left, Arrow.Top);
      ACanvas->LineTo(Arrow.Right, Arrow.Top);
    } else {
      // In right-to-left the line is the zone's right edge (Right - 1), otherwise its left edge.
      const int x = P.Rtl ? Arrow.Right - 1 : Arrow.Left;
      ACanvas->MoveTo(x, Arrow.Top);
      ACanvas->LineTo(x, Arrow.Bottom);
    }
    return;
  }
  // Other kinds draw the separator only for the push kind or while lit.
  if (FStyleKind != kabsPushButton && !P.Lit()) return;
  if (bottom)
    DrawElementSeparator(ACanvas, TPoint(Arrow.Left, Arrow.Top), Arrow.Width(), true, this);
  else
    DrawElementSeparator(ACanvas, TPoint(P.Rtl ? Arrow.Right - 2 : Arrow.Left, Arrow.Top), Arrow.Height(), false,
                         this);
}

void TkaButton::DrawDropDownZone(TCanvas* ACanvas, TPaintState& P) {
  const int w = Width(), h = Height(), sw = FSplitWidth;
  const bool bottom = FArrowPosition == kaapBottom;
  // The content gives up sw - 2 pixels to a split zone, sw - 5 to a plain menu arrow, none
  // otherwise; e.g. sw 19 gives 17 or 14.
  const int lose = P.Split ? sw - 2 : FShowMenuArrow ? sw - 5 : 0;
  if (bottom)
    P.R.Bottom -= lose;
  else if (P.Rtl)
    P.R.Left += lose;
  else
    P.R.Right -= lose;
  // The open menu's zone is painted pressed first, so the arrow and split line go on top of it.
  if (FMenuDroppedDown && FStyleKind != kabsTransparent && FStyleKind != kabsLink)
    DrawPressedSplitZone(ACanvas, P, SplitZone());
  // The arrow box sits 2 pixels in from the ends of the zone's side and is pulled in by half the
  // custom margin there, matching the halving in ContentRect.
  TRect arrow = bottom ? TRect(2, h - sw, w - 2, h) : P.Rtl ? TRect(0, 2, sw, h - 2) : TRect(w - sw, 2, w, h - 2);
  if (bottom)
    arrow.Bottom -= P.Margins.Bottom / 2;
  else if (P.Rtl)
    arrow.Left += P.Margins.Left / 2;
  else
    arrow.Right -= P.Margins.Right / 2;
  // A split button always shows the arrow, even with ShowMenuArrow off.
  if (FShowMenuArrow || FSplitButton) DrawDropDownArrow(ACanvas, P, arrow);
  if (FSplitButton) DrawSplitLine(ACanvas, P, arrow);
}

TRect TkaButton::ContentRect(const TPaintState& P) const {
  TRect r = P.R;
  // Custom margins replace the default 3-pixel inset.
  if (HasAnyMargin(P.Margins)) {
    TRect m = P.Margins;
    // The arrow zone already took its room.
    if (FDropDownMenu != nullptr || FGalleryMenu != nullptr) {
      if (FArrowPosition == kaapBottom) m.Bottom /= 2;
      else if (P.Rtl) m.Left /= 2;
      else m.Right /= 2;
    }
    r = TRect(r.Left + m.Left, r.Top + m.Top, r.Right - m.Right, r.Bottom - m.Bottom);
  } else {
    r.Inflate(-3, -3);
  }
  if (ScaleFactor() > 1.25) r.Inflate(-2, -2);
  // Half the glow size comes off each side while the glow is on; e.g. glow 8 takes 4.
  const int halfGlow = FGlowEffect->Enabled() ? FGlowEffect->GlowSize() / 2 : 0;
  r.Inflate(-halfGlow, -halfGlow);
  // An unstyled tab that is neither pressed nor focused has its content 2 pixels lower.
  if (FStyleKind == kabsTab && P.S != kasPressed && P.S != kasFocused && !P.Styled) r.Top += 2;
  return r;
}

// The caption, image list and index to show: the button's own, or the gallery's selected
// item's.
void TkaButton::ContentSource(TkasCtrlState S, String& ACaption, TCustomImageList*& AImages, int& AIndex) const {
  // A hidden caption gives an empty string, which a gallery caption replaces only while the
  // caption is shown.
  ACaption = FShowCaption ? Caption() : String();
  AImages = FImages;
  AIndex = ImageIndexFor(S);
  // Only a gallery implementing the selection interface can supply caption or image; with both
  // gallery flags off or no selected item the button's own values stay.
  auto* gallery = dynamic_cast<IkaGalleryMenuSelection*>(FGalleryMenu);
  if (gallery == nullptr || (!FUseGalleryMenuCaption && !FUseGalleryMenuImage)) return;
  String selected;
  int selectedImage = -1;
  if (!gallery->SelectedItem(selected, selectedImage)) return;
  if (FUseGalleryMenuCaption && FShowCaption) ACaption = selected;
  // The gallery's index is used only together with its image list; without a list the button's
  // image stays.
  if (FUseGalleryMenuImage && gallery->GalleryImages() != nullptr) {
    AImages = gallery->GalleryImages();
    AIndex = selectedImage;
  }
}

// With an image margin every button of the same margin puts its image centre and caption
// start at the same x, whatever its image width.
void TkaButton::ImageMarginLayout(TCustomImageList* AImages, int& AMargin, int& ASpacing) const {
  AMargin = FMargin;
  ASpacing = FSpacing;
  if (FImageMargin <= 0 || AImages == nullptr) return;
  const int iw = AImages->Width();
  const int halfGlow = FGlowEffect->Enabled() ? FGlowEffect->GlowSize() / 2 : 0;
  // E.g. FImageMargin 40, image 16, FSpacing 1, no glow: margin 20-8-3 = 9, spacing 40+1-9-16 =
  // 16, so margin, image and spacing add up to 41 = FImageMargin + FSpacing for any width.
  AMargin = FImageMargin / 2 - iw / 2 - 3 - halfGlow;
  ASpacing = FImageMargin + FSpacing - AMargin - iw - halfGlow;
  // An image too wide for half the margin falls back to no margin and the plain spacing, giving up
  // the alignment.
  if (AMargin < 0) {
    AMargin = 0;
    ASpacing = FSpacing;
  }
}

void TkaButton::DrawContent(TCanvas* ACanvas, TPaintState& P) {
  const TRect r = ContentRect(P);
  // An OnPaintContent handler replaces the image and caption drawing entirely and gets the already
  // reduced rectangle.
  if (OnPaintContent) {
    OnPaintContent(this, ACanvas, r, P.S);
    return;
  }
  TkaImageCaption content;
  ContentSource(P.S, content.Caption, content.Images, content.ImageIndex);
  ImageMarginLayout(content.Images, content.Margin, content.Spacing);
  content.Layout = PlacedLayout();
  // Vertical layouts always centre; side layouts centre only with CaptionCenterAlignment.
  content.Centred = content.Layout == blGlyphTop || content.Layout == blGlyphBottom || FCaptionCenterAlignment;
  content.RightToLeft = P.Rtl;
  DrawImageAndCaption(ACanvas, r, P.S, content);
}

// ---- The face -----------------------------------------------------------------------------

void TkaButton::DrawControl(TCanvas* ACanvas, TkasCtrlState ACtrlState) {
  // Read once per paint; every step below checks FHighContrast.
  FHighContrast = IsHighContrastOn();
  const TRect whole(0, 0, Width(), Height());
  // Unless the background is transparent, the style's button face fills the control first,
  // element-only kinds included.
  if (!FTransparentBackground) FillWith(ACanvas, whole, GetStyleSystemColor(clBtnFace, this));
  if (DrawElementOnly(ACanvas, ACtrlState)) return;
  TPaintState p;
  p.S = ACtrlState;
  p.R = whole;
  p.Rtl = BiDiMode() == bdRightToLeft;
  // Split needs an actual drop-down; SplitButton alone changes nothing.
  p.Split = HasDropDown() && FSplitButton;
  // High contrast leaves the style's elements and the custom pictures out altogether.
  p.Styled = !FHighContrast && StyleServices(this)->Enabled();
  p.Custom = !FHighContrast && IsCustomStyleActive(this);
  p.Margins = FHighContrast ? TRect() : CustomContentMargins(ACtrlState);
  // The background returns the kind's text colour, which the title, caption font and arrow use;
  // the title and drop-down zone then shrink P.R before the content takes what remains.
  p.T = DrawKindBackground(ACanvas, p);
  // A clear brush lets the text drawn afterwards leave the face visible behind it.
  ACanvas->Brush()->SetStyle(bsClear);
  DrawTitle(ACanvas, p);
  PrepareCaptionFont(ACanvas, p);
  DrawFocusFrame(ACanvas, p);
  if (HasDropDown()) DrawDropDownZone(ACanvas, p);
  DrawContent(ACanvas, p);
  // The over-content kind's picture goes on top of everything, except in high contrast.
  if (FStyleKind == kabsCustomImageOverContent && !FHighContrast) DrawCustomImage(ACanvas, ACtrlState, whole);
}
