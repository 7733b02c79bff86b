#include "framework/PixelBlend.h"

#include "framework/GdiObjects.h"

#include <emmintrin.h>

#include <algorithm>

namespace {

// GDI's blend of one pixel, byte by byte: a byte past 255 (a source not premultiplied) sets
// the lowest bit of the next byte up, the top byte's carry is lost.
inline uint32_t BlendPixel(uint32_t D, uint32_t S) {
  const uint32_t inverse = 255 - (S >> 24);
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t d = (D >> shift) & 0xFF, s = (S >> shift) & 0xFF;
    out |= (s + (d * inverse + 127) / 255) << shift;
  }
  return out;
}

// Two pixels, their bytes widened to 16 bits (B G R A B G R A): the blended pixels, widened.
// T / 255 for T <= 65152 is (T + (T >> 8) + 1) >> 8, exactly.
inline __m128i BlendWide(__m128i D, __m128i S) {
  const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(S, 0xFF), 0xFF);
  const __m128i inverse = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
  __m128i t = _mm_add_epi16(_mm_mullo_epi16(D, inverse), _mm_set1_epi16(127));
  t = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), _mm_set1_epi16(1)), 8);
  const __m128i sum = _mm_add_epi16(S, t);  // at most 510
  // Each byte's carry into the next byte of its pixel, as GDI's unmasked sums give.
  const __m128i carryMask = _mm_set_epi16(0, 1, 1, 1, 0, 1, 1, 1);
  const __m128i carry = _mm_slli_si128(_mm_and_si128(_mm_srli_epi16(sum, 8), carryMask), 2);
  return _mm_or_si128(_mm_and_si128(sum, _mm_set1_epi16(0xFF)), carry);
}

inline __m128i BlendFour(__m128i D, __m128i S) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i low = BlendWide(_mm_unpacklo_epi8(D, zero), _mm_unpacklo_epi8(S, zero));
  const __m128i high = BlendWide(_mm_unpackhi_epi8(D, zero), _mm_unpackhi_epi8(S, zero));
  return _mm_packus_epi16(low, high);
}

// A memory DC's 32-bit DIB section, one of ours (bottom-up), with the offset from the DC's
// logical units to its pixels; Reach fails for anything GDI would draw other than pixel for
// pixel.
struct TDIBView {
  uint8_t* Bits = nullptr;
  ptrdiff_t Stride = 0;  // bytes from one row (top first) to the one below
  int Width = 0, Height = 0;
  int OffsetX = 0, OffsetY = 0;
  HBITMAP Bitmap = nullptr;

  uint32_t* Row(int Y) const { return reinterpret_cast<uint32_t*>(Bits + Y * Stride); }
};

bool Reach(HDC DC, TDIBView& V) {
  if (DC == nullptr || ::GetObjectType(DC) != OBJ_MEMDC || ::GetMapMode(DC) != MM_TEXT || ::GetLayout(DC) != 0)
    return false;
  if (::GetGraphicsMode(DC) != GM_COMPATIBLE) {
    XFORM x{};
    if (!::GetWorldTransform(DC, &x) || x.eM11 != 1 || x.eM12 != 0 || x.eM21 != 0 || x.eM22 != 1 || x.eDx != 0 ||
        x.eDy != 0)
      return false;
  }
  const auto bitmap = static_cast<HBITMAP>(::GetCurrentObject(DC, OBJ_BITMAP));
  DIBSECTION ds{};
  if (bitmap == nullptr || ::GetObjectW(bitmap, sizeof ds, &ds) != static_cast<int>(sizeof ds) ||
      !IsMarkedBottomUp(ds) || ds.dsBm.bmBits == nullptr || ds.dsBm.bmBitsPixel != 32 ||
      ds.dsBmih.biCompression != BI_RGB)
    return false;
  POINT viewport{}, window{};
  if (!::GetViewportOrgEx(DC, &viewport) || !::GetWindowOrgEx(DC, &window)) return false;
  V.Bitmap = bitmap;
  V.Width = ds.dsBm.bmWidth;
  V.Height = ds.dsBm.bmHeight;
  const ptrdiff_t stride = ds.dsBm.bmWidthBytes;
  // The bottom row comes first.
  V.Bits = static_cast<uint8_t*>(ds.dsBm.bmBits) + (V.Height - 1) * stride;
  V.Stride = -stride;
  V.OffsetX = viewport.x - window.x;
  V.OffsetY = viewport.y - window.y;
  return true;
}

// The pixels of Dest's section that a blend of the logical Rect reaches: the rectangle
// narrowed to the clip and to the section. False when the clip is not one rectangle.
bool Reachable(HDC Dest, const TDIBView& V, RECT Rect, RECT& Pixels) {
  RECT clip{};
  switch (::GetClipBox(Dest, &clip)) {
    case NULLREGION: Pixels = RECT{}; return true;
    case SIMPLEREGION: break;
    default: return false;
  }
  if (!::IntersectRect(&Rect, &Rect, &clip)) {
    Pixels = RECT{};
    return true;
  }
  ::OffsetRect(&Rect, V.OffsetX, V.OffsetY);
  const RECT section{0, 0, V.Width, V.Height};
  if (!::IntersectRect(&Pixels, &Rect, &section)) Pixels = RECT{};
  return true;
}

}  // namespace

void PremultiplyPixels(uint8_t* P, size_t Count) {
  for (size_t i = 0; i < Count; ++i, P += 4)
    for (int c = 0; c < 3; ++c) P[c] = Premultiply(P[c], P[3]);
}

void BlendPremultipliedRow(uint32_t* Dst, const uint32_t* Src, int N) {
  int i = 0;
  for (; i + 4 <= N; i += 4) {
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Dst + i));
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Src + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Dst + i), BlendFour(d, s));
  }
  for (; i < N; ++i) Dst[i] = BlendPixel(Dst[i], Src[i]);
}

void BlendPixelOverRow(uint32_t* Dst, uint32_t Pixel, int N) {
  if (Pixel >> 24 == 255) {  // the blend gives the pixel itself
    std::fill_n(Dst, N, Pixel);
    return;
  }
  const __m128i s = _mm_set1_epi32(static_cast<int>(Pixel));
  int i = 0;
  for (; i + 4 <= N; i += 4) {
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Dst + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Dst + i), BlendFour(d, s));
  }
  for (; i < N; ++i) Dst[i] = BlendPixel(Dst[i], Pixel);
}

bool BlendRowsIntoDC(HDC Dest, int X, int Y, int W, int H, const uint32_t* Src, ptrdiff_t SrcStride) {
  TDIBView v;
  RECT pixels{};
  if (W <= 0 || H <= 0) return true;
  if (!Reach(Dest, v) || !Reachable(Dest, v, RECT{X, Y, X + W, Y + H}, pixels)) return false;
  ::GdiFlush();  // GDI's queued drawing lands before the pixels are read
  const int fromX = pixels.left - (X + v.OffsetX), fromY = pixels.top - (Y + v.OffsetY);
  for (int y = pixels.top; y < pixels.bottom; ++y)
    BlendPremultipliedRow(v.Row(y) + pixels.left, Src + (fromY + y - pixels.top) * SrcStride + fromX,
                          pixels.right - pixels.left);
  return true;
}

BOOL BlendRows(HDC Dest, int X, int Y, int DW, int DH, const uint32_t* Src, int W, int H, ptrdiff_t SrcStride) {
  if (W <= 0 || H <= 0) return TRUE;
  if (DW == W && DH == H && BlendRowsIntoDC(Dest, X, Y, W, H, Src, SrcStride)) return TRUE;
  void* bits = nullptr;
  TBitmapHandle section = CreateBottomUpDIB(W, H, 32, &bits);
  for (int y = 0; y < H; ++y)
    std::copy_n(Src + y * SrcStride, W, static_cast<uint32_t*>(bits) + static_cast<size_t>(H - 1 - y) * W);
  TMemoryDC dc = TMemoryDC::CreateCompatible(nullptr);
  TSelectObject select(dc.Get(), section.Get());
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  return ::AlphaBlend(Dest, X, Y, DW, DH, dc.Get(), 0, 0, W, H, blend);
}

bool BlendPixelIntoDC(HDC Dest, const RECT& Rect, uint32_t Pixel) {
  TDIBView v;
  RECT pixels{};
  if (!Reach(Dest, v) || !Reachable(Dest, v, Rect, pixels)) return false;
  ::GdiFlush();
  for (int y = pixels.top; y < pixels.bottom; ++y)
    BlendPixelOverRow(v.Row(y) + pixels.left, Pixel, pixels.right - pixels.left);
  return true;
}

BOOL AlphaBlendDC(HDC Dest, int X, int Y, int W, int H, HDC Src, int SX, int SY, int SW, int SH,
                  BLENDFUNCTION Blend) {
  TDIBView from;
  const bool plain = Blend.BlendOp == AC_SRC_OVER && Blend.BlendFlags == 0 && Blend.SourceConstantAlpha == 255 &&
                     Blend.AlphaFormat == AC_SRC_ALPHA && W > 0 && H > 0 && SW == W && SH == H;
  if (plain && Reach(Src, from)) {
    // GDI refuses a source rectangle past the section; so does this, by leaving it to GDI.
    const int left = SX + from.OffsetX, top = SY + from.OffsetY;
    TDIBView to;
    RECT pixels{};
    if (left >= 0 && top >= 0 && left + W <= from.Width && top + H <= from.Height && Reach(Dest, to) &&
        to.Bitmap != from.Bitmap && Reachable(Dest, to, RECT{X, Y, X + W, Y + H}, pixels)) {
      ::GdiFlush();
      const int fromX = left + pixels.left - (X + to.OffsetX), fromY = top + pixels.top - (Y + to.OffsetY);
      for (int y = pixels.top; y < pixels.bottom; ++y)
        BlendPremultipliedRow(to.Row(y) + pixels.left, from.Row(fromY + y - pixels.top) + fromX,
                              pixels.right - pixels.left);
      return TRUE;
    }
  }
  return ::AlphaBlend(Dest, X, Y, W, H, Src, SX, SY, SW, SH, Blend);
}
