#include "localisation/MessageTexts.h"

#include "localisation/LanguageNames.h"
#include "localisation/LanguageSwitch.h"
#include "localisation/MessageNumbers.h"
#include "platform/os/ProgramModules.h"
#include "platform/rtl/SystemTexts.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/ForeignModule.h"
#include "tests/support/TempHome.h"

#include <QString>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

TEST(MessageTexts, EnglishTextsAtTheirNumbers)
{
    struct Case {
        int index;
        std::u16string text;
    } cases[] = {
        {0, u"Density is set as a percentage. 100 sets the darkest print allowed for the current printhead"},
        {25, u"Printer did not respond"},
        {26, u"Printer responded on settings - Port "},
        {37, u"Only 9 labels can be open at once"},
        {43, u"Max size "},
        {56, u"Nothing to save"},
        {60, u"Cannot connect to "},
        {72, u"Circle"},
        {77, u"Filled Rounded"},
        {81, u"Barcode"},
        {87, u"Untitled"},
        {88, u"January"},
        {99, u"December"},
        {141, u"Monday"},
        {147, u"Sunday"},
        // Words true on Linux, where no one logs in as the administrator to write a file.
        {154, u"Problem writing file. No access. Choose another folder or ask an administrator for access."},
        {155, u"Indexing - Adjust the foil gap between prints ( in 1/12mm )"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MessageTexts[size_t(c.index)], c.text) << c.index;
}

TEST(MessageTexts, UnlistedEntriesStartEmpty)
{
    for (int index : {66, 67, 68, 69, 70, 71, 152, 156, 160, 169})
        EXPECT_TRUE(MessageTexts[size_t(index)].empty()) << index;
}

TEST(MessageTexts, MonthAndDayNamesAreConsecutive)
{
    const char16_t* months[] = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                                u"July",    u"August",   u"September", u"October", u"November", u"December"};
    for (int m = 0; m < 12; ++m)
        EXPECT_EQ(MessageTexts[size_t(MessageMonthNames + m)], months[m]);
    const char16_t* days[] = {u"Monday", u"Tuesday",  u"Wednesday", u"Thursday",
                              u"Friday", u"Saturday", u"Sunday"};
    for (int d = 0; d < 7; ++d)
        EXPECT_EQ(MessageTexts[size_t(MessageDayNames + d)], days[d]);
}

TEST(MessageTexts, EnglishCanBeRestoredAfterALanguageChange)
{
    MessageTexts[88] = u"Janvier";
    MessageTexts[160] = u"extra";
    EXPECT_EQ(EnglishMessageText(88), u"January");
    LoadEnglishMessageTexts();
    EXPECT_EQ(MessageTexts[88], u"January");
    EXPECT_TRUE(MessageTexts[160].empty());
    EXPECT_TRUE(EnglishMessageText(-1).empty());
    EXPECT_TRUE(EnglishMessageText(MessageTextCount).empty());
}

// The numbers the program names, here and in the layers under the table,
// each name one entry of its own, and that entry has an English text: a
// number named twice shows one of its callers another's text, and an empty
// entry shows an empty box.
TEST(MessageTexts, EveryNamedNumberIsAnEntryOfItsOwnWithAnEnglishText)
{
    // "constexpr int TextStop = 620;", and a list "= {530, 531, 532};".
    const std::regex declaration(R"(constexpr int (\w+)(?:\[\])? = \{?([0-9, ]+)\}?;)"), digits("[0-9]+");
    std::map<int, std::string> named;
    for (const char* header : {"localisation/MessageNumbers.h", "platform/rtl/SystemTexts.h",
                               "net/MailTexts.h", "net/PingTexts.h"}) {
        std::ifstream in(testsupport::SourceDir() / header);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(text.empty()) << header;
        for (std::sregex_iterator it(text.begin(), text.end(), declaration), end; it != end; ++it) {
            const std::string name = (*it)[1].str(), numbers = (*it)[2].str();
            for (std::sregex_iterator n(numbers.begin(), numbers.end(), digits), last; n != last; ++n) {
                const int number = std::stoi(n->str());
                const auto [first, once] = named.emplace(number, name);
                EXPECT_TRUE(once) << name << " and " << first->second << " both name " << number;
                EXPECT_FALSE(EnglishMessageText(number).empty()) << name << " = " << number;
            }
        }
    }
    EXPECT_GT(named.size(), 300u) << "the declarations were not found";
}

// The layers under the table show its texts in the current language; a
// file type's name the table does not hold stays as the window gives it.
TEST(MessageTexts, TheLowerLayersTakeTheirTextsFromTheTable)
{
    testsupport::TempHome home;
    ChangeLanguage("GERMAN");
    EXPECT_EQ(SystemText(SystemTextOpenTitle), MessageTexts[SystemTextOpenTitle]);
    EXPECT_EQ(SystemText(SystemTextFileNotFound, {u"'a.vnl'"}), u"'a.vnl' wurde nicht gefunden.");
    EXPECT_EQ(SystemName(u"All Files"), u"Alle Dateien");
    EXPECT_EQ(SystemName(u"Scope pictures"), u"Scope pictures");
    ChangeLanguage(EnglishLanguage);
    EXPECT_EQ(SystemText(SystemTextOpenTitle), u"Open");
    EXPECT_EQ(SystemName(u"All Files"), u"All Files");
}

// A part of the program whose module is there and does not load (an empty
// file, one made for another processor) says so in every language, with
// the reason for that file.
TEST(MessageTexts, AModuleThatDoesNotLoadIsSaidInTheUsersLanguageWithItsReason)
{
    testsupport::TempHome home;
    const std::filesystem::path empty = home.Root / "empty" / "libvarnimo_print.so";
    const std::filesystem::path foreign = home.Root / "foreign" / "libvarnimo_print.so";
    std::filesystem::create_directories(empty.parent_path());
    std::filesystem::create_directories(foreign.parent_path());
    std::ofstream{empty};
    std::ofstream(foreign, std::ios::binary) << testsupport::ForeignModuleBytes();
    const std::string nowhere = (home.Root / "nowhere.so").string();
    TModuleFailure cut, other;
    ASSERT_EQ(OpenProgramModule({nowhere, empty.string()}, cut), nullptr);
    ASSERT_EQ(OpenProgramModule({nowhere, foreign.string()}, other), nullptr);
    ASSERT_FALSE(other.FileMachine.empty()) << other.Reason;
    auto wide = [](const std::string& text) { return QString::fromStdString(text).toStdU16String(); };
    const std::u16string reason = wide(cut.Reason);
    ASSERT_NE(reason.find(empty.u16string()), std::u16string::npos) << cut.Reason;
    struct Case {
        int number;
        std::vector<std::u16string> values; // filled in, and shown as they are in every language
    };
    const std::u16string file = wide(other.File), made = wide(other.FileMachine),
                         program = wide(other.ProgramMachine);
    const Case cases[] = {
        {SystemTextPrintingNotPossible, {reason}},
        {SystemTextChartsNotDrawn, {reason}},
        {SystemTextModuleForAnotherProcessor, {file, made, program}},
    };
    for (const Case& c : cases) {
        const std::u16string english = SystemTextEnglish(c.number);
        for (const TLanguage& language : Languages) {
            SCOPED_TRACE(std::to_string(c.number) + " in " + language.Key);
            ChangeLanguage(language.Key);
            const std::vector<std::u16string>& v = c.values;
            const WideString text =
                v.size() == 1 ? SystemText(c.number, {v[0]}) : SystemText(c.number, {v[0], v[1], v[2]});
            const std::string shown = QString::fromStdU16String(text).toStdString();
            for (const std::u16string& part : c.values)
                EXPECT_NE(text.find(part), WideString::npos) << shown;
            // The words around what is filled in are the language's.
            const std::u16string words = english.substr(0, english.find(u"%"));
            if (std::string(language.Key) == EnglishLanguage)
                EXPECT_EQ(text.substr(0, words.size()), words) << shown;
            else if (!words.empty())
                EXPECT_NE(text.substr(0, words.size()), words)
                    << "English in " << language.Key << ": " << shown;
            else
                EXPECT_EQ(text.find(u" is made for another kind of processor"), WideString::npos)
                    << "English in " << language.Key << ": " << shown;
        }
    }
    ChangeLanguage(EnglishLanguage);
}

} // namespace
