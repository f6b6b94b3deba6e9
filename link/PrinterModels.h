#pragma once
// Which printer model class a printer type name stands for. The names are
// those of the printer geometry file "Printers.ini", which the communications
// window offers as printer types.
#include "platform/rtl/Types.h"

#include <optional>

// The second printer line (model class 0).
inline constexpr const char* ClassZeroModelNames[] = {"Brellam 28e", "Brellam 32e", "Brellam 53e"};
// The Zelt family of coding printers (class 1).
inline constexpr const char* ZeltFamilyName = "Zelt";
// The thermal-transfer models: 107 mm (class 3) and 53 mm (class 2).
inline constexpr const char* ThermalTransfer107Name = "TT107";
inline constexpr const char* ThermalTransfer53Name = "TT53";
// What the thermal-transfer model names share.
inline constexpr const char* ThermalTransferPrefix = "TT";

// The class a printer type names, by substring tests in a fixed order (class
// 0 names, the family name, the 107 mm model, the 53 mm model); none when the
// type names no known model.
std::optional<int> ModelClassOfPrinterType(const AnsiString& printerType);

// True for the thermal-transfer models (classes 2 and 3).
bool IsThermalTransferType(const AnsiString& printerType);
