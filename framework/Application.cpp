// TApplication (the message loop and its key pre-processing, mouse enter/leave tracking,
// the report of live objects at exit) and TScreen with its monitors.
#include <cstdio>
#include <exception>

#include "framework/Forms.h"
#include "framework/Graphics.h"
#include "framework/PointerPos.h"
#include "framework/Timers.h"

// Both pointers are set by gFrameworkLifetime before main runs and reset to null by FreeAndNil
// after it returns, so code that can run late, such as the timer exception handler below, tests
// them first.
TApplication* Application = nullptr;
TScreen* Screen = nullptr;

namespace {
void ReportAliveObjectsAtExit() { TApplication::ReportAliveObjects(); }

// The process's screen and application, made before main runs and freed after it ends. The
// report of objects alive waits for the other units' process-wide objects (the icon font...)
// to be freed, which the run-time may do after this.
struct TFrameworkLifetime {
  TUnitLifetime Unit;
  // Screen is made before Application and freed after it, so the application's teardown, which
  // destroys the forms, still finds Screen in place.
  TFrameworkLifetime() {
    Screen = new TScreen();
    Application = new TApplication();
  }
  ~TFrameworkLifetime() {
    // The flag is read while Application still exists; the report itself waits until every unit
    // lifetime has ended, so objects freed later are not counted as alive.
    bool report = Application->ReportObjectsAtExit();
    FreeAndNil(Application);
    FreeAndNil(Screen);
    if (report) TUnitLifetime::WhenAllEnded(&ReportAliveObjectsAtExit);
  }
} gFrameworkLifetime;
}  // namespace

TApplication::TApplication() : TComponent(nullptr) {
  // Exceptions escaping a timer handler reach HandleException here. Rethrowing inside a try gives
  // HandleException a current exception for its bare throw to pick up; once the application is
  // freed the handler does nothing.
  SetTimerExceptionHandler([](TObject* Sender, std::exception_ptr Error) {
    if (Application == nullptr) return;
    try {
      std::rethrow_exception(Error);
    } catch (...) {
      Application->HandleException(Sender);
    }
  });
}

TApplication::~TApplication() {
  SetTimerExceptionHandler(nullptr);
  FreeAndNil(FHintTimer);
  // Forms go first, while the rest of the framework is still in place.
  FMainForm = nullptr;
  DestroyComponents();
}

// Clears each field that refers to the component being removed, so none is left pointing at a
// freed object; losing the hint control cancels the hint rather than just forgetting it.
void TApplication::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove) {
    if (AComponent == FMainForm) FMainForm = nullptr;
    if (AComponent == FMouseControl) FMouseControl = nullptr;
    if (AComponent == FHintWindow) FHintWindow = nullptr;
    if (AComponent == FHintControl) CancelHint();
  }
}

void TApplication::FormDestroyed(TCustomForm* Form) {
  if (Form == FMainForm) FMainForm = nullptr;
  // Unlike Notification, this also catches controls nested anywhere inside the form, through
  // ContainsControl, so a destroyed form takes the pointer and hint state of its children with it.
  if (FMouseControl != nullptr && (FMouseControl == Form || Form->ContainsControl(FMouseControl)))
    FMouseControl = nullptr;
  if (FHintControl != nullptr && (FHintControl == Form || Form->ContainsControl(FHintControl))) CancelHint();
}

void TApplication::ControlDestroyed(TControl* Control) {
  if (Control == FMouseControl) FMouseControl = nullptr;
  if (Control == FHintWindow) FHintWindow = nullptr;
  if (Control == FHintControl) CancelHint();
}

// Static, so it can run after Application is gone; the count goes to the debugger and to stderr,
// flushed so it appears even as the process ends, and is returned.
int TApplication::ReportAliveObjects() {
  int n = TObject::AliveCount();
  String text = Format(L"Karvo VCL: %d object(s) still alive at exit\n", n);
  DebugOutput(text);
  std::fputs(ToUtf8(text).c_str(), stderr);
  std::fflush(stderr);
  return n;
}

// Must be called from inside a catch block: the bare throw rethrows the exception being handled,
// and outside one it would call std::terminate. Only std::exception types reach OnException;
// anything else is printed to stderr, and the count goes up either way.
void TApplication::HandleException(TObject* Sender) {
  ++FExceptionCount;
  try {
    throw;
  } catch (const std::exception& e) {
    if (OnException) {
      OnException(Sender, e);
      return;
    }
    String msg = FromUtf8(e.what());
    String text = Format(L"Unhandled exception in %ls: %ls\n", Sender != nullptr ? Sender->ClassName() : L"?", msg.c_str());
    DebugOutput(text);
    std::fputs(ToUtf8(text).c_str(), stderr);
  } catch (...) {
    std::fputs("Unhandled exception of unknown type\n", stderr);
  }
}

void TApplication::Run() {
  if (FMainForm != nullptr && FShowMainForm) FMainForm->Show();
  while (!FTerminated) HandleMessage();
}

// Only posts WM_QUIT; FTerminated is set later, when the message loop takes that message off the
// queue.
void TApplication::Terminate() {
  if (FTerminated) return;
  ::PostQuitMessage(0);
}

// Drains the queue without idling or waiting and returns once it is empty; a WM_QUIT met here sets
// FTerminated but does not stop the drain.
void TApplication::ProcessMessages() {
  MSG msg;
  while (ProcessMessage(msg)) {
  }
}

void TApplication::HandleMessage() {
  MSG msg;
  if (!ProcessMessage(msg)) Idle();
}

void TApplication::Idle() {
  DoMouseIdle();
  if (OnIdle) OnIdle(this);
  // Once terminated it must not block, so that Run's loop can test FTerminated and leave.
  if (!FTerminated) ::WaitMessage();
}

bool TApplication::ProcessMessage(MSG& Msg) {
  // Returns false only when the queue is empty; every message taken, WM_QUIT included, counts as
  // processed.
  if (!::PeekMessageW(&Msg, nullptr, 0, 0, PM_REMOVE)) return false;
  if (Msg.message == WM_QUIT) {
    FTerminated = true;
    return true;
  }
  if (Msg.message == WM_KEYDOWN || Msg.message == WM_SYSKEYDOWN) HideHint();
  bool handled = false;
  // OnMessage may set handled to keep the message from being translated and dispatched; keys that
  // IsKeyMsg hands to the form are not dispatched either.
  if (OnMessage) OnMessage(Msg, handled);
  if (!handled && !IsKeyMsg(Msg)) {
    ::TranslateMessage(&Msg);
    ::DispatchMessageW(&Msg);
  }
  return true;
}

// Dialog keys (Tab, arrows, Enter, Escape) go to the form unless the focused control wants
// them; accelerators are offered to every control of the form.
bool TApplication::IsKeyMsg(MSG& Msg) {
  if (Msg.message != WM_KEYDOWN && Msg.message != WM_SYSKEYDOWN && Msg.message != WM_CHAR &&
      Msg.message != WM_SYSCHAR)
    return false;
  TWinControl* control = nullptr;
  // The message may be for a child window the framework did not make, so parents are walked until
  // one belongs to a framework control.
  for (HWND h = Msg.hwnd; h != nullptr && control == nullptr; h = ::GetParent(h)) control = TWinControl::FindControl(h);
  if (control == nullptr) return false;
  TCustomForm* form = GetParentForm(control);
  if (form == nullptr) return false;
  WORD key = static_cast<WORD>(Msg.wParam);
  if (Msg.message == WM_KEYDOWN || Msg.message == WM_SYSKEYDOWN) {
    bool dialogKey = key == VK_TAB || key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN ||
                     key == VK_RETURN || key == VK_EXECUTE || key == VK_ESCAPE || key == VK_CANCEL;
    if (!dialogKey) return false;
    // A nonzero CM_WANTSPECIALKEY reply, or a WM_GETDLGCODE code asking for all keys, or for tabs
    // or arrows as fits the key, leaves the key with the control as an ordinary message.
    if (control->Perform(CM_WANTSPECIALKEY, key, Msg.lParam) != 0) return false;
    LRESULT code = control->Perform(WM_GETDLGCODE, key, reinterpret_cast<LPARAM>(&Msg));
    if ((code & DLGC_WANTALLKEYS) != 0) return false;
    if (key == VK_TAB && (code & DLGC_WANTTAB) != 0) return false;
    if ((key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN) && (code & DLGC_WANTARROWS) != 0)
      return false;
    return form->Perform(CM_DIALOGKEY, key, Msg.lParam) != 0;
  }
  // WM_SYSCHAR (Alt with a character) goes straight to the form as CM_DIALOGCHAR, without asking
  // the focused control.
  if (Msg.message == WM_SYSCHAR) return form->Perform(CM_DIALOGCHAR, key, Msg.lParam) != 0;
  LRESULT code = control->Perform(WM_GETDLGCODE, key, reinterpret_cast<LPARAM>(&Msg));
  if ((code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) != 0) return false;
  return form->Perform(CM_DIALOGCHAR, key, Msg.lParam) != 0;
}

void TApplication::Minimize() {
  if (FMainForm != nullptr && FMainForm->HandleAllocated()) ::ShowWindow(FMainForm->WindowHandle(), SW_MINIMIZE);
}

void TApplication::Restore() {
  if (FMainForm != nullptr && FMainForm->HandleAllocated()) ::ShowWindow(FMainForm->WindowHandle(), SW_RESTORE);
}

void TApplication::TrackMouseWindow(TWinControl* Control) {
  if (Control->HandleAllocated()) {
    TRACKMOUSEEVENT t{sizeof(t), TME_LEAVE, Control->WindowHandle(), 0};
    ::TrackMouseEvent(&t);
  }
  // TME_LEAVE asks Windows for a single WM_MOUSELEAVE for this window; DoMouseIdle then updates
  // enter and leave at once instead of at the next idle.
  DoMouseIdle();
}

// The control under the pointer hears CM_MOUSEENTER, the previous one CM_MOUSELEAVE.
void TApplication::DoMouseIdle() {
  TControl* target = FindDragTarget(PointerPos(), true);
  CheckHintControl(target);
  if (target == FMouseControl) return;
  TControl* old = FMouseControl;
  // FMouseControl moves before CM_MOUSELEAVE is sent, and the check below skips CM_MOUSEENTER if
  // the leave handler changed it meanwhile, for example by destroying the target.
  FMouseControl = target;
  if (old != nullptr) old->Perform(CM_MOUSELEAVE);
  if (target != nullptr && FMouseControl == target) target->Perform(CM_MOUSEENTER);
}

// ---- Screen and monitors -----------------------------------------------------------------

namespace {
using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
GetDpiForMonitorFn DpiForMonitorFunction() {
  // Resolved once per process; when the lookup yields null, PixelsPerInch falls back to the system
  // value.
  static GetDpiForMonitorFn fn = [] {
    return ProcAddress<GetDpiForMonitorFn>(::LoadLibraryW(L"shcore.dll"), "GetDpiForMonitor");
  }();
  return fn;
}
int SystemPPI() {
  HDC dc = ::GetDC(nullptr);
  int ppi = ::GetDeviceCaps(dc, LOGPIXELSY);
  ::ReleaseDC(nullptr, dc);
  return ppi > 0 ? ppi : 96;
}
}  // namespace

TRect TMonitor::BoundsRect() const {
  MONITORINFO mi{sizeof(mi)};
  ::GetMonitorInfoW(FHandle, &mi);
  return TRect(mi.rcMonitor);
}

TRect TMonitor::WorkareaRect() const {
  MONITORINFO mi{sizeof(mi)};
  ::GetMonitorInfoW(FHandle, &mi);
  return TRect(mi.rcWork);
}

bool TMonitor::Primary() const {
  MONITORINFO mi{sizeof(mi)};
  ::GetMonitorInfoW(FHandle, &mi);
  return (mi.dwFlags & MONITORINFOF_PRIMARY) != 0;
}

namespace {
std::function<int(HMONITOR)>& MonitorPpiOverride() {
  static std::function<int(HMONITOR)> Override;
  return Override;
}
}  // namespace

void TMonitor::SetPixelsPerInchOverride(std::function<int(HMONITOR)> Override) {
  MonitorPpiOverride() = std::move(Override);
}

int TMonitor::PixelsPerInch() const {
  // Order: the override when it answers above zero, then the monitor's effective DPI, then the
  // system value. An override returning 0 for a monitor leaves that monitor to the other two.
  if (const auto& Override = MonitorPpiOverride()) {
    if (const int Ppi = Override(FHandle); Ppi > 0) return Ppi;
  }
  if (auto fn = DpiForMonitorFunction()) {
    UINT x = 0, y = 0;
    if (SUCCEEDED(fn(FHandle, 0 /* effective DPI */, &x, &y)) && y > 0) return static_cast<int>(y);
  }
  return SystemPPI();
}

TScreen::TScreen() : TComponent(nullptr) {}

TScreen::~TScreen() { delete FHintFont; }

TFont* TScreen::HintFont() {
  // Made on first request from the system's status-bar font and kept until the screen is freed, so
  // later changes to system metrics do not reach it.
  if (FHintFont != nullptr) return FHintFont;
  FHintFont = new TFont();
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  if (::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
    const LOGFONTW& lf = metrics.lfStatusFont;
    if (lf.lfFaceName[0] != L'\0') FHintFont->SetName(lf.lfFaceName);
    if (lf.lfHeight != 0) FHintFont->SetHeight(lf.lfHeight);
    TFontStyles style;
    if (lf.lfWeight >= FW_BOLD) style.Include(fsBold);
    if (lf.lfItalic) style.Include(fsItalic);
    FHintFont->SetStyle(style);
    FHintFont->SetCharset(lf.lfCharSet);
  }
  FHintFont->SetColor(clInfoText);
  FHintFont->SetPixelsPerInch(PixelsPerInch());
  return FHintFont;
}

TCustomForm* TScreen::Forms(int Index) const {
  if (Index < 0 || Index >= FormCount()) ListIndexError(Index);
  return FForms[Index];
}

void TScreen::AddForm(TCustomForm* Form) {
  // Adding a form twice keeps one entry; RemoveForm takes out every entry and ignores forms not
  // listed.
  if (std::find(FForms.begin(), FForms.end(), Form) == FForms.end()) FForms.push_back(Form);
}

void TScreen::RemoveForm(TCustomForm* Form) {
  FForms.erase(std::remove(FForms.begin(), FForms.end(), Form), FForms.end());
}

TCustomForm* TScreen::ActiveForm() const {
  HWND active = ::GetActiveWindow();
  for (TCustomForm* f : FForms)
    if (f->HandleAllocated() && f->WindowHandle() == active) return f;
  return nullptr;
}

int TScreen::PixelsPerInch() const { return SystemPPI(); }

TRect TScreen::WorkAreaRect() const {
  RECT r;
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
  return TRect(r);
}

void TScreen::SetCursor(TCursor Value) {
  if (FCursor == Value) return;
  FCursor = Value;
  // Setting the pointer to where it already is makes Windows send a mouse move, giving the window
  // under it the chance to show the new cursor at once.
  POINT p;
  ::GetCursorPos(&p);
  ::SetCursorPos(p.x, p.y);
}

TMonitor TScreen::MonitorFromPoint(TPoint P) const {
  return TMonitor(::MonitorFromPoint(POINT{P.X, P.Y}, MONITOR_DEFAULTTONEAREST));
}

TMonitor TScreen::MonitorFromWindow(HWND Wnd) const { return TMonitor(::MonitorFromWindow(Wnd, MONITOR_DEFAULTTONEAREST)); }

TMonitor TScreen::MonitorFromRect(const TRect& R) const {
  return TMonitor(::MonitorFromRect(R.AsRECT(), MONITOR_DEFAULTTONEAREST));
}

TMonitor TScreen::PrimaryMonitor() const { return TMonitor(::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY)); }
