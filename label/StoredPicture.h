#pragma once
// The picture a text field or barcode in a PC font was saved with, as the
// label file holds it. A label of another language's code page, or a
// barcode this program cannot draw, would otherwise go back to its file with
// pictures of other letters or crossed out: the writer then writes the
// stored one again, as long as the object shows what it showed when it was
// read.
#include "label/ObjectProperties.h"

#include <cstdint>

struct TStoredPicture {
    // What the object's picture shows: its text and how it is drawn, not
    // where it stands or the frame it stands in (a barcode's frame widens
    // by itself to the symbol it holds, which stays the same symbol).
    struct TContent {
        int32_t Type = otNone, Angle = 0, Size = 0, BarWidth = 0;
        AnsiString Text, Font;
        WideString UnicodeText;
        uint8_t Inverse = 0, Readable = 0, TextPosition = 0;
        TObjectFontStyle FontStyle = 0;
        uint16_t BarType = 0, Alignment = 0;
        bool operator==(const TContent&) const = default;
    };
    static TContent ContentOf(const ObjectProperties& object);

    // True while the picture still shows the object.
    bool Shows(const ObjectProperties& object) const { return ContentOf(object) == Content; }

    // BITMAP_WIDTH and BITMAP_HEIGHT as read, DATA_SIZE (-1 for raw rows)
    // and the DATA bytes, without their line end.
    int32_t Width = 0, Height = 0, PackedSize = -1;
    AnsiString Data;
    TContent Content;
};
