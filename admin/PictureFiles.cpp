#include "admin/PictureFiles.h"

#include "admin/WholeFiles.h"
#include "localisation/MessageTexts.h"
#include "platform/gui/graphics/Bitmap.h"
#include "platform/gui/graphics/Picture.h"
#include "platform/os/Folders.h"
#include "platform/rtl/AnsiStrings.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exceptions.h"

#include <QImage>

#include <filesystem>
#include <memory>

WideString LowerExtension(const WideString& fileName)
{
    const std::filesystem::path path(NativePathFromWide(fileName));
    return AnsiToWide(AnsiLowerCase(Utf8ToAnsi(path.extension().string())));
}

void LoadPictureFile(TPicture* picture, const WideString& fileName)
{
    const WideString extension = LowerExtension(fileName);
    std::string bytes;
    if (!ReadWholeFile(NativePathFromWide(fileName), bytes))
        throw Exception(WideToAnsi(MessageText(TextFileUnreadable)));
    // PNG has no picture class of the label format's; Qt reads it into a bitmap.
    if (extension == PngExtension) {
        QImage image;
        if (!image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), qsizetype(bytes.size()), "PNG"))
            throw Exception(WideToAnsi(MessageText(TextHoldsNoPicture)));
        TBitmap bitmap;
        bitmap.SetImage(image);
        picture->SetGraphic(&bitmap);
        return;
    }
    std::unique_ptr<TGraphic> graphic =
        TPicture::GraphicForExtension(WideToAnsi(extension.empty() ? extension : extension.substr(1)));
    graphic->LoadFromMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    if (graphic->Empty())
        throw Exception(WideToAnsi(MessageText(TextHoldsNoPicture)));
    picture->SetGraphic(graphic.get());
}
