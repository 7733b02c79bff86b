#pragma once

// Blending premultiplied pixels onto a memory DC's 32-bit DIB section in this process.
// Per pixel the bytes are those GDI's AlphaBlend gives (source over, per-pixel alpha,
// constant alpha 255: each byte s + (d * (255 - a) + 127) / 255, a byte's carry going into
// the next byte as GDI's does for sources that are not properly premultiplied); GDI itself
// spends several nanoseconds a pixel on it, which a hover repaint of a few blends feels.
//
// Each function takes the quick way only where it gives exactly GDI's result: a memory DC
// holding a 32-bit section made by CreateBottomUpDIB, an unscaled unmirrored mapping, and a
// clip that is one rectangle. Anything else goes to GDI (AlphaBlendDC) or is left to the
// caller (false).

#include <windows.h>

#include <cstddef>
#include <cstdint>

// C times A / 255, rounded to nearest: how GDI+ premultiplies the pixels it hands to GDI.
inline uint8_t Premultiply(uint32_t C, uint32_t A) { return static_cast<uint8_t>((C * A + 127) / 255); }

// The pixel (A R G B from the top byte down) with its colour premultiplied by its alpha.
inline uint32_t PremultiplyPixel(uint32_t P) {
  const uint32_t a = P >> 24;
  return (a << 24) | (uint32_t{Premultiply((P >> 16) & 0xFF, a)} << 16) |
         (uint32_t{Premultiply((P >> 8) & 0xFF, a)} << 8) | Premultiply(P & 0xFF, a);
}

// Premultiplies Count pixels of four bytes each, B G R A, in place.
void PremultiplyPixels(uint8_t* P, size_t Count);

// Blends N premultiplied pixels of Src over Dst.
void BlendPremultipliedRow(uint32_t* Dst, const uint32_t* Src, int N);

// Blends the premultiplied Pixel over N pixels of Dst.
void BlendPixelOverRow(uint32_t* Dst, uint32_t Pixel, int N);

// Blends W x H premultiplied pixels, top row first and SrcStride pixels from one row to the
// next, over Dest at (X, Y) in logical units, honouring Dest's clip. False when Dest cannot
// be reached in process (nothing drawn: the caller goes through GDI).
bool BlendRowsIntoDC(HDC Dest, int X, int Y, int W, int H, const uint32_t* Src, ptrdiff_t SrcStride);

// Blends W x H premultiplied pixels, top row first and Stride pixels from one row to the next
// (0: every row the same), over Dest's rectangle (X, Y, DW, DH), stretched when that is of
// another size: in process where it can, else through a section GDI blends. Returns what
// AlphaBlend does.
BOOL BlendRows(HDC Dest, int X, int Y, int DW, int DH, const uint32_t* Src, int W, int H, ptrdiff_t SrcStride);

// Blends the premultiplied Pixel over Rect of Dest (logical units), honouring Dest's clip.
// False when Dest cannot be reached in process (nothing drawn).
bool BlendPixelIntoDC(HDC Dest, const RECT& Rect, uint32_t Pixel);

// AlphaBlend, in process where both DCs allow it and the blend is an unscaled per-pixel one
// of constant alpha 255; GDI's own call otherwise.
BOOL AlphaBlendDC(HDC Dest, int X, int Y, int W, int H, HDC Src, int SX, int SY, int SW, int SH,
                  BLENDFUNCTION Blend);
