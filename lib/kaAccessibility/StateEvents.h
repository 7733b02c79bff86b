// State changes of the described controls, told to listening clients. The controls know
// nothing of automation, but every state a user can see repaints its control: after a paint
// the state is compared with what clients last heard, and only a difference is announced.
#pragma once

#include <map>

#include "framework/Controls.h"

namespace kaAccessibility {

// What clients last heard of one control; -1 stands for "has no such state".
struct TReportedState {
  int Toggle = -1;
  int Expand = -1;
  int Selected = -1;
  int FocusedItem = -1;
  bool Focused = false;
};

// Lives from Enable to Disable. Forgets a control when it is freed, and everything whenever
// nobody listens: a client that starts listening hears of changes from then on.
class TStateWatch : public TComponent {
  KA_CLASS(TStateWatch, TComponent)
 public:
  TStateWatch() : TComponent(nullptr) {}
  ~TStateWatch() override;

  // After Control painted: announces what changed since the last time (a control seen the
  // first time only gives the starting point).
  void Painted(TWinControl* Control);
  // Control took the focus: announces the focused element (a row, a tab, or the control).
  void FocusChanged(TWinControl* Control);

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void ForgetAll();
  // Announces what changed of Control since it was last seen; Start watches a control not
  // seen before (else it is left alone).
  void Compare(TWinControl* Control, bool Start);
  // Starts watching Control, from State.
  void Track(TWinControl* Control, const TReportedState& State);

  std::map<TWinControl*, TReportedState> FStates;
};

}  // namespace kaAccessibility
