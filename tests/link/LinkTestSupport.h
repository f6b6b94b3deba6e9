#pragma once
// What the printer link's tests share: recorders for its messages and
// displays, a scripted serial device, a wait that moves a fake clock, and a
// fixture that puts a fresh link behind them.
#include "link/KeywordCrc.h"
#include "link/LinkTexts.h"
#include "link/PrinterLink.h"
#include "link/PrinterSelection.h"
#include "platform/os/Clock.h"
#include "platform/os/CommPort.h"
#include "platform/os/SerialPorts.h"
#include "platform/rtl/Conversions.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace linktest {

struct TRecordingMessages : TLinkMessages {
    void ShowMessage(const WideString& text) override { Shown.push_back(WideToAnsi(text)); }
    // Boxes as UTF-8, so that a name the code page cannot hold shows.
    void ShowMessageBox(const WideString& text, const WideString& caption) override
    {
        Boxes.push_back(UTF8Encode(caption + u": " + text));
    }
    void AddMonitorLogLine(const WideString& line) override { MonitorLines.push_back(WideToAnsi(line)); }
    void RepaintActiveLabel() override { ++Repaints; }
    void OpenFavourites() override { ++FavouritesOpened; }
    void Trace(const AnsiString& text) override { Traces.push_back(text); }

    std::vector<AnsiString> Shown, Boxes, MonitorLines, Traces;
    int Repaints = 0, FavouritesOpened = 0;
};

struct TRecordingDisplay : TLinkDisplay {
    void SetProgress(int percent) override { Progress.push_back(percent); }
    void SetCountdown(int seconds) override { Countdown.push_back(seconds); }
    void SetBusyCursor(bool busy) override { Busy = busy; }
    void RefreshMainWindow() override { ++Refreshes; }

    std::vector<int> Progress, Countdown;
    bool Busy = false;
    int Refreshes = 0;
};

// The line behind a scripted serial device: what the link wrote, what the
// "printer" will answer, and the modem and line state the test sets.
struct TDeviceScript {
    std::string Reply;             // bytes waiting to be read
    std::string Written;           // bytes the link wrote
    bool Cts = true;               // the CTS modem line
    size_t CtsOffAfter = SIZE_MAX; // CTS drops after this many bytes written
    size_t AcceptBytes = SIZE_MAX; // the line takes no more than this many bytes
    bool ReadFails = false;        // the device has gone
    DCB Settings;                  // the line settings last applied
    int Opened = 0, Closed = 0;
};

class TScriptedDevice : public TSerialDevice {
public:
    explicit TScriptedDevice(std::shared_ptr<TDeviceScript> script) : Script(std::move(script))
    {
        ++Script->Opened;
    }
    ~TScriptedDevice() override { ++Script->Closed; }

    bool Configure(const DCB& dcb, DWORD&) override
    {
        Script->Settings = dcb;
        return true;
    }
    long Write(const void* data, size_t length, DWORD&) override
    {
        size_t room =
            Script->AcceptBytes > Script->Written.size() ? Script->AcceptBytes - Script->Written.size() : 0;
        size_t taken = std::min(length, room);
        Script->Written.append(static_cast<const char*>(data), taken);
        if (Script->Written.size() >= Script->CtsOffAfter)
            Script->Cts = false;
        return long(taken);
    }
    long Read(void* data, size_t length, DWORD& error) override
    {
        if (Script->ReadFails) {
            error = ERROR_GEN_FAILURE;
            return -1;
        }
        size_t count = std::min(length, Script->Reply.size());
        Script->Reply.copy(static_cast<char*>(data), count);
        Script->Reply.erase(0, count);
        return long(count);
    }
    bool GetModemStatus(DWORD& status) override
    {
        status = Script->Cts ? MS_CTS_ON | MS_DSR_ON : MS_DSR_ON;
        return true;
    }
    int Descriptor() const override { return -1; }

private:
    std::shared_ptr<TDeviceScript> Script;
};

// A wait that takes no real time: ready descriptors are reported at once,
// otherwise the fake clock moves on by the time asked for.
inline TPollFunction FakeTimePoll(TFakeClock& clock)
{
    return [&clock](pollfd* fds, nfds_t count, int timeoutMs) {
        int ready = count ? ::poll(fds, count, 0) : 0;
        if (ready == 0 && timeoutMs > 0)
            clock.Advance(uint64_t(timeoutMs));
        return ready;
    };
}

// The class 1 check value of a body, high byte first.
inline std::string CheckValue(const std::string& body)
{
    uint32_t crc = KeywordCrc(body);
    return std::string{char(crc >> 8), char(crc & 0xFF)};
}

// Points the link's settings at a printer: over TCP on 127.0.0.1:port, or on
// the serial port COM1 made to stand for the pseudo-terminal at ptyPath.
inline void PointAt(TLinkSettings& settings, bool tcp, int port, const std::string& ptyPath)
{
    if (tcp) {
        settings.Using = 1;
        settings.Address = "127.0.0.1";
        settings.Port = std::to_string(port);
    } else {
        settings.Using = 0;
        settings.ComPort = 0;
        SetCommPortDevicePath("COM1", ptyPath);
    }
}

// A fresh link with recorders, a fake clock and a scripted serial device
// behind every port name; printer model class 1 and a selected favourite.
class LinkTest : public ::testing::Test {
protected:
    LinkTest() : Clock(1000000)
    {
        Link.Controls = &Settings;
        Link.Display = &Display;
        Link.Messages = &Messages;
        Link.SetPoll(FakeTimePoll(Clock));
        SetSerialDeviceOpener(
            [this](const std::string& path, DWORD& error) -> std::unique_ptr<TSerialDevice> {
                OpenedPaths.push_back(path);
                if (OpenError) {
                    error = OpenError;
                    return nullptr;
                }
                return std::make_unique<TScriptedDevice>(Script);
            });
        SavedClass = PrinterModelClass;
        SavedFavourite = CurrentFavourite;
        PrinterModelClass = 1;
        CurrentFavourite = u"Line 1";
    }
    ~LinkTest() override
    {
        SetSerialDeviceOpener({});
        PrinterModelClass = SavedClass;
        CurrentFavourite = SavedFavourite;
    }

    TFakeClock Clock;
    TPrinterLink Link;
    TLinkSettings Settings;
    TRecordingDisplay Display;
    TRecordingMessages Messages;
    std::shared_ptr<TDeviceScript> Script = std::make_shared<TDeviceScript>();
    std::vector<std::string> OpenedPaths;
    DWORD OpenError = 0;

private:
    int SavedClass;
    WideString SavedFavourite;
};

} // namespace linktest
