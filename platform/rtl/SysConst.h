/*
 * Fixed message templates as compile-time C strings. Those with %s or %d are printf-style patterns
 * that a caller fills in before the text is shown or raised. The rest stand as given.
 */
#pragma once
// The runtime's own message texts, word for word, so that messages shown to
// the user and compared by callers match the class library's.

inline constexpr const char* SInvalidInteger = "'%s' is not a valid integer value";
inline constexpr const char* SInvalidFloat = "'%s' is not a valid floating point value";
inline constexpr const char* SInvalidCurrency = "'%s' is not a valid currency value";
inline constexpr const char* SInvalidDate = "'%s' is not a valid date";
inline constexpr const char* SInvalidTime = "'%s' is not a valid time";
inline constexpr const char* SInvalidDateTime = "'%s' is not a valid date and time";
inline constexpr const char* SInvalidFormat = "Format '%s' invalid or incompatible with argument";
inline constexpr const char* SArgumentMissing = "No argument for format '%s'";
inline constexpr const char* SDateEncodeError = "Invalid argument to date encode";
inline constexpr const char* STimeEncodeError = "Invalid argument to time encode";
inline constexpr const char* SCannotCreateDir = "Unable to create directory";
inline constexpr const char* SOperationAborted = "Operation aborted";
inline constexpr const char* SAbstractError = "Abstract Error";
inline constexpr const char* SAssertionFailed = "Assertion failed";
inline constexpr const char* SAssertError = "%s (%s, line %d)";
// The code goes in as a number, and the second text follows on its own line after the CR LF.
inline constexpr const char* SOSError = "System Error.  Code: %d.\r\n%s";
inline constexpr const char* SUnkOSError = "A call to an OS function failed";
