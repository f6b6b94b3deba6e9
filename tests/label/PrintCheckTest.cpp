// What a label would print other than it shows: barcodes the library
// refuses here, whose printed picture would be crossed out, and texts whose
// bytes are another language's page. Each way to a printer asks about them
// first, with No as the default.
#include "tests/label/LabelTextTestSupport.h"

#include "label/FormLabel.h"
#include "label/LabelFormat.h"
#include "label/LabelWriter.h"
#include "label/PrintCheck.h"
#include "label/VariableText.h"
#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "platform/gui/graphics/Bitmap.h"
#include "platform/gui/stdctrls/Image.h"
#include "platform/os/CodePages.h"
#include "platform/rtl/Conversions.h"
#include "tests/support/TempHome.h"

#include <filesystem>
#include <fstream>
#include <random>

namespace {

using namespace labeltest;

constexpr int Code39 = 8;
constexpr int Code128 = 19;
constexpr int QrCode = 51;

std::string Utf8(const WideString& text)
{
    return UTF8Encode(text);
}

// One object on a label, and what the check says of it: nothing, or the
// reason as the interface words it.
struct ObjectCase {
    const char* Name;
    ObjectProperties Object;
    std::string Reason; // empty: it prints as it shows
    bool Refused = false;
};

std::string OtherPage()
{
    return Utf8(MessageText(TextPrintOtherCodePage, {int(GetACP())}));
}

std::vector<ObjectCase> Cases()
{
    const std::string wrong = Utf8(MessageTexts[TextBarcodeWrongCharacter]);
    const std::string syntax = Utf8(MessageTexts[TextBarcodeSyntax]);
    // "\x81\x40": a double-byte blank of a Japanese label; 0x81 is no
    // letter of this program's page.
    const AnsiString japanese = "\x81\x40\x93\xfa";
    ObjectProperties variable =
        Barcode(AnsiString(VariableTextPlaceholder) + "Lot\x1b" + "ab\xC4", Code39, "Liberation Sans");
    ObjectProperties variableGood =
        Barcode(AnsiString(VariableTextPlaceholder) + "Lot\x1b" + "AB\x0B\x0B", Code39, "Liberation Sans");
    return {
        {"a Code 128 barcode it draws", Barcode("SHELF-7", Code128, "Liberation Sans"), ""},
        {"a Code 39 barcode with a letter beyond ASCII", Barcode("SHELF\xC4", Code39, "Liberation Sans"),
         wrong, true},
        {"the same in a printer font", Barcode("SHELF\xC4", Code39, "INTERNAL2"), wrong, true},
        {"an escape the library does not know", Barcode("\\q", Code128, "Liberation Sans"), syntax, true},
        {"a variable text whose default it refuses", variable, wrong, true},
        {"a variable text whose default it draws", variableGood, ""},
        {"a QR code it draws", Barcode("Shelf 7", QrCode, "Liberation Sans"), ""},
        {"a text of this page", Text("Hello \xC4pfel", "Liberation Sans"), ""},
        {"a text of another page", Text(japanese, "Liberation Sans"), OtherPage()},
        {"the same in a printer font", Text(japanese, "INTERNAL2"), OtherPage()},
        {"a font name of another page", Text("Hello", "\x82\xBE\x81\x5B"), OtherPage()},
        {"a text in any script", UnicodeText(u"\u65e5\u672c", "Liberation Sans"), ""},
        {"a rectangle", Shape(otRectangle, 1, 1, 10, 10), ""},
    };
}

class PrintCheckTest : public LabelTextTest {};

// Each kind of object alone on a label, then all of them on one: the same
// verdicts, in slot order, with each object's kind and text.
TEST_F(PrintCheckTest, NamesEachObjectThatWouldNotPrintAsItShowsWithItsReason)
{
    const std::vector<ObjectCase> cases = Cases();
    for (const ObjectCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TFormLabel* label = NewLabel();
        const int slot = Add(label, c.Object);
        const std::vector<TPrintProblem> problems = PrintProblems(*label);
        if (c.Reason.empty()) {
            EXPECT_TRUE(problems.empty()) << Utf8(problems.front().Reason);
        } else {
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_EQ(problems[0].Slot, slot);
            EXPECT_EQ(problems[0].Type, c.Object.GetType());
            EXPECT_EQ(Utf8(problems[0].Reason), c.Reason);
            EXPECT_EQ(problems[0].Refused, c.Refused);
        }
        label->LabelModified = 0;
        label->Close();
    }
    TFormLabel* all = NewLabel();
    std::vector<int> expected;
    for (const ObjectCase& c : cases) {
        const int slot = Add(all, c.Object);
        if (!c.Reason.empty())
            expected.push_back(slot);
    }
    std::vector<int> named;
    for (const TPrintProblem& problem : PrintProblems(*all))
        named.push_back(problem.Slot);
    EXPECT_EQ(named, expected);
    // Each named by what it shows: a variable text by its default.
    const std::vector<TPrintProblem> shown = PrintProblems(*all);
    EXPECT_EQ(Utf8(shown[0].Text), Utf8(AnsiToWide("SHELF\xC4")));
    EXPECT_EQ(Utf8(shown[3].Text), Utf8(AnsiToWide("ab\xC4")));
}

// Looking draws nothing the label shows and changes nothing the user made:
// the barcode's picture, its frame and the label's modified flag stay.
TEST_F(PrintCheckTest, LookingLeavesTheLabelAsItWas)
{
    TFormLabel* label = NewLabel();
    const int refused = Add(label, Barcode("SHELF\xC4", Code39, "Liberation Sans"));
    const int drawn = Add(
        label, Barcode(AnsiString(VariableTextPlaceholder) + "Lot\x1b" + "12", Code128, "Liberation Sans"));
    label->LabelModified = 0;
    std::vector<QImage> pictures;
    std::vector<float> widths;
    for (int slot : {refused, drawn}) {
        pictures.push_back(label->Objects[size_t(slot)].Image->GetPicture()->GetBitmap()->ToQImage());
        widths.push_back(label->Objects[size_t(slot)].GetWidth());
    }
    EXPECT_EQ(PrintProblems(*label).size(), 1u);
    for (size_t i = 0; i < 2; ++i) {
        const ObjectProperties& object = label->Objects[size_t(i == 0 ? refused : drawn)];
        EXPECT_EQ(object.Image->GetPicture()->GetBitmap()->ToQImage(), pictures[i]);
        EXPECT_EQ(object.GetWidth(), widths[i]);
    }
    EXPECT_EQ(label->LabelModified, 0);
    // Nobody was asked for the variable text: the default is what the label shows.
    EXPECT_TRUE(Prompt.Questions.empty());
}

// Code 39 takes digits, letters (small ones as capitals) and " -.$/+%": any
// other character, wherever it stands, makes the barcode one the printer
// would get crossed out; random texts, the seed printed on failure.
TEST_F(PrintCheckTest, ACode39TextIsRefusedExactlyWhenItHoldsALetterOutsideItsSet)
{
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const std::string allowed = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ -.$/+%";
    const std::string allowedToo = "abcxyz";
    const std::string others = "#!?&@\xC4\xE9\xDF";
    TFormLabel* label = NewLabel();
    for (int round = 0; round < 12; ++round) {
        std::string text;
        const int length = 1 + int(random() % 8);
        for (int i = 0; i < length; ++i)
            text += allowed[random() % allowed.size()];
        if (random() % 2 == 0)
            text[random() % text.size()] = allowedToo[random() % allowedToo.size()];
        const bool spoiled = random() % 2 == 0;
        if (spoiled)
            text[random() % text.size()] = others[random() % others.size()];
        // Leading and trailing blanks aside, the text as given.
        if (text.front() == ' ' || text.back() == ' ')
            continue;
        SCOPED_TRACE(text);
        const int slot = Add(label, Barcode(text, Code39, "Liberation Sans", 3, float(round % 3) * 20));
        const std::vector<TPrintProblem> problems = PrintProblems(*label);
        EXPECT_EQ(problems.size(), spoiled ? 1u : 0u);
        label->DeleteObject(slot);
    }
    label->LabelModified = 0;
}

// The question names the label and each object with its kind, text and
// reason; beyond twenty objects it says how many more there are.
TEST_F(PrintCheckTest, TheQuestionListsTheObjectsAndHowManyMore)
{
    TPrintProblem refused{3, otBarcode, u"SHELF\u00c4", MessageTexts[TextBarcodeWrongCharacter], true};
    TPrintProblem text{5, otText, u"\u0081@", MessageText(TextPrintOtherCodePage, {1252}), false};
    const WideString question = PrintProblemsQuestion({{u"Shelf", {refused, text}}});
    const std::string expected =
        "\"Shelf\" would not print as it shows:\n"
        "Barcode \"SHELF\u00c4\": Wrong character\n"
        "Text \"\u0081@\": its letters are of another language's code page and "
        "print as letters of the code page 1252\n\n"
        "Send it to the printer all the same? Nothing is sent unless you choose Yes.";
    EXPECT_EQ(Utf8(question), expected);

    std::vector<TNamedPrintProblems> many{{u"A.VNL", std::vector<TPrintProblem>(15, refused)},
                                          {u"B.VNL", {}},
                                          {u"C.VNL", std::vector<TPrintProblem>(9, text)},
                                          {u"D.VNL", std::vector<TPrintProblem>(2, text)}};
    const std::string listed = Utf8(PrintProblemsQuestion(many));
    size_t lines = 0;
    for (size_t at = listed.find("Barcode \""); at != std::string::npos;
         at = listed.find("Barcode \"", at + 1))
        ++lines;
    for (size_t at = listed.find("Text \""); at != std::string::npos; at = listed.find("Text \"", at + 1))
        ++lines;
    EXPECT_EQ(lines, size_t(MaxPrintProblemLines));
    EXPECT_NE(listed.find("\"C.VNL\" would not print"), std::string::npos);
    EXPECT_EQ(listed.find("B.VNL"), std::string::npos);
    EXPECT_EQ(listed.find("D.VNL"), std::string::npos);
    EXPECT_NE(listed.find("and 6 more objects"), std::string::npos);
}

// A value the operator types for a barcode when the label is printed may be
// one it cannot hold, though the default the label shows was one it could:
// asked about once the value is typed, naming it, and No writes nothing for
// the printer.
TEST_F(PrintCheckTest, AValueTypedAtPrintTimeThatTheBarcodeCannotHoldIsAskedAbout)
{
    namespace fs = std::filesystem;
    TFormLabel* label = NewLabel();
    Add(label, Barcode(AnsiString(VariableTextPlaceholder) + "Lot\x1b" + "AB12", Code39, "Liberation Sans"));
    label->LabelModified = 0;
    ASSERT_TRUE(PrintProblems(*label).empty());
    const fs::path file = fs::path(testing::TempDir()) / "print-check.out";
    const struct {
        const char* Typed;
        int Answer;
        bool Asked, Written;
    } cases[] = {
        {"CD34", IDNO, false, true},
        {"cd#4", IDNO, true, false},
        {"cd#4", IDYES, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Typed) + (c.Answer == IDYES ? " Yes" : " No"));
        fs::remove(file);
        Boxes.clear();
        Answer = c.Answer;
        Prompt.Answers = {AnsiString(c.Typed)};
        EXPECT_EQ(WriteLabel(nullptr, UTF8Decode(file.string()), wmPrint), c.Written);
        EXPECT_EQ(fs::exists(file), c.Written);
        ASSERT_EQ(Boxes.size(), c.Asked ? 1u : 0u);
        if (c.Asked)
            EXPECT_NE(Utf8(Boxes[0].Text).find("Barcode \"cd#4\": Wrong character"), std::string::npos)
                << Utf8(Boxes[0].Text);
    }
    label->LabelModified = 0;
}

// A label without problems asks nothing; one with them asks Yes or No with
// No the default, and only Yes lets it go.
TEST_F(PrintCheckTest, OnlyYesSendsAndNoIsTheDefault)
{
    TFormLabel* label = NewLabel();
    Add(label, Barcode("SHELF-7", Code128, "Liberation Sans"));
    EXPECT_TRUE(MayPrintLabel(*label));
    EXPECT_TRUE(Boxes.empty());
    Add(label, Barcode("SHELF\xC4", Code39, "Liberation Sans", 3, 40));
    for (int answer : {IDNO, IDYES, IDCANCEL, IDOK}) {
        Boxes.clear();
        Answer = answer;
        EXPECT_EQ(MayPrintLabel(*label), answer == IDYES);
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0].Kind, TMessageBoxRequest::MessageBoxKind);
        EXPECT_EQ(Boxes[0].Flags & MB_TYPEMASK, MB_YESNO);
        EXPECT_EQ(Boxes[0].Flags & (MB_DEFBUTTON2 | MB_DEFBUTTON3), MB_DEFBUTTON2);
        EXPECT_NE(Utf8(Boxes[0].Text).find("Barcode \"SHELF"), std::string::npos);
    }
    label->LabelModified = 0;
}

// Label files are looked at in a label of their own that never shows: the
// open labels, the count of them and the main window stay as they were, and
// a favourite the file names but the list lacks is not asked for.
TEST_F(PrintCheckTest, LabelFilesAreLookedAtWithoutOpeningThem)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(testing::TempDir()) / "print-check";
    fs::create_directories(folder);
    const auto write = [&](const char* name, const std::string& bytes) {
        std::ofstream((folder / name).string(), std::ios::binary) << bytes;
        return UTF8Decode((folder / name).string());
    };
    const std::string head = "LABEL_TITLE Shelf\r\nLABEL_FAVOURITE Nowhere\r\nLABEL_WIDTH 533\r\n"
                             "LABEL_HEIGHT 900\r\n";
    const std::string refused = "FIELD 1\r\nDRAW_BARCODE\r\n  X=3.000\r\n  Y=20.000\r\n  HEIGHT=15.000\r\n"
                                "  WIDTH=40.000\r\n  ANGLE=0\r\n  FONT=INTERNAL2\r\n  SIZE=8\r\n"
                                "  BAR_WIDTH=2\r\n  READABLE=TRUE\r\n  TEXT_POSITION=BELOW\r\n"
                                "  ALIGNMENT=CENTRE\r\n  BARTYPE=CODE39\r\n  TEXT=SHELF\xC4\r\n";
    const std::string fine = "FIELD 1\r\nDRAW_TEXT\r\n  TEXT=Hello\r\n  X=2.000\r\n  Y=3.000\r\n  ANGLE=0\r\n"
                             "  FONT=INTERNAL2\r\n  BOLD=FALSE\r\n  ITALIC=FALSE\r\n  UNDERLINE=FALSE\r\n"
                             "  INVERSE=FALSE\r\n  SIZE=10\r\n";
    const WideString bad = write("Bad.VNL", head + refused);
    const WideString good = write("Good.VNL", head + fine);
    const WideString notLabel = write("Notes.txt", "nothing to print\r\n");
    const WideString missing = UTF8Decode((folder / "Gone.VNL").string());

    TFormLabel* open = NewLabel();
    Add(open, Text("Open", "Liberation Sans"));
    open->LabelModified = 0;
    const int count = OpenLabelCount;
    const std::vector<TNamedPrintProblems> found = PrintProblemsOfFiles({good, bad, notLabel, missing});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].Label, bad);
    ASSERT_EQ(found[0].Problems.size(), 1u);
    EXPECT_TRUE(found[0].Problems[0].Refused);
    EXPECT_EQ(Utf8(found[0].Problems[0].Reason), Utf8(MessageTexts[TextBarcodeWrongCharacter]));
    EXPECT_EQ(ActiveLabel, open);
    EXPECT_EQ(OpenLabelCount, count);
    EXPECT_EQ(LabelHost(), &TextHost);
    EXPECT_TRUE(Boxes.empty());
    EXPECT_EQ(open->ObjectCount, 1);
    EXPECT_EQ(open->LabelModified, 0);
}

} // namespace
