/*
 * Tests for saving and loading printer favourites as Slot sections in Port.ini, and for naming and
 * looking them up. Each test starts with no file and leaves none behind, because the fixture
 * deletes the file when it is built and when it is torn down. The file's contents are checked
 * three ways: with the Windows profile reader, as raw bytes, and by loading them into a fresh
 * TFavouriteList. Some tests write hand-made files to check how the loader copes with odd input.
 */
#include "link/Favourites.h"

#include "platform/os/Folders.h"
#include "platform/os/ProfileStrings.h"
#include "platform/rtl/Conversions.h"
#include "tests/support/FileReplaceWatch.h"
#include "tests/support/OwnFileText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

class Favourites : public ::testing::Test {
protected:
    Favourites() { std::filesystem::remove(Path()); }
    ~Favourites() override { std::filesystem::remove(Path()); }

    static std::string Path() { return NativePath("Port.ini"); }
    static std::string FileText() { return testsupport::OwnFileText(Path()); }
    static std::string Read(const std::string& section, const std::string& key)
    {
        // The buffer is larger than the 499-character buffers the list reads with, so what comes
        // back here is not cut short by that limit.
        char buffer[600];
        GetPrivateProfileStringA(section.c_str(), key.c_str(), "<none>", buffer, sizeof buffer,
                                 ".\\Port.ini");
        return buffer;
    }

    TFavouriteList List;
};

TEST_F(Favourites, RoundTrip)
{
    List.SetFavourite(TFavouriteList::None, u"Line 1", "Zelt 53", "COM1", "9600,N,8,1", "10");
    List.SetFavourite(TFavouriteList::None, u"Packing", "Zelt 107", "192.168.1.20", "1024", "30");
    ASSERT_TRUE(List.SaveFavourites());
    EXPECT_EQ(Read("Slot1", "Name"), "Line 1");
    EXPECT_EQ(Read("Slot2", "Address"), "192.168.1.20");
    // Saving always fills slots 1 to 50, even past the last favourite, so an unused slot gets an
    // empty Name rather than no section at all.
    EXPECT_EQ(Read("Slot50", "Name"), ""); // written, empty
    EXPECT_EQ(Read("Slot51", "Name"), "<none>");
    std::string text = FileText();
    // Slot1 must come first in the file, with its keys in this order and CRLF line ends.
    EXPECT_EQ(text.find("[Slot1]\r\nName=Line 1\r\nPrinter=Zelt 53\r\nAddress=COM1\r\nSettings=9600,N,8,1\r\n"
                        "Timeout=10\r\n"),
              0u)
        << text;

    TFavouriteList loaded;
    loaded.LoadFavourites();
    EXPECT_EQ(loaded.Items, List.Items);
    // Saving what was loaded gives the same file.
    ASSERT_TRUE(loaded.SaveFavourites());
    // The two files must match byte for byte, so saving writes the same key order and layout every
    // time.
    EXPECT_EQ(FileText(), text);
}

TEST_F(Favourites, MissingFileAndDeletingTheLastFavourite)
{
    List.LoadFavourites();
    EXPECT_TRUE(List.Items.empty());
    List.SetFavourite(TFavouriteList::None, u"Only", "Zelt", "COM2", "9600,N,8,1", "5");
    ASSERT_TRUE(List.SaveFavourites());
    List.Items.clear();
    // Saving an empty list blanks every slot's Name, so an old favourite cannot come back when the
    // file is loaded again.
    ASSERT_TRUE(List.SaveFavourites());
    for (int slot : {1, 2, 50})
        EXPECT_EQ(Read("Slot" + std::to_string(slot), "Name"), "") << slot;
    List.LoadFavourites();
    EXPECT_TRUE(List.Items.empty());
}

TEST_F(Favourites, NoFavouriteIsLostBeyondFiftyOrAfterAGap)
{
    for (int i = 1; i <= 53; ++i)
        List.SetFavourite(TFavouriteList::None, u"P" + AnsiToWide(std::to_string(i)), "Zelt",
                          "10.0.0." + std::to_string(i), "1024", "10");
    ASSERT_TRUE(List.SaveFavourites());
    TFavouriteList loaded;
    loaded.LoadFavourites();
    ASSERT_EQ(loaded.Items.size(), 53u);
    EXPECT_EQ(loaded.Items[52].Name, u"P53");

    // Fewer favourites later: the slots beyond go, and do not come back.
    List.Items.resize(3);
    ASSERT_TRUE(List.SaveFavourites());
    // Sections past 50 are written only while there are favourites to fill them, and a smaller
    // save removes them.
    EXPECT_EQ(Read("Slot51", "Name"), "<none>");
    loaded.LoadFavourites();
    EXPECT_EQ(loaded.Items.size(), 3u);

    // A file edited by hand with a gap keeps the favourites after it.
    std::ofstream(Path(), std::ios::binary)
        << "[Slot1]\r\nName=A\r\n[Slot2]\r\nName=\r\n[Slot3]\r\nName=C\r\n"
           "Address=COM3\r\n[Slot70]\r\nName=Far\r\n";
    // Slot2 has an empty Name and is skipped. Slot70 is still found even though it lies far past
    // the gap, and the loaded rows keep the slots' order.
    loaded.LoadFavourites();
    ASSERT_EQ(loaded.Items.size(), 3u);
    EXPECT_EQ(loaded.Items[1].Name, u"C");
    EXPECT_EQ(loaded.Items[1].Address, "COM3");
    EXPECT_EQ(loaded.Items[2].Name, u"Far");

    // Section names match in any case; a slot number written with a leading
    // zero is another section, as when each slot is asked for by its name.
    std::ofstream(Path(), std::ios::binary) << "[SLOT2]\r\nName=Upper\r\n[slot4]\r\nName=Lower\r\n[Slot05]"
                                               "\r\nName=Zero\r\n[\xC3\x84]\r\nName=X\r\n";
    loaded.LoadFavourites();
    // SLOT2 and slot4 match whatever their case. Slot05 and the non-ASCII section are not taken,
    // so only 2 of the 4 sections load.
    ASSERT_EQ(loaded.Items.size(), 2u);
    EXPECT_EQ(loaded.Items[0].Name, u"Upper");
    EXPECT_EQ(loaded.Items[1].Name, u"Lower");
}

// A file of a hundred thousand slots is read whole (no list of its
// sections cut short), a lone far slot too, and saving it replaces the file
// once instead of once a key.
TEST_F(Favourites, AFileOfAHundredThousandSlotsIsReadWholeAndWrittenOnce)
{
    constexpr int Slots = 100000;
    {
        std::ofstream out(Path(), std::ios::binary);
        for (int slot = 1; slot <= Slots; ++slot)
            out << "[Slot" << slot << "]\r\nName=Printer " << slot << "\r\nPrinter=Zelt\r\nAddress=10.0."
                << slot / 250 << "." << slot % 250 << "\r\nSettings=1024\r\nTimeout=10\r\n";
        out << "[Slot999999999]\r\nName=Far away\r\nAddress=COM9\r\n";
    }
    List.LoadFavourites();
    // The extra item is Slot999999999, which loads as the last row.
    ASSERT_EQ(List.Items.size(), size_t(Slots) + 1);
    EXPECT_EQ(List.Items[Slots - 1].Name, u"Printer 100000");
    EXPECT_EQ(List.Items[Slots - 1].Address, "10.0.400.0");
    EXPECT_EQ(List.Items[Slots].Name, u"Far away");
    EXPECT_EQ(List.Items[Slots].Address, "COM9");

    // Saved without the far one: it is renumbered into its place, and the
    // file is replaced in one go.
    List.Items.erase(List.Items.begin() + 1);
    testsupport::FileReplaceWatch replaced(std::filesystem::path(Path()).parent_path());
    ASSERT_TRUE(replaced.Watching());
    ASSERT_TRUE(List.SaveFavourites());
    // The watcher counts renames in the folder. Exactly one rename onto Port.ini means the whole
    // file was replaced once.
    EXPECT_EQ(replaced.Renamed(), (std::map<std::string, int>{{"Port.ini", 1}}));
    EXPECT_EQ(Read("Slot100000", "Name"), "Far away");
    EXPECT_EQ(Read("Slot999999999", "Name"), "<none>");
    TFavouriteList loaded;
    loaded.LoadFavourites();
    EXPECT_EQ(loaded.Items, List.Items);
}

TEST_F(Favourites, LongValuesAreReadWith499CharacterBuffers)
{
    List.SetFavourite(TFavouriteList::None, WideString(600, u'n'), "Zelt", "COM1", "9600,N,8,1", "10");
    ASSERT_TRUE(List.SaveFavourites());
    List.LoadFavourites();
    ASSERT_EQ(List.Items.size(), 1u);
    // A 499-character buffer holds 498 characters plus the terminating null, so the 600-character
    // name loads cut to 498.
    EXPECT_EQ(List.Items[0].Name, WideString(498, u'n'));
}

TEST_F(Favourites, StoredNamesGetACopySuffix)
{
    TLinkSettings settings;
    settings.Name = u"Line 1";
    settings.Printer = "Zelt 53";
    // StoreFavourite returns the row it wrote. Passing None appends a new row, and a name that is
    // already taken gets " Copy" plus a number.
    EXPECT_EQ(List.StoreFavourite(TFavouriteList::None, settings), 0);
    EXPECT_EQ(List.StoreFavourite(TFavouriteList::None, settings), 1);
    EXPECT_EQ(List.StoreFavourite(TFavouriteList::None, settings), 2);
    EXPECT_EQ(List.Items[0].Name, u"Line 1");
    EXPECT_EQ(List.Items[1].Name, u"Line 1 Copy1");
    EXPECT_EQ(List.Items[2].Name, u"Line 1 Copy2");
    // Editing a row and keeping its own name adds nothing.
    EXPECT_EQ(List.StoreFavourite(0, settings), 0);
    EXPECT_EQ(List.Items[0].Name, u"Line 1");
    // Names differ by case: no suffix.
    settings.Name = u"line 1";
    List.StoreFavourite(TFavouriteList::None, settings);
    EXPECT_EQ(List.Items[3].Name, u"line 1");
    EXPECT_TRUE(List.NameExists(u"Line 1 Copy1", TFavouriteList::None));
    // The second argument is a row to leave out. Only row 1 holds this name, so leaving row 1 out
    // finds no match.
    EXPECT_FALSE(List.NameExists(u"Line 1 Copy1", 1));
}

TEST_F(Favourites, SerialAndNetworkFavouritesFromTheCommunicationsWindow)
{
    TLinkSettings serial;
    serial.Name = u"Serial";
    serial.Printer = "Zelt 53";
    List.StoreFavourite(TFavouriteList::None, serial);
    // A default TLinkSettings is stored as COM1 at 9600,N,8,1 with a time-out of 10.
    EXPECT_EQ(List.Items[0].Address, "COM1");
    EXPECT_EQ(List.Items[0].Settings, "9600,N,8,1");
    EXPECT_EQ(List.Items[0].Timeout, "10");
    EXPECT_EQ(List.Items[0].Printer, "Zelt 53");

    TLinkSettings network;
    // When Using is 1 the favourite takes the network address, port and network time-out. The
    // serial time-out choice of 5 is ignored.
    network.Using = 1;
    network.Name = u"Net";
    network.Address = "192.168.0.9";
    network.Port = "1024";
    network.NetworkTimeoutChoice = "20";
    network.SerialTimeoutChoice = "5";
    List.StoreFavourite(TFavouriteList::None, network);
    EXPECT_EQ(List.Items[1].Address, "192.168.0.9");
    EXPECT_EQ(List.Items[1].Settings, "1024");
    EXPECT_EQ(List.Items[1].Timeout, "20");

    serial.ComPort = 2;
    serial.Baud = "57600";
    serial.Parity = "E";
    serial.Data = "7";
    serial.Stop = "2";
    serial.SerialTimeoutChoice = "30";
    List.StoreFavourite(0, serial);
    // ComPort counts from zero, so 2 becomes COM3.
    EXPECT_EQ(List.Items[0].Address, "COM3");
    EXPECT_EQ(List.Items[0].Settings, "57600,E,7,2");
    EXPECT_EQ(List.Items[0].Timeout, "30");
}

TEST_F(Favourites, FindFavouriteTakesTheLastRowOfTheName)
{
    List.SetFavourite(TFavouriteList::None, u"Twin", "A", "COM1", "9600,N,8,1", "5");
    List.SetFavourite(TFavouriteList::None, u"Other", "B", "COM2", "9600,N,8,1", "10");
    List.SetFavourite(TFavouriteList::None, u"Twin", "C", "10.0.0.1", "1024", "20");
    AnsiString printer = "p", timeout = "t", settings = "s", address = "a";
    // Two rows are named Twin, and the later one, row 2, is the one returned.
    EXPECT_TRUE(List.FindFavourite(u"Twin", printer, timeout, settings, address));
    EXPECT_EQ(printer, "C");
    EXPECT_EQ(address, "10.0.0.1");
    EXPECT_EQ(settings, "1024");
    EXPECT_EQ(timeout, "20");

    for (const char16_t* name : {u"Missing", u"", u"twin"}) {
        printer = "p";
        EXPECT_FALSE(List.FindFavourite(name, printer, timeout, settings, address)) << UTF8Encode(name);
        // When a lookup fails the output arguments are left as they were. Names are compared
        // exactly, so the empty name and "twin" do not match.
        EXPECT_EQ(printer, "p");
    }
}

} // namespace
