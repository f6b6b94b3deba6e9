/*
 * Reads knowledge items from the ini file one section after another until a section has no
 * description. It keeps the items whose description contains the filter and stops once limit items
 * are kept. Each kept item gets a picture path only when its image name resolves inside the
 * knowledge folder.
 */
#include "diagnostics/KnowledgeBase.h"

#include "diagnostics/ServiceReport.h"
#include "diagnostics/SettingsCheck.h"
#include "platform/os/Folders.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/FileRoutines.h"

#include <filesystem>

namespace {

constexpr int SectionDigits = 4;

// Whether the image name stays inside the knowledge folder once ".." and
// links are followed.
bool InsideFolder(const AnsiString& folder, const AnsiString& image)
{
    namespace fs = std::filesystem;
    std::error_code error;
    // weakly_canonical follows links and removes ".." in the part of the path that exists; any
    // error means no picture.
    const fs::path base = fs::weakly_canonical(NativePathFromAnsi(folder), error);
    if (error)
        return false;
    const fs::path picture = fs::weakly_canonical(NativePathFromAnsi(folder + image), error);
    if (error)
        return false;
    const fs::path relative = picture.lexically_relative(base);
    // An empty result means no relative path exists. A leading ".." means the picture lies outside
    // the folder, as "..\x.png" would.
    return !relative.empty() && *relative.begin() != "..";
}

} // namespace

AnsiString KnowledgeSection(int number)
{
    AnsiString digits = std::to_string(number);
    // Numbers longer than four digits are not cut: 12345 gives "Item12345".
    if (digits.size() < SectionDigits)
        digits.insert(0, SectionDigits - digits.size(), '0');
    return "Item" + digits;
}

bool KnowledgeBaseExists(const AnsiString& folder)
{
    return FileExists(folder + KnowledgeFile);
}

std::vector<TKnowledgeItem> FindKnowledge(const WideString& filter, const AnsiString& folder, size_t limit)
{
    std::vector<TKnowledgeItem> items;
    const AnsiString file = folder + KnowledgeFile;
    const WideString wanted = UpperAZ(filter);
    for (int n = 1;; ++n) {
        TKnowledgeItem item;
        item.Section = KnowledgeSection(n);
        item.Description = ReadIniValue(item.Section, "Description", file);
        if (item.Description.empty())
            break;
        if (!wanted.empty() && UpperAZ(AnsiToWide(item.Description)).find(wanted) == WideString::npos)
            continue;
        // The limit is checked only after the filter, so sections past the last kept item are
        // never read; a limit of 0 gives an empty list.
        if (items.size() >= limit)
            break;
        const AnsiString image = ReadIniValue(item.Section, "Image", file);
        if (InsideFolder(folder, image))
            item.PictureFile = folder + image;
        items.push_back(std::move(item));
    }
    return items;
}
