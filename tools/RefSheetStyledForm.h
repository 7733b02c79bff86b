// The styled frame's reference sheet: a sizeable form with a styled form (icon, caption, a
// main menu bar, caption buttons and caption tabs) active, inactive, with the pointer over
// its close button, and with a caption button's menu dropped down, as the screen shows it.
#pragma once

class TCanvas;

// One shot of the form: the window is kStyledFormShotWidth x kStyledFormShotHeight.
constexpr int kStyledFormShotWidth = 660;
constexpr int kStyledFormShotHeight = 240;
constexpr int kStyledFormSheetWidth = 10 + 2 * (kStyledFormShotWidth + 20);
constexpr int kStyledFormSheetHeight = 34 + 2 * (18 + kStyledFormShotHeight + 16);

void PaintStyledFormSheet(TCanvas* C);
