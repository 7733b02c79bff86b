// TGraphic and TBitmap: pictures that draw themselves, bitmaps as bottom-up DIB sections.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "framework/Graphics.h"
#include "framework/PixelBlend.h"
#include "framework/TypeInfo.h"

// ---- TGraphic ---------------------------------------------------------------------------

void TGraphic::SetSize(int AWidth, int AHeight) {
  // The base picture cannot be resized: every call here throws, naming the runtime class.
  throw EInvalidGraphicOperation(Format(L"Cannot change the size of a %ls", ClassName()));
}

void TGraphic::SetTransparent(bool Value) {
  if (Value == FTransparent) return;
  FTransparent = Value;
  Changed();
}

void TGraphic::LoadFromStream(std::istream& Stream) {
  throw EInvalidGraphicOperation(Format(L"A %ls cannot be read from a stream", ClassName()));
}

void TGraphic::SaveToStream(std::ostream& Stream) {
  throw EInvalidGraphicOperation(Format(L"A %ls cannot be written to a stream", ClassName()));
}

void TGraphic::LoadFromFile(const String& FileName) {
  std::ifstream file(std::filesystem::path(FileName), std::ios::binary);
  if (!file) throw EInvalidGraphic(Format(L"Cannot open file \"%ls\"", FileName.c_str()));
  LoadFromStream(file);
}

void TGraphic::SaveToFile(const String& FileName) {
  std::ofstream file(std::filesystem::path(FileName), std::ios::binary | std::ios::trunc);
  if (!file) throw EInvalidGraphic(Format(L"Cannot create file \"%ls\"", FileName.c_str()));
  SaveToStream(file);
  // Closed explicitly so that a failure while flushing buffered bytes is caught and reported
  // instead of being lost in the destructor.
  file.close();
  if (!file) throw EInvalidGraphic(Format(L"Cannot write file \"%ls\"", FileName.c_str()));
}

void TGraphic::Changed() {
  if (OnChange) OnChange(this);
}

std::vector<uint8_t> TGraphic::Data() const {
  // An empty picture yields no bytes; otherwise the bytes are exactly what SaveToStream writes, so
  // SetData can read them back.
  if (Empty()) return {};
  std::ostringstream out(std::ios::binary);
  // Writing does not change the picture; the stream interface is simply not const.
  const_cast<TGraphic*>(this)->SaveToStream(out);
  const std::string bytes = out.str();
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

void TGraphic::SetData(const std::vector<uint8_t>& Value) {
  // Empty data on an empty picture is skipped; any other value goes through LoadFromStream, which
  // for TBitmap empties the picture when the data is empty.
  if (Value.empty() && Empty()) return;
  std::istringstream in(std::string(Value.begin(), Value.end()), std::ios::binary);
  LoadFromStream(in);
}

KA_REGISTER_CLASS(TGraphic, [](auto& c) { c.Property(L"Data", &TGraphic::Data, &TGraphic::SetData); });

// ---- Pixel arithmetic -------------------------------------------------------------------

namespace {

uint8_t Unpremultiply(uint8_t c, uint8_t a) {
  // Rounds to nearest and clamps at 255: c 64 with a 128 gives (16320 + 64) / 128 = 128, while a
  // colour above its alpha would exceed 255. Zero alpha gives black.
  if (a == 0) return 0;
  return static_cast<uint8_t>(std::min(255, (c * 255 + a / 2) / a));
}

// Four bytes per pixel, B G R A.
void UnpremultiplyPixels(uint8_t* p, size_t count) {
  for (size_t i = 0; i < count; ++i, p += 4)
    for (int c = 0; c < 3; ++c) p[c] = Unpremultiply(p[c], p[3]);
}

// A view of bottom-up pixel memory, for copying between formats. A DIB section with room
// to spare holds the picture in its top-left part.
struct TPixels {
  uint8_t* Bits;
  int Width, Height, BitsPerPixel;
  bool Premultiplied;
  int RoomWidth = Width, RoomHeight = Height;
  uint8_t* Row(int Top) const {
    // Rows are stored bottom-up with strides of the room width: with RoomHeight 10, row 0 starts
    // at stored row index 9.
    return Bits + size_t(RoomHeight - 1 - Top) * DIBStride(RoomWidth, BitsPerPixel);
  }
};

// Copies the overlapping top-left part, converting bit depth and premultiplication.
void CopyPixels(const TPixels& Src, const TPixels& Dst) {
  // Only the overlap is copied: from 100 x 50 into 80 x 60 gives 80 x 50, and the rest of the
  // destination is left as it was.
  int w = std::min(Src.Width, Dst.Width), h = std::min(Src.Height, Dst.Height);
  int sb = Src.BitsPerPixel / 8, db = Dst.BitsPerPixel / 8;
  bool plain = sb == db && Src.Premultiplied == Dst.Premultiplied;
  for (int y = 0; y < h; ++y) {
    const uint8_t* s = Src.Row(y);
    uint8_t* d = Dst.Row(y);
    if (plain) {
      std::memcpy(d, s, size_t(w) * sb);
      continue;
    }
    for (int x = 0; x < w; ++x, s += sb, d += db) {
      // 24-bit sources count as fully opaque; a 24-bit destination drops the alpha.
      uint8_t a = sb == 4 ? s[3] : 255;
      for (int c = 0; c < 3; ++c) {
        uint8_t v = s[c];
        if (Src.Premultiplied && !Dst.Premultiplied) v = Unpremultiply(v, a);
        if (!Src.Premultiplied && Dst.Premultiplied) v = Premultiply(v, a);
        d[c] = v;
      }
      if (db == 4) d[3] = a;
    }
  }
}

BITMAPINFOHEADER InfoHeader(int Width, int Height, int BitsPerPixel) {
  BITMAPINFOHEADER h{};
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biWidth = Width;
  h.biHeight = Height;
  h.biPlanes = 1;
  h.biBitCount = static_cast<WORD>(BitsPerPixel);
  h.biCompression = BI_RGB;
  h.biSizeImage = static_cast<DWORD>(DIBStride(Width, BitsPerPixel)) * Height;
  return h;
}

[[noreturn]] void InvalidBitmap() { throw EInvalidGraphic(L"Bitmap image is not valid"); }

}  // namespace

// ---- The bitmap's canvas ----------------------------------------------------------------

// A canvas on a memory DC that holds the bitmap, made when first asked for.
class TBitmap::TBitmapCanvas : public TCanvas {
  KA_CLASS(TBitmapCanvas, TCanvas)
 public:
  explicit TBitmapCanvas(TBitmap* Owner) : FBitmap(Owner) {}
  ~TBitmapCanvas() override { FreeContext(); }

  // Unbinds and deletes the DC, the bitmap leaving it first.
  void FreeContext() {
    // The canvas lets go of the DC first, then the bitmap is taken out of it, and only then is the
    // DC deleted.
    SetHandle(nullptr);
    FSelect.Restore();
    FDC.Reset();
  }

 protected:
  void CreateHandle() override {
    // Built in locals and moved in at the end, so a throw part way leaves the canvas's fields
    // untouched. Without a bitmap handle the DC keeps its default bitmap.
    TMemoryDC dc = TMemoryDC::CreateCompatible(nullptr);
    TSelectObject select;
    if (FBitmap->FHandle) select = TSelectObject(dc.Get(), FBitmap->FHandle.Get());
    FDC = std::move(dc);
    FSelect = std::move(select);
    SetHandle(FDC.Get());
  }

 private:
  TBitmap* FBitmap;
  TMemoryDC FDC;
  TSelectObject FSelect;  // after FDC: the bitmap leaves the DC before the DC goes
};

// ---- TBitmap ----------------------------------------------------------------------------

TBitmap::TBitmap(int AWidth, int AHeight) { SetSize(AWidth, AHeight); }

// The canvas, and with it its DC, goes in the destructor body, before the bitmap handle member is
// destroyed, so the bitmap is never deleted while still selected.
TBitmap::~TBitmap() { FreeAndNil(FCanvas); }

TCanvas* TBitmap::Canvas() {
  if (FCanvas == nullptr) {
    FCanvas = new TBitmapCanvas(this);
    FCanvas->OnChange = [this](TObject*) { Changed(); };
  }
  return FCanvas;
}

void TBitmap::ReleaseCanvasDC() {
  // Frees the canvas's DC, deselecting the bitmap, so the handle can be replaced; a later
  // CreateHandle selects whatever handle is current then.
  if (FCanvas != nullptr) FCanvas->FreeContext();
}

void TBitmap::Install(TBitmapHandle Handle, void* Bits, int AWidth, int AHeight, TPixelFormat Format) {
  ReleaseCanvasDC();
  FHandle = std::move(Handle);
  FBits = static_cast<uint8_t*>(Bits);
  FWidth = FRoomWidth = AWidth;
  FHeight = FRoomHeight = AHeight;
  FPixelFormat = Format;
}

// Strides follow the room width, so rows stay addressable while the picture uses only part of a
// larger DIB.
int TBitmap::BytesPerScanLine() const { return DIBStride(FRoomWidth, BitsPerPixel()); }

uint8_t* TBitmap::Row(int Top) const { return FBits + size_t(FRoomHeight - 1 - Top) * BytesPerScanLine(); }

void TBitmap::Recreate(int AWidth, int AHeight, TPixelFormat Format) {
  TBitmapHandle handle;
  void* bits = nullptr;
  int bpp = Format == pf24bit ? 24 : 32;
  if (AWidth > 0 && AHeight > 0) {
    handle = CreateBottomUpDIB(AWidth, AHeight, bpp, &bits);
    if (FHandle) {
      ::GdiFlush();
      bool premultiplied = FAlphaFormat == afPremultiplied;
      // Pixels count as premultiplied only in a 32-bit buffer with afPremultiplied, so a change to
      // or from 24 bits premultiplies or unpremultiplies on the way.
      CopyPixels({FBits, FWidth, FHeight, BitsPerPixel(), premultiplied && FPixelFormat == pf32bit, FRoomWidth,
                  FRoomHeight},
                 {static_cast<uint8_t*>(bits), AWidth, AHeight, bpp, premultiplied && Format == pf32bit});
    }
  }
  Install(std::move(handle), bits, AWidth, AHeight, Format);
}

void TBitmap::SetSize(int AWidth, int AHeight) {
  AWidth = std::max(AWidth, 0);
  AHeight = std::max(AHeight, 0);
  if (AWidth == FWidth && AHeight == FHeight) return;
  Recreate(AWidth, AHeight, FPixelFormat);
  Changed();
}

void TBitmap::SetSizeInRoom(int AWidth, int AHeight) {
  AWidth = std::max(AWidth, 0);
  AHeight = std::max(AHeight, 0);
  if (AWidth == FWidth && AHeight == FHeight) return;
  const int64_t needed = int64_t(AWidth) * AHeight, room = int64_t(FRoomWidth) * FRoomHeight;
  const bool fits = FHandle && AWidth <= FRoomWidth && AHeight <= FRoomHeight;
  // Kept while at least a quarter of it is used: a window maximised once and restored does
  // not hold on to a maximised buffer.
  if (!fits || needed == 0 || needed * 4 < room) {
    // Replacing a live buffer with a nonempty size adds an eighth per side: 1200 x 900 gets room
    // 1350 x 1012. The old pixels are not carried over.
    const bool growing = FHandle && needed > 0;
    // Freed before its successor is mapped; should that fail, the bitmap is left empty.
    Install(TBitmapHandle(), nullptr, 0, 0, FPixelFormat);
    Recreate(growing ? AWidth + AWidth / 8 : AWidth, growing ? AHeight + AHeight / 8 : AHeight, FPixelFormat);
    // Recreate set the size to the room; the picture takes the requested part of it.
    FWidth = AWidth;
    FHeight = AHeight;
  } else {
    FWidth = AWidth;
    FHeight = AHeight;
    ::GdiFlush();
    const size_t bytes = size_t(DIBStride(AWidth, BitsPerPixel()));
    // Only the used part of each row is cleared, top to bottom, with the stride of the new width.
    for (int y = 0; y < AHeight; ++y) std::memset(Row(y), 0, bytes);
  }
  Changed();
}

void TBitmap::SetPixelFormat(TPixelFormat Value) {
  if (Value == FPixelFormat) return;
  Recreate(FWidth, FHeight, Value);
  Changed();
}

void TBitmap::SetAlphaFormat(TAlphaFormat Value) {
  if (Value == FAlphaFormat) return;
  // Only a 32-bit buffer is converted, in place, row by row over the picture's width; a change
  // that neither enters nor leaves afPremultiplied touches no pixels.
  if (FPixelFormat == pf32bit && FHandle) {
    ::GdiFlush();
    for (int y = 0; y < FHeight; ++y) {
      if (Value == afPremultiplied)
        PremultiplyPixels(Row(y), size_t(FWidth));
      else if (FAlphaFormat == afPremultiplied)
        UnpremultiplyPixels(Row(y), size_t(FWidth));
    }
  }
  FAlphaFormat = Value;
  Changed();
}

TColor TBitmap::TransparentColor() const {
  // With clDefault the colour is taken from the first pixel of the bottom row, read as B G R
  // bytes.
  if (FTransparentColor != clDefault || !FHandle) return FTransparentColor;
  ::GdiFlush();
  const uint8_t* p = Row(FHeight - 1);
  return RGBColor(p[2], p[1], p[0]);
}

void TBitmap::SetTransparentColor(TColor Value) {
  if (Value == FTransparentColor) return;
  FTransparentColor = Value;
  Changed();
}

void* TBitmap::ScanLine(int Row) {
  // Row indexes count from the top; out-of-range rows and an empty bitmap throw.
  if (!FHandle || Row < 0 || Row >= FHeight)
    throw EInvalidGraphicOperation(Format(L"Scan line index out of range (%d)", Row));
  ::GdiFlush();
  return this->Row(Row);
}

void TBitmap::Assign(TPersistent* Source) {
  if (Source == this) return;
  // Assigning null empties the bitmap; a source that is not a TBitmap goes to the inherited
  // Assign.
  if (Source == nullptr) {
    Install(TBitmapHandle(), nullptr, 0, 0, FPixelFormat);
    Changed();
    return;
  }
  auto* src = dynamic_cast<TBitmap*>(Source);
  if (src == nullptr) {
    inherited::Assign(Source);
    return;
  }
  TBitmapHandle handle;
  void* bits = nullptr;
  if (src->FHandle) {
    // The copy gets a fresh DIB of exactly the source's picture size, without spare room; rows are
    // read with the source's room stride and written with the new one.
    handle = CreateBottomUpDIB(src->FWidth, src->FHeight, src->BitsPerPixel(), &bits);
    ::GdiFlush();
    const size_t stride = size_t(DIBStride(src->FWidth, src->BitsPerPixel()));
    for (int y = 0; y < src->FHeight; ++y)
      std::memcpy(static_cast<uint8_t*>(bits) + size_t(src->FHeight - 1 - y) * stride, src->Row(y), stride);
  }
  Install(std::move(handle), bits, src->FWidth, src->FHeight, src->FPixelFormat);
  FAlphaFormat = src->FAlphaFormat;
  FTransparent = src->FTransparent;
  FTransparentColor = src->FTransparentColor;
  Changed();
}

// ---- Drawing ----------------------------------------------------------------------------

// Runs Blit with a DC holding the bitmap: the canvas's own if it has one (a bitmap can be
// selected into one DC only), else a temporary one.
template <class F>
void TBitmap::WithSourceDC(F&& Blit) {
  if (FCanvas != nullptr && FCanvas->HandleAllocated()) {
    Blit(FCanvas->BlitHandle());
    return;
  }
  // The temporary DC and its selection are locals, the selection declared last, so the bitmap is
  // taken out before the DC is deleted.
  TMemoryDC dc = TMemoryDC::CreateCompatible(nullptr);
  TSelectObject select(dc.Get(), FHandle.Get());
  Blit(dc.Get());
}

void TBitmap::Draw(TCanvas* ACanvas, const TRect& Rect) {
  if (Empty() || ACanvas == nullptr) return;
  HDC dest = ACanvas->BlitHandle();
  // Paths in order: straight alpha; premultiplied alpha straight into the target; then, through a
  // DC holding the bitmap, alpha blend, colour key, plain copy or stretch.
  if (FPixelFormat == pf32bit && FAlphaFormat == afDefined) {
    DrawStraightAlpha(dest, Rect);
    return;
  }
  bool alpha = FPixelFormat == pf32bit && FAlphaFormat == afPremultiplied;
  // Blended unscaled onto another of the framework's bitmaps, the pixels go straight across,
  // with no DC to hold this bitmap.
  if (alpha && ACanvas != FCanvas && Rect.Width() == FWidth && Rect.Height() == FHeight &&
      BlendRowsIntoDC(dest, Rect.Left, Rect.Top, FWidth, FHeight, reinterpret_cast<const uint32_t*>(Row(0)),
                      FHeight > 1 ? (Row(1) - Row(0)) / 4 : 0))
    return;
  // Only BitBlt and StretchBlt use the canvas's copy mode; alpha blending and the colour key
  // ignore it.
  TCopyMode rop = ACanvas->CopyMode();
  WithSourceDC([&](HDC src) {
    if (alpha) {
      BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
      AlphaBlendDC(dest, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), src, 0, 0, FWidth, FHeight, bf);
    } else if (FTransparent) {
      ::TransparentBlt(dest, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), src, 0, 0, FWidth, FHeight,
                       static_cast<UINT>(ColorToRGB(TransparentColor())));
    } else if (Rect.Width() == FWidth && Rect.Height() == FHeight) {
      ::BitBlt(dest, Rect.Left, Rect.Top, FWidth, FHeight, src, 0, 0, rop);
    } else {
      // COLORONCOLOR drops the removed rows and columns instead of blending them; the old mode is
      // put back afterwards.
      int oldMode = ::SetStretchBltMode(dest, COLORONCOLOR);
      ::StretchBlt(dest, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), src, 0, 0, FWidth, FHeight, rop);
      ::SetStretchBltMode(dest, oldMode);
    }
  });
}

// AlphaBlend wants premultiplied colours: blend a premultiplied copy.
void TBitmap::DrawStraightAlpha(HDC Dest, const TRect& Rect) {
  // The copy is top-down and exactly the picture's size; the bitmap's own pixels stay straight.
  std::vector<uint32_t> rows(size_t(FWidth) * FHeight);
  ::GdiFlush();
  for (int y = 0; y < FHeight; ++y) {
    uint32_t* d = rows.data() + size_t(y) * FWidth;
    std::memcpy(d, Row(y), size_t(FWidth) * 4);
    PremultiplyPixels(reinterpret_cast<uint8_t*>(d), size_t(FWidth));
  }
  BlendRows(Dest, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), rows.data(), FWidth, FHeight, FWidth);
}

// ---- Loading and saving -----------------------------------------------------------------

namespace {
TBitmapHandle LoadBitmapResource(HINSTANCE Instance, const wchar_t* Name, const String& Shown) {
  // LR_CREATEDIBSECTION asks for a DIB section; a missing resource throws with the name or number
  // as given.
  HANDLE h = ::LoadImageW(Instance, Name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
  if (h == nullptr) throw EInvalidGraphic(Format(L"Bitmap resource %ls not found", Shown.c_str()));
  return TBitmapHandle(static_cast<HBITMAP>(h));
}
}  // namespace

void TBitmap::LoadFromResourceName(HINSTANCE Instance, const String& ResName) {
  TBitmapHandle loaded = LoadBitmapResource(Instance, ResName.c_str(), ResName);
  // LoadFromHandle copies the pixels into a DIB of this bitmap's own, so the loaded bitmap is not
  // kept.
  LoadFromHandle(loaded.Get());
}

void TBitmap::LoadFromResourceID(HINSTANCE Instance, int ResID) {
  TBitmapHandle loaded = LoadBitmapResource(Instance, MAKEINTRESOURCEW(ResID), IntToStr(ResID));
  LoadFromHandle(loaded.Get());
}

// Copies any bitmap GDI knows into a new DIB section of our own, 32-bit sources keeping
// their alpha bytes.
void TBitmap::LoadFromHandle(HBITMAP Source) {
  BITMAP bm{};
  if (::GetObjectW(Source, sizeof(bm), &bm) == 0) InvalidBitmap();
  // A negative height means a top-down source; the copy is always bottom-up. Only 32-bit sources
  // stay 32-bit; all others become 24-bit through GetDIBits.
  int width = bm.bmWidth, height = std::abs(bm.bmHeight);
  TPixelFormat format = bm.bmBitsPixel == 32 ? pf32bit : pf24bit;
  int bpp = format == pf32bit ? 32 : 24;
  void* bits = nullptr;
  TBitmapHandle handle = CreateBottomUpDIB(width, height, bpp, &bits);
  BITMAPINFO bi{};
  bi.bmiHeader = InfoHeader(width, height, bpp);
  TWindowDC screen(nullptr);
  if (::GetDIBits(screen.Get(), Source, 0, height, bits, &bi, DIB_RGB_COLORS) == 0) InvalidBitmap();
  Install(std::move(handle), bits, width, height, format);
  FAlphaFormat = afIgnored;
  Changed();
}

void TBitmap::LoadFromStream(std::istream& Stream) {
  std::vector<char> data{std::istreambuf_iterator<char>(Stream), std::istreambuf_iterator<char>()};
  LoadFromBmpData(data);
}

void TBitmap::LoadFromBmpData(const std::vector<char>& Data) {
  if (Data.empty()) {
    // No data empties the bitmap, which SetData with an empty value relies on.
    Assign(nullptr);
    return;
  }
  BITMAPFILEHEADER fh{};
  BITMAPINFOHEADER ih{};
  if (Data.size() < sizeof(fh) + sizeof(ih)) InvalidBitmap();
  std::memcpy(&fh, Data.data(), sizeof(fh));
  std::memcpy(&ih, Data.data() + sizeof(fh), sizeof(ih));
  // Sides are limited to 65536 pixels; a negative height, meaning a top-down file, is allowed.
  constexpr int kMaxSide = 1 << 16;
  if (fh.bfType != 0x4D42 || ih.biSize < sizeof(ih) || ih.biWidth <= 0 || ih.biWidth > kMaxSide ||
      ih.biHeight == 0 || ih.biHeight > kMaxSide || ih.biHeight < -kMaxSide ||
      fh.bfOffBits < sizeof(fh) + ih.biSize || fh.bfOffBits >= Data.size())
    InvalidBitmap();
  int width = ih.biWidth, height = std::abs(ih.biHeight);
  size_t available = Data.size() - fh.bfOffBits;
  bool compressed = ih.biCompression != BI_RGB && ih.biCompression != BI_BITFIELDS;
  // In 64 bits: the header's bit count is not checked yet, and a large one would overflow.
  const uint64_t rowBytes = (uint64_t(width) * ih.biBitCount + 31) / 32 * 4;
  // Compressed data has no fixed row size, so the header's image size must be nonzero and fit in
  // what the file holds.
  uint64_t needed = compressed ? ih.biSizeImage : rowBytes * uint64_t(height);
  if (needed > available || (compressed && needed == 0)) InvalidBitmap();

  // The header and colour table, copied to aligned memory for GDI.
  std::vector<uint32_t> info((fh.bfOffBits - sizeof(fh) + 3) / 4);
  std::memcpy(info.data(), Data.data() + sizeof(fh), fh.bfOffBits - sizeof(fh));

  TPixelFormat format = ih.biBitCount == 32 ? pf32bit : pf24bit;
  int bpp = format == pf32bit ? 32 : 24;
  void* bits = nullptr;
  TBitmapHandle handle = CreateBottomUpDIB(width, height, bpp, &bits);
  TWindowDC screen(nullptr);
  if (::SetDIBits(screen.Get(), handle.Get(), 0, height, Data.data() + fh.bfOffBits,
                  reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS) == 0)
    InvalidBitmap();
  Install(std::move(handle), bits, width, height, format);
  FAlphaFormat = afIgnored;
  Changed();
}

void TBitmap::SaveToStream(std::ostream& Stream) {
  if (Empty()) return;
  ::GdiFlush();
  BITMAPINFOHEADER ih = InfoHeader(FWidth, FHeight, BitsPerPixel());
  BITMAPFILEHEADER fh{};
  fh.bfType = 0x4D42;
  fh.bfOffBits = sizeof(fh) + sizeof(ih);
  fh.bfSize = fh.bfOffBits + ih.biSizeImage;
  Stream.write(reinterpret_cast<const char*>(&fh), sizeof(fh));
  Stream.write(reinterpret_cast<const char*>(&ih), sizeof(ih));
  const auto stride = static_cast<std::streamsize>(DIBStride(FWidth, BitsPerPixel()));
  // Bottom row first, as a positive-height BMP stores them, each row only as wide as the picture,
  // not the room.
  for (int y = FHeight - 1; y >= 0; --y) Stream.write(reinterpret_cast<const char*>(Row(y)), stride);
  if (!Stream) throw EInvalidGraphic(L"Cannot write the bitmap");
}
