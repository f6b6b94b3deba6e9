#pragma once
// Small routines and shared declarations of the serial library: flags,
// pointers, numbers, path and file names, enumerations and constants.
#include <cstdint>
#include <string>

// Flags.
inline bool FlagIsSet(uint32_t Flags, uint32_t Mask)
{
    return (Flags & Mask) != 0;
}
inline bool ByteFlagIsSet(uint8_t Flags, uint8_t Mask)
{
    return (Flags & Mask) != 0;
}
inline void SetFlag(uint32_t& Flags, uint32_t Mask)
{
    Flags |= Mask;
}
inline void ClearFlag(uint32_t& Flags, uint32_t Mask)
{
    Flags &= ~Mask;
}
inline void SetByteFlag(uint8_t& Flags, uint8_t Mask)
{
    Flags = uint8_t(Flags | Mask);
}
inline void ClearByteFlag(uint8_t& Flags, uint8_t Mask)
{
    Flags = uint8_t(Flags & ~Mask);
}
inline uint16_t MinWord(uint16_t A, uint16_t B)
{
    return A < B ? A : B;
}

// Pointers.
inline void* AddWordToPtr(void* P, uint16_t W)
{
    return static_cast<uint8_t*>(P) + W;
}
inline void* GetPtr(void* P, int32_t Offset)
{
    return static_cast<uint8_t*>(P) + Offset;
}
// Inverts every bit of Len bytes in place.
void NotBuffer(void* Buf, uint32_t Len);

// Numbers.
std::string Long2StrZ(int32_t L);
// True when the whole of S is an integer as the runtime reads one; I is then
// its value.
bool Str2LongZ(const std::string& S, int32_t& I);
// At most Count characters of S from the 0-based Pos.
std::string StrStCopy(const std::string& S, uint32_t Pos, uint32_t Count);

// Path and file names. The delimiters are ':', '\' and '/' (so that both the
// program's own "\" paths and Linux paths split where they should); text after
// a NUL character is ignored.
std::string JustPathnameZ(const std::string& PathName);
std::string JustFilenameZ(const std::string& PathName);
// The extension without its dot, at most three characters; empty when none.
std::string JustExtensionZ(const std::string& Name);
std::string AddBackSlashZ(const std::string& DirName);
bool ExistFileZ(const std::string& FName);
std::string ForceExtensionZ(const std::string& Name, const std::string& Ext);
std::string DefaultExtensionZ(const std::string& Name, const std::string& Ext);
// The file name without folder and without everything from its first '.'.
std::string JustName(const std::string& PathName);
// As AddBackSlashZ; a name that ends in '"' gets the backslash inside the quote.
std::string AddBackSlash(const std::string& DirName);

// The platform family questions of the library; this platform answers as the
// NT family.
bool IsWinNT();
bool IsWin2000();

// Shared enumerations.
enum TTriggerType { ttNone, ttAvail, ttTimer, ttData, ttStatus };
enum TDispatchType {
    dtNone,
    dtDispatch,
    dtTrigger,
    dtError,
    dtThread,
    dtTriggerAlloc,
    dtTriggerDispose,
    dtTriggerHandlerAlloc,
    dtTriggerHandlerDispose,
    dtTriggerDataChange,
    dtTelnet,
    dtFax,
    dtXModem,
    dtYModem,
    dtZModem,
    dtKermit,
    dtAscii,
    dtBPlus,
    dtPacket,
    dtUser,
    dtScript
};
enum ClassType { ctUnknown, ctDetect, ctClass1, ctClass2, ctClass2_0 };
enum TFaxServerLogCode {
    fslNone,
    fslPollingEnabled,
    fslPollingDisabled,
    fslMonitoringEnabled,
    fslMonitoringDisabled
};
enum FaxStateType { faxReady, faxWaiting, faxCritical, faxFinished };

// Shared constants.
constexpr int DefConnectAttempts = 1;
constexpr int DefMaxRetries = 2;
constexpr int DefStatusTimeout = 1;
constexpr const char* DefNormalInit = "ATE0Q0V1X4S0=0S2=43";
constexpr const char* DefBlindInit = "ATE0Q0V1X3S0=0S2=43";
constexpr const char* DefNoDetectBusyInit = "ATE0Q0V1X2S0=0S2=43";
constexpr const char* DefX1Init = "ATE0Q0V1X1S0=0S2=43";
constexpr const char* DefTapiInit = "ATE0Q0V1S0=0S2=43";
constexpr int DefStatusBytes = 10000;
constexpr int MaxBadPercent = 10;
constexpr int FlushWait = 500;
constexpr int FrameWait = 20;
constexpr int DefFaxOptions = 0;
constexpr char atEOFMarker = 26;
constexpr const char DefREZSig[] = "REZ10\x1A";
constexpr const char* ProtocolString[] = {"None",    "Xmodem", "XmodemCRC", "Xmodem1K", "Xmodem1KG", "Ymodem",
                                          "YmodemG", "Zmodem", "Kermit",    "Ascii",    "B+"};
