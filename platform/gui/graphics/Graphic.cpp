/*
 * Provides the shared behaviour of TGraphic: change notification, and file, stream and layout I/O,
 * all of which go through the subclass's LoadFromMemory and SaveToMemory. Loading reads the whole
 * source into memory first and lets LoadFromMemory report how many bytes it used. TEncodedGraphic
 * keeps the raw file bytes beside the decoded pixels, and Decoded sets both together.
 */
#include "platform/gui/graphics/Graphic.h"

#include "platform/rtl/Filer.h"

#include "platform/gui/graphics/AnsiText.h"
#include "platform/os/Folders.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <QFile>

namespace {

// Program paths may use "\" and any case for existing folders and files.
QString LocalPath(const AnsiString& FileName)
{
    return QString::fromStdString(NativePathFromAnsi(FileName));
}

} // namespace

void TGraphic::SetTransparent(bool value)
{
    // Setting the same value again is not a change, so OnChange does not fire.
    if (Transparent == value)
        return;
    Transparent = value;
    Changed();
}

void TGraphic::SetModified(bool value)
{
    // Clearing the flag is silent; only setting it calls OnChange.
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
    // Any bytes after the picture are ignored.
    LoadFromMemory(reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size()));
}

void TGraphic::SaveToFile(const AnsiString& FileName)
{
    WriteGraphicFile(FileName, SaveToMemory());
}

void TEncodedGraphic::Assign(TPersistent* Source)
{
    auto* other = qobject_cast<TEncodedGraphic*>(Source);
    // The classes must match exactly, so one encoded kind is never copied into another. Anything
    // else goes to the base Assign.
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
    // The bytes are copied, so the caller's buffer need not outlive the picture.
    Data = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
    Pixels = pixels;
    Changed();
}

void TGraphic::LoadFromStream(TStream* Stream)
{
    const int64_t start = Stream->GetPosition();
    const int64_t left = Stream->GetSize() - start;
    // A stream at or past its end raises before anything is read.
    if (left <= 0)
        throw EInvalidGraphic("Stream read error");
    QByteArray data(qsizetype(left), Qt::Uninitialized);
    // Everything left in the stream is read, because the picture's length is known only after
    // decoding. For a 1000-byte stream at position 200 whose picture uses 500 bytes, the stream
    // ends at 700.
    Stream->ReadBuffer(data.data(), left);
    const size_t used =
        LoadFromMemory(reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size()));
    // The stream stands just past this picture, where the next may begin.
    Stream->SetPosition(start + int64_t(used));
}

void TGraphic::SaveToStream(TStream* Stream)
{
    const QByteArray data = SaveToMemory();
    Stream->WriteBuffer(data.constData(), data.size());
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
    TMemoryStream memory;
    memory.WriteBuffer(Data.constData(), Data.size());
    memory.SaveToFile(FileName);
}

void TGraphic::DefineProperties(TFiler* Filer)
{
    TPersistent::DefineProperties(Filer);
    // The last argument writes "Data" only for a non-empty picture.
    Filer->DefineBinaryProperty(
        "Data", [this](TStream* s) { ReadData(s); }, [this](TStream* s) { WriteData(s); }, !Empty());
}

void TGraphic::ReadData(TStream* Stream)
{
    // By default the layout value is the picture read from the stream as its file data.
    LoadFromStream(Stream);
}

void TGraphic::WriteData(TStream* Stream)
{
    SaveToStream(Stream);
}
