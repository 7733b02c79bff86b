/*
 * Tracks whether the mouse is over the control and cross-fades between its visual states using the
 * system's buffered-paint animation. Entry comes from CM_MOUSEENTER or MouseMove, leaving from
 * CM_MOUSELEAVE, MouseMove or a polling timer that checks the window under the cursor. Each entry
 * or leave starts an animation timer when CanAnimate allows, and the next Paint lets the system
 * draw a running fade or begins one from FOldCtrlState to the current state, painting both through
 * PaintStateToDC. The animation timer's first tick stops it and all buffered animations; moves,
 * parent background changes and erases outside a paint switch the fade off.
 */
#include "lib/kaControls/kaActiveControl.h"

#include <cstdint>

#include "framework/PixelBlend.h"
#include "framework/Timers.h"
#include "framework/TypeInfo.h"

TkaCustomActiveControl::TkaCustomActiveControl(TComponent* AOwner) : TkaCustomControl(AOwner) {}

// The polling timer is freed with the control.
TkaCustomActiveControl::~TkaCustomActiveControl() { StopMouseTimer(); }

// Needs Windows major version 6 or later and both bound buffered-animation entry points.
bool TkaCustomActiveControl::BufferedAnimationAvailable() {
  const TkaPlatformBinding& b = PlatformBinding();
  return WindowsMajorVersion() >= 6 && b.BeginBufferedAnimation != nullptr && b.EndBufferedAnimation != nullptr;
}

// ---- Mouse tracking -------------------------------------------------------------------------

void TkaCustomActiveControl::StartMouseTimer() {
  // Any earlier timer is freed first, so at most one polling timer exists.
  StopMouseTimer();
  FMouseTimer = new TTimer(nullptr);
  FMouseTimer->SetInterval(kaMouseLeavePollMs);
  FMouseTimer->OnTimer = [this](TObject* Sender) { CheckMouseLeave(Sender); };
  FMouseTimer->SetEnabled(true);
}

void TkaCustomActiveControl::StopMouseTimer() {
  if (FMouseTimer == nullptr) return;
  TTimer* t = FMouseTimer;
  // The field is cleared before freeing, so a nested call finds no timer.
  FMouseTimer = nullptr;
  t->SetEnabled(false);
  t->Free();
}

// The mouse counts as inside only while the window under the cursor is this control's own window;
// a failed cursor query skips the tick.
void TkaCustomActiveControl::CheckMouseLeave(TObject*) {
  POINT p;
  if (!::GetCursorPos(&p)) return;
  if (HandleAllocated() && ::WindowFromPoint(p) == WindowHandle()) return;
  StopMouseTimer();
  FMouseIn = false;
  DoMouseLeave();
}

void TkaCustomActiveControl::MouseEntered() {
  FMouseIn = true;
  StartMouseTimer();
  DoMouseEnter();
}

void TkaCustomActiveControl::MouseLeft() {
  StopMouseTimer();
  FMouseIn = false;
  DoMouseLeave();
}

void TkaCustomActiveControl::DoMouseEnter() {
  if (FAnimation && CanAnimate()) StartAnimation();
  RePaintControl();
}

void TkaCustomActiveControl::DoMouseLeave() {
  if (FAnimation && CanAnimate()) StartAnimation();
  RePaintControl();
}

void TkaCustomActiveControl::MouseMove(TShiftState Shift, int X, int Y) {
  inherited::MouseMove(Shift, X, Y);
  // The bounds are inclusive, so X equal to Width() still counts as inside.
  const bool inside = X >= 0 && X <= Width() && Y >= 0 && Y <= Height();
  if (!FMouseIn && inside)
    MouseEntered();
  else if (FMouseIn && !inside)
    MouseLeft();
}

TkasCtrlState TkaCustomActiveControl::GetCtrlState() {
  // Disabled wins over hot; this method returns only disabled, hot or normal.
  if (!Enabled()) return kasDisabled;
  return FMouseIn ? kasHot : kasNormal;
}

// ---- Animation ------------------------------------------------------------------------------

bool TkaCustomActiveControl::CanAnimate() {
  if (ComponentState().Contains(csDesigning) || !Enabled() || !Visible() || !FAnimation) return false;
  const TkasCtrlState s = GetCtrlState();
  const bool stateOk = s == kasNormal || s == kasHot || (s == kasFocused && CanAnimateFocused());
  return stateOk && BufferedAnimationAvailable();
}

void TkaCustomActiveControl::StartAnimation() {
  // FCanAnimate is set even without a handle; with one, the timer is killed and set again so its
  // period starts anew.
  FCanAnimate = true;
  if (!HandleAllocated()) return;
  ::KillTimer(WindowHandle(), kaAnimationTimerID);
  ::SetTimer(WindowHandle(), kaAnimationTimerID, kaAnimationPeriodMs, nullptr);
}

void TkaCustomActiveControl::StopAnimation() {
  FCanAnimate = false;
  const TkaPlatformBinding& b = PlatformBinding();
  if (BufferedAnimationAvailable() && b.BufferedPaintStopAllAnimations != nullptr && HandleAllocated())
    b.BufferedPaintStopAllAnimations(WindowHandle());
}

void TkaCustomActiveControl::Paint() {
  // Ordinary painting unless an animation was started and is still allowed.
  if (!(FCanAnimate && CanAnimate())) {
    inherited::Paint();
    return;
  }
  const TkaPlatformBinding& b = PlatformBinding();
  // A frame of a running cross-fade is the system's to draw.
  if (b.BufferedPaintRenderAnimation != nullptr && b.BufferedPaintRenderAnimation(Handle(), Canvas()->Handle()))
    return;
  AnimatedPaint(Canvas()->Handle());
}

bool TkaCustomActiveControl::AnimatedPaint(HDC DC) {
  if (!BufferedAnimationAvailable()) return false;
  const TkasCtrlState now = GetCtrlState();
  BP_ANIMATIONPARAMS params{};
  params.cbSize = sizeof(params);
  params.dwFlags = 0;
  params.style = BPAS_LINEAR;
  // Duration 0 when the state has not changed, so the buffer shows the current state without
  // fading and no blend is made.
  params.dwDuration = now != FOldCtrlState ? kaAnimationDurationMs : 0;
  RECT client = {0, 0, ClientWidth(), ClientHeight()};
  HDC from = nullptr, to = nullptr;
  const TkaPlatformBinding& b = PlatformBinding();
  HANIMATIONBUFFER anim =
      b.BeginBufferedAnimation(Handle(), DC, &client, BPBF_COMPATIBLEBITMAP, nullptr, &params, &from, &to);
  bool started = false;
  if (anim != nullptr) {
    // The buffer must be ended whatever the painting does.
    struct TEnd {
      const TkaPlatformBinding& B;
      HANIMATIONBUFFER A;
      ~TEnd() { B.EndBufferedAnimation(A, TRUE); }
    } end{b, anim};
    const bool blend = params.dwDuration > 0;
    if (from != nullptr) PaintStateToDC(from, FOldCtrlState, blend);
    if (to != nullptr) PaintStateToDC(to, now, blend);
    ++FPaintStats.Paints;
    ShownInState(now);
    started = true;
  }
  // The state is recorded even when no buffer could be begun, so the next change fades from it.
  FOldCtrlState = GetCtrlState();
  return started;
}

void TkaCustomActiveControl::PaintStateToDC(HDC DC, TkasCtrlState State, bool Blend) {
  const int w = Width(), h = Height();
  if (w <= 0 || h <= 0) return;
  if (!Blend) {
    TCanvas canvas;
    canvas.SetHandle(DC);
    DrawBackground(&canvas);
    DrawControl(&canvas, State);
    return;
  }
  // The animation buffers carry alpha: an opaque 32-bit image blends as itself.
  TBitmap image;
  image.SetPixelFormat(pf32bit);
  image.SetSize(w, h);
  DrawBackground(image.Canvas());
  DrawControl(image.Canvas(), State);
  ::GdiFlush();
  for (int y = 0; y < h; ++y) {
    auto* row = static_cast<uint8_t*>(image.ScanLine(y));
    // Byte 3 of each 32-bit pixel is its alpha, set to 255 to make the whole image opaque.
    for (int x = 0; x < w; ++x) row[x * 4 + 3] = 255;
  }
  BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  AlphaBlendDC(DC, 0, 0, w, h, image.Canvas()->Handle(), 0, 0, w, h, bf);
}

// ---- Focus ----------------------------------------------------------------------------------

void TkaCustomActiveControl::FocusOnClick(const TMessage& Message) {
  // Only left clicks and double clicks outside the designer take focus, and only when unfocused
  // and focusable.
  if ((Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK) &&
      !ComponentState().Contains(csDesigning) && !Focused() && CanFocus())
    SetFocus();
}

void TkaCustomActiveControl::ShowFocusGained() {
  FUpdateParentBuffer = true;
  // In GDI+ text mode the repaint is deferred through Invalidate; otherwise it happens at once.
  if (DrawTextMode() == kadtmGDIPlus)
    Invalidate();
  else
    Repaint();
}

// ---- Messages -------------------------------------------------------------------------------

void TkaCustomActiveControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CM_MOUSEENTER:
      inherited::Dispatch(Message);
      if (!FMouseIn) MouseEntered();
      break;
    case CM_MOUSELEAVE:
      inherited::Dispatch(Message);
      if (FMouseIn) {
        MouseLeft();
        // The state is recorded after the leave handling has run.
        FOldCtrlState = GetCtrlState();
      }
      break;
    case WM_TIMER:
      // The animation timer is one-shot: its first tick kills it and stops all buffered
      // animations; other timers go to the inherited handler.
      if (Message.WParam == kaAnimationTimerID) {
        if (HandleAllocated()) ::KillTimer(WindowHandle(), kaAnimationTimerID);
        StopAnimation();
      } else {
        inherited::Dispatch(Message);
      }
      break;
    case WM_MOVE:
      // A moved control shows another background: no fade from the old one.
      if (TransparentBackground()) FCanAnimate = false;
      inherited::Dispatch(Message);
      break;
    case WM_PARENTBGCHANGED:
      inherited::Dispatch(Message);
      if (TransparentBackground()) FCanAnimate = false;
      break;
    case WM_ERASEBKGND:
      // An erase that does not come from a paint switches the fade off.
      if (!FromWMPaint) FCanAnimate = false;
      inherited::Dispatch(Message);
      break;
    default: inherited::Dispatch(Message); break;
  }
}

// Publishes the Animation property with its getter and setter to the class registry.
KA_REGISTER_CLASS(TkaCustomActiveControl, [](auto& c) {
  c.Property(L"Animation", &TkaCustomActiveControl::Animation, &TkaCustomActiveControl::SetAnimation);
});
