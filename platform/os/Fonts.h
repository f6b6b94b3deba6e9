#pragma once
// The installed fonts, found through fontconfig. InstalledFonts() stands in
// for the Windows installed-fonts registry key: one entry per scalable font
// face, named the way that key names them ("DejaVu Sans Bold (TrueType)").
// Names and paths are UTF-8.
#include <string>
#include <vector>

struct InstalledFont {
    std::string ValueName; // full face name and " (TrueType)" or " (OpenType)"
    std::string Family;
    std::string File; // absolute path of the font file
};

// Sorted by value name; TrueType and OpenType faces only.
std::vector<InstalledFont> InstalledFonts();
// The family names of the installed scalable fonts, sorted, each once.
std::vector<std::string> InstalledFontFamilies();
// The file of the family's face with the given weight and slant; empty when
// no installed family has that name (compared without case; no substitutes).
std::string FontFileForFamily(const std::string& family, bool bold = false, bool italic = false);
// The installed family that fontconfig draws for `family` (itself when it is
// installed, else the substitute the configuration names, such as a
// metric-compatible face, else the default face); empty only when no font
// is installed at all.
std::string MatchingFontFamily(const std::string& family);
