// Elements below and beside the controls' own: the close buttons painted on tabs, and the
// scrolling panes (scroll boxes, the pages of the page controls).
#include <gtest/gtest.h>

#include "lib/kaControls/kaScrollBox.h"
#include "lib/kaGPPagers/kaGPPagers.h"
#include "lib/kaModernControls/kaPageViewer.h"
#include "tests/lib/kaAccessibility/AccessibilityScene.h"

using namespace a11ytest;
using namespace kaUia;

namespace {

// ---- Tab close buttons ---------------------------------------------------------------------------

struct TClosingPager {
  TScene S;
  TkaGPPageControl* Pager;
  std::vector<TObject*> Asked;  // pages OnClose was asked about
  // Read by the OnClose handler at each close request, so a test can refuse or allow a close
  // between calls.
  bool Allow = true;
  TClosingPager() {
    Pager = S.Add<TkaGPPageControl>(L"Pager", TRect{10, 10, 460, 210});
    Pager->SetShowCloseButtons(true);
    for (const wchar_t* caption : {L"General", L"Display", L"About"}) Pager->Tabs()->Add()->SetCaption(caption);
    Pager->SetTabIndex(0);
    // The handler captures this, so the fixture must stay where it was built, which its
    // non-copyable TScene ensures. Each call records the page and answers with Allow.
    Pager->OnClose = [this](TObject* Page, bool& CanClose) {
      Asked.push_back(Page);
      CanClose = Allow;
    };
    PumpPending();
  }
  // The close button of tab Index, found as a client finds it: the tab's only child.
  TRef<IRawElementProviderFragment> CloseOf(int Index) {
    // A fresh provider is built on each call, so the result reflects the pager's state at that
    // moment.
    TElement root = ProviderOf(Pager);
    auto tabs = ChildrenOf(root.Get());
    auto buttons = ChildrenOf(tabs.at(Index).Get());
    // More than one child fails the test, but the first is still returned so the test can go on.
    EXPECT_LE(buttons.size(), 1u);
    // An empty TRef means the tab shows no close button.
    return buttons.empty() ? TRef<IRawElementProviderFragment>() : std::move(buttons[0]);
  }
};

TEST(AccessibilityTabClose, ATabShowingACloseButtonHasItAsAChild) {
  TClosingPager f;
  TRef<IRawElementProviderFragment> close = f.CloseOf(1);
  ASSERT_TRUE(close);
  // The name must equal the glyph-kind name for the close glyph, which must also be the literal
  // "Close".
  EXPECT_EQ(NameOf(close.Get()), GlyphKindName(kagpbgkClose));
  EXPECT_EQ(NameOf(close.Get()), L"Close");
  EXPECT_EQ(IntProp(close.Get(), UIA_ControlTypePropertyId), kButtonControlType);
  EXPECT_TRUE(InvokeOf(close.Get()));
  EXPECT_FALSE(SelectionItemOf(close.Get()));
  // 0 rather than -1: the property is supplied, and the button never holds the focus.
  EXPECT_EQ(BoolProp(close.Get(), UIA_HasKeyboardFocusPropertyId), 0);

  // Where it is painted, in screen pixels; a point there finds the button, not its tab.
  const TRect painted = f.Pager->Tabs()->Items(1)->CloseButtonRect;
  ASSERT_FALSE(painted.IsEmpty());
  // CloseButtonRect is in pager client pixels and is shifted by the client origin on screen. For
  // example, painted {100, 5, 116, 21} with origin {70, 60} gives {170, 65, 186, 81}.
  const TPoint origin = f.Pager->ClientToScreen(TPoint{0, 0});
  const TRect bounds = BoundsOf(close.Get());
  EXPECT_EQ(bounds, (TRect{painted.Left + origin.X, painted.Top + origin.Y, painted.Right + origin.X, painted.Bottom + origin.Y}));
  TRef<IRawElementProviderFragmentRoot> fragmentRoot;
  close->get_FragmentRoot(fragmentRoot.Out());
  TRef<IRawElementProviderFragment> hit;
  const TPoint c = Centre(bounds);
  // The hit test runs from the fragment root, at the button's centre in screen pixels.
  ASSERT_EQ(fragmentRoot->ElementProviderFromPoint(c.X, c.Y, hit.Out()), S_OK);
  EXPECT_EQ(NameOf(hit.Get()), L"Close");
  TRef<IRawElementProviderFragment> parent;
  close->Navigate(NavigateDirection_Parent, parent.Out());
  EXPECT_EQ(NameOf(parent.Get()), L"Display");
  TRef<IRawElementProviderFragment> next;
  // Having no sibling is S_OK with a null result, not an error.
  EXPECT_EQ(close->Navigate(NavigateDirection_NextSibling, next.Out()), S_OK);
  EXPECT_FALSE(next);

  // Its id extends its tab's, so the two never collide.
  SAFEARRAY* ids = nullptr;
  ASSERT_EQ(close->GetRuntimeId(&ids), S_OK);
  LONG upper = -1, index = 1, tab = -1;
  ::SafeArrayGetUBound(ids, 1, &upper);
  ::SafeArrayGetElement(ids, &index, &tab);
  // An upper bound of 2 means three elements. Element 1 is checked against the tab's index, 1.
  EXPECT_EQ(upper, 2);
  EXPECT_EQ(tab, 1);
  ::SafeArrayDestroy(ids);
}

TEST(AccessibilityTabClose, OnlyTabsThatShowTheButtonHaveIt) {
  TClosingPager f;
  EXPECT_TRUE(f.CloseOf(2));
  // This per-tab change shows at the next CloseOf without pumping, while the two pager-wide
  // settings below are pumped first.
  f.Pager->Tabs()->Items(2)->SetShowCloseButton(false);
  EXPECT_FALSE(f.CloseOf(2));
  f.Pager->SetShowCloseButtonOnActiveTabOnly(true);
  PumpPending();
  // Tab 0 is the active tab, set in the fixture.
  EXPECT_TRUE(f.CloseOf(0));
  EXPECT_FALSE(f.CloseOf(1));
  f.Pager->SetShowCloseButtons(false);
  PumpPending();
  EXPECT_FALSE(f.CloseOf(0));
}

TEST(AccessibilityTabClose, InvokingClosesThatTabAsAClickDoes) {
  TClosingPager f;
  TRef<IRawElementProviderFragment> close = f.CloseOf(1);
  ASSERT_TRUE(close);
  auto invoke = InvokeOf(close.Get());
  ASSERT_TRUE(invoke);

  // The program may refuse: the tab stays, brought forward as a click would have.
  f.Allow = false;
  ASSERT_EQ(invoke->Invoke(), S_OK);
  // OnClose was asked once, about the page of tab 1.
  EXPECT_EQ(f.Asked, std::vector<TObject*>{f.Pager->Tabs()->Items(1)->Page()});
  // The tab becomes the current one even though the close was refused.
  EXPECT_EQ(f.Pager->TabIndex(), 1);
  EXPECT_TRUE(f.Pager->Tabs()->Items(1)->Visible());

  f.Allow = true;
  ASSERT_EQ(invoke->Invoke(), S_OK);
  EXPECT_EQ(f.Asked.size(), 2u);
  // Closing hides the tab; without FreeOnClose it stays in the collection.
  EXPECT_FALSE(f.Pager->Tabs()->Items(1)->Visible());
  EXPECT_TRUE(f.Pager->Tabs()->Items(0)->Visible());
  EXPECT_TRUE(f.Pager->Tabs()->Items(2)->Visible());
  // The button went with its tab.
  EXPECT_EQ(invoke->Invoke(), kElementNotAvailable);
  // The name read, too, reports the element as gone, through TProperty's Hr.
  EXPECT_EQ(TProperty(close.Get(), UIA_NamePropertyId).Hr, kElementNotAvailable);

  // A switch the program refuses closes nothing.
  f.Pager->OnCanChangePage = [](int, bool& Allow) { Allow = false; };
  // After tab 1 closed, any other tab is picked, so invoking its button would need a page switch,
  // which the handler refuses.
  const int selected = f.Pager->TabIndex();
  TRef<IRawElementProviderFragment> other = f.CloseOf(selected == 0 ? 2 : 0);
  ASSERT_TRUE(other);
  EXPECT_EQ(InvokeOf(other.Get())->Invoke(), kInvalidOperation);
  // The refusal comes before OnClose would be asked, so the count is still 2.
  EXPECT_EQ(f.Asked.size(), 2u);
  // Cleared so the disabled case below fails for being disabled alone.
  f.Pager->OnCanChangePage = nullptr;

  f.Pager->SetEnabled(false);
  EXPECT_EQ(InvokeOf(f.CloseOf(0).Get())->Invoke(), kElementNotEnabled);
}

TEST(AccessibilityTabClose, AFreedTabsButtonIsGone) {
  TClosingPager f;
  // With FreeOnClose the tab is removed from the collection, so the count drops from 3 to 2.
  f.Pager->SetFreeOnClose(true);
  TRef<IRawElementProviderFragment> close = f.CloseOf(2);
  ASSERT_EQ(InvokeOf(close.Get())->Invoke(), S_OK);
  EXPECT_EQ(f.Pager->Tabs()->Count(), 2);
  EXPECT_EQ(TProperty(close.Get(), UIA_NamePropertyId).Hr, kElementNotAvailable);
}

// ---- Scrolling panes --------------------------------------------------------------------------------

double Percent(IUnknown* E, PROPERTYID Id) {
  TProperty p(E, Id);
  // Returns -2.0 when the value is not a double.
  return p.V.vt == VT_R8 ? p.V.dblVal : -2.0;
}

struct TScrollFixture {
  TScene S;
  TkaScrollBox* Box;
  TTestPanel* Content;
  TScrollFixture() {
    // The box is 200 by 150 and its content 150 by 600, so it scrolls vertically but not across.
    Box = S.Add<TkaScrollBox>(L"Box", TRect{10, 10, 210, 160});
    Content = S.Add<TTestPanel>(L"Content", TRect{0, 0, 150, 600}, Box);
    PumpPending();
  }
  TControlScrollBar* Bar() const { return Box->VertScrollBar(); }
};

TEST(AccessibilityScroll, AScrollBoxIsAPaneThatTellsWhereItIsScrolled) {
  TScrollFixture f;
  TElement e = ProviderOf(f.Box);
  EXPECT_EQ(IntProp(e.Get(), UIA_ControlTypePropertyId), kPaneControlType);
  auto scroll = PatternOf<IScrollProvider>(e.Get(), UIA_ScrollPatternId, IID_Scroll);
  ASSERT_TRUE(scroll);
  ASSERT_GT(f.Bar()->MaxPosition(), 0);

  // Each value starts at the opposite of what is expected, so a getter that writes nothing fails.
  BOOL vertical = FALSE, horizontal = TRUE;
  scroll->get_VerticallyScrollable(&vertical);
  scroll->get_HorizontallyScrollable(&horizontal);
  EXPECT_TRUE(vertical);
  EXPECT_FALSE(horizontal);  // the content fits across
  double percent = -5, view = -5;
  scroll->get_HorizontalScrollPercent(&percent);
  EXPECT_EQ(percent, kNoScroll);
  scroll->get_HorizontalViewSize(&view);
  EXPECT_EQ(view, 100.0);
  scroll->get_VerticalViewSize(&view);
  // The view size is the visible share of the range; for example an extent of 150 in a range of
  // 600 gives 25.
  EXPECT_DOUBLE_EQ(view, 100.0 * f.Bar()->ClientExtent() / f.Bar()->Range());
  EXPECT_DOUBLE_EQ(Percent(e.Get(), UIA_ScrollVerticalViewSizePropertyId), view);
  EXPECT_EQ(Percent(e.Get(), UIA_ScrollVerticalScrollPercentPropertyId), 0.0);
  EXPECT_EQ(BoolProp(e.Get(), UIA_ScrollVerticallyScrollablePropertyId), 1);

  // Half way down: the position, what is reported, and the content on screen all follow.
  ASSERT_EQ(scroll->SetScrollPercent(kNoScroll, 50.0), S_OK);
  // 50% is expected to land on (MaxPosition + 1) / 2; for example a MaxPosition of 451 gives 226.
  // The content moves up by the same amount.
  const int half = (f.Bar()->MaxPosition() + 1) / 2;
  EXPECT_EQ(f.Bar()->Position(), half);
  EXPECT_EQ(f.Content->Top(), -half);
  scroll->get_VerticalScrollPercent(&percent);
  // The tolerance is one position step expressed in percent.
  EXPECT_NEAR(percent, 50.0, 100.0 / f.Bar()->MaxPosition());
  ASSERT_EQ(scroll->SetScrollPercent(kNoScroll, 100.0), S_OK);
  EXPECT_EQ(f.Bar()->Position(), f.Bar()->MaxPosition());
  EXPECT_EQ(Percent(e.Get(), UIA_ScrollVerticalScrollPercentPropertyId), 100.0);
}

TEST(AccessibilityScroll, ScrollStepsByLinesAndPages) {
  TScrollFixture f;
  TElement e = ProviderOf(f.Box);
  auto scroll = PatternOf<IScrollProvider>(e.Get(), UIA_ScrollPatternId, IID_Scroll);
  ASSERT_TRUE(scroll);
  const int line = f.Bar()->Increment(), page = f.Bar()->ClientExtent(), max = f.Bar()->MaxPosition();
  // With this margin, the small and large increments from 0 stay short of the end.
  ASSERT_GT(max, page + line);
  const struct {
    int Amount;
    int Expected;
  } steps[] = {
      {kSmallIncrement, line}, {kLargeIncrement, line + page}, {kSmallDecrement, page},
      {kLargeDecrement, 0},    {kLargeDecrement, 0},           {kNoAmount, 0},
  };
  // Starting from 0: a small increment gives line, a large one line + page, a small decrement
  // page, and a large decrement 0. A second large decrement stops at 0, and kNoAmount leaves it
  // there.
  for (const auto& step : steps) {
    SCOPED_TRACE(step.Amount);
    ASSERT_EQ(scroll->Scroll(kNoAmount, step.Amount), S_OK);
    EXPECT_EQ(f.Bar()->Position(), step.Expected);
  }
  // Twenty large steps reach the end however long the content is, and further steps stay at
  // MaxPosition.
  for (int i = 0; i < 20; ++i) scroll->Scroll(kNoAmount, kLargeIncrement);
  EXPECT_EQ(f.Bar()->Position(), max);  // the end stops it
}

TEST(AccessibilityScroll, RequestsItCannotMeetChangeNothing) {
  TScrollFixture f;
  TElement e = ProviderOf(f.Box);
  auto scroll = PatternOf<IScrollProvider>(e.Get(), UIA_ScrollPatternId, IID_Scroll);
  ASSERT_TRUE(scroll);
  // Each failing request below must leave this position alone.
  f.Bar()->SetPosition(10);
  const struct {
    const char* What;
    std::function<HRESULT()> Call;
    HRESULT Expected;
  } cases[] = {
      {"percent past the end", [&] { return scroll->SetScrollPercent(kNoScroll, 150.0); }, E_INVALIDARG},
      {"negative percent", [&] { return scroll->SetScrollPercent(kNoScroll, -3.0); }, E_INVALIDARG},
      {"unknown amount", [&] { return scroll->Scroll(kNoAmount, 7); }, E_INVALIDARG},
      // The content fits across: the horizontal half fails, and the vertical with it.
      {"across, by percent", [&] { return scroll->SetScrollPercent(50.0, 0.0); }, kInvalidOperation},
      {"across, by step", [&] { return scroll->Scroll(kLargeIncrement, kLargeIncrement); }, kInvalidOperation},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(c.Call(), c.Expected);
    EXPECT_EQ(f.Bar()->Position(), 10);
  }
  f.Box->SetEnabled(false);
  // A disabled box refuses with kElementNotEnabled, before any step is taken.
  EXPECT_EQ(scroll->Scroll(kNoAmount, kSmallIncrement), kElementNotEnabled);
  EXPECT_EQ(f.Bar()->Position(), 10);

  // With everything in view nothing scrolls, either way.
  f.Content->SetHeight(50);
  // The content is now 50 tall in a 150-tall box, so nothing is left to scroll.
  f.Box->SetEnabled(true);
  PumpPending();
  ASSERT_EQ(f.Bar()->MaxPosition(), 0);
  EXPECT_EQ(BoolProp(e.Get(), UIA_ScrollVerticallyScrollablePropertyId), 0);
  // With nothing to scroll, the percent is kNoScroll and the whole content counts as in view.
  EXPECT_EQ(Percent(e.Get(), UIA_ScrollVerticalScrollPercentPropertyId), kNoScroll);
  EXPECT_EQ(Percent(e.Get(), UIA_ScrollVerticalViewSizePropertyId), 100.0);
  EXPECT_EQ(scroll->Scroll(kNoAmount, kSmallIncrement), kInvalidOperation);
}

TEST(AccessibilityScroll, PagesArePanesNamedByWhatTheirTabsShow) {
  TScene s;
  auto* pager = s.Add<TkaGPPageControl>(L"Pager", TRect{10, 10, 300, 200});
  // The ampersand in "&General" is expected to be gone from the page's name.
  for (const wchar_t* caption : {L"&General", L"Display"}) pager->Tabs()->Add()->SetCaption(caption);
  auto* viewer = s.Add<TkaPageViewer>(L"Viewer", TRect{10, 210, 300, 350});
  viewer->Pages()->Add()->Page()->SetCaption(L"Settings");
  // This page gets no caption, so its name must fall back to the page's own Name.
  viewer->Pages()->Add();
  PumpPending();
  const struct {
    const char* What;
    TWinControl* Page;
    std::wstring Name;
  } cases[] = {
      {"page control page", pager->Tabs()->Items(0)->Page(), L"General"},
      {"second page control page", pager->Tabs()->Items(1)->Page(), L"Display"},
      {"page viewer page", viewer->Pages()->Items(0)->Page(), L"Settings"},
      {"page viewer page without caption", viewer->Pages()->Items(1)->Page(), viewer->Pages()->Items(1)->Page()->Name()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TElement e = ProviderOf(c.Page);
    ASSERT_TRUE(e);
    EXPECT_EQ(IntProp(e.Get(), UIA_ControlTypePropertyId), kPaneControlType);
    EXPECT_EQ(NameOf(e.Get()), c.Name);
    // Whichever source the name comes from, it must not be empty.
    EXPECT_FALSE(c.Name.empty());
    EXPECT_EQ(BoolProp(e.Get(), UIA_IsContentElementPropertyId), 1);
    EXPECT_TRUE(PatternOf<IScrollProvider>(e.Get(), UIA_ScrollPatternId, IID_Scroll));
  }
  // The tab's caption is the page's name, whatever it is changed to.
  pager->Tabs()->Items(1)->SetCaption(L"Screen");
  // A new provider is built after the caption changes, so the name is read anew.
  EXPECT_EQ(NameOf(ProviderOf(pager->Tabs()->Items(1)->Page()).Get()), L"Screen");
}

}  // namespace
