#pragma once
// Font files for a printer's font slots: where the computer keeps a font of a
// given name, how large a font file is, the default files shipped for the
// first slots, and the download command that carries a font to the printer.
#include "platform/rtl/Types.h"

#include <cstdint>
#include <string>

// Font files above this size may not work in a printer (the user is warned;
// the file is still sent).
inline constexpr int64_t FontSizeWarningBytes = 262144;

// The default font file of a slot, relative to the data folder
// ("internal fonts\LiberationSans-Regular.ttf"); empty for slots without one.
AnsiString DefaultFontFile(int slot);
// The slots that have a default font: 0 to DefaultFontSlots - 1.
inline constexpr int DefaultFontSlots = 5;
// Where the program carries the default font files.
inline constexpr const char* ShippedFontFolder = ":/internal-fonts/";

// Puts the default font files the program carries from `source` into the
// folder "internal fonts" of the data folder, leaving every file that is
// already there alone. The number of files put there, -1 when one could not
// be written.
int InstallDefaultFontFiles(const std::string& source = ShippedFontFolder);

// The size of a file in bytes, -1 when it does not exist (a real path).
int64_t FileSizeOrMissing(const std::string& path);

// The installed font file whose face is named `fontName` exactly (without
// regard to case): "Arial" finds the face "Arial", never "Arial Black".
// False for an empty name or none found.
bool FindFontFile(const AnsiString& fontName, AnsiString& fileName);

// "FONT_DOWNLOAD", CR LF, "  NAME=" and the name, CR LF, "  DATA=" and every
// byte of the font file. False (and nothing built) for an empty name or one
// holding control characters, which would put lines of its own into the
// printer's stream, or for an empty file.
bool BuildFontDownloadCommand(const AnsiString& fontName, const std::string& fontFile, AnsiString& command);
