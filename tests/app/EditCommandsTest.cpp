// The editing and arrangement commands on a label window, over a table of
// selections: none, one object, several, and several with locked ones.
#include "tests/app/AppTestSupport.h"

#include "app/ArrangeCommands.h"
#include "app/EditCommands.h"
#include "localisation/MessageTexts.h"

#include <gtest/gtest.h>

namespace {

using apptest::AddRectangle;
using apptest::MainWindowTest;
using apptest::Select;
using apptest::UsedSlots;

// One row of the selection table; its fields are handed to Select in this order, with current as a
// slot number or -1 for no current object, and name tagging each failed expectation.
struct Selection {
    const char* name;
    int current;
    std::vector<int> selected;
    std::vector<int> locked;
};

// Four rectangles in slots 0..3 at x = 10, 30, 50, 70 mm, y = 10 mm.
const Selection Selections[] = {
    {"none", -1, {}, {}},
    {"one", 1, {}, {}},
    {"several", 0, {1, 3}, {}},
    {"several with locked ones", 0, {1, 3}, {0, 3}},
    {"only a multiple selection", -1, {1, 2}, {}},
};

class CommandTest : public MainWindowTest {
protected:
    // Builds a new label with four rectangles at x = 10, 30, 50 and 70, then applies the row's
    // selection; the caller clears LabelModified and deletes the label.
    TFormLabel* FourRectangles(const Selection& selection)
    {
        TFormLabel* label = NewLabel();
        for (int i = 0; i < 4; ++i)
            AddRectangle(label, 10.0f + 20.0f * float(i), 10.0f);
        Select(label, selection.current, selection.selected, selection.locked);
        return label;
    }
};

TEST_F(CommandTest, DeleteTakesTheUnlockedSelectionOnlyWithACurrentObject)
{
    // Expected used slots per row: with no current object nothing goes; "one" loses slot 1;
    // "several" loses 0, 1 and 3, leaving 2; with 0 and 3 locked only slot 1 goes, although the
    // current slot 0 is one of the locked.
    const std::vector<int> remaining[] = {{0, 1, 2, 3}, {0, 2, 3}, {2}, {0, 2, 3}, {0, 1, 2, 3}};
    for (size_t c = 0; c < std::size(Selections); ++c) {
        TFormLabel* label = FourRectangles(Selections[c]);
        DeleteObjects(label);
        EXPECT_EQ(UsedSlots(label), remaining[c]) << Selections[c].name;
        EXPECT_EQ(label->ObjectCount, int(remaining[c].size())) << Selections[c].name;
        label->LabelModified = 0;
        delete label;
    }
}

TEST_F(CommandTest, LockAndUnlockTheCurrentObjectWithTheSelection)
{
    // Expected locked slots per row: the current object and the selection, so {0, 1, 3} for both
    // "several" rows, and none at all without a current object.
    const std::vector<int> locked[] = {{}, {1}, {0, 1, 3}, {0, 1, 3}, {}};
    for (size_t c = 0; c < std::size(Selections); ++c) {
        TFormLabel* label = FourRectangles(Selections[c]);
        // Clears the locks Select set, so the row with locked objects starts from none locked like
        // the rest.
        for (ObjectProperties& object : label->Objects)
            object.Locked = 0;
        LockObjects(label, true);
        std::vector<int> found;
        for (int slot : UsedSlots(label))
            if (label->Objects[size_t(slot)].Locked)
                found.push_back(slot);
        EXPECT_EQ(found, locked[c]) << Selections[c].name;
        LockObjects(label, false);
        for (int slot : locked[c])
            EXPECT_EQ(label->Objects[size_t(slot)].Locked, 0) << Selections[c].name;
        // Locks every used slot whatever the selection, even in rows without a current object.
        LockAllObjects(label, true);
        for (int slot : UsedSlots(label))
            EXPECT_EQ(label->Objects[size_t(slot)].Locked, 1);
        label->LabelModified = 0;
        delete label;
    }
}

TEST_F(CommandTest, GroupNumbersAreTheCurrentObjectsSlot)
{
    TFormLabel* label = NewLabel();
    for (int i = 0; i < 14; ++i)
        AddRectangle(label, float(i), 0);
    // With 14 rectangles, the current slot 12 is a group number that no selected slot shares.
    Select(label, 12, {2, 5}, {});
    GroupObjects(label);
    for (int slot : {2, 5, 12})
        EXPECT_EQ(label->Objects[size_t(slot)].Group, 12);
    // A later group of an overlapping selection takes the shared members over.
    Select(label, 3, {5, 7}, {});
    GroupObjects(label);
    EXPECT_EQ(label->Objects[5].Group, 3);
    EXPECT_EQ(label->Objects[7].Group, 3);
    EXPECT_EQ(label->Objects[2].Group, 12);
    UngroupObjects(label);
    EXPECT_EQ(label->Objects[5].Group, -1);
    // Ungrouping sets the selected slot 5 to -1, but the current slot 3 keeps its group number 3.
    EXPECT_EQ(label->Objects[3].Group, 3);
    // Without a current object nothing is grouped.
    Select(label, -1, {0, 1}, {});
    GroupObjects(label);
    // A new rectangle's group is -1, and it stays -1 here.
    EXPECT_EQ(label->Objects[0].Group, -1);
    label->LabelModified = 0;
}

TEST_F(CommandTest, SelectAllMakesTheFirstCurrentAndTheRestSelected)
{
    TFormLabel* label = FourRectangles(Selections[0]);
    // With slot 0 gone, the first used slot is 1, so it must become the current object.
    label->DeleteObject(0);
    SelectAllObjects(label);
    EXPECT_EQ(label->CurrentImage, label->Objects[1].Image);
    // The current object is not also flagged as selected.
    EXPECT_EQ(label->Objects[1].Selected, 0);
    EXPECT_EQ(label->Objects[2].Selected, 1);
    EXPECT_EQ(label->Objects[3].Selected, 1);
    label->LabelModified = 0;
}

TEST_F(CommandTest, AlignLeftMovesTheUnlockedSelectionAndGroupsAsBlocks)
{
    // Expected x per row: the current object's left edge of 10 is the reference; in the row with
    // locks, slot 3 stays at 70 while the locked current slot 0 still serves as the reference.
    const std::vector<float> xs[] = {
        {10, 30, 50, 70}, {10, 30, 50, 70}, {10, 10, 50, 10}, {10, 10, 50, 70}, {10, 30, 50, 70}};
    for (size_t c = 0; c < std::size(Selections); ++c) {
        TFormLabel* label = FourRectangles(Selections[c]);
        AlignObjects(label, TAlignEdge::Left);
        for (int slot = 0; slot < 4; ++slot)
            EXPECT_FLOAT_EQ(label->Objects[size_t(slot)].GetX(), xs[c][size_t(slot)])
                << Selections[c].name << " slot " << slot;
        label->LabelModified = 0;
        delete label;
    }
    // A group of two at 30 and 40 moves as one block to the reference's 10.
    TFormLabel* label = NewLabel();
    AddRectangle(label, 10, 0);
    AddRectangle(label, 30, 10);
    AddRectangle(label, 40, 20);
    Select(label, 0, {1, 2}, {});
    label->Objects[1].Group = label->Objects[2].Group = 1;
    AlignObjects(label, TAlignEdge::Left);
    EXPECT_FLOAT_EQ(label->Objects[1].GetX(), 10);
    // The group's left edge 30 goes to 10, a shift of -20 for both members, so 40 becomes 20.
    EXPECT_FLOAT_EQ(label->Objects[2].GetX(), 20);
    // Bottoms 20 and 35 against a reference bottom of 50: down by 15.
    label->Objects[0].SetY(40);
    label->Objects[0].SetHeight(10);
    label->Objects[1].SetY(15);
    label->Objects[2].SetY(30);
    AlignObjects(label, TAlignEdge::Bottom);
    EXPECT_FLOAT_EQ(label->Objects[1].GetY(), 30);
    EXPECT_FLOAT_EQ(label->Objects[2].GetY(), 45);
    label->LabelModified = 0;
}

TEST_F(CommandTest, SpaceEquallyNeedsThreeAndLeavesEqualGaps)
{
    TFormLabel* label = NewLabel();
    AddRectangle(label, 0, 0, 10, 10);
    AddRectangle(label, 0, 12, 10, 10);
    Select(label, 0, {1}, {});
    // With only the current object and one selected, nothing moves and the gap from 10 to 12
    // stays.
    SpaceEqually(label, true);
    EXPECT_FLOAT_EQ(label->Objects[1].GetY(), 12);
    AddRectangle(label, 0, 40, 10, 10);
    Select(label, 0, {1, 2}, {});
    // The objects span 0 to 50 with 30 of height, leaving 20 spread as two gaps of 10, so the
    // middle one starts at 10 + 10 = 20.
    SpaceEqually(label, true);
    EXPECT_FLOAT_EQ(label->Objects[0].GetY(), 0);
    EXPECT_FLOAT_EQ(label->Objects[1].GetY(), 20);
    EXPECT_FLOAT_EQ(label->Objects[2].GetY(), 40);
    label->LabelModified = 0;
}

TEST_F(CommandTest, QuarterTurnsAboutTheSelectionCentre)
{
    TFormLabel* label = NewLabel();
    AddRectangle(label, 0, 0, 20, 10);
    Select(label, 0, {}, {});
    RotateObjects(label, 1);
    const ObjectProperties& object = label->Objects[0];
    // The 20 by 10 box centred at (10, 5) turns into a 10 by 20 box about the same centre: x = 10
    // - 5 = 5 and y = 5 - 10 = -5.
    EXPECT_FLOAT_EQ(object.GetX(), 5);
    EXPECT_FLOAT_EQ(object.GetY(), -5);
    EXPECT_FLOAT_EQ(object.GetRotatedWidth(), 10);
    EXPECT_FLOAT_EQ(object.GetRotatedHeight(), 20);
    // A locked object never turns, but counts in the selection's box.
    AddRectangle(label, 40, 0, 10, 10);
    Select(label, 0, {1}, {1});
    RotateObjects(label, 2);
    EXPECT_FLOAT_EQ(label->Objects[1].GetX(), 40);
    // The selection box runs from x 5 to 50, centred at 27.5; a half turn maps object 0's span of
    // 5 to 15 onto 40 to 50.
    EXPECT_FLOAT_EQ(label->Objects[0].GetX(), 40);
    label->LabelModified = 0;
}

TEST_F(CommandTest, MovementToTheLabelKeepsTheArrangement)
{
    TFormLabel* label = NewLabel();
    label->LabelWidth = 600;
    AddRectangle(label, 10, 10, 10, 5);
    AddRectangle(label, 25, 20, 10, 5);
    Select(label, 0, {1}, {});
    MoveToLabel(label, TLabelMove::Right);
    // The rightmost edge 35 moves to the label's right edge at 60, a shift of 25, so slot 0 ends
    // at x 35 and the gap of 15 is kept.
    EXPECT_FLOAT_EQ(label->Objects[1].GetX() + 10, 60);
    EXPECT_FLOAT_EQ(label->Objects[1].GetX() - label->Objects[0].GetX(), 15);
    MoveToLabel(label, TLabelMove::Top);
    // The top edges 10 and 20 shift up by 10 to 0 and 10.
    EXPECT_FLOAT_EQ(label->Objects[0].GetY(), 0);
    EXPECT_FLOAT_EQ(label->Objects[1].GetY(), 10);
    label->LabelModified = 0;
}

TEST_F(CommandTest, ZoomStopsAtItsLimitsAndMenusMapTheirTags)
{
    TFormLabel* label = NewLabel();
    label->Zoom = 18;
    // At a limit (18 up, 2 down), ZoomLabel returns false and leaves Zoom as it was; otherwise it
    // steps by one.
    EXPECT_FALSE(ZoomLabel(label, 1));
    EXPECT_EQ(label->Zoom, 18);
    label->Zoom = 2;
    EXPECT_FALSE(ZoomLabel(label, -1));
    EXPECT_TRUE(ZoomLabel(label, 1));
    EXPECT_EQ(label->Zoom, 3);
    // Tags outside the menu's range map to 0 for both the line width and the printhead width.
    EXPECT_EQ(LineWidthOfTag(1), 0.125f);
    EXPECT_EQ(LineWidthOfTag(10), 4.0f);
    EXPECT_EQ(LineWidthOfTag(11), 0.0f);
    EXPECT_EQ(PrintheadWidthOfTag(4), 2133);
    EXPECT_EQ(PrintheadWidthOfTag(0), 0);
}

TEST_F(CommandTest, PastedObjectsLandUnderTheMouseAndNeverBeforeTheMargin)
{
    TFormLabel* label = NewLabel();
    AddRectangle(label, 30, 30);
    AddRectangle(label, 40, 35);
    Select(label, -1, {0, 1}, {});
    // 10 mm into the label at zoom 6.
    PlacePastedObjects(label, label->LabelAreaLeft() + 15 * label->Zoom,
                       label->LabelAreaTop() + 15 * label->Zoom);
    // The selection's top-left corner (30, 30) goes to (10, 10) and the offsets of 10 and 5 are
    // kept; the first pasted object becomes current.
    EXPECT_FLOAT_EQ(label->Objects[0].GetX(), 10);
    EXPECT_FLOAT_EQ(label->Objects[1].GetX(), 20);
    EXPECT_FLOAT_EQ(label->Objects[1].GetY(), 15);
    EXPECT_EQ(label->CurrentImage, label->Objects[0].Image);
    Select(label, -1, {0, 1}, {});
    PlacePastedObjects(label, 0, 0);
    // A point before the label area puts the objects no further than -5 in both x and y.
    EXPECT_FLOAT_EQ(label->Objects[0].GetX(), -5);
    EXPECT_FLOAT_EQ(label->Objects[0].GetY(), -5);
    label->LabelModified = 0;
}

TEST(ObjectInfo, ReadOutsAndTheirPanelsByType)
{
    const TObjectInfoTexts circle = ObjectInfoTexts(otCircle, 0, 0, 0.5f, 2, 1, 10, 20);
    EXPECT_EQ(circle.Type, u"Circle");
    EXPECT_EQ(circle.XRadius, "10.00");
    EXPECT_EQ(circle.YRadius, "5.00");
    // Radii are shown with two decimals, and a circle shows a line width and radii but no rotation
    // or font size; a text is the other way round.
    EXPECT_TRUE(circle.ShowLineWidth && circle.ShowRadii);
    EXPECT_FALSE(circle.ShowRotation || circle.ShowFontSize);
    const TObjectInfoTexts text = ObjectInfoTexts(otText, 90, 12, 0.5f, 2.5f, 1.25f, 10, 20);
    EXPECT_EQ(text.Type, u"Text");
    EXPECT_EQ(text.Rotation, "90");
    EXPECT_EQ(text.X, "1.25");
    EXPECT_TRUE(text.ShowRotation && text.ShowFontSize);
    EXPECT_FALSE(text.ShowLineWidth || text.ShowRadii);
    EXPECT_EQ(ObjectInfoTexts(otBarcode, 0, 0, 0, 0, 0, 0, 0).Type, u"Barcode");
    EXPECT_TRUE(ObjectInfoTexts(otNone, 0, 0, 0, 0, 0, 0, 0).Type.empty());
    // otNone gives no type name, and otUnused does not count as a type change.
    EXPECT_FALSE(ObjectInfoTexts(otUnused, 0, 0, 0, 0, 0, 0, 0).TypeChanged);
}

} // namespace
