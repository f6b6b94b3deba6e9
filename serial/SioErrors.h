#pragma once
// The serial library's error codes (0 for success, negative for failure), the
// table of texts that belongs to them and to the positive numbers that name
// states and log captions, and the look-ups of those texts.
#include <cstdint>
#include <string>

// Success.
constexpr int32_t ecOK = 0;
// File and device errors.
constexpr int32_t ecFileNotFound = -2;
constexpr int32_t ecPathNotFound = -3;
constexpr int32_t ecTooManyFiles = -4;
constexpr int32_t ecAccessDenied = -5;
constexpr int32_t ecInvalidHandle = -6;
constexpr int32_t ecOutOfMemory = -8;
constexpr int32_t ecInvalidDrive = -15;
constexpr int32_t ecNoMoreFiles = -18;
constexpr int32_t ecDiskRead = -100;
constexpr int32_t ecDiskFull = -101;
constexpr int32_t ecNotAssigned = -102;
constexpr int32_t ecNotOpen = -103;
constexpr int32_t ecNotOpenInput = -104;
constexpr int32_t ecNotOpenOutput = -105;
constexpr int32_t ecWriteProtected = -150;
constexpr int32_t ecUnknownUnit = -151;
constexpr int32_t ecDriveNotReady = -152;
constexpr int32_t ecUnknownCommand = -153;
constexpr int32_t ecCrcError = -154;
constexpr int32_t ecBadStructLen = -155;
constexpr int32_t ecSeekError = -156;
constexpr int32_t ecUnknownMedia = -157;
constexpr int32_t ecSectorNotFound = -158;
constexpr int32_t ecOutOfPaper = -159;
constexpr int32_t ecDeviceWrite = -160;
constexpr int32_t ecDeviceRead = -161;
constexpr int32_t ecHardwareFailure = -162;
// General component errors.
constexpr int32_t ecBadHandle = -1001;
constexpr int32_t ecBadArgument = -1002;
constexpr int32_t ecGotQuitMsg = -1003;
constexpr int32_t ecBufferTooBig = -1004;
constexpr int32_t ecPortNotAssigned = -1005;
constexpr int32_t ecInternal = -1006;
constexpr int32_t ecModemNotAssigned = -1007;
constexpr int32_t ecPhonebookNotAssigned = -1008;
constexpr int32_t ecCannotUseWithWinSock = -1009;
// Opening the port.
constexpr int32_t ecBadId = -2001;
constexpr int32_t ecBaudRate = -2002;
constexpr int32_t ecByteSize = -2003;
constexpr int32_t ecDefault = -2004;
constexpr int32_t ecHardware = -2005;
constexpr int32_t ecMemory = -2006;
constexpr int32_t ecCommNotOpen = -2007;
constexpr int32_t ecAlreadyOpen = -2008;
constexpr int32_t ecNoHandles = -2009;
constexpr int32_t ecNoTimers = -2010;
constexpr int32_t ecNoPortSelected = -2011;
constexpr int32_t ecNotOpenedByTapi = -2012;
// Device layer and buffers.
constexpr int32_t ecNullApi = -3001;
constexpr int32_t ecNotSupported = -3002;
constexpr int32_t ecRegisterHandlerFailed = -3003;
constexpr int32_t ecPutBlockFail = -3004;
constexpr int32_t ecGetBlockFail = -3005;
constexpr int32_t ecOutputBufferTooSmall = -3006;
constexpr int32_t ecBufferIsEmpty = -3007;
constexpr int32_t ecTracingNotEnabled = -3008;
constexpr int32_t ecLoggingNotEnabled = -3009;
constexpr int32_t ecBaseAddressNotSet = -3010;
// Triggers.
constexpr int32_t ecNoMoreTriggers = -5001;
constexpr int32_t ecTriggerTooLong = -5002;
constexpr int32_t ecBadTriggerHandle = -5003;
// Socket wrapper.
constexpr int32_t ecWinsockNotLoaded = 9002;
constexpr int32_t ecWinsockWrongVersion = 9003;
constexpr int32_t ecWinsockNotInitialized = 9004;

// Dispatch-log captions: type names are this + the dispatch type, subtype
// names the subtype base + the subtype.
constexpr int32_t sdtBase = 15001;
constexpr int32_t sdstBase = 15100;
constexpr int32_t sdispHeader = 15501;
constexpr int32_t sdispHeaderLine = 15502;
constexpr int32_t sdispmdmtagBase = 15601;

// The table text of the number whose absolute value is |Number|; empty when
// the table has none. Cut at 255 characters.
std::string MessageNumberToString(int32_t Number);
// MessageNumberToString, else the system's text for |Index| with control
// characters made blanks and runs of blanks made one.
std::string KivoLoadStr(int32_t Index);
std::string ErrorMsg(int32_t Code);
// The number of records of the table (for its order test).
int MessageTableSize();
// The number of the record at `index` (ascending absolute values).
int32_t MessageTableNumber(int index);
