// Helpers of the accessibility tests: a form to put controls on, a small owning pointer for
// COM references, and readers of provider properties as a client would ask them.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "lib/kaAccessibility/kaAccessibility.h"
#include "tests/support/TestControls.h"

namespace a11ytest {

using namespace kaAccessibility;

// Owns one reference.
template <class T>
class TRef {
 public:
  // Holds no reference until one is moved in or written through Out.
  TRef() = default;
  // Takes over a reference the caller already holds and adds none, so the one Release in the
  // destructor balances it.
  explicit TRef(T* P) : FP(P) {}
  ~TRef() { Reset(); }
  // The source is left null, so the reference is released once, by whichever TRef ends up holding
  // it.
  TRef(TRef&& O) noexcept : FP(O.FP) { O.FP = nullptr; }
  TRef& operator=(TRef&& O) noexcept {
    // The self-check matters because Reset would release the pointer before it is copied back into
    // itself.
    if (this != &O) {
      Reset();
      FP = O.FP;
      O.FP = nullptr;
    }
    return *this;
  }
  TRef(const TRef&) = delete;
  TRef& operator=(const TRef&) = delete;
  T* operator->() const { return FP; }
  T* Get() const { return FP; }
  // The held reference is released before its address is handed out as an out-parameter, so a TRef
  // reused across calls does not leak. The tests reuse focused this way with GetFocus.
  T** Out() {
    Reset();
    return &FP;
  }
  explicit operator bool() const { return FP != nullptr; }
  void Reset() {
    // Release is skipped on null, so Reset and the destructor may run on an empty TRef any number
    // of times.
    if (FP != nullptr) FP->Release();
    FP = nullptr;
  }

 private:
  T* FP = nullptr;
};

using TElement = TRef<IRawElementProviderSimple>;

// The returned TElement releases the pointer that CreateProvider gives back when it goes out of
// scope.
inline TElement ProviderOf(TWinControl* Control) { return TElement(CreateProvider(Control)); }

// The interface I of a pattern, as a client gets it through GetPatternProvider.
template <class I>
TRef<I> PatternOf(IUnknown* Element, PATTERNID Pattern, const GUID& Iid) {
  // This follows a client's path: the element as IRawElementProviderSimple, then its pattern
  // object, then the interface Iid on that. A failure at any step returns an empty TRef, so tests
  // can check support with EXPECT_TRUE or EXPECT_FALSE.
  TRef<I> result;
  TRef<IRawElementProviderSimple> simple;
  if (FAILED(Element->QueryInterface(__uuidof(IRawElementProviderSimple), reinterpret_cast<void**>(simple.Out()))))
    return result;
  TRef<IUnknown> unknown;
  // A successful call that yields a null object means the element does not support the pattern.
  if (FAILED(simple->GetPatternProvider(Pattern, unknown.Out())) || !unknown) return result;
  // The HRESULT is not checked. result is read through its null test, since COM sets the
  // out-pointer to null when QueryInterface fails.
  unknown->QueryInterface(Iid, reinterpret_cast<void**>(result.Out()));
  return result;
}

// Each helper below pairs a UIA pattern id with the interface id of the provider it should yield.
inline TRef<kaUia::IInvokeProvider> InvokeOf(IUnknown* E) {
  return PatternOf<kaUia::IInvokeProvider>(E, UIA_InvokePatternId, kaUia::IID_Invoke);
}
inline TRef<kaUia::IToggleProvider> ToggleOf(IUnknown* E) {
  return PatternOf<kaUia::IToggleProvider>(E, UIA_TogglePatternId, kaUia::IID_Toggle);
}
inline TRef<kaUia::IExpandCollapseProvider> ExpandOf(IUnknown* E) {
  return PatternOf<kaUia::IExpandCollapseProvider>(E, UIA_ExpandCollapsePatternId, kaUia::IID_ExpandCollapse);
}
inline TRef<kaUia::ISelectionProvider> SelectionOf(IUnknown* E) {
  return PatternOf<kaUia::ISelectionProvider>(E, UIA_SelectionPatternId, kaUia::IID_Selection);
}
inline TRef<kaUia::ISelectionItemProvider> SelectionItemOf(IUnknown* E) {
  return PatternOf<kaUia::ISelectionItemProvider>(E, UIA_SelectionItemPatternId, kaUia::IID_SelectionItem);
}
inline TRef<kaUia::IScrollItemProvider> ScrollItemOf(IUnknown* E) {
  return PatternOf<kaUia::IScrollItemProvider>(E, UIA_ScrollItemPatternId, kaUia::IID_ScrollItem);
}
inline TRef<kaUia::IValueProvider> ValueOf(IUnknown* E) {
  return PatternOf<kaUia::IValueProvider>(E, UIA_ValuePatternId, kaUia::IID_Value);
}

// Returns an empty TRef when E is not a fragment.
inline TRef<IRawElementProviderFragment> FragmentOf(IUnknown* E) {
  TRef<IRawElementProviderFragment> f;
  E->QueryInterface(__uuidof(IRawElementProviderFragment), reinterpret_cast<void**>(f.Out()));
  return f;
}

// A property as VARIANT, cleared afterwards by the caller through the readers below.
struct TProperty {
  // Kept so tests can check the failure code itself, as parts_test does with kElementNotAvailable.
  HRESULT Hr;
  VARIANT V;
  // The VARIANT is initialised before the call, so the VariantClear in the destructor is valid
  // even when GetPropertyValue fails or writes nothing.
  TProperty(IUnknown* E, PROPERTYID Id) {
    ::VariantInit(&V);
    TRef<IRawElementProviderSimple> simple;
    E->QueryInterface(__uuidof(IRawElementProviderSimple), reinterpret_cast<void**>(simple.Out()));
    Hr = simple->GetPropertyValue(Id, &V);
  }
  // This frees any BSTR the provider returned, which is why readers copy out the value before p
  // goes out of scope.
  ~TProperty() { ::VariantClear(&V); }
  TProperty(const TProperty&) = delete;
  TProperty& operator=(const TProperty&) = delete;
};

inline std::wstring StringProp(IUnknown* E, PROPERTYID Id) {
  TProperty p(E, Id);
  // Any other type, including the VT_EMPTY that a provider returns for a property it does not
  // supply, reads as an empty string.
  return p.V.vt == VT_BSTR && p.V.bstrVal != nullptr ? std::wstring(p.V.bstrVal) : std::wstring();
}
inline long IntProp(IUnknown* E, PROPERTYID Id) {
  TProperty p(E, Id);
  // -1 stands for any non-VT_I4 result.
  return p.V.vt == VT_I4 ? p.V.lVal : -1;
}
// 1 for true, 0 for false, -1 for no value.
inline int BoolProp(IUnknown* E, PROPERTYID Id) {
  TProperty p(E, Id);
  return p.V.vt == VT_BOOL ? (p.V.boolVal != VARIANT_FALSE ? 1 : 0) : -1;
}
inline std::wstring NameOf(IUnknown* E) { return StringProp(E, UIA_NamePropertyId); }

inline TRect BoundsOf(IUnknown* E) {
  UiaRect r{};
  FragmentOf(E)->get_BoundingRectangle(&r);
  // UiaRect holds left, top, width and height as doubles. They become left, top, right and bottom,
  // truncated to int; for example left 70, width 20 gives Right 90.
  return TRect{int(r.left), int(r.top), int(r.left + r.width), int(r.top + r.height)};
}

inline TRect WindowRectOf(TWinControl* C) {
  RECT r{};
  ::GetWindowRect(C->Handle(), &r);
  // These are screen coordinates, the same space as BoundsOf.
  return TRect{r.left, r.top, r.right, r.bottom};
}

// Integer division truncates; for example {10, 20, 31, 41} gives {20, 30}.
inline TPoint Centre(const TRect& R) { return TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }

// The children of a fragment, first to last, through Navigate.
inline std::vector<TRef<IRawElementProviderFragment>> ChildrenOf(IUnknown* E) {
  std::vector<TRef<IRawElementProviderFragment>> children;
  TRef<IRawElementProviderFragment> child;
  FragmentOf(E)->Navigate(NavigateDirection_FirstChild, child.Out());
  while (child) {
    TRef<IRawElementProviderFragment> next;
    // The next sibling has to be fetched before child is moved into the vector, which empties it.
    // The loop ends when Navigate yields null.
    child->Navigate(NavigateDirection_NextSibling, next.Out());
    children.push_back(std::move(child));
    child = std::move(next);
  }
  return children;
}

// A borderless white form that frees itself and checks that nothing it made stays alive.
struct TScene {
  // Null once FreeForm has run.
  TCustomForm* Form;
  int AliveBefore;
  int ElementsBefore;

  // Both counts are taken before the form exists, so the destructor compares against the state
  // before this scene.
  TScene() : AliveBefore(TObject::AliveCount()), ElementsBefore(TElementProvider::LiveCount()) {
    Form = TCustomForm::CreateNew(nullptr);
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(60, 50, 480, 360);
    Form->SetColor(clWhite);
    Form->Show();
  }
  ~TScene() {
    // Skipped when FreeForm already freed the form.
    if (Form != nullptr) Form->Free();
    // Pending work is pumped before counting, so the comparisons see the state after it has run.
    PumpPending();
    EXPECT_EQ(TElementProvider::LiveCount(), ElementsBefore) << "providers still referenced";
    EXPECT_EQ(TObject::AliveCount(), AliveBefore) << "objects left alive";
  }
  TScene(const TScene&) = delete;
  TScene& operator=(const TScene&) = delete;

  template <class T>
  T* Add(const String& Name, const TRect& Bounds, TWinControl* Parent = nullptr) {
    // Form owns every added control, and a Parent such as a scroll box only places it. Freeing the
    // form therefore frees them all.
    T* c = new T(Form);
    c->SetName(Name);
    c->SetBoundsRect(Bounds);
    c->SetParent(Parent != nullptr ? Parent : Form);
    return c;
  }
  void FreeForm() {
    Form->Free();
    Form = nullptr;
  }
};

// Puts recording fakes in place of the automation core for one test.
struct TFakeUia {
  // A property change is recorded as the property-changed event, with the property and the
  // old and new values (integers: the states the layer announces).
  static constexpr long kPropertyChanged = 20004;  // UIA_AutomationPropertyChangedEventId
  struct TCall {
    std::wstring Name;
    long Event;
    PROPERTYID Property = 0;
    long Old = -1, New = -1;
    // All five fields take part. Plain events keep Property 0 and Old and New at -1, so they never
    // equal a property change.
    bool operator==(const TCall&) const = default;
    // Google Test uses this to print a TCall in failure messages. The wide name is narrowed one
    // character at a time.
    friend void PrintTo(const TCall& C, std::ostream* Os) {
      *Os << "{\"" << std::string(C.Name.begin(), C.Name.end()) << "\" " << C.Event;
      if (C.Property != 0) *Os << " property " << C.Property << ": " << C.Old << " -> " << C.New;
      *Os << "}";
    }
  };
  // These are static so that the plain static functions below, which capture nothing, can reach
  // them. The constructor resets them for each instance.
  static inline std::vector<TCall> Raised;
  static inline std::vector<std::wstring> Returned;
  static inline bool Listening = false;
  // The table in force before the fakes; the destructor puts it back.
  TUiaApi Saved;

  TFakeUia() {
    Raised.clear();
    Returned.clear();
    Listening = false;
    TUiaApi fake;
    fake.ReturnRawElementProvider = &Return;
    fake.HostProviderFromHwnd = &Host;
    fake.RaiseAutomationEvent = &Raise;
    fake.ClientsAreListening = &AreListening;
    fake.RaisePropertyChangedEvent = &Changed;
    // SetUiaApi hands back the table it replaces, which is kept for restoring.
    Saved = SetUiaApi(fake);
  }
  // The calling convention of the real functions (stdcall on i686), so no lambdas.
  static LRESULT WINAPI Return(HWND, WPARAM, LPARAM, IRawElementProviderSimple* P) {
    // Records the provider by its name.
    Returned.push_back(NameOf(P));
    return 4242;
  }
  static HRESULT WINAPI Host(HWND, IRawElementProviderSimple** P) {
    *P = nullptr;
    return S_OK;
  }
  static HRESULT WINAPI Raise(IRawElementProviderSimple* P, EVENTID Id) {
    Raised.push_back({NameOf(P), Id});
    return S_OK;
  }
  static HRESULT WINAPI Changed(IRawElementProviderSimple* P, PROPERTYID Id, VARIANT Old, VARIANT New) {
    // Only VT_I4 values are kept, which covers the integer states. Any other type is recorded as
    // -1.
    Raised.push_back({NameOf(P), kPropertyChanged, Id, Old.vt == VT_I4 ? Old.lVal : -1, New.vt == VT_I4 ? New.lVal : -1});
    return S_OK;
  }
  // Tests switch Listening to control whether clients seem to be present.
  static BOOL WINAPI AreListening() { return Listening ? TRUE : FALSE; }
  ~TFakeUia() { SetUiaApi(Saved); }
  TFakeUia(const TFakeUia&) = delete;
  TFakeUia& operator=(const TFakeUia&) = delete;
};

}  // namespace a11ytest
