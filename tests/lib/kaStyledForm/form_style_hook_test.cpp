// The form style hook under the custom styles: the frame sizes it gives the window, its hit
// codes over every part of the frame at two scales, the caption and frame it paints, the
// system buttons it tracks and performs, the region that follows the frame, its passivity
// where the style does not paint the border, the styled form's caption items, wallpapers,
// icon and help button on a real frame, and the painted main menu bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/MainMenu.h"
#include "framework/Menus.h"
#include "lib/kaDrawUtils/CompositionTesting.h"
#include "lib/kaImageCollection/kaImageCollection.h"
#include "lib/kaStyledForm/FormStyleHook.h"
#include "lib/kaStyledForm/MainMenuBarStyleHook.h"
#include "lib/kaStyledForm/kaStyledForm.h"
#include "tests/support/PixelChecks.h"
#include "tests/support/PointerScope.h"
#include "tests/support/StyleScope.h"
#include "tests/support/TestControls.h"

namespace {

// Gives the window's rectangle in screen coordinates, frame included; if the call fails the
// rectangle stays all zeros.
TRect WindowRectOf(HWND H) {
  RECT r{};
  ::GetWindowRect(H, &r);
  return r;
}

// A framed form with a styled form on it, shown.
struct THookScene {
  // The form has no owner, so only the scene's destructor frees it.
  TCustomForm* Form = TCustomForm::CreateNew(nullptr);
  TkaStyledForm* Styled = nullptr;
  // With WithStyledForm false, Styled stays null, and every member that reaches through it must
  // then go unused. The form stays hidden until Show is called.
  explicit THookScene(TFormBorderStyle Border = bsSizeable, bool WithStyledForm = true) {
    if (WithStyledForm) Styled = Construct<TkaStyledForm>(Form);
    Form->SetBorderStyle(Border);
    Form->SetBounds(100, 100, 400, 300);
    Form->SetCaption(L"Hook");
  }
  ~THookScene() {
    // Freeing the form comes first; the pump then delivers whatever messages the teardown posted,
    // before the next test builds its own windows.
    Form->Free();
    PumpPending();
  }
  void Show() {
    // The pump lets the first show settle, and the synchronous WM_NCPAINT then paints the frame,
    // so pixel reads right after Show see the styled frame.
    Form->Show();
    PumpPending();
    PaintNC();
  }
  HWND H() { return Form->Handle(); }
  // Null means either no hook is attached or the attached one is of another kind; tests use null
  // to tell that no custom style is at work.
  TkaFormStyleHook* Hook() { return dynamic_cast<TkaFormStyleHook*>(TStyleManager::Engine().AttachedHook(H())); }
  // A wParam of 1 asks for the whole frame to be repainted rather than one region of it.
  void PaintNC() { ::SendMessageW(H(), WM_NCPAINT, 1, 0); }
  TRect Window() { return WindowRectOf(H()); }
  // Non-client messages carry screen coordinates packed into an LPARAM. With the window at (100,
  // 100), the window point (5, 10) becomes (105, 110).
  LPARAM ScreenAt(TPoint P) {
    const TRect w = Window();
    return MAKELPARAM(w.Left + P.X, w.Top + P.Y);
  }
  // The answer comes straight back from the window procedure, so the hook's hit test runs
  // synchronously here.
  int Hit(TPoint P) { return static_cast<int>(::SendMessageW(H(), WM_NCHITTEST, 0, ScreenAt(P))); }
  TColor Pixel(TPoint P) {
    // A window DC puts (0, 0) at the frame's top-left corner, so P is in window coordinates like
    // every rect the hook hands out.
    HDC dc = ::GetWindowDC(H());
    const COLORREF c = ::GetPixel(dc, P.X, P.Y);
    ::ReleaseDC(H(), dc);
    return static_cast<TColor>(c);
  }
  // The whole window as painted, for reading many pixels.
  void Snapshot(TBitmap& B) {
    // The bitmap matches the whole window and is copied in one blit, so later pixel counts read
    // memory instead of calling GetPixel once per pixel.
    const TRect w = Window();
    B.SetPixelFormat(pf24bit);
    B.SetSize(w.Width(), w.Height());
    HDC dc = ::GetWindowDC(H());
    ::BitBlt(B.Canvas()->Handle(), 0, 0, w.Width(), w.Height(), dc, 0, 0, SRCCOPY);
    ::ReleaseDC(H(), dc);
  }
  // The pointer moves over P, is pressed and released there (hit code Code).
  void Move(TPoint P, int Code) { ::SendMessageW(H(), WM_NCMOUSEMOVE, Code, ScreenAt(P)); }
  // Down and Up pass Code as the hit code, as the system would after its own hit test, so the hook
  // acts on the code the test chooses.
  void Down(TPoint P, int Code) { ::SendMessageW(H(), WM_NCLBUTTONDOWN, Code, ScreenAt(P)); }
  void Up(TPoint P, int Code) { ::SendMessageW(H(), WM_NCLBUTTONUP, Code, ScreenAt(P)); }
  // The move comes first so the hook sees the button as hot before the press. The pump lets any
  // posted system command, such as maximise or close, take effect before the caller checks.
  void Click(const TRect& R, int Code) {
    const TPoint c = Centre(R);
    Move(c, Code);
    Down(c, Code);
    Up(c, Code);
    PumpPending();
  }
  // Halves are integer, so TRect(10, 0, 41, 30) gives (25, 15).
  static TPoint Centre(const TRect& R) { return TPoint(R.Left + R.Width() / 2, R.Top + R.Height() / 2); }
  // Brings the form to a DPI as a move to another monitor would.
  void ChangeDpi(int Ppi) {
    // The current rect is passed as the suggested one, so only the DPI changes and the window
    // keeps its place and size. The new DPI goes in both words of wParam.
    RECT r = Window();
    Form->Perform(WM_DPICHANGED, MAKEWPARAM(Ppi, Ppi), reinterpret_cast<LPARAM>(&r));
    ::SetWindowPos(H(), nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    // SWP_FRAMECHANGED makes the frame be computed again at the new scale, and the repaint brings
    // the pixels up to date.
    PaintNC();
  }
};

// Pixels of B inside R that are not Color.
int InkIn(TBitmap& B, const TRect& R, TColor Color) {
  // Colours are compared with a tolerance of zero. R's Right and Bottom are exclusive, and R must
  // lie inside B.
  int n = 0;
  for (int y = R.Top; y < R.Bottom; ++y)
    for (int x = R.Left; x < R.Right; ++x) n += !NearColor(B.Canvas()->Pixel(x, y), Color, 0);
  return n;
}

// Edges count as inside, so a rect is inside itself.
bool Inside(const TRect& Outer, const TRect& Inner) {
  return Inner.Left >= Outer.Left && Inner.Top >= Outer.Top && Inner.Right <= Outer.Right &&
         Inner.Bottom <= Outer.Bottom;
}

// A popup menu that records where it was asked to pop up instead of tracking.
class TRecordingPopupMenu : public TPopupMenu {
 public:
  using TPopupMenu::TPopupMenu;
  // Popup screen points, in call order.
  std::vector<TPoint> Popups;
  // No tracking loop runs, so a press that opens the menu returns at once instead of waiting for a
  // choice.
  void Popup(int X, int Y) override { Popups.emplace_back(X, Y); }
};

// Each TEST_P on this fixture runs once for every parameter the instantiation below supplies.
class FormStyleHook : public TKarvoStyleTest {};
KA_INSTANTIATE_KARVO_STYLES(FormStyleHook);

TEST_P(FormStyleHook, FrameSizesGiveTheClientAreaAndTheCaptionIsEmulated) {
  // The scene uses the defaults: a sizeable frame with a styled form.
  THookScene s;
  s.Show();
  TkaFormStyleHook* hook = s.Hook();
  ASSERT_NE(hook, nullptr);
  ASSERT_TRUE(hook->HasStyledBorder());
  const TStyleDescription& style = TStyleScope::Style();
  const TRect m = hook->GetBorderSize();
  // At 96 DPI the side and bottom borders are the style's frame width, and the top border is its
  // caption height.
  EXPECT_EQ(m, TRect(style.FrameWidth, style.CaptionHeight, style.FrameWidth, style.FrameWidth));

  const TRect w = s.Window();
  RECT client{};
  ::GetClientRect(s.H(), &client);
  POINT origin{0, 0};
  ::ClientToScreen(s.H(), &origin);
  // The client area is what the borders leave. A 400-pixel window with a frame width of 4 would
  // have a client width of 392.
  EXPECT_EQ(client.right, w.Width() - m.Left - m.Right);
  EXPECT_EQ(client.bottom, w.Height() - m.Top - m.Bottom);
  EXPECT_EQ(origin.x - w.Left, m.Left);
  EXPECT_EQ(origin.y - w.Top, m.Top);

  // Without the system's themed frame, the default handling would draw its own caption.
  const bool emulated = !TStyleManager::SystemStyle()->Enabled();
  // Caption emulation and a cleared WS_CAPTION go together: both hold exactly when the system
  // style is not enabled.
  EXPECT_EQ(hook->CaptionEmulation(), emulated);
  EXPECT_EQ((::GetWindowLongW(s.H(), GWL_STYLE) & WS_CAPTION) == 0, emulated);
}

TEST_P(FormStyleHook, HitCodesCoverEveryPartOfTheFrameAtTwoScales) {
  THookScene s;
  s.Show();
  for (int ppi : {96, 144}) {
    SCOPED_TRACE(ppi);
    // The first pass measures at the DPI the form was shown at; the assertion on ScaleFactor pins
    // that to 96. Later passes rescale the same form.
    if (ppi != 96) s.ChangeDpi(ppi);
    TkaFormStyleHook* hook = s.Hook();
    ASSERT_NE(hook, nullptr);
    // 1.0 for 96 and 1.5 for 144.
    const double scale = ppi / 96.0;
    ASSERT_DOUBLE_EQ(s.Styled->ScaleFactor(), scale);
    const TStyleDescription& style = TStyleScope::Style();
    const TRect m = hook->GetBorderSize();
    // A caption height of 30 would become 45 at 144.
    ASSERT_EQ(m.Top, Round(style.CaptionHeight * scale));
    const TRect w = s.Window();
    const int W = w.Width(), H = w.Height(), cap = m.Top;
    // The system buttons are scaled from their right edges, close first.
    const int bw = ::MulDiv(style.CaptionButtonWidth, ppi, 96);
    EXPECT_EQ(hook->CloseButtonRect(), TRect(W - bw, 0, W, cap));
    EXPECT_EQ(hook->MaxButtonRect(), TRect(W - 2 * bw, 0, W - bw, cap));
    EXPECT_EQ(hook->MinButtonRect(), TRect(W - 3 * bw, 0, W - 2 * bw, cap));

    // Points are in window coordinates. A point lying in both a corner and a button zone shows
    // which answer takes precedence.
    const struct {
      TPoint P;
      int Code;
    } cases[] = {
        {{1, 1}, HTTOPLEFT},
        // The style's close button reaches the window's top-right corner.
        {{W - 2, 1}, HTCLOSE},
        {{W - 2, cap + 2}, HTRIGHT},
        {{1, H - 2}, HTBOTTOMLEFT},
        {{W - 2, H - 2}, HTBOTTOMRIGHT},
        {{1, H / 2}, HTLEFT},
        {{W - 2, H / 2}, HTRIGHT},
        {{W / 3, H - 2}, HTBOTTOM},
        {{W / 3, 1}, HTTOP},
        {{W / 3, cap / 2}, HTCAPTION},
        {{W - bw / 2, cap / 2}, HTCLOSE},
        {{W - bw - bw / 2, cap / 2}, HTMAXBUTTON},
        {{W - 2 * bw - bw / 2, cap / 2}, HTMINBUTTON},
        {THookScene::Centre(hook->SysMenuButtonRect()), HTSYSMENU},
        {{W / 2, H / 2}, HTCLIENT},
    };
    // Each failure carries the point it was asked at.
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << "at " << c.P.X << ", " << c.P.Y);
      EXPECT_EQ(s.Hit(c.P), c.Code);
    }
    EXPECT_FALSE(hook->SysMenuButtonRect().IsEmpty()) << "the icon is shown";
  }
}

TEST_P(FormStyleHook, OnHitTestMayChangeTheAnswer) {
  THookScene s;
  s.Show();
  const int cap = s.Hook()->GetBorderSize().Top;
  TPoint seen;
  // The handler sees the hook's answer in Result and may overwrite it. This one turns only
  // HTCAPTION into HTCLIENT and leaves every other code alone.
  s.Styled->OnHitTest = [&](const TPoint& P, int& Result) {
    seen = P;
    if (Result == HTCAPTION) Result = HTCLIENT;
  };
  EXPECT_EQ(s.Hit(TPoint(120, cap / 2)), HTCLIENT);
  // The point handed to the handler is relative to the window, not to the screen.
  EXPECT_EQ(seen, TPoint(120, cap / 2)) << "in window coordinates";
}

TEST_P(FormStyleHook, CaptionAndFrameShowTheStyleColoursOfTheActiveState) {
  THookScene s;
  s.Show();
  const TStyleDescription& style = TStyleScope::Style();
  const int cap = s.Hook()->GetBorderSize().Top;
  const TRect w = s.Window();
  for (bool active : {true, false}) {
    SCOPED_TRACE(active);
    ::SendMessageW(s.H(), WM_NCACTIVATE, active, 0);
    EXPECT_EQ(s.Hook()->FormActive(), active);
    // The active state is read from entry 0 of each face's colour table, the inactive state from
    // entry 3.
    const int column = active ? 0 : 3;
    EXPECT_TRUE(NearColor(s.Pixel(TPoint(w.Width() / 2, cap / 2)), style.Caption.Fill.At(column), 0));
    // x = 2 lies inside the left frame and h - 2 inside the bottom one, so both frame edges are
    // sampled.
    EXPECT_TRUE(NearColor(s.Pixel(TPoint(2, w.Height() / 2)), style.Frame.Fill.At(column), 0));
    EXPECT_TRUE(NearColor(s.Pixel(TPoint(w.Width() / 2, w.Height() - 2)), style.Frame.Fill.At(column), 0));
  }
}

TEST_P(FormStyleHook, CaptionTextFollowsTheCaptionAlignment) {
  THookScene s;
  s.Show();
  ::SendMessageW(s.H(), WM_NCACTIVATE, TRUE, 0);
  const TColor fill = TStyleScope::Style().Caption.Fill.Normal;
  // Pixels other than the caption's own in a third of the free caption area.
  auto inked = [&](int Third) {
    // The caption rect is read again on each call, so the alignment change below is picked up
    // after the repaint.
    const TRect c = s.Hook()->CaptionRect();
    // Integer thirds: a 200-pixel caption gives columns of 66 starting at 0, 66 and 132, and the
    // last two pixels are never read. Four rows are skipped at the top and bottom.
    const int w = c.Width() / 3, x0 = c.Left + Third * w;
    int n = 0;
    for (int y = c.Top + 4; y < c.Bottom - 4; ++y)
      for (int x = x0; x < x0 + w; ++x) n += !NearColor(s.Pixel(TPoint(x, y)), fill, 0);
    return n;
  };
  // With the default alignment the text reaches into the first third and leaves the last third
  // empty; right justification reverses that.
  EXPECT_GT(inked(0), 0);
  EXPECT_EQ(inked(2), 0);
  s.Styled->SetCaptionAlignment(taRightJustify);
  s.PaintNC();
  EXPECT_EQ(inked(0), 0);
  EXPECT_GT(inked(2), 0);
}

TEST_P(FormStyleHook, SystemButtonsTurnHotAndPressedAndAReleaseElsewhereDoesNothing) {
  // The pointer scope stays alive for the whole test, covering every write to
  // testsupport::gPointer below.
  testsupport::TPointerScope pointer;
  THookScene s;
  s.Show();
  ::SendMessageW(s.H(), WM_NCACTIVATE, TRUE, 0);
  TkaFormStyleHook* hook = s.Hook();
  const TStyleDescription& style = TStyleScope::Style();
  const TRect close = hook->CloseButtonRect(), max = hook->MaxButtonRect();
  // Three pixels in from each button's top-left corner is inside its rect.
  const TPoint inClose(close.Left + 3, close.Top + 3), inMax(max.Left + 3, max.Top + 3);
  // The pointer is put at the screen point matching inClose before the first move message names
  // that point.
  testsupport::gPointer = TPoint(s.Window().Left + inClose.X, s.Window().Top + inClose.Y);

  s.Move(inClose, HTCLOSE);
  EXPECT_EQ(hook->HotButton(), HTCLOSE);
  EXPECT_TRUE(NearColor(s.Pixel(inClose), style.CloseButton.Fill.Hot, 0));
  s.Down(inClose, HTCLOSE);
  EXPECT_EQ(hook->PressedButton(), HTCLOSE);
  EXPECT_TRUE(NearColor(s.Pixel(inClose), style.CloseButton.Fill.Pressed, 0));

  // Moving onto another button while close is still pressed makes that button hot, and close falls
  // back to its normal face.
  s.Move(inMax, HTMAXBUTTON);
  EXPECT_EQ(hook->HotButton(), HTMAXBUTTON);
  // A normal button without a face of its own shows the caption.
  const TColor closeNormal = style.CloseButton.Fill.Normal != clNone ? style.CloseButton.Fill.Normal
                                                                      : style.Caption.Fill.Normal;
  EXPECT_TRUE(NearColor(s.Pixel(inClose), closeNormal, 0)) << "pressed shows only while hot";
  // Releasing over a different button from the pressed one ends the press and neither closes nor
  // maximises.
  s.Up(inMax, HTMAXBUTTON);
  PumpPending();
  EXPECT_EQ(hook->PressedButton(), 0);
  EXPECT_TRUE(::IsWindow(s.H()));
  EXPECT_FALSE(::IsZoomed(s.H())) << "released over another button than the pressed one";
  // The maximise button stays hot after the release because the pointer is still over it.
  EXPECT_TRUE(NearColor(s.Pixel(inMax), style.CaptionButton.Fill.Hot, 0));

  // Free caption space clears the hot button to 0.
  s.Move(TPoint(60, 10), HTCAPTION);
  EXPECT_EQ(hook->HotButton(), 0);
}

TEST_P(FormStyleHook, PaintedButtonsMaximiseRestoreAndMinimise) {
  testsupport::TPointerScope pointer;
  THookScene s;
  s.Show();
  TkaFormStyleHook* hook = s.Hook();
  const TRect normal = s.Window();

  // The rect is read from the current hook state, so this click lands on the button as the
  // restored frame lays it out.
  s.Click(hook->MaxButtonRect(), HTMAXBUTTON);
  ASSERT_TRUE(::IsZoomed(s.H()));
  s.PaintNC();
  // The caption moves down by the hidden frame; the buttons follow it.
  const TRect m = hook->GetBorderSize();
  // The maximised top border is larger than the caption height alone.
  EXPECT_GT(m.Top, TStyleScope::Style().CaptionHeight);
  EXPECT_FALSE(hook->MaxButtonRect().IsEmpty());
  // SM_CXSCREEN and SM_CYSCREEN describe the primary monitor, so visible is the part of the window
  // lying on it.
  const TRect visible = IntersectRect(s.Window(), TRect(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)));
  // Button rects are window-relative; adding the window's left edge gives the close button's right
  // edge on screen.
  EXPECT_LE(hook->CloseButtonRect().Right + s.Window().Left, visible.Right) << "the close button is on screen";

  // The maximise rect is read again after maximising, since the buttons moved down with the
  // caption.
  s.Click(hook->MaxButtonRect(), HTMAXBUTTON);
  EXPECT_FALSE(::IsZoomed(s.H())) << "the same button restores";
  EXPECT_EQ(s.Window(), normal);

  // Repainting first lays the buttons out for the restored frame before the minimise button is
  // looked up.
  s.PaintNC();
  s.Click(hook->MinButtonRect(), HTMINBUTTON);
  EXPECT_TRUE(::IsIconic(s.H()));
  ::ShowWindow(s.H(), SW_RESTORE);
  PumpPending();
  EXPECT_EQ(s.Window(), normal);
}

TEST_P(FormStyleHook, CloseButtonClosesTheForm) {
  testsupport::TPointerScope pointer;
  THookScene s;
  s.Show();
  bool closed = false;
  // caHide asks only for the window to be hidden, which the test then checks.
  s.Form->OnClose = [&](TObject*, TCloseAction& Action) {
    closed = true;
    Action = caHide;
  };
  s.Click(s.Hook()->CloseButtonRect(), HTCLOSE);
  EXPECT_TRUE(closed);
  EXPECT_FALSE(::IsWindowVisible(s.H()));
}

TEST_P(FormStyleHook, RegionRoundsTheCaptionAndCutsAMaximisedWindowToTheMonitor) {
  THookScene s;
  s.Show();
  const TRect w = s.Window();
  // The region object receives a copy of the window's region; GetWindowRgn returns ERROR when the
  // window has none.
  TRgnHandle region(::CreateRectRgn(0, 0, 0, 0));
  ASSERT_NE(::GetWindowRgn(s.H(), region.Get()), ERROR);
  // The corner pixel lies outside the region, while the middle of the top row lies inside it.
  EXPECT_FALSE(::PtInRegion(region.Get(), 0, 0)) << "rounded top corners";
  EXPECT_TRUE(::PtInRegion(region.Get(), w.Width() / 2, 0));
  EXPECT_TRUE(::PtInRegion(region.Get(), 0, w.Height() - 1)) << "square bottom corners";

  ::ShowWindow(s.H(), SW_MAXIMIZE);
  PumpPending();
  const TRect z = s.Window();
  MONITORINFO mi{sizeof(mi)};
  ::GetMonitorInfoW(::MonitorFromWindow(s.H(), MONITOR_DEFAULTTONEAREST), &mi);
  // After maximising, the region's box is the window clipped to the work area, expressed in window
  // coordinates. A window at (-8, -8, 1288, 1032) over a work area of (0, 0, 1280, 984) gives (8,
  // 8, 1288, 992).
  TRect expected = IntersectRect(z, mi.rcWork);
  expected.Offset(-z.Left, -z.Top);
  ASSERT_NE(::GetWindowRgn(s.H(), region.Get()), ERROR);
  RECT box{};
  ::GetRgnBox(region.Get(), &box);
  EXPECT_EQ(TRect(box), expected);
}

TEST(FormStyleHookRegion, MaximisedOverhangsUnder100PixelsAreCut) {
  const TRect screen(0, 0, 1280, 1024);
  const struct {
    const char* Name;
    // Cut holds one amount per side, in the Left, Top, Right and Bottom fields of the TRect.
    TRect Window, WA, MB, Cut;
  } cases[] = {
      {"frame hangs over every side", TRect(-8, -8, 1288, 1032), screen, screen, TRect(8, 8, 8, 8)},
      {"overhangs of 100 or more stay", TRect(-150, -100, 1430, 1124), screen, screen, TRect(0, 0, 0, 0)},
      {"taskbar at the bottom", TRect(-8, -8, 1288, 992), TRect(0, 0, 1280, 984), screen, TRect(8, 8, 8, 8)},
      {"taskbar at the top, window below it", TRect(-8, 32, 1288, 1032), TRect(0, 40, 1280, 1024), screen,
       TRect(8, 8, 8, 8)},
      {"taskbar at the top, window above the screen", TRect(-8, -8, 1288, 1032), TRect(0, 40, 1280, 1024), screen,
       TRect(8, 8, 8, 8)},
      {"inside the work area", TRect(0, 0, 1280, 1024), screen, screen, TRect(0, 0, 0, 0)},
  };
  // The two taskbar-at-the-top cases both expect a top cut of 8: 40 - 32 against the work area in
  // one, and 0 - (-8) against the monitor in the other.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(TkaFormStyleHook::MaximizedOverhang(c.Window, c.WA, c.MB), c.Cut);
  }
}

TEST_P(FormStyleHook, PassiveWithoutSeBorderOrForABorderlessDwmClientForm) {
  {
    SCOPED_TRACE("no seBorder");
    THookScene s;
    // Leaving seBorder out keeps the hook attached but hands the whole frame back to the system.
    s.Form->SetStyleElements(TStyleElements{seFont, seClient});
    s.Show();
    TkaFormStyleHook* hook = s.Hook();
    ASSERT_NE(hook, nullptr) << "attached, but passive";
    EXPECT_FALSE(hook->HasStyledBorder());
    EXPECT_FALSE(hook->CaptionEmulation());
    // WS_CAPTION stays set, so the system keeps drawing its own caption.
    EXPECT_NE(::GetWindowLongW(s.H(), GWL_STYLE) & WS_CAPTION, 0);
    const TRect w = s.Window();
    // The system's frame: the default procedure's non-client size and hit codes.
    RECT proposed = w;
    ::DefWindowProcW(s.H(), WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&proposed));
    RECT client{};
    ::GetClientRect(s.H(), &client);
    // The client size equals what the default procedure computes for the same window rect, so the
    // hook adds no border of its own.
    EXPECT_EQ(client.right, proposed.right - proposed.left);
    EXPECT_EQ(client.bottom, proposed.bottom - proposed.top);
    // Both hit answers are asked for at the same screen point and must match.
    for (TPoint p : {TPoint(1, 1), TPoint(w.Width() / 2, 10), TPoint(w.Width() - 10, 10)})
      EXPECT_EQ(s.Hit(p), ::DefWindowProcW(s.H(), WM_NCHITTEST, 0, s.ScreenAt(p)));
    TRgnHandle region(::CreateRectRgn(0, 0, 0, 0));
    // A passive hook sets no window region.
    EXPECT_EQ(::GetWindowRgn(s.H(), region.Get()), ERROR) << "no region";
  }
  {
    SCOPED_TRACE("DWM client form");
    // Asking for the sizeable frame shows that the DWM client shadow overrides it: the form comes
    // out borderless.
    THookScene s(bsSizeable);
    s.Styled->SetDWMClientShadow(true);
    s.Show();
    EXPECT_EQ(s.Form->BorderStyle(), bsNone);
    TkaFormStyleHook* hook = s.Hook();
    ASSERT_NE(hook, nullptr);
    EXPECT_FALSE(hook->HasStyledBorder());
    const TRect w = s.Window();
    EXPECT_EQ(s.Hit(TPoint(w.Width() / 2, 5)), ::DefWindowProcW(s.H(), WM_NCHITTEST, 0, s.ScreenAt(TPoint(w.Width() / 2, 5))));
    // Empty caption and button rects show that the hook lays out nothing to paint.
    EXPECT_TRUE(hook->CaptionRect().IsEmpty()) << "nothing painted";
    EXPECT_TRUE(hook->CloseButtonRect().IsEmpty());
  }
}

// A plain TEST runs outside the style fixture, so no custom style is active while it runs.
TEST(FormStyleHookSystemStyle, NoHookWithoutACustomStyle) {
  THookScene s;
  s.Show();
  EXPECT_EQ(s.Hook(), nullptr);
  EXPECT_NE(::GetWindowLongW(s.H(), GWL_STYLE) & WS_CAPTION, 0);
}

// ---- Caption items, wallpapers, icon and help button on the real frame -----------------------

TEST_P(FormStyleHook, CaptionItemsSitInTheCaptionTakeTheMouseAndPaintAtTwoScales) {
  testsupport::TPointerScope pointer;
  for (int ppi : {96, 144}) {
    SCOPED_TRACE(ppi);
    // A form per scale: the menu opened at the first one keeps the caption's buttons busy
    // until a timer of that form ends the tracking.
    THookScene s;
    // Wide enough for every item at both scales.
    s.Form->SetWidth(800);
    // The menu is owned by the form and is freed with it.
    auto* menu = new TRecordingPopupMenu(s.Form);
    std::vector<std::string> events;
    // The lambda is generic because buttons and tabs are distinct types that share the same
    // handler members.
    auto watch = [&events](auto* Item, const std::string& Name) {
      Item->OnMouseEnter = [&events, Name](int) { events.push_back("enter " + Name); };
      Item->OnMouseLeave = [&events, Name](int) { events.push_back("leave " + Name); };
      Item->OnClick = [&events, Name](TObject*) { events.push_back("click " + Name); };
    };
    // A fixed width: the other items are sized from their text.
    TkaNCButtonItem* plain = s.Styled->Buttons()->Add();
    plain->SetCaption(L"Go");
    plain->SetWidth(60);
    TkaNCButtonItem* dropping = s.Styled->Buttons()->Add();
    dropping->SetCaption(L"Menu");
    dropping->SetPopupMenu(menu);
    TkaNCButtonItem* split = s.Styled->Buttons()->Add();
    split->SetCaption(L"Split");
    split->SetPopupMenu(menu);
    split->SetSplitButton(true);
    split->SetStyle(kancPushButton);
    split->SetPosition(kabpRight);
    TkaNCTabItem* one = s.Styled->Tabs()->Add();
    one->SetCaption(L"One");
    TkaNCTabItem* two = s.Styled->Tabs()->Add();
    two->SetCaption(L"Two");
    watch(plain, "plain");
    watch(dropping, "menu");
    watch(split, "split");
    watch(one, "one");
    watch(two, "two");
    // All items are added before the first show, so the first layout already holds them.
    s.Show();
    if (ppi != 96) s.ChangeDpi(ppi);
    ::SendMessageW(s.H(), WM_NCACTIVATE, TRUE, 0);
    TkaFormStyleHook* hook = s.Hook();
    ASSERT_NE(hook, nullptr);
    const double S = ppi / 96.0;
    ASSERT_DOUBLE_EQ(s.Styled->ScaleFactor(), S);
    const int cap = hook->GetBorderSize().Top;
    const TRect caption = hook->CaptionRect();
    // The caption rect runs the full height of the caption, from the window's top edge.
    ASSERT_EQ(caption.Top, 0);
    ASSERT_EQ(caption.Bottom, cap);

    // Size rules: heights and margins as they are, widths from Width scaled, else from the
    // content measured with the item font scaled.
    TBitmap measure(10, 10);
    // The item font is scaled the way the hook scales it. A height of -12 at 1.5 becomes -18.
    auto textWidth = [&](TFont* Font, const String& Text) {
      measure.Canvas()->Font()->Assign(Font);
      measure.Canvas()->Font()->SetHeight(Round(Font->Height() * S));
      return measure.Canvas()->TextWidth(Text);
    };
    // Buttons keep 2 pixels above and below; tabs keep 3 above and none below. A 30-pixel caption
    // gives buttons of 26 and tabs of 27.
    const int buttonH = cap - 2 - 2, tabH = cap - 3;
    const TRect rPlain = plain->NCObject()->ObjectRect, rMenu = dropping->NCObject()->ObjectRect;
    const TRect rSplit = split->NCObject()->ObjectRect, rOne = one->NCObject()->ObjectRect;
    const TRect rTwo = two->NCObject()->ObjectRect;
    for (const TRect& r : {rPlain, rMenu, rSplit}) {
      EXPECT_EQ(r.Top, 2);
      EXPECT_EQ(r.Height(), buttonH);
    }
    for (const TRect& r : {rOne, rTwo}) {
      EXPECT_EQ(r.Top, 3);
      EXPECT_EQ(r.Height(), tabH);
    }
    // 60 becomes 90 at 1.5.
    EXPECT_EQ(rPlain.Width(), Round(60 * S));
    // The menu button adds 6 plus a scaled 13 to its text; the split button below adds a scaled
    // 17. Neither is narrower than the button height.
    EXPECT_EQ(rMenu.Width(), std::max(buttonH, textWidth(s.Styled->ButtonFont(), L"Menu") + 6 + Round(13 * S)));
    EXPECT_EQ(rSplit.Width(), std::max(buttonH, textWidth(s.Styled->ButtonFont(), L"Split") + 6 + Round(17 * S)));
    // Tabs add a fixed 14 to their text and are never narrower than the tab height.
    EXPECT_EQ(rOne.Width(), std::max(tabH, textWidth(s.Styled->TabFont(), L"One") + 14));
    EXPECT_EQ(rTwo.Width(), std::max(tabH, textWidth(s.Styled->TabFont(), L"Two") + 14));
    // Places: right buttons against the system buttons, left buttons past the icon, then the
    // tabs after a gap on each side.
    EXPECT_EQ(rSplit.Right, caption.Right);
    // The first left button starts 5 pixels into the caption rect, and the next one follows with
    // no gap.
    EXPECT_EQ(rPlain.Left, caption.Left + 5);
    EXPECT_EQ(rMenu.Left, rPlain.Right);
    // The tabs start 10 pixels past the last left button and sit edge to edge.
    EXPECT_EQ(rOne.Left, rMenu.Right + 10);
    EXPECT_EQ(rTwo.Left, rOne.Right);
    EXPECT_LT(rTwo.Right, rSplit.Left);

    TBitmap shot;
    s.Snapshot(shot);
    const TColor fill = TStyleScope::Style().Caption.Fill.Normal;
    const struct {
      const char* Name;
      TRect R;
    } items[] = {{"plain", rPlain}, {"menu", rMenu}, {"split", rSplit}, {"one", rOne}, {"two", rTwo}};
    for (const auto& item : items) {
      SCOPED_TRACE(item.Name);
      // A press beside the items would start the system's move loop.
      ASSERT_FALSE(item.R.IsEmpty()) << "shown";
      EXPECT_TRUE(Inside(caption, item.R));
      // The centre of an item still answers HTCAPTION; the hook serves the items from caption
      // messages rather than from a hit code of their own.
      EXPECT_EQ(s.Hit(THookScene::Centre(item.R)), HTCAPTION);
      EXPECT_GT(InkIn(shot, item.R, fill), 0) << "the item is painted over the caption";
    }

    // The pointer over each item in turn, then off them onto the free caption.
    const TRect w = s.Window();
    // The pointer and the message are set to the same point, so the item the hook tracks agrees
    // with where the pointer is.
    auto moveTo = [&](TPoint P) {
      testsupport::gPointer = TPoint(w.Left + P.X, w.Top + P.Y);
      s.Move(P, HTCAPTION);
    };
    // The colour is read from the shot taken before any hover.
    const TColor plainBefore = shot.Canvas()->Pixel(rPlain.Left + 4, THookScene::Centre(rPlain).Y);
    moveTo(THookScene::Centre(rPlain));
    EXPECT_TRUE(plain->NCObject()->MouseIn());
    EXPECT_NE(s.Pixel(TPoint(rPlain.Left + 4, THookScene::Centre(rPlain).Y)), plainBefore) << "hot";
    moveTo(THookScene::Centre(rMenu));
    EXPECT_FALSE(plain->NCObject()->MouseIn());
    EXPECT_TRUE(dropping->NCObject()->MouseIn());
    moveTo(THookScene::Centre(rOne));
    moveTo(THookScene::Centre(rTwo));
    moveTo(THookScene::Centre(rSplit));
    EXPECT_TRUE(split->NCObject()->MouseIn());
    // Eight pixels past the second tab, at half the caption height: a spot that belongs to no
    // item.
    const TPoint free(rTwo.Right + 8, cap / 2);
    ASSERT_LT(free.X, rSplit.Left);
    EXPECT_EQ(s.Hit(free), HTCAPTION);
    moveTo(free);
    EXPECT_FALSE(split->NCObject()->MouseIn());
    // Each move from one item to the next gives a leave for the old item before the enter for the
    // new one, and the last move onto free caption adds the final leave.
    EXPECT_EQ(events, (std::vector<std::string>{"enter plain", "leave plain", "enter menu", "leave menu", "enter one",
                                                "leave one", "enter two", "leave two", "enter split",
                                                "leave split"}));
    events.clear();

    // Presses: a tab selects itself, a plain button and the main part of the split one
    // click on release, and the menu button opens its menu below itself.
    auto press = [&](TPoint P) {
      // Moving first makes the item hot, which is when a press on it counts.
      moveTo(P);
      s.Down(P, HTCAPTION);
      s.Up(P, HTCAPTION);
    };
    // TabIndex is zero-based, so pressing the second tab gives 1.
    press(THookScene::Centre(rTwo));
    EXPECT_EQ(s.Styled->TabIndex(), 1);
    press(THookScene::Centre(rPlain));
    // Three pixels from the split button's left edge is in its main part, so it clicks without
    // opening the menu.
    press(TPoint(rSplit.Left + 3, THookScene::Centre(rSplit).Y));
    EXPECT_TRUE(menu->Popups.empty()) << "outside the split button's arrow zone";
    press(THookScene::Centre(rMenu));
    ASSERT_EQ(menu->Popups.size(), 1u);
    // The menu opens at the screen point of the button's bottom-left corner.
    EXPECT_EQ(menu->Popups[0], TPoint(w.Left + rMenu.Left, w.Top + rMenu.Bottom));
    // Each press gives enter, click, then leave as the pointer moves on. The menu button ends on
    // its click because the pointer stays over it.
    EXPECT_EQ(events, (std::vector<std::string>{"enter two", "click two", "leave two", "enter plain", "click plain",
                                                "leave plain", "enter split", "click split", "leave split",
                                                "enter menu", "click menu"}));
    EXPECT_TRUE(::IsWindow(s.H()));
  }
}

// Solid pictures by index, recording the scale each drawing was asked for.
class TSolidPictures : public TkaCustomImageCollection {
  // Solid pictures by index, recording the scale each drawing was asked for.
  KA_CLASS(TSolidPictures, TkaCustomImageCollection)
 public:
  using TkaCustomImageCollection::TkaCustomImageCollection;
  std::vector<TColor> Colors;
  std::vector<double> Scales;
  // The count follows Colors, so the test decides which indices exist.
  int GetCount() const override { return static_cast<int>(Colors.size()); }
  bool IsIndexAvailable(int AIndex) const override { return AIndex >= 0 && AIndex < GetCount(); }
  // Each draw records its scale and then fills the whole target rect with the index's colour.
  void Draw(TCanvas* ACanvas, const TRect& ARect, int AIndex, double AScaleFactor) override {
    Scales.push_back(AScaleFactor);
    ACanvas->Brush()->SetColor(Colors[AIndex]);
    ACanvas->FillRect(ARect);
  }
};

TEST_P(FormStyleHook, CaptionWallpaperFillsTheCaptionInsideItsMarginsByActiveState) {
  // The two picture colours, one for each index.
  const TColor activeColour = MakeColor(0x002020C0), inactiveColour = MakeColor(0x0030A030);
  const struct {
    const char* Name;
    bool Active;
    int Index, InactiveIndex;
    TColor Expected;  // clNone: the caption's own fill
  } cases[] = {
      {"active", true, 0, -1, activeColour},
      {"inactive without an index of its own keeps the active one", false, 0, -1, activeColour},
      {"inactive with its own index", false, 0, 1, inactiveColour},
      {"the inactive index does not touch the active caption", true, 0, 1, activeColour},
      {"an index the collection does not have is skipped", true, 5, -1, clNone},
  };
  // Each scale gets its own form, so ChangeDpi always starts from 96.
  for (int ppi : {96, 144}) {
    SCOPED_TRACE(ppi);
    THookScene s;
    auto* pictures = new TSolidPictures(s.Form);
    pictures->Colors = {activeColour, inactiveColour};
    s.Styled->SetCaptionWallpapers(pictures);
    // The margins are 6 at the top and 5 at the bottom.
    s.Styled->SetCaptionWallpaperTopMargin(6);
    s.Styled->SetCaptionWallpaperBottomMargin(5);
    s.Show();
    if (ppi != 96) s.ChangeDpi(ppi);
    // The middle column keeps the samples clear of the caption's items and buttons.
    const int cap = s.Hook()->GetBorderSize().Top, x = s.Window().Width() / 2;
    for (const auto& c : cases) {
      SCOPED_TRACE(c.Name);
      s.Styled->SetCaptionWallpaperIndex(c.Index);
      s.Styled->SetCaptionWallpaperInActiveIndex(c.InactiveIndex);
      // Only draws made by this case's repaint are counted.
      pictures->Scales.clear();
      ::SendMessageW(s.H(), WM_NCACTIVATE, c.Active, 0);
      s.PaintNC();
      // The caption's own fill for the state: entry 0 when active, entry 3 when inactive.
      const TColor fill = TStyleScope::Style().Caption.Fill.At(c.Active ? 0 : 3);
      const TColor paper = c.Expected != clNone ? c.Expected : fill;
      EXPECT_TRUE(NearColor(s.Pixel(TPoint(x, cap / 2)), paper, 0));
      // The margins are pixels of the window, not scaled.
      EXPECT_TRUE(NearColor(s.Pixel(TPoint(x, 6)), paper, 0));
      EXPECT_TRUE(NearColor(s.Pixel(TPoint(x, 5)), fill, 0)) << "above the top margin";
      // With a caption of 30, the picture covers rows 6 to 24 and rows 25 to 29 show the caption
      // fill, so cap - 6 is the last picture row.
      EXPECT_TRUE(NearColor(s.Pixel(TPoint(x, cap - 6)), paper, 0));
      EXPECT_TRUE(NearColor(s.Pixel(TPoint(x, cap - 5)), fill, 0)) << "below the bottom margin";
      // When a picture is drawn, its last draw asked for the window's scale: 1.0 or 1.5. An index
      // the collection lacks is never drawn at all.
      if (c.Expected != clNone) {
        ASSERT_FALSE(pictures->Scales.empty());
        EXPECT_DOUBLE_EQ(pictures->Scales.back(), ppi / 96.0);
      } else {
        EXPECT_TRUE(pictures->Scales.empty());
      }
    }
    // High contrast shows no picture behind the caption text.
    s.Styled->SetCaptionWallpaperIndex(0);
    s.Styled->SetCaptionWallpaperInActiveIndex(-1);
    ::SendMessageW(s.H(), WM_NCACTIVATE, TRUE, 0);
    // High contrast is switched on only after the normal cases, so the checks below see a picture
    // that would otherwise be drawn.
    TkaCompositionTesting doubles;
    doubles.SetHighContrast(true);
    pictures->Scales.clear();
    s.PaintNC();
    EXPECT_TRUE(pictures->Scales.empty()) << "high contrast";
    EXPECT_FALSE(NearColor(s.Pixel(TPoint(x, cap / 2)), activeColour, 0)) << "high contrast";
  }
}

TEST_P(FormStyleHook, WithoutTheIconTheCaptionStartsAtTheFrameAndHasNoSystemMenuSpot) {
  THookScene s;
  s.Show();
  ::SendMessageW(s.H(), WM_NCACTIVATE, TRUE, 0);
  TkaFormStyleHook* hook = s.Hook();
  const TColor fill = TStyleScope::Style().Caption.Fill.Normal;
  const TRect m = hook->GetBorderSize();
  // The icon's rect is taken while it is shown, and the same spot is checked again once it is
  // gone.
  const TRect icon = hook->SysMenuButtonRect();
  ASSERT_FALSE(icon.IsEmpty());
  ASSERT_GT(icon.Left, m.Left);
  // Between the frame and the icon's place, clear of the rounded corner.
  const TRect lead(m.Left, 6, icon.Left, m.Top - 6);
  TBitmap shot;
  s.Snapshot(shot);
  // The icon draws ink, and the space between the frame and the icon has none.
  EXPECT_GT(InkIn(shot, icon, fill), 0) << "the icon";
  EXPECT_EQ(InkIn(shot, lead, fill), 0);
  EXPECT_EQ(s.Hit(THookScene::Centre(icon)), HTSYSMENU);

  // Once the icon is hidden, its spot turns into plain caption and the caption text moves into
  // that space.
  s.Styled->SetShowIcon(false);
  s.PaintNC();
  EXPECT_TRUE(hook->SysMenuButtonRect().IsEmpty());
  EXPECT_EQ(hook->CaptionRect().Left, m.Left) << "the caption starts at the frame";
  EXPECT_EQ(s.Hit(THookScene::Centre(icon)), HTCAPTION);
  s.Snapshot(shot);
  EXPECT_GT(InkIn(shot, lead, fill), 0) << "the caption text moved where the icon was";
}

TEST_P(FormStyleHook, HelpButtonTakesTheMaximiseSlotTurnsHotAndAsksForContextHelp) {
  testsupport::TPointerScope pointer;
  THookScene s;
  // Only the system menu and help icons: with no minimise or maximise, help takes the maximise
  // slot.
  s.Form->SetBorderIcons(TBorderIcons{biSystemMenu, biHelp});
  s.Show();
  ::SendMessageW(s.H(), WM_NCACTIVATE, TRUE, 0);
  TkaFormStyleHook* hook = s.Hook();
  const TStyleDescription& style = TStyleScope::Style();
  // bw is compared unscaled, as at 96 DPI.
  const int W = s.Window().Width(), cap = hook->GetBorderSize().Top, bw = style.CaptionButtonWidth;
  const TRect help = hook->HelpButtonRect();
  EXPECT_EQ(help, TRect(W - 2 * bw, 0, W - bw, cap));
  EXPECT_TRUE(hook->MaxButtonRect().IsEmpty());
  EXPECT_TRUE(hook->MinButtonRect().IsEmpty());
  TBitmap shot;
  s.Snapshot(shot);
  EXPECT_GT(InkIn(shot, help, style.Caption.Fill.Normal), 0) << "the glyph";
  EXPECT_EQ(s.Hit(THookScene::Centre(help)), HTHELP);

  int helps = 0;
  // The previous window method is kept so every other message still reaches it, and so it can be
  // put back at the end.
  const TWndMethod previous = s.Form->WindowProc;
  s.Form->WindowProc = [&helps, previous](TMessage& Message) {
    // The default handling would start the system's context-help mode.
    if (Message.Msg == WM_SYSCOMMAND && (Message.WParam & 0xFFF0) == SC_CONTEXTHELP) {
      ++helps;
      return;
    }
    previous(Message);
  };
  const TPoint in(help.Left + 3, help.Top + 3);
  testsupport::gPointer = TPoint(s.Window().Left + in.X, s.Window().Top + in.Y);
  s.Move(in, HTHELP);
  EXPECT_EQ(hook->HotButton(), HTHELP);
  EXPECT_TRUE(NearColor(s.Pixel(in), style.CaptionButton.Fill.Hot, 0));
  s.Down(in, HTHELP);
  EXPECT_TRUE(NearColor(s.Pixel(in), style.CaptionButton.Fill.Pressed, 0));
  s.Up(in, HTHELP);
  EXPECT_EQ(helps, 1);
  // The replacement refers to helps, a local that ends before the scene frees the form, so the
  // original method is restored first.
  s.Form->WindowProc = previous;
}

// ---- Main menu bar ---------------------------------------------------------------------------

struct TTrackedPopup {
  // Captions of the popup's items, by position.
  std::vector<String> Items;
  // The screen point the popup was asked to open at.
  TPoint At;
};

struct TMenuScene : THookScene {
  // Built after the base scene, so the form already exists to own the menu.
  TMainMenu* Menu = Construct<TMainMenu>(Form);
  std::vector<TTrackedPopup> Popups;
  // Returned by the tracker as the choice. With 0 the popup ends without a command.
  UINT Answer = 0;
  // Each counter is bumped by one menu item's OnClick.
  int Undone = 0, Opened = 0, Helped = 0;
  TMenuScene() {
    TMenuItem* file = Add(Menu->Items(), L"&File");
    Add(file, L"&Open")->OnClick = [this](TObject*) { ++Opened; };
    Add(file, L"E&xit");
    TMenuItem* edit = Add(Menu->Items(), L"&Edit");
    Add(edit, L"&Undo")->OnClick = [this](TObject*) { ++Undone; };
    Add(Menu->Items(), L"&Help")->OnClick = [this](TObject*) { ++Helped; };
    // The tracker is set on the class, not on this scene. It records the popup's captions and
    // point, then answers with Answer.
    TkaMainMenuBarStyleHook::SetPopupTracker([this](HMENU M, int X, int Y, HWND) {
      TTrackedPopup p{{}, TPoint(X, Y)};
      for (int i = 0; i < ::GetMenuItemCount(M); ++i) {
        // Captions longer than 63 characters are cut off.
        wchar_t text[64] = {};
        ::GetMenuStringW(M, i, text, 64, MF_BYPOSITION);
        p.Items.push_back(text);
      }
      Popups.push_back(p);
      return Answer;
    });
    // The menu is complete before the form is shown, so the bar is laid out with all three items.
    Show();
  }
  // Clearing the tracker keeps later scenes from calling into this one after it is gone.
  ~TMenuScene() { TkaMainMenuBarStyleHook::SetPopupTracker(nullptr); }
  TMenuItem* Add(TMenuItem* Parent, const String& Caption) {
    auto* item = Construct<TMenuItem>(Form);
    item->SetCaption(Caption);
    Parent->Add(item);
    return item;
  }
  // Null whenever the form has no style hook.
  TkaMainMenuBarStyleHook* Bar() { return Hook() != nullptr ? Hook()->MainMenuBarHook() : nullptr; }
  // Item rects are relative to the bar; offsetting by the bar's bounds gives window coordinates.
  TRect ItemInWindow(int Index) {
    TRect r = Bar()->ItemRect(Index);
    r.Offset(Bar()->BoundsRect().Left, Bar()->BoundsRect().Top);
    return r;
  }
};

TEST_P(FormStyleHook, MainMenuBarTakesARowBelowTheCaptionAndPaintsItself) {
  TMenuScene s;
  ASSERT_NE(s.Bar(), nullptr);
  const TRect m = s.Hook()->GetBorderSize();
  // The row height is the system's menu height at the window's DPI.
  const int row = ::GetSystemMetricsForDpi(SM_CYMENU, ::GetDpiForWindow(s.H()));
  // The bar spans from the left frame to the right frame, directly under the caption.
  EXPECT_EQ(s.Bar()->BoundsRect(), TRect(m.Left, m.Top, s.Window().Width() - m.Right, m.Top + row));
  POINT origin{0, 0};
  ::ClientToScreen(s.H(), &origin);
  EXPECT_EQ(origin.y - s.Window().Top, m.Top + row) << "the client area starts below the bar";
  ASSERT_EQ(s.Bar()->ItemCount(), 3);
  EXPECT_EQ(s.Hit(THookScene::Centre(s.ItemInWindow(1))), HTMENU);
  const TRect bar = s.Bar()->BoundsRect();
  // Three pixels in from the bar's right end lies past the items, where only the menu fill shows.
  EXPECT_TRUE(NearColor(s.Pixel(TPoint(bar.Right - 3, bar.Top + row / 2)), TStyleScope::Style().Menu.Fill.Normal, 0));

  // A narrow window wraps the items onto more rows.
  EXPECT_EQ(s.Bar()->GetMenuHeight(s.Bar()->ItemRect(0).Width() + 1), 3 * row);
  EXPECT_EQ(s.Bar()->GetMenuHeight(1000), row);
}

TEST_P(FormStyleHook, MainMenuOpensByMouseAndByAltKey) {
  TMenuScene s;
  ASSERT_NE(s.Bar(), nullptr);
  // A press on an item opens its popup under it; the chosen command runs.
  s.Answer = 1;
  const TRect edit = s.ItemInWindow(1);
  // A press alone opens the popup; no release is needed.
  s.Down(THookScene::Centre(edit), HTMENU);
  ASSERT_EQ(s.Popups.size(), 1u);
  EXPECT_EQ(s.Popups[0].Items, (std::vector<String>{L"&Undo"}));
  // The popup opens at the screen point of the item's bottom-left corner.
  EXPECT_EQ(s.Popups[0].At, TPoint(s.Window().Left + edit.Left, s.Window().Top + edit.Bottom));
  // With Answer 1, the test expects the popup's Undo to run once the tracker returns.
  EXPECT_EQ(s.Undone, 1);
  EXPECT_FALSE(s.Bar()->InMenuLoop());

  // Alt+F: the dialog-character notification with Alt held.
  s.Answer = 1;
  // Bit 29 of the keystroke data is the context code, which is set while Alt is held. A result of
  // 1 means the character was handled.
  EXPECT_EQ(s.Form->Perform(CM_DIALOGCHAR, L'f', 0x20000000), 1);
  ASSERT_EQ(s.Popups.size(), 2u);
  EXPECT_EQ(s.Popups[1].Items, (std::vector<String>{L"&Open", L"E&xit"}));
  EXPECT_EQ(s.Opened, 1);
  EXPECT_EQ(s.Form->Perform(CM_DIALOGCHAR, L'q', 0x20000000), 0) << "no item has Q";
  EXPECT_EQ(s.Form->Perform(CM_DIALOGCHAR, L'f', 0), 0) << "not without Alt";

  // The keyboard menu command (Alt+E through the system) and a dismissed popup.
  s.Answer = 0;
  ::SendMessageW(s.H(), WM_SYSCOMMAND, SC_KEYMENU, L'e');
  ASSERT_EQ(s.Popups.size(), 3u);
  EXPECT_EQ(s.Popups[2].Items, (std::vector<String>{L"&Undo"}));
  EXPECT_EQ(s.Undone, 1);

  // An item without a popup acts like a button.
  const TPoint help = THookScene::Centre(s.ItemInWindow(2));
  // An item without a popup runs its OnClick on press and release and tracks no popup, so the
  // count stays at 3.
  s.Down(help, HTMENU);
  s.Up(help, HTMENU);
  EXPECT_EQ(s.Helped, 1);
  EXPECT_EQ(s.Popups.size(), 3u);
}

TEST_P(FormStyleHook, HitCodesOfFixedToolMaximisedAndMenuFramesAtTwoScales) {
  enum TKind { kDialogWithHelp, kSingle, kToolWindow, kMaximised, kMenuBar };
  const struct {
    const char* Name;
    TKind Kind;
  } frames[] = {{"bsDialog with biHelp", kDialogWithHelp},
                {"bsSingle", kSingle},
                {"bsToolWindow", kToolWindow},
                {"maximised", kMaximised},
                {"main menu bar", kMenuBar}};
  const TStyleDescription& style = TStyleScope::Style();
  struct TExpected {
    TPoint P;
    int Code;
  };
  // The DPI changes before maximising, so the maximised frame is laid out at the new scale.
  auto check = [&](THookScene& s, TKind Kind, int Ppi) {
    if (Ppi != 96) s.ChangeDpi(Ppi);
    if (Kind == kMaximised) {
      ::ShowWindow(s.H(), SW_MAXIMIZE);
      PumpPending();
      s.PaintNC();
      ASSERT_TRUE(::IsZoomed(s.H()));
    }
    TkaFormStyleHook* hook = s.Hook();
    ASSERT_NE(hook, nullptr);
    const TRect m = hook->GetBorderSize();
    const TRect w = s.Window();
    const int W = w.Width(), H = w.Height(), cap = m.Top;
    // Scaled with rounding, as in the sizeable test.
    const int bw = ::MulDiv(style.CaptionButtonWidth, Ppi, 96);
    std::vector<TExpected> expected;
    // A frame of a fixed size answers HTBORDER all round, corners included.
    const std::vector<TExpected> fixedEdges = {{{1, H / 2}, HTBORDER},     {{W - 2, H / 2}, HTBORDER},
                                               {{W / 2, H - 2}, HTBORDER}, {{1, 1}, HTBORDER},
                                               {{W / 4, 1}, HTBORDER},     {{W - 2, H - 2}, HTBORDER}};
    switch (Kind) {
      // In a dialog, help sits where maximise would be, and there is no icon to answer HTSYSMENU.
      case kDialogWithHelp:
        EXPECT_EQ(hook->CloseButtonRect(), TRect(W - bw, 0, W, cap));
        EXPECT_EQ(hook->HelpButtonRect(), TRect(W - 2 * bw, 0, W - bw, cap));
        EXPECT_TRUE(hook->MaxButtonRect().IsEmpty());
        EXPECT_TRUE(hook->MinButtonRect().IsEmpty());
        EXPECT_TRUE(hook->SysMenuButtonRect().IsEmpty()) << "a dialog shows no icon";
        expected = fixedEdges;
        expected.push_back({THookScene::Centre(hook->HelpButtonRect()), HTHELP});
        expected.push_back({THookScene::Centre(hook->CloseButtonRect()), HTCLOSE});
        // Twelve pixels in lies past the frame, and with no icon that spot is plain caption.
        expected.push_back({{12, cap / 2}, HTCAPTION});
        break;
      case kSingle:
        EXPECT_EQ(hook->MaxButtonRect(), TRect(W - 2 * bw, 0, W - bw, cap));
        expected = fixedEdges;
        expected.push_back({THookScene::Centre(hook->MaxButtonRect()), HTMAXBUTTON});
        expected.push_back({THookScene::Centre(hook->SysMenuButtonRect()), HTSYSMENU});
        break;
      case kToolWindow: {
        EXPECT_EQ(cap, Round(style.SmallCaptionHeight * Ppi / 96.0)) << "the small caption";
        // Three quarters are taken before scaling, with integer division: a width of 46 gives 34,
        // and 51 at 144.
        const int small = ::MulDiv(style.CaptionButtonWidth * 3 / 4, Ppi, 96);
        EXPECT_EQ(hook->CloseButtonRect(), TRect(W - small, 0, W, cap));
        EXPECT_TRUE(hook->MaxButtonRect().IsEmpty());
        EXPECT_TRUE(hook->SysMenuButtonRect().IsEmpty()) << "a tool window shows no icon";
        expected = fixedEdges;
        expected.push_back({THookScene::Centre(hook->CloseButtonRect()), HTCLOSE});
        break;
      }
      case kMaximised:
        // The frame hangs over the monitor: its edges and the band above the caption are
        // client area, so no sizing starts from them.
        expected = {{{1, H / 2}, HTCLIENT},
                    {{W - 2, H / 2}, HTCLIENT},
                    {{W / 2, H - 2}, HTCLIENT},
                    {{W / 2, 1}, HTCLIENT},
                    {THookScene::Centre(hook->CaptionRect()), HTCAPTION},
                    {THookScene::Centre(hook->CloseButtonRect()), HTCLOSE},
                    {THookScene::Centre(hook->MaxButtonRect()), HTMAXBUTTON}};
        break;
      // The bar starts where the caption ends. Its free right end still answers HTMENU, just below
      // it is client area, and the sizeable left frame beside it answers HTLEFT.
      case kMenuBar: {
        TkaMainMenuBarStyleHook* bar = hook->MainMenuBarHook();
        ASSERT_NE(bar, nullptr);
        const TRect b = bar->BoundsRect();
        EXPECT_EQ(b.Top, cap);
        TRect item = bar->ItemRect(0);
        item.Offset(b.Left, b.Top);
        expected = {{THookScene::Centre(item), HTMENU},
                    {{b.Right - 2, b.Top + b.Height() / 2}, HTMENU},
                    {{W / 2, b.Bottom + 2}, HTCLIENT},
                    {{1, b.Top + b.Height() / 2}, HTLEFT}};
        break;
      }
    }
    // Every kind must also answer HTCAPTION in the caption and HTCLIENT at the centre.
    expected.push_back({{W / 3, cap / 2}, HTCAPTION});
    expected.push_back({{W / 2, H / 2}, HTCLIENT});
    for (const TExpected& e : expected) {
      SCOPED_TRACE(testing::Message() << "at " << e.P.X << ", " << e.P.Y);
      EXPECT_EQ(s.Hit(e.P), e.Code);
    }
  };
  // Each kind gets a fresh scene at each scale, so no maximise or DPI change carries over from one
  // check to the next.
  for (int ppi : {96, 144}) {
    for (const auto& f : frames) {
      SCOPED_TRACE(testing::Message() << f.Name << " at " << ppi);
      // The menu scene shows itself in its constructor with a sizeable frame, so it skips the
      // border setup below.
      if (f.Kind == kMenuBar) {
        TMenuScene s;
        check(s, f.Kind, ppi);
        continue;
      }
      // The maximised kind uses a sizeable frame and is maximised inside check.
      const TFormBorderStyle border = f.Kind == kDialogWithHelp ? bsDialog
                                      : f.Kind == kSingle       ? bsSingle
                                      : f.Kind == kToolWindow   ? bsToolWindow
                                                                : bsSizeable;
      THookScene s(border);
      // The icons are set before Show, so the first layout already puts help in the maximise slot.
      if (f.Kind == kDialogWithHelp) s.Form->SetBorderIcons(TBorderIcons{biSystemMenu, biHelp});
      s.Show();
      check(s, f.Kind, ppi);
    }
  }
}

}  // namespace
