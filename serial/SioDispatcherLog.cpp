// Flow control, the byte trace and the dispatch log of a port dispatcher.
#include "serial/SioBase.h"
#include "serial/SioDispatcher.h"
#include "serial/SioErrors.h"

#include "platform/os/Folders.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sys/stat.h>
#include <sys/utsname.h>

namespace {

// A relative trace or log name lands in the program's data folder, never in
// whatever the current folder happens to be.
std::string ResolveFileName(const std::string& aName)
{
    // A name starting with a slash is absolute and is kept as given, as is an empty name. Anything
    // else, such as "trace.txt", becomes ProgramDataDir() + "/trace.txt".
    if (aName.empty() || aName[0] == '/')
        return aName;
    return ProgramDataDir() + "/" + aName;
}

// Maps an errno value left by opening or writing a file to a library error code. Any errno not
// listed, 0 included, becomes ecDeviceWrite.
int32_t FileError(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return ecPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
        return ecAccessDenied;
    case ENOSPC:
    case EDQUOT:
        return ecDiskFull;
    case EMFILE:
    case ENFILE:
        return ecTooManyFiles;
    default:
        return ecDeviceWrite;
    }
}

// Writes aText to the resolved file and returns 0 or a library error code. It appends only when
// aAppend is set and stat finds the file; otherwise the file is created or truncated.
int32_t WriteText(const std::string& aFileName, bool aAppend, const std::string& aText)
{
    std::string path = ResolveFileName(aFileName);
    struct stat info;
    bool append = aAppend && ::stat(path.c_str(), &info) == 0;
    // errno is cleared so that a failed open is mapped from that open's errno rather than from a
    // leftover value.
    errno = 0;
    std::ofstream out(path, append ? std::ios::app | std::ios::binary : std::ios::trunc | std::ios::binary);
    if (!out)
        return FileError(errno);
    out << aText;
    out.flush();
    // A write or flush failure that leaves errno at 0 is reported as a full disk, because ENOSPC
    // maps to ecDiskFull.
    if (!out)
        return FileError(errno ? errno : ENOSPC);
    return 0;
}

// One byte as the trace and the log show it.
std::string ByteItem(uint8_t aByte, bool aInHex, bool aAllHex)
{
    // "[255]" plus its terminator needs six bytes, so eight is enough for either bracketed form.
    char text[8];
    // Printable bytes appear as themselves unless aAllHex is set. In hex mode the lower bound is
    // 33, so a space shows as [20], while decimal mode prints it as a blank. Byte 10 becomes [0A]
    // in hex and [10] in decimal.
    if (!aAllHex && aByte >= (aInHex ? 33 : 32) && aByte <= 126)
        return std::string(1, char(aByte));
    if (aAllHex || aInHex)
        std::snprintf(text, sizeof text, "[%02X]", unsigned(aByte));
    else
        std::snprintf(text, sizeof text, "[%u]", unsigned(aByte));
    return text;
}

// Appends items to lines that never pass column 78; continuation lines start
// with `indent` blanks.
void AppendWrapped(std::string& aOut, size_t& aColumn, const std::string& aItem, size_t aIndent)
{
    // An item wraps only when the line already holds text past the indent. An item wider than the
    // room left at a line start therefore stays on that line instead of wrapping without end.
    if (aColumn + aItem.size() > 78 && aColumn > aIndent) {
        aOut += "\n" + std::string(aIndent, ' ');
        aColumn = aIndent;
    }
    aOut += aItem;
    aColumn += aItem.size();
}

// Indexed by the single payload byte of certain trigger entries in DumpLogTo; any index above 5 is
// clamped to the last name.
const char* const StatusTypeNames[] = {"(Not active)",         "(Modem status)",       "(Line status)",
                                       "(Output buffer free)", "(Output buffer used)", "(Output sent)"};

// Bytes in front of each dispatch-log payload: type, subtype and two zero bytes, then the time,
// the data and the payload length as little-endian 32-bit values.
constexpr size_t LogHeaderSize = 16;

} // namespace

// Flow control.

int32_t TSioBaseDispatcher::HWFlowOptions(uint16_t aBufferFull, uint16_t aBufferResume, uint32_t aOptions)
{
    // Resume may not exceed the full mark, and the full mark must fit the input buffer, so FInSize
    // - aBufferFull below never goes negative.
    if (aBufferResume > aBufferFull || aBufferFull > FInSize)
        return ecBadArgument;
    std::lock_guard data(FDataSection);
    // The changes are made on a copy of FDCB, and SetCommStateFix receives that copy.
    DCB dcb = FDCB;
    FDtrAuto = aOptions & hfUseDTR;
    FRtsAuto = aOptions & hfUseRTS;
    dcb.fOutxDsrFlow = (aOptions & hfRequireDSR) ? 1 : 0;
    dcb.fOutxCtsFlow = (aOptions & hfRequireCTS) ? 1 : 0;
    if (FRS485)
        dcb.fRtsControl = RTS_CONTROL_TOGGLE;
    // XoffLim counts the free space left at the stop point, while XonLim takes the resume level
    // directly. With FInSize 4096 and aBufferFull 3072, XoffLim is 1024.
    dcb.XoffLim = WORD(FInSize - aBufferFull);
    dcb.XonLim = aBufferResume;
    FFlowFull = aBufferFull;
    FFlowResume = aBufferResume;
    int32_t result = SetCommStateFix(dcb);
    // With neither automatic line in use, ApplyReceiveFlow returns early and could never clear a
    // dropped flag, so the flag is reset here.
    if (!FDtrAuto && !FRtsAuto && FHandshakeDropped)
        FHandshakeDropped = false;
    return result;
}

int32_t TSioBaseDispatcher::HWFlowState()
{
    std::lock_guard data(FDataSection);
    // Flow counts as off only when no automatic line is used and no input line is required.
    if (!FDtrAuto && !FRtsAuto && !FDCB.fOutxDsrFlow && !FDCB.fOutxCtsFlow)
        return fsOff;
    // DSR is tested before CTS, so when both are low the result is fsDsrHold.
    if (FDCB.fOutxDsrFlow && !(FModemStatus & DSRMask))
        return fsDsrHold;
    if (FDCB.fOutxCtsFlow && !(FModemStatus & CTSMask))
        return fsCtsHold;
    return fsOn;
}

int32_t TSioBaseDispatcher::SWFlowEnable(uint16_t aBufferFull, uint16_t aBufferResume, uint32_t aOptions)
{
    if (aBufferResume > aBufferFull || aBufferFull > FInSize)
        return ecBadArgument;
    std::lock_guard data(FDataSection);
    DCB dcb = FDCB;
    dcb.fInX = (aOptions & sfReceiveFlow) ? 1 : 0;
    dcb.fOutX = (aOptions & sfTransmitFlow) ? 1 : 0;
    // Each time software flow is enabled, the on and off characters are reset to 17 and 19;
    // SWFlowChars can change them afterwards.
    dcb.XonChar = 17;
    dcb.XoffChar = 19;
    dcb.XoffLim = WORD(FInSize - aBufferFull);
    dcb.XonLim = aBufferResume;
    FFlowFull = aBufferFull;
    FFlowResume = aBufferResume;
    // Once transmit flow is off, an off character received earlier must no longer hold output.
    if (!dcb.fOutX)
        FXOffReceived = false;
    return SetCommStateFix(dcb);
}

int32_t TSioBaseDispatcher::SWFlowDisable()
{
    std::lock_guard data(FDataSection);
    DCB dcb = FDCB;
    // If this side has sent the off character, the peer is still stopped, so the on character is
    // sent before receive flow is turned off.
    if (FXOffSent) {
        TransmitChar(dcb.XonChar);
        FXOffSent = false;
    }
    dcb.fInX = 0;
    dcb.fOutX = 0;
    FXOffReceived = false;
    return SetCommStateFix(dcb);
}

int32_t TSioBaseDispatcher::SWFlowState()
{
    std::lock_guard data(FDataSection);
    if (!FDCB.fInX && !FDCB.fOutX)
        return fsOff;
    bool outHeld = FDCB.fOutX && FXOffReceived;
    bool inHeld = FDCB.fInX && FXOffSent;
    return outHeld && inHeld ? fsXBothHold : outHeld ? fsXOutHold : inHeld ? fsXInHold : fsOn;
}

int32_t TSioBaseDispatcher::SWFlowChars(char aOn, char aOff)
{
    std::lock_guard data(FDataSection);
    DCB dcb = FDCB;
    dcb.XonChar = aOn;
    dcb.XoffChar = aOff;
    return SetCommStateFix(dcb);
}

uint32_t TSioBaseDispatcher::GetFlowOptions()
{
    std::lock_guard data(FDataSection);
    // The result holds the hardware flags in the low bits and the software flags shifted left by
    // 8. The on character sits in bits 16 to 23 and the off character in bits 24 to 31.
    uint32_t hw = (FDtrAuto ? hfUseDTR : 0) | (FRtsAuto ? hfUseRTS : 0) |
                  (FDCB.fOutxDsrFlow ? hfRequireDSR : 0) | (FDCB.fOutxCtsFlow ? hfRequireCTS : 0);
    uint32_t sw = (FDCB.fOutX ? sfTransmitFlow : 0) | (FDCB.fInX ? sfReceiveFlow : 0);
    return hw | (sw << 8) | (uint32_t(uint8_t(FDCB.XonChar)) << 16) |
           (uint32_t(uint8_t(FDCB.XoffChar)) << 24);
}

// When transmit flow is enabled, removes the on and off characters from received bytes in place
// and returns how many bytes remain. An off character sets FXOffReceived and an on character
// clears it. For example, bytes A, off, B become A, B, the result is 2 and output is held. Takes
// no lock itself.
int TSioBaseDispatcher::FilterFlowChars(uint8_t* aBuf, int aCount)
{
    if (!FDCB.fOutX)
        return aCount;
    const uint8_t on = uint8_t(FDCB.XonChar);
    const uint8_t off = uint8_t(FDCB.XoffChar);
    int kept = 0;
    for (int i = 0; i < aCount; ++i) {
        if (aBuf[i] == off)
            FXOffReceived = true;
        else if (aBuf[i] == on)
            FXOffReceived = false;
        else
            aBuf[kept++] = aBuf[i];
    }
    return kept;
}

// True when any enabled transmit condition holds output: a received off character, or a required
// CTS or DSR line that is low. Reads the state without taking FDataSection.
bool TSioBaseDispatcher::TransmitHeld()
{
    return (FDCB.fOutX && FXOffReceived) || (FDCB.fOutxCtsFlow && !(FModemStatus & CTSMask)) ||
           (FDCB.fOutxDsrFlow && !(FModemStatus & DSRMask));
}

void TSioBaseDispatcher::ApplyReceiveFlow()
{
    std::lock_guard data(FDataSection);
    // Nothing is done while the device is closed, or when no receive-side flow is enabled, that is
    // neither XON/XOFF input nor automatic DTR or RTS.
    if (!FDeviceOpen || (!FDCB.fInX && !FDtrAuto && !FRtsAuto))
        return;
    int held;
    {
        // FInputSection is taken while FDataSection is held, which gives the lock order data, then
        // input.
        std::lock_guard in(FInputSection);
        held = HeldLocked();
    }
    // Hysteresis: with full 3072 and resume 1024, a fill of 3100 stops the peer, 2000 changes
    // nothing and 1000 lets it resume. A full mark of 0 never stops the peer.
    const bool stop = held >= FFlowFull && FFlowFull > 0;
    const bool resume = held <= FFlowResume;
    if (FDCB.fInX) {
        // FXOffSent keeps the off and on characters from being sent again on every call.
        if (stop && !FXOffSent) {
            TransmitChar(FDCB.XoffChar);
            FXOffSent = true;
        } else if (resume && FXOffSent) {
            TransmitChar(FDCB.XonChar);
            FXOffSent = false;
        }
    }
    if (FDtrAuto || FRtsAuto) {
        // The lines are lowered once on stop and raised once on resume; FHandshakeDropped records
        // which of the two states they are in.
        if (stop && !FHandshakeDropped) {
            if (FRtsAuto)
                EscapeComFunction(CLRRTS);
            if (FDtrAuto)
                EscapeComFunction(CLRDTR);
            FHandshakeDropped = true;
        } else if (resume && FHandshakeDropped) {
            if (FRtsAuto)
                EscapeComFunction(SETRTS);
            if (FDtrAuto)
                EscapeComFunction(SETDTR);
            FHandshakeDropped = false;
        }
    }
}

// Trace.

int32_t TSioBaseDispatcher::InitTracing(uint32_t aEntries)
{
    // Each entry takes two bytes, its kind and its data byte, and a count of 0 still gives one
    // entry. The buffer is reallocated only when it is missing or has another size, but the
    // position is always reset and tracing is turned on.
    if (aEntries > SioMaxTraceEntries)
        return ecBadArgument;
    std::lock_guard trace(FTraceLock);
    if (FTrace.empty() || FTraceMax != std::max<uint32_t>(aEntries, 1)) {
        FTraceMax = std::max<uint32_t>(aEntries, 1);
        FTrace.assign(size_t(FTraceMax) * 2, 0);
    }
    FTraceHead = 0;
    FTraceWrapped = false;
    FTracingOn = true;
    return 0;
}

void TSioBaseDispatcher::AddTraceEntry(char aKind, char aByte)
{
    uint8_t byte = uint8_t(aByte);
    AddTraceBytes(aKind, &byte, 1);
}

void TSioBaseDispatcher::AddTraceBytes(char aKind, const uint8_t* aBytes, size_t aCount)
{
    // This unlocked test skips the lock cheaply while tracing is off. It is repeated under the
    // lock because another thread may have stopped or aborted tracing in the meantime.
    if (!FTracingOn)
        return;
    std::lock_guard trace(FTraceLock);
    if (!FTracingOn || FTrace.empty())
        return;
    for (size_t i = 0; i < aCount; ++i) {
        FTrace[size_t(FTraceHead) * 2] = uint8_t(aKind);
        FTrace[size_t(FTraceHead) * 2 + 1] = aBytes[i];
        // Ring write: after FTraceMax entries the head returns to 0, and FTraceWrapped records
        // that the oldest entry now sits at the head.
        if (++FTraceHead == FTraceMax) {
            FTraceHead = 0;
            FTraceWrapped = true;
        }
    }
}

int32_t TSioBaseDispatcher::StartTracing()
{
    std::lock_guard trace(FTraceLock);
    // Tracing can be resumed only once InitTracing has made a buffer.
    if (FTrace.empty())
        return ecTracingNotEnabled;
    FTracingOn = true;
    return 0;
}

int32_t TSioBaseDispatcher::StopTracing()
{
    std::lock_guard trace(FTraceLock);
    FTracingOn = false;
    return 0;
}

int32_t TSioBaseDispatcher::ClearTracing()
{
    std::lock_guard trace(FTraceLock);
    if (FTrace.empty())
        return ecTracingNotEnabled;
    // Empties the ring but leaves FTracingOn as it was.
    FTraceHead = 0;
    FTraceWrapped = false;
    return 0;
}

void TSioBaseDispatcher::AbortTracing()
{
    std::lock_guard trace(FTraceLock);
    FTracingOn = false;
    // Swapping with an empty vector frees the storage, so StartTracing reports ecTracingNotEnabled
    // until InitTracing runs again.
    std::vector<uint8_t>().swap(FTrace);
    FTraceHead = 0;
    FTraceMax = 0;
    FTraceWrapped = false;
}

// Formats the ring oldest first, then frees it through AbortTracing even when the write fails. An
// empty trace returns 0 without touching the file.
int32_t TSioBaseDispatcher::DumpTraceTo(const std::string& aFileName, bool aAppend, bool aInHex, bool aAllHex)
{
    std::string text;
    {
        std::lock_guard trace(FTraceLock);
        FTracingOn = false;
        // With FTraceMax 4 and six bytes recorded, the head is 2 and the ring has wrapped, so
        // count is 4 and the slots are read in the order 2, 3, 0, 1. Without a wrap, slots 0 up to
        // head-1 are shown.
        uint32_t count = FTraceWrapped ? FTraceMax : FTraceHead;
        uint32_t first = FTraceWrapped ? FTraceHead : 0;
        char kind = 0;
        size_t column = 0;
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t at = (first + i) % FTraceMax;
            char entryKind = char(FTrace[size_t(at) * 2]);
            // A heading starts each run of entries of the same kind, with a blank line after the
            // previous run. 'T' and 'R' get names; any other kind shows as Special- followed by
            // that character.
            if (i == 0 || entryKind != kind) {
                if (i != 0)
                    text += "\n\n";
                text += entryKind == 'T'   ? "Transmit: "
                        : entryKind == 'R' ? "Receive: "
                                           : std::string("Special-") + entryKind + ": ";
                text += "\n";
                column = 0;
                kind = entryKind;
            }
            AppendWrapped(text, column, ByteItem(FTrace[size_t(at) * 2 + 1], aInHex, aAllHex), 0);
        }
        if (count == 0)
            text.clear();
        else
            text += "\n";
    }
    // AbortTracing takes FTraceLock itself, so it runs only after the scope above has released the
    // lock.
    AbortTracing();
    if (text.empty())
        return 0;
    return WriteText(aFileName, aAppend, text);
}

int32_t TSioBaseDispatcher::DumpTrace(const std::string& aFileName, bool aInHex, bool aAllHex)
{
    return DumpTraceTo(aFileName, false, aInHex, aAllHex);
}

int32_t TSioBaseDispatcher::AppendTrace(const std::string& aFileName, bool aInHex, bool aAllHex)
{
    return DumpTraceTo(aFileName, true, aInHex, aAllHex);
}

// Dispatch log.

int32_t TSioBaseDispatcher::InitDispatchLogging(uint32_t aSize)
{
    std::lock_guard trace(FTraceLock);
    // FLog shares FTraceLock with the trace. A size of 0 leaves logging off, and an existing
    // buffer of the same size is reused but emptied.
    if (FLog.size() != aSize)
        FLog.assign(aSize, 0);
    FLogHead = 0;
    FLogUsed = 0;
    FLoggingOn = aSize > 0;
    return 0;
}

void TSioBaseDispatcher::StartDispatchLogging()
{
    std::lock_guard trace(FTraceLock);
    // Logging can be resumed only while a buffer from InitDispatchLogging exists.
    FLoggingOn = !FLog.empty();
}

void TSioBaseDispatcher::StopDispatchLogging()
{
    std::lock_guard trace(FTraceLock);
    FLoggingOn = false;
}

void TSioBaseDispatcher::ClearDispatchLogging()
{
    std::lock_guard trace(FTraceLock);
    FLogHead = 0;
    FLogUsed = 0;
}

void TSioBaseDispatcher::AbortDispatchLogging()
{
    std::lock_guard trace(FTraceLock);
    FLoggingOn = false;
    std::vector<uint8_t>().swap(FLog);
    FLogHead = 0;
    FLogUsed = 0;
}

// Appends one entry to the raw byte ring FLog, which holds FLogUsed bytes of whole entries
// starting at FLogHead and wrapping at its size.
void TSioBaseDispatcher::AddDispatchEntry(uint8_t aType, uint8_t aSubType, uint32_t aData,
                                          const void* aBuffer, uint32_t aLen)
{
    if (!FLoggingOn)
        return;
    std::lock_guard trace(FTraceLock);
    const size_t size = FLog.size();
    const size_t entry = LogHeaderSize + aLen;
    // An entry must be strictly smaller than the ring, so with a 64-byte ring a 48-byte payload,
    // giving a 64-byte entry, is dropped.
    if (!FLoggingOn || size == 0 || entry >= size)
        return;
    // byteAt addresses bytes relative to FLogHead and wraps at the ring size, so an entry may
    // straddle the end of the ring.
    auto byteAt = [&](size_t offset) -> uint8_t& { return FLog[(FLogHead + offset) % size]; };
    auto readU32 = [&](size_t offset) {
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | byteAt(offset + size_t(i));
        return v;
    };
    // Drop the oldest entries until the new one fits.
    while (size - FLogUsed < entry) {
        // The oldest entry sits at the head, and its length field at offset 12 gives its total
        // size; a 10-byte payload, for example, frees 26 bytes. Whole entries are removed until
        // the new one fits.
        size_t oldest = LogHeaderSize + readU32(12);
        FLogHead = (FLogHead + oldest) % size;
        FLogUsed -= oldest;
    }
    size_t at = FLogUsed;
    auto put = [&](uint8_t b) { byteAt(at++) = b; };
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            put(uint8_t(v >> (8 * i)));
    };
    put(aType);
    put(aSubType);
    put(0);
    put(0);
    // put32 stores the low byte first, which matches readU32 above and u32 in DumpLogTo.
    put32(SioTimeGetTime() - FLogStart);
    put32(aData);
    put32(aLen);
    for (uint32_t i = 0; i < aLen; ++i)
        put(static_cast<const uint8_t*>(aBuffer)[i]);
    FLogUsed += entry;
}

// An entry too long for the ring is dropped inside AddDispatchEntry, yet the result is still 0.
int32_t TSioBaseDispatcher::AddStringToLog(const std::string& aText)
{
    if (!FLoggingOn)
        return ecLoggingNotEnabled;
    AddDispatchEntry(dtUser, 0, 0, aText.data(), uint32_t(aText.size()));
    return 0;
}

int32_t TSioBaseDispatcher::DumpLogTo(const std::string& aFileName, bool aAppend, bool aInHex, bool aAllHex)
{
    std::vector<uint8_t> entries;
    {
        std::lock_guard trace(FTraceLock);
        FLoggingOn = false;
        // The used bytes are copied in order from the head, so in `entries` the entries start at
        // offset 0 and lie one after another.
        for (size_t i = 0; i < FLogUsed; ++i)
            entries.push_back(FLog[(FLogHead + i) % FLog.size()]);
    }
    // Logging is stopped and the buffer freed before formatting, whatever the write later returns.
    AbortDispatchLogging();
    if (entries.empty())
        return 0;

    std::string text;
    char line[256];
    utsname system{};
    ::uname(&system);
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    std::strftime(line, sizeof line, "%d/%m/%y, %H:%M:%S", &local);
    text += std::string(SioLibraryVersion) + "\n";
    text += std::string("Compiler : ") + "GCC " + __VERSION__ + "\n";
    text += std::string("Operating System : ") + system.sysname + " " + system.release + "\n";
    text += "Device: " + ComName + "\n";
    text += std::string("Date/time: ") + line + "\n\n";
    text += ErrorMsg(sdispHeader) + "\n" + ErrorMsg(sdispHeaderLine) + "\n";

    auto u32 = [&](size_t at) {
        return uint32_t(entries[at]) | uint32_t(entries[at + 1]) << 8 | uint32_t(entries[at + 2]) << 16 |
               uint32_t(entries[at + 3]) << 24;
    };
    // Parsing stops once fewer than a header's 16 bytes remain.
    for (size_t at = 0; at + LogHeaderSize <= entries.size();) {
        uint8_t type = entries[at];
        uint8_t sub = entries[at + 1];
        uint32_t time = u32(at + 4);
        uint32_t data = u32(at + 8);
        uint32_t length = u32(at + 12);
        const uint8_t* bytes = entries.data() + at + LogHeaderSize;
        at += LogHeaderSize + length;
        char stamp[24];
        // The time is printed with at least seven digits and a point before the last three: 1234
        // becomes 0001.234, and 98765432 becomes 98765.432.
        std::snprintf(stamp, sizeof stamp, "%07u", time);
        std::string seconds(stamp);
        seconds.insert(seconds.size() - 3, ".");
        // When no field overflows, the fixed columns take 8+2+8+2+12+2+8+2 = 44 characters, which
        // is why payload bytes wrap back to column 44.
        std::snprintf(line, sizeof line, "%8s  %-8s  %-12s  %08x  ", seconds.c_str(),
                      ErrorMsg(sdtBase + type).c_str(), sub ? ErrorMsg(sdstBase + sub).c_str() : "", data);
        text += line;
        size_t column = 44;
        // A trigger allocation or disposal entry with subtype 15 and a one-byte payload shows that
        // byte as a status type name instead of as raw bytes.
        if ((type == dtTriggerAlloc || type == dtTriggerDispose) && sub == 15 && length == 1) {
            text += StatusTypeNames[std::min<uint8_t>(bytes[0], 5)];
        } else {
            for (uint32_t i = 0; i < length; ++i)
                AppendWrapped(text, column, ByteItem(bytes[i], aInHex, aAllHex), 44);
        }
        text += "\n";
    }
    return WriteText(aFileName, aAppend, text);
}

int32_t TSioBaseDispatcher::DumpDispatchLog(const std::string& aFileName, bool aInHex, bool aAllHex)
{
    return DumpLogTo(aFileName, false, aInHex, aAllHex);
}

int32_t TSioBaseDispatcher::AppendDispatchLog(const std::string& aFileName, bool aInHex, bool aAllHex)
{
    return DumpLogTo(aFileName, true, aInHex, aAllHex);
}
