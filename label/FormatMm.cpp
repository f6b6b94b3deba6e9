// Kept apart from the format tables, which run without the runtime's
// number formatting (the fuzz targets build them alone).
#include "label/LabelFormat.h"
#include "platform/rtl/FloatConv.h"
#include "platform/rtl/FormatSettings.h"

#include <algorithm>

namespace LabelFormat {

AnsiString FormatMm(float value)
{
    AnsiString text = FormatFloat("0.000", value);
    std::replace(text.begin(), text.end(), FormatSettings.DecimalSeparator, '.');
    return text;
}

} // namespace LabelFormat
