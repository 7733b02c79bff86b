// Small controls and helpers the framework tests build trees from.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/Forms.h"
#include "framework/Graphics.h"
#include "tests/support/Handles.h"

#include <ostream>

inline void PrintTo(const TRect& r, std::ostream* os) {
  *os << "(" << r.Left << ", " << r.Top << ", " << r.Width() << " x " << r.Height() << ")";
}

// A windowed container that paints itself in one colour.
class TTestPanel : public TCustomControl {
  KA_CLASS(TTestPanel, TCustomControl)
 public:
  explicit TTestPanel(TComponent* AOwner) : TCustomControl(AOwner) {
    FControlStyle += TControlStyle{csAcceptsControls};
  }
  TColor FillColor = clBtnFace;
  int PaintCount = 0;

 protected:
  void Paint() override {
    ++PaintCount;
    Canvas()->Brush()->SetColor(FillColor);
    Canvas()->FillRect(ClientRect());
  }
};

// A graphic control that paints one colour and can let clicks through.
class TTestGraphic : public TGraphicControl {
  KA_CLASS(TTestGraphic, TGraphicControl)
 public:
  explicit TTestGraphic(TComponent* AOwner) : TGraphicControl(AOwner) {}
  TColor FillColor = clRed;
  bool HitTestTransparent = false;
  int PaintCount = 0;

 protected:
  void Paint() override {
    ++PaintCount;
    Canvas()->Brush()->SetColor(FillColor);
    Canvas()->FillRect(ClientRect());
  }
  void Dispatch(TMessage& Message) override {
    if (Message.Msg == CM_HITTEST && HitTestTransparent) {
      Message.Result = 0;
      return;
    }
    inherited::Dispatch(Message);
  }
};

// Whether a message waits. Timer messages count only for the first BudgetMs after Since: on a
// loaded machine an animation's timer is due again as soon as its frame has been painted, so
// a loop that runs until the queue is empty would never end although the program is well.
// (A timer message is only ever taken when nothing else waits, so the caller's plain
// ProcessMessage then takes the other message found here.)
inline bool PeekQueued(MSG& Msg, DWORD Since, DWORD BudgetMs = 500) {
  if (::GetTickCount() - Since < BudgetMs) return ::PeekMessageW(&Msg, nullptr, 0, 0, PM_NOREMOVE) != FALSE;
  return ::PeekMessageW(&Msg, nullptr, 0, WM_TIMER - 1, PM_NOREMOVE) != FALSE ||
         ::PeekMessageW(&Msg, nullptr, WM_TIMER + 1, 0xFFFFFFFFu, PM_NOREMOVE) != FALSE;
}

// Runs the message loop until Done() or the deadline (milliseconds) passes.
inline bool PumpUntil(const std::function<bool()>& Done, DWORD TimeoutMs = 5000) {
  DWORD start = ::GetTickCount();
  while (!Done()) {
    MSG msg;
    const DWORD since = ::GetTickCount();
    while (PeekQueued(msg, since) && Application->ProcessMessage(msg)) {
      if (Done()) return true;
    }
    if (::GetTickCount() - start > TimeoutMs) return Done();
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return true;
}

// Runs what is queued, timers that are due included (a deferred free, a hint's pause); an
// animation's timers stop counting after two seconds, when they alone keep the queue busy.
inline void PumpPending() {
  MSG msg;
  const DWORD since = ::GetTickCount();
  while (PeekQueued(msg, since, 2000) && Application->ProcessMessage(msg)) {
  }
}

