/*
 * Draws and measures wide text on a canvas, making sure the canvas has its handle before each
 * call. TUniPicture loads and saves pictures under wide file names, through TUniFileStream and an
 * all-at-once file replacement.
 */
#include "widgets/core/UniGraphics.h"

#include "platform/gui/graphics/Gdi.h"
#include "platform/os/FileReplace.h"
#include "platform/os/Folders.h"
#include "platform/os/LastError.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exceptions.h"
#include "widgets/core/UniStreams.h"
#include "widgets/core/WideSysUtils.h"

#include <memory>

void WideCanvasTextOut(TCanvas* Canvas, int X, int Y, const WideString& Text)
{
    Canvas->HandleNeeded();
    Canvas->TextOutW(X, Y, Text);
}

void WideCanvasTextRect(TCanvas* Canvas, const TRect& Rect, int X, int Y, const WideString& Text)
{
    Canvas->HandleNeeded();
    Canvas->TextRectW(Rect, X, Y, Text);
}

TSize WideDCTextExtent(HDC DC, const WideString& Text)
{
    TSize size;
    // This form takes a device context directly, so no handle is made first.
    GetTextExtentPoint32W(DC, Text.c_str(), int(Text.size()), &size);
    return size;
}

TSize WideCanvasTextExtent(TCanvas* Canvas, const WideString& Text)
{
    Canvas->HandleNeeded();
    return Canvas->TextExtentW(Text);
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
    // The picture kinds are those TPicture knows; only the file goes by its wide name.
    WideString ext = WideExtractFileExt(FileName);
    // The dot is dropped, so ".png" gives "png" to GraphicForExtension.
    if (!ext.empty())
        ext.erase(0, 1);
    std::unique_ptr<TGraphic> graphic = GraphicForExtension(WideToAnsi(ext));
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
    // A false return from the replacement raises with the system's last error.
    if (!ReplaceFileContents(NativePathFromWide(FileName), memory.Memory(), size_t(memory.GetSize())))
        RaiseLastOSError();
}
