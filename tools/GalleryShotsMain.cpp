// Saves every page of the controls gallery as a PNG picture at 96 DPI:
//   ka_galleryshots <output folder> [style]
// writes gallery-<page>.png for each page and names each file it wrote. With a style
// ("Karvo Dark") the gallery's own style chooser switches to it first, and the files are
// gallery-<page>-<last word of the style, lower case>.png (gallery-buttons-dark.png). The
// window is the program's own, read from its layout; each picture is what the screen shows
// in its rectangle. The animations are held at a fixed frame so that every run gives the same
// pictures. Under Wine the folder is a Windows path (Z:\... for a Linux folder).
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "app/gallery/GalleryForm.h"
#include "framework/Forms.h"
#include "framework/GdiObjects.h"
#include "framework/Themes.h"
#include "lib/kaAdvancedControls/kaAdvancedComboBox.h"
#include "lib/kaLottie/SkAnimatedImage.h"
#include "tools/ShotTools.h"

namespace {

constexpr DWORD kSettleMs = 400;

void PumpFor(DWORD Ms) {
  const DWORD start = ::GetTickCount();
  while (::GetTickCount() - start < Ms) {
    Application->ProcessMessages();
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

void Settle(TCustomForm* Form) {
  Application->ProcessMessages();
  ::RedrawWindow(Form->Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  PumpFor(kSettleMs);
  ::RedrawWindow(Form->Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  ::GdiFlush();
}

// What the screen shows in the window's rectangle (hints and pop-ups over it included).
std::unique_ptr<TBitmap> CaptureWindowRect(HWND Wnd) {
  RECT r;
  ::GetWindowRect(Wnd, &r);
  auto picture = std::make_unique<TBitmap>(r.right - r.left, r.bottom - r.top);
  picture->SetPixelFormat(pf32bit);
  TWindowDC screen(nullptr);
  ::BitBlt(picture->Canvas()->Handle(), 0, 0, picture->Width(), picture->Height(), screen.Get(), r.left, r.top,
           SRCCOPY);
  return picture;
}

// Chooses Style in the gallery's style chooser, as a click on its row would (the chooser's
// change handler switches the application's style). False when no row has that name.
bool ChooseStyle(TGalleryForm* Form, const String& Style) {
  TkaAdvancedComboBox* chooser = Form->StyleComboBox;
  for (int row = 0; row < chooser->Items()->Count(); ++row) {
    if (!SameText(chooser->Items()->Items(row)->Caption(), Style)) continue;
    chooser->SetItemIndex(row);
    return SameText(TStyleManager::ActiveStyle()->Name(), Style);
  }
  return false;
}

// "" without a style; "-dark" for "Karvo Dark": the style name's last word, lower case.
String StyleSuffix(const String& Style) {
  if (Style.empty()) return String();
  const size_t space = Style.find_last_of(L' ');
  return L"-" + LowerCase(space == String::npos ? Style : Style.substr(space + 1));
}

}  // namespace

int main() {
  const std::vector<String> args = shots::Arguments();
  if (args.size() != 2 && args.size() != 3) {
    std::fputs("usage: ka_galleryshots <output folder> [style]\n", stderr);
    return 2;
  }
  const String folder = shots::FolderPrefix(args[1]);
  const String style = args.size() == 3 ? args[2] : String();
  try {
    TMonitor::SetPixelsPerInchOverride([](HMONITOR) { return 96; });
    // A frame a little into each animation, where every icon shows something.
    TSkAnimatedImage::SetClock([] { return 0.6; });
    Application->SetMainFormOnTaskBar(true);
    Application->CreateForm(GalleryForm);
    GalleryForm->Show();
    if (!style.empty() && !ChooseStyle(GalleryForm, style))
      throw Exception(L"the gallery's style chooser has no style \"" + style + L"\"");
    const HWND h = GalleryForm->Handle();
    ::SetWindowPos(h, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ::SetForegroundWindow(h);
    // The pointer rests outside the window, where it makes nothing hot.
    ::SetCursorPos(0, 0);
    for (int p = 0; p < GalleryPageCount; ++p) {
      const auto page = static_cast<TGalleryPage>(p);
      GalleryForm->ShowPage(page);
      Settle(GalleryForm);
      GalleryForm->ShowPageSample(page);
      Settle(GalleryForm);
      std::unique_ptr<TBitmap> picture = CaptureWindowRect(h);
      shots::SavePicture(picture.get(), folder + L"gallery-" + GalleryPageName(page) + StyleSuffix(style) + L".png");
      GalleryForm->HidePageSample(page);
      Settle(GalleryForm);
    }
    GalleryForm->Free();
    TSkAnimatedImage::SetClock(nullptr);
    TMonitor::SetPixelsPerInchOverride(nullptr);
  } catch (const std::exception& E) {
    std::fprintf(stderr, "ka_galleryshots: %s\n", E.what());
    return 1;
  }
  return 0;
}
