/*
 * Compares 8-bit strings by converting each from the ANSI code page to UTF-16 and letting QString
 * order them, with or without case, reducing every result to -1, 0 or 1.
 */
#include "platform/rtl/StringCompare.h"

#include "platform/os/CodePages.h"

#include <QString>

namespace {

int Compare(const AnsiString& S1, const AnsiString& S2, Qt::CaseSensitivity Case)
{
    int v = QString::fromStdU16String(MultiByteToWide(S1))
                .compare(QString::fromStdU16String(MultiByteToWide(S2)), Case);
    return (v > 0) - (v < 0);
}

} // namespace

namespace listcompare {

int Text(const AnsiString& S1, const AnsiString& S2)
{
    return Compare(S1, S2, Qt::CaseInsensitive);
}

int Str(const AnsiString& S1, const AnsiString& S2)
{
    return Compare(S1, S2, Qt::CaseSensitive);
}

} // namespace listcompare
