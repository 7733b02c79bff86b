// TkaStyledForm: attaching to the form, the published properties, the hooked window
// procedure, activation, scaling, the bookkeeping around platform style changes, the stored
// client size, the styles submenu and the layout registration.
#include <algorithm>
#include <set>

#include "framework/Themes.h"
#include "framework/TypeInfo.h"
#include "lib/kaDrawUtils/Colors.h"
#include "lib/kaDrawUtils/Composition.h"
#include "lib/kaGPControls/GPCustomGlyphButton.h"
#include "lib/kaStyledForm/ClientInActivePanel.h"
#include "lib/kaStyledForm/FormStyleHook.h"
#include "lib/kaStyledForm/HitTestWnd.h"
#include "lib/kaStyledForm/kaStyledForm.h"

// TkaStyledForm attaches to the form that owns it, registers a style hook for that form's class
// and puts NewWndProc in front of the form's window procedure. Each message goes through
// HandleBefore, which may consume it, let it continue, or forward it itself (brAfterOnly); then
// comes the previous procedure, then HandleAfter. The shared FAlive flag lets every stage stop
// once a callback has freed the component. The flags FSizeStored, FMaximized, FMinimized and
// FStyleChanged carry the form's bounds across style changes, and posted SFM_ messages resolve
// them later. The scale rules keep FScaleFactor, FScalePercent and FPPI in step with DPI changes,
// and the global flag above decides whether a stored client size is rescaled with the border.
bool kaStyledFormScaleFormBorder = true;

namespace {

// Form classes the style hook has been registered for, lower-cased. Never destroyed: forms
// may be made while the process shuts down.
std::set<String>& HookedFormClasses() {
  static auto* names = new std::set<String>();
  return *names;
}

// The hook is registered once per class name. Names are compared lower-cased, so two class names
// that differ only in case count as one.
void RegisterFormStyleHook(const TCustomForm* Form) {
  const String name = LowerCase(Form->ClassName());
  // set::insert reports false for a name already present, and later forms of that class skip the
  // registration.
  if (!HookedFormClasses().insert(name).second) return;
  TStyleManager::Engine().RegisterStyleHook(Form->ClassName(), TStyleHookClass::Of<TkaFormStyleHook, TCustomForm>());
}

bool IsMDIChild(const TCustomForm* Form) { return Form->FormStyle() == fsMDIChild; }
bool IsMDIForm(const TCustomForm* Form) { return Form->FormStyle() == fsMDIForm; }

}  // namespace

// ---- Attaching and detaching -------------------------------------------------------------

TkaStyledForm::TkaStyledForm(TComponent* AOwner) : TComponent(AOwner) {
  // The fonts and item collections are created before the owner check, so the destructor can
  // delete them in every case, even when the owner is not a form.
  FButtonFont = new TFont();
  FCaptionFont = new TFont();
  FTabFont = new TFont();
  FButtons = new TkaNCButtonItems(this);
  FTabs = new TkaNCTabItems(this);
  FHighContrast = IsHighContrastOn();
  // When the owner is not a form, FForm stays null and the constructor returns before hooking
  // anything. The replacement window procedure is then never installed.
  FForm = dynamic_cast<TCustomForm*>(AOwner);
  if (FForm == nullptr) return;
  // FPPI records the form's DPI at attach time; ApplyRuleA later compares the form's current DPI
  // against it.
  FPPI = FForm->PixelsPerInch();
  // At design time the hook is not registered and the window procedure is not replaced.
  if (ComponentState().Contains(csDesigning)) return;
  RegisterFormStyleHook(FForm);
  // The hook applies to windows made after its registration.
  if (IsStyleActive()) FForm->RecreateWnd();
  // The saved procedure is used by CallPrevious and put back by the destructor. The lambda
  // captures this, so it must not outlive the component.
  FOldWndProc = FForm->WindowProc;
  FForm->WindowProc = [this](TMessage& Message) { NewWndProc(Message); };
}

TkaStyledForm::~TkaStyledForm() {
  *FAlive = false;
  if (FForm != nullptr && !ComponentState().Contains(csDesigning)) {
    // A form being destroyed has already lost its window and is past the point where its
    // WindowProc may be written to.
    if (!FForm->ComponentState().Contains(csDestroying)) {
      DetachSnapHooks();
      if (FSnapLayoutButton != nullptr) FSnapLayoutButton->SetFrameDriven(false);
      RemoveStylesMenu();
      FForm->WindowProc = FOldWndProc;
    }
  }
  // The drop-down registry entry for this form is dropped even at design time or while the form is
  // destroying.
  if (FForm != nullptr && CurrentDropDownForm() == FForm) ForgetDropDownForm(FForm);
  FreeAndNil(FInActivePanel);
  FreeAndNil(FDWMHitTestWnd);
  delete FButtons;
  delete FTabs;
  delete FButtonFont;
  delete FCaptionFont;
  delete FTabFont;
}

void TkaStyledForm::Loaded() {
  inherited::Loaded();
  // Setters skip the submenu during streaming, so it is built here once the properties are read.
  if (FShowStylesMenu) BuildStylesMenu();
  SyncSnapLayoutButton();
  const bool enabled = IsFluentUIEnabled();
  // The event fires when the requested background cannot be honoured: one is set while Fluent UI
  // is off, or Fluent UI is on and the effective background differs from the requested one, such
  // as Mica asked for and Acrylic in effect.
  if ((FFluentUIBackground != kafuibNone && !enabled) ||
      (enabled && GetEffectiveFluentUIBackground() != FFluentUIBackground)) {
    if (OnChangeFluentUIBackground) OnChangeFluentUIBackground(this);
  }
}

void TkaStyledForm::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  // Only removals matter. Each stored reference to the removed component is cleared so that none
  // is left dangling.
  if (Operation != opRemove || AComponent == nullptr) return;
  if (AComponent == FCaptionWallpapers) FCaptionWallpapers = nullptr;
  if (AComponent == FHintComponent) FHintComponent = nullptr;
  if (AComponent == FButtonImages) FButtonImages = nullptr;
  if (AComponent == FTabImages) FTabImages = nullptr;
  // Popup menus are attached per button, so every button is checked.
  for (int i = 0; i < FButtons->Count(); ++i)
    if (FButtons->Items(i)->PopupMenu() == AComponent) FButtons->Items(i)->SetPopupMenu(nullptr);
  SnapLayoutComponentRemoved(AComponent);
  if (AComponent == FDWMHitTestWnd) FDWMHitTestWnd = nullptr;
  if (AComponent == FInActivePanel) FInActivePanel = nullptr;
  if (AComponent == FDropDownControl) FDropDownControl = nullptr;
  // A removed drop-down source form is also dropped from the drop-down registry, not only from
  // this field.
  if (AComponent == FDropDownSourceForm) {
    FDropDownSourceForm = nullptr;
    ForgetDropDownSource(static_cast<TCustomForm*>(AComponent));
  }
}

bool TkaStyledForm::IsDesigningOrLoading() const {
  return ComponentState().Contains(csDesigning) || ComponentState().Contains(csLoading);
}

// True when either this component or the form that owns it is being destroyed.
bool TkaStyledForm::IsDestroying() const {
  return ComponentState().Contains(csDestroying) ||
         (FForm != nullptr && FForm->ComponentState().Contains(csDestroying));
}

bool TkaStyledForm::IsStyleActive() const { return FForm != nullptr && IsCustomStyleActive(FForm); }

HWND TkaStyledForm::FormHandle() const {
  return FForm != nullptr && FForm->HandleAllocated() ? FForm->WindowHandle() : nullptr;
}

// ---- Window procedure --------------------------------------------------------------------

void TkaStyledForm::NewWndProc(TMessage& Message) {
  // The copied shared_ptr keeps the flag readable even if the component is deleted during the
  // message. brHandled ends the message at once. brContinue runs the previous procedure and then
  // HandleAfter. Any other result, such as brAfterOnly, means HandleBefore already forwarded the
  // message, so only HandleAfter runs.
  const std::shared_ptr<bool> alive = FAlive;
  const TBeforeResult before = HandleBefore(Message);
  if (!*alive || before == brHandled) return;
  if (before == brContinue) {
    CallPrevious(Message);
    if (!*alive) return;
  }
  HandleAfter(Message);
}

void TkaStyledForm::CallPrevious(TMessage& Message) {
  // A copy: the previous procedure may free this component (and its fields) while it runs.
  const TWndMethod previous = FOldWndProc;
  // With no saved procedure, the message goes to the form's own WndProc.
  if (previous)
    previous(Message);
  else if (FForm != nullptr)
    FForm->WndProc(Message);
}

TkaStyledForm::TBeforeResult TkaStyledForm::HandleBefore(TMessage& Message) {
  // The snap layout button sees messages first; a message it consumes reaches neither the form nor
  // HandleAfter.
  if (FSnapLayoutButton != nullptr && SnapLayoutMessage(Message)) return brHandled;
  switch (Message.Msg) {
    // A new window, for instance after re-creation, starts with no caption menu tracking and no
    // batched update.
    case WM_CREATE:
      FMenuTracking = false;
      FUpdating = false;
      break;
    case WM_SIZE:
      // With the DWM client shadow on, a WM_SIZE that arrives while the window is minimized is
      // swallowed. Neither the form nor HandleAfter sees it.
      if (FDWMClientShadow && ::IsIconic(FormHandle())) return brHandled;
      break;
    case WM_ACTIVATE:
      return WMActivateBefore(Message);
    case WM_NCACTIVATE:
      return WMNCActivateBefore(Message);
    case WM_SHOWWINDOW:
      // The first show ends the startup phase, so WMWindowPosChangedBefore no longer applies the
      // scale rules itself.
      FStartUp = false;
      if (Message.WParam != 0) {
        // ApplyScaleRules always runs on show. Only when a rule applied, a style is active and a
        // client size is stored is the frame recalculated, and this happens before the client size
        // is rescaled so the size is set against the new frame.
        if (ApplyScaleRules(true) && IsStyleActive() && kaStyledFormScaleFormBorder &&
            (FClientWidth > 0 || FClientHeight > 0)) {
          ::SetWindowPos(FormHandle(), nullptr, 0, 0, 0, 0,
                         SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
          ScaleClientSize();
        }
      }
      break;
    case WM_WINDOWPOSCHANGING:
      // A maximized DWM client form has its position pinned before the form sees the change, and
      // SyncMaximizedBounds runs after it.
      if (FDWMClientMaximized) PinWindowPos(Message);
      break;
    case WM_WINDOWPOSCHANGED:
      WMWindowPosChangedBefore();
      break;
    case WM_NCCALCSIZE:
      return WMNCCalcSizeBefore(Message);
    case WM_NCPAINT:
      // A borderless drop-down form paints its own border in the one-pixel band that
      // WMNCCalcSizeBefore leaves on each side.
      if (FDropDownForm && FForm->BorderStyle() == bsNone) {
        DrawDropDownBorder();
        Message.Result = 0;
        return brHandled;
      }
      break;
    case WM_NCLBUTTONDOWN:
      // FNCDrag is set by a press in the non-client area and cleared on release or double-click;
      // while it is set, RestoreBounds leaves a non-MDI form where it is.
      FNCDrag = true;
      break;
    case WM_NCLBUTTONUP:
    case WM_NCLBUTTONDBLCLK:
      FNCDrag = false;
      break;
    case WM_SYSCOMMAND:
      return WMSysCommandBefore(Message);
    case WM_DPICHANGED:
      // OnBeforeChangeScale fires before the form handles the DPI change; OnChangeScale follows in
      // WMDpiChangedAfter.
      if (OnBeforeChangeScale) OnBeforeChangeScale(this);
      break;
    case WM_DWMNCRENDERINGCHANGED:
      if (FDWMClientShadow) return brHandled;
      break;
    case CM_RELEASE:
      // A styled MDI child is hidden before the release is processed.
      if (IsMDIChild(FForm) && IsStyleActive()) ::ShowWindow(FormHandle(), SW_HIDE);
      break;
    case CM_RECREATEWND:
      return CMRecreateWndBefore(Message);
    default:
      break;
  }
  return brContinue;
}

void TkaStyledForm::HandleAfter(TMessage& Message) {
  switch (Message.Msg) {
    case WM_SIZE:
      // After a resize, a drop-down form has its whole frame repainted (WM_NCPAINT with wParam 1)
      // and then its client area.
      if (FDropDownForm && FForm->HandleAllocated()) {
        ::SendMessageW(FormHandle(), WM_NCPAINT, 1, 0);
        FForm->Repaint();
      }
      ResetAcrylicMarginsAfterMove();
      break;
    case WM_MOVE:
      ResetAcrylicMarginsAfterMove();
      break;
    case WM_ACTIVATE:
      WMActivateAfter(Message);
      break;
    case WM_NCACTIVATE:
      // WParam may have been forced to 1 in WMNCActivateBefore, so a form that is kept looking
      // active by an open drop-down still counts as active here.
      FFormActive = Message.WParam != 0;
      ApplyFrameColors();
      break;
    case WM_ENTERSIZEMOVE:
      BeginMoveBackdrop();
      break;
    case WM_EXITSIZEMOVE:
      EndMoveBackdrop();
      break;
    case WM_WINDOWPOSCHANGING:
      if (FDWMClientMaximized) SyncMaximizedBounds();
      break;
    case WM_WINDOWPOSCHANGED:
      WMWindowPosChangedAfter();
      break;
    case WM_SYSCOMMAND:
      WMSysCommandAfter(Message);
      break;
    case WM_TIMER:
      WMTimerAfter(Message);
      break;
    case WM_DPICHANGED:
      WMDpiChangedAfter();
      break;
    case WM_ERASEBKGND:
      WMEraseBkgndAfter(Message);
      break;
    case WM_SETTINGCHANGE:
      WMSettingChangeAfter();
      // The rest of this case runs only while the component is still marked alive after the
      // setting-change handler.
      if (!*FAlive) break;
      SyncSnapLayoutButton();
      WMSettingChangeHighContrast(Message.WParam);
      break;
    case WM_STYLECHANGED:
      WMStyleChangedAfter();
      ApplyFrameColors();
      break;
    case CM_RECREATEWND:
      CMRecreateWndAfter();
      break;
    case SFM_STYLECHANGED:
      // SFM_STYLECHANGED is posted by WMStyleChangedAfter, so OnStyleChanged fires from the queue
      // after the style change has settled.
      if (OnStyleChanged) OnStyleChanged(this);
      break;
    case CM_STYLECHANGED:
      CheckActiveStyleItem();
      break;
    case SFM_MDIARRANGE:
      ArrangeMDIChildren();
      break;
    case SFM_RESTOREBOUNDS:
      RestoreBounds();
      break;
    case SFM_RESTORECLIENTSIZE:
      RestoreClientSize();
      // SFM_RESTORECLIENTSIZE is posted by RestoreBounds; once the client size is restored, the
      // stored bounds no longer count.
      FSizeStored = false;
      break;
    default:
      break;
  }
}

TkaStyledForm::TBeforeResult TkaStyledForm::WMNCCalcSizeBefore(TMessage& Message) {
  // Returning 0 without default processing makes the client rectangle equal to the window
  // rectangle.
  if (FDWMClientShadow) {
    // The whole window is client area; the compositor draws the frame.
    Message.Result = 0;
    return brHandled;
  }
  // An LParam of 0 carries no rectangle, so the message is left to default processing.
  if (FDropDownForm && FForm->BorderStyle() == bsNone && Message.LParam != 0) {
    // Both forms of the message start with the proposed rectangle.
    auto* r = reinterpret_cast<RECT*>(Message.LParam);
    ::InflateRect(r, -1, -1);
    Message.Result = 0;
    return brHandled;
  }
  return brContinue;
}

// ---- Activation --------------------------------------------------------------------------

TkaStyledForm::TBeforeResult TkaStyledForm::WMActivateBefore(TMessage& Message) {
  // While FStopActivateEvents is set, one deactivation of a visible form is consumed, so neither
  // the form nor HandleAfter sees it, and the flag is cleared.
  if (FStopActivateEvents) {
    if (LOWORD(Message.WParam) == WA_INACTIVE && FForm->Visible()) {
      Message.WParam = WA_ACTIVE;
      FStopActivateEvents = false;
      return brHandled;
    }
  }
  // Any other activation message also clears the flag, so it suppresses at most one message.
  FStopActivateEvents = false;
  // While this form is the source of an open drop-down, deactivation is passed on as activation,
  // so the source keeps its active look.
  if (CurrentDropDownSourceForm() == FForm && CurrentDropDownForm() != nullptr) Message.WParam = WA_ACTIVE;
  return brContinue;
}

TkaStyledForm::TBeforeResult TkaStyledForm::WMNCActivateBefore(TMessage& Message) {
  // The non-client counterpart of the rule in WMActivateBefore: the frame is drawn active. A
  // deactivation caused by a press on the hit-test window is also consumed with Result 1, and
  // FHitTestWndDown is reset.
  if (FStopActivateEvents && Message.WParam == 0 && FForm->Visible()) {
    Message.WParam = 1;
    if (FHitTestWndDown) {
      FHitTestWndDown = false;
      Message.Result = 1;
      return brHandled;
    }
  }
  if (CurrentDropDownSourceForm() == FForm && CurrentDropDownForm() != nullptr) Message.WParam = 1;
  // A window being re-created (the drop-down animation switches alpha blending) loses the
  // activation on its way out; that is no reason to close up.
  if (FDropDownForm && Message.WParam == 0 && FForm->Visible() && !FStyleChanging) {
    const std::shared_ptr<bool> alive = FAlive;
    CloseUp(false);
    if (!*alive) return brHandled;
  }
  return brContinue;
}

void TkaStyledForm::WMActivateAfter(TMessage&) {
  // The inactive acrylic colour is refreshed only for an Acrylic background with the
  // opaque-inactive option set. It is skipped while activation events are stopped, the hit-test
  // window is showing, colour updates are blocked or the form is being destroyed.
  if (IsFluentUIEnabled() && GetEffectiveFluentUIBackground() == kafuibAcrylic &&
      FFluentUIInactiveAcrylicColorOpaque && !FStopActivateEvents && !FHitTestWndShowing &&
      !FStopUpdateFluentColor && !IsDestroying())
    UpdateFluentAcrylicColor();
  // OnChangeActive is suppressed during re-creation, while the hit-test window is showing, and
  // during destruction.
  if (OnChangeActive && !FStopActivateEvents && !FStyleChanging && !FHitTestWndShowing && !IsDestroying()) {
    const std::shared_ptr<bool> alive = FAlive;
    OnChangeActive(this);
    if (!*alive) return;
  }
  FStopActivateEvents = false;
  // After an activation change, the hit-test window follows the form.
  if (FDWMClientShadowHitTest && FDWMClientShadow && HitTestWndVisible()) UpdateHitTestWndPosition();
}

// ---- Scaling -----------------------------------------------------------------------------

int TkaStyledForm::ScaleInt(int AValue) const { return Round(AValue * FScaleFactor); }

void TkaStyledForm::DoChangeScale() {
  if (OnChangeScale) OnChangeScale(FScaleFactor);
}

void TkaStyledForm::SetScaleFactor(double AValue, bool AFire) {
  // The factor never goes below 1.0: 0.75 becomes 1.0, with FScalePercent 100. The event fires
  // only when the factor actually changed and AFire is set.
  if (AValue < 1.0) AValue = 1.0;
  const bool changed = AValue != FScaleFactor;
  FScaleFactor = AValue;
  FScalePercent = Round(AValue * 100);
  if (changed && AFire) DoChangeScale();
}

bool TkaStyledForm::ApplyRuleA(bool AFire) {
  const int formPPI = FForm->PixelsPerInch();
  // Rule A applies only to a scaled form whose own DPI has moved away from the recorded FPPI, and
  // only when FPPI is positive.
  if (!FForm->Scaled() || formPPI == FPPI || FPPI <= 0) return false;
  // The percentage is rescaled by the DPI ratio; for example, 100 at FPPI 96 with the form now at
  // 144 gives MulDiv(100, 144, 96) = 150, a factor of 1.5, and FPPI becomes 144.
  FScalePercent = ::MulDiv(FScalePercent, formPPI, FPPI);
  // The percentage is clamped with the factor: left below 100 it would carry the clamped
  // part into the next DPI change (100 % -> 67 % at 96 DPI -> 101 % back at 144 DPI).
  if (FScalePercent < 100) FScalePercent = 100;
  FScaleFactor = std::max(1.0, FScalePercent / 100.0);
  FPPI = formPPI;
  if (AFire) DoChangeScale();
  return true;
}

bool TkaStyledForm::ApplyRuleB() {
  const int formPPI = FForm->PixelsPerInch();
  const int monitorPPI = FForm->Monitor().PixelsPerInch();
  // Rule B applies when a scaled form's DPI differs from its monitor's. The factor is
  // monitor/form: 144/96 gives 1.5, while 96/144 is clamped to 1.0. FPPI is reset to the form's
  // DPI.
  if (!FForm->Scaled() || monitorPPI == formPPI || formPPI <= 0) return false;
  SetScaleFactor(static_cast<double>(monitorPPI) / formPPI, true);
  FPPI = formPPI;
  return true;
}

// The rules are tried in order A, B and then a fallback, and the result says whether any of them
// applied.
bool TkaStyledForm::ApplyScaleRules(bool AFireRuleA) {
  if (FForm == nullptr) return false;
  if (ApplyRuleA(AFireRuleA)) return true;
  if (ApplyRuleB()) return true;
  const int monitorPPI = FForm->Monitor().PixelsPerInch();
  // The fallback is reached when the form and monitor DPI agree. It scales against 96: both at 120
  // give 1.25, and a monitor at 96 means no scaling.
  if (!FForm->Scaled() || monitorPPI == 96) return false;
  SetScaleFactor(monitorPPI / 96.0, true);
  FPPI = FForm->PixelsPerInch();
  return true;
}

void TkaStyledForm::ScaleClientSize() {
  // The stored sizes are unscaled, and a zero dimension is left alone; a stored width of 400 at
  // factor 1.25 sets the form's client width to 500.
  if (FClientWidth > 0) FForm->SetClientWidth(Round(FClientWidth * FScaleFactor));
  if (FClientHeight > 0) FForm->SetClientHeight(Round(FClientHeight * FScaleFactor));
}

void TkaStyledForm::WMDpiChangedAfter() {
  FStartUp = false;
  // When rule A does not apply, an MDI child follows the main form's DPI and any other form
  // follows its monitor. If that DPI equals the form's, the factor is taken against 96 (144 gives
  // 1.5); otherwise it is the ratio (144 over 96 gives 1.5).
  if (!ApplyRuleA(false) && FForm->Scaled()) {
    const int formPPI = FForm->PixelsPerInch();
    TCustomForm* main = Application != nullptr ? Application->MainForm() : nullptr;
    const int effective = IsMDIChild(FForm) && main != nullptr ? main->PixelsPerInch() : FForm->Monitor().PixelsPerInch();
    if (formPPI > 0) SetScaleFactor(effective == formPPI ? effective / 96.0 : static_cast<double>(effective) / formPPI, true);
    FPPI = formPPI;
  }
  FDPIChanged = true;
  const std::shared_ptr<bool> alive = FAlive;
  // OnChangeScale fires here on every DPI change, whether or not SetScaleFactor above already
  // fired it.
  DoChangeScale();
  if (!*alive) return;
  if (IsStyleActive() && kaStyledFormScaleFormBorder && (FClientWidth > 0 || FClientHeight > 0)) ScaleClientSize();
  UpdateFluentForm();
}

// ---- Style changes -----------------------------------------------------------------------

void TkaStyledForm::StoreNormalBounds() {
  // The stored bounds stay valid while FSizeStored is set; SC_RESTORE handling and the restore
  // paths clear it.
  FFormLeft = FForm->Left();
  FFormTop = FForm->Top();
  FFormWidth = FForm->Width();
  FFormHeight = FForm->Height();
  FSizeStored = true;
}

void TkaStyledForm::WMWindowPosChangedBefore() {
  // A form still in its startup phase that is placed maximized or minimized gets the scale rules
  // applied once here. A minimized form rescales its stored client size even without an active
  // style.
  if (FStartUp && FForm->WindowState() != wsNormal) {
    FStartUp = false;
    ApplyScaleRules(true);
    if (FForm->WindowState() == wsMinimized ||
        (IsStyleActive() && kaStyledFormScaleFormBorder && (FClientWidth > 0 || FClientHeight > 0)))
      ScaleClientSize();
  }
  const TWindowState state = FForm->WindowState();
  // A maximized MDI child stores its normal bounds here the first time. A maximized top-level form
  // only sets FMaximized, because its bounds were stored by WMSysCommandBefore.
  if (IsMDIChild(FForm)) {
    if (state == wsMaximized && !FSizeStored) {
      StoreNormalBounds();
      FMaximized = true;
    }
  } else if (state == wsMaximized && !FSizeStored) {
    FMaximized = true;
  } else if (state == wsNormal && FSizeStored && FMaximized && FStyleChanged && !FMinimized) {
    FStyleChanged = false;
    FSizeStored = false;
    FMaximized = false;
    ::PostMessageW(FormHandle(), SFM_RESTOREBOUNDS, 0, 0);
  }
}

TkaStyledForm::TBeforeResult TkaStyledForm::WMSysCommandBefore(TMessage& Message) {
  const WPARAM command = Message.WParam;
  if (command == SC_CLOSE) {
    // A styled MDI child that is not zoomed, or an MDI form, is hidden before closing. An MDI form
    // first asks CloseQuery, and a refusal consumes the command.
    if (IsStyleActive() && ((IsMDIChild(FForm) && !::IsZoomed(FormHandle())) || IsMDIForm(FForm))) {
      if (IsMDIForm(FForm) && !FForm->CloseQuery()) return brHandled;
      ::ShowWindow(FormHandle(), SW_HIDE);
    }
    // A drop-down form never closes through SC_CLOSE; the command is consumed.
    if (FDropDownForm) return brHandled;
  } else if (command == SC_MINIMIZE) {
    // The normal bounds are stored before minimizing or maximizing, unless some are already stored
    // or, for minimizing, the form is maximized.
    if (!FSizeStored && !FMaximized) StoreNormalBounds();
  } else if (command == SC_MAXIMIZE) {
    if (!FSizeStored && FForm->WindowState() != wsMaximized) StoreNormalBounds();
  } else if (FStylesMenu != nullptr && command > kaStylesMenuCommand - 1 &&
             command <= kaStylesMenuCommand + static_cast<WPARAM>(FStyleCount)) {
    SelectStyleCommand(command);
    return brHandled;
  }
  return brContinue;
}

void TkaStyledForm::WMSysCommandAfter(TMessage& Message) {
  const WPARAM command = Message.WParam;
  if (command == SC_MINIMIZE) {
    FMinimized = true;
  } else if (command == SC_MAXIMIZE) {
    FMaximized = true;
  } else if (command == SC_CLOSE) {
    // A styled MDI child that is minimized and inactive gets WM_NCACTIVATE 0 after the close
    // command, so its frame is drawn inactive.
    if (IsStyleActive() && IsMDIChild(FForm) && FForm->WindowState() == wsMinimized && !FForm->Active())
      ::SendMessageW(FormHandle(), WM_NCACTIVATE, 0, 0);
  } else if (command == SC_RESTORE) {
    FMaximized = false;
    // A restore that ends in a state other than normal, such as from minimized back to maximized,
    // keeps the stored bounds for later.
    if (FForm->WindowState() != wsNormal) return;
    // Bounds stored before a style change are applied at once (SendMessage, not post), and every
    // tracking flag is cleared.
    if (FSizeStored && FStyleChanged) {
      FMaximized = false;
      FMinimized = false;
      FStyleChanged = false;
      FSizeStored = false;
      ::SendMessageW(FormHandle(), SFM_RESTOREBOUNDS, 0, 0);
    } else {
      FSizeStored = false;
    }
  }
}

void TkaStyledForm::WMStyleChangedAfter() {
  // Records whether this style change happened during window re-creation.
  if (FForm->ControlState().Contains(csRecreating) || FStyleChanging) FStyleChangedWhileRecreating = true;
  FStyleChanged = true;
  // A form in its normal state gets its client size back at once. For a maximized or minimized
  // form, FStyleChanged stays set, and the bounds are restored when it returns to normal.
  if (!FMaximized && !FMinimized) {
    FStyleChanged = false;
    RestoreClientSize();
  }
  HWND h = FormHandle();
  if (h == nullptr) return;
  if (Application != nullptr && Application->MainForm() == FForm && IsMDIForm(FForm))
    ::PostMessageW(h, SFM_MDIARRANGE, 0, 0);
  ::PostMessageW(h, SFM_STYLECHANGED, 0, 0);
  // A zoomed, visible, bordered form that is not an MDI child gets a repaint of its whole frame
  // 100 ms later, through the timer handled in WMTimerAfter.
  if (IsStyleActive() && ::IsZoomed(h) && ::IsWindowVisible(h) && FForm->BorderStyle() != bsNone && !IsMDIChild(FForm))
    ::SetTimer(h, kaNCPaintTimerID, 100, nullptr);
  // The DWM client frame is refreshed, except on Windows XP and while a frame update is already in
  // progress.
  if (FDWMClientShadow && !IsWindowsXP() && !FUpdatingFrame) UpdateDWMClientFrame();
  if (HitTestWndVisible() && IsDwmCompositionActive() && ExcludeFromPeekSupported()) ExcludeHitTestWndFromPeek();
}

void TkaStyledForm::WMTimerAfter(TMessage& Message) {
  HWND h = FormHandle();
  switch (Message.WParam) {
    // Each timer is one-shot: it is killed on its first tick before its work is done.
    case kaNCPaintTimerID:
      ::KillTimer(h, kaNCPaintTimerID);
      ::SendMessageW(h, WM_NCPAINT, 1, 0);
      break;
    // The end of caption menu tracking also ends any batched update and repaints the caption.
    case kaCaptionMenuTrackingTimerID:
      ::KillTimer(h, kaCaptionMenuTrackingTimerID);
      FMenuTracking = false;
      FUpdating = false;
      UpDateFormNC();
      break;
    case kaHitTestWndTimerID:
      HitTestWndTimer();
      break;
    default:
      break;
  }
}

TkaStyledForm::TBeforeResult TkaStyledForm::CMRecreateWndBefore(TMessage& Message) {
  // FStyleChanging stays set until CMRecreateWndAfter. Meanwhile it holds back the drop-down
  // close-up and OnChangeActive.
  FStyleChanging = true;
  FStyleChangedWhileRecreating = false;
  if (!FShowStylesMenu) return brContinue;
  // The system menu goes with the old window; the submenu is rebuilt on the new one.
  ClearStylesMenu();
  // BuildStylesMenu does nothing while FStylesMenu is set, so the stale handle is dropped here.
  FStylesMenu = nullptr;
  FSubMenuIndex = -1;
  const std::shared_ptr<bool> alive = FAlive;
  // The re-creation happens inside this call. The submenu is then built on the new window, and
  // brAfterOnly keeps NewWndProc from forwarding the message a second time.
  CallPrevious(Message);
  if (!*alive) return brHandled;
  BuildStylesMenu();
  return brAfterOnly;
}

void TkaStyledForm::CMRecreateWndAfter() {
  FStyleChanging = false;
  FMenuTracking = false;
  FUpdating = false;
  DWMClientRecreated();
}

void TkaStyledForm::RestoreBounds() {
  // A sizeable form with a stored size gets its full bounds back, but only while in the normal
  // state, and the stored size is kept. A non-sizeable form gets only its position back, keeps its
  // current size, and then has its stored client size restored by a posted message.
  const bool mdiChild = IsMDIChild(FForm);
  const bool sizeable = FForm->BorderStyle() == bsSizeable && FFormWidth > 0 && FFormHeight > 0;
  if (!FNCDrag || mdiChild) {
    if (mdiChild) {
      // MDI child coordinates are clamped to the parent's client origin, so a stored -8 becomes 0.
      FFormLeft = std::max(FFormLeft, 0);
      FFormTop = std::max(FFormTop, 0);
    }
    if (sizeable) {
      if (FForm->WindowState() == wsNormal) FForm->SetBounds(FFormLeft, FFormTop, FFormWidth, FFormHeight);
      return;
    }
    FForm->SetBounds(FFormLeft, FFormTop, FForm->Width(), FForm->Height());
  } else if (sizeable) {
    FFormWidth = 0;
    FFormHeight = 0;
    return;
  }
  FFormWidth = 0;
  FFormHeight = 0;
  if (FClientWidth > 0 || FClientHeight > 0) ::PostMessageW(FormHandle(), SFM_RESTORECLIENTSIZE, 0, 0);
}

void TkaStyledForm::ArrangeMDIChildren() {
  // The framework has no MDI client window; MDI children are forms of this thread whose
  // style says so, laid out over the main form's client area.
  TRect client = FForm->ClientRect();
  if (Screen == nullptr) return;
  for (int i = 0; i < Screen->FormCount(); ++i) {
    TCustomForm* child = Screen->Forms(i);
    if (child == FForm || !IsMDIChild(child) || !child->HandleAllocated()) continue;
    HWND h = child->WindowHandle();
    // Only visible, minimized children are moved. A child whose bottom edge, measured from the
    // main form's client origin, passes the client height is raised by the overflow: a bottom of
    // 530 in a 500-pixel client area moves it up by 30.
    if (!::IsWindowVisible(h) || !::IsIconic(h)) continue;
    RECT r;
    ::GetWindowRect(h, &r);
    TPoint origin = FForm->ClientToScreen(TPoint(0, 0));
    const int bottom = r.bottom - origin.Y;
    if (bottom > client.Height())
      ::SetWindowPos(h, nullptr, r.left - origin.X, r.top - origin.Y - (bottom - client.Height()), 0, 0,
                     SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOSIZE);
  }
  // A maximized main form has its frame recalculated after the children are moved.
  if (FForm->WindowState() == wsMaximized)
    ::SetWindowPos(FormHandle(), nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
}

// ---- Stored client size --------------------------------------------------------------------

void TkaStyledForm::SetClientWidth(int Value) {
  // Negative values are ignored. A value of 0 means no stored size and leaves the form alone; a
  // positive value is applied at once, unscaled, and ScaleClientSize scales it later.
  if (Value < 0 || Value == FClientWidth) return;
  FClientWidth = Value;
  if (Value > 0 && FForm != nullptr) FForm->SetClientWidth(Value);
}

void TkaStyledForm::SetClientHeight(int Value) {
  if (Value < 0 || Value == FClientHeight) return;
  FClientHeight = Value;
  if (Value > 0 && FForm != nullptr) FForm->SetClientHeight(Value);
}

void TkaStyledForm::RestoreClientSize() {
  if (FForm == nullptr) return;
  const TFormBorderStyle bs = FForm->BorderStyle();
  // Only fixed-border forms (single, dialog, tool window) are restored, and only when both sizes
  // are stored.
  if (bs != bsSingle && bs != bsDialog && bs != bsToolWindow) return;
  if (FClientWidth <= 0 || FClientHeight <= 0) return;
  // Each size is set twice, one pixel off first, so that the form realigns even when the
  // frame change left the client size where it was.
  const int w = Round(FClientWidth * FScaleFactor);
  const int h = Round(FClientHeight * FScaleFactor);
  FForm->SetClientWidth(w - 1);
  FForm->SetClientWidth(w);
  FForm->SetClientHeight(h - 1);
  FForm->SetClientHeight(h + 1);
}

// ---- Form helpers --------------------------------------------------------------------------

void TkaStyledForm::SetRedraw(bool AValue, bool AUpdate) {
  HWND h = FormHandle();
  if (h == nullptr) return;
  // Turning redraw off suspends painting. Turning it back on without AUpdate leaves the window
  // unpainted until something invalidates it.
  if (AValue) {
    ::SendMessageW(h, WM_SETREDRAW, 1, 0);
    if (AUpdate) kaRedrawWindow(h, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  } else {
    ::SendMessageW(h, WM_SETREDRAW, 0, 0);
  }
}

void TkaStyledForm::UpDateFormNC() {
  // Skipped while FUpdating is set, so changes made between BeginUpdateItems and EndUpdateItems
  // produce a single repaint.
  if (IsStyleActive() && !FUpdating && FormHandle() != nullptr) ::SendMessageW(FormHandle(), WM_NCPAINT, 1, 0);
}

void TkaStyledForm::BeginUpdateItems() { FUpdating = true; }

void TkaStyledForm::EndUpdateItems(bool AUpdate) {
  // The flag is cleared before the repaint, otherwise UpDateFormNC would skip it.
  FUpdating = false;
  if (AUpdate) UpDateFormNC();
}

void TkaStyledForm::ShowClientInActiveEffect() {
  if (FForm == nullptr) return;
  // A second call replaces the veil rather than stacking another one on it.
  HideClientInActiveEffect();
  // The panel is owned by this component. Its colour is resolved against the form's current style.
  FInActivePanel = new TkaClientInActivePanel(this);
  FInActivePanel->ShowPanel(FForm, GetStyleSystemColor(FInActiveClientColor, FForm), FInActiveClientColorAlpha,
                            FInActiveClientBlurAmount);
}

void TkaStyledForm::HideClientInActiveEffect() {
  if (FInActivePanel == nullptr) return;
  FInActivePanel->HidePanel();
  FreeAndNil(FInActivePanel);
}

// ---- Property setters ------------------------------------------------------------------------

void TkaStyledForm::SetNCProperty(bool& AField, bool AValue) {
  // The shared setter for caption flags: a real change repaints the non-client area, except at
  // design time or while loading.
  if (AField == AValue) return;
  AField = AValue;
  if (!IsDesigningOrLoading()) UpDateFormNC();
}

void TkaStyledForm::SetShowIcon(bool Value) { SetNCProperty(FShowIcon, Value); }
void TkaStyledForm::SetShowButtons(bool Value) { SetNCProperty(FShowButtons, Value); }
void TkaStyledForm::SetShowTabs(bool Value) { SetNCProperty(FShowTabs, Value); }
void TkaStyledForm::SetShowInactiveTab(bool Value) { SetNCProperty(FShowInactiveTab, Value); }

void TkaStyledForm::SetTabIndex(int Value) {
  if (FTabIndex == Value) return;
  FTabIndex = Value;
  if (!IsDesigningOrLoading()) UpDateFormNC();
}

void TkaStyledForm::SetTabsPosition(TkaNCTabsPosition Value) {
  if (FTabsPosition == Value) return;
  FTabsPosition = Value;
  if (!IsDesigningOrLoading()) UpDateFormNC();
}

void TkaStyledForm::SetCaptionAlignment(TAlignment Value) {
  if (FCaptionAlignment == Value) return;
  FCaptionAlignment = Value;
  if (!IsDesigningOrLoading()) UpDateFormNC();
}

void TkaStyledForm::SetCaptionWallpapers(TkaCustomImageCollection* Value) {
  // ReplaceReference returns false when the reference did not change. The caption is repainted
  // only when a wallpaper index is selected.
  if (!ReplaceReference(FCaptionWallpapers, Value)) return;
  if (FCaptionWallpaperIndex != -1 && !IsDesigningOrLoading()) UpDateFormNC();
}

void TkaStyledForm::SetCaptionWallpaperIndex(int Value) {
  if (FCaptionWallpaperIndex == Value) return;
  FCaptionWallpaperIndex = Value;
  // An index change repaints only when a wallpaper collection is present.
  if (FCaptionWallpapers != nullptr && !IsDesigningOrLoading()) UpDateFormNC();
}

void TkaStyledForm::SetWallpaperMargin(int& AField, int AValue) {
  if (AField == AValue) return;
  AField = AValue;
  if (FCaptionWallpapers != nullptr && !IsDesigningOrLoading()) UpDateFormNC();
}

void TkaStyledForm::SetHintComponent(TkaHint* Value) { ReplaceReference(FHintComponent, Value); }
void TkaStyledForm::SetButtonImages(TCustomImageList* Value) { ReplaceReference(FButtonImages, Value); }
void TkaStyledForm::SetTabImages(TCustomImageList* Value) { ReplaceReference(FTabImages, Value); }

void TkaStyledForm::SetInActiveClientBlurAmount(TkaBlurAmount Value) {
  // A value outside 0 to 20 is ignored, and the previous amount stays.
  if (Value < 0 || Value > 20) return;
  FInActiveClientBlurAmount = Value;
}

void TkaStyledForm::SetDropDownForm(bool Value) {
  FDropDownForm = Value;
  // Turning the option on forces bsNone and adds CS_DROPSHADOW, which is a class style and so
  // applies to every window of the form's class. Turning it off undoes neither.
  if (!Value || FForm == nullptr) return;
  FForm->SetBorderStyle(bsNone);
  if (HWND h = FormHandle())
    ::SetClassLongPtrW(h, GCL_STYLE, static_cast<LONG_PTR>(::GetClassLongPtrW(h, GCL_STYLE) | CS_DROPSHADOW));
}

// ---- Styles submenu ----------------------------------------------------------------------------

void TkaStyledForm::SetShowStylesMenu(bool Value) {
  if (FShowStylesMenu == Value) return;
  FShowStylesMenu = Value;
  // During design or loading only the flag is stored; Loaded builds the submenu.
  if (IsDesigningOrLoading()) return;
  if (Value)
    BuildStylesMenu();
  else
    RemoveStylesMenu();
}

void TkaStyledForm::SetStylesMenuCaption(const String& Value) {
  if (FStylesMenuCaption == Value) return;
  FStylesMenuCaption = Value;
  HWND h = FormHandle();
  // The existing submenu item is updated in place, looked up by its command identifier.
  if (FStylesMenu == nullptr || h == nullptr) return;
  MENUITEMINFOW info{};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_STRING | MIIM_SUBMENU | MIIM_ID;
  info.wID = kaStylesMenuCommand;
  info.hSubMenu = FStylesMenu;
  info.dwTypeData = const_cast<wchar_t*>(FStylesMenuCaption.c_str());
  ::SetMenuItemInfoW(::GetSystemMenu(h, FALSE), kaStylesMenuCommand, FALSE, &info);
}

namespace {
// Indexes into Names, in list order or sorted by name.
std::vector<int> StyleOrder(const std::vector<String>& Names, bool Sorted) {
  // The order holds indexes rather than names, so command identifiers stay tied to the style's
  // position in the original list. The sort is stable and case-insensitive, so equal names keep
  // their list order.
  std::vector<int> order(Names.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  if (Sorted)
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return LowerCase(Names[a]) < LowerCase(Names[b]); });
  return order;
}
}  // namespace

void TkaStyledForm::BuildStylesMenu() {
  HWND h = FormHandle();
  // Nothing happens without a window handle, or when the submenu already exists.
  if (h == nullptr || FStylesMenu != nullptr) return;
  HMENU system = ::GetSystemMenu(h, FALSE);
  if (system == nullptr) return;
  const int count = ::GetMenuItemCount(system);
  // The separator goes in front of the last two system menu items, or at the end when there are
  // fewer than three items; with 7 items the separator lands at 5 and the submenu at 6.
  FSubMenuIndex = count < 3 ? count : count - 2;
  ::InsertMenuW(system, static_cast<UINT>(FSubMenuIndex), MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
  FSubMenuIndex += 1;
  FStylesMenu = ::CreatePopupMenu();
  MENUITEMINFOW info{};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_STRING | MIIM_SUBMENU | MIIM_ID;
  info.wID = kaStylesMenuCommand;
  info.hSubMenu = FStylesMenu;
  info.dwTypeData = const_cast<wchar_t*>(FStylesMenuCaption.c_str());
  ::InsertMenuItemW(system, static_cast<UINT>(FSubMenuIndex), TRUE, &info);
  const std::vector<String> names = TStyleManager::StyleNames();
  const String active = TStyleManager::ActiveStyle()->Name();
  FStyleCount = 0;
  for (int index : StyleOrder(names, FStylesMenuSorted)) {
    // Each item's identifier comes from its original index, so sorting does not change which style
    // a command selects. The active style is checked by a case-insensitive name match.
    UINT flags = MF_BYPOSITION | MF_STRING | (SameText(names[index], active) ? MF_CHECKED : MF_UNCHECKED);
    ::InsertMenuW(FStylesMenu, static_cast<UINT>(FStyleCount), flags, kaStyleCommandBase + index,
                  names[index].c_str());
    ++FStyleCount;
  }
}

void TkaStyledForm::CheckActiveStyleItem() {
  if (FStylesMenu == nullptr || !::IsMenu(FStylesMenu)) return;
  const std::vector<String> names = TStyleManager::StyleNames();
  const String active = TStyleManager::ActiveStyle()->Name();
  // Runs on CM_STYLECHANGED and recomputes every check mark from the item identifiers. An
  // identifier below kaStyleCommandBase, or beyond the name list, leaves its item unchecked.
  for (int i = 0; i < ::GetMenuItemCount(FStylesMenu); ++i) {
    const UINT id = ::GetMenuItemID(FStylesMenu, i);
    const size_t index = id - kaStyleCommandBase;
    const bool checked = id >= kaStyleCommandBase && index < names.size() && SameText(names[index], active);
    ::CheckMenuItem(FStylesMenu, static_cast<UINT>(i), MF_BYPOSITION | (checked ? MF_CHECKED : MF_UNCHECKED));
  }
}

void TkaStyledForm::ClearStylesMenu() {
  // Only the items are deleted; the popup itself stays and is reused or removed by the caller.
  if (FStylesMenu != nullptr && ::IsMenu(FStylesMenu))
    while (::GetMenuItemCount(FStylesMenu) > 0) ::DeleteMenu(FStylesMenu, 0, MF_BYPOSITION);
  FStyleCount = 0;
}

void TkaStyledForm::RemoveStylesMenu() {
  if (FStylesMenu == nullptr) return;
  ClearStylesMenu();
  HWND h = FormHandle();
  // A positive FSubMenuIndex means the submenu was inserted. Deleting twice at the same position
  // removes the separator, and then the submenu, which has moved into its place.
  if (h != nullptr && FSubMenuIndex > 0) {
    // The separator sits just before the submenu; both go (deleting the popup item
    // destroys the submenu).
    HMENU system = ::GetSystemMenu(h, FALSE);
    ::DeleteMenu(system, static_cast<UINT>(FSubMenuIndex - 1), MF_BYPOSITION);
    ::DeleteMenu(system, static_cast<UINT>(FSubMenuIndex - 1), MF_BYPOSITION);
  }
  FStylesMenu = nullptr;
  FSubMenuIndex = -1;
}

void TkaStyledForm::SelectStyleCommand(WPARAM Command) {
  const std::vector<String> names = TStyleManager::StyleNames();
  if (names.empty()) return;
  // The identifier maps back to a list index and is clamped: first to 0 or more, then to
  // FStyleCount - 1 when it exceeds FStyleCount, then into the name list. With 5 names,
  // kaStyleCommandBase + 3 selects names[3].
  int index = static_cast<int>(Command) - static_cast<int>(kaStyleCommandBase);
  index = std::max(index, 0);
  if (index > FStyleCount) index = FStyleCount - 1;
  index = std::clamp(index, 0, static_cast<int>(names.size()) - 1);
  TStyleManager::TrySetStyle(names[index]);
}

void TkaStyledForm::CreateStyleMenu(TMenuItem* AMenuItem) {
  if (AMenuItem == nullptr) return;
  // Fills a caller-supplied menu item, dropping its old children first. The new items belong to
  // that item's owner.
  AMenuItem->Clear();
  const std::vector<String> names = TStyleManager::StyleNames();
  const String active = TStyleManager::ActiveStyle()->Name();
  for (int index : StyleOrder(names, FStylesMenuSorted)) {
    auto* item = new TMenuItem(AMenuItem->Owner());
    item->SetCaption(names[index]);
    item->SetRadioItem(true);
    item->SetChecked(SameText(names[index], active));
    const String name = names[index];
    // Each item captures its style name by value, so a click selects that name whatever the list
    // looks like at the time of the click.
    item->OnClick = [name](TObject*) { TStyleManager::TrySetStyle(name); };
    AMenuItem->Add(item);
  }
}

// ---- Layout registration ----------------------------------------------------------------------

// Also registered by the text drawing routines; registering here too keeps CaptionAlignment
// readable in programs whose linker drops those routines.
KA_REGISTER_ENUM(TAlignment, {{L"taLeftJustify", taLeftJustify},
                              {L"taRightJustify", taRightJustify},
                              {L"taCenter", taCenter}});

// Enum values are registered by name so that the properties using them can be streamed as text.
KA_REGISTER_ENUM(TkaFluentUIBackground, {{L"kafuibNone", kafuibNone},
                                         {L"kafuibBlur", kafuibBlur},
                                         {L"kafuibAcrylic", kafuibAcrylic},
                                         {L"kafuibAcrylicBlurAuto", kafuibAcrylicBlurAuto},
                                         {L"kafuibMica", kafuibMica},
                                         {L"kafuibMicaAlt", kafuibMicaAlt},
                                         {L"kafuibSystemAcrylic", kafuibSystemAcrylic}});
KA_REGISTER_ENUM(TkaDWMRoundedCornersType, {{L"kaDWMRoundedCornersDefault", kaDWMRoundedCornersDefault},
                                            {L"kaDWMRoundedCornersOff", kaDWMRoundedCornersOff}});
KA_REGISTER_ENUM(TkaNCTabsPosition, {{L"katpLeft", katpLeft}, {L"katpRight", katpRight}});

// Properties registered without a setter (Buttons, Tabs and the three fonts) are read-only
// references to objects owned by the component and edited in place. Events are registered
// alongside the properties.
KA_REGISTER_CLASS(TkaStyledForm, [](auto& c) {
  using S = TkaStyledForm;
  c.Property(L"FluentUIBackground", &S::FluentUIBackground, &S::SetFluentUIBackground);
  c.Property(L"FluentUIAcrylicColor", &S::FluentUIAcrylicColor, &S::SetFluentUIAcrylicColor);
  c.Property(L"FluentUIAcrylicColorAlpha", &S::FluentUIAcrylicColorAlpha, &S::SetFluentUIAcrylicColorAlpha);
  c.Property(L"FluentUIBorder", &S::FluentUIBorder, &S::SetFluentUIBorder);
  c.Property(L"FluentUIInactiveAcrylicColorOpaque", &S::FluentUIInactiveAcrylicColorOpaque,
             &S::SetFluentUIInactiveAcrylicColorOpaque);
  c.Property(L"FluentUIBlurWhileMoving", &S::FluentUIBlurWhileMoving, &S::SetFluentUIBlurWhileMoving);
  c.Property(L"FrameBorderColor", &S::FrameBorderColor, &S::SetFrameBorderColor);
  c.Property(L"FrameBorderInactiveColor", &S::FrameBorderInactiveColor, &S::SetFrameBorderInactiveColor);
  c.Property(L"FrameCaptionColor", &S::FrameCaptionColor, &S::SetFrameCaptionColor);
  c.Property(L"FrameCaptionInactiveColor", &S::FrameCaptionInactiveColor, &S::SetFrameCaptionInactiveColor);
  c.Property(L"SnapLayoutButton", &S::SnapLayoutButton, &S::SetSnapLayoutButton);
  c.Property(L"DWMClientRoundedCornersType", &S::DWMClientRoundedCornersType, &S::SetDWMClientRoundedCornersType);
  c.Property(L"DWMClientShadow", &S::DWMClientShadow, &S::SetDWMClientShadow);
  c.Property(L"DWMClientShadowHitTest", &S::DWMClientShadowHitTest, &S::SetDWMClientShadowHitTest);
  c.Property(L"DropDownForm", &S::DropDownForm, &S::SetDropDownForm);
  c.Property(L"DropDownAnimation", &S::DropDownAnimation, &S::SetDropDownAnimation);
  c.Property(L"DropDownBorderColor", &S::DropDownBorderColor, &S::SetDropDownBorderColor);
  c.Property(L"StylesMenuSorted", &S::StylesMenuSorted, &S::SetStylesMenuSorted);
  c.Property(L"ShowStylesMenu", &S::ShowStylesMenu, &S::SetShowStylesMenu);
  c.Property(L"StylesMenuCaption", &S::StylesMenuCaption, &S::SetStylesMenuCaption);
  c.Property(L"ClientWidth", &S::ClientWidth, &S::SetClientWidth);
  c.Property(L"ClientHeight", &S::ClientHeight, &S::SetClientHeight);
  c.Property(L"HintComponent", &S::HintComponent, &S::SetHintComponent);
  c.Property(L"ShowHints", &S::ShowHints, &S::SetShowHints);
  c.Property(L"Buttons", &S::Buttons);
  c.Property(L"ButtonImages", &S::ButtonImages, &S::SetButtonImages);
  c.Property(L"ButtonFont", &S::ButtonFont);
  c.Property(L"CaptionFont", &S::CaptionFont);
  c.Property(L"TabFont", &S::TabFont);
  c.Property(L"CaptionAlignment", &S::CaptionAlignment, &S::SetCaptionAlignment);
  c.Property(L"InActiveClientColor", &S::InActiveClientColor, &S::SetInActiveClientColor);
  c.Property(L"InActiveClientColorAlpha", &S::InActiveClientColorAlpha, &S::SetInActiveClientColorAlpha);
  c.Property(L"InActiveClientBlurAmount", &S::InActiveClientBlurAmount, &S::SetInActiveClientBlurAmount);
  c.Property(L"Tabs", &S::Tabs);
  c.Property(L"TabImages", &S::TabImages, &S::SetTabImages);
  c.Property(L"ShowIcon", &S::ShowIcon, &S::SetShowIcon);
  c.Property(L"ShowButtons", &S::ShowButtons, &S::SetShowButtons);
  c.Property(L"ShowTabs", &S::ShowTabs, &S::SetShowTabs);
  c.Property(L"TabIndex", &S::TabIndex, &S::SetTabIndex);
  c.Property(L"TabsPosition", &S::TabsPosition, &S::SetTabsPosition);
  c.Property(L"ShowInactiveTab", &S::ShowInactiveTab, &S::SetShowInactiveTab);
  c.Property(L"CaptionWallpapers", &S::CaptionWallpapers, &S::SetCaptionWallpapers);
  c.Property(L"CaptionWallpaperIndex", &S::CaptionWallpaperIndex, &S::SetCaptionWallpaperIndex);
  c.Property(L"CaptionWallpaperInActiveIndex", &S::CaptionWallpaperInActiveIndex,
             &S::SetCaptionWallpaperInActiveIndex);
  c.Property(L"CaptionWallpaperLeftMargin", &S::CaptionWallpaperLeftMargin, &S::SetCaptionWallpaperLeftMargin);
  c.Property(L"CaptionWallpaperTopMargin", &S::CaptionWallpaperTopMargin, &S::SetCaptionWallpaperTopMargin);
  c.Property(L"CaptionWallpaperRightMargin", &S::CaptionWallpaperRightMargin, &S::SetCaptionWallpaperRightMargin);
  c.Property(L"CaptionWallpaperBottomMargin", &S::CaptionWallpaperBottomMargin,
             &S::SetCaptionWallpaperBottomMargin);
  c.Property(L"OnChangeActive", &S::OnChangeActive);
  c.Property(L"OnBeforeChangeScale", &S::OnBeforeChangeScale);
  c.Property(L"OnChangeScale", &S::OnChangeScale);
  c.Property(L"OnChangeFluentUIBackground", &S::OnChangeFluentUIBackground);
  c.Property(L"OnDWMClientMaximize", &S::OnDWMClientMaximize);
  c.Property(L"OnDWMClientRestore", &S::OnDWMClientRestore);
  c.Property(L"OnStyleChanged", &S::OnStyleChanged);
  c.Property(L"OnHitTest", &S::OnHitTest);
  c.Property(L"OnDropDown", &S::OnDropDown);
  c.Property(L"OnCloseUp", &S::OnCloseUp);
  c.Property(L"OnTabChanged", &S::OnTabChanged);
});
