/*
 * Draws captions, images and their glows. For a glow, text or image is turned into a white mask on
 * black in a pf32bit bitmap, blurred by StackBlur, and recoloured so the blurred brightness
 * becomes alpha. BlendBitmap then composites it, offset, beneath the normally drawn text or image.
 * The buffered variants keep the glow bitmap in a caller-owned pointer and build it only when the
 * pointer is null or Rebuild is set; the plain variants build into a temporary and free it.
 * TImageTextPainter chains measuring, CalcImageTextLayout, caption, image and marker behind the
 * four DrawImageAndText entry points.
 */
#include "lib/kaDrawUtils/TextDrawing.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "framework/Graphics.h"
#include "framework/ImageList.h"
#include "framework/PixelBlend.h"
#include "framework/TypeInfo.h"
#include "lib/kaDrawUtils/Colors.h"
#include "lib/kaDrawUtils/StackBlur.h"

namespace {

// The routines clear the canvas brush to draw text over what is there; the caller gets its
// brush back as it was.
class TBrushStyleKeeper {
 public:
  // Reads the brush style at construction and writes it back at destruction. Copying is deleted so
  // the style is restored only once.
  explicit TBrushStyleKeeper(TCanvas* Canvas) : FCanvas(Canvas), FStyle(Canvas->Brush()->Style()) {}
  TBrushStyleKeeper(const TBrushStyleKeeper&) = delete;
  TBrushStyleKeeper& operator=(const TBrushStyleKeeper&) = delete;
  ~TBrushStyleKeeper() { FCanvas->Brush()->SetStyle(FStyle); }

 private:
  TCanvas* FCanvas;
  TBrushStyle FStyle;
};

// R is a copy because DrawTextW may write to its rectangle (as with DT_CALCRECT); the caller's
// rectangle stays as it was.
void CanvasDrawText(TCanvas* Canvas, const String& Text, TRect R, UINT Flags) {
  ::DrawTextW(Canvas->Handle(), Text.c_str(), static_cast<int>(Text.size()), R.AsRECT(), Flags);
}

// Assumes a 32-bit bitmap: 4 bytes per pixel, with the alpha byte at offset 3.
uint8_t* Pixel(TBitmap* Bitmap, int X, int Y) { return static_cast<uint8_t*>(Bitmap->ScanLine(Y)) + X * 4; }

// Calls F(pixel) for every pixel of a pf32bit bitmap.
template <class F>
void ForEachPixel(TBitmap* Bitmap, F&& Fn) {
  // Walks rows through ScanLine, so it does not depend on how rows are ordered in memory.
  for (int y = 0; y < Bitmap->Height(); ++y) {
    uint8_t* p = static_cast<uint8_t*>(Bitmap->ScanLine(y));
    for (int x = 0; x < Bitmap->Width(); ++x, p += 4) Fn(p);
  }
}

// Callers treat a 32-bit bitmap whose alpha bytes are all zero as carrying no alpha, and fall back
// to a key colour.
bool HasAlpha(TBitmap* Bitmap) {
  bool found = false;
  ForEachPixel(Bitmap, [&](const uint8_t* p) { found = found || p[3] != 0; });
  return found;
}

// A pf32bit bitmap of Width x Height, every byte zero.
void MakeBlank32(TBitmap* Bitmap, int Width, int Height) {
  // Zero width or height leaves the bitmap empty, and the clear is skipped.
  Bitmap->SetAlphaFormat(afIgnored);
  Bitmap->SetPixelFormat(pf32bit);
  Bitmap->SetSize(Width, Height);
  if (Bitmap->Empty()) return;
  // One memset starting at the last row's scan line relies on bottom-up row storage, where that
  // row has the lowest address and the rows are contiguous.
  std::memset(Bitmap->ScanLine(Height - 1), 0, static_cast<size_t>(Bitmap->BytesPerScanLine()) * Height);
}

// Blends a premultiplied pf32bit bitmap at (X, Y) with constant Alpha.
void BlendBitmap(TCanvas* Canvas, TBitmap* Bitmap, int X, int Y, uint8_t Alpha) {
  // AC_SRC_ALPHA makes the per-pixel alpha count, with Alpha multiplied on top. Example: a pixel
  // alpha of 200 at Alpha 128 lands at about 100.
  if (Bitmap == nullptr || Bitmap->Empty()) return;
  const int w = Bitmap->Width(), h = Bitmap->Height();
  BLENDFUNCTION bf{AC_SRC_OVER, 0, Alpha, AC_SRC_ALPHA};
  AlphaBlendDC(Canvas->Handle(), X, Y, w, h, Bitmap->Canvas()->Handle(), 0, 0, w, h, bf);
}

// Index must name an existing image; a null list or an out-of-range index gives false.
bool HoldsImage(TCustomImageList* ImageList, int Index) {
  return ImageList != nullptr && Index >= 0 && Index < ImageList->Count();
}

// The image as drawn without glow: shared lists straight through the platform, the others
// through the list.
void DrawListImage(TCanvas* Canvas, TCustomImageList* ImageList, int X, int Y, int Index, bool Enabled,
                   bool DisabledByAlpha) {
  // Shared lists draw natively. Enabled images, calls with DisabledByAlpha false, and virtual
  // lists use the list's own Draw. Only the remaining disabled images are drawn by DrawImageAlpha
  // at constant alpha 80.
  if (ImageList->ShareImages()) {
    ImageList->DrawNative(Canvas, X, Y, Index, Enabled);
  } else if (Enabled || !DisabledByAlpha || dynamic_cast<TVirtualImageList*>(ImageList) != nullptr) {
    ImageList->Draw(Canvas, X, Y, Index, Enabled);
  } else {
    DrawImageAlpha(Canvas, X, Y, 80, Index, ImageList);
  }
}

// ---- Text glow ---------------------------------------------------------------------------

TRect GlowTextRect(const TRect& Rect, int GlowSize) {
  // Example: GlowSize 5 and a rect 6 wide gives a width of 10; each side is at least 2 * GlowSize.
  TRect r = Rect;
  if (r.Width() < 2 * GlowSize) r.Right = r.Left + 2 * GlowSize;
  if (r.Height() < 2 * GlowSize) r.Bottom = r.Top + 2 * GlowSize;
  return r;
}

UINT GlowTextFlags(UINT Flags, bool NoPrefix, bool RightToLeft) {
  return BiDiTextFlags(NoPrefix ? Flags | DT_NOPREFIX : Flags, RightToLeft);
}

// The white text (thickened by a pixel when Intensive) on black, blurred and coloured.
void BuildTextGlow(TBitmap* Glow, TCanvas* Canvas, const TRect& R, const String& Text, UINT Flags, bool Intensive,
                   int GlowSize, TColor GlowColor) {
  // The mask is R grown by GlowSize on every side so the blur has room to spread. Example: R
  // 100x20 with GlowSize 4 gives 108x28.
  MakeBlank32(Glow, R.Width() + 2 * GlowSize, R.Height() + 2 * GlowSize);
  if (Glow->Empty()) return;
  TCanvas* gc = Glow->Canvas();
  gc->Font()->Assign(Canvas->Font());
  gc->Font()->SetColor(clWhite);
  gc->Brush()->SetStyle(bsClear);
  // t has R's size and is placed GlowSize in from the corner, matching where FinishTextGlow puts
  // R.
  const TRect t(GlowSize, GlowSize, Glow->Width() - GlowSize, Glow->Height() - GlowSize);
  if (Intensive) {
    // Drawing four times, shifted one pixel left, right, up and down, thickens each stroke by a
    // pixel.
    static const int shifts[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& s : shifts) {
      TRect shifted = t;
      shifted.Offset(s[0], s[1]);
      CanvasDrawText(gc, Text, shifted, Flags);
    }
  } else {
    CanvasDrawText(gc, Text, t, Flags);
  }
  // Every pixel is made opaque before the blur; BlurMaskToGlow then replaces alpha with the
  // blurred brightness.
  ForEachPixel(Glow, [](uint8_t* p) { p[3] = 255; });
  BlurMaskToGlow(Glow, GlowSize, GlowColor);
}

void FinishTextGlow(TCanvas* Canvas, TBitmap* Glow, const TRect& R, const String& Text, UINT Flags, uint8_t Alpha,
                    int GlowSize, int Offset) {
  // Placed GlowSize up and left of R so the mask lines up with the text; Offset then shifts the
  // glow right and down. The text is drawn afterwards with a clear brush, so the glow shows
  // through.
  BlendBitmap(Canvas, Glow, R.Left + Offset - GlowSize, R.Top + Offset - GlowSize, Alpha);
  TBrushStyleKeeper brush(Canvas);
  Canvas->Brush()->SetStyle(bsClear);
  CanvasDrawText(Canvas, Text, R, Flags);
}

// ---- Image and caption -------------------------------------------------------------------

struct TGlowSetup {
  // Addresses of the caller's buffer pointers, so a bitmap built here stays with the caller for
  // the next call.
  TBitmap** TextBuffer;
  TBitmap** ImageBuffer;
  // When set, the cached bitmaps are freed and built again in this call.
  bool Rebuild;
  // Whether the image gets a glow too; the caption always gets one whenever Glow is set.
  bool ImageGlow;
  const TkaGlowParams* Params;
};

// One image-and-caption drawing: measure, lay out, caption, image, marker. The inputs come
// first, in the order of the public routines' parameters.
struct TImageTextPainter {
  TCanvas* Canvas;
  TRect Rect;
  int Margin;
  bool WordWrap;
  double ScaleFactor;
  bool NoPrefix, RightToLeft, DrawFocus;
  TColor MarkerColor;
  bool DrawMarker, Enabled;
  TCustomImageList* ImageList;
  int ImageIndex;
  // A reference: the painter must not outlive the caption it was built with. Each entry point
  // builds and runs it within one call.
  const String& Caption;
  TButtonLayout Layout;
  int Spacing;
  // These defaults give a centred caption with no glow; the entry points set them before Run.
  bool LeftAligned = false;
  bool EndEllipsis = false;
  const TGlowSetup* Glow = nullptr;

  // Measure must come first: it fills the image and text sizes and may zero Spacing, and the
  // layout needs all of them. The brush stays clear for the whole run so text leaves the
  // background alone. The keeper restores the brush when Run returns.
  void Run() {
    if (Canvas == nullptr) return;
    Measure();
    TBrushStyleKeeper brush(Canvas);
    Canvas->Brush()->SetStyle(bsClear);
    CalcImageTextLayout(Layout, Rect, FImageW, FImageH, FTextW, FTextH, Margin, Spacing, FImagePos, FTextPos);
    FTextRect = TRect(FTextPos.X, FTextPos.Y, FTextPos.X + FTextW, FTextPos.Y + FTextH);
    // Caption first, then the image over it, then the marker last on top.
    if (!Caption.empty()) PaintCaption();
    if (FImageW > 0) PaintImage();
    if (DrawMarker) PaintMarker();
  }

  bool Vertical() const { return Layout == blGlyphTop || Layout == blGlyphBottom; }

  // Shared by measuring and drawing, so wrapping breaks the same way in both.
  UINT TextFlags() const {
    UINT flags = DT_EXPANDTABS;
    if (NoPrefix) flags |= DT_NOPREFIX;
    if (WordWrap) flags |= DT_WORDBREAK;
    return flags;
  }

  // Without an image, or without a caption, Spacing becomes 0. Without a caption the text size
  // stays 0.
  void Measure() {
    if (HoldsImage(ImageList, ImageIndex)) {
      FImageW = ImageList->Width();
      FImageH = ImageList->Height();
    } else {
      Spacing = 0;
    }
    if (Caption.empty()) {
      Spacing = 0;
      return;
    }
    // Below -100 the spacing only positions the caption; it gives the caption no room.
    const int gap = Spacing < -100 ? 0 : Spacing;
    // Horizontal example: Rect 120 wide, image 16, spacing 4, margin 5 leaves 95 pixels.
    // DT_CALCRECT wraps at that width and returns the real size without drawing. Vertical layouts
    // leave the margin out.
    TRect m(0, 0, Rect.Width(), Rect.Height());
    if (Vertical()) {
      m.Bottom -= gap + FImageH;
    } else {
      m.Right -= FImageW + gap;
      if (Margin > 0) m.Right -= Margin;
    }
    ::DrawTextW(Canvas->Handle(), Caption.c_str(), static_cast<int>(Caption.size()), m.AsRECT(),
                TextFlags() | DT_CALCRECT);
    FTextW = m.Width();
    FTextH = m.Height();
  }

  // The left-aligned caption keeps clear of the image and may end in an ellipsis. It keeps
  // its measured width when pushed aside, so a wrapped caption breaks where it was measured.
  UINT AdjustLeftAligned(UINT Flags) {
    // Example: an image at x 10 and 16 wide needs the text at x 30 or more, so text at 25 moves 5
    // to the right. With the image on the right, the text's right end moves to 4 pixels left of
    // the image.
    if (FImageW > 0 && Layout == blGlyphLeft && FTextRect.Left < FImagePos.X + FImageW + 4)
      FTextRect.Offset(FImagePos.X + FImageW + 4 - FTextRect.Left, 0);
    if (FImageW > 0 && Layout == blGlyphRight && FImagePos.X < FTextRect.Right)
      FTextRect.Offset(FImagePos.X - 4 - FTextRect.Right, 0);
    if (EndEllipsis && !Vertical()) {
      // The caption is cut at the painter's right edge and ends in an ellipsis; vertical layouts
      // are left as they are.
      FTextRect.Right = std::min(FTextRect.Right, Rect.Right);
      Flags |= DT_END_ELLIPSIS;
    }
    return Flags;
  }

  void PaintCaption() {
    // The plain path applies BiDiTextFlags here. The glow path passes the raw flags because
    // DrawTextWithGlowBuffer applies them itself.
    UINT flags = TextFlags() | DT_VCENTER | DT_NOCLIP;
    if (LeftAligned)
      flags = AdjustLeftAligned(flags);
    else
      flags |= DT_CENTER;
    if (Glow != nullptr) {
      const TkaGlowParams& g = *Glow->Params;
      DrawTextWithGlowBuffer(*Glow->TextBuffer, Glow->Rebuild, Canvas, NoPrefix, RightToLeft, g.Alpha, g.Intensive,
                             g.Size, g.Color, g.Offset, flags, Caption, FTextRect);
    } else {
      CanvasDrawText(Canvas, Caption, FTextRect, BiDiTextFlags(flags, RightToLeft));
    }
    if (DrawFocus) {
      TRect focus = FTextRect;
      // The focus rectangle sits 2 pixels outside the caption.
      focus.Inflate(2, 2);
      DrawFocusRectangle(Canvas, focus, ScaleFactor);
    }
  }

  void PaintImage() {
    if (Glow != nullptr && Glow->ImageGlow) {
      const TkaGlowParams& g = *Glow->Params;
      TBitmap*& buffer = *Glow->ImageBuffer;
      // When Rebuild is set the cached image glow is freed; it is built again only when none is
      // held.
      if (Glow->Rebuild) FreeAndNil(buffer);
      if (buffer == nullptr) {
        // The unique_ptr frees the bitmap if building throws, so the caller's buffer never holds a
        // half-made glow.
        auto made = std::make_unique<TBitmap>();
        MakeImageGlowBitmap(made.get(), ImageList, ImageIndex, g.Color, g.Size);
        buffer = made.release();
      }
      BlendBitmap(Canvas, buffer, FImagePos.X + g.Offset - g.Size, FImagePos.Y + g.Offset - g.Size, g.Alpha);
    }
    // DisabledByAlpha is true, so a disabled image from an unshared, non-virtual list is faded by
    // alpha.
    DrawListImage(Canvas, ImageList, FImagePos.X, FImagePos.Y, ImageIndex, Enabled, true);
    // The focus goes around the image only when there is no caption to carry it.
    if (DrawFocus && Caption.empty()) {
      TRect focus(FImagePos.X, FImagePos.Y, FImagePos.X + FImageW, FImagePos.Y + FImageH);
      focus.Inflate(2, 2);
      DrawFocusRectangle(Canvas, focus, ScaleFactor);
    }
  }

  void PaintMarker() {
    // Thickness grows with scale. Example: ScaleFactor 1.0 gives 3 lines and 1.5 gives 4.
    const int lines = Trunc(ScaleFactor * 2) + 1;
    TRect r(Rect.Left + 4, Rect.Top + 4, Rect.Right - 2, Rect.Bottom - 4);
    // The marker goes under the image if there is one, else under the caption, else in the inset
    // rect built above.
    if (FImageW > 0)
      r = TRect(FImagePos.X, FImagePos.Y + FImageH, FImagePos.X + FImageW, FImagePos.Y + FImageH + lines);
    else if (!Caption.empty())
      r = TRect(FTextRect.Left, FTextRect.Bottom, FTextRect.Right, FTextRect.Bottom + lines);
    TBrushHandle brush(::CreateSolidBrush(static_cast<COLORREF>(ColorToRGB(MarkerColor))));
    ::FillRect(Canvas->Handle(), r.AsRECT(), brush.Get());
  }

  // Filled by Measure and the layout; the sizes stay 0 when there is no image or caption.
  int FImageW = 0, FImageH = 0, FTextW = 0, FTextH = 0;
  TPoint FImagePos, FTextPos;
  TRect FTextRect;
};

}  // namespace

// ---- Glow ----------------------------------------------------------------------------------

void BlurMaskToGlow(TBitmap* Bitmap, int Radius, TColor Color) {
  // Converts a white-on-black mask into a coloured glow. Because the mask is grey, any one channel
  // holds the blurred coverage; red becomes alpha, and the colour bytes are set to Color.
  if (Bitmap == nullptr || Bitmap->Empty()) return;
  Bitmap->SetAlphaFormat(afIgnored);
  Bitmap->SetPixelFormat(pf32bit);
  StackBlur(Bitmap, Radius);
  const uint32_t rgb = ColorToBGRA(Color, 0);
  ForEachPixel(Bitmap, [rgb](uint8_t* p) {
    const uint8_t alpha = p[2];
    p[0] = static_cast<uint8_t>(rgb);
    p[1] = static_cast<uint8_t>(rgb >> 8);
    p[2] = static_cast<uint8_t>(rgb >> 16);
    p[3] = alpha;
  });
  Bitmap->SetAlphaFormat(afPremultiplied);
}

// A negative Size counts as 0. Dest is the source grown by Size on every side; pixels where the
// source shows become white, and the rest stay black.
void MakeGlowBitmap(TBitmap* Dest, TBitmap* Source, int Size, TColor Color) {
  if (Dest == nullptr || Source == nullptr || Source->Empty()) return;
  Size = std::max(Size, 0);
  const int w = Source->Width(), h = Source->Height();
  MakeBlank32(Dest, w + 2 * Size, h + 2 * Size);
  ForEachPixel(Dest, [](uint8_t* p) { p[3] = 255; });
  // Any format other than pf24bit is read as 4 bytes per pixel.
  const int bytes = Source->PixelFormat() == pf24bit ? 3 : 4;
  // 32-bit images with real alpha are masked by alpha. Any other image is masked against the
  // colour of the first pixel of row 0, used as a key.
  const bool byAlpha = bytes == 4 && HasAlpha(Source);
  uint8_t key[3];
  std::memcpy(key, Source->ScanLine(0), 3);
  for (int y = 0; y < h; ++y) {
    const uint8_t* s = static_cast<const uint8_t*>(Source->ScanLine(y));
    uint8_t* d = Pixel(Dest, Size, y + Size);
    for (int x = 0; x < w; ++x, s += bytes, d += 4) {
      const bool visible = byAlpha ? s[3] != 0 : std::memcmp(s, key, 3) != 0;
      if (visible) d[0] = d[1] = d[2] = 255;
    }
  }
  BlurMaskToGlow(Dest, Size, Color);
}

void MakeImageGlowBitmap(TBitmap* Dest, TCustomImageList* ImageList, int Index, TColor Color, int Size) {
  if (Dest == nullptr || !HoldsImage(ImageList, Index)) return;
  TBitmap image;
  ImageList->GetBitmap(Index, &image);
  MakeGlowBitmap(Dest, &image, Size, Color);
}

// Builds into a temporary with Rebuild true, and frees it on both normal and exceptional exit.
void DrawTextWithGlow(TCanvas* Canvas, const TRect& Rect, const String& Text, bool NoPrefix, bool RightToLeft,
                      uint8_t Alpha, bool Intensive, int GlowSize, TColor GlowColor, int Offset, UINT Flags) {
  TBitmap* glow = nullptr;
  try {
    DrawTextWithGlowBuffer(glow, true, Canvas, NoPrefix, RightToLeft, Alpha, Intensive, GlowSize, GlowColor, Offset,
                           Flags, Text, Rect);
  } catch (...) {
    FreeAndNil(glow);
    throw;
  }
  FreeAndNil(glow);
}

void DrawTextWithGlowBuffer(TBitmap*& Buffer, bool Rebuild, TCanvas* Canvas, bool NoPrefix, bool RightToLeft,
                            uint8_t Alpha, bool Intensive, int GlowSize, TColor GlowColor, int Offset, UINT Flags,
                            const String& Text, const TRect& Rect) {
  // The cached bitmap is freed even when nothing is drawn afterwards. An empty text or a null
  // canvas leaves Buffer null.
  if (Rebuild) FreeAndNil(Buffer);
  if (Canvas == nullptr || Text.empty()) return;
  GlowSize = std::max(GlowSize, 0);
  const TRect r = GlowTextRect(Rect, GlowSize);
  const UINT flags = GlowTextFlags(Flags, NoPrefix, RightToLeft);
  // A cached bitmap is reused without any check. Callers must pass Rebuild whenever text, font,
  // flags, size or colour change.
  if (Buffer == nullptr) {
    auto made = std::make_unique<TBitmap>();
    BuildTextGlow(made.get(), Canvas, r, Text, flags, Intensive, GlowSize, GlowColor);
    Buffer = made.release();
  }
  FinishTextGlow(Canvas, Buffer, r, Text, flags, Alpha, GlowSize, Offset);
}

// Same temporary-buffer pattern as DrawTextWithGlow, for an image from the list.
void DrawImageWithGlow(TCanvas* Canvas, int X, int Y, uint8_t Alpha, int Size, TColor Color, int Offset, int Index,
                       TCustomImageList* ImageList) {
  TBitmap* glow = nullptr;
  try {
    DrawImageWithGlow(glow, true, Canvas, X, Y, Alpha, Size, Color, Offset, Index, ImageList);
  } catch (...) {
    FreeAndNil(glow);
    throw;
  }
  FreeAndNil(glow);
}

void DrawImageWithGlow(TBitmap*& Buffer, bool Rebuild, TCanvas* Canvas, int X, int Y, uint8_t Alpha, int Size,
                       TColor Color, int Offset, int Index, TCustomImageList* ImageList) {
  // With Rebuild set the cache is freed first; a missing image then leaves it null.
  if (Rebuild) FreeAndNil(Buffer);
  if (Canvas == nullptr || !HoldsImage(ImageList, Index)) return;
  Size = std::max(Size, 0);
  if (Buffer == nullptr) {
    auto made = std::make_unique<TBitmap>();
    MakeImageGlowBitmap(made.get(), ImageList, Index, Color, Size);
    Buffer = made.release();
  }
  BlendBitmap(Canvas, Buffer, X + Offset - Size, Y + Offset - Size, Alpha);
  // The image itself is drawn enabled on top of its glow.
  DrawListImage(Canvas, ImageList, X, Y, Index, true, false);
}

// ---- Image and caption ---------------------------------------------------------------------

namespace {

// Centres the image and text as one block of TotalH or TotalV. Example: glyph-left, CX 50, glyph
// 16, text 40, spacing 4 gives TotalH 60, the image at x 20 and the text at x 40, 4 pixels after
// the image ends at 36.
void CenteredLayout(TButtonLayout Layout, int CX, int CY, int GlyphW, int GlyphH, int TextW, int TextH, int TotalH,
                    int TotalV, TPoint& ImagePos, TPoint& TextPos) {
  switch (Layout) {
    case blGlyphLeft:
      ImagePos = TPoint(CX - TotalH / 2, CY - GlyphH / 2);
      TextPos = TPoint(CX + TotalH / 2 - TextW, CY - TextH / 2);
      break;
    case blGlyphRight:
      TextPos = TPoint(CX - TotalH / 2, CY - TextH / 2);
      ImagePos = TPoint(CX + TotalH / 2 - GlyphW, CY - GlyphH / 2);
      break;
    case blGlyphTop:
      ImagePos = TPoint(CX - GlyphW / 2, CY - TotalV / 2);
      TextPos = TPoint(CX - TextW / 2, CY + TotalV / 2 - TextH);
      break;
    case blGlyphBottom:
      ImagePos = TPoint(CX - GlyphW / 2, CY + TotalV / 2 - GlyphH);
      TextPos = TPoint(CX - TextW / 2, CY - TotalV / 2);
      break;
  }
}

// Below -100 the caption is centred in the room between the image and the far edge.
void MarginLayout(TButtonLayout Layout, const TRect& Rect, int CX, int CY, int GlyphW, int GlyphH, int TextW,
                  int TextH, int Margin, int Spacing, TPoint& ImagePos, TPoint& TextPos) {
  // Example: glyph-left, Rect 0..100, Margin 2, glyph 16 puts the image at x 2 ending at 18.
  // Spacing 4 puts the text at 22. When centred with a text width of 40, the text goes to 18 + 41
  // - 20 = 39.
  const bool centred = Spacing < -100;
  switch (Layout) {
    case blGlyphLeft: {
      ImagePos = TPoint(Rect.Left + Margin, CY - GlyphH / 2);
      const int e = ImagePos.X + GlyphW;
      TextPos = TPoint(centred ? e + (Rect.Right - e) / 2 - TextW / 2 : e + Spacing, CY - TextH / 2);
      break;
    }
    case blGlyphRight: {
      ImagePos = TPoint(Rect.Right - GlyphW - Margin, CY - GlyphH / 2);
      const int x = ImagePos.X;
      TextPos = TPoint(centred ? x - TextW + TextW / 2 - (x - Rect.Left) / 2 : x - Spacing - TextW, CY - TextH / 2);
      break;
    }
    case blGlyphTop: {
      ImagePos = TPoint(CX - GlyphW / 2, Rect.Top + Margin);
      const int b = ImagePos.Y + GlyphH;
      TextPos = TPoint(CX - TextW / 2, centred ? b + (Rect.Bottom - b) / 2 - TextH / 2 : b + Spacing);
      break;
    }
    case blGlyphBottom: {
      ImagePos = TPoint(CX - GlyphW / 2, Rect.Bottom - GlyphH - Margin);
      const int y = ImagePos.Y;
      TextPos = TPoint(CX - TextW / 2, centred ? y - TextH + TextH / 2 - (y - Rect.Top) / 2 : y - Spacing - TextH);
      break;
    }
  }
}

}  // namespace

void CalcImageTextLayout(TButtonLayout Layout, const TRect& Rect, int GlyphW, int GlyphH, int TextW, int TextH,
                         int Margin, int Spacing, TPoint& ImagePos, TPoint& TextPos) {
  // Spacing only counts when both an image and a text are present.
  if (GlyphW == 0 || TextW == 0) Spacing = 0;
  // Any margin below -1 is clamped to -1, which picks the centred layout.
  if (Margin < -1) Margin = -1;
  const int totalH = GlyphW + TextW + Spacing;
  const int totalV = GlyphH + TextH + Spacing;
  const bool vertical = Layout == blGlyphTop || Layout == blGlyphBottom;
  // A centred block that does not fit along its axis falls back to margin 0. Example: width 50
  // against a total of 60 puts the image at the left edge.
  if (Margin == -1 && TextW != 0 && (vertical ? Rect.Height() < totalV : Rect.Width() < totalH)) Margin = 0;
  const int cx = Rect.Left + Rect.Width() / 2;
  const int cy = Rect.Top + Rect.Height() / 2;
  if (Margin == -1)
    CenteredLayout(Layout, cx, cy, GlyphW, GlyphH, TextW, TextH, totalH, totalV, ImagePos, TextPos);
  else
    MarginLayout(Layout, Rect, cx, cy, GlyphW, GlyphH, TextW, TextH, Margin, Spacing, ImagePos, TextPos);
}

// Centred caption without glow.
void DrawImageAndText(TCanvas* Canvas, const TRect& Rect, int Margin, bool WordWrap, double ScaleFactor, bool NoPrefix,
                      bool RightToLeft, bool DrawFocus, TColor MarkerColor, bool DrawMarker, bool Enabled,
                      TCustomImageList* ImageList, int ImageIndex, const String& Caption, TButtonLayout Layout,
                      int Spacing) {
  TImageTextPainter p{Canvas,   Rect,      Margin,     WordWrap, ScaleFactor, NoPrefix, RightToLeft, DrawFocus,
                      MarkerColor, DrawMarker, Enabled, ImageList, ImageIndex, Caption, Layout,  Spacing};
  p.Run();
}

// Left-aligned caption, optionally ending in an ellipsis.
void DrawImageAndTextLeft(TCanvas* Canvas, const TRect& Rect, int Margin, bool WordWrap, double ScaleFactor,
                          bool NoPrefix, bool RightToLeft, bool DrawFocus, TColor MarkerColor, bool DrawMarker,
                          bool Enabled, TCustomImageList* ImageList, int ImageIndex, const String& Caption,
                          TButtonLayout Layout, int Spacing, bool EndEllipsis) {
  TImageTextPainter p{Canvas,   Rect,      Margin,     WordWrap, ScaleFactor, NoPrefix, RightToLeft, DrawFocus,
                      MarkerColor, DrawMarker, Enabled, ImageList, ImageIndex, Caption, Layout,  Spacing};
  p.LeftAligned = true;
  p.EndEllipsis = EndEllipsis;
  p.Run();
}

void DrawImageAndTextWithGlow(TCanvas* Canvas, const TRect& Rect, int Margin, bool WordWrap, double ScaleFactor,
                              bool NoPrefix, bool RightToLeft, bool DrawFocus, TColor MarkerColor, bool DrawMarker,
                              bool Enabled, TCustomImageList* ImageList, int ImageIndex, const String& Caption,
                              TButtonLayout Layout, int Spacing, TBitmap*& GlowBuffer, TBitmap*& GlowImageBuffer,
                              bool Rebuild, bool ImageGlow, const TkaGlowParams& Glow) {
  // glow lives on this stack frame; the painter holds its address only while Run executes.
  const TGlowSetup glow{&GlowBuffer, &GlowImageBuffer, Rebuild, ImageGlow, &Glow};
  TImageTextPainter p{Canvas,   Rect,      Margin,     WordWrap, ScaleFactor, NoPrefix, RightToLeft, DrawFocus,
                      MarkerColor, DrawMarker, Enabled, ImageList, ImageIndex, Caption, Layout,  Spacing};
  p.Glow = &glow;
  p.Run();
}

void DrawImageAndTextLeftWithGlow(TCanvas* Canvas, const TRect& Rect, int Margin, bool WordWrap, double ScaleFactor,
                                  bool NoPrefix, bool RightToLeft, bool DrawFocus, TColor MarkerColor,
                                  bool DrawMarker, bool Enabled, TCustomImageList* ImageList, int ImageIndex,
                                  const String& Caption, TButtonLayout Layout, int Spacing, bool EndEllipsis,
                                  TBitmap*& GlowBuffer, TBitmap*& GlowImageBuffer, bool Rebuild, bool ImageGlow,
                                  const TkaGlowParams& Glow) {
  // Same as above, combined with the left-aligned caption.
  const TGlowSetup glow{&GlowBuffer, &GlowImageBuffer, Rebuild, ImageGlow, &Glow};
  TImageTextPainter p{Canvas,   Rect,      Margin,     WordWrap, ScaleFactor, NoPrefix, RightToLeft, DrawFocus,
                      MarkerColor, DrawMarker, Enabled, ImageList, ImageIndex, Caption, Layout,  Spacing};
  p.LeftAligned = true;
  p.EndEllipsis = EndEllipsis;
  p.Glow = &glow;
  p.Run();
}

// The list draws images with alpha already premultiplied onto the blank bitmap, so those are
// blended as they come; only key-coloured images get their alpha made here.
void DrawImageAlpha(TCanvas* Canvas, int X, int Y, uint8_t Alpha, int Index, TCustomImageList* ImageList) {
  // A null canvas or an invalid index draws nothing.
  if (Canvas == nullptr || !HoldsImage(ImageList, Index)) return;
  TBitmap image;
  ImageList->GetBitmap(Index, &image);
  // The key colour is the first pixel of row 0. Pixels matching it become all zero, so they are
  // transparent and premultiplied; every other pixel becomes opaque.
  if (ImageList->ColorDepth() != cd32Bit || !HasAlpha(&image)) {
    uint8_t key[3];
    std::memcpy(key, image.ScanLine(0), 3);
    ForEachPixel(&image, [&key](uint8_t* p) {
      if (std::memcmp(p, key, 3) != 0)
        p[3] = 255;
      else
        p[0] = p[1] = p[2] = p[3] = 0;
    });
  }
  BlendBitmap(Canvas, &image, X, Y, Alpha);
}

// ---- Text ----------------------------------------------------------------------------------

UINT BiDiTextFlags(UINT Flags, bool RightToLeft) {
  // Right-to-left mirrors alignment: right becomes left, left (no right and no centre flag)
  // becomes right, and centre stays. DT_RTLREADING is added.
  if (!RightToLeft) return Flags;
  if ((Flags & DT_RIGHT) != 0)
    Flags &= ~static_cast<UINT>(DT_RIGHT);
  else if ((Flags & DT_CENTER) == 0)
    Flags |= DT_RIGHT;
  return Flags | DT_RTLREADING;
}

// Single line, vertically centred and not clipped; empty text draws nothing.
void DrawTextLine(TCanvas* Canvas, const String& Text, const TRect& Rect, bool NoPrefix, bool RightToLeft) {
  if (Canvas == nullptr || Text.empty()) return;
  UINT flags = DT_SINGLELINE | DT_VCENTER | DT_NOCLIP;
  if (NoPrefix) flags |= DT_NOPREFIX;
  CanvasDrawText(Canvas, Text, Rect, BiDiTextFlags(flags, RightToLeft));
}

// Wraps at words and shows & literally; the alignment is mirrored under right-to-left.
void DrawTextAligned(TCanvas* Canvas, const String& Text, const TRect& Rect, bool RightToLeft, TAlignment Alignment) {
  if (Canvas == nullptr) return;
  UINT flags = DT_WORDBREAK | DT_VCENTER | DT_NOCLIP | DT_NOPREFIX;
  if (Alignment == taRightJustify) flags |= DT_RIGHT;
  if (Alignment == taCenter) flags |= DT_CENTER;
  CanvasDrawText(Canvas, Text, Rect, BiDiTextFlags(flags, RightToLeft));
}

namespace {

// Only plain decimal digits count; any other character, a sign or space included, gives 0.
// Example: "0040" gives 40 and "12a" gives 0. The value is capped at 1,000,000 so it cannot
// overflow.
int TabStopValue(const String& S) {
  if (S.empty()) return 0;
  int value = 0;
  for (wchar_t c : S) {
    if (c < L'0' || c > L'9') return 0;
    value = std::min(value * 10 + (c - L'0'), 1000000);
  }
  return value;
}

}  // namespace

void DrawTabbedText(const String& Text, TStringList* TabList, TCanvas* Canvas, int Offset, const TRect& Rect) {
  if (Canvas == nullptr) return;
  std::vector<INT> stops;
  if (TabList != nullptr)
    for (int i = 0; i < std::min(TabList->Count(), 10); ++i) stops.push_back(TabStopValue(TabList->Strings(i)));
  // A single stop is the distance between all stops: 0 there would mean no progress at all.
  if (stops.size() == 1 && stops[0] <= 0) stops.clear();
  // Passing x as the tab origin measures the stops from where the text starts. With no stops the
  // platform's default spacing applies.
  const int x = Rect.Left + Offset + 2;
  const int y = Rect.Top + (Rect.Height() - Canvas->TextHeight(Text)) / 2;
  ::TabbedTextOutW(Canvas->Handle(), x, y, Text.c_str(), static_cast<int>(Text.size()), static_cast<int>(stops.size()),
                   stops.empty() ? nullptr : stops.data(), x);
}

// Every ring walks its outline once, corners included once, toggling between set and
// skipped pixels, so the dots alternate all the way round.
void DrawFocusRectangle(TCanvas* Canvas, const TRect& Rect, double ScaleFactor) {
  // Draws in the canvas font colour, setting single pixels.
  if (Canvas == nullptr) return;
  HDC dc = Canvas->Handle();
  const COLORREF color = static_cast<COLORREF>(ColorToRGB(Canvas->Font()->Color()));
  // Right and Bottom become inclusive pixel coordinates.
  TRect r(Rect.Left, Rect.Top, Rect.Right - 1, Rect.Bottom - 1);
  // ScaleFactor 1.5 and above adds a second ring, one pixel inside the first.
  const int rings = ScaleFactor >= 1.5 ? 2 : 1;
  // The loop stops once a ring has no pixels left.
  for (int ring = 0; ring < rings && r.Right >= r.Left && r.Bottom >= r.Top; ++ring) {
    bool on = !(r.Width() % 2 == 0 && r.Height() % 2 == 0);
    auto dot = [&](int x, int y) {
      if (on) ::SetPixelV(dc, x, y, color);
      on = !on;
    };
    for (int x = r.Left; x < r.Right; ++x) dot(x, r.Top);
    for (int y = r.Top; y < r.Bottom; ++y) dot(r.Right, y);
    for (int x = r.Right; x > r.Left; --x) dot(x, r.Bottom);
    for (int y = r.Bottom; y > r.Top; --y) dot(r.Left, y);
    r.Inflate(-1, -1);
  }
}

// Pairs each TAlignment name with its value through KA_REGISTER_ENUM.
KA_REGISTER_ENUM(TAlignment, {{L"taLeftJustify", taLeftJustify},
                              {L"taRightJustify", taRightJustify},
                              {L"taCenter", taCenter}});
