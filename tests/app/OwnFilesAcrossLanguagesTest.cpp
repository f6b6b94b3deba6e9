// The program's own settings and lists read back with the letters they were
// written with, whatever language (and so code page) the program starts in
// next: a favourite printer, the recent files and a user list made in a
// Polish run are whole after a start in Russian and one in Japanese, and the
// user list gives the printer the check values it had. Files an older
// program wrote in 8-bit text still read as they did.
#include "tests/app/AppTestSupport.h"

#include "admin/FormFavourites.h"
#include "admin/FormSecurity.h"
#include "admin/FormUser.h"
#include "admin/FrameUser.h"
#include "admin/NetworkMonitor.h"
#include "admin/UserList.h"
#include "app/SettingsFile.h"
#include "label/InternalFonts.h"
#include "label/Preferences.h"
#include "link/Favourites.h"
#include "link/KeywordCrc.h"
#include "link/Login.h"
#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "localisation/WindowOnDemand.h"
#include "platform/gui/menus/Menus.h"
#include "platform/os/CodePages.h"
#include "platform/os/ProfileStrings.h"
#include "platform/rtl/AnsiStrings.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exceptions.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/NoFileAccessOverride.h"
#include "tests/support/OwnFileText.h"
#include "tests/support/PrinterSim.h"
#include "tests/support/ScopedEnv.h"
#include "widgets/controls/UniEdit.h"
#include "widgets/controls/UniLabeledEdit.h"
#include "widgets/controls/UniListView.h"
#include "widgets/controls/UniMenus.h"
#include "widgets/controls/UniStdCtrls.h"
#include "widgets/controls/UniToolBar.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace {

namespace fs = std::filesystem;

const WideString Favourite = u"Drukarka \u0141\u00F3d\u017A";
const WideString UserName = u"\u017Baneta";
const char16_t* const LabelNames[] = {u"Etykieta \u017C\u00F3\u0142w.VNL", u"P\u00F3\u0142ka.VNL"};
// The check value the printer knows "Żaneta" by: that of its lower case in
// the Polish page, the page it was typed in.
const std::string NameCheckValue = std::to_string(KeywordCrc(std::string("\xBF") + "aneta"));

// The longest run of words of the message that calls a file no text, the
// file's name and the line left out, in the current language.
WideString NotTextWords()
{
    const WideString text = MessageText(TextOwnFileNotText, {u"\x01", 987654});
    WideString longest, piece;
    for (size_t i = 0; i <= text.size(); ++i) {
        const bool cut = i == text.size() || text[i] == u'\x01' || text.compare(i, 6, u"987654") == 0;
        if (!cut) {
            piece += text[i];
            continue;
        }
        if (piece.size() > longest.size())
            longest = piece;
        piece.clear();
        if (i < text.size() && text[i] != u'\x01')
            i += 5;
    }
    return longest;
}

std::string FileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

class OwnFilesAcrossLanguages : public apptest::ProgramTest {
protected:
    void TearDown() override
    {
        ProgramTest::TearDown();
        CurrentFavourite.clear();
        FavouriteList.Items.clear();
        AccessLevel = 0;
        // What the runs read and applied goes back as the other tests found it.
        InternalFontNames = FontsBefore;
        Preferences = PreferencesBefore;
        ChooseAnsiCodePage(1252);
    }

    // A start of the program after a run that ended in `language`, or in
    // the language the settings file already names.
    void StartAfter(const char* language = nullptr)
    {
        if (language) {
            fs::create_directories(Home.Config());
            std::ofstream(Home.Config() / "Varnimo.INI", std::ios::binary)
                << "[General]\r\nCrosshairs=TRUE\r\nLanguage=" << language << "\r\n";
        }
        CurrentFavourite.clear();
        FavouriteList.Items.clear();
        ChooseCodePageOfSettings();
        Start();
    }
    // The user chooses another language and ends the program: the settings
    // are written as Exit writes them, and the program ends.
    void EndIn(const char* language)
    {
        FormMain->LanguageClick(language);
        FormMain->WriteSettings();
        Stop();
    }

    fs::path LabelPath(int i) const
    {
        return fs::path(UTF8Encode(UTF8Decode(Home.Home().string()) + u"/" + LabelNames[i]));
    }
    WideString LabelName(int i) const { return UTF8Decode(LabelPath(i).string()); }

    TFormUser* Users()
    {
        TFormUser* users = OnDemand(FormUser);
        users->FormShow(users);
        return users;
    }
    // The user list sent to the simulator: the NAME_CRC its one user got.
    std::string SendUsers()
    {
        const size_t before = Sim->Requests().size();
        Users()->ToolButtonSendToPrinter->Click();
        EXPECT_TRUE(Sim->WaitForRequests(before + 2));
        EXPECT_EQ(Sim->StateValue("users"), "1");
        const std::string user = Sim->StateValue("user.0");
        return user.substr(0, user.find(','));
    }

    // An earlier version's favourites, users and monitor set-up of printers
    // and users named `names` (in its page's bytes), the simulator's address
    // in each slot; `padding` lengthens the set-up.
    std::map<fs::path, std::string> OlderFiles(const std::vector<std::string>& names,
                                               const std::string& padding = "") const
    {
        std::string slots, userList;
        for (size_t i = 0; i < names.size(); ++i) {
            const std::string n = std::to_string(i + 1);
            slots += "[Slot" + n + "]\r\nName=" + names[i] +
                     "\r\nPrinter=Zelt 64e\r\nAddress=127.0.0.1\r\nSettings=" + std::to_string(Sim->Port()) +
                     "\r\nTimeout=10\r\n";
            userList += "[" + n + "]\r\nName=" + names[i] + "\r\nPassword=_CRC_4711\r\nAccess=Manager\r\n";
        }
        return {{Home.Home() / "Port.ini", slots},
                {Home.Home() / "Users.INI", userList},
                {Home.Home() / "Network.ini", "[Printer 0]\r\nAllocated=TRUE\r\nX=10\r\nY=20\r\nFavourite=" +
                                                  names[0] + "\r\n" + padding}};
    }

    // Everything the Polish run stored, as the user sees it.
    void ExpectEverythingWhole()
    {
        SCOPED_TRACE(GetACP());
        ASSERT_EQ(FavouriteList.Items.size(), 1u);
        EXPECT_EQ(FavouriteList.Items[0].Name, Favourite);
        EXPECT_EQ(CurrentFavourite, Favourite);
        FavouritesWindow()->LoadFavourites();
        auto* row = static_cast<TUniListItem*>(FormFavourites->ListViewFavourites->GetItems()->Item(0));
        EXPECT_EQ(row->GetCaption(), Favourite);

        EXPECT_EQ(FormMain->Documents.RecentFiles[0], LabelName(1));
        EXPECT_EQ(FormMain->Documents.RecentFiles[1], LabelName(0));
        auto* recent = dynamic_cast<TUniMenuItem*>(FormMain->Item("_Recent2"));
        ASSERT_NE(recent, nullptr);
        EXPECT_EQ(recent->GetCaption(), u"&2. " + LabelName(0));
        // The recent entry opens its file.
        Boxes.clear();
        ASSERT_TRUE(FormMain->OpenLabelFile(WideString(), recent));
        EXPECT_TRUE(Boxes.empty()) << WideToAnsi(Boxes.front().Text);
        ASSERT_NE(ActiveLabel, nullptr);
        EXPECT_EQ(ActiveLabel->FileName, LabelName(0));
        ActiveLabel->Close();

        TFormUser* users = Users();
        ASSERT_EQ(users->UserRowCount, 1);
        EXPECT_EQ(users->UserRows[0]->EditName->GetText(), UserName);
        EXPECT_EQ(SendUsers(), NameCheckValue);

        // She logs in, her name typed in capitals: in the page she was made
        // in, as the list gave her to the printer.
        AccessLevel = 0;
        EXPECT_TRUE(LogIn(u"\u017BANETA", u"has\u0142o").empty());
        EXPECT_EQ(AccessLevel, 2);
        EXPECT_EQ(Sim->StateValue("access_level"), "2");
        // Someone the list does not know, named in letters this page lacks,
        // is refused with a message: nothing goes to the printer as "?".
        const size_t sent = Sim->Requests().size();
        const std::vector<WideString> said = LogIn(u"\u0141ucja", u"x");
        ASSERT_EQ(said.size(), 1u);
        EXPECT_NE(said[0].find(u"\u0141ucja"), WideString::npos);
        if (GetACP() == 1251)
            EXPECT_EQ(said[0], MessageText(TextUserNameOutsideCodePage, {u"\u0141ucja", u"\u0141"}));
        EXPECT_EQ(Sim->Requests().size(), sent);
    }
    // A login typed into the login window; what it said in boxes.
    std::vector<WideString> LogIn(const WideString& name, const WideString& password)
    {
        TFormSecurity* login = OnDemand(FormSecurity);
        login->LabeledEditUsername->SetText(name);
        login->LabeledEditPassword->SetText(password);
        Boxes.clear();
        login->ButtonLogin->Click();
        std::vector<WideString> said;
        for (const TMessageBoxRequest& box : Boxes)
            said.push_back(box.Text);
        return said;
    }

    const TInternalFontNames FontsBefore = InternalFontNames;
    const TPreferences PreferencesBefore = Preferences;
    std::unique_ptr<testsupport::PrinterSim> Sim =
        std::make_unique<testsupport::PrinterSim>(testsupport::PrinterSimOptions::ForClass(1));
};

TEST_F(OwnFilesAcrossLanguages, APolishRunsFavouriteRecentFilesAndUsersAreWholeInRussianAndJapanese)
{
    if (AnsiCodePageFromEnvironment())
        GTEST_SKIP() << "VARNIMO_CODEPAGE names the code page of this run";
    for (int i = 0; i < 2; ++i)
        WriteBytes(LabelPath(i), "LABEL_TITLE Etykieta\r\nLABEL_WIDTH 533\r\nLABEL_HEIGHT 900\r\n");

    // The Polish run.
    StartAfter("POLISH");
    ASSERT_EQ(GetACP(), 1250u);
    FavouriteList.SetFavourite(TFavouriteList::None, Favourite, "Zelt 64e", "127.0.0.1",
                               std::to_string(Sim->Port()), "10");
    ASSERT_TRUE(FavouriteList.SaveFavourites());
    FormMain->SelectPrinter(Favourite);
    ASSERT_EQ(CurrentFavourite, Favourite);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(FormMain->OpenLabelFile(LabelName(i), FormMain));
        ActiveLabel->Close();
    }
    TFormUser* users = Users();
    ASSERT_EQ(users->AddUserRow(), 0);
    TFrameUser* row = users->UserRows[0];
    row->EditName->SetText(UserName);
    row->EditPassword->SetText(u"has\u0142o");
    row->EditPasswordNext->SetText(u"has\u0142o");
    row->SetManager(true);
    Boxes.clear();
    ASSERT_TRUE(users->WriteUsersFile());
    EXPECT_EQ(SendUsers(), NameCheckValue);
    EXPECT_TRUE(Boxes.empty()) << WideToAnsi(Boxes.front().Text);
    EndIn("RUSSIAN");

    // The program's own files are UTF-8 now, and hold the letters.
    EXPECT_NE(
        testsupport::OwnFileText(Home.Home() / "Port.ini").find("Name=" + UTF8Encode(Favourite) + "\r\n"),
        std::string::npos);
    EXPECT_NE(
        testsupport::OwnFileText(Home.Home() / "Users.INI").find("Name=" + UTF8Encode(UserName) + "\r\n"),
        std::string::npos);
    EXPECT_NE(testsupport::OwnFileText(Home.Config() / "Varnimo.INI").find("Language=RUSSIAN\r\n"),
              std::string::npos);

    StartAfter();
    ASSERT_EQ(GetACP(), 1251u);
    ExpectEverythingWhole();
    EndIn("JAPANESE");

    StartAfter();
    ASSERT_EQ(GetACP(), 932u);
    ExpectEverythingWhole();
}

// Files an older program wrote in the Polish page, without a word of which
// page: the first start takes them in the page of the language its settings
// name and makes them all UTF-8 together, not only those it writes again,
// so that starts in Russian and Japanese find every name whole, the printer
// chosen, and the user with the check value the printer knows.
TEST_F(OwnFilesAcrossLanguages, FilesInTheOldFormAreConvertedTogetherAtTheFirstStart)
{
    if (AnsiCodePageFromEnvironment())
        GTEST_SKIP() << "VARNIMO_CODEPAGE names the code page of this run";
    WriteBytes(LabelPath(0), "LABEL_TITLE Etykieta\r\nLABEL_WIDTH 533\r\nLABEL_HEIGHT 900\r\n");
    // The names in the Polish page's bytes.
    const std::string favourite = WideToCodePage(Favourite, 1250);
    WriteBytes(Home.Home() / "Port.ini", "[Slot1]\r\nName=" + favourite +
                                             "\r\nPrinter=Zelt 64e\r\nAddress=127.0.0.1\r\nSettings=" +
                                             std::to_string(Sim->Port()) + "\r\nTimeout=10\r\n");
    WriteBytes(Home.Home() / "Users.INI", "[1]\r\nName=" + WideToCodePage(UserName, 1250) +
                                              "\r\nPassword=_CRC_4711\r\nAccess=Manager\r\n");
    WriteBytes(Home.Home() / "Network.ini",
               "[Printer 0]\r\nAllocated=TRUE\r\nX=10\r\nY=20\r\nFavourite=" + favourite + "\r\n");
    WriteBytes(Home.Config() / "Varnimo.INI",
               "[Communications]\r\nFavourite=" + favourite +
                   "\r\n[Recent Files]\r\n1=" + WideToCodePage(LabelName(0), 1250) +
                   "\r\n[General]\r\nCrosshairs=TRUE\r\nLanguage=POLISH\r\n");

    auto expectWhole = [&] {
        SCOPED_TRACE(GetACP());
        ASSERT_EQ(FavouriteList.Items.size(), 1u);
        EXPECT_EQ(FavouriteList.Items[0].Name, Favourite);
        EXPECT_EQ(CurrentFavourite, Favourite);
        EXPECT_EQ(FormMain->Documents.RecentFiles[0], LabelName(0));
        const TNetworkSetup network = ReadNetworkSetup();
        ASSERT_EQ(network.Tiles.size(), 1u);
        EXPECT_EQ(network.Tiles[0].Favourite, Favourite);
        TFormUser* users = Users();
        ASSERT_EQ(users->UserRowCount, 1);
        EXPECT_EQ(users->UserRows[0]->EditName->GetText(), UserName);
        EXPECT_EQ(SendUsers(), NameCheckValue);
    };
    StartAfter();
    ASSERT_EQ(GetACP(), 1250u);
    // Every file is UTF-8 now, the user's page beside the name.
    for (const fs::path& file : {Home.Home() / "Port.ini", Home.Home() / "Network.ini",
                                 Home.Home() / "Users.INI", Home.Config() / "Varnimo.INI"})
        testsupport::OwnFileText(file);
    EXPECT_NE(testsupport::OwnFileText(Home.Home() / "Users.INI").find("Code Page=1250\r\n"),
              std::string::npos);
    expectWhole();
    // The user only switches the language: nothing else is written again.
    EndIn("RUSSIAN");
    StartAfter();
    ASSERT_EQ(GetACP(), 1251u);
    expectWhole();
    EndIn("JAPANESE");
    StartAfter();
    ASSERT_EQ(GetACP(), 932u);
    expectWhole();
    EXPECT_NE(
        testsupport::OwnFileText(Home.Config() / "Varnimo.INI").find("Favourite=" + UTF8Encode(Favourite)),
        std::string::npos);
}

// An earlier version's files in the Polish page whose capitals happen to
// form UTF-8 ("STÓŁ 2", "KÓŁKO", "WĘŻE"): beside its Polish settings, and
// in a data folder copied without them on a Polish desktop, they are read
// as those words, the users keep the check values the printer knows, each
// file keeps its old bytes in a copy beside it, and one message names the
// files, their copies and the page (and, without settings, whose page it
// is). A user list written afterwards without a mark is the earlier
// version's too, whatever its bytes: converted from the page of the language
// the settings name, with a copy, and named; one a tool writes with the
// UTF-8 mark and one stray byte is named with its line and left byte for
// byte.
TEST_F(OwnFilesAcrossLanguages, AnEarlierVersionsFilesAreTakenInItsPage)
{
    if (AnsiCodePageFromEnvironment())
        GTEST_SKIP() << "VARNIMO_CODEPAGE names the code page of this run";
    struct Row {
        const char* What;
        bool Settings;
        const char* Locale;
    } rows[] = {
        {"beside its Polish settings", true, "en_GB.UTF-8"},
        {"without settings, on a Polish desktop", false, "pl_PL.UTF-8"},
    };
    const WideString names[] = {u"ST\u00D3\u0141 2", u"K\u00D3\u0141KO", u"W\u0118\u017BE"};
    const WideString lowerNames[] = {u"st\u00F3\u0142 2", u"k\u00F3\u0142ko", u"w\u0119\u017Ce"};
    const fs::path port = Home.Home() / "Port.ini", users = Home.Home() / "Users.INI",
                   network = Home.Home() / "Network.ini", settings = Home.Config() / "Varnimo.INI";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.What);
        // The files and every copy an earlier row kept.
        for (const fs::path& file : {port, users, network, settings})
            for (const fs::directory_entry& entry : fs::directory_iterator(file.parent_path()))
                if (entry.path().filename().string().starts_with(file.filename().string()))
                    fs::remove(entry.path());
        std::vector<std::string> paged;
        for (const WideString& name : names)
            paged.push_back(WideToCodePage(name, 1250));
        std::map<fs::path, std::string> old = OlderFiles(paged);
        if (row.Settings)
            old[settings] = "[Communications]\r\nFavourite=" + WideToCodePage(names[0], 1250) +
                            "\r\n[General]\r\nCrosshairs=TRUE\r\nLanguage=POLISH\r\n";
        for (const auto& [file, bytes] : old)
            WriteBytes(file, bytes);

        Boxes.clear();
        CurrentFavourite.clear();
        FavouriteList.Items.clear();
        {
            testsupport::ScopedEnv locale("LC_ALL", row.Locale);
            ChooseCodePageOfSettings();
        }
        Start();
        ASSERT_EQ(FavouriteList.Items.size(), 3u);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(FavouriteList.Items[size_t(i)].Name, names[i]);
        if (row.Settings)
            EXPECT_EQ(CurrentFavourite, names[0]);
        else
            FormMain->SelectPrinter(names[0]);
        ASSERT_EQ(CurrentFavourite, names[0]);
        const TNetworkSetup setup = ReadNetworkSetup();
        ASSERT_EQ(setup.Tiles.size(), 1u);
        EXPECT_EQ(setup.Tiles[0].Favourite, names[0]);
        TFormUser* list = Users();
        ASSERT_EQ(list->UserRowCount, 3);
        const size_t before = Sim->Requests().size();
        list->ToolButtonSendToPrinter->Click();
        ASSERT_TRUE(Sim->WaitForRequests(before + 2));
        ASSERT_EQ(Sim->StateValue("users"), "3");
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(list->UserRows[size_t(i)]->EditName->GetText(), names[i]);
            const std::string user = Sim->StateValue("user." + std::to_string(i));
            EXPECT_EQ(user.substr(0, user.find(',')),
                      std::to_string(KeywordCrc(WideToCodePage(lowerNames[i], 1250))));
        }

        // One message: the page, each file and its copy; whose page it is
        // where no settings named it.
        WideString said;
        for (const TMessageBoxRequest& box : Boxes)
            said += box.Text;
        std::vector<WideString> lines = {MessageText(TextOwnFilesConverted, {1250})};
        for (const auto& [file, bytes] : old) {
            SCOPED_TRACE(file);
            EXPECT_NE(testsupport::OwnFileText(file).find(UTF8Encode(names[0])), std::string::npos);
            EXPECT_EQ(FileBytes(file.string() + ".cp1250"), bytes);
            lines.push_back(MessageText(TextOwnFileConvertedCopy,
                                        {UTF8Decode(file.string()), UTF8Decode(file.string() + ".cp1250")}));
        }
        if (!row.Settings)
            lines.push_back(MessageText(TextOwnFilesDesktopPage, {1250, u"Polski"}));
        for (const WideString& line : lines)
            EXPECT_NE(said.find(line), WideString::npos) << "not said: " << UTF8Encode(line);
        FormMain->WriteSettings();
        Stop();

        // The user list is written again without a mark, in UTF-8 with a
        // byte that is no UTF-8 on its fifth line: an earlier version's file,
        // in the page of the language the settings name.
        const std::string mixed = "[1]\r\nName=" + UTF8Encode(UserName) +
                                  "\r\nPassword=_CRC_4711\r\nAccess=Manager\r\nNote=\xB3\r\n";
        WriteBytes(users, mixed);
        Boxes.clear();
        StartAfter();
        // The page of the language the settings name now.
        const UINT endPage = GetACP();
        said.clear();
        for (const TMessageBoxRequest& box : Boxes)
            said += box.Text;
        ASSERT_EQ(OwnFilesConversion.Converted.size(), 1u);
        const TOwnFileConverted& again = OwnFilesConversion.Converted[0];
        EXPECT_EQ(fs::path(again.Path), users);
        EXPECT_EQ(again.CodePage, endPage);
        EXPECT_EQ(FileBytes(again.Copy), mixed);
        const WideString convertedAgain =
            MessageText(TextOwnFileConvertedCopy, {UTF8Decode(users.string()), UTF8Decode(again.Copy)});
        EXPECT_NE(said.find(convertedAgain), WideString::npos) << "not said: " << UTF8Encode(convertedAgain);
        EXPECT_EQ(said.find(NotTextWords()), WideString::npos) << UTF8Encode(said);
        EXPECT_EQ(Users()->UserRows[0]->EditName->GetText(), MultiByteToWide(UTF8Encode(UserName), endPage));
        EXPECT_TRUE(Users()->WriteUsersFile());
        FormMain->WriteSettings();
        Stop();

        // A tool's UTF-8 carries the mark; one stray byte in it is named.
        const std::string marked = "\xEF\xBB\xBF" + mixed;
        WriteBytes(users, marked);
        Boxes.clear();
        StartAfter();
        said.clear();
        for (const TMessageBoxRequest& box : Boxes)
            said += box.Text;
        const WideString named = MessageText(TextOwnFileNotText, {UTF8Decode(users.string()), 5});
        EXPECT_NE(said.find(named), WideString::npos) << "not said: " << UTF8Encode(named);
        EXPECT_EQ(said.find(MessageText(TextOwnFilesConverted, {int(endPage)})), WideString::npos);
        EXPECT_FALSE(Users()->WriteUsersFile());
        FormMain->WriteSettings();
        Stop();
        EXPECT_EQ(FileBytes(users), marked);
    }
}

// An earlier version's files, whatever their bytes look like and whenever
// they turn up: beside its settings in a double-byte page (names whose bytes
// are valid UTF-8 too: half-width katakana in Japanese, "路" in Chinese),
// without settings on a Korean desktop, and copied in after this version's
// first start (Polish names whose bytes are UTF-8 too, Russian ones whose
// bytes are not). Every name is read in the page, the users reach the
// printer with the check values it knows, every converted file keeps its old
// bytes in a copy, and the message names each file and its copy.
TEST_F(OwnFilesAcrossLanguages, EveryKindOfFirstStartConvertsAnEarlierVersionsFiles)
{
    if (AnsiCodePageFromEnvironment())
        GTEST_SKIP() << "VARNIMO_CODEPAGE names the code page of this run";
    struct Row {
        const char* What;
        UINT Page;
        const char* Language;           // the earlier version's settings name it; null: none
        const char* Locale;             // the desktop's
        bool AfterFirstStart;           // copied in once this version has written its settings
        std::vector<std::string> Names; // in the page's bytes
        std::vector<int> Checks;        // NAME_CRC the printer knows them by; empty: of the lower case
    };
    const Row rows[] = {
        {"Japanese beside its settings",
         932,
         "JAPANESE",
         "en_GB.UTF-8",
         false,
         {"\xCE\xBC\x20\xD0\xB6", "\xD0\xB7"},
         {64466, 11201}},
        {"Chinese beside its settings", 936, "CHINESE", "en_GB.UTF-8", false, {"\xC2\xB7"}, {}},
        {"Korean without settings, on a Korean desktop",
         949,
         nullptr,
         "ko_KR.UTF-8",
         false,
         {"\xC7\xA1\xC4\xA1", "\xB0\xA1"},
         {}},
        {"Polish copied in after the first start",
         1250,
         "POLISH",
         "en_GB.UTF-8",
         true,
         {"ST\xD3\xA3 2", "K\xD3\xA3KO", "P\xD3\xA3KA"},
         {}},
        {"Russian copied in after the first start",
         1251,
         "RUSSIAN",
         "en_GB.UTF-8",
         true,
         {"\xCB\xE8\xED\xE8\xFF 1", "\xD1\xEA\xEB\xE0\xE4"},
         {}},
    };
    // What the users of the double-byte rows are called: "ﾎｼ ﾐｶ" and "ﾐｷ", and "路".
    ASSERT_EQ(MultiByteToWide(rows[0].Names[0], 932), u"\uFF8E\uFF7C \uFF90\uFF76");
    ASSERT_EQ(MultiByteToWide(rows[0].Names[1], 932), u"\uFF90\uFF77");
    ASSERT_EQ(MultiByteToWide(rows[1].Names[0], 936), u"\u8DEF");
    const fs::path port = Home.Home() / "Port.ini", users = Home.Home() / "Users.INI",
                   network = Home.Home() / "Network.ini", settings = Home.Config() / "Varnimo.INI";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.What);
        for (const fs::path& folder : {Home.Home(), Home.Config()})
            for (const fs::directory_entry& entry : fs::directory_iterator(folder))
                if (entry.is_regular_file() && entry.path().extension() != ".VNL")
                    fs::remove(entry.path());
        testsupport::ScopedEnv locale("LC_ALL", row.Locale);
        if (row.AfterFirstStart) {
            // This version's first start, with nothing of the earlier one.
            StartAfter(row.Language);
            FormMain->WriteSettings();
            Stop();
            ASSERT_NE(testsupport::OwnFileText(settings).find("Language=" + std::string(row.Language)),
                      std::string::npos);
        }
        std::map<fs::path, std::string> old = OlderFiles(row.Names);
        if (row.Language && !row.AfterFirstStart)
            old[settings] = "[Communications]\r\nFavourite=" + row.Names[0] +
                            "\r\n[General]\r\nCrosshairs=TRUE\r\nLanguage=" + row.Language + "\r\n";
        for (const auto& [file, bytes] : old)
            WriteBytes(file, bytes);

        Boxes.clear();
        StartAfter();
        std::vector<WideString> names;
        for (const std::string& name : row.Names)
            names.push_back(MultiByteToWide(name, row.Page));
        ASSERT_EQ(FavouriteList.Items.size(), names.size());
        for (size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(FavouriteList.Items[i].Name, names[i]);
        if (old.count(settings))
            EXPECT_EQ(CurrentFavourite, names[0]);
        FormMain->SelectPrinter(names[0]);
        ASSERT_EQ(CurrentFavourite, names[0]);
        const TNetworkSetup setup = ReadNetworkSetup();
        ASSERT_EQ(setup.Tiles.size(), 1u);
        EXPECT_EQ(setup.Tiles[0].Favourite, names[0]);
        TFormUser* list = Users();
        ASSERT_EQ(list->UserRowCount, int(names.size()));
        const size_t before = Sim->Requests().size();
        list->ToolButtonSendToPrinter->Click();
        ASSERT_TRUE(Sim->WaitForRequests(before + 2));
        ASSERT_EQ(Sim->StateValue("users"), std::to_string(names.size()));
        for (size_t i = 0; i < names.size(); ++i) {
            EXPECT_EQ(list->UserRows[i]->EditName->GetText(), names[i]);
            const std::string user = Sim->StateValue("user." + std::to_string(i));
            const int check = row.Checks.empty()
                                  ? int(KeywordCrc(WideToCodePage(WideLowerCase(names[i]), row.Page)))
                                  : row.Checks[i];
            EXPECT_EQ(user.substr(0, user.find(',')), std::to_string(check)) << UTF8Encode(names[i]);
        }

        WideString said;
        for (const TMessageBoxRequest& box : Boxes)
            said += box.Text;
        const std::string copySuffix = ".cp" + std::to_string(row.Page);
        std::vector<WideString> lines = {MessageText(TextOwnFilesConverted, {int(row.Page)})};
        for (const auto& [file, bytes] : old) {
            SCOPED_TRACE(file);
            EXPECT_NE(testsupport::OwnFileText(file).find(UTF8Encode(names[0])), std::string::npos);
            EXPECT_EQ(FileBytes(file.string() + copySuffix), bytes);
            lines.push_back(MessageText(TextOwnFileConvertedCopy,
                                        {UTF8Decode(file.string()), UTF8Decode(file.string() + copySuffix)}));
        }
        for (const WideString& line : lines)
            EXPECT_NE(said.find(line), WideString::npos) << "not said: " << UTF8Encode(line);
        EXPECT_EQ(said.find(NotTextWords()), WideString::npos) << UTF8Encode(said);
        Boxes.clear();
        FormMain->WriteSettings();
        EXPECT_TRUE(Boxes.empty()) << UTF8Encode(Boxes.front().Text);
        Stop();
        EXPECT_NE(testsupport::OwnFileText(settings).find("Crosshairs="), std::string::npos);
    }
}

// A first start cut off while it converts an earlier version's files (the
// program stopped after any file as a kill leaves it, a full disk, a folder
// it may not write) is finished by the next start, in the page it began with
// although the desktop has changed language since: every file converted with
// a copy, nothing called no text, and the settings saved at exit.
TEST_F(OwnFilesAcrossLanguages, AFirstStartCutOffIsFinishedByTheNext)
{
    if (AnsiCodePageFromEnvironment())
        GTEST_SKIP() << "VARNIMO_CODEPAGE names the code page of this run";
    const WideString names[] = {u"ST\u00D3\u0141 2", u"K\u00D3\u0141KO"};
    const fs::path port = Home.Home() / "Port.ini", users = Home.Home() / "Users.INI",
                   network = Home.Home() / "Network.ini", settings = Home.Config() / "Varnimo.INI";
    // The start stops where a kill would stop it: after the copy of that
    // file is kept, before the file is replaced.
    struct Killed {};
    enum class TCut { Killed, FullDisk, DataReadOnly, SettingsReadOnly };
    struct Row {
        const char* What;
        TCut Cut;
        size_t File; // for a kill: the file being converted then
    } rows[] = {
        {"killed at Port.ini", TCut::Killed, 0},
        {"killed at Users.INI", TCut::Killed, 1},
        {"killed at Network.ini", TCut::Killed, 2},
        {"killed at Varnimo.INI", TCut::Killed, 3},
        {"a full disk", TCut::FullDisk, 0},
        {"the data folder read-only", TCut::DataReadOnly, 0},
        {"the settings folder read-only", TCut::SettingsReadOnly, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.What);
        for (const fs::path& folder : {Home.Home(), Home.Config()})
            for (const fs::directory_entry& entry : fs::directory_iterator(folder))
                if (entry.is_regular_file())
                    fs::remove(entry.path());
        // Big enough that a full disk stops the last two; no language named,
        // so the desktop's decides the page.
        const std::string padding(row.Cut == TCut::FullDisk ? 8192 : 0, ';');
        std::map<fs::path, std::string> old =
            OlderFiles({WideToCodePage(names[0], 1250), WideToCodePage(names[1], 1250)}, padding + "\r\n");
        old[settings] =
            "[Communications]\r\nFavourite=" + WideToCodePage(names[0], 1250) + "\r\n" + padding + "\r\n";
        for (const auto& [file, bytes] : old)
            WriteBytes(file, bytes);

        {
            testsupport::ScopedEnv locale("LC_ALL", "pl_PL.UTF-8");
            if (row.Cut == TCut::Killed) {
                std::vector<TOwnProfileFile> files = {
                    {FavouriteList.FileName.c_str(), {}},
                    {UsersFileName, KeepUsersCodePage},
                    {NetworkIniFile, {}},
                    {SettingsFileName, {}},
                };
                // Once: the process it stands for reads nothing afterwards.
                files[row.File].Converted = [killed = std::make_shared<bool>(false)](TIniDocument&, UINT) {
                    if (!std::exchange(*killed, true))
                        throw Killed{};
                };
                EXPECT_THROW(ConvertOwnProfileFiles(files, 1250), Killed);
            } else {
                const fs::path locked = row.Cut == TCut::DataReadOnly ? Home.Home() : Home.Config();
                Boxes.clear();
                {
                    // Only the start's conversion meets the full disk or the
                    // locked folder; room is made, or the folder unlocked,
                    // before the window comes.
                    std::optional<testsupport::FileSizeLimit> full;
                    std::optional<testsupport::NoFileAccessOverride> asUser;
                    if (row.Cut == TCut::FullDisk) {
                        full.emplace(4096);
                    } else {
                        asUser.emplace();
                        fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
                    }
                    ChooseCodePageOfSettings();
                    if (asUser)
                        fs::permissions(locked, fs::perms::owner_all);
                }
                Start();
                // What it could not convert is read in its page all the same,
                // named, never called no text.
                ASSERT_EQ(FavouriteList.Items.size(), 2u);
                EXPECT_EQ(FavouriteList.Items[0].Name, names[0]);
                EXPECT_EQ(ReadNetworkSetup().Tiles.at(0).Favourite, names[0]);
                WideString said;
                for (const TMessageBoxRequest& box : Boxes)
                    said += box.Text;
                EXPECT_EQ(said.find(NotTextWords()), WideString::npos) << UTF8Encode(said);
                EXPECT_NE(said.find(UTF8Decode(network.string())), WideString::npos) << UTF8Encode(said);
                // Each file not reached is said to be converted by a later start.
                ASSERT_FALSE(OwnFilesConversion.Problems.empty());
                for (const TOwnFileProblem& problem : OwnFilesConversion.Problems) {
                    EXPECT_EQ(problem.Kind, TOwnFileProblem::TKind::NotConverted) << problem.Path;
                    const WideString unfinished = MessageText(
                        TextOwnFileConversionUnfinished,
                        {UTF8Decode(problem.Path), 1250, AnsiToWide(SysErrorMessage(problem.Error))});
                    EXPECT_NE(said.find(unfinished), WideString::npos)
                        << "not said: " << UTF8Encode(unfinished);
                }
                // The settings are saved at exit.
                Boxes.clear();
                FormMain->WriteSettings();
                EXPECT_TRUE(Boxes.empty()) << UTF8Encode(Boxes.front().Text);
                Stop();
                EXPECT_NE(testsupport::OwnFileText(settings).find("Crosshairs="), std::string::npos);
            }
        }

        // The next start, the desktop in Russian since.
        testsupport::ScopedEnv locale("LC_ALL", "ru_RU.UTF-8");
        Boxes.clear();
        StartAfter();
        WideString said;
        for (const TMessageBoxRequest& box : Boxes)
            said += box.Text;
        EXPECT_EQ(said.find(NotTextWords()), WideString::npos) << UTF8Encode(said);
        for (const auto& [file, bytes] : old) {
            SCOPED_TRACE(file);
            EXPECT_NE(testsupport::OwnFileText(file).find(UTF8Encode(names[0])), std::string::npos);
            EXPECT_EQ(FileBytes(file.string() + ".cp1250"), bytes);
        }
        EXPECT_FALSE(fs::exists(fs::symlink_status(Home.Config() / OwnFilesConversionRecord)));
        ASSERT_EQ(FavouriteList.Items.size(), 2u);
        for (size_t i = 0; i < 2; ++i)
            EXPECT_EQ(FavouriteList.Items[i].Name, names[i]);
        EXPECT_EQ(CurrentFavourite, names[0]);
        EXPECT_EQ(ReadNetworkSetup().Tiles.at(0).Favourite, names[0]);
        TFormUser* list = Users();
        ASSERT_EQ(list->UserRowCount, 2);
        const size_t before = Sim->Requests().size();
        list->ToolButtonSendToPrinter->Click();
        ASSERT_TRUE(Sim->WaitForRequests(before + 2));
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(list->UserRows[i]->EditName->GetText(), names[i]);
            const std::string user = Sim->StateValue("user." + std::to_string(i));
            EXPECT_EQ(user.substr(0, user.find(',')),
                      std::to_string(KeywordCrc(WideToCodePage(WideLowerCase(names[i]), 1250))));
        }
        Boxes.clear();
        FormMain->WriteSettings();
        EXPECT_TRUE(Boxes.empty()) << UTF8Encode(Boxes.front().Text);
        Stop();
        const std::string saved = testsupport::OwnFileText(settings);
        EXPECT_NE(saved.find("Crosshairs="), std::string::npos) << saved;
        EXPECT_NE(saved.find("Favourite=" + UTF8Encode(names[0])), std::string::npos) << saved;
    }
}

// A settings file a script or a configuration tool wrote, in UTF-8 with its
// mark, with the language and the printer but no "Crosshairs": the program
// starts in Polish with that printer, keeps its own values where the file
// says nothing, and the end of the run keeps both the file's values.
TEST_F(OwnFilesAcrossLanguages, SettingsWithoutCrosshairsStartInTheirLanguageWithTheirPrinter)
{
    const WideString printer = u"Linia \u017C\u00F3\u0142w";
    WriteBytes(Home.Home() / "Port.ini", "\xEF\xBB\xBF[Slot1]\r\nName=" + UTF8Encode(printer) +
                                             "\r\nPrinter=Zelt 64e\r\nAddress=127.0.0.1\r\nSettings=" +
                                             std::to_string(Sim->Port()) + "\r\nTimeout=10\r\n");
    WriteBytes(Home.Config() / "Varnimo.INI",
               "\xEF\xBB\xBF[General]\r\nLanguage=POLISH\r\n[Communications]\r\nFavourite=" +
                   UTF8Encode(printer) + "\r\n");
    StartAfter();
    EXPECT_EQ(CurrentLanguage, "POLISH");
    EXPECT_NE(MessageText(TextOwnFileNotText, {u"x", 1}), EnglishMessageText(TextOwnFileNotText));
    EXPECT_EQ(CurrentFavourite, printer);
    // Where the file says nothing, the window's own: the grid shows.
    EXPECT_TRUE(FormMain->Grid1->GetChecked());
    FormMain->WriteSettings();
    Stop();
    const std::string settings = testsupport::OwnFileText(Home.Config() / "Varnimo.INI");
    EXPECT_NE(settings.find("Language=POLISH\r\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("Favourite=" + UTF8Encode(printer) + "\r\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("Grid=TRUE\r\n"), std::string::npos) << settings;
}

// Favourites written without a mark are an earlier version's, even where
// their bytes are UTF-8 too: converted from the page of the settings'
// language with a copy, and named. A file with the UTF-8 mark and a byte
// that is not UTF-8 is named with its line at the start and never written
// over.
TEST_F(OwnFilesAcrossLanguages, Utf8WithoutAMarkReadsWholeAndWhatIsNoTextIsNamed)
{
    const WideString line = u"Linia \u017C\u00F3\u0142w";
    const WideString paged = MultiByteToWide(UTF8Encode(line), 1251);
    const std::string port = "[Slot1]\r\nName=" + UTF8Encode(line) + "\r\nPrinter=Zelt 64e\r\n";
    WriteBytes(Home.Home() / "Port.ini", port);
    const std::string users = "\xEF\xBB\xBF[1]\r\nName=ok\r\n\r\nPassword=\xFF\r\n";
    WriteBytes(Home.Home() / "Users.INI", users);
    Boxes.clear();
    StartAfter("RUSSIAN");
    ASSERT_EQ(FavouriteList.Items.size(), 1u);
    EXPECT_EQ(FavouriteList.Items[0].Name, paged);
    EXPECT_EQ(FileBytes(Home.Home() / "Port.ini.cp1251"), port);
    const WideString said =
        MessageText(TextOwnFileNotText, {UTF8Decode((Home.Home() / "Users.INI").string()), 4});
    const WideString converted =
        MessageText(TextOwnFileConvertedCopy, {UTF8Decode((Home.Home() / "Port.ini").string()),
                                               UTF8Decode((Home.Home() / "Port.ini.cp1251").string())});
    bool named = false, convertedNamed = false;
    for (const TMessageBoxRequest& box : Boxes) {
        named = named || box.Text.find(said) != WideString::npos;
        convertedNamed = convertedNamed || box.Text.find(converted) != WideString::npos;
    }
    EXPECT_TRUE(named) << "not said: " << UTF8Encode(said);
    EXPECT_TRUE(convertedNamed) << "not said: " << UTF8Encode(converted);
    EXPECT_FALSE(Users()->WriteUsersFile());
    EXPECT_EQ(FileBytes(Home.Home() / "Users.INI"), users);
    ASSERT_TRUE(FavouriteList.SaveFavourites());
    EXPECT_NE(testsupport::OwnFileText(Home.Home() / "Port.ini").find("Name=" + UTF8Encode(paged) + "\r\n"),
              std::string::npos);
}

// A printer chosen by the settings whose favourites cannot be read this
// time (a file beyond the size limit) is not chosen, and stays chosen for
// the next start; the file is named and left as it was.
TEST_F(OwnFilesAcrossLanguages, AChosenPrinterNotFoundIsKept)
{
    StartAfter("POLISH");
    FavouriteList.SetFavourite(TFavouriteList::None, Favourite, "Zelt 64e", "127.0.0.1",
                               std::to_string(Sim->Port()), "10");
    ASSERT_TRUE(FavouriteList.SaveFavourites());
    FormMain->SelectPrinter(Favourite);
    EndIn("POLISH");
    std::string port = FileBytes(Home.Home() / "Port.ini");
    port.resize(ProfileFileSizeLimit + 1, ';');
    WriteBytes(Home.Home() / "Port.ini", port);

    Boxes.clear();
    StartAfter();
    EXPECT_TRUE(FavouriteList.Items.empty());
    EXPECT_TRUE(CurrentFavourite.empty());
    bool named = false;
    for (const TMessageBoxRequest& box : Boxes)
        named = named || box.Text.find(u"Port.ini") != WideString::npos;
    EXPECT_TRUE(named) << "no message names Port.ini";
    FormMain->WriteSettings();
    Stop();
    EXPECT_NE(
        testsupport::OwnFileText(Home.Config() / "Varnimo.INI").find("Favourite=" + UTF8Encode(Favourite)),
        std::string::npos);
    EXPECT_EQ(FileBytes(Home.Home() / "Port.ini"), port);
}

} // namespace
