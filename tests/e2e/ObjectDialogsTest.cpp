// The object dialogs as a user reaches them: a label file opened from the
// command line, a double click on one of its objects, the object's dialog
// changed with mouse and keys, OK, and the label drawn again and saved with
// the change. Every wait polls, bounded, for what it waits for.
#include "tests/e2e/ScreenSteps.h"
#include "tests/e2e/X11Session.h"
#include "tests/support/TempHome.h"

#include <QImage>
#include <QProcess>
#include <QRect>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

namespace {

using e2e::Bytes;
using e2e::Save;
using e2e::WaitUntil;
using e2e::WorkArea;

constexpr uint32_t KeyControl = 0xFFE3, KeyHome = 0xFF50, KeyEnd = 0xFF57, KeyReturn = 0xFF0D;
constexpr QRgb LabelPaper = 0xFFFFFFFF;
// The light blue of the current object's handles.
constexpr QRgb Handle = qRgb(0x3D, 0x95, 0xFF);
// Window pixels per millimetre of a label opened at the program's first zoom.
constexpr int PixelsPerMm = 6;

// Where the layouts put the controls the tests use, in dialog pixels.
constexpr QPoint TextMemo{480, 120}, ExternalFontKind{34, 98}, FontPage{118, 21}, FontNameList{548, 60},
    TextOk{720, 377};
constexpr QPoint SymbologyBox{170, 62}, BarcodeContent{540, 122}, BarcodeOk{660, 453};
constexpr QRect BarcodeExample{8, 316, 560, 160};

// Pixels that differ between two screenshots inside a rectangle.
int Differences(const QImage& a, const QImage& b, const QRect& area)
{
    int count = 0;
    const QRect inside = area & a.rect() & b.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

// Pixels of the handles' colour inside a rectangle.
int Handles(const QImage& shot, const QRect& area)
{
    int count = 0;
    const QRect inside = area & shot.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += (shot.pixel(x, y) & 0xFFFFFF) == (Handle & 0xFFFFFF);
    return count;
}

// A black pixel of the rectangle, searched from its middle row outwards.
bool InkIn(const QImage& shot, const QRect& area, QPoint& at)
{
    const QRect inside = area & shot.rect();
    for (int step = 0; step <= inside.height(); ++step) {
        const int y = inside.center().y() + (step % 2 ? -(step + 1) / 2 : step / 2);
        if (y < inside.top() || y > inside.bottom())
            continue;
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (qGray(shot.pixel(x, y)) < 60) {
                at = QPoint(x, y);
                return true;
            }
    }
    return false;
}

// The top-left corner of the white label on the grey work area: its left
// edge is the leftmost grey-to-white step followed by a long white run, its
// top edge the grey-to-white step down the column a little right of that.
bool FindLabel(const QImage& shot, QPoint& corner)
{
    int left = shot.width();
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 1; x + 100 < std::min(left, shot.width()); ++x) {
            if (shot.pixel(x - 1, y) != WorkArea || shot.pixel(x, y) != LabelPaper)
                continue;
            bool run = true;
            for (int i = 1; i < 100 && run; ++i)
                run = shot.pixel(x + i, y) == LabelPaper;
            if (run) {
                left = x;
                break;
            }
        }
    if (left >= shot.width())
        return false;
    for (int y = 1; y < shot.height(); ++y)
        if (shot.pixel(left + 20, y - 1) == WorkArea && shot.pixel(left + 20, y) == LabelPaper) {
            corner = QPoint(left, y);
            return true;
        }
    return false;
}

// The value of "  KEY=value" in the block of a label file that follows "FIELD n".
std::string FieldValue(const std::string& file, int field, const std::string& key)
{
    std::istringstream lines(file);
    std::string line;
    bool inField = false;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind("FIELD ", 0) == 0)
            inField = line == "FIELD " + std::to_string(field);
        else if (inField && line.rfind("  " + key + "=", 0) == 0)
            return line.substr(key.size() + 3);
    }
    return "(none)";
}

// A label with a text in an internal font at (5, 5) mm and a Code 128
// barcode of 35 x 15 mm at (5, 30) mm.
const char* const LabelFile = "LABEL_TITLE Dialogs\r\n"
                              "LABEL_WIDTH 533\r\n"
                              "LABEL_HEIGHT 900\r\n"
                              "FIELD 0\r\n"
                              "DRAW_TEXT\r\n"
                              "  TEXT=Lot 7\r\n"
                              "  X=5.000\r\n"
                              "  Y=5.000\r\n"
                              "  ANGLE=0\r\n"
                              "  FONT=INTERNAL5\r\n"
                              "  BOLD=FALSE\r\n"
                              "  ITALIC=FALSE\r\n"
                              "  UNDERLINE=FALSE\r\n"
                              "  INVERSE=FALSE\r\n"
                              "  SIZE=12\r\n"
                              "FIELD 1\r\n"
                              "DRAW_BARCODE\r\n"
                              "  X=5.000\r\n"
                              "  Y=30.000\r\n"
                              "  HEIGHT=15.000\r\n"
                              "  WIDTH=35.000\r\n"
                              "  ANGLE=0\r\n"
                              "  FONT=INTERNAL5\r\n"
                              "  SIZE=8\r\n"
                              "  BAR_WIDTH=2\r\n"
                              "  READABLE=TRUE\r\n"
                              "  TEXT_POSITION=BELOW\r\n"
                              "  ALIGNMENT=CENTRE\r\n"
                              "  BARTYPE=CODE128\r\n"
                              "  TEXT=12345678\r\n";

class ObjectDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Plain paper under the objects: no grid dots, no crosshairs.
        std::ofstream(Home.Config() / "Varnimo.INI") << "[General]\r\nGrid=FALSE\r\nCrosshairs=FALSE\r\n";
        std::ofstream(File, std::ios::binary) << LabelFile;
        e2e::StartProgram(Program, {QString::fromStdString(File.string())});
        ASSERT_TRUE(Program.waitForStarted(e2e::StartMs));
        Window = X.WaitForWindow("Varnimo", e2e::StartBound);
        ASSERT_NE(Window, 0u);
        // The label is there once both of its objects show, and stays as it
        // is from one look to the next: the pictures the tests compare with
        // are never of a window still being laid out or drawn.
        QImage previous;
        ASSERT_TRUE(WaitUntil(
            [this, &previous] {
                QPoint ink;
                const QImage shot = X.Grab(Window);
                const QPoint corner = Corner;
                if (!FindLabel(shot, Corner) || !InkIn(shot, TextArea(), ink) || !InkIn(shot, BarcodeArea(), ink))
                    return false;
                const QImage label = shot.copy(LabelArea());
                const bool still = Corner == corner && label == previous;
                previous = label;
                return still;
            },
            "the label file's two objects shown and drawn whole"))
            << "the label file did not open";
    }
    void TearDown() override
    {
        if (Program.state() != QProcess::NotRunning) {
            Program.kill();
            Program.waitForFinished(5000);
        }
    }

    // Window pixels of a rectangle of the label in millimetres.
    QRect Mm(double left, double top, double right, double bottom) const
    {
        return QRect(QPoint(Corner.x() + int(left * PixelsPerMm), Corner.y() + int(top * PixelsPerMm)),
                     QPoint(Corner.x() + int(right * PixelsPerMm), Corner.y() + int(bottom * PixelsPerMm)));
    }
    // Room for the text as it is and as it becomes, and the barcode's box.
    QRect TextArea() const { return Mm(4, 4, 30, 11); }
    QRect BarcodeArea() const { return Mm(5, 30, 40, 45); }
    QRect LabelArea() const { return Mm(-1, -1, 52, 75); }

    // Waits until the label shows the current object's handles, or none.
    ::testing::AssertionResult WaitForHandles(bool shown)
    {
        return WaitUntil([&] { return (Handles(X.Grab(Window), LabelArea()) > 0) == shown; },
                         shown ? "the current object's handles" : "no handles on the label");
    }
    // Opens an object's dialog as a user does: a click on its ink makes it
    // the current object (`Selected` is the window once its handles show), a
    // double click opens the dialog; the double click is tried again when a
    // busy machine stretched it too far apart. `Before` is the window as the
    // test found it, kept as "<name>-label-before.png".
    uint32_t OpenDialog(const QRect& area, const std::string& title, const std::string& name)
    {
        Before = X.Grab(Window);
        Save(Before.copy(LabelArea()), name + "-label-before.png");
        QPoint ink;
        if (!InkIn(Before, area, ink))
            return 0;
        X.Click(Window, ink.x(), ink.y());
        if (!WaitForHandles(true))
            return 0;
        Selected = X.Grab(Window);
        Screen = X.GrabScreen();
        X.MoveMouse(Window, ink.x(), ink.y());
        X.Button(true);
        X.Button(false);
        X.Button(true);
        X.Button(false);
        return X.WaitForWindow(title);
    }
    // Closes the dialog with its OK button; true when the object is drawn
    // anew in `changed`, compared with the window while it was selected.
    // Then a click on the blank label takes the selection marks away.
    bool OkAndRepaint(uint32_t dialog, const std::string& title, QPoint ok, const QRect& changed)
    {
        X.Click(dialog, ok.x(), ok.y());
        if (!X.WaitForWindowGone(title))
            return false;
        if (!WaitUntil([&] { return Differences(X.Grab(Window), Selected, changed) > 0; },
                       "the object drawn anew"))
            return false;
        const QRect blank = Mm(40, 70, 41, 71);
        X.Click(Window, blank.x(), blank.y());
        return bool(WaitForHandles(false));
    }
    // Saves the label with Ctrl+S and waits for the file to hold `expected`.
    std::string SaveLabel(const std::string& expected)
    {
        X.PressKey(Window, 's', {KeyControl});
        std::string saved;
        WaitUntil(
            [&] {
                saved = Bytes(File);
                return saved.find(expected) != std::string::npos;
            },
            "the saved file to hold \"" + expected + "\"");
        return saved;
    }

    testsupport::TempHome Home;
    const std::filesystem::path File = Home.Home() / "dialogs.vnl";
    QProcess Program;
    e2e::X11Session X;
    uint32_t Window = 0;
    QPoint Corner;
    // The window as the test found it, with the object chosen, and the
    // screen before the dialog opened.
    QImage Before, Selected, Screen;
};

TEST_F(ObjectDialogs, TheTextEditorChangesTextAndFontOfADoubleClickedText)
{
    const uint32_t dialog = OpenDialog(TextArea(), "Text field", "text");
    ASSERT_NE(dialog, 0u) << "a double click on the text did not open the text field editor";
    Save(e2e::PaintedPicture(X, dialog, Screen), "text-field-editor.png");

    // New text in place of the old, typed into the field text box.
    X.Click(dialog, TextMemo.x(), TextMemo.y());
    X.PressKey(dialog, 'a', {KeyControl});
    X.TypeText(dialog, "Batch 42");
    // A PC font: the external font kind keeps the text; on its font page the
    // name list's first font beginning with L.
    X.Click(dialog, ExternalFontKind.x(), ExternalFontKind.y());
    X.Click(dialog, FontPage.x(), FontPage.y());
    X.Click(dialog, FontNameList.x(), FontNameList.y());
    X.PressKey(dialog, KeyHome);
    const QImage firstFont = X.Grab(dialog);
    X.TypeText(dialog, "L");
    Save(e2e::PictureChangedFrom(X, dialog, firstFont, "a font beginning with L chosen"),
         "text-field-editor-font.png");

    ASSERT_TRUE(OkAndRepaint(dialog, "Text field", TextOk, TextArea()))
        << "the label was not drawn again after OK";
    const QImage after = X.Grab(Window);
    Save(after.copy(LabelArea()), "text-label-after.png");
    EXPECT_GT(Differences(Before, after, TextArea()), 100) << "the text looks as before";
    EXPECT_EQ(Differences(Before, after, BarcodeArea()), 0) << "the barcode changed with the text";
    QPoint ink;
    EXPECT_TRUE(InkIn(after, TextArea(), ink)) << "the text is gone";

    const std::string saved = SaveLabel("TEXT=Batch 42");
    EXPECT_EQ(FieldValue(saved, 0, "TEXT"), "Batch 42");
    const std::string font = FieldValue(saved, 0, "FONT");
    EXPECT_EQ(font.substr(0, 1), "L") << font;
    EXPECT_EQ(FieldValue(saved, 1, "BARTYPE"), "CODE128");
}

TEST_F(ObjectDialogs, TheBarcodeDialogChangesTheTypeOfADoubleClickedBarcode)
{
    const uint32_t dialog = OpenDialog(BarcodeArea(), "Barcode", "barcode");
    ASSERT_NE(dialog, 0u) << "a double click on the barcode did not open the barcode dialog";
    // The dialog draws its example of the barcode as it is when it opens.
    QImage shown;
    ASSERT_TRUE(WaitUntil(
        [&] {
            QPoint ink;
            shown = X.Grab(dialog);
            return InkIn(shown, BarcodeExample, ink);
        },
        "the barcode's example in the dialog"))
        << "no example in the barcode dialog";
    Save(shown, "barcode-dialog.png");

    // Code 93 (the symbology list holds every type at its number, 22),
    // chosen in the opened list with the keys; the example follows.
    ASSERT_TRUE(e2e::ChooseInList(X, dialog, SymbologyBox, 22))
        << "the symbology list did not open and close";
    QImage chosen;
    EXPECT_TRUE(WaitUntil(
        [&] {
            chosen = X.Grab(dialog);
            return Differences(shown, chosen, BarcodeExample) > 0;
        },
        "the example of the symbology chosen"))
        << "the example did not follow the symbology";
    Save(chosen, "barcode-dialog-code93.png");

    ASSERT_TRUE(OkAndRepaint(dialog, "Barcode", BarcodeOk, BarcodeArea()))
        << "the label was not drawn again after OK";
    const QImage after = X.Grab(Window);
    Save(after.copy(LabelArea()), "barcode-label-after.png");
    EXPECT_GT(Differences(Before, after, BarcodeArea()), 100) << "the barcode looks as before";
    EXPECT_EQ(Differences(Before, after, TextArea()), 0) << "the text changed with the barcode";

    const std::string saved = SaveLabel("BARTYPE=CODE93\r\n");
    EXPECT_EQ(FieldValue(saved, 1, "BARTYPE"), "CODE93");
    // The rest of the barcode stays as it was.
    EXPECT_EQ(FieldValue(saved, 1, "TEXT"), "12345678");
    EXPECT_EQ(FieldValue(saved, 1, "BAR_WIDTH"), "2");
    EXPECT_EQ(FieldValue(saved, 1, "FONT").substr(0, 9), "INTERNAL5");
    EXPECT_EQ(FieldValue(saved, 0, "TEXT"), "Lot 7");
}

// Return in the content box presses the dialog's OK, as a click on it
// would: the barcode takes the data typed and the dialog closes.
TEST_F(ObjectDialogs, ReturnInTheBarcodeContentBoxPressesOk)
{
    const uint32_t dialog = OpenDialog(BarcodeArea(), "Barcode", "barcode-return");
    ASSERT_NE(dialog, 0u) << "a double click on the barcode did not open the barcode dialog";
    e2e::PaintedPicture(X, dialog, Screen);
    ASSERT_TRUE(WaitUntil(
        [&] {
            QPoint ink;
            return InkIn(X.Grab(dialog), BarcodeExample, ink);
        },
        "the barcode's example in the dialog"))
        << "no example in the barcode dialog";
    X.Click(dialog, BarcodeContent.x(), BarcodeContent.y());
    X.PressKey(dialog, KeyEnd);
    X.TypeText(dialog, "9");
    Save(X.Grab(dialog), "barcode-return-typed.png");
    X.PressKey(dialog, KeyReturn);
    if (!X.WaitForWindowGone("Barcode")) {
        Save(X.Grab(dialog), "barcode-return-stayed.png");
        FAIL() << "Return in the content box left the barcode dialog open";
    }
    const std::string saved = SaveLabel("TEXT=123456789\r\n");
    EXPECT_EQ(FieldValue(saved, 1, "TEXT"), "123456789");
}

} // namespace
