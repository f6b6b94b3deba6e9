/*
 * Turns Win32 mode text into DCB line settings and gives Win32-style serial calls over a
 * TSerialDevice. BuildCommDCBA splits the text into four fields with SplitModeText, parses each
 * given field into a copy of the caller's DCB, and writes the copy back only when every field
 * parses. TCommPort owns the device and keeps the last accepted DCB and the timeouts. Each of its
 * failures goes through Fail, which leaves the error for GetLastError. CreateCommPort maps a name
 * to a device path and opens it before a port exists.
 */
#include "platform/os/CommPort.h"

#include "platform/os/SerialPorts.h"

#include <cctype>
#include <cstring>
#include <sstream>
#include <vector>

namespace {

std::string Trim(const std::string& s)
{
    size_t begin = s.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return {};
    size_t end = s.find_last_not_of(" \t");
    return s.substr(begin, end - begin + 1);
}

std::string Lower(std::string s)
{
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool ParseBaud(const std::string& text, DWORD& baud)
{
    // Nine digits at most keep value * 10 + digit within a DWORD, since 999999999 is far below
    // 4294967295.
    if (text.empty() || text.size() > 9)
        return false;
    DWORD value = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
        value = value * 10 + DWORD(c - '0');
    }
    baud = value;
    return value > 0;
}

bool ParseParity(const std::string& text, BYTE& parity)
{
    static const char letters[] = "noems";
    static const BYTE values[] = {NOPARITY, ODDPARITY, EVENPARITY, MARKPARITY, SPACEPARITY};
    if (text.size() != 1)
        return false;
    // A lone '\0' makes strchr find the terminator, which the *at test rejects. The letter's index
    // picks the value: "E" gives index 2, EVENPARITY.
    const char* at = std::strchr(letters, std::tolower(static_cast<unsigned char>(text[0])));
    if (!at || !*at)
        return false;
    parity = values[at - letters];
    return true;
}

bool ParseData(const std::string& text, BYTE& size)
{
    if (text.size() != 1 || text[0] < '5' || text[0] > '8')
        return false;
    size = BYTE(text[0] - '0');
    return true;
}

bool ParseStop(const std::string& text, BYTE& stop)
{
    if (text == "1")
        stop = ONESTOPBIT;
    else if (text == "1.5")
        stop = ONE5STOPBITS;
    else if (text == "2")
        stop = TWOSTOPBITS;
    else
        return false;
    return true;
}

// The fields of a mode text, in the order baud, parity, data, stop; an empty
// text for a field that is not given.
bool SplitModeText(std::string text, std::string fields[4])
{
    text = Trim(text);
    // An optional port prefix, "COM1:".
    size_t colon = text.find(':');
    // The prefix is dropped only when the text starts with "com" in any case, so "com1: 9600,n"
    // leaves "9600,n".
    if (colon != std::string::npos && Lower(text.substr(0, 3)) == "com") {
        text = Trim(text.substr(colon + 1));
    }
    if (text.empty())
        return false;
    // Keyed form: words are split on whitespace, and a repeated key keeps its last value. An
    // unknown key or a word without '=' fails the whole text.
    if (text.find('=') != std::string::npos) {
        static const char* const keys[] = {"baud", "parity", "data", "stop"};
        std::istringstream words(text);
        std::string word;
        while (words >> word) {
            size_t equals = word.find('=');
            if (equals == std::string::npos)
                return false;
            std::string key = Lower(word.substr(0, equals));
            int index = -1;
            for (int i = 0; i < 4; ++i)
                if (key == keys[i])
                    index = i;
            if (index < 0)
                return false;
            fields[index] = word.substr(equals + 1);
        }
        return true;
    }
    std::vector<std::string> parts;
    std::string part;
    std::istringstream commas(text);
    while (std::getline(commas, part, ','))
        parts.push_back(Trim(part));
    // getline yields no field after a final comma: "9600,," gives "9600" and "", and this adds the
    // third, empty field.
    if (text.back() == ',')
        parts.push_back({});
    if (parts.size() > 4)
        return false;
    for (size_t i = 0; i < parts.size(); ++i)
        fields[i] = parts[i];
    return true;
}

} // namespace

BOOL BuildCommDCBA(const char* lpDef, DCB* lpDCB)
{
    if (!lpDef || !lpDCB)
        return 0;
    std::string fields[4];
    if (!SplitModeText(lpDef, fields))
        return 0;
    // The copy is what gets parsed into, so any failing field leaves *lpDCB untouched.
    DCB dcb = *lpDCB;
    if (!fields[0].empty() && !ParseBaud(fields[0], dcb.BaudRate))
        return 0;
    if (!fields[1].empty() && !ParseParity(fields[1], dcb.Parity))
        return 0;
    if (!fields[2].empty() && !ParseData(fields[2], dcb.ByteSize))
        return 0;
    // When no stop field is given, 110 baud takes two stop bits and other rates keep the DCB's
    // stop bits.
    if (!fields[3].empty() && !ParseStop(fields[3], dcb.StopBits))
        return 0;
    else if (fields[3].empty() && dcb.BaudRate == 110)
        dcb.StopBits = TWOSTOPBITS;
    dcb.fBinary = 1;
    // fParity changes only when a parity is given, so "9600" keeps the caller's setting.
    if (!fields[1].empty())
        dcb.fParity = dcb.Parity != NOPARITY;
    // Flow control is off unless the text asks for it.
    dcb.fOutxCtsFlow = 0;
    dcb.fOutxDsrFlow = 0;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    dcb.fOutX = 0;
    dcb.fInX = 0;
    *lpDCB = dcb;
    return 1;
}

TCommPort::TCommPort(std::unique_ptr<TSerialDevice> device) : Device(std::move(device)) {}

bool TCommPort::Fail(DWORD error)
{
    SetLastError(error);
    return false;
}

bool TCommPort::GetCommState(DCB& dcb)
{
    dcb = State;
    return true;
}

bool TCommPort::SetCommState(const DCB& dcb)
{
    DWORD error = 0;
    // State changes only after the device accepts the DCB, so GetCommState returns the last
    // accepted settings, or the DCB defaults before any.
    if (!Device->Configure(dcb, error))
        return Fail(error);
    State = dcb;
    return true;
}

bool TCommPort::GetCommTimeouts(COMMTIMEOUTS& timeouts)
{
    timeouts = Timeouts;
    return true;
}

bool TCommPort::SetCommTimeouts(const COMMTIMEOUTS& timeouts)
{
    // The timeouts are only stored and handed back by GetCommTimeouts; no call here passes them to
    // the device.
    Timeouts = timeouts;
    return true;
}

bool TCommPort::TransmitCommChar(char c)
{
    DWORD error = 0;
    long written = Device->Write(&c, 1, error);
    if (written < 0)
        return Fail(error);
    // A write of zero bytes means the device had no room.
    return written == 1 || Fail(ERROR_IO_PENDING);
}

bool TCommPort::ReadFile(void* buffer, DWORD length, DWORD* read)
{
    DWORD error = 0;
    long got = Device->Read(buffer, length, error);
    if (read)
        *read = got > 0 ? DWORD(got) : 0;
    return got >= 0 || Fail(error);
}

bool TCommPort::GetCommModemStatus(DWORD* status)
{
    DWORD lines = 0;
    if (!Device->GetModemStatus(lines))
        return Fail(ERROR_GEN_FAILURE);
    if (status)
        *status = lines;
    return true;
}

std::unique_ptr<TCommPort> CreateCommPort(const std::string& name, DWORD& error)
{
    // An empty path means the port table does not know the name.
    std::string path = CommPortDevicePath(name);
    if (path.empty()) {
        error = ERROR_FILE_NOT_FOUND;
        SetLastError(error);
        return nullptr;
    }
    std::unique_ptr<TSerialDevice> device = OpenSerialDevice(path, error);
    if (!device) {
        SetLastError(error);
        return nullptr;
    }
    return std::make_unique<TCommPort>(std::move(device));
}
