#pragma once
// What the printer window tests share: the printer windows made fresh for each
// test and wired as the program wires them, message boxes answered and
// recorded, a host that writes a label for printing, and a way to act inside
// a modal window.
#include "admin/FormCommunications.h"
#include "admin/FormFavourites.h"
#include "admin/FormParameters.h"
#include "admin/FormSecurity.h"
#include "admin/PrinterCommands.h"
#include "label/FormLabel.h"
#include "link/Favourites.h"
#include "link/Login.h"
#include "link/PrinterLink.h"
#include "link/PrinterSelection.h"
#include "platform/gui/dialogs/Dialogs.h"
#include "platform/gui/forms/Application.h"
#include "platform/gui/forms/Form.h"
#include "platform/os/SerialPorts.h"
#include "platform/rtl/Conversions.h"
#include "tests/link/SimulatorClock.h"
#include "tests/support/EventPump.h"
#include "tests/support/TempHome.h"
#include "widgets/controls/UniStdCtrls.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace admintest {

// The main window as the printer commands see it.
struct TRecordingHost : TPrinterCommandHost {
    void ShowPrinterStatus(const WideString& name, const AnsiString& connection) override
    {
        StatusName = WideToAnsi(name);
        StatusConnection = connection;
    }
    void EnablePrinterFunctions(bool postview, bool zelt) override
    {
        PostviewAndDiagnostics = postview;
        ZeltFunctions = zelt;
    }
    void ApplyInternalFonts() override { ++FontsApplied; }
    void ShowStatusMessage(const TMessageMaker& text) override
    {
        StatusMessages.push_back(WideToAnsi(text()));
    }
    // A line taken away shows as an empty one.
    void EndStatusMessage(const WideString& text) override
    {
        if (!StatusMessages.empty() && StatusMessages.back() == WideToAnsi(text))
            StatusMessages.emplace_back();
    }
    void RepaintActiveLabel() override { ++Repaints; }
    bool WriteActiveLabelForPrint(const WideString& fileName) override
    {
        ++Writes;
        if (LabelText.empty())
            return false;
        std::ofstream(UTF8Encode(fileName), std::ios::binary) << LabelText;
        return true;
    }

    AnsiString StatusName, StatusConnection;
    // The lines of the status bar's message panel, in order.
    std::vector<std::string> StatusMessages;
    bool PostviewAndDiagnostics = true, ZeltFunctions = false;
    int FontsApplied = 0, Repaints = 0, Writes = 0;
    // What the label writer writes; empty: nothing.
    std::string LabelText = "LABEL_TITLE Shelf\r\nLABEL_WIDTH 533\r\nLABEL_HEIGHT 900\r\n";
};

// The main window's count-down and progress bar.
struct TRecordingDisplay : TLinkDisplay {
    void SetProgress(int percent) override { Progress.push_back(percent); }
    void SetCountdown(int seconds) override { Countdown.push_back(seconds); }
    std::vector<int> Progress, Countdown;
};

// A TCP port on the loopback where nothing listens: a printer that is off.
inline int ClosedLoopbackPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// The frame that label windows open in, as the main window holds them: the
// application's main form until it is let go.
inline TForm* OpenLabelFrame()
{
    auto* frame = new TForm(Application);
    frame->SetFormStyle(TCustomForm::fsMDIForm);
    frame->SetBounds(0, 0, 900, 700);
    Application->MainForm = frame;
    frame->Show();
    return frame;
}
// Lets the frame go, and with it every label the test left open.
inline void CloseLabelFrame(TForm* frame)
{
    Application->MainForm = nullptr;
    delete frame;
    ActiveLabel = nullptr;
    OpenLabelCount = 0;
}

// Runs `action` once `form` shows (modally), from its event loop.
inline void WhenShown(TForm* form, std::function<void()> action)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, form, action] {
        if (!form->GetShowing())
            return;
        timer->stop();
        timer->deleteLater();
        action();
    });
    timer->start();
}

class PrinterWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Application->Initialize();
        Home = std::make_unique<testsupport::TempHome>();
        SetMessageBoxAnswerer([this](const TMessageBoxRequest& request) {
            Boxes.push_back(WideToAnsi(request.Text));
            ShownTexts.push_back(request.Text);
            Signs.emplace_back(Boxes.back(), request.Flags & MB_ICONMASK);
            return IDOK;
        });
        FavouriteList.Items.clear();
        SavedControls = PrinterLink.Controls;
        SavedMessages = PrinterLink.Messages;
        // As the main window does at start-up, but the link blocks while it
        // waits: these tests run their steps from timers, which the
        // program's wait would run inside the exchange they wait for. The
        // monitor's tests use the program's wait. The windows the program
        // makes when first shown are made here at once.
        CreatePrinterWindows(nullptr);
        InstallPrinterCommands(nullptr, &Host, nullptr);
        // The link's clock stands still while a simulated printer works and
        // jumps over the wait for one that will not answer.
        Clock = std::make_unique<linktest::TSimulatorClock>(PrinterLink);
        Communications = FormCommunications;
        Favourites = FormFavourites;
        Security = FormSecurity;
        CurrentFavourite.clear();
        PrinterModelClass = 0;
        AccessLevel = 0;
    }
    void TearDown() override
    {
        Clock.reset();
        SetPrinterCommandHost(nullptr);
        PrinterLink.Controls = SavedControls;
        PrinterLink.Messages = SavedMessages;
        PrinterLink.SerialTimeout = PrinterLink.NetworkTimeout = 10000;
        PrinterLink.OrdinaryReplyTimeout = TPrinterLink::OrdinaryCommandTimeout;
        delete FormParameters;
        delete FormSecurity;
        delete FormFavourites;
        delete FormCommunications;
        SetMessageBoxAnswerer({});
        for (int n = 1; n <= MaxCommPort; ++n)
            SetCommPortDevicePath("COM" + std::to_string(n), "");
        CurrentFavourite.clear();
        PrinterModelClass = 0;
        AccessLevel = 0;
        FavouriteList.Items.clear();
        Home.reset();
    }

    // Puts the link on a clock of its own again: the program's wait (the
    // windows go on, Escape and Stop end it) or a blocking one, jumping over
    // a silent printer's wait or not (for a test whose user stops it).
    void UseClock(linktest::TSimulatorClock::TWait wait, bool jumps = true)
    {
        Clock.reset();
        Clock = std::make_unique<linktest::TSimulatorClock>(PrinterLink, wait, jumps);
    }
    // Adds a favourite to the list directly.
    void AddFavourite(const AnsiString& name, const AnsiString& printer, const AnsiString& address,
                      const AnsiString& settings, const AnsiString& timeout = "5")
    {
        FavouriteList.SetFavourite(TFavouriteList::None, AnsiToWide(name), printer, address, settings,
                                   timeout);
    }
    // Every COM port stands for nothing but `ptyPath` behind `port`.
    void OnlyPortIs(int port, const std::string& ptyPath)
    {
        for (int n = 1; n <= MaxCommPort; ++n)
            SetCommPortDevicePath("COM" + std::to_string(n),
                                  n == port ? ptyPath
                                            : Home->Root.string() + "/no-port-" + std::to_string(n));
    }
    // The sign of the last box that said `part`; 0 for no sign (or no such box).
    UINT SignOfBox(const std::string& part) const
    {
        for (auto box = Signs.rbegin(); box != Signs.rend(); ++box)
            if (box->first.find(part) != std::string::npos)
                return box->second;
        return 0;
    }
    bool BoxSaid(const std::string& part) const
    {
        for (const std::string& box : Boxes)
            if (box.find(part) != std::string::npos)
                return true;
        return false;
    }

    std::unique_ptr<testsupport::TempHome> Home;
    // The link's clock (SimulatorClock.h); a test that needs the program's
    // wait makes another.
    std::unique_ptr<linktest::TSimulatorClock> Clock;
    TFormCommunications* Communications = nullptr;
    TFormFavourites* Favourites = nullptr;
    TFormSecurity* Security = nullptr;
    TRecordingHost Host;
    std::vector<std::string> Boxes;
    // The same boxes' texts as shown, whatever the code page holds.
    std::vector<WideString> ShownTexts;
    // Every box of the test with its sign (MB_ICONERROR...), kept when Boxes is cleared.
    std::vector<std::pair<std::string, UINT>> Signs;

private:
    TCommunicationsControls* SavedControls = nullptr;
    TLinkMessages* SavedMessages = nullptr;
};

} // namespace admintest
