// Label text both ways, over small labels that hold every kind of object,
// every kind of text field, every placeholder, pictures of awkward widths,
// turned and inverse objects, Unicode text and the header's printer settings:
// written, read into a new label window and written again, the bytes are the
// same, in a label file and in the copy buffer. And the printer takes what
// the program writes: the simulator reads each label with no error line and
// holds the same objects.
#include "tests/label/LabelTextTestSupport.h"
#include "tests/link/LinkTestSupport.h"

#include "label/Autocodes.h"
#include "label/LabelDrawing.h"
#include "label/LabelFormat.h"
#include "link/Favourites.h"
#include "link/PrinterLink.h"
#include "link/PrinterSelection.h"
#include "platform/os/Folders.h"
#include "tests/support/PrinterSim.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

using namespace labeltest;

// Texts joined by ESC, each one followed by it.
std::string EscFields(std::initializer_list<std::string> fields)
{
    std::string text;
    for (const std::string& field : fields)
        text += field + LabelFormat::Esc;
    return text;
}

// A counter placeholder with its ten fields, one of them empty; the fixtures put it in both an
// internal and a PC font.
const std::string Counter = "@COUNTER@" + EscFields({"SOFTWARE", "0000005", "0000010", "0000001", "0000001",
                                                     "0000001", "0", "No.", "", "10"});
// The shift names are padded with blanks to eight characters, and those trailing blanks inside
// fields have to come back byte for byte.
const std::string Shifts =
    "@SHIFT_CODE@" + EscFields({"06", "00", "EARLY   ", "14", "00", "LATE    ", "22", "00", "NIGHT   "});
const std::string MultiLine =
    "@MULTI_LINE@Best before" + std::string(1, LabelFormat::Esc) + "@DAY_OF_MONTH_2@";
// A prompt field, Batch, then Esc and a four-character field; the print test shows the typed value
// padded with blanks to that width.
const std::string Variable = "Lot @VARIABLE_TEXT@Batch" + std::string(1, LabelFormat::Esc) + "B\x0b\x0b\x0b";

// Every placeholder that adds to the text, with the parameters it takes.
std::string DatePlaceholders()
{
    // Starts with the date placeholder, then adds each entry of the Autocodes table in table
    // order, so an entry added to the table lands in this text with no change here.
    std::string text = "@DATE_TIME@";
    for (const AutocodeEntry& entry : Autocodes()) {
        switch (entry.Code) {
        case Autocode::Counter:
        case Autocode::ShiftCode:
        case Autocode::MultiLine:
        case Autocode::VariableText:
        case Autocode::DateTime:
            // These five are built elsewhere or already head the text, so each is left out.
            continue;
        case Autocode::YearCode:
            // The code placeholders take a table of characters closed by Esc: ten here, then
            // twelve for the month, fifty-three for the week, thirty-one for the day and seven for
            // the day of the week.
            text += "@YEAR_CODE@0123456789" + std::string(1, LabelFormat::Esc);
            continue;
        case Autocode::MonthCode:
            text += "@MONTH_CODE@ABCDEFGHIJKL" + std::string(1, LabelFormat::Esc);
            continue;
        case Autocode::WeekOfYearCode:
            text += "@WEEK_OF_YEAR_CODE@" + std::string(53, 'W') + LabelFormat::Esc;
            continue;
        case Autocode::DayCode:
            text += "@DAY_CODE@" + std::string(31, 'D') + LabelFormat::Esc;
            continue;
        case Autocode::DayOfWeekCode:
            text += "@DAY_OF_WEEK_CODE@MTWTFSS" + std::string(1, LabelFormat::Esc);
            continue;
        case Autocode::AdvanceDays:
        case Autocode::AdvanceWeeks:
        case Autocode::AdvanceMonths:
        case Autocode::AdvanceYears:
            // The four advance placeholders each take a four-digit count closed by Esc.
            text += "@" + std::string(entry.Name) + "@0001" + LabelFormat::Esc;
            continue;
        default:
            // Every other placeholder takes no parameters; a blank parts it from the next one.
            text += "@" + std::string(entry.Name) + "@ ";
        }
    }
    return text;
}

// The name is the label's title in both tests and, made alphanumeric, the parameterised test's
// name; build fills a new label and gets the text host so a fixture can turn on StoreSettings.
struct Fixture {
    const char* name;
    std::function<void(RecordingTextHost&, TFormLabel*)> build;
};

// Pictures the fixtures' graphics are made from; the labels copy them.
std::vector<std::unique_ptr<TImage>> Pictures;

TImage* Picture(int width, int height, unsigned seed)
{
    // The vector owns the picture, so the pointer stays valid after the label built from it is
    // closed; each build of a fixture adds new pictures.
    Pictures.push_back(PictureOf(width, height, seed));
    return Pictures.back().get();
}

TImage* WhitePicture(int width, int height)
{
    Pictures.push_back(std::make_unique<TImage>(nullptr));
    // The bitmap is only sized and nothing is drawn on it; at 0 by 0 it is empty, which the
    // printer test counts as having no picture.
    TBitmapScanLines(*Pictures.back()->GetPicture()->GetBitmap()).SetMonochromeSize(width, height);
    return Pictures.back().get();
}

ObjectProperties Turned(ObjectProperties record, int angle)
{
    // Each of these helpers changes a copy and returns it, so they nest, as in
    // Turned(Inverse(...), 90).
    record.SetAngle(angle);
    return record;
}

ObjectProperties Inverse(ObjectProperties record)
{
    record.SetInverse(1);
    return record;
}

ObjectProperties Locked(ObjectProperties record)
{
    record.Locked = 1;
    return record;
}

class LabelRoundTripTest : public LabelTextTest {};

const std::vector<Fixture> Fixtures = {
    {"shapes",
     [](RecordingTextHost&, TFormLabel* label) {
         label->AddObject(0, 0, Shape(otCircle, 1, 2, 10, 10, 0.3f));
         // 10 by 7.5 mm: Kind writes unequal sides as an ellipse and equal ones as a circle.
         label->AddObject(0, 0, Shape(otCircle, 1, 2, 10, 7.5f));
         label->AddObject(0, 0, Shape(otFilledCircle, 3, 4, 6, 6));
         label->AddObject(0, 0, Shape(otFilledCircle, 3, 4, 6, 6.5f));
         label->AddObject(0, 0, Locked(Shape(otRectangle, 0.25f, 0.125f, 20, 10, 1)));
         // A negative position puts the rectangle partly outside the label.
         label->AddObject(0, 0, Shape(otFilledRectangle, -5, -2.5f, 20, 10));
         label->AddObject(0, 0, Shape(otRounded, 10, 20, 30, 15, 0.7f));
         label->AddObject(0, 0, Locked(Shape(otFilledRounded, 10, 20, 30, 15)));
         label->AddObject(0, 0, Line(1, 50, 40, false, 0.2f));
         label->AddObject(0, 0, Locked(Line(45, 1, 60, true, 1.5f)));
         label->AddObject(0, 0, Shape(otRectangle, 1999.5f, 998.75f, 2, 2));
     }},
    {"text fields",
     [](RecordingTextHost&, TFormLabel* label) {
         label->AddObject(0, 0, Text("Plain internal", "INTERNAL0"));
         label->AddObject(0, 0, Text("Plain PC \xE9t\xE9", "Liberation Sans", 2, 10, 12));
         label->AddObject(0, 0, Text(Counter, "INTERNAL1", 2, 20));
         label->AddObject(0, 0, Text(Counter, "Liberation Serif", 2, 25));
         label->AddObject(0, 0,
                          Text("@DATE_TIME@@DAY_OF_MONTH_2@/@MONTH_2@/@YEAR_2@", "Liberation Sans", 2, 30));
         label->AddObject(0, 0, Text(Shifts, "INTERNAL2", 2, 35));
         label->AddObject(0, 0, Text(MultiLine, "INTERNAL3", 2, 40));
         label->AddObject(0, 0, Text(MultiLine, "Liberation Sans", 2, 45));
         label->AddObject(0, 0, UnicodeText(u"Gr\u00FC\u00DFe \u4E0A\u6D77", "Liberation Sans"));
         label->AddObject(0, 0, Text(Variable, "INTERNAL4", 2, 55));
         label->AddObject(0, 0, Text(Variable, "Liberation Sans", 2, 60));
     }},
    {"every placeholder",
     [](RecordingTextHost&, TFormLabel* label) {
         // The same placeholder text in an internal and in a PC font, then placeholders in a
         // barcode of type 19, the CODE128 keyword.
         label->AddObject(0, 0, Text(DatePlaceholders(), "INTERNAL5", 1, 1, 6));
         label->AddObject(0, 0, Text(DatePlaceholders(), "Liberation Sans", 1, 10, 6));
         label->AddObject(0, 0, Barcode("@YEAR_2@@JULIAN_3@", 19, "Liberation Sans", 1, 30));
     }},
    {"pictures",
     [](RecordingTextHost&, TFormLabel* label) {
         // A row of a monochrome bitmap packs eight pixels to a byte, so widths 1, 7, 12 and 100
         // end in a partial byte and 8 fills exactly one.
         label->AddObject(0, 0, Graphic(Picture(1, 3, 1), 1, 1));
         label->AddObject(0, 0, Graphic(Picture(7, 9, 2), 3, 1));
         label->AddObject(0, 0, Graphic(Picture(8, 16, 3), 5, 1));
         label->AddObject(0, 0, Graphic(Picture(12, 5, 4), 7, 1));
         label->AddObject(0, 0, Graphic(Picture(100, 40, 5), 9, 1));
         // Nothing but white, and nothing at all.
         label->AddObject(0, 0, Graphic(WhitePicture(64, 64), 20, 20));
         label->AddObject(0, 0, Graphic(WhitePicture(0, 0), 30, 30));
     }},
    {"rotations",
     [](RecordingTextHost&, TFormLabel* label) {
         label->AddObject(0, 0, Turned(Text("Ninety", "Liberation Sans"), 90));
         label->AddObject(0, 0, Turned(Text("Half", "Liberation Sans", 10, 10), 180));
         label->AddObject(0, 0, Turned(Text("Three", "INTERNAL0", 20, 20), 270));
         label->AddObject(0, 0, Turned(Barcode("ROTATED", 8, "Liberation Sans"), 90));
         label->AddObject(0, 0, Turned(Barcode("012345678905", 29, "INTERNAL2"), 270));
         label->AddObject(0, 0, Graphic(Picture(30, 20, 8), 5, 5, 90));
         label->AddObject(0, 0, Graphic(Picture(25, 10, 9), 5, 5, 180));
     }},
    {"inverse",
     [](RecordingTextHost&, TFormLabel* label) {
         label->AddObject(0, 0, Inverse(Text("Inverse", "Liberation Sans")));
         label->AddObject(0, 0, Inverse(Text("Inverse internal", "INTERNAL1", 5, 5)));
         label->AddObject(0, 0, Turned(Inverse(Text("Turned", "Liberation Serif", 9, 9)), 90));
     }},
    {"unicode",
     [](RecordingTextHost&, TFormLabel* label) {
         // A CR LF byte pair across two code units, a zero-width joiner, a
         // character outside the first plane.
         label->AddObject(0, 0, UnicodeText(u"\u0D15\u4E0A", "INTERNAL2"));
         label->AddObject(0, 0, UnicodeText(u"\u0D4D\u200D\U0001F600", "INTERNAL0"));
         label->AddObject(0, 0, Turned(UnicodeText(u"\u00C5ngstr\u00F6m", "Liberation Sans"), 90));
     }},
    {"barcodes",
     [](RecordingTextHost&, TFormLabel* label) {
         ObjectProperties ean = Barcode("400638133393", 13, "INTERNAL1");
         // Text position 1 is the one read back from ABOVE, and alignment 0 is written LEFT, by
         // the LabelFormat words.
         ean.SetTextPosition(1);
         ean.SetAlignment(0);
         label->AddObject(0, 0, ean);
         ObjectProperties code = Barcode("Varnimo-128", 19, "Liberation Sans", 3, 40);
         code.SetAlignment(2);
         code.SetBarWidth(3);
         label->AddObject(0, 0, code);
         label->AddObject(0, 0, Barcode("https://example.org/label", 51, "Liberation Sans", 3, 60));
         // Content the symbology refuses: drawn crossed out, written all the same.
         label->AddObject(0, 0, Barcode("not digits", 13, "Liberation Sans", 3, 80));
         // Type 0 has no barcode keyword, yet the object is written and read all the same.
         label->AddObject(0, 0, Barcode("no type", 0, "INTERNAL0", 3, 90));
         // The prompt placeholder inside a barcode rather than a text.
         label->AddObject(0, 0, Barcode(Variable, 19, "Liberation Sans", 3, 100));
     }},
    {"long texts",
     [](RecordingTextHost&, TFormLabel* label) {
         std::string lines = "@MULTI_LINE@";
         // Sixty lines, each closed by Esc, after a single multi-line placeholder.
         for (int i = 0; i < 60; ++i)
             lines += "Line " + std::to_string(i) + " of a long text" + LabelFormat::Esc;
         label->AddObject(0, 0, Text(lines, "INTERNAL0"));
         // 1500 characters in a type 51 barcode, the QRCODE keyword.
         label->AddObject(0, 0, Barcode(std::string(1500, '7'), 51, "INTERNAL0"));
     }},
    {"link and printer settings",
     [](RecordingTextHost& host, TFormLabel* label) {
         // The list holds just the one favourite the label names, and the test clears it again at
         // its end.
         FavouriteList.Items.clear();
         FavouriteList.SetFavourite(TFavouriteList::None, u"Line 4", "Zelt 64e", "10.0.0.4", "9100", "10");
         // With StoreSettings on, the header carries the label's printer settings.
         host.StoreSettings = true;
         label->Favourite = "Line 4";
         label->HasLinkSettings = 1;
         label->Density = 75;
         label->Speed = 450;
         label->PrintQuantity = "00012";
         // In tenths of a millimetre, as a width of 200 makes a 20 mm label in the editing tests:
         // 2000 by 115 mm.
         label->LabelWidth = 20000;
         label->LabelHeight = 1150;
         label->AddObject(0, 0, Shape(otFilledRectangle, 2, 2, 5, 5));
     }},
};

class LabelRoundTrip : public LabelRoundTripTest, public ::testing::WithParamInterface<Fixture> {
protected:
    TFormLabel* Build()
    {
        TFormLabel* label = NewLabel();
        // The fixture's name is the title, which the file mode then checks on the copy.
        label->Title = GetParam().name;
        label->Author = "Round trip";
        label->Description = "A fixture";
        GetParam().build(TextHost, label);
        return label;
    }
};

TEST_P(LabelRoundTrip, WrittenReadAndWrittenAgainGivesTheSameBytes)
{
    TFormLabel* original = Build();
    ASSERT_GT(original->ObjectCount, 0);
    for (int32_t mode : {wmSave, wmCopy}) {
        // Every object with an image is selected before each write, so the copy text holds them
        // all and the object counts can match.
        for (ObjectProperties& object : original->Objects)
            object.Selected = object.Image ? 1 : 0;
        const std::string first = Written(original, mode);
        TFormLabel* copy = NewLabel();
        // The copy text is read as a paste and the file text as an opened file; the replies are
        // the error lines the reading gave.
        const std::vector<std::string> replies = Replies(copy, first, mode == wmCopy ? smPaste : smOpen);
        EXPECT_TRUE(replies.empty()) << replies.front();
        EXPECT_EQ(copy->ObjectCount, original->ObjectCount);
        // Only the file text is checked for the header fields.
        if (mode == wmSave) {
            EXPECT_EQ(copy->Title, original->Title);
            EXPECT_EQ(copy->LabelWidth, original->LabelWidth);
            EXPECT_EQ(copy->Favourite, original->Favourite);
            EXPECT_EQ(copy->HasLinkSettings, original->HasLinkSettings);
        }
        const std::string second = Written(copy, mode);
        // Sizes first, so a length mismatch reads plainly; then the byte offset where the texts
        // first part, found with std::mismatch.
        EXPECT_EQ(second.size(), first.size()) << (mode == wmSave ? "file" : "copy");
        EXPECT_TRUE(second == first)
            << (mode == wmSave ? "file" : "copy") << ": the texts differ from byte "
            << std::mismatch(first.begin(), first.end(), second.begin(), second.end()).first - first.begin();
        // Unmarked as modified before it is closed, and the original too once both modes are done.
        copy->LabelModified = 0;
        CloseLabel(copy);
    }
    original->LabelModified = 0;
    CloseLabel(original);
    FavouriteList.Items.clear();
}

INSTANTIATE_TEST_SUITE_P(Labels, LabelRoundTrip, ::testing::ValuesIn(Fixtures),
                         [](const ::testing::TestParamInfo<Fixture>& info) {
                             // Characters that are not letters or digits become '_', as gtest test
                             // names take only letters, digits and underscores: "text fields"
                             // becomes text_fields.
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

// Objects placed and sized with the mouse at zoom 6 (so in sixths of a
// millimetre, written with three decimals) stand on the same pixels when
// their label comes back from its file: every edge, the right and bottom
// ones too.
TEST_F(LabelRoundTripTest, ObjectsSizedByTheMouseKeepTheirPixelsThroughTheFile)
{
    TFormLabel* label = NewLabel();
    // Pixels to millimetres at zoom 6: 151 pixels is 25.1667 mm.
    const auto mm = [](int pixels) { return float(pixels / 6.0); };
    // Rectangles at pixel places and sizes whose millimetres the file rounds down and up.
    for (int i = 0; i < 12; ++i)
        Add(label,
            Shape(otRectangle, mm(151 + 7 * i) - 5, mm(31 + 13 * i) - 5, mm(59 + 5 * i), mm(17 + 11 * i)));
    const auto edges = [](TFormLabel* l) {
        std::vector<std::array<int, 4>> found;
        for (ObjectProperties& object : l->Objects)
            if (object.Image) {
                // Drawing places each image in window pixels; right and bottom come from left plus
                // width and top plus height.
                DrawObject(l, object.Image, 0);
                const TImage* image = object.Image;
                found.push_back({image->GetLeft(), image->GetTop(), image->GetLeft() + image->GetWidth(),
                                 image->GetTop() + image->GetHeight()});
            }
        return found;
    };
    const std::vector<std::array<int, 4>> drawn = edges(label);
    ASSERT_EQ(drawn.size(), 12u);
    for (size_t i = 0; i < drawn.size(); ++i)
        EXPECT_EQ(drawn[i][2] - drawn[i][0], 59 + 5 * int(i) + 2 * ObjectImageMargin) << "rectangle " << i;

    const std::string text = Written(label, wmSave);
    TFormLabel* reopened = NewLabel();
    Read(reopened, text);
    // All four edges of every rectangle must match after the file, with the text shown on failure.
    EXPECT_EQ(edges(reopened), drawn) << text;
}

// Whatever the label's own fields hold, what the program writes reads back
// without a single error line and with the same fields.
TEST_F(LabelRoundTripTest, HeaderFieldsReadBackWithoutAnErrorWhateverTheyHold)
{
    struct Case {
        const char* name;
        std::function<void(TFormLabel*)> set;
        int density, speed; // as read back
    };
    const std::vector<Case> cases = {
        {"all empty", [](TFormLabel* l) { l->Title = l->Author = l->Description = l->PrintQuantity = ""; }, 0,
         0},
        {"empty author and description", [](TFormLabel* l) { l->Author = l->Description = ""; }, 0, 0},
        {"blanks", [](TFormLabel* l) { l->Author = "   "; }, 0, 0},
        {"long texts",
         [](TFormLabel* l) {
             l->Title = std::string(998, 'T');
             l->Author = std::string(999, 'A');
             l->Description = std::string(4000, 'D');
         },
         0, 0},
        {"a favourite the list does not hold", [](TFormLabel* l) { l->Favourite = "Gone"; }, 0, 0},
        {"settings at their edges",
         [](TFormLabel* l) {
             l->HasLinkSettings = 1;
             l->Density = 100;
             l->Speed = 600;
         },
         100, 600},
        {"settings at their other edges",
         [](TFormLabel* l) {
             l->HasLinkSettings = 1;
             l->Density = 0;
             l->Speed = 100;
         },
         0, 100},
        // As a text that set only the density leaves the label.
        {"a density without a speed",
         [](TFormLabel* l) {
             l->HasLinkSettings = 1;
             l->Density = 70;
             l->Speed = 0;
         },
         70, 0},
    };
    // An empty list, so the favourite Gone names no entry.
    FavouriteList.Items.clear();
    // With StoreSettings on, the header carries the printer settings; it is switched off again
    // after the loop.
    TextHost.StoreSettings = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFormLabel* label = NewLabel();
        label->Title = "Header";
        label->Author = "Ann";
        label->Description = "Shelf";
        c.set(label);
        Add(label, Shape(otFilledRectangle, 2, 2, 5, 5));
        const std::string text = Written(label, wmSave);
        TFormLabel* copy = NewLabel();
        const std::vector<std::string> replies = Replies(copy, text);
        EXPECT_TRUE(replies.empty()) << replies.front();
        EXPECT_EQ(copy->Title, label->Title);
        EXPECT_EQ(copy->Author, label->Author);
        EXPECT_EQ(copy->Description, label->Description);
        EXPECT_EQ(copy->PrintQuantity, label->PrintQuantity);
        EXPECT_EQ(copy->HasLinkSettings, label->HasLinkSettings);
        // Density and speed are compared with the case's values, not the label's: cases that set
        // no link settings expect 0 and 0.
        EXPECT_EQ(copy->Density, c.density);
        EXPECT_EQ(copy->Speed, c.speed);
        EXPECT_EQ(copy->ObjectCount, 1);
        // Written again, the text is the same.
        copy->Favourite = label->Favourite;
        EXPECT_TRUE(Written(copy, wmSave) == text);
        for (TFormLabel* l : {label, copy}) {
            l->LabelModified = 0;
            CloseLabel(l);
        }
    }
    TextHost.StoreSettings = false;
}

// The printer reads what the program writes: every fixture label goes to the
// simulator over TCP as the print path sends it.
class LabelPrinterTest : public LabelRoundTripTest {
protected:
    void SetUp() override
    {
        LabelRoundTripTest::SetUp();
        // A simulator of printer model class 1; PointAt aims the link settings at its port.
        Sim = std::make_unique<testsupport::PrinterSim>(testsupport::PrinterSimOptions::ForClass(1));
        linktest::PointAt(Settings, true, Sim->Port(), "");
        // PrinterLink's controls and messages, the model class and the current favourite are saved
        // here and put back in TearDown, before the simulator stops.
        SavedControls = PrinterLink.Controls;
        SavedMessages = PrinterLink.Messages;
        PrinterLink.Controls = &Settings;
        PrinterLink.Messages = &Messages;
        SavedClass = PrinterModelClass;
        SavedFavourite = CurrentFavourite;
        PrinterModelClass = 1;
        CurrentFavourite = u"Simulator";
    }
    void TearDown() override
    {
        PrinterLink.Controls = SavedControls;
        PrinterLink.Messages = SavedMessages;
        PrinterModelClass = SavedClass;
        CurrentFavourite = SavedFavourite;
        Sim.reset();
        LabelRoundTripTest::TearDown();
    }
    // The index of the label of a title in the simulator's state; -1 when it has none.
    int SimLabel(const std::string& title)
    {
        // The simulator's state is read as keys: labels holds the count, and label.N.title holds
        // each title.
        const int labels = std::stoi(Sim->StateValue("labels"));
        for (int i = 0; i < labels; ++i)
            if (Sim->StateValue("label." + std::to_string(i) + ".title") == title)
                return i;
        return -1;
    }

    std::unique_ptr<testsupport::PrinterSim> Sim;
    TLinkSettings Settings;
    linktest::TRecordingMessages Messages;

private:
    TCommunicationsControls* SavedControls = nullptr;
    TLinkMessages* SavedMessages = nullptr;
    int SavedClass = 0;
    WideString SavedFavourite;
};

// The DRAW_ word the writer gives an object.
std::string Kind(const ObjectProperties& object)
{
    // Sides are compared exactly as floats; only the circle types use the result, to choose circle
    // or ellipse, and any type not listed is taken for a barcode.
    const bool circle = object.GetWidth() == object.GetHeight();
    switch (object.GetType()) {
    case otCircle:
        return circle ? "DRAW_CIRCLE" : "DRAW_ELLIPSE";
    case otFilledCircle:
        return circle ? "DRAW_FILL_CIRCLE" : "DRAW_FILL_ELLIPSE";
    case otRectangle:
        return "DRAW_RECTANGLE";
    case otFilledRectangle:
        return "DRAW_FILL_RECTANGLE";
    case otRounded:
        return "DRAW_ROUNDED";
    case otFilledRounded:
        return "DRAW_FILL_ROUNDED";
    case otLine:
        return "DRAW_LINE";
    case otText:
        return "DRAW_TEXT";
    case otGraphic:
        return "DRAW_GRAPHIC";
    default:
        return "DRAW_BARCODE";
    }
}

TEST_F(LabelPrinterTest, ThePrinterTakesEveryLabelTheProgramWrites)
{
    for (const Fixture& fixture : Fixtures) {
        SCOPED_TRACE(fixture.name);
        TFormLabel* label = NewLabel();
        label->Title = fixture.name;
        label->Author = "Printer";
        fixture.build(TextHost, label);
        // Each fixture is built again, written as a file and sent as the print path sends it.
        const std::string text = Written(label, wmSave);
        AnsiString reply;
        Messages.Shown.clear();
        // On failure the first message the link showed is printed.
        EXPECT_TRUE(SendAndLookForReply(text, reply)) << (Messages.Shown.empty() ? "" : Messages.Shown[0]);
        // No error line: an empty reply.
        EXPECT_EQ(reply, "");
        const int index = SimLabel(fixture.name);
        ASSERT_GE(index, 0);
        const std::string key = "label." + std::to_string(index) + ".";
        EXPECT_EQ(Sim->StateValue(key + "objects"), std::to_string(label->ObjectCount));
        // j numbers only the slots that hold an image, one for each object in the simulator's
        // list.
        int j = 0;
        for (const ObjectProperties& object : label->Objects) {
            if (!object.Image)
                continue;
            const std::string objectKey = key + "object." + std::to_string(j++) + ".";
            EXPECT_EQ(Sim->StateValue(objectKey + "kind"), Kind(object));
            // A picture is expected for texts and barcodes in a PC font and for graphics with a
            // non-empty bitmap, so the 0 by 0 picture sends none.
            const bool pictured = ((object.GetType() == otText || object.GetType() == otBarcode) &&
                                   !LabelFormat::IsInternalFont(object.GetFont())) ||
                                  (object.GetType() == otGraphic &&
                                   object.SourceImage->GetPicture()->GetBitmap()->GetWidth() > 0);
            EXPECT_EQ(!Sim->StateValue(objectKey + "picture").empty(), pictured) << objectKey;
            // The text is compared for barcodes and for texts with no Unicode text.
            if (object.GetType() == otBarcode ||
                (object.GetType() == otText && object.GetUnicodeText().empty())) {
                EXPECT_EQ(Sim->StateValue(objectKey + "text"), object.GetText()) << objectKey;
            }
        }
        label->LabelModified = 0;
        CloseLabel(label);
        // The link fixture fills the favourites and turns StoreSettings on, so both are reset
        // before the next fixture.
        FavouriteList.Items.clear();
        TextHost.StoreSettings = false;
    }
}

} // namespace

namespace {

// Print as the main window's Print command does it: an old print file is
// deleted, the label is written to a new one, and what that file holds is
// sent. False when nothing was sent.
bool PrintActiveLabel(const std::filesystem::path& printFile, AnsiString& reply)
{
    // Removed first, so a write that makes no file leaves nothing old to send.
    std::filesystem::remove(printFile);
    // Called with no label, as the Print command calls it.
    WriteLabel(nullptr, UTF8Decode(printFile.string()), wmPrint);
    std::ifstream in(printFile, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An empty or missing file sends nothing and gives false.
    return !text.empty() && SendAndLookForReply(text, reply);
}

TEST_F(LabelPrinterTest, PrintingSendsPicturesAndTheOperatorsValues)
{
    TFormLabel* label = NewLabel();
    label->Title = "Print run";
    label->Author = "Ann";
    Add(label, Text("Best before @DAY_OF_MONTH_2@", "Liberation Sans"));
    Add(label, Barcode("Varnimo-128", 19, "Liberation Sans"));
    Add(label, Text(Variable, "INTERNAL0", 2, 40));
    Add(label, Text("Code @VARIABLE_TEXT@Code\x1b\x0b\x0b", "Liberation Sans", 2, 50));
    Add(label, Barcode("@VARIABLE_TEXT@Serial\x1b\x0b\x0b\x0b\x0b\x0b\x0b", 19, "INTERNAL1", 3, 60));
    Add(label, Text("Plain internal", "INTERNAL1", 2, 70));
    // Answers are taken in the order the questions come: Batch is asked first, Code second.
    Prompt.Answers = {AnsiString("B7"), AnsiString("X9")};
    const std::filesystem::path printFile = std::filesystem::path(NativePath(".")) / "print.out";

    AnsiString reply;
    ASSERT_TRUE(PrintActiveLabel(printFile, reply)) << (Messages.Shown.empty() ? "" : Messages.Shown[0]);
    EXPECT_EQ(reply, "");
    // Each variable text was asked for once; the internal-font barcode has
    // no picture to draw, so its value is the printer's to ask.
    ASSERT_EQ(Prompt.Questions.size(), 2u);
    EXPECT_EQ(Prompt.Questions[0].Prompt, "Batch");
    EXPECT_EQ(Prompt.Questions[1].Prompt, "Code");

    // The printer got the print file exactly as written.
    std::ifstream in(printFile, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The test waits until the simulator has the request before reading what it received.
    ASSERT_TRUE(Sim->WaitForRequests(1));
    const std::vector<testsupport::SimRequest> requests = Sim->Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Status, "ok");
    // Body holds the bytes the simulator received, and its size is printed on a mismatch.
    EXPECT_TRUE(requests[0].Body == written) << requests[0].Body.size() << " bytes of " << written.size();

    // Texts in PC fonts and barcodes arrive as pictures, with the values typed.
    const int index = SimLabel("Print run");
    ASSERT_GE(index, 0);
    const std::string key = "label." + std::to_string(index) + ".object.";
    EXPECT_EQ(Sim->StateValue("label." + std::to_string(index) + ".objects"), "6");
    EXPECT_NE(Sim->StateValue(key + "0.picture"), "");
    EXPECT_NE(Sim->StateValue(key + "1.picture"), "");
    // Object 2 is in an internal font and gets no picture.
    EXPECT_EQ(Sim->StateValue(key + "2.picture"), "");
    // The typed value replaces the four-character field after Esc and is padded with blanks to its
    // width: B7 becomes B7 and two blanks.
    EXPECT_EQ(Sim->StateValue(key + "2.text"), "Lot @VARIABLE_TEXT@Batch\x1b"
                                               "B7  ");
    EXPECT_NE(Sim->StateValue(key + "3.picture"), "");
    // Code's field is two characters wide, so X9 fills it exactly.
    EXPECT_EQ(Sim->StateValue(key + "3.text"), "Code @VARIABLE_TEXT@Code\x1b"
                                               "X9");
    // The internal-font barcode keeps its placeholder and its empty field as written.
    EXPECT_EQ(Sim->StateValue(key + "4.text"), "@VARIABLE_TEXT@Serial\x1b\x0b\x0b\x0b\x0b\x0b\x0b");
    EXPECT_EQ(Sim->StateValue(key + "5.picture"), "");
    // The simulator keeps the printed label as its current one.
    EXPECT_EQ(Sim->StateValue("current_label"), "Print run");

    // An operator who cancels prints nothing.
    Prompt.Questions.clear();
    // No answer stands for the operator's cancel.
    Prompt.Answers = {std::nullopt};
    EXPECT_FALSE(PrintActiveLabel(printFile, reply));
    // The file removed at the start is not written again, and the simulator gets no second
    // request.
    EXPECT_FALSE(std::filesystem::exists(printFile));
    EXPECT_EQ(Sim->Requests().size(), 1u);
    label->LabelModified = 0;
}

} // namespace
