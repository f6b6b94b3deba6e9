#include "label/PrinterDotsPerMm.h"

namespace {

float PrinterDotsPerMm = DefaultPrinterDotsPerMm;

} // namespace

float GetPrinterDotsPerMm()
{
    return PrinterDotsPerMm;
}

void SetPrinterDotsPerMm(float value)
{
    // Every drawing divides by it: a geometry without a resolution keeps the old one.
    if (value > 0)
        PrinterDotsPerMm = value;
}
