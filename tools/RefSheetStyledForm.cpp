// The styled frame's reference sheet. The form is real and on screen: under a custom style
// its non-client area is what the form style hook paints, under the system style what the
// system paints; the pictures are read back from the screen, so the popup menu (its own
// window) is in them as well. The pointer and the press go through the window's own
// non-client messages, the path a real mouse takes.
#include "tools/RefSheetStyledForm.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>

#include "framework/GdiObjects.h"
#include "framework/MainMenu.h"
#include "framework/Menus.h"
#include "lib/kaControls/kaLabel.h"
#include "lib/kaStyledForm/kaStyledForm.h"
#include "tools/RefSheetKit.h"

namespace {

// Where the form stands on the screen while it is shot.
constexpr int kScreenLeft = 40, kScreenTop = 40;

// ---- The form's icon ----------------------------------------------------------------------

// An icon of Size pixels drawn here (a blue page with three text lines), so that the caption
// shows one that is not the system's default.
class TSheetIcon {
 public:
  explicit TSheetIcon(int Size) {
    void* bits = nullptr;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = Size;
    bi.bmiHeader.biHeight = -Size;  // top-down
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    TBitmapHandle colour(::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    TBitmapHandle mask(::CreateBitmap(Size, Size, 1, 1, nullptr));
    if (!colour || !mask || bits == nullptr) return;
    auto* px = static_cast<uint32_t*>(bits);
    const int u = std::max(1, Size / 16);  // one "pixel" of the 16 px design
    for (int y = 0; y < Size; ++y)
      for (int x = 0; x < Size; ++x) {
        const int dx = x / u, dy = y / u;
        uint32_t v = 0;
        const bool page = dx >= 2 && dx <= 13 && dy >= 1 && dy <= 14;
        const bool corner = (dx == 2 || dx == 13) && (dy == 1 || dy == 14);
        if (page && !corner) v = 0xFF1F6FD1;
        const bool line = dx >= 5 && dy % 3 == 1 && dy >= 4 && dy <= 10 && dx <= (dy == 10 ? 8 : 10);
        if (line) v = 0xFFFFFFFF;
        px[y * Size + x] = v;
      }
    ICONINFO info{TRUE, 0, 0, mask.Get(), colour.Get()};
    FIcon = ::CreateIconIndirect(&info);
  }
  ~TSheetIcon() {
    if (FIcon != nullptr) ::DestroyIcon(FIcon);
  }
  TSheetIcon(const TSheetIcon&) = delete;
  TSheetIcon& operator=(const TSheetIcon&) = delete;
  HICON Get() const { return FIcon; }

 private:
  HICON FIcon = nullptr;
};

// ---- The form -----------------------------------------------------------------------------

TMenuItem* AddItem(TComponent* Owner, TMenuItem* Parent, const String& Caption) {
  auto* item = Construct<TMenuItem>(Owner);
  item->SetCaption(Caption);
  Parent->Add(item);
  return item;
}

TkaNCButtonItem* AddButton(TkaStyledForm* Styled, const String& Caption, TkaNCButtonPosition Position) {
  TkaNCButtonItem* b = Styled->Buttons()->Add();
  b->SetCaption(Caption);
  b->SetPosition(Position);
  return b;
}

// A sizeable form with everything the styled frame paints: icon, caption, a main menu bar of
// three menus, a plain caption button, one that drops a menu down, a group of two with one
// down, and three caption tabs with the first selected.
class TStyledFrameForm {
 public:
  TStyledFrameForm() : FSmallIcon(16), FBigIcon(32) {
    FForm = TCustomForm::CreateNew(nullptr);
    FStyled = Construct<TkaStyledForm>(FForm);
    FForm->SetBorderStyle(bsSizeable);
    FForm->SetBounds(kScreenLeft, kScreenTop, kStyledFormShotWidth, kStyledFormShotHeight);
    FForm->SetCaption(L"Quarterly report");
    FForm->SetColor(clBtnFace);
    BuildMainMenu();
    BuildCaptionItems();
    auto* text = Construct<TkaLabel>(FForm);
    text->SetParent(FForm);
    text->SetBounds(16, 16, 400, 20);
    text->SetCaption(L"The client area of the form.");
    text->SetUseFontColorToStyleColor(true);
  }
  ~TStyledFrameForm() { FForm->Free(); }
  TStyledFrameForm(const TStyledFrameForm&) = delete;
  TStyledFrameForm& operator=(const TStyledFrameForm&) = delete;

  void Show() {
    FForm->Show();
    ::SendMessageW(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(FSmallIcon.Get()));
    ::SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(FBigIcon.Get()));
    ::SetForegroundWindow(Handle());
  }
  HWND Handle() const { return FForm->Handle(); }
  TPopupMenu* ShareMenu() const { return FShareMenu; }
  // The drop-down button's rectangle in window coordinates; empty where no hook lays it out.
  TRect ShareButtonRect() const { return FShare->NCObject()->ObjectRect; }

 private:
  void BuildMainMenu() {
    auto* menu = Construct<TMainMenu>(FForm);
    TMenuItem* file = AddItem(FForm, menu->Items(), L"&File");
    AddItem(FForm, file, L"&Open...");
    AddItem(FForm, file, L"&Save");
    TMenuItem* edit = AddItem(FForm, menu->Items(), L"&Edit");
    AddItem(FForm, edit, L"&Undo");
    TMenuItem* view = AddItem(FForm, menu->Items(), L"&View");
    AddItem(FForm, view, L"&Zoom");
  }
  void BuildCaptionItems() {
    FShareMenu = Construct<TPopupMenu>(FForm);
    AddItem(FForm, FShareMenu->Items(), L"&Copy link\tCtrl+L")->SetDefault(true);
    AddItem(FForm, FShareMenu->Items(), L"Send by &mail");
    AddItem(FForm, FShareMenu->Items(), L"-");
    AddItem(FForm, FShareMenu->Items(), L"Show &preview")->SetChecked(true);
    TMenuItem* fit = AddItem(FForm, FShareMenu->Items(), L"&Fit to page");
    fit->SetRadioItem(true);
    fit->SetChecked(true);
    AddItem(FForm, FShareMenu->Items(), L"Publish")->SetEnabled(false);
    TMenuItem* exportAs = AddItem(FForm, FShareMenu->Items(), L"&Export as");
    AddItem(FForm, exportAs, L"PDF");
    AddItem(FForm, exportAs, L"HTML");

    AddButton(FStyled, L"Save", kabpLeft);
    FShare = AddButton(FStyled, L"Share", kabpLeft);
    FShare->SetPopupMenu(FShareMenu);
    // Right-hand buttons line up from the right edge in collection order.
    TkaNCButtonItem* grid = AddButton(FStyled, L"Grid", kabpRight);
    TkaNCButtonItem* list = AddButton(FStyled, L"List", kabpRight);
    for (TkaNCButtonItem* b : {list, grid}) b->SetGroupIndex(1);
    list->SetDown(true);
    for (const wchar_t* caption : {L"Home", L"Insert", L"Review"}) FStyled->Tabs()->Add()->SetCaption(caption);
    FStyled->SetTabIndex(0);
  }

  TSheetIcon FSmallIcon, FBigIcon;
  TCustomForm* FForm = nullptr;
  TkaStyledForm* FStyled = nullptr;
  TPopupMenu* FShareMenu = nullptr;
  TkaNCButtonItem* FShare = nullptr;
};

// ---- Shooting -----------------------------------------------------------------------------

void PumpFor(DWORD Ms) {
  const DWORD start = ::GetTickCount();
  while (::GetTickCount() - start < Ms) {
    Application->ProcessMessages();
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

void Settle(HWND Wnd) {
  Application->ProcessMessages();
  ::RedrawWindow(Wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
  PumpFor(150);
  ::GdiFlush();
}

TRect WindowRect(HWND Wnd) {
  RECT r{};
  ::GetWindowRect(Wnd, &r);
  return r;
}

// What the screen shows in the form's rectangle, onto C at (X, Y). Where the window's region
// leaves the rectangle (the style's rounded caption corners) the sheet's paper shows, not
// whatever was on the screen behind.
void CaptureForm(HWND Wnd, TCanvas* C, int X, int Y) {
  const TRect r = WindowRect(Wnd);
  {
    TWindowDC screen(nullptr);
    ::BitBlt(C->Handle(), X, Y, r.Width(), r.Height(), screen.Get(), r.Left, r.Top, SRCCOPY);
  }
  TRgnHandle region(::CreateRectRgn(0, 0, 0, 0));
  if (::GetWindowRgn(Wnd, region.Get()) == ERROR) return;
  TRgnHandle outside(::CreateRectRgn(0, 0, r.Width(), r.Height()));
  ::CombineRgn(outside.Get(), outside.Get(), region.Get(), RGN_DIFF);
  ::OffsetRgn(outside.Get(), X, Y);
  TBrushHandle paper(::CreateSolidBrush(ColorToRGB(SheetPaper())));
  ::FillRgn(C->Handle(), outside.Get(), paper.Get());
}

// The form's close button, in window coordinates, found by asking the window's
// hit test (the hook's under a custom style, the system's otherwise); empty: none found.
TRect CloseButtonRect(HWND Wnd) {
  const TRect r = WindowRect(Wnd);
  TRect found;
  for (int y = 0; y < 48; y += 2)
    for (int x = r.Width() - 160; x < r.Width(); x += 2)
      if (::SendMessageW(Wnd, WM_NCHITTEST, 0, MAKELPARAM(r.Left + x, r.Top + y)) == HTCLOSE)
        found = UnionRect(found, TRect(x, y, x + 1, y + 1));
  return found;
}

// The pointer is put at P (window coordinates) and the window told so, as a real move over
// its non-client area would; Code is the hit code there.
void PointerAt(HWND Wnd, TPoint P, int Code) {
  const TRect r = WindowRect(Wnd);
  ::SetCursorPos(r.Left + P.X, r.Top + P.Y);
  ::SendMessageW(Wnd, WM_NCMOUSEMOVE, Code, MAKELPARAM(r.Left + P.X, r.Top + P.Y));
}

// ---- The open menu --------------------------------------------------------------------------

// The menu loop runs the thread's timers: that is how the shot gets taken while a menu is
// open. A look after the menu has come on screen moves its selection to the first item, a
// later one (the item repainted) takes the picture and ends the menu.
struct TMenuShot {
  std::function<void()> Take;
  int Looks = 0, Waits = 0;
  bool Taken = false;
};
TMenuShot* gMenuShot = nullptr;

BOOL CALLBACK FindVisibleMenu(HWND W, LPARAM P) {
  wchar_t name[16] = {};
  ::GetClassNameW(W, name, 16);
  if (String(name) != L"#32768" || !::IsWindowVisible(W)) return TRUE;
  *reinterpret_cast<HWND*>(P) = W;
  return FALSE;
}

void CALLBACK MenuShotTick(HWND, UINT, UINT_PTR, DWORD) {
  TMenuShot* shot = gMenuShot;
  if (shot == nullptr || shot->Taken) return;
  HWND menu = nullptr;
  ::EnumThreadWindows(::GetCurrentThreadId(), FindVisibleMenu, reinterpret_cast<LPARAM>(&menu));
  if (menu == nullptr) {
    // A menu that never shows up must not hold the sheet.
    if (++shot->Waits > 100) ::EndMenu();
    return;
  }
  ++shot->Looks;
  if (shot->Looks == 2) ::PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
  if (shot->Looks < 4) return;
  shot->Take();
  shot->Taken = true;
  ::EndMenu();
}

// Opens the drop-down button's menu the way a press on it does (through the window's
// non-client messages), or, where nothing lays the button out, the same menu under the
// caption; Take runs while the menu is on screen.
bool ShootWithMenuOpen(TStyledFrameForm& Form, const std::function<void()>& Take) {
  TMenuShot shot{Take};
  gMenuShot = &shot;
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 60, MenuShotTick);
  const HWND h = Form.Handle();
  const TRect button = Form.ShareButtonRect();
  if (!button.IsEmpty()) {
    // The hook answers HTCAPTION over caption items.
    const TPoint p(button.Left + button.Width() / 2, button.Top + button.Height() / 2);
    PointerAt(h, p, HTCAPTION);
    const TRect r = WindowRect(h);
    ::SendMessageW(h, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(r.Left + p.X, r.Top + p.Y));
  } else {
    POINT origin{8, 8};
    ::ClientToScreen(h, &origin);
    Form.ShareMenu()->Popup(origin.x, origin.y);
  }
  ::KillTimer(nullptr, timer);
  gMenuShot = nullptr;
  return shot.Taken;
}

}  // namespace

void PaintStyledFormSheet(TCanvas* C) {
  const int w = kStyledFormShotWidth, h = kStyledFormShotHeight;
  auto at = [&](int Index) { return TPoint(10 + (Index % 2) * (w + 20), 34 + (Index / 2) * (18 + h + 16)); };
  // Under the system style the frame is the system's: it has no menu bar and no caption
  // items, and the menu is opened by code where the button would be.
  const bool styled = TStyleManager::IsCustomStyleActive();
  const wchar_t* const labels[2][4] = {
      {L"Active (the system's frame: no menu bar, caption buttons or tabs)", L"Inactive",
       L"Pointer over the close button", L"The drop-down button's menu, opened under the caption"},
      {L"Active", L"Inactive", L"Pointer over the close button", L"Drop-down caption button with its menu open"}};
  for (int i = 0; i < 4; ++i) SheetLabel(C, at(i).X, at(i).Y, labels[styled][i]);

  TStyledFrameForm form;
  form.Show();
  const HWND wnd = form.Handle();
  ::SetCursorPos(0, 0);
  Settle(wnd);
  ::SendMessageW(wnd, WM_NCACTIVATE, TRUE, 0);
  Settle(wnd);
  CaptureForm(wnd, C, at(0).X, at(0).Y + 18);

  ::SendMessageW(wnd, WM_NCACTIVATE, FALSE, 0);
  Settle(wnd);
  CaptureForm(wnd, C, at(1).X, at(1).Y + 18);

  ::SendMessageW(wnd, WM_NCACTIVATE, TRUE, 0);
  Settle(wnd);
  const TRect close = CloseButtonRect(wnd);
  if (close.IsEmpty()) std::fputs("ka_refsheets: the form shows no close button\n", stderr);
  PointerAt(wnd, TPoint(close.Left + close.Width() / 2, close.Top + close.Height() / 2), HTCLOSE);
  // What the window paints reaches the screen once its messages are pumped.
  PumpFor(150);
  CaptureForm(wnd, C, at(2).X, at(2).Y + 18);
  ::SetCursorPos(0, 0);
  ::SendMessageW(wnd, WM_NCMOUSELEAVE, 0, 0);
  Settle(wnd);

  if (!ShootWithMenuOpen(form, [&] { CaptureForm(wnd, C, at(3).X, at(3).Y + 18); }))
    std::fputs("ka_refsheets: the caption button's menu did not show\n", stderr);
  ::SetCursorPos(0, 0);
}
