/*
 * Keeps one label object's values within bounds: each setter here clamps or filters its argument,
 * stores it and calls Changed, which flags the record and tells the owning label, if any.
 * SetLineWidth feeds a line's thickness into its height or width, so both hold the same number.
 * SetFont completes an internal font name through InternalFontName. ResetObject drives the setters
 * back to empty values and frees the pictures, which leaves a free slot.
 */
#include "label/ObjectProperties.h"

#include "label/InternalFonts.h"
#include "label/LabelFormat.h"
#include "platform/gui/stdctrls/Image.h"

#include <cctype>

// Replaceable; SetFont tests it before calling, so an empty function leaves a completed font
// ending in ESC with no name after it.
std::function<AnsiString(int slot)> InternalFontName = InternalFontSlotName;

namespace {

constexpr float MinPosition = -5.0f;
// Caps width, height and line width alike; MinExtent is the floor for every extent except a line's
// thickness.
constexpr float MaxExtent = 500.0f;
constexpr float MinExtent = 1.0f;
constexpr float MinLineWidth = 0.1f;

} // namespace

void ObjectProperties::Changed()
{
    Modified = 1;
    if (Owner)
        Owner->SetLabelModified();
}

void ObjectProperties::SetX(float value)
{
    X = value < MinPosition ? MinPosition : value;
    Changed();
}

void ObjectProperties::SetY(float value)
{
    Y = value < MinPosition ? MinPosition : value;
    Changed();
}

void ObjectProperties::SetWidth(float value)
{
    if (value > MaxExtent)
        value = MaxExtent;
    // A vertical line's width is its thickness: 0.3 stays 0.3 there, while a rectangle's 0.3
    // becomes 1.
    const bool isThickness = Type == otLine && Orientation == 1;
    if (value < MinExtent && !isThickness)
        value = MinExtent;
    Width = value;
    Changed();
}

void ObjectProperties::SetHeight(float value)
{
    if (value > MaxExtent)
        value = MaxExtent;
    const bool isThickness = Type == otLine && Orientation == 0;
    if (value < MinExtent && !isThickness)
        value = MinExtent;
    Height = value;
    Changed();
}

void ObjectProperties::SetLineWidth(float value)
{
    if (value > MaxExtent)
        value = MaxExtent;
    if (value < MinLineWidth)
        value = MinLineWidth;
    LineWidth = value;
    Changed();
    // A horizontal line of LineWidth 0.5 gets height 0.5 through SetHeight, which spares the
    // thickness from the floor of 1; Changed runs twice.
    if (Type == otLine) {
        if (Orientation == 0)
            SetHeight(LineWidth);
        else
            SetWidth(LineWidth);
    }
}

void ObjectProperties::SetOrientation(int32_t value)
{
    Orientation = (value == 0 || value == 1) ? value : 0;
    Changed();
}

void ObjectProperties::SetAngle(int32_t value)
{
    // 450 becomes 90, and -90 stays -90, which GetRotatedWidth does not treat as a quarter turn.
    Angle = value % 360;
    Changed();
}

void ObjectProperties::SetType(int32_t value)
{
    Type = (value >= otNone && value <= otBarcode) ? value : otNone;
    Changed();
}

void ObjectProperties::SetBarWidth(int32_t value)
{
    BarWidth = value < 1 ? 1 : value;
    Changed();
}

void ObjectProperties::SetSize(int32_t value)
{
    // 150 gives 99, and 0 gives 3.
    Size = value >= 99 ? 99 : value < 3 ? 3 : value;
    Changed();
}

void ObjectProperties::SetAlignment(uint16_t value)
{
    if (value <= 2)
        Alignment = value;
    Changed();
}

void ObjectProperties::SetFont(const AnsiString& value)
{
    Font = value;
    const size_t prefix = LabelFormat::InternalFontPrefix.size();
    // Only the prefix plus exactly one digit qualifies: INTERNAL3 becomes INTERNAL3, then ESC and
    // slot 3's name, while INTERNAL12 stays as given.
    if (value.size() == prefix + 1 && LabelFormat::IsInternalFont(value) &&
        std::isdigit(static_cast<unsigned char>(value[prefix]))) {
        Font += LabelFormat::Esc;
        if (InternalFontName)
            Font += InternalFontName(value[prefix] - '0');
    }
    Changed();
}

float ObjectProperties::GetRotatedWidth() const
{
    return (Angle == 90 || Angle == 270) ? Height : Width;
}

float ObjectProperties::GetRotatedHeight() const
{
    return (Angle == 90 || Angle == 270) ? Width : Height;
}

void ObjectProperties::ResetObject(bool /*markModified*/)
{
    // The type goes first, so that the sizes below are clamped as for an
    // empty slot, not as the line this record may have been.
    SetType(otNone);
    SetX(0);
    SetY(0);
    SetWidth(1.0f);
    SetHeight(1.0f);
    SetOrientation(0);
    SetAngle(0);
    SetBarWidth(1);
    SetSize(3);
    SetLineWidth(0.1f);
    SetText("");
    SetUnicodeText(u"");
    SetFont("");
    SetInverse(0);
    SetReadable(0);
    SetBarType(0);
    SetAlignment(1);
    Locked = 0;
    Selected = 0;
    delete Image;
    Image = nullptr;
    delete SourceImage;
    SourceImage = nullptr;
    StoredPicture.reset();
}
