/*
 * Lists the installed scalable faces and maps a family name to a font file through fontconfig.
 * ForEachScalableFace is the single walk over fontconfig's font list; InstalledFonts and
 * InstalledFontFamilies build on it. MatchFace is the single fontconfig query; FontFileForFamily
 * and MatchingFontFamily build on it and must destroy the pattern it returns.
 */
#include "platform/os/Fonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <set>
#include <strings.h>

namespace {

// Reads only the first value (index 0) of the object and copies it, so the result outlives the
// pattern; it is empty when the object is missing or not a string.
std::string StringOf(FcPattern* pattern, const char* object)
{
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || !value)
        return {};
    return reinterpret_cast<const char*>(value);
}

// Every scalable TrueType or OpenType face known to fontconfig.
template <class Visit> void ForEachScalableFace(Visit visit)
{
    // When fontconfig cannot be initialised, no face is visited and the callers return empty
    // lists.
    if (!FcInit())
        return;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcObjectSet* objects =
        FcObjectSetBuild(FC_FAMILY, FC_FULLNAME, FC_STYLE, FC_FILE, FC_FONTFORMAT, nullptr);
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    if (set) {
        for (int i = 0; i < set->nfont; ++i) {
            FcPattern* font = set->fonts[i];
            const std::string format = StringOf(font, FC_FONTFORMAT);
            // Only the formats "TrueType" and "CFF" pass; a scalable face in any other format is
            // never visited.
            if (format != "TrueType" && format != "CFF")
                continue;
            visit(font, format);
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
}

// fontconfig's best face for the family at the weight and slant, or null;
// the caller destroys it.
FcPattern* MatchFace(const std::string& family, bool bold, bool italic)
{
    if (family.empty() || !FcInit())
        return nullptr;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Configuration and default substitution fill in what the pattern lacks, so FcFontMatch has a
    // complete pattern to score against.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    return match;
}

} // namespace

std::vector<InstalledFont> InstalledFonts()
{
    std::vector<InstalledFont> fonts;
    ForEachScalableFace([&](FcPattern* font, const std::string& format) {
        InstalledFont entry;
        entry.Family = StringOf(font, FC_FAMILY);
        std::string full = StringOf(font, FC_FULLNAME);
        if (full.empty()) {
            const std::string style = StringOf(font, FC_STYLE);
            // Builds a name when the face has no full name: family "DejaVu Sans" with style "Bold"
            // gives "DejaVu Sans Bold", and with style "Regular" or no style just "DejaVu Sans".
            full = entry.Family + (style.empty() || style == "Regular" ? "" : " " + style);
        }
        entry.ValueName = full + (format == "CFF" ? " (OpenType)" : " (TrueType)");
        entry.File = StringOf(font, FC_FILE);
        if (!entry.Family.empty() && !entry.File.empty())
            fonts.push_back(entry);
    });
    // Sorting by File within equal value names makes std::unique keep the face with the smallest
    // path when two files give the same value name.
    std::sort(fonts.begin(), fonts.end(), [](const InstalledFont& a, const InstalledFont& b) {
        return a.ValueName != b.ValueName ? a.ValueName < b.ValueName : a.File < b.File;
    });
    fonts.erase(std::unique(fonts.begin(), fonts.end(),
                            [](const InstalledFont& a, const InstalledFont& b) {
                                return a.ValueName == b.ValueName;
                            }),
                fonts.end());
    return fonts;
}

std::vector<std::string> InstalledFontFamilies()
{
    std::set<std::string> families;
    ForEachScalableFace([&](FcPattern* font, const std::string&) {
        const std::string family = StringOf(font, FC_FAMILY);
        if (!family.empty())
            families.insert(family);
    });
    return {families.begin(), families.end()};
}

std::string FontFileForFamily(const std::string& family, bool bold, bool italic)
{
    FcPattern* match = MatchFace(family, bold, italic);
    std::string file;
    if (match) {
        // fontconfig always finds something; only the family asked for counts.
        for (int i = 0;; ++i) {
            FcChar8* name = nullptr;
            if (FcPatternGetString(match, FC_FAMILY, i, &name) != FcResultMatch)
                break;
            if (strcasecmp(reinterpret_cast<const char*>(name), family.c_str()) == 0) {
                file = StringOf(match, FC_FILE);
                break;
            }
        }
        FcPatternDestroy(match);
    }
    return file;
}

std::string MatchingFontFamily(const std::string& family)
{
    FcPattern* match = MatchFace(family, false, false);
    if (!match)
        return {};
    // Takes the first family name of the match, which fontconfig fills even when it substitutes
    // another family.
    std::string matched = StringOf(match, FC_FAMILY);
    FcPatternDestroy(match);
    return matched;
}
