// TkaFormStyleHook: painting the non-client area. The caption (background, wallpaper, icon,
// system buttons, caption items, text) is drawn into a bitmap first and copied at once, then
// the menu bar and the frame edges are drawn on the window's DC.
#include <algorithm>

#include "framework/GdiObjects.h"
#include "framework/Graphics.h"
#include "lib/kaDrawUtils/Colors.h"
#include "lib/kaDrawUtils/Composition.h"
#include "lib/kaDrawUtils/TextDrawing.h"
#include "lib/kaStyledForm/FormStyleHook.h"
#include "lib/kaStyledForm/MainMenuBarStyleHook.h"
#include "lib/kaStyledForm/kaStyledForm.h"

namespace {

// Shorthand for the style engine's details of one window element, so the calls below can pass a
// bare TThemedWindow.
TThemedElementDetails Details(TThemedWindow W) { return TCustomStyleServices::GetElementDetails(W); }

// Steps from a base element to a later one in the enum. The callers depend on the variants
// following their base in order: the four button states after a normal button, and the inactive
// frame edge after the active one.
TThemedWindow Offset(TThemedWindow Base, int Index) { return static_cast<TThemedWindow>(Base + Index); }

// An icon copied for one painting, destroyed after it.
struct TIconCopy {
  HICON Handle = nullptr;
  // Destroys the copy when the painting scope ends, even when drawing returns early.
  ~TIconCopy() {
    if (Handle != nullptr) ::DestroyIcon(Handle);
  }
};

// One system button as the caption shows it.
struct TSysButton {
  // False leaves the button out entirely: it is neither drawn nor recorded, and R is not narrowed.
  bool Shown;
  // A hit-test code, compared with FPressedButton and FHotButton to pick the state.
  int Code;
  TThemedWindow Element;  // the normal state; hot, pushed and disabled follow it
  TThemedWindow Place;    // whose slot the button takes
  // The hook's field that receives the drawn rectangle.
  TRect* Rect;
};

}  // namespace

// Fills the client rectangle with the style's window element. Nothing is drawn without a style,
// with a disabled style, or before the window has a handle.
void TkaFormStyleHook::PaintBackground(TCanvas* Canvas) {
  TCustomStyleServices* s = StyleServices(FForm);
  if (s == nullptr || !s->Enabled() || Handle() == nullptr) return;
  RECT client{};
  ::GetClientRect(Handle(), &client);
  s->DrawElement(Canvas->Handle(), TCustomStyleServices::GetElementDetails(teWindow), client);
}

// Falls back from the small window icon to the big one, then the class's small and large icons,
// then the stock application icon. Returns a new icon of the requested size, which the caller must
// destroy, or null if CopyImage fails.
HICON TkaFormStyleHook::FormIcon(int Width, int Height) {
  HWND h = Handle();
  auto source = reinterpret_cast<HICON>(::SendMessageW(h, WM_GETICON, ICON_SMALL, 0));
  if (source == nullptr) source = reinterpret_cast<HICON>(::SendMessageW(h, WM_GETICON, ICON_BIG, 0));
  if (source == nullptr) source = reinterpret_cast<HICON>(::GetClassLongPtrW(h, GCLP_HICONSM));
  if (source == nullptr) source = reinterpret_cast<HICON>(::GetClassLongPtrW(h, GCLP_HICON));
  if (source == nullptr) source = ::LoadIconW(nullptr, IDI_APPLICATION);
  return static_cast<HICON>(::CopyImage(source, IMAGE_ICON, Width, Height, 0));
}

void TkaFormStyleHook::PaintCaptionBackground(TCanvas* Canvas, const TRect& M, const TRect& B, double S) {
  TCustomStyleServices* s = StyleServices(FForm);
  const bool tool = IsToolWindow();
  const TThemedWindow element = tool ? (FFormActive ? twSmallCaptionActive : twSmallCaptionInactive)
                                     : (FFormActive ? twCaptionActive : twCaptionInactive);
  TRect r = B;
  // With a vertical offset, the background reaches past both sides by the border widths. With
  // M.Left = 8, r starts at -8, so the element's side edges fall outside the bitmap and are cut
  // off.
  if (FYOffset > 0) {
    r.Left -= M.Left;
    r.Right += M.Right;
  }
  // b.Bottom is M.Top + FYOffset, so the clamp keeps the element inside the bitmap. For example,
  // M.Top = 30 and FYOffset = 7 give a bottom of 30 instead of 37.
  if (S > 1) r.Bottom = std::min(r.Bottom, M.Top);
  // The style draws at S × 96 DPI, for example 144 at S = 1.5.
  s->DrawElement(Canvas->Handle(), Details(element), r, nullptr, Round(S * 96));

  // High contrast shows no pictures behind the caption text.
  TkaStyledForm* sf = StyledForm();
  if (sf == nullptr || sf->CaptionWallpapers() == nullptr || IsHighContrastOn()) return;
  int index = sf->CaptionWallpaperIndex();
  // The inactive wallpaper is used only when its index is set (0 or above); otherwise the active
  // one is kept.
  if (!FFormActive && sf->CaptionWallpaperInActiveIndex() >= 0) index = sf->CaptionWallpaperInActiveIndex();
  if (!sf->CaptionWallpapers()->IsIndexAvailable(index)) return;
  const TRect w(r.Left + sf->CaptionWallpaperLeftMargin(), r.Top + sf->CaptionWallpaperTopMargin(),
                r.Right - sf->CaptionWallpaperRightMargin(), r.Bottom - sf->CaptionWallpaperBottomMargin());
  if (w.IsEmpty()) return;
  // The wallpaper is clipped to the inset rectangle, and the canvas state is restored when clip
  // leaves scope.
  TCanvasStateSaver clip(Canvas, w);
  sf->CaptionWallpapers()->Draw(Canvas, w, index, S);
}

void TkaFormStyleHook::PaintIcon(TCanvas* Canvas, const TRect& M, const TRect& B, double S, bool& IconDrawn,
                                 TRect& R) {
  TkaStyledForm* sf = StyledForm();
  const TBorderIcons icons = FForm->BorderIcons();
  const bool maximized = IsMaximized();
  // Without an icon, R.Left moves by the left border, except for a maximized form with a system
  // menu. A maximized form without one moves by M.Left + 5.
  if (sf == nullptr || !sf->ShowIcon() || !icons.Contains(biSystemMenu) || IsToolWindow()) {
    if (!(maximized && icons.Contains(biSystemMenu))) R.Left += M.Left;
    if (maximized && !icons.Contains(biSystemMenu)) R.Left += 5;
    return;
  }
  // Dialogs get neither an icon nor a left shift here; PaintCaption adds their 10-pixel gap
  // instead.
  if (FForm->BorderStyle() == bsDialog) return;
  TCustomStyleServices* s = StyleServices(FForm);
  const TThemedElementDetails sys = Details(twSysButtonNormal);
  TRect icon;
  // The icon's slot is the content rectangle of the system-button element within the caption band.
  s->GetElementContentRect(nullptr, sys, TRect(B.Left, 0, B.Right, FStyledCaptionHeight), icon);
  icon.Offset(0, FYOffset);
  // It is shifted by FXOffset when maximized, except for MDI children and elements the style pins.
  if (!s->IsElementFixedPosition(sys) && maximized && !IsMDIChild()) icon.Offset(FXOffset, 0);
  if (icon.IsEmpty()) return;
  // Only the size scales and the top-left stays put: a 16×16 slot at S = 1.5 becomes 24×24.
  if (S > 1) icon = Bounds(icon.Left, icon.Top, Round(icon.Width() * S), Round(icon.Height() * S));

  const UINT dpi = ::GetDpiForWindow(Handle());
  // If the window reports DPI 0, 96 is used; if these metrics come back 0, the large-icon metrics
  // are used instead.
  int w = ::GetSystemMetricsForDpi(SM_CXSMICON, dpi > 0 ? dpi : 96);
  int h = ::GetSystemMetricsForDpi(SM_CYSMICON, dpi > 0 ? dpi : 96);
  if (w == 0 || h == 0) {
    w = ::GetSystemMetrics(SM_CXICON);
    h = ::GetSystemMetrics(SM_CYICON);
  }
  // Unscaled forms, and scaled ones at S = 1, cap the icon at 16×16.
  if (!(FForm->Scaled() && S != 1)) {
    w = std::min(w, 16);
    h = std::min(h, 16);
  }
  TIconCopy copy{FormIcon(w, h)};
  if (copy.Handle != nullptr)
    ::DrawIconEx(Canvas->Handle(), icon.Left + (icon.Width() - w) / 2, icon.Top + (icon.Height() - h) / 2, copy.Handle,
                 w, h, 0, nullptr, DI_NORMAL);
  IconDrawn = true;
  // Past the icon, whatever the style's margin before it.
  R.Left = std::max(R.Left + icon.Width() + 5, icon.Right);
  FSysMenuButtonRect = icon;
}

// Q is the DPI, with 96 meaning 100%. Buttons are laid out from the right in the order close,
// maximize, minimize, help. Each drawn button can pull R.Right in to its left edge, leaving the
// caption text the rest.
void TkaFormStyleHook::PaintSystemButtons(TCanvas* Canvas, const TRect& M, int Q, TRect& R) {
  TCustomStyleServices* s = StyleServices(FForm);
  const TBorderIcons icons = FForm->BorderIcons();
  const TFormBorderStyle bs = FForm->BorderStyle();
  const bool sys = icons.Contains(biSystemMenu);
  const bool boxes = bs != bsDialog && bs != bsToolWindow && bs != bsSizeToolWin;
  const bool designing = FForm->ComponentState().Contains(csDesigning);
  const bool maximized = IsMaximized(), minimized = IsMinimized();
  const bool mainForm = Application != nullptr && Application->MainForm() == FForm;
  // Maximize and minimize need a box-capable border style. Help appears only without both boxes,
  // or on a dialog. Minimize shows the restore glyph only for a minimized MDI child or non-main
  // form.
  const TSysButton buttons[] = {
      {sys, HTCLOSE, IsToolWindow() ? twSmallCloseButtonNormal : twCloseButtonNormal,
       IsToolWindow() ? twSmallCloseButtonNormal : twCloseButtonNormal, &FCloseButtonRect},
      {sys && icons.Contains(biMaximize) && boxes, HTMAXBUTTON,
       maximized && !designing ? twRestoreButtonNormal : twMaxButtonNormal, twMaxButtonNormal, &FMaxButtonRect},
      {sys && icons.Contains(biMinimize) && boxes, HTMINBUTTON,
       minimized && !designing && (IsMDIChild() || !mainForm) ? twRestoreButtonNormal : twMinButtonNormal,
       twMinButtonNormal, &FMinButtonRect},
      {sys && icons.Contains(biHelp) && ((!icons.Contains(biMaximize) && !icons.Contains(biMinimize)) || bs == bsDialog),
       HTHELP, twHelpButtonNormal, twHelpButtonNormal, &FHelpButtonRect}};
  const int bitmapWidth = FWidth;
  const TRect* previous = nullptr;
  for (const TSysButton& b : buttons) {
    if (!b.Shown) continue;
    // The state indices run normal, hot, pushed and disabled after Element. Pushed needs the
    // button to be both pressed and hot; a form that is neither active nor hot shows the disabled
    // look.
    const int state = FPressedButton == b.Code && FHotButton == b.Code ? 2
                      : FHotButton == b.Code                          ? 1
                      : FFormActive                                   ? 0
                                                                      : 3;
    TRect r;
    // The slot comes from the Place element within a band FWidth wide and M.Top high.
    s->GetElementContentRect(nullptr, Details(b.Place), TRect(0, 0, FWidth, M.Top), r);
    r.Offset(0, FYOffset);
    if (!s->IsElementFixedPosition(Details(b.Element)) && maximized && !IsMDIChild() && !r.IsEmpty())
      r.Offset(-(FYOffset > 0 ? FXOffset - 1 : FXOffset), 0);
    // The style's slot is at 96 DPI, so the size is scaled. For example, 30×20 at Q = 144 becomes
    // 45×30. Close keeps its right edge; each later button butts against the one drawn before it.
    if (Q > 96 && !r.IsEmpty()) {
      const int width = ::MulDiv(r.Width(), Q, 96), height = ::MulDiv(r.Height(), Q, 96);
      if (b.Code != HTCLOSE)
        r.Right = previous != nullptr ? previous->Left : bitmapWidth - ::MulDiv(bitmapWidth - r.Right, Q, 96);
      r.Left = r.Right - width;
      // The top is scaled only when it is below row 1, and not when maximized.
      if (r.Top > 1 && !maximized) r.Top = ::MulDiv(r.Top, Q, 96);
      r.Bottom = r.Top + height;
    }
    s->DrawElement(Canvas->Handle(), Details(Offset(b.Element, state)), r, nullptr, Q);
    *b.Rect = r;
    previous = b.Rect;
    // Only a slot with a positive left edge narrows the caption text.
    if (r.Left > 0) R.Right = std::min(R.Right, r.Left);
  }
}

void TkaFormStyleHook::PaintCaptionText(TCanvas* Canvas, TRect R, double S) {
  String text = FForm->Caption();
  if (text.empty() || R.IsEmpty()) return;
  TkaStyledForm* sf = StyledForm();
  UINT flags = DT_SINGLELINE | DT_VCENTER | DT_NOCLIP | DT_NOPREFIX;
  // Without a styled form, the style draws the caption text with the caption element's own font
  // and colour.
  if (sf == nullptr) {
    const TThemedWindow element = IsToolWindow() ? (FFormActive ? twSmallCaptionActive : twSmallCaptionInactive)
                                                 : (FFormActive ? twCaptionActive : twCaptionInactive);
    TRect r = R;
    StyleServices(FForm)->DrawText(Canvas->Handle(), Details(element), text, r, flags);
    return;
  }
  Canvas->Font()->Assign(sf->CaptionFont());
  // The caption font height is scaled by S, so a height of -12 at S = 1.5 becomes -18.
  Canvas->Font()->SetHeight(Round(sf->CaptionFont()->Height() * S));
  Canvas->Font()->SetColor(GetCaptionTextColor(FFormActive ? kasNormal : kasDisabled, FForm));
  ::SetBkMode(Canvas->Handle(), TRANSPARENT);
  if (Canvas->TextWidth(text) > R.Width()) {
    while (!text.empty() && Canvas->TextWidth(text + L"...") > R.Width()) text.pop_back();
    text += L"...";
  }
  // R came from b, whose top is FYOffset, so the text's band starts at row 0.
  R.Top -= FYOffset;
  if (sf->CaptionAlignment() == taRightJustify) flags |= DT_RIGHT;
  if (sf->CaptionAlignment() == taCenter) flags |= DT_CENTER;
  flags = BiDiTextFlags(flags, FForm->UseRightToLeftReading());
  TCanvasStateSaver keep(Canvas);
  Canvas->Brush()->SetStyle(bsClear);
  ::DrawTextW(Canvas->Handle(), text.c_str(), static_cast<int>(text.size()), R.AsRECT(), flags);
}

void TkaFormStyleHook::PaintFrame(TCanvas* Canvas, const TRect& M) {
  TCustomStyleServices* s = StyleServices(FForm);
  const bool tool = IsToolWindow();
  // Together with Offset, 1 selects the inactive variant of each frame edge.
  const int a = FFormActive ? 0 : 1;
  HDC dc = Canvas->Handle();
  const int w = FWidth, h = FHeight;
  s->DrawElement(dc, Details(Offset(tool ? twSmallFrameLeftActive : twFrameLeftActive, a)),
                 TRect(0, M.Top, M.Left, h - M.Bottom));
  s->DrawElement(dc, Details(Offset(tool ? twSmallFrameRightActive : twFrameRightActive, a)),
                 TRect(w - M.Right, M.Top, w, h - M.Bottom));
  const TThemedElementDetails bottom = Details(Offset(tool ? twSmallFrameBottomActive : twFrameBottomActive, a));
  // A minimized non-main form draws the bottom edge widened by the side borders. It is clipped to
  // its last 3 rows, 1 pixel in from each side; a 30-high window keeps rows 27 to 30.
  if (IsMinimized() && Application != nullptr && Application->MainForm() != FForm) {
    RECT win{};
    ::GetWindowRect(Handle(), &win);
    const int W = win.right - win.left, H = win.bottom - win.top;
    const TRect clip(1, H - 3, W - 1, H);
    s->DrawElement(dc, bottom, TRect(-M.Left, H - M.Bottom, W + M.Right, H), &clip);
  } else {
    s->DrawElement(dc, bottom, TRect(0, h - M.Bottom, w, h));
  }
}

// The order matters: the background first, then the icon advances R.Left, the buttons pull in
// R.Right, and the text fills what remains after the caption items.
void TkaFormStyleHook::PaintCaption(TCanvas* Canvas, const TRect& M, double S, bool& IconDrawn, TRect& R) {
  const TRect b(0, FYOffset, FWidth, M.Top + FYOffset);
  PaintCaptionBackground(Canvas, M, b, S);
  R = b;
  PaintIcon(Canvas, M, b, S, IconDrawn, R);
  PaintSystemButtons(Canvas, M, Round(S * 96), R);
  if (IsMaximized() && !FForm->ComponentState().Contains(csDesigning) && !IsMDIChild() && FYOffset != 0 &&
      FForm->BorderIcons().Contains(biSystemMenu))
    R.Left += M.Left;
  // The caption rectangle is recorded before the icon gap and the caption items take their room.
  FCaptionRect = R;
  if (IconDrawn) R.Left += 5;
  if (TkaStyledForm* sf = StyledForm()) DrawCaptionItems(sf, Canvas, R, b, FYOffset, IsMinimized());
  if (FForm->BorderStyle() == bsDialog && FForm->BorderIcons().Contains(biSystemMenu)) R.Left += 10;
  PaintCaptionText(Canvas, R, S);
}

void TkaFormStyleHook::PaintNC(TCanvas* Canvas) {
  const bool mainForm = Application != nullptr && Application->MainForm() == FForm;
  // A maximized MDI child and a minimized main form get no non-client painting here.
  if ((IsMDIChild() && IsMaximized()) || (mainForm && IsMinimized())) return;
  const TRect m = GetBorderSize();
  if (FForm->BorderStyle() == bsNone) {
    if (FMainMenuBarHook) FMainMenuBarHook->Paint(Canvas);
    return;
  }
  TCustomStyleServices* s = StyleServices(FForm);
  if (s == nullptr || !s->Enabled() || s->IsSystemStyle() || FWidth <= 0 || m.Top <= 0) return;
  // Clears the rectangles so a button that is hidden now does not keep the one it had before.
  FCaptionRect = FCloseButtonRect = FHelpButtonRect = FMaxButtonRect = FMinButtonRect = FSysMenuButtonRect = TRect();
  // The caption is painted into a bitmap FWidth wide and m.Top high, then copied to the window's
  // DC in one BitBlt.
  TBitmap caption(FWidth, m.Top);
  bool iconDrawn = false;
  TRect r;
  PaintCaption(caption.Canvas(), m, Scale(), iconDrawn, r);
  ::BitBlt(Canvas->Handle(), 0, 0, FWidth, m.Top, caption.Canvas()->Handle(), 0, 0, SRCCOPY);
  if (FMainMenuBarHook) {
    TRect bar = FMainMenuBarHook->BoundsRect();
    // The menu bar is widened to at least the inner edge of the right border.
    if (bar.Right < FWidth - m.Right) bar.Right = FWidth - m.Right;
    FMainMenuBarHook->SetBoundsRect(bar);
    FMainMenuBarHook->Paint(Canvas);
  }
  PaintFrame(Canvas, m);
}
