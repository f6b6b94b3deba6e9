#include "platform/gui/AnsiText.h"

namespace {

// Windows-1252 bytes 0x80..0x9F; the five bytes it leaves undefined map to
// the C1 controls of the same value, as Windows maps them.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

QString AnsiToQString(const AnsiString& text)
{
    QString out;
    out.reserve(qsizetype(text.size()));
    for (unsigned char c : text)
        out.append(QChar(c >= 0x80 && c < 0xA0 ? Cp1252High[c - 0x80] : char16_t(c)));
    return out;
}

AnsiString QStringToAnsi(const QString& text)
{
    AnsiString out;
    out.reserve(size_t(text.size()));
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.push_back(char(u));
            continue;
        }
        char b = '?';
        for (int i = 0; i < 32; ++i) {
            if (Cp1252High[i] == u) {
                b = char(0x80 + i);
                break;
            }
        }
        out.push_back(b);
    }
    return out;
}
