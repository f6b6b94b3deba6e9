#include "link/Favourites.h"

#include "platform/os/CodePages.h"
#include "platform/os/IniDocument.h"
#include "platform/os/ProfileStrings.h"

#include <QString>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

TFavouriteList FavouriteList;

namespace {

const char* const Keys[] = {"Name", "Printer", "Address", "Settings", "Timeout"};

AnsiString SlotName(const std::string& number)
{
    return "Slot" + number;
}

// The slot number of a section name ("Slot12" in any case gives "12"), as
// the profile calls match names: by simple case folding. Empty for any other
// name, and for numbers written with a leading zero, which asking for
// "Slot" + n never finds.
std::string SlotNumber(const std::string& section)
{
    const QString name = QString::fromStdU16String(MultiByteToWide(section, CP_ACP)).toCaseFolded();
    if (name.size() < 5 || !name.startsWith(u"slot") || name[4] == u'0')
        return {};
    std::string digits;
    for (qsizetype i = 4; i < name.size(); ++i) {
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
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    }
};
using TSlots = std::set<std::string, TSlotOrder>;

// The slots the file holds a section for.
TSlots SlotsIn(const TIniDocument* document)
{
    TSlots found;
    if (document)
        for (const std::string& section : document->SectionNames<char>())
            if (std::string number = SlotNumber(section); !number.empty())
                found.insert(std::move(number));
    return found;
}

// A value as a 499-character buffer reads it.
AnsiString ReadValue(const TIniDocument& document, const AnsiString& section, const char* key)
{
    AnsiString value = document.Read<char>(section, key).value_or(AnsiString());
    if (value.size() >= size_t(TFavouriteList::ValueBuffer))
        value.resize(size_t(TFavouriteList::ValueBuffer) - 1);
    return value;
}

} // namespace

void TFavouriteList::LoadFavourites()
{
    Items.clear();
    // The file is read whole, once, however many slots it holds.
    const std::shared_ptr<const TIniDocument> document = ReadProfileDocument(FileName.c_str());
    for (const std::string& number : SlotsIn(document.get())) {
        const AnsiString section = SlotName(number);
        TFavourite favourite;
        favourite.Name = ReadValue(*document, section, "Name");
        if (favourite.Name.empty())
            continue;
        favourite.Printer = ReadValue(*document, section, "Printer");
        favourite.Address = ReadValue(*document, section, "Address");
        favourite.Settings = ReadValue(*document, section, "Settings");
        favourite.Timeout = ReadValue(*document, section, "Timeout");
        Items.push_back(favourite);
    }
}

bool TFavouriteList::SaveFavourites() const
{
    const char* file = FileName.c_str();
    // One rewrite of the file for all its keys.
    TProfileWriteBatch batch;
    const TSlots present = SlotsIn(ReadProfileDocument(file).get());
    const size_t slotCount = std::max<size_t>(FileSlots, Items.size());
    bool written = true;
    for (size_t slot = 1; slot <= slotCount; ++slot) {
        TFavourite empty;
        const TFavourite& favourite = slot <= Items.size() ? Items[slot - 1] : empty;
        const AnsiString* values[] = {&favourite.Name, &favourite.Printer, &favourite.Address,
                                      &favourite.Settings, &favourite.Timeout};
        const AnsiString section = SlotName(std::to_string(slot));
        for (int k = 0; k < 5; ++k)
            written =
                WritePrivateProfileStringA(section.c_str(), Keys[k], values[k]->c_str(), file) && written;
    }
    // Slots beyond the list go.
    for (const std::string& number : present)
        if (TSlotOrder()(std::to_string(slotCount), number))
            WritePrivateProfileStringA(SlotName(number).c_str(), nullptr, nullptr, file);
    return batch.Commit() && written;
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
