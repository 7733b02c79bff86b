/*
 * Wraps a comctl32 image list whose functions are looked up at run time; calls fall back to
 * failure results when a function is missing. TCustomImageList creates its list lazily in Handle()
 * and destroys it in FreeHandle(). Every change to size, depth, handle or contents ends in
 * Change(), which fires OnChange. Added bitmaps are first copied into private DIB sections.
 * Disabled drawing reads an image back with GetBitmap, turns it grey in place and blends it
 * through AlphaBlendDC at half opacity.
 */
#include "framework/ImageList.h"

#include <cstring>

#include "framework/PixelBlend.h"
#include "framework/TypeInfo.h"

namespace {

// comctl32 is bound on first use rather than imported: loading it registers and themes all of
// its window classes, which cost every program a noticeable part of its start-up even when
// it never made an image list. Each call behaves as the failed system call when the library
// cannot be loaded.
class TComCtl {
 public:
  // A function-local static is built on the first call, and C++11 makes that initialisation
  // thread-safe, so the library is loaded at most once.
  static const TComCtl& Get() {
    static const TComCtl instance;
    return instance;
  }
  // The wrappers below test each pointer for nullptr before calling it.
  decltype(&::ImageList_Create) Create = nullptr;
  decltype(&::ImageList_Destroy) Destroy = nullptr;
  decltype(&::ImageList_SetIconSize) SetIconSize = nullptr;
  decltype(&::ImageList_GetIconSize) GetIconSize = nullptr;
  decltype(&::ImageList_GetImageCount) GetImageCount = nullptr;
  decltype(&::ImageList_Add) Add = nullptr;
  decltype(&::ImageList_AddMasked) AddMasked = nullptr;
  decltype(&::ImageList_Remove) Remove = nullptr;
  decltype(&::ImageList_DrawEx) DrawEx = nullptr;

 private:
  TComCtl() {
    // No FreeLibrary follows, so the module stays loaded and the bound pointers stay usable for
    // the life of the program.
    HMODULE module = ::LoadLibraryW(L"comctl32.dll");
    BindProcAddress(module, "ImageList_Create", Create);
    BindProcAddress(module, "ImageList_Destroy", Destroy);
    BindProcAddress(module, "ImageList_SetIconSize", SetIconSize);
    BindProcAddress(module, "ImageList_GetIconSize", GetIconSize);
    BindProcAddress(module, "ImageList_GetImageCount", GetImageCount);
    BindProcAddress(module, "ImageList_Add", Add);
    BindProcAddress(module, "ImageList_AddMasked", AddMasked);
    BindProcAddress(module, "ImageList_Remove", Remove);
    BindProcAddress(module, "ImageList_DrawEx", DrawEx);
  }
};

// Each wrapper's fallback matches the system call's failure value: nullptr from create, false from
// the size query, 0 images, and -1 from both adds.
HIMAGELIST ListCreate(int W, int H, UINT Flags, int Initial, int Grow) {
  const auto f = TComCtl::Get().Create;
  return f != nullptr ? f(W, H, Flags, Initial, Grow) : nullptr;
}
void ListDestroy(HIMAGELIST List) {
  if (const auto f = TComCtl::Get().Destroy) f(List);
}
void ListSetIconSize(HIMAGELIST List, int W, int H) {
  if (const auto f = TComCtl::Get().SetIconSize) f(List, W, H);
}
bool ListGetIconSize(HIMAGELIST List, int* W, int* H) {
  const auto f = TComCtl::Get().GetIconSize;
  return f != nullptr && f(List, W, H);
}
int ListImageCount(HIMAGELIST List) {
  const auto f = TComCtl::Get().GetImageCount;
  return f != nullptr ? f(List) : 0;
}
int ListAdd(HIMAGELIST List, HBITMAP Image, HBITMAP Mask) {
  const auto f = TComCtl::Get().Add;
  return f != nullptr ? f(List, Image, Mask) : -1;
}
int ListAddMasked(HIMAGELIST List, HBITMAP Image, COLORREF Key) {
  const auto f = TComCtl::Get().AddMasked;
  return f != nullptr ? f(List, Image, Key) : -1;
}
void ListRemove(HIMAGELIST List, int Index) {
  if (const auto f = TComCtl::Get().Remove) f(List, Index);
}
void ListDraw(HIMAGELIST List, int Index, HDC DC, int X, int Y, UINT Style) {
  // A width and height of 0 draw the whole image, and CLR_NONE for background and foreground means
  // no background fill and no blend colour.
  if (const auto f = TComCtl::Get().DrawEx) f(List, Index, DC, X, Y, 0, 0, CLR_NONE, CLR_NONE, Style);
}

// cdDeviceDependent and cd24Bit both fall to the default, so each gets 24-bit storage.
UINT ColorFlags(TColorDepth Depth) {
  switch (Depth) {
    case cd32Bit: return ILC_COLOR32;
    case cd16Bit: return ILC_COLOR16;
    case cd8Bit: return ILC_COLOR8;
    default: return ILC_COLOR24;
  }
}

// A copy of Source's pixels in a DIB section of its own. The image list selects what it is
// given into a DC of its own; a TBitmap's DIB may already sit in the bitmap's canvas DC,
// where selecting it a second time would fail.
TBitmapHandle CopyDIB(TBitmap* Source) {
  const int w = Source->Width(), h = Source->Height();
  // Every format other than pf24bit is copied as 32 bits per pixel.
  const int bpp = Source->PixelFormat() == pf24bit ? 24 : 32;
  void* bits = nullptr;
  TBitmapHandle copy = CreateBottomUpDIB(w, h, bpp, &bits);
  // Row by row: the source's scan lines may be wider than the copy's (a buffer with room).
  const size_t stride = static_cast<size_t>(DIBStride(w, bpp));
  // Source row y goes to row h-1-y of the bottom-up buffer. For h = 16, the top row (y = 0) lands
  // in the last row of memory, where a bottom-up DIB keeps its top.
  for (int y = 0; y < h; ++y)
    std::memcpy(static_cast<uint8_t*>(bits) + static_cast<size_t>(h - 1 - y) * stride, Source->ScanLine(y), stride);
  return copy;
}

void ZeroPixels(TBitmap* Bitmap) {
  const int h = Bitmap->Height();
  // In a bottom-up bitmap, ScanLine(h-1) is the lowest address, so one memset over
  // BytesPerScanLine*h bytes clears every row.
  std::memset(Bitmap->ScanLine(h - 1), 0, static_cast<size_t>(Bitmap->BytesPerScanLine()) * h);
}

}  // namespace

TCustomImageList::TCustomImageList(TComponent* AOwner) : TComponent(AOwner) {}

TCustomImageList::~TCustomImageList() { FreeHandle(); }

void TCustomImageList::FreeHandle() {
  // A list is destroyed only if this object created it, or if it was adopted and ShareImages is
  // false; FCreated records which case applies.
  if (FHandle != nullptr && (FCreated || !FShareImages)) ListDestroy(FHandle);
  FHandle = nullptr;
  FCreated = false;
}

void TCustomImageList::Change() {
  if (OnChange) OnChange(this);
}

void TCustomImageList::SetWidth(int Value) {
  // Non-positive sizes and unchanged values are ignored and fire no Change.
  if (Value == FWidth || Value <= 0) return;
  FWidth = Value;
  // Resizing a live system list empties it; that is why the header says a size change removes
  // every image.
  if (FHandle != nullptr) ListSetIconSize(FHandle, FWidth, FHeight);
  Change();
}

void TCustomImageList::SetHeight(int Value) {
  if (Value == FHeight || Value <= 0) return;
  FHeight = Value;
  if (FHandle != nullptr) ListSetIconSize(FHandle, FWidth, FHeight);
  Change();
}

void TCustomImageList::SetColorDepth(TColorDepth Value) {
  if (Value == FColorDepth) return;
  FColorDepth = Value;
  // The next Handle() call builds a new, empty list with the new colour flags.
  FreeHandle();
  Change();
}

int TCustomImageList::Count() const { return FHandle != nullptr ? ListImageCount(FHandle) : 0; }

HIMAGELIST TCustomImageList::Handle() {
  if (FHandle == nullptr) {
    // ILC_MASK is always set so both Add's mask and AddMasked's key colour work. The list starts
    // with room for 4 images and grows by 4.
    FHandle = ListCreate(FWidth, FHeight, ColorFlags(FColorDepth) | ILC_MASK, 4, 4);
    if (FHandle == nullptr) throw EOutOfResources(L"Out of system resources (image list)");
    FCreated = true;
  }
  return FHandle;
}

void TCustomImageList::SetHandle(HIMAGELIST Value) {
  // FreeHandle runs before the adoption and clears FCreated, so the adopted list is later
  // destroyed only when ShareImages is false.
  if (Value == FHandle) return;
  FreeHandle();
  FHandle = Value;
  if (FHandle != nullptr) {
    int w = 0, h = 0;
    // If the size query fails, the previous FWidth and FHeight are kept.
    if (ListGetIconSize(FHandle, &w, &h)) {
      FWidth = w;
      FHeight = h;
    }
  }
  Change();
}

int TCustomImageList::Add(TBitmap* Image, TBitmap* Mask) {
  if (Image == nullptr || Image->Empty()) return -1;
  // The list copies the pixels it is given, so these private copies only need to live for this
  // call.
  TBitmapHandle image = CopyDIB(Image);
  TBitmapHandle mask;
  if (Mask != nullptr && !Mask->Empty()) mask = CopyDIB(Mask);
  // Handle() may create the list here or throw EOutOfResources. A failed add returns -1 and fires
  // no Change.
  const int index = ListAdd(Handle(), image.Get(), mask.Get());
  if (index >= 0) Change();
  return index;
}

int TCustomImageList::AddMasked(TBitmap* Image, TColor MaskColor) {
  if (Image == nullptr || Image->Empty()) return -1;
  // clDefault takes the image's own TransparentColor as the key colour.
  const TColor key = MaskColor == clDefault ? Image->TransparentColor() : MaskColor;
  TBitmapHandle image = CopyDIB(Image);
  const int index = ListAddMasked(Handle(), image.Get(), static_cast<COLORREF>(ColorToRGB(key)));
  if (index >= 0) Change();
  return index;
}

void TCustomImageList::Clear() {
  if (Count() == 0) return;
  // An index of -1 tells the system list to remove every image.
  ListRemove(FHandle, -1);
  Change();
}

void TCustomImageList::Delete(int Index) {
  // With no list, Count() is 0, so every index is invalid.
  if (!ValidIndex(Index)) return;
  ListRemove(FHandle, Index);
  Change();
}

void TCustomImageList::Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled) {
  if (Canvas == nullptr || !ValidIndex(Index)) return;
  if (!Enabled) {
    DrawDisabled(Canvas, X, Y, Index);
    return;
  }
  ListDraw(FHandle, Index, Canvas->Handle(), X, Y, ILD_NORMAL);
  // Changed() tells the canvas its DC was drawn on directly.
  Canvas->Changed();
}

void TCustomImageList::DrawNative(TCanvas* Canvas, int X, int Y, int Index, bool Enabled) {
  if (Canvas == nullptr || !ValidIndex(Index)) return;
  // ILD_BLEND25 blends the image with a quarter of the system highlight colour.
  ListDraw(FHandle, Index, Canvas->Handle(), X, Y, Enabled ? ILD_NORMAL : ILD_BLEND25);
  Canvas->Changed();
}

bool TCustomImageList::GetBitmap(int Index, TBitmap* Image) {
  if (Image == nullptr || !ValidIndex(Index)) return false;
  Image->SetAlphaFormat(afIgnored);
  Image->SetPixelFormat(pf32bit);
  Image->SetSize(FWidth, FHeight);
  // Pixels start as zero, so pixels that are masked out keep alpha 0.
  ZeroPixels(Image);
  ListDraw(FHandle, Index, Image->Canvas()->Handle(), 0, 0, ILD_NORMAL);
  ::GdiFlush();
  return true;
}

// The image in grey at half opacity. Which pixels belong to the image comes from its alpha
// when it has any, else from the list's mask (drawn black where the image is opaque).
void TCustomImageList::DrawDisabled(TCanvas* Canvas, int X, int Y, int Index) {
  TBitmap image;
  // The result is not checked because Draw has already validated Index.
  GetBitmap(Index, &image);
  bool hasAlpha = false;
  // Any non-zero alpha byte marks the image as having alpha. A 24-bit list draws with alpha 0
  // everywhere, so it always takes the mask path.
  for (int y = 0; y < FHeight && !hasAlpha; ++y) {
    const uint8_t* p = static_cast<const uint8_t*>(image.ScanLine(y));
    for (int x = 0; x < FWidth && !hasAlpha; ++x) hasAlpha = p[x * 4 + 3] != 0;
  }
  TBitmap mask;
  if (!hasAlpha) {
    mask.SetPixelFormat(pf32bit);
    mask.SetSize(FWidth, FHeight);
    // The mask starts all white, and ILD_MASK draws black where the image is opaque, so m[x*4] ==
    // 0 below means an opaque pixel with alpha 255.
    std::memset(mask.ScanLine(FHeight - 1), 0xFF, static_cast<size_t>(mask.BytesPerScanLine()) * FHeight);
    ListDraw(FHandle, Index, mask.Canvas()->Handle(), 0, 0, ILD_MASK);
    ::GdiFlush();
  }
  for (int y = 0; y < FHeight; ++y) {
    uint8_t* p = static_cast<uint8_t*>(image.ScanLine(y));
    const uint8_t* m = hasAlpha ? nullptr : static_cast<const uint8_t*>(mask.ScanLine(y));
    for (int x = 0; x < FWidth; ++x, p += 4) {
      const uint8_t a = hasAlpha ? p[3] : (m[x * 4] == 0 ? 255 : 0);
      // Luminance of the (premultiplied) colour stays premultiplied by the same alpha.
      const uint8_t grey = static_cast<uint8_t>((p[2] * 77 + p[1] * 151 + p[0] * 28) >> 8);
      // Clearing the colour where alpha is 0 keeps the premultiplied form that AlphaBlend expects.
      p[0] = p[1] = p[2] = a == 0 ? 0 : grey;
      p[3] = a;
    }
  }
  // A constant alpha of 128 on top of per-pixel alpha draws the image at about half opacity.
  BLENDFUNCTION bf{AC_SRC_OVER, 0, 128, AC_SRC_ALPHA};
  AlphaBlendDC(Canvas->Handle(), X, Y, FWidth, FHeight, image.Canvas()->Handle(), 0, 0, FWidth, FHeight, bf);
  Canvas->Changed();
}

KA_REGISTER_ENUM(TColorDepth, {{L"cdDeviceDependent", cdDeviceDependent},
                               {L"cd8Bit", cd8Bit},
                               {L"cd16Bit", cd16Bit},
                               {L"cd24Bit", cd24Bit},
                               {L"cd32Bit", cd32Bit}});

// The properties are registered by name. OnChange is registered without a setter and is assigned
// directly as a field.
KA_REGISTER_CLASS(TCustomImageList, [](auto& c) {
  c.Property(L"ColorDepth", &TCustomImageList::ColorDepth, &TCustomImageList::SetColorDepth);
  c.Property(L"Width", &TCustomImageList::Width, &TCustomImageList::SetWidth);
  c.Property(L"Height", &TCustomImageList::Height, &TCustomImageList::SetHeight);
  c.Property(L"ShareImages", &TCustomImageList::ShareImages, &TCustomImageList::SetShareImages);
  c.Property(L"OnChange", &TCustomImageList::OnChange);
});
KA_REGISTER_CLASS(TImageList);
KA_REGISTER_CLASS(TVirtualImageList);
