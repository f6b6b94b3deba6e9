#include "admin/PictureFiles.h"

#include "admin/WholeFiles.h"
#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "platform/gui/graphics/Bitmap.h"
#include "platform/gui/graphics/Picture.h"
#include "platform/os/Folders.h"
#include "platform/rtl/AnsiStrings.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exceptions.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>

WideString LowerExtension(const WideString& fileName)
{
    const std::filesystem::path path(NativePathFromWide(fileName));
    return AnsiToWide(AnsiLowerCase(Utf8ToAnsi(path.extension().string())));
}

int64_t LargestPicturePixels()
{
    // The reader's limit is in megabytes of a picture of four bytes a pixel.
    return int64_t(QImageReader::allocationLimit()) * 1024 * 1024 / 4;
}

WideString PictureTooLargeText(int width, int height)
{
    const int64_t largest = LargestPicturePixels();
    const int side = int(std::sqrt(double(largest)));
    return MessageText(TextPictureTooLarge, {width, height, largest, side});
}

EPictureNotOpened::EPictureNotOpened(const WideString& reason) : Exception(WideToAnsi(reason)), Reason(reason)
{
}

WideString PictureErrorReason(const std::exception& error)
{
    if (const auto* picture = dynamic_cast<const EPictureNotOpened*>(&error))
        return picture->Reason;
    return AnsiToWide(error.what());
}

AnsiString CheckPictureClassKind(const WideString& fileName)
{
    const WideString extension = LowerExtension(fileName);
    const WideString wideKind = extension.empty() ? extension : extension.substr(1);
    // The picture classes are registered by 8-bit names.
    const AnsiString kind = WideToAnsi(wideKind);
    if (!TPicture::IsRegistered(kind))
        throw EPictureNotOpened(MessageText(TextPictureKindNotOpened, {wideKind}));
    return kind;
}

void LoadPictureFile(TPicture* picture, const WideString& fileName)
{
    const WideString extension = LowerExtension(fileName);
    std::string bytes;
    if (!ReadWholeFile(NativePathFromWide(fileName), bytes))
        throw EPictureNotOpened(MessageText(TextFileUnreadable));
    // PNG has no picture class of the label format's; Qt reads it into a bitmap.
    if (extension == PngExtension) {
        QByteArray data = QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size()));
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "PNG");
        // A picture too large to hold is said to be so before it is read.
        const QSize size = reader.size();
        const int64_t largest = LargestPicturePixels();
        if (size.isValid() && largest > 0 && int64_t(size.width()) * size.height() > largest)
            throw EPictureNotOpened(PictureTooLargeText(size.width(), size.height()));
        QImage image;
        if (!reader.read(&image))
            throw EPictureNotOpened(MessageText(TextHoldsNoPicture));
        TBitmap bitmap;
        bitmap.SetImage(image);
        picture->SetGraphic(&bitmap);
        return;
    }
    std::unique_ptr<TGraphic> graphic = TPicture::GraphicForExtension(CheckPictureClassKind(fileName));
    // The picture classes say why in English; the user reads it in their language.
    try {
        graphic->LoadFromMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    } catch (const EInvalidGraphic&) {
        throw EPictureNotOpened(MessageText(TextHoldsNoPicture));
    }
    if (graphic->Empty())
        throw EPictureNotOpened(MessageText(TextHoldsNoPicture));
    picture->SetGraphic(graphic.get());
}
