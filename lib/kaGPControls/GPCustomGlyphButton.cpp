/*
 * A glyph push button painted with GDI+ through shared face, shape and badge helpers, with an
 * owned options object and badge whose change events repaint it. A "fluent light" follows the
 * pointer: mouse moves record its position, and a left press starts a ripple that WM_TIMER ticks
 * step forward until it passes its last step. In frame-driven mode the window frame reports hot
 * and pressed through SetFrameState, and the client-side enter, leave and leave-poll are ignored.
 * DrawControl picks one face or, for an open or hot split button, main, arrow and separator faces
 * clipped separately, then adds the high-contrast focus mark and the badge. The last block
 * registers the streamed properties.
 */
#include "lib/kaGPControls/GPCustomGlyphButton.h"

#include <algorithm>

#include "framework/TypeInfo.h"
#include "lib/kaControls/kaFlagScope.h"
#include "lib/kaDrawUtils/Colors.h"
#include "lib/kaDrawUtils/Composition.h"
#include "lib/kaDrawUtils/TextDrawing.h"
#include "lib/kaGPUtils/GPPrimitives.h"

using namespace Gdiplus;

TkaGPCustomGlyphButton::TkaGPCustomGlyphButton(TComponent* AOwner)
    : TkaCustomPushButtonControl(AOwner), FBadge(new TkaGPButtonBadge), FOptions(new TkaGPButtonOptions(this)) {
  // Defaults: no caption, a 2-pixel frame, and every state and frame colour set to clBtnText, told
  // apart only by alpha (normal 10, hot 20, pressed 30, disabled 5; frames 70, 100, 150, 30).
  FShowCaption = false;
  FOptions->SetFrameWidth(2);
  FOptions->SetNormalColor(clBtnText);
  FOptions->SetNormalColorAlpha(10);
  FOptions->SetHotColor(clBtnText);
  FOptions->SetHotColorAlpha(20);
  FOptions->SetPressedColor(clBtnText);
  FOptions->SetPressedColorAlpha(30);
  FOptions->SetDisabledColor(clBtnText);
  FOptions->SetDisabledColorAlpha(5);
  FOptions->SetFrameNormalColor(clBtnText);
  FOptions->SetFrameNormalColorAlpha(70);
  FOptions->SetFrameHotColor(clBtnText);
  FOptions->SetFrameHotColorAlpha(100);
  FOptions->SetFramePressedColor(clBtnText);
  FOptions->SetFramePressedColorAlpha(150);
  FOptions->SetFrameDisabledColor(clBtnText);
  FOptions->SetFrameDisabledColorAlpha(30);
  // Both owned objects report changes through OptionsChanged, so any option or badge edit ends in
  // one repaint rule.
  FOptions->OnChange = [this](TObject*) { OptionsChanged(); };
  FBadge->OnChange = [this](TObject*) { OptionsChanged(); };
  SetBounds(Left(), Top(), 50, 50);
}

TkaGPCustomGlyphButton::~TkaGPCustomGlyphButton() {
  // The ripple timer is killed first, while the window handle can still be asked for; the owned
  // badge and options are freed after.
  StopFluentLightTimer();
  FBadge->Free();
  FOptions->Free();
}

void TkaGPCustomGlyphButton::OptionsChanged() {
  // Setter calls made while streaming in, or inside ChangeScale's flag scope, do not repaint one
  // by one; ChangeScale repaints once at its end.
  if (!ComponentState().Contains(csLoading) && !FChangingScale) RePaintControl();
}

// ---- Properties -----------------------------------------------------------------------------

void TkaGPCustomGlyphButton::SetTextMargin(int Value) { SetAndRepaint(FTextMargin, Value); }

void TkaGPCustomGlyphButton::SetDefault(bool Value) {
  if (FDefault == Value) return;
  inherited::SetDefault(Value);
  TCustomForm* Form = GetParentForm(this);
  // Re-runs the focus handling with the form's active control, or null when there is no parent
  // form, so the default look is rechecked.
  FocusChangedTo(Form != nullptr ? Form->ActiveControl() : nullptr);
}

void TkaGPCustomGlyphButton::SetFluentLightEffect(bool Value) {
  if (FFluentLightEffect == Value) return;
  FFluentLightEffect = Value;
  // Switching the light off also ends a running ripple and its timer, so no stale tick repaints
  // it.
  if (!Value) {
    StopFluentLightTimer();
    FMouseLDown = false;
  }
  RePaintControl();
}

void TkaGPCustomGlyphButton::SetTransparentBackground(bool Value) {
  if (FTransparentBackground == Value) return;
  inherited::SetTransparentBackground(Value);
  RePaintControl();
}

void TkaGPCustomGlyphButton::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // A round button stays a circle.
  if (FOptions->ShapeStyle() == kagpRounded && !ComponentState().Contains(csLoading)) AWidth = AHeight;
  // While loading, the streamed width is kept; Loaded squares the button afterwards.
  inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TkaGPCustomGlyphButton::Loaded() {
  inherited::Loaded();
  // Squares to the height: an 80 x 40 round button becomes 40 x 40.
  if (FOptions->ShapeStyle() == kagpRounded && Width() != Height()) SetBounds(Left(), Top(), Height(), Height());
}

void TkaGPCustomGlyphButton::ChangeScale(int M, int D, bool isDpiChange) {
  auto scaled = [M, D](int V) { return ::MulDiv(V, M, D); };
  // Byte values are clamped after scaling: a thickness of 200 at M = 3, D = 2 gives 300 and is
  // stored as 255.
  auto scaledByte = [&](uint8_t V) { return static_cast<uint8_t>(std::clamp(scaled(V), 0, 255)); };
  {
    // The flag stays set until the block ends, so the option setters below do not each repaint; it
    // is cleared before the base scaling runs.
    TkaFlagScope Scaling(FChangingScale);
    if (FScaleFrameWidth) FOptions->SetFrameWidth(scaled(FOptions->FrameWidth()));
    // A zero or negative text margin is kept as it is.
    if (FTextMargin > 0) FTextMargin = scaled(FTextMargin);
    ScaleIcon(M, D);
    FOptions->SetShapeStyleLineSize(scaled(FOptions->ShapeStyleLineSize()));
    FOptions->SetShapeCornerRadius(scaled(FOptions->ShapeCornerRadius()));
    FOptions->SetArrowSize(scaled(FOptions->ArrowSize()));
    FOptions->SetArrowAreaSize(scaled(FOptions->ArrowAreaSize()));
    if (FOptions->ArrowThicknessScaled()) FOptions->SetArrowThickness(scaledByte(FOptions->ArrowThickness()));
    FBadge->Font()->SetHeight(scaled(FBadge->Font()->Height()));
  }
  inherited::ChangeScale(M, D, isDpiChange);
  RePaintControl();
}

bool TkaGPCustomGlyphButton::CanFocus() const { return FCanFocused && inherited::CanFocus(); }

// ---- State and clicks -----------------------------------------------------------------------

TkasCtrlState TkaGPCustomGlyphButton::GetCtrlState() {
  // Checked in order: a down button is pressed, or hot under the pointer when PressedHotColors is
  // set, even if disabled; then disabled; an open drop-down shows hot; a press inside or FIsDown
  // shows pressed; away from the pointer and not the active default it is focused or normal;
  // anything else is hot.
  if (FDown) return FMouseIn && FOptions->PressedHotColors() ? kasHot : kasPressed;
  if (!Enabled()) return kasDisabled;
  if (FMenuDroppedDown) return kasHot;
  if ((FMouseIn && FPressed) || FIsDown) return kasPressed;
  if (!FMouseIn && !IsActiveDefault()) return Focused() && FCanFocused ? kasFocused : kasNormal;
  return kasHot;
}

bool TkaGPCustomGlyphButton::FocusShownByStateOnly() const { return !IsHighContrastOn(); }

bool TkaGPCustomGlyphButton::AnswersEnter(const TObject* Control) const {
  return dynamic_cast<const TkaCustomButtonControl*>(Control) != nullptr;
}

// ---- Fluent light ---------------------------------------------------------------------------

void TkaGPCustomGlyphButton::MouseMove(TShiftState Shift, int X, int Y) {
  const bool Moved = X != FMouseX || Y != FMouseY;
  // Taken first: an enter or leave the move causes repaints with the light already here.
  FMouseX = X;
  FMouseY = Y;
  // The paint count before the base call tells whether the base already repainted for this move.
  const unsigned Painted = FPaintStats.Paints;
  inherited::MouseMove(Shift, X, Y);
  // The picture shows the light where it is: nothing moved, or it was painted since.
  if (!FFluentLightEffect || !Moved || FPaintStats.Paints != Painted) return;
  // A finished ripple waits for its last tick; repainting now would show it again.
  if (FMouseLDown && FFluentLightPressedEffectAmount > kaFluentLightLastStep) return;
  RePaintControl();
}

void TkaGPCustomGlyphButton::TakePointerPosition() {
  POINT P;
  // Without a handle, or if either API call fails, the last known position is kept.
  if (!HandleAllocated() || !::GetCursorPos(&P) || !::ScreenToClient(WindowHandle(), &P)) return;
  FMouseX = P.x;
  FMouseY = P.y;
}

void TkaGPCustomGlyphButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // A press that cannot open a drop-down has its ripple from the start: the base's repaint
  // of the press then shows both, and no second paint follows.
  const bool RippleFirst = Button == mbLeft && FFluentLightEffect && !FMenuTracking &&
                           (FGroupIndex > 0 || FToggleMode || !HasDropDown());
  const unsigned Painted = FPaintStats.Paints;
  if (RippleFirst) StartPressLight(X, Y);
  inherited::MouseDown(Button, Shift, X, Y);
  // Otherwise the ripple starts only after the base: not at all if that press opened the drop-down
  // or a menu is tracking.
  if (!RippleFirst) {
    if (Button != mbLeft || !FFluentLightEffect || FDropDownCall || FMenuTracking) return;
    StartPressLight(X, Y);
  }
  // A late ripple always needs its own paint; an early one only if the base did not paint.
  if (!RippleFirst || FPaintStats.Paints == Painted) RePaintControl();
  // The timer drives FluentLightTick; setting it again with the same ID restarts it rather than
  // adding a second.
  if (HandleAllocated()) ::SetTimer(WindowHandle(), kaFluentLightTimerID, kaFluentLightTimerMs, nullptr);
}

void TkaGPCustomGlyphButton::StartPressLight(int X, int Y) {
  // Step 0 restarts the ripple, so a new press during a running one begins it again.
  FFluentLightPressedEffectAmount = 0;
  FMouseX = X;
  FMouseY = Y;
  FMouseLDown = true;
}

void TkaGPCustomGlyphButton::DoMouseLeave() {
  // Leaving ends the ripple and its ticks; the base leave's repaint then draws no ripple.
  if (FMouseLDown) {
    StopFluentLightTimer();
    FMouseLDown = false;
  }
  inherited::DoMouseLeave();
}

void TkaGPCustomGlyphButton::StopFluentLightTimer() {
  if (HandleAllocated()) ::KillTimer(WindowHandle(), kaFluentLightTimerID);
}

void TkaGPCustomGlyphButton::FluentLightTick() {
  // A tick already queued when the ripple was ended (or the effect switched off) is stale.
  if (!FFluentLightEffect || !FMouseLDown) {
    StopFluentLightTimer();
    return;
  }
  // Each tick paints the current step, then advances; once the step passes kaFluentLightLastStep,
  // one last paint draws the face without the ripple and the timer stops.
  if (FFluentLightPressedEffectAmount > kaFluentLightLastStep) {
    FMouseLDown = false;
    StopFluentLightTimer();
    RePaintControl();
    return;
  }
  RePaintControl();
  ++FFluentLightPressedEffectAmount;
}

void TkaGPCustomGlyphButton::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_TIMER:
      // Only this control's light timer is taken here; other timer IDs still reach the base.
      if (Message.WParam == kaFluentLightTimerID)
        FluentLightTick();
      else
        inherited::Dispatch(Message);
      break;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
      // The frame's hit test hides the button from the pointer, so whatever enter or leave
      // the client side reports is stale: the frame's own messages decide.
      if (FFrameDriven) {
        // The message is answered without reaching the base, so FMouseIn is left to SetFrameState.
        Message.Result = 0;
        break;
      }
      // The pointer comes in with a move that is handled after this message: the enter's
      // repaint draws the light where the pointer is, not where it last left, and the move
      // then has nothing to repaint.
      if (Message.Msg == CM_MOUSEENTER && !FMouseIn && FFluentLightEffect) TakePointerPosition();
      inherited::Dispatch(Message);
      break;
    default: inherited::Dispatch(Message); break;
  }
}

void TkaGPCustomGlyphButton::CheckMouseLeave(TObject* Sender) {
  // The poll asks which window is under the pointer; over a frame-driven button that is the
  // frame, which is no leave.
  if (FFrameDriven) {
    StopMouseTimer();
    return;
  }
  inherited::CheckMouseLeave(Sender);
}

// ---- Driven by the window frame -------------------------------------------------------------

void TkaGPCustomGlyphButton::SetFrameDriven(bool Value) {
  if (FFrameDriven == Value) return;
  FFrameDriven = Value;
  // The leave poll is stopped and the state reset to neither hot nor pressed, going through a
  // leave if it was hot.
  StopMouseTimer();
  SetFrameState(false, false);
}

void TkaGPCustomGlyphButton::SetFrameState(bool AHot, bool APressed) {
  if (FMouseIn == AHot && FPressed == APressed) return;
  const bool hotChanged = FMouseIn != AHot;
  FMouseIn = AHot;
  FPressed = APressed;
  // A hot change goes through the enter or leave handlers so their own work, such as ending a
  // ripple, runs; a press-only change just repaints.
  if (!hotChanged)
    RePaintControl();
  else if (AHot)
    DoMouseEnter();
  else
    DoMouseLeave();
  // Taken after the change so later state comparisons start from what the frame set.
  FOldCtrlState = GetCtrlState();
}

// ---- Drawing --------------------------------------------------------------------------------

TkaGPButtonFaceOwner TkaGPCustomGlyphButton::FaceOwner() const {
  // The pointer position and ripple step are copied per paint, so the face shows the state as it
  // is now.
  TkaGPButtonFaceOwner O = GPButtonFaceOwnerOf(this);
  O.TransparentBackground = FTransparentBackground;
  // The light is a translucent tint, which high contrast does without.
  O.Light = FFluentLightEffect && !FMenuTracking && !IsHighContrastOn();
  O.MouseX = FMouseX;
  O.MouseY = FMouseY;
  O.MouseLDown = FMouseLDown;
  O.LightStep = FFluentLightPressedEffectAmount;
  return O;
}

void TkaGPCustomGlyphButton::DrawFace(TCanvas* ACanvas, TkasCtrlState State, bool Separator, bool WithContent) {
  GPDrawButtonFace(ACanvas, FOptions, FaceOwner(), State, Separator, WithContent,
                   [this](Graphics* G, TCanvas* C, const TRect& Content) { DrawContent(G, C, Content); });
}

void TkaGPCustomGlyphButton::SplitParts(TRect& Main, TRect& Arrow, TRect& Strip) const {
  const int W = Width(), H = Height(), FW = FOptions->FrameWidth();
  // The arrow area defaults to 3 x ArrowSize - FrameWidth: ArrowSize 8 and frame 2 give 22 pixels.
  // The separator strip is half the frame width, at least 1, centred on the boundary; with W = 100
  // that is main 0-78, arrow 78-100, strip 78-79 inset by the frame top and bottom.
  const int SW = FOptions->ArrowAreaSize() != 0 ? FOptions->ArrowAreaSize() : 3 * FOptions->ArrowSize() - FW;
  const int sw = std::max(FW / 2, 1);
  if (FArrowPosition == kaapBottom) {
    Main = TRect(0, 0, W, H - SW);
    Arrow = TRect(0, H - SW, W, H);
    Strip = TRect(FW, H - SW - sw / 2, W - FW, H - SW - sw / 2 + sw);
  } else if (BiDiMode() == bdRightToLeft) {
    Main = TRect(SW, 0, W, H);
    Arrow = TRect(0, 0, SW, H);
    Strip = TRect(SW - sw / 2, FW, SW - sw / 2 + sw, H - FW);
  } else {
    Main = TRect(0, 0, W - SW, H);
    Arrow = TRect(W - SW, 0, W, H);
    Strip = TRect(W - SW - sw / 2, FW, W - SW - sw / 2 + sw, H - FW);
  }
}

void TkaGPCustomGlyphButton::DrawControl(TCanvas* ACanvas, TkasCtrlState ACtrlState) {
  const bool Split = FSplitButton && HasDropDown();
  if (Split && (FMenuDroppedDown || ACtrlState == kasHot)) {
    TRect Main, Arrow, Strip;
    SplitParts(Main, Arrow, Strip);
    // With the menu open the main part shows hot with its content, the arrow part pressed without
    // content.
    if (FMenuDroppedDown) {
      {
        TCanvasStateSaver Clip(ACanvas, Main);
        DrawFace(ACanvas, kasHot, false, true);
      }
      {
        TCanvasStateSaver Clip(ACanvas, Arrow);
        DrawFace(ACanvas, kasPressed, false, false);
      }
    } else {
      DrawFace(ACanvas, ACtrlState, false, true);
    }
    // The separator is drawn last, over both parts.
    TCanvasStateSaver Clip(ACanvas, Strip);
    DrawFace(ACanvas, ACtrlState, true, false);
  } else {
    DrawFace(ACanvas, ACtrlState, false, true);
  }
  if (FCanFocused && Focused() && IsHighContrastOn()) DrawHighContrastFocus(ACanvas, ACtrlState);
  // The badge is drawn after the face and focus mark, so it stays on top.
  GPDrawButtonBadge(ACanvas, FBadge, FaceOwner(), FOptions->StyleColors(), DrawTextMode());
}

// In high contrast the focused, hot and pressed faces share one highlight: a 2-pixel mark one
// pixel of face inside the frame, as on the push buttons, tells the focus from the hover. It
// follows the round outlines; the line, segment and tab shapes do not go round the button, so
// they get a rectangle.
void TkaGPCustomGlyphButton::DrawHighContrastFocus(TCanvas* ACanvas, TkasCtrlState State) {
  // Negative frame widths count as zero; a 50 x 50 button with frame 2 gets an inset of 3 and a 44
  // x 44 mark rectangle.
  const int Inset = std::max(FOptions->FrameWidth(), 0) + 1;
  TRect R(Inset, Inset, Width() - Inset, Height() - Inset);
  // Buttons too small to hold the 2-pixel mark with some face inside get none.
  if (R.Width() < 6 || R.Height() < 6) return;
  const TColor Mark = HighContrastColor(kahcFocus, State);
  const TkaGPButtonShapeStyle Style = FOptions->ShapeStyle();
  if (Style != kagpRoundedRect && Style != kagpRoundedLeftRight && Style != kagpEllipse && Style != kagpRounded) {
    Frame3D(ACanvas, R, Mark, Mark, 2);
    return;
  }
  // The radius shrinks by the inset so the mark stays parallel to the outer curve: radius 10 with
  // inset 3 gives 7.
  const int Radius = std::max(FOptions->ShapeCornerRadius() - Inset, 0);
  // The shape is built at the origin with a 2-pixel non-translucent frame and moved into place by
  // the translation below.
  const TkaGPButtonShape Shape = GPButtonShape(Style, R.Width(), R.Height(), 2, Radius, 0, true, false, false);
  GPEnsureStarted();
  Graphics G(ACanvas->Handle());
  G.SetSmoothingMode(SmoothingModeHighQuality);
  G.SetPixelOffsetMode(PixelOffsetModeHalf);
  G.TranslateTransform(static_cast<REAL>(Inset), static_cast<REAL>(Inset));
  const TGPColor MarkColor = ToGPColor(Mark, 255);
  Pen MarkPen(Gdiplus::Color(MarkColor), 2);
  GPDrawButtonShapeFrame(&G, Shape, &MarkPen, MarkColor);
}

TkaGPContentLayout TkaGPCustomGlyphButton::ContentLayout(const TRect& Content) const {
  TkaGPContentLayout C;
  TRect& R = C.Icon;
  TRect& M = C.Caption;
  R = M = Content;
  const TButtonLayout L = C.Layout = PlacedLayout();
  if (FShowCaption) {
    // With a caption the icon takes a square of the shorter side at the glyph edge; top and bottom
    // layouts use two thirds of it in height.
    const int s = std::min(R.Width(), R.Height());
    switch (L) {
      case blGlyphLeft: R.Right = R.Left + s; break;
      case blGlyphRight: R.Left = R.Right - s; break;
      case blGlyphTop: R.Bottom = R.Top + s - s / 3; break;
      case blGlyphBottom: R.Top = R.Bottom - s + s / 3; break;
    }
  }
  const int m = std::min(R.Width(), R.Height()) / 6;
  // Example: content 120 x 40, glyph left: s = 40, m = 6, frame 2, so the icon box 0-40 shrinks to
  // 8-32, a 24 x 24 square.
  const int Inset = m + FOptions->FrameWidth();
  R.Inflate(-Inset, -Inset);
  // Square on the shorter side, centred along the longer one.
  if (R.Width() > R.Height()) {
    R.Left += R.Width() / 2 - R.Height() / 2;
    R.Right = R.Left + R.Height();
  } else if (R.Height() > R.Width()) {
    R.Top += R.Height() / 2 - R.Width() / 2;
    R.Bottom = R.Top + R.Width();
  }
  if (FShowCaption) {
    // The caption overlaps the icon box by half the margin: in the example above it starts at 32 -
    // 3 = 29.
    const int m2 = m / 2;
    switch (L) {
      case blGlyphLeft: M.Left = R.Right - m2; break;
      case blGlyphRight: M.Right = R.Left + m2; break;
      case blGlyphTop: M.Top = R.Bottom - m2; break;
      case blGlyphBottom: M.Bottom = R.Top + m2; break;
    }
  }
  return C;
}

void TkaGPCustomGlyphButton::DrawCaption(Graphics* G, TCanvas* ACanvas, const TRect& M) {
  ACanvas->SetFont(Font());
  ACanvas->Font()->SetColor(FOptions->GetFontColor());
  ACanvas->Brush()->SetStyle(bsClear);
  const bool RightToLeft = UseRightToLeftReading();
  const bool IsEnabled = FOptions->State() != kasDisabled;
  // In GDI+ mode the text is drawn through the same Graphics as the face.
  if (DrawTextMode() == kadtmGDIPlus) {
    GPDrawImageAndText(G, ACanvas, M, FLayout, FTextMargin, 0, Caption(), nullptr, -1, FCaptionCenterAlignment,
                       false, FWordWrap, false, RightToLeft, false, IsEnabled, ScaleFactor());
    return;
  }
  // GDI text goes straight to the DC: what GDI+ drew so far must be there first.
  G->Flush(FlushIntentionSync);
  // Centred captions and glyph-above or glyph-below layouts use the general GDI text routine; the
  // others use the left-aligned one.
  if (FLayout == blGlyphTop || FLayout == blGlyphBottom || FCaptionCenterAlignment)
    DrawImageAndText(ACanvas, M, FTextMargin, FWordWrap, ScaleFactor(), false, RightToLeft, false, clNone, false,
                     IsEnabled, nullptr, -1, Caption(), FLayout, 0);
  else
    DrawImageAndTextLeft(ACanvas, M, FTextMargin, FWordWrap, ScaleFactor(), false, RightToLeft, false, clNone,
                         false, IsEnabled, nullptr, -1, Caption(), FLayout, 0, false);
}

// ---- Layout streaming -----------------------------------------------------------------------

using TBtn = TkaGPCustomGlyphButton;
// KA_BTN(X) registers the property named X with the getter X and the setter SetX.
#define KA_BTN(Name) c.Property(L## #Name, &TBtn::Name, &TBtn::Set##Name)
// Options, Badge and OnColorValueChange are registered without a setter; the rest go through their
// setters, so loading them runs the same repaint and state rules.
KA_REGISTER_CLASS(TkaGPCustomGlyphButton, [](auto& c) {
  c.Property(L"Options", &TBtn::Options);
  c.Property(L"Badge", &TBtn::Badge);
  KA_BTN(TextMargin);
  c.Property(L"OnColorValueChange", &TBtn::OnColorValueChange);
  KA_BTN(ScaleFrameWidth);
  KA_BTN(FluentLightEffect);
  KA_BTN(DrawTextMode);
  KA_BTN(TransparentBackground);
});
#undef KA_BTN
