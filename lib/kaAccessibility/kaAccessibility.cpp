#include "lib/kaAccessibility/kaAccessibility.h"

#include "framework/Automation.h"
#include "framework/Messages.h"
#include "lib/kaAccessibility/StateEvents.h"

namespace kaAccessibility {
namespace {

bool gEnabled = false;
TStateWatch* gWatch = nullptr;  // while enabled

bool AnswerGetObject(TWinControl* Control, TMessage& Message) {
  // Other object ids (the older accessibility interface) keep the default answer.
  if (static_cast<long>(Message.LParam) != kaUia::kRootObjectId) return false;
  const TUiaApi& api = UiaApi();
  if (api.ReturnRawElementProvider == nullptr) return false;
  IRawElementProviderSimple* provider = CreateProvider(Control);
  if (provider == nullptr) return false;
  Message.Result = api.ReturnRawElementProvider(Control->WindowHandle(), Message.WParam, Message.LParam, provider);
  provider->Release();
  return true;
}

void AnnounceFocus(TWinControl* Control) { gWatch->FocusChanged(Control); }

void AnnounceChanges(TWinControl* Control) { gWatch->Painted(Control); }

// A program that enables and never disables still ends with no object of ours alive: the
// watch goes with the unit, before the report of objects alive at exit.
struct TUnitEnd {
  TUnitLifetime Unit;
  ~TUnitEnd() { Disable(); }
} gUnitEnd;

}  // namespace

void Enable() {
  if (gEnabled) return;
  gWatch = new TStateWatch();
  Automation::SetHooks(Automation::THooks{AnswerGetObject, AnnounceFocus, AnnounceChanges});
  gEnabled = true;
}

void Disable() {
  if (!gEnabled) return;
  Automation::SetHooks(Automation::THooks{});
  gWatch->Free();
  gWatch = nullptr;
  gEnabled = false;
}

bool Enabled() { return gEnabled; }

IRawElementProviderSimple* CreateProvider(TWinControl* Control) {
  TElementProvider* element = TElementProvider::Create(CreateAdapter(Control));
  return element != nullptr ? static_cast<IRawElementProviderSimple*>(element) : nullptr;
}

}  // namespace kaAccessibility
