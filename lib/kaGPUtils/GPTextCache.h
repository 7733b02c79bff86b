#pragma once
// Captions drawn by GDI+ from a kept rendering. GDI+ lays out and rasterises a string anew on
// every DrawString, about a tenth of a millisecond for a short caption; a button's caption is
// drawn again, unchanged, at every hover, press and light step. The string is rendered once
// over transparency and then blended by GDI, which gives the same pixels.

#include <windows.h>

#include "framework/Types.h"
#include "lib/kaGPUtils/GPInterface.h"

// Draws Text in the font FontLog describes on DC, in Format and Color, into Layout as
// G->DrawString does on DC, G's device context. False, with nothing drawn, where the kept
// rendering could differ: G not drawing grey anti-aliased text with pixel centres on whole
// numbers, GDI unable to stand in for G (see GPGdiStandsIn), a layout larger than a caption's,
// or ink reaching past the rendering. The caller then draws the string with GDI+.
bool GPDrawKeptString(Gdiplus::Graphics* G, HDC DC, const String& Text, const LOGFONTW& FontLog,
                      const Gdiplus::StringFormat& Format, TGPColor Color, const TRect& Layout);

// G->MeasureString of Text in that font and Format within Room (at the origin, whole pixels),
// kept for the next time. False where it is not kept (a transform, a room of another kind, or
// GDI+ failing): the caller measures.
bool GPMeasureKeptString(Gdiplus::Graphics* G, HDC DC, const String& Text, const LOGFONTW& FontLog,
                         const Gdiplus::StringFormat& Format, const Gdiplus::RectF& Room, Gdiplus::RectF& Bounds);

// Forgets every kept rendering (tests, and a process letting go of GDI+).
void GPClearKeptStrings();
