#pragma once
// The text of a barcode before it is encoded: escape sequences, check
// digits, add-ons and the checks each type makes of its characters and
// lengths.
#include "platform/barcode/BarcodeErrors.h"
#include "platform/barcode/BarcodeTypes.h"
#include "platform/os/CodePages.h"

#include <string_view>

// Replaces the backslash escapes of a text: \\ \a \b \t \n \v \f \r \e \0
// \E (EOT) \G (GS) \R (RS), \xHH (two hex digits) and \dNNN (three decimal
// digits up to 255). False, with out untouched, on any other or an
// unfinished escape. The text is in the code page given; a double-byte
// character is copied whole, whatever its second byte.
bool TranslateBarcodeEscapes(const AnsiString& text, AnsiString& out, UINT codePage = CP_ACP);

// The check digit of a string of digits by the given rule, or -1 when the
// string is empty, holds anything but digits or the rule is None.
int BarcodeCheckDigit(TCheckDigit rule, std::string_view digits);

// Whether the text suits the type: BARCODE_OK or the code of the first
// fault (no text, a wrong character, a wrong length, too long, a check
// digit that does not match).
BarcodeResult CheckBarcodeData(const TBarcodeTypeInfo& type, const AnsiString& text);

// The text with the check digit appended where the type's text may end in
// one and this one leaves it out; add-ons are then joined with "+".
// Texts that fail CheckBarcodeData come back unchanged.
AnsiString CompleteCheckDigit(const TBarcodeTypeInfo& type, const AnsiString& text);

// What the encoder is given for a checked text: add-ons after "+", hyphens
// of an ISBN dropped, the check digit dropped where the encoder appends its
// own and completed everywhere else, and Codabar's start and stop character
// "A" added when the text has none.
AnsiString EncoderInput(const TBarcodeTypeInfo& type, const AnsiString& text);
