/*
 * Turns failures in the runtime into exceptions with readable messages. SysErrorMessage looks up a
 * Win32 error number in three places: the settings-file size case, then the fixed English table,
 * then the socket texts. RaiseLastOSError builds an EOSError from that text and keeps the number.
 * Win32Check and Assert wrap a call's result or a condition, and Abort and RaiseConvertError raise
 * their own classes with set messages.
 */
#include "platform/rtl/Exceptions.h"

#include "platform/os/LastError.h"
#include "platform/os/ProfileStrings.h"
#include "platform/os/WinsockErrorTexts.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ShownText.h"
#include "platform/rtl/SysConst.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

namespace {

// The system's English texts for the error numbers the platform layer sets.
constexpr std::pair<DWORD, const char*> ErrorTexts[] = {
    {ERROR_SUCCESS, "The operation completed successfully."},
    {ERROR_INVALID_FUNCTION, "Incorrect function."},
    {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified."},
    {ERROR_PATH_NOT_FOUND, "The system cannot find the path specified."},
    {ERROR_TOO_MANY_OPEN_FILES, "The system cannot open the file."},
    {ERROR_ACCESS_DENIED, "Access is denied."},
    {ERROR_INVALID_HANDLE, "The handle is invalid."},
    {ERROR_NOT_ENOUGH_MEMORY, "Not enough storage is available to process this command."},
    {ERROR_INVALID_DATA, "The data is invalid."},
    {ERROR_OUTOFMEMORY, "Not enough storage is available to complete this operation."},
    {ERROR_NO_MORE_FILES, "There are no more files."},
    {ERROR_WRITE_PROTECT, "The media is write protected."},
    {ERROR_BAD_UNIT, "The system cannot find the device specified."},
    {ERROR_NOT_READY, "The device is not ready."},
    {ERROR_BAD_LENGTH, "The program issued a command but the command length is incorrect."},
    {ERROR_WRITE_FAULT, "The system cannot write to the specified device."},
    {ERROR_READ_FAULT, "The system cannot read from the specified device."},
    {ERROR_GEN_FAILURE, "A device attached to the system is not functioning."},
    {ERROR_SHARING_VIOLATION,
     "The process cannot access the file because it is being used by another process."},
    {ERROR_HANDLE_EOF, "Reached the end of the file."},
    {ERROR_NOT_SUPPORTED, "The request is not supported."},
    {ERROR_DEV_NOT_EXIST, "The specified network resource or device is no longer available."},
    {ERROR_FILE_EXISTS, "The file exists."},
    {ERROR_INVALID_PARAMETER, "The parameter is incorrect."},
    {ERROR_BROKEN_PIPE, "The pipe has been ended."},
    {ERROR_DISK_FULL, "There is not enough space on the disk."},
    {ERROR_SEM_TIMEOUT, "The semaphore timeout period has expired."},
    {ERROR_INSUFFICIENT_BUFFER, "The data area passed to a system call is too small."},
    {ERROR_INVALID_NAME, "The filename, directory name, or volume label syntax is incorrect."},
    {ERROR_DIR_NOT_EMPTY, "The directory is not empty."},
    {ERROR_BAD_PATHNAME, "The specified path is invalid."},
    {ERROR_BUSY, "The requested resource is in use."},
    {ERROR_ALREADY_EXISTS, "Cannot create a file when that file already exists."},
    {ERROR_FILENAME_EXCED_RANGE, "The filename or extension is too long."},
    {ERROR_MORE_DATA, "More data is available."},
    {ERROR_DIRECTORY, "The directory name is invalid."},
    {ERROR_OPERATION_ABORTED,
     "The I/O operation has been aborted because of either a thread exit or an application request."},
    {ERROR_IO_INCOMPLETE, "Overlapped I/O event is not in a signaled state."},
    {ERROR_IO_PENDING, "Overlapped I/O operation is in progress."},
    {ERROR_NOACCESS, "Invalid access to memory location."},
    {ERROR_INVALID_FLAGS, "Invalid flags."},
    {ERROR_NO_UNICODE_TRANSLATION,
     "No mapping for the Unicode character exists in the target multi-byte code page."},
    {ERROR_COUNTER_TIMEOUT, "A serial I/O operation completed because the timeout period expired."},
    {ERROR_TIMEOUT, "This operation returned because the timeout period expired."},
};

} // namespace

void Abort()
{
    throw EAbort(SOperationAborted);
}

// The lookup order is the size-limit case, then the table, then the socket texts. A number found
// nowhere gives an empty string, so callers must accept an empty text. The megabyte figure is the
// limit shifted right by 20 bits and rounded down: a limit of 3145728 bytes reads "3 MB".
AnsiString SysErrorMessage(DWORD ErrorCode)
{
    // Only the profile-string files set it here, for their size limit.
    if (ErrorCode == ERROR_FILE_TOO_LARGE)
        return "The file is too large: a settings file may have at most " +
               std::to_string(ProfileFileSizeLimit >> 20) + " MB.";
    // A linear search over the table. The first entry with an equal number wins.
    auto found = std::find_if(std::begin(ErrorTexts), std::end(ErrorTexts),
                              [&](const auto& entry) { return entry.first == ErrorCode; });
    if (found != std::end(ErrorTexts))
        return found->second;
    // The int cast happens only for values up to INT32_MAX, so a DWORD such as 0x80000000 never
    // reaches WinsockErrorText as a negative number. A null text becomes an empty string.
    const char* socketText = ErrorCode <= DWORD(INT32_MAX) ? WinsockErrorText(int(ErrorCode)) : nullptr;
    return socketText ? AnsiString(socketText) : AnsiString();
}

// Reads the thread's last error at once, before any other call can change it, and passes it on.
void RaiseLastOSError()
{
    RaiseLastOSError(GetLastError());
}

// 0 means no error was recorded, so there is no text to find: a fixed message with code 0 is
// raised instead. Otherwise the message is formatted from the number and its text, for example 5
// with "Access is denied.", and the number stays in ErrorCode for handlers.
void RaiseLastOSError(DWORD LastError)
{
    if (LastError == 0)
        throw EOSError(SUnkOSError, 0);
    throw EOSError(Format(SOSError, {LastError, SysErrorMessage(LastError)}), LastError);
}

// Any nonzero value passes through unchanged. Zero raises from the last error, so the wrapped call
// must be the last one to set it.
BOOL Win32Check(BOOL RetVal)
{
    if (!RetVal)
        RaiseLastOSError();
    return RetVal;
}

// A true condition returns at once. A false one formats the message (or the default text when it
// is empty), the file (an empty string when File is null) and the line.
void Assert(bool Condition, const AnsiString& Message, const char* File, int Line)
{
    if (Condition)
        return;
    throw EAssertionFailed(Format(SAssertError, {Message.empty() ? AnsiString(SAssertionFailed) : Message,
                                                 AnsiString(File ? File : ""), Line}));
}

// The text goes through ShownAnsiText before Format. MessageShown then tells later handlers that
// the quote is already masked, so showing the error does not mask it a second time.
void RaiseConvertError(const char* format, const AnsiString& text)
{
    EConvertError error(Format(format, {ShownAnsiText(text)}));
    error.MessageShown = true;
    throw error;
}
