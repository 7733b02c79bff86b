// The live side of the caption items: how a caption button or tab measures itself, paints
// itself on the caption bitmap and reacts to the non-client mouse events the form style
// hook hands it.
#include <algorithm>

#include "framework/GdiObjects.h"
#include "framework/Graphics.h"
#include "framework/ImageList.h"
#include "lib/kaDrawUtils/Colors.h"
#include "lib/kaDrawUtils/ElementPainters.h"
#include "lib/kaDrawUtils/LineGlyphs.h"
#include "lib/kaDrawUtils/TextDrawing.h"
#include "lib/kaStyledForm/NCItems.h"
#include "lib/kaStyledForm/kaStyledForm.h"

namespace {

// The zone of a split button's arrow, and the room a drop-down arrow takes otherwise.
constexpr int kSplitZone = 17;
// Both zone widths are design pixels, multiplied by Scale() and rounded wherever they are used. At
// scale 1.25 the split zone becomes Round(21.25) = 21 pixels and the arrow room Round(16.25) = 16.
constexpr int kArrowRoom = 13;

// An index of -1, or any index at or past Count(), counts as no image. This is also what keeps
// DrawItemImage from being reached with a null list.
bool HoldsImage(TCustomImageList* ImageList, int Index) {
  return ImageList != nullptr && Index >= 0 && Index < ImageList->Count();
}

// Chooses one of three draw paths. A list that shares its images draws natively and gets the
// enabled flag. An enabled image, or any image of a TVirtualImageList, goes through the list's own
// Draw. A disabled image from any other list is drawn by DrawImageAlpha with a fixed value. The
// list must not be null here.
void DrawItemImage(TCanvas* Canvas, TCustomImageList* ImageList, int X, int Y, int Index, bool Enabled) {
  if (ImageList->ShareImages())
    ImageList->DrawNative(Canvas, X, Y, Index, Enabled);
  else if (Enabled || dynamic_cast<TVirtualImageList*>(ImageList) != nullptr)
    ImageList->Draw(Canvas, X, Y, Index, Enabled);
  else
    DrawImageAlpha(Canvas, X, Y, 80, Index, ImageList);
}

// The image and caption of a caption item: the image at the left of the caption, the pair
// laid out in Rect as buttons do, the caption measured without prefix processing (it is
// drawn with its prefix characters as they are) and one pixel higher than its place, which
// centres it better on the caption's glyph cell.
void DrawItemImageAndText(TCanvas* Canvas, const TRect& Rect, int Margin, bool NoPrefix, bool RightToLeft,
                          bool Enabled, TCustomImageList* ImageList, int ImageIndex, const String& Caption,
                          int Spacing) {
  // A missing image or caption keeps its sizes at zero, so CalcImageTextLayout lays out only the
  // parts that exist.
  int imageW = 0, imageH = 0, textW = 0, textH = 0;
  if (HoldsImage(ImageList, ImageIndex)) {
    imageW = ImageList->Width();
    imageH = ImageList->Height();
  } else {
    // With no image there is nothing to keep the caption apart from, so the gap is dropped.
    // Otherwise a caption-only item would be shifted by the spacing.
    Spacing = 0;
  }
  if (Caption.empty()) {
    Spacing = 0;
  } else {
    // This is the starting rectangle for DT_CALCRECT: the item's width minus the image, the gap
    // and a positive margin. DrawTextW then writes the text's extent into m and draws nothing. For
    // example, width 100, image 16, spacing 4 and margin 3 give 77.
    TRect m(0, 0, Rect.Width() - imageW - Spacing - (Margin > 0 ? Margin : 0), Rect.Height());
    ::DrawTextW(Canvas->Handle(), Caption.c_str(), static_cast<int>(Caption.size()), m.AsRECT(),
                DT_EXPANDTABS | DT_NOPREFIX | DT_CALCRECT);
    textW = m.Width();
    textH = m.Height();
  }
  TPoint imagePos, textPos;
  // The image sits at the left of the caption. CalcImageTextLayout returns the top-left points of
  // both parts inside Rect.
  CalcImageTextLayout(blGlyphLeft, Rect, imageW, imageH, textW, textH, Margin, Spacing, imagePos, textPos);
  const TBrushStyle oldStyle = Canvas->Brush()->Style();
  // A clear brush lets the caption's text cells keep the background already painted. The previous
  // brush style is put back after the image is drawn.
  Canvas->Brush()->SetStyle(bsClear);
  if (!Caption.empty()) {
    // The rectangle is exactly the measured text size. DT_NOCLIP lets glyph overhangs spill past
    // it rather than be cut.
    TRect t(textPos.X, textPos.Y - 1, textPos.X + textW, textPos.Y - 1 + textH);
    UINT flags = DT_CENTER | DT_VCENTER | DT_EXPANDTABS | DT_NOCLIP;
    // Both callers in this file pass true. That matches the DT_NOPREFIX measurement, so an
    // ampersand is drawn as itself and the measured width stays right.
    if (NoPrefix) flags |= DT_NOPREFIX;
    ::DrawTextW(Canvas->Handle(), Caption.c_str(), static_cast<int>(Caption.size()), t.AsRECT(),
                BiDiTextFlags(flags, RightToLeft));
  }
  // imageW is non-zero only when HoldsImage passed, so DrawItemImage receives a non-null list and
  // a valid index.
  if (imageW > 0) DrawItemImage(Canvas, ImageList, imagePos.X, imagePos.Y, ImageIndex, Enabled);
  Canvas->Brush()->SetStyle(oldStyle);
}

// Puts the canvas's font, brush and pen back after an item painted with its own (or an
// owner-drawing handler changed them), so the next item and the caption start clean.
class TCanvasToolsKeeper {
 public:
  // The font, brush and pen are copied into the keeper's own objects. Later changes to the canvas
  // tools therefore do not alter what gets restored.
  explicit TCanvasToolsKeeper(TCanvas* Canvas) : FCanvas(Canvas) {
    FFont.Assign(Canvas->Font());
    FBrush.Assign(Canvas->Brush());
    FPen.Assign(Canvas->Pen());
  }
  // Copying is forbidden so that each saved set of tools is restored exactly once, by the one
  // keeper that took it.
  TCanvasToolsKeeper(const TCanvasToolsKeeper&) = delete;
  TCanvasToolsKeeper& operator=(const TCanvasToolsKeeper&) = delete;
  // Restoring in the destructor covers every exit. This includes the early return after an OnPaint
  // handler and the case where OnGetPaintParams reports handled.
  ~TCanvasToolsKeeper() {
    FCanvas->Font()->Assign(&FFont);
    FCanvas->Brush()->Assign(&FBrush);
    FCanvas->Pen()->Assign(&FPen);
  }

 private:
  TCanvas* FCanvas;
  TFont FFont;
  TBrush FBrush;
  TPen FPen;
};

bool RightToLeftForm(TkaStyledForm* Form) {
  // Returns false when there is no styled form or no form; items then draw left to right.
  return Form != nullptr && Form->Form() != nullptr && Form->Form()->BiDiMode() == bdRightToLeft;
}

// May return null. The element painters and colour functions receive that null as the control that
// would give them a style.
const TControl* StyleControl(TkaStyledForm* Form) { return Form != nullptr ? Form->Form() : nullptr; }

void DrawZoneSeparator(TCanvas* Canvas, const TRect& Zone, const TControl* Control) {
  // The separator is inset two pixels at both ends. A zone 24 pixels high gets a 20-pixel line
  // starting at Top + 2.
  DrawElementSeparator(Canvas, TPoint(Zone.Left, Zone.Top + 2), Zone.Height() - 4, false, Control);
}

// Hints of caption items go through the styled form's hint component.
TkaHint* ItemHintComponent(TkaStyledForm* Form, const String& Hint) {
  // A null result means no hint is shown or hidden. This happens with no styled form, an empty
  // hint, or hints switched off on the form.
  if (Form == nullptr || Hint.empty() || !Form->ShowHints()) return nullptr;
  return Form->HintComponent();
}

}  // namespace

// ---- Base -------------------------------------------------------------------------------------

void TkaNCObject::Invalidate() {
  // Only a parent that is a TkaNCItem is told to repaint. With any other parent, or none, nothing
  // happens.
  if (auto* item = dynamic_cast<TkaNCItem*>(FParent)) item->NotifyChanged();
}

// Returns -1 without a parent; that value is what event handlers then receive as the index.
int TkaNCObject::ItemIndex() const { return FParent != nullptr ? FParent->Index() : -1; }

double TkaNCObject::Scale() const {
  TkaStyledForm* form = OwnerStyledForm();
  // Without a styled form everything is measured at 100 %.
  return form != nullptr ? form->ScaleFactor() : 1.0;
}

// The order matters. FMouseIn is set first so the repaint already sees the new hover state, and
// the item's event fires last, after hint and repaint. Repaint is supplied by the caller, so a
// button can skip it while dropped down.
void TkaNCObject::EnterOrLeave(bool AEnter, const String& AHint, const std::function<void()>& Repaint,
                               const TkaNCMouseEvent& AEvent) {
  FMouseIn = AEnter;
  if (TkaHint* hint = ItemHintComponent(OwnerStyledForm(), AHint)) {
    if (AEnter)
      hint->ActivateHint(AHint);
    else
      hint->HideHint();
  }
  Repaint();
  if (AEvent) AEvent(ItemIndex());
}

// ---- Caption buttons ------------------------------------------------------------------------

TkaNCButtonObject::TkaNCButtonObject(TkaNCButtonItem* AParent) : TkaNCObject(AParent) {}

// The constructor only accepts a TkaNCButtonItem as parent, which is what makes this static_cast
// hold.
TkaNCButtonItem* TkaNCButtonObject::ButtonItem() const { return static_cast<TkaNCButtonItem*>(FParent); }

TkaStyledForm* TkaNCButtonObject::OwnerStyledForm() const { return ButtonItem()->StyledForm(); }

bool TkaNCButtonObject::DropsDown() const {
  // A popup menu or the CustomDropDown flag is enough. Either one adds arrow room to the width and
  // draws an arrow.
  return ButtonItem()->PopupMenu() != nullptr || ButtonItem()->CustomDropDown();
}

// SplitButton without a popup menu or custom drop-down gives a plain button: no arrow zone and no
// separator.
bool TkaNCButtonObject::IsSplit() const { return ButtonItem()->SplitButton() && DropsDown(); }

bool TkaNCButtonObject::InArrowZone(int X, int Y) const {
  // The arrow zone is the rightmost Round(Scale() * 17) pixels of ObjectRect. X and Y must be in
  // the same coordinates as ObjectRect.
  TRect zone = ObjectRect;
  zone.Left = zone.Right - Round(Scale() * kSplitZone);
  return zone.Contains(TPoint(X, Y));
}

// The width is built up step by step. Caption 40, image 16 and spacing 4 give 16 + 40 + 4 + 6 =
// 66. A content margin of 2 at scale 1.25 adds Round(5) = 5, giving 71. A split drop-down adds
// Round(21.25) = 21, for 92. The 6 and the image width are not scaled. AMinWidth is the floor.
int TkaNCButtonObject::ContentWidth(int AMinWidth, TCanvas* Canvas) {
  TkaNCButtonItem* item = ButtonItem();
  TkaStyledForm* form = OwnerStyledForm();
  TCustomImageList* images = form != nullptr ? form->ButtonImages() : nullptr;
  const double S = Scale();
  const int I = item->ImageIndex() != -1 && images != nullptr ? images->Width() : 0;
  int w = 0;
  if (!item->Caption().empty()) {
    const int text = Canvas->TextWidth(item->Caption());
    w = I != 0 ? I + text + item->Spacing() + 6 : text + 6;
  } else {
    w = I;
    // An image-only button gets the extra 6 pixels only when it drops down. A bare image with no
    // drop-down gets no padding.
    if (I != 0 && DropsDown()) w += 6;
  }
  if (item->ContentMargin() > 0) w += Round(S * item->ContentMargin() * 2);
  if (DropsDown()) w += Round(S * (item->SplitButton() ? kSplitZone : kArrowRoom));
  return std::max(AMinWidth, w);
}

void TkaNCButtonObject::RepaintUnlessDroppedDown() {
  // While the drop-down is open the button keeps its pressed look. Hover and release changes must
  // not repaint it back to normal.
  if (!FDroppedDown) Invalidate();
}

// Gives the screen point under the item's bottom-left corner, where a menu or custom drop-down
// opens. Without a form it returns ObjectRect's corner unchanged.
TPoint TkaNCButtonObject::DropDownPoint() const {
  TkaStyledForm* styled = OwnerStyledForm();
  TCustomForm* form = styled != nullptr ? styled->Form() : nullptr;
  if (form == nullptr) return TPoint(ObjectRect.Left, ObjectRect.Bottom);
  TPoint p(form->Left() + ObjectRect.Left, form->Top() + ObjectRect.Bottom);
  // An MDI child sits in the main form's client area.
  TCustomForm* main = Application != nullptr ? Application->MainForm() : nullptr;
  // An MDI child's Left and Top are relative to the main form's client area. The main form's
  // client origin in screen coordinates is added to turn them into screen coordinates.
  if (form->FormStyle() == fsMDIChild && main != nullptr && main != form && main->HandleAllocated()) {
    const TPoint origin = main->ClientToScreen(TPoint(0, 0));
    p.X += origin.X;
    p.Y += origin.Y;
  }
  return p;
}

bool TkaNCButtonObject::OpenCustomDropDown() {
  // The local copy of FAlive stays readable even if a handler frees this object. Each false check
  // returns before any member is touched, and the false result tells MouseDown to stop too.
  const std::shared_ptr<bool> alive = FAlive;
  TkaNCButtonItem* item = ButtonItem();
  const TPoint p = DropDownPoint();
  // The dropped-down state is set and painted before any handler runs, so the button already looks
  // open while OnClick and OnDropDown work.
  FDroppedDown = true;
  Invalidate();
  // On a plain drop-down button, a press anywhere opens it, so the click is reported first. On a
  // split button the click belongs to the main part and is not fired here.
  if (!IsSplit() && item->OnClick) {
    item->OnClick(this);
    if (!*alive) return false;
  }
  if (item->OnDropDown) item->OnDropDown(ItemIndex(), p.X, p.Y);
  return *alive;
}

bool TkaNCButtonObject::OpenPopupMenu() {
  const std::shared_ptr<bool> alive = FAlive;
  TkaNCButtonItem* item = ButtonItem();
  const TPoint p = DropDownPoint();
  FDroppedDown = true;
  Invalidate();
  if (!IsSplit() && item->OnClick) {
    item->OnClick(this);
    if (!*alive) return false;
  }
  TkaStyledForm* styled = OwnerStyledForm();
  const std::shared_ptr<bool> formAlive = styled != nullptr ? styled->FAlive : nullptr;
  // This is set before the menu opens. The mouse press and release that close the menu then reach
  // MouseDown and MouseUp while it is still true, and they are ignored there.
  if (styled != nullptr) styled->FMenuTracking = true;
  if (TPopupMenu* menu = item->PopupMenu()) menu->Popup(p.X, p.Y);
  if (!*alive) return false;
  // After Popup returns, the button drops its pressed, open and hover states.
  FDown = false;
  FDroppedDown = false;
  FMouseIn = false;
  // The menu took the mouse; the caption is repainted, and tracking ends, once the click
  // that closed it has been seen. Without a window to time that, it ends now.
  HWND h = styled != nullptr && *formAlive ? styled->FormHandle() : nullptr;
  if (h != nullptr) {
    // The form's FUpdating flag is set and a 10 ms timer with the caption menu tracking ID is
    // started on the form's window. The timer handler, not this method, ends the tracking.
    styled->FUpdating = true;
    ::SetTimer(h, kaCaptionMenuTrackingTimerID, 10, nullptr);
  } else {
    // formAlive guards against a styled form freed while the menu was open. In that case nothing
    // of it is written.
    if (styled != nullptr && *formAlive) styled->FMenuTracking = false;
    Invalidate();
  }
  return true;
}

void TkaNCButtonObject::MouseDown(int X, int Y) {
  const std::shared_ptr<bool> alive = FAlive;
  FDown = true;
  TkaStyledForm* styled = OwnerStyledForm();
  // A press that arrives while a caption menu is tracked is the click that closed the menu. It
  // only marks the button as hovered and does nothing else.
  if (styled != nullptr && styled->FMenuTracking) {
    FDown = false;
    FDroppedDown = false;
    FMouseIn = true;
    return;
  }
  TkaNCButtonItem* item = ButtonItem();
  FAllowAllUpCheck = false;
  // A plain button opens on any press; a split button opens only in its arrow zone. When both a
  // custom drop-down and a popup menu are set, the custom drop-down wins.
  const bool mayOpen = !IsSplit() || InArrowZone(X, Y);
  if (mayOpen && item->CustomDropDown()) {
    if (!OpenCustomDropDown()) return;
  } else if (mayOpen && item->PopupMenu() != nullptr) {
    if (!OpenPopupMenu()) return;
  }
  // Ungrouped buttons, and grouped buttons that are already down, keep their state on press.
  // FAllowAllUpCheck is armed only for a down grouped button with AllowAllUp, so the following
  // MouseUp may release it. Ungrouped buttons report their click in MouseUp.
  if (item->GroupIndex() <= 0 || item->Down()) {
    FAllowAllUpCheck = item->GroupIndex() > 0 && item->Down() && item->AllowAllUp();
    RepaintUnlessDroppedDown();
    if (item->OnMouseDown) item->OnMouseDown(ItemIndex(), X, Y);
    return;
  }
  // A grouped button that is up goes down on the press itself, and its OnClick fires here rather
  // than on release.
  item->SetDown(true);
  if (item->OnMouseDown) {
    item->OnMouseDown(ItemIndex(), X, Y);
    if (!*alive) return;
  }
  if (item->OnClick) item->OnClick(this);
}

void TkaNCButtonObject::MouseUp(int X, int Y) {
  // FDown is cleared before the tracking check, so the release that closes a menu cannot leave the
  // button drawn pressed.
  FDown = false;
  TkaStyledForm* styled = OwnerStyledForm();
  if (styled != nullptr && styled->FMenuTracking) return;
  const std::shared_ptr<bool> alive = FAlive;
  TkaNCButtonItem* item = ButtonItem();
  if (item->GroupIndex() <= 0) {
    RepaintUnlessDroppedDown();
    if (item->OnMouseUp) {
      item->OnMouseUp(ItemIndex(), X, Y);
      if (!*alive) return;
    }
    if (item->OnClick) item->OnClick(this);
  } else if (item->AllowAllUp() && FAllowAllUpCheck) {
    FAllowAllUpCheck = false;
    item->StoreDown(false);
    Invalidate();
    if (item->OnClick) item->OnClick(this);
  }
}

void TkaNCButtonObject::MouseMove(int X, int Y) {
  // Any move over the item re-asserts hover, whether or not MouseEnter came first.
  FMouseIn = true;
  if (ButtonItem()->OnMouseMove) ButtonItem()->OnMouseMove(ItemIndex(), X, Y);
}

void TkaNCButtonObject::MouseEnter() {
  EnterOrLeave(true, ButtonItem()->Hint(), [this] { RepaintUnlessDroppedDown(); }, ButtonItem()->OnMouseEnter);
}

void TkaNCButtonObject::MouseLeave() {
  // Leaving while the button is held cancels the pressed look, so the release elsewhere finds it
  // already up.
  FDown = false;
  EnterOrLeave(false, ButtonItem()->Hint(), [this] { RepaintUnlessDroppedDown(); }, ButtonItem()->OnMouseLeave);
}

void TkaNCButtonObject::CloseUp(bool AAcceptChanges) {
  FDown = false;
  FDroppedDown = false;
  TkaStyledForm* styled = OwnerStyledForm();
  TCustomForm* form = styled != nullptr ? styled->Form() : nullptr;
  POINT cursor{};
  // Hover is recomputed from the real cursor, with ObjectRect moved by the form's Left and Top. If
  // the cursor cannot be read, or there is no form, the button is drawn as not hovered.
  if (form != nullptr && ::GetCursorPos(&cursor)) {
    TRect r = ObjectRect;
    r.Offset(form->Left(), form->Top());
    FMouseIn = r.Contains(TPoint(cursor.x, cursor.y));
  } else {
    FMouseIn = false;
  }
  Invalidate();
  if (ButtonItem()->OnCloseUp) ButtonItem()->OnCloseUp(ItemIndex(), AAcceptChanges);
}

// ---- Caption button painting ------------------------------------------------------------------

void TkaNCButtonObject::PaintElement(TCanvas* ACanvas, const TRect& Rect, TkasCtrlState State, bool Push) {
  const TControl* control = StyleControl(OwnerStyledForm());
  // Push styles use the push-button element at a fixed scale of 1.0. All other styles use the
  // tool-button element.
  if (Push)
    DrawPushButtonElement(ACanvas, Rect, State, control, 1.0, false);
  else
    DrawToolButtonElement(ACanvas, Rect, State, control);
}

// At scale 1 an 80-pixel button at Left 0 splits into a main part 0..63 and a zone 63..80. Both
// halves paint the full rectangle, clipped, so their shapes join as one button.
void TkaNCButtonObject::PaintSplitElement(TCanvas* ACanvas, TkasCtrlState State, bool Open, bool Push) {
  TRect main = ObjectRect, zone = ObjectRect;
  main.Right -= Round(Scale() * kSplitZone);
  zone.Left = main.Right;
  if (Open) {
    {
      TCanvasStateSaver clip(ACanvas, main);
      PaintElement(ACanvas, ObjectRect, kasHot, Push);
    }
    TCanvasStateSaver clip(ACanvas, zone);
    PaintElement(ACanvas, ObjectRect, kasPressed, Push);
  } else {
    PaintElement(ACanvas, ObjectRect, State, Push);
  }
  // Push styles always show the separator. Tool styles show it only when the state is hot, pressed
  // or focused, since a normal or disabled tool button has no background to divide.
  if (Push || (State != kasNormal && State != kasDisabled))
    DrawZoneSeparator(ACanvas, zone, StyleControl(OwnerStyledForm()));
}

void TkaNCButtonObject::PaintBackground(TCanvas* ACanvas, TkasCtrlState State, bool Split, bool Open) {
  const TkaNCButtonStyle style = ButtonItem()->Style();
  const bool active = State == kasHot || State == kasPressed;
  bool push = false;
  switch (style) {
    case kancPushButton:
      push = true;
      break;
    case kancToolButton:
      break;
    case kancPushButtonTransparent:
      // The transparent styles paint a background only while hot or pressed. Every style not
      // listed here paints none.
      if (!active) return;
      push = true;
      break;
    case kancToolButtonTransparent:
      if (!active) return;
      break;
    default:
      return;
  }
  if (Split)
    PaintSplitElement(ACanvas, State, Open, push);
  else
    PaintElement(ACanvas, ObjectRect, State, push);
}

void TkaNCButtonObject::PaintArrow(TCanvas* ACanvas, TColor Color) {
  TRect zone = ObjectRect;
  zone.Left = zone.Right - Round(Scale() * kSplitZone);
  if (UseModernArrows())
    DrawNCChevronDown(ACanvas, zone, Color, Scale());
  else
    DrawNCTriangleDown(ACanvas, zone, Color, Scale());
  const TkaNCButtonStyle style = ButtonItem()->Style();
  // Transparent and link buttons never get a background from PaintBackground, so their split
  // separator is drawn here, next to the arrow.
  if (IsSplit() && (style == kancTransparent || style == kancLink))
    DrawZoneSeparator(ACanvas, zone, StyleControl(OwnerStyledForm()));
}

void TkaNCButtonObject::Draw(TCanvas* ACanvas) {
  TkaNCButtonItem* item = ButtonItem();
  TkaStyledForm* form = OwnerStyledForm();
  TCanvasToolsKeeper tools(ACanvas);
  // An OnPaint handler replaces all painting of the item. Both the canvas state and the tools are
  // put back after it.
  if (item->OnPaint) {
    TCanvasStateSaver saved(ACanvas);
    item->OnPaint(ItemIndex(), ACanvas, ObjectRect, FMouseIn, FDown, FDroppedDown);
    return;
  }
  TkasCtrlState state = kasNormal;
  int image = item->ImageIndex();
  // The states are checked in a fixed order: pressed, then hot, then disabled. The pressed and hot
  // image indexes apply only when set.
  if (FDown || FDroppedDown || item->Down()) {
    state = kasPressed;
    if (item->PressedImageIndex() != -1) image = item->PressedImageIndex();
  } else if (FMouseIn) {
    state = kasHot;
    if (item->HotImageIndex() != -1) image = item->HotImageIndex();
  } else if (!item->Enabled()) {
    state = kasDisabled;
  }
  const bool split = IsSplit();
  const bool open = split && FDroppedDown;
  PaintBackground(ACanvas, state, split, open);

  const TControl* control = StyleControl(form);
  const TkaNCButtonStyle style = item->Style();
  const bool active = state == kasHot || state == kasPressed;
  TColor text = clNone, arrow = clNone;
  const bool push = style == kancPushButton || (style == kancPushButtonTransparent && active);
  const bool tool = style == kancToolButton || (style == kancToolButtonTransparent && active);
  // For an open split button, the caption takes the hot colour and the arrow the pressed colour,
  // matching the two halves PaintSplitElement paints.
  if (push || tool) {
    auto color = push ? GetButtonTextColor : GetToolButtonTextColor;
    text = color(open ? kasHot : state, control);
    arrow = color(open ? kasPressed : state, control);
  } else {
    text = arrow = GetCaptionTextColor(state, control);
  }

  TRect content = ObjectRect;
  // The image and caption are laid out without the arrow room, using the same widths that
  // ContentWidth added.
  if (DropsDown()) content.Right -= Round(Scale() * (split ? kSplitZone : kArrowRoom));
  {
    // The inner keeper undoes the colour, the link underline and any changes from OnGetPaintParams
    // before the arrow is drawn.
    TCanvasToolsKeeper contentTools(ACanvas);
    ACanvas->Font()->SetColor(text);
    ACanvas->Brush()->SetStyle(bsClear);
    if (style == kancLink && FMouseIn) ACanvas->Font()->SetStyle(ACanvas->Font()->Style() + fsUnderline);
    bool handled = false;
    // A handler that sets handled skips only the image and caption. The background and the arrow
    // are still painted.
    if (item->OnGetPaintParams)
      item->OnGetPaintParams(ItemIndex(), ACanvas, ObjectRect, FMouseIn, FDown, FDroppedDown, handled);
    if (!handled)
      DrawItemImageAndText(ACanvas, content, item->Margin(), true, RightToLeftForm(form), item->Enabled(),
                           form != nullptr ? form->ButtonImages() : nullptr, image, item->Caption(),
                           item->Spacing());
  }
  if (DropsDown()) PaintArrow(ACanvas, arrow);
}

// ---- Caption tabs -----------------------------------------------------------------------------

TkaNCTabObject::TkaNCTabObject(TkaNCTabItem* AParent) : TkaNCObject(AParent) {}

TkaNCTabItem* TkaNCTabObject::TabItem() const { return static_cast<TkaNCTabItem*>(FParent); }

TkaStyledForm* TkaNCTabObject::OwnerStyledForm() const { return TabItem()->StyledForm(); }

bool TkaNCTabObject::IsActive() const {
  TkaStyledForm* form = OwnerStyledForm();
  // A tab is active when the styled form's TabIndex equals the tab's own index.
  return form != nullptr && form->TabIndex() == ItemIndex();
}

// Text 50, a content margin of 3 at scale 1.5 (Round(9) = 9) and 14 give 73. Image 16 and spacing
// 4 bring this to 93. Without a caption the width is just the image width, with no margin or
// padding.
int TkaNCTabObject::ContentWidth(int AMinWidth, TCanvas* Canvas) {
  TkaNCTabItem* item = TabItem();
  TkaStyledForm* form = OwnerStyledForm();
  TCustomImageList* images = form != nullptr ? form->TabImages() : nullptr;
  const int I = item->ImageIndex() != -1 && images != nullptr ? images->Width() : 0;
  int w = I;
  if (!item->Caption().empty()) {
    // The content margin scales whether or not there is an image.
    w = Canvas->TextWidth(item->Caption()) + Round(Scale() * item->ContentMargin() * 2) + 14;
    if (I != 0) w += I + item->Spacing();
  }
  return std::max(AMinWidth, w);
}

void TkaNCTabObject::MouseDown(int X, int Y) {
  const std::shared_ptr<bool> alive = FAlive;
  FDown = true;
  TkaNCTabItem* item = TabItem();
  TkaStyledForm* form = OwnerStyledForm();
  // Only pressing an inactive tab switches tabs. TabIndex is changed before OnClick and
  // OnTabChanged, so both already see the new tab, and OnMouseDown fires on every press.
  if (form != nullptr && !IsActive()) {
    form->SetTabIndex(ItemIndex());
    if (item->OnClick) {
      item->OnClick(this);
      if (!*alive) return;
    }
    if (form->OnTabChanged) {
      form->OnTabChanged(item);
      if (!*alive) return;
    }
  }
  if (item->OnMouseDown) item->OnMouseDown(ItemIndex(), X, Y);
}

void TkaNCTabObject::MouseUp(int X, int Y) {
  FDown = false;
  if (TabItem()->OnMouseUp) TabItem()->OnMouseUp(ItemIndex(), X, Y);
}

void TkaNCTabObject::MouseMove(int X, int Y) {
  FMouseIn = true;
  if (TabItem()->OnMouseMove) TabItem()->OnMouseMove(ItemIndex(), X, Y);
}

void TkaNCTabObject::MouseEnter() {
  EnterOrLeave(true, TabItem()->Hint(), [this] { Invalidate(); }, TabItem()->OnMouseEnter);
}

void TkaNCTabObject::MouseLeave() {
  EnterOrLeave(false, TabItem()->Hint(), [this] { Invalidate(); }, TabItem()->OnMouseLeave);
}

void TkaNCTabObject::Draw(TCanvas* ACanvas) {
  TkaNCTabItem* item = TabItem();
  TkaStyledForm* form = OwnerStyledForm();
  const bool active = IsActive();
  TCanvasToolsKeeper tools(ACanvas);
  if (item->OnPaint) {
    TCanvasStateSaver saved(ACanvas);
    item->OnPaint(ItemIndex(), ACanvas, ObjectRect, FMouseIn, active);
    return;
  }
  TkasCtrlState state = kasNormal;
  // The active tab keeps its focused look even under the mouse; hover only shows on other tabs.
  if (active)
    state = kasFocused;
  else if (FMouseIn)
    state = kasHot;
  else if (!item->Enabled())
    state = kasDisabled;
  const TControl* control = StyleControl(form);
  // A tab that is neither hovered nor active gets no tab shape unless ShowInactiveTab is set. Its
  // caption then uses the caption-bar text colour.
  const bool showTab = state == kasHot || state == kasFocused || (form != nullptr && form->ShowInactiveTab());
  if (showTab) {
    DrawTabElement(ACanvas, ObjectRect, state, control);
    ACanvas->Font()->SetColor(GetTabTextColor(state, control));
  } else {
    ACanvas->Font()->SetColor(GetCaptionTextColor(state, control));
  }
  ACanvas->Brush()->SetStyle(bsClear);
  bool handled = false;
  if (item->OnGetPaintParams) item->OnGetPaintParams(ItemIndex(), ACanvas, ObjectRect, FMouseIn, active, handled);
  if (handled) return;
  TRect r = ObjectRect;
  // The tab's rectangle is grown by one pixel downward. It is passed with a margin of -1, which
  // DrawItemImageAndText leaves out of the caption's measuring width.
  r.Bottom += 1;
  DrawItemImageAndText(ACanvas, r, -1, true, RightToLeftForm(form), item->Enabled(),
                       form != nullptr ? form->TabImages() : nullptr, item->ImageIndex(), item->Caption(),
                       item->Spacing());
}
