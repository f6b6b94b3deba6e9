#include "platform/rtl/StringCompare.h"

#include <QString>

namespace {

int Compare(const AnsiString& S1, const AnsiString& S2, Qt::CaseSensitivity Case)
{
    int v = QString::fromLatin1(S1.data(), qsizetype(S1.size()))
                .compare(QString::fromLatin1(S2.data(), qsizetype(S2.size())), Case);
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
