// Painting of the list box: only the rows inside the invalid part of the view are drawn,
// each by the steps below (background, selection, check box, title, progress bar, button
// place, detail, image and caption, button, separator, focus frame).
#include "framework/ImageList.h"
#include "framework/PixelBlend.h"
#include "framework/Themes.h"
#include "lib/kaAdvancedControls/AdvancedDrawing.h"
#include "lib/kaAdvancedControls/kaAdvancedListBox.h"
#include "lib/kaDrawUtils/kaDrawUtils.h"
#include "lib/kaImageCollection/kaImageCollection.h"

namespace {

// Narrows the clipping of a DC for one scope and puts the earlier clipping back, without
// saving the whole DC state (the canvas keeps changing fonts inside the scope).
class TClipScope {
 public:
  // GetClipRgn returns 1 only when the DC already has a clip region, so FHad records whether there
  // is anything to put back. The new clipping is the intersection of the old one with R, so nested
  // scopes only ever narrow.
  TClipScope(HDC DC, const TRect& R) : FDC(DC), FSaved(::CreateRectRgn(0, 0, 0, 0)) {
    FHad = FSaved && ::GetClipRgn(DC, FSaved.Get()) == 1;
    ::IntersectClipRect(DC, R.Left, R.Top, R.Right, R.Bottom);
  }
  // Puts back the saved region, or removes clipping entirely (nullptr) when the DC had none before
  // the scope began.
  ~TClipScope() { ::SelectClipRgn(FDC, FHad ? FSaved.Get() : nullptr); }
  // Copying is barred so the saved region is restored once, by the one scope that saved it.
  TClipScope(const TClipScope&) = delete;
  TClipScope& operator=(const TClipScope&) = delete;

 private:
  HDC FDC;
  TRgnHandle FSaved;
  bool FHad = false;
};

// The glow bitmaps of one selected row, made for one paint.
struct TGlowBuffers {
  // Both bitmaps start null and are handed to DrawImageAndTextLeftWithGlow by the Caption step.
  TBitmap* Text = nullptr;
  TBitmap* Image = nullptr;
  TGlowBuffers() = default;
  TGlowBuffers(const TGlowBuffers&) = delete;
  TGlowBuffers& operator=(const TGlowBuffers&) = delete;
  // Whatever the two pointers hold is freed when the Caption step leaves its scope, so the glow
  // bitmaps last for one row only.
  ~TGlowBuffers() {
    delete Text;
    delete Image;
  }
};

using kaadvanced::DrawTextIn;
using kaadvanced::FillWith;
using kaadvanced::MeasureText;

// False for a null list or an index outside 0..Count-1. For example, with Count 3, index 3 is
// false and -1 is false.
bool HoldsImage(TCustomImageList* List, int Index) { return List != nullptr && Index >= 0 && Index < List->Count(); }

// An element drawn at constant opacity over what is there.
void DrawElementBlended(TCanvas* C, const TThemedElementDetails& Details, const TRect& R, uint8_t Alpha,
                        const TControl* Control) {
  // An empty rectangle returns early, so no zero-sized layer bitmap is made.
  if (R.IsEmpty()) return;
  // The layer starts as a copy of what is already under R, so pixels the element does not paint
  // blend back unchanged.
  TBitmap layer(R.Width(), R.Height());
  ::BitBlt(layer.Canvas()->Handle(), 0, 0, R.Width(), R.Height(), C->Handle(), R.Left, R.Top, SRCCOPY);
  StyleServices(Control)->DrawElement(layer.Canvas()->Handle(), Details, TRect(0, 0, R.Width(), R.Height()));
  // With the last field 0 the blend uses only the constant Alpha and ignores any per-pixel alpha
  // in the layer.
  BLENDFUNCTION blend{AC_SRC_OVER, 0, Alpha, 0};
  AlphaBlendDC(C->Handle(), R.Left, R.Top, R.Width(), R.Height(), layer.Canvas()->Handle(), 0, 0, R.Width(),
               R.Height(), blend);
}

// A group header in the face colours with a rule under it, so it reads apart from the rows.
void DrawHighContrastHeader(TCanvas* C, const TRect& R, const TRect& Text, const String& Caption, bool Enabled,
                            bool Rtl) {
  // The one ink colour serves both the rule under the header and the caption; it takes the
  // disabled state when the control is disabled.
  const TColor ink = HighContrastColor(kahcText, Enabled ? kasNormal : kasDisabled);
  FillWith(C, R, HighContrastColor(kahcFace, kasNormal));
  FillWith(C, TRect(R.Left, R.Bottom - 1, R.Right, R.Bottom), ink);
  C->Font()->SetColor(ink);
  DrawTextLine(C, Caption, Text, true, Rtl);
}

}  // namespace

// Has three paths. An active custom style blends its selected-cell element, fully opaque when
// Shown and at 175 otherwise. Enabled system themes draw the focused or unfocused list-item
// element. Without themes the highlight colour is filled at 255 or 200. Changing and Changed
// bracket drawing done straight on the handle.
void DrawAdvancedStyledSelection(TCanvas* ACanvas, const TRect& R, bool Focused, bool Shown, const TControl* Control) {
  ACanvas->Changing();
  if (IsCustomStyleActive(Control)) {
    DrawElementBlended(ACanvas, TCustomStyleServices::GetElementDetails(tgCellSelected), R, Shown ? 255 : 175, Control);
  } else if (StyleServices(Control)->Enabled()) {
    const auto look = Focused ? tlListItemSelected : tlListItemSelectedNotFocus;
    StyleServices(Control)->DrawElement(ACanvas->Handle(), TCustomStyleServices::GetElementDetails(look), R);
  } else {
    DrawAlphaFill(ACanvas->Handle(), R, ColorToRGB(clHighlight), Shown ? 255 : 200);
  }
  ACanvas->Changed();
}

// Draws one normal row; each step is a method so no step grows long.
struct TkaListRowPainter {
  TkaAdvancedListBox* L;
  TCanvas* C;
  int Index;
  TkaAdvancedListItem* Item;
  // Row is the whole row rectangle. W is the working rectangle; each step takes its piece from one
  // of W's edges, and Caption gets what is left.
  TRect Row, W;
  bool Rtl, Custom, StyleFont, Active, Selected, RowEnabled, Focus, HighContrast;
  // Background sets Bg, and Selection sets Fg, Normal and Disabled. Lines, Detail and
  // DrawItemButton read them later, so Background and Selection must run first.
  TColor Bg = clWindow, Fg = clWindowText, Normal = clWindowText, Disabled = clGrayText;

  // Item and Row are looked up from the index once. The flags are computed here, so every step of
  // this row sees the same state.
  TkaListRowPainter(TkaAdvancedListBox* List, TCanvas* Canvas, int AIndex)
      : L(List), C(Canvas), Index(AIndex), Item(List->FItems->Items(AIndex)), Row(List->RowRectOf(Item)) {
    Rtl = L->UseRightToLeftAlignment();
    HighContrast = L->FHighContrast;
    Custom = IsCustomStyleActive(L) && !HighContrast;
    StyleFont = Custom && L->StyleElements().Contains(seFont);
    // Active is only the list's current item. Selected also needs an enabled item and no glow
    // style, so a glow-style current row is not filled and its text glows instead (unless high
    // contrast).
    Active = Index == L->FItemIndex;
    // High contrast has no glow: the selected row is always a highlighted one.
    Selected = Active && Item->FEnabled && (L->SelectionStyle() != kaastGlow || HighContrast);
    RowEnabled = Item->FEnabled && L->Enabled();
    // A drop-down popup counts as focused, so its selection is drawn in the focused look.
    Focus = L->Focused() || L->FPopupMode;
  }

  double SF() const { return L->ScaleFactor(); }

  // The state the system's colours of the row are looked up in.
  TkasCtrlState RowState() const { return !RowEnabled ? kasDisabled : Selected ? kasPressed : kasNormal; }

  // In high contrast the row gets the window colour of its state and nothing else: no images, no
  // alternate shade, no custom colour.
  void Background() {
    if (HighContrast) {
      FillWith(C, Row, HighContrastColor(kahcWindow, RowState()));
      return;
    }
    const bool group = L->FStyle != kaalbsPlain;
    bool image = false;
    // The group background picture is used only in the kaalbsGroup style, and only when
    // CustomImages holds that index.
    if (L->FStyle == kaalbsGroup && L->HasCustomImage(L->FGroupBackgroundCustomImageIndex)) {
      L->CustomImages()->Draw(C, Row, L->FGroupBackgroundCustomImageIndex, SF());
      image = true;
    }
    // Bg is worked out even when nothing is filled, because Lines and Detail mix it into their
    // colours. A styled client uses the edit colour, group styles use the group colour, and plain
    // lists use Color.
    Bg = Custom && L->StyleElements().Contains(seClient) ? GetEditColor(false, L)
         : group                                         ? L->FGroupBackgroundColor
                                                         : L->Color();
    // Plain lists with a form or transparent background fill nothing here, so the captured
    // background shows through. In group style a missing picture gives a solid fill, and alternate
    // rows get a shaded fill otherwise.
    if (L->BackgroundStyle() == kabgsColor || L->FStyle == kaalbsGroup) {
      if (L->FStyle == kaalbsGroup && !image)
        FillWith(C, Row, Bg);
      else if (Item->FAlternate && L->FAlternateRow)
        FillWith(C, Row, GetShadeColor(Bg));
    }
    // The row's own colour goes over the list's, under the selection.
    if (Item->FCustomColor != clNone && !Active) {
      // The item's custom colour is alpha-blended over the background. It is skipped on the
      // current row.
      const TColor c = ColorToRGB(GetStyleSystemColor(Item->FCustomColor, L));
      DrawAlphaFill(C->Handle(), Row, c, Item->FCustomColorAlpha);
    }
  }

  // High contrast wins. A styled font uses the check-box text colour on non-colour backgrounds
  // (text over the parent) and the edit text colour otherwise. Plain fonts use gray text only when
  // disabled.
  TColor TextColor(TkasCtrlState State) const {
    if (HighContrast) return HighContrastColor(kahcWindowText, State);
    if (StyleFont)
      return L->BackgroundStyle() != kabgsColor ? GetCheckBoxTextColor(State, L) : GetEditTextColor(State, L);
    return State == kasDisabled ? clGrayText : L->Font()->Color();
  }

  // Normal and Disabled are filled first, since Lines and the button use them even on unselected
  // rows. In high contrast Fg follows the row state and no selection is painted, because
  // Background already filled the row.
  void Selection() {
    Normal = TextColor(kasNormal);
    Disabled = TextColor(kasDisabled);
    Fg = RowEnabled ? Normal : Disabled;
    if (HighContrast) {
      Fg = HighContrastColor(kahcWindowText, RowState());
      return;
    }
    if (Selected) {
      if (L->SelectionStyle() == kaastColor)
        ColorSelection();
      else
        StyledSelection();
    } else if (RowEnabled && Item->FCustomTextColor != clNone) {
      // An item's custom text colour applies only to enabled, unselected rows.
      Fg = GetStyleSystemColor(Item->FCustomTextColor, L);
    }
  }

  // A clNone selection colour means the style's highlight. The fill is opaque while the list is
  // focused or ShowFocusRect is on, and 200 otherwise. SelectionTextColor is used only together
  // with an explicit SelectionColor.
  void ColorSelection() {
    const TColor fill = L->SelectionColor() == clNone ? GetStyleSystemColor(clHighlight, L) : L->SelectionColor();
    DrawAlphaFill(C->Handle(), Row, ColorToRGB(fill), Focus || L->ShowFocusRect() ? 255 : 200);
    if (L->SelectionColor() != clNone)
      Fg = L->SelectionTextColor();
    else
      Fg = Custom ? GetSelectionTextColor(L) : clHighlightText;
  }

  // The bottom pixel is left out when lines are shown or the style is grouped, so the separator
  // stays visible under the selection.
  void StyledSelection() {
    TRect s = Row;
    if (L->FShowLines || L->FStyle != kaalbsPlain) s.Bottom -= 1;
    const auto style = L->SelectionStyle();
    const int normal = L->CustomSelectionImageIndex(), focused = L->CustomFocusedSelectionImageIndex();
    // Custom pictures are used only when both the normal and the focused index exist; if either is
    // missing the styled selection is drawn instead.
    if ((style == kaastCustomImage || style == kaastCustomImageWithGlow) && L->HasCustomImage(normal) &&
        L->HasCustomImage(focused)) {
      L->CustomImages()->Draw(C, s, Focus ? focused : normal, SF());
      Fg = GetStyleSystemColor(L->SelectionTextColor(), L);
      return;
    }
    DrawAdvancedStyledSelection(C, s, Focus, Focus || L->ShowFocusRect(), L);
    Fg = GetSelectionTextColor(L);
  }

  // The leading edge moves in by indent times FIndentMargin; for example indent 2 with margin 10
  // gives 20 px. The rectangle then shrinks by 2 all round, and group styles add 8 more at the
  // leading edge.
  void PrepareText() {
    C->SetFont(L->Font());
    C->Font()->SetColor(Fg);
    C->Brush()->SetStyle(bsClear);
    W = Row;
    const int indent = Item->FIndent > 0 ? Item->FIndent * L->FIndentMargin : 0;
    (Rtl ? W.Right : W.Left) += Rtl ? -indent : indent;
    W.Inflate(-2, -2);
    if (L->FStyle != kaalbsPlain) (Rtl ? W.Right : W.Left) += Rtl ? -8 : 8;
    // With the glow style both sides are inset by half the glow size (size 10 gives 5 px each), so
    // the glow is not clipped; otherwise the inset is 2.
    const int g = L->SelectionStyle() == kaastGlow && !HighContrast ? L->SelectionGlow()->GlowSize() / 2 : 2;
    W.Left += g;
    W.Right -= g;
  }

  // The box column of width m sits 2 px in from W's leading edge, and W then starts 2 px past the
  // column. The column width plus a margin (2 plain, 10 grouped) is recorded in the list as
  // FCheckOffset.
  void CheckBox() {
    if (!L->FShowCheckBoxes) return;
    const int m = L->CheckColumnWidth(C);
    const TRect box = Rtl ? TRect(W.Right - 2 - m, W.Top, W.Right - 2, W.Bottom) : TRect(W.Left + 2, W.Top, W.Left + 2 + m, W.Bottom);
    if (Rtl)
      W.Right = box.Left - 2;
    else
      W.Left = box.Right + 2;
    L->FCheckOffset = m + (L->FStyle == kaalbsPlain ? 2 : 10);
    const bool off = !RowEnabled;
    if (HighContrast) {
      HighContrastCheckBox(box);
      return;
    }
    // Slots 0 and 1 are taken for checked and unchecked, and slots 2 and 3 for their disabled
    // looks. The picture path needs slot 0. A disabled picture is used only when present, and a
    // missing chosen picture draws nothing.
    if (L->HasCustomImage(L->FCheckImages[0])) {
      int index = Item->FChecked ? L->FCheckImages[0] : L->FCheckImages[1];
      const int disabledIndex = Item->FChecked ? L->FCheckImages[2] : L->FCheckImages[3];
      if (off && L->HasCustomImage(disabledIndex)) index = disabledIndex;
      if (!L->HasCustomImage(index)) return;
      const int w = L->CustomImages()->GetWidth(index, SF()), h = L->CustomImages()->GetHeight(index, SF());
      // The picture is centred vertically and set against the trailing side of the column in
      // right-to-left layouts.
      const int top = box.Top + (box.Height() - h) / 2;
      const int left = Rtl ? box.Right - w : box.Left;
      L->CustomImages()->Draw(C, TRect(left, top, left + w, top + h), index, SF());
      return;
    }
    TRect glyph = box;
    // In right-to-left layouts the glyph rectangle is narrowed to the check size at the column's
    // right edge.
    if (Rtl) glyph.Left = box.Right - CheckBoxSize(C, L, SF());
    DrawCheckBoxElement(C, glyph, off ? kasDisabled : kasNormal, L, SF(), Item->FChecked ? cbChecked : cbUnchecked);
  }

  // A frame in the row's text colour with the tick in it, on the row's own background.
  void HighContrastCheckBox(const TRect& Column) {
    // A square of the system check size is centred vertically in the column and framed with the
    // brush in Fg. The brush goes back to clear so later text gets no background.
    const int size = CheckBoxSize(C, L, SF());
    const int top = Column.Top + (Column.Height() - size) / 2;
    const int left = Rtl ? Column.Right - size : Column.Left;
    const TRect box(left, top, left + size, top + size);
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Fg);
    C->FrameRect(box);
    C->Brush()->SetStyle(bsClear);
    if (Item->FChecked) DrawCheckMark(C, box, Fg, SF());
  }

  // A secondary font coloured by the row's state.
  void UseFont(TFont* Font) {
    // The secondary font keeps its own colour unless the row is disabled, selected, styled or in
    // high contrast; then it takes Fg.
    C->SetFont(Font);
    if (!RowEnabled || StyleFont || Selected || HighContrast) C->Font()->SetColor(Fg);
  }

  // Returns the canvas to the list font in Fg with a clear brush, so each following step starts
  // from the same state.
  void RestoreFont() {
    C->SetFont(L->Font());
    C->Font()->SetColor(Fg);
    C->Brush()->SetStyle(bsClear);
  }

  // The title is one line high, measured with "Wq" to include ascenders and descenders. W's top
  // then moves below it.
  void Title() {
    if (Item->FTitle.empty() || !L->FShowItemTitles) return;
    UseFont(L->FTitleFont.get());
    const TRect r(W.Left, W.Top, W.Right, W.Top + C->TextHeight(L"Wq"));
    DrawTextIn(C, Item->FTitle, r, BiDiTextFlags(DT_SINGLELINE | DT_NOPREFIX | DT_LEFT, Rtl));
    W.Top = r.Bottom;
    RestoreFont();
  }

  // The band is the bar height plus 6 at W's bottom, and the bar is inset 3 on each side, so it is
  // exactly FItemProgressBarHeight tall. A positive FItemProgressBarWidth fixes the width from the
  // leading edge.
  void ProgressBar() {
    if (!L->FShowItemProgressBars) return;
    const TRect band(W.Left, W.Bottom - (L->FItemProgressBarHeight + 6), W.Right, W.Bottom);
    TRect bar = band;
    bar.Inflate(-3, -3);
    if (L->FItemProgressBarWidth > 0) {
      if (Rtl)
        bar.Left = bar.Right - L->FItemProgressBarWidth;
      else
        bar.Right = bar.Left + L->FItemProgressBarWidth;
    }
    // W's bottom moves above the band, so detail and caption stay clear of the bar.
    W.Bottom = band.Top;
    int mn = 0, mx = 100, value = 0;
    // An item without a progress-bar object still gets an empty bar with range 0..100 and value 0.
    if (const TkaListBoxProgressBar* p = Item->FProgressBar.get()) mn = p->Min(), mx = p->Max(), value = p->Value();
    const int room = std::max(0, bar.Width() - 2);
    // A zero range or a value below the minimum gives no fill, and clamp caps values above the
    // maximum. For example, width 102 gives room 100; range 0..200 with value 50 gives a fill of
    // 25.
    const int fill = mx == mn || value < mn ? 0 : std::clamp(Round(room * double(value - mn) / (mx - mn)), 0, room);
    const TRect chunk(bar.Left + 1, bar.Top + 1, bar.Left + 1 + fill, bar.Bottom - 1);
    if (HighContrast) {
      C->Brush()->SetStyle(bsSolid);
      C->Brush()->SetColor(Fg);
      C->FrameRect(bar);
      if (fill > 0) FillWith(C, chunk, Fg);
    } else if (StyleServices(L)->Enabled()) {
      C->Changing();
      StyleServices(L)->DrawElement(C->Handle(), TCustomStyleServices::GetElementDetails(tpBar), bar);
      if (fill > 0) StyleServices(L)->DrawElement(C->Handle(), TCustomStyleServices::GetElementDetails(tpFill), chunk);
      C->Changed();
    } else {
      FillWith(C, bar, clWhite);
      C->Brush()->SetStyle(bsSolid);
      C->Brush()->SetColor(clBtnShadow);
      C->FrameRect(bar);
      if (fill > 0) FillWith(C, chunk, RGBColor(0, 128, 0));
    }
    C->Brush()->SetStyle(bsClear);
  }

  // The rectangle is stored on the button because DrawItemButton reads it back. W's trailing edge
  // stops 2 px short of the button.
  void ButtonPlace() {
    if (!Item->HasVisibleButton()) return;
    const TRect b = L->ItemButtonRect(Index);
    Item->Button()->ButtonRect = b;
    if (Rtl)
      W.Left = b.Right + 2;
    else
      W.Right = b.Left - 2;
  }

  void Detail() {
    if (!L->FShowItemDetails) return;
    UseFont(L->FDetailFont.get());
    // A custom detail colour applies only to enabled, unselected rows outside high contrast.
    // Otherwise a styled font on an unselected row is dimmed: Fg averaged with the average of Bg
    // and the font colour.
    if (!HighContrast && !Selected && RowEnabled && Item->FCustomDetailTextColor != clNone)
      C->Font()->SetColor(Item->FCustomDetailTextColor);
    else if (StyleFont && !Selected)
      C->Font()->SetColor(AverageColor(Fg, AverageColor(Bg, C->Font()->Color())));
    if (L->FDetailPosition == kalbdRight)
      RightDetail();
    else
      BottomDetail();
    RestoreFont();
  }

  // The margin is 5 px scaled, so 10 at a scale factor of 2. Wrapped detail is measured in at most
  // a third of W and centred vertically; unwrapped detail is one line. W's trailing edge then
  // moves to the detail's inner edge.
  void RightDetail() {
    const String& text = Item->FDetail;
    const int margin = Round(5 * SF());
    TRect d;
    if (L->FDetailWordWrap) {
      const TSize size = MeasureText(C, text, W.Width() / 3, DT_WORDBREAK | DT_NOPREFIX);
      const int top = W.Top + (W.Height() - size.cy) / 2;
      d = Rtl ? TRect(W.Left + margin, top, W.Left + margin + size.cx, top + size.cy)
              : TRect(W.Right - margin - size.cx, top, W.Right - margin, top + size.cy);
      DrawTextIn(C, text, d, BiDiTextFlags(DT_WORDBREAK | DT_RIGHT | DT_NOPREFIX, Rtl));
    } else {
      const int w = C->TextWidth(text) + margin;
      d = Rtl ? TRect(W.Left, W.Top, W.Left + w, W.Bottom) : TRect(W.Right - w, W.Top, W.Right, W.Bottom);
      DrawTextLine(C, text, d, true, Rtl);
    }
    if (Rtl)
      W.Left = d.Right;
    else
      W.Right = d.Left;
  }

  // When images are assigned, the detail starts past the image column and its spacing, in line
  // with the caption text. Its line plus 4 px is taken from W's bottom even when the detail is
  // empty.
  void BottomDetail() {
    TRect d = W;
    if (L->FImages != nullptr) (Rtl ? d.Right : d.Left) += (Rtl ? -1 : 1) * (L->FImages->Width() + L->FItemSpacing);
    d.Top = W.Bottom - C->TextHeight(L"Wq") - 4;
    if (!Item->FDetail.empty()) DrawTextIn(C, Item->FDetail, d, BiDiTextFlags(DT_SINGLELINE | DT_NOPREFIX | DT_LEFT, Rtl));
    W.Bottom = d.Top;
  }

  // Uses Active rather than Selected, so the glow is chosen for the current row in both glow
  // styles, disabled items included.
  bool GlowRow() const {
    const auto style = L->SelectionStyle();
    return Active && !HighContrast && L->SelectionGlow()->Enabled() &&
           (style == kaastGlow || style == kaastCustomImageWithGlow);
  }

  TkaGlowParams GlowParams() const {
    const TkaGlowEffect* g = L->SelectionGlow();
    TkaGlowParams p;
    p.Alpha = g->AlphaValue();
    // When the list neither shows a focus rectangle nor has focus, the glow fades by 60; for
    // example 200 becomes 140. Values of 60 or less stay as they are, so the byte never wraps.
    if (!L->ShowFocusRect() && !L->Focused() && p.Alpha > 60) p.Alpha = static_cast<uint8_t>(p.Alpha - 60);
    p.Intensive = g->Intensive();
    p.Size = g->GlowSize();
    p.Color = g->GetColor();
    p.Offset = g->Offset();
    return p;
  }

  // A row with a valid image draws image and caption together, with glow on the glowing row. The
  // glow bitmaps exist only for that call.
  void Caption() {
    const TButtonLayout layout = Rtl ? blGlyphRight : blGlyphLeft;
    if (HoldsImage(L->FImages, Item->FImageIndex)) {
      if (GlowRow()) {
        TGlowBuffers buffers;
        DrawImageAndTextLeftWithGlow(C, W, 0, true, SF(), true, Rtl, false, clNone, false, RowEnabled, L->FImages,
                                     Item->FImageIndex, Item->FCaption, layout, L->FItemSpacing, false, buffers.Text,
                                     buffers.Image, true, true, GlowParams());
      } else {
        DrawImageAndTextLeft(C, W, 0, true, SF(), true, Rtl, false, clNone, false, RowEnabled, L->FImages,
                             Item->FImageIndex, Item->FCaption, layout, L->FItemSpacing, false);
      }
      return;
    }
    // Rows without an image still skip the image column plus 5 when the list has images, so their
    // captions line up with rows that have one.
    if (L->FImages != nullptr) (Rtl ? W.Right : W.Left) += (Rtl ? -1 : 1) * (L->FImages->Width() + 5);
    const TSize size = MeasureText(C, Item->FCaption, W.Width(), DT_WORDBREAK | DT_NOPREFIX);
    // The caption is measured word-wrapped in W's width and centred vertically; a caption taller
    // than W starts at W's top instead of above it.
    const int top = std::max(W.Top, W.Top + (W.Height() - size.cy) / 2);
    const TRect t(W.Left, top, W.Right - 2, top + size.cy);
    if (GlowRow()) {
      const TkaGlowParams p = GlowParams();
      DrawTextWithGlow(C, t, Item->FCaption, true, Rtl, p.Alpha, p.Intensive, p.Size, p.Color, p.Offset, DT_WORDBREAK);
    } else {
      DrawTextIn(C, Item->FCaption, t, BiDiTextFlags(DT_WORDBREAK | DT_NOPREFIX, Rtl));
    }
  }

  // A one-pixel line on the row's bottom edge.
  void Line(int Left, int Right, TColor Color) { FillWith(C, TRect(Left, Row.Bottom - 1, Right, Row.Bottom), Color); }

  // Plain lists draw a line only with ShowLines. In a styled client the colour is the average of
  // the window colour with the window/text average, about three parts window to one part text.
  void Lines() {
    if (L->FStyle == kaalbsPlain) {
      if (!L->FShowLines) return;
      TColor c = HighContrast ? Normal : L->FLineColor;
      if (Custom && L->StyleElements().Contains(seClient)) {
        const TColor w = GetStyleSystemColor(clWindow, L);
        c = AverageColor(AverageColor(w, GetStyleSystemColor(clWindowText, L)), w);
      }
      Line(Row.Left, Row.Right, c);
      return;
    }
    // In group styles, the last row and a row above a header get a full-width line in the average
    // of Bg and Normal, even without ShowLines. Other rows get a lighter line, indented 10 (25
    // with check boxes) from the leading side, and none when colour-selected.
    const size_t next = L->RowPosition(Index) + 1;
    const bool last = next >= L->FRows.size();
    const bool aboveHeader = !last && L->FItems->Items(L->FRows[next])->FHeader;
    TColor c = AverageColor(Bg, Normal);
    if (!last && !aboveHeader) c = AverageColor(c, Bg);
    if (HighContrast) c = Normal;
    if (last || aboveHeader) {
      Line(Row.Left, Row.Right, c);
    } else if (L->FShowLines && !(Selected && L->SelectionStyle() == kaastColor)) {
      const int in = L->FShowCheckBoxes ? 25 : 10;
      Line(Rtl ? Row.Left : Row.Left + in, Rtl ? Row.Right - in : Row.Right, c);
    }
  }

  // The frame is drawn at most once per paint, because DrawContent clears FFocusFrameExist. It
  // goes on the current item, or on the first visible row when nothing is selected; a header there
  // gives -1, so no frame.
  void FocusFrame() {
    if (L->FFocusFrameExist || !L->Focused()) return;
    const bool mine = L->FItemIndex == -1 ? Index == L->FFirstViewRow : Index == L->FItemIndex;
    if (!mine) return;
    L->FFocusFrameExist = true;
    TRect r = Row;
    if (L->FShowLines) r.Bottom -= 1;
    // Under system themes with the styled selection (except XP) the frame moves 1 px in so it sits
    // inside the themed selection.
    if (StyleServices(L)->Enabled() && !Custom && L->SelectionStyle() == kaastStyled && !IsWindowsXP())
      r.Inflate(-1, -1);
    if (HighContrast) {
      // A dotted line is too faint to find: two pixels that stand out from the row.
      const TColor mark = HighContrastColor(kahcFocus, Selected ? kasPressed : kasNormal);
      // In high contrast the two-pixel frame is drawn even when ShowFocusRect is off.
      Frame3D(C, r, mark, mark, 2);
      return;
    }
    if (!L->ShowFocusRect()) return;
    C->Font()->SetColor(Fg);
    DrawFocusRectangle(C, r, SF());
  }
};

// ---- The list box's drawing steps -----------------------------------------------------------

void TkaAdvancedListBox::Paint() {
  // The canvas's clip box is the part being repainted; without a handle, or on ERROR, the whole
  // client area is used.
  TRect clip(0, 0, Width(), Height());
  RECT box;
  if (Canvas()->HandleAllocated() && ::GetClipBox(Canvas()->Handle(), &box) != ERROR) clip = TRect(box);
  FPaintClip = clip;
  // The destructor resets FPaintClip to the whole client area once the inherited Paint ends, even
  // by an exception. Drawing outside Paint then covers every row.
  struct TReset {
    TkaAdvancedListBox* Self;
    ~TReset() { Self->FPaintClip = TRect(0, 0, Self->Width(), Self->Height()); }
  } reset{this};
  inherited::Paint();
}

// Clears the focus-frame flag, lays out the rows, then draws only the rows that meet the items
// rectangle inside the paint clip.
void TkaAdvancedListBox::DrawContent(TCanvas* ACanvas) {
  FFocusFrameExist = false;
  if (FDestroying || FItems->Count() == 0) return;
  CalcItemRects();
  if (FPaintClip.IsEmpty()) FPaintClip = TRect(0, 0, Width(), Height());
  const TRect area = IntersectRect(FItemsRect, FPaintClip);
  if (area.IsEmpty() || FRows.empty()) return;
  const size_t first = RowAtOffset(FScrollOffset);
  FFirstViewRow = first < FRows.size() ? FRows[first] : -1;
  // A header at the top of the view cannot take the focus frame, so FFirstViewRow becomes -1.
  if (FFirstViewRow >= 0 && FItems->Items(FFirstViewRow)->FHeader) FFirstViewRow = -1;
  // Clipping to FItemsRect keeps partly scrolled rows off the border and outside the items
  // rectangle.
  TClipScope clip(ACanvas->Handle(), FItemsRect);
  // The clipped area is turned into content offsets. For example, with the items top 2, scroll 300
  // and area top 52, from is 350; drawing starts at the row there and stops at the first row whose
  // layout top reaches to.
  const int from = area.Top - FItemsRect.Top + FScrollOffset;
  const int to = area.Bottom - FItemsRect.Top + FScrollOffset;
  for (size_t p = RowAtOffset(from); p < FRows.size(); ++p) {
    const int row = FRows[p];
    const TkaAdvancedListItem* item = FItems->Items(row);
    if (item->FLayoutTop >= to) break;
    if (item->FHeader)
      DrawHeaderItem(ACanvas, row);
    else
      DrawItem(ACanvas, row);
  }
}

// The column is the picture width plus 5, or the system check size plus 7, but never under 20; for
// example a 13 px check gives 20.
int TkaAdvancedListBox::CheckColumnWidth(TCanvas* ACanvas) {
  int m = HasCustomImage(FCheckImages[0]) ? CustomImages()->GetWidth(FCheckImages[0], ScaleFactor()) + 5
                                          : CheckBoxSize(ACanvas, this, ScaleFactor()) + 7;
  return std::max(m, 20);
}

// Background and Selection come first because they set Bg and Fg, and PrepareText sets W. The
// built-in steps run in this order because each trims W for the next. The button, lines and focus
// frame follow on both paths.
void TkaAdvancedListBox::DrawItem(TCanvas* ACanvas, int Index) {
  TkaListRowPainter p(this, ACanvas, Index);
  TClipScope clip(ACanvas->Handle(), p.Row);
  p.Background();
  p.Selection();
  p.PrepareText();
  if (OnDrawItem) {
    // An owner-draw handler skips ButtonPlace, so the button rectangle is stored here for
    // DrawItemButton.
    FItems->Items(Index)->Button()->ButtonRect = ItemButtonRect(Index);
    TkaDrawAdvancedListItemEvent handler = OnDrawItem;
    handler(ACanvas, Index, p.Row);
  } else {
    p.CheckBox();
    p.Title();
    p.ProgressBar();
    p.ButtonPlace();
    p.Detail();
    p.Caption();
  }
  DrawItemButton(ACanvas, Index, p.Fg, p.Disabled);
  p.Lines();
  p.FocusFrame();
}

// Returns early when there is no visible button or its rectangle is empty. The button counts as
// disabled if it, its item or the list is disabled. It is pressed only while down with the mouse
// in it, and hot while the mouse is in it.
void TkaAdvancedListBox::DrawItemButton(TCanvas* ACanvas, int Index, TColor RowColor, TColor DisabledColor) {
  TkaAdvancedListItem* item = FItems->Items(Index);
  if (!item->HasVisibleButton()) return;
  TkaListBoxButton* b = item->Button();
  const TRect r = b->ButtonRect;
  if (r.IsEmpty()) return;
  const bool disabled = !b->Enabled() || !item->FEnabled || !Enabled();
  const TkasCtrlState state = disabled                ? kasDisabled
                              : b->Down && b->MouseIn ? kasPressed
                              : b->MouseIn            ? kasHot
                                                      : kasNormal;
  ACanvas->SetFont(FButtonFont.get());
  TColor color = FButtonFont->Color();
  // In high contrast transparent buttons take the row's colour with no face. The others get a face
  // fill, a one-pixel frame and the text colour of their state.
  if (FHighContrast) {
    color = RowColor;
    if (b->StyleKind() != kalbsTransparent) {
      FillWith(ACanvas, r, HighContrastColor(kahcFace, state));
      TRect f = r;
      const TColor frame = HighContrastColor(kahcFrame, state);
      Frame3D(ACanvas, f, frame, frame, 1);
      color = HighContrastColor(kahcText, state);
    }
  } else switch (b->StyleKind()) {
    case kalbsPushButton:
      DrawPushButtonElement(ACanvas, r, state, this, ScaleFactor(), false);
      color = GetButtonTextColor(state, this);
      break;
    case kalbsTransparent:
      if (IsCustomStyleActive(this) && StyleElements().Contains(seFont)) color = RowColor;
      break;
    case kalbsCustomImage: {
      // Maps the state's ordinal to one of four FButtonImageIndex slots, with ordinals 0 and 3
      // sharing slot 0. A missing slot falls back to slot 0, and nothing is drawn when slot 0 is
      // missing too.
      static const int column[5] = {0, 1, 2, 0, 3};
      int index = FButtonImageIndex[column[state]];
      if (!HasCustomImage(index)) index = FButtonImageIndex[0];
      if (HasCustomImage(index)) CustomImages()->Draw(ACanvas, r, index, 1.0);
      color = GetStyleSystemColor(FButtonFont->Color(), this);
      break;
    }
  }
  // A disabled button outside high contrast takes the row's disabled text colour.
  ACanvas->Font()->SetColor(disabled && !FHighContrast ? DisabledColor : color);
  ACanvas->Brush()->SetStyle(bsClear);
  const bool rtl = UseRightToLeftAlignment();
  // The pressed or hot picture replaces the normal one only in that state and only when the list
  // holds it. Picture and caption are drawn 2 px inside the button with a gap of 4.
  if (HoldsImage(FButtonImages, b->ImageIndex())) {
    int image = b->ImageIndex();
    if (state == kasPressed && HoldsImage(FButtonImages, b->ImagePressedIndex()))
      image = b->ImagePressedIndex();
    else if (state == kasHot && HoldsImage(FButtonImages, b->ImageHotIndex()))
      image = b->ImageHotIndex();
    TRect inner = r;
    inner.Inflate(-2, -2);
    DrawImageAndText(ACanvas, inner, -1, false, ScaleFactor(), true, rtl, false, clNone, false, !disabled,
                     FButtonImages, image, b->Caption(), rtl ? blGlyphRight : blGlyphLeft, 4);
  } else {
    // Without a picture the caption is centred on one line across the whole button.
    DrawTextIn(ACanvas, b->Caption(), r, BiDiTextFlags(DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, rtl));
  }
}

// The header is clipped to its own row. Its text is measured with the header font, using "Wq" for
// an empty caption so the height is never zero. The text area is 5 px in from both sides.
void TkaAdvancedListBox::DrawHeaderItem(TCanvas* ACanvas, int Index) {
  const TkaAdvancedListItem* item = FItems->Items(Index);
  const TRect r = RowRectOf(item);
  TClipScope clip(ACanvas->Handle(), r);
  const bool custom = IsCustomStyleActive(this), styled = custom && FHeaderUseStyleColor;
  const TColor styledColor = AverageColor(GetCheckBoxTextColor(kasNormal, this), GetStyleSystemColor(clBtnFace, this));
  ACanvas->SetFont(FHeaderFont.get());
  ACanvas->Brush()->SetStyle(bsClear);
  const int h = ACanvas->TextHeight(item->FCaption.empty() ? String(L"Wq") : item->FCaption);
  TRect text(r.Left + 5, r.Top, r.Right - 5, r.Bottom);
  if (FHighContrast) {
    DrawHighContrastHeader(ACanvas, r, text, item->FCaption, Enabled(), UseRightToLeftAlignment());
    return;
  }
  // The header picture goes down first, and each style branch below draws over it.
  const bool imageLook = FHeaderStyle == kaahsCustomImage && HasCustomImage(FCustomHeaderImageIndex);
  if (imageLook) CustomImages()->Draw(ACanvas, r, FCustomHeaderImageIndex, ScaleFactor());
  // Group styles draw a one-pixel rule in the average of background and text, and raise the
  // caption to h+15 above the bottom. The bottom-line style draws a 2 px rule 2 px in from each
  // side, with the caption 6 px above the bottom.
  if (FStyle != kaalbsPlain) {
    const TColor bg = custom && StyleElements().Contains(seClient) ? GetEditColor(false, this) : FGroupBackgroundColor;
    TColor t = Font()->Color();
    if (custom && StyleElements().Contains(seFont))
      t = BackgroundStyle() != kabgsColor ? GetCheckBoxTextColor(kasNormal, this) : GetEditTextColor(kasNormal, this);
    FillWith(ACanvas, TRect(r.Left, r.Bottom - 1, r.Right, r.Bottom), AverageColor(bg, t));
    if (styled) ACanvas->Font()->SetColor(styledColor);
    text.Top = r.Bottom - h - 15;
  } else if (FHeaderStyle == kaahsCustomImage) {
    if (styled) ACanvas->Font()->SetColor(GetStyleSystemColor(FHeaderFont->Color(), this));
  } else if (FHeaderStyle == kaahsBottomLine) {
    const TColor pen = styled ? styledColor : AverageColor(clWindowText, clBtnFace);
    if (styled) ACanvas->Font()->SetColor(pen);
    FillWith(ACanvas, TRect(r.Left + 2, r.Bottom - 2, r.Right - 2, r.Bottom), pen);
    text.Top = r.Bottom - h - 6;
  } else {
    // Any other header style falls to the themed header section, with the style's header text
    // colour when styled.
    DrawHeaderSectionElement(ACanvas, r, kasNormal, this);
    if (styled) ACanvas->Font()->SetColor(GetHeaderTextColor(kasNormal, this));
  }
  DrawTextLine(ACanvas, item->FCaption, text, true, UseRightToLeftAlignment());
}
