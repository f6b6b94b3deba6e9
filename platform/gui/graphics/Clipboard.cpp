/*
 * Collects text and images written while the clipboard is open and gives them to Qt's clipboard as
 * one QMimeData when the outermost Close runs. Open and Close keep a nesting count, and Commit
 * does nothing while it is above zero, so each setter's own Open/Close publishes at once unless
 * the caller holds an outer Open. Reads go straight to Qt.
 */
#include "platform/gui/graphics/Clipboard.h"

#include "platform/gui/graphics/AnsiText.h"
#include "platform/gui/graphics/Bitmap.h"
#include "platform/gui/graphics/Picture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <memory>

namespace {

QClipboard* System()
{
    // Null until a QGuiApplication exists, so every caller checks for it.
    return qGuiApp ? QGuiApplication::clipboard() : nullptr;
}

} // namespace

void TClipboard::Open()
{
    ++OpenCount;
}

void TClipboard::Close()
{
    // An unmatched Close is ignored, so the count never goes below zero.
    if (OpenCount == 0)
        return;
    if (--OpenCount == 0)
        Commit();
}

void TClipboard::Commit()
{
    if (OpenCount > 0)
        return;
    QClipboard* clipboard = System();
    // With nothing pending and no Clear, the system clipboard keeps what it had; Open, SetAsText,
    // Assign(bitmap), Close offers text and image in one QMimeData.
    if (clipboard && (PendingClear || PendingText || PendingImage)) {
        auto* data = new QMimeData;
        if (PendingText)
            data->setText(*PendingText);
        if (PendingImage)
            data->setImageData(*PendingImage);
        clipboard->setMimeData(data);
    }
    // Pending data is dropped even when there is no system clipboard, so writes made before the
    // application exists are lost.
    PendingText.reset();
    PendingImage.reset();
    PendingClear = false;
}

void TClipboard::Clear()
{
    PendingText.reset();
    PendingImage.reset();
    PendingClear = true;
    // Inside an Open/Close pair this returns early, and the clear lands at the outermost Close.
    Commit();
}

bool TClipboard::HasFormat(UINT Format) const
{
    const QClipboard* clipboard = System();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    if (!data)
        return false;
    switch (Format) {
    case CF_TEXT:
    case CF_UNICODETEXT:
        return data->hasText();
    case CF_BITMAP:
    case CF_DIB:
        return data->hasImage();
    default:
        return false;
    }
}

AnsiString TClipboard::GetAsText() const
{
    // Read through the Unicode text, so both text getters see the same characters.
    return QStringToAnsi(WideToQString(GetUnicodeText()));
}

void TClipboard::SetAsText(const AnsiString& Text)
{
    Open();
    PendingText = AnsiToQString(Text);
    Close();
}

WideString TClipboard::GetUnicodeText() const
{
    const QClipboard* clipboard = System();
    return clipboard ? QStringToWide(clipboard->text()) : WideString();
}

void TClipboard::SetUnicodeText(const WideString& Text)
{
    Open();
    PendingText = WideToQString(Text);
    Close();
}

QImage TClipboard::GetImage() const
{
    const QClipboard* clipboard = System();
    return clipboard ? clipboard->image() : QImage();
}

void TClipboard::Assign(TPersistent* Source)
{
    TGraphic* graphic = qobject_cast<TGraphic*>(Source);
    if (auto* picture = qobject_cast<TPicture*>(Source))
        graphic = picture->GetGraphic();
    // A picture with no graphic still replaces the image, as a null QImage.
    if (graphic || qobject_cast<TPicture*>(Source)) {
        Open();
        PendingImage = graphic ? graphic->ToQImage() : QImage();
        Close();
        return;
    }
    TPersistent::Assign(Source);
}

void TClipboard::AssignTo(TPersistent* Dest)
{
    if (auto* bitmap = qobject_cast<TBitmap*>(Dest)) {
        bitmap->SetImage(GetImage());
        return;
    }
    if (auto* picture = qobject_cast<TPicture*>(Dest)) {
        picture->GetBitmap()->SetImage(GetImage());
        return;
    }
    TPersistent::AssignTo(Dest);
}

TClipboard* Clipboard()
{
    // Built on the first call; later calls return the same object.
    static std::unique_ptr<TClipboard> clipboard = std::make_unique<TClipboard>();
    return clipboard.get();
}
