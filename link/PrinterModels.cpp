/*
 * Maps a printer type name to its model class by substring tests in a fixed order, so the first
 * match wins and a name containing a class 0 name gives 0.
 */
#include "link/PrinterModels.h"

namespace {

bool Contains(const AnsiString& text, const char* part)
{
    return text.find(part) != AnsiString::npos;
}

} // namespace

std::optional<int> ModelClassOfPrinterType(const AnsiString& printerType)
{
    for (const char* name : ClassZeroModelNames)
        if (Contains(printerType, name))
            return 0;
    if (Contains(printerType, ZeltFamilyName))
        return 1;
    // TT107 is tested before TT53, so a name containing both gives class 3.
    if (Contains(printerType, ThermalTransfer107Name))
        return 3;
    if (Contains(printerType, ThermalTransfer53Name))
        return 2;
    return std::nullopt;
}

bool IsThermalTransferType(const AnsiString& printerType)
{
    return Contains(printerType, ThermalTransferPrefix);
}
