// A printer's read-back reply is outside input: its header says how large
// the picture is and its data may run short or long; no depth may write
// outside the picture.
#include "admin/PostviewPicture.h"
#include "label/PrinterDotsPerMm.h"

#include <cstdint>
#include <string>

namespace {

// Four header digits as a number; 0 when one is not a digit.
int64_t Side(const std::string& reply, size_t at)
{
    int64_t value = 0;
    for (size_t i = at; i < at + 4; ++i) {
        if (reply[i] < '0' || reply[i] > '9')
            return 0;
        value = value * 10 + (reply[i] - '0');
    }
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte chooses the depth (any tag, also ones of no depth).
    const int tag = data[0] % 10;
    const std::string reply(reinterpret_cast<const char*>(data + 1), size - 1);
    // Pictures of up to 9999 by 9999 are allowed; the largest are left out
    // here only to keep the runs fast.
    if (reply.size() >= 8 && Side(reply, 0) * Side(reply, 4) > (int64_t(1) << 22))
        return 0;
    TPostviewPicture picture;
    WideString problem;
    if (DecodePostview(reply, tag, picture, problem, DefaultPrinterDotsPerMm)) {
        if (picture.Pixels.size() != size_t(picture.Width) * size_t(picture.Height) || picture.InkedWidth < 0)
            __builtin_trap();
    } else if (problem.empty()) {
        __builtin_trap();
    }
    return 0;
}
