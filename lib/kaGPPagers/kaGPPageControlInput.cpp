// The vector page control's mouse, keyboard and messages: the tab under the mouse, close
// buttons, dragging tabs into a new order, the wheel, arrow keys and accelerators.
#include <cstdlib>

#include "framework/Designer.h"
#include "framework/Forms.h"
#include "lib/kaGPPagers/kaGPPagers.h"

namespace {
// Pixels the mouse moves with the button down before a press becomes a drag.
constexpr int kDragThreshold = 3;
}  // namespace

// ---- Repainting parts -----------------------------------------------------------------------

void TkaGPPageControl::InvalidateTab(int Index) {
  // No window, no tabs or an out-of-range index: nothing to repaint.
  if (!HandleAllocated() || FTabs == nullptr || Index < 0 || Index >= FTabs->Count()) return;
  TRect r = FTabs->Items(Index)->TabRect;
  if (r.IsEmpty()) return;
  // A selected shape tab covers the frame line under it.
  r.Bottom += 2 * FFrameWidth + 1;
  // The extra pixel below the frame band gives the selected tab's outline room.
  InvalidatePart(r);
}

// ---- Mouse ----------------------------------------------------------------------------------

void TkaGPPageControl::TrackMouse(int X, int Y) {
  int hot = -1;
  // Outside the strip between the offsets no tab counts as hot; inside, the first visible, enabled
  // tab under the point wins.
  if (X >= FTabsLeftOffset && X < Width() - FTabsRightOffset)
    for (int i = 0; i < FTabs->Count() && hot < 0; ++i) {
      const TkaGPPageControlTab* t = FTabs->Items(i);
      if (t->FVisible && t->FEnabled && t->TabRect.Contains(TPoint(X, Y))) hot = i;
    }
  if (hot != FTabActive) {
    // The previous hot tab loses its hover and close-button flags and is repainted; FOldTabActive
    // keeps its index.
    FOldTabActive = FTabActive;
    if (FOldTabActive >= 0 && FOldTabActive < FTabs->Count()) {
      TkaGPPageControlTab* old = FTabs->Items(FOldTabActive);
      old->Active = old->CloseButtonMouseIn = old->CloseButtonMouseDown = false;
      InvalidateTab(FOldTabActive);
    }
    FTabActive = hot;
    if (hot >= 0) {
      FTabs->Items(hot)->Active = true;
      InvalidateTab(hot);
    }
  }
  // Close-button hover is tracked only for the hot tab, and only when its button shows.
  if (hot < 0 || !TabShowsCloseButton(hot)) return;
  TkaGPPageControlTab* tab = FTabs->Items(hot);
  const bool inside = tab->CloseButtonRect.Contains(TPoint(X, Y));
  // Repaints only when the inside/outside state changes, not on every move.
  if (inside && !tab->CloseButtonMouseIn) {
    tab->CloseButtonMouseIn = true;
    InvalidateTab(hot);
  } else if (!inside && (tab->CloseButtonMouseIn || tab->CloseButtonMouseDown)) {
    tab->CloseButtonMouseIn = tab->CloseButtonMouseDown = false;
    InvalidateTab(hot);
  }
}

void TkaGPPageControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  inherited::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  // Sets FTabActive to the tab under the press before the selection is changed.
  TrackMouse(X, Y);
  // The index before the switch; PressCloseButton judges by it.
  const int previous = FTabIndex;
  if (FTabActive >= 0 && FTabActive != FTabIndex) {
    SetTabIndex(FTabActive);
    // With buttons only on the active tab, a press that just switched tabs must not close the new
    // tab on release; MouseUp clears the flag.
    FStopCloseTab = FShowCloseButtonOnActiveTabOnly;
    // In the designer, the page brought forward is a change of the form being designed.
    if (FTabIndex != previous) Designer::Modified(this);
  }
  if (!FStopSetFocus && !FSaveFocusOnActiveControl && !Focused() && FCanFocused && CanFocus()) SetFocus();
  // Both focus flags apply to one press only.
  FStopSetFocus = FSaveFocusOnActiveControl = false;
  PressCloseButton(X, Y, previous);
  FDragSourceTab = nullptr;
  FDragging = false;
  // PressCloseButton has already run, so a press on a close button never starts a drag.
  if (FEnableDragReorderTabs && FTabActive >= 0) {
    TkaGPPageControlTab* tab = FTabs->Items(FTabActive);
    if (!tab->CloseButtonMouseIn) {
      FDragSourceTab = tab;
      FDragStart = TPoint(X, Y);
    }
  }
}

void TkaGPPageControl::PressCloseButton(int X, int Y, int PreviousTabIndex) {
  if (FTabActive < 0 || Designing()) return;
  TkaGPPageControlTab* tab = FTabs->Items(FTabActive);
  // Judged by the selection before the press: a tab that only now became selected showed no
  // button to press.
  const bool showed = FShowCloseButtons && tab->FShowCloseButton &&
                      (!FShowCloseButtonOnActiveTabOnly || FTabActive == PreviousTabIndex);
  if (!showed) return;
  const bool inside = tab->CloseButtonRect.Contains(TPoint(X, Y));
  // Repaints only when the flags actually change.
  if (inside == tab->CloseButtonMouseDown && inside == tab->CloseButtonMouseIn) return;
  tab->CloseButtonMouseIn = tab->CloseButtonMouseDown = inside;
  InvalidateTab(FTabActive);
}

void TkaGPPageControl::StartDragIfMoved(int X, int Y) {
  if (FDragSourceTab == nullptr || FDragging) return;
  // Either axis counts: from (10,10), (13,10) starts a drag, (12,12) does not.
  if (std::abs(X - FDragStart.X) >= kDragThreshold || std::abs(Y - FDragStart.Y) >= kDragThreshold) {
    FDragging = true;
    ::SetCursor(CursorHandle(crSizeWE));
  }
}

void TkaGPPageControl::MouseMove(TShiftState Shift, int X, int Y) {
  inherited::MouseMove(Shift, X, Y);
  TrackMouse(X, Y);
  // A drag can start only while the left button is held.
  if (Shift.Contains(ssLeft)) StartDragIfMoved(X, Y);
}

void TkaGPPageControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  inherited::MouseUp(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  // A drag ends with the drop at the release point; clicks and close buttons are not handled for
  // it.
  if (FDragging) {
    FDragging = false;
    DragDrop(this, X, Y);
    TrackMouse(X, Y);
    return;
  }
  FDragSourceTab = nullptr;
  if (FTabsRect.Contains(TPoint(X, Y)) && OnTabsAreaClick) OnTabsAreaClick(this);
  TrackMouse(X, Y);
  // OnClick fires only when the release is over the selected tab.
  if (FTabActive >= 0 && FTabActive == FTabIndex && FTabs->Items(FTabActive)->OnClick)
    FTabs->Items(FTabActive)->OnClick(this);
  ReleaseCloseButton(X, Y);
  FStopCloseTab = false;
}

void TkaGPPageControl::ReleaseCloseButton(int X, int Y) {
  if (FTabActive < 0 || Designing() || !TabShowsCloseButton(FTabActive)) return;
  TkaGPPageControlTab* tab = FTabs->Items(FTabActive);
  // Releasing inside the button closes, unless this press just selected the tab.
  if (tab->CloseButtonRect.Contains(TPoint(X, Y)) && !FStopCloseTab) {
    tab->CloseButtonMouseIn = true;
    tab->CloseButtonMouseDown = false;
    InvalidateTab(FTabActive);
    // Only the selected tab's page closes: a refused switch leaves another page selected.
    if (FTabActive == FTabIndex) DoClose();
  } else if (tab->CloseButtonMouseIn || tab->CloseButtonMouseDown) {
    tab->CloseButtonMouseIn = tab->CloseButtonMouseDown = false;
    InvalidateTab(FTabActive);
  }
}

// ---- Closing and reordering -----------------------------------------------------------------

void TkaGPPageControl::DoClose() {
  if (FActivePage == nullptr) return;
  TkaGPPageControlPage* page = FActivePage;
  bool canClose = true;
  // The handler can refuse by clearing canClose.
  if (OnClose) OnClose(page, canClose);
  if (!canClose) {
    // After a refusal with the mouse outside, no move will clear the hover, so it is cleared here.
    if (!MouseInClient() && FTabActive >= 0 && FTabActive < FTabs->Count()) {
      TkaGPPageControlTab* hot = FTabs->Items(FTabActive);
      hot->CloseButtonMouseIn = hot->CloseButtonMouseDown = false;
      RePaintControl();
    }
    return;
  }
  const int index = FTabs->IndexOfPage(page);
  if (index < 0) return;
  // The tab is hidden before, and apart from, freeing.
  FScrollOffset = 0;
  FTabs->Items(index)->SetVisible(false);
  if (!FFreeOnClose) return;
  FTabs->Delete(FTabs->IndexOfPage(page));
  // After the last tab is freed there is no page and no selected or hot tab.
  if (FTabs->Count() == 0) {
    SetActivePage(nullptr);
    FTabIndex = -1;
    FTabActive = -1;
  }
}

bool TkaGPPageControl::DragOver(TObject* Source, int X, int Y) const {
  (void)X;
  (void)Y;
  return Source == this && FDragSourceTab != nullptr;
}

void TkaGPPageControl::DragDrop(TObject* Source, int X, int Y) {
  TkaGPPageControlTab* source = FDragSourceTab;
  // Cleared first, so every early return still ends the drag.
  FDragSourceTab = nullptr;
  if (Source != this || source == nullptr || source->Collection() != FTabs) return;
  const int target = TabFromPoint(TPoint(X, Y));
  if (target < 0 || FTabs->Items(target) == source) return;
  // The dragged tab takes the place it was dropped on; the page on screen stays, and the
  // selection follows it to its new index.
  source->SetIndex(target);
  // Indices shift after the move: tabs A B C with C selected, A dropped on C, gives B C A and
  // FTabIndex 1.
  FTabIndex = FTabs->IndexOfPage(FActivePage);
  // With no active page the selection follows the dragged tab.
  if (FActivePage == nullptr) FTabIndex = source->Index();
  // Hover state is reset, since the old hot index may now name another tab.
  FTabActive = FOldTabActive = -1;
  for (int i = 0; i < FTabs->Count(); ++i) FTabs->Items(i)->Active = false;
  UpdateTabs();
}

// ---- Keyboard -------------------------------------------------------------------------------

void TkaGPPageControl::KeyDown(WORD& Key, TShiftState Shift) {
  inherited::KeyDown(Key, Shift);
  // A reversed order swaps every direction key and PgUp/PgDn.
  const bool reversed = ReversedOrder();
  switch (Key) {
    case VK_RETURN:
    case VK_SPACE:
      if (FTabIndex >= 0 && FTabIndex < FTabs->Count() && FTabs->Items(FTabIndex)->OnClick)
        FTabs->Items(FTabIndex)->OnClick(this);
      break;
    case VK_PRIOR: reversed ? FindLastTab() : FindFirstTab(); break;
    case VK_NEXT: reversed ? FindFirstTab() : FindLastTab(); break;
    case VK_LEFT:
    case VK_UP: reversed ? FindNextTab() : FindPriorTab(); break;
    case VK_RIGHT:
    case VK_DOWN: reversed ? FindPriorTab() : FindNextTab(); break;
    default: break;
  }
}

bool TkaGPPageControl::DialogChar(TMessage& Message) {
  for (int i = 0; i < FTabs->Count(); ++i) {
    TkaGPPageControlTab* tab = FTabs->Items(i);
    // The first tab whose caption's accelerator matches the key is chosen.
    if (!IsAccel(static_cast<WORD>(Message.WParam), tab->FCaption)) continue;
    if (tab->FPage != nullptr)
      SetActivePage(tab->FPage);
    else
      SetTabIndex(i);
    // Result 1 and true mark the key as handled; false lets Dispatch pass it on.
    Message.Result = 1;
    return true;
  }
  return false;
}

void TkaGPPageControl::MouseWheel(TMessage& Message) {
  if (!FMouseWheelSupport) {
    inherited::Dispatch(Message);
    return;
  }
  const int delta = GET_WHEEL_DELTA_WPARAM(Message.WParam);
  // A negative delta (wheel turned toward the user) moves to the next tab, unless the order is
  // reversed.
  const bool next = ReversedOrder() ? delta > 0 : delta < 0;
  next ? FindNextTab() : FindPriorTab();
  Message.Result = 1;
}

void TkaGPPageControl::FocusChanged(bool Gained) {
  // Gaining focus on a transparent control also asks for the parent's background to be taken
  // again; the GDI+ text mode then repaints the whole control.
  if (Gained && FTransparentBackground) {
    FUpdateParentBuffer = true;
    if (DrawTextMode() == kadtmGDIPlus) {
      Invalidate();
      return;
    }
  }
  RePaintControl();
}

// ---- Messages -------------------------------------------------------------------------------

void TkaGPPageControl::Paint() {
  // Only the invalid part is drawn again (a hot tab changes only its own rectangle).
  TRect clip(0, 0, Width(), Height());
  RECT box;
  // GetClipBox gives the bounding box of the invalid region; without it the whole control is
  // taken.
  if (Canvas()->HandleAllocated() && ::GetClipBox(Canvas()->Handle(), &box) != ERROR) clip = TRect(box);
  FPaintClip = clip;
  // The destructor puts FPaintClip back to the whole control after inherited::Paint, even when it
  // exits by an exception.
  struct TReset {
    TkaGPPageControl* Self;
    ~TReset() { Self->FPaintClip = TRect(0, 0, Self->Width(), Self->Height()); }
  } reset{this};
  inherited::Paint();
}

void TkaGPPageControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_SIZE: WMSize(Message); break;
    case WM_TIMER: WMTimer(Message); break;
    case WM_MOUSEWHEEL: MouseWheel(Message); break;
    // Asks for the arrow keys so they reach KeyDown.
    case WM_GETDLGCODE: Message.Result = DLGC_WANTARROWS; break;
    case CM_DIALOGCHAR:
      if (!DialogChar(Message)) inherited::Dispatch(Message);
      break;
    case CM_FONTCHANGED:
      inherited::Dispatch(Message);
      // Tab sizes are laid out again after the font has changed.
      UpdateTabs();
      break;
    case CM_MOUSELEAVE:
      inherited::Dispatch(Message);
      // A point outside the client area clears the hot tab and its close-button flags.
      TrackMouse(-1, -1);
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      inherited::Dispatch(Message);
      FocusChanged(Message.Msg == WM_SETFOCUS);
      break;
    default: inherited::Dispatch(Message);
  }
}
