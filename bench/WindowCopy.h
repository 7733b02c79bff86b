// Copies of a form's window tree (parents, places, sizes, clipping styles and visibility) made
// of windows that paint nothing of their own: what the platform alone takes for the same
// windows, measured beside the library's figures.
#pragma once

#include <windows.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace WindowCopy {

// When set, a copy's paint calls it between BeginPaint and EndPaint (to copy a kept picture,
// as the library's controls do).
inline void (*PaintHook)(HWND Window, HDC DC) = nullptr;

inline LRESULT CALLBACK PaintNothing(HWND Window, UINT Msg, WPARAM W, LPARAM L) {
  switch (Msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = ::BeginPaint(Window, &ps);
      if (PaintHook != nullptr) PaintHook(Window, dc);
      ::EndPaint(Window, &ps);
      return 0;
    }
    case WM_ERASEBKGND: return 1;
    // A child has no frame to draw; the library's windows skip that too.
    case WM_NCPAINT:
      if ((::GetWindowLongW(Window, GWL_STYLE) & WS_CHILD) != 0) return 0;
      return ::DefWindowProcW(Window, Msg, W, L);
    default: return ::DefWindowProcW(Window, Msg, W, L);
  }
}

// Source's child windows, and theirs, bottom sibling first, each after its parent.
inline void ForEachChildWindow(HWND Source, const std::function<void(HWND Parent, HWND Child)>& Visit) {
  for (HWND c = ::GetWindow(::GetWindow(Source, GW_CHILD), GW_HWNDLAST); c != nullptr; c = ::GetWindow(c, GW_HWNDPREV)) {
    Visit(Source, c);
    ForEachChildWindow(c, Visit);
  }
}

// Each child window's rectangle in its parent, in ForEachChildWindow's order.
inline std::vector<RECT> ChildRects(HWND Top) {
  std::vector<RECT> rects;
  ForEachChildWindow(Top, [&](HWND Parent, HWND Child) {
    RECT r;
    ::GetWindowRect(Child, &r);
    ::MapWindowPoints(HWND_DESKTOP, Parent, reinterpret_cast<POINT*>(&r), 2);
    rects.push_back(r);
  });
  return rects;
}

// One window of a tree: its parent's index in the list (-1 for the top window, whose
// rectangle is on the screen), its rectangle in the parent and the style bits a copy keeps.
struct TShape {
  int Parent = -1;
  RECT Rect{};
  LONG Style = 0;
};

// Top first, then its descendants in ForEachChildWindow's order. Sources (when given) gets
// the window each shape was taken from.
inline std::vector<TShape> Shapes(HWND Top, std::vector<HWND>* Sources = nullptr) {
  std::vector<TShape> shapes(1);
  std::map<HWND, int> index{{Top, 0}};
  ::GetWindowRect(Top, &shapes[0].Rect);
  if (Sources != nullptr) Sources->assign(1, Top);
  const std::vector<RECT> rects = ChildRects(Top);
  ForEachChildWindow(Top, [&](HWND Parent, HWND Child) {
    TShape s;
    s.Parent = index[Parent];
    s.Rect = rects[shapes.size() - 1];
    s.Style = ::GetWindowLongW(Child, GWL_STYLE) & (WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
    index[Child] = static_cast<int>(shapes.size());
    shapes.push_back(s);
    if (Sources != nullptr) Sources->push_back(Child);
  });
  return shapes;
}

// The shapes as one line of text (for a command line), and back; an empty list for text
// that is not such a line.
inline std::string Encode(const std::vector<TShape>& Shapes) {
  std::string text;
  char part[96];
  for (const TShape& s : Shapes) {
    std::snprintf(part, sizeof part, "%d,%ld,%ld,%ld,%ld,%lx;", s.Parent, s.Rect.left, s.Rect.top, s.Rect.right,
                  s.Rect.bottom, static_cast<unsigned long>(s.Style));
    text += part;
  }
  return text;
}

inline std::vector<TShape> Decode(const std::string& Text) {
  std::vector<TShape> shapes;
  for (size_t at = 0; at < Text.size();) {
    const size_t end = Text.find(';', at);
    if (end == std::string::npos) return {};
    TShape s;
    unsigned long style = 0;
    if (std::sscanf(Text.substr(at, end - at).c_str(), "%d,%ld,%ld,%ld,%ld,%lx", &s.Parent, &s.Rect.left, &s.Rect.top,
                    &s.Rect.right, &s.Rect.bottom, &style) != 6 ||
        s.Parent >= static_cast<int>(shapes.size()) || (s.Parent < 0) != shapes.empty())
      return {};
    s.Style = static_cast<LONG>(style);
    shapes.push_back(s);
    at = end + 1;
  }
  return shapes;
}

// The copy of a tree of shapes. The top window is a popup with TopStyle's visibility and
// TopExStyle; each child is created bottom sibling first, on top of the ones before, so the
// order holds.
class TWindowCopy {
 public:
  TWindowCopy(const std::vector<TShape>& Shapes, LONG TopStyle, DWORD TopExStyle) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_OWNDC;  // as the library's windows
    wc.lpfnWndProc = PaintNothing;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KaPaintNothing";
    ::RegisterClassExW(&wc);
    for (const TShape& s : Shapes) {
      const RECT& r = s.Rect;
      const bool top = s.Parent < 0;
      HWND copy = ::CreateWindowExW(top ? TopExStyle : 0, wc.lpszClassName, L"",
                                    top ? WS_POPUP | WS_CLIPCHILDREN | (TopStyle & WS_VISIBLE) : WS_CHILD | s.Style,
                                    r.left, r.top, r.right - r.left, r.bottom - r.top,
                                    top ? nullptr : Windows[s.Parent], nullptr, wc.hInstance, nullptr);
      if (!top) ::SetWindowPos(copy, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      Windows.push_back(copy);
    }
    Top = Windows.empty() ? nullptr : Windows[0];
  }
  ~TWindowCopy() {
    if (Top != nullptr) ::DestroyWindow(Top);
  }
  TWindowCopy(const TWindowCopy&) = delete;
  TWindowCopy& operator=(const TWindowCopy&) = delete;

  // The copy at the size and with the child rectangles of one step of the form's resize.
  void Place(const SIZE& FormSize, const std::vector<RECT>& Rects) {
    ::SetWindowPos(Top, nullptr, 0, 0, FormSize.cx, FormSize.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    for (size_t i = 1; i < Windows.size() && i - 1 < Rects.size(); ++i) {
      const RECT& r = Rects[i - 1];
      ::SetWindowPos(Windows[i], nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }

  HWND Top = nullptr;
  std::vector<HWND> Windows;  // the copies, in the shapes' order (the top one first)
};

}  // namespace WindowCopy
