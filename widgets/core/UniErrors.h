#pragma once
// The Unicode layer's exception classes and its own message texts. The
// messages are resource strings of the program (identifiers 65520 to 65533,
// so a language pack can replace them) or fixed texts.
#include "platform/rtl/Exceptions.h"
#include "widgets/core/ResourceStrings.h"

VARNIMO_EXCEPTION(EUniUserError, Exception)
VARNIMO_EXCEPTION(EUniGeneralError, Exception)
VARNIMO_EXCEPTION(EUniInternalError, Exception)
VARNIMO_EXCEPTION(EFormatSpecError, EUniGeneralError)

// Resource strings, in the order of their identifiers.
extern const TResStringRec SWideStringReadOddPos;       // "Cannot read WideString from odd byte position"
extern const TResStringRec SWideStringWriteOddPos;      // "Cannot write WideString to odd byte position"
extern const TResStringRec SWideStringOddSize;          // "Odd size not valid for WideString"
extern const TResStringRec SWideStringNegativeSize;     // "Negative stream size invalid"
extern const TResStringRec SWideStringNegativeCapacity; // "Negative stream capacity invalid"
extern const TResStringRec SWideStringOddPos;           // "Odd byte position not valid for WideString"
extern const TResStringRec SWideStringPositionInvalid;  // "String position invalid"
extern const TResStringRec SWideStringCapacityLessSize; // "Capacity cannot be less than size"
extern const TResStringRec SUniRequiresVista;           // "%s requires Windows Vista or later"
extern const TResStringRec SUniBufferOverflow;          // "Buffer overflow"
extern const TResStringRec SUniInvalidUTF7;             // "Invalid UTF7"
extern const TResStringRec SUniInvalidFormatSpecifier;  // "Invalid Format Specifier: %s"
extern const TResStringRec SUniArgumentTypeMismatch; // "Argument types for index %d do not match. (%s <> %s)"
extern const TResStringRec SUniSpecifierCountMismatch; // "Number of format specifiers do not match."

inline constexpr const char* SUniReaderCannotWrite = "Internal Error: class can not write.";
inline constexpr const char* SUniHelperCreate =
    "UNI Internal Error: TWideComponentHelper.Create should never be encountered.";
inline constexpr const char* SUniHelperIndexFailed =
    "UNI Internal Error: FindWideComponentHelperIndex failed.";
inline constexpr const char* SUniUnexpectedFormatType = "Internal Error: Unexpected format type (%s)";
inline constexpr const char* SUniUnspecifiedError = "Unspecified error (%d) from %s.";

// The text of a resource string in the ANSI code page, for an exception.
AnsiString LoadResString(PResStringRec ResString);

// Raises E with the text of a resource string.
template <class E> [[noreturn]] void RaiseUni(PResStringRec ResString)
{
    throw E(LoadResString(ResString));
}
