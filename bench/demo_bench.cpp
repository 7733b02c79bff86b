// What the demo's main window costs to draw: a full repaint of the whole window (every
// control paints, or shows its kept painting when that is up to date) at its own size and
// maximised, small exposures (what an uncovering costs: it must not cost a full repaint), one
// hover repaint of a side-menu button against that, a page switch from the click to the
// painted page, and a live resize (the window grown step by step and shrunk back, each step
// with its size messages and the paints they cause). The side menu's icons are held still
// (their clock stands), so their playback does not paint into the figures.
//
// Goals: a full repaint takes at most 8 ms at 768 x 501 and 25 ms maximised; a hover repaint
// at most 0.5 ms and 5 % of a full repaint; a page switch under 16 ms (one frame at 60 Hz) at
// 768 x 501; a live resize keeps 60 frames per second. Beside them, what the platform takes
// for the same windows painting nothing, measured in the same run. The
// maximised and resize figures are for the display's size: run on a 1920 x 1080 display to
// measure that size.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/Unit1.h"
#include "bench/BenchGoals.h"
#include "bench/WindowCopy.h"
#include "framework/Forms.h"
#include "lib/kaControls/kaCustomControl.h"
#include "lib/kaGPControls/GPGlyphButton.h"
#include "lib/kaGPControls/GPGlyphContainerButton.h"
#include "lib/kaLottie/SkAnimatedImage.h"
#include "lib/kaStyledForm/kaStyledForm.h"

namespace {

// Milliseconds per call: the best of several rounds, so a busy machine disturbs it less.
double TimeEach(const std::function<void()>& Work, int Repeats) {
  double best = 1e30;
  for (int round = 0; round < 5; ++round) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < Repeats; ++i) Work();
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    best = std::min(best, spent.count() / Repeats);
  }
  return best;
}

void Pump() {
  MSG msg;
  while (Application->ProcessMessage(msg)) {
  }
}

// Everything invalid, erased and painted again now, down to the last child window.
void FullRepaint(TForm1* Form) {
  ::RedrawWindow(Form->Handle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  ::GdiFlush();
}

// What uncovering a small part of the window costs: the window invalidated only over Part (in
// its client coordinates), as when something above it moves away, and painted now.
void ExposeAndPaint(TForm1* Form, const TRect& Part) {
  RECT r = Part;
  ::RedrawWindow(Form->Handle(), &r, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  ::GdiFlush();
}

// Control's rectangle in Form's client coordinates.
TRect RectInForm(TForm1* Form, TWinControl* Control) {
  RECT r{0, 0, Control->Width(), Control->Height()};
  ::MapWindowPoints(Control->Handle(), Form->Handle(), reinterpret_cast<POINT*>(&r), 2);
  return TRect(r.left, r.top, r.right, r.bottom);
}

void PrintExposures(TForm1* Form, double Full) {
  const TRect close = RectInForm(Form, Form->CloseButton);
  const double atClose = TimeEach([&] { ExposeAndPaint(Form, close); }, 20);
  std::printf("  exposure of the close button's %d x %d          %8.3f  (%.1f %% of a full repaint)\n", close.Width(),
              close.Height(), atClose, 100.0 * atClose / Full);
  const TRect middle = Bounds(Form->ClientWidth() / 2 - 50, Form->ClientHeight() / 2 - 50, 100, 100);
  const double atMiddle = TimeEach([&] { ExposeAndPaint(Form, middle); }, 20);
  std::printf("  exposure of 100 x 100 in the page               %8.3f  (%.1f %% of a full repaint)\n", atMiddle,
              100.0 * atMiddle / Full);
}

// A click on a button's middle, and everything it sets off until the window is painted.
void ClickAndPaint(TForm1* Form, TWinControl* Button) {
  const LPARAM at = MAKELPARAM(Button->Width() / 2, Button->Height() / 2);
  ::SendMessageW(Button->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
  ::SendMessageW(Button->Handle(), WM_LBUTTONUP, 0, at);
  Pump();
  ::RedrawWindow(Form->Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  ::GdiFlush();
}

// What the platform itself asks of the window tree, whatever is drawn: a copy of the form's
// windows (same parents, places, sizes and clipping styles) whose windows paint nothing, only
// begin and end their paints; then the same windows each copying a kept picture of their
// size to the screen, as a buffered control does at the least. The demo's figures less
// these are the library's own cost.
std::map<HWND, std::unique_ptr<TBitmap>>* KeptPictures = nullptr;

void CopyKeptPicture(HWND Window, HDC DC) {
  std::unique_ptr<TBitmap>& kept = (*KeptPictures)[Window];
  RECT r;
  ::GetClientRect(Window, &r);
  if (!kept) kept = std::make_unique<TBitmap>(r.right, r.bottom);
  ::BitBlt(DC, 0, 0, r.right, r.bottom, kept->Canvas()->Handle(), 0, 0, SRCCOPY);
}

// The copy of the form's windows, shown without taking the activation, and which copy stands
// for which of the form's windows.
struct TFormCopy {
  explicit TFormCopy(HWND Form)
      : Shapes(WindowCopy::Shapes(Form, &Sources)), Copy(Shapes, WS_VISIBLE, WS_EX_NOACTIVATE) {
    Pump();
  }
  ~TFormCopy() {
    ::DestroyWindow(Copy.Top);
    Copy.Top = nullptr;
    Pump();
  }
  TFormCopy(const TFormCopy&) = delete;
  TFormCopy& operator=(const TFormCopy&) = delete;
  HWND CopyOf(HWND Window) const {
    for (size_t i = 0; i < Sources.size(); ++i)
      if (Sources[i] == Window) return Copy.Windows[i];
    return nullptr;
  }
  std::vector<HWND> Sources;
  std::vector<WindowCopy::TShape> Shapes;
  WindowCopy::TWindowCopy Copy;
};

void PrintPlatformFloor(TForm1* Form, double Full, double Hover) {
  TFormCopy copy(Form->Handle());
  HWND data = copy.CopyOf(Form->kaGPGlyphContainerButton3->Handle());
  std::map<HWND, std::unique_ptr<TBitmap>> kept;
  std::printf("  the platform's part, the same %zu windows:\n", copy.Sources.size());
  for (bool blit : {false, true}) {
    KeptPictures = blit ? &kept : nullptr;
    WindowCopy::PaintHook = blit ? CopyKeptPicture : nullptr;
    const double full = TimeEach(
        [&] {
          ::RedrawWindow(copy.Copy.Top, nullptr, nullptr,
                         RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
          ::GdiFlush();
        },
        20);
    const double hover = TimeEach(
        [&] {
          ::RedrawWindow(data, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
          ::GdiFlush();
        },
        200);
    std::printf("    %-37s full repaint %7.3f (%4.1f %% of the demo's), \"Data\" %6.3f (%4.1f %%)\n",
                blit ? "each copying a kept picture of it:" : "painting nothing:", full, 100 * full / Full, hover,
                100 * hover / Hover);
    if (!blit) {
      BenchGoals::Figure("demo: full repaint, the platform's part", full, "ms");
      BenchGoals::Figure("demo: hover repaint, the platform's part", hover, "ms");
    }
  }
  KeptPictures = nullptr;
  WindowCopy::PaintHook = nullptr;
}

// Where a live resize's time goes, in ms summed over its steps.
struct TResizeCost {
  double Size = 0, Posted = 0, Paint = 0;
};

double MsSince(std::chrono::steady_clock::time_point& Mark) {
  const auto now = std::chrono::steady_clock::now();
  const std::chrono::duration<double, std::milli> spent = now - Mark;
  Mark = now;
  return spent.count();
}

// One step of a live resize: the new size with the messages it sends, what they post, and
// the paints the newly invalid parts need.
void ResizeStep(TForm1* Form, int Width, int Height, TResizeCost& Cost) {
  auto mark = std::chrono::steady_clock::now();
  ::SetWindowPos(Form->Handle(), nullptr, 0, 0, Width, Height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Cost.Size += MsSince(mark);
  Pump();
  Cost.Posted += MsSince(mark);
  ::RedrawWindow(Form->Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  ::GdiFlush();
  Cost.Paint += MsSince(mark);
}

// What one resize step or one full repaint sets off: the messages sent to the form's windows
// (counted through a hook on the thread's sent messages) and the painted controls' own work.
// It says where a slow step's time goes: every window should paint once, and captures only
// where a background moved; a full repaint leaves what child windows cover to them.
HHOOK StepHook = nullptr;
std::map<UINT, int>* StepMessages = nullptr;

LRESULT CALLBACK CountSent(int Code, WPARAM W, LPARAM L) {
  if (Code == HC_ACTION && StepMessages != nullptr) ++(*StepMessages)[reinterpret_cast<CWPSTRUCT*>(L)->message];
  return ::CallNextHookEx(StepHook, Code, W, L);
}

TkaPaintStats SumPaintStats(TComponent* Owner) {
  TkaPaintStats sum;
  for (int i = 0; i < Owner->ComponentCount(); ++i)
    if (auto* c = dynamic_cast<TkaCustomControl*>(Owner->Components(i))) {
      sum.Paints += c->PaintStats().Paints;
      sum.PartialPaints += c->PaintStats().PartialPaints;
      sum.EmptyPaints += c->PaintStats().EmptyPaints;
      sum.KeptCopies += c->PaintStats().KeptCopies;
      sum.Captures += c->PaintStats().Captures;
      sum.ParentRepaints += c->PaintStats().ParentRepaints;
    }
  return sum;
}

// The painted controls' own paint counts, by name.
std::map<std::string, unsigned> PaintsByName(TComponent* Owner) {
  std::map<std::string, unsigned> paints;
  for (int i = 0; i < Owner->ComponentCount(); ++i)
    if (auto* c = dynamic_cast<TkaCustomControl*>(Owner->Components(i)))
      paints[ToUtf8(c->Name())] = c->PaintStats().Paints;
  return paints;
}

void PrintWork(TForm1* Form, const char* What, const std::function<void()>& Action) {
  std::map<UINT, int> sent;
  const TkaPaintStats before = SumPaintStats(Form);
  const auto paintsBefore = PaintsByName(Form);
  StepMessages = &sent;
  StepHook = ::SetWindowsHookExW(WH_CALLWNDPROC, CountSent, nullptr, ::GetCurrentThreadId());
  Action();
  ::UnhookWindowsHookEx(StepHook);
  StepMessages = nullptr;
  const TkaPaintStats after = SumPaintStats(Form);
  int windows = 0;
  for (int i = 0; i < Form->ComponentCount(); ++i)
    if (auto* w = dynamic_cast<TWinControl*>(Form->Components(i)); w != nullptr && w->HandleAllocated()) ++windows;
  const std::pair<UINT, const char*> names[] = {{WM_PAINT, "WM_PAINT"},       {WM_ERASEBKGND, "WM_ERASEBKGND"},
                                                {WM_NCPAINT, "WM_NCPAINT"},   {WM_SIZE, "WM_SIZE"},
                                                {WM_MOVE, "WM_MOVE"},         {WM_PARENTBGCHANGED, "WM_PARENTBGCHANGED"},
                                                {WM_NCCALCSIZE, "WM_NCCALCSIZE"}};
  std::string line;
  for (const auto& [msg, name] : names) line += " " + std::string(name) + " " + std::to_string(sent[msg]);
  std::printf("    %s, %d windows of the form's own:%s\n", What, windows + 1, line.c_str());
  std::printf("    %s, painted controls: %u paints (%u of a part), %u with nothing to draw, %u copied from their kept "
              "painting, %u captures, %u of them painting the parent again\n",
              What, after.Paints - before.Paints, after.PartialPaints - before.PartialPaints,
              after.EmptyPaints - before.EmptyPaints, after.KeptCopies - before.KeptCopies,
              after.Captures - before.Captures, after.ParentRepaints - before.ParentRepaints);
  std::string painted;
  for (const auto& [name, paints] : PaintsByName(Form))
    if (paints != paintsBefore.at(name)) painted += " " + name;
  std::printf("    painted:%s\n", painted.c_str());
}

void PrintStepWork(TForm1* Form) {
  TResizeCost cost;
  PrintWork(Form, "one step", [&] { ResizeStep(Form, Form->Width() + 8, Form->Height() + 6, cost); });
  ResizeStep(Form, Form->Width() - 8, Form->Height() - 6, cost);
}

// Frames per second of Steps steps from the window's size to the largest the display allows
// (at most 1920 x 1080) and as many back: the best of two rounds.
void PrintLiveResize(TForm1* Form, int Steps) {
  const int w0 = Form->Width(), h0 = Form->Height();
  const int w1 = std::min(1920, ::GetSystemMetrics(SM_CXSCREEN));
  const int h1 = std::min(1080, ::GetSystemMetrics(SM_CYSCREEN));
  double best = 0;
  TResizeCost bestCost;
  // Where every window went in each step, for the copy that paints nothing.
  std::vector<std::pair<SIZE, std::vector<RECT>>> placed;
  for (int round = 0; round < 2; ++round) {
    TResizeCost cost;
    for (int i = 1; i <= 2 * Steps; ++i) {
      const int k = i <= Steps ? i : 2 * Steps - i;  // out and back
      const SIZE size{w0 + (w1 - w0) * k / Steps, h0 + (h1 - h0) * k / Steps};
      ResizeStep(Form, size.cx, size.cy, cost);
      if (round == 0) placed.emplace_back(size, WindowCopy::ChildRects(Form->Handle()));
    }
    const double fps = 2 * Steps / ((cost.Size + cost.Posted + cost.Paint) / 1000);
    if (fps > best) best = fps, bestCost = cost;
  }
  std::printf("  live resize %d x %d to %d x %d and back, %d steps each way: %.1f frames per second\n", w0, h0, w1,
              h1, Steps, best);
  std::printf("    per step: size messages %.2f ms, posted work %.2f ms, paints %.2f ms\n", bestCost.Size / (2 * Steps),
              bestCost.Posted / (2 * Steps), bestCost.Paint / (2 * Steps));
  BenchGoals::AtLeast("demo: live resize", best, "fps", 60);
  // Made now, since a copy over the form would hide it from its own steps.
  TFormCopy copy(Form->Handle());
  double floor = 0;
  for (int round = 0; round < 2; ++round) {
    const auto start = std::chrono::steady_clock::now();
    for (const auto& [size, rects] : placed) {
      copy.Copy.Place(size, rects);
      Pump();
      ::RedrawWindow(copy.Copy.Top, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    floor = std::max(floor, placed.size() / spent.count());
  }
  std::printf("    the platform's part: the same windows placed as in each step, painting nothing: %.1f frames per "
              "second\n",
              floor);
  BenchGoals::Figure("demo: live resize, the platform's part", floor, "fps");
  PrintStepWork(Form);
}

// The figures at the window's own size, 768 x 501.
void RunAtOwnSize(TForm1* Form, int& Next, TWinControl* const (&Pages)[4]) {
  const double full = TimeEach([&] { FullRepaint(Form); }, 20);
  std::printf("  full repaint %d x %d                        %8.3f\n", Form->Width(), Form->Height(), full);
  BenchGoals::AtMost("demo: full repaint 768 x 501", full, "ms", 8);
  PrintWork(Form, "one full repaint", [&] { FullRepaint(Form); });
  PrintExposures(Form, full);

  // The repaint a hover causes: the hot face and the hosted icon over it, from the cached
  // background; then the whole way in and out, with the handlers that start and hold the
  // icon and the leave poll's timer.
  TkaGPGlyphContainerButton* data = Form->kaGPGlyphContainerButton3;
  data->Perform(CM_MOUSEENTER, 0, 0);
  const double hover = TimeEach([&] { data->RePaintControl(); }, 200);
  data->Perform(CM_MOUSELEAVE, 0, 0);
  std::printf("  hover repaint of \"Data\" (face and icon)       %8.3f  (%.1f %% of a full repaint)\n", hover,
              100.0 * hover / full);
  BenchGoals::AtMost("demo: hover repaint / full repaint", 100.0 * hover / full, "%", 5);
  BenchGoals::AtMost("demo: hover repaint", hover, "ms", 0.5);
  PrintPlatformFloor(Form, full, hover);
  const double transition = TimeEach(
      [&] {
        data->Perform(CM_MOUSEENTER, 0, 0);
        data->Perform(CM_MOUSELEAVE, 0, 0);
      },
      100);
  std::printf("  pointer into or out of \"Data\", each           %8.3f\n", transition / 2);

  const double pageSwitch = TimeEach([&] { ClickAndPaint(Form, Pages[Next++ % 4]); }, 40);
  std::printf("  page switch, click to painted page            %8.3f\n", pageSwitch);
  BenchGoals::Below("demo: page switch 768 x 501", pageSwitch, "ms", 16);
  PrintLiveResize(Form, 100);
}

}  // namespace

int main() {
  TSkAnimatedImage::SetClock([] { return 0.0; });
  Application->CreateForm(Form1);
  TForm1* form = Form1;
  form->Show();
  Pump();

  std::printf("Demo main window, ms per operation (best of 5 rounds)\n");
  TWinControl* const pages[4] = {form->kaGPGlyphContainerButton2, form->kaGPGlyphContainerButton3,
                                 form->kaGPGlyphContainerButton1, form->kaGPGlyphContainerButton4};
  int next = 0;
  RunAtOwnSize(form, next, pages);

  form->MaxButtonClick(form->MaxButton);
  Pump();
  const double maximised = TimeEach([&] { FullRepaint(form); }, 10);
  std::printf("  full repaint maximised, %d x %d             %8.3f\n", form->Width(), form->Height(), maximised);
  BenchGoals::AtMost("demo: full repaint maximised to the display", maximised, "ms", 25);
  PrintExposures(form, maximised);
  const double maxSwitch = TimeEach([&] { ClickAndPaint(form, pages[next++ % 4]); }, 20);
  std::printf("  page switch maximised                         %8.3f\n", maxSwitch);

  form->Free();
  Form1 = nullptr;
  Pump();
  TSkAnimatedImage::SetClock(nullptr);
  return 0;
}
