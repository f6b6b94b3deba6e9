// The table of the sixteen languages: every row whole and agreeing with the
// platform, the toolkit and the translations it names.
#include "localisation/LanguageNames.h"
#include "localisation/LanguageSwitch.h"
#include "widgets/core/WideConversions.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QString>
#include <QTranslator>

#include <set>
#include <string>

namespace {

TEST(LanguageTable, EveryRowIsWholeAndAgreesWithWhatItNames)
{
    // The keys and their order are part of the language files' format.
    const char* const keys[] = {"ENGLISH",   "FRENCH",  "GERMAN",  "SPANISH", "ITALIAN",    "DUTCH",
                                "SWEDISH",   "POLISH",  "TURKISH", "DANISH",  "PORTUGUESE", "RUSSIAN",
                                "HUNGARIAN", "CHINESE", "KOREAN",  "JAPANESE"};
    ASSERT_EQ(Languages.size(), std::size(keys));
    std::set<std::string> items, names;
    std::set<int> pictures;
    for (size_t i = 0; i < Languages.size(); ++i) {
        const TLanguage& row = Languages[i];
        SCOPED_TRACE(keys[i]);
        EXPECT_STREQ(row.Key, keys[i]);
        EXPECT_STREQ(LanguageKeys[i], row.Key);
        EXPECT_EQ(&LanguageOf(row.Key), &row);

        // The code page is the one the platform gives the Windows locale.
        EXPECT_EQ(row.CodePage, LCIDToCodePage(row.Locale));

        // The desktop locale is one the toolkit knows, and the language's
        // name in itself is the toolkit's own name of it.
        const QLocale locale(QString::fromLatin1(row.DesktopLocale));
        EXPECT_EQ(locale.name(), QString::fromLatin1(row.DesktopLocale));
        ASSERT_NE(row.Name, nullptr);
        const QString name = QString::fromUtf16(row.Name);
        EXPECT_TRUE(locale.nativeLanguageName().contains(name, Qt::CaseInsensitive))
            << name.toStdString() << " is not " << locale.nativeLanguageName().toStdString();
        EXPECT_TRUE(name.at(0).isUpper() || !name.at(0).isLower()) << "a menu item begins with a capital";
        EXPECT_TRUE(names.insert(name.toStdString()).second);

        // Two menu items of its own, and a picture of its own.
        ASSERT_NE(row.MainItem, nullptr);
        ASSERT_NE(row.PopupItem, nullptr);
        EXPECT_TRUE(items.insert(row.MainItem).second) << row.MainItem;
        EXPECT_TRUE(items.insert(row.PopupItem).second) << row.PopupItem;
        EXPECT_TRUE(pictures.insert(row.ImageIndex).second) << row.ImageIndex;

        // The toolkit's translation is there, the system's or our own, and
        // is a translation into this language.
        if (i == 0) {
            EXPECT_EQ(row.ToolkitTranslation, nullptr) << "English needs none";
            continue;
        }
        ASSERT_NE(row.ToolkitTranslation, nullptr);
        const QString file = ToolkitTranslationFile(row.ToolkitTranslation);
        ASSERT_FALSE(file.isEmpty()) << "no translation " << row.ToolkitTranslation;
        QTranslator translator;
        ASSERT_TRUE(translator.load(file)) << file.toStdString();
        EXPECT_EQ(QLocale(translator.language()).language(), locale.language())
            << file.toStdString() << " is in " << translator.language().toStdString();
        const QString cancel = translator.translate("QPlatformTheme", "Cancel");
        EXPECT_FALSE(cancel.isEmpty());
        EXPECT_NE(cancel, QStringLiteral("Cancel"));
    }
    // The system holds no translation of the toolkit into Swedish: ours is
    // built in from resources/language.
    EXPECT_TRUE(ToolkitTranslationFile("sv").startsWith(QStringLiteral(":/toolkit/")));
    EXPECT_TRUE(ToolkitTranslationFile("xx").isEmpty());

    // Any other name is English's row.
    EXPECT_EQ(&LanguageOf("german"), &Languages[0]);
    EXPECT_EQ(FindLanguage("KLINGON"), nullptr);
    EXPECT_EQ(LanguageCodePage("JAPANESE"), 932u);
    EXPECT_EQ(LanguageLocale("POLISH"), LCID(0x0415));
}

// The locale a desktop entry names a translation by: the language alone,
// Chinese with its script's country.
TEST(LanguageTable, DesktopEntriesNameTheLanguage)
{
    const struct {
        const char* Key;
        std::string Entry;
    } cases[] = {{"GERMAN", "de"}, {"PORTUGUESE", "pt"}, {"CHINESE", "zh_CN"}, {"JAPANESE", "ja"}};
    for (const auto& c : cases)
        EXPECT_EQ(DesktopEntryLocale(LanguageOf(c.Key).DesktopLocale), c.Entry) << c.Key;
}

// A desktop's locale as the environment names it finds its language by the
// language alone, whatever territory, code set or modifier follows; one of
// no language of the sixteen finds none.
TEST(LanguageTable, ADesktopLocaleFindsItsLanguage)
{
    const struct {
        const char* Locale;
        const char* Key; // null: none
    } cases[] = {{"pl_PL.UTF-8", "POLISH"},
                 {"pl", "POLISH"},
                 {"de_AT@euro", "GERMAN"},
                 {"pt_BR.UTF-8", "PORTUGUESE"},
                 {"zh_TW", "CHINESE"},
                 {"ja_JP.eucJP", "JAPANESE"},
                 {"en_GB.UTF-8", "ENGLISH"},
                 {"C.UTF-8", nullptr},
                 {"POSIX", nullptr},
                 {"fi_FI", nullptr},
                 {"", nullptr}};
    for (const auto& c : cases) {
        const TLanguage* found = LanguageOfLocaleName(c.Locale);
        EXPECT_EQ(found ? found->Key : nullptr, c.Key ? FindLanguage(c.Key)->Key : nullptr) << c.Locale;
    }
}

} // namespace
