#include "lib/kaAccessibility/StateEvents.h"

#include "lib/kaAccessibility/ElementProvider.h"
#include "lib/kaAccessibility/UiaBinding.h"

namespace kaAccessibility {
namespace {

using namespace kaUia;

TReportedState StateOf(const TAutomationAdapter& Adapter) {
  TReportedState s;
  if (Adapter.HasPattern(UIA_TogglePatternId)) s.Toggle = Adapter.ToggleState();
  if (Adapter.HasPattern(UIA_ExpandCollapsePatternId)) s.Expand = Adapter.ExpandState();
  if (Adapter.HasPattern(UIA_SelectionPatternId)) s.Selected = Adapter.SelectedItem();
  s.FocusedItem = Adapter.FocusedItem();
  s.Focused = Adapter.Control()->Focused();
  return s;
}

// Raises Event for the element of Item (-1: the control), if that element exists.
void RaiseFor(const std::shared_ptr<TAutomationAdapter>& Adapter, int Item, EVENTID Event) {
  if (Item >= Adapter->ItemCount()) return;
  TElementProvider* element = TElementProvider::Create(Adapter, Item);
  UiaApi().RaiseAutomationEvent(element, Event);
  element->Release();
}

void RaiseChange(const std::shared_ptr<TAutomationAdapter>& Adapter, PROPERTYID Property, int Old, int New) {
  VARIANT before, after;
  ::VariantInit(&before);
  ::VariantInit(&after);
  before.vt = after.vt = VT_I4;
  before.lVal = Old;
  after.lVal = New;
  TElementProvider* element = TElementProvider::Create(Adapter);
  UiaApi().RaisePropertyChangedEvent(element, Property, before, after);
  element->Release();
}

void Announce(const std::shared_ptr<TAutomationAdapter>& Adapter, const TReportedState& Old, const TReportedState& New) {
  if (New.Toggle != Old.Toggle) RaiseChange(Adapter, UIA_ToggleToggleStatePropertyId, Old.Toggle, New.Toggle);
  if (New.Expand != Old.Expand)
    RaiseChange(Adapter, UIA_ExpandCollapseExpandCollapseStatePropertyId, Old.Expand, New.Expand);
  // Losing the selection altogether has no event of its own worth a screen reader's breath.
  if (New.Selected != Old.Selected && New.Selected >= 0) RaiseFor(Adapter, New.Selected, kElementSelectedEvent);
  // The focus moved inside the control (the row under the cursor keys); its arrival at the
  // control is told by FocusChanged.
  if (New.Focused && Old.Focused && New.FocusedItem != Old.FocusedItem && New.FocusedItem >= 0)
    RaiseFor(Adapter, New.FocusedItem, kFocusChangedEvent);
}

}  // namespace

TStateWatch::~TStateWatch() { ForgetAll(); }

void TStateWatch::ForgetAll() {
  for (auto& [control, state] : FStates) control->RemoveFreeNotification(this);
  FStates.clear();
}

void TStateWatch::Track(TWinControl* Control, const TReportedState& State) {
  FStates.emplace(Control, State);
  Control->FreeNotification(this);
}

void TStateWatch::Painted(TWinControl* Control) {
  if (!UiaApi().Listening()) {
    ForgetAll();
    return;
  }
  Compare(Control, true);
  // A control that shows its parts as child windows (the pages of a page viewer) need not
  // repaint itself when another part comes forward: the part's paint tells of the change.
  if (TWinControl* parent = Control->Parent(); parent != nullptr) Compare(parent, false);
}

void TStateWatch::Compare(TWinControl* Control, bool Start) {
  auto it = FStates.find(Control);
  if (it == FStates.end() && !Start) return;
  std::shared_ptr<TAutomationAdapter> adapter = CreateAdapter(Control);
  if (adapter == nullptr || adapter->Control() == nullptr) return;
  const TReportedState now = StateOf(*adapter);
  if (it == FStates.end()) {
    Track(Control, now);
    return;
  }
  const TReportedState before = it->second;
  it->second = now;
  Announce(adapter, before, now);
}

void TStateWatch::FocusChanged(TWinControl* Control) {
  // Building elements for nobody is wasted work on every focus move.
  if (!UiaApi().Listening()) {
    ForgetAll();
    return;
  }
  std::shared_ptr<TAutomationAdapter> adapter = CreateAdapter(Control);
  if (adapter == nullptr || adapter->Control() == nullptr) return;
  TReportedState now = StateOf(*adapter);
  now.Focused = true;  // whatever Focused() says this early, the control has it now
  auto it = FStates.find(Control);
  if (it != FStates.end()) {
    TReportedState before = it->second;
    before.Focused = false;  // the arrival itself is announced below, once
    it->second = now;
    Announce(adapter, before, now);
  } else {
    Track(Control, now);
  }
  RaiseFor(adapter, now.FocusedItem, kFocusChangedEvent);
}

void TStateWatch::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove) FStates.erase(static_cast<TWinControl*>(AComponent));
}

}  // namespace kaAccessibility
