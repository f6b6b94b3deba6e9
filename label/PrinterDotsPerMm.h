#pragma once
// The resolution of the selected printer in dots per millimetre. Texts,
// barcodes and pictures are laid out in printer dots and drawn on screen
// scaled by zoom / dots per millimetre, so that the screen shows what the
// printer will print.

// Until a printer's geometry is loaded.
inline constexpr float DefaultPrinterDotsPerMm = 12.0f;

float GetPrinterDotsPerMm();
void SetPrinterDotsPerMm(float value);
