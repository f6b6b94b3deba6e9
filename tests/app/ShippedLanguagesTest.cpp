// The main window with the shipped language files: the "&Language" menu
// names each language in itself, whatever language it speaks.
#include "tests/app/AppTestSupport.h"

#include "localisation/LanguageNames.h"
#include "platform/os/Folders.h"

#include <QAction>
#include <QMenu>

namespace {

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

} // namespace
