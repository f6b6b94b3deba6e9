#pragma once
// The barcode library's result codes: 0 is success, everything else a
// 32-bit failure code with the top bit set, as Windows result codes are.
#include "platform/rtl/Types.h"

#include <cstdint>

using BarcodeResult = uint32_t;

inline constexpr BarcodeResult BARCODE_OK = 0;
// No type chosen, or a type code the library does not know.
inline constexpr BarcodeResult BARCODE_E_NOT_IMPLEMENTED = 0x80004001;
// The type refuses the options or the text's structure (escapes, GS1 element strings).
inline constexpr BarcodeResult BARCODE_E_SYNTAX = 0x80070057;
// A character the type cannot encode, or a check digit that does not match.
inline constexpr BarcodeResult BARCODE_E_WRONG_CHARACTER = 0x8007000D;
// A type of fixed lengths got a text of another length.
inline constexpr BarcodeResult BARCODE_E_WRONG_LENGTH = 0x80090004;
// More text than the type can hold.
inline constexpr BarcodeResult BARCODE_E_TOO_LONG = 0x8007007A;
// The symbol is larger than the rectangle it must fit in.
inline constexpr BarcodeResult BARCODE_E_DOES_NOT_FIT = 0x80040140;
// The text is empty.
inline constexpr BarcodeResult BARCODE_E_NO_INPUT = 0x800710D2;
// Anything else (the encoder failed inside).
inline constexpr BarcodeResult BARCODE_E_FAILED = 0x80004005;

// The English text of a result code; "Unknown barcode error" for a code
// that is none of the above.
AnsiString BarcodeErrorText(BarcodeResult code);
