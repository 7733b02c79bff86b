/*
 * Draws a container panel in one of several style kinds: plain, toolbar, header, form background,
 * transparent, empty, edit frame or tab-sheet face. On top it can show border lines, wallpapers
 * and custom images from image collections, and a caption that may glow. Setters store a value and
 * call Changed, which repaints and, when the kind or images change, also runs UpdateControls for
 * the children. DrawControl chooses among a solid wallpaper alone, the high-contrast background
 * and the styled background with images, then runs the content hook, OnPanelPaint and the caption.
 * AdjustClientRect reserves the border's width so children stay inside the lines DrawBorder draws,
 * and the mouse handlers drive a TkaFormDragger.
 */
#include "lib/kaControls/kaPanel.h"

#include <utility>

#include "framework/Themes.h"
#include "framework/TypeInfo.h"
#include "lib/kaDrawUtils/Colors.h"
#include "lib/kaDrawUtils/Composition.h"
#include "lib/kaImageCollection/kaImageCollection.h"

namespace {

// The brush stays solid afterwards, so text drawn next needs bsClear set again, as DrawCaption
// does.
void FillRectWith(TCanvas* ACanvas, const TRect& ARect, TColor Color) {
  ACanvas->Brush()->SetStyle(bsSolid);
  ACanvas->Brush()->SetColor(Color);
  ACanvas->FillRect(ARect);
}

// With DT_CALCRECT the measured rectangle is written back into ARect; otherwise the text is drawn
// in it.
void DrawTextIn(TCanvas* ACanvas, const String& Text, TRect& ARect, UINT Flags) {
  ::DrawTextW(ACanvas->Handle(), Text.c_str(), static_cast<int>(Text.size()), ARect.AsRECT(), Flags);
}

// Any alignment other than right or center falls back to DT_LEFT.
UINT AlignmentFlag(TAlignment Alignment) {
  switch (Alignment) {
    case taRightJustify: return DT_RIGHT;
    case taCenter: return DT_CENTER;
    default: return DT_LEFT;
  }
}

}  // namespace

// ---- Construction ---------------------------------------------------------------------------

TkaPanel::TkaPanel(TComponent* AOwner) : TkaCustomControl(AOwner), FCaptionGlowEffect(new TkaGlowEffect(this)) {
  FControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csOpaque,
                                csDoubleClicks,    csReplicatable, csPannable,    csGestures};
  // Opaque by default; only the transparent kind turns the transparent background on, through
  // SetStyleKind.
  FTransparentBackground = false;
  FFluentUIOpaque = false;
  FColor = clBtnFace;
  FCaptionGlowEffect->SetColor(clBtnShadow);
  // The cached glow is always invalidated, but a repaint is only asked for while the caption is
  // shown and not during loading.
  FCaptionGlowEffect->OnChange = [this](TObject*) {
    FUpdateGlowBuffer = true;
    if (FShowCaption && !ComponentState().Contains(csLoading)) RePaintControl();
  };
}

TkaPanel::~TkaPanel() {
  FreeAndNil(FGlowBuffer);
  FCaptionGlowEffect->Free();
}

void TkaPanel::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  // The panel repaints itself on resize (WM_SIZE); a class redraw would only add a flash.
  Params.WindowClass.style &= ~(CS_VREDRAW | CS_HREDRAW);
}

// ---- Properties -----------------------------------------------------------------------------

void TkaPanel::Changed(bool AUpdateControls) {
  // Before the window exists there is nothing to repaint; the first paint uses the current values.
  if (!HandleAllocated()) return;
  RePaintControl();
  // Setters that change what lies behind the children (kind, wallpapers, images, indexes) pass
  // true here.
  if (AUpdateControls) UpdateControls();
}

void TkaPanel::SetStyleKind(TkaPanelStyleKind Value) {
  if (FStyleKind == Value) return;
  // The old kind is kept to tell leaving transparency from entering it.
  const TkaPanelStyleKind old = FStyleKind;
  FStyleKind = Value;
  if (old == kapsTransparent) {
    SetTransparentBackground(false);
    CaptureParentBackground();  // drops the cached background
  } else if (Value == kapsTransparent) {
    SetTransparentBackground(true);
    if (HandleAllocated()) CaptureParentBackground();  // else the first paint captures
  }
  // The kind decides the client area too (the edit frame), so the children move with it.
  Realign();
  Changed(true);
}

void TkaPanel::SetBorderStyle(TkaPanelBorderStyle Value) {
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  // Border widths feed AdjustClientRect, so children are realigned after the repaint.
  Changed(false);
  Realign();
}

void TkaPanel::SetLightBorderColor(TColor Value) { SetAndRepaint(FLightBorderColor, Value); }

void TkaPanel::SetShadowBorderColor(TColor Value) { SetAndRepaint(FShadowBorderColor, Value); }

void TkaPanel::SetShowCaption(bool Value) { SetAndRepaint(FShowCaption, Value); }

void TkaPanel::SetAlignment(TAlignment Value) { SetAndRepaint(FAlignment, Value); }

void TkaPanel::SetWordWrap(bool Value) { SetAndRepaint(FWordWrap, Value); }

void TkaPanel::SetWallpapers(TkaCustomImageCollection* Value) {
  // ReplaceReference reports whether the reference changed; an unchanged collection repaints
  // nothing.
  if (ReplaceReference(FWallpapers, Value)) Changed(true);
}

void TkaPanel::SetWallpaperIndex(int Value) {
  // Any index is accepted; DrawImage skips one the collection does not have.
  if (FWallpaperIndex == Value) return;
  FWallpaperIndex = Value;
  Changed(true);
}

void TkaPanel::SetCustomImages(TkaCustomImageCollection* Value) {
  if (ReplaceReference(FCustomImages, Value)) Changed(true);
}

void TkaPanel::SetCustomImageIndex(int Value) {
  if (FCustomImageIndex == Value) return;
  FCustomImageIndex = Value;
  Changed(true);
}

void TkaPanel::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  // Two separate checks, not else-if, because one collection may serve as both wallpapers and
  // custom images.
  if (AComponent == FWallpapers) FWallpapers = nullptr;
  if (AComponent == FCustomImages) FCustomImages = nullptr;
}

// ---- Client area ----------------------------------------------------------------------------

void TkaPanel::AdjustClientRect(TRect& Rect) {
  inherited::AdjustClientRect(Rect);
  if (FStyleKind == kapsEdit) {
    // The edit frame takes 2 pixels on each side whatever the border style: a 100x50 panel gets
    // client (2,2,98,48).
    Rect.Inflate(-2, -2);
    return;
  }
  // Only these kinds reserve room for the border lines.
  if (FStyleKind != kapsPanel && FStyleKind != kapsFormBackground && FStyleKind != kapsTransparent) return;
  switch (FBorderStyle) {
    case kapbsFlat: case kapbsRaised: case kapbsLowered: Rect.Inflate(-1, -1); break;
    case kapbsLoweredBevel: case kapbsRaisedBevel: Rect.Inflate(-2, -2); break;
    case kapbsTopBevel: Rect.Top += 2; break;
    case kapbsBottomBevel: Rect.Bottom -= 2; break;
    case kapbsTopLightLine: case kapbsTopShadowLine: Rect.Top += 1; break;
    case kapbsBottomLightLine: case kapbsBottomShadowLine: Rect.Bottom -= 1; break;
    case kapbsLeftBevel: Rect.Left += 2; break;
    case kapbsRightBevel: Rect.Right -= 2; break;
    case kapbsLeftLightLine: case kapbsLeftShadowLine: Rect.Left += 1; break;
    case kapbsRightLightLine: case kapbsRightShadowLine: Rect.Right -= 1; break;
    default: break;
  }
}

// ---- Drawing --------------------------------------------------------------------------------

void TkaPanel::Paint() {
  // An empty panel allowed to be empty skips painting entirely, the inherited painting included.
  if (FStyleKind == kapsEmpty && FCanBeEmpty) return;
  inherited::Paint();
}

void TkaPanel::DrawBorder(TCanvas* ACanvas) {
  if (FBorderStyle == kapbsNone) return;
  TColor l = FLightBorderColor, s = FShadowBorderColor;
  // Every border style keeps its lines; high contrast draws them in the text colour.
  if (FHighContrast) {
    l = s = HighContrastColor(kahcText, kasNormal);
  } else if (StyleElements().Contains(seBorder) && IsCustomStyleActive(this)) {
    l = GetStyleSystemColor(l, this);
    s = GetStyleSystemColor(s, this);
  }
  TRect r(0, 0, Width(), Height());
  // Example: a height of 50 gives cy 25, so the horizontal centre bevel draws rows 24 and 25.
  const int cx = r.Left + r.Width() / 2, cy = r.Top + r.Height() / 2;
  TPen* pen = ACanvas->Pen();
  pen->SetStyle(psSolid);
  pen->SetWidth(1);
  // LineTo stops before its end point, so lines cover r.Left to r.Right - 1.
  auto hline = [&](TColor Color, int Y) {
    pen->SetColor(Color);
    ACanvas->MoveTo(r.Left, Y);
    ACanvas->LineTo(r.Right, Y);
  };
  auto vline = [&](TColor Color, int X) {
    pen->SetColor(Color);
    ACanvas->MoveTo(X, r.Top);
    ACanvas->LineTo(X, r.Bottom);
  };
  switch (FBorderStyle) {
    // Flat passes the shadow colour for both sides; Raised and Lowered swap the two colours, and
    // the bevels draw both orders one after the other.
    case kapbsFlat: Frame3D(ACanvas, r, s, s, 1); break;
    case kapbsRaised: Frame3D(ACanvas, r, l, s, 1); break;
    case kapbsLowered: Frame3D(ACanvas, r, s, l, 1); break;
    case kapbsLoweredBevel:
      Frame3D(ACanvas, r, s, l, 1);
      Frame3D(ACanvas, r, l, s, 1);
      break;
    case kapbsRaisedBevel:
      Frame3D(ACanvas, r, l, s, 1);
      Frame3D(ACanvas, r, s, l, 1);
      break;
    case kapbsTopBevel: hline(s, r.Top); hline(l, r.Top + 1); break;
    // Bottom and Right are exclusive, so their lines sit at Bottom - 1 and Right - 1, and their
    // bevels use the two rows or columns before them.
    case kapbsBottomBevel: hline(s, r.Bottom - 2); hline(l, r.Bottom - 1); break;
    case kapbsTopLightLine: hline(l, r.Top); break;
    case kapbsBottomLightLine: hline(l, r.Bottom - 1); break;
    case kapbsTopShadowLine: hline(s, r.Top); break;
    case kapbsBottomShadowLine: hline(s, r.Bottom - 1); break;
    case kapbsLeftBevel: vline(s, r.Left); vline(l, r.Left + 1); break;
    case kapbsRightBevel: vline(s, r.Right - 2); vline(l, r.Right - 1); break;
    case kapbsLeftLightLine: vline(l, r.Left); break;
    case kapbsRightLightLine: vline(l, r.Right - 1); break;
    case kapbsLeftShadowLine: vline(s, r.Left); break;
    case kapbsRightShadowLine: vline(s, r.Right - 1); break;
    case kapbsHorzCenterBevel: hline(s, cy - 1); hline(l, cy); break;
    case kapbsVertCenterBevel: vline(s, cx - 1); vline(l, cx); break;
    default: break;
  }
}

void TkaPanel::DrawEditBackground(TCanvas* ACanvas, TRect ARect) {
  // The face colour is filled first, then the frame goes over it.
  FillRectWith(ACanvas, ARect, GetStyleSystemColor(clBtnFace, this));
  TCustomStyleServices* styles = StyleServices(this);
  // With styles enabled the style's edit border element is drawn; otherwise two classic frames.
  if (styles->Enabled()) {
    styles->DrawElement(ACanvas->Handle(), TCustomStyleServices::GetElementDetails(teEditBorderNoScrollNormal), ARect);
  } else {
    TRect frame = ARect;
    Frame3D(ACanvas, frame, clBtnShadow, clBtnHighlight, 1);
    Frame3D(ACanvas, frame, cl3DDkShadow, cl3DLight, 1);
  }
  // ARect is a copy; the 2-pixel inset matches AdjustClientRect's edit inset and takes the edit
  // colour.
  ARect.Inflate(-2, -2);
  FillRectWith(ACanvas, ARect, GetEditColor(false, this));
}

void TkaPanel::DrawStyleBackground(TCanvas* ACanvas, const TRect& ARect) {
  TCustomStyleServices* styles = StyleServices(this);
  const bool custom = IsCustomStyleActive(this);
  // The client is styled only when a custom style is active and the control lets it style the
  // client.
  const bool styledClient = custom && StyleElements().Contains(seClient);
  switch (FStyleKind) {
    case kapsPanel:
      // The panel colour goes through the style only for a styled client.
      FillRectWith(ACanvas, ARect, styledClient ? GetStyleSystemColor(Color(), this) : Color());
      DrawBorder(ACanvas);
      break;
    case kapsToolBar:
      // Under a custom style the face colour is filled before the toolbar element.
      if (custom) FillRectWith(ACanvas, ARect, GetStyleSystemColor(clBtnFace, this));
      if (styles->Enabled())
        styles->DrawElement(ACanvas->Handle(), TCustomStyleServices::GetElementDetails(teToolBar), ARect);
      else
        FillRectWith(ACanvas, ARect, clBtnFace);
      DrawBorder(ACanvas);
      break;
    case kapsHeader:
      if (custom) FillRectWith(ACanvas, ARect, GetStyleSystemColor(clBtnFace, this));
      DrawHeaderSectionElement(ACanvas, ARect, kasNormal, this);
      DrawBorder(ACanvas);
      break;
    case kapsFormBackground:
      // A custom style draws its window element; otherwise a plain face fill.
      if (custom)
        styles->DrawElement(ACanvas->Handle(), TCustomStyleServices::GetElementDetails(teWindow), ARect);
      else
        FillRectWith(ACanvas, ARect, clBtnFace);
      DrawBorder(ACanvas);
      break;
    // Only the border is drawn, over the captured parent background.
    case kapsTransparent: DrawBorder(ACanvas); break;
    case kapsEmpty: break;
    case kapsEdit:
      // Popup mode uses a flat window fill with the panel's border; otherwise the full edit frame
      // replaces the border.
      if (FPopupMode) {
        FillRectWith(ACanvas, ARect, styledClient ? GetStyleSystemColor(clWindow, this) : clWindow);
        DrawBorder(ACanvas);
      } else {
        DrawEditBackground(ACanvas, ARect);
      }
      break;
    case kapsTabSheet: {
      // The pane's edges fall outside the panel: only its face shows.
      TRect pane = ARect;
      // Example: a 100x50 panel draws the pane at (-4,-4,104,54), so only its face lands inside.
      pane.Inflate(4, 4);
      styles->DrawElement(ACanvas->Handle(), TCustomStyleServices::GetElementDetails(ttPane), pane);
      break;
    }
  }
}

void TkaPanel::DrawHighContrastBackground(TCanvas* ACanvas, const TRect& ARect) {
  // The empty kind draws nothing, not even its border.
  if (FStyleKind == kapsEmpty) return;
  const bool edit = FStyleKind == kapsEdit;
  // Transparent keeps the captured background; edit uses the window colours, the other kinds the
  // face colour.
  if (FStyleKind != kapsTransparent)
    FillRectWith(ACanvas, ARect, HighContrastColor(edit ? kahcWindow : kahcFace, kasNormal));
  // A non-popup edit gets a one-pixel frame in window text colour instead of the panel border.
  if (edit && !FPopupMode) {
    TRect frame = ARect;
    const TColor ink = HighContrastColor(kahcWindowText, kasNormal);
    Frame3D(ACanvas, frame, ink, ink, 1);
    return;
  }
  // The tab sheet draws no border in high contrast.
  if (FStyleKind != kapsTabSheet) DrawBorder(ACanvas);
}

bool TkaPanel::DrawImage(TCanvas* ACanvas, TkaCustomImageCollection* Images, int Index, const TRect& ARect) {
  // False for a missing collection or an index it cannot draw, so the caller then skips the border
  // redraw.
  if (Images == nullptr || !Images->IsIndexAvailable(Index)) return false;
  Images->Draw(ACanvas, ARect, Index, ScaleFactor());
  return true;
}

void TkaPanel::DrawControl(TCanvas* ACanvas, TkasCtrlState ACtrlState) {
  FHighContrast = IsHighContrastOn();
  const TRect r(0, 0, Width(), Height());
  // High contrast shows no pictures: the background, content and caption show instead.
  if (!FHighContrast && FWallpapers != nullptr && FWallpapers->IsSolidDrawing(FWallpaperIndex)) {
    // A solid wallpaper is the whole face: no background, content or caption under it.
    FWallpapers->Draw(ACanvas, r, FWallpaperIndex, ScaleFactor());
    // The custom image and the border still go over the solid wallpaper.
    DrawImage(ACanvas, FCustomImages, FCustomImageIndex, r);
    DrawBorder(ACanvas);
    return;
  }
  if (FHighContrast) {
    DrawHighContrastBackground(ACanvas, r);
  } else {
    DrawStyleBackground(ACanvas, r);
    // Header and edit kinds keep the border drawn by DrawStyleBackground under the images; the
    // other kinds redraw it over each image drawn.
    const bool borderOverImages = FStyleKind != kapsHeader && FStyleKind != kapsEdit;
    const std::pair<TkaCustomImageCollection*, int> images[] = {{FWallpapers, FWallpaperIndex},
                                                                {FCustomImages, FCustomImageIndex}};
    // Wallpaper first, custom image over it.
    for (const auto& [collection, index] : images)
      if (DrawImage(ACanvas, collection, index, r) && borderOverImages) DrawBorder(ACanvas);
  }

  TRect content = r;
  // Example: a 100x50 panel with a border gives content (2,2,98,48).
  if (FBorderStyle != kapbsNone) content.Inflate(-2, -2);
  bool handled = false;
  // DrawPanelContent can set handled to keep the caption from being drawn.
  DrawPanelContent(ACanvas, content, handled, ACtrlState);
  // OnPanelPaint runs even when the content reported handled.
  if (OnPanelPaint) OnPanelPaint(this, ACanvas, content);
  if (!FShowCaption || handled || GetCaptionText().empty()) return;
  TRect captionRect = r;
  // The caption sits 3 pixels inside the panel on every side.
  captionRect.Inflate(-3, -3);
  DrawCaption(ACanvas, captionRect);
}

TColor TkaPanel::GetCaptionColor() {
  // Without a custom style that styles fonts, the Font colour is used as it is.
  if (!StyleElements().Contains(seFont) || !IsCustomStyleActive(this)) return Font()->Color();
  switch (FStyleKind) {
    case kapsHeader: return GetHeaderTextColor(kasNormal, this);
    case kapsEdit: return GetEditTextColor(kasNormal, this);
    // Other kinds take the check box text colour for the current control state.
    default: return GetCheckBoxTextColor(GetCtrlState(), this);
  }
}

bool TkaPanel::NeedGlowRebuild(TCanvas* ACanvas, const TRect& ATextRect) {
  TFont* font = ACanvas->Font();
  TGlowKey key;
  key.Caption = GetCaptionText();
  key.GlowColor = FCaptionGlowEffect->GetColor();
  key.FontName = font->Name();
  key.FontSize = font->Size();
  key.FontStyle = font->Style();
  key.WordWrap = FWordWrap;
  // A wrapped caption's rectangle follows the panel's width; the glow is made for one size.
  key.TextWidth = ATextRect.Width();
  key.TextHeight = ATextRect.Height();
  const bool rebuild = FUpdateGlowBuffer || !(key == FGlowKey);
  FGlowKey = std::move(key);
  FUpdateGlowBuffer = false;
  return rebuild;
}

void TkaPanel::DrawCaption(TCanvas* ACanvas, TRect ARect) {
  const String text = GetCaptionText();
  ACanvas->SetFont(Font());
  if (FHighContrast) {
    // A disabled panel uses the disabled high-contrast text colour.
    const TkasCtrlState s = Enabled() ? kasNormal : kasDisabled;
    ACanvas->Font()->SetColor(FStyleKind == kapsEdit ? HighContrastColor(kahcWindowText, s)
                                                     : HighContrastColor(kahcText, s));
  } else {
    ACanvas->Font()->SetColor(GetCaptionColor());
  }
  ACanvas->Brush()->SetStyle(bsClear);
  // High contrast takes this plain path even with the glow on.
  if (!FCaptionGlowEffect->Enabled() || FHighContrast) {
    TRect t = ARect;
    // DT_VCENTER works only with DT_SINGLELINE, so wrapped text is centred by hand: with ARect 44
    // high and text 32 high, the top moves down 6.
    if (FWordWrap) {
      TRect m(0, 0, t.Width(), t.Height());
      DrawTextIn(ACanvas, text, m, DT_NOPREFIX | DT_CALCRECT | DT_WORDBREAK);
      t.Top = ARect.Top + (ARect.Height() - m.Height()) / 2;
    }
    const UINT lines = FWordWrap ? DT_WORDBREAK : DT_SINGLELINE;
    DrawTextIn(ACanvas, text, t, AlignmentFlag(FAlignment) | DT_NOPREFIX | DT_VCENTER | lines);
    return;
  }
  // The glow box is the measured text plus glow size and offset in each direction.
  const int g = FCaptionGlowEffect->GlowSize(), o = FCaptionGlowEffect->Offset();
  TRect m;
  if (FWordWrap) {
    // Wrapped glowing text starts one glow size lower so the halo is not cut at the top.
    ARect.Top += g;
    m = TRect(0, 0, ARect.Width(), ARect.Height());
    DrawTextIn(ACanvas, text, m, DT_NOPREFIX | DT_CALCRECT | DT_WORDBREAK);
  } else {
    DrawTextIn(ACanvas, text, m, DT_NOPREFIX | DT_CALCRECT);
  }
  // Example: text 60x16 with glow 5 and offset 2 gives a 67x23 box.
  const int mw = m.Width() + g + o, mh = m.Height() + g + o;
  TRect t;
  // Example in ARect (3,3,197,47): top 3 + 22 - 11 = 14; centred left 3 + 97 - 33 = 67, so t is
  // (67,14,134,37).
  t.Top = ARect.Top + ARect.Height() / 2 - mh / 2;
  switch (FAlignment) {
    case taLeftJustify: t.Left = ARect.Left; break;
    case taRightJustify: t.Left = ARect.Right - mw; break;
    default: t.Left = ARect.Left + ARect.Width() / 2 - mw / 2; break;
  }
  t.Right = t.Left + mw;
  t.Bottom = t.Top + mh;
  // The box is sized to the text, so centring inside it keeps the chosen alignment of the box.
  const UINT flags = DT_NOPREFIX | DT_VCENTER | DT_CENTER | (FWordWrap ? DT_WORDBREAK : DT_SINGLELINE);
  // The caption never shows accelerators, and these flags carry no right-to-left adjustment, so
  // both are passed to the glow drawing here.
  DrawTextWithGlowBuffer(FGlowBuffer, NeedGlowRebuild(ACanvas, t), ACanvas, true, BiDiMode() == bdRightToLeft,
                         FCaptionGlowEffect->GetAlphaValue(), FCaptionGlowEffect->Intensive(), g,
                         FCaptionGlowEffect->GetColor(), o, flags, text, t);
}

// ---- Messages and mouse ---------------------------------------------------------------------

void TkaPanel::WMSize(TMessage& Message) {
  inherited::Dispatch(Message);
  // Without a stored paint buffer, a resize repaints at once.
  if (!FStorePaintBuffer) Repaint();
  // Transparent and buffered panels stop after the repaint.
  if (FTransparentBackground || FStorePaintBuffer) return;
  // Children show a stretched or placed image through them: its look changed with the size.
  const bool fullUpdate = (FWallpapers != nullptr && FWallpapers->NeedFullUpdate(FWallpaperIndex)) ||
                          (FCustomImages != nullptr && FCustomImages->NeedFullUpdate(FCustomImageIndex));
  if (fullUpdate)
    UpdateControls();
  else
    SizeChanged();
}

void TkaPanel::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_SIZE: WMSize(Message); break;
    case CM_TEXTCHANGED:
      // The window keeps its text; only a shown caption needs a repaint, and the children are not
      // updated for a text change.
      if (HandleAllocated()) ::SetWindowTextW(WindowHandle(), Caption().c_str());
      if (FShowCaption) Changed(false);
      break;
    default: inherited::Dispatch(Message); break;
  }
}

void TkaPanel::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  inherited::MouseDown(Button, Shift, X, Y);
  // The drag starts after the panel's own mouse-down handling and only with DragForm on.
  if (FDragForm) FDragger.MouseDown(this, Button, Shift, FDragTopForm);
}

void TkaPanel::MouseMove(TShiftState Shift, int X, int Y) {
  inherited::MouseMove(Shift, X, Y);
  // Every move is forwarded; the dragger ignores moves without a recorded press.
  FDragger.MouseMove();
}

void TkaPanel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // Any release ends a drag in progress.
  inherited::MouseUp(Button, Shift, X, Y);
  FDragger.MouseUp();
}

// ---- Layout registration --------------------------------------------------------------------

KA_REGISTER_ENUM(TkaPanelStyleKind, {{L"kapsPanel", kapsPanel},
                                     {L"kapsToolBar", kapsToolBar},
                                     {L"kapsHeader", kapsHeader},
                                     {L"kapsFormBackground", kapsFormBackground},
                                     {L"kapsTransparent", kapsTransparent},
                                     {L"kapsEmpty", kapsEmpty},
                                     {L"kapsEdit", kapsEdit},
                                     {L"kapsTabSheet", kapsTabSheet}});
// Registers the border styles by name for layout streaming.
KA_REGISTER_ENUM(TkaPanelBorderStyle, {{L"kapbsNone", kapbsNone},
                                       {L"kapbsFlat", kapbsFlat},
                                       {L"kapbsRaised", kapbsRaised},
                                       {L"kapbsLowered", kapbsLowered},
                                       {L"kapbsLoweredBevel", kapbsLoweredBevel},
                                       {L"kapbsRaisedBevel", kapbsRaisedBevel},
                                       {L"kapbsTopBevel", kapbsTopBevel},
                                       {L"kapbsBottomBevel", kapbsBottomBevel},
                                       {L"kapbsTopLightLine", kapbsTopLightLine},
                                       {L"kapbsBottomLightLine", kapbsBottomLightLine},
                                       {L"kapbsTopShadowLine", kapbsTopShadowLine},
                                       {L"kapbsBottomShadowLine", kapbsBottomShadowLine},
                                       {L"kapbsLeftBevel", kapbsLeftBevel},
                                       {L"kapbsRightBevel", kapbsRightBevel},
                                       {L"kapbsLeftLightLine", kapbsLeftLightLine},
                                       {L"kapbsRightLightLine", kapbsRightLightLine},
                                       {L"kapbsLeftShadowLine", kapbsLeftShadowLine},
                                       {L"kapbsRightShadowLine", kapbsRightShadowLine},
                                       {L"kapbsHorzCenterBevel", kapbsHorzCenterBevel},
                                       {L"kapbsVertCenterBevel", kapbsVertCenterBevel}});

// CaptionGlowEffect is registered with its getter only; the owned effect object is read through
// it.
KA_REGISTER_CLASS(TkaPanel, [](auto& c) {
  c.Property(L"StyleKind", &TkaPanel::StyleKind, &TkaPanel::SetStyleKind);
  c.Property(L"BorderStyle", &TkaPanel::BorderStyle, &TkaPanel::SetBorderStyle);
  c.Property(L"LightBorderColor", &TkaPanel::LightBorderColor, &TkaPanel::SetLightBorderColor);
  c.Property(L"ShadowBorderColor", &TkaPanel::ShadowBorderColor, &TkaPanel::SetShadowBorderColor);
  c.Property(L"ShowCaption", &TkaPanel::ShowCaption, &TkaPanel::SetShowCaption);
  c.Property(L"Alignment", &TkaPanel::Alignment, &TkaPanel::SetAlignment);
  c.Property(L"WordWrap", &TkaPanel::WordWrap, &TkaPanel::SetWordWrap);
  c.Property(L"CaptionGlowEffect", &TkaPanel::CaptionGlowEffect);
  c.Property(L"Wallpapers", &TkaPanel::Wallpapers, &TkaPanel::SetWallpapers);
  c.Property(L"WallpaperIndex", &TkaPanel::WallpaperIndex, &TkaPanel::SetWallpaperIndex);
  c.Property(L"CustomImages", &TkaPanel::CustomImages, &TkaPanel::SetCustomImages);
  c.Property(L"CustomImageIndex", &TkaPanel::CustomImageIndex, &TkaPanel::SetCustomImageIndex);
  c.Property(L"StorePaintBuffer", &TkaPanel::StorePaintBuffer, &TkaPanel::SetStorePaintBuffer);
  c.Property(L"DragForm", &TkaPanel::DragForm, &TkaPanel::SetDragForm);
  c.Property(L"DragTopForm", &TkaPanel::DragTopForm, &TkaPanel::SetDragTopForm);
  c.Property(L"OnPanelPaint", &TkaPanel::OnPanelPaint);
});
