#pragma once
// The family name a TrueType font file gives itself, read from its naming
// table. The file is outside input: every offset and length in it is checked
// against its size before anything is read.
#include "platform/rtl/Types.h"

#include <string>
#include <string_view>

// Longer family names are cut to this many characters.
inline constexpr size_t TrueTypeNameLimit = 50;

// The first family name record (name identifier 1) of the font, whatever its
// platform: UTF-16 (big-endian) for the Unicode and Windows platforms, bytes
// for the others (zero bytes left out), in the ANSI code page. Empty for a
// file that is not a TrueType font of version 1.0 (a font collection, an
// OpenType font with outlines other than TrueType), that has no naming table
// or no family name, or whose table points outside the file.
AnsiString TrueTypeFamilyName(std::string_view file);
// The same for a file on disk (a real path); empty when it cannot be read.
AnsiString TrueTypeFamilyNameOfFile(const std::string& path);
