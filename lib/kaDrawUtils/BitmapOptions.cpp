/*
 * Draws and reshapes bitmaps for the library's skinned drawing. TkaBitmapOptions holds four
 * margins and drawing flags, and reports changes through OnChange. DrawBitmapWithOptions reads
 * those options and, through TMarginPainter, splits the bitmap into fixed corners, tiled or
 * stretched edges and a centre. Each part is copied, stretched, tiled or alpha blended. Per-pixel
 * blending is used only when the bitmap is pf32bit and the matching flag is set. The pixel fill
 * helpers and ResampleBitmap touch pf32bit bitmaps only, and DrawBitmapScaled resamples into a
 * temporary bitmap before blending it.
 */
#include "lib/kaDrawUtils/BitmapOptions.h"

#include <algorithm>
#include <cstring>

#include "framework/Graphics.h"
#include "framework/PixelBlend.h"
#include "framework/TypeInfo.h"

// ---- TkaBitmapOptions ---------------------------------------------------------------------

void TkaBitmapOptions::Changed() {
  // Listeners are optional; with no OnChange set, a change is silent.
  if (OnChange) OnChange(this);
}

// There is no equality check, so every call fires OnChange, even with the same value; the other
// three margin setters behave the same way.
void TkaBitmapOptions::SetLeftMargin(int Value) {
  FLeftMargin = Value;
  Changed();
}

void TkaBitmapOptions::SetTopMargin(int Value) {
  FTopMargin = Value;
  Changed();
}

void TkaBitmapOptions::SetRightMargin(int Value) {
  FRightMargin = Value;
  Changed();
}

void TkaBitmapOptions::SetBottomMargin(int Value) {
  FBottomMargin = Value;
  Changed();
}

// Copies the four margins and the six alpha, stretch and border flags from another options object,
// then fires OnChange once; any other source goes to the inherited Assign.
void TkaBitmapOptions::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TkaBitmapOptions*>(Source);
  if (s == nullptr) {
    inherited::Assign(Source);
    return;
  }
  FLeftMargin = s->FLeftMargin;
  FTopMargin = s->FTopMargin;
  FRightMargin = s->FRightMargin;
  FBottomMargin = s->FBottomMargin;
  FAlphaBlend = s->FAlphaBlend;
  FAlphaBlendBorder = s->FAlphaBlendBorder;
  FAlphaBlendCorners = s->FAlphaBlendCorners;
  FStretch = s->FStretch;
  FStretchBorder = s->FStretchBorder;
  FDrawOnlyBorder = s->FDrawOnlyBorder;
  Changed();
}

// These are the published names for streaming; OnChange is registered from the field itself, with
// no setter.
KA_REGISTER_CLASS(TkaBitmapOptions, [](auto& c) {
  using O = TkaBitmapOptions;
  c.Property(L"LeftMargin", &O::LeftMargin, &O::SetLeftMargin);
  c.Property(L"TopMargin", &O::TopMargin, &O::SetTopMargin);
  c.Property(L"RightMargin", &O::RightMargin, &O::SetRightMargin);
  c.Property(L"BottomMargin", &O::BottomMargin, &O::SetBottomMargin);
  c.Property(L"AlphaBlend", &O::AlphaBlend, &O::SetAlphaBlend);
  c.Property(L"AlphaBlendBorder", &O::AlphaBlendBorder, &O::SetAlphaBlendBorder);
  c.Property(L"AlphaBlendCorners", &O::AlphaBlendCorners, &O::SetAlphaBlendCorners);
  c.Property(L"Stretch", &O::Stretch, &O::SetStretch);
  c.Property(L"StretchBorder", &O::StretchBorder, &O::SetStretchBorder);
  c.Property(L"DrawOnlyBorder", &O::DrawOnlyBorder, &O::SetDrawOnlyBorder);
  c.Property(L"DrawInClipRect", &O::DrawInClipRect, &O::SetDrawInClipRect);
  c.Property(L"ContentLeftMargin", &O::ContentLeftMargin, &O::SetContentLeftMargin);
  c.Property(L"ContentRightMargin", &O::ContentRightMargin, &O::SetContentRightMargin);
  c.Property(L"ContentTopMargin", &O::ContentTopMargin, &O::SetContentTopMargin);
  c.Property(L"ContentBottomMargin", &O::ContentBottomMargin, &O::SetContentBottomMargin);
  c.Property(L"OnChange", &O::OnChange);
});

// ---- Pixels ---------------------------------------------------------------------------------

namespace {

// Visits the rows of a non-empty pf32bit bitmap (nothing for anything else) with the row's
// pixels and their count. Rows are visited one by one: a buffer with room to spare has scan
// lines wider than the picture.
template <class F>
void ForEachRow32(TBitmap* Bitmap, F&& Visit) {
  // Empty bitmaps and non-32-bit formats are left alone, so the fill helpers silently do nothing
  // for them.
  if (Bitmap == nullptr || Bitmap->Empty() || Bitmap->PixelFormat() != pf32bit) return;
  const size_t width = static_cast<size_t>(Bitmap->Width());
  // Each row is fetched through ScanLine, and count is the picture width, so spare bytes past the
  // picture are never touched.
  for (int y = 0; y < Bitmap->Height(); ++y) Visit(static_cast<uint8_t*>(Bitmap->ScanLine(y)), width);
}

}  // namespace

void SetBitmapAlpha(TBitmap* Bitmap, uint8_t Alpha) {
  ForEachRow32(Bitmap, [&](uint8_t* p, size_t count) {
    // Byte 3 of each four-byte pixel is alpha; the colour bytes are kept.
    for (size_t i = 0; i < count; ++i) p[i * 4 + 3] = Alpha;
  });
}

void FillBitmapRGB(TBitmap* Bitmap, TColor Color) {
  // System colours are resolved to RGB first; the bytes are written blue, green, red, and alpha
  // stays as it was.
  const TColor c = ColorToRGB(Color);
  ForEachRow32(Bitmap, [&](uint8_t* p, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      p[i * 4] = GetBValue(c);
      p[i * 4 + 1] = GetGValue(c);
      p[i * 4 + 2] = GetRValue(c);
    }
  });
}

void FillBitmapPixels(TBitmap* Bitmap, uint32_t Value) {
  ForEachRow32(Bitmap, [&](uint8_t* p, size_t count) {
    if (Value == 0 || Value == 0xFFFFFFFFu) {
      // Both of these values repeat one byte, so a single memset fills the whole row.
      std::memset(p, Value == 0 ? 0 : 0xFF, count * 4);
      return;
    }
    for (size_t i = 0; i < count; ++i) std::memcpy(p + i * 4, &Value, 4);  // little-endian: B, G, R, A
  });
}

// ---- Blits ----------------------------------------------------------------------------------

void AlphaBlendRect(TBitmap* Bitmap, TCanvas* Canvas, const TRect& SourceRect, uint8_t Alpha, const TRect& DestRect) {
  // Nothing happens for a null or empty bitmap or a null canvas.
  if (Bitmap == nullptr || Bitmap->Empty() || Canvas == nullptr) return;
  HDC src = Bitmap->Canvas()->Handle();
  // Changing and Changed bracket the raw DC call, so the canvas's listeners see a draw made
  // outside its own methods.
  Canvas->Changing();
  // AC_SRC_ALPHA makes each source pixel's own alpha count, and Alpha scales the whole source on
  // top of that; 255 leaves the source unchanged.
  const BLENDFUNCTION bf{AC_SRC_OVER, 0, Alpha, AC_SRC_ALPHA};
  AlphaBlendDC(Canvas->Handle(), DestRect.Left, DestRect.Top, DestRect.Width(), DestRect.Height(), src, SourceRect.Left,
               SourceRect.Top, SourceRect.Width(), SourceRect.Height(), bf);
  Canvas->Changed();
}

// Blends the whole bitmap at its own size with its top-left corner at (X, Y); Alpha sits between X
// and Y in the argument list.
void DrawBitmapAlpha(TBitmap* Bitmap, TCanvas* Canvas, int X, uint8_t Alpha, int Y) {
  if (Bitmap == nullptr) return;
  AlphaBlendRect(Bitmap, Canvas, Rect(0, 0, Bitmap->Width(), Bitmap->Height()), Alpha,
                 Bounds(X, Y, Bitmap->Width(), Bitmap->Height()));
}

// Uses SRCCOPY, so any alpha in the source is copied rather than blended; unequal rectangle sizes
// stretch the image.
void StretchRect(TBitmap* Bitmap, TCanvas* Canvas, const TRect& SourceRect, const TRect& DestRect) {
  if (Bitmap == nullptr || Bitmap->Empty() || Canvas == nullptr) return;
  HDC src = Bitmap->Canvas()->Handle();
  Canvas->Changing();
  ::StretchBlt(Canvas->Handle(), DestRect.Left, DestRect.Top, DestRect.Width(), DestRect.Height(), src, SourceRect.Left,
               SourceRect.Top, SourceRect.Width(), SourceRect.Height(), SRCCOPY);
  Canvas->Changed();
}

namespace {

// Lays tiles of SourceRect's size from DestRect's top-left corner, column by column, each cut
// to DestRect, and hands every tile with the matching top-left part of the source to Blit.
template <class F>
void ForEachTile(const TRect& SourceRect, const TRect& DestRect, F&& Blit) {
  const int w = SourceRect.Width(), h = SourceRect.Height();
  if (w <= 0 || h <= 0) return;  // a tile without area would never advance
  // Example: a DestRect 25 wide and a tile 10 wide give columns = 2, and i <= columns lays tiles
  // at 0, 10 and 20, the last cut to 5 pixels. With a DestRect exactly 20 wide, the third tile is
  // empty.
  const int columns = std::max(DestRect.Width() / w, 0), rows = std::max(DestRect.Height() / h, 0);
  for (int i = 0; i <= columns; ++i) {
    for (int j = 0; j <= rows; ++j) {
      const TRect tile = IntersectRect(Bounds(DestRect.Left + i * w, DestRect.Top + j * h, w, h), DestRect);
      // An empty tile ends only this column's inner loop; the outer loop moves on to the next
      // column.
      if (tile.IsEmpty()) break;
      // A cut tile takes the top-left part of the source, so the image is clipped, not squeezed.
      Blit(Bounds(SourceRect.Left, SourceRect.Top, tile.Width(), tile.Height()), tile);
    }
  }
}

}  // namespace

// Each tile goes through StretchRect at equal sizes, which amounts to a plain copy.
void TileRect(TBitmap* Bitmap, TCanvas* Canvas, const TRect& SourceRect, const TRect& DestRect) {
  ForEachTile(SourceRect, DestRect, [&](const TRect& Src, const TRect& Dst) { StretchRect(Bitmap, Canvas, Src, Dst); });
}

// Same tiling as TileRect, but each tile is blended with Alpha.
void TileRectAlpha(TBitmap* Bitmap, TCanvas* Canvas, const TRect& SourceRect, uint8_t Alpha, const TRect& DestRect) {
  ForEachTile(SourceRect, DestRect,
              [&](const TRect& Src, const TRect& Dst) { AlphaBlendRect(Bitmap, Canvas, Src, Alpha, Dst); });
}

// ---- Drawing by margins ---------------------------------------------------------------------

namespace {

// One part of the bitmap and where it goes. Cutting or shifting the destination cuts the
// source by the same amount, so what remains is drawn at the same scale.
struct TPart {
  TRect Src, Dst;

  // Each of these methods moves one edge of Dst by d and the same edge of Src by the same d. They
  // do nothing when d is zero or negative, so a part can only shrink.
  void CutRight(int Limit) {
    const int d = Dst.Right - Limit;
    if (d <= 0) return;
    Dst.Right -= d;
    Src.Right -= d;
  }
  void CutBottom(int Limit) {
    const int d = Dst.Bottom - Limit;
    if (d <= 0) return;
    Dst.Bottom -= d;
    Src.Bottom -= d;
  }
  void StartAtOrAfter(int X) {
    const int d = X - Dst.Left;
    if (d <= 0) return;
    Dst.Left += d;
    Src.Left += d;
  }
  void StartAtOrBelow(int Y) {
    const int d = Y - Dst.Top;
    if (d <= 0) return;
    Dst.Top += d;
    Src.Top += d;
  }
  // Parts of margins larger than the bitmap, or squeezed out by a small destination, have no
  // area on one side or the other; they are skipped rather than mirrored or divided by.
  bool Drawable() const { return Src.Width() > 0 && Src.Height() > 0 && Dst.Width() > 0 && Dst.Height() > 0; }
};

// Holds one draw's bitmap, options, canvas and alpha. The four layouts differ only in how they cut
// the parts, while Fixed, Edge and Centre choose how each kind of part is drawn.
class TMarginPainter {
 public:
  TMarginPainter(TBitmap* Bitmap, const TkaBitmapOptions* Options, TCanvas* Canvas, uint8_t Alpha)
      : FBitmap(Bitmap), FOptions(Options), FCanvas(Canvas), FAlpha(Alpha), F32(Bitmap->PixelFormat() == pf32bit) {}

  void Whole(const TRect& D) const;
  void NineParts(const TRect& D) const;
  void Stacked(const TRect& D) const;
  void SideBySide(const TRect& D) const;

 private:
  // Corners, and the margin strips of Stacked and SideBySide, are drawn at 1:1 size; they are
  // blended only for pf32bit bitmaps with AlphaBlendCorners set.
  void Fixed(const TPart& P) const {
    if (!P.Drawable()) return;
    if (F32 && FOptions->AlphaBlendCorners())
      AlphaBlendRect(FBitmap, FCanvas, P.Src, FAlpha, P.Dst);
    else
      FCanvas->CopyRect(P.Dst, FBitmap->Canvas(), P.Src);
  }
  // Edges follow AlphaBlendBorder and StretchBorder; without stretching, the edge slice is
  // repeated along the strip.
  void Edge(const TPart& P) const {
    if (!P.Drawable()) return;
    if (F32 && FOptions->AlphaBlendBorder()) {
      if (FOptions->StretchBorder())
        AlphaBlendRect(FBitmap, FCanvas, P.Src, FAlpha, P.Dst);
      else
        TileRectAlpha(FBitmap, FCanvas, P.Src, FAlpha, P.Dst);
    } else if (FOptions->StretchBorder()) {
      StretchRect(FBitmap, FCanvas, P.Src, P.Dst);
    } else {
      TileRect(FBitmap, FCanvas, P.Src, P.Dst);
    }
  }
  // The centre follows AlphaBlend and Stretch, independent of the border flags.
  void Centre(const TPart& P) const {
    if (!P.Drawable()) return;
    const bool blend = F32 && FOptions->AlphaBlend();
    if (FOptions->Stretch()) {
      if (blend)
        AlphaBlendRect(FBitmap, FCanvas, P.Src, FAlpha, P.Dst);
      else
        StretchRect(FBitmap, FCanvas, P.Src, P.Dst);
    } else if (blend) {
      TileRectAlpha(FBitmap, FCanvas, P.Src, FAlpha, P.Dst);
    } else {
      TileRect(FBitmap, FCanvas, P.Src, P.Dst);
    }
  }

  TBitmap* FBitmap;
  const TkaBitmapOptions* FOptions;
  TCanvas* FCanvas;
  uint8_t FAlpha;
  // Fixed at construction: blending relies on the bitmap's own alpha channel, so only pf32bit
  // bitmaps are ever blended.
  bool F32;
};

void TMarginPainter::Whole(const TRect& D) const {
  // The bitmap is centred, but never left of or above D, and it is not cut at the far edges.
  // Example: D 100 wide and a bitmap 140 wide give D.Left + 50 - 70, clamped to D.Left.
  const int x = std::max(D.Left + D.Width() / 2 - FBitmap->Width() / 2, D.Left);
  const int y = std::max(D.Top + D.Height() / 2 - FBitmap->Height() / 2, D.Top);
  // Only pf32bit bitmaps are blended; others are drawn by the canvas.
  if (F32)
    DrawBitmapAlpha(FBitmap, FCanvas, x, FAlpha, y);
  else
    FCanvas->Draw(x, y, FBitmap);
}

void TMarginPainter::NineParts(const TRect& D) const {
  const int W = FBitmap->Width(), H = FBitmap->Height();
  const int l = FOptions->LeftMargin(), t = FOptions->TopMargin();
  const int r = FOptions->RightMargin(), b = FOptions->BottomMargin();

  // The left and top parts are cut at D's far edges; the right and lower parts then start
  // no earlier than the parts before them end. The top-right corner is cut at D's bottom
  // too, so a destination lower than the top margin is not overdrawn below.
  TPart tl{{0, 0, l, t}, {D.Left, D.Top, D.Left + l, D.Top + t}};
  // Example: D = (0,0,30,30), every margin 20, a 60 by 60 bitmap. tl fills (0,0,20,20). top's
  // destination (20,0,10,20) has negative width and is skipped. tr starts at 10, is moved to 20
  // and takes source (50,0,60,20), the outer 10 pixels of that corner.
  tl.CutRight(D.Right);
  tl.CutBottom(D.Bottom);
  TPart top{{l, 0, W - r, t}, {D.Left + l, D.Top, D.Right - r, D.Top + t}};
  top.CutRight(D.Right);
  top.CutBottom(D.Bottom);
  TPart left{{0, t, l, H - b}, {D.Left, D.Top + t, D.Left + l, D.Bottom - b}};
  left.CutRight(D.Right);
  left.CutBottom(D.Bottom);
  TPart tr{{W - r, 0, W, t}, {D.Right - r, D.Top, D.Right, D.Top + t}};
  tr.StartAtOrAfter(tl.Dst.Right);
  tr.CutBottom(D.Bottom);
  TPart bl{{0, H - b, l, H}, {D.Left, D.Bottom - b, D.Left + l, D.Bottom}};
  bl.CutRight(D.Right);
  bl.StartAtOrBelow(tl.Dst.Bottom);
  TPart br{{W - r, H - b, W, H}, {D.Right - r, D.Bottom - b, D.Right, D.Bottom}};
  br.StartAtOrAfter(bl.Dst.Right);
  br.StartAtOrBelow(tr.Dst.Bottom);
  TPart bottom{{l, H - b, W - r, H}, {D.Left + l, D.Bottom - b, D.Right - r, D.Bottom}};
  bottom.StartAtOrBelow(top.Dst.Bottom);
  TPart right{{W - r, t, W, H - b}, {D.Right - r, D.Top + t, D.Right, D.Bottom - b}};
  right.StartAtOrAfter(left.Dst.Right);

  Fixed(tl);
  Fixed(tr);
  Fixed(bl);
  Fixed(br);
  Edge(top);
  Edge(bottom);
  Edge(left);
  Edge(right);
  // The centre is drawn only when DrawOnlyBorder is off. Its part is not cut, so a D narrower or
  // lower than the margins together gives it no area, and Drawable skips it.
  if (!FOptions->DrawOnlyBorder()) Centre({{l, t, W - r, H - b}, {D.Left + l, D.Top + t, D.Right - r, D.Bottom - b}});
}

void TMarginPainter::Stacked(const TRect& D) const {
  const int W = FBitmap->Width(), H = FBitmap->Height();
  const int t = FOptions->TopMargin(), b = FOptions->BottomMargin();
  // The bitmap keeps its own width, centred in D and never left of it; LeftMargin and RightMargin
  // are not used here.
  const int x = D.Left + std::max(0, D.Width() / 2 - W / 2);
  TPart top{{0, 0, W, t}, {x, D.Top, x + W, D.Top + t}};
  // Only vertical cuts are made: the top strip is cut at D's bottom, and the bottom strip starts
  // below it, so a short D shows the top strip first.
  top.CutBottom(D.Bottom);
  TPart bottom{{0, H - b, W, H}, {x, D.Bottom - b, x + W, D.Bottom}};
  bottom.StartAtOrBelow(top.Dst.Bottom);
  Fixed(top);
  Fixed(bottom);
  // The centre fills the height between the strips, stretched or tiled according to the centre
  // flags.
  Centre({{0, t, W, H - b}, {x, D.Top + t, x + W, D.Bottom - b}});
}

void TMarginPainter::SideBySide(const TRect& D) const {
  const int W = FBitmap->Width(), H = FBitmap->Height();
  const int l = FOptions->LeftMargin(), r = FOptions->RightMargin();
  // Mirror of Stacked: the bitmap keeps its own height, centred in D and never above it, and only
  // the left and right margins are used.
  const int y = D.Top + std::max(0, D.Height() / 2 - H / 2);
  TPart left{{0, 0, l, H}, {D.Left, y, D.Left + l, y + H}};
  left.CutRight(D.Right);
  TPart right{{W - r, 0, W, H}, {D.Right - r, y, D.Right, y + H}};
  right.StartAtOrAfter(left.Dst.Right);
  Fixed(left);
  Fixed(right);
  Centre({{l, 0, W - r, H}, {D.Left + l, y, D.Right - r, y + H}});
}

}  // namespace

void DrawBitmapWithOptions(TBitmap* Bitmap, const TkaBitmapOptions* Options, TCanvas* Canvas, uint8_t Alpha,
                           const TRect& DestRect) {
  if (Bitmap == nullptr || Bitmap->Empty() || Options == nullptr || Canvas == nullptr) return;
  const TMarginPainter painter(Bitmap, Options, Canvas, Alpha);
  const int l = Options->LeftMargin(), t = Options->TopMargin();
  const int r = Options->RightMargin(), b = Options->BottomMargin();
  // The margins choose the layout. All zero draws the bitmap whole and centred; all positive gives
  // nine parts; positive top and bottom with a left or right below 1 gives Stacked; positive left
  // and right with a top or bottom below 1 gives SideBySide. Any other mix, such as only the left
  // margin set, matches no branch and draws nothing.
  if (l == 0 && t == 0 && r == 0 && b == 0)
    painter.Whole(DestRect);
  else if (l >= 1 && t >= 1 && r >= 1 && b >= 1)
    painter.NineParts(DestRect);
  else if ((l < 1 || r < 1) && t >= 1 && b >= 1)
    painter.Stacked(DestRect);
  else if ((t < 1 || b < 1) && l >= 1 && r >= 1)
    painter.SideBySide(DestRect);
}

// ---- Resampling -----------------------------------------------------------------------------

void ResampleBitmap(TBitmap* Source, TBitmap* Dest) {
  // The two bitmaps must be distinct, non-empty and pf32bit; Dest's current size is the target
  // size.
  if (Source == nullptr || Dest == nullptr || Source == Dest || Source->Empty() || Dest->Empty() ||
      Source->PixelFormat() != pf32bit || Dest->PixelFormat() != pf32bit)
    return;
  const int sw = Source->Width(), sh = Source->Height(), dw = Dest->Width(), dh = Dest->Height();
  if (sw == dw && sh == dh) {
    // Equal sizes need no filtering, so the source is copied as it is.
    Dest->Assign(Source);
    return;
  }
  // 16.16 fixed point. Sizes times 65536, and positions times steps, pass 2^31 for bitmaps
  // of 32768 pixels and more, so these are 64-bit.
  int64_t stepX, stepY;
  // The branch follows the widths alone, and the chosen formula serves both axes. Enlarging 10 to
  // 20 gives k = 2 and stepX = 655360 / 21 = 31207, just under half a pixel, so the last column
  // maps to 19 * 31207 >> 16 = 9, the last source pixel.
  if (sw < dw) {
    const int64_t k = dw / sw;
    stepX = (int64_t(sw) << 16) / (k + dw - 1);
    stepY = (int64_t(sh) << 16) / (k + dh - 1);
  } else {
    // Shrinking 20 to 10 gives 131072, which is two source pixels per step.
    stepX = (int64_t(sw) << 16) / dw;
    stepY = (int64_t(sh) << 16) / dh;
  }
  const ptrdiff_t sStride = Source->BytesPerScanLine(), dStride = Dest->BytesPerScanLine();
  // Rows are reached by offsetting from the last scan line's address by the stride, rather than
  // calling ScanLine once per row.
  const uint8_t* sLast = static_cast<const uint8_t*>(Source->ScanLine(sh - 1));
  uint8_t* dLast = static_cast<uint8_t*>(Dest->ScanLine(dh - 1));
  auto sRow = [&](int y) { return sLast + (sh - 1 - y) * sStride; };

  for (int j = 0; j < dh; ++j) {
    const int64_t fy = j * stepY;
    // Positions are clamped to the last row, and at that row the neighbour row repeats the edge
    // row, so reads never leave the bitmap.
    const int y0 = static_cast<int>(std::min<int64_t>(fy >> 16, sh - 1));
    const int y1 = y0 + 1 < sh ? y0 + 1 : y0;
    // ay is the fractional part of the position in 1/65536 units, and l is its complement.
    const uint32_t ay = static_cast<uint32_t>(fy & 0xFFFF), l = 65535 - ay;
    const uint8_t* row0 = sRow(y0);
    const uint8_t* row1 = sRow(y1);
    uint8_t* out = dLast + (dh - 1 - j) * dStride;
    for (int i = 0; i < dw; ++i, out += 4) {
      const int64_t fx = i * stepX;
      const int x0 = static_cast<int>(std::min<int64_t>(fx >> 16, sw - 1));
      const int x1 = x0 + 1 < sw ? x0 + 1 : x0;
      const uint32_t ax = static_cast<uint32_t>(fx & 0xFFFF);
      // l * ax reaches 65535^2: unsigned 32 bits hold it, signed ones would not.
      const uint32_t w10 = (l * ax) >> 16, w00 = l - w10, w11 = (ay * ax) >> 16, w01 = ay - w11;
      // p00 is the pixel itself, p10 its right neighbour, p01 the one below and p11 the diagonal,
      // matching w00, w10, w01 and w11. Example: ax = 32768 and ay = 0 give w10 = 32767 and w00 =
      // 32768, an even mix of the two pixels in the row.
      const uint8_t *p00 = row0 + x0 * 4, *p10 = row0 + x1 * 4, *p01 = row1 + x0 * 4, *p11 = row1 + x1 * 4;
      // All four channels, alpha included, are mixed alike; the weighted sum is scaled back down
      // by 16 bits.
      for (int c = 0; c < 4; ++c)
        out[c] = static_cast<uint8_t>((p00[c] * w00 + p10[c] * w10 + p01[c] * w01 + p11[c] * w11) >> 16);
    }
  }
}

void DrawBitmapScaled(TBitmap* Bitmap, TCanvas* Canvas, int X, double Scale, uint8_t Alpha, int Y) {
  if (Bitmap == nullptr || Bitmap->Empty() || Canvas == nullptr) return;
  // A scale of exactly 1 skips resampling and draws the bitmap directly.
  if (Scale == 1) {
    DrawBitmapAlpha(Bitmap, Canvas, X, Alpha, Y);
    return;
  }
  const int w = Round(Scale * Bitmap->Width()), h = Round(Scale * Bitmap->Height());
  // A scale that rounds either side to zero or below draws nothing.
  if (w <= 0 || h <= 0) return;
  TBitmap scaled;
  // The temporary bitmap is pf32bit because ResampleBitmap works only between 32-bit bitmaps.
  scaled.SetPixelFormat(pf32bit);
  scaled.SetSize(w, h);
  ResampleBitmap(Bitmap, &scaled);
  DrawBitmapAlpha(&scaled, Canvas, X, Alpha, Y);
}
