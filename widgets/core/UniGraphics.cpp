#include "widgets/core/UniGraphics.h"

#include "platform/gui/graphics/Bitmap.h"
#include "platform/gui/graphics/Gdi.h"
#include "platform/gui/graphics/Icon.h"
#include "platform/gui/graphics/JpegImage.h"
#include "platform/os/FileReplace.h"
#include "platform/os/Folders.h"
#include "platform/os/LastError.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exceptions.h"
#include "widgets/core/UniApiDraw.h"
#include "widgets/core/UniStreams.h"
#include "widgets/core/WideSysUtils.h"

#include <memory>

namespace {

void RequireHandle(TCanvas* Canvas)
{
    if (!Canvas->HandleAllocated())
        throw EInvalidOperation("Canvas does not allow drawing");
}

// A graphic of the class the extension names, for the built-in picture kinds.
std::unique_ptr<TGraphic> GraphicFor(const WideString& Extension)
{
    const WideString ext = Uni_WideLowerCase(Extension);
    if (ext == u".bmp")
        return std::make_unique<TBitmap>();
    if (ext == u".ico")
        return std::make_unique<TIcon>();
    if (ext == u".jpg" || ext == u".jpeg")
        return std::make_unique<TJPEGImage>();
    return nullptr;
}

} // namespace

void WideCanvasTextOut(TCanvas* Canvas, int X, int Y, const WideString& Text)
{
    RequireHandle(Canvas);
    Uni_ExtTextOutW(Canvas->GetHandle(), X, Y, Canvas->TextFlags, nullptr, Text.c_str(), UINT(Text.size()),
                    nullptr);
    Canvas->PenPos = TPoint(X + WideCanvasTextWidth(Canvas, Text), Y);
}

void WideCanvasTextRect(TCanvas* Canvas, const TRect& Rect, int X, int Y, const WideString& Text)
{
    RequireHandle(Canvas);
    unsigned options = Canvas->TextFlags | ETO_CLIPPED;
    if (Canvas->Brush->GetStyle() != bsClear)
        options |= ETO_OPAQUE;
    Uni_ExtTextOutW(Canvas->GetHandle(), X, Y, options, &Rect, Text.c_str(), UINT(Text.size()), nullptr);
}

TSize WideDCTextExtent(HDC DC, const WideString& Text)
{
    TSize size;
    GetTextExtentPoint32W(DC, Text.c_str(), int(Text.size()), &size);
    return size;
}

TSize WideCanvasTextExtent(TCanvas* Canvas, const WideString& Text)
{
    RequireHandle(Canvas);
    return WideDCTextExtent(Canvas->GetHandle(), Text);
}

int WideCanvasTextWidth(TCanvas* Canvas, const WideString& Text)
{
    return WideCanvasTextExtent(Canvas, Text).cx;
}

int WideCanvasTextHeight(TCanvas* Canvas, const WideString& Text)
{
    return WideCanvasTextExtent(Canvas, Text).cy;
}

void TUniPicture::LoadFromFile(const WideString& FileName)
{
    std::unique_ptr<TGraphic> graphic = GraphicFor(WideExtractFileExt(FileName));
    if (!graphic) {
        // Kinds registered later load by the 8-bit name.
        TPicture::LoadFromFile(WideToAnsi(FileName));
        return;
    }
    TUniFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    graphic->LoadFromStream(&stream);
    SetGraphic(graphic.get());
}

void TUniPicture::SaveToFile(const WideString& FileName)
{
    TGraphic* graphic = GetGraphic();
    if (!graphic || graphic->Empty())
        return;
    // Made whole in memory and replaced at once: a failed save leaves the old picture.
    TUniMemoryStream memory;
    graphic->SaveToStream(&memory);
    if (!ReplaceFileContents(NativePathFromWide(FileName), memory.Memory(), size_t(memory.GetSize())))
        RaiseLastOSError();
}
