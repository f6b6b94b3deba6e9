// Feeds arbitrary bytes to the UTF-8 decoder: nothing may crash, valid UTF-8
// comes back byte for byte, and any UTF-16 text survives the round trip.
#include "widgets/core/WideConversions.h"

#include <QString>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::u16string decoded = UTF8ToWideString(bytes);
    Check(decoded.size() <= bytes.size());
    // Text that is valid UTF-8 (by Qt's reading) decodes the same and encodes back unchanged.
    const QString qt = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    if (qt.toUtf8() == QByteArray(bytes.data(), qsizetype(bytes.size()))) {
        Check(decoded == qt.toStdU16String());
        Check(WideStringToUTF8(decoded) == bytes);
    }

    std::u16string wide(size / 2, u'\0');
    for (size_t i = 0; i < wide.size(); ++i)
        wide[i] = char16_t(data[2 * i] | data[2 * i + 1] << 8);
    Check(UTF8ToWideString(WideStringToUTF8(wide)) == wide);
    return 0;
}
