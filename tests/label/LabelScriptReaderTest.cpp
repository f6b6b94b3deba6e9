// The label script reader: the "ERROR:" line each kind of bad input gives,
// in the printers' words, with the rest of the label still read; what every
// keyword and block key does; the printer-value store; pasting; the
// favourite a label names; and reading label files for Open.
#include "tests/label/LabelTextTestSupport.h"

#include "label/InternalFonts.h"
#include "label/LabelFormat.h"
#include "link/Favourites.h"
#include "link/KeywordCrc.h"
#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "platform/os/Folders.h"
#include "platform/os/ProfileStrings.h"
#include "platform/rtl/Conversions.h"

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

using namespace labeltest;
namespace fs = std::filesystem;

std::string Unknown(std::string_view word)
{
    return "ERROR:" + std::to_string(KeywordCrc(word)) + " NOT KNOWN COMMAND";
}

const std::string WrongName = "ERROR:WRONG NAME OR MISSING VARIABLE";

struct ErrorCase {
    const char* name;
    std::string text;
    std::vector<std::string> replies;
    int objects;
};

class LabelScriptReaderTest : public LabelTextTest {};

TEST_F(LabelScriptReaderTest, EachBadLineGetsItsErrorAndTheRestStillLoads)
{
    const std::string rectangle = "DRAW_FILL_RECTANGLE\r\n  X=1\r\n  Y=2\r\n  WIDTH=5\r\n  HEIGHT=6\r\n";
    const std::vector<ErrorCase> cases = {
        {"an empty line", "\r\n" + rectangle, {"ERROR:65535 NOT KNOWN COMMAND"}, 1},
        {"an unknown keyword", "SET_FAX_MODE 1\r\n" + rectangle, {Unknown("SET_FAX_MODE")}, 1},
        {"a value above its range",
         "SET_DENSITY 150\r\n" + rectangle,
         {"ERROR:SET_DENSITY MAXIMUM IS 100"},
         1},
        {"a value below its range", "SET_SPEED 99\r\n", {"ERROR:SET_SPEED MINIMUM IS 100"}, 0},
        {"no value where 0 is allowed", "SET_DENSITY\r\n", {"ERROR:MISSING VALUE: SET_DENSITY"}, 0},
        {"no value where 0 is not allowed", "SET_SPEED\r\n", {"ERROR:SET_SPEED MINIMUM IS 100"}, 0},
        {"a label wider than the program makes",
         "LABEL_WIDTH 20001\r\n",
         {"ERROR:LABEL_WIDTH MAXIMUM IS 20000"},
         0},
        {"too many digits", "LABEL_HEIGHT 12345678901\r\n", {"ERROR:NUMBER >10 DIGITS: LABEL_HEIGHT"}, 0},
        {"a date checked number by number",
         "SET_DATE 31,2,2010\r\nSET_DATE 1,13,2010\r\nREAD_DATE\r\n",
         {"ERROR:SET_DATE MAXIMUM IS 12", "READ_DATE=NOT YET"},
         0},
        {"a time",
         "SET_TIME 23,59,59\r\nSET_TIME 24,0,0\r\nREAD_TIME\r\n",
         {"ERROR:SET_TIME MAXIMUM IS 23", "READ_TIME=NOT YET"},
         0},
        // A block that the text ends in before it is complete.
        {"a block cut short", rectangle + "DRAW_RECTANGLE\r\n  X=1\r\n  Y=1\r\n", {WrongName}, 1},
        // A key out of range ends the block: its object is dropped and the
        // key lines after it are commands, unknown ones.
        {"a key outside its range",
         "DRAW_FILL_RECTANGLE\r\n  X=1\r\n  Y=1000\r\n  WIDTH=5\r\n  HEIGHT=6\r\n" + rectangle,
         {"ERROR:DRAW_FILL_RECTANGLE MAXIMUM IS 999", Unknown("WIDTH=5"), Unknown("HEIGHT=6")},
         1},
        {"a position of eleven digits",
         "DRAW_FILL_RECTANGLE\r\n  X=12345678901\r\n  Y=1\r\n",
         {"ERROR:NUMBER >10 DIGITS: DRAW_FILL_RECTANGLE", Unknown("Y=1")},
         0},
        {"a key the block does not take",
         "DRAW_CIRCLE\r\n  X=1\r\n  WIDTH=5\r\n  Y=1\r\n",
         {WrongName, Unknown("Y=1")},
         0},
        // A filled circle given a line width never completes: it reads on
        // into the next block's lines and ends at the first of them, and the
        // next block is read as usual.
        {"a filled circle with a line width",
         "FIELD 0\r\nDRAW_FILL_CIRCLE\r\n  LINE_WIDTH=0.5\r\n  X=1\r\n  Y=1\r\n  RADIUS=3\r\nFIELD 1\r\n" +
             rectangle,
         {WrongName},
         1},
        {"a text without its text", "DRAW_TEXT\r\n  TEXT=\r\n  X=1\r\n", {WrongName, Unknown("X=1")}, 0},
        {"a font that is only a display name",
         "DRAW_TEXT\r\n  TEXT=A\r\n  FONT=\x1bTitle\r\n",
         {WrongName},
         0},
        {"a graphic without its picture",
         "DRAW_GRAPHIC\r\n  X=1\r\n  Y=1\r\n  BITMAP_WIDTH=8\r\n  BITMAP_HEIGHT=1\r\n  WIDTH=5\r\n  "
         "HEIGHT=5\r\n"
         "  ANGLE=0\r\nFIELD 1\r\n" +
             rectangle,
         {WrongName},
         1},
        {"picture bytes the text does not hold",
         "DRAW_GRAPHIC\r\n  X=1\r\n  Y=1\r\n  BITMAP_WIDTH=8\r\n  BITMAP_HEIGHT=1\r\n  WIDTH=5\r\n  "
         "HEIGHT=5\r\n"
         "  ANGLE=0\r\n  DATA_SIZE=500\r\n  DATA=\x01\x02\r\n",
         {"ERROR:BAD PICTURE DATA: DRAW_GRAPHIC"},
         0},
        // Rows of no bytes cannot be read: an error line, not an exception.
        {"a packed picture 0 dots wide",
         "DRAW_GRAPHIC\r\n  X=1\r\n  Y=1\r\n  BITMAP_WIDTH=0\r\n  BITMAP_HEIGHT=2\r\n  WIDTH=5\r\n  "
         "HEIGHT=5\r\n  ANGLE=0\r\n  DATA_SIZE=0\r\n  DATA=\r\n" +
             rectangle,
         {"ERROR:BAD PICTURE DATA: DRAW_GRAPHIC"},
         1},
        // No rows at all is the empty picture that older files hold.
        {"a raw picture 0 dots high",
         "DRAW_GRAPHIC\r\n  X=1\r\n  Y=1\r\n  BITMAP_WIDTH=2\r\n  BITMAP_HEIGHT=0\r\n  WIDTH=5\r\n  "
         "HEIGHT=5\r\n  ANGLE=0\r\n  DATA=\r\n" +
             rectangle,
         {},
         2},
        {"a raw picture 0 dots wide",
         "DRAW_GRAPHIC\r\n  X=1\r\n  Y=1\r\n  BITMAP_WIDTH=0\r\n  BITMAP_HEIGHT=2\r\n  WIDTH=5\r\n  "
         "HEIGHT=5\r\n  ANGLE=0\r\n  DATA=\r\n" +
             rectangle,
         {"ERROR:BAD PICTURE DATA: DRAW_GRAPHIC"},
         1},
        {"picture data before its size",
         "DRAW_GRAPHIC\r\n  X=1\r\n  DATA_SIZE=4\r\n  DATA=abcd\r\n" + rectangle,
         {WrongName},
         1},
        // Header texts are the label's own, taken whole and also when empty:
        // a label the program writes reads back without an error.
        {"header texts of any length",
         "LABEL_TITLE " + std::string(999, 't') + "\r\nLABEL_AUTHOR " + std::string(5000, 'a') +
             "\r\nLABEL_DESCRIPTION \r\nLABEL_PRINTER \r\nSET_PRINT_QUANTITY \r\n",
         {},
         0},
    };
    for (const ErrorCase& c : cases) {
        TFormLabel* label = NewLabel();
        EXPECT_EQ(Replies(label, c.text), c.replies) << c.name;
        EXPECT_EQ(label->ObjectCount, c.objects) << c.name;
        label->LabelModified = 0;
        CloseLabel(label);
    }
}

TEST_F(LabelScriptReaderTest, TheFilledCircleBeforeARectangleLeavesTheRectangle)
{
    TFormLabel* label = NewLabel();
    Read(label,
         "FIELD 0\r\nDRAW_FILL_CIRCLE\r\n  LINE_WIDTH=0.5\r\n  X=1\r\n  Y=1\r\n  RADIUS=3\r\nFIELD 1\r\n"
         "DRAW_RECTANGLE\r\n  LINE_WIDTH=0.5\r\n  X=4\r\n  Y=5\r\n  WIDTH=6\r\n  HEIGHT=7\r\n");
    ASSERT_EQ(label->ObjectCount, 1);
    EXPECT_EQ(label->Objects[0].GetType(), otRectangle);
    EXPECT_FLOAT_EQ(label->Objects[0].GetX(), 4);
}

TEST_F(LabelScriptReaderTest, CommandsAreEchoedToTheDebugPanelWhileItIsVisible)
{
    TFormLabel* label = NewLabel();
    const std::string text = "SET_DENSITY 150\r\nREAD_DENSITY\r\nLABEL_TITLE Shelf\r\n";
    TextHost.Debug = {"old"};
    ParseLabelScript(text.data(), int32_t(text.size()), smOpen);
    EXPECT_EQ(TextHost.Debug, std::vector<AnsiString>{"old"});
    TextHost.DebugVisible = true;
    ParseLabelScript(text.data(), int32_t(text.size()), smOpen);
    EXPECT_EQ(TextHost.Debug, (std::vector<AnsiString>{"Command 1 ERROR:SET_DENSITY MAXIMUM IS 100",
                                                       "Command 2 READ_DENSITY=0", "Command 3 LABEL_TITLE"}));
    EXPECT_EQ(label->Title, "Shelf");
}

TEST_F(LabelScriptReaderTest, HeaderKeywordsSetTheLabel)
{
    TFormLabel* label = NewLabel();
    const std::vector<std::string> replies = Replies(
        label,
        "LABEL_TITLE Shelf A\r\nLABEL_FILENAME other.vnl\r\nLABEL_AUTHOR Ann\r\nLABEL_DESCRIPTION Front "
        "row\r\n"
        "LABEL_WIDTH 20000\r\nLABEL_HEIGHT 1150\r\nLABEL_SOFTWARE_VERSION 1.7\r\nSET_PRINT_QUANTITY 00012\r\n"
        "READ_PRINT_QUANTITY\r\nSET_DENSITY 60\r\n");
    EXPECT_EQ(replies, std::vector<std::string>{"READ_PRINT_QUANTITY=12"});
    EXPECT_EQ(label->Title, "Shelf A");
    EXPECT_EQ(label->Author, "Ann");
    EXPECT_EQ(label->Description, "Front row");
    EXPECT_EQ(label->LabelWidth, 20000);
    EXPECT_EQ(label->LabelHeight, 1150);
    EXPECT_EQ(label->PrintQuantity, "00012");
    EXPECT_EQ(label->Density, 60);
    EXPECT_EQ(label->HasLinkSettings, 1);
    EXPECT_TRUE(label->FileName.empty());

    // Texts are kept whole, also when empty; numbers only when they pass.
    const std::string title(1200, 'T');
    EXPECT_EQ(Replies(label, "LABEL_TITLE " + title + "\r\nLABEL_AUTHOR \r\nLABEL_WIDTH 20001\r\n"),
              (std::vector<std::string>{"ERROR:LABEL_WIDTH MAXIMUM IS 20000"}));
    EXPECT_EQ(label->Title, title);
    EXPECT_EQ(label->Author, "");
    EXPECT_EQ(label->LabelWidth, 20000);

    // A header word alone on its line has no value and takes nothing of the next line.
    Replies(label, "LABEL_AUTHOR\r\nLABEL_DESCRIPTION Back row\r\n");
    EXPECT_EQ(label->Author, "");
    EXPECT_EQ(label->Description, "Back row");
}

TEST_F(LabelScriptReaderTest, SpeedAndDensityMarkTheLabelsOwnSettingsOnlyWhenTheyPass)
{
    TFormLabel* label = NewLabel();
    Replies(label, "SET_SPEED 99\r\n");
    EXPECT_EQ(label->Speed, 0);
    EXPECT_EQ(label->HasLinkSettings, 0);
    EXPECT_EQ(Replies(label, "SET_SPEED 600\r\nREAD_SPEED\r\n"), std::vector<std::string>{"READ_SPEED=600"});
    EXPECT_EQ(label->Speed, 600);
    EXPECT_EQ(label->HasLinkSettings, 1);
}

TEST_F(LabelScriptReaderTest, PrinterValuesAreKeptAcrossLabels)
{
    TFormLabel* first = NewLabel();
    EXPECT_EQ(Replies(first, "SET_FOILSAVE 7\r\nREAD_FOILSAVE\r\n"),
              std::vector<std::string>{"READ_FOILSAVE=7"});
    TFormLabel* second = NewLabel();
    EXPECT_EQ(
        Replies(second, "READ_FOILSAVE\r\nSET_FOILSAVE 100\r\nREAD_FOILSAVE\r\n"),
        (std::vector<std::string>{"READ_FOILSAVE=7", "ERROR:SET_FOILSAVE MAXIMUM IS 99", "READ_FOILSAVE=7"}));

    // Every stored value answers its READ_ word.
    struct Value {
        std::string word;
        int value;
    };
    for (const Value& v :
         {Value{"PRINTHEAD_RESISTANCE", 1100}, Value{"INHIBIT_LEVEL", 1}, Value{"RELAY_LEVEL", 1},
          Value{"PRINT_DELAY", 3000}, Value{"PRINT_BUFFER", 1}, Value{"TRAVERSE_FOIL", 1},
          Value{"PRINT_LEVEL", 1}, Value{"PRINTHEAD_SERIAL", 99999}}) {
        const std::string value = std::to_string(v.value);
        EXPECT_EQ(Replies(second, "SET_" + v.word + " " + value + "\r\nREAD_" + v.word + "\r\n"),
                  std::vector<std::string>{"READ_" + v.word + "=" + value});
    }
    // The three values known by their check values only, with their ranges.
    // Any word with the check value will do; these were found by search.
    struct Further {
        std::string set, read;
        uint32_t setCheck, readCheck;
        int value, outside;
        std::string error;
    };
    for (const Further& f :
         {Further{"SET_FR", "READ_AEAAQB", FurtherValueASet, FurtherValueARead, 450, 99, "MINIMUM IS 100"},
          Further{"SET_LVAAAP", "READ_AEPCPC", FurtherValueBSet, FurtherValueBRead, 5, 51, "MAXIMUM IS 50"},
          Further{"SET_AQCCAC", "READ_MCCP", FurtherValueCSet, FurtherValueCRead, 4, 5, "MAXIMUM IS 4"}}) {
        const std::string& set = f.set;
        const std::string& read = f.read;
        ASSERT_EQ(KeywordCrc(set), f.setCheck);
        ASSERT_EQ(KeywordCrc(read), f.readCheck);
        EXPECT_EQ(
            Replies(second, set + " " + std::to_string(f.value) + "\r\n" + set + " " +
                                std::to_string(f.outside) + "\r\n" + read + "\r\n"),
            (std::vector<std::string>{"ERROR:" + set + " " + f.error, read + "=" + std::to_string(f.value)}));
    }
    EXPECT_EQ(Replies(second, "READ_DENSITY\r\nREAD_SPEED\r\n"),
              (std::vector<std::string>{"READ_DENSITY=0", "READ_SPEED=0"}));
}

TEST_F(LabelScriptReaderTest, APasswordIsNeitherKeptNorShown)
{
    TFormLabel* label = NewLabel();
    TextHost.DebugVisible = true;
    const std::string text = "READ_PASSWORD\r\nSET_PASSWORD s3cret!\r\nREAD_PASSWORD\r\n";
    ScriptPrinterSettings.PasswordSet = false;
    ParseLabelScript(text.data(), int32_t(text.size()), smOpen);
    EXPECT_EQ(TextHost.Debug,
              (std::vector<AnsiString>{"Command 1 READ_PASSWORD=", "Command 2 SET_PASSWORD",
                                       "Command 3 READ_PASSWORD=" + std::string(HiddenPassword)}));
    (void)label;
}

TEST_F(LabelScriptReaderTest, BlockKeysSetTheirObjects)
{
    TFormLabel* label = NewLabel();
    Read(label,
         // 0: a circle too big for the record: its width is clamped, its height follows.
         "DRAW_CIRCLE\r\n  LINE_WIDTH=0.3\r\n  X=-50\r\n  Y=1.2.5\r\n  RADIUS=300\r\n"
         // 1: an ellipse.
         "DRAW_FILL_ELLIPSE\r\n  X=12-.5\r\n  Y=2\r\n  X_RADIUS=4\r\n  Y_RADIUS=2.5\r\n"
         // 2: a vertical line: its thickness becomes its width.
         "DRAW_LINE\r\n  LOCKED\r\n  X=1\r\n  Y=2\r\n  LINE_WIDTH=0.4\r\n  HEIGHT=30\r\n"
         // 3: a horizontal line.
         "DRAW_LINE\r\n  X=1\r\n  Y=2\r\n  LINE_WIDTH=0.6\r\n  WIDTH=25\r\n"
         // 4: a text in an internal font whose display name is left behind.
         "DRAW_TEXT\r\n  TEXT=Lot\r\n  X=1\r\n  Y=1\r\n  ANGLE=450\r\n  FONT=INTERNAL3\x1bSome title\r\n"
         "  BOLD=true\r\n  ITALIC=TRUE\r\n  UNDERLINE=\r\n  INVERSE=TRUE\r\n  SIZE=2\r\n"
         // 5: a barcode: its font whole, an unknown type, a bar width out of range.
         "DRAW_BARCODE\r\n  X=1\r\n  Y=1\r\n  HEIGHT=10\r\n  WIDTH=30\r\n  ANGLE=0\r\n  "
         "FONT=INTERNAL3\x1bSome title\r\n"
         "  SIZE=8\r\n  BAR_WIDTH=150\r\n  READABLE=TRUE\r\n  TEXT_POSITION=ABOVE\r\n  ALIGNMENT=LEFT\r\n"
         "  BARTYPE=NOSUCHCODE\r\n  TEXT=123\r\n"
         // 6: a barcode of a known type.
         "DRAW_BARCODE\r\n  X=1\r\n  Y=1\r\n  HEIGHT=10\r\n  BARTYPE=MICROPDF417\r\n  ANGLE=0\r\n  "
         "FONT=Liberation Sans\r\n"
         "  SIZE=8\r\n  BAR_WIDTH=3\r\n  READABLE=FALSE\r\n  TEXT=ABC\r\n");
    ASSERT_EQ(label->ObjectCount, 7);
    const auto& o = label->Objects;
    EXPECT_EQ(o[0].GetType(), otCircle);
    EXPECT_FLOAT_EQ(o[0].GetX(), -5);
    EXPECT_FLOAT_EQ(o[0].GetY(), 1.25f);
    EXPECT_FLOAT_EQ(o[0].GetWidth(), 500);
    EXPECT_FLOAT_EQ(o[0].GetHeight(), 500);
    EXPECT_FLOAT_EQ(o[0].GetLineWidth(), 0.3f);
    EXPECT_EQ(o[1].GetType(), otFilledCircle);
    EXPECT_FLOAT_EQ(o[1].GetX(), -5);
    EXPECT_FLOAT_EQ(o[1].GetWidth(), 8);
    EXPECT_FLOAT_EQ(o[1].GetHeight(), 5);
    EXPECT_EQ(o[2].GetOrientation(), 1);
    EXPECT_EQ(o[2].Locked, 1);
    EXPECT_FLOAT_EQ(o[2].GetHeight(), 30);
    EXPECT_FLOAT_EQ(o[2].GetWidth(), 0.4f);
    EXPECT_EQ(o[3].GetOrientation(), 0);
    EXPECT_EQ(o[3].Locked, 0);
    EXPECT_FLOAT_EQ(o[3].GetWidth(), 25);
    EXPECT_FLOAT_EQ(o[3].GetHeight(), 0.6f);
    EXPECT_EQ(o[4].GetFont(), "INTERNAL3\x1b" + InternalFontSlotName(3));
    EXPECT_EQ(o[4].GetAngle(), 90);
    EXPECT_EQ(o[4].GetSize(), 3);
    EXPECT_EQ(o[4].GetFontStyle(), ofsItalic);
    EXPECT_EQ(o[4].GetInverse(), 1);
    EXPECT_EQ(o[5].GetFont(), "INTERNAL3\x1bSome title");
    EXPECT_EQ(o[5].GetBarWidth(), 1);
    EXPECT_EQ(o[5].GetBarType(), 0);
    EXPECT_EQ(o[5].GetReadable(), 1);
    EXPECT_EQ(o[5].GetTextPosition(), 1);
    EXPECT_EQ(o[5].GetAlignment(), 0);
    EXPECT_EQ(o[5].GetText(), "123");
    EXPECT_EQ(o[6].GetBarType(), 76);
    EXPECT_EQ(o[6].GetBarWidth(), 3);
    EXPECT_EQ(o[6].GetAlignment(), 1);
    // A reset leaves the text position: the barcode before set it above.
    EXPECT_EQ(o[6].GetTextPosition(), 1);
    // Every font read was checked against this computer's fonts.
    EXPECT_EQ(TextHost.FontsChecked.size(), 3u);
    EXPECT_EQ(TextHost.FontsChecked.back(), "Liberation Sans");
}

// The reader's record outlives each text: a block that leaves out a key a
// reset keeps takes the value of the blocks before, also those of an earlier
// text; a key the reset sets starts again from its reset value.
TEST_F(LabelScriptReaderTest, TheScriptObjectKeepsWhatAResetKeeps)
{
    const std::string barcodeAbove =
        "DRAW_BARCODE\r\n  X=1\r\n  Y=1\r\n  HEIGHT=10\r\n  WIDTH=30\r\n  ANGLE=0\r\n"
        "  FONT=INTERNAL0\r\n  SIZE=8\r\n  BAR_WIDTH=4\r\n  READABLE=TRUE\r\n"
        "  TEXT_POSITION=ABOVE\r\n  ALIGNMENT=RIGHT\r\n  TEXT=1\r\n";
    // No text position, alignment or bar width: the barcode's optional keys left out.
    const std::string barcodePlain = "DRAW_BARCODE\r\n  X=1\r\n  Y=1\r\n  HEIGHT=10\r\n  WIDTH=30\r\n"
                                     "  ANGLE=0\r\n  FONT=INTERNAL0\r\n  SIZE=8\r\n  BAR_WIDTH=\r\n"
                                     "  READABLE=TRUE\r\n  TEXT=2\r\n";
    const std::string boldText = "DRAW_TEXT\r\n  TEXT=B\r\n  X=1\r\n  Y=1\r\n  ANGLE=0\r\n"
                                 "  FONT=INTERNAL1\r\n  BOLD=TRUE\r\n  INVERSE=FALSE\r\n  SIZE=9\r\n";
    struct Case {
        const char* name;
        std::string before, text;
        uint8_t position;
        uint16_t alignment;
        int32_t barWidth;
        TObjectFontStyle style;
    };
    const std::vector<Case> cases = {
        {"after a barcode above", barcodeAbove, barcodePlain, 1, 1, 1, 0},
        {"after a bold text", boldText, barcodePlain, 0, 1, 1, ofsBold},
        {"after both", barcodeAbove + boldText, barcodePlain, 1, 1, 1, ofsBold},
        {"set again below", barcodeAbove,
         barcodePlain.substr(0, barcodePlain.size() - 10) + "  TEXT_POSITION=BELOW\r\n  TEXT=2\r\n", 0, 1, 1,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Start from a record a plain barcode left behind.
        TFormLabel* scratch = NewLabel();
        Read(scratch, "DRAW_BARCODE\r\n  X=1\r\n  Y=1\r\n  HEIGHT=10\r\n  WIDTH=30\r\n  ANGLE=0\r\n"
                      "  FONT=INTERNAL0\r\n  SIZE=8\r\n  BAR_WIDTH=1\r\n  READABLE=TRUE\r\n"
                      "  TEXT_POSITION=BELOW\r\n  TEXT=0\r\n"
                      "DRAW_TEXT\r\n  TEXT=P\r\n  X=1\r\n  Y=1\r\n  ANGLE=0\r\n  FONT=INTERNAL1\r\n"
                      "  INVERSE=FALSE\r\n  SIZE=9\r\n");
        // The earlier blocks in one text, the barcode in the next (a paste).
        TFormLabel* first = NewLabel();
        Read(first, c.before);
        TFormLabel* label = NewLabel();
        EXPECT_TRUE(Replies(label, c.text, smPaste).empty());
        ASSERT_EQ(label->ObjectCount, 1);
        const ObjectProperties& o = label->Objects[0];
        if (o.GetType() == otBarcode) {
            EXPECT_EQ(o.GetTextPosition(), c.position);
            EXPECT_EQ(o.GetAlignment(), c.alignment);
            EXPECT_EQ(o.GetBarWidth(), c.barWidth);
            EXPECT_EQ(o.GetFontStyle(), c.style);
        }
        for (TFormLabel* l : {scratch, first, label}) {
            l->LabelModified = 0;
            CloseLabel(l);
        }
    }
    // Every command empties the record again: type, sizes, texts and
    // pictures from their reset values, the kept fields as they were.
    TFormLabel* last = NewLabel();
    Read(last, "LABEL_TITLE Last\r\n");
    last->LabelModified = 0;
    CloseLabel(last);
    EXPECT_EQ(ScriptObject.GetTextPosition(), 0);
    EXPECT_EQ(ScriptObject.GetType(), otNone);
    EXPECT_EQ(ScriptObject.GetText(), "");
    EXPECT_FLOAT_EQ(ScriptObject.GetWidth(), 1.0f);
    EXPECT_EQ(ScriptObject.Image, nullptr);
    EXPECT_EQ(ScriptObject.SourceImage, nullptr);
}

// A label holds 100 objects: what does not fit is counted and the program's
// reader says so, for a file and for a paste.
TEST_F(LabelScriptReaderTest, ObjectsBeyondAHundredAreCountedAndReported)
{
    std::string text = "LABEL_TITLE Many\r\n";
    for (int i = 0; i < 104; ++i)
        text += "FIELD " + std::to_string(i) + "\r\nDRAW_FILL_RECTANGLE\r\n  X=" + std::to_string(i % 50) +
                "\r\n  Y=1\r\n  WIDTH=2\r\n  HEIGHT=2\r\n";
    TFormLabel* label = NewLabel();
    const TScriptReadCount count = ReadLabelScript(*label, text, smOpen);
    EXPECT_EQ(count.Added, 100);
    EXPECT_EQ(count.LeftOut, 4);
    EXPECT_EQ(label->ObjectCount, 100);
    // The objects kept are the first hundred of the file.
    EXPECT_FLOAT_EQ(label->Objects[99].GetX(), 49);
    EXPECT_TRUE(Boxes.empty());
    label->LabelModified = 0;
    CloseLabel(label);

    struct Case {
        const char* name;
        int already;
        uint8_t mode;
        std::string message;
    };
    for (const Case& c :
         {Case{"open", 0, smOpen, "A label holds at most 100 objects: 4 objects were left out."},
          Case{"paste", 97, smPaste, "A label holds at most 100 objects: 101 objects were left out."},
          Case{"one", 99, smPaste, ""}}) {
        SCOPED_TRACE(c.name);
        TFormLabel* target = NewLabel();
        for (int i = 0; i < c.already; ++i)
            Add(target, Shape(otFilledRectangle, 1, 1, 2, 2));
        Boxes.clear();
        const std::string one = "DRAW_FILL_RECTANGLE\r\n  X=1\r\n  Y=1\r\n  WIDTH=2\r\n  HEIGHT=2\r\n";
        const std::string& read = c.message.empty() ? one : text;
        ParseLabelScript(read.data(), int32_t(read.size()), c.mode);
        EXPECT_EQ(target->ObjectCount, 100);
        if (c.message.empty()) {
            EXPECT_TRUE(Boxes.empty());
        } else {
            ASSERT_EQ(Boxes.size(), 1u);
            EXPECT_EQ(WideToAnsi(Boxes[0].Text), c.message);
        }
        target->LabelModified = 0;
        CloseLabel(target);
    }
}

// Each font a text names is asked about once, however many objects use it.
TEST_F(LabelScriptReaderTest, EachFontIsCheckedOncePerText)
{
    TFormLabel* label = NewLabel();
    std::string text;
    for (const char* font :
         {"Liberation Sans", "No Such Font", "Liberation Sans", "INTERNAL2", "No Such Font"})
        text += "DRAW_TEXT\r\n  TEXT=A\r\n  X=1\r\n  Y=1\r\n  ANGLE=0\r\n  FONT=" + std::string(font) +
                "\r\n  INVERSE=FALSE\r\n  SIZE=9\r\n";
    TextHost.FontsChecked.clear();
    Read(label, text);
    EXPECT_EQ(label->ObjectCount, 5);
    EXPECT_EQ(TextHost.FontsChecked, (std::vector<AnsiString>{"Liberation Sans", "No Such Font",
                                                              "INTERNAL2\x1b" + InternalFontSlotName(2)}));
    // The next text asks again.
    Read(label, text);
    EXPECT_EQ(TextHost.FontsChecked.size(), 6u);
}

TEST_F(LabelScriptReaderTest, LongTextsAndUnicodeTextsReadWhole)
{
    TFormLabel* label = NewLabel();
    const std::string text(5000, 'x');
    // U+0D15 then U+4E0A: a CR LF byte pair across the two code units.
    const std::string unicode = "\x15\x0D\x0A\x4E" + std::string(3000, 'A');
    const std::vector<std::string> replies = Replies(
        label,
        "DRAW_BARCODE\r\n  X=1\r\n  Y=1\r\n  HEIGHT=10\r\n  WIDTH=30\r\n  ANGLE=0\r\n  FONT=INTERNAL0\r\n"
        "  SIZE=8\r\n  BAR_WIDTH=2\r\n  READABLE=TRUE\r\n  TEXT=" +
            text + "\r\nDRAW_TEXT\r\n  UNICODE_TEXT=" + unicode +
            "\r\n  X=1\r\n  Y=1\r\n  FONT=Liberation Sans\r\n  INVERSE=FALSE\r\n  ANGLE=0\r\n  SIZE=10\r\n");
    EXPECT_TRUE(replies.empty()) << replies.front();
    ASSERT_EQ(label->ObjectCount, 2);
    EXPECT_EQ(label->Objects[0].GetText(), text);
    const WideString& wide = label->Objects[1].GetUnicodeText();
    ASSERT_EQ(wide.size(), 1502u);
    EXPECT_EQ(wide[0], u'\u0D15');
    EXPECT_EQ(wide[1], u'\u4E0A');
    EXPECT_EQ(wide[2], char16_t(0x4141));
}

TEST_F(LabelScriptReaderTest, PicturesOfTextsAreReadPastAndGraphicsKept)
{
    TFormLabel* label = NewLabel();
    const std::string text =
        "DRAW_TEXT\r\n  TEXT=A\r\n  X=1\r\n  Y=1\r\n  ANGLE=0\r\n  FONT=Liberation Sans\r\n"
        "  BITMAP_WIDTH=16\r\n  BITMAP_HEIGHT=2\r\n  DATA=\r\n\x0A\x0D\r\n"
        "  INVERSE=FALSE\r\n  SIZE=10\r\n"
        "DRAW_GRAPHIC\r\n  X=1\r\n  Y=1\r\n  BITMAP_WIDTH=12\r\n  BITMAP_HEIGHT=2\r\n"
        "  WIDTH=1\r\n  HEIGHT=1\r\n  ANGLE=0\r\n  DATA=\x80\x10\x0D\x0A\r\n";
    EXPECT_TRUE(Replies(label, text).empty());
    ASSERT_EQ(label->ObjectCount, 2);
    EXPECT_EQ(label->Objects[0].SourceImage, nullptr);
    ASSERT_NE(label->Objects[1].SourceImage, nullptr);
    TBitmap* picture = label->Objects[1].SourceImage->GetPicture()->GetBitmap();
    ASSERT_EQ(picture->GetWidth(), 12);
    ASSERT_EQ(picture->GetHeight(), 2);
    TBitmapScanLines rows(*picture);
    // A set bit in the text is a black dot, the bitmap's 0.
    EXPECT_EQ(rows.ScanLine(0)[0], 0x7F);
    EXPECT_EQ(rows.ScanLine(0)[1] & 0xF0, 0xE0);
    EXPECT_EQ(rows.ScanLine(1)[0], 0xF2);
}

TEST_F(LabelScriptReaderTest, PastedObjectsJoinTheSelectionAndMarkTheLabel)
{
    const std::string text = "FIELD 3\r\nDRAW_FILL_RECTANGLE\r\n  X=1\r\n  Y=2\r\n  WIDTH=5\r\n  HEIGHT=6\r\n"
                             "FIELD 7\r\nDRAW_FILL_CIRCLE\r\n  X=1\r\n  Y=2\r\n  RADIUS=5\r\n";
    // Opened, the objects are not selected; pasted, they all are. Either way
    // the label has changed.
    for (uint8_t mode : {smOpen, smPaste}) {
        TFormLabel* label = NewLabel();
        label->LabelModified = 0;
        Read(label, text, mode);
        ASSERT_EQ(label->ObjectCount, 2);
        EXPECT_EQ(label->Objects[0].Selected, mode);
        EXPECT_EQ(label->Objects[1].Selected, mode);
        EXPECT_EQ(label->LabelModified, 1);
    }
}

class LabelFavouriteTest : public LabelScriptReaderTest {
protected:
    void SetUp() override
    {
        LabelScriptReaderTest::SetUp();
        FavouriteList.Items.clear();
        FavouriteList.SetFavourite(TFavouriteList::None, u"Line 1", "Zelt 64e", "10.0.0.1", "9100", "10");
    }
    void TearDown() override
    {
        FavouriteList.Items.clear();
        LabelScriptReaderTest::TearDown();
    }
    const std::string Text = "LABEL_TITLE T\r\nLABEL_FAVOURITE Line 4\r\nLABEL_PRINTER Zelt 64e\r\n"
                             "LABEL_ADDRESS 10.0.0.4\r\nLABEL_SETTINGS 9100\r\nLABEL_TIMEOUT 10\r\n";
};

TEST_F(LabelFavouriteTest, AKnownFavouriteIsTakenWithoutAsking)
{
    TFormLabel* label = NewLabel();
    Read(label, "LABEL_FAVOURITE Line 1\r\n");
    EXPECT_EQ(label->Favourite, "Line 1");
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(LabelFavouriteTest, AnUnknownFavouriteIsAddedOnlyWhenTheUserSaysSo)
{
    TFormLabel* label = NewLabel();
    Answer = mrNo;
    Read(label, Text);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(label->Favourite, "");
    EXPECT_EQ(FavouriteList.Items.size(), 1u);
    // The question names the favourite and where it would send labels.
    const std::string question = WideToAnsi(Boxes[0].Text);
    EXPECT_EQ(question.rfind("Unknown favourite stored in label named - \"Line 4\". Add to favourites?", 0),
              0u)
        << question;
    EXPECT_NE(question.find("10.0.0.4"), std::string::npos) << question;
    EXPECT_NE(question.find("9100"), std::string::npos) << question;

    Boxes.clear();
    Answer = mrYes;
    TFormLabel* second = NewLabel();
    Read(second, Text);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(second->Favourite, "Line 4");
    ASSERT_EQ(FavouriteList.Items.size(), 2u);
    EXPECT_EQ(FavouriteList.Items[1], (TFavourite{u"Line 4", "Zelt 64e", "10.0.0.4", "9100", "10"}));
    // And the list was saved.
    TFavouriteList reread;
    reread.LoadFavourites();
    EXPECT_EQ(reread.Items, FavouriteList.Items);
}

// A favourite taken from a label while "Port.ini" takes no writes: the label
// has its printer for the session, and the user learns as it is added that
// the file does not keep it and why (the name shown by the one rule), for a
// file that is no text at each such printer, for a read-only one once in
// the run. The file stays as it was.
TEST_F(LabelFavouriteTest, AFavouriteAddedWhilePortIniTakesNoWritesIsSaidNotToBeKept)
{
    const fs::path port = (fs::path(NativePath(".")) / "Port.ini").lexically_normal();
    const WideString path = UTF8Decode(port.string());
    const std::string notText = std::string("[Slot1]\r\nName=Line 1\r\nPrinter=Zelt") + '\0' + " 64e\r\n";
    auto bytes = [&] {
        std::ifstream in(port, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    std::ofstream(port, std::ios::binary) << notText;
    ASSERT_EQ(ConvertOwnProfileFiles({{".\\Port.ini", {}}}, 1252).Problems.size(), 1u);
    Answer = mrYes;
    TFormLabel* label = NewLabel();
    const std::string hostile =
        "LABEL_FAVOURITE Line\x1B[2J 4\r\nLABEL_ADDRESS 10.0.0.4\r\nLABEL_SETTINGS 9100\r\n";
    Read(label, hostile);
    EXPECT_EQ(label->Favourite, "Line\x1B[2J 4");
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(Boxes[1].Text, MessageText(TextFavouriteNotKeptNotText, {u"Line\\x1B[2J 4", path}));
    EXPECT_EQ(bytes(), notText);

    // Read-only: said with the first printer the file does not keep.
    fs::remove(port);
    FavouriteList.Items.resize(1);
    ASSERT_TRUE(FavouriteList.SaveFavourites());
    const std::string kept = bytes();
    ASSERT_EQ(chmod(port.c_str(), 0444), 0);
    FavouriteList.ReadOnlySaid = false;
    Boxes.clear();
    Read(NewLabel(), Text);
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(Boxes[1].Text, MessageText(TextFavouritesFileReadOnly, {path}));
    Boxes.clear();
    Read(NewLabel(), "LABEL_FAVOURITE Line 5\r\nLABEL_ADDRESS 10.0.0.5\r\nLABEL_SETTINGS 9100\r\n");
    EXPECT_EQ(Boxes.size(), 1u) << "the read-only file said again";
    EXPECT_EQ(FavouriteList.Items.size(), 3u);
    EXPECT_EQ(bytes(), kept);
    ASSERT_EQ(chmod(port.c_str(), 0644), 0);
}

// A label file edited by hand: the favourite it names, and where that would
// send labels, are shown in the question by the one rule.
TEST_F(LabelFavouriteTest, TheQuestionShowsAHostileFavouriteByTheRule)
{
    TFormLabel* label = NewLabel();
    Answer = mrNo;
    Read(label, "LABEL_TITLE T\r\nLABEL_FAVOURITE Line\x1B]0;owned\x07" + std::string(900, 'n') +
                    "\r\nLABEL_PRINTER Zelt\x1B[2J" + std::string(5000, 'z') +
                    "\r\nLABEL_ADDRESS 10.0.0.4\x07\r\nLABEL_SETTINGS 9100\r\n");
    ASSERT_EQ(Boxes.size(), 1u);
    const WideString question = Boxes[0].Text;
    EXPECT_NE(question.find(u"\"Line\\x1B]0;owned\\x07nnn"), WideString::npos) << WideToAnsi(question);
    EXPECT_NE(question.find(u"zzz\u2026\n10.0.0.4\\x07 9100"), WideString::npos) << WideToAnsi(question);
    EXPECT_NE(question.find(u"\nZelt\\x1B[2Jzzz"), WideString::npos) << WideToAnsi(question);
    for (char16_t c : question)
        ASSERT_TRUE(c >= 0x20 || c == u'\n') << int(c);
    EXPECT_LT(question.size(), 600u);
}

TEST(LabelFile, OpenReadsOnlyLabels)
{
    const fs::path folder = fs::path(NativePath(".")) / "label-files";
    fs::create_directories(folder);
    auto write = [&](const char* name, const std::string& bytes) {
        std::ofstream(folder / name, std::ios::binary) << bytes;
        return UTF8Decode((folder / name).string());
    };
    AnsiString text;
    const std::string label = "\r\nLABEL_TITLE Shelf\r\nFIELD 0\r\n";
    EXPECT_EQ(ReadLabelFile(write("Shelf.VNL", label), text), LabelFileProblem::None);
    EXPECT_EQ(text, label);
    EXPECT_EQ(ReadLabelFile(write("Script.VNL", "SET_DENSITY 50\r\n"), text), LabelFileProblem::None);

    EXPECT_EQ(ReadLabelFile(UTF8Decode((folder / "missing.VNL").string()), text), LabelFileProblem::NotFound);
    EXPECT_EQ(text, "");
    EXPECT_EQ(ReadLabelFile(UTF8Decode(folder.string()), text), LabelFileProblem::Unreadable);
    EXPECT_EQ(ReadLabelFile(write("photo.VNL", std::string("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11)), text),
              LabelFileProblem::NotALabel);
    EXPECT_EQ(ReadLabelFile(write("empty.VNL", ""), text), LabelFileProblem::NotALabel);
    // A huge file is refused before it is read.
    const WideString huge = write("huge.VNL", "LABEL_TITLE Huge\r\n");
    fs::resize_file(UTF8Encode(huge), uintmax_t(MaxLabelFileSize) + 1);
    EXPECT_EQ(ReadLabelFile(huge, text), LabelFileProblem::TooLarge);
    EXPECT_EQ(text, "");
    fs::remove(UTF8Encode(huge));

    EXPECT_EQ(WideToAnsi(LabelFileProblemText(LabelFileProblem::NotFound, u"A.VNL")),
              "File not found: A.VNL");
    EXPECT_NE(WideToAnsi(LabelFileProblemText(LabelFileProblem::NotALabel, u"A.VNL")).find("A.VNL"),
              std::string::npos);
}

} // namespace
