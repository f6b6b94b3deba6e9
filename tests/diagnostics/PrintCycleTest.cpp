// Print-cycle profiles and timings on their own: blocks built from their
// parameters, the pictures of a profile's blocks, profile files (a zero byte
// ends the text, a huge file is no profile), the timing read-out's formats,
// and the knowledge base's items.
#include "diagnostics/KnowledgeBase.h"
#include "diagnostics/PrintCycleProfile.h"
#include "diagnostics/PrintCycleTimings.h"
#include "platform/rtl/Conversions.h"

#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

TEST(PrintCycleProfile, BlocksFromTheirParameters)
{
    // Every parameter is filled so each case shows which of them its block takes. For example, tag
    // 104 uses only State and gives "S[D]".
    TBlockValues v;
    v.Direction = "F";
    v.Motor = "C";
    v.Distance = "120";
    v.StartSpeed = "50";
    v.EndSpeed = "300";
    v.Switch = "O";
    v.State = "D";
    v.Time = "10";
    const struct {
        int Tag;
        int ModelClass;
        const char* Expected;
    } cases[] = {
        {102, 1, "A[F,C,120,50,300]"},
        {108, 1, "D[F,C,120,50,300]"},
        {100, 1, "B[C,O]"},
        {104, 1, "S[D]"},
        {106, 1, "W[10]"},
        {110, 1, "P[]"},
        {112, 1, "M[F,C,120,50]"},
        {114, 1, "T[F,C,10,50]"},
        {162, 1, "E[F,120]"},
        {164, 1, "F[O]"},
        {204, 1, "O[O]"},
        {206, 1, "I[O]"},
    };
    // value_or("none") makes a tag that yields no block fail visibly with "none" instead of an
    // empty string.
    for (const auto& c : cases)
        EXPECT_EQ(BlockText(c.Tag, v, c.ModelClass).value_or("none"), c.Expected) << c.Tag;
    // Print on other printers takes the motor and the speed.
    TBlockValues foil;
    foil.Motor = "F";
    foil.StartSpeed = "0";
    // Print on class 2 takes motor then start speed, giving "P[F,0]". On class 1 it gives "P[]".
    EXPECT_EQ(BlockText(110, foil, 2).value_or(""), "P[F,0]");
    TBlockValues setPoint;
    setPoint.Direction = "R";
    setPoint.Distance = "24";
    EXPECT_EQ(BlockText(162, setPoint, 1).value_or(""), "E[R,24]");
    // A radio group with nothing chosen leaves its place empty; tag 0 is no block.
    EXPECT_EQ(BlockText(100, {}, 1).value_or(""), "B[,]");
    EXPECT_FALSE(BlockText(0, v, 1).has_value());
    // BlockParameters returns a bit mask of the controls a block uses. Print has none on class 1,
    // and motor plus start speed on class 0.
    EXPECT_EQ(BlockParameters(110, 1), 0u);
    EXPECT_EQ(BlockParameters(110, 0), unsigned(ParameterStartSpeed | ParameterMotor));
    EXPECT_EQ(BlockParameters(162, 1), unsigned(ParameterDistance | ParameterDirection));
}

TEST(PrintCycleProfile, PicturesOfAProfilesBlocks)
{
    const struct {
        const char* Profile;
        std::vector<std::pair<int, const char*>> Pictures;
    } cases[] = {
        {"w[10]B[C,O]", {{106, "w[10]"}, {100, "B[C,O]"}}},
        {"A[F,C,1", {{102, "A[F,C,]"}}},
        {"[W]", {}},
        {"X[1]P[]Q[2]", {{110, "P[]"}}},
        {"", {}},
        {"A[F,C,120,50,300]A[F,C,120,50,300]", {{102, "A[F,C,120,50,300]"}, {102, "A[F,C,120,50,300]"}}},
    };
    for (const auto& c : cases) {
        const std::vector<TBlockPicture> pictures = ProfilePictures(c.Profile);
        // The size is checked with ASSERT so that the indexing below never runs past a shorter
        // list.
        ASSERT_EQ(pictures.size(), c.Pictures.size()) << c.Profile;
        for (size_t i = 0; i < pictures.size(); ++i) {
            EXPECT_EQ(pictures[i].Picture, c.Pictures[i].first) << c.Profile;
            EXPECT_EQ(pictures[i].Caption, c.Pictures[i].second) << c.Profile;
        }
    }
}

TEST(PrintCycleProfile, FilesHoldTheProfileAloneAndStayBounded)
{
    testsupport::TempHome home;
    const AnsiString name = (home.Home() / "cycle._PD").string();
    ASSERT_TRUE(WriteProfileFile(name, "A[F,C,120,50,300]W[10]"));
    // 22 is exactly the length of the profile text, so nothing is written after it, neither
    // terminator nor line end.
    EXPECT_EQ(fs::file_size(name), 22u);
    EXPECT_EQ(ReadProfileFile(name).Text, "A[F,C,120,50,300]W[10]");
    // The explicit length 8 writes the zero byte, and reading stops there, so "P[]" after it is
    // ignored.
    std::ofstream(name, std::ios::binary) << std::string("W[5]\0P[]", 8);
    EXPECT_EQ(ReadProfileFile(name).Text, "W[5]");
    // One byte more than MaxProfileFileSize makes the file no profile: the text is empty and an
    // error is given.
    std::ofstream(name, std::ios::binary) << std::string(MaxProfileFileSize + 1, 'W');
    const TProfileFile huge = ReadProfileFile(name);
    EXPECT_TRUE(huge.Text.empty());
    EXPECT_FALSE(huge.Error.empty());
    EXPECT_FALSE(ReadProfileFile((home.Home() / "missing._PD").string()).Error.empty());
}

TEST(PrintCycleTimings, EachRowAsTheTableShowsIt)
{
    const struct {
        TTimingFormat Format;
        const char* Reply;
        const char* Shown;
    } cases[] = {
        {TTimingFormat::Milliseconds, "01234", "0123.4 ms"},
        {TTimingFormat::Milliseconds, "012", "012. ms"},
        {TTimingFormat::Milliseconds, "", ". ms"},
        {TTimingFormat::Minutes, "250", "250 minutes"},
        {TTimingFormat::Millimetres, "3.5", "3.5 mm"},
        {TTimingFormat::PerMinute, "32.4", "32.4 per minute"},
        {TTimingFormat::Text, "17142", "17142"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WideToAnsi(TimingText(c.Format, c.Reply)), c.Shown) << c.Reply;
    // The 19 rows match TimingLabels indices 0 to 18 used by the page tests.
    EXPECT_EQ(TimingRows.size(), 19u);
    EXPECT_STREQ(TimingRows[0].Escape, "\x1bR48");
    EXPECT_STREQ(TimingRows[18].Escape, "\x1bR4205");
    EXPECT_STREQ(TimingRows[11].Label, "_Label35");
}

TEST(KnowledgeBase, ItemsUpToTheFirstGapFilteredByAWord)
{
    testsupport::TempHome home;
    fs::create_directories(home.Home() / "knowledge");
    std::ofstream(home.Home() / "knowledge" / "knowledge.ini")
        << "[Item0001]\r\nDescription=FOIL BREAKS\r\nImage=foil.svg\r\n"
           "[Item0002]\r\nDescription=faint print\r\nImage=..\\..\\secret.bmp\r\n"
           "[Item0003]\r\nImage=none.bmp\r\n"
           "[Item0004]\r\nDescription=foil after the gap\r\nImage=late.bmp\r\n";
    // Item0003 has no Description, so the list stops there and Item0004 is never read.
    EXPECT_TRUE(KnowledgeBaseExists());
    const std::vector<TKnowledgeItem> all = FindKnowledge(u"");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].Section, "Item0001");
    // Picture names are given relative to the knowledge folder.
    EXPECT_EQ(all[0].PictureFile, "knowledge\\foil.svg");
    // A picture name that leads out of the folder gives no picture.
    EXPECT_EQ(all[1].PictureFile, "");
    // The filter ignores case; "FOIL BREAKS" matches in every spelling, while "foil after the gap"
    // lies past the gap.
    for (const char16_t* filter : {u"foil", u"FOIL", u"Foil"}) {
        const std::vector<TKnowledgeItem> found = FindKnowledge(filter);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].Description, "FOIL BREAKS");
    }
    // The filter matches inside a description, so "PRINT" finds "faint print".
    EXPECT_EQ(FindKnowledge(u"PRINT").size(), 1u);
    EXPECT_EQ(FindKnowledge(u"").size(), 2u);
    // A five-digit number is not cut to fit the "Item" section name.
    EXPECT_EQ(KnowledgeSection(12345), "Item12345");
    fs::remove(home.Home() / "knowledge" / "knowledge.ini");
    // Removing the file leaves no knowledge base, and a search then returns nothing.
    EXPECT_FALSE(KnowledgeBaseExists());
    EXPECT_TRUE(FindKnowledge(u"").empty());
}

TEST(KnowledgeBase, AtMostTheRowsTheListHolds)
{
    testsupport::TempHome home;
    fs::create_directories(home.Home() / "knowledge");
    std::ofstream file(home.Home() / "knowledge" / "knowledge.ini");
    // 160 items with no gap are written, so only the row cap limits the result.
    for (int n = 1; n <= 160; ++n)
        file << "[" << KnowledgeSection(n) << "]\r\nDescription=note " << n << "\r\n";
    file.close();
    EXPECT_EQ(FindKnowledge(u"").size(), MaxKnowledgeRows);
    EXPECT_EQ(FindKnowledge(u"note 15").size(), 11u); // 15, 150 to 159
}

} // namespace
