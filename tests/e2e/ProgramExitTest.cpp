// Leaving the program as a user does, with work not yet saved: two changed
// labels and a changed set-up of the network monitor. Every question comes
// before any window closes, and Cancel at any of them keeps every window with
// its changes, a label already answered "No" included.
#include "tests/e2e/ScreenSteps.h"
#include "tests/e2e/X11Session.h"
#include "tests/support/TempHome.h"

#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

using e2e::Save;

constexpr uint32_t KeyControl = 0xFFE3, KeyAlt = 0xFFE9, KeyEscape = 0xFF1B;
// The main window's "File" menu and "Net" on its printer tool bar; "Add" on
// the monitor's tool bar.
constexpr std::pair<int, int> FileMenu{16, 8}, ToolButtonNetwork{720, 42}, AddButton{304, 15};
constexpr const char* MonitorTitle = "Brellam Network";
// Every question of leaving the program: a label's changes and the
// monitor's set-up; Alt+N answers No, Escape cancels.
constexpr const char* QuestionTitle = "Confirm";

class ProgramExit : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A favourite printer, so that New makes labels; the printer tool
        // bar, with the monitor's button; a stored monitor set-up without tiles.
        std::ofstream(Home.Home() / "Port.ini")
            << "[Slot1]\r\nName=Line 1\r\nPrinter=Zelt "
               "64e\r\nAddress=127.0.0.1\r\nSettings=9100\r\nTimeout=10\r\n";
        std::ofstream(Home.Config() / "Varnimo.INI")
            << "[Communications]\r\nFavourite=Line 1\r\n[General]\r\nCrosshairs=FALSE\r\nGrid=TRUE\r\n"
               "[ToolBar]\r\nToPrinter Visible=TRUE\r\n";
        std::ofstream(NetworkIni()) << "[Network]\r\nTimeout=1\r\n";
        Window = e2e::StartMainWindow(Program, X);
        ASSERT_NE(Window, 0u) << "no main window";
    }

    std::filesystem::path NetworkIni() const { return Home.Home() / "Network.ini"; }

    // A tile added in the monitor, and the monitor closed with its set-up
    // kept for the run only (No at its question).
    void ChangeMonitorSetup()
    {
        const QImage screen = X.GrabScreen();
        X.Click(Window, ToolButtonNetwork.first, ToolButtonNetwork.second);
        const uint32_t monitor = X.WaitForWindow(MonitorTitle);
        ASSERT_NE(monitor, 0u) << "\"Net\" opened no monitor";
        e2e::PaintedPicture(X, monitor, screen);
        const QImage empty = X.Grab(monitor);
        X.Click(monitor, AddButton.first, AddButton.second);
        e2e::PictureChangedFrom(X, monitor, empty, "a tile added");
        X.Close(monitor);
        const uint32_t question = X.WaitForWindow(QuestionTitle);
        ASSERT_NE(question, 0u) << "closing the changed monitor asked nothing";
        X.PressKey(question, 'n', {KeyAlt});
        ASSERT_TRUE(X.WaitUntilGone(monitor)) << "No did not close the monitor";
    }

    // A new label with a rectangle at `top` millimetres down. It shows over
    // the label before it (new labels fill the room), so the rectangle of
    // the one before (`before`, with `ink` black dots) is gone from the
    // picture once the new one is there.
    void NewChangedLabel(double top, const QRect& before = {}, int ink = 0)
    {
        X.PressKey(Window, 'n', {KeyControl});
        std::optional<QPoint> area;
        QImage shot = e2e::PictureWhen(
            X, Window,
            [&](const QImage& s) {
                area = e2e::FindWorkArea(s);
                return area && (before.isEmpty() || e2e::BlackPixels(s, before) < ink / 2);
            },
            "a new label's work area");
        ASSERT_TRUE(area) << "New made no label window";
        const QPoint from = e2e::LabelPoint(*area, {5, top}), to = e2e::LabelPoint(*area, {25, top + 10});
        LastBox = QRect(from, to).adjusted(-3, -3, 3, 3);
        const int empty = e2e::BlackPixels(shot, LastBox);
        X.Click(Window, e2e::ShapeTool(e2e::RectangleTool).x(), e2e::ShapeTool(e2e::RectangleTool).y());
        X.Drag(Window, from.x(), from.y(), to.x(), to.y());
        shot = e2e::PictureWhen(
            X, Window,
            [&](const QImage& s) { return e2e::BlackPixels(s, LastBox) >= empty + LastBox.width(); },
            "the rectangle drawn");
        LastInk = e2e::BlackPixels(shot, LastBox);
        ASSERT_GE(LastInk, empty + LastBox.width()) << "the rectangle was not drawn";
    }

    // File, Exit; then the answers in turn, each to the question that
    // comes once the one before has gone. The number of questions asked.
    int Exit(const std::vector<std::pair<uint32_t, bool>>& answers)
    {
        EXPECT_TRUE(e2e::ChooseFromMenu(X, Window, FileMenu, "x")) << "the File menu did not open and close";
        int asked = 0;
        for (const auto& [key, withAlt] : answers) {
            const uint32_t question = X.WaitForWindow(QuestionTitle);
            if (!question)
                break;
            ++asked;
            Save(X.Grab(question), "exit-question-" + std::to_string(++Shots) + ".png");
            if (withAlt)
                X.PressKey(question, key, {KeyAlt});
            else
                X.PressKey(question, key);
            EXPECT_TRUE(X.WaitUntilGone(question)) << "question " << asked << " stayed";
        }
        return asked;
    }

    testsupport::TempHome Home;
    QProcess Program;
    e2e::StopOnExit Stop{Program};
    e2e::X11Session X;
    uint32_t Window = 0;
    QRect LastBox;
    int LastInk = 0;
    int Shots = 0;
};

TEST_F(ProgramExit, EveryQuestionComesBeforeAnythingClosesAndCancelKeepsEverything)
{
    const std::string stored = e2e::Bytes(NetworkIni());
    ASSERT_NO_FATAL_FAILURE(ChangeMonitorSetup());
    ASSERT_NO_FATAL_FAILURE(NewChangedLabel(5));
    ASSERT_NO_FATAL_FAILURE(NewChangedLabel(30, LastBox, LastInk));
    const QRect secondBox = LastBox;
    const int secondInk = LastInk;
    const QImage before = X.Grab(Window);
    Save(before, "exit-two-labels.png");

    // No for the label asked first, Cancel at the next question.
    const std::pair<uint32_t, bool> No{'n', true}, Cancel{KeyEscape, false};
    EXPECT_EQ(Exit({No, Cancel}), 2);
    EXPECT_EQ(Program.state(), QProcess::Running) << "Cancel did not keep the program";
    // The front label as it was, its rectangle on the screen.
    const QImage kept = X.Grab(Window);
    Save(kept, "exit-cancelled.png");
    EXPECT_GE(e2e::BlackPixels(kept, secondBox), secondInk / 2) << "the front label lost its drawing";

    // Both labels are still open and still changed: leaving asks about each
    // of them again, then about the monitor's set-up; Cancel there keeps all.
    EXPECT_EQ(Exit({No, No, Cancel}), 3) << "a label answered No went before the last question was answered";
    EXPECT_EQ(Program.state(), QProcess::Running)
        << "Cancel at the monitor's question did not keep the program";
    EXPECT_GE(e2e::BlackPixels(X.Grab(Window), secondBox), secondInk / 2)
        << "a label went while a question was cancelled";

    // Every question answered No: the program ends, and nothing was written
    // in place of the stored set-up.
    EXPECT_EQ(Exit({No, No, No}), 3);
    ASSERT_TRUE(Program.waitForFinished(int(testsupport::Stretched(testsupport::HangBound).count())))
        << "the program did not end; on the screen: " << ::testing::PrintToString(X.VisibleTitles());
    EXPECT_EQ(e2e::Bytes(NetworkIni()), stored);
}

} // namespace
