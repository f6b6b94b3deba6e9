// The printer windows' messages once glued from a translated piece and
// English words are whole sentences of each language.
#include "admin/PrinterParameters.h"
#include "localisation/LanguageNames.h"
#include "localisation/LanguageSwitch.h"
#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>

#include <string>
#include <utility>

namespace {

// Sentences once glued from a translated piece and English words are whole
// sentences of each language: the values fill their places, no English
// blank pair or capital is left between the pieces.
TEST(MessageSentences, OnePieceInEveryLanguage)
{
    testsupport::TempHome home;
    for (const char* language : LanguageKeys) {
        ChangeLanguage(language);
        const bool english = std::string(language) == EnglishLanguage;
        const QString network =
            QString::fromStdU16String(MessageText(TextRespondedOnNetwork, {u"192.168.1.100", u"1024"}));
        const QString serial =
            QString::fromStdU16String(MessageText(TextRespondedOnSerial, {u"COM3", u"9600"}));
        const QString barcode = QString::fromStdU16String(MessageText(TextBarcodeMaxSize, {u"2D", 3116}));
        for (const auto& [text, values] : {std::pair{network, QStringList{"192.168.1.100", "1024"}},
                                           std::pair{serial, QStringList{"COM3", "9600"}},
                                           std::pair{barcode, QStringList{"2D", "3116"}}}) {
            for (const QString& value : values)
                EXPECT_TRUE(text.contains(value)) << language << ": " << text.toStdString();
            if (!english) {
                EXPECT_FALSE(text.contains("  ")) << language << ": " << text.toStdString();
                EXPECT_FALSE(text.contains(" ,")) << language << ": " << text.toStdString();
            }
        }
        // The value, then the sentence's next word as the middle of a sentence writes it.
        const QString integer = QString::fromStdU16String(MessageText(TextNotAnInteger, {u"12x"}));
        const qsizetype after = integer.indexOf("12x") + 3;
        ASSERT_GT(after, 2) << language;
        const QString rest = integer.mid(after).remove(QRegularExpression("^[\"”」\\s]+"));
        ASSERT_FALSE(rest.isEmpty()) << language;
        EXPECT_FALSE(rest[0].isUpper()) << language << ": " << integer.toStdString();
    }
    ChangeLanguage(EnglishLanguage);
    EXPECT_EQ(MessageText(TextRespondedOnNetwork, {u"192.168.1.100", u"1024"}),
              u"Printer responded on settings - Port  Address 192.168.1.100 Port 1024");
    EXPECT_EQ(MessageText(TextNotAnInteger, {u"12x"}), u"\"12x\" is not a valid integer value");
}

} // namespace
