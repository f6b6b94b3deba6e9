#pragma once
// Win32 serial communications calls on an open port. A port is opened by its
// Windows name ("COM1" .. "COM9", mapped to a device by the port table) or by
// a device path, exclusively, and closed exactly once when the object goes.
#include "platform/os/SerialDevice.h"
#include "platform/os/WinTypes.h"

#include <memory>
#include <string>

constexpr BYTE NOPARITY = 0;
constexpr BYTE ODDPARITY = 1;
constexpr BYTE EVENPARITY = 2;
constexpr BYTE MARKPARITY = 3;
constexpr BYTE SPACEPARITY = 4;

constexpr BYTE ONESTOPBIT = 0;
constexpr BYTE ONE5STOPBITS = 1;
constexpr BYTE TWOSTOPBITS = 2;

constexpr DWORD DTR_CONTROL_DISABLE = 0;
constexpr DWORD DTR_CONTROL_ENABLE = 1;
constexpr DWORD DTR_CONTROL_HANDSHAKE = 2;
constexpr DWORD RTS_CONTROL_DISABLE = 0;
constexpr DWORD RTS_CONTROL_ENABLE = 1;
constexpr DWORD RTS_CONTROL_HANDSHAKE = 2;
constexpr DWORD RTS_CONTROL_TOGGLE = 3;

constexpr DWORD MAXDWORD = 0xFFFFFFFF;

struct DCB {
    DWORD DCBlength = sizeof(DCB);
    DWORD BaudRate = 9600;
    DWORD fBinary : 1 = 1;
    DWORD fParity : 1 = 0;
    DWORD fOutxCtsFlow : 1 = 0;
    DWORD fOutxDsrFlow : 1 = 0;
    DWORD fDtrControl : 2 = DTR_CONTROL_ENABLE;
    DWORD fDsrSensitivity : 1 = 0;
    DWORD fTXContinueOnXoff : 1 = 0;
    DWORD fOutX : 1 = 0;
    DWORD fInX : 1 = 0;
    DWORD fErrorChar : 1 = 0;
    DWORD fNull : 1 = 0;
    DWORD fRtsControl : 2 = RTS_CONTROL_ENABLE;
    DWORD fAbortOnError : 1 = 0;
    WORD XonLim = 2048;
    WORD XoffLim = 512;
    BYTE ByteSize = 8;
    BYTE Parity = NOPARITY;
    BYTE StopBits = ONESTOPBIT;
    char XonChar = 0x11;
    char XoffChar = 0x13;
    char ErrorChar = 0;
    char EofChar = 0;
    char EvtChar = 0;
};

struct COMMTIMEOUTS {
    DWORD ReadIntervalTimeout = 0;
    DWORD ReadTotalTimeoutMultiplier = 0;
    DWORD ReadTotalTimeoutConstant = 0;
    DWORD WriteTotalTimeoutMultiplier = 0;
    DWORD WriteTotalTimeoutConstant = 0;
};

// Fills the line settings of a DCB from a mode text: "9600,N,8,1" (baud,
// parity E/M/N/O/S, data bits 5..8, stop bits 1/1.5/2; later fields may be
// left out), optionally after "COMn:", or the form "baud=9600 parity=N
// data=8 stop=1". Returns FALSE and leaves the DCB unchanged when the text
// is not valid.
BOOL BuildCommDCBA(const char* lpDef, DCB* lpDCB);

class TCommPort {
public:
    explicit TCommPort(std::unique_ptr<TSerialDevice> device);

    // Every call returns false on failure and leaves the Win32 error for
    // GetLastError.
    bool GetCommState(DCB& dcb);
    bool SetCommState(const DCB& dcb);
    bool GetCommTimeouts(COMMTIMEOUTS& timeouts);
    // Reads always return at once with what has arrived, whatever is set.
    bool SetCommTimeouts(const COMMTIMEOUTS& timeouts);
    // Sends one byte; fails with ERROR_IO_PENDING while the device has
    // no room for it.
    bool TransmitCommChar(char c);
    bool ReadFile(void* buffer, DWORD length, DWORD* read);
    bool GetCommModemStatus(DWORD* status);
    // What to wait on for input or room to write (-1 when nothing).
    int Descriptor() const { return Device->Descriptor(); }

private:
    bool Fail(DWORD error);

    std::unique_ptr<TSerialDevice> Device;
    DCB State;
    COMMTIMEOUTS Timeouts;
};

// The CreateFileA of a serial port: opens the device of a port name ("COM3")
// or a device path. Returns null with the Win32 error in `error`
// (ERROR_FILE_NOT_FOUND for a name the port table does not know), which is
// also left for GetLastError.
std::unique_ptr<TCommPort> CreateCommPort(const std::string& name, DWORD& error);
