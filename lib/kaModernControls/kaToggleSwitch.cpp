/*
 * A two-state switch control. It keeps an on/off state and draws a track rectangle and a thumb
 * rectangle inside it in one of four ways: high-contrast shapes, a user image collection, the
 * active style's elements, or tinted PNG masks loaded from this module's resources for the current
 * scale. Clicks, the space and return keys, thumb drags and a timer-driven slide all move the
 * thumb. During a slide FState keeps the old value, and only AnimationStep's final tick changes it
 * through SetState. UpdateGeometry docks the thumb to its state's end on every paint unless
 * FThumbMoving is set, which is how drags and slides keep their position between ticks.
 */
#include "lib/kaModernControls/kaToggleSwitch.h"

#include <algorithm>
#include <exception>

#include "framework/Themes.h"
#include "framework/Timers.h"
#include "framework/TypeInfo.h"
#include "lib/kaControls/kaFlagScope.h"
#include "lib/kaDrawUtils/Composition.h"
#include "lib/kaDrawUtils/TextDrawing.h"
#include "lib/kaImageCollection/kaImageCollection.h"

namespace {

// Indexes of the masks in FResImages.
constexpr int kMaskFrameOff = 0;
constexpr int kMaskFrameOn = 1;
constexpr int kMaskThumb = 2;

// The module the masks were linked into.
HINSTANCE ThisModule() {
  // Looks up the module that holds this function's code, so the masks come from it rather than the
  // executable. The refcount is left unchanged, so nothing has to be released.
  HMODULE module = nullptr;
  ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ThisModule), &module);
  return module;
}

// The masks are made for 1, 1.25, 1.5 and 2; between those the next smaller set is enlarged.
void MaskSetFor(double SF, const wchar_t*& Suffix, double& Extra) {
  // Below 1.25 Extra stays 1, so scales such as 1.1 or 0.75 use the 100% set unscaled. For
  // example, SF 1.75 picks "_150" with Extra = 1.75 / 1.5 ≈ 1.167.
  Extra = 1;
  if (SF >= 2) {
    Suffix = L"_200";
    Extra = SF / 2;
  } else if (SF >= 1.5) {
    Suffix = L"_150";
    Extra = SF / 1.5;
  } else if (SF >= 1.25) {
    Suffix = L"_125";
    Extra = SF / 1.25;
  } else {
    Suffix = L"";
  }
}

}  // namespace

// ---- Construction -------------------------------------------------------------------------

TkaCustomToggleSwitch::TkaCustomToggleSwitch(TComponent* AOwner)
    : TkaCustomActiveControl(AOwner), FResImages(new TkaImageCollection(nullptr)) {
  // The timer starts disabled, and Sliding() is simply whether it is enabled, so enabling it is
  // what starts a slide. Each tick runs AnimationStep.
  FAnimation = true;
  SetTabStop(true);
  FTransparentBackground = true;
  FDrawOnBackground = true;
  FAnimationTimer = new TTimer(nullptr);
  FAnimationTimer->SetEnabled(false);
  FAnimationTimer->SetInterval(kaSwitchAnimationIntervalMs);
  FAnimationTimer->OnTimer = [this](TObject*) { AnimationStep(); };
  FWidth = 80;
  FHeight = 35;
}

TkaCustomToggleSwitch::~TkaCustomToggleSwitch() {
  // The timer and the image collection were created with no owner, so they are freed here.
  FAnimationTimer->Free();
  FResImages->Free();
}

// ---- Properties ---------------------------------------------------------------------------

void TkaCustomToggleSwitch::SetState(TkaSwitchState Value) {
  if (FState == Value) return;
  // A slide or drag in progress is heading for the old state's geometry; the new state wins.
  FAnimationTimer->SetEnabled(false);
  FThumbMoving = false;
  FCancelAction = false;
  FState = Value;
  RePaintControl();
  DoChangeState();
}

void TkaCustomToggleSwitch::DoChangeState() {
  // Events are not fired while designing or while the form is loading, so streamed state values
  // reach no handler.
  if (ComponentState().Contains(csDesigning) || ComponentState().Contains(csLoading)) return;
  if (OnChangeState) OnChangeState(this);
}

void TkaCustomToggleSwitch::SetCanFocused(bool Value) {
  FCanFocused = Value;
  SetTabStop(Value);
}

void TkaCustomToggleSwitch::SetSwitchWidth(int Value) {
  // A value below the minimum is ignored rather than clamped, so the old size stays.
  if (Value < MinSwitchSize().cx) return;
  SetAndRepaint(FSwitchWidth, Value);
}

void TkaCustomToggleSwitch::SetSwitchHeight(int Value) {
  if (Value < MinSwitchSize().cy) return;
  SetAndRepaint(FSwitchHeight, Value);
}

void TkaCustomToggleSwitch::SetCustomImages(TkaCustomImageCollection* Value) {
  if (ReplaceReference(FCustomImages, Value)) RePaintControl();
}

void TkaCustomToggleSwitch::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  // Clearing the reference makes DrawSwitch fall back from custom images to the masks or style.
  if (Operation == opRemove && AComponent == FCustomImages) FCustomImages = nullptr;
}

void TkaCustomToggleSwitch::ChangeScale(int M, int D, bool isDpiChange) {
  inherited::ChangeScale(M, D, isDpiChange);
  // When M equals D the scale is unchanged, and D of 0 would divide by zero. Example: width 50
  // with M 144 and D 96 gives MulDiv 75.
  if (M == D || D == 0) return;
  int w = ::MulDiv(FSwitchWidth, M, D), h = ::MulDiv(FSwitchHeight, M, D);
  // Without FFixedMinSize, a scaled size below MinSwitchSize is rejected by the setters, and the
  // old size is kept.
  if (FFixedMinSize) {
    w = std::max(w, kaSwitchMinWidth);
    h = std::max(h, kaSwitchMinHeight);
  }
  SetSwitchWidth(w);
  SetSwitchHeight(h);
  // A thumb width of 0 means half the track and stays 0 here, so that thumb follows the track.
  const int thumb = ::MulDiv(FThumbWidth, M, D);
  if (thumb != FThumbWidth) {
    FThumbWidth = thumb;
    RePaintControl();
  }
  // The masks are reloaded at once for the new scale factor.
  LoadResImages();
}

// ---- Geometry -------------------------------------------------------------------------------

TRect TkaCustomToggleSwitch::TrackRect() const {
  // The track is centred vertically. Example: Height 35 and FSwitchHeight 20 give top = 17 - 10 =
  // 7. It sits 2 pixels in from the leading edge, which is the right edge in right-to-left
  // layouts.
  const int top = Height() / 2 - FSwitchHeight / 2;
  TRect r(0, top, FSwitchWidth, top + FSwitchHeight);
  if (RightToLeft()) {
    r = TRect(Width() - FSwitchWidth, top, Width(), top + FSwitchHeight);
    r.Offset(-2, 0);
  } else {
    r.Offset(2, 0);
  }
  return r;
}

int TkaCustomToggleSwitch::ThumbWidth() const { return FThumbWidth != 0 ? FThumbWidth : FSWRect.Width() / 2; }

void TkaCustomToggleSwitch::UpdateGeometry() {
  FSWRect = TrackRect();
  // A moving thumb keeps its rectangle, unless it has never been placed (zero width).
  if (FThumbMoving && FThumbRect.Width() > 0) return;
  const int w = ThumbWidth();
  if (FState == kaswOn)
    FThumbRect = TRect(FSWRect.Right - w, FSWRect.Top, FSWRect.Right, FSWRect.Bottom);
  else
    FThumbRect = TRect(FSWRect.Left, FSWRect.Top, FSWRect.Left + w, FSWRect.Bottom);
}

bool TkaCustomToggleSwitch::Sliding() const { return FAnimationTimer->Enabled(); }

bool TkaCustomToggleSwitch::VisualOn() const {
  // During a slide that is neither pressed nor cancelling, the look is already the target state,
  // the opposite of FState, since FState only changes when the slide ends.
  const bool on = FState == kaswOn;
  return Sliding() && !FPressed && !FCancelAction ? !on : on;
}

// ---- Slide --------------------------------------------------------------------------------

void TkaCustomToggleSwitch::ToggleState() {
  const TkaSwitchState other = FState == kaswOn ? kaswOff : kaswOn;
  // Without animation, or at design or load time, the state flips at once. Otherwise a request
  // during a slide is dropped, and a new slide starts with FState unchanged.
  if (!FAnimation || ComponentState().Contains(csDesigning) || ComponentState().Contains(csLoading)) {
    SetState(other);
    return;
  }
  if (Sliding()) return;
  FThumbMoving = true;
  FAnimationTimer->SetEnabled(true);
}

void TkaCustomToggleSwitch::AnimationStep() {
  // UpdateGeometry refreshes FSWRect but leaves FThumbRect alone, since FThumbMoving is set for
  // the whole slide.
  UpdateGeometry();
  const int trackW = FSWRect.Width(), thumbW = FThumbRect.Width();
  // A toggling slide heads for the other state's end, a returning one for its own.
  const bool right = FCancelAction ? FState == kaswOn : FState == kaswOff;
  // Fast thirds while far from the end, then a sixth of what is left: an ease-out.
  int step;
  // Example, sliding off to on with the control 80 wide, a track of 60 and a thumb of 30 at the
  // left end: nearEnd is 80/3 = 26. The thumb's right edge at +30 is below 60 - 26, so the step is
  // 30/3 = 10. From +40 the step is (60 - 40)/6 = 3, then 17/6 = 2, and so on.
  if (right) {
    const int nearEnd = FCancelAction ? trackW / 3 : Width() / 3;
    step = FThumbRect.Right < FSWRect.Right - nearEnd ? (trackW - thumbW) / 3 : (FSWRect.Right - FThumbRect.Right) / 6;
  } else {
    step = FThumbRect.Left > FSWRect.Left + trackW / 3 ? (trackW - thumbW) / 3 : (FThumbRect.Left - FSWRect.Left) / 6;
  }
  // Once less than 6 pixels remain the sixth rounds to 0. The floor of 1 keeps the thumb moving,
  // so the slide always ends.
  step = std::max(step, 1);
  FThumbRect.Offset(right ? step : -step, 0);
  bool ended = false;
  if (FThumbRect.Left < FSWRect.Left) {
    FThumbRect = TRect(FSWRect.Left, FSWRect.Top, FSWRect.Left + thumbW, FSWRect.Bottom);
    ended = true;
  }
  // Landing exactly on the end is not "ended". The next tick's 1-pixel step overshoots, and the
  // clamp here finishes the slide.
  if (FThumbRect.Right > FSWRect.Right) {
    FThumbRect = TRect(FSWRect.Right - thumbW, FSWRect.Top, FSWRect.Right, FSWRect.Bottom);
    ended = true;
  }
  if (!ended) {
    RePaintControl();
    return;
  }
  FAnimationTimer->SetEnabled(false);
  FThumbMoving = false;
  // A cancelled slide only returns the thumb to its own end, and the state and event are
  // untouched.
  if (FCancelAction) {
    FCancelAction = false;
    RePaintControl();
    return;
  }
  // FThumbMoving is already false, so the repaint in SetState docks the thumb to the new state's
  // end, and OnChangeState fires.
  SetState(FState == kaswOn ? kaswOff : kaswOn);
}

// ---- Mouse ----------------------------------------------------------------------------------

void TkaCustomToggleSwitch::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  inherited::MouseDown(Button, Shift, X, Y);
  // Presses are ignored while read-only, disabled, during a slide, or for any button but the left.
  if (FReadOnly || Button != mbLeft || !Enabled() || Sliding()) return;
  // The pressed look is used only where one exists: custom images, or a pressed frame colour that
  // is not clNone.
  FPressed = FStyleKind == kaswsCustomImage || FFramePressedColor != clNone;
  UpdateGeometry();
  // A press on the thumb starts a drag from X. A press elsewhere only marks a click, which MouseUp
  // turns into a toggle.
  if (FThumbRect.Contains(TPoint(X, Y))) {
    FThumbMoving = true;
    FOldX = FMouseDownX = X;
    RePaintControl();
  } else {
    RePaintControl();
    FMouseDown = true;
  }
}

void TkaCustomToggleSwitch::MouseMove(TShiftState Shift, int X, int Y) {
  inherited::MouseMove(Shift, X, Y);
  // Only a drag started on the thumb moves it, and a slide owns the thumb while it runs.
  if (FReadOnly || !FThumbMoving || Sliding()) return;
  FThumbRect.Offset(X - FOldX, 0);
  FOldX = X;
  // The thumb is kept within the track on both sides.
  if (FThumbRect.Left < FSWRect.Left) FThumbRect.Offset(FSWRect.Left - FThumbRect.Left, 0);
  if (FThumbRect.Right > FSWRect.Right) FThumbRect.Offset(FSWRect.Right - FThumbRect.Right, 0);
  RePaintControl();
}

void TkaCustomToggleSwitch::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  inherited::MouseUp(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  // A release while read-only or disabled just drops any press or drag in progress.
  if (FReadOnly || !Enabled()) {
    CancelPointerInteraction();
    return;
  }
  FPressed = false;
  // A release during a slide only clears the pressed look. The slide runs on.
  if (Sliding()) return;
  // A drag released where it began counts as a click on the thumb. It toggles if the pointer is
  // still inside the control.
  if (FThumbMoving && X != FMouseDownX) {
    DropThumb();
  } else if (FMouseDown || FThumbMoving) {
    FThumbMoving = false;
    if (ClientRect().Contains(TPoint(X, Y))) ToggleState();
    FMouseDown = false;
    RePaintControl();
  }
}

void TkaCustomToggleSwitch::DropThumb() {
  FThumbMoving = false;
  // Example: a track from 2, 60 wide, has its centre at 32. A thumb dropped at left 20, 30 wide,
  // has its centre at 35, which is at least 32, so an off switch toggles. An exact tie toggles in
  // either state.
  const int thumbCentre = FThumbRect.Left + FThumbRect.Width() / 2;
  const int trackCentre = FSWRect.Left + FSWRect.Width() / 2;
  FMouseDown = false;
  if ((thumbCentre >= trackCentre && FState == kaswOff) || (thumbCentre <= trackCentre && FState == kaswOn)) {
    // The thumb slides on from where it was dropped.
    FThumbMoving = true;
    ToggleState();
    return;
  }
  if (FAnimation) {
    // The thumb slides back to its own state's end without changing the state. Without animation,
    // the repaint docks it there at once.
    FCancelAction = true;
    FThumbMoving = true;
    FAnimationTimer->SetEnabled(true);
  } else {
    RePaintControl();
  }
}

void TkaCustomToggleSwitch::CancelPointerInteraction() {
  // The check runs before the flags are cleared, so the control repaints only when something
  // visible changes. A sliding thumb keeps FThumbMoving and finishes its slide.
  const bool changed = FPressed || FMouseDown || (FThumbMoving && !Sliding());
  FPressed = false;
  FMouseDown = false;
  if (!Sliding()) FThumbMoving = false;
  if (changed) RePaintControl();
}

// ---- Keyboard and focus -----------------------------------------------------------------------

void TkaCustomToggleSwitch::HandleKey(const TMessage& Message) {
  if (Message.WParam != VK_SPACE && Message.WParam != VK_RETURN) return;
  if (!FCanFocused || FReadOnly || !Focused()) return;
  // The toggle happens on key-up, and only after this control saw the key-down. A key pressed
  // elsewhere and released here does nothing.
  if (Message.Msg == WM_KEYDOWN) {
    FKeyDown = true;
  } else if (FKeyDown) {
    FKeyDown = false;
    ToggleState();
  }
}

void TkaCustomToggleSwitch::WndProc(TMessage& Message) {
  // Keys are handled before the inherited processing. Focus on click applies only when the switch
  // can take focus.
  if (Message.Msg == WM_KEYDOWN || Message.Msg == WM_KEYUP) HandleKey(Message);
  if (FCanFocused) FocusOnClick(Message);
  inherited::WndProc(Message);
}

void TkaCustomToggleSwitch::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_SETFOCUS:
      inherited::Dispatch(Message);
      if (FCanFocused) ShowFocusGained();
      break;
    case WM_KILLFOCUS:
      inherited::Dispatch(Message);
      // The key's release goes to whoever has the focus now.
      FKeyDown = false;
      if (FCanFocused) Repaint();
      break;
    case CM_ENABLEDCHANGED:
      // On becoming disabled, any press, drag and hover state is dropped before the inherited
      // handling.
      if (!Enabled()) {
        CancelPointerInteraction();
        if (FMouseIn) {
          StopMouseTimer();
          FMouseIn = false;
        }
      }
      inherited::Dispatch(Message);
      break;
    default: inherited::Dispatch(Message); break;
  }
}

// ---- Masks ----------------------------------------------------------------------------------

void TkaCustomToggleSwitch::LoadResImages() {
  // DrawControl returns early while FLoading is set, so no paint sees a half-built collection.
  TkaFlagScope loading(FLoading);
  FResImages->Images()->Clear();
  const double sf = ScaleFactor();
  // The scale is recorded before loading. A load that fails is therefore not retried at the same
  // scale, because EnsureResImages compares against this value.
  FResImagesScale = sf;
  const wchar_t* suffix = L"";
  double extra = 1;
  MaskSetFor(sf, suffix, extra);
  // Example: at scale 1.5 the stretch margins are 15 pixels on each side.
  const int margin = Round(sf * 10);
  struct TMask {
    const wchar_t* Name;
    bool OnlyBorder;
    TColor Color;
  };
  // The order must match kMaskFrameOff, kMaskFrameOn and kMaskThumb. The off frame draws only its
  // border.
  const TMask masks[] = {{L"SWITCH_FRAME_MASK_OFF", true, FFrameColor},
                         {L"SWITCH_FRAME_MASK_ON", false, FFrameOnColor},
                         {L"SWITCH_THUMB_MASK", false, FThumbColor}};
  try {
    for (const TMask& m : masks) {
      TkaImageCollectionItem* item = FResImages->Images()->Add();
      item->LoadPngFromResourceName(ThisModule(), String(m.Name) + suffix, extra);
      TkaBitmapOptions* o = item->BitmapOptions();
      o->SetLeftMargin(margin);
      o->SetTopMargin(margin);
      o->SetRightMargin(margin);
      o->SetBottomMargin(margin);
      o->SetDrawOnlyBorder(m.OnlyBorder);
      item->SetDrawStyle(idsStretch);
      item->CheckBitmapOptions();
      item->SetColor(m.Color);
    }
  } catch (const std::exception&) {
    // A program built without the masks draws no track and thumb rather than failing.
    FResImages->Images()->Clear();
  }
}

void TkaCustomToggleSwitch::EnsureResImages() {
  // The masks are reloaded only when the scale factor differs exactly from the one they were
  // loaded at.
  if (FResImagesScale != ScaleFactor()) LoadResImages();
}

void TkaCustomToggleSwitch::DrawMasks(TCanvas* ACanvas, bool On) {
  EnsureResImages();
  // After a failed load the collection is empty, so nothing is drawn.
  if (FResImages->Count() <= kMaskThumb) return;
  TkaImageCollectionItems* items = FResImages->Images();
  int frame = On ? kMaskFrameOn : kMaskFrameOff;
  TColor frameColor = On ? FFrameOnColor : FFrameColor;
  // The pressed colour always uses the filled on-frame mask, whatever the state.
  if (FPressed && FFramePressedColor != clNone) {
    frame = kMaskFrameOn;
    frameColor = FFramePressedColor;
  }
  // The colour is set again on every paint, so style system colours are resolved at draw time.
  items->Items(frame)->SetColor(GetStyleSystemColor(frameColor, this));
  FResImages->DrawBitmap(ACanvas, FSWRect, frame, 255);
  TColor thumbColor = On ? FThumbOnColor : FThumbColor;
  if (FPressed && FThumbPressedColor != clNone) thumbColor = FThumbPressedColor;
  items->Items(kMaskThumb)->SetColor(GetStyleSystemColor(thumbColor, this));
  FResImages->DrawBitmap(ACanvas, FThumbRect, kMaskThumb, 255);
}

// ---- Drawing --------------------------------------------------------------------------------

void TkaCustomToggleSwitch::DrawCustomImages(TCanvas* ACanvas, bool On) {
  int frame = On ? FFrameOnImageIndex : FFrameImageIndex;
  if (FPressed && FFramePressedImageIndex >= 0) frame = FFramePressedImageIndex;
  if (FCustomImages->IsIndexAvailable(frame)) FCustomImages->Draw(ACanvas, FSWRect, frame, ScaleFactor());
  int thumb = On ? FThumbOnImageIndex : FThumbImageIndex;
  // The pressed frame shows whenever the switch is pressed, but the pressed thumb shows only while
  // the thumb is moving.
  if (FPressed && FThumbPressedImageIndex >= 0 && FThumbMoving) thumb = FThumbPressedImageIndex;
  if (FCustomImages->IsIndexAvailable(thumb)) FCustomImages->Draw(ACanvas, FThumbRect, thumb, ScaleFactor());
}

void TkaCustomToggleSwitch::DrawStyleElement(TCanvas* ACanvas, TThemedToggleSwitch Element, const TRect& R) {
  ACanvas->Changing();
  // The element is drawn at the control's DPI, for example 144 at scale 1.5.
  StyleServices(this)->DrawElement(ACanvas->Handle(), TCustomStyleServices::GetElementDetails(Element), R, nullptr,
                                   Round(96 * ScaleFactor()));
  ACanvas->Changed();
}

void TkaCustomToggleSwitch::DrawStyledElements(TCanvas* ACanvas, bool On) {
  const bool enabled = Enabled();
  TThemedToggleSwitch track = ttsTrackOffNormal;
  if (On)
    track = enabled ? ttsTrackOnNormal : ttsTrackOnDisabled;
  else if (!enabled)
    track = ttsTrackOffDisabled;
  DrawStyleElement(ACanvas, track, FSWRect);
  DrawStyleElement(ACanvas, enabled ? ttsThumbNormal : ttsThumbDisabled, FThumbRect);
}

// When off, the thumb takes the track's outline colour over a face-coloured fill. When on, the
// track is filled with its own colour and the thumb contrasts with it.
void TkaCustomToggleSwitch::HighContrastColors(bool On, TColor& Track, TColor& Thumb) const {
  const bool enabled = Enabled();
  if (On) {
    Track = enabled ? HighContrastColor(kahcFace, kasPressed) : HighContrastColor(kahcText, kasDisabled);
    Thumb = enabled ? HighContrastColor(kahcText, kasPressed) : HighContrastColor(kahcFace, kasNormal);
  } else {
    Track = HighContrastColor(kahcText, enabled ? kasNormal : kasDisabled);
    Thumb = Track;
  }
}

void TkaCustomToggleSwitch::DrawHighContrastSwitch(TCanvas* ACanvas, bool On) {
  TColor track = clNone, thumb = clNone;
  HighContrastColors(On, track, thumb);
  const int line = std::max(1, Round(2 * ScaleFactor()));
  const int h = FSWRect.Height();
  ACanvas->Pen()->SetStyle(psSolid);
  ACanvas->Pen()->SetWidth(line);
  ACanvas->Pen()->SetColor(track);
  ACanvas->Brush()->SetStyle(bsSolid);
  ACanvas->Brush()->SetColor(On ? track : HighContrastColor(kahcFace, kasNormal));
  // The pen straddles the outline: half its width inside keeps the track in FSWRect.
  TRect t = FSWRect;
  // Example: a 3-pixel pen gives an inset of 1.
  t.Inflate(-line / 2, -line / 2);
  ACanvas->RoundRect(t.Left, t.Top, t.Right, t.Bottom, h, h);
  TRect k = FThumbRect;
  // The inset is at least the pen width plus 1, so the thumb never touches the track's outline.
  // Example: height 20 with a 2-pixel line gives max(3, 4) = 4.
  const int inset = std::max(line + 1, h / 5);
  k.Inflate(-inset, -inset);
  // A thumb inset to nothing is skipped.
  if (k.Width() <= 0 || k.Height() <= 0) return;
  ACanvas->Pen()->SetWidth(1);
  ACanvas->Pen()->SetColor(thumb);
  ACanvas->Brush()->SetColor(thumb);
  ACanvas->RoundRect(k.Left, k.Top, k.Right, k.Bottom, k.Height(), k.Height());
}

void TkaCustomToggleSwitch::DrawSwitch(TCanvas* ACanvas) {
  UpdateGeometry();
  const bool on = VisualOn();
  // High contrast wins. Custom images need a collection, and styled elements need an active custom
  // style. Everything else uses the masks.
  if (FHighContrast)
    DrawHighContrastSwitch(ACanvas, on);
  else if (FStyleKind == kaswsCustomImage && FCustomImages != nullptr)
    DrawCustomImages(ACanvas, on);
  else if (FStyleKind == kaswsStyled && IsCustomStyleActive(this))
    DrawStyledElements(ACanvas, on);
  else
    DrawMasks(ACanvas, on);
}

TColor TkaCustomToggleSwitch::CaptionColor(TkasCtrlState ACtrlState) const {
  if (FHighContrast) return HighContrastColor(kahcText, ACtrlState == kasDisabled ? kasDisabled : kasNormal);
  if (ACtrlState != kasDisabled && FUseFontColorToStyleColor) return GetStyleSystemColor(Font()->Color(), this);
  return GetCheckBoxTextColor(ACtrlState, this);
}

TRect TkaCustomToggleSwitch::CaptionRect(TSize Size) const {
  const int gap = Round(ScaleFactor() * 10);
  // The caption goes beside the track, 10 scaled pixels away, on the side away from the leading
  // edge, and is centred vertically in that area.
  const TRect area = RightToLeft() ? TRect(2, 2, FSWRect.Left - gap, Height() - 2)
                                   : TRect(FSWRect.Right + gap, 2, Width() - 2, Height() - 2);
  const int top = area.Top + area.Height() / 2 - Size.cy / 2;
  const int left = RightToLeft() ? area.Right - Size.cx : area.Left;
  return TRect(left, top, left + Size.cx, top + Size.cy);
}

TSize TkaCustomToggleSwitch::MeasureCaption(TCanvas* ACanvas, const String& Text) {
  TRect r(0, 0, 0, 0);
  ::DrawTextW(ACanvas->Handle(), Text.c_str(), static_cast<int>(Text.size()), r.AsRECT(), DT_CALCRECT | DT_NOPREFIX);
  return TSize{r.Width(), r.Height()};
}

void TkaCustomToggleSwitch::PaintCaption(TCanvas* ACanvas, const String& Text, const TRect& TextRect, bool Focus,
                                         TColor Color) {
  TRect r = TextRect;
  r.Offset(0, -1);
  DrawTextLine(ACanvas, Text, r, true, RightToLeft());
  if (!Focus) return;
  // The focus rectangle sits 3 pixels round the text.
  r.Inflate(3, 3);
  DrawFocusRectangle(ACanvas, r, ScaleFactor());
}

void TkaCustomToggleSwitch::PaintFocusFrame(TCanvas* ACanvas, const TRect& R, TColor Color) {
  DrawFocusRectangle(ACanvas, R, ScaleFactor());
}

void TkaCustomToggleSwitch::DrawControl(TCanvas* ACanvas, TkasCtrlState ACtrlState) {
  if (FLoading) return;
  FHighContrast = IsHighContrastOn();
  if (FHighContrast) {
    // Opaque, and the focus as a 2-pixel frame round the control instead of a dotted line.
    const TRect client(0, 0, Width(), Height());
    ACanvas->Brush()->SetStyle(bsSolid);
    ACanvas->Brush()->SetColor(HighContrastColor(kahcFace, kasNormal));
    ACanvas->FillRect(client);
    if (FCanFocused && Focused()) {
      const TColor mark = HighContrastColor(kahcFocus, kasNormal);
      TRect f = client;
      Frame3D(ACanvas, f, mark, mark, 2);
    }
  }
  DrawSwitch(ACanvas);
  const TColor color = CaptionColor(ACtrlState);
  ACanvas->Font()->Assign(Font());
  ACanvas->Font()->SetColor(color);
  ACanvas->Brush()->SetStyle(bsClear);
  // In high contrast the frame drawn above already shows focus, so no dotted rectangle is added.
  const bool focus = FCanFocused && Focused() && !FHighContrast;
  const String& caption = CurrentCaption();
  if (FShowCaption && !caption.empty()) {
    PaintCaption(ACanvas, caption, CaptionRect(MeasureCaption(ACanvas, caption)), focus, color);
  } else if (focus) {
    // With no caption shown, the focus frame goes 2 pixels round the track.
    TRect r = FSWRect;
    r.Inflate(2, 2);
    PaintFocusFrame(ACanvas, r, color);
  }
}

// ---- Layout streaming -----------------------------------------------------------------------

KA_REGISTER_ENUM(TkaSwitchState, {{L"kaswOff", kaswOff}, {L"kaswOn", kaswOn}});
KA_REGISTER_ENUM(TkaSwitchStyleKind,
                 {{L"kaswsStyled", kaswsStyled}, {L"kaswsColor", kaswsColor}, {L"kaswsCustomImage", kaswsCustomImage}});

using TSw = TkaCustomToggleSwitch;
// Each streamed property is registered under its own name, read through the getter of that name
// and written through Set plus the name.
#define KA_SW_PROP(Name) c.Property(L## #Name, &TSw::Name, &TSw::Set##Name)
KA_REGISTER_CLASS(TkaCustomToggleSwitch, [](auto& c) {
  KA_SW_PROP(CanFocused);
  KA_SW_PROP(CaptionOn);
  KA_SW_PROP(CaptionOff);
  KA_SW_PROP(FrameColor);
  KA_SW_PROP(FrameOnColor);
  KA_SW_PROP(FramePressedColor);
  KA_SW_PROP(ReadOnly);
  KA_SW_PROP(State);
  KA_SW_PROP(StyleKind);
  KA_SW_PROP(SwitchWidth);
  KA_SW_PROP(SwitchHeight);
  KA_SW_PROP(ShowCaption);
  KA_SW_PROP(ThumbColor);
  KA_SW_PROP(ThumbOnColor);
  KA_SW_PROP(ThumbPressedColor);
  KA_SW_PROP(UseFontColorToStyleColor);
  // The event is streamed as a plain field, with no setter.
  c.Property(L"OnChangeState", &TSw::OnChangeState);
});
#undef KA_SW_PROP
