// TControl: geometry, appearance, the message path shared by graphic and windowed
// controls, mouse handling and scaling.
#include <map>
#include <mutex>

#include "framework/Controls.h"
#include "framework/Forms.h"
#include "framework/Graphics.h"
#include "framework/TypeInfo.h"

namespace {
// Holds the control with the mouse capture, graphic controls included. GetCaptureControl trusts it
// only while the system capture is still on that control's window.
TControl* gCaptureControl = nullptr;
}

HCURSOR CursorHandle(TCursor Cursor) {
  // crDefault, crArrow and any unlisted value fall to the standard arrow. crNone returns no cursor
  // before the cache is touched.
  const wchar_t* id = IDC_ARROW;
  switch (Cursor) {
    case crNone: return nullptr;
    case crCross: id = IDC_CROSS; break;
    case crIBeam: id = IDC_IBEAM; break;
    case crSizeNESW: id = IDC_SIZENESW; break;
    case crSizeNS: id = IDC_SIZENS; break;
    case crSizeNWSE: id = IDC_SIZENWSE; break;
    case crSizeWE: id = IDC_SIZEWE; break;
    case crUpArrow: id = IDC_UPARROW; break;
    case crHourGlass: id = IDC_WAIT; break;
    case crNo: id = IDC_NO; break;
    case crAppStart: id = IDC_APPSTARTING; break;
    case crHelp: id = IDC_HELP; break;
    case crHandPoint: id = IDC_HAND; break;
    case crSizeAll: id = IDC_SIZEALL; break;
    default: break;
  }
  // The system's cursors are shared and live as long as the process, so each is looked up
  // once: the lookup is a round trip to the window server on some platforms, and it runs at
  // every pointer move and for every window made.
  static std::mutex lock;
  // Keyed by the resource pointer. The IDC_ values are fixed integer identifiers, so each cursor
  // has one entry. A failed load leaves null in its entry and is tried again on the next call.
  static std::map<const wchar_t*, HCURSOR> loaded;
  std::lock_guard<std::mutex> hold(lock);
  HCURSOR& cursor = loaded[id];
  if (cursor == nullptr) cursor = ::LoadCursorW(nullptr, id);
  return cursor;
}

// Keys is the button and modifier mask of a mouse message. It has no Alt bit, so Alt is read from
// the key state, where a negative value (high bit set) means pressed.
TShiftState KeysToShiftState(WORD Keys) {
  TShiftState s;
  if (Keys & MK_SHIFT) s.Include(ssShift);
  if (Keys & MK_CONTROL) s.Include(ssCtrl);
  if (Keys & MK_LBUTTON) s.Include(ssLeft);
  if (Keys & MK_RBUTTON) s.Include(ssRight);
  if (Keys & MK_MBUTTON) s.Include(ssMiddle);
  if (::GetKeyState(VK_MENU) < 0) s.Include(ssAlt);
  return s;
}

// Builds the same set as KeysToShiftState from the live key state, for callers that have no mouse
// message.
TShiftState KeyboardStateToShiftState() {
  TShiftState s;
  if (::GetKeyState(VK_SHIFT) < 0) s.Include(ssShift);
  if (::GetKeyState(VK_CONTROL) < 0) s.Include(ssCtrl);
  if (::GetKeyState(VK_MENU) < 0) s.Include(ssAlt);
  if (::GetKeyState(VK_LBUTTON) < 0) s.Include(ssLeft);
  if (::GetKeyState(VK_RBUTTON) < 0) s.Include(ssRight);
  if (::GetKeyState(VK_MBUTTON) < 0) s.Include(ssMiddle);
  return s;
}

bool IsAccel(WORD Key, const String& Caption) {
  // Stops one short of the end, so a trailing lone '&' marks nothing. Example: in "Save && &Quit"
  // the "&&" is a literal ampersand and is skipped, then "&Q" matches Key 'q' once both are
  // upper-cased.
  for (size_t i = 0; i + 1 < Caption.size(); ++i) {
    if (Caption[i] != L'&') continue;
    if (Caption[i + 1] == L'&') {
      ++i;
      continue;
    }
    wchar_t a[2] = {Caption[i + 1], 0}, b[2] = {static_cast<wchar_t>(Key), 0};
    ::CharUpperW(a);
    ::CharUpperW(b);
    // Only the first marked character is compared, even when a caption carries more than one mark.
    return a[0] == b[0];
  }
  return false;
}

// ---- TMargins / TSizeConstraints ------------------------------------------------------

TMargins::TMargins(TControl* Control, int Default)
    : FControl(Control), FLeft(Default), FTop(Default), FRight(Default), FBottom(Default) {}

// OnChange fires only for a real change; setting an equal value does nothing.
void TMargins::SetMargin(int& Field, int Value) {
  if (Field == Value) return;
  Field = Value;
  if (OnChange) OnChange(this);
}

void TMargins::SetMargins(int L, int T, int R, int B) {
  if (FLeft == L && FTop == T && FRight == R && FBottom == B) return;
  FLeft = L;
  FTop = T;
  FRight = R;
  FBottom = B;
  if (OnChange) OnChange(this);
}

void TMargins::Assign(TPersistent* Source) {
  if (auto* m = dynamic_cast<TMargins*>(Source)) {
    SetMargins(m->FLeft, m->FTop, m->FRight, m->FBottom);
    return;
  }
  inherited::Assign(Source);
}

TPersistent* TMargins::GetOwner() { return FControl; }

int TMargins::ControlWidth() const {
  // With AlignWithMargins the margins count as part of the space the control takes up.
  return FControl->Width() + (FControl->AlignWithMargins() ? FLeft + FRight : 0);
}

int TMargins::ControlHeight() const {
  return FControl->Height() + (FControl->AlignWithMargins() ? FTop + FBottom : 0);
}

void TMargins::SetControlBounds(int ALeft, int ATop, int AWidth, int AHeight, bool Aligning) {
  // Takes the margins out of the given slot. Example: slot (0,0,100,50) with all margins 3 puts
  // the control at (3,3) sized 94 by 44.
  if (FControl->AlignWithMargins())
    FControl->SetBounds(ALeft + FLeft, ATop + FTop, AWidth - (FLeft + FRight), AHeight - (FTop + FBottom));
  else
    FControl->SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TMargins::Scale(int M, int D) {
  // MulDiv rounds each margin to the nearest integer, so 5 scaled by 3/2 becomes 8.
  SetMargins(::MulDiv(FLeft, M, D), ::MulDiv(FTop, M, D), ::MulDiv(FRight, M, D), ::MulDiv(FBottom, M, D));
}

void TSizeConstraints::SetMinWidth(int Value) {
  if (Value < 0) Value = 0;
  if (Value == FMinWidth) return;
  FMinWidth = Value;
  // A non-zero maximum below the new minimum is raised to meet it. A zero maximum means no limit
  // and is left alone. Example: with max 100, SetMinWidth(150) leaves both at 150.
  if (FMaxWidth > 0 && FMinWidth > FMaxWidth) FMaxWidth = FMinWidth;
  Changed();
}

void TSizeConstraints::SetMaxWidth(int Value) {
  if (Value < 0) Value = 0;
  if (Value == FMaxWidth) return;
  FMaxWidth = Value;
  // The reverse case: a lower maximum pulls the minimum down with it.
  if (FMaxWidth > 0 && FMinWidth > FMaxWidth) FMinWidth = FMaxWidth;
  Changed();
}

void TSizeConstraints::SetMinHeight(int Value) {
  if (Value < 0) Value = 0;
  if (Value == FMinHeight) return;
  FMinHeight = Value;
  if (FMaxHeight > 0 && FMinHeight > FMaxHeight) FMaxHeight = FMinHeight;
  Changed();
}

void TSizeConstraints::SetMaxHeight(int Value) {
  if (Value < 0) Value = 0;
  if (Value == FMaxHeight) return;
  FMaxHeight = Value;
  if (FMaxHeight > 0 && FMinHeight > FMaxHeight) FMinHeight = FMaxHeight;
  Changed();
}

void TSizeConstraints::Assign(TPersistent* Source) {
  if (auto* c = dynamic_cast<TSizeConstraints*>(Source)) {
    // Copies all four limits as given, without the setters' cross-checks, then fires a single
    // change.
    FMinWidth = c->FMinWidth;
    FMaxWidth = c->FMaxWidth;
    FMinHeight = c->FMinHeight;
    FMaxHeight = c->FMaxHeight;
    Changed();
    return;
  }
  inherited::Assign(Source);
}

TPersistent* TSizeConstraints::GetOwner() { return FControl; }

// No OnChange: applied now, the new limits would clamp the old bounds, which the owner then
// scales a second time (a form with a minimum size grew by the factor twice). The owner
// scales its bounds next, and they meet the new limits there.
void TSizeConstraints::Scale(int M, int D) {
  FMinWidth = ::MulDiv(FMinWidth, M, D);
  FMaxWidth = ::MulDiv(FMaxWidth, M, D);
  FMinHeight = ::MulDiv(FMinHeight, M, D);
  FMaxHeight = ::MulDiv(FMaxHeight, M, D);
}

void TSizeConstraints::Changed() {
  if (OnChange) OnChange(this);
}

// ---- TControl -------------------------------------------------------------------------

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
  // WindowProc starts as this control's own WndProc. Other code may replace it, and Perform always
  // goes through it.
  WindowProc = [this](TMessage& m) { WndProc(m); };
  FMargins = new TMargins(this);
  FMargins->OnChange = [this](TObject*) { DoMarginsChange(); };
  FConstraints = new TSizeConstraints(this);
  FConstraints->OnChange = [this](TObject*) { DoConstraintsChange(); };
  FFont = new TFont();
  FFont->OnChange = [this](TObject* s) { FontChanged(s); };
}

TControl::~TControl() {
  // Drops the capture so the global pointer does not outlive the control.
  if (gCaptureControl == this) SetCaptureControl(nullptr);
  if (Application != nullptr) Application->ControlDestroyed(this);
  if (FParent != nullptr) FParent->RemoveControl(this);
  delete FMargins;
  delete FConstraints;
  delete FFont;
}

void TControl::BeforeDestruction() {
  inherited::BeforeDestruction();
  if (Application != nullptr) Application->ControlDestroyed(this);
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  // Clears the popup reference when that component goes away, so the control never keeps a pointer
  // to it.
  if (Operation == opRemove && AComponent == FPopupMenu) FPopupMenu = nullptr;
}

TComponent* TControl::GetParentComponent() const { return FParent; }

void TControl::SetParentComponent(TComponent* Value) {
  // Only a windowed control can be a parent; any other component is ignored.
  if (auto* w = dynamic_cast<TWinControl*>(Value)) SetParent(w);
}

void TControl::SetParent(TWinControl* AParent) {
  if (FParent == AParent) return;
  if (AParent == this) throw EInvalidOperation(L"A control cannot have itself as its parent");
  // Leaves the old parent before joining the new one. It then takes the new parent's font, colour
  // and reading mode wherever the matching Parent flag is set.
  if (FParent != nullptr) FParent->RemoveControl(this);
  if (AParent != nullptr) {
    AParent->InsertControl(this);
    if (FParentFont) Perform(CM_PARENTFONTCHANGED);
    if (FParentColor) Perform(CM_PARENTCOLORCHANGED);
    if (FParentBiDiMode) FBiDiMode = AParent->BiDiMode();
  }
}

void TControl::BringToFront() {
  if (FParent != nullptr) FParent->SetZOrderPosition(this, INT_MAX);
}

void TControl::SendToBack() {
  if (FParent != nullptr) FParent->SetZOrderPosition(this, 0);
}

bool TControl::CheckNewSize(int& NewWidth, int& NewHeight) {
  // Works on copies so nothing is written back when OnCanResize refuses.
  int w = NewWidth, h = NewHeight;
  bool resize = CanResize(w, h);
  if (!resize) return false;
  int minW = FConstraints->MinWidth(), minH = FConstraints->MinHeight();
  int maxW = FConstraints->MaxWidth(), maxH = FConstraints->MaxHeight();
  // A handler may change the limits for this call only; FConstraints itself is not written.
  ConstrainedResize(minW, minH, maxW, maxH);
  // The maximum is applied before the minimum, so the minimum wins when the two cross. Example:
  // limits of 120 minimum and 100 maximum turn 150 into 100, then 120. A zero limit means none.
  if (maxW > 0 && w > maxW) w = maxW;
  if (minW > 0 && w < minW) w = minW;
  if (maxH > 0 && h > maxH) h = maxH;
  if (minH > 0 && h < minH) h = minH;
  NewWidth = std::max(w, 0);
  NewHeight = std::max(h, 0);
  return true;
}

bool TControl::CanResize(int& NewWidth, int& NewHeight) {
  bool resize = true;
  if (OnCanResize) OnCanResize(this, NewWidth, NewHeight, resize);
  return resize;
}

void TControl::ConstrainedResize(int& MinWidth, int& MinHeight, int& MaxWidth, int& MaxHeight) {
  if (OnConstrainedResize) OnConstrainedResize(this, MinWidth, MinHeight, MaxWidth, MaxHeight);
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // Constraints are applied first, so the equality check compares the values that would really be
  // stored.
  if (!CheckNewSize(AWidth, AHeight)) return;
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  bool sizeChanged = AWidth != FWidth || AHeight != FHeight;
  // A graphic control leaves its old place to be painted again. A window is left to the
  // system, which keeps what it can of it (its pixels, the windows inside it) and invalidates
  // the rest; marking it invalid beforehand would leave the system nothing to keep, and it
  // would invalidate every window inside as well.
  if (dynamic_cast<TWinControl*>(this) == nullptr) InvalidateControl(FVisible, false);
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  FAnchorsValid = false;
  UpdateBoundsRect(BoundsRect());
  // While loading, bounds are only stored; no aligning, realigning or OnResize happens.
  if (ComponentState().Contains(csLoading)) return;
  RequestAlign();
  // Children are realigned and OnResize fires only when the size changed, not for a plain move.
  if (sizeChanged) {
    if (auto* w = dynamic_cast<TWinControl*>(this)) w->Realign();
    Resize();
  }
}

void TControl::UpdateBoundsRect(const TRect&) { InvalidateControl(FVisible, false); }

void TControl::InvalidateControl(bool IsVisible, bool IsOpaque) {
  // As for a window: the system drops an invalidation of a window not on screen.
  if (!IsVisible || FParent == nullptr || !FParent->HandleAllocated() || !::IsWindowVisible(FParent->WindowHandle()))
    return;
  // r is in the parent's client coordinates. The background is erased unless the call or the
  // control's style marks it opaque.
  TRect r = BoundsRect();
  ::InvalidateRect(FParent->WindowHandle(), r.AsRECT(), !(IsOpaque || FControlStyle.Contains(csOpaque)));
}

TRect TControl::ClientRect() const { return Rect(0, 0, FWidth, FHeight); }

// Adds back the non-client part. Example: width 100 with client width 96 and SetClientWidth(200)
// gives width 204.
void TControl::SetClientWidth(int Value) { SetWidth(Value + (FWidth - ClientWidth())); }
void TControl::SetClientHeight(int Value) { SetHeight(Value + (FHeight - ClientHeight())); }

TPoint TControl::GetClientOrigin() const {
  // A control without a parent takes its own position as its screen origin.
  if (FParent == nullptr) return TPoint(FLeft, FTop);
  TPoint p = FParent->ClientOrigin();
  return TPoint(p.X + FLeft, p.Y + FTop);
}

TPoint TControl::ClientOrigin() const { return GetClientOrigin(); }

TPoint TControl::ClientToScreen(TPoint P) const {
  TPoint o = ClientOrigin();
  return TPoint(P.X + o.X, P.Y + o.Y);
}

TPoint TControl::ScreenToClient(TPoint P) const {
  TPoint o = ClientOrigin();
  return TPoint(P.X - o.X, P.Y - o.Y);
}

TPoint TControl::ClientToParent(TPoint P, TWinControl* AParent) const {
  if (AParent == nullptr) AParent = FParent;
  const TControl* c = this;
  // Adds each control's offset on the way up until AParent is reached. An AParent that is not an
  // ancestor ends the walk at null and throws.
  while (c != nullptr && c != AParent) {
    P.X += c->FLeft;
    P.Y += c->FTop;
    c = c->FParent;
  }
  if (c == nullptr) throw EInvalidOperation(L"Control is not a child of the given parent");
  return P;
}

void TControl::SetAlign(TAlign Value) {
  if (FAlign == Value) return;
  FAlign = Value;
  // Setting an alignment resets the anchors to the top-left default.
  FAnchors = TAnchors{akLeft, akTop};
  RequestAlign();
}

void TControl::SetAnchors(TAnchors Value) {
  if (FAnchors == Value) return;
  FAnchors = Value;
}

void TControl::SetAlignWithMargins(bool Value) {
  if (FAlignWithMargins == Value) return;
  FAlignWithMargins = Value;
  RequestAlign();
}

void TControl::DoMarginsChange() {
  // Margins take part in alignment only while AlignWithMargins is set.
  if (FAlignWithMargins) RequestAlign();
}

void TControl::DoConstraintsChange() {
  // Reapplies the current bounds through SetBounds so the new limits clamp them at once.
  if (!ComponentState().Contains(csLoading)) SetBounds(FLeft, FTop, FWidth, FHeight);
}

void TControl::RequestAlign() {
  if (FParent != nullptr) FParent->AlignControl(this);
}

void TControl::Resize() {
  if (OnResize) OnResize(this);
}

void TControl::Loaded() {
  inherited::Loaded();
  // Takes the parent font and colour again once loading has finished, for controls that still
  // follow their parent.
  if (FParentFont && FParent != nullptr) Perform(CM_PARENTFONTCHANGED);
  if (FParentColor && FParent != nullptr) Perform(CM_PARENTCOLORCHANGED);
}

void TControl::SetVisible(bool Value) {
  if (FVisible == Value) return;
  VisibleChanging();
  FVisible = Value;
  Perform(CM_VISIBLECHANGED, Value ? 1 : 0);
  if (!ComponentState().Contains(csLoading)) {
    // Passes true so the area is repainted both when showing and when hiding, although FVisible is
    // already false when hiding.
    InvalidateControl(true, false);
    RequestAlign();
  }
}

// True only when this control and every ancestor are visible and the top one is a windowed control
// whose window is shown.
bool TControl::IsVisibleInTree() const {
  const TControl* c = this;
  while (c != nullptr) {
    if (!c->FVisible) return false;
    if (c->FParent == nullptr) {
      auto* w = dynamic_cast<const TWinControl*>(c);
      return w != nullptr && w->HandleAllocated() && ::IsWindowVisible(w->WindowHandle());
    }
    c = c->FParent;
  }
  return false;
}

void TControl::SetEnabled(bool Value) {
  if (FEnabled == Value) return;
  FEnabled = Value;
  Perform(CM_ENABLEDCHANGED);
}

void TControl::SetText(const String& Value) {
  if (FText == Value) return;
  FText = Value;
  Perform(CM_TEXTCHANGED);
}

void TControl::SetFont(TFont* Value) { FFont->Assign(Value); }

void TControl::FontChanged(TObject*) {
  // Any edit to the font itself stops it following the parent.
  FParentFont = false;
  Perform(CM_FONTCHANGED);
  Invalidate();
}

void TControl::SetParentFont(bool Value) {
  if (FParentFont == Value) return;
  FParentFont = Value;
  if (FParentFont && FParent != nullptr) Perform(CM_PARENTFONTCHANGED);
}

void TControl::CMParentFontChanged(TMessage&) {
  if (!FParentFont || FParent == nullptr) return;
  FFont->Assign(FParent->Font());
  // Assign fires the font's OnChange, which cleared FParentFont, so the flag is set again.
  FParentFont = true;
}

void TControl::SetColor(TColor Value) {
  if (FColor == Value) return;
  FColor = Value;
  FParentColor = false;
  Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool Value) {
  if (FParentColor == Value) return;
  FParentColor = Value;
  if (FParentColor && FParent != nullptr) Perform(CM_PARENTCOLORCHANGED);
}

void TControl::CMParentColorChanged(TMessage&) {
  if (!FParentColor || FParent == nullptr) return;
  SetColor(FParent->Color());
  // SetColor cleared FParentColor, so the flag is restored after copying the parent's colour.
  FParentColor = true;
}

void TControl::SetCursor(TCursor Value) {
  if (FCursor == Value) return;
  FCursor = Value;
  Perform(CM_CURSORCHANGED);
}

void TControl::SetShowHint(bool Value) {
  // An explicit value stops the hint setting following the parent.
  FShowHint = Value;
  FParentShowHint = false;
}

void TControl::SetParentShowHint(bool Value) {
  FParentShowHint = Value;
  if (Value && FParent != nullptr) FShowHint = FParent->ShowHint();
}

void TControl::SetPopupMenu(TComponent* Value) { ReplaceReference(FPopupMenu, Value); }

void TControl::SetBiDiMode(TBiDiMode Value) {
  if (FBiDiMode == Value) return;
  FBiDiMode = Value;
  FParentBiDiMode = false;
  Perform(CM_BIDIMODECHANGED);
}

void TControl::SetParentBiDiMode(bool Value) {
  if (FParentBiDiMode == Value) return;
  FParentBiDiMode = Value;
  if (Value && FParent != nullptr) {
    FBiDiMode = FParent->BiDiMode();
    Perform(CM_BIDIMODECHANGED);
  }
}

// Only bdRightToLeft mirrors alignment, while every mode but bdLeftToRight reads right to left.
bool TControl::UseRightToLeftAlignment() const { return FBiDiMode == bdRightToLeft; }

bool TControl::UseRightToLeftReading() const { return FBiDiMode != bdLeftToRight; }

UINT TControl::DrawTextBiDiModeFlags(UINT Flags) const {
  // DT_LEFT is zero, so mirroring means removing DT_RIGHT, or adding it when neither right nor
  // centre is set. Centred text stays centred.
  if (UseRightToLeftAlignment()) {
    if ((Flags & DT_RIGHT) == DT_RIGHT)
      Flags &= ~DT_RIGHT;
    else if ((Flags & DT_CENTER) == 0)
      Flags |= DT_RIGHT;
  }
  return Flags | DrawTextBiDiModeFlagsReadingOnly();
}

UINT TControl::DrawTextBiDiModeFlagsReadingOnly() const { return UseRightToLeftReading() ? DT_RTLREADING : 0; }

// Alignment values: 0 left, 1 right, 2 centre (as text alignments are numbered).
void TControl::ChangeBiDiModeAlignment(int& Alignment) {
  // Swaps left and right and leaves centre as it is.
  if (Alignment == 0)
    Alignment = 1;
  else if (Alignment == 1)
    Alignment = 0;
}

void TControl::SetStyleElements(TStyleElements Value) {
  if (FStyleElements == Value) return;
  FStyleElements = Value;
  UpdateStyleElements();
  // What follows the style changed: the control shows it at once, whatever its class.
  Invalidate();
}

void TControl::SetStyleName(const String& Value) {
  if (FStyleName == Value) return;
  FStyleName = Value;
  Perform(CM_STYLECHANGED);
}

LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
  TMessage m{Msg, WParam, LParam, 0};
  // Messages go through WindowProc so any replacement sees them. The result starts at 0 for
  // messages nobody answers.
  if (WindowProc)
    WindowProc(m);
  else
    WndProc(m);
  return m.Result;
}

void TControl::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // Without csDoubleClicks a double click is handled as a second plain press.
      if (!FControlStyle.Contains(csDoubleClicks)) Message.Msg = WM_LBUTTONDOWN;
      if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
      // csClicked marks a press that may become a click when the button is released.
      if (FControlStyle.Contains(csClickEvents)) FControlState.Include(csClicked);
      break;
    case WM_LBUTTONUP:
      // Without click events any pending click flag is dropped before dispatch.
      if (!FControlStyle.Contains(csClickEvents)) FControlState.Exclude(csClicked);
      break;
    default:
      break;
  }
  Dispatch(Message);
}

void TControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_LBUTTONDOWN: WMLButtonDown(Message); break;
    case WM_LBUTTONDBLCLK: WMLButtonDblClk(Message); break;
    case WM_LBUTTONUP: WMLButtonUp(Message); break;
    // Right and middle double clicks share the press handlers, which add ssDouble.
    case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK: WMRButtonDown(Message); break;
    case WM_RBUTTONUP: WMRButtonUp(Message); break;
    case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK: WMMButtonDown(Message); break;
    case WM_MBUTTONUP: WMMButtonUp(Message); break;
    case WM_MOUSEMOVE: WMMouseMove(Message); break;
    case CM_MOUSEENTER: CMMouseEnter(Message); break;
    case CM_MOUSELEAVE: CMMouseLeave(Message); break;
    case CM_HITTEST: CMHitTest(Message); break;
    case CM_PARENTFONTCHANGED: CMParentFontChanged(Message); break;
    case CM_PARENTCOLORCHANGED: CMParentColorChanged(Message); break;
    // At this level these changes only need a repaint.
    case CM_FONTCHANGED: case CM_COLORCHANGED: case CM_TEXTCHANGED: case CM_ENABLEDCHANGED:
    case CM_BIDIMODECHANGED:
      Invalidate();
      break;
    case CM_STYLECHANGED: UpdateStyleElements(); break;
    // Messages with no handler here go to DefaultHandler, which does nothing at this level.
    default: DefaultHandler(Message); break;
  }
}

void TControl::DefaultHandler(TMessage&) {}

// The whole rectangle counts as inside the control.
void TControl::CMHitTest(TMessage& Message) { Message.Result = HTCLIENT; }

void TControl::SendCancelMode(TControl* Sender) {
  // A press first asks the owning form to cancel any mode in progress. Without a form nothing
  // happens.
  TCustomForm* form = GetParentForm(this);
  if (form != nullptr) form->SendCancelMode(Sender);
}

void TControl::DoMouseDownMsg(TMessage& Message, TMouseButton Button, TShiftState Extra) {
  // Extra carries ssDouble for double clicks, added to the state read from the message.
  TShiftState shift = KeysToShiftState(Message.Keys()) + Extra;
  MouseDown(Button, shift, Message.XPos(), Message.YPos());
}

void TControl::DoMouseUpMsg(TMessage& Message, TMouseButton Button) {
  MouseUp(Button, KeysToShiftState(Message.Keys()), Message.XPos(), Message.YPos());
}

void TControl::WMLButtonDown(TMessage& Message) {
  SendCancelMode(this);
  DefaultHandler(Message);
  DoMouseDownMsg(Message, mbLeft, TShiftState());
}

void TControl::WMLButtonDblClk(TMessage& Message) {
  SendCancelMode(this);
  DefaultHandler(Message);
  // DblClick fires before the mouse-down event of the second press.
  if (FControlStyle.Contains(csClickEvents)) DblClick();
  DoMouseDownMsg(Message, mbLeft, TShiftState(ssDouble));
}

void TControl::WMLButtonUp(TMessage& Message) {
  DefaultHandler(Message);
  // Capture is released first. Click fires only if the release lands inside the client area, so
  // pressing, dragging out and releasing gives no click.
  if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(false);
  if (FControlState.Contains(csClicked)) {
    FControlState.Exclude(csClicked);
    if (ClientRect().Contains(Message.Pos())) Click();
  }
  DoMouseUpMsg(Message, mbLeft);
}

void TControl::WMRButtonDown(TMessage& Message) {
  SendCancelMode(this);
  DefaultHandler(Message);
  DoMouseDownMsg(Message, mbRight, Message.Msg == WM_RBUTTONDBLCLK ? TShiftState(ssDouble) : TShiftState());
}

void TControl::WMRButtonUp(TMessage& Message) {
  DefaultHandler(Message);
  DoMouseUpMsg(Message, mbRight);
}

void TControl::WMMButtonDown(TMessage& Message) {
  SendCancelMode(this);
  DefaultHandler(Message);
  DoMouseDownMsg(Message, mbMiddle, Message.Msg == WM_MBUTTONDBLCLK ? TShiftState(ssDouble) : TShiftState());
}

void TControl::WMMButtonUp(TMessage& Message) {
  DefaultHandler(Message);
  DoMouseUpMsg(Message, mbMiddle);
}

void TControl::WMMouseMove(TMessage& Message) {
  DefaultHandler(Message);
  MouseMove(KeysToShiftState(Message.Keys()), Message.XPos(), Message.YPos());
}

void TControl::CMMouseEnter(TMessage& Message) {
  FMouseInClient = true;
  // The event fires only when LParam is zero, but FMouseInClient follows every enter and leave.
  if (Message.LParam == 0 && OnMouseEnter) OnMouseEnter(this);
}

void TControl::CMMouseLeave(TMessage& Message) {
  FMouseInClient = false;
  if (Message.LParam == 0 && OnMouseLeave) OnMouseLeave(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) {
  if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

// Background erasing is skipped for controls styled opaque.
void TControl::Invalidate() { InvalidateControl(FVisible, FControlStyle.Contains(csOpaque)); }

void TControl::Update() {
  // A graphic control has no window of its own, so pending painting is flushed through its parent.
  if (FParent != nullptr) FParent->Update();
}

void TControl::Repaint() {
  Invalidate();
  Update();
}

bool TControl::MouseCapture() const { return gCaptureControl == this; }

void TControl::SetMouseCapture(bool Value) {
  if (MouseCapture() == Value) return;
  SetCaptureControl(Value ? this : nullptr);
}

TControl* GetCaptureControl() {
  HWND h = ::GetCapture();
  // The stored control counts only while the system capture is still on its window, or its
  // parent's window for a graphic control. Otherwise the pointer is dropped and the control owning
  // the capture window is returned.
  if (gCaptureControl != nullptr) {
    const TControl* c = gCaptureControl;
    auto* w = dynamic_cast<const TWinControl*>(c);
    if (w == nullptr) w = c->Parent();
    if (w != nullptr && w->WindowHandle() == h) return gCaptureControl;
  }
  gCaptureControl = nullptr;
  return h != nullptr ? TWinControl::FindControl(h) : nullptr;
}

void SetCaptureControl(TControl* Control) {
  // Any earlier capture is released first, so passing null simply clears it.
  gCaptureControl = nullptr;
  ::ReleaseCapture();
  if (Control == nullptr) return;
  auto* w = dynamic_cast<TWinControl*>(Control);
  // A graphic control captures through its parent's window. Without a parent or a window handle,
  // no capture is set and the pointer stays null.
  if (w == nullptr) {
    if (Control->Parent() == nullptr) return;
    w = Control->Parent();
  }
  if (!w->HandleAllocated()) return;
  ::SetCapture(w->WindowHandle());
  gCaptureControl = Control;
}

void TControl::ChangeScale(int M, int D, bool isDpiChange) {
  // Equal factors mean no change, so all scaling is skipped.
  if (M == D) return;
  FMargins->Scale(M, D);
  FConstraints->Scale(M, D);
  // Only a font of the control's own is scaled here; one that follows its parent is left
  // untouched.
  if (!FParentFont) {
    FFont->SetHeight(::MulDiv(FFont->Height(), M, D));
    FParentFont = false;
  }
  FScaleFactor = FScaleFactor * M / D;
  FCurrentPPI = ::MulDiv(FCurrentPPI, M, D);
  ScaleControlBounds(M, D);
}

void TControl::ScaleControlBounds(int M, int D) {
  // Scales the edges, not the sizes, so controls that touch stay touching. Example: with 3/2, a
  // control at left 1, width 1 maps to left 2, right 3, width 1, and a neighbour at left 2 maps to
  // left 3.
  int x = ::MulDiv(FLeft, M, D), y = ::MulDiv(FTop, M, D);
  int w = ::MulDiv(FLeft + FWidth, M, D) - x, h = ::MulDiv(FTop + FHeight, M, D) - y;
  SetBounds(x, y, w, h);
}

void TControl::ScaleForPPI(int NewPPI) {
  // A non-positive or unchanged PPI is ignored. The ratio of new to current PPI drives
  // ChangeScale.
  if (NewPPI <= 0 || NewPPI == FCurrentPPI) return;
  int old = FCurrentPPI;
  ChangeScale(NewPPI, old, true);
  // After ChangeScale has scaled it, FCurrentPPI is set to the exact new value.
  FCurrentPPI = NewPPI;
}

// ---- Free routines ---------------------------------------------------------------------

TCustomForm* GetParentForm(const TControl* Control, bool TopForm) {
  const TControl* c = Control;
  // With TopForm the walk goes on to the root and returns the outermost form; otherwise it returns
  // the nearest one.
  TCustomForm* found = nullptr;
  while (c != nullptr) {
    if (auto* f = dynamic_cast<TCustomForm*>(const_cast<TControl*>(c))) {
      found = f;
      if (!TopForm) return f;
    }
    c = c->Parent();
  }
  return found;
}

bool ReleaseFocusFrom(TWinControl* Container) {
  TCustomForm* form = GetParentForm(Container);
  // With nothing to release, the call counts as a success.
  if (form == nullptr || Container == nullptr) return true;
  TWinControl* focused = form->ActiveControl();
  if (focused == nullptr || !Container->ContainsControl(focused)) return true;
  form->SetActiveControl(nullptr);
  // The form may refuse to clear its active control, and the result reports whether it did.
  return form->ActiveControl() == nullptr;
}

TControl* FindVCLWindow(TPoint Pos) { return FindDragTarget(Pos, false); }

TControl* FindDragTarget(TPoint Pos, bool AllowDisabled) {
  // Climbs from the window under the point to the first one that belongs to a windowed control. It
  // then picks the child control at the point, falling back to that windowed control.
  HWND h = ::WindowFromPoint(POINT{Pos.X, Pos.Y});
  TWinControl* w = nullptr;
  while (h != nullptr && (w = TWinControl::FindControl(h)) == nullptr) h = ::GetParent(h);
  if (w == nullptr) return nullptr;
  TControl* c = w->ControlAtPos(w->ScreenToClient(Pos), AllowDisabled);
  return c != nullptr ? c : w;
}

// ---- Published properties ------------------------------------------------------------------

KA_REGISTER_ENUM(TAlign, {{L"alNone", alNone}, {L"alTop", alTop}, {L"alBottom", alBottom}, {L"alLeft", alLeft},
                          {L"alRight", alRight}, {L"alClient", alClient}, {L"alCustom", alCustom}});
// Each pair ties a value's identifier text to the value, so properties of that type can be read
// and written by name.
KA_REGISTER_ENUM(TAnchorKind, {{L"akLeft", akLeft}, {L"akTop", akTop}, {L"akRight", akRight}, {L"akBottom", akBottom}});
KA_REGISTER_ENUM(TBiDiMode, {{L"bdLeftToRight", bdLeftToRight}, {L"bdRightToLeft", bdRightToLeft},
                             {L"bdRightToLeftNoAlign", bdRightToLeftNoAlign},
                             {L"bdRightToLeftReadingOnly", bdRightToLeftReadingOnly}});
KA_REGISTER_ENUM(TStyleElement, {{L"seFont", seFont}, {L"seClient", seClient}, {L"seBorder", seBorder}});
KA_REGISTER_ENUM(TCursor, {{L"crDefault", crDefault}, {L"crNone", crNone}, {L"crArrow", crArrow}, {L"crCross", crCross},
                           {L"crIBeam", crIBeam}, {L"crSizeNESW", crSizeNESW}, {L"crSizeNS", crSizeNS},
                           {L"crSizeNWSE", crSizeNWSE}, {L"crSizeWE", crSizeWE}, {L"crUpArrow", crUpArrow},
                           {L"crHourGlass", crHourGlass}, {L"crNo", crNo}, {L"crAppStart", crAppStart},
                           {L"crHelp", crHelp}, {L"crHandPoint", crHandPoint}, {L"crSizeAll", crSizeAll}});

KA_REGISTER_ENUM(TFontStyle, {{L"fsBold", fsBold}, {L"fsItalic", fsItalic}, {L"fsUnderline", fsUnderline},
                              {L"fsStrikeOut", fsStrikeOut}});
// Each Property pairs a published name with its getter and setter.
KA_REGISTER_CLASS(TFont, [](auto& c) {
  c.Property(L"Name", &TFont::Name, &TFont::SetName);
  c.Property(L"Height", &TFont::Height, &TFont::SetHeight);
  c.Property(L"Size", &TFont::Size, &TFont::SetSize);
  c.Property(L"Style", &TFont::Style, &TFont::SetStyle);
  c.Property(L"Color", &TFont::Color, &TFont::SetColor);
});

KA_REGISTER_CLASS(TMargins, [](auto& c) {
  c.Property(L"Left", &TMargins::Left, &TMargins::SetLeft);
  c.Property(L"Top", &TMargins::Top, &TMargins::SetTop);
  c.Property(L"Right", &TMargins::Right, &TMargins::SetRight);
  c.Property(L"Bottom", &TMargins::Bottom, &TMargins::SetBottom);
});
// Registered with no properties listed here.
KA_REGISTER_CLASS(TPadding);
KA_REGISTER_CLASS(TSizeConstraints, [](auto& c) {
  c.Property(L"MinWidth", &TSizeConstraints::MinWidth, &TSizeConstraints::SetMinWidth);
  c.Property(L"MaxWidth", &TSizeConstraints::MaxWidth, &TSizeConstraints::SetMaxWidth);
  c.Property(L"MinHeight", &TSizeConstraints::MinHeight, &TSizeConstraints::SetMinHeight);
  c.Property(L"MaxHeight", &TSizeConstraints::MaxHeight, &TSizeConstraints::SetMaxHeight);
});

KA_REGISTER_CLASS(TControl, [](auto& c) {
  c.Property(L"Left", &TControl::Left, &TControl::SetLeft);
  c.Property(L"Top", &TControl::Top, &TControl::SetTop);
  c.Property(L"Width", &TControl::Width, &TControl::SetWidth);
  c.Property(L"Height", &TControl::Height, &TControl::SetHeight);
  c.Property(L"Align", &TControl::Align, &TControl::SetAlign);
  c.Property(L"Anchors", &TControl::Anchors, &TControl::SetAnchors);
  c.Property(L"AlignWithMargins", &TControl::AlignWithMargins, &TControl::SetAlignWithMargins);
  // Margins, Constraints and Font have no setter; the owned object is exposed, and its own
  // properties are edited in place.
  c.Property(L"Margins", &TControl::Margins);
  c.Property(L"Constraints", &TControl::Constraints);
  c.Property(L"Caption", &TControl::Caption, &TControl::SetCaption);
  c.Property(L"Color", &TControl::Color, &TControl::SetColor);
  c.Property(L"ParentColor", &TControl::ParentColor, &TControl::SetParentColor);
  c.Property(L"Font", &TControl::Font);
  c.Property(L"ParentFont", &TControl::ParentFont, &TControl::SetParentFont);
  c.Property(L"Cursor", &TControl::Cursor, &TControl::SetCursor);
  c.Property(L"Hint", &TControl::Hint, &TControl::SetHint);
  c.Property(L"ShowHint", &TControl::ShowHint, &TControl::SetShowHint);
  c.Property(L"ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint);
  c.Property(L"PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
  c.Property(L"BiDiMode", &TControl::BiDiMode, &TControl::SetBiDiMode);
  c.Property(L"ParentBiDiMode", &TControl::ParentBiDiMode, &TControl::SetParentBiDiMode);
  c.Property(L"StyleElements", &TControl::StyleElements, &TControl::SetStyleElements);
  c.Property(L"StyleName", &TControl::StyleName, &TControl::SetStyleName);
  c.Property(L"Enabled", &TControl::Enabled, &TControl::SetEnabled);
  c.Property(L"Visible", &TControl::Visible, &TControl::SetVisible);
  c.Property(L"OnClick", &TControl::OnClick);
  c.Property(L"OnDblClick", &TControl::OnDblClick);
  c.Property(L"OnMouseDown", &TControl::OnMouseDown);
  c.Property(L"OnMouseMove", &TControl::OnMouseMove);
  c.Property(L"OnMouseUp", &TControl::OnMouseUp);
  c.Property(L"OnMouseEnter", &TControl::OnMouseEnter);
  c.Property(L"OnMouseLeave", &TControl::OnMouseLeave);
  c.Property(L"OnResize", &TControl::OnResize);
  c.Property(L"OnCanResize", &TControl::OnCanResize);
  c.Property(L"OnConstrainedResize", &TControl::OnConstrainedResize);
  c.Property(L"OnContextPopup", &TControl::OnContextPopup);
});
// Tab order, key events and focus events are listed for windowed controls only.
KA_REGISTER_CLASS(TWinControl, [](auto& c) {
  c.Property(L"TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop);
  c.Property(L"TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder);
  c.Property(L"Padding", &TWinControl::Padding);
  c.Property(L"Ctl3D", &TWinControl::Ctl3D, &TWinControl::SetCtl3D);
  c.Property(L"ParentCtl3D", &TWinControl::ParentCtl3D, &TWinControl::SetParentCtl3D);
  c.Property(L"DoubleBuffered", &TWinControl::DoubleBuffered, &TWinControl::SetDoubleBuffered);
  c.Property(L"ParentDoubleBuffered", &TWinControl::ParentDoubleBuffered, &TWinControl::SetParentDoubleBuffered);
  c.Property(L"ParentBackground", &TWinControl::ParentBackground, &TWinControl::SetParentBackground);
  c.Property(L"OnKeyDown", &TWinControl::OnKeyDown);
  c.Property(L"OnKeyPress", &TWinControl::OnKeyPress);
  c.Property(L"OnKeyUp", &TWinControl::OnKeyUp);
  c.Property(L"OnEnter", &TWinControl::OnEnter);
  c.Property(L"OnExit", &TWinControl::OnExit);
});
KA_REGISTER_CLASS(TGraphicControl);
KA_REGISTER_CLASS(TCustomControl);
