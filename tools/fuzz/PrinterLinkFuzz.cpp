// Printer replies are outside input: whatever bytes come back on the port are
// unframed, checked and searched by the link. This drives the link with
// arbitrary bytes as a serial printer's answer, for every model class, and
// searches the reply as key=value text.
#include "link/PrinterLink.h"
#include "link/PrinterSelection.h"
#include "link/ReplyHelpers.h"
#include "platform/os/Clock.h"
#include "platform/os/SerialDevice.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

std::string Incoming;

// A printer on a serial line that answers with the fuzz input.
class TFuzzDevice : public TSerialDevice {
public:
    bool Configure(const DCB&, DWORD&) override { return true; }
    long Write(const void*, size_t length, DWORD&) override { return long(length); }
    long Read(void* data, size_t length, DWORD&) override
    {
        size_t count = std::min(length, Incoming.size());
        std::memcpy(data, Incoming.data(), count);
        Incoming.erase(0, count);
        return long(count);
    }
    bool GetModemStatus(DWORD& status) override
    {
        status = MS_CTS_ON;
        return true;
    }
    int Descriptor() const override { return -1; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TFakeClock clock(1000);
    static TPrinterLink link;
    static const bool ready = [] {
        // Waiting moves the fake clock: a time-out takes no time.
        link.SetPoll([](pollfd*, nfds_t, int timeoutMs) {
            clock.Advance(uint64_t(std::max(timeoutMs, 0)));
            return 0;
        });
        SetSerialDeviceOpener([](const std::string&, DWORD&) { return std::make_unique<TFuzzDevice>(); });
        CurrentFavourite = u"Fuzz";
        return true;
    }();
    (void)ready;
    if (size < 1)
        return 0;
    PrinterModelClass = data[0] & 3;
    Incoming.assign(reinterpret_cast<const char*>(data + 1), size - 1);
    // No reply, however broken, may raise: an exception here ends the run.
    AnsiString reply;
    if (data[0] & 4)
        link.SendIgnoreErrorReply("READ_PRINTER_VERSION", reply);
    else
        link.SendAndLookForReply("READ_PRINTER_VERSION", reply);
    if (reply.size() > size)
        __builtin_trap();
    ReplyField(reply, "READ_PRINTER_VERSION");
    ReplyValue(reply);
    return 0;
}
