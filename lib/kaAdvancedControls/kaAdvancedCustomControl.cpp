/*
 * Base painting and scrolling for the advanced controls, together with their layout registration.
 * DrawControl paints in layers: background pictures or the style background, the border, the
 * content, then an over-content picture, or a plain window fill and frame in high contrast. The
 * scrolling subclass creates its vertical scroll bar on demand from SetVertScrollInfo, places it
 * inside the border and shrinks the content rectangle by its width. A grip panel fills the corner
 * while both bars exist, and single-finger pan gestures move the bar.
 */
#include "lib/kaAdvancedControls/kaAdvancedCustomControl.h"

#include "framework/Themes.h"
#include "framework/TypeInfo.h"
#include "lib/kaAdvancedControls/kaScrollBar.h"
#include "lib/kaControls/kaFlagScope.h"
#include "lib/kaControls/kaPanel.h"
#include "lib/kaDrawUtils/Composition.h"
#include "lib/kaImageCollection/kaImageCollection.h"

namespace {

// A missing collection holds nothing, so every index fails.
bool Holds(const TkaCustomImageCollection* Images, int Index) {
  return Images != nullptr && Images->IsIndexAvailable(Index);
}

// Sets the brush to solid first, because earlier text drawing may have left it clear.
void FillWith(TCanvas* ACanvas, const TRect& R, TColor Color) {
  ACanvas->Brush()->SetStyle(bsSolid);
  ACanvas->Brush()->SetColor(Color);
  ACanvas->FillRect(R);
}

}  // namespace

// ---- TkaAdvancedCustomControl ---------------------------------------------------------------

TkaAdvancedCustomControl::TkaAdvancedCustomControl(TComponent* AOwner) : TkaCustomControl(AOwner) {
  FControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csOpaque,  csDoubleClicks,
                                csReplicatable, csPannable,    csGestures};
  FTransparentBackground = false;
  FColor = clWindow;
  FParentColor = false;
  // The glow effect belongs to the control, and its changes repaint it except while the control is
  // loading.
  FSelectionGlow = std::make_unique<TkaGlowEffect>(this);
  FSelectionGlow->SetEnabled(true);
  FSelectionGlow->OnChange = [this](TObject*) {
    if (!ComponentState().Contains(csLoading)) RePaintControl();
  };
}

TkaAdvancedCustomControl::~TkaAdvancedCustomControl() = default;

void TkaAdvancedCustomControl::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  // WS_CLIPCHILDREN keeps painting out of child windows such as the scroll bar and the grip.
  Params.Style |= WS_CLIPCHILDREN;
}

// On removal, the references to a removed image collection or hint component are cleared, so paint
// and hints do not reach a freed object.
void TkaAdvancedCustomControl::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FWallpapers) FWallpapers = nullptr;
  if (AComponent == FCustomImages) FCustomImages = nullptr;
  if (AComponent == FBalloonHint) FBalloonHint = nullptr;
  if (AComponent == FHintComponent) FHintComponent = nullptr;
}

// The border changes InsideBorder, so the content rectangle is recomputed.
void TkaAdvancedCustomControl::SetBorderStyle(TkaBorderStyle Value) {
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  ContentRectChanged();
}

void TkaAdvancedCustomControl::SetBackgroundStyle(TkaBackgroundStyle Value) {
  if (FBackgroundStyle == Value) return;
  FBackgroundStyle = Value;
  // The transparent flag follows the style, set only for kabgsTransparent.
  SetTransparentBackground(Value == kabgsTransparent);
  RePaintControl();
}

void TkaAdvancedCustomControl::SetCustomImages(TkaCustomImageCollection* Value) {
  // Repaints only when ReplaceReference reports that the reference changed.
  if (ReplaceReference(FCustomImages, Value)) RePaintControl();
}

void TkaAdvancedCustomControl::SetWallpapers(TkaCustomImageCollection* Value) {
  if (ReplaceReference(FWallpapers, Value)) RePaintControl();
}

bool TkaAdvancedCustomControl::HasCustomImage(int Index) const { return Holds(FCustomImages, Index); }

// A single border takes 2 pixels on each side: 100 by 50 gives 2,2 to 98,48.
TRect TkaAdvancedCustomControl::InsideBorder() const {
  TRect r(0, 0, Width(), Height());
  if (FBorderStyle == kabsSingle) r.Inflate(-2, -2);
  return r;
}

TRect TkaAdvancedCustomControl::GetContentRect() { return InsideBorder(); }

// ---- Painting -------------------------------------------------------------------------------

void TkaAdvancedCustomControl::DrawControl(TCanvas* ACanvas, TkasCtrlState) {
  // r excludes the border and, in the scrolling subclass, the scroll bar, so background pictures
  // and the over-content picture fit the content area.
  const TRect r = GetContentRect();
  FHighContrast = IsHighContrastOn();
  // High contrast skips every picture and uses a window-colour fill with a one-pixel frame for a
  // single border.
  if (FHighContrast) {
    const TRect client(0, 0, Width(), Height());
    FillWith(ACanvas, client, HighContrastColor(kahcWindow, kasNormal));
    if (FBorderStyle == kabsSingle) {
      ACanvas->Brush()->SetColor(HighContrastColor(kahcWindowText, kasNormal));
      ACanvas->FrameRect(client);
    }
    DrawContent(ACanvas);
    return;
  }
  DrawBackgroundLayers(ACanvas, r);
  if (FBorderStyle == kabsSingle) DrawBorder(ACanvas);
  DrawContent(ACanvas);
  // The over-content picture is drawn at scale 1.0, unlike the background layers.
  if (HasCustomImage(FCustomOverContentImageIndex)) FCustomImages->Draw(ACanvas, r, FCustomOverContentImageIndex, 1.0);
}

void TkaAdvancedCustomControl::DrawBackgroundLayers(TCanvas* ACanvas, const TRect& R) {
  // A solid wallpaper wins over everything, then a solid background image. Otherwise the style
  // background comes first, then the image, then the wallpaper on top.
  const bool wallpaper = Holds(FWallpapers, FWallpaperIndex);
  const bool image = HasCustomImage(FCustomBackgroundImageIndex);
  // A picture that covers its rectangle needs nothing under it.
  if (wallpaper && FWallpapers->IsSolidDrawing(FWallpaperIndex)) {
    FWallpapers->Draw(ACanvas, R, FWallpaperIndex, ScaleFactor());
    return;
  }
  if (image && FCustomImages->IsSolidDrawing(FCustomBackgroundImageIndex)) {
    FCustomImages->Draw(ACanvas, R, FCustomBackgroundImageIndex, ScaleFactor());
    return;
  }
  DrawStyleBackground(ACanvas);
  if (image) FCustomImages->Draw(ACanvas, R, FCustomBackgroundImageIndex, ScaleFactor());
  if (wallpaper) FWallpapers->Draw(ACanvas, R, FWallpaperIndex, ScaleFactor());
}

// Fills the whole client, not the content rectangle; a transparent background draws nothing here.
void TkaAdvancedCustomControl::DrawStyleBackground(TCanvas* ACanvas) {
  const TRect client(0, 0, Width(), Height());
  const bool custom = IsCustomStyleActive(this);
  switch (FBackgroundStyle) {
    case kabgsColor:
      FillWith(ACanvas, client, custom && StyleElements().Contains(seClient) ? GetEditColor(false, this) : Color());
      break;
    case kabgsFormBackground:
      if (custom) {
        ACanvas->Changing();
        StyleServices(this)->DrawElement(ACanvas->Handle(), TCustomStyleServices::GetElementDetails(teWindow), client);
        ACanvas->Changed();
      } else {
        FillWith(ACanvas, client, clBtnFace);
      }
      break;
    case kabgsTransparent: break;
  }
}

// The themed border is used under a custom style and on Windows 8 or later; otherwise the two-line
// classic frame.
bool TkaAdvancedCustomControl::UseThemedBorder() {
  return IsCustomStyleActive(this) || IsWindows8() || IsWindows10OrLater();
}

void TkaAdvancedCustomControl::DrawBorder(TCanvas* ACanvas) {
  TRect r(0, 0, Width(), Height());
  if (UseThemedBorder()) {
    // The element also fills its inside; only its outer two pixels are wanted.
    HDC dc = ACanvas->Handle();
    ACanvas->Changing();
    {
      // The block ends the saver's scope right after the one element draw, before Changed is
      // called.
      TDCStateSaver saver(dc);
      ::ExcludeClipRect(dc, r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2);
      StyleServices(this)->DrawElement(dc, TCustomStyleServices::GetElementDetails(teEditBorderNoScrollNormal), r);
    }
    ACanvas->Changed();
    return;
  }
  // Classic frame: the shadow colour outside, with a window-coloured line one pixel in.
  ACanvas->Brush()->SetStyle(bsSolid);
  ACanvas->Brush()->SetColor(GetStyleSystemColor(clBtnShadow, this));
  ACanvas->FrameRect(r);
  r.Inflate(-1, -1);
  ACanvas->Brush()->SetColor(GetStyleSystemColor(clWindow, this));
  ACanvas->FrameRect(r);
}

// ---- TkaAdvancedScrollingControl ------------------------------------------------------------

TkaAdvancedScrollingControl::TkaAdvancedScrollingControl(TComponent* AOwner) : TkaAdvancedCustomControl(AOwner) {}

// With a visible bar on the reading-order side: a 200-pixel control with a single border and a
// 17-pixel bar gives Right = 198 - 17 = 181.
TRect TkaAdvancedScrollingControl::GetContentRect() {
  TRect r = inherited::GetContentRect();
  if (FVertScrollBar != nullptr && FVertScrollBar->Visible()) {
    if (UseRightToLeftAlignment())
      r.Left += FVertScrollBar->Width();
    else
      r.Right -= FVertScrollBar->Width();
  }
  return r;
}

// In popup mode the owner's DPI is used instead of the control's own.
int TkaAdvancedScrollingControl::ScrollBarThickness() {
  int ppi = CurrentPPI();
  if (FPopupMode)
    if (auto* owner = dynamic_cast<TControl*>(Owner())) ppi = owner->CurrentPPI();
  const int t = ::GetSystemMetricsForDpi(SM_CYHSCROLL, static_cast<UINT>(ppi));
  return t > 0 ? t : ::GetSystemMetrics(SM_CYHSCROLL);
}

void TkaAdvancedScrollingControl::CreateVertScrollBar() {
  auto* bar = new TkaScrollBar(this);
  bar->SetKind(sbVertical);
  // Changes made while FChangingScrollInfo is set are not passed to VertScrollBarMoved, so only
  // user scrolling reaches it.
  bar->OnChange = [this](TObject*) {
    if (!FChangingScrollInfo && FVertScrollBar != nullptr) VertScrollBarMoved(FVertScrollBar->Position());
  };
  FVertScrollBar = bar;
  PlaceScrollBars();
  bar->SetParent(this);
  UpdateScrollGrip();
}

void TkaAdvancedScrollingControl::RemoveVertScrollBar() {
  FreeAndNil(FVertScrollBar);
  UpdateScrollGrip();
}

// Does nothing before the window handle exists, and a zero or negative AMax removes the bar. The
// page size is reset before SetParams when it exceeds the new maximum, then clamped to 0 to
// AMax+1: AMax 100 with APage 150 gives 101.
void TkaAdvancedScrollingControl::SetVertScrollInfo(int AMax, int APage, int APosition, int ASmallChange) {
  if (!HandleAllocated()) return;
  if (AMax <= 0) {
    if (FVertScrollBar == nullptr) return;
    RemoveVertScrollBar();
    ContentRectChanged();
    return;
  }
  // The flag stays set until the end of the call, covering every bar update below.
  TkaFlagScope changing(FChangingScrollInfo);
  const bool created = FVertScrollBar == nullptr;
  if (created) CreateVertScrollBar();
  TkaScrollBar* bar = FVertScrollBar;
  if (AMax < bar->PageSize()) bar->SetPageSize(0);
  bar->SetParams(APosition, 0, AMax);
  bar->SetPageSize(std::clamp(APage, 0, AMax + 1));
  bar->SetPosition(APosition);
  bar->SetLargeChange(APage);
  bar->SetSmallChange(ASmallChange);
  // Only a newly created bar changes the content rectangle; later calls just update the same bar.
  if (created) ContentRectChanged();
}

// The vertical bar's height leaves room for a horizontal bar, and the grip fills the corner below
// it with that leftover height.
void TkaAdvancedScrollingControl::PlaceScrollBars() {
  if (FVertScrollBar == nullptr) return;
  const TRect r = InsideBorder();
  const int t = ScrollBarThickness();
  int h = r.Height();
  if (FHorzScrollBar != nullptr) h -= FHorzScrollBar->Height();
  if (UseRightToLeftAlignment())
    FVertScrollBar->SetBounds(r.Left, r.Top, t, h);
  else
    FVertScrollBar->SetBounds(r.Right - t, r.Top, t, h);
  if (FScrollGrip != nullptr) {
    const int gw = FVertScrollBar->Width(), gh = r.Height() - h;
    FScrollGrip->SetBounds(FVertScrollBar->Left(), r.Bottom - gh, gw, gh);
  }
}

// The grip exists only while both bars do; once created it is kept and only placed again.
void TkaAdvancedScrollingControl::UpdateScrollGrip() {
  if (FHorzScrollBar == nullptr || FVertScrollBar == nullptr) {
    FreeAndNil(FScrollGrip);
    return;
  }
  if (FScrollGrip != nullptr) return;
  FScrollGrip = new TkaPanel(this);
  FScrollGrip->SetParent(this);
  PlaceScrollBars();
}

void TkaAdvancedScrollingControl::PanBy(int Delta) {
  if (FVertScrollBar == nullptr || Delta == 0) return;
  FVertScrollBar->SetPosition(FVertScrollBar->Position() + Delta);
}

// The first call only records Y; each later call scrolls by the previous Y minus the new one, so a
// finger moving up 30 pixels moves the bar 30 forward.
void TkaAdvancedScrollingControl::TouchPan(int Y, bool Begin) {
  if (!Begin) PanBy(FTouchBegin - Y);
  FTouchBegin = Y;
  FTouchEnd = Y;
}

void TkaAdvancedScrollingControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    // The inherited handler runs first so the new size is known when the bars are placed.
    case WM_SIZE:
      inherited::Dispatch(Message);
      PlaceScrollBars();
      break;
    case WM_GESTURENOTIFY: WMGestureNotify(Message); break;
    case WM_GESTURE: WMGesture(Message); break;
    default: inherited::Dispatch(Message); break;
  }
}

void TkaAdvancedScrollingControl::WMGestureNotify(TMessage& Message) {
  // Enables single-finger vertical pan with inertia and press-and-tap, and blocks single-finger
  // horizontal pan and the pan gutter.
  GESTURECONFIG config[2] = {
      {GID_PAN, GC_PAN | GC_PAN_WITH_SINGLE_FINGER_VERTICALLY | GC_PAN_WITH_INERTIA,
       GC_PAN_WITH_SINGLE_FINGER_HORIZONTALLY | GC_PAN_WITH_GUTTER},
      {GID_PRESSANDTAP, GC_PRESSANDTAP, 0}};
  if (HandleAllocated()) ::SetGestureConfig(WindowHandle(), 0, 2, config, sizeof(GESTURECONFIG));
  inherited::Dispatch(Message);
}

void TkaAdvancedScrollingControl::WMGesture(TMessage& Message) {
  auto gesture = reinterpret_cast<HGESTUREINFO>(Message.LParam);
  GESTUREINFO info{};
  info.cbSize = sizeof(info);
  // Failed queries and gestures other than pan go to the inherited handler unchanged.
  if (!::GetGestureInfo(gesture, &info) || info.dwID != GID_PAN) {
    inherited::Dispatch(Message);
    return;
  }
  TPoint p = ScreenToClient(TPoint(info.ptsLocation.x, info.ptsLocation.y));
  TouchPan(p.Y, (info.dwFlags & GF_BEGIN) != 0);
  ::CloseGestureInfoHandle(gesture);
  // A zero result marks the pan as handled here.
  Message.Result = 0;
}

// ---- Layout registration --------------------------------------------------------------------

KA_REGISTER_ENUM(TkaBorderStyle, {{L"kabsSingle", kabsSingle}, {L"kabsNone", kabsNone}});
// Each entry ties an enum value to the name used when layouts are written and read.
KA_REGISTER_ENUM(TkaBackgroundStyle, {{L"kabgsColor", kabgsColor},
                                      {L"kabgsFormBackground", kabgsFormBackground},
                                      {L"kabgsTransparent", kabgsTransparent}});
KA_REGISTER_ENUM(TkaAdvancedSelectionStyle, {{L"kaastStyled", kaastStyled},
                                             {L"kaastColor", kaastColor},
                                             {L"kaastGlow", kaastGlow},
                                             {L"kaastCustomImage", kaastCustomImage},
                                             {L"kaastCustomImageWithGlow", kaastCustomImageWithGlow}});

using TACC = TkaAdvancedCustomControl;
// Each property is bound by name to its getter and setter; SelectionGlow is registered with a
// getter only.
KA_REGISTER_CLASS(TkaAdvancedCustomControl, [](auto& c) {
  c.Property(L"BorderStyle", &TACC::BorderStyle, &TACC::SetBorderStyle);
  c.Property(L"BackgroundStyle", &TACC::BackgroundStyle, &TACC::SetBackgroundStyle);
  c.Property(L"CustomImages", &TACC::CustomImages, &TACC::SetCustomImages);
  c.Property(L"Wallpapers", &TACC::Wallpapers, &TACC::SetWallpapers);
  c.Property(L"WallpaperIndex", &TACC::WallpaperIndex, &TACC::SetWallpaperIndex);
  c.Property(L"SelectionStyle", &TACC::SelectionStyle, &TACC::SetSelectionStyle);
  c.Property(L"SelectionGlow", &TACC::SelectionGlow);
  c.Property(L"ShowFocusRect", &TACC::ShowFocusRect, &TACC::SetShowFocusRect);
  c.Property(L"SelectionColor", &TACC::SelectionColor, &TACC::SetSelectionColor);
  c.Property(L"SelectionTextColor", &TACC::SelectionTextColor, &TACC::SetSelectionTextColor);
  c.Property(L"CustomBackgroundImageIndex", &TACC::CustomBackgroundImageIndex, &TACC::SetCustomBackgroundImageIndex);
  c.Property(L"CustomOverContentImageIndex", &TACC::CustomOverContentImageIndex,
             &TACC::SetCustomOverContentImageIndex);
  c.Property(L"CustomSelectionImageIndex", &TACC::CustomSelectionImageIndex, &TACC::SetCustomSelectionImageIndex);
  c.Property(L"CustomFocusedSelectionImageIndex", &TACC::CustomFocusedSelectionImageIndex,
             &TACC::SetCustomFocusedSelectionImageIndex);
});
// Registered without properties of its own.
KA_REGISTER_CLASS(TkaAdvancedScrollingControl);
