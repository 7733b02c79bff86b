// The adapters of the library's controls: which UI Automation element each one is, and how
// its patterns drive it through the control's public interface.
#include <algorithm>

#include "lib/kaAccessibility/AutomationAdapter.h"
#include "lib/kaAdvancedControls/kaAdvancedComboBox.h"
#include "lib/kaAdvancedControls/kaAdvancedListBox.h"
#include "lib/kaControls/kaButtonControl.h"
#include "lib/kaControls/kaCheckBox.h"
#include "lib/kaControls/kaLabel.h"
#include "lib/kaControls/kaPanel.h"
#include "lib/kaControls/kaScrollBox.h"
#include "lib/kaGPControls/GPGlyphButton.h"
#include "lib/kaGPControls/GPLabel.h"
#include "lib/kaGPControls/GPPanel.h"
#include "lib/kaGPPagers/kaGPPagers.h"
#include "lib/kaModernControls/kaPageViewer.h"
#include "lib/kaModernControls/kaToggleSwitch.h"

namespace kaAccessibility {
namespace {

using namespace kaUia;

// Converts a client-coordinate rectangle to screen pixels by shifting all four edges by the
// control's client origin on screen; for example, an origin of (200, 100) turns {10, 5, 60, 25}
// into {210, 105, 260, 125}.
TRect ToScreen(const TControl* Control, const TRect& R) {
  const TPoint origin = Control->ClientToScreen(TPoint{0, 0});
  return TRect{R.Left + origin.X, R.Top + origin.Y, R.Right + origin.X, R.Bottom + origin.Y};
}

// The part of R (client coordinates) inside View, on screen; empty when nothing shows.
TRect VisiblePart(const TControl* Control, const TRect& R, const TRect& View) {
  // Intersects R with View edge by edge: R {10, 0, 120, 30} in View {0, 0, 100, 30} keeps {10, 0,
  // 100, 30}, while R {150, 0, 200, 30} gives a left edge past the right edge, so nothing of it
  // shows.
  const TRect clipped{std::max(R.Left, View.Left), std::max(R.Top, View.Top),
                      std::min(R.Right, View.Right), std::min(R.Bottom, View.Bottom)};
  // An empty intersection stays an all-zero rectangle instead of being shifted to screen, so a
  // part scrolled fully out of its view reports no screen position.
  return clipped.IsEmpty() ? TRect() : ToScreen(Control, clipped);
}

// The cast is unchecked: it relies on CreateAdapter having picked each adapter class by a
// dynamic_cast of the same control, so T always matches the control the adapter was made for.
template <class T>
T* As(const TAutomationAdapter* Adapter) {
  return static_cast<T*>(Adapter->Control());
}

// ---- Buttons ----------------------------------------------------------------------------------

class TButtonAdapter : public TAutomationAdapter {
 public:
  using TAutomationAdapter::TAutomationAdapter;
  long ControlType() const override { return kButtonControlType; }
  // Falls back in three steps: the caption without its accelerator, then what the subclass derives
  // for a captionless button, then the hint.
  String Name() const override {
    String name = TAutomationAdapter::Name();
    if (name.empty()) name = CaptionlessName();
    if (name.empty()) name = Control()->Hint();
    return name;
  }
  bool HasPattern(PATTERNID Pattern) const override { return Pattern == UIA_InvokePatternId; }
  // Acts as a real click through PerformClick, so the control's own click handling and events run,
  // and the call reports success either way.
  HRESULT Invoke() override {
    As<TkaCustomButtonControl>(this)->PerformClick();
    return S_OK;
  }

 protected:
  // No fallback by default; only the glyph button supplies one.
  virtual String CaptionlessName() const { return String(); }
};

class TGlyphButtonAdapter : public TButtonAdapter {
 public:
  using TButtonAdapter::TButtonAdapter;

 protected:
  // A glyph button with no caption is named by its glyph: a Close glyph gives "Close", and an
  // unknown kind gives an empty string, which falls through to the hint.
  String CaptionlessName() const override {
    return GlyphKindName(As<TkaGPGlyphButton>(this)->GlyphOptions()->Kind());
  }
};

class TCheckBoxAdapter : public TAutomationAdapter {
 public:
  using TAutomationAdapter::TAutomationAdapter;
  long ControlType() const override { return kCheckBoxControlType; }
  bool HasPattern(PATTERNID Pattern) const override { return Pattern == UIA_TogglePatternId; }
  // Maps the box's three states onto the Toggle pattern; any state other than checked or grayed
  // counts as off.
  int ToggleState() const override {
    switch (As<TkaCheckBox>(this)->State()) {
      case cbChecked: return kToggleOn;
      case cbGrayed: return kToggleIndeterminate;
      default: return kToggleOff;
    }
  }
  // The user's click: the box steps through its states as it does for a click and OnClick
  // fires.
  HRESULT Toggle() override {
    As<TkaCheckBox>(this)->PerformClick();
    return S_OK;
  }
};

class TSwitchAdapter : public TAutomationAdapter {
 public:
  using TAutomationAdapter::TAutomationAdapter;
  // A switch is a button that toggles, as the platform's own switches describe themselves.
  long ControlType() const override { return kButtonControlType; }
  String Name() const override {
    String name = TAutomationAdapter::Name();
    return name.empty() ? Control()->Hint() : name;
  }
  bool HasPattern(PATTERNID Pattern) const override { return Pattern == UIA_TogglePatternId; }
  int ToggleState() const override {
    // The switch has two states, so it never reports indeterminate.
    return As<TkaCustomToggleSwitch>(this)->IsOn() ? kToggleOn : kToggleOff;
  }
  HRESULT Toggle() override {
    auto* sw = As<TkaCustomToggleSwitch>(this);
    // ReadOnly keeps the state from the user, and automation acts for the user.
    if (sw->ReadOnly()) return kInvalidOperation;
    // Sets the opposite state directly rather than clicking.
    sw->SetState(sw->IsOn() ? kaswOff : kaswOn);
    return S_OK;
  }
};

// ---- Static text and containers --------------------------------------------------------------

class TLabelAdapter : public TAutomationAdapter {
 public:
  using TAutomationAdapter::TAutomationAdapter;
  long ControlType() const override { return kTextControlType; }
};

class TPanelAdapter : public TAutomationAdapter {
 public:
  using TAutomationAdapter::TAutomationAdapter;
  // A caption makes the panel a named group of what it holds; without one it only lays out.
  long ControlType() const override {
    // An empty caption makes a plain pane, and any caption makes a group; IsContent below follows
    // the same test, so both answers always agree.
    return Control()->Caption().empty() ? kPaneControlType : kGroupControlType;
  }
  bool IsContent() const override { return !Control()->Caption().empty(); }
};

// ---- Scrolling panes and pages -----------------------------------------------------------------

// A page is known by its caption; one without is known by its component name.
String PageName(const TControl* Page) {
  // A captionless page falls back to its component name; a caption is shown without its
  // accelerator mark.
  return Page->Caption().empty() ? Page->Name() : StripAccelerator(Page->Caption());
}

// A page control's page shows the caption of its tab.
String TabName(const TkaGPPageControlTab* Tab) {
  // The tab's caption wins; without one, the tab takes the name of the page it owns, and a tab
  // with no page has an empty name.
  if (!Tab->Caption().empty()) return StripAccelerator(Tab->Caption());
  return Tab->Page() != nullptr ? Tab->Page()->Name() : String();
}

class TScrollBoxAdapter : public TAutomationAdapter {
 public:
  using TAutomationAdapter::TAutomationAdapter;
  long ControlType() const override { return kPaneControlType; }
  // A named pane is content (a page); a bare one only lays out.
  bool IsContent() const override { return !Name().empty(); }
  bool HasPattern(PATTERNID Pattern) const override { return Pattern == UIA_ScrollPatternId; }
  // A hidden bar, or one whose MaxPosition is 0, means nothing to scroll; this check also keeps
  // MaxPosition nonzero for the division in ScrollPercent.
  bool Scrollable(bool Horizontal) const override {
    const TControlScrollBar* bar = Bar(Horizontal);
    return bar->IsScrollBarVisible() && bar->MaxPosition() > 0;
  }
  double ScrollPercent(bool Horizontal) const override {
    if (!Scrollable(Horizontal)) return kNoScroll;
    const TControlScrollBar* bar = Bar(Horizontal);
    // For example, Position 50 with MaxPosition 200 reports 25 percent.
    return 100.0 * bar->Position() / bar->MaxPosition();
  }
  double ViewSize(bool Horizontal) const override {
    if (!Scrollable(Horizontal)) return 100.0;
    const TControlScrollBar* bar = Bar(Horizontal);
    // For example, a client extent of 300 in a range of 1200 reports that 25 percent of the
    // content is in view.
    return 100.0 * bar->ClientExtent() / bar->Range();
  }
  // A page is the client extent, a line the bar's increment, as the bar's own arrows go.
  HRESULT ScrollBy(bool Horizontal, int Amount) override {
    TControlScrollBar* bar = Bar(Horizontal);
    // Large amounts move by a page and small amounts by a line; increments move forward and
    // decrements move back. For example, kLargeDecrement with a client extent of 300 from position
    // 500 asks for position 200.
    const bool large = Amount == kLargeIncrement || Amount == kLargeDecrement;
    const int step = large ? bar->ClientExtent() : bar->Increment();
    const bool forward = Amount == kLargeIncrement || Amount == kSmallIncrement;
    bar->SetPosition(bar->Position() + (forward ? step : -step));
    return S_OK;
  }
  HRESULT ScrollTo(bool Horizontal, double Percent) override {
    TControlScrollBar* bar = Bar(Horizontal);
    // Rounds to the nearest position: 33.3 percent of a MaxPosition of 200 gives 66.6 + 0.5, which
    // truncates to 67.
    bar->SetPosition(static_cast<int>(Percent * bar->MaxPosition() / 100.0 + 0.5));
    return S_OK;
  }

 private:
  // Each call looks the control up again, so the bar is never cached past the control's life.
  TControlScrollBar* Bar(bool Horizontal) const {
    auto* box = As<TkaCustomScrollBox>(this);
    return Horizontal ? box->HorzScrollBar() : box->VertScrollBar();
  }
};

class TViewerPageAdapter : public TScrollBoxAdapter {
 public:
  using TScrollBoxAdapter::TScrollBoxAdapter;
  String Name() const override { return PageName(Control()); }
};

class TPagerPageAdapter : public TScrollBoxAdapter {
 public:
  using TScrollBoxAdapter::TScrollBoxAdapter;
  String Name() const override {
    // A page is matched to its tab through the pager's tab list, so it gets the same name its tab
    // shows; a page with no pager or no tab falls back to its own caption or component name.
    auto* page = As<TkaGPPageControlPage>(this);
    TkaGPPageControl* pager = page->Pager();
    const int index = pager != nullptr ? pager->Tabs()->IndexOfPage(page) : -1;
    return index >= 0 ? TabName(pager->Tabs()->Items(index)) : PageName(page);
  }
};

// ---- Pages ------------------------------------------------------------------------------------

class TPageViewerAdapter : public TAutomationAdapter {
 public:
  using TAutomationAdapter::TAutomationAdapter;
  long ControlType() const override { return kTabControlType; }
  bool HasPattern(PATTERNID Pattern) const override { return Pattern == UIA_SelectionPatternId; }
  // The viewer's pages are its items; Page(Index) reaches each one through the page list's entry
  // for it.
  int ItemCount() const override { return Viewer()->Pages()->Count(); }
  long ItemControlType() const override { return kTabItemControlType; }
  String ItemName(int Index) const override {
    const TkaPageViewerPage* page = Page(Index);
    return page != nullptr ? PageName(page) : String();
  }
  // The pages have no tabs: the one shown stands for its item.
  TRect ItemScreenRect(int Index) const override {
    const TkaPageViewerPage* page = Page(Index);
    // Only the current and visible page has a position; every other page reports an empty
    // rectangle, and the page's bounds are taken as the viewer's client coordinates.
    if (page == nullptr || Index != Viewer()->PageIndex() || !page->Visible()) return TRect();
    return ToScreen(Viewer(), page->BoundsRect());
  }
  int SelectedItem() const override { return Viewer()->PageIndex(); }
  HRESULT SelectItem(int Index) override {
    // The index is read back after setting it, so any change the viewer did not carry out reports
    // kInvalidOperation.
    Viewer()->SetPageIndex(Index);
    return Viewer()->PageIndex() == Index ? S_OK : kInvalidOperation;
  }
  bool SelectionRequired() const override { return true; }

 private:
  TkaPageViewer* Viewer() const { return As<TkaPageViewer>(this); }
  TkaPageViewerPage* Page(int Index) const { return Viewer()->Pages()->Items(Index)->Page(); }
};

class TPageControlAdapter : public TAutomationAdapter {
 public:
  using TAutomationAdapter::TAutomationAdapter;
  long ControlType() const override { return kTabControlType; }
  bool HasPattern(PATTERNID Pattern) const override { return Pattern == UIA_SelectionPatternId; }
  int ItemCount() const override { return Pager()->Tabs()->Count(); }
  long ItemControlType() const override { return kTabItemControlType; }
  String ItemName(int Index) const override { return TabName(Tab(Index)); }
  // A tab scrolled out of the row shows nothing.
  TRect ItemScreenRect(int Index) const override {
    const TkaGPPageControlTab* tab = Tab(Index);
    // A hidden tab has no position; a visible one is clipped to the tab row.
    if (!tab->Visible()) return TRect();
    return VisiblePart(Pager(), tab->TabRect, Pager()->TabsRect());
  }
  bool ItemEnabled(int Index) const override { return Tab(Index)->Enabled(); }
  int SelectedItem() const override { return Pager()->TabIndex(); }
  // The page control may refuse (OnCanChangePage, focus that cannot leave the page).
  HRESULT SelectItem(int Index) override {
    // Hidden tabs cannot be selected; for visible ones, the read-back below catches a refused
    // change.
    if (!Tab(Index)->Visible()) return kInvalidOperation;
    Pager()->SetTabIndex(Index);
    return Pager()->TabIndex() == Index ? S_OK : kInvalidOperation;
  }
  bool SelectionRequired() const override { return true; }
  int ItemAt(TPoint ScreenPoint) const override {
    // The screen point is converted to the pager's client coordinates before the hit test, and the
    // pager decides what a miss returns.
    return Pager()->TabFromPoint(Pager()->ScreenToClient(ScreenPoint));
  }
  // The keys move between tabs: with the focus on the control, the selected tab holds it.
  int FocusedItem() const override { return Pager()->Focused() ? Pager()->TabIndex() : -1; }

  // The close button a tab shows, named as the glyph buttons name theirs.
  int ItemButtonCount(int Index) const override {
    // A tab offers its close button only while the tab is visible and the pager shows a close
    // button on it; otherwise it has none.
    return Tab(Index)->Visible() && Pager()->TabShowsCloseButton(Index) ? 1 : 0;
  }
  // A tab holds one button at most, so the button index is ignored and the name always matches a
  // Close glyph button's.
  String ItemButtonName(int, int) const override { return GlyphKindName(kagpbgkClose); }
  TRect ItemButtonScreenRect(int Index, int) const override {
    // Clipped to the tab row like the tab itself, so the button of a half-hidden tab reports only
    // the part that shows.
    return VisiblePart(Pager(), Tab(Index)->CloseButtonRect, Pager()->TabsRect());
  }
  // As a click on it: the tab comes forward (unless refused), then its page is asked to close.
  HRESULT InvokeItemButton(int Index, int) override {
    // DoClose takes no index, so the tab has to become the current one first.
    if (Pager()->TabIndex() != Index) Pager()->SetTabIndex(Index);
    // A refused change stops here, so the current page is never closed in place of the one asked
    // for.
    if (Pager()->TabIndex() != Index) return kInvalidOperation;
    Pager()->DoClose();
    return S_OK;
  }

 private:
  TkaGPPageControl* Pager() const { return As<TkaGPPageControl>(this); }
  TkaGPPageControlTab* Tab(int Index) const { return Pager()->Tabs()->Items(Index); }
};

// ---- Lists ------------------------------------------------------------------------------------

// The rows of an advanced list box, for the list itself and for a combo box's drop-down.
class TListRows {
 public:
  // The row helpers are static and take the list each time, so the list box adapter and the combo
  // box adapter, whose list comes from its drop-down, share them.
  static int Count(TkaAdvancedListBox* List) { return List->Items()->Count(); }
  static String Name(TkaAdvancedListBox* List, int Index) {
    const TkaAdvancedListItem* item = List->Items()->Items(Index);
    // A row with no caption is named by its title.
    return item->Caption().empty() ? item->Title() : item->Caption();
  }
  static TRect ScreenRect(TkaAdvancedListBox* List, int Index) {
    // A row is clipped to the list's item area, so rows scrolled out of view have no position.
    return VisiblePart(List, List->Items()->Items(Index)->ItemRect(), List->ItemsRect());
  }
  static bool Selectable(TkaAdvancedListBox* List, int Index) {
    const TkaAdvancedListItem* item = List->Items()->Items(Index);
    // Only enabled rows that are not headers and that pass the current filter can be selected;
    // ItemEnabled reports the enabled flag alone.
    return item->Enabled() && !item->Header() && item->IsFilterVisible();
  }
};

class TListBoxAdapter : public TAutomationAdapter {
 public:
  using TAutomationAdapter::TAutomationAdapter;
  long ControlType() const override { return kListControlType; }
  bool HasPattern(PATTERNID Pattern) const override { return Pattern == UIA_SelectionPatternId; }
  int ItemCount() const override { return TListRows::Count(List()); }
  String ItemName(int Index) const override { return TListRows::Name(List(), Index); }
  TRect ItemScreenRect(int Index) const override { return TListRows::ScreenRect(List(), Index); }
  bool ItemEnabled(int Index) const override { return List()->Items()->Items(Index)->Enabled(); }
  int SelectedItem() const override { return List()->ItemIndex(); }
  HRESULT SelectItem(int Index) override {
    // An unselectable row is refused before the list is touched, so the selection stays as it was.
    if (!TListRows::Selectable(List(), Index)) return kInvalidOperation;
    List()->SetItemIndex(Index);
    return S_OK;
  }
  bool ItemsScroll() const override { return true; }
  HRESULT ScrollItemIntoView(int Index) override {
    // The list does the scrolling itself, and the call reports success either way.
    List()->ScrollToItem(Index);
    return S_OK;
  }
  int ItemAt(TPoint ScreenPoint) const override {
    // The hit test works in client coordinates, so the screen point is converted first.
    const TPoint p = List()->ScreenToClient(ScreenPoint);
    return List()->ItemAtPos(p.X, p.Y);
  }
  // The selected row holds the focus only while the list itself is focused.
  int FocusedItem() const override { return List()->Focused() ? List()->ItemIndex() : -1; }

 private:
  TkaAdvancedListBox* List() const { return As<TkaAdvancedListBox>(this); }
};

class TComboBoxAdapter : public TAutomationAdapter {
 public:
  using TAutomationAdapter::TAutomationAdapter;
  long ControlType() const override { return kComboBoxControlType; }
  String Name() const override {
    String name = TAutomationAdapter::Name();
    return name.empty() ? Control()->Hint() : name;
  }
  bool HasPattern(PATTERNID Pattern) const override {
    return Pattern == UIA_ExpandCollapsePatternId || Pattern == UIA_SelectionPatternId ||
           Pattern == UIA_ValuePatternId;
  }
  // The combo never reports a leaf state: it is either open or closed.
  int ExpandState() const override { return Combo()->DroppedDown() ? kExpanded : kCollapsed; }
  HRESULT SetExpanded(bool Value) override {
    // Asking for the current state succeeds without calling DropDown or CloseUp.
    if (Value == Combo()->DroppedDown()) return S_OK;
    // The outcome is read back after the call, because DropDown may leave the list closed.
    if (Value)
      Combo()->DropDown();
    else
      Combo()->CloseUp(false);
    // An empty list never opens.
    return Combo()->DroppedDown() == Value ? S_OK : kInvalidOperation;
  }
  String Value() const override {
    const int index = Combo()->ItemIndex();
    // ItemIndex can be -1 or past the rows, and either gives an empty value instead of a row name.
    return index >= 0 && index < ItemCount() ? ItemName(index) : String();
  }
  int ItemCount() const override { return TListRows::Count(List()); }
  String ItemName(int Index) const override { return TListRows::Name(List(), Index); }
  // The rows show only while the list is open.
  TRect ItemScreenRect(int Index) const override {
    // While the list is closed, every row reports an empty rectangle, even though the rows still
    // count as items.
    return Combo()->DroppedDown() ? TListRows::ScreenRect(List(), Index) : TRect();
  }
  bool ItemEnabled(int Index) const override { return List()->Items()->Items(Index)->Enabled(); }
  int SelectedItem() const override { return Combo()->ItemIndex(); }
  HRESULT SelectItem(int Index) override {
    if (!TListRows::Selectable(List(), Index)) return kInvalidOperation;
    // Selection goes through the combo rather than its list, so the combo's own index and the
    // value above follow it.
    Combo()->SetItemIndex(Index);
    return S_OK;
  }

 private:
  TkaAdvancedCustomComboBox* Combo() const { return As<TkaAdvancedCustomComboBox>(this); }
  TkaAdvancedListBox* List() const { return Combo()->ListBox(); }
};

// Each adapter is held by a shared_ptr so providers can share it, while the adapter reaches the
// control only through its link.
template <class A>
std::shared_ptr<TAutomationAdapter> Make(TWinControl* Control) {
  return std::make_shared<A>(Control);
}

}  // namespace

std::shared_ptr<TAutomationAdapter> CreateAdapter(TWinControl* Control) {
  // A null control gets no adapter, just as an unknown kind of control does.
  if (Control == nullptr) return nullptr;
  // Most derived first: a check box is a button control, a popup list a list box.
  if (dynamic_cast<TkaAdvancedCustomComboBox*>(Control)) return Make<TComboBoxAdapter>(Control);
  if (dynamic_cast<TkaAdvancedListBox*>(Control)) return Make<TListBoxAdapter>(Control);
  if (dynamic_cast<TkaCheckBox*>(Control)) return Make<TCheckBoxAdapter>(Control);
  if (dynamic_cast<TkaGPGlyphButton*>(Control)) return Make<TGlyphButtonAdapter>(Control);
  if (dynamic_cast<TkaCustomButtonControl*>(Control)) return Make<TButtonAdapter>(Control);
  if (dynamic_cast<TkaCustomToggleSwitch*>(Control)) return Make<TSwitchAdapter>(Control);
  // The page classes are tested before TkaCustomScrollBox so that pages get the adapters that name
  // them by their tab or caption.
  if (dynamic_cast<TkaGPPageControl*>(Control)) return Make<TPageControlAdapter>(Control);
  if (dynamic_cast<TkaPageViewer*>(Control)) return Make<TPageViewerAdapter>(Control);
  if (dynamic_cast<TkaGPPageControlPage*>(Control)) return Make<TPagerPageAdapter>(Control);
  if (dynamic_cast<TkaPageViewerPage*>(Control)) return Make<TViewerPageAdapter>(Control);
  // Any other scroll box is named only by its caption, so it counts as content only when it has
  // one.
  if (dynamic_cast<TkaCustomScrollBox*>(Control)) return Make<TScrollBoxAdapter>(Control);
  // Both label families share one text adapter, and both panel families share one panel adapter.
  if (dynamic_cast<TkaLabel*>(Control) || dynamic_cast<TkaGPLabel*>(Control))
    return Make<TLabelAdapter>(Control);
  if (dynamic_cast<TkaPanel*>(Control) || dynamic_cast<TkaGPPanel*>(Control))
    return Make<TPanelAdapter>(Control);
  // Any other control gets no adapter and no description.
  return nullptr;
}

}  // namespace kaAccessibility
