#include "link/Favourites.h"

#include "platform/os/LastError.h"
#include "platform/os/ProfileStrings.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <vector>
#include <strings.h>

TFavouriteList FavouriteList;

namespace {

const char* const Keys[] = {"Name", "Printer", "Address", "Settings", "Timeout"};

AnsiString SlotName(int slot)
{
    return "Slot" + std::to_string(slot);
}

// The section names of the file.
std::vector<std::string> SectionNames(const char* fileName)
{
    std::vector<char> names(65536);
    DWORD length = GetPrivateProfileSectionNamesA(names.data(), DWORD(names.size()), fileName);
    std::vector<std::string> result;
    for (const char* name = names.data(); name < names.data() + length && *name; name += std::strlen(name) + 1)
        result.emplace_back(name);
    return result;
}

// The highest n of the "Slotn" sections (0 when none).
int HighestSlot(const std::vector<std::string>& sections)
{
    int highest = 0;
    for (const std::string& section : sections) {
        const char* name = section.c_str();
        if (strncasecmp(name, "Slot", 4) != 0 || !name[4])
            continue;
        const char* digits = name + 4;
        if (std::all_of(digits, digits + std::strlen(digits),
                        [](char c) { return std::isdigit((unsigned char)c); }) &&
            std::strlen(digits) < 9)
            highest = std::max(highest, std::atoi(digits));
    }
    return highest;
}

int HighestSlot(const char* fileName)
{
    return HighestSlot(SectionNames(fileName));
}

// The slots whose section is in the file, by their names in lower case; none
// when a name is not plain ASCII (its case folding could still match).
std::optional<std::set<std::string>> PresentSlots(const std::vector<std::string>& sections)
{
    std::set<std::string> present;
    for (std::string name : sections) {
        if (!std::all_of(name.begin(), name.end(), [](char c) { return (c & 0x80) == 0; }))
            return std::nullopt;
        std::transform(name.begin(), name.end(), name.begin(), [](char c) { return std::tolower(c); });
        present.insert(std::move(name));
    }
    return present;
}

AnsiString ReadValue(const AnsiString& section, const char* key, const char* fileName)
{
    char buffer[TFavouriteList::ValueBuffer];
    DWORD length = GetPrivateProfileStringA(section.c_str(), key, "", buffer, sizeof buffer, fileName);
    return AnsiString(buffer, length);
}

} // namespace

void TFavouriteList::LoadFavourites()
{
    Items.clear();
    const char* file = FileName.c_str();
    // The file is read for its sections once: a slot without one has no name
    // and is passed over without asking the file for it.
    const std::vector<std::string> sections = SectionNames(file);
    const std::optional<std::set<std::string>> present = PresentSlots(sections);
    int slotCount = std::max(FileSlots, HighestSlot(sections));
    for (int slot = 1; slot <= slotCount; ++slot) {
        AnsiString section = SlotName(slot);
        if (present && !present->count("slot" + std::to_string(slot)))
            continue;
        TFavourite favourite;
        favourite.Name = ReadValue(section, "Name", file);
        if (favourite.Name.empty())
            continue;
        favourite.Printer = ReadValue(section, "Printer", file);
        favourite.Address = ReadValue(section, "Address", file);
        favourite.Settings = ReadValue(section, "Settings", file);
        favourite.Timeout = ReadValue(section, "Timeout", file);
        Items.push_back(favourite);
    }
}

bool TFavouriteList::SaveFavourites() const
{
    const char* file = FileName.c_str();
    int stale = HighestSlot(file);
    int slotCount = std::max<int>(FileSlots, int(Items.size()));
    bool written = true;
    for (int slot = 1; slot <= slotCount; ++slot) {
        TFavourite empty;
        const TFavourite& favourite = slot <= int(Items.size()) ? Items[size_t(slot - 1)] : empty;
        const AnsiString* values[] = {&favourite.Name, &favourite.Printer, &favourite.Address,
                                      &favourite.Settings, &favourite.Timeout};
        AnsiString section = SlotName(slot);
        for (int k = 0; k < 5; ++k)
            written =
                WritePrivateProfileStringA(section.c_str(), Keys[k], values[k]->c_str(), file) && written;
    }
    for (int slot = slotCount + 1; slot <= stale; ++slot)
        WritePrivateProfileStringA(SlotName(slot).c_str(), nullptr, nullptr, file);
    return written;
}

bool TFavouriteList::NameExists(const AnsiString& name, int item) const
{
    for (size_t i = 0; i < Items.size(); ++i)
        if (int(i) != item && Items[i].Name == name)
            return true;
    return false;
}

int TFavouriteList::SetFavourite(int item, const AnsiString& name, const AnsiString& printer,
                                 const AnsiString& address, const AnsiString& settings,
                                 const AnsiString& timeout)
{
    TFavourite favourite{name, printer, address, settings, timeout};
    if (item >= 0 && item < int(Items.size())) {
        Items[size_t(item)] = favourite;
        return item;
    }
    Items.push_back(favourite);
    return int(Items.size()) - 1;
}

int TFavouriteList::StoreFavourite(int item, const TCommunicationsControls& controls)
{
    AnsiString name = controls.NewName();
    AnsiString suffix;
    for (int n = 1; NameExists(name + suffix, item); ++n)
        suffix = " Copy" + std::to_string(n);
    AnsiString address, settings, timeout;
    if (controls.CommunicateUsing() == 1) {
        address = controls.NetworkIPAddress();
        settings = controls.SocketPort();
        timeout = controls.NetworkTimeoutText();
    } else {
        address = "COM" + controls.ComPortText();
        settings = controls.BaudRateText() + "," + controls.ParityText() + "," + controls.DataText() + "," +
                   controls.StopText();
        timeout = controls.SerialTimeoutText();
    }
    return SetFavourite(item, name + suffix, controls.PrinterType(), address, settings, timeout);
}

bool TFavouriteList::FindFavourite(const AnsiString& name, AnsiString& printer, AnsiString& timeout,
                                   AnsiString& settings, AnsiString& address) const
{
    if (name.empty())
        return false;
    bool found = false;
    for (const TFavourite& favourite : Items) {
        if (favourite.Name != name)
            continue;
        printer = favourite.Printer;
        address = favourite.Address;
        settings = favourite.Settings;
        timeout = favourite.Timeout;
        found = true;
    }
    return found;
}

bool FindFavourite(const AnsiString& name, AnsiString& printer, AnsiString& timeout, AnsiString& settings,
                   AnsiString& address)
{
    return FavouriteList.FindFavourite(name, printer, timeout, settings, address);
}
