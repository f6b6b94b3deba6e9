// The interface language is the program's locale, with the shipped language
// files: the "&Language" menu names each language in itself whatever
// language it speaks, and German chosen from it shows numbers, dates and the
// names of keys the German way, while the files the program writes keep
// their fixed forms.
#include "tests/app/AppTestSupport.h"

#include "admin/NetworkMonitor.h"
#include "app/EditCommands.h"
#include "label/LabelDrawing.h"
#include "localisation/LanguageNames.h"
#include "platform/os/Folders.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/DateTime.h"

#include <QAction>
#include <QMenu>
#include <QRegularExpression>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string FileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ShippedLanguages : public apptest::MainWindowTest {
protected:
    // The data folder holds the files the program ships: every language's
    // texts, and "Language.ini" offering all sixteen. Made before the main
    // window, whose first show reads the offer.
    struct TShippedFiles {
        TShippedFiles() { InstallDefaultFiles(":/defaults", ProgramDataDir()); }
    };
    void TearDown() override
    {
        ChangeLanguage("ENGLISH");
        MainWindowTest::TearDown();
    }
    // What the menu shows for an item: its caption, and after a tab its key.
    static QString Shown(const char* item) { return FormMain->Item(item)->QtAction()->text(); }
    static void Choose(const char* item)
    {
        FormMain->Item(item)->Click();
        guitest::Settle();
    }

    testsupport::TempHome Home;
    TShippedFiles Shipped;
};

// Whatever language the menus speak, each language's two items name it in
// itself: a Japanese user finds 日本語, a Pole "Polski", in every language.
TEST_F(ShippedLanguages, TheLanguageMenuNamesEachLanguageInItselfInEveryLanguage)
{
    for (const TLanguage& chosen : Languages) {
        SCOPED_TRACE(chosen.Key);
        ASSERT_TRUE(FormMain->Item(chosen.MainItem)->GetVisible()) << "every language is offered";
        Choose(chosen.MainItem);
        ASSERT_EQ(CurrentLanguage, chosen.Key);
        for (const TLanguage& named : Languages)
            for (const char* item : {named.MainItem, named.PopupItem})
                EXPECT_EQ(Shown(item), QString::fromUtf16(named.Name)) << item;
    }

    // Read back from the menu itself in Japanese, as the toolkit draws it.
    Choose("Japanese2");
    QMenu* menu = FormMain->Item("Language1")->EnsureSubMenu();
    QStringList items;
    for (QAction* action : menu->actions())
        items << action->text();
    EXPECT_TRUE(items.contains(QStringLiteral("日本語"))) << items.join(", ").toStdString();
    EXPECT_TRUE(items.contains(QStringLiteral("Español")));
    EXPECT_TRUE(items.contains(QStringLiteral("English")));
    EXPECT_FALSE(items.contains(QStringLiteral("Japanese")));
    EXPECT_NE(Shown("Language1"), QStringLiteral("&Language")) << "the menu's own title is Japanese";
}

// German chosen from the menu: what the program shows is written the German
// way, what it writes to files keeps its fixed form, and the label file
// reads back the same.
TEST_F(ShippedLanguages, GermanShowsItsOwnFormsWhileFilesKeepTheirs)
{
    Choose("German2");
    ASSERT_EQ(CurrentLanguage, "GERMAN");
    TFormLabel* label = NewLabel();
    const int rectangle = apptest::AddRectangle(label, 12.5f, 7.25f, 10.75f, 5);
    const int text = label->CreateImageObject(0, 0, 5, 5, 30, 5, otText, "INTERNAL5", 20, "Preis", 0, nullptr,
                                              0.5f, 0, 0, 0, 0, 1, 0, 0, 0, u"");
    ASSERT_GE(text, 0);
    // The text stands out 42.8 mm beyond the label's right edge.
    ObjectProperties& beyond = label->Objects[size_t(text)];
    const float beyondX = float(label->LabelWidth / 10.0 + 42.8 - beyond.GetRotatedWidth());
    beyond.SetX(beyondX);
    ASSERT_FLOAT_EQ(beyond.GetX(), beyondX);
    const std::string beyondXInFile = "\r\n  X=" + QString::number(beyondX, 'f', 3).toStdString() + "\r\n";
    const fs::path file = Home.Home() / "Preise.VNL";
    FileAnswers = {file.string()};
    FormMain->ToolButtonSaveClick(FormMain);
    const std::string written = FileText(file);
    const TDateTime morning = EncodeDate(2026, 12, 15) + EncodeTime(9, 20, 8, 0);

    const struct {
        const char* What;
        std::function<std::string()> Made;
        std::string Holds;
    } shown[] = {
        {"the note on a text beyond the label",
         [&] {
             const TMessageMaker note = TextBeyondLabelNote(*label, label->Objects[size_t(text)]);
             return note ? UTF8Encode(note()) : std::string();
         },
         "ragt 42,8 mm"},
        {"the short-cut of File, New", [] { return UTF8Encode(Shown("New1").toStdU16String()); }, "\tStrg+N"},
        {"the short-cut of File, Save", [] { return UTF8Encode(Shown("Save1").toStdU16String()); },
         "\tStrg+S"},
        {"a line of the network monitor's log", [&] { return UTF8Encode(MonitorLogLine(morning, u"x")); },
         "15.12.2026 09:20:08 - x"},
        {"the property bar's X",
         [] { return std::string(ObjectInfoTexts(otRectangle, 0, 0, 0.5f, 7.25f, 12.5f, 5, 10.75f).X); },
         "12,50"},
        {"the label file: a position", [&] { return written; }, "\r\n  X=12.500\r\n"},
        {"the label file: a width", [&] { return written; }, "\r\n  WIDTH=10.750\r\n"},
        {"the label file: a line width", [&] { return written; }, "\r\n  LINE_WIDTH=0.500\r\n"},
        {"the label file: beyond the label", [&] { return written; }, beyondXInFile},
    };
    for (const auto& c : shown) {
        const std::string made = c.Made();
        EXPECT_NE(made.find(c.Holds), std::string::npos) << c.What << ": \"" << made << "\"";
    }
    // No number in the file is written with a comma.
    EXPECT_FALSE(QRegularExpression("\\d,\\d").match(QString::fromLatin1(written)).hasMatch()) << written;

    // Read back in German, the label is the one written.
    label->Close();
    guitest::Settle();
    ASSERT_EQ(OpenLabelCount, 0);
    ASSERT_TRUE(FormMain->OpenLabelFile(UTF8Decode(file.string()), FormMain));
    ASSERT_NE(ActiveLabel, nullptr);
    ASSERT_GT(ActiveLabel->Objects.size(), size_t(rectangle));
    EXPECT_FLOAT_EQ(ActiveLabel->Objects[size_t(rectangle)].GetX(), 12.5f);
    EXPECT_FLOAT_EQ(ActiveLabel->Objects[size_t(rectangle)].GetWidth(), 10.75f);
    EXPECT_NEAR(ActiveLabel->Objects[size_t(text)].GetX(), beyondX, 0.0005);

    // English again: the program's own forms come back.
    Choose("English2");
    EXPECT_NE(UTF8Encode(Shown("New1").toStdU16String()).find("\tCtrl+N"), std::string::npos);
    EXPECT_EQ(WideToAnsi(MonitorLogLine(morning, u"x")), "12/15/2026 9:20:08 AM - x");
}

} // namespace
