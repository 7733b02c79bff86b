/*
 * Implements the rectangle, rounding, colour-name, formatting and text helpers on top of Win32
 * calls. Rectangle operations handle empty rectangles by the IsEmpty rule, and both colour lookups
 * search one fixed table from front to back. Each UTF conversion calls the platform converter
 * twice: first to measure the output, then to fill a buffer of exactly that size.
 */
#include "framework/Types.h"

#include <cstdarg>
#include <cwchar>
#include <vector>

TRect IntersectRect(const TRect& a, const TRect& b) {
  // Overlap takes the larger left and top and the smaller right and bottom. Touching rectangles
  // such as (0,0,10,10) and (10,0,20,10) give Left 10 and Right 10, which is empty, so the result
  // is the zero TRect rather than an inverted one.
  TRect r(std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
          std::min(a.Bottom, b.Bottom));
  if (r.IsEmpty()) return TRect();
  return r;
}

TRect UnionRect(const TRect& a, const TRect& b) {
  // An empty operand is ignored, so the union of (0,0,0,0) with (5,5,8,8) stays (5,5,8,8) instead
  // of stretching to the origin.
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  return TRect(std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
               std::max(a.Bottom, b.Bottom));
}

int Round(double value) {
  // Floor rather than truncation keeps negatives right: -2.5 floors to -3 with diff 0.5, and -3 is
  // odd, so the result is -2.
  double f = std::floor(value);
  double diff = value - f;
  if (diff > 0.5) return static_cast<int>(f) + 1;
  if (diff < 0.5) return static_cast<int>(f);
  // Exact halves go to whichever of floor and floor+1 is even. For negative odd i, i % 2 is -1,
  // which still fails the even test as intended.
  int i = static_cast<int>(f);
  return (i % 2 == 0) ? i : i + 1;
}

TColor ColorToRGB(TColor color) {
  // A top byte of FF marks a system colour. Only the low byte is passed as the GetSysColor index,
  // and the COLORREF it returns already has the layout MakeColor stores. clNone and clDefault have
  // other top bytes and pass unchanged.
  if ((static_cast<uint32_t>(color) & 0xFF000000u) == 0xFF000000u)
    return MakeColor(::GetSysColor(static_cast<int>(static_cast<uint32_t>(color) & 0xFF)));
  return color;
}

namespace {
struct ColorName {
  TColor Color;
  const wchar_t* Name;
};
// Both lookups scan this table linearly from the first entry, and the names are the identifiers
// IdentToColor accepts.
const ColorName kColorNames[] = {
    {clBlack, L"clBlack"}, {clMaroon, L"clMaroon"}, {clGreen, L"clGreen"}, {clOlive, L"clOlive"},
    {clNavy, L"clNavy"}, {clPurple, L"clPurple"}, {clTeal, L"clTeal"}, {clGray, L"clGray"},
    {clSilver, L"clSilver"}, {clRed, L"clRed"}, {clLime, L"clLime"}, {clYellow, L"clYellow"},
    {clBlue, L"clBlue"}, {clFuchsia, L"clFuchsia"}, {clAqua, L"clAqua"}, {clWhite, L"clWhite"},
    {clMoneyGreen, L"clMoneyGreen"}, {clSkyBlue, L"clSkyBlue"}, {clCream, L"clCream"},
    {clMedGray, L"clMedGray"}, {clNone, L"clNone"}, {clDefault, L"clDefault"},
    {clScrollBar, L"clScrollBar"}, {clBackground, L"clBackground"},
    {clActiveCaption, L"clActiveCaption"}, {clInactiveCaption, L"clInactiveCaption"},
    {clMenu, L"clMenu"}, {clWindow, L"clWindow"}, {clWindowFrame, L"clWindowFrame"},
    {clMenuText, L"clMenuText"}, {clWindowText, L"clWindowText"}, {clCaptionText, L"clCaptionText"},
    {clActiveBorder, L"clActiveBorder"}, {clInactiveBorder, L"clInactiveBorder"},
    {clAppWorkSpace, L"clAppWorkSpace"}, {clHighlight, L"clHighlight"},
    {clHighlightText, L"clHighlightText"}, {clBtnFace, L"clBtnFace"}, {clBtnShadow, L"clBtnShadow"},
    {clGrayText, L"clGrayText"}, {clBtnText, L"clBtnText"},
    {clInactiveCaptionText, L"clInactiveCaptionText"}, {clBtnHighlight, L"clBtnHighlight"},
    {cl3DDkShadow, L"cl3DDkShadow"}, {cl3DLight, L"cl3DLight"}, {clInfoText, L"clInfoText"},
    {clInfoBk, L"clInfoBk"}, {clHotLight, L"clHotLight"},
    {clGradientActiveCaption, L"clGradientActiveCaption"},
    {clGradientInactiveCaption, L"clGradientInactiveCaption"}, {clMenuHighlight, L"clMenuHighlight"},
    {clMenuBar, L"clMenuBar"},
};
}  // namespace

// On no match, color is left as the caller had it.
bool IdentToColor(const String& ident, TColor& color) {
  for (const auto& c : kColorNames)
    if (SameText(ident, c.Name)) {
      color = c.Color;
      return true;
    }
  return false;
}

String ColorToIdent(TColor color) {
  // Only an exact value matches, so an unnamed colour such as RGBColor(1,2,3) gives the empty
  // string.
  for (const auto& c : kColorNames)
    if (c.Color == color) return c.Name;
  return String();
}

Exception::Exception(const String& message) : std::runtime_error(ToUtf8(message)), FMessage(message) {}

String Format(const wchar_t* format, ...) {
  std::vector<wchar_t> buf(256);
  for (;;) {
    va_list args;
    va_start(args, format);
    // When the text does not fit, _vsnwprintf returns a negative count, or a count equal to the
    // size with no room for a terminator. The buffer then doubles (256, 512, 1024 ...) and the
    // arguments are read again from a fresh va_list, because a va_list cannot be reused once
    // consumed.
    int n = _vsnwprintf(buf.data(), buf.size(), format, args);
    va_end(args);
    if (n >= 0 && static_cast<size_t>(n) < buf.size()) return String(buf.data(), n);
    buf.resize(buf.size() * 2);
  }
}

// Without a debugger the system would only raise and swallow an exception for the text.
// Under Wine that walks the exception chain, which crashes some 32-bit runs on machines that
// emulate 32-bit code.
void DebugOutput(const String& Text) {
  if (::IsDebuggerPresent()) ::OutputDebugStringW(Text.c_str());
}

std::string ToUtf8(const String& s) {
  // The platform converters reject a zero source length, so empty input returns early.
  if (s.empty()) return std::string();
  // This first call has no output buffer and returns the byte count needed. Because an explicit
  // length is given, no terminator is counted or written.
  int n = ::WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0, nullptr, nullptr);
  std::string out(n, '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), n, nullptr, nullptr);
  return out;
}

String FromUtf8(const std::string& s) {
  if (s.empty()) return String();
  int n = ::MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  String out(n, L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), n);
  return out;
}

String IntToStr(int64_t v) { return std::to_wstring(v); }

String LowerCase(const String& s) {
  String r = s;
  if (!r.empty()) ::CharLowerBuffW(r.data(), static_cast<DWORD>(r.size()));
  return r;
}

String UpperCase(const String& s) {
  String r = s;
  if (!r.empty()) ::CharUpperBuffW(r.data(), static_cast<DWORD>(r.size()));
  return r;
}

// Different lengths are unequal without calling the platform. CompareStringOrdinal with TRUE folds
// case per character, with no locale rules.
bool SameText(const String& a, const String& b) {
  return a.size() == b.size() && ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                                       static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}
