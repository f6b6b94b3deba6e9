#include "admin/FontFiles.h"

#include "platform/os/Folders.h"
#include "platform/os/Fonts.h"
#include "platform/rtl/AnsiStrings.h"
#include "platform/rtl/Conversions.h"

#include <algorithm>
#include <array>
#include <filesystem>

namespace {

// Freely licensed fonts (SIL Open Font License, Bitstream Vera licence) in
// place of the system fonts the slots were first given. Each has a family
// name of its own: a printer keeps one font of a name, so a second face of
// the same family would replace the first.
constexpr std::array<const char*, DefaultFontSlots> DefaultFonts = {
    "internal fonts\\LiberationSans-Regular.ttf", "internal fonts\\LiberationSerif-Regular.ttf",
    "internal fonts\\DejaVuSans.ttf", "internal fonts\\LiberationMono-Regular.ttf",
    "internal fonts\\DejaVuSerif.ttf"};

constexpr const char* DefaultFontFolder = "internal fonts";

// Installed faces are listed as "<face> (TrueType)" or "<face> (OpenType)".
constexpr const char* FaceNameEnd = " (";

} // namespace

AnsiString DefaultFontFile(int slot)
{
    return slot >= 0 && slot < DefaultFontSlots ? DefaultFonts[size_t(slot)] : "";
}

int InstallDefaultFontFiles(const std::string& source)
{
    return InstallDefaultFiles(source, NativePath(DefaultFontFolder));
}

int64_t FileSizeOrMissing(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return -1;
    const auto size = std::filesystem::file_size(path, error);
    return error ? -1 : int64_t(size);
}

bool FindFontFile(const AnsiString& fontName, AnsiString& fileName)
{
    if (fontName.empty())
        return false;
    for (const InstalledFont& font : InstalledFonts()) {
        const size_t end = font.ValueName.rfind(FaceNameEnd);
        if (end != std::string::npos &&
            AnsiCompareText(Utf8ToAnsi(font.ValueName.substr(0, end)), fontName) == 0) {
            fileName = Utf8ToAnsi(font.File);
            return true;
        }
    }
    return false;
}

bool BuildFontDownloadCommand(const AnsiString& fontName, const std::string& fontFile, AnsiString& command)
{
    const bool control =
        std::any_of(fontName.begin(), fontName.end(), [](char c) { return uint8_t(c) < 0x20 || c == 0x7F; });
    if (fontName.empty() || control || fontFile.empty())
        return false;
    command = "FONT_DOWNLOAD\r\n  NAME=" + fontName + "\r\n  DATA=" + fontFile;
    return true;
}
