// In-process blending against GDI's own AlphaBlend: the same bytes wherever it takes the
// quick way, and GDI's way (or a refusal) wherever the DC is not plain pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "framework/GdiObjects.h"
#include "framework/PixelBlend.h"

namespace {

// A memory DC holding a DIB section of W x H at Bits bits per pixel: one of the framework's
// (bottom-up), or a top-down one made elsewhere.
struct TSurface {
  TMemoryDC DC;
  TBitmapHandle Bitmap;
  // Declared after DC and Bitmap, so it is destroyed first and takes the bitmap out of the DC
  // before the bitmap and the DC are released.
  TSelectObject Select;
  // Points into the section's own pixel memory, which Bitmap owns; it is valid only while Bitmap
  // lives.
  uint8_t* Bits = nullptr;
  int W, H, Bpp;
  bool TopDown;

  TSurface(int AW, int AH, bool ATopDown = false, int ABpp = 32) : W(AW), H(AH), Bpp(ABpp), TopDown(ATopDown) {
    void* bits = nullptr;
    if (TopDown) {
      BITMAPINFO bi{};
      bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
      bi.bmiHeader.biWidth = W;
      // A negative height asks GDI for a top-down section, where memory row 0 is the top of the
      // picture.
      bi.bmiHeader.biHeight = -H;
      bi.bmiHeader.biPlanes = 1;
      bi.bmiHeader.biBitCount = static_cast<WORD>(Bpp);
      Bitmap = TBitmapHandle(::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    } else {
      Bitmap = CreateBottomUpDIB(W, H, Bpp, &bits);
    }
    Bits = static_cast<uint8_t*>(bits);
    DC = TMemoryDC::CreateCompatible(nullptr);
    Select = TSelectObject(DC.Get(), Bitmap.Get());
  }
  // Row Y from the top.
  uint8_t* Row(int Y) const {
    // The stride comes from DIBStride rather than W * Bpp / 8. For a bottom-up section, row Y from
    // the top is memory row H - 1 - Y: with H = 30, Y = 0 reads the last row in memory.
    const size_t stride = DIBStride(W, Bpp);
    return Bits + stride * size_t(TopDown ? Y : H - 1 - Y);
  }
  // Covers the whole pixel buffer, padding included, so Copy and Fill compare and restore every
  // byte.
  size_t Bytes() const { return size_t(DIBStride(W, Bpp)) * H; }
  std::vector<uint8_t> Copy() const { return {Bits, Bits + Bytes()}; }
  // From must hold at least Bytes() bytes. The test sizes its start buffer from gdi.Bytes(), and
  // every surface in a case shares that size and depth.
  void Fill(const std::vector<uint8_t>& From) { std::memcpy(Bits, From.data(), Bytes()); }
};

std::vector<uint8_t> RandomBytes(size_t N, std::mt19937& Rng) {
  std::vector<uint8_t> v(N);
  for (auto& b : v) b = static_cast<uint8_t>(Rng());
  return v;
}

// Premultiplied pixels, with every Nth one's colour past its alpha (as GDI may be handed).
std::vector<uint32_t> RandomSource(size_t N, std::mt19937& Rng, int BadEvery) {
  std::vector<uint32_t> v(N);
  for (size_t i = 0; i < N; ++i) {
    // A quarter of the pixels get alpha exactly 255 or 0, so the fully opaque and fully
    // transparent paths are hit often; the rest take any alpha.
    const uint32_t a = Rng() % 4 == 0 ? (Rng() % 2 ? 255 : 0) : Rng() % 256;
    // Alpha sits in the top byte; the loop below fills the three colour bytes at shifts 0, 8 and
    // 16.
    uint32_t p = a << 24;
    for (int shift = 0; shift < 24; shift += 8) {
      // Keeping each channel at or below alpha makes the pixel premultiplied. Index 0 and every
      // BadEvery-th index get any value instead; BadEvery 0 skips this, which also avoids a modulo
      // by zero.
      const uint32_t c = BadEvery != 0 && i % BadEvery == 0 ? Rng() % 256 : (a == 0 ? 0 : Rng() % (a + 1));
      p |= c << shift;
    }
    v[i] = p;
  }
  return v;
}

// Source-over at full constant opacity, weighted by each source pixel's own alpha.
const BLENDFUNCTION kOver{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};

}  // namespace

TEST(PixelBlend, GivesGdisBytesOrLeavesTheDCToGdi) {
  enum TState { Plain, Origin, Clipped, TwoRects, Mirrored, Scaled, Bpp24 };
  struct TCase {
    const char* Name;
    TState State;
    bool TopDown;
    RECT Area;      // logical, may run past the 40 x 30 surface
    int BadEvery;   // 0: every source pixel premultiplied
    bool Reached;   // in process
  };
  const TCase cases[] = {
      {"whole", Plain, false, {0, 0, 40, 30}, 0, true},
      {"odd widths", Plain, false, {3, 2, 10, 9}, 0, true},
      {"one pixel", Plain, false, {39, 29, 40, 30}, 0, true},
      {"past every edge", Plain, false, {-5, -4, 43, 33}, 0, true},
      {"outside", Plain, false, {50, 50, 60, 60}, 0, true},
      {"not premultiplied", Plain, false, {1, 1, 38, 28}, 3, true},
      {"window and viewport origins", Origin, false, {-2, 0, 25, 17}, 0, true},
      {"clip rectangle", Clipped, false, {0, 0, 40, 30}, 0, true},
      {"top-down, made elsewhere", Plain, true, {3, 2, 10, 9}, 0, false},
      {"clip of two rectangles", TwoRects, false, {0, 0, 40, 30}, 0, false},
      {"mirrored", Mirrored, false, {2, 2, 21, 13}, 0, false},
      {"scaled mapping", Scaled, false, {2, 2, 11, 9}, 0, false},
      {"24 bits", Bpp24, false, {2, 2, 21, 13}, 0, false},
  };
  std::mt19937 rng(7);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // The area may exceed the surface: "past every edge" gives w = 48 and h = 37 on a 40 x 30
    // target.
    const int w = c.Area.right - c.Area.left, h = c.Area.bottom - c.Area.top;
    const int bpp = c.State == Bpp24 ? 24 : 32;
    // All five start from identical bytes. gdi is the reference for rows and dcs; gdiSolid is the
    // reference for the single-colour blend into solid.
    TSurface gdi(40, 30, c.TopDown, bpp), rows(40, 30, c.TopDown, bpp), dcs(40, 30, c.TopDown, bpp),
        solid(40, 30, c.TopDown, bpp), gdiSolid(40, 30, c.TopDown, bpp);
    const std::vector<uint8_t> start = RandomBytes(gdi.Bytes(), rng);
    const std::vector<uint32_t> source = RandomSource(size_t(w) * h, rng, c.BadEvery);
    // Alpha is 0x80 with channels 0x40, 0x20 and 0x10, so it is premultiplied. In the
    // not-premultiplied case, alpha is 0x40 while two channels exceed it.
    const uint32_t pixel = c.BadEvery != 0 ? 0x40A01080u : 0x80402010u;
    // The source as GDI takes it, at an offset inside a larger section.
    TSurface from(w + 3, h + 2), fromSolid(w, h);
    for (int y = 0; y < h; ++y) {
      std::memcpy(from.Row(y + 2) + 3 * 4, source.data() + size_t(y) * w, size_t(w) * 4);
      std::fill_n(reinterpret_cast<uint32_t*>(fromSolid.Row(y)), w, pixel);
    }
    // Each surface gets the same mapping or clip, so GDI and the in-process paths see identical DC
    // state.
    for (TSurface* s : {&gdi, &rows, &dcs, &solid, &gdiSolid}) {
      s->Fill(start);
      HDC dc = s->DC.Get();
      switch (c.State) {
        case Origin:
          ::SetWindowOrgEx(dc, -3, 1, nullptr);
          ::SetViewportOrgEx(dc, 2, 4, nullptr);
          break;
        case Clipped: ::IntersectClipRect(dc, 5, 4, 31, 19); break;
        case TwoRects: {
          TRgnHandle a(::CreateRectRgn(0, 0, 10, 10)), b(::CreateRectRgn(20, 12, 35, 25));
          ::CombineRgn(a.Get(), a.Get(), b.Get(), RGN_OR);
          ::SelectClipRgn(dc, a.Get());
          break;
        }
        case Mirrored: ::SetLayout(dc, LAYOUT_RTL); break;
        case Scaled:
          ::SetMapMode(dc, MM_ANISOTROPIC);
          ::SetWindowExtEx(dc, 1, 1, nullptr);
          ::SetViewportExtEx(dc, 2, 2, nullptr);
          break;
        default: break;
      }
    }
    // GDI may refuse the call; AlphaBlendDC is only required to report the same outcome.
    const BOOL gdiDone = ::AlphaBlend(gdi.DC.Get(), c.Area.left, c.Area.top, w, h, from.DC.Get(), 3, 2, w, h, kOver);
    ::AlphaBlend(gdiSolid.DC.Get(), c.Area.left, c.Area.top, w, h, fromSolid.DC.Get(), 0, 0, w, h, kOver);
    ::GdiFlush();

    // The return value says whether the rows were blended in process; a refusal must leave the DC
    // untouched for GDI.
    EXPECT_EQ(BlendRowsIntoDC(rows.DC.Get(), c.Area.left, c.Area.top, w, h, source.data(), w), c.Reached);
    EXPECT_EQ(BlendPixelIntoDC(solid.DC.Get(), c.Area, pixel), c.Reached);
    EXPECT_EQ(AlphaBlendDC(dcs.DC.Get(), c.Area.left, c.Area.top, w, h, from.DC.Get(), 3, 2, w, h, kOver) != FALSE,
              gdiDone != FALSE);
    // A blend from a DC must match GDI's bytes whether or not it takes the in-process way.
    EXPECT_TRUE(dcs.Copy() == gdi.Copy()) << "a blend from a DC";
    if (c.Reached) {
      EXPECT_TRUE(rows.Copy() == gdi.Copy()) << "rows";
      EXPECT_TRUE(solid.Copy() == gdiSolid.Copy()) << "one pixel";
    } else {
      // On refusal, neither surface may have changed from its start bytes.
      EXPECT_TRUE(rows.Copy() == start && solid.Copy() == start) << "refused, yet drawn";
    }
  }
}

TEST(PixelBlend, ADCLeftToGdiStillBlendsAsGdiDoes) {
  // Stretched, at half opacity, out of the source's bounds, and over itself: all GDI's.
  std::mt19937 rng(11);
  TSurface from(16, 16);
  const std::vector<uint32_t> source = RandomSource(16 * 16, rng, 0);
  std::memcpy(from.Bits, source.data(), from.Bytes());
  const BLENDFUNCTION half{AC_SRC_OVER, 0, 128, AC_SRC_ALPHA};
  struct TCall {
    const char* Name;
    int W, H, SX, SW, SH;
    BLENDFUNCTION Blend;
    bool Self;
  };
  const TCall calls[] = {
      {"stretched", 24, 20, 0, 16, 16, kOver, false},
      {"half opacity", 16, 16, 0, 16, 16, half, false},
      {"source past its section", 16, 16, 4, 16, 16, kOver, false},
      {"over itself", 8, 8, 0, 8, 8, kOver, true},
  };
  for (const auto& c : calls) {
    SCOPED_TRACE(c.Name);
    TSurface gdi(30, 30), ours(30, 30);
    const std::vector<uint8_t> start = RandomBytes(gdi.Bytes(), rng);
    gdi.Fill(start);
    ours.Fill(start);
    // Self makes the source the destination's own DC, so the source and destination areas overlap.
    HDC gdiSource = c.Self ? gdi.DC.Get() : from.DC.Get(), ourSource = c.Self ? ours.DC.Get() : from.DC.Get();
    const BOOL expected = ::AlphaBlend(gdi.DC.Get(), 2, 3, c.W, c.H, gdiSource, c.SX, 0, c.SW, c.SH, c.Blend);
    EXPECT_EQ(AlphaBlendDC(ours.DC.Get(), 2, 3, c.W, c.H, ourSource, c.SX, 0, c.SW, c.SH, c.Blend), expected);
    ::GdiFlush();
    EXPECT_TRUE(ours.Copy() == gdi.Copy());
  }
}
