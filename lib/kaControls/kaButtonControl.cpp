/*
 * Implements the behaviour shared by the library's buttons: state selection, mouse and keyboard
 * pressing, toggle and group handling, repeat clicks, drop-down opening and closing, focus
 * display, and glow-cached drawing of image and caption; the push-button layer adds dialog keys,
 * modal results and caption-dependent widths. Mouse, key and drop-down paths all end by setting
 * FPressed, FIsDown, FDown, FMenuDroppedDown or FMenuTracking and then repainting; GetCtrlState
 * turns those flags into one drawing state. Most paths also store that state in FOldCtrlState
 * after the change. A drop-down keeps FMenuTracking set until CloseUp, the gallery's closing
 * callback or the tracking timer clears it, and meanwhile presses and Enter do not click.
 */
#include "lib/kaControls/kaButtonControl.h"

#include "framework/Forms.h"
#include "framework/Timers.h"
#include "framework/TypeInfo.h"
#include "lib/kaControls/kaFlagScope.h"
#include "lib/kaControls/kaGalleryMenu.h"

TkaCustomButtonControl::TkaCustomButtonControl(TComponent* AOwner)
    : TkaCustomActiveControl(AOwner), FGlowEffect(new TkaButtonGlowEffect(this)) {
  // A glow change invalidates the cached glow bitmaps, but it only repaints once loading is over.
  FGlowEffect->OnChange = [this](TObject*) {
    FUpdateGlowBuffer = true;
    if (!ComponentState().Contains(csLoading)) RePaintControl();
  };
  // Sets the default size of 100 by 35 pixels. It also makes the button a tab stop, which
  // SetCanFocused later keeps in step with CanFocused.
  FControlStyle += TControlStyle{csSetCaption};
  SetTabStop(true);
  SetBounds(Left(), Top(), 100, 35);
}

TkaCustomButtonControl::~TkaCustomButtonControl() {
  // Only a TkaGalleryMenu has hooks to remove; for any other component in FGalleryMenu, only the
  // timer and buffers are released.
  if (auto* gallery = dynamic_cast<TkaGalleryMenu*>(FGalleryMenu)) {
    // The menu keeps no handler of a freed button, nor a drop-down opened for it.
    gallery->ClearInternalEvents(this);
    if (gallery->FControl == this) gallery->Hide();
  }
  // Stops the repeat timer before the buffers go, so no tick can click on a half-destroyed button.
  StopRepeatClick();
  delete FGlowBuffer;
  delete FGlowImageBuffer;
  FGlowEffect->Free();
}

bool TkaCustomButtonControl::IsDesigningOrLoading() const {
  return ComponentState().Contains(csDesigning) || ComponentState().Contains(csLoading);
}

// ---- Properties -----------------------------------------------------------------------------

void TkaCustomButtonControl::SetCanFocused(bool Value) {
  if (FCanFocused == Value) return;
  FCanFocused = Value;
  // A button that cannot take focus is also left out of the tab order.
  SetTabStop(Value);
}

void TkaCustomButtonControl::SetImages(TCustomImageList* Value) {
  // Repaints only when ReplaceReference reports that the reference changed.
  if (ReplaceReference(FImages, Value)) RePaintControl();
}

void TkaCustomButtonControl::SetDropDownMenu(TPopupMenu* Value) {
  if (ReplaceReference(FDropDownMenu, Value)) RePaintControl();
}

void TkaCustomButtonControl::SetGalleryMenu(TComponent* Value) {
  // The old menu is captured before the reference changes so that its handlers for this button can
  // still be removed.
  auto* previous = dynamic_cast<TkaGalleryMenu*>(FGalleryMenu);
  if (!ReplaceReference(FGalleryMenu, Value)) return;
  if (previous != nullptr) previous->ClearInternalEvents(this);
  if (auto* gallery = dynamic_cast<TkaGalleryMenu*>(FGalleryMenu)) HookGalleryMenu(gallery);
  RePaintControl();
}

void TkaCustomButtonControl::HookGalleryMenu(TkaGalleryMenu* Gallery) {
  Gallery->SetInternalEvents(
      this, [this](TObject*) { RePaintControl(); }, [this](TObject*) { GalleryMenuClosed(); });
}

void TkaCustomButtonControl::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  // Drops references to freed components so that later drawing and drop-downs never touch them;
  // each reference is checked on its own.
  if (AComponent == FImages) FImages = nullptr;
  if (AComponent == FDropDownMenu) FDropDownMenu = nullptr;
  if (AComponent == FGalleryMenu) FGalleryMenu = nullptr;
}

void TkaCustomButtonControl::SetDown(bool Value) {
  if (FDown == Value) return;
  // A running state animation would otherwise keep drawing the old up or down look.
  if (FAnimation) StopAnimation();
  FDown = Value;
  RePaintControl();
  // Recorded after the repaint, so the next animation starts from the new state.
  FOldCtrlState = GetCtrlState();
  // Only a button going down releases its group siblings; going up leaves them alone.
  if (FGroupIndex > 0 && FDown) UpdateGroup();
  if (IsDesigningOrLoading()) return;
  // Going down always clicks, while going up clicks only when FMustDoUp marks a user's release.
  // Releases made by UpdateGroup or from code therefore stay silent.
  if (FDown || FMustDoUp) ButtonClick();
}

void TkaCustomButtonControl::ChangeScale(int M, int D, bool isDpiChange) {
  inherited::ChangeScale(M, D, isDpiChange);
  // The split zone follows the scale; for example, 16 pixels at M=144, D=96 becomes 24.
  FSplitWidth = ::MulDiv(FSplitWidth, M, D);
}

// ---- State ----------------------------------------------------------------------------------

TkasCtrlState TkaCustomButtonControl::GetCtrlState() {
  // The order decides ties: a down button looks pressed even while disabled, and an open drop-down
  // shows as hot, not pressed.
  if (FDown) return kasPressed;
  if (!Enabled()) return kasDisabled;
  if (FMenuDroppedDown) return kasHot;
  // FIsDown covers presses without the mouse (Space, a non-split drop-down), so they look pressed
  // wherever the cursor is.
  if ((FMouseIn && FPressed) || FIsDown) return kasPressed;
  if (FMouseIn) return kasHot;
  if (FCanFocused && Focused()) return kasFocused;
  return kasNormal;
}

bool TkaCustomButtonControl::CanAnimate() {
  // Animation is suppressed while pressed, down or dropped down, so a fade cannot cover those
  // looks.
  return inherited::CanAnimate() && !FPressed && !FDown && !FMenuDroppedDown && !FMenuTracking;
}

void TkaCustomButtonControl::DoMouseEnter() {
  inherited::DoMouseEnter();
  // Moving back onto the button while still holding the mouse button resumes repeating;
  // DoMouseLeave stops it.
  if (FPressed && FRepeatClick) StartRepeatClick();
}

void TkaCustomButtonControl::DoMouseLeave() {
  inherited::DoMouseLeave();
  StopRepeatClick();
}

// ---- Clicks ---------------------------------------------------------------------------------

void TkaCustomButtonControl::ButtonClick() {
  // Clicks are suppressed in the designer and while loading, so streaming Down or other properties
  // fires no OnClick.
  if (FDisableClick || IsDesigningOrLoading()) return;
  // Action links are not part of the framework yet; the click goes to OnClick.
  if (OnClick) OnClick(this);
}

void TkaCustomButtonControl::StartRepeatClick() {
  // Any running timer is freed first, so only one repeat timer ever exists.
  StopRepeatClick();
  FRepeatClickTimer = new TTimer(this);
  FRepeatClickTimer->SetInterval(kaFirstRepeatDelayMs);
  // The first tick waits kaFirstRepeatDelayMs; RepeatTick then switches to FRepeatClickInterval
  // for every later tick.
  FRepeatFirstTick = true;
  FRepeatClickTimer->OnTimer = [this](TObject*) { RepeatTick(); };
  FRepeatClickTimer->SetEnabled(true);
}

void TkaCustomButtonControl::RepeatTick() {
  if (FRepeatFirstTick) {
    FRepeatFirstTick = false;
    // The null check covers the case where the click handler of an earlier tick stopped repeating.
    if (FRepeatClickTimer != nullptr) FRepeatClickTimer->SetInterval(FRepeatClickInterval);
  }
  ButtonClick();
}

void TkaCustomButtonControl::StopRepeatClick() {
  if (FRepeatClickTimer == nullptr) return;
  TTimer* t = FRepeatClickTimer;
  // The field is cleared before the timer is freed, so a nested call made during the free sees no
  // timer.
  FRepeatClickTimer = nullptr;
  t->SetEnabled(false);
  t->Free();
}

// ---- Mouse ----------------------------------------------------------------------------------

bool TkaCustomButtonControl::InSplitZone(int X, int Y) const {
  TRect zone;
  // The zone is a strip FSplitWidth wide on the arrow's side: the bottom edge, the left edge for
  // right-to-left, or the right edge otherwise.
  if (FArrowPosition == kaapBottom)
    zone = TRect(0, Height() - FSplitWidth, Width(), Height());
  else if (BiDiMode() == bdRightToLeft)
    zone = TRect(0, 0, FSplitWidth, Height());
  else
    zone = TRect(Width() - FSplitWidth, 0, Width(), Height());
  // The bounds are half-open; with Width 100 and FSplitWidth 20, X from 80 to 99 is inside the
  // zone.
  return X >= zone.Left && X < zone.Right && Y >= zone.Top && Y < zone.Bottom;
}

void TkaCustomButtonControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  inherited::MouseDown(Button, Shift, X, Y);
  // While a drop-down is tracked, this press only marks the button hot; it neither presses nor
  // reopens it.
  if (FMenuTracking) {
    // The press that closed the drop-down.
    FMouseIn = true;
    FOldCtrlState = kasHot;
    return;
  }
  FDropDownCall = false;
  if (Button != mbLeft) return;
  // Toggle and group buttons go down on press. A press on a button that is already down and may
  // come up sets FMustDoUp, and MouseUp then releases it.
  if (FGroupIndex > 0 || FToggleMode) {
    if (FDown && (FAllowAllUp || FToggleMode)) FMustDoUp = true;
    SetDown(true);
    return;
  }
  FPressed = true;
  // The split zone counts only for a split button that has a drop-down; otherwise the whole face
  // opens it.
  const bool inSplit = HasDropDown() && FSplitButton && InSplitZone(X, Y);
  // The first source present is used: a popup menu, then a gallery, then the custom drop-down
  // event.
  if (FDropDownMenu != nullptr)
    DropDownMenuOpen(inSplit);
  else if (FGalleryMenu != nullptr)
    DropDownGalleryOpen(inSplit);
  else if (FCustomDropDown)
    DropDownCustomOpen(inSplit);
  else
    RePaintControl();
  // Repeating starts on the press itself, even after a drop-down opened.
  if (FRepeatClick) StartRepeatClick();
}

void TkaCustomButtonControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (!FMenuTracking && Button == mbLeft) {
    // Completes the release that MouseDown prepared with FMustDoUp.
    if ((FGroupIndex > 0 || FToggleMode) && FMustDoUp) {
      SetDown(false);
      FMustDoUp = false;
    } else if (FPressed) {
      FPressed = false;
      RePaintControl();
      // The release stops repeating, and a click fires only when the cursor is still over the
      // button.
      if (FRepeatClick && RepeatClickRunning() && !FDown) StopRepeatClick();
      if (FMouseIn && !FDown) ButtonClick();
    }
  }
  // The inherited handler runs after the click has been decided.
  inherited::MouseUp(Button, Shift, X, Y);
}

// ---- Drop-downs -----------------------------------------------------------------------------

bool TkaCustomButtonControl::BeginDropDown(bool InSplit) {
  // Pressing the arrow part shows the button hot. A button that is not split shows pressed through
  // FIsDown while its drop-down is open.
  if (InSplit) FMenuDroppedDown = true;
  if (!FSplitButton) FIsDown = true;
  RePaintControl();
  // The main part of a split button acts as a plain button.
  if (!InSplit && FSplitButton) return false;
  // From here until the drop-down ends, presses and Enter are treated as part of the drop-down.
  FMenuTracking = true;
  FDropDownCall = true;
  return true;
}

void TkaCustomButtonControl::PopupDropDownMenu(TPoint ScreenPoint) {
  FDropDownMenu->SetPopupComponent(this);
  FDropDownMenu->Popup(ScreenPoint.X, ScreenPoint.Y);
}

TPoint TkaCustomButtonControl::DropDownMenuAnchor() const {
  // The menu aligns itself on the anchor: a centred menu is centred under the button, a
  // right-aligned one ends at its right edge.
  const TPopupAlignment MenuAlignment = FDropDownMenu != nullptr ? FDropDownMenu->Alignment() : paLeft;
  // The returned point is in client coordinates. For example, with Width 100 and Height 35, a
  // centred menu gets (50,35) and a right-aligned or right-to-left one gets (100,35).
  if (MenuAlignment == paCenter) return TPoint(Width() / 2, Height());
  if (BiDiMode() == bdRightToLeft || MenuAlignment == paRight) return TPoint(Width(), Height());
  // A right-pointing arrow anchors the menu at the top-right corner (Width, 0).
  if (FArrowDirection == kaadRight) return TPoint(Width(), 0);
  return TPoint(0, Height());
}

void TkaCustomButtonControl::DropDownMenuOpen(bool InSplit) {
  if (!BeginDropDown(InSplit)) return;
  // Converts the anchor to screen coordinates for the popup.
  PopupDropDownMenu(ClientToScreen(DropDownMenuAnchor()));
  // After Popup returns, the pressed look is cleared but FMenuTracking stays set. The tracking
  // timer ends it through Dispatch and MenuTrackingEnded, so the press that closed the menu does
  // not click the button.
  FMenuDroppedDown = false;
  FIsDown = false;
  FPressed = false;
  if (HandleAllocated()) ::SetTimer(WindowHandle(), kaMenuTrackingTimerID, kaMenuTrackingMs, nullptr);
  FOldCtrlState = GetCtrlState();
}

void TkaCustomButtonControl::DropDownGalleryOpen(bool InSplit) {
  if (!BeginDropDown(InSplit)) return;
  // The gallery is given the button's whole face in screen coordinates, so it can place itself
  // next to that rectangle.
  TPoint topLeft = ClientToScreen(TPoint(0, 0));
  PopupGalleryMenu(Bounds(topLeft.X, topLeft.Y, Width(), Height()), FShowGalleryMenuFromTop,
                   FShowGalleryMenuFromRight);
}

void TkaCustomButtonControl::PopupGalleryMenu(const TRect& ScreenRect, bool FromTop, bool FromRight) {
  auto* gallery = dynamic_cast<TkaGalleryMenu*>(FGalleryMenu);
  if (gallery != nullptr) {
    // A menu shared by several buttons tells the one that opened it of its closing.
    HookGalleryMenu(gallery);
    // The gallery takes the button's scale and records which button opened it; the destructor
    // checks that record before hiding it.
    gallery->FScaleFactor = ScaleFactor();
    gallery->FControl = this;
    // The extended popup is used only when a top or right placement is asked for.
    if (FromTop || FromRight)
      gallery->PopupFromRectExt(ScreenRect, FromTop, FromRight);
    else
      gallery->PopupFromRect(ScreenRect);
  }
  // A menu that did not drop down (no pictures) will not report a closing: the button must
  // not stay pressed.
  if (gallery == nullptr || !gallery->DroppedDown()) GalleryMenuClosed();
}

void TkaCustomButtonControl::DropDownCustomOpen(bool InSplit) {
  if (!BeginDropDown(InSplit)) return;
  // The custom drop-down has no menu of its own; the OnDropDown handler shows it, and CloseUp ends
  // it.
  RePaintControl();
  if (OnDropDown) OnDropDown(this);
}

void TkaCustomButtonControl::DoDropDown() {
  // Used to open the drop-down without a press: the split zone is assumed for split buttons, and
  // the same source order as MouseDown applies.
  FDropDownCall = false;
  if (FDropDownMenu != nullptr)
    DropDownMenuOpen(FSplitButton);
  else if (FGalleryMenu != nullptr)
    DropDownGalleryOpen(FSplitButton);
  else if (FCustomDropDown)
    DropDownCustomOpen(FSplitButton);
}

void TkaCustomButtonControl::CloseUp(bool AAcceptChanges) {
  // Clears every press and drop-down flag, repaints, and then reports whether the choice was
  // accepted.
  FPressed = false;
  FIsDown = false;
  FMenuDroppedDown = false;
  FMenuTracking = false;
  RePaintControl();
  FOldCtrlState = GetCtrlState();
  if (OnCloseUp) OnCloseUp(this, AAcceptChanges);
}

void TkaCustomButtonControl::GalleryMenuClosed() {
  FPressed = false;
  FIsDown = false;
  FMenuDroppedDown = false;
  FMenuTracking = false;
  // The gallery can report its closing while this button is being destroyed; the flags are still
  // cleared, but no repaint is made then.
  if (!ComponentState().Contains(csDestroying)) RePaintControl();
  FOldCtrlState = GetCtrlState();
}

void TkaCustomButtonControl::MenuTrackingEnded() {
  // Ends the tracking that DropDownMenuOpen started; the timer is one-shot in effect because it is
  // killed here.
  if (HandleAllocated()) ::KillTimer(WindowHandle(), kaMenuTrackingTimerID);
  FMenuTracking = false;
  if (!ComponentState().Contains(csDestroying)) RePaintControl();
  FOldCtrlState = GetCtrlState();
}

// ---- Keyboard -------------------------------------------------------------------------------

void TkaCustomButtonControl::SpaceDown() {
  // Space on a toggle button that is down only marks the release, which happens on key up in
  // HandleKeyMessage.
  if (FToggleMode) {
    if (FDown)
      FMustDoUp = true;
    else
      SetDown(true);
    return;
  }
  // A down button ignores Space, unless it is in a group that allows all buttons up.
  if (FDown && !(FGroupIndex > 0 && FAllowAllUp)) return;
  if (FGroupIndex > 0) {
    if (FAllowAllUp && FDown) FMustDoUp = true;
    SetDown(true);
  } else if (!FIsDown) {
    // A drop-down on a button that is not split opens on key down and is followed by a click at
    // once; plain buttons only look pressed until SpaceUp clicks.
    if ((FCustomDropDown || FDropDownMenu != nullptr || FGalleryMenu != nullptr) && !FSplitButton) {
      Application->ProcessMessages();
      if (FCustomDropDown)
        DropDownCustomOpen(false);
      else if (FDropDownMenu != nullptr)
        DropDownMenuOpen(false);
      else
        DropDownGalleryOpen(false);
      ButtonClick();
    } else {
      FIsDown = true;
      RePaintControl();
    }
  }
  // Holding Space starts repeat clicks once; SpaceUp stops them.
  if (FRepeatClick && !RepeatClickRunning()) StartRepeatClick();
}

void TkaCustomButtonControl::EnterDown() {
  // Group and toggle buttons go down on Enter, or are marked for release on key up when already
  // down.
  if (FGroupIndex > 0) {
    if (FAllowAllUp && FDown)
      FMustDoUp = true;
    else if (!FDown)
      SetDown(true);
    return;
  }
  if (FToggleMode) {
    if (FDown)
      FMustDoUp = true;
    else
      SetDown(true);
    return;
  }
  // Enter opens the drop-down of a button that is not split. That sets FMenuTracking, so the click
  // below is skipped, and Enter on a drop-down button only opens it.
  if (!FMenuTracking && !FSplitButton && HasDropDown()) {
    Application->ProcessMessages();
    if (FCustomDropDown)
      DropDownCustomOpen(false);
    else if (FDropDownMenu != nullptr)
      DropDownMenuOpen(false);
    else
      DropDownGalleryOpen(false);
  }
  if (!FMenuTracking) ButtonClick();
}

void TkaCustomButtonControl::SpaceUp() {
  // Mirrors SpaceDown: a down button that may not come up ignores the release.
  if (FDown && !(FGroupIndex > 0 && FAllowAllUp)) return;
  if (FGroupIndex <= 0 || !FMustDoUp) {
    // A gallery opened by Space keeps the button pressed; the gallery's closing clears it.
    if (FGalleryMenu != nullptr && !FSplitButton) return;
    FIsDown = false;
    RePaintControl();
    StopRepeatClick();
    // The click comes after the pressed look is cleared and repeating has stopped.
    ButtonClick();
  } else {
    SetDown(false);
    FMustDoUp = false;
  }
}

void TkaCustomButtonControl::HandleKeyMessage(TMessage& Message) {
  const WPARAM key = Message.WParam;
  if (Message.Msg == WM_KEYDOWN) {
    if (key == VK_SPACE) SpaceDown();
    if (key == VK_RETURN) EnterDown();
    return;
  }
  // Key up. A toggle button pressed again by key is released on the key's release.
  if ((key == VK_SPACE || key == VK_RETURN) && FDown && FToggleMode && FMustDoUp) {
    SetDown(false);
    FMustDoUp = false;
    return;
  }
  // Only Enter releases a group button here; Space goes through SpaceUp, which handles groups
  // itself.
  if (key == VK_RETURN && FDown && FGroupIndex > 0 && FAllowAllUp && FMustDoUp) {
    SetDown(false);
    FMustDoUp = false;
  } else if (key == VK_SPACE && !FToggleMode) {
    SpaceUp();
  }
}

void TkaCustomButtonControl::KeyDown(WORD& Key, TShiftState Shift) {
  inherited::KeyDown(Key, Shift);
  // Up and Down arrows open the popup menu or gallery, but never the custom drop-down.
  if (Key != VK_UP && Key != VK_DOWN) return;
  if (FDropDownMenu != nullptr)
    DropDownMenuOpen(FSplitButton);
  else if (FGalleryMenu != nullptr)
    DropDownGalleryOpen(FSplitButton);
}

// ---- Messages -------------------------------------------------------------------------------

void TkaCustomButtonControl::WndProc(TMessage& Message) {
  // Only focusable buttons handle keys here and focus on a press; others leave both to the
  // inherited handler.
  if (FCanFocused) {
    // Key messages are handled here and are still passed on to the inherited handler below.
    if (Message.Msg == WM_KEYDOWN || Message.Msg == WM_KEYUP) HandleKeyMessage(Message);
    if (Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK) {
      // Double-clicks are treated as presses. PressWithFocus passes the message on itself, so it
      // must not reach the inherited handler twice.
      PressWithFocus(Message);
      return;
    }
  }
  inherited::WndProc(Message);
}

void TkaCustomButtonControl::PressWithFocus(TMessage& Message) {
  {
    // The flag is set only while FocusOnClick runs, so FocusChanged can tell that focus came from
    // a press.
    TkaFlagScope focusing(FFocusingByPress);
    FocusOnClick(Message);
  }
  // Clears FFocusShowOwed on every exit, including an exception thrown by the inherited handler.
  struct TOwedEnds {
    bool& Owed;
    ~TOwedEnds() { Owed = false; }
  } ends{FFocusShowOwed};
  const unsigned painted = FPaintStats.Paints;
  inherited::WndProc(Message);
  // The focus look is owed when the press did not cause a paint, which the unchanged paint counter
  // shows, and the button still holds focus.
  if (FFocusShowOwed && FPaintStats.Paints == painted && HandleAllocated() && Focused()) ShowFocusChange(true);
}

void TkaCustomButtonControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_CREATE:
      // A new window has no timer from an earlier handle, so tracking that waited for one is
      // dropped.
      FMenuTracking = false;
      inherited::Dispatch(Message);
      break;
    case WM_TIMER:
      // Only the tracking timer is handled here; other timers go to the inherited handler.
      if (Message.WParam == kaMenuTrackingTimerID)
        MenuTrackingEnded();
      else
        inherited::Dispatch(Message);
      break;
    case WM_SETFOCUS:
      inherited::Dispatch(Message);
      FocusChanged(true);
      // Gaining focus stops repeat clicks, for example ones that a held Space started elsewhere.
      StopRepeatClick();
      FOldCtrlState = GetCtrlState();
      break;
    case WM_KILLFOCUS:
      inherited::Dispatch(Message);
      FocusChanged(false);
      FOldCtrlState = GetCtrlState();
      break;
    case CM_ENABLEDCHANGED:
      inherited::Dispatch(Message);
      // A button that is enabled again does not show hot until the mouse enters again.
      FMouseIn = false;
      break;
    case CM_TEXTCHANGED:
      inherited::Dispatch(Message);
      RePaintControl();
      break;
    case CM_WANTSPECIALKEY:
      // Claims Up and Down when they can open a menu or gallery, so KeyDown receives them instead
      // of focus moving.
      if ((Message.WParam == VK_UP || Message.WParam == VK_DOWN) && FCanFocused &&
          (FDropDownMenu != nullptr || FGalleryMenu != nullptr))
        Message.Result = 1;
      else
        inherited::Dispatch(Message);
      break;
    case CM_DIALOGCHAR:
      // An accelerator in the caption focuses the button if it can take focus, then clicks it.
      if (IsAccel(static_cast<WORD>(Message.WParam), Caption()) && CanFocus()) {
        if (FCanFocused) SetFocus();
        AccelClick();
        Message.Result = 1;
      } else {
        inherited::Dispatch(Message);
      }
      break;
    default: inherited::Dispatch(Message); break;
  }
}

// ---- Focus ----------------------------------------------------------------------------------

void TkaCustomButtonControl::FocusChanged(bool Gained) {
  // Non-focusable buttons never show focus, so focus changes need no repaint.
  if (!FCanFocused) return;
  // The parent's stored painting may still show the previous focus.
  if (Gained) FUpdateParentBuffer = true;
  // The press that brought the focus repaints the button next.
  if (Gained && FFocusingByPress) {
    // PressWithFocus shows the focus after the press, only if the press itself did not repaint.
    FFocusShowOwed = true;
    return;
  }
  // A down or hot button looks the same with the focus or without it.
  if (FocusShownByStateOnly() && PaintedIn(GetCtrlState())) return;
  ShowFocusChange(Gained);
}

void TkaCustomButtonControl::ShowFocusChange(bool Gained) {
  if (Gained)
    ShowFocusGained();
  else
    Repaint();
}

// ---- Glow cache -----------------------------------------------------------------------------

void TkaCustomButtonControl::GetImagesSize(int& AWidth, int& AHeight) const {
  // Without images, both sizes are 0.
  AWidth = FImages != nullptr ? FImages->Width() : 0;
  AHeight = FImages != nullptr ? FImages->Height() : 0;
}

bool TkaCustomButtonControl::GetGlowParams(TkasCtrlState State, TColor& Color, uint8_t& Alpha, uint8_t& Size) {
  // High contrast and states outside the glow effect's States draw without glow.
  if (FHighContrast) return false;
  if (!FGlowEffect->States().Contains(State)) return false;
  switch (State) {
    case kasHot: Color = FGlowEffect->GetHotColor(); break;
    case kasPressed: Color = FGlowEffect->GetPressedColor(); break;
    case kasFocused: Color = FGlowEffect->GetFocusedColor(); break;
    default: Color = FGlowEffect->GetColor(); break;
  }
  // clNone for a state colour falls back to the effect's base colour.
  if (Color == clNone) Color = FGlowEffect->GetColor();
  Size = State == kasPressed ? FGlowEffect->PressedGlowSize() : FGlowEffect->GlowSize();
  if (State == kasPressed)
    Alpha = FGlowEffect->GetPressedAlphaValue();
  else if (State == kasDisabled)
    Alpha = FGlowEffect->GetAlphaValue() / 2;
  else
    Alpha = FGlowEffect->GetAlphaValue();
  return true;
}

bool TkaCustomButtonControl::NeedGlowBufferUpdate(TCanvas* ACanvas, TColor GlowColor, TCustomImageList* AImages,
                                                  int AImageIndex, const TRect& ARect, uint8_t AAlpha,
                                                  uint8_t ASize) {
  TFont* font = ACanvas->Font();
  int imagesWidth = 0, imagesHeight = 0;
  if (AImages != nullptr) {
    imagesWidth = AImages->Width();
    imagesHeight = AImages->Height();
  }
  // Any difference from the last drawn inputs, or a pending FUpdateGlowBuffer, makes the cached
  // glow stale.
  const bool changed =
      FUpdateGlowBuffer || FStoredCaption != Caption() || FStoredWidth != Width() || FStoredHeight != Height() ||
      FStoredGlowColor != GlowColor || FStoredGlowSize != ASize || FStoredAlpha != AAlpha ||
      FStoredFontName != font->Name() || FStoredFontSize != font->Size() || FStoredFontStyle != font->Style() ||
      FStoredImageIndex != AImageIndex || FStoredRect != ARect || FStoredSpacing != FSpacing ||
      FStoredMargin != FMargin || FStoredLayout != FLayout || FStoredImages != AImages ||
      FStoredWordWrap != FWordWrap || FStoredImagesWidth != imagesWidth || FStoredImagesHeight != imagesHeight;
  // The inputs are stored whether or not anything changed, so a second call with the same inputs
  // returns false. It must therefore run only once per paint.
  FStoredCaption = Caption();
  FStoredWidth = Width();
  FStoredHeight = Height();
  FStoredGlowColor = GlowColor;
  FStoredGlowSize = ASize;
  FStoredAlpha = AAlpha;
  FStoredFontName = font->Name();
  FStoredFontSize = font->Size();
  FStoredFontStyle = font->Style();
  FStoredImageIndex = AImageIndex;
  FStoredRect = ARect;
  FStoredSpacing = FSpacing;
  FStoredMargin = FMargin;
  FStoredLayout = FLayout;
  FStoredImages = AImages;
  FStoredWordWrap = FWordWrap;
  FStoredImagesWidth = imagesWidth;
  FStoredImagesHeight = imagesHeight;
  FUpdateGlowBuffer = false;
  return changed;
}

void TkaCustomButtonControl::DrawImageAndCaption(TCanvas* ACanvas, const TRect& ARect, TkasCtrlState State,
                                                 const TkaImageCaption& C) {
  const bool enabled = State != kasDisabled;
  TColor color = clNone;
  uint8_t alpha = 0, size = 0;
  if (FGlowEffect->Enabled() && GetGlowParams(State, color, alpha, size)) {
    const TkaGlowParams glow{alpha, FGlowEffect->Intensive(), size, color, FGlowEffect->Offset()};
    // C.Caption can differ from Caption(), which NeedGlowBufferUpdate compares, for example a
    // gallery caption; it is compared on its own.
    if (C.Caption != FShownGlowCaption) FUpdateGlowBuffer = true;
    FShownGlowCaption = C.Caption;
    const bool rebuild = NeedGlowBufferUpdate(ACanvas, color, C.Images, C.ImageIndex, ARect, alpha, size);
    // Centred and left-aligned drawing share the same arguments; the left variants take one extra
    // false.
    if (C.Centred)
      DrawImageAndTextWithGlow(ACanvas, ARect, C.Margin, FWordWrap, ScaleFactor(), false, C.RightToLeft, C.DrawFocus,
                               clNone, false, enabled, C.Images, C.ImageIndex, C.Caption, C.Layout, C.Spacing,
                               FGlowBuffer, FGlowImageBuffer, rebuild, FImageGlow, glow);
    else
      DrawImageAndTextLeftWithGlow(ACanvas, ARect, C.Margin, FWordWrap, ScaleFactor(), false, C.RightToLeft,
                                   C.DrawFocus, clNone, false, enabled, C.Images, C.ImageIndex, C.Caption, C.Layout,
                                   C.Spacing, false, FGlowBuffer, FGlowImageBuffer, rebuild, FImageGlow, glow);
  } else if (C.Centred) {
    DrawImageAndText(ACanvas, ARect, C.Margin, FWordWrap, ScaleFactor(), false, C.RightToLeft, C.DrawFocus, clNone,
                     false, enabled, C.Images, C.ImageIndex, C.Caption, C.Layout, C.Spacing);
  } else {
    DrawImageAndTextLeft(ACanvas, ARect, C.Margin, FWordWrap, ScaleFactor(), false, C.RightToLeft, C.DrawFocus,
                         clNone, false, enabled, C.Images, C.ImageIndex, C.Caption, C.Layout, C.Spacing, false);
  }
}

TButtonLayout TkaCustomButtonControl::PlacedLayout() const {
  // Right-to-left swaps glyph left and right; top and bottom layouts stay as they are.
  if (BiDiMode() != bdRightToLeft) return FLayout;
  if (FLayout == blGlyphLeft) return blGlyphRight;
  if (FLayout == blGlyphRight) return blGlyphLeft;
  return FLayout;
}

// ---- Push buttons ---------------------------------------------------------------------------

void TkaCustomPushButtonControl::SetShowCaption(bool Value) {
  if (FShowCaption == Value) return;
  FShowCaption = Value;
  // A stored width of at least 1 is applied; otherwise the width stays and only the look changes.
  if (FShowCaption && FWidthWithCaption >= 1)
    SetWidth(FWidthWithCaption);
  else if (!FShowCaption && FWidthWithoutCaption >= 1)
    SetWidth(FWidthWithoutCaption);
  else
    RePaintControl();
}

void TkaCustomPushButtonControl::ChangeScale(int M, int D, bool isDpiChange) {
  inherited::ChangeScale(M, D, isDpiChange);
  // Skipping D of 0 avoids dividing by zero, and skipping M equal to D keeps the widths exact.
  if (M == D || D == 0) return;
  // A width of 0 means no stored width, so it is not scaled.
  if (FWidthWithCaption > 0) FWidthWithCaption = ::MulDiv(FWidthWithCaption, M, D);
  if (FWidthWithoutCaption > 0) FWidthWithoutCaption = ::MulDiv(FWidthWithoutCaption, M, D);
}

void TkaCustomPushButtonControl::ButtonClick() {
  // Repeats the base's guard, because the modal result below must not be set when no click
  // follows.
  if (FDisableClick || IsDesigningOrLoading()) return;
  if (FModalSetting)
    if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
  inherited::ButtonClick();
}

void TkaCustomPushButtonControl::UpdateGroup() {
  if (Parent() == nullptr) return;
  for (int i = 0; i < Parent()->ControlCount(); ++i) {
    TControl* c = Parent()->Controls(i);
    // IsGroupSibling guarantees the kind of button, which the static_cast below depends on.
    if (c == this || !IsGroupSibling(c)) continue;
    auto* other = static_cast<TkaCustomButtonControl*>(c);
    // Releasing a sibling with SetDown(false) fires its click only if that sibling has FMustDoUp
    // set.
    if (other->GroupIndex() == FGroupIndex && other->Down()) other->SetDown(false);
  }
}

void TkaCustomPushButtonControl::FocusChangedTo(const TObject* FocusedControl) {
  if (!FCanFocused || !FDefault) return;
  // The default button shows as active when it has focus itself, or when the focused control does
  // not answer Enter.
  const bool active = FocusedControl == this || !AnswersEnter(FocusedControl);
  // Repaints only when the active look changes.
  if (active == FActive) return;
  FActive = active;
  RePaintControl();
}

bool TkaCustomPushButtonControl::DialogKey(WORD Key) {
  if (!FCanFocused) return false;
  // Enter clicks only the active default button. Escape clicks a Cancel button only with no Shift,
  // Alt or Ctrl held.
  const bool enter = Key == VK_RETURN && IsActiveDefault() && Enabled();
  const bool noModifiers = (KeyboardStateToShiftState() * TShiftState{ssShift, ssAlt, ssCtrl}).Empty();
  const bool escape = Key == VK_ESCAPE && FCancel && noModifiers && CanFocus();
  // Unhandled keys return false, so Dispatch passes them to the inherited handler.
  if (!enter && !escape) return false;
  ButtonClick();
  return true;
}

void TkaCustomPushButtonControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CM_FOCUSCHANGED:
      inherited::Dispatch(Message);
      // The message carries the newly focused control in LParam.
      FocusChangedTo(reinterpret_cast<const TControl*>(Message.LParam));
      break;
    case CM_DIALOGKEY:
      // A result of 1 tells the form that the key was used.
      if (DialogKey(Message.CharCode()))
        Message.Result = 1;
      else
        inherited::Dispatch(Message);
      break;
    default: inherited::Dispatch(Message); break;
  }
}

// ---- Layout registration --------------------------------------------------------------------

KA_REGISTER_ENUM(TButtonLayout, {{L"blGlyphLeft", blGlyphLeft},
                                 {L"blGlyphRight", blGlyphRight},
                                 {L"blGlyphTop", blGlyphTop},
                                 {L"blGlyphBottom", blGlyphBottom}});
// The enum names are registered for streaming by name.
KA_REGISTER_ENUM(TkaArrowPosition, {{L"kaapRight", kaapRight}, {L"kaapBottom", kaapBottom}});
KA_REGISTER_ENUM(TkaArrowDirection, {{L"kaadDefault", kaadDefault}, {L"kaadRight", kaadRight}});

using TBtn = TkaCustomButtonControl;
// Registers the shared button properties; GlowEffect has a getter only, so the owned effect object
// is edited in place, not replaced.
KA_REGISTER_CLASS(TkaCustomButtonControl, [](auto& c) {
  c.Property(L"CanFocused", &TBtn::CanFocused, &TBtn::SetCanFocused);
  c.Property(L"ToggleMode", &TBtn::ToggleMode, &TBtn::SetToggleMode);
  c.Property(L"CustomDropDown", &TBtn::CustomDropDown, &TBtn::SetCustomDropDown);
  c.Property(L"CaptionCenterAlignment", &TBtn::CaptionCenterAlignment, &TBtn::SetCaptionCenterAlignment);
  c.Property(L"ArrowDirection", &TBtn::ArrowDirection, &TBtn::SetArrowDirection);
  c.Property(L"ArrowPosition", &TBtn::ArrowPosition, &TBtn::SetArrowPosition);
  c.Property(L"WordWrap", &TBtn::WordWrap, &TBtn::SetWordWrap);
  c.Property(L"Layout", &TBtn::Layout, &TBtn::SetLayout);
  c.Property(L"Images", &TBtn::Images, &TBtn::SetImages);
  c.Property(L"GlowEffect", &TBtn::GlowEffect);
  c.Property(L"ImageIndex", &TBtn::ImageIndex, &TBtn::SetImageIndex);
  c.Property(L"Margin", &TBtn::Margin, &TBtn::SetMargin);
  c.Property(L"Spacing", &TBtn::Spacing, &TBtn::SetSpacing);
  c.Property(L"ImageGlow", &TBtn::ImageGlow, &TBtn::SetImageGlow);
  c.Property(L"ShowMenuArrow", &TBtn::ShowMenuArrow, &TBtn::SetShowMenuArrow);
  c.Property(L"SplitButton", &TBtn::SplitButton, &TBtn::SetSplitButton);
  c.Property(L"DropDownMenu", &TBtn::DropDownMenu, &TBtn::SetDropDownMenu);
  c.Property(L"GalleryMenu", &TBtn::GalleryMenu, &TBtn::SetGalleryMenu);
  c.Property(L"Down", &TBtn::Down, &TBtn::SetDown);
  c.Property(L"RepeatClick", &TBtn::RepeatClick, &TBtn::SetRepeatClick);
  c.Property(L"RepeatClickInterval", &TBtn::RepeatClickInterval, &TBtn::SetRepeatClickInterval);
  c.Property(L"ShowFocusRect", &TBtn::ShowFocusRect, &TBtn::SetShowFocusRect);
  c.Property(L"GroupIndex", &TBtn::GroupIndex, &TBtn::SetGroupIndex);
  c.Property(L"AllowAllUp", &TBtn::AllowAllUp, &TBtn::SetAllowAllUp);
  c.Property(L"ShowGalleryMenuFromTop", &TBtn::ShowGalleryMenuFromTop, &TBtn::SetShowGalleryMenuFromTop);
  c.Property(L"ShowGalleryMenuFromRight", &TBtn::ShowGalleryMenuFromRight, &TBtn::SetShowGalleryMenuFromRight);
  c.Property(L"UseImagesFromAction", &TBtn::UseImagesFromAction, &TBtn::SetUseImagesFromAction);
  c.Property(L"UseImageIndexFromAction", &TBtn::UseImageIndexFromAction, &TBtn::SetUseImageIndexFromAction);
  c.Property(L"OnDropDown", &TBtn::OnDropDown);
  c.Property(L"OnCloseUp", &TBtn::OnCloseUp);
});

using TPushBtn = TkaCustomPushButtonControl;
// Registers the push-button properties: caption widths and dialog behaviour.
KA_REGISTER_CLASS(TkaCustomPushButtonControl, [](auto& c) {
  c.Property(L"ShowCaption", &TPushBtn::ShowCaption, &TPushBtn::SetShowCaption);
  c.Property(L"WidthWithCaption", &TPushBtn::WidthWithCaption, &TPushBtn::SetWidthWithCaption);
  c.Property(L"WidthWithoutCaption", &TPushBtn::WidthWithoutCaption, &TPushBtn::SetWidthWithoutCaption);
  c.Property(L"Default", &TPushBtn::Default, &TPushBtn::SetDefault);
  c.Property(L"Cancel", &TPushBtn::Cancel, &TPushBtn::SetCancel);
  c.Property(L"ModalResult", &TPushBtn::ModalResult, &TPushBtn::SetModalResult);
  c.Property(L"ModalSetting", &TPushBtn::ModalSetting, &TPushBtn::SetModalSetting);
});
