/*
 * Implements a container panel that paints, in order, an optional wallpaper, a GDI+ fill (solid or
 * linear gradient) with a frame on chosen sides and chosen rounded corners, a caption, and an
 * optional custom image on top. Property setters end in AppearanceChanged, GeometryChanged or
 * GradientChanged, which repaint and then update or realign the children. DrawControl reads the
 * high-contrast flag once, and DrawFill, CreateFillBrush, DrawCaption and GetCaptionColor all use
 * it during that paint. Mouse handling shares FHitTest and FDownP, the last pointer position in
 * screen coordinates. MouseMove picks a sizing zone, MouseDown starts either sizing or dragging
 * the form, later moves apply the change in steps, and MouseUp ends both.
 */
#include "lib/kaGPControls/GPPanel.h"

#include <algorithm>
#include <memory>

#include "framework/Forms.h"
#include "framework/Themes.h"
#include "framework/TypeInfo.h"
#include "lib/kaDrawUtils/Composition.h"
#include "lib/kaGPControls/GPScaling.h"
#include "lib/kaGPUtils/GPPrimitives.h"
#include "lib/kaImageCollection/kaImageCollection.h"

using namespace Gdiplus;

namespace {

// One closed figure over R whose corners in Corners are quarter arcs of diameter D and the
// others square; the bottom corners grow by one pixel when R is taller than D, so they meet
// the pixel grid as the top ones do.
void AddPanelFigure(GraphicsPath& Path, const TGPRectF& R, float D, TkaGPCorners Corners) {
  // Builds the figure clockwise from the top-left corner; a square corner adds three points
  // reaching D along both sides, so the figure joins up the same way as with an arc. Example:
  // R=(0,0,100,40), D=10, all corners rounded: the top-left arc sits in (0,0,10,10); H=40>10 makes
  // D 11, so the bottom-right arc sits in (89,29,11,11).
  const float X = R.X, Y = R.Y, W = R.Width, H = R.Height;
  Path.StartFigure();
  if (Corners.Contains(gpcrTopLeft)) {
    Path.AddArc(X, Y, D, D, 180, 90);
  } else {
    const PointF pts[] = {{X, Y + D}, {X, Y}, {X + D, Y}};
    Path.AddLines(pts, 3);
  }
  if (Corners.Contains(gpcrTopRight)) {
    Path.AddArc(X + W - D, Y, D, D, 270, 90);
  } else {
    const PointF pts[] = {{X + W - D, Y}, {X + W, Y}, {X + W, Y + D}};
    Path.AddLines(pts, 3);
  }
  // D is a by-value copy, so only the two bottom corners of this figure use the larger diameter,
  // and the caller's value stays unchanged.
  if (H > D) D += 1;
  if (Corners.Contains(gpcrBottomRight)) {
    Path.AddArc(X + W - D, Y + H - D, D, D, 0, 90);
  } else {
    const PointF pts[] = {{X + W, Y + H - D}, {X + W, Y + H}, {X + W - D, Y + H}};
    Path.AddLines(pts, 3);
  }
  if (Corners.Contains(gpcrBottomLeft)) {
    Path.AddArc(X, Y + H - D, D, D, 90, 90);
  } else {
    const PointF pts[] = {{X + D, Y + H}, {X, Y + H}, {X, Y + H - D}};
    Path.AddLines(pts, 3);
  }
  Path.CloseFigure();
}

// A square frame of width W along the inside of R, as bands of whole pixels: top and bottom
// across, the sides between them, so a translucent frame never covers a pixel twice. A pen
// along the middle of an odd-width line would sit on half pixels, which renderers round
// apart (Wine's GDI+ put a one-pixel right frame one pixel outside the control).
void FillSquareFrame(Graphics& G, HDC DC, TGPColor Color, const TGPRectF& R, float W) {
  // Each band is first tried as a whole-pixel fill on the DC; FillRectangle with a solid brush is
  // the fallback when GPFillPixelRect reports failure.
  SolidBrush brush{Gdiplus::Color(Color)};
  auto band = [&](float X, float Y, float BW, float BH) {
    const TGPRectF b(X, Y, BW, BH);
    if (!GPFillPixelRect(&G, DC, Color, b)) G.FillRectangle(&brush, b);
  };
  // The bands are capped at half the rect so the top and bottom bands never overlap. Example:
  // height 3 and W=2 give bandH=1.5 and sideH=0, so only the two bands are drawn.
  const float bandH = std::min(W, R.Height / 2), bandW = std::min(W, R.Width / 2);
  const float sideH = R.Height - 2 * bandH;
  band(R.X, R.Y, R.Width, bandH);
  band(R.X, R.Y + R.Height - bandH, R.Width, bandH);
  // With no height left between the top and bottom bands, they already cover the whole rect.
  if (sideH <= 0) return;
  band(R.X, R.Y + bandH, bandW, sideH);
  band(R.X + R.Width - bandW, R.Y + bandH, bandW, sideH);
}

// Maps a hit-test code to its resize cursor; HTTOP, HTBOTTOM and any other code fall to the
// north-south cursor.
TCursor SizingCursor(int HitCode) {
  switch (HitCode) {
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: return crSizeNWSE;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: return crSizeNESW;
    case HTLEFT:
    case HTRIGHT: return crSizeWE;
    default: return crSizeNS;
  }
}

// A corner code counts for both of its edges; ResizeByPointer uses these to decide which of
// left/width and top/height change.
bool MovesLeftEdge(int HitCode) { return HitCode == HTLEFT || HitCode == HTTOPLEFT || HitCode == HTBOTTOMLEFT; }
bool MovesRightEdge(int HitCode) { return HitCode == HTRIGHT || HitCode == HTTOPRIGHT || HitCode == HTBOTTOMRIGHT; }
bool MovesTopEdge(int HitCode) { return HitCode == HTTOP || HitCode == HTTOPLEFT || HitCode == HTTOPRIGHT; }
bool MovesBottomEdge(int HitCode) {
  return HitCode == HTBOTTOM || HitCode == HTBOTTOMLEFT || HitCode == HTBOTTOMRIGHT;
}

// Keeps Size within Min..Max (0: no limit) while the far edge (Start + Size) stays put.
void ConstrainFromNearEdge(int& Start, int& Size, int Min, int Max) {
  // Example: Start=100, Size=50, Min=80 keeps farEdge=150, so Size becomes 80 and Start becomes
  // 70; the rectangle grows towards the moving near edge.
  const int farEdge = Start + Size;
  if (Min > 0 && Size < Min) Size = Min;
  if (Max > 0 && Size > Max) Size = Max;
  Start = farEdge - Size;
}

// Screen coordinates, so the deltas stay correct while the form or panel moves under the pointer.
TPoint CursorPos() {
  POINT p{};
  ::GetCursorPos(&p);
  return TPoint(p.x, p.y);
}

}  // namespace

// ---- Construction -------------------------------------------------------------------------

TkaGPPanel::TkaGPPanel(TComponent* AOwner)
    : TkaCustomControl(AOwner), FCaptionGlowEffect(new TkaGlowEffect(this)) {
  // csAcceptsControls lets the panel hold child controls, whose client area AdjustClientRect then
  // narrows.
  FControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csOpaque,
                                csDoubleClicks,    csReplicatable, csPannable,    csGestures};
  FCaptionGlowEffect->SetColor(clBtnShadow);
  // Marks the cached glow bitmap stale so that NeedGlowBufferUpdate reports a change on the next
  // glow paint; it repaints only once loading is over and only when the caption is shown.
  FCaptionGlowEffect->OnChange = [this](TObject*) {
    FUpdateGlowBuffer = true;
    if (!Loading() && FShowCaption) RePaintControl();
  };
  FStorePaintBuffer = true;
  FTransparentBackground = true;
  FColor = clBtnFace;
  FWidth = 185;
  FHeight = 41;
}

// The glow bitmap is owned here; the glow effect was created with this panel as owner and is
// released through Free.
TkaGPPanel::~TkaGPPanel() {
  delete FGlowBuffer;
  FCaptionGlowEffect->Free();
}

void TkaGPPanel::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  // The whole face depends on the size (gradients, frame), so a resize repaints all of it
  // anyway; the class redraw styles would only add a flash.
  Params.WindowClass.style &= ~static_cast<UINT>(CS_HREDRAW | CS_VREDRAW);
}

// Clearing the pointers makes the null checks in DrawControl and Dispatch skip a collection that
// is being removed.
void TkaGPPanel::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FWallpapers) FWallpapers = nullptr;
  if (AComponent == FCustomImages) FCustomImages = nullptr;
}

// ---- Properties ---------------------------------------------------------------------------

void TkaGPPanel::AppearanceChanged() {
  RePaintControl();
  UpdateControls();
}

// Used for changes that move the client area (margins, frame width, radius, sides, corners), so
// children are realigned through AdjustClientRect.
void TkaGPPanel::GeometryChanged() {
  RePaintControl();
  Realign();
}

// The face is repainted only while the gradient style is in use, because a solid fill ignores
// these settings.
void TkaGPPanel::GradientChanged() {
  if (FFillStyle == kagpsfGradient) RePaintControl();
  UpdateControls();
}

// The parent background is captured again even while loading; only the repaint waits until loading
// has finished.
void TkaGPPanel::SetTransparentBackground(bool Value) {
  if (FTransparentBackground == Value) return;
  FTransparentBackground = Value;
  CaptureParentBackground();
  if (!Loading()) AppearanceChanged();
}

void TkaGPPanel::SetBackgroundStyle(TkaGPPanelBGStyle Value) {
  if (FBackgroundStyle == Value) return;
  FBackgroundStyle = Value;
  if (!Loading()) AppearanceChanged();
}

// Shared by the four margin setters; a negative value is ignored and the old margin stays.
void TkaGPPanel::SetContentMargin(int& Field, int Value) {
  if (Value < 0 || Field == Value) return;
  Field = Value;
  GeometryChanged();
}

// ReplaceReference returns false when the reference is unchanged, and in that case nothing is
// repainted.
void TkaGPPanel::SetCustomImages(TkaCustomImageCollection* Value) {
  if (!ReplaceReference(FCustomImages, Value)) return;
  AppearanceChanged();
}

void TkaGPPanel::SetCustomImageIndex(int Value) {
  if (FCustomImageIndex == Value) return;
  FCustomImageIndex = Value;
  AppearanceChanged();
}

void TkaGPPanel::SetWallpapers(TkaCustomImageCollection* Value) {
  if (!ReplaceReference(FWallpapers, Value)) return;
  AppearanceChanged();
}

void TkaGPPanel::SetWallpaperIndex(int Value) {
  if (FWallpaperIndex == Value) return;
  FWallpaperIndex = Value;
  AppearanceChanged();
}

void TkaGPPanel::SetRoundedCorners(TkaGPCorners Value) {
  if (FRoundedCorners == Value) return;
  FRoundedCorners = Value;
  GeometryChanged();
}

void TkaGPPanel::SetFrameSides(TkaGPPanelFrameSides Value) {
  if (FFrameSides == Value) return;
  FFrameSides = Value;
  GeometryChanged();
}

void TkaGPPanel::SetFillStyle(TkaGPShapeFillStyle Value) {
  if (FFillStyle == Value) return;
  FFillStyle = Value;
  AppearanceChanged();
}

// Values outside -360..360 are ignored; the angle becomes the LinearGradientBrush angle in
// degrees.
void TkaGPPanel::SetFillGradientAngle(int Value) {
  if (Value < -360 || Value > 360 || FFillGradientAngle == Value) return;
  FFillGradientAngle = Value;
  GradientChanged();
}

void TkaGPPanel::SetFillGradientBeginAlpha(uint8_t Value) {
  if (FFillGradientBeginAlpha == Value) return;
  FFillGradientBeginAlpha = Value;
  GradientChanged();
}

void TkaGPPanel::SetFillGradientEndAlpha(uint8_t Value) {
  if (FFillGradientEndAlpha == Value) return;
  FFillGradientEndAlpha = Value;
  GradientChanged();
}

// The offsets are limited to 0..100 and are passed to LighterColor and DarkerColor when the
// gradient brush is built.
void TkaGPPanel::SetFillGradientBeginColorOffset(uint8_t Value) {
  if (Value > 100 || FFillGradientBeginColorOffset == Value) return;
  FFillGradientBeginColorOffset = Value;
  GradientChanged();
}

void TkaGPPanel::SetFillGradientEndColorOffset(uint8_t Value) {
  if (Value > 100 || FFillGradientEndColorOffset == Value) return;
  FFillGradientEndColorOffset = Value;
  GradientChanged();
}

void TkaGPPanel::SetFrameWidth(int Value) {
  if (Value < 0 || FFrameWidth == Value) return;
  FFrameWidth = Value;
  GeometryChanged();
}

void TkaGPPanel::SetFillColor(TColor Value) {
  if (FFillColor == Value) return;
  FFillColor = Value;
  AppearanceChanged();
}

void TkaGPPanel::SetFillColorAlpha(uint8_t Value) {
  if (FFillColorAlpha == Value) return;
  FFillColorAlpha = Value;
  AppearanceChanged();
}

void TkaGPPanel::SetFillColor2(TColor Value) {
  if (FFillColor2 == Value) return;
  FFillColor2 = Value;
  AppearanceChanged();
}

// Frame colour changes repaint only, without UpdateControls, unlike the fill setters.
void TkaGPPanel::SetFrameColor(TColor Value) {
  if (FFrameColor == Value) return;
  FFrameColor = Value;
  RePaintControl();
}

void TkaGPPanel::SetFrameColorAlpha(uint8_t Value) {
  if (FFrameColorAlpha == Value) return;
  FFrameColorAlpha = Value;
  RePaintControl();
}

void TkaGPPanel::SetFrameRadius(int Value) {
  // A negative radius would draw arcs of negative size; it is refused outright.
  if (Value < 0 || FFrameRadius == Value) return;
  FFrameRadius = Value;
  GeometryChanged();
}

void TkaGPPanel::SetShowCaption(bool Value) {
  if (FShowCaption == Value) return;
  FShowCaption = Value;
  RePaintControl();
}

void TkaGPPanel::SetAlignment(TAlignment Value) {
  if (FAlignment == Value) return;
  FAlignment = Value;
  RePaintControl();
}

void TkaGPPanel::SetWordWrap(bool Value) {
  if (FWordWrap == Value) return;
  FWordWrap = Value;
  RePaintControl();
}

// A sizing cursor still showing is replaced by the saved cursor, except while designing or
// loading, and any resize in progress is ended.
void TkaGPPanel::SetSizeable(bool Value) {
  const TComponentState state = ComponentState();
  if (FSizeable && Cursor() != FSaveCursor && !state.Contains(csDesigning) && !state.Contains(csLoading))
    SetCursor(FSaveCursor);
  FResizing = false;
  // A zone found while sizeable must not outlive it: a press in it would neither size nor
  // drag the form.
  if (!Value) FHitTest = 0;
  FSizeable = Value;
}

// High contrast takes priority, then the style's button text when the style controls fonts, then
// the font's own colour.
TColor TkaGPPanel::GetCaptionColor() const {
  if (FHighContrast) return clBtnText;
  if (StyleElements().Contains(seFont) && IsCustomStyleActive(this)) return GetStyleSystemColor(clBtnText, this);
  return Font()->Color();
}

// ---- Geometry and scaling -------------------------------------------------------------------

void TkaGPPanel::AdjustClientRect(TRect& Rect) {
  // Any nonzero margin replaces the frame inset on every side. Example: FrameWidth 2, FrameRadius
  // 10, all sides framed, margins 0: each framed side moves in by 2+10/2=7. With only a left
  // margin of 3, only Left moves, by 3.
  inherited::AdjustClientRect(Rect);
  if (FContentMarginLeft != 0 || FContentMarginRight != 0 || FContentMarginTop != 0 || FContentMarginBottom != 0) {
    Rect.Left += FContentMarginLeft;
    Rect.Top += FContentMarginTop;
    Rect.Right -= FContentMarginRight;
    Rect.Bottom -= FContentMarginBottom;
    return;
  }
  if (FFrameWidth <= 0) return;
  const int inset = FFrameWidth + FFrameRadius / 2;
  if (FFrameSides.Contains(gppfsLeft)) Rect.Left += inset;
  if (FFrameSides.Contains(gppfsTop)) Rect.Top += inset;
  if (FFrameSides.Contains(gppfsRight)) Rect.Right -= inset;
  if (FFrameSides.Contains(gppfsBottom)) Rect.Bottom -= inset;
}

// Margins, frame width and radius are scaled by M/D before the inherited scaling; FScaleFrameWidth
// is passed along with them.
void TkaGPPanel::ChangeScale(int M, int D, bool isDpiChange) {
  ScaleFrameGeometry({FContentMarginLeft, FContentMarginRight, FContentMarginTop, FContentMarginBottom,
                      FFrameWidth, FFrameRadius, FScaleFrameWidth},
                     M, D);
  inherited::ChangeScale(M, D, isDpiChange);
}

// The rounded radius is ignored here. Example: 100x50 with FrameWidth 2 on the left and top only
// gives (2,2,100,50).
TRect TkaGPPanel::ImageRect() const {
  TRect r(0, 0, Width(), Height());
  if (FFrameSides.Contains(gppfsLeft)) r.Left += FFrameWidth;
  if (FFrameSides.Contains(gppfsTop)) r.Top += FFrameWidth;
  if (FFrameSides.Contains(gppfsRight)) r.Right -= FFrameWidth;
  if (FFrameSides.Contains(gppfsBottom)) r.Bottom -= FFrameWidth;
  return r;
}

// ---- Drawing --------------------------------------------------------------------------------

void TkaGPPanel::DrawBackground(TCanvas* ACanvas) {
  // A transparent panel leaves the background to the inherited code; otherwise it draws the styled
  // window element, or a solid colour.
  if (FTransparentBackground) {
    inherited::DrawBackground(ACanvas);
    return;
  }
  const TRect r(0, 0, Width(), Height());
  if (FBackgroundStyle == gppbsFormBackground && IsCustomStyleActive(this)) {
    StyleServices(this)->DrawElement(ACanvas->Handle(), TCustomStyleServices::GetElementDetails(teWindow), r);
    return;
  }
  ACanvas->Brush()->SetStyle(bsSolid);
  // Without an active custom style, the form-background style falls back to clBtnFace; the colour
  // style maps the control Color through the style.
  ACanvas->Brush()->SetColor(FBackgroundStyle == gppbsFormBackground ? clBtnFace : GetStyleSystemColor(Color(), this));
  ACanvas->FillRect(r);
}

void TkaGPPanel::DrawControl(TCanvas* ACanvas, TkasCtrlState) {
  // Refreshed every paint and read by the fill, frame, caption and caption-colour code below;
  // wallpapers and custom images are skipped in high contrast.
  FHighContrast = IsHighContrastOn();
  const TRect images = ImageRect();
  if (!FHighContrast && FWallpapers != nullptr && FWallpapers->IsIndexAvailable(FWallpaperIndex))
    FWallpapers->Draw(ACanvas, images, FWallpaperIndex, ScaleFactor());
  {
    // The Graphics object lives only in this block, so its drawing is flushed and released before
    // the custom image is drawn on the same canvas.
    GPEnsureStarted();
    Graphics g(ACanvas->Handle());
    g.SetSmoothingMode(SmoothingModeHighQuality);
    g.SetPixelOffsetMode(PixelOffsetModeHalf);
    DrawFill(g, ACanvas->Handle());
    DrawCaption(g, ACanvas);
    g.Flush(FlushIntentionSync);
  }
  if (!FHighContrast && FCustomImages != nullptr && FCustomImages->IsIndexAvailable(FCustomImageIndex))
    FCustomImages->Draw(ACanvas, images, FCustomImageIndex, ScaleFactor());
}

// The stroke rect is inset by half the frame width so a pen centred on it stays inside the frame
// rect. Example: 100x40, FrameWidth 2, radius 5, no bottom side: out=7 gives frame (0,0,100,47)
// and Stroke (1,1,98,45); with a frame alpha of 40, Fill becomes (2,2,96,43).
void TkaGPPanel::GetFrameRects(TGPRectF& Stroke, TGPRectF& Fill) const {
  const float fw = static_cast<float>(FFrameWidth);
  // Sides without a frame are pushed out far enough that their line and corner arcs fall
  // outside the control.
  TRect frame(0, 0, Width(), Height());
  if (FFrameWidth > 0) {
    const int out = FFrameWidth + FFrameRadius;
    if (!FFrameSides.Contains(gppfsLeft)) frame.Left -= out;
    if (!FFrameSides.Contains(gppfsTop)) frame.Top -= out;
    if (!FFrameSides.Contains(gppfsRight)) frame.Right += out;
    if (!FFrameSides.Contains(gppfsBottom)) frame.Bottom += out;
  }
  Stroke = RectToGPRect(frame);
  if (FFrameWidth > 0) InflateGPRect(Stroke, -fw / 2, -fw / 2);
  Fill = RectToGPRect(frame);
  if (FFrameRadius > 0 && FFrameWidth > 0) {
    // A translucent frame must not overlap the fill, or the overlap shows darker.
    if (FFrameColorAlpha == 255)
      Fill = Stroke;
    else
      InflateGPRect(Fill, -fw, -fw);
  }
}

// Returns null when there is nothing to fill, so DrawFill skips filling. High contrast gives an
// opaque clBtnFace. The gradient uses its own begin and end alphas instead of FFillColorAlpha, and
// uses the fill colour as its end when FillColor2 is clNone.
std::unique_ptr<Brush> TkaGPPanel::CreateFillBrush(const TGPRectF& Fill) const {
  if (FFillColor == clNone || FFillColorAlpha == 0) return nullptr;
  if (FHighContrast) return std::make_unique<SolidBrush>(Gdiplus::Color(ToGPColor(clBtnFace, 255)));
  const TColor fillColor = GetStyleSystemColor(FFillColor, this);
  if (FFillStyle != kagpsfGradient)
    return std::make_unique<SolidBrush>(Gdiplus::Color(ToGPColor(fillColor, FFillColorAlpha)));
  const TColor endColor = FFillColor2 == clNone ? fillColor : GetStyleSystemColor(FFillColor2, this);
  TGPRectF area = Fill;
  // The brush rectangle is made one unit larger on every side than the area it fills.
  InflateGPRect(area, 1, 1);
  return std::make_unique<LinearGradientBrush>(
      area, Gdiplus::Color(ToGPColor(LighterColor(fillColor, FFillGradientBeginColorOffset), FFillGradientBeginAlpha)),
      Gdiplus::Color(ToGPColor(DarkerColor(endColor, FFillGradientEndColorOffset), FFillGradientEndAlpha)),
      static_cast<REAL>(FFillGradientAngle), FALSE);
}

// With a radius, the fill and frame are separate paths; without one, the fill and square frame go
// through the pixel-exact routines, with anti-aliasing off for the frame.
void TkaGPPanel::DrawFill(Graphics& G, HDC DC) {
  TGPRectF stroke, fill;
  GetFrameRects(stroke, fill);
  const std::unique_ptr<Brush> brush = CreateFillBrush(fill);
  const float fw = static_cast<float>(FFrameWidth);
  const bool drawFrame = FFrameWidth > 0 && FFrameColor != clNone && FFrameColorAlpha != 0;
  const TGPColor frameColor = FHighContrast ? ToGPColor(clBtnText, 255)
                                            : ToGPColor(GetStyleSystemColor(FFrameColor, this), FFrameColorAlpha);
  Pen pen(Gdiplus::Color(frameColor), fw);
  if (FFrameRadius > 0) {
    if (brush) {
      float d = 2.0f * static_cast<float>(FFrameRadius);
      // Under a translucent frame the fill's corner diameter shrinks by the frame width to follow
      // the inner edge of the stroke. Example: radius 5, width 2 gives d=8; it never drops below
      // 1.
      if (FFrameWidth >= 1 && FFrameColorAlpha != 255) d = std::max(1.0f, d - fw);
      GraphicsPath path(FillModeAlternate);
      AddPanelFigure(path, fill, d, FRoundedCorners);
      G.FillPath(brush.get(), &path);
    }
    if (drawFrame) {
      GraphicsPath path(FillModeAlternate);
      AddPanelFigure(path, stroke, 2.0f * static_cast<float>(FFrameRadius), FRoundedCorners);
      G.DrawPath(&pen, &path);
    }
    return;
  }
  if (brush) {
    Gdiplus::Color solid;
    // Only an opaque-capable solid brush whose colour can be read is tried as a pixel fill;
    // gradients and failed attempts go through FillRectangle.
    if (brush->GetType() != BrushTypeSolidColor || static_cast<SolidBrush*>(brush.get())->GetColor(&solid) != Ok ||
        !GPFillPixelRect(&G, DC, solid.GetValue(), fill))
      G.FillRectangle(brush.get(), fill);
  }
  if (drawFrame) {
    // Square lines land on whole pixels only without anti-aliasing.
    TGPModesScope modes(&G);
    G.SetSmoothingMode(SmoothingModeNone);
    FillSquareFrame(G, DC, frameColor, fill, fw);
  }
}

// Without margins the text rect is the control shrunk by FrameWidth+2; for 185x41 with FrameWidth
// 1 that is (3,3,182,38). GDI+ text mode ignores the glow.
void TkaGPPanel::DrawCaption(Graphics& G, TCanvas* ACanvas) {
  const String text = GetCaptionText();
  if (!FShowCaption || text.empty()) return;
  TRect r(0, 0, Width(), Height());
  if (FContentMarginLeft != 0 || FContentMarginRight != 0 || FContentMarginTop != 0 || FContentMarginBottom != 0)
    r = TRect(FContentMarginLeft, FContentMarginTop, Width() - FContentMarginRight, Height() - FContentMarginBottom);
  else
    r.Inflate(-(FFrameWidth + 2), -(FFrameWidth + 2));
  ACanvas->Font()->Assign(Font());
  ACanvas->Font()->SetColor(GetCaptionColor());
  ACanvas->Brush()->SetStyle(bsClear);
  UINT flags = DT_NOPREFIX | DT_VCENTER | (FWordWrap ? DT_WORDBREAK : DT_SINGLELINE);
  if (FAlignment == taRightJustify) flags |= DT_RIGHT;
  if (FAlignment == taCenter) flags |= DT_CENTER;

  if (DrawTextMode() == kadtmGDIPlus) {
    GPDrawText(&G, nullptr, ACanvas, r, text, flags, 255);
    return;
  }
  // Pending GDI+ drawing is flushed so that the GDI text drawn below lands on top of it.
  G.Flush(FlushIntentionSync);
  if (FCaptionGlowEffect->Enabled() && !FHighContrast) {
    DrawGlowCaption(ACanvas, text, r);
    return;
  }
  HDC dc = ACanvas->Handle();
  // DrawText applies DT_VCENTER only to single lines, so wrapped text is measured and centred by
  // hand. Example: a rect height of 35 and a measured height of 16 move Top down by 9.
  if (FWordWrap) {
    TRect measure = r;
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), measure.AsRECT(),
                DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    r.Top += (r.Height() - measure.Height()) / 2;
  }
  ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), r.AsRECT(), flags);
}

// Sizes the text, adds room for the glow and its offset, and places that box by alignment inside R
// before handing it to the glow renderer with the cached buffer.
void TkaGPPanel::DrawGlowCaption(TCanvas* ACanvas, const String& Text, TRect R) {
  TkaGlowEffect* glow = FCaptionGlowEffect;
  UINT measureFlags = DT_CALCRECT | DT_NOPREFIX;
  TRect extent(0, 0, 0, 0);
  // Wrapped text is measured at the available width; single-line text starts from an empty rect,
  // which DT_CALCRECT grows to fit.
  if (FWordWrap) {
    R.Top += glow->GlowSize();
    measureFlags |= DT_WORDBREAK;
    extent = TRect(0, 0, R.Width(), 0);
  }
  ::DrawTextW(ACanvas->Handle(), Text.c_str(), static_cast<int>(Text.size()), extent.AsRECT(), measureFlags);
  // Example: extent 60x16, glow 4, offset 1 gives a 65x21 box; centred in (3,3,182,38) it lands at
  // left 60, top 10.
  const int w = extent.Width() + glow->GlowSize() + glow->Offset();
  const int h = extent.Height() + glow->GlowSize() + glow->Offset();
  int left = R.Left + (R.Width() - w) / 2;
  if (FAlignment == taLeftJustify) left = R.Left;
  if (FAlignment == taRightJustify) left = R.Right - w;
  const int top = R.Top + (R.Height() - h) / 2;
  const UINT flags = DT_CENTER | DT_VCENTER | DT_NOPREFIX | (FWordWrap ? DT_WORDBREAK : DT_SINGLELINE);
  DrawTextWithGlowBuffer(FGlowBuffer, NeedGlowBufferUpdate(ACanvas), ACanvas, true, BiDiMode() == bdRightToLeft,
                         glow->GetAlphaValue(), glow->Intensive(), glow->GlowSize(), glow->GetColor(),
                         glow->Offset(), flags, Text, Bounds(left, top, w, h));
}

// Compares the current caption, glow colour, font and wrap against what was stored, then stores
// the current values and clears the flag. It reports a change once, so it must run once per glow
// paint.
bool TkaGPPanel::NeedGlowBufferUpdate(TCanvas* ACanvas) {
  TFont* font = ACanvas->Font();
  const String caption = GetCaptionText();
  const TColor glowColor = FCaptionGlowEffect->GetColor();
  const bool changed = FUpdateGlowBuffer || FStoredCaption != caption || FStoredGlowColor != glowColor ||
                       FStoredFontName != font->Name() || FStoredFontSize != font->Size() ||
                       FStoredFontStyle != font->Style() || FStoredWordWrap != FWordWrap;
  FStoredCaption = caption;
  FStoredGlowColor = glowColor;
  FStoredFontName = font->Name();
  FStoredFontSize = font->Size();
  FStoredFontStyle = font->Style();
  FStoredWordWrap = FWordWrap;
  FUpdateGlowBuffer = false;
  return changed;
}

// ---- Dragging and sizing --------------------------------------------------------------------

int TkaGPPanel::GetHitTest(int X, int Y) const {
  const int f = FFrameWidth, w = Width(), h = Height();
  const TPoint p(X, Y);
  struct TZone {
    TRect R;
    int Code;
  };
  const TZone zones[] = {
      {TRect(0, 0, f, f), HTTOPLEFT},         {TRect(w - f, 0, w, f), HTTOPRIGHT},
      {TRect(0, h - f, f, h), HTBOTTOMLEFT},  {TRect(w - f, h - f, w, h), HTBOTTOMRIGHT},
      {TRect(0, f, f, h - f), HTLEFT},        {TRect(w - f, f, w, h - f), HTRIGHT},
      {TRect(f, h - f, w - f, h), HTBOTTOM},  {TRect(f, 0, w - f, f), HTTOP},
  };
  // Only the edge facing the free side of an aligned panel can move.
  auto allowed = [this](int Code) {
    switch (Align()) {
      case alClient:
      case alNone: return true;
      case alLeft: return Code == HTRIGHT;
      case alRight: return Code == HTLEFT;
      case alTop: return Code == HTBOTTOM;
      case alBottom: return Code == HTTOP;
      default: return false;
    }
  };
  for (const TZone& z : zones)
    if (z.R.Contains(p) && allowed(z.Code)) return z.Code;
  return 0;
}

// FSaveCursor follows the panel's own cursor while the pointer is outside every zone, and is put
// back when the pointer leaves a zone.
void TkaGPPanel::UpdateSizingCursor(int X, int Y) {
  const int code = GetHitTest(X, Y);
  if (code == 0) {
    if (FHitTest != 0) SetCursor(FSaveCursor);
    FSaveCursor = Cursor();
  } else {
    // The pointer usually enters straight into the band; the panel's own cursor is what
    // must come back when it leaves it.
    if (FHitTest == 0) FSaveCursor = Cursor();
    SetCursor(SizingCursor(code));
  }
  FHitTest = code;
}

// A press inside a sizing zone starts sizing and takes priority over dragging. Dragging needs the
// left button, a press that is not a double click, and a form that is not maximized.
void TkaGPPanel::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  inherited::MouseDown(Button, Shift, X, Y);
  if (FSizeable && FHitTest != 0) {
    FResizing = true;
    FDownP = CursorPos();
    return;
  }
  if (!FDragForm || Button != mbLeft || Shift.Contains(ssDouble)) return;
  TCustomForm* form = GetParentForm(this, FDragTopForm);
  if (form == nullptr || form->WindowState() == wsMaximized) return;
  FForm = form;
  FDragDown = true;
  FDownP = CursorPos();
}

// The zone is not re-evaluated while sizing, so the edge chosen at the press stays fixed until
// release.
void TkaGPPanel::MouseMove(TShiftState Shift, int X, int Y) {
  inherited::MouseMove(Shift, X, Y);
  if (FSizeable && !FResizing) UpdateSizingCursor(X, Y);
  if (FResizing) {
    ResizeByPointer();
    return;
  }
  if (FDragDown && FHitTest == 0 && FForm != nullptr) {
    const TPoint p = CursorPos();
    // The form moves by the delta since the last move, and FDownP is then advanced, so each move
    // applies only its own step.
    FForm->SetBounds(FForm->Left() + p.X - FDownP.X, FForm->Top() + p.Y - FDownP.Y, FForm->Width(),
                     FForm->Height());
    FDownP = p;
  }
}

// Any release ends both sizing and dragging and drops the form reference.
void TkaGPPanel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  inherited::MouseUp(Button, Shift, X, Y);
  FDragDown = false;
  FResizing = false;
  FForm = nullptr;
}

// An alClient panel resizes its parent instead. Example, left edge: FDownP.X=500 and pointer 490
// give dx=-10; if the pointer is still inside the panel (m.X>0), dx is dropped until it reaches
// the edge. Otherwise left moves by -10 and width grows by 10.
void TkaGPPanel::ResizeByPointer() {
  TControl* target = Align() == alClient ? static_cast<TControl*>(Parent()) : this;
  if (target == nullptr) return;
  const TPoint p = CursorPos();
  int dx = p.X - FDownP.X, dy = p.Y - FDownP.Y;
  FDownP = p;
  // Where the pointer is relative to the panel: while it is outside, or has not yet caught
  // up with an edge that could not follow it, movement back is dropped.
  const TPoint m = ScreenToClient(p);
  if ((m.X < 0 && dx > 0) || (m.X >= Width() && dx < 0)) dx = 0;
  if ((m.Y < 0 && dy > 0) || (m.Y >= Height() && dy < 0)) dy = 0;
  int left = target->Left(), top = target->Top(), width = target->Width(), height = target->Height();
  if (MovesLeftEdge(FHitTest)) {
    if (dx < 0 && m.X > 0) dx = 0;
    left += dx;
    width -= dx;
  } else if (MovesRightEdge(FHitTest)) {
    if (dx > 0 && m.X < Width()) dx = 0;
    width += dx;
  }
  if (MovesTopEdge(FHitTest)) {
    if (dy < 0 && m.Y > 0) dy = 0;
    top += dy;
    height -= dy;
  } else if (MovesBottomEdge(FHitTest)) {
    if (dy > 0 && m.Y < Height()) dy = 0;
    height += dy;
  }
  TSizeConstraints* limits = target->Constraints();
  // Only the near edges are clamped here, so the opposite edge stays put; right and bottom changes
  // reach SetBounds unclamped.
  if (MovesLeftEdge(FHitTest) && dx != 0) ConstrainFromNearEdge(left, width, limits->MinWidth(), limits->MaxWidth());
  if (MovesTopEdge(FHitTest) && dy != 0) ConstrainFromNearEdge(top, height, limits->MinHeight(), limits->MaxHeight());
  // OnCanResize may veto the whole step or change width and height; left and top are not
  // recomputed after it.
  if (target->OnCanResize) {
    bool resize = true;
    target->OnCanResize(this, width, height, resize);
    if (!resize) return;
  }
  target->SetBounds(left, top, width, height);
}

// ---- Messages -------------------------------------------------------------------------------

void TkaGPPanel::Dispatch(TMessage& Message) {
  // On resize the face is always repainted; children are updated only for an opaque panel with no
  // stored paint buffer whose image collection needs a full update.
  switch (Message.Msg) {
    case WM_SIZE: {
      inherited::Dispatch(Message);
      RePaintControl();
      if (!FTransparentBackground && !FStorePaintBuffer &&
          ((FWallpapers != nullptr && FWallpapers->NeedFullUpdate(FWallpaperIndex)) ||
           (FCustomImages != nullptr && FCustomImages->NeedFullUpdate(FCustomImageIndex))))
        UpdateControls();
      break;
    }
    case CM_TEXTCHANGED:
      inherited::Dispatch(Message);
      if (FShowCaption) RePaintControl();
      break;
    default: inherited::Dispatch(Message); break;
  }
}

// ---- Layout streaming -----------------------------------------------------------------------

KA_REGISTER_ENUM(TkaGPPanelBGStyle, {{L"gppbsColor", gppbsColor}, {L"gppbsFormBackground", gppbsFormBackground}});
// Enum names used when layouts are read and written.
KA_REGISTER_ENUM(TkaGPCorner, {{L"gpcrTopLeft", gpcrTopLeft},
                               {L"gpcrTopRight", gpcrTopRight},
                               {L"gpcrBottomLeft", gpcrBottomLeft},
                               {L"gpcrBottomRight", gpcrBottomRight}});
KA_REGISTER_ENUM(TkaGPPanelFrameSide, {{L"gppfsLeft", gppfsLeft},
                                       {L"gppfsTop", gppfsTop},
                                       {L"gppfsRight", gppfsRight},
                                       {L"gppfsBottom", gppfsBottom}});
// These two are registered by the button options and the styled form too; a program that
// links the panel without them still reads its layouts. A repeated registration is harmless.
KA_REGISTER_ENUM(TkaGPShapeFillStyle, {{L"kagpsfColor", kagpsfColor}, {L"kagpsfGradient", kagpsfGradient}});
KA_REGISTER_ENUM(TAlignment, {{L"taLeftJustify", taLeftJustify},
                              {L"taRightJustify", taRightJustify},
                              {L"taCenter", taCenter}});

using TPnl = TkaGPPanel;
// Each property is bound to its getter and setter; CaptionGlowEffect has only a getter, and its
// settings are kept on the effect object created in the constructor.
KA_REGISTER_CLASS(TkaGPPanel, [](auto& c) {
  c.Property(L"BlurBackground", &TPnl::BlurBackground, &TPnl::SetBlurBackground);
  c.Property(L"BlurBackgroundAmount", &TPnl::BlurBackgroundAmount, &TPnl::SetBlurBackgroundAmount);
  c.Property(L"BackgroundStyle", &TPnl::BackgroundStyle, &TPnl::SetBackgroundStyle);
  c.Property(L"ContentMarginLeft", &TPnl::ContentMarginLeft, &TPnl::SetContentMarginLeft);
  c.Property(L"ContentMarginRight", &TPnl::ContentMarginRight, &TPnl::SetContentMarginRight);
  c.Property(L"ContentMarginTop", &TPnl::ContentMarginTop, &TPnl::SetContentMarginTop);
  c.Property(L"ContentMarginBottom", &TPnl::ContentMarginBottom, &TPnl::SetContentMarginBottom);
  c.Property(L"CustomImages", &TPnl::CustomImages, &TPnl::SetCustomImages);
  c.Property(L"CustomImageIndex", &TPnl::CustomImageIndex, &TPnl::SetCustomImageIndex);
  c.Property(L"DragForm", &TPnl::DragForm, &TPnl::SetDragForm);
  c.Property(L"DragTopForm", &TPnl::DragTopForm, &TPnl::SetDragTopForm);
  c.Property(L"DrawTextMode", &TPnl::DrawTextMode, &TPnl::SetDrawTextMode);
  c.Property(L"RoundedCorners", &TPnl::RoundedCorners, &TPnl::SetRoundedCorners);
  c.Property(L"FrameSides", &TPnl::FrameSides, &TPnl::SetFrameSides);
  c.Property(L"FillStyle", &TPnl::FillStyle, &TPnl::SetFillStyle);
  c.Property(L"FillGradientAngle", &TPnl::FillGradientAngle, &TPnl::SetFillGradientAngle);
  c.Property(L"FillGradientBeginAlpha", &TPnl::FillGradientBeginAlpha, &TPnl::SetFillGradientBeginAlpha);
  c.Property(L"FillGradientEndAlpha", &TPnl::FillGradientEndAlpha, &TPnl::SetFillGradientEndAlpha);
  c.Property(L"FillGradientBeginColorOffset", &TPnl::FillGradientBeginColorOffset,
             &TPnl::SetFillGradientBeginColorOffset);
  c.Property(L"FillGradientEndColorOffset", &TPnl::FillGradientEndColorOffset, &TPnl::SetFillGradientEndColorOffset);
  c.Property(L"FrameWidth", &TPnl::FrameWidth, &TPnl::SetFrameWidth);
  c.Property(L"FillColor", &TPnl::FillColor, &TPnl::SetFillColor);
  c.Property(L"FillColorAlpha", &TPnl::FillColorAlpha, &TPnl::SetFillColorAlpha);
  c.Property(L"FillColor2", &TPnl::FillColor2, &TPnl::SetFillColor2);
  c.Property(L"FrameColor", &TPnl::FrameColor, &TPnl::SetFrameColor);
  c.Property(L"FrameColorAlpha", &TPnl::FrameColorAlpha, &TPnl::SetFrameColorAlpha);
  c.Property(L"FrameRadius", &TPnl::FrameRadius, &TPnl::SetFrameRadius);
  c.Property(L"ScaleFrameWidth", &TPnl::ScaleFrameWidth, &TPnl::SetScaleFrameWidth);
  c.Property(L"ShowCaption", &TPnl::ShowCaption, &TPnl::SetShowCaption);
  c.Property(L"CaptionGlowEffect", &TPnl::CaptionGlowEffect);
  c.Property(L"Alignment", &TPnl::Alignment, &TPnl::SetAlignment);
  c.Property(L"TransparentBackground", &TPnl::TransparentBackground, &TPnl::SetTransparentBackground);
  c.Property(L"StorePaintBuffer", &TPnl::StorePaintBuffer, &TPnl::SetStorePaintBuffer);
  c.Property(L"Sizeable", &TPnl::Sizeable, &TPnl::SetSizeable);
  c.Property(L"Wallpapers", &TPnl::Wallpapers, &TPnl::SetWallpapers);
  c.Property(L"WallpaperIndex", &TPnl::WallpaperIndex, &TPnl::SetWallpaperIndex);
  c.Property(L"WordWrap", &TPnl::WordWrap, &TPnl::SetWordWrap);
});
