// The program's own settings and lists as the real program finds them: left
// by an older version in 8-bit text, written by a tool in UTF-8 without a
// byte-order mark, holding bytes that are no text, or not files at all. Each
// start is a start of the real program; what it kept is read back from its
// files after it ended, what it said is looked for on the screen.
#include "tests/e2e/ScreenSteps.h"
#include "tests/e2e/X11Session.h"
#include "tests/support/TempHome.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using e2e::Bytes;

constexpr uint32_t KeyReturn = 0xFF0D;
// The main window is wider than this; a message box is not.
constexpr int MainWidth = 800;
const std::string Mark = "\xEF\xBB\xBF";
// "Drukarka Łódź", "Żaneta" and "Etykieta żółw.VNL" in UTF-8 and in the
// Polish page's bytes, as the older version wrote them.
const std::string Favourite = "Drukarka \xC5\x81\xC3\xB3"
                              "d\xC5\xBA";
const std::string FavouritePolish = "Drukarka \xA3\xF3"
                                    "d\x9F";
const std::string User = "\xC5\xBB"
                         "aneta";
const std::string UserPolish = "\xAF"
                               "aneta";
const std::string Label = "Etykieta \xC5\xBC\xC3\xB3\xC5\x82w.VNL";
const std::string LabelPolish = "Etykieta \xBF\xF3\xB3w.VNL";

void Write(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos ? std::string() : "\"" + part + "\" is not in:\n" + text;
}

class OwnFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::getenv("VARNIMO_CODEPAGE"))
            GTEST_SKIP() << "VARNIMO_CODEPAGE names the code page of every run";
    }

    // A slot of Port.ini for a printer on this machine.
    static std::string Slot(const std::string& name)
    {
        return "[Slot1]\r\nName=" + name +
               "\r\nPrinter=Zelt 64e\r\nAddress=127.0.0.1\r\nSettings=9100\r\nTimeout=10\r\n";
    }

    // Starts the program; true once its main window is up. A box the start
    // shows comes before the main window: `box` names its picture, and the
    // box is clicked away; `boxShown` says whether one came.
    bool Start(const QStringList& arguments = {}, const char* box = nullptr, bool* boxShown = nullptr)
    {
        e2e::StartProgram(Program, arguments);
        if (!Program.waitForStarted(e2e::StartMs))
            return false;
        if (box) {
            const uint32_t shown = SmallWindow();
            if (boxShown)
                *boxShown = shown != 0;
            if (shown) {
                e2e::Save(X.Grab(shown), box);
                X.PressKey(shown, KeyReturn);
                if (!X.WaitUntilGone(shown))
                    return false;
            }
        }
        Window = X.WaitForWindow("Varnimo", e2e::StartBound);
        return Window != 0 && X.Grab(Window).width() > MainWidth;
    }
    // A window titled as the program, smaller than its main window: a
    // message box; 0 when none comes.
    uint32_t SmallWindow()
    {
        uint32_t box = 0;
        e2e::WaitUntil(
            [&] {
                for (uint32_t window : X.Windows("Varnimo"))
                    if (X.Grab(window).width() <= MainWidth)
                        box = window;
                return box != 0;
            },
            "a message box", e2e::StartBound);
        return box;
    }
    // Proves a printer is chosen: New makes a label only then (else it asks
    // for a printer).
    ::testing::AssertionResult NewLabel()
    {
        constexpr uint32_t KeyControl = 0xFFE3;
        X.PressKey(Window, 'n', {KeyControl});
        ::testing::AssertionResult made = ::testing::AssertionSuccess();
        e2e::PictureWhen(
            X, Window, [](const QImage& shot) { return e2e::FindWorkArea(shot).has_value(); },
            "a new label's work area", &made);
        return made;
    }
    // Ends the program as a user does; it ends without a word more (a box
    // at the end would keep it running).
    ::testing::AssertionResult End()
    {
        if (auto gone = X.CloseUntilGone(Window); !gone)
            return gone;
        if (!Program.waitForFinished(e2e::StartMs))
            return ::testing::AssertionFailure() << "the program did not end; on the screen: "
                                                 << ::testing::PrintToString(X.VisibleTitles());
        return ::testing::AssertionSuccess();
    }
    // The language the next start takes, as a switch in the last run leaves it.
    void NextLanguage(const char* language)
    {
        std::string settings = Bytes(Home.Config() / "Varnimo.INI");
        const size_t at = settings.find("Language=");
        ASSERT_NE(at, std::string::npos);
        settings.replace(at, settings.find('\r', at) - at, std::string("Language=") + language);
        Write(Home.Config() / "Varnimo.INI", settings);
    }

    // What the settings file holds after a run: UTF-8 with its mark, the
    // chosen printer and the recent file whole; the file's text.
    std::string ExpectSettingsKept(const std::string& favourite, const std::string& recent)
    {
        const std::string settings = Bytes(Home.Config() / "Varnimo.INI");
        EXPECT_EQ(settings.substr(0, 3), Mark);
        EXPECT_EQ(Contains(settings, "Favourite=" + favourite + "\r\n"), "");
        EXPECT_EQ(Contains(settings, recent), "");
        return settings;
    }

    testsupport::TempHome Home;
    QProcess Program;
    e2e::StopOnExit Stop{Program};
    e2e::X11Session X;
    uint32_t Window = 0;
};

// An older version's files, 8-bit in the Polish page: started in Polish,
// then in Russian, then in Japanese, every name stays whole, the printer
// chosen stays chosen, and the user keeps the page its check values are of.
// The first start says what it converted, and each file keeps its old
// bytes in a copy beside it.
TEST_F(OwnFiles, OldEightBitFilesAreWholeInPolishRussianAndJapanese)
{
    const std::string label = (Home.Home() / "").string() + LabelPolish;
    Write(Home.Home() / Label, "LABEL_TITLE Etykieta\r\nLABEL_WIDTH 533\r\nLABEL_HEIGHT 900\r\n");
    Write(Home.Home() / "Port.ini", Slot(FavouritePolish));
    Write(Home.Home() / "Users.INI",
          "[1]\r\nName=" + UserPolish + "\r\nPassword=_CRC_4711\r\nAccess=Manager\r\n");
    Write(Home.Home() / "Network.ini",
          "[Printer 0]\r\nAllocated=TRUE\r\nX=10\r\nY=20\r\nFavourite=" + FavouritePolish + "\r\n");
    Write(Home.Config() / "Varnimo.INI", "[Communications]\r\nFavourite=" + FavouritePolish +
                                             "\r\n[Recent Files]\r\n1=" + label +
                                             "\r\n[General]\r\nCrosshairs=FALSE\r\nLanguage=POLISH\r\n");
    const std::string recent = "1=" + (Home.Home() / "").string() + Label + "\r\n";
    for (const char* language : {"POLISH", "RUSSIAN", "JAPANESE"}) {
        SCOPED_TRACE(language);
        const bool first = std::string(language) == "POLISH";
        if (!first)
            NextLanguage(language);
        bool said = false;
        ASSERT_TRUE(Start({}, first ? "own-files-converted.png" : nullptr, &said));
        if (first)
            EXPECT_TRUE(said) << "the conversion was not said";
        EXPECT_TRUE(NewLabel()) << "no printer chosen";
        ASSERT_TRUE(End());
        const std::string settings = ExpectSettingsKept(Favourite, recent);
        EXPECT_EQ(Contains(settings, std::string("Language=") + language + "\r\n"), "");
        EXPECT_EQ(Bytes(Home.Home() / "Port.ini"), Mark + Slot(Favourite));
        EXPECT_EQ(Bytes(Home.Home() / "Network.ini"),
                  Mark + "[Printer 0]\r\nAllocated=TRUE\r\nX=10\r\nY=20\r\nFavourite=" + Favourite + "\r\n");
        // The page the name was typed in, kept beside it: its check value
        // is the one the printer knows in every language.
        EXPECT_EQ(Bytes(Home.Home() / "Users.INI"),
                  Mark + "[1]\r\nName=" + User +
                      "\r\nPassword=_CRC_4711\r\nAccess=Manager\r\nCode Page=1250\r\n");
        EXPECT_EQ(Bytes(Home.Home() / "Port.ini.cp1250"), Slot(FavouritePolish));
        EXPECT_EQ(Bytes(Home.Home() / "Users.INI.cp1250"),
                  "[1]\r\nName=" + UserPolish + "\r\nPassword=_CRC_4711\r\nAccess=Manager\r\n");
    }
}

// Written by a tool in UTF-8, with the mark a tool's UTF-8 carries, the
// settings and favourites read whole in Russian, and the favourites are left
// as the tool wrote them; the monitor's file with a byte that is no UTF-8 is
// named at the start and left as it is.
TEST_F(OwnFiles, AToolsUtf8ReadsWholeAndWhatIsNoTextIsLeft)
{
    const std::string line = "Linia \xC5\xBC\xC3\xB3\xC5\x82w";
    const std::string recent = "1=" + (Home.Home() / "").string() + line + ".VNL\r\n";
    Write(Home.Home() / "Port.ini", Mark + Slot(line));
    Write(Home.Config() / "Varnimo.INI", Mark + "[Communications]\r\nFavourite=" + line +
                                             "\r\n[Recent Files]\r\n" + recent +
                                             "[General]\r\nCrosshairs=FALSE\r\nLanguage=RUSSIAN\r\n");
    const std::string network = Mark + "[Printer 0]\r\nAllocated=TRUE\r\nFavourite=Linia \xBF\r\n";
    Write(Home.Home() / "Network.ini", network);
    bool said = false;
    ASSERT_TRUE(Start({}, "own-files-not-text.png", &said));
    EXPECT_TRUE(said) << "nothing said of Network.ini";
    EXPECT_TRUE(NewLabel()) << "no printer chosen";
    ASSERT_TRUE(End());
    ExpectSettingsKept(line, recent);
    EXPECT_EQ(Bytes(Home.Home() / "Port.ini"), Mark + Slot(line));
    EXPECT_EQ(Bytes(Home.Home() / "Network.ini"), network);
}

// Files that are no files, or too large to read: the window comes, the
// program says so, and the printer the settings chose is not erased.
TEST_F(OwnFiles, APipeOrAnOversizedFileInPlaceOfTheFavourites)
{
    for (const char* kind : {"pipe", "oversized"}) {
        SCOPED_TRACE(kind);
        fs::remove(Home.Home() / "Port.ini");
        std::string big;
        if (std::string(kind) == "pipe") {
            ASSERT_EQ(0, mkfifo((Home.Home() / "Port.ini").c_str(), 0600));
        } else {
            big = Slot("Line 1");
            big.resize((size_t(16) << 20) + 1, ';');
            Write(Home.Home() / "Port.ini", big);
        }
        Write(Home.Config() / "Varnimo.INI",
              Mark + "[Communications]\r\nFavourite=Line 1\r\n[General]\r\nCrosshairs=FALSE\r\n");
        bool said = false;
        const std::string shot = std::string("own-files-") + kind + ".png";
        ASSERT_TRUE(Start({}, shot.c_str(), &said)) << "no window";
        EXPECT_TRUE(said) << "nothing said of Port.ini";
        ASSERT_TRUE(End());
        EXPECT_EQ(Contains(Bytes(Home.Config() / "Varnimo.INI"), "Favourite=Line 1\r\n"), "");
        if (big.empty())
            EXPECT_TRUE(fs::is_fifo(Home.Home() / "Port.ini"));
        else
            EXPECT_EQ(Bytes(Home.Home() / "Port.ini"), big);
    }
}

// A label file name with a line break, given on the command line, is
// refused as the Open dialog refuses it; the settings are written at the
// end without a word.
TEST_F(OwnFiles, AFileNameWithAControlCharacterFromTheCommandLine)
{
    const fs::path name = Home.Home() / "Etykieta\nnowa.VNL";
    Write(name, "LABEL_TITLE Etykieta\r\nLABEL_WIDTH 533\r\nLABEL_HEIGHT 900\r\n");
    bool said = false;
    ASSERT_TRUE(Start({QString::fromStdString(name.string())}, "own-files-control-character.png", &said));
    EXPECT_TRUE(said) << "the name was not refused";
    ASSERT_TRUE(End()) << "the end said something";
    EXPECT_EQ(Bytes(Home.Config() / "Varnimo.INI").find("nowa"), std::string::npos);
}

// A recent file whose path is longer than a settings value was read with
// comes back whole after a restart.
TEST_F(OwnFiles, ALongRecentPathSurvivesARestart)
{
    fs::path folder = Home.Home();
    while (folder.string().size() < 560)
        folder /= std::string(60, 'f');
    const std::string path = (folder / (std::string(20, 'l') + ".VNL")).string();
    ASSERT_GT(path.size(), 498u);
    Write(path, "LABEL_TITLE Etykieta\r\nLABEL_WIDTH 533\r\nLABEL_HEIGHT 900\r\n");
    Write(Home.Config() / "Varnimo.INI",
          Mark + "[Recent Files]\r\n1=" + path + "\r\n[General]\r\nCrosshairs=FALSE\r\n");
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(Start());
        ASSERT_TRUE(End());
        EXPECT_EQ(Contains(Bytes(Home.Config() / "Varnimo.INI"), "1=" + path + "\r\n"), "") << run;
    }
}

} // namespace
