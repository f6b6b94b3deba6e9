// Post-view as a user sees it: the real program under the test's X server,
// with the printer simulator as its stored favourite, draws a label, prints
// it, opens Post-view with F6 and reads the picture back; the window must
// show the label's picture as the simulator rendered it, grey for grey. The
// other printer tool windows open from their menus.
#include "tests/e2e/ScreenSteps.h"
#include "tests/e2e/X11Session.h"
#include "tests/support/PrinterSim.h"
#include "tests/support/TempHome.h"

#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <vector>

namespace {

using e2e::Save;
using e2e::WaitUntil;

constexpr uint32_t KeyF6 = 0xFFC3;

// The main window's menu bar.
constexpr std::pair<int, int> MenuFile{20, 8}, MenuParameters{282, 8};
// The post-view window's "Get 1:4 postview" button, in its client coordinates.
constexpr std::pair<int, int> GetQuarterPostview{684, 15};

// The read-back at 1:4: its width, height and grey pixel values as the
// window shows them (palette entry n x 16 is the grey 255 - 16n).
struct TQuarterPicture {
    int Width = 0, Height = 0;
    std::vector<int> Grey;
    int At(int x, int y) const { return Grey[size_t(y) * size_t(Width) + size_t(x)]; }
};

std::optional<TQuarterPicture> DecodeQuarter(const std::string& reply)
{
    if (reply.size() < 8)
        return std::nullopt;
    TQuarterPicture picture;
    picture.Width = std::stoi(reply.substr(0, 4));
    picture.Height = std::stoi(reply.substr(4, 4));
    const size_t pixels = size_t(picture.Width) * size_t(picture.Height);
    if (reply.size() < 8 + pixels / 2)
        return std::nullopt;
    for (size_t p = 0; p < pixels; ++p) {
        const auto byte = uint8_t(reply[8 + p / 2]);
        const int n = p % 2 ? byte & 15 : byte >> 4;
        picture.Grey.push_back(255 - 16 * n);
    }
    return picture;
}

// Where the picture's first pixel stands in a screenshot: the place where
// every pixel of the picture's first `rows` rows that fits matches. The
// screenshot's greys are read once, and at each place the picture's inked
// pixels are compared first: the window's white matches the picture's white
// rows for long, and a search that compared them all first took minutes of
// a busy machine for each look.
std::optional<QPoint> FindPicture(const QImage& shot, const TQuarterPicture& picture, int rows)
{
    const int width = shot.width(), height = shot.height();
    std::vector<int> grey(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            grey[size_t(y) * size_t(width) + size_t(x)] = qGray(shot.pixel(x, y));
    auto at = [&](int x, int y) { return grey[size_t(y) * size_t(width) + size_t(x)]; };
    std::vector<QPoint> inked;
    for (int y = 0; y < rows && y < picture.Height; ++y)
        for (int x = 0; x < picture.Width; ++x)
            if (picture.At(x, y) != 255)
                inked.emplace_back(x, y);
    for (int oy = 0; oy + rows <= height; ++oy)
        for (int ox = 0; ox + picture.Width <= width; ++ox) {
            bool same = true;
            for (size_t i = 0; i < inked.size() && same; ++i)
                same = at(ox + inked[i].x(), oy + inked[i].y()) == picture.At(inked[i].x(), inked[i].y());
            for (int y = 0; y < rows && same; ++y)
                for (int x = 0; x < picture.Width && same; ++x)
                    same = at(ox + x, oy + y) == picture.At(x, y);
            if (same)
                return QPoint(ox, oy);
        }
    return std::nullopt;
}

class PostviewOnSimulator : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_GT(Sim.Port(), 0);
        // The simulator is the stored favourite, selected at start.
        std::ofstream(Home.Home() / "Port.ini")
            << "[Slot1]\r\nName=Simulator\r\nPrinter=Zelt 64e\r\nAddress=127.0.0.1\r\nSettings=" << Sim.Port()
            << "\r\nTimeout=30\r\n";
        std::ofstream(Home.Config() / "Varnimo.INI")
            << "[General]\r\nCrosshairs=FALSE\r\nGrid=FALSE\r\nProperties=TRUE\r\n"
               "[Communications]\r\nFavourite=Simulator\r\n";
        Window = e2e::StartMainWindow(Program, X);
        ASSERT_NE(Window, 0u) << "no main window";
    }

    void Shot(uint32_t window, const char* name) { Save(X.Grab(window), name); }

    void Click(uint32_t window, std::pair<int, int> at) { X.Click(window, at.first, at.second); }

    void CloseWindow(uint32_t window, const char* title)
    {
        EXPECT_TRUE(X.CloseUntilGone(window)) << title << " stayed open";
    }

    testsupport::TempHome Home;
    testsupport::PrinterSim Sim{testsupport::PrinterSimOptions::ForClass(1)};
    QProcess Program;
    e2e::StopOnExit Stop{Program};
    e2e::X11Session X;
    uint32_t Window = 0;
};

TEST_F(PostviewOnSimulator, ThePrintedLabelComesBackAsTheSimulatorRendersIt)
{
    // A new label with a rectangle and a circle.
    ASSERT_TRUE(e2e::NewLabelWith(
        X, Window, {{e2e::RectangleTool, {5, 5}, {35, 20}}, {e2e::CircleTool, {10, 30}, {40, 60}}}));
    Shot(Window, "postview-label.png");

    // File > Print sends it to the simulator, which takes it as its current label.
    ASSERT_TRUE(e2e::ChooseFromMenu(X, Window, MenuFile, "p"));
    ASSERT_TRUE(Sim.WaitForState("label.0.objects", "2"))
        << "the label did not reach the simulator; it received " << Sim.Requests().size() << " requests";
    // The window takes keys again once the print's exchange has ended.
    ASSERT_TRUE(Sim.WaitForExchangesEnded(Sim.Requests().size())) << "the print went on";

    // F6 opens Post-view; "Get 1:4 postview" reads the picture back.
    const QImage screen = X.GrabScreen();
    X.PressKey(Window, KeyF6);
    const uint32_t postview = X.WaitForWindow("Postview");
    ASSERT_NE(postview, 0u) << "F6 opened no post-view window";
    Save(e2e::PaintedPicture(X, postview, screen), "postview-opened.png");
    // The click comes once every exchange so far has ended: the window
    // takes none while one waits.
    const size_t before = Sim.Requests().size();
    ASSERT_TRUE(Sim.WaitForExchangesEnded(before)) << "an exchange went on";
    Click(postview, GetQuarterPostview);
    ASSERT_TRUE(Sim.WaitForRequests(before + 1)) << "Get 1:4 postview asked the printer nothing";
    EXPECT_EQ(Sim.Requests().back().Body, "READ_POSTVIEW_4TO1");
    std::optional<TQuarterPicture> picture;
    ASSERT_TRUE(WaitUntil(
        [&] {
            const auto replies = Sim.Replies();
            return !replies.empty() && (picture = DecodeQuarter(replies.back().Body)).has_value();
        },
        "the read-back reply"));
    ASSERT_EQ(picture->Width, 160);
    ASSERT_EQ(picture->Height, 270);
    // Looked at until the picture shows (a busy machine paints late).
    QImage shot;
    WaitUntil(
        [&] {
            shot = X.Grab(postview);
            return FindPicture(shot, *picture, 80).has_value();
        },
        "the read-back picture shown");
    Save(shot, "postview-simulator.png");

    // The window shows the simulator's picture, grey for grey. Past the
    // width it is cut to (a few pixels after the last ink) the scroll box
    // is as white as the picture's blank pixels.
    std::optional<QPoint> at = FindPicture(shot, *picture, 80);
    ASSERT_TRUE(at.has_value()) << "the read-back picture is not in the window";
    int compared = 0, mismatched = 0, inked = 0;
    for (int y = 0; y < picture->Height && at->y() + y < shot.height(); ++y)
        for (int x = 0; x < picture->Width && at->x() + x < shot.width(); ++x) {
            ++compared;
            inked += picture->At(x, y) != 255;
            mismatched += qGray(shot.pixel(at->x() + x, at->y() + y)) != picture->At(x, y);
        }
    EXPECT_EQ(compared, 160 * 270);
    EXPECT_GT(inked, 200) << "the simulator rendered next to nothing";
    EXPECT_EQ(mismatched, 0) << "of " << compared << " pixels";
    CloseWindow(postview, "Postview");

    // The other tool windows open from the menus.
    const struct {
        std::pair<int, int> Menu;
        const char* Letter;
        const char* Title;
        const char* Shot;
    } windows[] = {
        {MenuParameters, "f", "Font Management", "tools-e2e-font-management.png"},
        {MenuParameters, "u", "User Manager", "tools-e2e-user-manager.png"},
        {MenuFile, "l", "Multi Label Selection", "tools-e2e-multi-label.png"},
    };
    for (const auto& w : windows) {
        const QImage screenBefore = X.GrabScreen();
        const uint32_t window = e2e::OpenFromMenu(X, Window, w.Menu, w.Letter, w.Title);
        ASSERT_NE(window, 0u) << w.Title << " did not open";
        Save(e2e::PaintedPicture(X, window, screenBefore), w.Shot);
        CloseWindow(window, w.Title);
    }
}

} // namespace
