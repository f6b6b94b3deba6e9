#pragma once
// The device behind an open serial port: a termios terminal device, or in
// tests a stand-in that also has modem lines and parity (which a
// pseudo-terminal lacks). Every operation returns at once.
#include "platform/os/LastError.h"
#include "platform/os/WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <termios.h>

struct DCB;

// The user may not open the device (on Linux: not in the "dialout" group).
inline constexpr DWORD ERROR_PRIVILEGE_NOT_HELD = 1314;

// Modem status bits.
constexpr DWORD MS_CTS_ON = 0x0010;
constexpr DWORD MS_DSR_ON = 0x0020;
constexpr DWORD MS_RING_ON = 0x0040;
constexpr DWORD MS_RLSD_ON = 0x0080;

// EscapeCommFunction codes.
constexpr DWORD SETXOFF = 1;
constexpr DWORD SETXON = 2;
constexpr DWORD SETRTS = 3;
constexpr DWORD CLRRTS = 4;
constexpr DWORD SETDTR = 5;
constexpr DWORD CLRDTR = 6;
constexpr DWORD SETBREAK = 8;
constexpr DWORD CLRBREAK = 9;

// Counts of line events since the device was opened; they only grow.
struct TSerialLineCounts {
    uint32_t Frame = 0;
    uint32_t Overrun = 0;
    uint32_t Parity = 0;
    uint32_t Break = 0;
    uint32_t BufferOverrun = 0;
};

class TSerialDevice {
public:
    virtual ~TSerialDevice() = default;

    // Applies the line settings; false with a Win32 error when refused.
    virtual bool Configure(const DCB& dcb, DWORD& error) = 0;
    // Bytes taken (0 when the device takes none now), or -1 with an error.
    virtual long Write(const void* data, size_t length, DWORD& error) = 0;
    // Bytes read (0 when none are waiting), or -1 with an error.
    virtual long Read(void* data, size_t length, DWORD& error) = 0;
    // MS_ bits of the modem lines.
    virtual bool GetModemStatus(DWORD& status) = 0;
    // A descriptor to wait on for input or room to write; -1 when there is none.
    virtual int Descriptor() const = 0;

    // Raises or drops DTR or RTS, or starts or ends a break (SETDTR ..
    // CLRBREAK). A device without modem lines takes it as done.
    virtual bool EscapeFunction(DWORD /*function*/) { return true; }
    // Drops what the device holds of received and/or unsent bytes.
    virtual bool Purge(bool /*input*/, bool /*output*/) { return true; }
    // Line event counts; false when the device does not count them.
    virtual bool GetLineCounts(TSerialLineCounts& /*counts*/) { return false; }
    // Received bytes waiting in the device; -1 when it cannot tell.
    virtual long InputWaiting() { return -1; }
};

// Puts the line settings of a DCB into terminal settings (raw mode, speed,
// data bits, parity with mark and space, stop bits, flow control); false with
// ERROR_INVALID_PARAMETER for settings the line cannot have.
bool DcbToTermios(const DCB& dcb, termios& t, DWORD& error);

// Opens a termios device exclusively: the device must exist (else
// ERROR_FILE_NOT_FOUND), no other program may hold it (else
// ERROR_ACCESS_DENIED) and the user must be allowed to open it (else
// ERROR_PRIVILEGE_NOT_HELD). The line is put in raw mode. A device
// without modem lines (a pseudo-terminal) reports CTS and DSR on.
std::unique_ptr<TSerialDevice> OpenTermiosDevice(const std::string& path, DWORD& error);

using TSerialDeviceOpener =
    std::function<std::unique_ptr<TSerialDevice>(const std::string& path, DWORD& error)>;
// Replaces how devices are opened (tests put stand-ins behind port names);
// an empty function restores OpenTermiosDevice.
void SetSerialDeviceOpener(TSerialDeviceOpener opener);
std::unique_ptr<TSerialDevice> OpenSerialDevice(const std::string& path, DWORD& error);
