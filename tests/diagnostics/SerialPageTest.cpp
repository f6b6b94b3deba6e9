// The raw serial terminal page against a pseudo-terminal pair made by socat:
// the port beyond COM9 that SerialPorts.ini maps, the line settings, the
// status lights, messages sent once, a hundred or fifty thousand times (more
// than the output buffer holds), characters by code, the terminal screen
// (and no file of what arrives), and what is refused.
#include "tests/diagnostics/DiagnosticsTestSupport.h"
#include "tests/serial/SerialTestSupport.h"
#include "tests/support/WaitUntil.h"

#include "platform/os/SerialPorts.h"
#include "serial/SioComPort.h"
#include "serial/SioSelCom.h"
#include "serial/SioStatLt.h"
#include "serial/terminal/SioTerminal.h"
#include "tests/support/EventPump.h"
#include "widgets/controls/UniLabeledEdit.h"
#include "widgets/controls/UniRadioGroup.h"
#include "widgets/controls/UniStdCtrls.h"
#include "widgets/controls/UniTabControl.h"
#include "widgets/controls/UniToolBar.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

using namespace diagtest;

namespace {

// The names of the files in a folder, in capitals.
std::vector<std::string> FileNamesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        for (char& c : name)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        names.push_back(name);
    }
    return names;
}

std::string WholeFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class SerialPage : public DiagnosticsTest {
protected:
    void SetUp() override
    {
        DiagnosticsTest::SetUp();
        ASSERT_TRUE(Pair.Ready()) << "socat made no pseudo-terminal pair";
        // The port beyond COM9 that the user's file maps, as a user would map it.
        std::ofstream(Home->Config() / "SerialPorts.ini")
            << "[Ports]\r\nCOM10=" << Pair.PathA << "\r\nCOM23=" << Pair.PathA << "\r\n";
        Window->PageControlService->SetActivePage(Window->_TabSheet5);
        Window->RadioGroupComPort->SetItemIndex(9);
    }
    void TearDown() override
    {
        TSioCustomComPort::PortPrompt() = nullptr;
        ShowPortsInUse = true;
        DiagnosticsTest::TearDown();
    }

    // Reads what the peer end receives while the window keeps working,
    // until `count` bytes came (or nothing more comes for a while).
    std::string Receive(size_t count, int quietMs = 3000)
    {
        std::string got;
        auto last = std::chrono::steady_clock::now();
        char buffer[65536];
        while (got.size() < count &&
               std::chrono::steady_clock::now() - last < std::chrono::milliseconds(quietMs)) {
            testsupport::PumpOnce(std::chrono::milliseconds(2));
            NoteLights();
            const ssize_t n = ::read(Pair.Peer.Fd, buffer, sizeof buffer);
            if (n > 0) {
                got.append(buffer, size_t(n));
                last = std::chrono::steady_clock::now();
            }
        }
        return got;
    }
    bool Lit(int light) const { return Window->_SioStatusLight[light]->GetLit(); }
    // The TXD and RXD lights are lit for about half a second after the last
    // byte went or came, which a busy machine may spend on another process:
    // which lights were lit is looked at after every turn of the events,
    // and a test asks whether one was (`SeenLit`), not whether it still is.
    void NoteLights()
    {
        for (int light = Break; light <= Txd; ++light)
            if (Lit(light))
                SeenLit.insert(light);
    }
    ::testing::AssertionResult PumpUntil(const std::function<bool()>& done)
    {
        return serialtest::PumpUntil([&] {
            NoteLights();
            return done();
        });
    }
    void Send(int message, int times, const char16_t* number = u"")
    {
        Window->RadioGroupCommsMessage->SetItemIndex(message);
        Window->RadioGroupSendMessage->SetItemIndex(times);
        Window->LabeledEditMessageNumber->SetText(number);
        Window->ToolButtonSendMessage->Click();
    }

    serialtest::SocatPair Pair;
    enum { Break, Cts, Dcd, Dsr, Error, Ring, Rxd, Txd };
    std::set<int> SeenLit;
};

TEST_F(SerialPage, AHundredMessagesAtTheDefaultsOnAPortBeyondNine)
{
    TFormDiagnostics* w = Window;
    EXPECT_EQ(w->_LabelConnection->GetCaption(), u"Not connected");
    EXPECT_FALSE(w->ToolButtonDisconnect->GetEnabled());
    EXPECT_FALSE(w->ToolButtonSendMessage->GetEnabled());
    for (int light = Break; light <= Txd; ++light)
        EXPECT_FALSE(Lit(light)) << light;

    w->ToolButtonConnect->Click();
    ASSERT_TRUE(w->_SioComPort1->GetOpen()) << (Boxes.empty() ? "" : Boxes[0]);
    EXPECT_EQ(w->_SioComPort1->GetComNumber(), 10);
    EXPECT_EQ(w->_SioComPort1->GetBaud(), 115200);
    EXPECT_EQ(w->_SioComPort1->GetParity(), TSioComPort::pNone);
    EXPECT_EQ(w->_SioComPort1->GetDataBits(), 8);
    EXPECT_EQ(w->_SioComPort1->GetStopBits(), 1);
    EXPECT_EQ(w->_LabelConnection->GetCaption(), u"Connected: COM10 115200,N,8,1");
    EXPECT_TRUE(w->_SioTerminal1->GetActive());
    EXPECT_TRUE(w->ToolButtonSendMessage->GetEnabled());
    // The lights follow the lines: a pseudo-terminal has CTS and DSR on.
    ASSERT_TRUE(serialtest::PumpUntil([this] { return Lit(Cts) && Lit(Dsr); }));
    EXPECT_FALSE(Lit(Dcd));
    EXPECT_FALSE(Lit(Ring));
    EXPECT_FALSE(Lit(Break));

    // "x 100" with "AB": exactly 200 bytes, nothing between them or after.
    w->LabeledEditMessage1->SetText(u"AB");
    Send(0, 2);
    NoteLights();
    std::string got;
    EXPECT_TRUE(testsupport::WaitUntil([&] { return (got += Receive(200 - got.size(), 1)).size() >= 200; },
                                       "200 bytes on the line"));
    std::string expected;
    for (int i = 0; i < 100; ++i)
        expected += "AB";
    EXPECT_EQ(got, expected);
    EXPECT_EQ(Receive(1, 500), "");
    EXPECT_TRUE(SeenLit.count(Txd) || PumpUntil([this] { return Lit(Txd); }));

    // What arrives shows on the terminal and lights RXD.
    SeenLit.erase(Rxd);
    ASSERT_TRUE(Pair.Peer.Write("hello from the printer\r\n"));
    ASSERT_TRUE(PumpUntil(
        [w] { return w->_SioTerminal1->GetLine(1).find("hello from the printer") != std::string::npos; }));
    ASSERT_TRUE(SeenLit.count(Rxd) || PumpUntil([this] { return Lit(Rxd); }));
    // The count of what arrived follows.
    EXPECT_TRUE(serialtest::PumpUntil([w] {
        return w->_LabelCharactersRead->GetCaption() == u"Characters read = 24";
    })) << WideToAnsi(w->_LabelCharactersRead->GetCaption());

    w->ToolButtonDisconnectClick(w);
    EXPECT_FALSE(w->_SioComPort1->GetOpen());
    EXPECT_FALSE(w->_SioTerminal1->GetActive());
    EXPECT_EQ(w->_LabelConnection->GetCaption(), u"Not connected");
    serialtest::Settle();
    for (int light = Break; light <= Txd; ++light)
        EXPECT_FALSE(Lit(light)) << light;
    EXPECT_TRUE(Boxes.empty());
    // The screen keeps what it showed until it is cleared.
    EXPECT_NE(w->_SioTerminal1->GetLine(1).find("hello"), std::string::npos);
    w->ToolButtonClearInboundData->Click();
    EXPECT_EQ(w->_SioTerminal1->GetLine(1).find("hello"), std::string::npos);
    EXPECT_EQ(w->_LabelCharactersRead->GetCaption(), u"Characters read = 0");
}

// Two sessions, one of them showing a password the printer read back: the
// screen shows what arrived, and no file keeps it, in the data folder or in
// the folder the program was started from.
TEST_F(SerialPage, WhatArrivesIsShownAndKeptInNoFile)
{
    namespace fs = std::filesystem;
    TFormDiagnostics* w = Window;
    const char* const said[] = {"READ_PASSWORD=hunter2\r\n", "second session\r\n"};
    for (const char* text : said) {
        w->ToolButtonConnect->Click();
        ASSERT_TRUE(w->_SioComPort1->GetOpen());
        // The screen takes the port once its posted message is handled.
        serialtest::Settle();
        ASSERT_TRUE(Pair.Peer.Write(text));
        const std::string shown = std::string(text).substr(0, std::string(text).size() - 2);
        ASSERT_TRUE(PumpUntil([&] {
            for (int row = 1; row <= 20; ++row)
                if (w->_SioTerminal1->GetLine(row).find(shown) != std::string::npos)
                    return true;
            return false;
        })) << shown;
        w->ToolButtonDisconnectClick(w);
        EXPECT_FALSE(w->_SioComPort1->GetOpen());
    }
    EXPECT_TRUE(Boxes.empty()) << Boxes.front();
    EXPECT_FALSE(fs::exists(TFormDiagnostics::TerminalCaptureFile()));
    for (const fs::path& folder : {Home->Home(), fs::current_path()})
        for (const std::string& name : FileNamesIn(folder))
            EXPECT_EQ(name.find("KIVOTERM"), std::string::npos) << folder << " holds " << name;
    for (fs::recursive_directory_iterator it(Home->Home()), end; it != end; ++it)
        if (it->is_regular_file())
            EXPECT_EQ(WholeFile(it->path()).find("hunter2"), std::string::npos) << it->path();
}

TEST_F(SerialPage, MoreThanTheOutputBufferHoldsGoesOutAsItFrees)
{
    TFormDiagnostics* w = Window;
    w->ToolButtonConnect->Click();
    ASSERT_TRUE(w->_SioComPort1->GetOpen());
    w->LabeledEditMessage2->SetText(u"ABCDEFGH");
    Send(1, 3, u"50000");
    EXPECT_TRUE(w->Sending());
    EXPECT_FALSE(w->ToolButtonSendMessage->GetEnabled());
    EXPECT_EQ(w->_LabelConnection->GetCaption(), u"Connected: COM10 115200,N,8,1, sending");
    const std::string got = Receive(400000);
    ASSERT_EQ(got.size(), 400000u);
    for (size_t i = 0; i < got.size(); i += 8)
        ASSERT_EQ(got.compare(i, 8, "ABCDEFGH"), 0) << "at byte " << i;
    ASSERT_TRUE(serialtest::PumpUntil([w] { return !w->Sending(); }));
    EXPECT_TRUE(w->ToolButtonSendMessage->GetEnabled());
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(SerialPage, CharactersByCodeAndWhatIsRefused)
{
    TFormDiagnostics* w = Window;
    // Sending before connecting says so.
    w->LabeledEditMessage1->SetText(u"AB");
    Send(0, 0);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], "Please connect to a port first.");

    w->ToolButtonConnect->Click();
    ASSERT_TRUE(w->_SioComPort1->GetOpen());
    // "Character" with the default 027: one ESC each time.
    Send(2, 1);
    EXPECT_EQ(Receive(10), std::string(10, '\x1b'));
    // Add character puts the character at the end of the chosen message.
    w->RadioGroupCommsMessage->SetItemIndex(0);
    w->LabeledEditMessageCharacter->SetText(u"13");
    w->ToolButtonAddCharacter->Click();
    EXPECT_EQ(w->LabeledEditMessage1->GetText(), u"AB\r");
    w->LabeledEditMessageCharacter->SetText(u"027");
    w->ToolButtonAddCharacter->Click();
    EXPECT_EQ(w->LabeledEditMessage1->GetText(), u"AB\r\x1b");
    Send(0, 0);
    EXPECT_EQ(Receive(4), "AB\r\x1b");

    // A code above 255, counts outside 1..100000 and text that is no number
    // send nothing and say why.
    Boxes.clear();
    w->LabeledEditMessageCharacter->SetText(u"300");
    Send(2, 0);
    w->RadioGroupCommsMessage->SetItemIndex(0);
    w->ToolButtonAddCharacter->Click();
    w->LabeledEditMessageCharacter->SetText(u"65");
    Send(0, 3, u"0");
    Send(0, 3, u"100001");
    Send(0, 3, u"many");
    EXPECT_EQ(Receive(1, 500), "");
    ASSERT_EQ(Boxes.size(), 5u);
    EXPECT_EQ(Boxes[0], "Please enter the character as its code: a number from 0 to 255.");
    EXPECT_EQ(Boxes[2], "Please enter how often to send the message: a number from 1 to 100000.");
    EXPECT_EQ(w->LabeledEditMessage1->GetText(), u"AB\r\x1b");
    // "Character" adds nothing to itself.
    w->RadioGroupCommsMessage->SetItemIndex(2);
    w->ToolButtonAddCharacter->Click();
    EXPECT_EQ(w->LabeledEditMessage2->GetText(), u"");
}

TEST_F(SerialPage, OtherPortsThroughTheSelectionDialog)
{
    TFormDiagnostics* w = Window;
    int asked = 0;
    TSioCustomComPort::PortPrompt() = [&asked] {
        ++asked;
        return 23;
    };
    w->RadioGroupComPort->SetItemIndex(10);
    w->RadioGroupBaudRate->SetItemIndex(0);
    // (A pseudo-terminal takes 8 data bits without parity only.)
    w->RadioGroupParity->SetItemIndex(2);
    w->RadioGroupData->SetItemIndex(3);
    w->RadioGroupStop->SetItemIndex(1);
    w->ToolButtonConnect->Click();
    EXPECT_EQ(asked, 1);
    ASSERT_TRUE(w->_SioComPort1->GetOpen()) << (Boxes.empty() ? "" : Boxes[0]);
    EXPECT_EQ(w->_LabelConnection->GetCaption(), u"Connected: COM23 9600,N,8,2");
    // The port is ours now: nobody else opens it.
    DWORD error = 0;
    EXPECT_FALSE(OpenSerialDevice(Pair.PathA, error));
    EXPECT_EQ(error, DWORD(ERROR_ACCESS_DENIED));
    // Hiding the window closes the port and lets it go.
    w->Hide();
    EXPECT_FALSE(w->_SioComPort1->GetOpen());
    EXPECT_TRUE(OpenSerialDevice(Pair.PathA, error));

    // Cancelled: no box (no library's inner text), not connected.
    w->Show();
    TSioCustomComPort::PortPrompt() = [&asked] {
        ++asked;
        return 0;
    };
    w->ToolButtonConnect->Click();
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(w->_SioComPort1->GetOpen());
    EXPECT_TRUE(Boxes.empty()) << Boxes[0];
    EXPECT_EQ(w->_LabelConnection->GetCaption(), u"Not connected");
}

TEST_F(SerialPage, APortThatCannotOpenSaysWhy)
{
    TFormDiagnostics* w = Window;
    SetCommPortDevicePath("COM4", Home->Root.string() + "/no-such-port");
    w->RadioGroupComPort->SetItemIndex(3);
    w->ToolButtonConnect->Click();
    EXPECT_FALSE(w->_SioComPort1->GetOpen());
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_FALSE(Boxes[0].empty());
    EXPECT_EQ(w->_LabelConnection->GetCaption(), u"Not connected");
    EXPECT_FALSE(w->ToolButtonSendMessage->GetEnabled());
}

} // namespace
