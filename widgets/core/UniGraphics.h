#pragma once
// UTF-16 text drawn and measured on a canvas, and a picture whose files may
// have names outside the ANSI code page.
#include "platform/gui/graphics/Canvas.h"
#include "platform/gui/graphics/Picture.h"
#include "platform/rtl/Types.h"

// Text at (X, Y), the top left of its cell, with the canvas's text flags;
// the pen then stands at the end of the text. A canvas with nothing to draw
// on raises EInvalidOperation "Canvas does not allow drawing".
void WideCanvasTextOut(TCanvas* Canvas, int X, int Y, const WideString& Text);
// The same, clipped to Rect, whose background is filled unless the brush is clear.
void WideCanvasTextRect(TCanvas* Canvas, const TRect& Rect, int X, int Y, const WideString& Text);
TSize WideDCTextExtent(HDC DC, const WideString& Text);
TSize WideCanvasTextExtent(TCanvas* Canvas, const WideString& Text);
int WideCanvasTextWidth(TCanvas* Canvas, const WideString& Text);
int WideCanvasTextHeight(TCanvas* Canvas, const WideString& Text);

class TUniPicture : public TPicture {
    Q_OBJECT
public:
    using TPicture::LoadFromFile;
    using TPicture::SaveToFile;
    using TPicture::TPicture;

    // The picture class comes from the extension, as for 8-bit names.
    void LoadFromFile(const WideString& FileName);
    // Written whole into a new file beside the old one, which then takes its
    // place in one step: a failed save leaves the old file as it was and no
    // other file behind. Nothing happens for an empty picture.
    void SaveToFile(const WideString& FileName);
};
