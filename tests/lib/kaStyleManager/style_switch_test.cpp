// The style manager's hooks under a custom style (the tooltip hooked, coloured and painted by
// the style, taken off again with the system style), and switching styles at run time on a
// live window holding every kind of control: no GDI handle, window or object left behind over
// 200 switches, and every control repainted after each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Forms.h"
#include "framework/MainMenu.h"
#include "framework/Menus.h"
#include "lib/kaAdvancedControls/kaAdvancedControls.h"
#include "lib/kaAdvancedControls/kaScrollBar.h"
#include "lib/kaControls/kaButton.h"
#include "lib/kaControls/kaCheckBox.h"
#include "lib/kaControls/kaGalleryMenu.h"
#include "lib/kaControls/kaLabel.h"
#include "lib/kaControls/kaPanel.h"
#include "lib/kaControls/kaScrollBox.h"
#include "lib/kaGPControls/GPGlyphButton.h"
#include "lib/kaGPControls/GPGlyphContainerButton.h"
#include "lib/kaGPControls/GPLabel.h"
#include "lib/kaGPControls/GPPanel.h"
#include "lib/kaGPControls/GPSizeBox.h"
#include "lib/kaGPControls/GPToggleSwitch.h"
#include "lib/kaGPPagers/kaGPPagers.h"
#include "lib/kaHint/kaHint.h"
#include "lib/kaLottie/SkAnimatedImage.h"
#include "lib/kaModernControls/kaPageViewer.h"
#include "lib/kaStyleManager/kaStyleManager.h"
#include "lib/kaStyleManager/kaSysStyleHooks.h"
#include "lib/kaStyledForm/kaStyledForm.h"
#include "tests/support/Handles.h"
#include "tests/support/PixelChecks.h"
#include "tests/support/StyleScope.h"
#include "tests/support/TestControls.h"

namespace {

struct TTip {
  HWND Owner = nullptr, Tip = nullptr;
  TTip() {
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&icc);
    Owner = ::CreateWindowExW(0, L"Static", L"", WS_POPUP, 50, 50, 200, 100, nullptr, nullptr, nullptr, nullptr);
    Tip = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, 60, 60, 160, 40, Owner,
                            nullptr, nullptr, nullptr);
  }
  ~TTip() {
    ::DestroyWindow(Tip);
    ::DestroyWindow(Owner);
  }
};

TEST(StyleManagerUnderCustomStyles, TooltipsAreHookedAndColouredByTheStyleAndLetGoAfter) {
  TTip before;
  for (const wchar_t* name : kKarvoStyles) {
    SCOPED_TRACE(ToUtf8(name));
    TStyleScope scope(name);
    TTip made;
    for (HWND tip : {before.Tip, made.Tip})
      EXPECT_NE(dynamic_cast<TkaSysTooltipsStyleHook*>(TStyleManager::Engine().AttachedHook(tip)), nullptr);
    const TStyleFace& face = TStyleScope::Style().ToolTip;
    const TkaTooltipColors colors = TooltipColors();
    EXPECT_EQ(colors.Frame, face.Border.Normal);
    EXPECT_EQ(colors.GradientTop, face.Fill.Normal);
    EXPECT_EQ(colors.Text, face.Text.Normal);
    // The hook paints the face itself.
    TMessage paint{WM_PAINT, 0, 0, 0};
    EXPECT_TRUE(static_cast<TkaSysStyleHook*>(TStyleManager::Engine().AttachedHook(made.Tip))->HandleMessage(paint));
  }
  EXPECT_EQ(TStyleManager::Engine().AttachedHook(before.Tip), nullptr);
  EXPECT_EQ(TooltipColors().Frame, MakeColor(0x00767676));
}

// A tooltip showing one tracked tool with a text, where nothing else lies over it.
struct TShownTip : TTip {
  explicit TShownTip(const wchar_t* Text) {
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_TRACK | TTF_ABSOLUTE;
    tool.hwnd = Owner;
    tool.uId = 1;
    tool.lpszText = const_cast<wchar_t*>(Text);
    ::SendMessageW(Tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    ::SendMessageW(Tip, TTM_TRACKPOSITION, 0, MAKELPARAM(700, 500));
    ::SendMessageW(Tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
    PumpPending();
  }
  // The client area as it is on screen after a repaint, and as the tooltip's own painting
  // prints it.
  void Shoot(TBitmap& Screen, TBitmap& Printed) {
    ::RedrawWindow(Tip, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    RECT client{};
    ::GetClientRect(Tip, &client);
    for (TBitmap* b : {&Screen, &Printed}) {
      b->SetPixelFormat(pf24bit);
      b->SetSize(client.right, client.bottom);
    }
    HDC dc = ::GetDC(Tip);
    ::BitBlt(Screen.Canvas()->Handle(), 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
    ::ReleaseDC(Tip, dc);
    Printed.Canvas()->Brush()->SetColor(clFuchsia);
    Printed.Canvas()->FillRect(TRect(0, 0, client.right, client.bottom));
    ::SendMessageW(Tip, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(Printed.Canvas()->Handle()),
                   PRF_CLIENT | PRF_ERASEBKGND);
  }
};

int PixelsNear(TBitmap& B, TColor Color, int Tolerance) {
  int n = 0;
  for (int y = 0; y < B.Height(); ++y)
    for (int x = 0; x < B.Width(); ++x) n += NearColor(B.Canvas()->Pixel(x, y), Color, Tolerance) ? 1 : 0;
  return n;
}

int PixelsDiffering(TBitmap& A, TBitmap& B) {
  int n = 0;
  for (int y = 0; y < A.Height(); ++y)
    for (int x = 0; x < A.Width(); ++x) n += A.Canvas()->Pixel(x, y) != B.Canvas()->Pixel(x, y) ? 1 : 0;
  return n;
}

TEST(StyleManagerUnderCustomStyles, ALiveTooltipShowsTheStyleFaceAndTheSystemStyleLeavesItToThePlatform) {
  TShownTip tip(L"Wide tooltip text");
  ASSERT_TRUE(::IsWindowVisible(tip.Tip));
  TBitmap screen, printed;
  for (const wchar_t* name : kKarvoStyles) {
    SCOPED_TRACE(ToUtf8(name));
    TStyleScope scope(name);
    tip.Shoot(screen, printed);
    ASSERT_GT(screen.Width(), 20);
    ASSERT_GT(screen.Height(), 6);
    const TStyleFace& face = TStyleScope::Style().ToolTip;
    const int w = screen.Width(), h = screen.Height();
    for (TPoint p : {TPoint(0, h / 2), TPoint(w - 1, h / 2), TPoint(w / 2, 0), TPoint(w / 2, h - 1)})
      EXPECT_TRUE(NearColor(PixelAt(&screen, p.X, p.Y), face.Border.Normal, 0)) << "frame at " << p.X << ", " << p.Y;
    for (TPoint p : {TPoint(1, 1), TPoint(w - 2, 1), TPoint(1, h - 2), TPoint(w - 2, h - 2)})
      EXPECT_TRUE(NearColor(PixelAt(&screen, p.X, p.Y), face.Fill.Normal, 0)) << "background at " << p.X << ", " << p.Y;
    EXPECT_GT(PixelsNear(screen, face.Text.Normal, 16), 10) << "the text";
    EXPECT_GT(PixelsDiffering(screen, printed), 0) << "the tooltip's own painting is not what shows";
  }
  tip.Shoot(screen, printed);
  EXPECT_EQ(PixelsDiffering(screen, printed), 0) << "the platform painted it";
}

// USER objects of the process (windows, menus, cursors ...). Wine does not implement
// GetGuiResources; there its handles' low words alone find live windows and menus, so those
// are probed instead (the styles submenu of the styled form is a menu made per window).
int UserObjectCount() {
  ::SetLastError(0);
  DWORD n = ::GetGuiResources(::GetCurrentProcess(), GR_USEROBJECTS);
  if (n != 0 || ::GetLastError() != ERROR_CALL_NOT_IMPLEMENTED) return static_cast<int>(n);
  int count = 0;
  for (ULONG_PTR i = 1; i < 0x10000; ++i)
    if (::IsWindow(reinterpret_cast<HWND>(i)) || ::IsMenu(reinterpret_cast<HMENU>(i))) ++count;
  return count;
}

// A form with one control of every kind the library has, each counting the paint messages
// its window handles (whatever path its own painting takes from there).
template <class T>
class TCounted : public T {
 public:
  explicit TCounted(TComponent* AOwner) : T(AOwner) {}
  int Paints = 0;

 protected:
  void WndProc(TMessage& Message) override {
    if (Message.Msg == WM_PAINT) ++Paints;
    T::WndProc(Message);
  }
};

// A Lottie document of one still red square.
std::vector<uint8_t> StillDocument() {
  const std::string still = R"("r":{"a":0,"k":0},"o":{"a":0,"k":100})";
  const std::string json =
      R"({"v":"5.12.2","fr":30,"ip":0,"op":30,"w":20,"h":20,"layers":[{"ty":4,"ind":1,"ip":0,"op":30,"st":0,)"
      R"("ks":{"p":{"a":0,"k":[0,0,0]},"a":{"a":0,"k":[0,0,0]},"s":{"a":0,"k":[100,100,100]},)" +
      still +
      R"(},"shapes":[{"ty":"gr","it":[{"ty":"rc","d":1,"p":{"a":0,"k":[10,10]},"s":{"a":0,"k":[10,10]},)"
      R"("r":{"a":0,"k":0}},{"ty":"fl","c":{"a":0,"k":[1,0,0,1]},"o":{"a":0,"k":100},"r":1},)"
      R"({"ty":"tr","p":{"a":0,"k":[0,0]},"a":{"a":0,"k":[0,0]},"s":{"a":0,"k":[100,100]},)" +
      still + "}]}]}]}";
  return std::vector<uint8_t>(json.begin(), json.end());
}

TMenuItem* AddMenuItem(TComponent* Owner, TMenuItem* Parent, const String& Caption) {
  auto* item = new TMenuItem(Owner);
  item->SetCaption(Caption);
  Parent->Add(item);
  return item;
}

struct TEveryControlForm {
  TCustomForm* Form = TCustomForm::CreateNew(nullptr);
  std::vector<std::function<int()>> PaintCounts;
  std::vector<String> Names;
  TTip Tip;
  TkaHint* Hint = nullptr;

  template <class T>
  T* Add(TWinControl* Parent, int X, int Y, int W, int H) {
    auto* c = new TCounted<T>(Form);
    c->SetBounds(X, Y, W, H);
    c->SetParent(Parent);
    c->SetCaption(L"Text");
    PaintCounts.push_back([c] { return c->Paints; });
    Names.push_back(c->ClassName());
    return c;
  }

  TEveryControlForm() {
    Form->SetBounds(40, 40, 960, 420);
    auto* styled = Construct<TkaStyledForm>(Form);
    styled->SetShowStylesMenu(true);
    // The frame's own parts under a custom style: caption buttons (one dropping down a menu),
    // caption tabs, the hint they show through, and a painted menu bar.
    auto* captionMenu = new TPopupMenu(Form);
    AddMenuItem(Form, captionMenu->Items(), L"Entry");
    TkaNCButtonItem* button = styled->Buttons()->Add();
    button->SetCaption(L"Button");
    button->SetHint(L"Caption button");
    TkaNCButtonItem* dropping = styled->Buttons()->Add();
    dropping->SetCaption(L"Menu");
    dropping->SetPopupMenu(captionMenu);
    dropping->SetSplitButton(true);
    dropping->SetPosition(kabpRight);
    styled->Tabs()->Add()->SetCaption(L"One");
    styled->Tabs()->Add()->SetCaption(L"Two");
    Hint = new TkaHint(Form);
    styled->SetHintComponent(Hint);
    auto* mainMenu = new TMainMenu(Form);
    AddMenuItem(Form, AddMenuItem(Form, mainMenu->Items(), L"&File"), L"&Open");
    AddMenuItem(Form, mainMenu->Items(), L"&Help");
    auto* panel = Add<TkaPanel>(Form, 0, 0, 320, 420);
    Add<TkaLabel>(panel, 10, 10, 100, 24);
    Add<TkaButton>(panel, 10, 40, 120, 32);
    Add<TkaCheckBox>(panel, 10, 80, 140, 24)->SetChecked(true);
    auto* box = Add<TkaScrollBox>(panel, 10, 110, 200, 120);
    Add<TkaButton>(box, 10, 10, 100, 30);
    Add<TkaAdvancedListBox>(panel, 10, 240, 200, 100)->Add(L"Item");
    Add<TkaAdvancedComboBox>(panel, 10, 350, 200, 30)->Add(L"Item");
    auto* gp = Add<TkaGPPanel>(Form, 320, 0, 320, 420);
    Add<TkaGPLabel>(gp, 10, 10, 120, 24);
    Add<TkaGPGlyphButton>(gp, 10, 40, 60, 40);
    Add<TkaGPGlyphContainerButton>(gp, 80, 40, 100, 40);
    Add<TkaGPToggleSwitch>(gp, 10, 100, 120, 30)->SetState(kaswOn);
    auto* third = Add<TkaPanel>(Form, 640, 0, 320, 420);
    Add<TkaPageViewer>(third, 10, 10, 200, 100)->CreatePage();
    auto* pager = Add<TkaGPPageControl>(third, 10, 120, 300, 120);
    pager->Tabs()->Add()->SetCaption(L"Tab 1");
    pager->Tabs()->Add()->SetCaption(L"Tab 2");
    auto* image = Add<TSkAnimatedImage>(third, 220, 10, 40, 40);
    // Held still: the switches, not a playback, are what this form is about.
    image->Animation()->SetEnabled(false);
    image->SetData(StillDocument());
    Add<TkaScrollBar>(third, 10, 250, 200, 17);
    auto* gallery = new TkaGalleryMenu(Form);
    gallery->Items()->Add()->SetCaption(L"Item");
    Add<TkaButton>(third, 10, 280, 120, 32)->SetGalleryMenu(gallery);
    Add<TkaGPSizeBox>(third, 290, 280, 20, 20);
    Form->Show();
    ::ShowWindow(Tip.Tip, SW_SHOWNOACTIVATE);
    Hint->ActivateHint(TPoint(60, 500), L"A hint shown until hidden");
    PumpPending();
  }
  ~TEveryControlForm() {
    Form->Free();
    PumpPending();
  }
  bool AllPaintedSince(const std::vector<int>& Before) {
    for (size_t i = 0; i < PaintCounts.size(); ++i)
      if (PaintCounts[i]() <= Before[i]) return false;
    return true;
  }
  // The classes of the controls not repainted since Before, for the failure message.
  std::string Unpainted(const std::vector<int>& Before) {
    std::string names;
    for (size_t i = 0; i < PaintCounts.size(); ++i)
      if (PaintCounts[i]() <= Before[i]) names += " " + ToUtf8(Names[i]);
    return names;
  }
  std::vector<int> Paints() {
    std::vector<int> v;
    for (auto& f : PaintCounts) v.push_back(f());
    return v;
  }
};

TEST(StyleManagerUnderCustomStyles, TwoHundredSwitchesOnALiveWindowLeaveNothingBehindAndRepaintAll) {
  TEveryControlForm scene;
  ASSERT_TRUE(scene.Hint->IsVisible()) << "the hint is live through the switches";
  const wchar_t* const cycle[] = {L"Karvo Dark", L"Karvo Light", L"Windows", L"Karvo Light"};
  // One round first: caches that live as long as the controls (glow bitmaps, masks) are made.
  for (const wchar_t* name : cycle) TStyleManager::SetStyle(name);
  TStyleManager::SetStyle(L"Windows");
  PumpPending();
  const int gdi = GdiObjectCount(), user = UserObjectCount(), windows = ThreadWindowCount();
  const int alive = TObject::AliveCount();
  ASSERT_GT(user, 0);
  for (int i = 0; i < 200; ++i) {
    const std::vector<int> before = scene.Paints();
    TStyleManager::SetStyle(cycle[i % 4]);
    ASSERT_TRUE(PumpUntil([&] { return scene.AllPaintedSince(before); }, 3000))
        << "switch " << i << ", not repainted:" << scene.Unpainted(before);
  }
  TStyleManager::SetStyle(L"Windows");
  PumpPending();
  EXPECT_EQ(GdiObjectCount(), gdi);
  EXPECT_EQ(UserObjectCount(), user);
  EXPECT_EQ(ThreadWindowCount(), windows);
  EXPECT_EQ(TObject::AliveCount(), alive);
}

}  // namespace
