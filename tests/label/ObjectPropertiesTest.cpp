/*
 * Tests the label object record on its own, with no window: how each setter clamps its value by
 * the record's type and orientation, how quarter-turn angles swap the rotated size, which setters
 * mark the owning label and the record's Modified flag, how internal font names are completed, and
 * what ResetObject empties or keeps. CountingLabel stands in as owner and only counts marks, so a
 * test can see whether a setter reached it. Record gives each case a freshly reset record whose
 * type and orientation are set before the value under test, because the clamps read them.
 */
#include "label/ObjectProperties.h"
#include "label/InternalFonts.h"
#include "platform/gui/stdctrls/Image.h"
#include "tests/platform/gui/GraphicsTestApp.h"

#include <gtest/gtest.h>

#include <QObject>

#include <functional>
#include <string>

namespace {

// An owner that does nothing but count SetLabelModified calls; a record that was never given this
// owner must leave its count at zero.
struct CountingLabel : TObjectOwner {
    void SetLabelModified() override { ++Marks; }
    int Marks = 0;
};

// Reset first, so every field starts from the reset values rather than the all-zero ones of a new
// record; type and orientation come next because width and height clamps depend on them, e.g.
// SetWidth(0.3) stays 0.3 on a vertical line but becomes 1 on a rectangle.
ObjectProperties Record(int32_t type, int32_t orientation = 0)
{
    ObjectProperties r;
    r.ResetObject(false);
    r.SetType(type);
    r.SetOrientation(orientation);
    return r;
}

TEST(ObjectProperties, SettersClampTheirValues)
{
    // Each case pairs a setter with the getter that shows its effect, which need not be the same
    // field: SetLineWidth on a horizontal line is read back through GetHeight.
    struct Case {
        std::string name;
        int32_t type, orientation;
        std::function<void(ObjectProperties&)> set;
        std::function<double(const ObjectProperties&)> get;
        double expected;
    } cases[] = {
        {"x below -5", otRectangle, 0, [](auto& r) { r.SetX(-50); }, [](auto& r) { return r.GetX(); }, -5},
        {"x has no upper bound", otRectangle, 0, [](auto& r) { r.SetX(5000); },
         [](auto& r) { return r.GetX(); }, 5000},
        {"y below -5", otRectangle, 0, [](auto& r) { r.SetY(-5.5f); }, [](auto& r) { return r.GetY(); }, -5},
        {"thin vertical line keeps its width", otLine, 1, [](auto& r) { r.SetWidth(0.3f); },
         [](auto& r) { return r.GetWidth(); }, 0.3f},
        {"thin rectangle width becomes 1", otRectangle, 0, [](auto& r) { r.SetWidth(0.3f); },
         [](auto& r) { return r.GetWidth(); }, 1},
        {"thin horizontal line width becomes 1", otLine, 0, [](auto& r) { r.SetWidth(0.3f); },
         [](auto& r) { return r.GetWidth(); }, 1},
        {"width above 500", otLine, 1, [](auto& r) { r.SetWidth(800); }, [](auto& r) { return r.GetWidth(); },
         500},
        {"thin horizontal line keeps its height", otLine, 0, [](auto& r) { r.SetHeight(0.2f); },
         [](auto& r) { return r.GetHeight(); }, 0.2f},
        {"thin text height becomes 1", otText, 0, [](auto& r) { r.SetHeight(0.2f); },
         [](auto& r) { return r.GetHeight(); }, 1},
        {"height above 500", otText, 0, [](auto& r) { r.SetHeight(501); },
         [](auto& r) { return r.GetHeight(); }, 500},
        {"line width below 0.1", otRectangle, 0, [](auto& r) { r.SetLineWidth(0.05f); },
         [](auto& r) { return r.GetLineWidth(); }, 0.1f},
        {"line width above 500", otRectangle, 0, [](auto& r) { r.SetLineWidth(600); },
         [](auto& r) { return r.GetLineWidth(); }, 500},
        {"horizontal line's thickness is its height", otLine, 0, [](auto& r) { r.SetLineWidth(0.05f); },
         [](auto& r) { return r.GetHeight(); }, 0.1f},
        {"vertical line's thickness is its width", otLine, 1, [](auto& r) { r.SetLineWidth(0.4f); },
         [](auto& r) { return r.GetWidth(); }, 0.4f},
        {"orientation 2 becomes 0", otLine, 1, [](auto& r) { r.SetOrientation(2); },
         [](auto& r) { return r.GetOrientation(); }, 0},
        {"orientation 1 kept", otLine, 0, [](auto& r) { r.SetOrientation(1); },
         [](auto& r) { return r.GetOrientation(); }, 1},
        {"angle 450 is 90", otText, 0, [](auto& r) { r.SetAngle(450); }, [](auto& r) { return r.GetAngle(); },
         90},
        {"angle -90 keeps its sign", otText, 0, [](auto& r) { r.SetAngle(-90); },
         [](auto& r) { return r.GetAngle(); }, -90},
        {"type 6 kept", otNone, 0, [](auto& r) { r.SetType(6); }, [](auto& r) { return r.GetType(); }, 6},
        {"type 11 is empty", otText, 0, [](auto& r) { r.SetType(11); }, [](auto& r) { return r.GetType(); },
         -1},
        {"type -2 is empty", otText, 0, [](auto& r) { r.SetType(-2); }, [](auto& r) { return r.GetType(); },
         -1},
        {"bar width 0 is 1", otBarcode, 0, [](auto& r) { r.SetBarWidth(0); },
         [](auto& r) { return r.GetBarWidth(); }, 1},
        {"size 2 is 3", otText, 0, [](auto& r) { r.SetSize(2); }, [](auto& r) { return r.GetSize(); }, 3},
        {"size 99 kept", otText, 0, [](auto& r) { r.SetSize(99); }, [](auto& r) { return r.GetSize(); }, 99},
        {"size 150 is 99", otText, 0, [](auto& r) { r.SetSize(150); }, [](auto& r) { return r.GetSize(); },
         99},
        {"alignment 2 kept", otBarcode, 0, [](auto& r) { r.SetAlignment(2); },
         [](auto& r) { return r.GetAlignment(); }, 2},
        {"alignment 5 ignored", otBarcode, 0, [](auto& r) { r.SetAlignment(5); },
         [](auto& r) { return r.GetAlignment(); }, 1},
    };
    for (const Case& c : cases) {
        // A new record per case, so no clamp or mark from an earlier case carries over.
        ObjectProperties r = Record(c.type, c.orientation);
        c.set(r);
        // Both sides go through float: an expected 0.3f widened to double would not equal a
        // getter's double of a different rounding, while the float round trip is exact.
        EXPECT_FLOAT_EQ(float(c.get(r)), float(c.expected)) << c.name;
    }
}

TEST(ObjectProperties, RotatedSizeSwapsOnlyAtQuarterTurns)
{
    // Width 30 plus height 10 is 40, so the rotated height must always be 40 minus the rotated
    // width. The -90 case stays 30 wide because the angle keeps its sign and is not taken as a
    // quarter turn, while 450 is stored as 90 and swaps.
    ObjectProperties r = Record(otText);
    r.SetWidth(30);
    r.SetHeight(10);
    for (auto [angle, width] : {std::pair{0, 30}, std::pair{90, 10}, std::pair{180, 30}, std::pair{270, 10},
                                std::pair{-90, 30}, std::pair{450, 10}}) {
        r.SetAngle(angle);
        EXPECT_EQ(r.GetRotatedWidth(), float(width)) << angle;
        EXPECT_EQ(r.GetRotatedHeight(), float(40 - width)) << angle;
    }
}

TEST(ObjectProperties, SettersMarkTheOwningLabelOnly)
{
    CountingLabel owning, other;
    ObjectProperties r = Record(otText);
    r.SetOwner(&owning);
    r.Modified = 0;
    // An alignment of 5 leaves the field at 1, yet the label is still marked once and Modified
    // goes to 1.
    r.SetAlignment(5); // ignored, but still a change request
    EXPECT_EQ(owning.Marks, 1);
    EXPECT_EQ(r.Modified, 1);
    r.SetText("abc");
    r.SetFontStyle(ofsBold);
    EXPECT_EQ(owning.Marks, 3);
    EXPECT_EQ(other.Marks, 0);

    r.Modified = 0;
    // The text field type is set without marking: the label's count stays 3 and Modified stays 0.
    r.SetTextFieldType(tfCounter);
    EXPECT_EQ(owning.Marks, 3);
    EXPECT_EQ(r.Modified, 0);
    EXPECT_EQ(r.GetTextFieldType(), tfCounter);
}

TEST(ObjectProperties, RecordWithoutLabelMarksOnlyItself)
{
    // With no owner there is no label to mark; the setter still sets the record's own Modified
    // flag.
    ObjectProperties r;
    r.SetX(3);
    EXPECT_EQ(r.Modified, 1);
}

TEST(ObjectProperties, InternalFontIsCompletedWithItsDisplayName)
{
    // InternalFontName is a global hook; the test replaces it and restores InternalFontSlotName at
    // the end so later tests get the real names.
    InternalFontName = [](int slot) { return "Screen font " + std::to_string(slot); };
    struct Case {
        std::string stored, expected;
    } cases[] = {
        {"INTERNAL3", "INTERNAL3\x1BScreen font 3"},
        {"INTERNAL0", "INTERNAL0\x1BScreen font 0"},
        {"INTERNAL5\x1BOld title", "INTERNAL5\x1BOld title"}, // already complete
        {"INTERNAL", "INTERNAL"},
        {"INTERNALX", "INTERNALX"},
        {"Arial", "Arial"},
        {"", ""},
    };
    for (const Case& c : cases) {
        ObjectProperties r = Record(otText);
        r.SetFont(c.stored);
        EXPECT_EQ(r.GetFont(), c.expected) << c.stored;
    }
    // With no hook the escape is still appended, followed by no name.
    InternalFontName = nullptr;
    ObjectProperties r = Record(otText);
    r.SetFont("INTERNAL2");
    EXPECT_EQ(r.GetFont(), "INTERNAL2\x1B");
    InternalFontName = InternalFontSlotName;
}

TEST(ObjectProperties, ResetEmptiesInOrderAndKeepsTheUnresetFields)
{
    CountingLabel label;
    ObjectProperties r;
    r.SetOwner(&label);
    r.SetType(otLine);
    r.SetOrientation(0);
    r.SetX(10);
    r.SetWidth(40);
    // On a horizontal line the line width is the height, so the height is now 2.
    r.SetLineWidth(2); // a horizontal line: height 2
    r.SetAngle(90);
    r.SetText("x");
    r.SetUnicodeText(u"y");
    r.SetFont("Arial");
    r.SetInverse(1);
    r.SetReadable(1);
    r.SetBarType(13);
    r.SetBarWidth(4);
    r.SetSize(20);
    r.SetAlignment(2);
    r.SetTextPosition(1);
    r.SetFontStyle(ofsItalic);
    r.SetTextFieldType(tfDateTime);
    r.Group = 4;
    r.Locked = 1;
    r.Selected = 1;
    // The application must exist before TImage objects are created.
    graphicstest::EnsureApplication();
    auto* image = new TImage(nullptr);
    auto* source = new TImage(nullptr);
    r.Image = image;
    r.SourceImage = source;
    int freed = 0;
    // The destroyed signals count deletions, so freed reaching 2 proves that ResetObject deletes
    // both pictures rather than only clearing the pointers.
    QObject::connect(image, &QObject::destroyed, [&] { ++freed; });
    QObject::connect(source, &QObject::destroyed, [&] { ++freed; });
    // Marks taken so far by the setters above; the reset must add at least one more.
    const int marksBefore = label.Marks;

    r.ResetObject(false);

    EXPECT_EQ(r.GetType(), otNone);
    EXPECT_EQ(r.GetX(), 0);
    EXPECT_EQ(r.GetY(), 0);
    EXPECT_EQ(r.GetWidth(), 1.0f);
    // The type is emptied first: the line width of the reset no longer sets
    // the height of a horizontal line.
    EXPECT_EQ(r.GetHeight(), 1.0f);
    EXPECT_FLOAT_EQ(r.GetLineWidth(), 0.1f);
    EXPECT_EQ(r.GetOrientation(), 0);
    EXPECT_EQ(r.GetAngle(), 0);
    EXPECT_EQ(r.GetBarWidth(), 1);
    EXPECT_EQ(r.GetSize(), 3);
    EXPECT_EQ(r.GetText(), "");
    EXPECT_EQ(r.GetUnicodeText(), u"");
    EXPECT_EQ(r.GetFont(), "");
    EXPECT_EQ(r.GetInverse(), 0);
    EXPECT_EQ(r.GetReadable(), 0);
    EXPECT_EQ(r.GetBarType(), 0);
    EXPECT_EQ(r.GetAlignment(), 1);
    EXPECT_EQ(r.Locked, 0);
    EXPECT_EQ(r.Selected, 0);
    EXPECT_EQ(r.Image, nullptr);
    EXPECT_EQ(r.SourceImage, nullptr);
    EXPECT_EQ(freed, 2);
    // Not reset.
    EXPECT_EQ(r.GetTextPosition(), 1);
    EXPECT_EQ(r.GetFontStyle(), ofsItalic);
    EXPECT_EQ(r.GetTextFieldType(), tfDateTime);
    EXPECT_EQ(r.Group, 4);
    // A reset marks the label, whatever its flag says.
    EXPECT_GT(label.Marks, marksBefore);
}

TEST(ObjectProperties, ANewRecordIsAllZero)
{
    // A default-constructed record is not a reset one: width here is 0 where ResetObject gives 1.
    const ObjectProperties r;
    EXPECT_EQ(r.GetType(), 0);
    EXPECT_EQ(r.GetWidth(), 0);
    EXPECT_EQ(r.Image, nullptr);
    EXPECT_EQ(r.Modified, 0);
}

} // namespace
