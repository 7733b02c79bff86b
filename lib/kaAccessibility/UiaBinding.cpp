/*
 * Binds the UI Automation functions once, on first use, into one process-wide table that UiaApi
 * reads and SetUiaApi replaces. When the library or any of its five functions is missing, the
 * table stays empty.
 */
#include "lib/kaAccessibility/UiaBinding.h"

namespace kaAccessibility {
namespace {

TUiaApi LoadApi() {
  TUiaApi api;
  // Never freed: providers handed out may be called until the process ends.
  HMODULE module = ::LoadLibraryW(L"uiautomationcore.dll");
  if (module == nullptr) return api;
  BindProcAddress(module, "UiaReturnRawElementProvider", api.ReturnRawElementProvider);
  BindProcAddress(module, "UiaHostProviderFromHwnd", api.HostProviderFromHwnd);
  BindProcAddress(module, "UiaRaiseAutomationEvent", api.RaiseAutomationEvent);
  BindProcAddress(module, "UiaClientsAreListening", api.ClientsAreListening);
  BindProcAddress(module, "UiaRaiseAutomationPropertyChangedEvent", api.RaisePropertyChangedEvent);
  // Clears a partial binding, so Complete() is false rather than some pointers being null.
  if (!api.Complete()) api = TUiaApi{};
  return api;
}

TUiaApi& Current() {
  // Function-local static: LoadApi runs on the first call only.
  static TUiaApi api = LoadApi();
  return api;
}

}  // namespace

const TUiaApi& UiaApi() { return Current(); }

// The previous table comes back by value, so a caller can put it back later.
TUiaApi SetUiaApi(const TUiaApi& Value) {
  TUiaApi previous = Current();
  Current() = Value;
  return previous;
}

}  // namespace kaAccessibility
