// The runtime's pictures and readers get text from layouts, language files and
// users: Format, WideFormat, FormatFloat and FormatDateTime must either format
// or raise EConvertError, and the readers must accept or refuse, for any text.
#include "platform/rtl/Conversions.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatConv.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IntConv.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const AnsiString text(reinterpret_cast<const char*>(data), size);
    static const int value = 42;
    const std::vector<TVarRec> args{-7,        int64_t(1) << 40, 3.25, "text", u"\u4E2D", 'c',
                                    u'\u00E9', &value,           2,    1e300,  -0.0,      5u};
    try {
        Format(text, args);
    } catch (const EConvertError&) {
    }
    try {
        WideFormat(UTF8Decode(text), args);
    } catch (const EConvertError&) {
    }
    for (double v : {0.0, -1234.5678, 0.5, 1e-300, 1e300, std::numeric_limits<double>::infinity()})
        FormatFloat(text, v);
    for (TDateTime t : {0.0, -1.25, 45356.5881, 2958465.99999})
        FormatDateTime(text, t);
    int i;
    TryStrToInt(text, i);
    double d;
    TryStrToFloat(text, d);
    TDateTime t;
    TryStrToDateTime(text, t);
    WideToAnsi(UTF8Decode(text));
    return 0;
}
