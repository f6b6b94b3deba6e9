/*
 * Carries out Win32 text, colour, block-transfer, clipping and device-capability calls on the
 * canvas behind an HDC. The A forms convert 8-bit text through the ANSI code page and the W forms
 * read UTF-16; both hand a QString to the same canvas method. Text colour, background colour and
 * background mode are plain fields of the canvas, swapped with std::exchange so that each setter
 * returns the old value. Polygon regions live in a file-level list that owns them from
 * CreatePolygonRgn until DeleteObject.
 */
#include "platform/gui/graphics/Gdi.h"

#include "platform/gui/graphics/AnsiText.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {

QString AnsiText(const char* text, int count)
{
    // A negative count means the text runs to its terminating zero. A null text gives an empty
    // string instead of failing.
    if (!text)
        return QString();
    return AnsiToQString(count < 0 ? AnsiString(text) : AnsiString(text, size_t(count)));
}

QString WideText(const WideChar* text, int count)
{
    if (!text)
        return QString();
    return count < 0 ? QString::fromUtf16(text) : QString::fromUtf16(text, count);
}

// One character code of an 8-bit call is a byte of the code page.
char32_t AnsiCode(UINT code)
{
    // Only the low byte counts, so code 0x141 is read as byte 0x41 of the code page.
    return AnsiCharToWide(char(code & 0xFF));
}

BOOL AbcWidths(HDC dc, UINT first, UINT last, ABC* widths, bool ansi)
{
    if (!dc || !widths || last < first)
        return 0;
    // Characters are measured one at a time into widths[c - first]. The first one the canvas
    // cannot measure ends the call with 0, and the entries before it stay filled.
    for (UINT c = first; c <= last; ++c) {
        const char32_t code = ansi ? AnsiCode(c) : char32_t(c);
        if (!dc->CharABCWidths(code, code, &widths[c - first]))
            return 0;
    }
    return 1;
}

} // namespace

int DrawTextA(HDC dc, const char* text, int count, TRect* rect, UINT format)
{
    return dc && rect ? dc->DrawTextQ(AnsiText(text, count), *rect, format) : 0;
}

int DrawTextW(HDC dc, const WideChar* text, int count, TRect* rect, UINT format)
{
    return dc && rect ? dc->DrawTextQ(WideText(text, count), *rect, format) : 0;
}

BOOL ExtTextOutA(HDC dc, int x, int y, UINT options, const TRect* rect, const char* text, UINT count,
                 const int* dx)
{
    // count arrives unsigned. Converting it back to int turns the -1 that TextOutA passes into -1
    // again, so a terminated string is read whole.
    return dc && dc->ExtTextOut(x, y, options, rect, AnsiText(text, int(count)), dx);
}

BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const TRect* rect, const WideChar* text, UINT count,
                 const int* dx)
{
    return dc && dc->ExtTextOut(x, y, options, rect, WideText(text, int(count)), dx);
}

BOOL TextOutA(HDC dc, int x, int y, const char* text, int count)
{
    // The same as ExtTextOutA with no options, no clipping rectangle and no spacing array.
    return ExtTextOutA(dc, x, y, 0, nullptr, text, UINT(count), nullptr);
}

BOOL TextOutW(HDC dc, int x, int y, const WideChar* text, int count)
{
    return ExtTextOutW(dc, x, y, 0, nullptr, text, UINT(count), nullptr);
}

BOOL GetTextExtentPoint32A(HDC dc, const char* text, int count, TSize* size)
{
    if (!dc || !size)
        return 0;
    *size = dc->TextExtentOf(AnsiText(text, count));
    return 1;
}

BOOL GetTextExtentPoint32W(HDC dc, const WideChar* text, int count, TSize* size)
{
    if (!dc || !size)
        return 0;
    *size = dc->TextExtentOf(WideText(text, count));
    return 1;
}

BOOL GetCharABCWidthsA(HDC dc, UINT first, UINT last, ABC* widths)
{
    return AbcWidths(dc, first, last, widths, true);
}

BOOL GetCharABCWidthsW(HDC dc, UINT first, UINT last, ABC* widths)
{
    return AbcWidths(dc, first, last, widths, false);
}

BOOL GetTextMetrics(HDC dc, TEXTMETRIC* tm)
{
    if (!dc || !tm)
        return 0;
    *tm = dc->TextMetrics();
    return 1;
}

COLORREF SetTextColor(HDC dc, COLORREF color)
{
    if (!dc)
        return CLR_INVALID;
    // Only the low 24 bits are kept, so anything in the top byte is dropped.
    return std::exchange(dc->DcTextColor, color & 0xFFFFFF);
}

COLORREF GetTextColor(HDC dc)
{
    return dc ? dc->DcTextColor : CLR_INVALID;
}

COLORREF SetBkColor(HDC dc, COLORREF color)
{
    if (!dc)
        return CLR_INVALID;
    return std::exchange(dc->DcBkColor, color & 0xFFFFFF);
}

COLORREF GetBkColor(HDC dc)
{
    return dc ? dc->DcBkColor : CLR_INVALID;
}

int SetBkMode(HDC dc, int mode)
{
    // Any mode other than TRANSPARENT or OPAQUE fails with 0 and leaves the mode as it was.
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE))
        return 0;
    return std::exchange(dc->DcBkMode, mode);
}

int GetBkMode(HDC dc)
{
    return dc ? dc->DcBkMode : 0;
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop)
{
    // The size is the same at both ends, so StretchBlt copies without scaling.
    return StretchBlt(dest, x, y, width, height, source, sx, sy, width, height, rop);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, int swidth,
                int sheight, DWORD rop)
{
    if (!dest)
        return 0;
    // Only dest is checked. A null source, as PatBlt passes, goes on to the canvas.
    dest->StretchBlt(Bounds(x, y, width, height), source, Bounds(sx, sy, swidth, sheight), rop);
    return 1;
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop)
{
    return StretchBlt(dc, x, y, width, height, nullptr, 0, 0, 0, 0, rop);
}

int FillRect(HDC dc, const TRect* rect, HBRUSH brush)
{
    if (!dc || !rect || !brush)
        return 0;
    // The canvas brush is copied aside, replaced by the given brush for the fill and copied back.
    // The caller's brush on the canvas is therefore unchanged afterwards.
    TBrush saved;
    saved.Assign(dc->Brush);
    dc->Brush->Assign(brush);
    dc->FillRect(*rect);
    dc->Brush->Assign(&saved);
    return 1;
}

int FrameRect(HDC dc, const TRect* rect, HBRUSH brush)
{
    if (!dc || !rect || !brush)
        return 0;
    TBrush saved;
    saved.Assign(dc->Brush);
    dc->Brush->Assign(brush);
    dc->FrameRect(*rect);
    dc->Brush->Assign(&saved);
    return 1;
}

COLORREF GetPixel(HDC dc, int x, int y)
{
    if (!dc)
        return CLR_INVALID;
    const TColor c = dc->GetPixels(x, y);
    // A negative colour from the canvas is reported as CLR_INVALID.
    return c < 0 ? CLR_INVALID : COLORREF(c);
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color)
{
    if (!dc)
        return CLR_INVALID;
    dc->SetPixels(x, y, TColor(color & 0xFFFFFF));
    // The result is the colour read back from the canvas after the write, not the colour that was
    // asked for.
    return GetPixel(dc, x, y);
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom)
{
    if (!dc)
        return ERROR_REGION;
    dc->IntersectClipRect(Rect(left, top, right, bottom));
    return dc->GetClipRect().IsEmpty() ? NULLREGION : SIMPLEREGION;
}

int SelectClipRect(HDC dc, const TRect* rect)
{
    if (!dc)
        return ERROR_REGION;
    // The old clip is removed first, so the new rectangle replaces it instead of narrowing it.
    // With a null rect, no clip is set.
    dc->RemoveClip();
    if (rect)
        dc->SetClipRect(*rect);
    return dc->GetClipRect().IsEmpty() ? NULLREGION : SIMPLEREGION;
}

namespace {

// The regions handed out and not yet deleted.
std::vector<std::unique_ptr<TRegion>>& Regions()
{
    // The unique_ptrs own the regions, and a handle is the raw pointer. That pointer stays valid
    // when the vector grows, because only the unique_ptrs move.
    static std::vector<std::unique_ptr<TRegion>> regions;
    return regions;
}

} // namespace

HRGN CreatePolygonRgn(const TPoint* points, int count, int)
{
    if (!points || count < 3)
        return nullptr;
    auto region = std::make_unique<TRegion>();
    region->Points.assign(points, points + count);
    Regions().push_back(std::move(region));
    return Regions().back().get();
}

int SelectClipRgn(HDC dc, HRGN region)
{
    if (!dc)
        return ERROR_REGION;
    dc->RemoveClip();
    if (region)
        dc->SetClipPolygon(region->Points);
    // A null region removes the clip and reports SIMPLEREGION; any polygon reports COMPLEXREGION.
    return region ? COMPLEXREGION : SIMPLEREGION;
}

BOOL DeleteObject(HRGN region)
{
    auto& regions = Regions();
    const auto it =
        std::find_if(regions.begin(), regions.end(), [&](const auto& r) { return r.get() == region; });
    // A handle not in the list, including one already deleted, returns 0 and changes nothing.
    if (it == regions.end())
        return 0;
    regions.erase(it);
    return 1;
}

int SetStretchBltMode(HDC dc, int mode)
{
    // One mode is kept for the whole program, not one for each context. dc is checked only for
    // null, and the previous mode is returned.
    static int current = COLORONCOLOR;
    if (!dc || mode < BLACKONWHITE || mode > HALFTONE)
        return 0;
    return std::exchange(current, mode);
}

int GetClipBox(HDC dc, TRect* rect)
{
    if (!dc || !rect)
        return ERROR_REGION;
    *rect = dc->GetClipRect();
    return rect->IsEmpty() ? NULLREGION : SIMPLEREGION;
}

int GetDeviceCaps(HDC dc, int index)
{
    if (!dc)
        return 0;
    const QSize size = dc->SurfaceSize();
    switch (index) {
    // Both the drawable and the physical sizes are those of the canvas's surface. Indexes not
    // listed, such as PHYSICALOFFSETX, give 0.
    case HORZRES:
    case PHYSICALWIDTH:
        return size.width();
    case VERTRES:
    case PHYSICALHEIGHT:
        return size.height();
    // These values are fixed, whatever the surface.
    case BITSPIXEL:
        return 32;
    case PLANES:
        return 1;
    case NUMCOLORS:
        return -1;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return dc->PixelsPerInch();
    default:
        return 0;
    }
}
