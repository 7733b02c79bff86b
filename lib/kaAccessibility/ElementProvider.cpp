/*
 * Implements each UI Automation element of a control: the control itself as fragment root, one of
 * its parts, or a button painted on a part. All of them answer through one shared
 * TAutomationAdapter that knows the control. Every element is a small reference-counted COM object
 * holding only the adapter and two indices, so navigation, hit testing and selection build fresh
 * elements with Create instead of keeping a tree. Calls that read the control or act on it first
 * check Live(), and the acting patterns also go through CanAct() so that disabled elements refuse.
 * QueryInterface and GetPatternProvider both filter by HasPattern, so each element exposes only
 * the patterns that fit its kind.
 */
#include "lib/kaAccessibility/ElementProvider.h"

#include <atomic>

#include "lib/kaAccessibility/UiaBinding.h"

namespace kaAccessibility {
namespace {

using namespace kaUia;

// Count of elements constructed and not yet destroyed, read by LiveCount; a nonzero count after
// every client has let go shows a reference still held somewhere.
std::atomic<int> gLiveElements{0};

// Writes Value through a caller's out-pointer, or answers E_INVALIDARG when that pointer is null.
template <class T>
HRESULT Out(T** Result, T* Value) {
  if (Result == nullptr) return E_INVALIDARG;
  *Result = Value;
  return S_OK;
}

void SetBool(VARIANT* V, bool Value) {
  V->vt = VT_BOOL;
  V->boolVal = Value ? VARIANT_TRUE : VARIANT_FALSE;
}

// The VARIANT takes ownership of a newly allocated BSTR sized by the string's length, so embedded
// characters are kept and whoever clears the VARIANT frees it.
void SetString(VARIANT* V, const String& Value) {
  V->vt = VT_BSTR;
  V->bstrVal = ::SysAllocStringLen(Value.data(), static_cast<UINT>(Value.size()));
}

void SetInt(VARIANT* V, long Value) {
  V->vt = VT_I4;
  V->lVal = Value;
}

void SetDouble(VARIANT* V, double Value) {
  V->vt = VT_R8;
  V->dblVal = Value;
}

// Accepts the scroll amounts from kLargeDecrement through kSmallIncrement inclusive; any other
// integer makes Scroll fail with E_INVALIDARG before anything moves.
bool ValidAmount(int Amount) { return Amount >= kLargeDecrement && Amount <= kSmallIncrement; }
// A percent is either exactly kNoScroll, which leaves that direction alone, or lies within 0 to
// 100: 50 passes, while 100.5 fails.
bool ValidPercent(double Percent) { return Percent == kNoScroll || (Percent >= 0.0 && Percent <= 100.0); }

}  // namespace

// An Item below zero makes the control's own element, and Button is then forced to -1 so the root
// is never a button: (-1, 3) gives the root, and (2, 3) gives the fourth button of the third part.
TElementProvider::TElementProvider(std::shared_ptr<TAutomationAdapter> Adapter, int Item, int Button)
    : FAdapter(std::move(Adapter)), FItem(Item), FButton(Item >= 0 ? Button : -1) {
  ++gLiveElements;
}

TElementProvider::~TElementProvider() { --gLiveElements; }

// A null adapter is refused with nullptr because every method dereferences FAdapter; the indices
// are not checked here, which is Sibling's job.
TElementProvider* TElementProvider::Create(std::shared_ptr<TAutomationAdapter> Adapter, int Item, int Button) {
  if (Adapter == nullptr) return nullptr;
  return new TElementProvider(std::move(Adapter), Item, Button);
}

int TElementProvider::LiveCount() { return gLiveElements.load(); }

// Returns the control only while the element still stands for something. The root needs only the
// control; a part needs FItem < ItemCount; a button also needs its index below its part's button
// count. Example: FItem 4 with ItemCount 4, after the last part was removed, gives nullptr. The
// root passes the item test because -1 is below any count.
TWinControl* TElementProvider::Live() const {
  TWinControl* c = FAdapter->Control();
  if (c == nullptr || FItem >= FAdapter->ItemCount()) return nullptr;
  if (IsButton() && FButton >= FAdapter->ItemButtonCount(FItem)) return nullptr;
  return c;
}

// A gone element reports kElementNotAvailable before any enabled check. A disabled control
// disables all its elements, and a disabled part disables itself and its buttons.
HRESULT TElementProvider::CanAct() const {
  TWinControl* c = Live();
  if (c == nullptr) return kElementNotAvailable;
  if (!c->Enabled() || (!IsRoot() && !FAdapter->ItemEnabled(FItem))) return kElementNotEnabled;
  return S_OK;
}

// The root asks the adapter for any pattern, and a button supports only Invoke. A part offers
// SelectionItem when the control offers Selection, ScrollItem when its items scroll, and nothing
// else. Toggle, ExpandCollapse, Value and Scroll can therefore exist only on the root.
bool TElementProvider::HasPattern(PATTERNID Pattern) const {
  if (IsRoot()) return FAdapter->HasPattern(Pattern);
  if (IsButton()) return Pattern == UIA_InvokePatternId;
  if (Pattern == UIA_SelectionItemPatternId) return FAdapter->HasPattern(UIA_SelectionPatternId);
  if (Pattern == UIA_ScrollItemPatternId) return FAdapter->ItemsScroll();
  return false;
}

// Buttons and parts take their rectangles from the adapter. The root prefers the window rectangle
// and falls back to its client origin plus the control's size when there is no handle or
// GetWindowRect fails.
TRect TElementProvider::ScreenRect() const {
  if (IsButton()) return FAdapter->ItemButtonScreenRect(FItem, FButton);
  if (!IsRoot()) return FAdapter->ItemScreenRect(FItem);
  TWinControl* c = FAdapter->Control();
  RECT r{};
  if (c->HandleAllocated() && ::GetWindowRect(c->WindowHandle(), &r)) return TRect{r.left, r.top, r.right, r.bottom};
  const TPoint origin = c->ClientToScreen(TPoint{0, 0});
  return TRect{origin.X, origin.Y, origin.X + c->Width(), origin.Y + c->Height()};
}

// Valid indices are Item -1 through ItemCount-1, and a Button only on a real part and below its
// button count. With 3 parts, Sibling(3) and Sibling(-2) are nullptr and Sibling(-1) is the root.
// A non-null result carries the single reference from Create.
TElementProvider* TElementProvider::Sibling(int Item, int Button) const {
  if (Item >= FAdapter->ItemCount() || Item < -1) return nullptr;
  if (Button >= 0 && (Item < 0 || Button >= FAdapter->ItemButtonCount(Item))) return nullptr;
  return Create(FAdapter, Item, Button);
}

// Buttons are tested in index order, and the first non-empty rectangle that holds the point wins.
// Empty rectangles are skipped, and a point on no button gives the part itself.
TElementProvider* TElementProvider::ItemOrButtonAt(int Item, TPoint ScreenPoint) const {
  for (int b = 0; b < FAdapter->ItemButtonCount(Item); ++b) {
    const TRect r = FAdapter->ItemButtonScreenRect(Item, b);
    if (!r.IsEmpty() && r.Contains(ScreenPoint)) return Sibling(Item, b);
  }
  return Sibling(Item);
}

// ---- IUnknown -----------------------------------------------------------------------------------

HRESULT TElementProvider::QueryInterface(REFIID riid, void** ppv) {
  // This returns E_POINTER rather than E_INVALIDARG, and clears *ppv first so that a refused
  // interface leaves null.
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  // IUnknown maps to the same IRawElementProviderSimple base every time, keeping the object's
  // identity stable across queries. Pattern interfaces pass only where HasPattern allows, so a
  // part asked for Scroll gets E_NOINTERFACE.
  if (riid == IID_IUnknown || riid == __uuidof(IRawElementProviderSimple))
    *ppv = static_cast<IRawElementProviderSimple*>(this);
  else if (riid == __uuidof(IRawElementProviderFragment))
    *ppv = static_cast<IRawElementProviderFragment*>(this);
  else if (riid == __uuidof(IRawElementProviderFragmentRoot) && IsRoot())
    *ppv = static_cast<IRawElementProviderFragmentRoot*>(this);
  else if (riid == IID_Invoke && HasPattern(UIA_InvokePatternId))
    *ppv = static_cast<IInvokeProvider*>(this);
  else if (riid == IID_Toggle && HasPattern(UIA_TogglePatternId))
    *ppv = static_cast<IToggleProvider*>(this);
  else if (riid == IID_ExpandCollapse && HasPattern(UIA_ExpandCollapsePatternId))
    *ppv = static_cast<IExpandCollapseProvider*>(this);
  else if (riid == IID_Selection && HasPattern(UIA_SelectionPatternId))
    *ppv = static_cast<ISelectionProvider*>(this);
  else if (riid == IID_SelectionItem && HasPattern(UIA_SelectionItemPatternId))
    *ppv = static_cast<ISelectionItemProvider*>(this);
  else if (riid == IID_ScrollItem && HasPattern(UIA_ScrollItemPatternId))
    *ppv = static_cast<IScrollItemProvider*>(this);
  else if (riid == IID_Value && HasPattern(UIA_ValuePatternId))
    *ppv = static_cast<IValueProvider*>(this);
  else if (riid == IID_Scroll && HasPattern(UIA_ScrollPatternId))
    *ppv = static_cast<IScrollProvider*>(this);
  else
    return E_NOINTERFACE;
  // Each successful query hands out one reference, which the caller releases.
  AddRef();
  return S_OK;
}

ULONG TElementProvider::AddRef() { return static_cast<ULONG>(::InterlockedIncrement(&FRefCount)); }

// The count starts at 1 from Create. The release that brings it to 0 deletes the element, which
// also drops its share of the adapter.
ULONG TElementProvider::Release() {
  const LONG count = ::InterlockedDecrement(&FRefCount);
  if (count == 0) delete this;
  return static_cast<ULONG>(count);
}

// ---- IRawElementProviderSimple ------------------------------------------------------------------

HRESULT TElementProvider::get_ProviderOptions(ProviderOptions* Result) {
  if (Result == nullptr) return E_INVALIDARG;
  // Not UseComThreading: the program's thread joins no COM apartment, so the automation core
  // must bring every call to the window's thread itself; the controls are not thread-safe.
  *Result = ProviderOptions_ServerSideProvider;
  return S_OK;
}

// Maps each known pattern id to its interface and lets QueryInterface decide support, so the two
// answers never disagree. An unknown id returns S_OK with null without querying at all.
HRESULT TElementProvider::GetPatternProvider(PATTERNID Pattern, IUnknown** Result) {
  if (Result == nullptr) return E_INVALIDARG;
  *Result = nullptr;
  if (Live() == nullptr) return kElementNotAvailable;
  const GUID* iid = nullptr;
  switch (Pattern) {
    case UIA_InvokePatternId: iid = &IID_Invoke; break;
    case UIA_TogglePatternId: iid = &IID_Toggle; break;
    case UIA_ExpandCollapsePatternId: iid = &IID_ExpandCollapse; break;
    case UIA_SelectionPatternId: iid = &IID_Selection; break;
    case UIA_SelectionItemPatternId: iid = &IID_SelectionItem; break;
    case UIA_ScrollItemPatternId: iid = &IID_ScrollItem; break;
    case UIA_ValuePatternId: iid = &IID_Value; break;
    case UIA_ScrollPatternId: iid = &IID_Scroll; break;
    default: return S_OK;
  }
  // An unsupported pattern is S_OK with no provider, as clients expect.
  if (FAILED(QueryInterface(*iid, reinterpret_cast<void**>(Result)))) *Result = nullptr;
  return S_OK;
}

// Returns whether a value was written; false leaves Result as the VT_EMPTY that GetPropertyValue
// set up.
bool TElementProvider::PropertyValue(PROPERTYID Property, TWinControl* Control, VARIANT* Result) const {
  const bool root = IsRoot();
  switch (Property) {
    case UIA_ControlTypePropertyId:
      // The root reports the adapter's control type, a button reports kButtonControlType, and a
      // part reports the adapter's item type.
      SetInt(Result, root ? FAdapter->ControlType() : IsButton() ? kButtonControlType : FAdapter->ItemControlType());
      return true;
    case UIA_NamePropertyId:
      SetString(Result, root       ? FAdapter->Name()
                        : IsButton() ? FAdapter->ItemButtonName(FItem, FButton)
                                     : FAdapter->ItemName(FItem));
      return true;
    // Identity strings belong to the root only, and an empty Name or Hint is left unanswered
    // rather than reported as an empty string.
    case UIA_AutomationIdPropertyId:
      if (!root || Control->Name().empty()) return false;
      SetString(Result, Control->Name());
      return true;
    case UIA_ClassNamePropertyId:
      if (!root) return false;
      SetString(Result, Control->ClassName());
      return true;
    case UIA_HelpTextPropertyId:
      if (!root || Control->Hint().empty()) return false;
      SetString(Result, Control->Hint());
      return true;
    case UIA_IsEnabledPropertyId:
      SetBool(Result, Control->Enabled() && (root || FAdapter->ItemEnabled(FItem)));
      return true;
    case UIA_IsKeyboardFocusablePropertyId:
      SetBool(Result, root && Control->CanFocus() && Control->TabStop());
      return true;
    // The root counts as focused only when the control has focus and no part does: with
    // FocusedItem 2, part 2 reports true and the root reports false.
    case UIA_HasKeyboardFocusPropertyId:
      // A button on a part is reached by the mouse only; its part holds the keys.
      SetBool(Result, root ? Control->Focused() && FAdapter->FocusedItem() < 0
                           : !IsButton() && FAdapter->FocusedItem() == FItem);
      return true;
    case UIA_IsContentElementPropertyId:
      SetBool(Result, !root || FAdapter->IsContent());
      return true;
    case UIA_IsControlElementPropertyId:
      SetBool(Result, true);
      return true;
    // A part counts as offscreen when its screen rectangle is empty; the root follows the
    // control's visibility in its window tree.
    case UIA_IsOffscreenPropertyId:
      SetBool(Result, root ? !Control->IsVisibleInTree() : ScreenRect().IsEmpty());
      return true;
    case UIA_ToggleToggleStatePropertyId:
      if (!HasPattern(UIA_TogglePatternId)) return false;
      SetInt(Result, FAdapter->ToggleState());
      return true;
    case UIA_ExpandCollapseExpandCollapseStatePropertyId:
      if (!HasPattern(UIA_ExpandCollapsePatternId)) return false;
      SetInt(Result, FAdapter->ExpandState());
      return true;
    // Only parts have SelectionItem, so FItem here is a part index compared with the adapter's
    // single selected item.
    case UIA_SelectionItemIsSelectedPropertyId:
      if (!HasPattern(UIA_SelectionItemPatternId)) return false;
      SetBool(Result, FAdapter->SelectedItem() == FItem);
      return true;
    case UIA_ValueValuePropertyId:
      if (!HasPattern(UIA_ValuePatternId)) return false;
      SetString(Result, FAdapter->Value());
      return true;
    // Any other property is tried as a Scroll property, and only where the Scroll pattern exists,
    // which is on a root.
    default: return HasPattern(UIA_ScrollPatternId) && ScrollPropertyValue(Property, Result);
  }
}

bool TElementProvider::ScrollPropertyValue(PROPERTYID Property, VARIANT* Result) const {
  switch (Property) {
    case UIA_ScrollHorizontalScrollPercentPropertyId: SetDouble(Result, FAdapter->ScrollPercent(true)); return true;
    case UIA_ScrollVerticalScrollPercentPropertyId: SetDouble(Result, FAdapter->ScrollPercent(false)); return true;
    case UIA_ScrollHorizontalViewSizePropertyId: SetDouble(Result, FAdapter->ViewSize(true)); return true;
    case UIA_ScrollVerticalViewSizePropertyId: SetDouble(Result, FAdapter->ViewSize(false)); return true;
    case UIA_ScrollHorizontallyScrollablePropertyId: SetBool(Result, FAdapter->Scrollable(true)); return true;
    case UIA_ScrollVerticallyScrollablePropertyId: SetBool(Result, FAdapter->Scrollable(false)); return true;
    default: return false;
  }
}

// VariantInit runs before the liveness check, so even a failed call leaves Result defined.
// PropertyValue's bool is not needed here because an unset Result is already VT_EMPTY.
HRESULT TElementProvider::GetPropertyValue(PROPERTYID Property, VARIANT* Result) {
  if (Result == nullptr) return E_INVALIDARG;
  ::VariantInit(Result);  // VT_EMPTY: "not supported here", the host or defaults answer
  TWinControl* c = Live();
  if (c == nullptr) return kElementNotAvailable;
  PropertyValue(Property, c, Result);
  return S_OK;
}

HRESULT TElementProvider::get_HostRawElementProvider(IRawElementProviderSimple** Result) {
  if (Result == nullptr) return E_INVALIDARG;
  *Result = nullptr;
  TWinControl* c = Live();
  if (c == nullptr) return kElementNotAvailable;
  // Only the control's own element stands for a window; its parts live inside it.
  if (!IsRoot() || !c->HandleAllocated() || UiaApi().HostProviderFromHwnd == nullptr) return S_OK;
  // This is reached only for the root with a window handle and only when the host lookup function
  // is present; otherwise the call returns S_OK with null.
  return UiaApi().HostProviderFromHwnd(c->WindowHandle(), Result);
}

// ---- IRawElementProviderFragment ----------------------------------------------------------------

HRESULT TElementProvider::Navigate(NavigateDirection Direction, IRawElementProviderFragment** Result) {
  if (Result == nullptr) return E_INVALIDARG;
  *Result = nullptr;
  if (Live() == nullptr) return kElementNotAvailable;
  // Each branch leaves target null unless a move exists. Sibling already returns nullptr past the
  // upper end, so only the lower edges need their own guards.
  TElementProvider* target = nullptr;
  const int count = FAdapter->ItemCount();
  if (IsRoot()) {
    // The window tree places the control among its siblings; only its parts are ours.
    if (Direction == NavigateDirection_FirstChild && count > 0) target = Sibling(0);
    if (Direction == NavigateDirection_LastChild && count > 0) target = Sibling(count - 1);
  } else if (IsButton()) {
    if (Direction == NavigateDirection_Parent) target = Sibling(FItem);
    if (Direction == NavigateDirection_NextSibling) target = Sibling(FItem, FButton + 1);
    // The FButton > 0 guard matters: Sibling(FItem, -1) is a valid call that returns the part
    // itself, so button 0's previous sibling would otherwise become its parent.
    if (Direction == NavigateDirection_PreviousSibling && FButton > 0) target = Sibling(FItem, FButton - 1);
  } else {
    const int buttons = FAdapter->ItemButtonCount(FItem);
    if (Direction == NavigateDirection_Parent) target = Sibling(-1);
    if (Direction == NavigateDirection_NextSibling && FItem + 1 < count) target = Sibling(FItem + 1);
    // Likewise, FItem > 0 stops part 0's previous sibling from becoming Sibling(-1), which is the
    // root.
    if (Direction == NavigateDirection_PreviousSibling && FItem > 0) target = Sibling(FItem - 1);
    if (Direction == NavigateDirection_FirstChild && buttons > 0) target = Sibling(FItem, 0);
    if (Direction == NavigateDirection_LastChild && buttons > 0) target = Sibling(FItem, buttons - 1);
  }
  *Result = target;  // its one reference goes to the caller
  return S_OK;
}

HRESULT TElementProvider::GetRuntimeId(SAFEARRAY** Result) {
  if (Result == nullptr) return E_INVALIDARG;
  *Result = nullptr;
  if (Live() == nullptr) return kElementNotAvailable;
  // The control's element takes its window's id from the host.
  if (IsRoot()) return S_OK;
  // A button adds its index to its part's id: longer, so never equal to any part's.
  const LONG length = IsButton() ? 3 : 2;
  SAFEARRAY* ids = ::SafeArrayCreateVector(VT_I4, 0, length);
  if (ids == nullptr) return E_OUTOFMEMORY;
  // Part 3 gives {kAppendRuntimeId, 3}, and button 1 on it gives {kAppendRuntimeId, 3, 1}.
  LONG values[3] = {kAppendRuntimeId, FItem, FButton};
  for (LONG i = 0; i < length; ++i) ::SafeArrayPutElement(ids, &i, &values[i]);
  *Result = ids;
  return S_OK;
}

HRESULT TElementProvider::get_BoundingRectangle(UiaRect* Result) {
  if (Result == nullptr) return E_INVALIDARG;
  *Result = UiaRect{0, 0, 0, 0};
  if (Live() == nullptr) return kElementNotAvailable;
  // UiaRect holds left, top, width and height, so a TRect {10, 20, 110, 50} becomes {10, 20, 100,
  // 30}. An empty rectangle stays all zeros.
  const TRect r = ScreenRect();
  if (r.IsEmpty()) return S_OK;
  *Result = UiaRect{double(r.Left), double(r.Top), double(r.Width()), double(r.Height())};
  return S_OK;
}

// There are no embedded fragment roots: the call returns S_OK with null, or E_INVALIDARG for a
// null out-pointer.
HRESULT TElementProvider::GetEmbeddedFragmentRoots(SAFEARRAY** Result) { return Out(Result, static_cast<SAFEARRAY*>(nullptr)); }

// Focus always goes to the control's window, also for a part or button; no part-level focus is set
// here. A control that cannot take focus gives kInvalidOperation.
HRESULT TElementProvider::SetFocus() {
  if (HRESULT hr = CanAct(); FAILED(hr)) return hr;
  TWinControl* c = Live();
  if (!c->CanFocus()) return kInvalidOperation;
  c->SetFocus();
  return S_OK;
}

// The root hands back itself with a new reference. Parts and buttons get a freshly created root
// element, a different object standing for the same control.
HRESULT TElementProvider::get_FragmentRoot(IRawElementProviderFragmentRoot** Result) {
  if (Result == nullptr) return E_INVALIDARG;
  *Result = nullptr;
  if (Live() == nullptr) return kElementNotAvailable;
  if (IsRoot()) {
    AddRef();
    *Result = this;
  } else {
    *Result = Sibling(-1);
  }
  return S_OK;
}

// ---- IRawElementProviderFragmentRoot ------------------------------------------------------------

HRESULT TElementProvider::ElementProviderFromPoint(double X, double Y, IRawElementProviderFragment** Result) {
  if (Result == nullptr) return E_INVALIDARG;
  *Result = nullptr;
  if (Live() == nullptr) return kElementNotAvailable;
  // Screen coordinates are truncated to whole pixels, so 10.7 becomes 10.
  const TPoint point{static_cast<int>(X), static_cast<int>(Y)};
  const int item = FAdapter->ItemAt(point);
  // A point on no part (ItemAt below zero) returns the root itself, which covers the control's
  // empty area.
  if (item >= 0) {
    *Result = ItemOrButtonAt(item, point);
  } else {
    AddRef();
    *Result = this;
  }
  return S_OK;
}

HRESULT TElementProvider::GetFocus(IRawElementProviderFragment** Result) {
  if (Result == nullptr) return E_INVALIDARG;
  *Result = nullptr;
  if (Live() == nullptr) return kElementNotAvailable;
  // A focused part gives its element; with no part focused, the result stays null.
  const int item = FAdapter->FocusedItem();
  if (item >= 0) *Result = Sibling(item);
  return S_OK;
}

// ---- Patterns -----------------------------------------------------------------------------------

HRESULT TElementProvider::Invoke() {
  if (HRESULT hr = CanAct(); FAILED(hr)) return hr;
  // QueryInterface offers Invoke only to buttons and to a root whose adapter supports it, so the
  // non-button path is the control's own invoke.
  return IsButton() ? FAdapter->InvokeItemButton(FItem, FButton) : FAdapter->Invoke();
}

// Toggle, Expand and Collapse are reachable only on the root, since HasPattern denies them to
// parts and buttons, and they act on the whole control.
HRESULT TElementProvider::Toggle() {
  if (HRESULT hr = CanAct(); FAILED(hr)) return hr;
  return FAdapter->Toggle();
}

HRESULT TElementProvider::get_ToggleState(int* Result) {
  if (Result == nullptr) return E_INVALIDARG;
  if (Live() == nullptr) return kElementNotAvailable;
  *Result = FAdapter->ToggleState();
  return S_OK;
}

HRESULT TElementProvider::Expand() {
  if (HRESULT hr = CanAct(); FAILED(hr)) return hr;
  return FAdapter->SetExpanded(true);
}

HRESULT TElementProvider::Collapse() {
  if (HRESULT hr = CanAct(); FAILED(hr)) return hr;
  return FAdapter->SetExpanded(false);
}

HRESULT TElementProvider::get_ExpandCollapseState(int* Result) {
  if (Result == nullptr) return E_INVALIDARG;
  if (Live() == nullptr) return kElementNotAvailable;
  *Result = FAdapter->ExpandState();
  return S_OK;
}

HRESULT TElementProvider::GetSelection(SAFEARRAY** Result) {
  if (Result == nullptr) return E_INVALIDARG;
  *Result = nullptr;
  if (Live() == nullptr) return kElementNotAvailable;
  const int selected = FAdapter->SelectedItem();
  // A selected index of -1 or one outside the current parts yields an empty array, not null:
  // SelectedItem 5 with 5 parts gives zero elements.
  const bool any = selected >= 0 && selected < FAdapter->ItemCount();
  SAFEARRAY* items = ::SafeArrayCreateVector(VT_UNKNOWN, 0, any ? 1 : 0);
  if (items == nullptr) return E_OUTOFMEMORY;
  if (any) {
    // Sibling cannot fail here because the range was just checked, so item is never null.
    TElementProvider* item = Sibling(selected);
    LONG index = 0;
    // The array takes a reference of its own.
    ::SafeArrayPutElement(items, &index, static_cast<IRawElementProviderSimple*>(item));
    item->Release();
  }
  *Result = items;
  return S_OK;
}

// Always FALSE, since the adapter reports a single SelectedItem.
HRESULT TElementProvider::get_CanSelectMultiple(BOOL* Result) {
  if (Result == nullptr) return E_INVALIDARG;
  if (Live() == nullptr) return kElementNotAvailable;
  *Result = FALSE;
  return S_OK;
}

HRESULT TElementProvider::get_IsSelectionRequired(BOOL* Result) {
  if (Result == nullptr) return E_INVALIDARG;
  if (Live() == nullptr) return kElementNotAvailable;
  *Result = FAdapter->SelectionRequired() ? TRUE : FALSE;
  return S_OK;
}

// Selects FItem through the adapter, after CanAct has refused any gone or disabled element.
HRESULT TElementProvider::Select() {
  if (HRESULT hr = CanAct(); FAILED(hr)) return hr;
  return FAdapter->SelectItem(FItem);
}

// One selection at most: adding is selecting when nothing else is selected.
HRESULT TElementProvider::AddToSelection() {
  if (HRESULT hr = CanAct(); FAILED(hr)) return hr;
  // Example: with part 2 selected, adding 2 succeeds unchanged and adding 5 fails; with nothing
  // selected (-1), adding 5 selects it.
  const int selected = FAdapter->SelectedItem();
  if (selected == FItem) return S_OK;
  if (selected >= 0) return kInvalidOperation;
  return FAdapter->SelectItem(FItem);
}

// Nothing is ever deselected here. Removing the selected part fails with kInvalidOperation, and
// removing an unselected part succeeds as a no-op.
HRESULT TElementProvider::RemoveFromSelection() {
  if (HRESULT hr = CanAct(); FAILED(hr)) return hr;
  return FAdapter->SelectedItem() == FItem ? kInvalidOperation : S_OK;
}

HRESULT TElementProvider::get_IsSelected(BOOL* Result) {
  if (Result == nullptr) return E_INVALIDARG;
  if (Live() == nullptr) return kElementNotAvailable;
  *Result = FAdapter->SelectedItem() == FItem ? TRUE : FALSE;
  return S_OK;
}

// The container is always a new root element of the same control.
HRESULT TElementProvider::get_SelectionContainer(IRawElementProviderSimple** Result) {
  if (Result == nullptr) return E_INVALIDARG;
  *Result = nullptr;
  if (Live() == nullptr) return kElementNotAvailable;
  *Result = Sibling(-1);
  return S_OK;
}

// Only liveness is checked, not CanAct, so a part of a disabled control can still be scrolled into
// view.
HRESULT TElementProvider::ScrollIntoView() {
  if (Live() == nullptr) return kElementNotAvailable;
  return FAdapter->ScrollItemIntoView(FItem);
}

// Both directions are checked before either moves: a call that fails changes nothing.
HRESULT TElementProvider::Scroll(int HorizontalAmount, int VerticalAmount) {
  if (HRESULT hr = CanAct(); FAILED(hr)) return hr;
  if (!ValidAmount(HorizontalAmount) || !ValidAmount(VerticalAmount)) return E_INVALIDARG;
  const bool horizontal = HorizontalAmount != kNoAmount, vertical = VerticalAmount != kNoAmount;
  // Example: Scroll(kNoAmount, kSmallIncrement) on a control that cannot scroll vertically returns
  // kInvalidOperation. A direction given kNoAmount is neither checked nor moved.
  if ((horizontal && !FAdapter->Scrollable(true)) || (vertical && !FAdapter->Scrollable(false))) return kInvalidOperation;
  if (horizontal)
    if (HRESULT hr = FAdapter->ScrollBy(true, HorizontalAmount); FAILED(hr)) return hr;
  return vertical ? FAdapter->ScrollBy(false, VerticalAmount) : S_OK;
}

HRESULT TElementProvider::SetScrollPercent(double Horizontal, double Vertical) {
  if (HRESULT hr = CanAct(); FAILED(hr)) return hr;
  if (!ValidPercent(Horizontal) || !ValidPercent(Vertical)) return E_INVALIDARG;
  // kNoScroll leaves a direction untouched, just as kNoAmount does in Scroll; a real percent is
  // passed to ScrollTo unchanged.
  const bool horizontal = Horizontal != kNoScroll, vertical = Vertical != kNoScroll;
  if ((horizontal && !FAdapter->Scrollable(true)) || (vertical && !FAdapter->Scrollable(false))) return kInvalidOperation;
  if (horizontal)
    if (HRESULT hr = FAdapter->ScrollTo(true, Horizontal); FAILED(hr)) return hr;
  return vertical ? FAdapter->ScrollTo(false, Vertical) : S_OK;
}

// Shared shape of the Scroll getters: null check, then liveness, then the value Get reads from the
// adapter. Result is left untouched on failure.
template <class T, class F>
HRESULT TElementProvider::ScrollValue(T* Result, F Get) const {
  if (Result == nullptr) return E_INVALIDARG;
  if (Live() == nullptr) return kElementNotAvailable;
  *Result = Get(*FAdapter);
  return S_OK;
}

HRESULT TElementProvider::get_HorizontalScrollPercent(double* Result) {
  return ScrollValue(Result, [](const TAutomationAdapter& A) { return A.ScrollPercent(true); });
}
HRESULT TElementProvider::get_VerticalScrollPercent(double* Result) {
  return ScrollValue(Result, [](const TAutomationAdapter& A) { return A.ScrollPercent(false); });
}
HRESULT TElementProvider::get_HorizontalViewSize(double* Result) {
  return ScrollValue(Result, [](const TAutomationAdapter& A) { return A.ViewSize(true); });
}
HRESULT TElementProvider::get_VerticalViewSize(double* Result) {
  return ScrollValue(Result, [](const TAutomationAdapter& A) { return A.ViewSize(false); });
}
HRESULT TElementProvider::get_HorizontallyScrollable(BOOL* Result) {
  return ScrollValue(Result, [](const TAutomationAdapter& A) { return A.Scrollable(true) ? TRUE : FALSE; });
}
HRESULT TElementProvider::get_VerticallyScrollable(BOOL* Result) {
  return ScrollValue(Result, [](const TAutomationAdapter& A) { return A.Scrollable(false) ? TRUE : FALSE; });
}

// Every live element refuses the change without looking at Value.
HRESULT TElementProvider::SetValue(LPCWSTR Value) {
  if (Live() == nullptr) return kElementNotAvailable;
  return kElementNotEnabled;  // the value is the selected row's text: read-only
}

// The caller owns the returned BSTR. A null out-pointer gives E_INVALIDARG, and a gone element
// leaves null.
HRESULT TElementProvider::get_Value(BSTR* Result) {
  if (Result == nullptr) return E_INVALIDARG;
  *Result = nullptr;
  if (Live() == nullptr) return kElementNotAvailable;
  const String value = FAdapter->Value();
  *Result = ::SysAllocStringLen(value.data(), static_cast<UINT>(value.size()));
  return S_OK;
}

// Always TRUE, consistent with SetValue refusing every change.
HRESULT TElementProvider::get_IsReadOnly(BOOL* Result) {
  if (Result == nullptr) return E_INVALIDARG;
  if (Live() == nullptr) return kElementNotAvailable;
  *Result = TRUE;
  return S_OK;
}

}  // namespace kaAccessibility
