#include "lib/kaGPUtils/GPPrimitives.h"
#include "lib/kaGPUtils/GPTextCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "framework/GdiObjects.h"
#include "framework/ImageList.h"
#include "framework/PixelBlend.h"

using namespace Gdiplus;

TGPColor ToGPColor(TColor Color, uint8_t Alpha) {
  if (Color == clNone) return 0;
  const uint32_t Rgb = static_cast<uint32_t>(ColorToRGB(Color));
  const uint32_t R = Rgb & 0xFF, G = (Rgb >> 8) & 0xFF, B = (Rgb >> 16) & 0xFF;
  return (static_cast<uint32_t>(Alpha) << 24) | (R << 16) | (G << 8) | B;
}

TGPRectF RectToGPRect(const TRect& R) {
  return TGPRectF(static_cast<REAL>(R.Left), static_cast<REAL>(R.Top),
                  static_cast<REAL>(R.Right - R.Left), static_cast<REAL>(R.Bottom - R.Top));
}

void InflateGPRect(TGPRectF& R, float DX, float DY) {
  R.X -= DX;
  R.Y -= DY;
  R.Width += 2 * DX;
  R.Height += 2 * DY;
}

namespace {

// The serialised form of a region: a header of four words, then a tree of nodes in prefix
// order, each a type word and, for a rectangle, four floats.
enum TRegionNode : DWORD { kNodeIntersect = 1, kNodeRect = 0x10000000, kNodeInfinite = 0x10000003 };
enum class TRegionShape { Infinite, Rect, Other };

// Reads the node at P: the infinite plane, one rectangle (R), or anything else. Intersections
// of those reduce to one of the first two.
TRegionShape ReadRegionNode(const BYTE*& P, const BYTE* End, RectF& R, int Depth) {
  DWORD type = 0;
  if (Depth > 8 || End - P < 4) return TRegionShape::Other;
  std::memcpy(&type, P, 4);
  P += 4;
  if (type == kNodeInfinite) return TRegionShape::Infinite;
  if (type == kNodeRect) {
    if (End - P < static_cast<ptrdiff_t>(sizeof R)) return TRegionShape::Other;
    std::memcpy(&R, P, sizeof R);
    P += sizeof R;
    return TRegionShape::Rect;
  }
  if (type != kNodeIntersect) return TRegionShape::Other;
  RectF a, b;
  const TRegionShape left = ReadRegionNode(P, End, a, Depth + 1);
  if (left == TRegionShape::Other) return left;
  const TRegionShape right = ReadRegionNode(P, End, b, Depth + 1);
  if (right == TRegionShape::Other) return right;
  if (left == TRegionShape::Infinite && right == TRegionShape::Infinite) return TRegionShape::Infinite;
  if (left == TRegionShape::Infinite) a = b;
  if (left == TRegionShape::Rect && right == TRegionShape::Rect && !RectF::Intersect(a, a, b)) a = RectF();
  R = a;
  return TRegionShape::Rect;
}

// Whether Clip is one rectangle, and which. Read from the region's serialised form where that
// is a rectangle (or rectangles intersected), as a surface's clip set from rectangles is; any
// other is asked for its scans, which makes GDI+ build a GDI region (tens of microseconds).
bool ClipRect(const Region& Clip, Graphics* G, RectF& R) {
  BYTE data[256];
  UINT filled = 0;
  const UINT size = Clip.GetDataSize();
  if (size >= 16 && size <= sizeof data && Clip.GetData(data, size, &filled) == Ok && filled == size) {
    const BYTE* p = data + 16;
    if (ReadRegionNode(p, data + size, R, 0) == TRegionShape::Rect) return true;
  }
  Matrix identity;
  return Clip.GetRegionScansCount(&identity) == 1 && Clip.GetBounds(&R, G) == Ok;
}

}  // namespace

bool GPGdiStandsIn(Graphics* G, HDC DC, RECT& Box) {
  // A mirrored device context mirrors what GDI draws and blends, not what GDI+ does.
  if (DC == nullptr || G->GetCompositingMode() != CompositingModeSourceOver || ::GetMapMode(DC) != MM_TEXT ||
      ::GetGraphicsMode(DC) != GM_COMPATIBLE || (::GetLayout(DC) & LAYOUT_RTL) != 0)
    return false;
  Matrix transform;
  Region clip;
  if (G->GetTransform(&transform) != Ok || !transform.IsIdentity() || G->GetClip(&clip) != Ok) return false;
  // Only what the device context lets through is drawn: a partial paint draws its part.
  if (::GetClipBox(DC, &Box) == ERROR) return false;
  if (clip.IsInfinite(G)) return true;
  // A clip of the surface's own that is one rectangle on whole pixels narrows the box alike;
  // any other shape would need its edge pixels blended.
  RectF bounds;
  if (!ClipRect(clip, G, bounds) || bounds.X != std::floor(bounds.X) || bounds.Y != std::floor(bounds.Y) ||
      bounds.Width != std::floor(bounds.Width) || bounds.Height != std::floor(bounds.Height))
    return false;
  Box.left = std::max<LONG>(Box.left, static_cast<LONG>(bounds.X));
  Box.top = std::max<LONG>(Box.top, static_cast<LONG>(bounds.Y));
  Box.right = std::min<LONG>(Box.right, static_cast<LONG>(bounds.X + bounds.Width));
  Box.bottom = std::min<LONG>(Box.bottom, static_cast<LONG>(bounds.Y + bounds.Height));
  return true;
}

namespace {

// A band of rows all of one pixel, kept per thread. A fill of any height is the band copied
// down the area: a large fill (a panel's background, at each step of a live resize) then
// needs no bitmap of its size, whose fresh memory costs more than all the copying.
class TFillBand {
 public:
  static constexpr int kRows = 64;
  static constexpr int kMaxWidth = 4096;

  // The band's DC, at least Width (at most kMaxWidth) wide, every pixel Pixel; nullptr when
  // GDI cannot make it.
  HDC Get(int Width, uint32_t Pixel) {
    if (Width > FWidth) {
      FSelect.Restore();
      FBitmap = TBitmapHandle();
      FWidth = 0;
      const int width = std::min(kMaxWidth, (Width + 255) / 256 * 256);
      void* bits = nullptr;
      try {
        FBitmap = CreateBottomUpDIB(width, kRows, 32, &bits);
        if (!FDC) FDC = TMemoryDC::CreateCompatible(nullptr);
      } catch (const Exception&) {
        return nullptr;  // the fill goes the slow way
      }
      FSelect = TSelectObject(FDC.Get(), FBitmap.Get());
      FBits = static_cast<uint32_t*>(bits);
      FWidth = width;
      FFilled = false;
    }
    if (!FFilled || Pixel != FPixel) {
      ::GdiFlush();
      std::fill_n(FBits, static_cast<size_t>(FWidth) * kRows, Pixel);
      FPixel = Pixel;
      FFilled = true;
    }
    return FDC.Get();
  }

 private:
  TMemoryDC FDC;
  TBitmapHandle FBitmap;
  TSelectObject FSelect;  // after the bitmap and the DC: it leaves the DC before either goes
  uint32_t* FBits = nullptr;
  int FWidth = 0;
  uint32_t FPixel = 0;
  bool FFilled = false;
};

thread_local TFillBand gFillBand;

}  // namespace

bool GPFillPixelRect(Graphics* G, HDC DC, TGPColor Color, const TGPRectF& R) {
  const PixelOffsetMode offset = G->GetPixelOffsetMode();
  if (offset != PixelOffsetModeHalf && offset != PixelOffsetModeHighQuality) return false;
  if (R.X != std::floor(R.X) || R.Y != std::floor(R.Y) || R.Width != std::floor(R.Width) ||
      R.Height != std::floor(R.Height))
    return false;
  RECT box;
  if (!GPGdiStandsIn(G, DC, box)) return false;
  const unsigned alpha = Color >> 24;
  const int left = std::max<int>(static_cast<int>(R.X), box.left);
  const int top = std::max<int>(static_cast<int>(R.Y), box.top);
  const int right = std::min<int>(static_cast<int>(R.X + R.Width), box.right);
  const int bottom = std::min<int>(static_cast<int>(R.Y + R.Height), box.bottom);
  if (right <= left || bottom <= top || alpha == 0) return true;
  const uint32_t pixel = PremultiplyPixel(Color);
  const int w = right - left, h = bottom - top;
  G->Flush(FlushIntentionSync);
  if (BlendPixelIntoDC(DC, RECT{left, top, right, bottom}, pixel)) return true;
  HDC band = w <= TFillBand::kMaxWidth ? gFillBand.Get(w, pixel) : nullptr;
  if (band == nullptr) {
    const std::vector<uint32_t> row(static_cast<size_t>(w), pixel);
    return GPBlendRows(G, DC, left, top, w, h, row.data(), 0);
  }
  // Opaque, the blend gives the band itself: a plain copy is the same and much quicker.
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  for (int y = top; y < bottom; y += TFillBand::kRows) {
    const int rows = std::min(TFillBand::kRows, bottom - y);
    const BOOL done = alpha == 255 ? ::BitBlt(DC, left, y, w, rows, band, 0, 0, SRCCOPY)
                                   : ::AlphaBlend(DC, left, y, w, rows, band, 0, 0, w, rows, blend);
    if (!done) return false;
  }
  return true;
}

bool GPBlendRows(Graphics* G, HDC DC, int Left, int Top, int W, int H, const uint32_t* Rows, ptrdiff_t Stride) {
  G->Flush(FlushIntentionSync);
  return BlendRows(DC, Left, Top, W, H, Rows, W, H, Stride) != FALSE;
}

namespace {

// A quarter arc in the D x D box at (X, Y). An arc without size may be refused by GDI+,
// which would drop that corner from the figure; a corner of no diameter is a square one, so
// the box's corner point (at StartAngle) stands in for it.
void AddCornerArc(GraphicsPath* Path, float X, float Y, float D, float StartAngle) {
  if (D > 0) {
    Path->AddArc(X, Y, D, D, StartAngle, 90);
    return;
  }
  const float CX = StartAngle == 180 || StartAngle == 90 ? X : X + D;
  const float CY = StartAngle == 180 || StartAngle == 270 ? Y : Y + D;
  Path->AddLine(CX, CY, CX, CY);
}

// The four corner arcs of a rounded figure: top arcs of diameter Top, bottom arcs of
// diameter Bottom, joined by the path's implicit lines.
void AddCornerArcs(GraphicsPath* Path, const TGPRectF& R, float Top, float Bottom) {
  Path->StartFigure();
  AddCornerArc(Path, R.X, R.Y, Top, 180);
  AddCornerArc(Path, R.X + R.Width - Top, R.Y, Top, 270);
  AddCornerArc(Path, R.X + R.Width - Bottom, R.Y + R.Height - Bottom, Bottom, 0);
  AddCornerArc(Path, R.X, R.Y + R.Height - Bottom, Bottom, 90);
  Path->CloseFigure();
}

}  // namespace

void GPAddRoundedRect(GraphicsPath* Path, const TGPRectF& R, int Radius) {
  float D = Radius > 0 ? 2.0f * static_cast<float>(Radius) : std::min(R.Width, R.Height);
  if (Radius <= 0) D -= 0.5f;
  const float Bottom = (R.Height > D || Radius <= 0) ? D + 1 : D;
  AddCornerArcs(Path, R, D, Bottom);
}

void GPAddRoundedRectF(GraphicsPath* Path, const TGPRectF& R, float Radius) {
  const float D = 2 * Radius;
  AddCornerArcs(Path, R, D, R.Height > D ? D + 1 : D);
}

void GPAddRoundedRectBetween(GraphicsPath* Path, float Fallback, float X1, float Y1, float X2,
                             float Y2) {
  const TGPRectF R(X1, Y1, X2 > X1 ? X2 - X1 : Fallback, Y2 > Y1 ? Y2 - Y1 : Fallback);
  GPAddRoundedRect(Path, R, 0);
}

void GPFillPillBetween(Graphics* G, TGPColor Color, float Fallback, float X1, float Y1, float X2,
                       float Y2) {
  GraphicsPath Path(FillModeAlternate);
  GPAddRoundedRectBetween(&Path, Fallback, X1, Y1, X2, Y2);
  SolidBrush Brush{Gdiplus::Color(Color)};
  G->FillPath(&Brush, &Path);
}

void GPDrawRoundedRect(Graphics* G, const TGPRectF& R, Pen* Pen, int Radius) {
  GraphicsPath Path(FillModeAlternate);
  GPAddRoundedRect(&Path, R, Radius);
  G->DrawPath(Pen, &Path);
}

void GPDrawRoundedRectF(Graphics* G, const TGPRectF& R, Pen* Pen, float Radius) {
  GraphicsPath Path(FillModeAlternate);
  GPAddRoundedRectF(&Path, R, Radius);
  G->DrawPath(Pen, &Path);
}

void GPFillRoundedRect(Graphics* G, const TGPRectF& R, Brush* Brush, int Radius) {
  GraphicsPath Path(FillModeAlternate);
  GPAddRoundedRect(&Path, R, Radius);
  G->FillPath(Brush, &Path);
}

TGPPointF GPRotatePoint(const TGPPointF& P, const TGPPointF& Centre, float Angle) {
  const double A = Angle * std::numbers::pi / 180.0;
  const double DX = P.X - Centre.X, DY = P.Y - Centre.Y;
  return TGPPointF(static_cast<REAL>(Centre.X + std::cos(A) * DX - std::sin(A) * DY),
                   static_cast<REAL>(Centre.Y + std::sin(A) * DX + std::cos(A) * DY));
}

int GPGlyphPenWidth(uint8_t Thickness, double ScaleFactor) {
  return Trunc((Thickness == 0 ? 1 : Thickness) * ScaleFactor);
}

void GPDrawFocusRect(Graphics* G, TGPRectF R, TGPColor Color, double ScaleFactor) {
  InflateGPRect(R, -1, -1);
  Pen FocusPen(Gdiplus::Color(Color), ScaleFactor < 2 ? 1.0f : 2.0f);
  FocusPen.SetDashStyle(DashStyleDot);
  G->DrawRectangle(&FocusPen, R);
}

namespace {

// The disc of diameter Width about (CX, CY).
Status FillSpotDisc(Graphics* G, float CX, float CY, float Width, uint8_t Alpha) {
  GraphicsPath Path(FillModeAlternate);
  Path.AddEllipse(CX - Width / 2, CY - Width / 2, Width, Width);
  PathGradientBrush Brush(&Path);
  Brush.SetCenterColor(Gdiplus::Color((static_cast<ARGB>(Alpha) << 24) | 0xFFFFFF));
  Brush.SetCenterPoint(PointF(CX, CY));
  Gdiplus::Color Rim(0x00FFFFFF);
  INT RimCount = 1;
  Brush.SetSurroundColors(&Rim, &RimCount);
  return G->FillPath(&Brush, &Path);
}

// Hover spots as GDI+ renders them over nothing, premultiplied as it hands pixels to GDI. A
// spot of one width, alpha and centre within a pixel looks the same wherever it is.
class TKeptSpots {
 public:
  static constexpr int kMaxWidth = 512;  // a rendering of at most a megabyte
  struct TSpot {
    float Width = 0, FracX = 0, FracY = 0;
    uint8_t Alpha = 0;
    SmoothingMode Smoothing = SmoothingModeDefault;
    PixelOffsetMode Offset = PixelOffsetModeDefault;
    int Reach = 0;  // the rendering is 2 * Reach + 1 square, the centre at Reach + Frac
    std::vector<uint32_t> Pixels;
    int Size() const { return 2 * Reach + 1; }
  };

  // The spot, rendered on first use; nullptr when GDI+ cannot render it.
  const TSpot* Get(Graphics* G, float Width, float FracX, float FracY, uint8_t Alpha) {
    const SmoothingMode smoothing = G->GetSmoothingMode();
    const PixelOffsetMode offset = G->GetPixelOffsetMode();
    for (size_t i = 0; i < FSpots.size(); ++i) {
      TSpot& s = FSpots[i];
      if (s.Width == Width && s.FracX == FracX && s.FracY == FracY && s.Alpha == Alpha && s.Smoothing == smoothing &&
          s.Offset == offset) {
        std::rotate(FSpots.begin(), FSpots.begin() + i, FSpots.begin() + i + 1);  // the newest first
        return &FSpots.front();
      }
    }
    TSpot s{Width, FracX, FracY, Alpha, smoothing, offset, static_cast<int>(std::ceil(Width / 2)) + 1, {}};
    const int size = s.Size();
    s.Pixels.assign(static_cast<size_t>(size) * size, 0);
    {
      Bitmap target(size, size, size * 4, PixelFormat32bppARGB, reinterpret_cast<BYTE*>(s.Pixels.data()));
      Graphics g(&target);
      g.SetSmoothingMode(smoothing);
      g.SetPixelOffsetMode(offset);
      if (FillSpotDisc(&g, static_cast<float>(s.Reach) + FracX, static_cast<float>(s.Reach) + FracY, Width,
                       Alpha) != Ok)
        return nullptr;
      g.Flush(FlushIntentionSync);
    }
    PremultiplyPixels(reinterpret_cast<uint8_t*>(s.Pixels.data()), s.Pixels.size());
    if (FSpots.size() == kKept) FSpots.pop_back();
    FSpots.insert(FSpots.begin(), std::move(s));
    return &FSpots.front();
  }

 private:
  static constexpr size_t kKept = 4;  // buttons of a few widths hovered in turn
  std::vector<TSpot> FSpots;
};

thread_local TKeptSpots gKeptSpots;

// The spot through GDI from its kept rendering; false, with nothing drawn, where that could
// differ from GDI+ drawing it.
bool BlendKeptSpot(Graphics* G, HDC DC, float CX, float CY, float Width, uint8_t Alpha) {
  RECT box;
  if (!(Width > 0 && Width <= TKeptSpots::kMaxWidth && std::abs(CX) < 1e6f && std::abs(CY) < 1e6f) ||
      !GPGdiStandsIn(G, DC, box))
    return false;
  const float cellX = std::floor(CX), cellY = std::floor(CY);
  const TKeptSpots::TSpot* spot = gKeptSpots.Get(G, Width, CX - cellX, CY - cellY, Alpha);
  if (spot == nullptr) return false;
  const int size = spot->Size();
  const int originX = static_cast<int>(cellX) - spot->Reach, originY = static_cast<int>(cellY) - spot->Reach;
  const int x0 = std::max<int>(originX, box.left), y0 = std::max<int>(originY, box.top);
  const int x1 = std::min<int>(originX + size, box.right), y1 = std::min<int>(originY + size, box.bottom);
  if (x1 <= x0 || y1 <= y0) return true;
  const uint32_t* from = spot->Pixels.data() + static_cast<size_t>(y0 - originY) * size + (x0 - originX);
  return GPBlendRows(G, DC, x0, y0, x1 - x0, y1 - y0, from, size);
}

}  // namespace

void GPDrawLightSpot(Graphics* G, const TGPRectF& R, uint8_t Alpha) {
  FillSpotDisc(G, R.X + R.Width / 2, R.Y + R.Height / 2, R.Width, Alpha);
}

void GPDrawHoverLight(Graphics* G, const TGPRectF& R, int MouseX, HDC DC) {
  const TGPRectF Spot(static_cast<REAL>(MouseX) - R.Width / 2, R.Y, R.Width, R.Height);
  if (DC != nullptr && BlendKeptSpot(G, DC, Spot.X + Spot.Width / 2, Spot.Y + Spot.Height / 2, Spot.Width, 50))
    return;
  GPDrawLightSpot(G, Spot, 50);
}

bool GPPressedLightSpot(const TGPRectF& R, int X, int Y, uint8_t Step, TGPRectF& Spot,
                        uint8_t& Alpha) {
  if (Step > 10) return false;
  const double E = (10 - Step) / 10.0;
  const double Width = (R.Width / 2.0) * (1 - E) + R.Width / 2.0;
  Spot = TGPRectF(static_cast<REAL>(X - Width / 2), static_cast<REAL>(Y - R.Height / 2.0),
                  static_cast<REAL>(Width), R.Height);
  Alpha = static_cast<uint8_t>(Round(E * 70));
  return true;
}

void GPDrawPressedLight(Graphics* G, const TGPRectF& R, int X, int Y, uint8_t Step) {
  TGPRectF Spot;
  uint8_t Alpha = 0;
  if (GPPressedLightSpot(R, X, Y, Step, Spot, Alpha)) GPDrawLightSpot(G, Spot, Alpha);
}

void GPDrawShadowEllipse(Graphics* G, int S, uint8_t Alpha, float X, float Y, float W, float H) {
  const float Size = static_cast<float>(S);
  GraphicsPath Path(FillModeAlternate);
  Path.AddEllipse(X - Size / 2, Y - Size / 2, W + Size, H + 2 * Size);
  PathGradientBrush Brush(&Path);
  Brush.SetCenterColor(Gdiplus::Color(static_cast<ARGB>(Alpha) << 24));
  Gdiplus::Color Rim(0);
  INT RimCount = 1;
  Brush.SetSurroundColors(&Rim, &RimCount);
  Pen ShadowPen(&Brush, 4 * Size);
  G->DrawEllipse(&ShadowPen, X - 2 * Size, Y - 2 * Size, W + 4 * Size, H + 4 * Size);
}

std::unique_ptr<Gdiplus::Font> GPCreateFont(TCanvas* Canvas, TFont* Font) {
  GPEnsureStarted();
  LOGFONTW Log{};
  ::GetObjectW(Font->Handle(), sizeof(Log), &Log);
  return std::make_unique<Gdiplus::Font>(Canvas->Handle(), &Log);
}

void GPSetDrawTextFormat(StringFormat& Format, UINT Flags) {
  INT FormatFlags = StringFormatFlagsNoClip;
  if ((Flags & DT_WORDBREAK) == 0) FormatFlags |= StringFormatFlagsNoWrap;
  if ((Flags & DT_RTLREADING) != 0) FormatFlags |= StringFormatFlagsDirectionRightToLeft;
  Format.SetFormatFlags(FormatFlags);
  Format.SetHotkeyPrefix((Flags & DT_NOPREFIX) == 0 ? HotkeyPrefixShow : HotkeyPrefixNone);
  if ((Flags & DT_RIGHT) != 0)
    Format.SetAlignment(StringAlignmentFar);
  else if ((Flags & DT_CENTER) != 0)
    Format.SetAlignment(StringAlignmentCenter);
  else
    Format.SetAlignment(StringAlignmentNear);
  Format.SetLineAlignment((Flags & DT_VCENTER) != 0 ? StringAlignmentCenter : StringAlignmentNear);
  if ((Flags & DT_PATH_ELLIPSIS) != 0)
    Format.SetTrimming(StringTrimmingEllipsisPath);
  else if ((Flags & DT_END_ELLIPSIS) != 0)
    Format.SetTrimming(StringTrimmingEllipsisCharacter);
  else
    Format.SetTrimming(StringTrimmingNone);
}

void GPDrawText(Graphics* G, Gdiplus::Font* Font, TCanvas* Canvas, TRect& R, const String& Text,
                UINT Flags, int Alpha) {
  const bool Measuring = (Flags & DT_CALCRECT) != 0;
  if (Text.empty()) {
    if (Measuring) R = TRect();
    return;
  }
  GPEnsureStarted();
  std::unique_ptr<Graphics> OwnSurface;
  if (G == nullptr) {
    OwnSurface = std::make_unique<Graphics>(Canvas->Handle());
    G = OwnSurface.get();
  }
  TGPPixelOffsetScope OffsetScope(G);
  G->SetPixelOffsetMode(PixelOffsetModeDefault);
  G->SetTextRenderingHint(TextRenderingHintAntiAlias);

  StringFormat Format(0);
  GPSetDrawTextFormat(Format, Flags);
  const uint8_t A = Alpha <= 0 ? 255 : static_cast<uint8_t>(std::min(Alpha, 255));
  const TGPColor Color = ToGPColor(Canvas->Font()->Color(), A);
  std::unique_ptr<Gdiplus::Font> OwnFont;
  if (Font == nullptr) {
    LOGFONTW Log{};
    ::GetObjectW(Canvas->Font()->Handle(), sizeof(Log), &Log);
    if (!Measuring && GPDrawKeptString(G, Canvas->Handle(), Text, Log, Format, Color, R)) return;
    OwnFont = std::make_unique<Gdiplus::Font>(Canvas->Handle(), &Log);
    Font = OwnFont.get();
  }
  const INT Length = static_cast<INT>(Text.size());
  if (Measuring) {
    RectF Bounds;
    G->MeasureString(Text.c_str(), Length, Font, RectToGPRect(R), &Format, &Bounds);
    R.Right = R.Left + Round(Bounds.Width);
    R.Bottom = R.Top + Round(Bounds.Height);
    return;
  }
  SolidBrush Brush{Gdiplus::Color(Color)};
  G->DrawString(Text.c_str(), Length, Font, RectToGPRect(R), &Format, &Brush);
}

namespace {

// The caption part of GPDrawImageAndText: its string format, font and brush.
struct TCaption {
  TCaption(TCanvas* Canvas, TButtonLayout Layout, bool CenterAlignment, bool Ellipsis, bool WordWrap,
           bool NoPrefix, bool RightToLeft)
      : DC(Canvas->Handle()), Format(0), Color(ToGPColor(Canvas->Font()->Color(), 255)), Brush(Gdiplus::Color(Color)) {
    GPEnsureStarted();
    ::GetObjectW(Canvas->Font()->Handle(), sizeof(Log), &Log);
    INT Flags = StringFormatFlagsNoClip;
    if (!WordWrap) Flags |= StringFormatFlagsNoWrap;
    if (RightToLeft) Flags |= StringFormatFlagsDirectionRightToLeft;
    Format.SetFormatFlags(Flags);
    Format.SetHotkeyPrefix(NoPrefix ? HotkeyPrefixNone : HotkeyPrefixShow);
    const bool Vertical = Layout == blGlyphTop || Layout == blGlyphBottom;
    Format.SetAlignment(Vertical || CenterAlignment ? StringAlignmentCenter : StringAlignmentNear);
    Format.SetTrimming(Ellipsis ? StringTrimmingEllipsisCharacter : StringTrimmingNone);
    Format.SetLineAlignment(StringAlignmentCenter);
  }
  // Made when the caption is measured or drawn by GDI+ itself, not from what is kept.
  Gdiplus::Font* Font() {
    if (!FFont) FFont = std::make_unique<Gdiplus::Font>(DC, &Log);
    return FFont.get();
  }
  HDC DC;
  LOGFONTW Log{};
  StringFormat Format;
  TGPColor Color;
  SolidBrush Brush;

 private:
  std::unique_ptr<Gdiplus::Font> FFont;
};

// The caption's rectangle in the left and right layouts (Image empty when there is none):
// with an ellipsis it ends at R's right edge and keeps 4 pixels from the image; it moves one
// pixel right either way. The top and bottom layouts leave it as laid out.
TRect CaptionRect(TButtonLayout Layout, const TRect& R, TRect Text, bool Ellipsis, const TRect& Image) {
  if (Layout == blGlyphTop || Layout == blGlyphBottom) return Text;
  if (Ellipsis) {
    Text.Right = std::min(Text.Right, R.Right);
    if (!Image.IsEmpty() && Layout == blGlyphLeft) Text.Left = std::max(Text.Left, Image.Right + 4);
    if (!Image.IsEmpty() && Layout == blGlyphRight) Text.Right = std::min(Text.Right, Image.Left - 4);
  }
  Text.Offset(1, 0);
  return Text;
}

}  // namespace

void GPDrawImageAndText(Graphics* G, TCanvas* Canvas, const TRect& R, TButtonLayout Layout, int Margin,
                        int Spacing, const String& Text, TCustomImageList* ImageList, int ImageIndex,
                        bool CenterAlignment, bool Ellipsis, bool WordWrap, bool NoPrefix, bool RightToLeft,
                        bool ShowFocusFrame, bool Enabled, double ScaleFactor) {
  GPEnsureStarted();
  std::unique_ptr<Graphics> OwnSurface;
  if (G == nullptr) {
    OwnSurface = std::make_unique<Graphics>(Canvas->Handle());
    G = OwnSurface.get();
  }
  const bool HasImage = ImageList != nullptr && ImageIndex >= 0 && ImageIndex < ImageList->Count();
  const int ImageW = HasImage ? ImageList->Width() : 0, ImageH = HasImage ? ImageList->Height() : 0;
  if (!HasImage) Spacing = 0;
  const bool Vertical = Layout == blGlyphTop || Layout == blGlyphBottom;

  std::unique_ptr<TCaption> Caption;
  int TextW = 0, TextH = 0;
  if (!Text.empty()) {
    Caption = std::make_unique<TCaption>(Canvas, Layout, CenterAlignment, Ellipsis, WordWrap, NoPrefix,
                                         RightToLeft);
    int RoomW = R.Width(), RoomH = R.Height();
    if (Vertical) {
      RoomH -= Spacing + ImageH;
    } else {
      RoomW -= Spacing + ImageW;
      if (Margin > 0) RoomW -= Margin;
    }
    RectF Measured;
    const RectF Room(0, 0, static_cast<REAL>(RoomW), static_cast<REAL>(RoomH));
    if (!GPMeasureKeptString(G, Caption->DC, Text, Caption->Log, Caption->Format, Room, Measured))
      G->MeasureString(Text.c_str(), static_cast<INT>(Text.size()), Caption->Font(), Room, &Caption->Format, &Measured);
    TextW = Round(Measured.Width + 2);
    TextH = Round(Measured.Height + 2);
  } else {
    Spacing = 0;
  }

  TPoint ImagePos, TextPos;
  CalcImageTextLayout(Layout, R, ImageW, ImageH, TextW, TextH, Margin, Spacing, ImagePos, TextPos);

  if (Caption) {
    const TRect TextRect = CaptionRect(Layout, R, Bounds(TextPos.X, TextPos.Y, TextW, TextH), Ellipsis,
                                       HasImage ? Bounds(ImagePos.X, ImagePos.Y, ImageW, ImageH) : TRect());
    {
      TGPPixelOffsetScope OffsetScope(G);
      G->SetPixelOffsetMode(PixelOffsetModeDefault);
      G->SetTextRenderingHint(TextRenderingHintAntiAlias);
      if (!GPDrawKeptString(G, Caption->DC, Text, Caption->Log, Caption->Format, Caption->Color, TextRect))
        G->DrawString(Text.c_str(), static_cast<INT>(Text.size()), Caption->Font(), RectToGPRect(TextRect),
                      &Caption->Format, &Caption->Brush);
    }
    if (ShowFocusFrame)
      GPDrawFocusRect(G, RectToGPRect(TextRect), ToGPColor(Canvas->Font()->Color(), 255), ScaleFactor);
  }
  if (HasImage) {
    // The list draws with GDI on the same device context: GDI+ must have finished first.
    G->Flush(FlushIntentionSync);
    ImageList->Draw(Canvas, ImagePos.X, ImagePos.Y, ImageIndex, Enabled);
  }
}
