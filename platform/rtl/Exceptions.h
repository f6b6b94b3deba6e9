#pragma once
// The runtime's exception classes. The program's own code reports failures by
// results; the runtime and the libraries under it raise these.
#include "platform/rtl/Types.h"

#include <exception>

class Exception : public std::exception, public TObject {
public:
    explicit Exception(const AnsiString& message, int helpContext = 0)
        : Message(message), HelpContext(helpContext)
    {
    }
    const char* what() const noexcept override { return Message.c_str(); }
    // The name of the most derived class, as messages and logs show it.
    virtual const char* ClassName() const { return "Exception"; }

    AnsiString Message;
    int HelpContext = 0;
    // The message quotes what came from outside as ShownText shows it
    // already: its secrets masked to the end of the quote, not of the line,
    // which a second masking would take the rest of the message for.
    bool MessageShown = false;
};

#define VARNIMO_EXCEPTION(Name, Base)                                                                        \
    class Name : public Base {                                                                               \
    public:                                                                                                  \
        using Base::Base;                                                                                    \
        const char* ClassName() const override { return #Name; }                                             \
    };

// Silent exception: unwinds without a message box.
VARNIMO_EXCEPTION(EAbort, Exception)
VARNIMO_EXCEPTION(EConvertError, Exception)
VARNIMO_EXCEPTION(EOutOfMemory, Exception)
VARNIMO_EXCEPTION(EInvalidPointer, Exception)
VARNIMO_EXCEPTION(EInvalidCast, Exception)
VARNIMO_EXCEPTION(EAssertionFailed, Exception)
// A call of an operation that a base class leaves to its descendants.
VARNIMO_EXCEPTION(EAbstractError, Exception)
VARNIMO_EXCEPTION(EAccessViolation, Exception)
VARNIMO_EXCEPTION(EVariantError, Exception)
VARNIMO_EXCEPTION(EIntError, Exception)
VARNIMO_EXCEPTION(EDivByZero, EIntError)
VARNIMO_EXCEPTION(ERangeError, EIntError)
VARNIMO_EXCEPTION(EIntOverflow, EIntError)
VARNIMO_EXCEPTION(EMathError, Exception)
VARNIMO_EXCEPTION(EInvalidOp, EMathError)
VARNIMO_EXCEPTION(EZeroDivide, EMathError)
VARNIMO_EXCEPTION(EOverflow, EMathError)
VARNIMO_EXCEPTION(EUnderflow, EMathError)
VARNIMO_EXCEPTION(EListError, Exception)
VARNIMO_EXCEPTION(EStringListError, Exception)
VARNIMO_EXCEPTION(EComponentError, Exception)
VARNIMO_EXCEPTION(EInvalidOperation, Exception)
VARNIMO_EXCEPTION(EParserError, Exception)
VARNIMO_EXCEPTION(EThread, Exception)
VARNIMO_EXCEPTION(EOutOfResources, Exception)
VARNIMO_EXCEPTION(EInvalidGraphic, Exception)
VARNIMO_EXCEPTION(EInvalidGraphicOperation, Exception)
VARNIMO_EXCEPTION(EPrinter, Exception)
VARNIMO_EXCEPTION(EMenuError, Exception)
// Streams and the filer.
VARNIMO_EXCEPTION(EStreamError, Exception)
VARNIMO_EXCEPTION(EFCreateError, EStreamError)
VARNIMO_EXCEPTION(EFOpenError, EStreamError)
VARNIMO_EXCEPTION(EFilerError, EStreamError)
VARNIMO_EXCEPTION(EReadError, EFilerError)
VARNIMO_EXCEPTION(EWriteError, EFilerError)
VARNIMO_EXCEPTION(EClassNotFound, EFilerError)
VARNIMO_EXCEPTION(EMethodNotFound, EFilerError)
VARNIMO_EXCEPTION(EInvalidImage, EFilerError)
VARNIMO_EXCEPTION(EResNotFound, Exception)

// A failed operating-system call, with its error number.
class EOSError : public Exception {
public:
    EOSError(const AnsiString& message, DWORD errorCode) : Exception(message), ErrorCode(errorCode) {}
    const char* ClassName() const override { return "EOSError"; }
    DWORD ErrorCode = 0;
};

// A failed file operation of the runtime's file routines.
class EInOutError : public Exception {
public:
    EInOutError(const AnsiString& message, int errorCode) : Exception(message), ErrorCode(errorCode) {}
    const char* ClassName() const override { return "EInOutError"; }
    int ErrorCode = 0;
};

// Raises EAbort "Operation aborted", which unwinds without a message.
[[noreturn]] void Abort();

// The system's text for a Win32 error number ("Access is denied." for 5);
// empty for a number it does not know.
AnsiString SysErrorMessage(DWORD ErrorCode);
// Raises EOSError "System Error.  Code: <n>.\r\n<text>" for the last error
// (GetLastError) or the given one; "A call to an OS function failed" for 0.
[[noreturn]] void RaiseLastOSError();
[[noreturn]] void RaiseLastOSError(DWORD LastError);
// Returns RetVal; raises the last error when it is false.
BOOL Win32Check(BOOL RetVal);

// Raises EAssertionFailed "<Message> (<file>, line <n>)" when Condition is
// false; the message is "Assertion failed" when none is given. File and Line
// are the caller's (the builtins take the place of std::source_location,
// which not every compiler here has).
void Assert(bool Condition, const AnsiString& Message = AnsiString(), const char* File = __builtin_FILE(),
            int Line = __builtin_LINE());

// Raises the conversion error of a text that is no value of its kind
// (`format` as "'%s' is not a valid integer value"). The text is quoted as
// ShownText shows it: a huge value or one holding a secret neither freezes
// the box that shows the error nor shows in it.
[[noreturn]] void RaiseConvertError(const char* format, const AnsiString& text);
