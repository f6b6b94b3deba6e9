#pragma once
// One object of a label: a shape, a line, a text field, a graphic or a
// barcode. A label window holds 100 of these; a record whose Image is null is
// a free slot. Values reach the record only through its setters, whose clamps
// are the only validation object values get.
#include "platform/rtl/Types.h"

#include <cstdint>
#include <functional>
#include <memory>

class TImage;
struct TStoredPicture;

// Object type codes; the same numbers are the main window's drawing tools.
enum ObjectType : int32_t {
    otNone = -1,
    otCircle = 0,
    otRectangle = 1,
    otRounded = 2,
    otFilledCircle = 3,
    otFilledRectangle = 4,
    otFilledRounded = 5,
    otUnused = 6,
    otText = 7,
    otLine = 8,
    otGraphic = 9,
    otBarcode = 10,
};

// Kinds of text field, set by placeholder expansion and the text field editor.
enum TextFieldKind : uint16_t {
    tfInternalFont = 0,
    tfPcFont = 1,
    tfCounter = 2,
    tfDateTime = 3,
    tfShiftCode = 5,
    tfMultiLineInternal = 7,
    tfMultiLinePc = 8,
    tfUnicode = 9,
};

// The font style of an object, one byte: the class library's set of bold,
// italic and underline.
using TObjectFontStyle = uint8_t;
enum ObjectFontStyleBit : uint8_t {
    ofsBold = 1 << 0,
    ofsItalic = 1 << 1,
    ofsUnderline = 1 << 2,
};

// The label that owns a record; told whenever a setter changes the record.
class TObjectOwner {
public:
    virtual ~TObjectOwner() = default;
    virtual void SetLabelModified() = 0;
};

// Display name of printer-internal font `slot` (the text field editor's list);
// by default the name InternalFontNames holds (InternalFonts.h).
extern std::function<AnsiString(int slot)> InternalFontName;

class ObjectProperties {
public:
    // The setters mark this label modified. Records of no label (the script
    // reader's own) mark nothing.
    void SetOwner(TObjectOwner* owner) { Owner = owner; }
    TObjectOwner* GetOwner() const { return Owner; }

    // Below -5 becomes -5.
    void SetX(float value);
    void SetY(float value);
    // At most 500; then at least 1, except the width of a vertical line and
    // the height of a horizontal one, which are its thickness.
    void SetWidth(float value);
    void SetHeight(float value);
    // 0.1 to 500; a line takes it as its thickness.
    void SetLineWidth(float value);
    // 0 horizontal or 1 vertical; anything else is 0.
    void SetOrientation(int32_t value);
    // Kept as the remainder of division by 360; a negative value keeps its sign.
    void SetAngle(int32_t value);
    // -1..10; anything else is -1.
    void SetType(int32_t value);
    // At least 1.
    void SetBarWidth(int32_t value);
    // 3..99.
    void SetSize(int32_t value);
    // 0..2; another value keeps the old one (the record is still marked).
    void SetAlignment(uint16_t value);
    void SetText(const AnsiString& value) { Store(Text, value); }
    void SetUnicodeText(const WideString& value) { Store(UnicodeText, value); }
    // "INTERNAL" and a digit is completed with ESC and that font's display name.
    void SetFont(const AnsiString& value);
    void SetInverse(uint8_t value) { Store(Inverse, value); }
    void SetReadable(uint8_t value) { Store(Readable, value); }
    void SetTextPosition(uint8_t value) { Store(TextPosition, value); }
    void SetBarType(uint16_t value) { Store(BarType, value); }
    void SetFontStyle(TObjectFontStyle value) { Store(FontStyle, value); }
    // Stored without marking anything.
    void SetTextFieldType(uint16_t value) { TextFieldType = value; }

    float GetX() const { return X; }
    float GetY() const { return Y; }
    float GetWidth() const { return Width; }
    float GetHeight() const { return Height; }
    float GetLineWidth() const { return LineWidth; }
    int32_t GetOrientation() const { return Orientation; }
    int32_t GetAngle() const { return Angle; }
    int32_t GetType() const { return Type; }
    int32_t GetBarWidth() const { return BarWidth; }
    int32_t GetSize() const { return Size; }
    const AnsiString& GetText() const { return Text; }
    const WideString& GetUnicodeText() const { return UnicodeText; }
    const AnsiString& GetFont() const { return Font; }
    uint8_t GetInverse() const { return Inverse; }
    uint8_t GetReadable() const { return Readable; }
    uint8_t GetTextPosition() const { return TextPosition; }
    uint16_t GetBarType() const { return BarType; }
    uint16_t GetAlignment() const { return Alignment; }
    TObjectFontStyle GetFontStyle() const { return FontStyle; }
    uint16_t GetTextFieldType() const { return TextFieldType; }
    // The size as laid on the label: width and height swap at 90 and 270 degrees.
    float GetRotatedWidth() const;
    float GetRotatedHeight() const;

    // Empties the record through the setters, in a fixed order, then clears
    // Locked and Selected and frees the pictures (the stored one too). TextPosition, FontStyle,
    // TextFieldType and Group keep their values. As every setter marks the
    // owning label, a reset does so whatever `markModified` says.
    void ResetObject(bool markModified);

    // The fields, in their order. Write them through the setters; the label
    // window copies them directly when it makes a record live.
    float X = 0, Y = 0, Width = 0, Height = 0, LineWidth = 0;
    int32_t Orientation = 0, Angle = 0, Type = 0, BarWidth = 0, Size = 0;
    AnsiString Text;
    WideString UnicodeText;
    AnsiString Font;
    uint8_t Inverse = 0, Readable = 0, TextPosition = 0;
    uint16_t BarType = 0, Alignment = 0;
    TObjectFontStyle FontStyle = 0;
    uint16_t TextFieldType = 0;
    int32_t Group = 0;
    uint8_t Locked = 0, Selected = 0;
    // Set by every change; cleared when the object's image is drawn again.
    uint8_t Modified = 0;
    // The object's on-screen picture and, for graphics and barcodes, the
    // source picture; the label window creates them as its components and
    // the record frees them on reset. Copies of a record share them.
    TImage* Image = nullptr;
    TImage* SourceImage = nullptr;
    // A text field's or barcode's picture as its label file held it
    // (StoredPicture.h); none for an object made or pasted here. Copies
    // share it; a reset lets it go.
    std::shared_ptr<const TStoredPicture> StoredPicture;

private:
    void Changed();
    template <typename T> void Store(T& field, const T& value)
    {
        field = value;
        Changed();
    }

    TObjectOwner* Owner = nullptr;
};
