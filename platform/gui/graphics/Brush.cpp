/*
 * Keeps a brush's colour, style and optional pattern bitmap consistent with each other, and raises
 * Changed after every setter and after Assign from another brush.
 */
#include "platform/gui/graphics/Brush.h"

#include "platform/gui/graphics/Bitmap.h"

TBrush::TBrush(QObject* parent) : TGraphicsObject(parent) {}

TBrush::~TBrush() = default;

void TBrush::SetColor(TColor value)
{
    // Skips only a real no-op: setting clNone again still runs when the style has since become
    // something other than bsClear, so the brush is forced back to clear.
    if (Color == value && !(value == clNone && Style != bsClear))
        return;
    Color = value;
    if (value == clNone)
        Style = bsClear;
    else if (Style == bsClear)
        Style = bsSolid;
    Changed();
}

void TBrush::SetStyle(TBrushStyle value)
{
    Update(Style, value);
}

void TBrush::SetBitmap(TBitmap* value)
{
    if (value) {
        // Reuses the brush's own bitmap if it has one; the brush always holds a private copy made
        // by Assign, never the caller's object.
        if (!Bitmap)
            Bitmap = std::make_unique<TBitmap>();
        Bitmap->Assign(value);
    } else {
        Bitmap.reset();
    }
    Changed();
}

void TBrush::Assign(TPersistent* Source)
{
    if (auto* brush = qobject_cast<TBrush*>(Source)) {
        Color = brush->Color;
        Style = brush->Style;
        if (brush->Bitmap) {
            if (!Bitmap)
                Bitmap = std::make_unique<TBitmap>();
            Bitmap->Assign(brush->Bitmap.get());
        } else {
            Bitmap.reset();
        }
        Changed();
        return;
    }
    TGraphicsObject::Assign(Source);
}
