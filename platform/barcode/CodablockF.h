#pragma once
// Codablock-F made and read here: rows of Code 128 symbols, each opened by a
// character that chooses its code set and a row indicator, the last closed
// by two check characters over the whole text. libzint can let a row carry
// other bytes than the text (an extended letter's FNC4 before a digit pair
// of code set C, or an FNC4 at a row's end and its letter in the next row),
// so its symbols are read back here and made anew where they go wrong.
#include "platform/rtl/Types.h"

#include <cstdint>
#include <vector>

// The most rows and the most data characters a row a symbol may have.
constexpr int CodablockFMaxRows = 44, CodablockFMaxColumns = 62;

// The rows of modules (start to stop, no quiet zones) of a symbol that
// carries exactly the bytes of the text, `columns` data characters a row
// (4 to 62), every row readable on its own: an FNC4 and the character it
// marks stay in one row, and no row ends latched. Empty when the text takes
// more than 44 rows.
std::vector<std::vector<uint8_t>> EncodeCodablockFBytes(const AnsiString& text, int columns);

// The bytes the rows carry when each is read on its own, as a Code 128
// scanner reads it, without their row indicators and the two check
// characters; false when a row is no whole Code 128 symbol or leaves an FNC4
// without its character, or when the check characters do not fit the bytes.
bool ReadCodablockFBytes(const std::vector<std::vector<uint8_t>>& rows, AnsiString& bytes);

// The data characters a row of a symbol of this many modules holds; 0 for
// no width a symbol has.
int CodablockFColumns(int modules);
