/*
 * TImage shows a TPicture inside the control. Each picture change arrives through OnChange at
 * PictureChanged, which resizes the control for AutoSize, copies Transparent to the graphic, sets
 * csOpaque only when an opaque graphic covers the whole control, and repaints. DestRect turns
 * Stretch, Proportional and Center into the rectangle that Paint stretch-draws the graphic into.
 * GetCanvas puts a bitmap the control's size into an empty picture so there is a surface to draw
 * on. The Drawing flag stops PictureChanged from invalidating while Paint is running.
 */
#include "platform/gui/stdctrls/Image.h"

#include "platform/gui/graphics/Canvas.h"
#include "platform/gui/graphics/Icon.h"
#include "platform/rtl/Exceptions.h"

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner), Picture(new TPicture(this))
{
    ControlStyle |= csReplicatable;
    Picture->OnChange = [this](TObject*) { PictureChanged(); };
    Width = 105;
    Height = 105;
}

TImage::~TImage()
{
    // Cleared so that a change to the picture after this point no longer calls PictureChanged on
    // an image that is being destroyed.
    Picture->OnChange = nullptr;
}

TCanvas* TImage::GetCanvas()
{
    // An empty picture gets a bitmap the size of the control, so the canvas returned below has a
    // surface to draw on.
    if (!Picture->GetGraphic()) {
        TBitmap bitmap;
        bitmap.SetSize(Width, Height);
        Picture->SetGraphic(&bitmap);
    }
    // qobject_cast yields null for any graphic that is not a TBitmap, such as an icon, and that
    // case raises below.
    auto* bitmap = qobject_cast<TBitmap*>(Picture->GetGraphic());
    if (!bitmap)
        throw EInvalidOperation("Can only modify an image if it contains a bitmap");
    return bitmap->Canvas;
}

TRect TImage::DestRect()
{
    int w = Picture->GetWidth(), h = Picture->GetHeight();
    const TRect client = GetClientRect();
    // The client rectangle is taken to start at 0,0, so its right and bottom edges are its width
    // and height.
    const int cw = client.Right, ch = client.Bottom;
    // Proportional without Stretch only shrinks a picture that is too large. For example, a 50x50
    // picture in a 100x100 client stays 50x50.
    if (Stretch || (Proportional && (w > cw || h > ch))) {
        // A picture with a zero side cannot keep its aspect ratio, so it takes the else branch and
        // fills the client.
        if (Proportional && w > 0 && h > 0) {
            const double aspect = double(w) / h;
            // Example: a 200x100 picture in a 100x100 client has aspect 2. The width becomes 100
            // and the height 100/2=50, which fits, so the height is not clamped.
            if (w > h) {
                w = cw;
                h = int(cw / aspect);
                if (h > ch) {
                    h = ch;
                    w = int(ch * aspect);
                }
            } else {
                h = ch;
                w = int(ch * aspect);
                if (w > cw) {
                    w = cw;
                    h = int(cw / aspect);
                }
            }
        } else {
            w = cw;
            h = ch;
        }
    }
    TRect r(0, 0, w, h);
    // Halves are truncated, so an odd gap leaves the extra pixel at the right or bottom. A 100x50
    // rect in a 100x100 client moves down 25.
    if (Center)
        OffsetRect(r, (cw - w) / 2, (ch - h) / 2);
    return r;
}

void TImage::Paint()
{
    TGraphic* graphic = Picture->GetGraphic();
    if (!graphic || graphic->Empty())
        return;
    // Marks the paint so that a picture change raised during StretchDraw does not invalidate the
    // control from inside its own paint.
    Drawing = true;
    try {
        TGraphicControl::GetCanvas()->StretchDraw(DestRect(), graphic);
    } catch (...) {
        // Reset before rethrowing so that later picture changes repaint again.
        Drawing = false;
        throw;
    }
    Drawing = false;
}

bool TImage::CanAutoSize(int& NewWidth, int& NewHeight)
{
    // An empty picture leaves both proposed sizes untouched, and the method still returns true.
    if (Picture->GetWidth() > 0 && Picture->GetHeight() > 0) {
        // Only the axes that alignment leaves free take the picture's size. alNone takes both;
        // alClient keeps both.
        if (Align == alNone || Align == alLeft || Align == alRight)
            NewWidth = Picture->GetWidth();
        if (Align == alNone || Align == alTop || Align == alBottom)
            NewHeight = Picture->GetHeight();
    }
    return true;
}

void TImage::PictureChanged()
{
    if (AutoSize && Picture->GetWidth() > 0 && Picture->GetHeight() > 0)
        SetBounds(Left, Top, Picture->GetWidth(), Picture->GetHeight());
    if (TGraphic* graphic = Picture->GetGraphic()) {
        // Icons are left out of the Transparent sync.
        if (!qobject_cast<TIcon*>(graphic) && graphic->GetTransparent() != Transparent)
            graphic->SetTransparent(Transparent);
        const TRect d = DestRect();
        // csOpaque tells the parent it need not paint beneath the image. This holds only when an
        // opaque graphic's DestRect covers the whole control.
        if (!graphic->GetTransparent() && d.Left <= 0 && d.Top <= 0 && d.Right >= Width && d.Bottom >= Height)
            ControlStyle |= csOpaque;
        else
            ControlStyle &= ~unsigned(csOpaque);
    } else {
        ControlStyle &= ~unsigned(csOpaque);
    }
    // Skipped while Paint is drawing, so drawing cannot trigger another repaint.
    if (!Drawing)
        Invalidate();
}

void TImage::SetCenter(bool Value)
{
    if (Center == Value)
        return;
    Center = Value;
    // The setters recompute through PictureChanged because the opaque state depends on DestRect,
    // which depends on these flags.
    PictureChanged();
}

void TImage::SetStretch(bool Value)
{
    if (Stretch == Value)
        return;
    Stretch = Value;
    PictureChanged();
}

void TImage::SetProportional(bool Value)
{
    if (Proportional == Value)
        return;
    Proportional = Value;
    PictureChanged();
}

void TImage::SetTransparent(bool Value)
{
    if (Transparent == Value)
        return;
    Transparent = Value;
    PictureChanged();
}
