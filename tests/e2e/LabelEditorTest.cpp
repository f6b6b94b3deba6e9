// The label editor as a user drives it: the real program under the test's X
// server, keys and mouse through XTest, screenshots into the test output.
#include "tests/e2e/ScreenSteps.h"
#include "tests/e2e/X11Session.h"
#include "tests/support/TempHome.h"

#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

namespace {

using e2e::Bytes;
using e2e::Pause;
using e2e::Save;
using e2e::WaitUntil;
using e2e::WorkArea;

// The work area's corner into `x0`, `y0`; false when the shot shows none.
bool FindWorkArea(const QImage& shot, int& x0, int& y0)
{
    const std::optional<QPoint> corner = e2e::FindWorkArea(shot);
    if (corner) {
        x0 = corner->x();
        y0 = corner->y();
    }
    return corner.has_value();
}

constexpr uint32_t KeyControl = 0xFFE3, KeyShift = 0xFFE1, KeyAlt = 0xFFE9;
constexpr uint32_t KeyReturn = 0xFF0D, KeyDown = 0xFF54, KeyRight = 0xFF53, KeyF2 = 0xFFBF;
// Drop-down buttons of the arrange tool bar, where the layout puts them.
constexpr std::pair<int, int> AlignButton{56, 72}, RotateButton{161, 72};

// Black pixels inside a rectangle of the screenshot.
int Ink(const QImage& shot, int left, int top, int right, int bottom)
{
    int count = 0;
    for (int y = std::max(0, top); y < std::min(shot.height(), bottom); ++y)
        for (int x = std::max(0, left); x < std::min(shot.width(), right); ++x)
            count += qGray(shot.pixel(x, y)) < 60;
    return count;
}

class LabelEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A favourite printer, selected by the settings, so that New makes labels.
        std::ofstream(Home.Home() / "Port.ini")
            << "[Slot1]\r\nName=Line 1\r\nPrinter=Zelt "
               "64e\r\nAddress=127.0.0.1\r\nSettings=9100\r\nTimeout=10\r\n";
        std::ofstream(Home.Config() / "Varnimo.INI")
            << "[Communications]\r\nFavourite=Line 1\r\n[General]\r\nCrosshairs=FALSE\r\nGrid=TRUE\r\n"
               "Properties=TRUE\r\n";
        Window = e2e::StartMainWindow(Program, X);
        ASSERT_NE(Window, 0u);
    }
    // Clicks a button of the shapes tool bar, where the window's layout puts
    // it: two 32 x 30 buttons a row below the top tool bars.
    void Tool(int index)
    {
        X.Click(Window, 18 + 32 * (index % 2), 120 + 30 * (index / 2));
        Pause(200);
    }
    // Opens a drop-down button's menu and chooses its item `index` (from 1) with the keys.
    void DropDown(std::pair<int, int> button, int index)
    {
        X.Click(Window, button.first, button.second);
        Pause(300);
        for (int i = 0; i < index; ++i)
            X.PressKey(Window, KeyDown);
        X.PressKey(Window, KeyReturn);
        Pause(500);
    }
    // The label window's picture once `ready` holds for it (or after ten
    // seconds, for the checks to fail with): a loaded machine may take its time.
    QImage ShotWhen(const std::function<bool(const QImage&)>& ready)
    {
        QImage shot;
        WaitUntil(
            [&] {
                shot = X.Grab(Window);
                return ready(shot);
            },
            10000);
        return shot;
    }
    // The label window's picture once a label window shows, its work area found.
    bool NewLabelShown(QImage* shot = nullptr)
    {
        const QImage picture = ShotWhen([&](const QImage& s) { return FindWorkArea(s, AreaX, AreaY); });
        if (shot)
            *shot = picture;
        return FindWorkArea(picture, AreaX, AreaY);
    }
    // Window pixels of a label position in millimetres (zoom 6, 5 mm margin).
    int PX(double mm) const { return AreaX + int((mm + 5) * 6); }
    int PY(double mm) const { return AreaY + int((mm + 5) * 6); }

    testsupport::TempHome Home;
    QProcess Program;
    e2e::StopOnExit Stop{Program};
    e2e::X11Session X;
    uint32_t Window = 0;
    int AreaX = 0, AreaY = 0;
};

TEST_F(LabelEditor, DrawsMovesAlignsAndTurnsShapes)
{
    X.PressKey(Window, 'n', {KeyControl});
    QImage shot;
    ASSERT_TRUE(NewLabelShown(&shot)) << "no label window";
    Save(shot, "editor-new-label.png");

    // A rectangle of 20 x 10 mm at (5, 5) with the rectangle tool.
    Tool(5);
    X.Drag(Window, PX(5), PY(5), PX(25), PY(15));
    // An ellipse with the circle tool.
    Tool(4);
    X.Drag(Window, PX(5), PY(30), PX(25), PY(40));
    // A horizontal line.
    Tool(10);
    X.Drag(Window, PX(5), PY(50), PX(35), PY(52));
    shot = ShotWhen([&](const QImage& s) { return Ink(s, PX(4), PY(49), PX(36), PY(52)) > 60; });
    Save(shot, "editor-shapes.png");
    EXPECT_GT(Ink(shot, PX(4), PY(4), PX(26), PY(16)), 60) << "no rectangle";
    EXPECT_GT(Ink(shot, PX(4), PY(29), PX(26), PY(41)), 40) << "no ellipse";
    EXPECT_GT(Ink(shot, PX(4), PY(49), PX(36), PY(52)), 60) << "no line";

    // The pointer tool; drag the rectangle by its left edge 10 mm right.
    X.PressKey(Window, KeyF2);
    Pause(300);
    X.Drag(Window, PX(5), PY(10), PX(15), PY(10));
    shot = ShotWhen([&](const QImage& s) { return Ink(s, PX(4.5), PY(6), PX(5.5), PY(14)) < 5; });
    Save(shot, "editor-moved.png");
    EXPECT_GT(Ink(shot, PX(14.5), PY(5), PX(16), PY(15)), 20) << "the rectangle did not move";
    EXPECT_LT(Ink(shot, PX(4.5), PY(6), PX(5.5), PY(14)), 5) << "the rectangle is still at its old place";

    // The ellipse becomes current, the rectangle joins with Shift; align left
    // to the ellipse from the Align drop-down (its third item).
    X.Click(Window, PX(5), PY(35));
    X.MoveMouse(Window, PX(25), PY(7));
    X.Click(Window, PX(25), PY(5.2), 1, {KeyShift});
    DropDown(AlignButton, 3);
    shot = ShotWhen([&](const QImage& s) { return Ink(s, PX(4.5), PY(6), PX(5.5), PY(14)) > 20; });
    Save(shot, "editor-aligned.png");
    EXPECT_GT(Ink(shot, PX(4.5), PY(6), PX(5.5), PY(14)), 20)
        << "the rectangle is not aligned with the ellipse";

    // The arrow key nudges the current object (the ellipse) and the selection
    // (the rectangle) half a millimetre at a time.
    for (int i = 0; i < 4; ++i)
        X.PressKey(Window, KeyRight);
    shot = ShotWhen([&](const QImage& s) { return Ink(s, PX(6.5), PY(33), PX(7.5), PY(37)) > 3; });
    EXPECT_LT(Ink(shot, PX(4.5), PY(33), PX(5.5), PY(37)), 3) << "the ellipse did not move";
    EXPECT_GT(Ink(shot, PX(6.5), PY(33), PX(7.5), PY(37)), 3) << "the ellipse is not 2 mm further right";

    // A click on the blank label clears the selection; a quarter turn of the
    // line alone from the Rotate drop-down makes it vertical about its centre.
    X.Click(Window, PX(40), PY(70));
    X.Click(Window, PX(20), PY(50.2));
    DropDown(RotateButton, 1);
    shot = ShotWhen([&](const QImage& s) { return Ink(s, PX(19), PY(37), PX(21), PY(63)) > 100; });
    Save(shot, "editor-rotated.png");
    EXPECT_LT(Ink(shot, PX(5), PY(49), PX(12), PY(52)), 10) << "the line is still horizontal";
    EXPECT_GT(Ink(shot, PX(19), PY(37), PX(21), PY(63)), 100) << "no vertical line through the old centre";
    // The rectangle, nudged with the ellipse as part of the selection, stays at 7 mm.
    EXPECT_GT(Ink(shot, PX(6.5), PY(6), PX(7.5), PY(14)), 20) << "the rectangle turned with the line";
}

// The label area of a screenshot (the white label and a little around it).
QImage LabelArea(const QImage& shot, int x, int y)
{
    return shot.copy(x + 25, y + 25, 330, 420);
}

// The pixels in which two pictures differ (all of them when the sizes do),
// and for a failure message their count and bounding box.
int DifferingPixels(const QImage& a, const QImage& b, std::string* where = nullptr)
{
    if (a.size() != b.size()) {
        if (where)
            *where = "different sizes";
        return std::max(a.width() * a.height(), b.width() * b.height());
    }
    int count = 0, left = a.width(), top = a.height(), right = -1, bottom = -1;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                ++count;
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    if (where)
        *where = std::to_string(count) + " pixels differ in (" + std::to_string(left) + ", " +
                 std::to_string(top) + ") - (" + std::to_string(right) + ", " + std::to_string(bottom) + ")";
    return count;
}

// A file the program writes, complete: there, not empty, and no longer growing.
bool WaitForWrittenFile(const std::filesystem::path& path, const std::string& other = {})
{
    std::string last;
    return WaitUntil([&] {
        std::string now = std::filesystem::exists(path) ? Bytes(path) : std::string();
        const bool settled = !now.empty() && now == last && now != other;
        last = std::move(now);
        return settled;
    });
}

class LabelEditorScenario : public LabelEditor {
protected:
    // A window the program opens, such as a dialog; with the titles on the
    // screen and a picture of it when another window is in the way.
    uint32_t Dialog(const std::string& title)
    {
        const uint32_t dialog = X.WaitForWindow(title, 20000);
        if (!dialog) {
            std::string titles;
            for (const std::string& t : X.VisibleTitles())
                titles += " " + t;
            Save(X.GrabScreen(), ("editor-no-" + title + ".png").c_str());
            ADD_FAILURE() << "no window \"" << title << "\"; on the screen:" << titles;
        }
        return dialog;
    }
    // Presses a dialog's "&Ok" with its key and waits for the dialog to go.
    bool Ok(uint32_t dialog)
    {
        X.PressKey(dialog, 'o', {KeyAlt});
        return X.WaitUntilGone(dialog, 20000);
    }
    // The label window's picture once `region` of it shows at least `ink` black dots.
    QImage WaitForInk(int left, int top, int right, int bottom, int ink)
    {
        return ShotWhen([&](const QImage& s) { return Ink(s, left, top, right, bottom) >= ink; });
    }
    // A file dialog: its name typed where the focus is and Return.
    void ChooseFile(const std::filesystem::path& file)
    {
        Pause(300);
        X.TypeText(0, file.string() + "\r");
    }
};

TEST_F(LabelEditorScenario, PlacesEveryKindSavesClosesAndReopens)
{
    const std::filesystem::path file = Home.Home() / "shelf.vnl";
    X.PressKey(Window, 'n', {KeyControl});
    QImage shot;
    ASSERT_TRUE(NewLabelShown(&shot)) << "no label window";
    Tool(5);
    X.Drag(Window, PX(5), PY(5), PX(25), PY(15));
    // A filled circle.
    Tool(7);
    X.Drag(Window, PX(30), PY(5), PX(40), PY(15));
    WaitForInk(PX(33), PY(8), PX(37), PY(12), 100);

    // A date with the text tool: the date-and-time kind of field, then day,
    // month and year from the Date / Time page.
    Tool(1);
    X.Click(Window, PX(28), PY(22));
    uint32_t dialog = Dialog("Text field");
    ASSERT_NE(dialog, 0u);
    X.Click(dialog, 33, 152);
    X.Click(dialog, 140, 20);
    for (std::pair<int, int> button : {std::pair{381, 110}, {296, 326}, {381, 137}, {296, 326}, {449, 191}})
        X.Click(dialog, button.first, button.second);
    Save(X.Grab(dialog), "editor-date-field.png");
    ASSERT_TRUE(Ok(dialog)) << "the date field was refused";
    // A counter: the sequential kind of field as it comes.
    Tool(1);
    X.Click(Window, PX(28), PY(29));
    dialog = Dialog("Text field");
    ASSERT_NE(dialog, 0u);
    X.Click(dialog, 33, 125);
    Save(X.Grab(dialog), "editor-counter-field.png");
    ASSERT_TRUE(Ok(dialog)) << "the counter was refused";

    // An EAN-13 with the barcode tool: the symbology chosen by typing its
    // name into the list, the twelve digits typed into the content.
    Tool(2);
    X.Drag(Window, PX(28), PY(37), PX(50), PY(47));
    dialog = Dialog("Barcode");
    ASSERT_NE(dialog, 0u);
    X.Click(dialog, 167, 73);
    Pause(300);
    X.TypeText(0, "EAN13\r");
    X.Click(dialog, 540, 122);
    X.TypeText(0, "590123412345");
    Save(X.Grab(dialog), "editor-barcode.png");
    ASSERT_TRUE(Ok(dialog)) << "the barcode was refused";
    shot = WaitForInk(PX(28), PY(37), PX(52), PY(51), 300);
    Save(shot, "editor-texts-barcode.png");
    EXPECT_GT(Ink(shot, PX(27), PY(21), PX(50), PY(28)), 20) << "no date";
    EXPECT_GT(Ink(shot, PX(27), PY(28.5), PX(50), PY(35)), 10) << "no counter";
    EXPECT_GT(Ink(shot, PX(28), PY(37), PX(52), PY(51)), 300) << "no barcode";

    // A picture with the graphics tool: chosen in the picture dialog, turned
    // black and white in the conversion window (Return takes its OK).
    const std::filesystem::path picture = Home.Home() / "square.bmp";
    QImage square(120, 120, QImage::Format_RGB32);
    square.fill(Qt::white);
    for (int y = 20; y < 100; ++y)
        for (int x = 20; x < 100; ++x)
            square.setPixel(x, y, qRgb(0, 0, 0));
    ASSERT_TRUE(square.save(QString::fromStdString(picture.string()), "BMP"));
    Tool(3);
    X.Drag(Window, PX(5), PY(50), PX(20), PY(65));
    ASSERT_NE(Dialog("Open"), 0u);
    ChooseFile(picture);
    dialog = Dialog("Choose method to convert image to monochrome");
    Pause(300);
    X.TypeText(0, "\r");
    X.WaitUntilGone(dialog, 20000);
    // 80 black dots of 120 at 300 dpi: a 6.8 mm square from 1.7 mm into the picture.
    shot = WaitForInk(PX(7.5), PY(52.5), PX(11.5), PY(56.5), 400);
    Save(shot, "editor-picture.png");
    EXPECT_GT(Ink(shot, PX(7.5), PY(52.5), PX(11.5), PY(56.5)), 400) << "no picture";

    // The filled circle made larger by its bottom-right handle.
    X.PressKey(Window, KeyF2);
    X.Click(Window, PX(35), PY(10));
    X.Drag(Window, PX(40) + 2, PY(15) + 2, PX(43) + 2, PY(18) + 2);
    shot = WaitForInk(PX(39), PY(16), PX(42), PY(17.5), 20);
    Save(shot, "editor-resized.png");
    EXPECT_GT(Ink(shot, PX(39), PY(16), PX(42), PY(17.5)), 20) << "the circle did not grow";

    // Copy the rectangle and paste it with the pointer at (5, 30) mm.
    X.Click(Window, PX(5), PY(10));
    X.PressKey(Window, 'c', {KeyControl});
    X.MoveMouse(Window, PX(5), PY(30));
    X.PressKey(Window, 'v', {KeyControl});
    shot = WaitForInk(PX(4.5), PY(30), PX(5.5), PY(40), 20);
    Save(shot, "editor-pasted.png");
    EXPECT_GT(Ink(shot, PX(4.5), PY(30), PX(5.5), PY(40)), 20) << "no pasted rectangle under the pointer";

    // A click on the blank label leaves nothing selected; then save.
    X.Click(Window, PX(45), PY(70));
    QImage previous;
    const QImage before = LabelArea(ShotWhen([&](const QImage& s) {
                                        const QImage area = LabelArea(s, AreaX, AreaY);
                                        const bool settled = area == previous;
                                        previous = area;
                                        return settled;
                                    }),
                                    AreaX, AreaY);
    Save(before, "editor-before-save.png");
    X.PressKey(Window, 's', {KeyControl});
    ASSERT_NE(Dialog("Save As"), 0u);
    ChooseFile(file);
    ASSERT_TRUE(WaitForWrittenFile(file)) << "the label was not saved";
    const std::string saved = Bytes(file);
    std::filesystem::copy_file(file, testsupport::TestOutput() / "editor-saved.vnl",
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_NE(saved.find("@DATE_TIME@"), std::string::npos);
    EXPECT_NE(saved.find("@COUNTER@"), std::string::npos);
    EXPECT_NE(saved.find("590123412345"), std::string::npos);

    // Close the label (nothing to ask: it is saved) and open the file again.
    X.PressKey(Window, 0xFFC1, {KeyControl});
    ASSERT_TRUE(WaitUntil([&] { return !FindWorkArea(X.Grab(Window), AreaX, AreaY); }))
        << "the label did not close";
    X.PressKey(Window, 'o', {KeyControl});
    ASSERT_NE(Dialog("Open"), 0u);
    ChooseFile(file);
    // A label drawn from its file matches the one drawn as it was made.
    std::string where;
    QImage after;
    WaitUntil([&] {
        const QImage previous = after;
        shot = X.Grab(Window);
        after = FindWorkArea(shot, AreaX, AreaY) ? LabelArea(shot, AreaX, AreaY) : QImage();
        return !after.isNull() && after == previous && after == before;
    });
    Save(shot, "editor-reopened.png");
    ASSERT_FALSE(after.isNull()) << "the label did not open again";
    Save(after, "editor-after-reopen.png");
    EXPECT_EQ(DifferingPixels(after, before, &where), 0) << "the reopened label looks different: " << where;

    // Saving again writes the same bytes.
    std::filesystem::remove(file);
    X.PressKey(Window, 's', {KeyControl});
    ASSERT_TRUE(WaitForWrittenFile(file)) << "the label was not saved again";
    EXPECT_EQ(Bytes(file), saved);

    // The program ends with the window, and starts again with the file named on its command line.
    X.Close(Window);
    ASSERT_TRUE(Program.waitForFinished(20000));
    e2e::StartProgram(Program, {QString::fromStdString(file.string())});
    ASSERT_TRUE(Program.waitForStarted(10000));
    Window = X.WaitForWindow("Varnimo", 20000);
    ASSERT_NE(Window, 0u);
    WaitUntil([&] {
        shot = X.Grab(Window);
        return FindWorkArea(shot, AreaX, AreaY) && LabelArea(shot, AreaX, AreaY) == after;
    });
    Save(shot, "editor-command-line.png");
    ASSERT_TRUE(FindWorkArea(shot, AreaX, AreaY)) << "the file on the command line did not open";
    // The same file draws the same whichever way it is opened.
    EXPECT_EQ(DifferingPixels(LabelArea(shot, AreaX, AreaY), after, &where), 0)
        << "the label opened from the command line looks different: " << where;
}

} // namespace
