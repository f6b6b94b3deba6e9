/*
 * Maps the library's error codes and caption numbers to texts. MessageTable is sorted by absolute
 * value, and MessageNumberToString binary-searches it by absolute value, so a number and its
 * negation give the same text: 3 and -3 both give "Path not found". KivoLoadStr, which ErrorMsg
 * forwards to, returns the table text when there is one and otherwise the system's message for the
 * absolute value, flattened onto one line. MessageTableSize and MessageTableNumber expose the
 * table's rows so that its order can be checked.
 */
#include "serial/SioErrors.h"

#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace {

// One table row; lookups match its number by absolute value, so the sign does not affect which row
// is found.
struct MessageRecord {
    int32_t Number;
    const char* Text;
};

// Ascending by absolute value; no absolute value twice. Families of the
// modem, protocol, fax and telephony facilities that this library does not
// carry keep only their telling rows.
const MessageRecord MessageTable[] = {
    {0, "OK"},
    {-2, "File not found"},
    {-3, "Path not found"},
    {-4, "Too many open files"},
    {-5, "File access denied"},
    {-6, "Invalid file handle"},
    {-8, "Insufficient memory"},
    {-15, "Invalid drive"},
    {-18, "No more files"},
    {-100, "Attempt to read beyond end of file"},
    {-101, "Disk is full"},
    {-102, "File/device not assigned"},
    {-103, "File/device not open"},
    {-104, "File/device not open for input"},
    {-105, "File/device not open for output"},
    {-150, "Disk is write-protected"},
    {-151, "Unknown disk unit"},
    {-152, "Drive is not ready"},
    {-153, "Unknown command"},
    {-154, "Data error"},
    {-155, "Bad request structure length"},
    {-156, "Seek error"},
    {-157, "Unknown media type"},
    {-158, "Disk sector not found"},
    {-159, "Printer is out of paper"},
    {-160, "Device write error"},
    {-161, "Device read error"},
    {-162, "General failure"},
    {-1001, "Bad handle passed to com function"},
    {-1002, "Bad argument passed to function"},
    {-1003, "Got quit message"},
    {-1004, "Terminal buffer greater than 65521"},
    {-1005, "ComPort component not assigned"},
    {-1006, "Internal error creating window class"},
    {-1007, "Modem component not assigned"},
    {-1008, "Phonebook component not assigned"},
    {-1009, "Component not compatible with WinSock"},
    {-2001, "ie_BadId - Specified comport doesn't exist"},
    {-2002, "ie_Baudrate - unsupported baud rate"},
    {-2003, "ie_Bytesize - invalid byte size"},
    {-2004, "ie_Default - error in default parameters"},
    {-2005, "ie_Hardware - Specified comport in use"},
    {-2006, "ie_Memory - unable to allocate queues"},
    {-2007, "ie_NOpen - device not open"},
    {-2008, "ie_Open - device already open"},
    {-2009, "No more handles, can't open port"},
    {-2010, "No timers available"},
    {-2011, "The ComNumber property of the TSioComPort has not been set"},
    {-2012, "Comport was not opened by Tapi"},
    {-3001, "No device layer specified"},
    {-3002, "Function not supported by driver"},
    {-3003, "EnableCommNotification failed"},
    {-3004, "Failed to put entire block"},
    {-3005, "Failed to get entire block"},
    {-3006, "Output buffer too small for block"},
    {-3007, "Buffer is empty"},
    {-3008, "Tracing not enabled"},
    {-3009, "Logging not enabled"},
    {-3010, "Base address not set"},
    {-4001, "StartModem has not been called"},
    {-4012, "No carrier"},
    {-4021, "Invalid modem database file"},
    {4101, "Phonebook"},
    {4306, "Connected at %d baud"},
    {-5001, "No more trigger slots"},
    {-5002, "Data trigger too long"},
    {-5003, "Bad trigger handle"},
    {-5501, "Start string is empty"},
    {-5506, "Packet too long"},
    {-6006, "Fatal time out"},
    {-6016, "Protocol aborted"},
    {-7010, "Maximum database records (999) reached"},
    {-7501, "StartState not set"},
    {-8064, "Called fax number was busy"},
    {-8102, "SMS message too long"},
    {-8311, "SIM PIN required"},
    {-8500, "Unknown error"},
    {9001, "Invalid socket"},
    {9002, "Winsock could not be loaded"},
    {9003, "Winsock version 1.1 is not supported"},
    {9004, "Winsock not initialized - %s"},
    {9005, "Socket is not connected"},
    {9006, "Socket is already connected"},
    {9007, "Socket operation failed"},
    // The Winsock errors (10004 .. 11004) are the system's texts
    // (SysErrorMessage), as ErrorMsg falls back to for any number not here;
    // the library words a time-out and a disconnect its own way.
    {10060, "The operation timed out"},
    {10101, "Disconnect"},
    {13515, "Call disconnected (%s)"},
    {13600, "Waiting for retry in %d seconds"},
    {-13801, "Already allocated"},
    {-13815, "Resource in use"},
    {-13928, "TAPI already open, dialing or answering"},
    {-13931, "Failed to find/load TAPI.DLL"},
    {-13980, "Failed to find/load RASAPI32.DLL"},
    {15001, "No event"},
    {15002, "Dispatch"},
    {15003, "Trigger"},
    {15004, "Error"},
    {15005, "Thread"},
    {15006, "TrigAllc"},
    {15007, "TrigDisp"},
    {15008, "TrgHdAlc"},
    {15009, "TrgHdDsp"},
    {15010, "TrDatChg"},
    {15011, "Telnet"},
    {15012, "Fax"},
    {15013, "XModem"},
    {15014, "YModem"},
    {15015, "ZModem"},
    {15016, "Kermit"},
    {15017, "Ascii"},
    {15018, "BPlus"},
    {15019, "Packet"},
    {15020, "User"},
    {15021, "Script"},
    {15100, "?"},
    {15101, "ReadCom"},
    {15102, "WriteCom"},
    {15103, "Line status"},
    {15104, "Modem status"},
    {15105, "Avail"},
    {15106, "Timer"},
    {15107, "Data"},
    {15108, "Status"},
    {15109, "Start"},
    {15110, "Exit"},
    {15111, "Sleep"},
    {15112, "Wake"},
    {15113, "Data"},
    {15114, "Timer"},
    {15115, "Status"},
    {15116, "Avail"},
    {15117, "Window"},
    {15118, "Procedure"},
    {15119, "Method"},
    {15120, "Sent WILL"},
    {15121, "Sent WON'T"},
    {15122, "Sent DO"},
    {15123, "Sent DON'T"},
    {15124, "Recv WILL"},
    {15125, "Recv WON'T"},
    {15126, "Recv DO"},
    {15127, "Recv DON'T"},
    {15128, "Command"},
    {15129, "Sent Term"},
    {15130, "tfDial"},
    {15342, "Enable"},
    {15343, "Disable"},
    {15344, "StringPacket"},
    {15345, "SizePacket"},
    {15346, "PcktTimeout"},
    {15347, "StartStr"},
    {15348, "EndStr"},
    {15349, "Idle"},
    {15350, "Waiting"},
    {15351, "Collecting"},
    {15501, "Time      Type      SubType       Data      OtherData"},
    {15502, "--------  --------  ------------  --------  ---------"},
    {15601, "DCTS "},
    {15602, "DDSR "},
    {15603, "TERI "},
    {15604, "DDCD "},
    {15605, "CTS "},
    {15606, "DSR "},
    {15607, "RI "},
    {15608, "DCD "},
    {15700, "Binary Transmission"},
    {15701, "Echo"},
    {15703, "Supress Go Ahead"},
    {15724, "Terminal Type"},
};

} // namespace

int MessageTableSize()
{
    return int(std::size(MessageTable));
}

int32_t MessageTableNumber(int index)
{
    // index must lie in 0 to MessageTableSize() - 1.
    return MessageTable[index].Number;
}

std::string MessageNumberToString(int32_t Number)
{
    // Widening to 64 bits before llabs keeps the absolute value of INT32_MIN, 2147483648,
    // representable.
    const int64_t wanted = std::llabs(int64_t(Number));
    // lower_bound needs the table ascending by absolute value. A number that falls between two
    // rows lands on the next larger row, which the check below rejects.
    auto found =
        std::lower_bound(std::begin(MessageTable), std::end(MessageTable), wanted,
                         [](const MessageRecord& r, int64_t v) { return std::llabs(int64_t(r.Number)) < v; });
    if (found == std::end(MessageTable) || std::llabs(int64_t(found->Number)) != wanted)
        return {};
    std::string text = found->Text;
    // Table texts longer than 255 characters are cut to 255.
    if (text.size() > 255)
        text.resize(255);
    return text;
}

std::string KivoLoadStr(int32_t Index)
{
    std::string text = MessageNumberToString(Index);
    if (!text.empty())
        return text;
    // A number missing from the table is looked up as a system error of its absolute value.
    text = SysErrorMessage(DWORD(std::llabs(int64_t(Index))));
    // Control characters become blanks and runs of blanks then collapse to one. For example,
    // "Access\r\n denied" gives three blanks in a row and ends up as "Access denied".
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 32)
            c = ' ';
    std::string squeezed;
    for (char c : text)
        if (!(c == ' ' && !squeezed.empty() && squeezed.back() == ' '))
            squeezed += c;
    if (squeezed.size() > 255)
        squeezed.resize(255);
    return squeezed;
}

std::string ErrorMsg(int32_t Code)
{
    // Same lookup as KivoLoadStr.
    return KivoLoadStr(Code);
}
