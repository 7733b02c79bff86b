/*
 * Implements a check box whose state cycles on each click and whose box is drawn, in order of
 * preference, from a custom image collection, as a high-contrast square, or as the style's
 * check-box element. SetState and ButtonClick share FClickGuard, so a change made either way
 * advances the state once and raises the button click once. DrawControl refreshes the
 * high-contrast flag and the font colour, then lets DrawBox draw the box and take its room off the
 * client rectangle. The image and caption go into what remains, which is narrowed further for glow
 * or nudged for the focus rectangle. The registration at the end publishes the properties by name.
 */
#include "lib/kaControls/kaCheckBox.h"

#include "framework/Themes.h"
#include "framework/TypeInfo.h"
#include "lib/kaDrawUtils/Composition.h"
#include "lib/kaDrawUtils/LineGlyphs.h"
#include "lib/kaControls/kaFlagScope.h"
#include "lib/kaImageCollection/kaImageCollection.h"

namespace {

// A disabled box without a disabled picture shows its normal picture faded to this.
constexpr uint8_t kFadedBoxAlpha = 120;
// Room between the box and the caption.
constexpr int kBoxGap = 5;
// Room taken off the caption rectangle beside a custom picture, while the picture's own rectangle
// is only kBoxGap wider than the picture.
constexpr int kCustomBoxGap = 7;
// Where the focus rectangle around a caption at the control's edge would be cut off.
constexpr int kFocusShift = 2;

}  // namespace

TkaCheckBox::TkaCheckBox(TComponent* AOwner) : TkaCustomButtonControl(AOwner) {}

// ---- Properties -----------------------------------------------------------------------------

void TkaCheckBox::SetState(TCheckBoxState Value) {
  // A value outside the three states, or the state it already has, does nothing: no repaint and no
  // click.
  if (Value < cbUnchecked || Value > cbGrayed || FState == Value) return;
  FState = Value;
  RePaintControl();
  // Set here means ButtonClick is the caller and raises the click itself; otherwise the guard
  // makes ButtonClick skip advancing the state and only raise the click.
  if (FClickGuard) return;
  TkaFlagScope guard(FClickGuard);
  ButtonClick();
}

void TkaCheckBox::SetAlignment(TAlignment Value) {
  // Any other value, taCenter included, is dropped, so the box always sits on one side.
  if (Value != taLeftJustify && Value != taRightJustify) return;
  SetAndRepaint(FAlignment, Value);
}

void TkaCheckBox::SetCustomImages(TkaCustomImageCollection* Value) {
  // Repaints only when ReplaceReference reports a change.
  if (ReplaceReference(FCustomImages, Value)) RePaintControl();
}

void TkaCheckBox::SetIndex(TCheckBoxState Check, int Column, int Value) {
  SetAndRepaint(FCustomIndex[Check][Column], Value);
}

void TkaCheckBox::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  // DrawCustomBox tests this pointer, so clearing it here keeps drawing away from a freed
  // collection.
  if (Operation == opRemove && AComponent == FCustomImages) FCustomImages = nullptr;
}

void TkaCheckBox::ChangeScale(int M, int D, bool isDpiChange) {
  inherited::ChangeScale(M, D, isDpiChange);
  // M equal to D would change nothing, and a D of zero cannot divide; for example, a spacing of 4
  // with M=144 and D=96 becomes 6.
  if (M == D || D == 0) return;
  FSpacing = ::MulDiv(FSpacing, M, D);
  // A zero or negative margin is kept as it is.
  if (FMargin > 0) FMargin = ::MulDiv(FMargin, M, D);
}

bool TkaCheckBox::BoxOnRight() const {
  // For example, taLeftJustify puts the box on the right left-to-right and on the left
  // right-to-left.
  const bool rtl = BiDiMode() == bdRightToLeft;
  return (FAlignment == taLeftJustify && !rtl) || (FAlignment == taRightJustify && rtl);
}

// ---- Behaviour ------------------------------------------------------------------------------

TkasCtrlState TkaCheckBox::GetCtrlState() {
  // Disabled wins over everything; pressed needs the button held with the pointer inside, or
  // FIsDown.
  if (!Enabled()) return kasDisabled;
  if ((FMouseIn && FPressed) || FIsDown) return kasPressed;
  if (FMouseIn) return kasHot;
  return kasNormal;
}

bool TkaCheckBox::GetGlowParams(TkasCtrlState State, TColor& Color, uint8_t& Alpha, uint8_t& Size) {
  // Only the glow parameters see kasFocused; the state used for drawing stays normal.
  if (State == kasNormal && FCanFocused && Focused()) State = kasFocused;
  return inherited::GetGlowParams(State, Color, Alpha, Size);
}

void TkaCheckBox::ButtonClick() {
  if (!FClickGuard) {
    // The new state's own click is held back: this click is the one raised.
    TkaFlagScope guard(FClickGuard);
    // Unchecked goes to grayed when allowed, otherwise to checked; checked goes to unchecked;
    // grayed goes to checked.
    switch (FState) {
      case cbUnchecked: SetState(FAllowGrayed ? cbGrayed : cbChecked); break;
      case cbChecked: SetState(cbUnchecked); break;
      case cbGrayed: SetState(cbChecked); break;
    }
  }
  inherited::ButtonClick();
}

// ---- Drawing --------------------------------------------------------------------------------

void TkaCheckBox::ApplyTextColor(TCanvas* ACanvas, TkasCtrlState S) {
  // The control's font is set first, so each branch below only changes its colour.
  ACanvas->SetFont(Font());
  // The caption stands on the plain face whatever the pointer does.
  if (FHighContrast) {
    ACanvas->Font()->SetColor(HighContrastColor(kahcText, S == kasDisabled ? kasDisabled : kasNormal));
    return;
  }
  // The font's own colour stays when the style excludes fonts, or when no custom style is active
  // and the box is enabled; a disabled box without a custom style still takes the check-box text
  // colour.
  if (!StyleElements().Contains(seFont) || (!IsCustomStyleActive(this) && S != kasDisabled)) return;
  if (S != kasDisabled && FUseFontColorToStyleColor)
    ACanvas->Font()->SetColor(GetStyleSystemColor(Font()->Color(), this));
  else
    ACanvas->Font()->SetColor(GetCheckBoxTextColor(S, this));
}

bool TkaCheckBox::DrawCustomBox(TCanvas* ACanvas, TkasCtrlState S, TRect& R, bool OnRight) {
  // Without the checked normal picture, false is returned and DrawBox draws the style's box
  // instead.
  const int checkedIndex = FCustomIndex[cbChecked][kNormal];
  if (FCustomImages == nullptr || !FCustomImages->IsIndexAvailable(checkedIndex)) return false;
  const double scale = ScaleFactor();
  const int w = FCustomImages->GetWidth(checkedIndex, scale);
  // The height comes from the unchecked normal picture, or from the checked one when that gives
  // none; with R 20 high and h 16, top is R.Top + 2.
  int h = FCustomImages->GetHeight(FCustomIndex[cbUnchecked][kNormal], scale);
  if (h <= 0) h = FCustomImages->GetHeight(checkedIndex, scale);
  const int top = R.Top + (R.Height() - h) / 2;
  const TRect box = OnRight ? TRect(R.Right - w - kBoxGap, top, R.Right, top + h)
                            : TRect(R.Left, top, R.Left + w + kBoxGap, top + h);
  if (OnRight)
    R.Right -= w + kCustomBoxGap;
  else
    R.Left += w + kCustomBoxGap;

  // Maps the control state's ordinal to a picture column; the fourth entry sends the focused state
  // to the normal column.
  static const int column[5] = {kNormal, kHot, kPressed, kNormal, kDisabled};
  int index = FCustomIndex[FState][column[S]];
  uint8_t alpha = 255;
  // A missing picture for this control state falls back to the normal picture of the same check
  // state, faded to 120 when disabled.
  if (S == kasFocused || !FCustomImages->IsIndexAvailable(index)) {
    index = FCustomIndex[FState][kNormal];
    if (S == kasDisabled) alpha = kFadedBoxAlpha;
  }
  // With no picture at all for this check state, the room is already taken and true keeps the
  // style box from being drawn, so the box stays empty.
  if (!FCustomImages->IsIndexAvailable(index)) return true;
  auto* bitmaps = dynamic_cast<TkaImageCollection*>(FCustomImages);
  // Bitmap-backed items are drawn with the alpha; other items are drawn at the scale factor
  // through Draw, which is given no alpha.
  if (bitmaps != nullptr && bitmaps->Images()->Items(index)->UsesBitmap())
    bitmaps->DrawBitmap(ACanvas, box, index, alpha);
  else
    FCustomImages->Draw(ACanvas, box, index, scale);
  return true;
}

// A window-coloured square in a frame (highlight under the pointer), the mark in window text:
// checked and grayed differ by shape (tick against a filled square), not by colour.
void TkaCheckBox::DrawHighContrastBox(TCanvas* ACanvas, TkasCtrlState S, const TRect& Box) {
  // Pointer states change only the frame colour; the fill and mark use the normal or disabled
  // colours.
  const TkasCtrlState plain = S == kasDisabled ? kasDisabled : kasNormal;
  const TColor ink = HighContrastColor(kahcWindowText, plain);
  const TColor frame = S == kasHot || S == kasPressed ? HighContrastColor(kahcFocus, kasNormal) : ink;
  ACanvas->Brush()->SetStyle(bsSolid);
  ACanvas->Brush()->SetColor(HighContrastColor(kahcWindow, plain));
  ACanvas->FillRect(Box);
  TRect f = Box;
  Frame3D(ACanvas, f, frame, frame, 1);
  if (FState == cbChecked) DrawCheckMark(ACanvas, Box, ink, ScaleFactor());
  if (FState != cbGrayed) return;
  TRect dot = Box;
  // The grayed mark is inset by a quarter on each side: a 16-pixel box gives a centred 8-pixel
  // square.
  dot.Inflate(-Box.Width() / 4, -Box.Height() / 4);
  ACanvas->Brush()->SetColor(ink);
  ACanvas->FillRect(dot);
}

void TkaCheckBox::DrawBox(TCanvas* ACanvas, TkasCtrlState S, TRect& R, bool OnRight) {
  // High contrast never uses the custom pictures.
  if (!FHighContrast && DrawCustomBox(ACanvas, S, R, OnRight)) return;
  const int c = CheckBoxSize(ACanvas, this, ScaleFactor());
  TRect box = R;
  if (OnRight) {
    box.Left = R.Right - c;
    R.Right -= c + kBoxGap;
  } else {
    // On the left, the box rectangle also spans the gap; on the right, it runs from R.Right - c to
    // the edge.
    box.Right = R.Left + c + kBoxGap;
    R.Left += c + kBoxGap;
  }
  // The box is drawn one pixel lower than the caption area's top.
  box.Top += 1;
  if (FHighContrast) {
    // The square is centred vertically in the box rectangle.
    const int top = box.Top + (box.Height() - c) / 2;
    DrawHighContrastBox(ACanvas, S, TRect(box.Left, top, box.Left + c, top + c));
    return;
  }
  DrawCheckBoxElement(ACanvas, box, S, this, ScaleFactor(), FState);
}

void TkaCheckBox::DrawControl(TCanvas* ACanvas, TkasCtrlState ACtrlState) {
  // Read on every paint, so a change of system setting shows at the next paint.
  FHighContrast = IsHighContrastOn();
  ApplyTextColor(ACanvas, ACtrlState);
  TRect r(0, 0, Width(), Height());
  if (FHighContrast) {
    ACanvas->Brush()->SetStyle(bsSolid);
    ACanvas->Brush()->SetColor(HighContrastColor(kahcFace, kasNormal));
    ACanvas->FillRect(r);
  }
  const bool onRight = BoxOnRight();
  DrawBox(ACanvas, ACtrlState, r, onRight);
  ACanvas->Brush()->SetStyle(bsClear);
  if (FGlowEffect->Enabled()) {
    // The caption area shrinks by half the glow size on each side: a glow of 8 takes 4 pixels off
    // each edge.
    const int half = FGlowEffect->GlowSize() / 2;
    r.Inflate(-half, -half);
  } else if (FShowFocusRect) {
    // Moves the caption away from the edge where a focus rectangle would be cut off.
    if (FLayout == blGlyphLeft && onRight) r.Offset(kFocusShift, 0);
    if (FLayout == blGlyphRight && !onRight) r.Offset(-kFocusShift, 0);
  }
  TkaImageCaption content;
  content.Images = FImages;
  content.ImageIndex = FImageIndex;
  content.Caption = Caption();
  content.Spacing = FSpacing;
  content.RightToLeft = BiDiMode() == bdRightToLeft;
  // No dotted focus rectangle in high contrast; the frame drawn at the end stands in for it.
  content.DrawFocus = FCanFocused && Focused() && FShowFocusRect && !FHighContrast;
  // A caption beside the image sits at the box; above or below it, the block is centred.
  content.Centred = FLayout == blGlyphTop || FLayout == blGlyphBottom;
  // A margin of -1 goes with centred content, 0 otherwise.
  content.Margin = content.Centred ? -1 : 0;
  content.Layout = PlacedLayout();
  DrawImageAndCaption(ACanvas, r, ACtrlState, content);
  // The dotted line round the caption is too faint for high contrast: a 2-pixel frame round
  // the whole control, over the box and caption.
  if (FHighContrast && FCanFocused && Focused()) {
    const TColor mark = HighContrastColor(kahcFocus, kasNormal);
    TRect f(0, 0, Width(), Height());
    Frame3D(ACanvas, f, mark, mark, 2);
  }
}

// ---- Layout registration --------------------------------------------------------------------

KA_REGISTER_ENUM(TCheckBoxState, {{L"cbUnchecked", cbUnchecked}, {L"cbChecked", cbChecked}, {L"cbGrayed", cbGrayed}});

using TCB = TkaCheckBox;
// Checked is published beside State and sets only checked or unchecked; each custom index property
// maps to one cell of FCustomIndex.
KA_REGISTER_CLASS(TkaCheckBox, [](auto& c) {
  c.Property(L"State", &TCB::State, &TCB::SetState);
  c.Property(L"Checked", &TCB::Checked, &TCB::SetChecked);
  c.Property(L"AllowGrayed", &TCB::AllowGrayed, &TCB::SetAllowGrayed);
  c.Property(L"Alignment", &TCB::Alignment, &TCB::SetAlignment);
  c.Property(L"UseFontColorToStyleColor", &TCB::UseFontColorToStyleColor, &TCB::SetUseFontColorToStyleColor);
  c.Property(L"CustomImages", &TCB::CustomImages, &TCB::SetCustomImages);
  c.Property(L"CustomCheckedImageIndex", &TCB::CustomCheckedImageIndex, &TCB::SetCustomCheckedImageIndex);
  c.Property(L"CustomCheckedImageHotIndex", &TCB::CustomCheckedImageHotIndex, &TCB::SetCustomCheckedImageHotIndex);
  c.Property(L"CustomCheckedImagePressedIndex", &TCB::CustomCheckedImagePressedIndex,
             &TCB::SetCustomCheckedImagePressedIndex);
  c.Property(L"CustomCheckedImageDisabledIndex", &TCB::CustomCheckedImageDisabledIndex,
             &TCB::SetCustomCheckedImageDisabledIndex);
  c.Property(L"CustomUnCheckedImageIndex", &TCB::CustomUnCheckedImageIndex, &TCB::SetCustomUnCheckedImageIndex);
  c.Property(L"CustomUnCheckedImageHotIndex", &TCB::CustomUnCheckedImageHotIndex,
             &TCB::SetCustomUnCheckedImageHotIndex);
  c.Property(L"CustomUnCheckedImagePressedIndex", &TCB::CustomUnCheckedImagePressedIndex,
             &TCB::SetCustomUnCheckedImagePressedIndex);
  c.Property(L"CustomUnCheckedImageDisabledIndex", &TCB::CustomUnCheckedImageDisabledIndex,
             &TCB::SetCustomUnCheckedImageDisabledIndex);
  c.Property(L"CustomGrayedImageIndex", &TCB::CustomGrayedImageIndex, &TCB::SetCustomGrayedImageIndex);
  c.Property(L"CustomGrayedImageHotIndex", &TCB::CustomGrayedImageHotIndex, &TCB::SetCustomGrayedImageHotIndex);
  c.Property(L"CustomGrayedImagePressedIndex", &TCB::CustomGrayedImagePressedIndex,
             &TCB::SetCustomGrayedImagePressedIndex);
  c.Property(L"CustomGrayedImageDisabledIndex", &TCB::CustomGrayedImageDisabledIndex,
             &TCB::SetCustomGrayedImageDisabledIndex);
});
