/*
 * Keeps the user's favourite communication settings and moves them to and from a profile file of
 * "Slot<n>" sections. LoadFavourites reads the file once and takes named slots in numeric order.
 * SaveFavourites rewrites slots 1 to n in one batch and deletes the higher ones. StoreFavourite
 * turns the communications window's controls into an entry with a name no other entry has. Refusal
 * and NotKeptText explain a save that cannot be kept, reporting a read-only file only once per
 * list. Entries are addressed by index, and SetFavourite appends for an index outside the list.
 */
#include "link/Favourites.h"

#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "platform/os/CodePages.h"
#include "platform/os/FileReplace.h"
#include "platform/os/Folders.h"
#include "platform/os/IniDocument.h"
#include "platform/os/ProfileStrings.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/ShownText.h"

#include <QString>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

TFavouriteList FavouriteList;

namespace {

// The order matches the values array built in SaveFavourites.
const char16_t* const Keys[] = {u"Name", u"Printer", u"Address", u"Settings", u"Timeout"};

WideString SlotName(const std::string& number)
{
    return u"Slot" + AnsiToWide(number);
}

// The slot number of a section name ("Slot12" in any case gives "12"), as
// the profile calls match names: by simple case folding. Empty for any other
// name, and for numbers written with a leading zero, which asking for
// "Slot" + n never finds.
std::string SlotNumber(const WideString& section)
{
    const QString name = QString::fromStdU16String(section).toCaseFolded();
    // "Slot" alone, "Slot0" and "Slot01" give no number.
    if (name.size() < 5 || !name.startsWith(u"slot") || name[4] == u'0')
        return {};
    std::string digits;
    for (qsizetype i = 4; i < name.size(); ++i) {
        // Any non-digit after "slot" rejects the name: "SLOT12" folds to "slot12" and gives "12",
        // "Slot1a" gives nothing.
        if (name[i] < u'0' || name[i] > u'9')
            return {};
        digits += char(name[i].unicode());
    }
    return digits;
}

// Slot numbers in the order of their values, each once.
struct TSlotOrder {
    bool operator()(const std::string& a, const std::string& b) const
    {
        // Numbers have no leading zeros, so a shorter one is smaller and equal lengths compare as
        // text: "9" before "10", "10" before "12".
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    }
};
using TSlots = std::set<std::string, TSlotOrder>;

// The slots the file holds a section for.
TSlots SlotsIn(const TIniDocument* document)
{
    TSlots found;
    // A file that could not be read gives no slots.
    if (document)
        for (const WideString& section : document->SectionNames<char16_t>())
            if (std::string number = SlotNumber(section); !number.empty())
                found.insert(std::move(number));
    return found;
}

// A value as a 499-character buffer of the W call reads it.
WideString ReadValue(const TIniDocument& document, const WideString& section, const char16_t* key)
{
    WideString value = document.Read<char16_t>(section, key).value_or(WideString());
    // Longer values are cut to ValueBuffer - 1 characters, leaving the last place of such a buffer
    // for its terminator.
    if (value.size() >= size_t(TFavouriteList::ValueBuffer))
        value.resize(size_t(TFavouriteList::ValueBuffer) - 1);
    return value;
}

} // namespace

void TFavouriteList::LoadFavourites()
{
    Items.clear();
    // Just loaded, the list matches the file.
    NotSaved = false;
    // The file is read whole, once, however many slots it holds.
    const std::shared_ptr<const TIniDocument> document = ReadProfileDocument(FileName.c_str());
    // Gaps close up: slots 1 and 3 become items 0 and 1, and the next save writes them as slots 1
    // and 2.
    for (const std::string& number : SlotsIn(document.get())) {
        const WideString section = SlotName(number);
        TFavourite favourite;
        favourite.Name = ReadValue(*document, section, u"Name");
        // A slot without a name is skipped whatever its other keys hold.
        if (favourite.Name.empty())
            continue;
        favourite.Printer = WideToAnsi(ReadValue(*document, section, u"Printer"));
        favourite.Address = WideToAnsi(ReadValue(*document, section, u"Address"));
        favourite.Settings = WideToAnsi(ReadValue(*document, section, u"Settings"));
        favourite.Timeout = WideToAnsi(ReadValue(*document, section, u"Timeout"));
        Items.push_back(favourite);
    }
}

bool TFavouriteList::SaveFavourites()
{
    const WideString wideFile = AnsiToWide(FileName);
    const char16_t* file = wideFile.c_str();
    // One rewrite of the file for all its keys, in UTF-8.
    TProfileWriteBatch batch(TProfileFileForm::Unicode);
    // The slots present are read before any write, so the deletions below see the file as it was.
    const TSlots present = SlotsIn(ReadProfileDocument(FileName.c_str()).get());
    // At least FileSlots slots are written; those past the list are filled with an empty
    // favourite's values.
    const size_t slotCount = std::max<size_t>(FileSlots, Items.size());
    bool written = true;
    for (size_t slot = 1; slot <= slotCount; ++slot) {
        TFavourite empty;
        const TFavourite& favourite = slot <= Items.size() ? Items[slot - 1] : empty;
        const WideString values[] = {favourite.Name, AnsiToWide(favourite.Printer),
                                     AnsiToWide(favourite.Address), AnsiToWide(favourite.Settings),
                                     AnsiToWide(favourite.Timeout)};
        const WideString section = SlotName(std::to_string(slot));
        // Each write is made before `written` is tested, so one failure does not stop the
        // remaining keys.
        for (int k = 0; k < 5; ++k)
            written =
                WritePrivateProfileStringW(section.c_str(), Keys[k], values[k].c_str(), file) && written;
    }
    // Slots beyond the list go.
    for (const std::string& number : present)
        if (TSlotOrder()(std::to_string(slotCount), number))
            WritePrivateProfileStringW(SlotName(number).c_str(), nullptr, nullptr, file);
    // NotSaved is set when either a write or the batch's commit failed.
    NotSaved = !(batch.Commit() && written);
    return !NotSaved;
}

TFavouriteList::TRefusal TFavouriteList::Refusal() const
{
    // The last error is read right after the replace check; NotText is tested before ReadOnly.
    if (!OwnProfileFileReplaceable(FileName.c_str()) && GetLastError() == ERROR_INVALID_DATA)
        return TRefusal::NotText;
    if (FileReadOnly(NativePathFromAnsi(FileName)))
        return TRefusal::ReadOnly;
    return TRefusal::None;
}

WideString TFavouriteList::NotKeptText(const WideString& added, bool saveFailed)
{
    // The path is normalised for the message.
    const WideString path =
        UTF8Decode(std::filesystem::path(NativePathFromAnsi(FileName)).lexically_normal().string());
    switch (Refusal()) {
    case TRefusal::NotText:
        // Without a newly added name, only the general not-saved message is given.
        return added.empty() ? MessageText(TextFavouritesNotSaved)
                             : MessageText(TextFavouriteNotKeptNotText, {ShownText(added), path});
    case TRefusal::ReadOnly:
        // The read-only message is returned once; later calls return an empty text.
        if (ReadOnlySaid)
            return WideString();
        ReadOnlySaid = true;
        return MessageText(TextFavouritesFileReadOnly, {path});
    case TRefusal::None:
        break;
    }
    // With no refusal found, a message comes only for a failed save.
    return saveFailed ? MessageText(TextFavouritesNotSaved) : WideString();
}

bool TFavouriteList::NameExists(const WideString& name, int item) const
{
    // The entry at `item` is left out, so an entry keeping its own name is no clash; -1 checks
    // every entry.
    for (size_t i = 0; i < Items.size(); ++i)
        if (int(i) != item && Items[i].Name == name)
            return true;
    return false;
}

int TFavouriteList::SetFavourite(int item, const WideString& name, const AnsiString& printer,
                                 const AnsiString& address, const AnsiString& settings,
                                 const AnsiString& timeout)
{
    TFavourite favourite{name, printer, address, settings, timeout};
    // An index outside the list appends a new entry.
    if (item >= 0 && item < int(Items.size())) {
        Items[size_t(item)] = favourite;
        return item;
    }
    Items.push_back(favourite);
    return int(Items.size()) - 1;
}

int TFavouriteList::StoreFavourite(int item, const TCommunicationsControls& controls)
{
    const WideString name = controls.NewName();
    WideString suffix;
    // If "Home" is taken, the name becomes "Home Copy1", then "Home Copy2", until it is free; the
    // entry being replaced does not count.
    for (int n = 1; NameExists(name + suffix, item); ++n)
        suffix = u" Copy" + AnsiToWide(std::to_string(n));
    AnsiString address, settings, timeout;
    // Choice 1 stores the network settings; any other stores serial ones as "COM" plus the port
    // and "baud,parity,data,stop".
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

bool TFavouriteList::FindFavourite(const WideString& name, AnsiString& printer, AnsiString& timeout,
                                   AnsiString& settings, AnsiString& address) const
{
    if (name.empty())
        return false;
    // Every entry is scanned, so with repeated names the last match's values are returned.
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

// Looks up the name in the program-wide list FavouriteList.
bool FindFavourite(const WideString& name, AnsiString& printer, AnsiString& timeout, AnsiString& settings,
                   AnsiString& address)
{
    return FavouriteList.FindFavourite(name, printer, timeout, settings, address);
}
