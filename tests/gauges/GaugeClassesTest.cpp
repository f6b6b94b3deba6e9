// The gauges' sub-objects: change reports and update brackets, bevels,
// palettes, ranges, bitmap lists with their stream form, the integer list
// and the minimal collection.
#include "tests/platform/gui/GraphicsTestApp.h"

#include "gauges/GaugeBevel.h"
#include "gauges/GaugeBitmaps.h"
#include "gauges/GaugeClasses.h"
#include "gauges/GaugeLists.h"
#include "gauges/GaugePalette.h"
#include "gauges/GaugeSysUtils.h"
#include "platform/gui/graphics/Bitmap.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class GaugeClassesTest : public ::testing::Test {
protected:
    // graphicstest::EnsureApplication runs before every test, so the bitmaps and canvases below
    // are made with the application in place.
    void SetUp() override { graphicstest::EnsureApplication(); }
};

TEST_F(GaugeClassesTest, NestedUpdateBracketsReportOnceAndAnUnopenedEndReportsToo)
{
    TGaugePalette palette;
    int reports = 0;
    palette.OnChange = [&](TObject*) { ++reports; };
    palette.BeginUpdate();
    palette.BeginUpdate();
    palette.SetLow(clRed);
    palette.SetHigh(clBlue);
    palette.EndUpdate();
    EXPECT_EQ(reports, 0);
    palette.EndUpdate();
    EXPECT_EQ(reports, 1);
    // A third EndUpdate with no open bracket still reports, raising the count to 2.
    palette.EndUpdate();
    EXPECT_EQ(reports, 2);
    palette.SetLow(clRed);
    EXPECT_EQ(reports, 2) << "an equal value reports nothing";
}

TEST_F(GaugeClassesTest, AssignCopiesEveryPropertyWithOneReport)
{
    TGaugeBevel a, b;
    b.SetInnerStyle(TGaugeBevel::bsRaised);
    b.SetOuterSpace(3);
    b.SetBorderColor(clRed);
    int reports = 0;
    a.OnChange = [&](TObject*) { ++reports; };
    // Assign copies all three changed properties but reports only once.
    a.Assign(&b);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(a.GetInnerStyle(), TGaugeBevel::bsRaised);
    EXPECT_EQ(a.GetOuterSpace(), 3);
    EXPECT_EQ(a.GetBorderColor(), clRed);
    TGaugePalette palette;
    // A palette is not a bevel, so Assign refuses it with EConvertError.
    EXPECT_THROW(a.Assign(&palette), EConvertError);
}

TEST_F(GaugeClassesTest, ADefaultBevelTakesFourPixelsAndPaintsItsRings)
{
    TGaugeBevel bevel;
    TRect r(0, 0, 40, 40);
    // The default bevel takes 4 pixels on each side: (0, 0, 40, 40) becomes (4, 4, 36, 36). Paint
    // shrinks its rectangle the same way.
    bevel.GetVisibleArea(r);
    EXPECT_EQ(r, TRect(4, 4, 36, 36));
    TBitmap sheet;
    ClearBitmapCanvas(TRect(0, 0, 40, 40), &sheet, clWhite);
    TRect p(0, 0, 40, 40);
    bevel.Paint(sheet.Canvas, p);
    EXPECT_EQ(p, TRect(4, 4, 36, 36));
    TCanvas* c = sheet.Canvas;
    // Pixels 0 to 3 on the left edge hold the four rings: outline, highlight, shadow, face. The
    // middle stays as it was cleared.
    EXPECT_EQ(c->GetPixels(0, 20), clBlack) << "the outer outline";
    EXPECT_EQ(c->GetPixels(1, 20), TColor(GetSysColor(COLOR_BTNHIGHLIGHT))) << "raised outer edge";
    EXPECT_EQ(c->GetPixels(2, 20), TColor(GetSysColor(COLOR_BTNSHADOW))) << "lowered inner edge";
    EXPECT_EQ(c->GetPixels(3, 20), TColor(GetSysColor(COLOR_BTNFACE))) << "the inner space";
    EXPECT_EQ(c->GetPixels(20, 20), clWhite);
    bevel.SetVisible(false);
    TRect hidden(0, 0, 40, 40);
    bevel.GetVisibleArea(hidden);
    // A hidden bevel takes no room.
    EXPECT_EQ(hidden, TRect(0, 0, 40, 40));
}

TEST_F(GaugeClassesTest, APaletteRecoloursBothColoursAtOnce)
{
    TGaugePalette palette;
    EXPECT_EQ(palette.GetColors(0), clGreen);
    // Indexes 0 and −3 give the low colour, green; 5 gives the high colour, lime.
    EXPECT_EQ(palette.GetColors(-3), clGreen);
    EXPECT_EQ(palette.GetColors(5), clLime);
    TBitmap b;
    ClearBitmapCanvas(TRect(0, 0, 3, 1), &b, clGray);
    b.Canvas->SetPixels(1, 0, clSilver);
    b.Canvas->SetPixels(2, 0, clBlack);
    palette.SetLow(clSilver);
    palette.SetHigh(clRed);
    // Both replacements happen at once. Gray becomes silver and silver becomes red, yet the new
    // silver at x = 0 is not turned red in turn. Black is left alone.
    palette.ToBMP(&b, clGray, clSilver);
    EXPECT_EQ(b.Canvas->GetPixels(0, 0), clSilver);
    EXPECT_EQ(b.Canvas->GetPixels(1, 0), clRed);
    EXPECT_EQ(b.Canvas->GetPixels(2, 0), clBlack);
}

TEST_F(GaugeClassesTest, ARangeKeepsItsPositionInsideAndItsOrder)
{
    TGaugeMinMax range;
    range.SetPosition(50);
    range.SetMinValue(60);
    // Raising the minimum to 60 pulls the position 50 up to 60.
    EXPECT_EQ(range.GetPosition(), 60);
    range.SetMaxValue(40);
    // A maximum below the minimum is ignored rather than thrown; it stays 100.
    EXPECT_EQ(range.GetMaxValue(), 100);
    range.SetPosition(500);
    EXPECT_EQ(range.GetPosition(), 100);
    TGaugeRect rect;
    int reports = 0;
    rect.OnChange = [&](TObject*) { ++reports; };
    rect.SetBoundsRect(TRect(1, 2, 11, 22));
    // All four edges set at once make one report.
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(rect.GetBoundsRect(), TRect(1, 2, 11, 22));
}

TEST_F(GaugeClassesTest, BitmapListsRoundTripThroughTheirStreamFormAndAppendWhenLoading)
{
    TGaugeBitmaps saved, loaded;
    for (int i = 1; i <= 3; ++i) {
        TBitmap b;
        // The saved bitmaps are 1, 2 and 3 pixels square, in reds 50, 100 and 150.
        ClearBitmapCanvas(TRect(0, 0, i, i), &b, TColor(RGB(i * 50, 0, 0)));
        saved.Add(&b);
    }
    for (int i = 0; i < 2; ++i) {
        TBitmap b;
        ClearBitmapCanvas(TRect(0, 0, 7, 7), &b, clBlue);
        loaded.Add(&b);
    }
    TMemoryStream stream;
    saved.SaveToStream(&stream);
    stream.SetPosition(0);
    loaded.LoadFromStream(&stream);
    // Loading appends to the two blue 7 × 7 bitmaps already there. Index 4 is the third saved
    // bitmap: 3 wide, red 150.
    ASSERT_EQ(loaded.Count(), 5);
    EXPECT_EQ(loaded.GetBitmap(4)->GetWidth(), 3);
    EXPECT_EQ(loaded.GetBitmap(4)->Canvas->GetPixels(0, 0), TColor(RGB(150, 0, 0)));

    TMemoryStream bad;
    bad.WriteBuffer("XXXX\x01\0\0\0", 8);
    bad.SetPosition(0);
    // LoadFromStream rejects these bytes with EReadError and leaves the five bitmaps in place.
    EXPECT_THROW(loaded.LoadFromStream(&bad), EReadError);
    EXPECT_EQ(loaded.Count(), 5);

    // A count that lies: the bitmaps that are there stay, the rest fail cleanly.
    TMemoryStream lying;
    saved.SaveToStream(&lying);
    const int32_t huge = 1000000;
    // The four bytes at offset 4 are overwritten with 1000000.
    lying.SetPosition(4);
    lying.WriteBuffer(&huge, 4);
    lying.SetPosition(0);
    TGaugeBitmaps partial;
    EXPECT_ANY_THROW(partial.LoadFromStream(&lying));
    // Loading throws once the data runs out, and the three bitmaps read before that stay.
    EXPECT_EQ(partial.Count(), 3);
}

TEST_F(GaugeClassesTest, TheIntegerListGrowsInStepsAndRefusesBadIndexes)
{
    TGaugeIntList list;
    std::vector<int> capacities;
    for (int i = 0; i < 13; ++i) {
        list.Add(i);
        capacities.push_back(list.GetCapacity());
    }
    // Capacity grows from 0 to 4, to 8, to 12, then to 28 when the 13th item arrives.
    EXPECT_EQ(capacities[0], 4);
    EXPECT_EQ(capacities[4], 8);
    EXPECT_EQ(capacities[8], 12);
    EXPECT_EQ(capacities[12], 28);
    list.Delete(0);
    EXPECT_EQ(list.GetItem(0), 1);
    EXPECT_EQ(list.GetCount(), 12);
    // After the delete, 12 items remain, so index 12 is past the end. A capacity of 5 below the
    // count is refused, as are a negative count and a capacity above GaugeIntListMax.
    EXPECT_THROW(list.Delete(12), EListError);
    EXPECT_THROW(list.SetCapacity(5), EListError);
    EXPECT_THROW(list.SetCount(-1), EListError);
    EXPECT_THROW(list.SetCapacity(TGaugeIntList::GaugeIntListMax + 1), EListError);
    // Growing the count fills the new items with 0.
    list.SetCount(15);
    EXPECT_EQ(list.GetItem(14), 0);
    EXPECT_EQ(list.GetCount(), 15);
    list.Clear();
    // Clear releases the storage as well as the items.
    EXPECT_EQ(list.GetCapacity(), 0);
}

class TCountingCollection : public TGaugeCollection {
public:
    // Records the argument of every Update call, in order.
    std::vector<TGaugeCollectionItem*> Updates;

protected:
    void Update(TGaugeCollectionItem* Item) override { Updates.push_back(Item); }
};

// Makes the protected Changed callable from the test and keeps the base constructors.
class TProbeItem : public TGaugeCollectionItem {
public:
    using TGaugeCollectionItem::Changed;
    using TGaugeCollectionItem::TGaugeCollectionItem;
};

TEST_F(GaugeClassesTest, CollectionItemsJoinLeaveAndReportChanges)
{
    TCountingCollection c;
    auto* a = new TProbeItem(&c);
    auto* b = new TProbeItem(&c);
    EXPECT_EQ(c.Count(), 2);
    EXPECT_EQ(b->GetIndex(), 1);
    // Changed(false) reports the item itself; Changed(true) reports nullptr, meaning the whole
    // collection.
    b->Changed(false);
    a->Changed(true);
    EXPECT_EQ(c.Updates, (std::vector<TGaugeCollectionItem*>{b, nullptr}));
    delete a;
    EXPECT_EQ(c.Count(), 1);
    EXPECT_EQ(b->GetIndex(), 1) << "indexes are not renumbered";
    c.Updates.clear();
    c.Clear();
    EXPECT_EQ(c.Count(), 0);
    // Clearing the collection reports once, not once per item.
    EXPECT_EQ(c.Updates.size(), 1u) << "one report for the whole clear";
}

} // namespace
