#include "platform/gui/graphics/AnsiText.h"

#include "platform/os/CodePages.h"

QString AnsiToQString(const AnsiString& text)
{
    return WideToQString(MultiByteToWide(text, CP_ACP));
}

AnsiString QStringToAnsi(const QString& text)
{
    return WideToMultiByte(QStringToWide(text), CP_ACP);
}
