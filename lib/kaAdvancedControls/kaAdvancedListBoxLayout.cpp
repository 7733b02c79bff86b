// The list box's row layout, scrolling, selection and searching. The layout is a walk over the
// rows done only when rows were added, removed, moved or re-filtered; everything else (paints,
// hit tests, scrolling, key moves) finds rows by binary search in it.
#include <algorithm>
#include <vector>

#include "lib/kaAdvancedControls/kaAdvancedListBox.h"
#include "lib/kaAdvancedControls/kaScrollBar.h"
#include "lib/kaControls/kaFlagScope.h"

namespace {

// Lower case of every UTF-16 code unit, as the system lower-cases text; built once, so the row
// walks compare without making lower-cased copies.
const wchar_t* FoldTable() {
  // The table maps each of the 65536 code units to itself and then lower-cases the whole buffer in
  // one system call; as a function-local static it is built on first use only, and C++ runs that
  // initialisation once.
  static const std::vector<wchar_t> table = [] {
    std::vector<wchar_t> t(65536);
    for (size_t i = 0; i < t.size(); ++i) t[i] = static_cast<wchar_t>(i);
    ::CharLowerBuffW(t.data(), static_cast<DWORD>(t.size()));
    return t;
  }();
  return table.data();
}

// The cast to uint16_t keeps the index in 0..65535 whatever the signedness of wchar_t, so every
// code unit is a valid index.
inline wchar_t Fold(const wchar_t* Table, wchar_t C) { return Table[static_cast<uint16_t>(C)]; }

// Patterns are folded once with this copy; the matchers below expect an already folded pattern and
// fold the text side unit by unit.
String Folded(const String& S) {
  const wchar_t* t = FoldTable();
  String r = S;
  for (wchar_t& c : r) c = Fold(t, c);
  return r;
}

// Text compared with an already folded pattern.
bool StartsWithFolded(const String& Text, const String& Pattern) {
  // A pattern longer than the text cannot be a prefix; an empty pattern is a prefix of any text.
  if (Pattern.size() > Text.size()) return false;
  const wchar_t* t = FoldTable();
  for (size_t i = 0; i < Pattern.size(); ++i)
    if (Fold(t, Text[i]) != Pattern[i]) return false;
  return true;
}

// Equality is the prefix test with equal lengths: "Ab" equals the folded "ab", "Abc" does not.
bool EqualsFolded(const String& Text, const String& Pattern) {
  return Text.size() == Pattern.size() && StartsWithFolded(Text, Pattern);
}

// A plain scan from each start where the pattern still fits: the first unit is compared, then the
// match is extended. For "xAbc" and "bc", starts 0 and 1 fail and start 2 matches. An empty
// pattern is contained in any text.
bool ContainsFolded(const String& Text, const String& Pattern) {
  const size_t m = Pattern.size(), n = Text.size();
  if (m == 0) return true;
  if (m > n) return false;
  const wchar_t* t = FoldTable();
  for (size_t i = 0; i + m <= n; ++i) {
    if (Fold(t, Text[i]) != Pattern[0]) continue;
    size_t k = 1;
    while (k < m && Fold(t, Text[i + k]) == Pattern[k]) ++k;
    if (k == m) return true;
  }
  return false;
}

// Field selectors for FindIndex; FieldOf treats any value other than kTitle or kDetail as the
// caption.
enum { kCaption, kTitle, kDetail };

const String& FieldOf(const TkaAdvancedListItem* Item, int Field) {
  return Field == kTitle ? Item->Title() : Field == kDetail ? Item->Detail() : Item->Caption();
}

}  // namespace

// ---- Layout ---------------------------------------------------------------------------------

void TkaAdvancedListBox::InvalidateLayout() {
  // The pending single-row append is dropped as well, since a full rebuild will lay that row out
  // anyway.
  FLayoutValid = false;
  FPendingAppend = nullptr;
}

// Headers always pass so a group keeps its heading; with no filter every row passes. Titles and
// details are searched only while they are shown.
bool TkaAdvancedListBox::PassesFilter(const TkaAdvancedListItem* Item) const {
  if (Item->FHeader || FFoldedFilter.empty()) return true;
  return ContainsFolded(Item->FCaption, FFoldedFilter) ||
         (FShowItemTitles && ContainsFolded(Item->FTitle, FFoldedFilter)) ||
         (FShowItemDetails && ContainsFolded(Item->FDetail, FFoldedFilter));
}

// Each passing item gets its top from the running sum of row heights, and its index is pushed to
// FRows, so FRows is ascending both in item index and in top. Items that fail keep a stale
// FLayoutTop and are only marked FFilterVisible false.
void TkaAdvancedListBox::RebuildLayout() {
  const int count = FItems->Count();
  FRows.clear();
  int y = 0;
  bool alternate = false;
  for (int i = 0; i < count; ++i) {
    TkaAdvancedListItem* item = FItems->Items(i);
    item->FFilterVisible = PassesFilter(item);
    if (!item->FFilterVisible) continue;
    item->FAlternate = alternate;
    item->FLayoutTop = y;
    y += RowHeight(item);
    FRows.push_back(i);
    // A header restarts the striping: header, A, B, header, C gives A and C not alternate and B
    // alternate.
    alternate = item->FHeader ? false : !alternate;
  }
  FContentHeight = y;
  FLayoutValid = true;
  FPendingAppend = nullptr;
}

// Lays out only the newest item, as RebuildLayout would have. Returns false, so the caller
// rebuilds, when nothing is pending, the layout is invalid, the pending item is no longer the last
// one, or FRows already reaches the last index. FPendingAppend is cleared first so it is consumed
// whatever the outcome.
bool TkaAdvancedListBox::AppendPendingRow() {
  TkaAdvancedListItem* item = FPendingAppend;
  FPendingAppend = nullptr;
  const int last = FItems->Count() - 1;
  if (item == nullptr || !FLayoutValid || last < 0 || FItems->Items(last) != item ||
      (!FRows.empty() && FRows.back() >= last))
    return false;
  item->FFilterVisible = PassesFilter(item);
  // A filtered-out append leaves the layout as it is but still counts as handled.
  if (!item->FFilterVisible) return true;
  bool alternate = false;
  if (!FRows.empty()) {
    const TkaAdvancedListItem* previous = FItems->Items(FRows.back());
    // The same striping rule as in RebuildLayout, continued from the last visible row.
    alternate = previous->FHeader ? false : !previous->FAlternate;
  }
  item->FAlternate = alternate;
  item->FLayoutTop = FContentHeight;
  FContentHeight += RowHeight(item);
  FRows.push_back(last);
  return true;
}

// The content rect is refreshed on every call; the row walk runs only when the layout is invalid.
void TkaAdvancedListBox::EnsureLayout() {
  FItemsRect = GetContentRect();
  if (!FLayoutValid) RebuildLayout();
}

// Returns a position in FRows, not an item index, and FRows.size() when Offset lies past the last
// row. With rows 20 high at 0, 20 and 40, Offset 25 gives position 1.
size_t TkaAdvancedListBox::RowAtOffset(int Offset) const {
  // Rows are contiguous: the first whose bottom lies below Offset.
  auto it = std::partition_point(FRows.begin(), FRows.end(), [&](int Row) {
    const TkaAdvancedListItem* item = FItems->Items(Row);
    return item->FLayoutTop + RowHeight(item) <= Offset;
  });
  return static_cast<size_t>(it - FRows.begin());
}

// FRows is sorted by item index, so this is the position of Index when it is visible, otherwise
// that of the next visible row after it, or size().
size_t TkaAdvancedListBox::RowPosition(int Index) const {
  return static_cast<size_t>(std::lower_bound(FRows.begin(), FRows.end(), Index) - FRows.begin());
}

// A selection past the end is dropped first. FMax is the content's bottom in client coordinates;
// FRealMax is the client y of that last row's bottom, or 0. With Top 0, offset 30, view 100 and
// rows 20 high, the row at 120 is last, its bottom 140 gives FRealMax 110.
void TkaAdvancedListBox::CalcItemRects() {
  if (FItemIndex > FItems->Count() - 1) FItemIndex = -1;
  EnsureLayout();
  FMax = FItemsRect.Top + FContentHeight;
  FRealMax = 0;
  // The last row whose top lies above the view's bottom, when its bottom reaches the view.
  const int viewHeight = FItemsRect.Height();
  auto after = std::partition_point(FRows.begin(), FRows.end(), [&](int Row) {
    return FItems->Items(Row)->FLayoutTop < FScrollOffset + viewHeight;
  });
  // No row starts above the view's bottom, so FRealMax stays 0.
  if (after == FRows.begin()) return;
  const TkaAdvancedListItem* last = FItems->Items(*(after - 1));
  const int bottom = last->FLayoutTop + RowHeight(last);
  if (bottom >= FScrollOffset) FRealMax = FItemsRect.Top + bottom - FScrollOffset;
}

TRect TkaAdvancedListBox::ItemsRect() {
  CalcItemRects();
  return FItemsRect;
}

// Counts rows that pass the filter, headers included.
int TkaAdvancedListBox::VisibleRowCount() {
  EnsureLayout();
  return static_cast<int>(FRows.size());
}

// Uses the stored layout and current offset without EnsureLayout, so callers need a valid layout
// and FItemsRect; a hidden row gives an empty rect.
TRect TkaAdvancedListBox::RowRectOf(const TkaAdvancedListItem* Item) const {
  if (!Item->FFilterVisible) return TRect();
  const int top = FItemsRect.Top + Item->FLayoutTop - FScrollOffset;
  return TRect(FItemsRect.Left, top, FItemsRect.Right, top + RowHeight(Item));
}

TRect TkaAdvancedListBox::RowRect(int Index) {
  if (Index < 0 || Index >= FItems->Count()) return TRect();
  EnsureLayout();
  return RowRectOf(FItems->Items(Index));
}

// The offset range is 0 up to content height minus view height: content 500 in a view of 120
// allows 0..380; content that fits allows only 0, and a negative view height counts as 0.
void TkaAdvancedListBox::ClampScrollOffset() {
  const int overflow = std::max(0, FContentHeight - std::max(0, FItemsRect.Height()));
  FScrollOffset = std::clamp(FScrollOffset, 0, overflow);
}

// ---- Changes of the rows --------------------------------------------------------------------

void TkaAdvancedListBox::ItemCreated(TkaAdvancedListItem* Item) {
  // Outside an update an Add is reported at once: the new row is laid out on its own then.
  if (FItems->UpdateCount() == 0 && FLayoutValid && FPendingAppend == nullptr)
    FPendingAppend = Item;
  else
    InvalidateLayout();
}

// Removals during destruction or Sort are ignored; Sort sets the selection itself afterwards.
void TkaAdvancedListBox::ItemRemoved(int Index) {
  if (FDestroying || FSorting) return;
  InvalidateLayout();
  // The selection stays with its row; a removed selected row leaves none.
  if (Index >= 0 && FItemIndex == Index)
    FItemIndex = -1;
  else if (Index >= 0 && FItemIndex > Index)
    --FItemIndex;
  // Hover and press tracking hold row indices that may no longer point at the same rows, so all of
  // it is reset.
  FMouseActive = FOldButtonActive = FPressedButtonIndex = FSelectedAtPress = -1;
  FPressOnRow = false;
  if (Index >= 0) RowsShifted(Index, -1);
}

void TkaAdvancedListBox::ItemInserted(int Index) {
  InvalidateLayout();
  // A selection at or after the insertion point moves down one so it stays on its row; no
  // selection (-1) is never shifted by an insert at 0 or later.
  if (FItemIndex >= Index) ++FItemIndex;
  FMouseActive = FOldButtonActive = FPressedButtonIndex = FSelectedAtPress = -1;
  FPressOnRow = false;
  RowsShifted(Index, 1);
}

// A null Item means the collection changed as a whole: a reported append is laid out alone if
// AppendPendingRow can, otherwise the layout is rebuilt later. Inside an item update nothing is
// recalculated or painted.
void TkaAdvancedListBox::CollectionUpdated(TkaAdvancedListItem* Item) {
  if (FDestroying) return;
  if (Item == nullptr && !AppendPendingRow()) InvalidateLayout();
  if (FItemIndex > FItems->Count() - 1) FItemIndex = -1;
  if (InUpdateItems()) return;
  // A change of one row's look repaints that row alone.
  if (Item != nullptr && FLayoutValid) {
    RePaintItem(Item);
    return;
  }
  RowsChanged();
}

// Order matters: layout and metrics first, then the offset is clamped to the new content height,
// then the scroll bar is set from the clamped offset, then the control is painted.
void TkaAdvancedListBox::RowsChanged() {
  if (InUpdateItems() || FDestroying) return;
  CalcItemRects();
  ClampScrollOffset();
  UpdateScrollInfo();
  RePaintControl();
}

// The filter is folded once so each row test folds only the row text; the view returns to the top
// because row positions change.
void TkaAdvancedListBox::SetFilter(const String& Value) {
  if (FFilter == Value) return;
  FFilter = Value;
  FFoldedFilter = Folded(Value);
  FScrollOffset = 0;
  InvalidateLayout();
  RowsChanged();
}

// ---- Scrolling ------------------------------------------------------------------------------

void TkaAdvancedListBox::GetScrollInfo(int& AMin, int& AMax, int& APage, int& APosition) {
  // AMax is content height minus one: content 300 in a view of 120 gives AMax 299 and page 120, so
  // the bar shows; content 120 gives AMax 119, below the page, and both become 0.
  CalcItemRects();
  AMin = 0;
  AMax = FMax - FItemsRect.Top - 1;
  APage = FItemsRect.Height();
  // AMax is the last pixel row of the content: a content taller than the view by even one
  // pixel needs the bar.
  if (APage > AMax) AMax = APage = 0;
  APosition = FScrollOffset;
}

void TkaAdvancedListBox::UpdateScrollInfo() {
  if (InUpdateItems() || !HandleAllocated() || FDestroying) return;
  int mn = 0, mx = 0, page = 0, position = 0;
  GetScrollInfo(mn, mx, page, position);
  SetVertScrollInfo(mx, page, position, FItemHeight);
}

void TkaAdvancedListBox::VertScrollBarMoved(int Position) {
  if (FVertScrollBar == nullptr) return;
  // Max - PageSize + 1 is the largest top position the bar can stand for: Max 299 and page 120
  // give 180, the same limit ClampScrollOffset sets for content 300.
  Scroll(std::min(Position, FVertScrollBar->Max() - FVertScrollBar->PageSize() + 1));
}

void TkaAdvancedListBox::ContentRectChanged() {
  PlaceScrollBars();
  // While scroll info is being set the layout and bar are not recalculated here, but the control
  // is still repainted.
  if (!FChangingScrollInfo) {
    CalcItemRects();
    ClampScrollOffset();
    UpdateScrollInfo();
  }
  RePaintControl();
}

// Scroll info is updated on every call; a repaint happens only when the clamped offset differs
// from the old one.
void TkaAdvancedListBox::Scroll(int AScrollOffset) {
  CalcItemRects();
  const int old = FScrollOffset;
  FScrollOffset = AScrollOffset;
  ClampScrollOffset();
  UpdateScrollInfo();
  if (old != FScrollOffset) RePaintControl();
}

// Returns true only when the offset changed, after repainting. A row at or above the view's top is
// aligned to the top, one reaching the bottom edge is aligned to the bottom.
bool TkaAdvancedListBox::ScrollIntoView(int Index) {
  if (Index < 0 || Index >= FItems->Count()) return false;
  CalcItemRects();
  const TkaAdvancedListItem* item = FItems->Items(Index);
  const int old = FScrollOffset;
  // A row the filter hides has no place to scroll to.
  if (item->FFilterVisible) {
    const TRect r = RowRectOf(item);
    const int top = r.Top + FScrollOffset, bottom = r.Bottom + FScrollOffset;
    // r is in client coordinates: with Top 0 and offset 100 a row with layout top 60 has r.Top
    // -40, and the offset becomes 60.
    if (FItemsRect.Top >= r.Top) {
      FScrollOffset = top - FItemsRect.Top;
      // The header above the second row stays in view.
      if (Index == 1 && FItems->Items(0)->FHeader) FScrollOffset = 0;
    } else if (r.Bottom >= FItemsRect.Bottom) {
      // With view bottom 120 and offset 0, a row spanning 110..130 gives offset 10.
      FScrollOffset = bottom - FItemsRect.Bottom;
    }
    ClampScrollOffset();
  }
  UpdateScrollInfo();
  if (old == FScrollOffset) return false;
  RePaintControl();
  return true;
}

void TkaAdvancedListBox::ScrollToItem(int Index) { ScrollIntoView(Index); }

// ---- Repainting parts -----------------------------------------------------------------------

void TkaAdvancedListBox::RePaintRect(const TRect& R) {
  // UpdateWindow paints the invalidated part before returning, so that paint runs while stopErase
  // and forceDraw are still in scope.
  if (!HandleAllocated() || InUpdateItems() || R.IsEmpty()) return;
  TkaFlagScope stopErase(FStopEraseBackground);
  TkaFlagScope forceDraw(FForceDraw);
  InvalidatePart(R);
  ::UpdateWindow(WindowHandle());
}

void TkaAdvancedListBox::RePaintItem(const TkaAdvancedListItem* Item) {
  if (!HandleAllocated() || InUpdateItems()) return;
  FItemsRect = GetContentRect();
  // Clipping to the view gives rows outside it an empty rect, which RePaintRect ignores; the
  // layout must already be valid.
  const TRect r = IntersectRect(RowRectOf(Item), FItemsRect);
  RePaintRect(r);
}

void TkaAdvancedListBox::RePaintRow(int Index) {
  if (Index < 0 || Index >= FItems->Count()) return;
  EnsureLayout();
  RePaintItem(FItems->Items(Index));
}

// ---- Selection ------------------------------------------------------------------------------

bool TkaAdvancedListBox::IsSelectable(int Index) const {
  // Headers, disabled rows and rows hidden by the filter cannot be selected.
  if (Index < 0 || Index >= FItems->Count()) return false;
  const TkaAdvancedListItem* item = FItems->Items(Index);
  return item->FEnabled && !item->FHeader && item->FFilterVisible;
}

// Nothing fires while clicks are disabled or for a bad index; otherwise the item's own OnClick
// runs, then OnItemClick with the list as sender, then DoItemClick.
void TkaAdvancedListBox::FireItemClick(int Index) {
  if (FClicksDisabled || Index < 0 || Index >= FItems->Count()) return;
  TkaAdvancedListItem* item = FItems->Items(Index);
  // Copies: a handler may replace the handlers.
  if (TNotifyEvent onClick = item->OnClick) onClick(item);
  if (TNotifyEvent onItemClick = OnItemClick) onItemClick(this);
  DoItemClick(Index);
}

// Sets the selection without events and returns false only when nothing changes. When
// ScrollIntoView moved the view it has repainted everything already; otherwise only the old and
// new rows are repainted. Selectability is not checked here.
bool TkaAdvancedListBox::SelectWithoutEvents(int Index) {
  if (Index == FItemIndex || Index < 0 || Index >= FItems->Count()) return false;
  const int old = FItemIndex;
  FItemIndex = Index;
  if (ScrollIntoView(Index)) return true;
  if (old < 0) {
    RePaintControl();  // the focus frame leaves the first row
  } else {
    RePaintRow(old);
    RePaintRow(Index);
  }
  return true;
}

void TkaAdvancedListBox::SetItemIndex(int Value) {
  // While loading, the value is only stored in FLoadedItemIndex.
  if (ComponentState().Contains(csLoading)) {
    FLoadedItemIndex = Value;
    return;
  }
  const int count = FItems->Count();
  if (Value > count - 1 || Value < 0) {
    // Out of range: ignored, but a stale selection goes; negative: deselect.
    if (FItemIndex != -1 && (Value < 0 || FItemIndex > count - 1)) {
      FItemIndex = -1;
      RePaintControl();
    }
    return;
  }
  const TkaAdvancedListItem* item = FItems->Items(Value);
  // Headers, disabled rows and the current selection are ignored; filter visibility is not
  // checked.
  if (item->FHeader || !item->FEnabled || Value == FItemIndex) return;
  if (FKeyHandling && CheckIsReadOnly()) return;
  SelectWithoutEvents(Value);
  // No click event in design mode or while the mouse button is down.
  if (!ComponentState().Contains(csDesigning) && !FMouseDown) FireItemClick(Value);
}

// Like SetItemIndex but without the loading, read-only and click handling; any out-of-range value
// deselects.
void TkaAdvancedListBox::InitItemIndex(int Value) {
  if (Value < 0 || Value >= FItems->Count()) {
    if (FItemIndex == -1) return;
    FItemIndex = -1;
    RePaintControl();
    return;
  }
  const TkaAdvancedListItem* item = FItems->Items(Value);
  if (item->FHeader || !item->FEnabled) return;
  SelectWithoutEvents(Value);
}

// Rows per page estimated from FItemHeight, at least 1: a view 130 high with rows of 20 gives 6.
int TkaAdvancedListBox::PageRows() { return std::max(1, FItemsRect.Height() / std::max(1, FItemHeight)); }

// Nothing lies above the first item. Stepping back from the position RowPosition gives checks the
// rows before From: with FRows [0, 2, 5] and From 5 it tries 2, then 0; a hidden From 3 also
// starts at 2.
int TkaAdvancedListBox::FindPrevIndex(int From) {
  EnsureLayout();
  if (From < 1) return -1;
  for (size_t p = std::min(RowPosition(From), FRows.size()); p > 0; --p)
    if (IsSelectable(FRows[p - 1])) return FRows[p - 1];
  return -1;
}

int TkaAdvancedListBox::FindNextIndex(int From) {
  EnsureLayout();
  // From < 0 starts at the first row; otherwise RowPosition(From + 1) is the first visible row
  // after From.
  for (size_t p = From < 0 ? 0 : RowPosition(From + 1); p < FRows.size(); ++p)
    if (IsSelectable(FRows[p])) return FRows[p];
  return -1;
}

int TkaAdvancedListBox::FindFirstIndex() { return FindNextIndex(-1); }

int TkaAdvancedListBox::FindLastIndex() {
  EnsureLayout();
  for (size_t p = FRows.size(); p > 0; --p)
    if (IsSelectable(FRows[p - 1])) return FRows[p - 1];
  return -1;
}

// A page walks the rows of one view; the first selectable row met after a header is taken
// at once (a group's edge), otherwise the farthest one.
int TkaAdvancedListBox::FindPageUpIndex(int From) {
  EnsureLayout();
  if (From < 1) return -1;
  // start is the position just above From and may be -1 when From is the first visible row, hence
  // the signed type; the loop then covers up to PageRows + 1 positions, e.g. start 10 with 6 page
  // rows walks 10 down to 4.
  const long long start = static_cast<long long>(std::min(RowPosition(From), FRows.size())) - 1;
  const long long stop = std::max(0LL, start - PageRows());
  int result = -1;
  bool passedHeader = false;
  for (long long p = start; p >= stop; --p) {
    const int row = FRows[static_cast<size_t>(p)];
    if (FItems->Items(row)->FHeader) {
      passedHeader = true;
      continue;
    }
    if (!IsSelectable(row)) continue;
    // After crossing a header the first selectable row beyond it is returned, so a page move stops
    // at the edge of the neighbouring group.
    if (passedHeader) return row;
    result = row;
  }
  return result;
}

int TkaAdvancedListBox::FindPageDownIndex(int From) {
  EnsureLayout();
  if (FRows.empty()) return -1;
  const size_t start = From < 0 ? 0 : RowPosition(From + 1);
  // stop is clipped to the last position; the p < size() check covers a start past the end when
  // From is the last visible row. With 12 rows, start 8 and 6 page rows, 8..11 are walked.
  const size_t stop = std::min(start + static_cast<size_t>(PageRows()), FRows.size() - 1);
  int result = -1;
  bool passedHeader = false;
  for (size_t p = start; p <= stop && p < FRows.size(); ++p) {
    const int row = FRows[p];
    if (FItems->Items(row)->FHeader) {
      passedHeader = true;
      continue;
    }
    if (!IsSelectable(row)) continue;
    if (passedHeader) return row;
    result = row;
  }
  return result;
}

// ---- Finding rows ---------------------------------------------------------------------------

int TkaAdvancedListBox::ItemAtPos(int X, int Y) {
  CalcItemRects();
  // Y becomes an offset into the content; offsets above the content give -1.
  const int offset = Y - FItemsRect.Top + FScrollOffset;
  if (offset < 0 || FRows.empty()) return -1;
  const size_t p = RowAtOffset(offset);
  if (p >= FRows.size()) return -1;
  const int row = FRows[p];
  const TkaAdvancedListItem* item = FItems->Items(row);
  const TRect r = RowRectOf(item);
  // Rows partly inside the view count; the point must lie inside the row horizontally too, and
  // disabled rows give -1 while headers are not excluded here.
  const bool visible = r.Top < FItemsRect.Bottom && r.Bottom >= FItemsRect.Top;
  return visible && item->FEnabled && r.Contains(TPoint(X, Y)) ? row : -1;
}

// Type-ahead search starting after the selection and wrapping: with 5 items and selection 3 it
// tries 4, then 0..3, so the current row is tried last. EnsureLayout is needed because
// FFilterVisible is set by the layout walk.
int TkaAdvancedListBox::NextIndex(const String& S) {
  const int count = FItems->Count();
  if (count == 0) return -1;
  EnsureLayout();
  const String pattern = Folded(S);
  int start = FItemIndex + 1;
  if (start < 0 || start > count - 1) start = 0;
  auto matches = [&](int i) {
    const TkaAdvancedListItem* item = FItems->Items(i);
    return item->FEnabled && !item->FHeader && item->FFilterVisible && StartsWithFolded(item->FCaption, pattern);
  };
  for (int i = start; i < count; ++i)
    if (matches(i)) return i;
  for (int i = 0; i < start; ++i)
    if (matches(i)) return i;
  return -1;
}

// Scans every item in index order, ignoring filter and enabled state, and returns the first whose
// field matches the folded text as a prefix (AStartOff) or as a whole.
int TkaAdvancedListBox::FindIndex(const String& S, bool AStartOff, int Field, bool SkipHeaders) {
  const String pattern = Folded(S);
  for (int i = 0, count = FItems->Count(); i < count; ++i) {
    const TkaAdvancedListItem* item = FItems->Items(i);
    if (SkipHeaders && item->FHeader) continue;
    const String& text = FieldOf(item, Field);
    if (AStartOff ? StartsWithFolded(text, pattern) : EqualsFolded(text, pattern)) return i;
  }
  return -1;
}

// Only the caption search skips headers.
int TkaAdvancedListBox::IndexOfCaption(const String& S, bool AStartOff) { return FindIndex(S, AStartOff, kCaption, true); }
int TkaAdvancedListBox::IndexOfTitle(const String& S, bool AStartOff) { return FindIndex(S, AStartOff, kTitle, false); }
int TkaAdvancedListBox::IndexOfDetail(const String& S, bool AStartOff) { return FindIndex(S, AStartOff, kDetail, false); }

// The first selectable row in display order whose caption starts with S, regardless of the current
// selection.
int TkaAdvancedListBox::FindSelectableByPrefix(const String& S) {
  EnsureLayout();
  const String pattern = Folded(S);
  for (int row : FRows)
    if (IsSelectable(row) && StartsWithFolded(FItems->Items(row)->FCaption, pattern)) return row;
  return -1;
}

void TkaAdvancedListBox::Sort() {
  const int count = FItems->Count();
  if (count < 2) return;
  // The selected item is remembered by pointer so its new index can be found after the reorder.
  TkaAdvancedListItem* selected = FItemIndex >= 0 && FItemIndex < count ? FItems->Items(FItemIndex) : nullptr;
  std::vector<TkaAdvancedListItem*> order;
  order.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) order.push_back(FItems->Items(i));
  // Ordinal on UTF-16 code units; equal captions keep their order.
  std::stable_sort(order.begin(), order.end(),
                   [](const TkaAdvancedListItem* A, const TkaAdvancedListItem* B) { return A->FCaption < B->FCaption; });
  BeginUpdateItems();
  {
    // ItemRemoved returns early while FSorting is set, so the removals below leave the selection
    // and tracking alone.
    TkaFlagScope sorting(FSorting);
    // The items leave the collection from the end and come back in order, keeping all their
    // values; the selection stays with its row.
    for (int i = count - 1; i >= 0; --i) FItems->Items(i)->SetCollection(nullptr);
    for (TkaAdvancedListItem* item : order) item->SetCollection(FItems.get());
  }
  FItemIndex = -1;
  // The new selection is the position of the remembered item in the sorted order, or -1 when there
  // was none.
  for (int i = 0; selected != nullptr && i < count; ++i)
    if (order[static_cast<size_t>(i)] == selected) FItemIndex = i;
  // The layout is invalidated while still inside the update, before EndUpdateItems.
  InvalidateLayout();
  EndUpdateItems();
}
