// The terminal window on the offscreen platform: a real port on a
// pseudo-terminal pair, received text on screen, typed keys on the line,
// selection, capture and the caret.
#include "../SerialTestSupport.h"

#include "serial/terminal/SioTerminal.h"
#include "serial/terminal/SioVT100Emulator.h"

#include "platform/gui/forms/Application.h"
#include "platform/gui/forms/Form.h"
#include "platform/gui/graphics/Clipboard.h"
#include "platform/gui/windows/Caret.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace serialtest;

namespace {

std::string Trimmed(std::string s)
{
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// Each test builds a form holding a port on COM2, mapped to one end of the pseudo-terminal pair,
// and a terminal filling the form; the test's peer writes to and reads from the other end.
class TerminalWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Application->Initialize();
        ASSERT_TRUE(Pair.Ready());
        // COM2 is mapped to the pair's device before the port exists, so SetComNumber(2) opens
        // that device.
        SetCommPortDevicePath("COM2", Pair.PathA);
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(0, 0, 700, 450);
        Port = new TSioComPort(Form.get());
        Port->SetComNumber(2);
        Terminal = new TSioTerminal(Form.get());
        Terminal->SetParent(Form.get());
        Terminal->SetAlign(alClient);
        Form->Show();
        // The port opens only once the form is shown and events are pumped; SetUp fails if it
        // never opens.
        ASSERT_TRUE(PumpUntil([&] { return Port->GetOpen(); }));
    }
    void TearDown() override
    {
        // The form is destroyed first, taking the port and terminal it owns with it, and only then
        // is the COM2 mapping cleared.
        Form.reset();
        SetCommPortDevicePath("COM2", "");
    }
    std::string Row(int r) { return Trimmed(Terminal->GetLine(r)); }
    // Sends a press and then a release to whichever widget has focus, as a real keystroke would
    // arrive.
    void TypeKey(int qtKey, const QString& text)
    {
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier, text);
        QApplication::sendEvent(w, &release);
    }

    SocatPair Pair;
    std::unique_ptr<TForm> Form;
    TSioComPort* Port = nullptr;
    TSioTerminal* Terminal = nullptr;
};

TEST_F(TerminalWindowTest, FindsItsPortOpensItAndShowsWhatArrives)
{
    EXPECT_EQ(Terminal->GetComPort(), Port);
    // The terminal finds the port on its form by itself, and with no emulator set it writes
    // incoming bytes as plain text.
    EXPECT_EQ(Terminal->GetEmulator(), nullptr);
    ASSERT_TRUE(Pair.Peer.Write("hello\r\nworld"));
    ASSERT_TRUE(PumpUntil([&] { return Row(2) == "world"; }));
    EXPECT_EQ(Row(1), "hello");
}

TEST_F(TerminalWindowTest, TypedKeysGoToThePortAndEchoOnlyInHalfDuplex)
{
    Terminal->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return Terminal->Focused(); }));
    // In full duplex a typed key goes only to the port and row 1 stays empty; in half duplex it is
    // echoed on screen as well.
    TypeKey(Qt::Key_A, "a");
    EXPECT_EQ(Pair.Peer.Read(1), "a");
    EXPECT_EQ(Row(1), "");
    Terminal->SetHalfDuplex(true);
    TypeKey(Qt::Key_B, "b");
    EXPECT_EQ(Pair.Peer.Read(1), "b");
    // Pumps pending events so the echo reaches the screen before the row is read.
    Settle();
    EXPECT_EQ(Row(1), "b");
    EXPECT_EQ(CaretOwner(), Terminal->WindowHandle());
}

// On a dialog, which Escape would close, the terminal keeps Escape: it goes
// to the port, and the dialog stays.
TEST_F(TerminalWindowTest, EscapeInTheTerminalGoesToThePortNotToItsDialog)
{
    // The form is hidden so ShowModal can show it again as a dialog; the timer callback then runs
    // inside the modal loop.
    Form->Hide();
    std::string sent;
    int afterEscape = -1;
    QTimer::singleShot(0, [&] {
        Terminal->SetFocus();
        EXPECT_TRUE(PumpUntil([&] { return Terminal->Focused(); }));
        // To the terminal's window: a modal window on this platform may have
        // no widget with the toolkit's focus.
        QWidget* w = WidgetOf(Terminal->Handle());
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
        QApplication::sendEvent(w, &release);
        sent = Pair.Peer.Read(1);
        // The modal result is read straight after Escape and must still be mrNone; setting mrOk
        // then ends the loop.
        afterEscape = Form->GetModalResult();
        Form->SetModalResult(mrOk);
    });
    EXPECT_EQ(Form->ShowModal(), mrOk);
    EXPECT_EQ(afterEscape, mrNone) << "Escape closed the dialog";
    EXPECT_EQ(sent, "\x1b");
}

TEST_F(TerminalWindowTest, AVT100EmulatorTakesOverAndAnswersThroughThePort)
{
    // Bytes: cursor to 2,3, write X, then a cursor position request; the reply 2;4 is the cursor
    // just after the X.
    auto* vt = new TSioVT100Emulator(Form.get());
    Terminal->SetEmulator(vt);
    EXPECT_EQ(Terminal->GetEmulator(), vt);
    ASSERT_TRUE(Pair.Peer.Write("\x1b[2;3HX\x1b[6n"));
    std::string answer;
    ASSERT_TRUE(PumpUntil([&] {
        // Each pass collects whatever has arrived within 1 ms, so a reply split across reads is
        // put together until all six bytes are in.
        answer += Pair.Peer.ReadFor(std::chrono::milliseconds(1));
        return answer.size() >= 6;
    }));
    EXPECT_EQ(answer, "\x1b[2;4R");
    ASSERT_TRUE(PumpUntil([&] { return Row(2) == "  X"; }));
    Terminal->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return Terminal->Focused(); }));
    // Cursor keys are not in application mode, so Left is sent as ESC [ D.
    TypeKey(Qt::Key_Left, "");
    EXPECT_EQ(Pair.Peer.Read(3), "\x1b[D");
    // Setting no emulator detaches the VT100 one and returns the terminal to plain text.
    Terminal->SetEmulator(nullptr);
    EXPECT_EQ(Terminal->GetEmulator(), nullptr);
}

TEST_F(TerminalWindowTest, SelectionCopiesRowsWithLineEnds)
{
    std::string row2(80, 'a'), row3(80, 'b');
    for (int i = 0; i < 80; ++i) {
        // Letters differ by column, so a wrong offset in the selection shows up in the comparison.
        row2[size_t(i)] = char('A' + i % 26);
        row3[size_t(i)] = char('a' + i % 26);
    }
    Terminal->SetLine(2, row2);
    Terminal->SetLine(3, row3);
    // The selection runs from column 70 of row 2 to column 5 of row 3, both ends included, and
    // every row, the last one too, ends with CR LF.
    Terminal->Select(70, 2, 5, 3);
    EXPECT_EQ(Terminal->SelectedText(), row2.substr(69) + "\r\n" + row3.substr(0, 5) + "\r\n");
    Terminal->CopyToClipboard();
    EXPECT_EQ(Clipboard()->GetAsText(), Terminal->SelectedText());
}

TEST_F(TerminalWindowTest, CaptureKeepsTheBytesAsTheyArrive)
{
    QTemporaryDir dir;
    std::string file = dir.filePath("term.cap").toStdString();
    Terminal->SetCaptureFile(file);
    Terminal->SetCapture(cmOn);
    // cmAppend while capture is already on leaves it reporting cmOn.
    Terminal->SetCapture(cmAppend);
    EXPECT_EQ(Terminal->GetCapture(), cmOn);
    ASSERT_TRUE(Pair.Peer.Write("\x1b[1mZ\r\n"));
    // With no emulator the screen shows "[1mZ", while the file gets every byte as it came, ESC
    // included.
    ASSERT_TRUE(PumpUntil([&] { return Row(1) == "[1mZ"; }));
    Terminal->SetCapture(cmOff);
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_EQ(s.str(), "\x1b[1mZ\r\n");
}

TEST_F(TerminalWindowTest, SettingsKeepTheirLimits)
{
    // Values under 250 are raised to 250 but 0 is kept, the lazy byte delay is capped at 200, and
    // 300 columns are taken and filled by a 300-character line.
    Terminal->SetBlinkTime(100);
    EXPECT_EQ(Terminal->GetBlinkTime(), 250);
    Terminal->SetBlinkTime(0);
    EXPECT_EQ(Terminal->GetBlinkTime(), 0);
    Terminal->SetLazyByteDelay(2000);
    EXPECT_EQ(Terminal->GetLazyByteDelay(), 200);
    Terminal->SetColumns(300);
    EXPECT_EQ(Terminal->GetColumns(), 300);
    ASSERT_TRUE(Pair.Peer.Write(std::string(299, '-') + "|"));
    ASSERT_TRUE(PumpUntil([&] { return Trimmed(Terminal->GetLine(1)).size() == 300; }));
    EXPECT_THROW(Terminal->SetRows(1), Exception);
}

TEST_F(TerminalWindowTest, ClosingThePortWhileDataFlowsDetaches)
{
    std::atomic<bool> stop{false};
    // A second thread writes 512-byte blocks, each with a 20 ms limit, until stop is set.
    std::thread flood([&] {
        while (!stop)
            Pair.Peer.Write(std::string(512, 'f'), std::chrono::milliseconds(20));
    });
    // The port is closed and opened while the flood comes, each time once
    // the flood shows on the terminal: cleared in between, so that what shows
    // after the opening came through it.
    auto flowed = [&] {
        for (int row = 1; row <= Terminal->GetRows(); ++row)
            if (Row(row).find('f') != std::string::npos)
                return true;
        return false;
    };
    const bool before = bool(testsupport::PumpUntil(flowed, "the flood on the terminal"));
    EXPECT_TRUE(before);
    Port->SetOpen(false);
    EXPECT_FALSE(Port->GetOpen());
    // Clearing the screen means any flood text seen after reopening must have come through the
    // reopened port.
    Terminal->ClearAll();
    Port->SetOpen(true);
    const bool after =
        before && bool(testsupport::PumpUntil(flowed, "the flood on the terminal after opening again"));
    EXPECT_TRUE(after);
    // The flood is stopped and joined before the port's final close, so the thread never outlives
    // the fixture's pair.
    stop = true;
    flood.join();
    Port->SetOpen(false);
}

} // namespace
