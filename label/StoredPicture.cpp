/*
 * Builds the snapshot that TStoredPicture::Shows compares with the one kept at reading: type,
 * angle, size, texts, font and inverse for every object, barcode settings only for barcodes.
 */
#include "label/StoredPicture.h"

TStoredPicture::TContent TStoredPicture::ContentOf(const ObjectProperties& object)
{
    TContent content;
    content.Type = object.GetType();
    content.Angle = object.GetAngle();
    content.Size = object.GetSize();
    content.Text = object.GetText();
    content.Font = object.GetFont();
    content.UnicodeText = object.GetUnicodeText();
    content.FontStyle = object.GetFontStyle();
    content.Inverse = object.GetInverse();
    // Other types keep these fields at their defaults, so a value a text field happens to report
    // here never makes two snapshots differ.
    if (object.GetType() == otBarcode) {
        content.BarWidth = object.GetBarWidth();
        content.Readable = object.GetReadable();
        content.TextPosition = object.GetTextPosition();
        content.BarType = object.GetBarType();
        content.Alignment = object.GetAlignment();
    }
    return content;
}
