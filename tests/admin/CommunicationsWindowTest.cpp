// The communications window: its defaults, filling it from a favourite, the
// store button, the serial port list, and the version check and serial
// auto-detect against the printer simulator.
#include "tests/admin/PrinterWindowsTestSupport.h"

#include "link/PrinterSelection.h"
#include "localisation/CurrentLanguage.h"
#include "localisation/LanguageFiles.h"
#include "localisation/LanguageNames.h"
#include "localisation/LanguageReader.h"
#include "localisation/LanguageSwitch.h"
#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "net/AsyncSocket.h"
#include "net/Ping.h"
#include "platform/gui/comctrls/ProgressBar.h"
#include "platform/gui/stdctrls/Button.h"
#include "platform/gui/stdctrls/ComboBox.h"
#include "platform/gui/stdctrls/Label.h"
#include "platform/gui/stdctrls/Panel.h"
#include "platform/gui/windows/WindowObject.h"
#include "platform/os/HostNameResolver.h"
#include "platform/os/Icmp.h"
#include "platform/rtl/Conversions.h"
#include "tests/support/PrinterSim.h"
#include "tests/support/WaitUntil.h"
#include "widgets/controls/UniLabeledEdit.h"
#include "widgets/controls/UniListBox.h"
#include "widgets/controls/UniRadioGroup.h"
#include "widgets/controls/UniStdCtrls.h"
#include "widgets/controls/UniTabControl.h"

#include <QPixmap>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <utility>

using namespace admintest;

namespace {

using CommunicationsWindow = PrinterWindowsTest;

TEST_F(CommunicationsWindow, DefaultsAndPrinterTypes)
{
    TFormCommunications* w = Communications;
    EXPECT_EQ(w->GetCaption(), u"Communications setup");
    EXPECT_EQ(w->CommunicateUsing(), 0);
    EXPECT_EQ(ConnectionText(*w), "COM 1:9600,N,8,1");
    EXPECT_EQ(w->SerialTimeoutText(), "10");
    EXPECT_EQ(w->NetworkTimeoutText(), "10");
    EXPECT_FALSE(w->LogComms());
    EXPECT_FALSE(w->ButtonStoreSetup->GetEnabled());
    EXPECT_FALSE(w->ButtonUseSelected->GetEnabled());
    EXPECT_TRUE(w->_PanelSerial->GetVisible());
    EXPECT_FALSE(w->PageControlNetwork->GetVisible());
    EXPECT_EQ(w->_Ping1->GetSize(), 56);
    EXPECT_EQ(w->_Ping1->GetTimeout(), 2000);
    EXPECT_EQ(w->_Ping1->GetTTL(), 64);
    // The printer types come from the printer geometry file.
    std::vector<AnsiString> types = w->PrinterTypeNames();
    ASSERT_GE(types.size(), 4u);
    EXPECT_EQ(types.front(), "Zelt 64e");
    // Network shows the page control instead of the serial panel.
    w->RadioGroupCommunicateUsing->SetItemIndex(1);
    EXPECT_FALSE(w->_PanelSerial->GetVisible());
    EXPECT_TRUE(w->PageControlNetwork->GetVisible());
    // The time-out choices set the link's time-outs.
    w->RadioGroupSerialTimeout->SetItemIndex(3);
    EXPECT_EQ(PrinterLink.SerialTimeout, 30000);
    w->RadioGroupNetworkTimeout->SetItemIndex(0);
    EXPECT_EQ(PrinterLink.NetworkTimeout, 5000);
}

TEST_F(CommunicationsWindow, ApplyingFavourites)
{
    TFormCommunications* w = Communications;
    w->ApplyConnection(u"Line 3", "Zelt 64e", "20", "57600, N, 8, 1", "COM3");
    EXPECT_EQ(w->CommunicateUsing(), 0);
    EXPECT_EQ(w->ComPortIndex(), 2);
    EXPECT_EQ(ConnectionText(*w), "COM 3:57600,N,8,1");
    EXPECT_EQ(w->SerialTimeoutText(), "20");
    EXPECT_EQ(w->NewName(), u"Line 3");
    EXPECT_EQ(w->PrinterType(), "Zelt 64e");
    EXPECT_TRUE(w->ButtonStoreSetup->GetEnabled());
    EXPECT_EQ(w->NetworkIPAddress(), "");

    // A field that no item has leaves its group as it was.
    w->ApplyConnection(u"Line 3", "Zelt 64e", "7", "4800,O,7", "COM2");
    EXPECT_EQ(ConnectionText(*w), "COM 2:57600,O,7,1");
    EXPECT_EQ(w->SerialTimeoutText(), "20");

    w->RadioGroupNetworkTimeout->SetItemIndex(2);
    w->ApplyConnection(u"Dock", "Zelt 64e", "25", "1024", "10.0.0.5");
    EXPECT_EQ(w->CommunicateUsing(), 1);
    EXPECT_EQ(ConnectionText(*w), "IP 10.0.0.5 :1024");
    EXPECT_EQ(w->NetworkTimeoutText(), "20");
    EXPECT_EQ(w->ShowConnection(u"Dock"), "IP 10.0.0.5 :1024");

    // No favourite at all: network, empty address and port.
    w->ApplyConnection(u"Gone", "", "", "", "");
    EXPECT_EQ(w->CommunicateUsing(), 1);
    EXPECT_EQ(ConnectionText(*w), "IP  :");
    EXPECT_FALSE(w->ButtonStoreSetup->GetEnabled());
}

// The choices show what the language file says, and stand for what the
// layout says: the link and the favourites get the same values in every language.
TEST_F(CommunicationsWindow, TranslatedChoicesStillGiveTheirValues)
{
    TFormCommunications* w = Communications;
    w->ApplyConnection(u"Line 3", "Zelt 64e", "20", "57600,E,7,2", "COM3");
    TIniDocument file(TIniEncoding::Utf16LE);
    SetLanguageValue(file, "RadioGroupParity Item0", "GERMAN", u"Gerade");
    SetLanguageValue(file, "RadioGroupBaudRate Item1", "GERMAN", u"57 600");
    SetLanguageValue(file, "RadioGroupStop Item1", "GERMAN", u"zwei");
    SetLanguageValue(file, "RadioGroupSerialTimeout Item2", "GERMAN", u"20 s");
    SaveLanguageDocument(LanguageFilePath("FormCommunications"), file);
    CurrentLanguage = "GERMAN";
    ReadLanguageFile(w, nullptr, 0);
    CurrentLanguage = "ENGLISH";
    std::filesystem::remove(LanguageFilePath("FormCommunications"));

    EXPECT_EQ(w->RadioGroupParity->GetItems()->Get(0), u"Gerade");
    EXPECT_EQ(w->RadioGroupParity->GetItemIndex(), 0);
    EXPECT_EQ(ConnectionText(*w), "COM 3:57600,E,7,2");
    EXPECT_EQ(w->SerialTimeoutText(), "20");
    w->ApplyConnection(u"Line 4", "Zelt 64e", "30", "9600,O,8,1", "COM1");
    EXPECT_EQ(ConnectionText(*w), "COM 1:9600,O,8,1");
    EXPECT_EQ(w->SerialTimeoutText(), "30");
}

TEST_F(CommunicationsWindow, NameTypeAndStoreButton)
{
    TFormCommunications* w = Communications;
    w->FormShow(w);
    EXPECT_FALSE(w->ButtonStoreSetup->GetEnabled());
    w->RadioGroupBaudRate->SetItemIndex(2);
    // Picking a type names an unnamed favourite after it.
    ASSERT_GE(w->_ComboBoxPrinterType->GetItems()->IndexOf("Brellam TT53"), 0);
    w->_ComboBoxPrinterType->SetText("Brellam TT53");
    w->_ComboBoxPrinterTypeChange(w);
    EXPECT_EQ(w->NewName(), u"Brellam TT53");
    EXPECT_TRUE(w->ButtonStoreSetup->GetEnabled());
    // A thermal-transfer printer starts at 9600 baud.
    EXPECT_EQ(w->BaudRateText(), "9600");
    // A name already typed stays.
    w->LabeledEditNewName->SetText(u"Packing");
    w->_ComboBoxPrinterType->SetText("Zelt 64e");
    w->_ComboBoxPrinterTypeChange(w);
    EXPECT_EQ(w->NewName(), u"Packing");
    w->LabeledEditNewName->SetText(u"");
    EXPECT_FALSE(w->ButtonStoreSetup->GetEnabled());
    // Typing into the type box changes nothing.
    char key = 'x';
    w->_ComboBoxPrinterTypeKeyPress(w, key);
    EXPECT_EQ(key, 0);
}

TEST_F(CommunicationsWindow, SerialPortList)
{
    OnlyPortIs(0, "");
    SetCommPortDevicePath("COM3", "/dev/null");
    SetCommPortDevicePath("COM1", "/dev/zero");
    AnsiString text = TFormCommunications::ComPortListText();
    EXPECT_EQ(text.rfind("Ports - ", 0), 0u) << text;
    EXPECT_NE(text.find("COM1, COM3"), AnsiString::npos) << text;
    Communications->FormShow(Communications);
    EXPECT_EQ(WideToAnsi(Communications->LabelDetected->GetCaption()), text);
}

// "Check" asks a network printer for its version.
TEST_F(CommunicationsWindow, CheckAskesTheNetworkPrinter)
{
    testsupport::PrinterSim sim(testsupport::PrinterSimOptions::ForClass(1));
    AddFavourite("Dock", "Zelt 64e", "127.0.0.1", std::to_string(sim.Port()));
    SelectPrinter(CurrentFavourite = u"Dock");
    Communications->ButtonGetVersionClick(Communications);
    ASSERT_TRUE(sim.WaitForRequests(1));
    EXPECT_EQ(sim.Requests().front().Body, "READ_PRINTER_VERSION");
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes.front(),
              "Printer responded on settings - Port  Address 127.0.0.1 Port " + std::to_string(sim.Port()));
    EXPECT_EQ(Communications->_ProgressBar1->GetPosition(), 0);

    // The message is one text whose parts a translation may put in its own
    // order.
    const WideString english = MessageTexts[TextRespondedOnNetwork];
    MessageTexts[TextRespondedOnNetwork] = u"Port %1:s, Adresse %0:s: Drucker antwortet";
    Boxes.clear();
    Communications->ButtonGetVersionClick(Communications);
    MessageTexts[TextRespondedOnNetwork] = english;
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes.front(), "Port " + std::to_string(sim.Port()) + ", Adresse 127.0.0.1: Drucker antwortet");

    // A printer that does not answer says so through the link.
    Boxes.clear();
    sim.Misbehave("times=1 * noreply");
    Communications->RadioGroupNetworkTimeout->SetItemIndex(0);
    Communications->ButtonGetVersionClick(Communications);
    EXPECT_TRUE(BoxSaid("Printer did not respond")) << (Boxes.empty() ? "" : Boxes.front());
    EXPECT_EQ(SignOfBox("Printer did not respond"), UINT(MB_ICONERROR)) << "the failure shows no error sign";
    EXPECT_FALSE(BoxSaid("Printer responded"));
}

// The main window's Stop, as the link shows and hides it, and whether it
// stood beside each box.
struct TStopDisplay : TLinkDisplay {
    void ShowStop(bool shown) override { Shown = shown; }
    bool Shown = false;
};

// A wait that "Check" starts says on the status line whom it waits for, at
// the connection the window shows, and the line goes when the printer has
// answered; a failure box stands without a Stop for the wait that is over,
// and the status line says the wait failed.
TEST_F(CommunicationsWindow, ACheckSaysWhomItWaitsForAndAFailureBoxHasNoStop)
{
    TStopDisplay display;
    TLinkDisplay* const saved = PrinterLink.Display;
    PrinterLink.Display = &display;
    struct TRestore {
        TLinkDisplay* Saved;
        ~TRestore() { PrinterLink.Display = Saved; }
    } restore{saved};
    std::vector<bool> stopAtBoxes;
    SetMessageBoxAnswerer([&](const TMessageBoxRequest& request) {
        Boxes.push_back(WideToAnsi(request.Text));
        stopAtBoxes.push_back(display.Shown);
        return IDOK;
    });

    testsupport::PrinterSim sim(testsupport::PrinterSimOptions::ForClass(1));
    const std::string port = std::to_string(sim.Port());
    Communications->ApplyConnection(u"Dock", "Zelt 64e", "5", port.c_str(), "127.0.0.1");
    const WideString connection = AnsiToWide(ConnectionText(*Communications));
    ASSERT_NE(connection.find(AnsiToWide(port)), WideString::npos) << WideToAnsi(connection);
    const std::string waiting = WideToAnsi(MessageText(TextWaitingForPrinter, {u"Dock", connection}));

    struct TCase {
        const char* What;
        std::function<void()> Set;
        std::string Box;
        std::string Status;
    } cases[] = {
        {"an answer", [] {}, "Printer responded", ""},
        {"no answer", [&] { sim.Misbehave("times=1 * noreply"); }, "Printer did not respond",
         WideToAnsi(
             MessageText(TextPrinterExchangeFailed, {u"Dock", connection, u"Printer did not respond"}))},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        Boxes.clear();
        stopAtBoxes.clear();
        Host.StatusMessages.clear();
        c.Set();
        Communications->ButtonGetVersionClick(Communications);
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_NE(Boxes[0].find(c.Box), std::string::npos) << Boxes[0];
        EXPECT_FALSE(stopAtBoxes[0]) << "a Stop beside the box";
        ASSERT_FALSE(Host.StatusMessages.empty());
        EXPECT_EQ(Host.StatusMessages.front(), waiting);
        EXPECT_EQ(Host.StatusMessages.back(), c.Status);
        EXPECT_FALSE(display.Shown);
    }

    // A serial port that is refused: the box says so, no Stop beside it.
    OnlyPortIs(0, "");
    Communications->ApplyConnection(u"Bench", "Zelt 64e", "5", "9600,N,8,1", "COM2");
    Boxes.clear();
    stopAtBoxes.clear();
    Host.StatusMessages.clear();
    Communications->ButtonGetVersionClick(Communications);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_FALSE(stopAtBoxes[0]) << "a Stop beside the box: " << Boxes[0];
    ASSERT_GE(Host.StatusMessages.size(), 2u);
    EXPECT_EQ(Host.StatusMessages.front(),
              WideToAnsi(MessageText(TextWaitingForPrinter,
                                     {u"Bench", AnsiToWide(ConnectionText(*Communications))})));
    EXPECT_EQ(Host.StatusMessages.back().rfind(
                  WideToAnsi(MessageText(TextPrinterExchangeFailed,
                                         {u"Bench", AnsiToWide(ConnectionText(*Communications)), u""})),
                  0),
              0u)
        << Host.StatusMessages.back();
    EXPECT_FALSE(display.Shown);
}

// Auto-detect tries every port at every speed until a printer answers.
TEST_F(CommunicationsWindow, AutoDetectFindsThePrinterOnItsPort)
{
    testsupport::PrinterSim sim(testsupport::PrinterSimOptions::ForClass(1).WithPty());
    OnlyPortIs(4, sim.PtyPath());
    Communications->ApplyConnection(u"Line", "Zelt 64e", "30", "9600,N,8,1", "COM1");
    PrinterModelClass = 0;
    Communications->ButtonAutoDetectSerialClick(Communications);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes.front(), "Printer responded on settings - Port  4 , Baud 115200");
    EXPECT_EQ(Communications->ComPortIndex(), 3);
    EXPECT_EQ(Communications->BaudRateText(), "115200");
    // What was in force before comes back.
    EXPECT_EQ(PrinterLink.SerialTimeout, 30000);
    EXPECT_EQ(PrinterModelClass, 0);
    EXPECT_EQ(Communications->_ProgressBar1->GetPosition(), 0);
    std::vector<testsupport::SimRequest> requests = sim.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests.front().Body, "READ_PRINTER_VERSION");
    // The probe used the class 1 framing of a Zelt printer.
    EXPECT_EQ(requests.front().Status, "ok");
}

TEST_F(CommunicationsWindow, AutoDetectWithoutAPrinterSaysSo)
{
    OnlyPortIs(0, "");
    Communications->RadioGroupSerialTimeout->SetItemIndex(0);
    Communications->ButtonAutoDetectSerialClick(Communications);
    EXPECT_EQ(Boxes, std::vector<std::string>{"Printer did not respond"});
    EXPECT_EQ(SignOfBox("Printer did not respond"), UINT(MB_ICONERROR)) << "the failure shows no error sign";
    EXPECT_EQ(PrinterLink.SerialTimeout, 5000);
    // Once the probe is over, a printer must be chosen again.
    WhenShown(Favourites, [this] { Favourites->Close(); });
    EXPECT_FALSE(PrinterLink.CheckPrinterSelected());
    EXPECT_TRUE(BoxSaid("Printer must be added/selected from favourites"));
}

int RefuseIcmpSockets(int type)
{
    errno = type == SOCK_RAW ? EPERM : EACCES;
    return -1;
}

// The test's own name server: it knows no name, and answers at once where the
// system's would wait for a network's. The names it was asked, in order.
std::mutex NamesAskedLock;
std::vector<std::string> NamesAsked;

int KnowNoName(const std::string& name, std::string&, std::vector<in_addr>&)
{
    const std::lock_guard lock(NamesAskedLock);
    NamesAsked.push_back(name);
    return WSAHOST_NOT_FOUND;
}

// Ping without an address (or with blanks alone) asks for one where it goes
// and pings nothing. What a ping says is in the user's language, in each of
// the sixteen: a name that does not resolve, and a system that allows no
// ping, both in the list and in the reason of each failed ping.
TEST_F(CommunicationsWindow, PingWantsAnAddressAndSpeaksTheUsersLanguage)
{
    TFormCommunications* w = Communications;
    std::vector<int> pauses;
    struct TPutBack {
        TFormCommunications* Window;
        std::function<void(int)> Pause = std::exchange(Window->PingPause, nullptr);
        TIcmpSocketOpener Opener = SetIcmpSocketOpener(nullptr);
        THostNameResolver Resolver = SetHostNameResolver(KnowNoName);
        ~TPutBack()
        {
            Window->PingPause = Pause;
            SetHostNameResolver(Resolver);
            SetIcmpSocketOpener(Opener);
            ChangeLanguage(EnglishLanguage);
        }
    } putBack{w};
    // The pause that holds a finished ping on screen is noted, not waited out.
    w->PingPause = [&pauses](int ms) { pauses.push_back(ms); };
    auto namesAsked = [] {
        const std::lock_guard lock(NamesAskedLock);
        return std::exchange(NamesAsked, {});
    };
    namesAsked();
    auto ping = [w](const WideString& address) {
        w->LabeledEditNetworkIPAddress->SetText(address);
        w->ButtonPingClick(w);
        std::vector<WideString> lines;
        for (int i = 0; i < w->_ListBox1->GetItems()->GetCount(); ++i)
            lines.push_back(w->_ListBox1->GetItems()->Get(i));
        return lines;
    };
    const WideString name = u"no-such-printer.invalid.";
    std::vector<WideString> englishLines;
    WideString englishBox;
    for (const char* language : LanguageKeys) {
        SCOPED_TRACE(language);
        const bool english = std::string(language) == EnglishLanguage;
        ChangeLanguage(language);
        w->ApplyConnection(u"", "", "10", "", "");
        w->_ListBox1->GetItems()->Add(u"an earlier ping");
        for (const char16_t* nothing : {u"", u"   "}) {
            ShownTexts.clear();
            EXPECT_TRUE(ping(nothing).empty()) << "nothing is pinged";
            ASSERT_EQ(ShownTexts.size(), 1u);
            EXPECT_EQ(ShownTexts.front(),
                      MessageText(TextPingNeedsAddress,
                                  {w->LabeledEditNetworkIPAddress->GetEditLabel()->GetCaption()}));
            EXPECT_TRUE(w->ButtonPing->GetEnabled());
        }
        EXPECT_TRUE(pauses.empty()) << "a ping refused for want of an address holds nothing on screen";
        if (english)
            EXPECT_EQ(ShownTexts.front(), u"Please enter the address to ping in \"Network IP\".");
        else
            EXPECT_NE(ShownTexts.front(), englishBox);
        englishBox = english ? ShownTexts.front() : englishBox;

        // Three pings of a name that does not resolve: two lines each.
        std::vector<WideString> lines = ping(name);
        ASSERT_EQ(lines.size(), 6u);
        EXPECT_EQ(namesAsked(), std::vector<std::string>(3, WideToAnsi(name)))
            << "each ping looks the name up, and only the name";
        EXPECT_NE(lines[0].find(name), WideString::npos) << WideToAnsi(lines[0]);
        // A system that allows no ICMP socket: why, and each ping's failure.
        SetIcmpSocketOpener(RefuseIcmpSockets);
        const std::vector<WideString> refused = ping(u"127.0.0.1");
        SetIcmpSocketOpener(nullptr);
        EXPECT_EQ(std::exchange(pauses, {}), (std::vector<int>{400, 400}))
            << "each ping's end held on screen";
        ASSERT_EQ(refused.size(), 6u);
        EXPECT_NE(refused[0].find(u"CAP_NET_RAW"), WideString::npos);
        EXPECT_NE(refused[1].find(u"127.0.0.1"), WideString::npos);
        EXPECT_NE(refused[1].find(u"CAP_NET_RAW"), WideString::npos) << "the reason of the failure";
        lines.insert(lines.end(), refused.begin(), refused.end());
        if (english) {
            EXPECT_EQ(lines[0], u"Unable to resolve no-such-printer.invalid.");
            EXPECT_EQ(lines[1], u"Invalid host address");
            EXPECT_EQ(lines[6].rfind(u"Ping is not permitted", 0), 0u);
            EXPECT_EQ(
                lines[7].rfind(u"Cannot ping host (127.0.0.1) : General failure: Ping is not permitted", 0),
                0u);
            englishLines = lines;
            continue;
        }
        for (size_t i : {0, 1, 6, 7})
            EXPECT_NE(lines[i], englishLines[i]) << i << ": " << WideToAnsi(lines[i]);
        EXPECT_NE(UTF8Decode(IcmpErrorText(int(IP_REQ_TIMED_OUT))), u"Request timed out");
    }
}

// "PC Connections" starts the desktop's network connections tool in the
// program's language, whatever the desktop's: the tool is found on the path
// (here one of the test's own, which notes the language it was asked in).
TEST_F(CommunicationsWindow, TheNetworkConnectionsToolSpeaksTheProgramsLanguage)
{
    struct TPutBack {
        QByteArray Path = qgetenv("PATH");
        ~TPutBack()
        {
            qputenv("PATH", Path);
            ChangeLanguage(EnglishLanguage);
        }
    } putBack;
    const std::filesystem::path tools = Home->Root / "tools", noted = Home->Root / "language";
    std::filesystem::create_directories(tools);
    {
        std::ofstream tool(tools / "nm-connection-editor");
        tool << "#!/bin/sh\nprintf '%s' \"$LANGUAGE\" > '" << noted.string() << ".part'\nmv '"
             << noted.string() << ".part' '" << noted.string() << "'\n";
    }
    std::filesystem::permissions(tools / "nm-connection-editor", std::filesystem::perms::owner_all);
    qputenv("PATH", QByteArray::fromStdString(tools.string()) + ":" + putBack.Path);
    for (const auto& [language, asked] : {std::pair{"FRENCH", "fr_FR:fr"}, std::pair{"KOREAN", "ko_KR:ko"},
                                          std::pair{"CHINESE", "zh_CN:zh_CN"}}) {
        ChangeLanguage(language);
        std::filesystem::remove(noted);
        Boxes.clear();
        Communications->ButtonPCConnectionsClick(Communications);
        EXPECT_TRUE(Boxes.empty()) << Boxes.front();
        ASSERT_TRUE(
            testsupport::WaitUntil([&] { return std::filesystem::exists(noted); }, "the tool started"));
        std::ifstream in(noted);
        const std::string shown((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(shown, asked) << language;
    }
    // Without the tool the user is told which one is missing, in the language.
    qputenv("PATH", QByteArray::fromStdString((Home->Root / "nothing").string()));
    ShownTexts.clear();
    Communications->ButtonPCConnectionsClick(Communications);
    ASSERT_EQ(ShownTexts.size(), 1u);
    EXPECT_EQ(ShownTexts.back(), MessageText(TextConnectionsToolMissing, {u"nm-connection-editor"}));
    EXPECT_NE(ShownTexts.back(),
              WideFormat(EnglishMessageText(TextConnectionsToolMissing), {u"nm-connection-editor"}));
}

} // namespace

namespace {

// Pictures of the windows for people to look at (build/test-output).
TEST_F(CommunicationsWindow, Screenshots)
{
    AddFavourite("Dock", "Zelt 64e", "10.0.0.5", "1024", "20");
    AddFavourite("Bench", "Brellam TT53", "COM2", "57600,N,8,1", "5");
    FavouriteList.SaveFavourites();
    auto shoot = [](TForm* form, const char* name) {
        form->Show();
        testsupport::PumpReady();
        QPixmap picture = WidgetOf(form->Handle())->grab();
        EXPECT_FALSE(picture.isNull());
        EXPECT_TRUE(picture.save(QString::fromStdString((testsupport::TestOutput() / name).string())));
        form->Hide();
    };
    shoot(Communications, "communications-serial.png");
    Communications->ApplyConnection(u"Dock", "Zelt 64e", "20", "1024", "10.0.0.5");
    shoot(Communications, "communications-network.png");
    shoot(Favourites, "favourites.png");
    shoot(Security, "security.png");
}

} // namespace
