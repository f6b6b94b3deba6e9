/*
 * Turns a record of a label window's table into a live object. It copies the source record's
 * values, creates the image control whose mouse and double-click events go to the window, and for
 * a graphic or barcode builds a separate source picture. CreateSourceImage copies a bitmap as it
 * is, or paints any other non-empty graphic onto white at its own size.
 */
#include "label/ObjectControls.h"

#include "label/FormLabel.h"
#include "label/LabelHost.h"
#include "label/ObjectImage.h"
#include "platform/gui/graphics/Bitmap.h"
#include "platform/gui/stdctrls/Image.h"

#include <string>

namespace {

// The object's source picture: a copy of the source record's picture for a
// graphic, an empty one for a barcode (drawn later), white transparent and
// one bit per pixel.
TImage* CreateSourceImage(TFormLabel* label, const ObjectProperties& source)
{
    auto* image = new TImage(label);
    image->SetAutoSize(true);
    TBitmap* bitmap = image->GetPicture()->GetBitmap();
    // A barcode gets an empty picture here; it is drawn later, when the object is first drawn.
    if (source.Type == otGraphic && source.SourceImage) {
        TGraphic* picture = source.SourceImage->GetPicture()->GetGraphic();
        if (auto* sourceBitmap = qobject_cast<TBitmap*>(picture)) {
            bitmap->Assign(sourceBitmap);
        } else if (picture && !picture->Empty()) {
            // The graphic is drawn over a white fill of its own size, so what it leaves undrawn
            // ends up white.
            bitmap->SetSize(picture->GetWidth(), picture->GetHeight());
            bitmap->Canvas->Brush->SetColor(clWhite);
            bitmap->Canvas->FillRect(TRect(0, 0, picture->GetWidth(), picture->GetHeight()));
            bitmap->Canvas->Draw(0, 0, picture);
        }
    }
    // Only black marks show over the label once white is transparent.
    bitmap->SetTransparentColor(clWhite);
    bitmap->SetMonochrome(true);
    return image;
}

} // namespace

void CreateObjectControls(TFormLabel* label, ObjectProperties& target, const ObjectProperties& source,
                          int slot)
{
    target.Selected = source.Selected;
    target.Locked = source.Locked;
    target.Type = source.Type;
    target.Orientation = source.Orientation;
    target.Angle = source.Angle;
    target.LineWidth = source.LineWidth;
    target.Width = source.Width;
    target.Height = source.Height;
    target.X = source.X;
    target.Y = source.Y;
    // The group is not copied from the source; the new object starts with -1.
    target.Group = -1;

    auto* image = new TObjectImage(label);
    image->SetParent(label);
    TCanvas* canvas = image->GetCanvas();
    TBitmap* bitmap = image->GetPicture()->GetBitmap();
    bitmap->SetPixelFormat(pf24bit);
    bitmap->SetTransparentColor(clWhite);
    canvas->Pen->SetColor(clBlack);
    canvas->Brush->SetColor(clWhite);
    image->SetTransparent(true);
    image->ControlStyle |= TControl::csOpaque;
    // Every handler passes the sender on, so one set of window handlers serves all objects.
    image->OnMouseDown = [label](TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
        label->ImageMouseDown(sender, button, shift, x, y);
    };
    image->OnMouseMove = [label](TObject* sender, TShiftState shift, int x, int y) {
        label->ImageMouseMove(sender, shift, x, y);
    };
    image->OnMouseUp = [label](TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
        label->ImageMouseUp(sender, button, shift, x, y);
    };
    image->OnDblClick = [label](TObject* sender) { label->ImageDblClick(sender); };
    image->SetPopupMenu(LabelHost()->ObjectPopupMenu());

    // Text and barcode objects share the font and text fields; the barcode-only and text-only
    // fields follow.
    if (target.Type == otText || target.Type == otBarcode) {
        target.Font = source.Font;
        target.Text = source.Text;
        target.UnicodeText = source.UnicodeText;
        target.Size = source.Size;
        target.FontStyle = source.FontStyle;
        target.StoredPicture = source.StoredPicture;
    }
    if (target.Type == otBarcode) {
        target.Readable = source.Readable;
        target.TextPosition = source.TextPosition;
        target.Alignment = source.Alignment;
        target.BarWidth = source.BarWidth;
        target.BarType = source.BarType;
    }
    if (target.Type == otText)
        target.Inverse = source.Inverse;
    // A text object gets no source picture.
    if (target.Type == otGraphic || target.Type == otBarcode)
        target.SourceImage = CreateSourceImage(label, source);

    image->SetTag(slot);
    image->SetName("_Shape" + std::to_string(slot));
    target.Image = image;
    // Marked modified so the first barcode draw builds its printer picture and a text error is
    // reported once.
    target.Modified = 1;
}
