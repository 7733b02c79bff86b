// What listening clients hear when the state of a control changes, however it changed: the
// layer compares after each paint, so a change raises its event once, a repaint without a
// change raises nothing, and nothing at all is raised while nobody listens.
#include <gtest/gtest.h>

#include "lib/kaAdvancedControls/kaAdvancedComboBox.h"
#include "lib/kaAdvancedControls/kaAdvancedListBox.h"
#include "lib/kaControls/kaCheckBox.h"
#include "lib/kaGPControls/GPToggleSwitch.h"
#include "lib/kaGPPagers/kaGPPagers.h"
#include "lib/kaModernControls/kaPageViewer.h"
#include "tests/lib/kaAccessibility/AccessibilityScene.h"

using namespace a11ytest;
using namespace kaUia;

namespace {

using TCall = TFakeUia::TCall;
constexpr long kChanged = TFakeUia::kPropertyChanged;
const TRect kBox{20, 30, 220, 90};

// Enabled with a client listening, for one test; the scene inside it is freed first.
struct TListened {
  TFakeUia Fake;
  TScene S;
  TListened() {
    TFakeUia::Listening = true;
    Enable();
  }
  ~TListened() { Disable(); }
  // Lets every pending paint happen, then hands over what was raised meanwhile.
  std::vector<TCall> Settle() {
    PumpPending();
    std::vector<TCall> raised = std::move(TFakeUia::Raised);
    TFakeUia::Raised.clear();
    return raised;
  }
};

// Focused already, so that a click changes nothing but the state.
TkaCheckBox* CheckBox(TScene& S) {
  auto* box = S.Add<TkaCheckBox>(L"Box", kBox);
  box->SetCaption(L"Remember me");
  ::SetForegroundWindow(S.Form->Handle());
  box->SetFocus();
  return box;
}

void Click(TWinControl* C) {
  C->Perform(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  C->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  C->Perform(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
}

TkaAdvancedListBox* List(TScene& S) {
  auto* list = S.Add<TkaAdvancedListBox>(L"List", TRect{10, 10, 210, 130});
  for (int i = 0; i < 5; ++i) list->Add(L"Row " + std::to_wstring(i));
  return list;
}

TkaAdvancedComboBox* Combo(TScene& S) {
  auto* combo = S.Add<TkaAdvancedComboBox>(L"Combo", TRect{10, 10, 210, 40});
  combo->SetCaption(L"Effect");
  combo->Add({L"None", L"Blur", L"Acrylic"});
  combo->SetItemIndex(0);
  return combo;
}

TkaGPPageControl* Pager(TScene& S) {
  auto* pager = S.Add<TkaGPPageControl>(L"Pager", TRect{10, 10, 410, 210});
  for (const wchar_t* caption : {L"General", L"Display", L"About"}) pager->Tabs()->Add()->SetCaption(caption);
  pager->SetTabIndex(0);
  return pager;
}

struct TEventCase {
  const char* What;
  std::function<TWinControl*(TScene&)> Make;
  // Changes the state; Back returns it to where it was.
  std::function<void(TWinControl*)> Change, Back;
  TCall Expected;
};

TEST(AccessibilityEvents, AChangeRaisesOneEventAndARepaintNone) {
  const TEventCase cases[] = {
      {"check box clicked", [](TScene& S) { return CheckBox(S); }, Click, Click,
       {L"Remember me", kChanged, UIA_ToggleToggleStatePropertyId, kToggleOff, kToggleOn}},
      {"switch turned on",
       [](TScene& S) {
         auto* sw = S.Add<TkaGPToggleSwitch>(L"Switch", kBox);
         sw->SetCaption(L"Dark mode");
         sw->SetAnimation(false);
         return sw;
       },
       [](TWinControl* C) { static_cast<TkaGPToggleSwitch*>(C)->SetState(kaswOn); },
       [](TWinControl* C) { static_cast<TkaGPToggleSwitch*>(C)->SetState(kaswOff); },
       {L"Dark mode", kChanged, UIA_ToggleToggleStatePropertyId, kToggleOff, kToggleOn}},
      {"list row selected", [](TScene& S) { return List(S); },
       [](TWinControl* C) { static_cast<TkaAdvancedListBox*>(C)->SetItemIndex(2); },
       [](TWinControl* C) { static_cast<TkaAdvancedListBox*>(C)->SetItemIndex(-1); },
       {L"Row 2", kElementSelectedEvent}},
      {"combo dropped down", [](TScene& S) { return Combo(S); },
       [](TWinControl* C) { static_cast<TkaAdvancedComboBox*>(C)->DropDown(); },
       [](TWinControl* C) { static_cast<TkaAdvancedComboBox*>(C)->CloseUp(false); },
       {L"Effect", kChanged, UIA_ExpandCollapseExpandCollapseStatePropertyId, kCollapsed, kExpanded}},
      {"combo closed up",
       [](TScene& S) {
         TkaAdvancedComboBox* combo = Combo(S);
         combo->DropDown();
         return combo;
       },
       [](TWinControl* C) { static_cast<TkaAdvancedComboBox*>(C)->CloseUp(false); },
       [](TWinControl* C) { static_cast<TkaAdvancedComboBox*>(C)->DropDown(); },
       {L"Effect", kChanged, UIA_ExpandCollapseExpandCollapseStatePropertyId, kExpanded, kCollapsed}},
      {"combo row chosen", [](TScene& S) { return Combo(S); },
       [](TWinControl* C) { static_cast<TkaAdvancedComboBox*>(C)->SetItemIndex(2); },
       [](TWinControl* C) { static_cast<TkaAdvancedComboBox*>(C)->SetItemIndex(0); },
       {L"Acrylic", kElementSelectedEvent}},
      {"tab changed", [](TScene& S) { return Pager(S); },
       [](TWinControl* C) { static_cast<TkaGPPageControl*>(C)->SetTabIndex(1); },
       [](TWinControl* C) { static_cast<TkaGPPageControl*>(C)->SetTabIndex(0); },
       {L"Display", kElementSelectedEvent}},
      {"page shown",
       [](TScene& S) {
         auto* viewer = S.Add<TkaPageViewer>(L"Viewer", TRect{10, 10, 310, 210});
         for (const wchar_t* caption : {L"Start", L"Settings"}) viewer->Pages()->Add()->Page()->SetCaption(caption);
         viewer->SetPageIndex(0);
         return viewer;
       },
       [](TWinControl* C) { static_cast<TkaPageViewer*>(C)->SetPageIndex(1); },
       [](TWinControl* C) { static_cast<TkaPageViewer*>(C)->SetPageIndex(0); },
       {L"Settings", kElementSelectedEvent}},
  };
  for (const TEventCase& c : cases) {
    SCOPED_TRACE(c.What);
    TListened l;
    TWinControl* control = c.Make(l.S);
    l.Settle();  // the first paint only shows where the control starts

    c.Change(control);
    EXPECT_EQ(l.Settle(), std::vector<TCall>{c.Expected});

    control->Invalidate();
    EXPECT_EQ(l.Settle(), std::vector<TCall>{}) << "a repaint without a change";

    // Unheard changes are not told later: a client that starts listening starts afresh.
    TFakeUia::Listening = false;
    c.Back(control);
    EXPECT_EQ(l.Settle(), std::vector<TCall>{});
    TFakeUia::Listening = true;
    control->Invalidate();
    EXPECT_EQ(l.Settle(), std::vector<TCall>{});
    c.Change(control);
    EXPECT_EQ(l.Settle(), std::vector<TCall>{c.Expected}) << "heard again once listening";
  }
}

// ---- The focused row -------------------------------------------------------------------------------

TEST(AccessibilityFocus, TheFocusedListsCurrentRowHoldsTheFocus) {
  TListened l;
  TkaAdvancedListBox* list = List(l.S);
  auto* other = l.S.Add<TkaCheckBox>(L"Other", TRect{230, 10, 330, 40});
  other->SetCaption(L"Other");
  list->SetItemIndex(1);
  ::SetForegroundWindow(l.S.Form->Handle());
  other->SetFocus();
  l.Settle();

  // Arriving at the list, the focus is on its current row.
  list->SetFocus();
  EXPECT_EQ(l.Settle(), (std::vector<TCall>{{L"Row 1", kFocusChangedEvent}}));
  TElement root = ProviderOf(list);
  TRef<IRawElementProviderFragmentRoot> fragmentRoot;
  FragmentOf(root.Get())->get_FragmentRoot(fragmentRoot.Out());
  TRef<IRawElementProviderFragment> focused;
  ASSERT_EQ(fragmentRoot->GetFocus(focused.Out()), S_OK);
  EXPECT_EQ(NameOf(focused.Get()), L"Row 1");
  EXPECT_EQ(BoolProp(focused.Get(), UIA_HasKeyboardFocusPropertyId), 1);
  EXPECT_EQ(BoolProp(root.Get(), UIA_HasKeyboardFocusPropertyId), 0);

  // Moving through the rows moves the focus with the selection, by code or by key.
  list->SetItemIndex(3);
  EXPECT_EQ(l.Settle(), (std::vector<TCall>{{L"Row 3", kElementSelectedEvent}, {L"Row 3", kFocusChangedEvent}}));
  list->Perform(WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(list->ItemIndex(), 4);
  EXPECT_EQ(l.Settle(), (std::vector<TCall>{{L"Row 4", kElementSelectedEvent}, {L"Row 4", kFocusChangedEvent}}));
  ASSERT_EQ(fragmentRoot->GetFocus(focused.Out()), S_OK);
  EXPECT_EQ(NameOf(focused.Get()), L"Row 4");

  // Without the focus a new row is only selected; without a row the list itself is focused.
  other->SetFocus();
  l.Settle();
  list->SetItemIndex(0);
  EXPECT_EQ(l.Settle(), (std::vector<TCall>{{L"Row 0", kElementSelectedEvent}}));
  list->SetItemIndex(-1);
  l.Settle();
  list->SetFocus();
  EXPECT_EQ(l.Settle(), (std::vector<TCall>{{L"", kFocusChangedEvent}}));
  ASSERT_EQ(fragmentRoot->GetFocus(focused.Out()), S_OK);
  EXPECT_FALSE(focused);  // the root itself
}

TEST(AccessibilityEvents, NothingIsWatchedWhileDisabled) {
  TFakeUia fake;
  TFakeUia::Listening = true;
  TScene s;
  TkaCheckBox* box = CheckBox(s);
  PumpPending();
  Click(box);
  PumpPending();
  EXPECT_TRUE(TFakeUia::Raised.empty());
}

}  // namespace
