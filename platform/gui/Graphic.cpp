/*
 * Common behaviour of graphics: setters that mark a graphic modified and raise OnChange, loading
 * and saving files through each kind's memory loader and saver, and copying between graphics that
 * keep their encoded bytes. File names are AnsiStrings turned into Qt paths with backslashes made
 * slashes; failures throw EFOpenError or EFCreateError carrying Qt's error text.
 */
#include "platform/gui/Graphic.h"

#include "platform/gui/AnsiText.h"
#include "platform/rtl/Exceptions.h"

#include <QFile>
#include <QSaveFile>

namespace {

QString LocalPath(const AnsiString& FileName)
{
    QString path = AnsiToQString(FileName);
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

} // namespace

void TGraphic::SetTransparent(bool value)
{
    // Setting the value it already has raises no OnChange.
    if (Transparent == value)
        return;
    Transparent = value;
    Changed();
}

void TGraphic::SetModified(bool value)
{
    // Clearing the flag does not raise OnChange; only setting it does.
    Modified = value;
    if (value && OnChange)
        OnChange(this);
}

void TGraphic::Changed()
{
    Modified = true;
    if (OnChange)
        OnChange(this);
}

void TGraphic::LoadFromFile(const AnsiString& FileName)
{
    const QByteArray data = ReadGraphicFile(FileName);
    LoadFromMemory(reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size()));
}

void TGraphic::SaveToFile(const AnsiString& FileName)
{
    WriteGraphicFile(FileName, SaveToMemory());
}

void TEncodedGraphic::Assign(TPersistent* Source)
{
    auto* other = qobject_cast<TEncodedGraphic*>(Source);
    // Bytes and pixels are copied directly only between graphics of exactly the same class; any
    // other source goes to TGraphic::Assign.
    if (other && other->metaObject() == metaObject()) {
        Data = other->Data;
        Pixels = other->Pixels;
        Changed();
        return;
    }
    TGraphic::Assign(Source);
}

void TEncodedGraphic::Decoded(const uint8_t* data, size_t size, const QImage& pixels)
{
    Data = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
    Pixels = pixels;
    Changed();
}

QByteArray ReadGraphicFile(const AnsiString& FileName)
{
    QFile file(LocalPath(FileName));
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError("Cannot open file \"" + FileName + "\". " + QStringToAnsi(file.errorString()));
    return file.readAll();
}

void WriteGraphicFile(const AnsiString& FileName, const QByteArray& Data)
{
    // QSaveFile replaces the target only on commit, so a failed open, short write or failed commit
    // leaves the old file as it was.
    QSaveFile file(LocalPath(FileName));
    if (!file.open(QIODevice::WriteOnly) || file.write(Data) != Data.size() || !file.commit())
        throw EFCreateError("Cannot create file \"" + FileName + "\". " + QStringToAnsi(file.errorString()));
}
