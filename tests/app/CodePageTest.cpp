// The 8-bit code page follows the interface language: chosen at start from
// the language the settings file keeps, so that a Polish, Russian or Turkish
// label text reaches the printer in its own page's bytes; a switch to a
// language of another page says, in that language, that labels use it from
// the next start; and the interface's own texts (the object type of the
// property bar, a new label's title, the scope legend) show whole whatever
// the page.
#include "tests/app/AppTestSupport.h"

#include "admin/PostviewPicture.h"
#include "app/ProgramStart.h"
#include "diagnostics/FormDiagnostics.h"
#include "label/Autocodes.h"
#include "label/InternalFonts.h"
#include "label/LabelDrawing.h"
#include "label/ObjectImages.h"
#include "label/PrinterDotsPerMm.h"
#include "localisation/CurrentLanguage.h"
#include "localisation/LabelDateNames.h"
#include "localisation/LanguageFiles.h"
#include "localisation/LanguageNames.h"
#include "localisation/LanguageSwitch.h"
#include "localisation/LanguageTexts.h"
#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "localisation/ParameterNames.h"
#include "platform/chart/ChartSeries.h"
#include "platform/gui/menus/Menus.h"
#include "platform/os/CodePages.h"
#include "platform/os/IniDocument.h"
#include "tests/label/LabelBarcodes.h"
#include "tests/platform/barcode/Decoders.h"
#include "tests/platform/barcode/InkPicture.h"
#include "tests/support/PrinterSim.h"
#include "tests/support/TempHome.h"
#include "tests/support/ThisProgram.h"
#include "widgets/controls/UniComCtrls.h"
#include "widgets/controls/UniStdCtrls.h"

#include <QAction>
#include <QMenu>
#include <QtCharts/QAbstractSeries>
#include <QtGlobal>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace apptest;

namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The settings file of a program that last ran in `language`.
void KeepLanguage(const testsupport::TempHome& home, const std::string& language)
{
    WriteFile(home.Config() / "Varnimo.INI", "[General]\r\nCrosshairs=TRUE\r\nLanguage=" + language + "\r\n");
}

// Puts the code page of the program's start back as the tests found it.
struct TStartPage {
    ~TStartPage() { ChooseAnsiCodePage(1252); }
};

struct TLanguagePage {
    const char* Language; // as the settings file keeps it
    UINT Page;
};

// As a Windows system set to the language has it.
const TLanguagePage LanguagePages[] = {
    {"POLISH", 1250},  {"HUNGARIAN", 1250},  {"RUSSIAN", 1251}, {"TURKISH", 1254}, {"JAPANESE", 932},
    {"CHINESE", 936},  {"KOREAN", 949},      {"ENGLISH", 1252}, {"GERMAN", 1252},  {"FRENCH", 1252},
    {"SWEDISH", 1252}, {"PORTUGUESE", 1252}, {"DANISH", 1252},  {"Polish", 1252},  {"../../x", 1252},
};

TEST(CodePageAtStart, IsThatOfTheLanguageTheSettingsKeep)
{
    if (AnsiCodePageFromEnvironment())
        GTEST_SKIP() << "VARNIMO_CODEPAGE names the code page of this run";
    TStartPage restore;
    for (const TLanguagePage& row : LanguagePages) {
        SCOPED_TRACE(row.Language);
        testsupport::TempHome home;
        KeepLanguage(home, row.Language);
        EXPECT_EQ(ChooseCodePageOfSettings(), row.Page);
        EXPECT_EQ(GetACP(), row.Page);
    }
    // No settings file yet: the Western page.
    testsupport::TempHome fresh;
    ChooseAnsiCodePage(1250);
    EXPECT_EQ(ChooseCodePageOfSettings(), 1252u);
}

// VARNIMO_CODEPAGE that names no code page is left aside: the warning says
// so and names the page really used (the interface language's), with the
// value shown by the one rule. Run in a child with that environment, since
// the setting is read once.
constexpr const char* UnusableSetting = "abc\x1B[2J";

TEST(CodePageAtStart, AnUnusableSettingIsLeftAsideAndTheWarningNamesThePageUsed)
{
    if (std::getenv("VARNIMO_CODEPAGE"))
        GTEST_SKIP() << "VARNIMO_CODEPAGE is set for this run";
    const testsupport::TChildRun run = testsupport::RunThisProgram(
        {}, "CodePageAtStartInside.*", {{"VARNIMO_CODEPAGE", UnusableSetting}}, 120000);
    ASSERT_EQ(run.NotStarted, "");
    EXPECT_TRUE(run.Passed("CodePageAtStartInside.AnUnusableSetting")) << run.Output;
}

std::vector<std::string>* Warnings = nullptr;

TEST(CodePageAtStartInside, AnUnusableSetting)
{
    const char* value = std::getenv("VARNIMO_CODEPAGE");
    if (!value || std::string(value) != UnusableSetting)
        GTEST_SKIP() << "runs in a child with VARNIMO_CODEPAGE set";
    TStartPage restore;
    testsupport::TempHome home;
    KeepLanguage(home, "RUSSIAN");
    std::vector<std::string> warnings;
    Warnings = &warnings;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
            if (type == QtWarningMsg && Warnings)
                Warnings->push_back(message.toStdString());
        });
    EXPECT_FALSE(AnsiCodePageFromEnvironment());
    EXPECT_STREQ(IgnoredCodePageSetting(), UnusableSetting);
    EXPECT_EQ(ChooseCodePageOfSettings(), 1251u);
    qInstallMessageHandler(previous);
    Warnings = nullptr;
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0],
              "VARNIMO_CODEPAGE=abc\\x1B[2J names no ANSI code page this program supports; it is left "
              "aside and 1251, the code page of the interface language, is used");
}

class CodePageWindowTest : public PrinterWiredMainWindowTest {
protected:
    void SetUp() override
    {
        FontsBefore = InternalFontNames;
        PrinterWiredMainWindowTest::SetUp();
    }
    void TearDown() override
    {
        Sim.reset();
        delete FormDiagnostics;
        FormDiagnostics = nullptr;
        PrinterWiredMainWindowTest::TearDown();
        Forms.Delete();
        InternalFontNames = FontsBefore;
        LoadEnglishMessageTexts();
        LoadEnglishParameterNames();
        ChooseAnsiCodePage(1252);
        // Labels follow the (English) message table again.
        KeepLabelDateNamesThePageHolds(LabelDateNamesNow());
    }
    // The program started in `language` (its menu item `item`) with
    // `messages` as its message file; the code page of the start.
    UINT StartIn(const TIniDocument& messages, const std::string& language, const char* item)
    {
        SaveLanguageDocument(LanguageFilePath(MessageTextsWindow), messages);
        KeepLanguage(Home, language);
        const UINT page = ChooseCodePageOfSettings();
        LoadLanguageMenus(FormMain);
        FormMain->Item(item)->Click();
        guitest::Settle();
        return page;
    }
    // A new label on a simulated printer of model class 1.
    TFormLabel* NewLabelOnSimulator()
    {
        Sim = std::make_unique<testsupport::PrinterSim>(testsupport::PrinterSimOptions::ForClass(1));
        ChooseOnlyPrinter(u"Simulator", Sim->Port());
        return NewLabel();
    }
    std::unique_ptr<testsupport::PrinterSim> Sim;
    testsupport::TempHome Home;
    TFormsMadeByTheTest Forms;
    TInternalFontNames FontsBefore;
};

struct TWireCase {
    const char* Language;
    const char16_t* Text;
    const char* Bytes; // what the printer receives for it
};

const TWireCase WireCases[] = {
    {"POLISH", u"spożyć", "spo\xBFy\xE6"},
    {"RUSSIAN", u"Годен до @MONTH_NAME@", "\xC3\xEE\xE4\xE5\xED \xE4\xEE @MONTH_NAME@"},
    {"TURKISH", u"Şeker",
     "\xDE"
     "eker"},
    {"HUNGARIAN", u"Lejárat: ő", "Lej\xE1rat: \xF5"},
};

// A label text in an internal font goes to the printer as the bytes of the
// page the language chose at start, never as "?".
TEST_F(CodePageWindowTest, ALabelTextReachesThePrinterInThePageOfItsLanguage)
{
    if (AnsiCodePageFromEnvironment())
        GTEST_SKIP() << "VARNIMO_CODEPAGE names the code page of this run";
    for (const TWireCase& c : WireCases) {
        SCOPED_TRACE(c.Language);
        KeepLanguage(Home, c.Language);
        ChooseCodePageOfSettings();
        TFormLabel* label = NewLabelOnSimulator();
        ASSERT_NE(label, nullptr);
        label->Title = c.Language;
        const AnsiString text = WideToAnsi(c.Text);
        ASSERT_EQ(text, c.Bytes);
        label->CreateImageObject(0, 0, 5, 5, 30, 5, otText, "INTERNAL1", 2, text, 0, nullptr, 0.5f, 0, 0, 0,
                                 0, 1, 0, 0, 0, WideString());
        EXPECT_EQ(PrintActiveLabel(), TPrintOutcome::Sent);
        ASSERT_TRUE(Sim->WaitForRequests(1));
        std::string received;
        for (const testsupport::SimRequest& request : Sim->Requests())
            received += request.Body;
        EXPECT_NE(received.find(c.Bytes), std::string::npos) << received;
        EXPECT_EQ(received.find("spo?y?"), std::string::npos);
        label->LabelModified = 0;
    }
}

// A switch to a language of another code page says so once, in the new
// language and whole, in a box of its own; one of the same page says nothing.
TEST_F(CodePageWindowTest, ASwitchToAnotherPageSaysLabelsUseItFromTheNextStart)
{
    if (AnsiCodePageFromEnvironment())
        GTEST_SKIP() << "VARNIMO_CODEPAGE names the code page of this run";
    WriteFile(Home.Home() / "language" / "Language.ini",
              "[Language]\r\nGERMAN=TRUE\r\nPOLISH=TRUE\r\nRUSSIAN=TRUE\r\n");
    TIniDocument messages(TIniEncoding::Utf16LE);
    SetLanguageValue(messages, ExtraTextSection(TextCodePageFromNextStart), "ENGLISH",
                     EnglishMessageText(TextCodePageFromNextStart));
    SetLanguageValue(messages, ExtraTextSection(TextCodePageFromNextStart), "POLISH",
                     u"Etykiety używają strony kodowej %0:d od następnego uruchomienia; do tego czasu %1:d.");
    SetLanguageValue(messages, ExtraTextSection(TextCodePageFromNextStart), "RUSSIAN",
                     u"Этикетки используют кодовую страницу %0:d после перезапуска; пока %1:d.");
    SaveLanguageDocument(LanguageFilePath(MessageTextsWindow), messages);
    ChooseAnsiCodePage(1252);
    LoadLanguageMenus(FormMain);

    struct TCase {
        const char* Item;
        const char16_t* Said; // nullptr: nothing
    };
    const TCase cases[] = {
        {"German1", nullptr},
        {"Polish1", u"Etykiety używają strony kodowej 1250 od następnego uruchomienia; do tego czasu 1252."},
        {"Russian1", u"Этикетки используют кодовую страницу 1251 после перезапуска; пока 1252."},
        {"English1", nullptr},
    };
    TUniStatusPanel* note = FormMain->_StatusBarMainPageStatus->Panel(4);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Item);
        Boxes.clear();
        note->SetText(WideString());
        FormMain->Item(c.Item)->Click();
        guitest::Settle();
        // A box, whole, not a note cut at the end of the status line; labels
        // go on in the page of the start.
        if (c.Said) {
            ASSERT_EQ(Boxes.size(), 1u);
            EXPECT_EQ(Boxes[0].Text, c.Said);
        } else {
            EXPECT_TRUE(Boxes.empty());
        }
        EXPECT_EQ(note->GetText(), WideString());
        EXPECT_EQ(GetACP(), 1252u);
    }
}

// The month names of a language, January first.
const char16_t* const PolishMonths[] = {u"styczeń",  u"luty",        u"marzec",   u"kwiecień",
                                        u"maj",      u"czerwiec",    u"lipiec",   u"sierpień",
                                        u"wrzesień", u"październik", u"listopad", u"grudzień"};
const char16_t* const RussianMonths[] = {u"январь",   u"февраль", u"март",   u"апрель",
                                         u"май",      u"июнь",    u"июль",   u"август",
                                         u"сентябрь", u"октябрь", u"ноябрь", u"декабрь"};

// Polish to Russian within one session: the labels' code page stays the
// Polish one until the next start, which cannot hold Russian month names.
// The switch says so in a box, naming the month name labels keep, and a QR
// code of @MONTH_NAME@ printed then reads back from the printer as that
// Polish name in the page's bytes, as the text editor's example shows it:
// never "?". Back in Polish, labels follow the language again.
TEST_F(CodePageWindowTest, PolishToRussianKeepsThePolishMonthNamesOnLabelsAndSaysSo)
{
    if (AnsiCodePageFromEnvironment())
        GTEST_SKIP() << "VARNIMO_CODEPAGE names the code page of this run";
    WriteFile(Home.Home() / "language" / "Language.ini", "[Language]\r\nPOLISH=TRUE\r\nRUSSIAN=TRUE\r\n");
    TIniDocument messages(TIniEncoding::Utf16LE);
    for (int month = 0; month < 12; ++month) {
        const AnsiString section = ExtraTextSection(MessageMonthNames + month);
        SetLanguageValue(messages, section, "ENGLISH", EnglishMessageText(MessageMonthNames + month));
        SetLanguageValue(messages, section, "POLISH", PolishMonths[month]);
        SetLanguageValue(messages, section, "RUSSIAN", RussianMonths[month]);
    }
    ASSERT_EQ(StartIn(messages, "POLISH", "Polish1"), 1250u);
    EXPECT_TRUE(Boxes.empty()) << "Polish is the page's own language";

    const int month = AutocodeClockNow().Month;
    const WideString polish = PolishMonths[month - 1];
    Boxes.clear();
    FormMain->Item("Russian1")->Click();
    guitest::Settle();
    ASSERT_EQ(CurrentLanguage, "RUSSIAN");
    ASSERT_EQ(Boxes.size(), 1u) << "the switch said nothing";
    EXPECT_EQ(Boxes[0].Text, MessageText(TextCodePageAndDateNamesFromNextStart, {1251, 1250, polish}));
    EXPECT_EQ(GetACP(), 1250u);

    // A QR code of the month's name, in a PC font so that the program draws it.
    TFormLabel* label = NewLabelOnSimulator();
    ASSERT_NE(label, nullptr);
    label->Title = "Month";
    const int slot = label->CreateImageObject(
        0, 0, 5, 5, 15, 15, otBarcode, "Liberation Sans", 8, "@MONTH_NAME@", 0, nullptr, 0.5f, 0,
        uint16_t(labeltest::ListIndexOf(btQRCode)), 1, 0, 4, 0, 0, 1, WideString());
    ASSERT_GE(slot, 0);
    ObjectProperties& object = label->Objects[size_t(slot)];
    DrawObject(label, object.Image, 0);
    // The text editor's and the barcode dialog's example is what prints.
    EXPECT_EQ(ExpandAutocodesForScreen(object), polish);
    EXPECT_EQ(ExpandAutocodes(object), WideToMultiByte(polish, 1250));

    label->CurrentImage = nullptr;
    label->DeselectAll();
    ASSERT_EQ(PrintActiveLabel(), TPrintOutcome::Sent);
    AnsiString reply;
    TPostviewPicture picture;
    WideString problem;
    ASSERT_TRUE(PrinterLink.SendAndLookForReply(PostviewCommand(1), reply));
    ASSERT_TRUE(DecodePostview(reply, 1, picture, problem, GetPrinterDotsPerMm())) << WideToAnsi(problem);
    const QImage printed(picture.Pixels.data(), picture.Width, picture.Height, picture.Width,
                         QImage::Format_Grayscale8);
    const QImage reader =
        barcodetest::WithQuietZone(printed.scaled(printed.width() * 2, printed.height() * 2,
                                                  Qt::IgnoreAspectRatio, Qt::FastTransformation),
                                   40);
    const std::vector<barcodetest::TDecoded> read = barcodetest::DecodeBytes(reader);
    ASSERT_EQ(read.size(), 1u) << "no QR code read back";
    EXPECT_EQ(read[0].Text, WideToMultiByte(polish, 1250));
    EXPECT_EQ(read[0].Text.find('?'), std::string::npos);
    label->LabelModified = 0;

    // Back in the page's own language: no box, and labels take its names.
    Boxes.clear();
    FormMain->Item("Polish1")->Click();
    guitest::Settle();
    EXPECT_TRUE(Boxes.empty());
    EXPECT_FALSE(LabelDateNamesKept());
    ChangeLanguage(EnglishLanguage);
}

// Japanese chosen while labels are still kept in the Western page: the
// interface's texts read back from the screen hold no "?".
TEST_F(CodePageWindowTest, JapaneseInterfaceTextsShowWholeUnderAWesternPage)
{
    if (AnsiCodePageFromEnvironment())
        GTEST_SKIP() << "VARNIMO_CODEPAGE names the code page of this run";
    const WideString rectangle = u"長方形";
    const WideString untitled = u"無題";
    const WideString headDown = u"ヘッドダウン";
    WriteFile(Home.Home() / "language" / "Language.ini", "[Language]\r\nJAPANESE=TRUE\r\n");
    TIniDocument messages(TIniEncoding::Utf16LE);
    for (int entry = 0; entry < MessageTextCount; ++entry)
        SetLanguageValue(messages, ExtraTextSection(entry), "JAPANESE", EnglishMessageText(entry));
    SetLanguageValue(messages, ExtraTextSection(MessageObjectTypeNames + otRectangle), "JAPANESE", rectangle);
    SetLanguageValue(messages, ExtraTextSection(87), "JAPANESE", untitled);
    SaveLanguageDocument(LanguageFilePath(MessageTextsWindow), messages);
    // The scope legend's first trace, named by the diagnostics window's file.
    Application->CreateForm(FormDiagnostics);
    TChartSeries* series = nullptr;
    for (int i = 0; i < FormDiagnostics->ComponentCount() && !series; ++i)
        series = qobject_cast<TChartSeries*>(FormDiagnostics->Components(i));
    ASSERT_NE(series, nullptr);
    TIniDocument diagnostics(TIniEncoding::Utf16LE);
    SetLanguageValue(diagnostics, series->GetName() + " Title", "JAPANESE", headDown);
    SaveLanguageDocument(LanguageFilePath(ParameterNamesWindow), diagnostics);

    ChooseAnsiCodePage(1252);
    LoadLanguageMenus(FormMain);
    FormMain->Item("Japanese1")->Click();
    guitest::Settle();
    ASSERT_EQ(CurrentLanguage, "JAPANESE");

    TFormLabel* label = NewLabel();
    ASSERT_NE(label, nullptr);
    const WideString caption = label->GetCaption();
    EXPECT_EQ(caption.find(u'?'), WideString::npos) << WideToMultiByte(caption, CP_UTF8);
    EXPECT_EQ(caption.rfind(untitled, 0), 0u) << WideToMultiByte(caption, CP_UTF8);

    const int slot = AddRectangle(label, 3, 4, 12, 5);
    label->CurrentImage = label->Objects[size_t(slot)].Image;
    DrawObject(label, label->CurrentImage, 1);
    guitest::Settle();
    auto* type = qobject_cast<TUniLabel*>(FormMain->FindComponent("_LabelType"));
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->GetCaption(), rectangle);
    label->LabelModified = 0;

    EXPECT_EQ(series->GetTitle(), headDown);
    if (series->QtSeries())
        EXPECT_EQ(qobject_cast<QAbstractSeries*>(series->QtSeries())->name().toStdU16String(), headDown);
}

// Russian to Japanese within one session: labels stay in the Russian page,
// which has no letters for the Japanese "Untitled". A new label is called so
// whole by its caption, the Window menu and the status line after printing;
// the printer gets the name the program sends in its place, "Untitled" and
// the number, never "??1". A label's path in letters of neither language
// shows whole in the Window menu too.
TEST_F(CodePageWindowTest, RussianToJapaneseANewLabelIsNamedWholeAndReachesThePrinterWithoutQuestionMarks)
{
    if (AnsiCodePageFromEnvironment())
        GTEST_SKIP() << "VARNIMO_CODEPAGE names the code page of this run";
    const WideString untitled = u"無題";
    WriteFile(Home.Home() / "language" / "Language.ini", "[Language]\r\nRUSSIAN=TRUE\r\nJAPANESE=TRUE\r\n");
    TIniDocument messages(TIniEncoding::Utf16LE);
    for (int entry = 0; entry < MessageTextCount; ++entry)
        for (const char* language : {"RUSSIAN", "JAPANESE"})
            SetLanguageValue(messages, ExtraTextSection(entry), language, EnglishMessageText(entry));
    SetLanguageValue(messages, ExtraTextSection(TextUntitled), "JAPANESE", untitled);
    ASSERT_EQ(StartIn(messages, "RUSSIAN", "Russian1"), 1251u);
    FormMain->Item("Japanese1")->Click();
    guitest::Settle();
    ASSERT_EQ(CurrentLanguage, "JAPANESE");
    ASSERT_EQ(GetACP(), 1251u);

    TFormLabel* label = NewLabelOnSimulator();
    ASSERT_NE(label, nullptr);
    const int number = FormMain->Documents.UntitledLabelCounter - 1;
    const WideString shown = untitled + AnsiToWide(std::to_string(number));
    EXPECT_EQ(label->GetCaption(), shown);
    EXPECT_EQ(label->Title, "Untitled" + std::to_string(number));
    const AnsiString text = WideToAnsi(u"Годен до");
    label->CreateImageObject(0, 0, 5, 5, 30, 5, otText, "INTERNAL1", 2, text, 0, nullptr, 0.5f, 0, 0, 0, 0, 1,
                             0, 0, 0, WideString());
    Boxes.clear();
    ASSERT_EQ(PrintActiveLabel(), TPrintOutcome::Sent);
    ASSERT_TRUE(Sim->WaitForRequests(1));
    std::string received;
    for (const testsupport::SimRequest& request : Sim->Requests())
        received += request.Body;
    EXPECT_EQ(received.rfind("LABEL_TITLE " + label->Title + "\r\nLABEL_FILENAME untitled.vnl\r\n", 0), 0u)
        << received;
    EXPECT_NE(received.find(text), std::string::npos) << received;
    EXPECT_EQ(received.find('?'), std::string::npos) << received;
    const WideString note = FormMain->_StatusBarMainPageStatus->Panel(4)->GetText();
    EXPECT_NE(note.find(u"\"" + shown + u"\""), WideString::npos) << WideToMultiByte(note, CP_UTF8);
    EXPECT_EQ(note.find(u'?'), WideString::npos) << WideToMultiByte(note, CP_UTF8);
    label->LabelModified = 0;

    // A second label, of a file in a Polish folder: the Window menu lists both whole.
    TFormLabel* second = NewLabel();
    ASSERT_NE(second, nullptr);
    second->FileName = UTF8Decode(Home.Home().string()) + u"/Etykiety źródłowe/Półka.VNL";
    second->Title = "Polka";
    second->UpdateCaption();
    TMenuItem* window = FormMain->Item("Window1");
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->SubMenu(), nullptr);
    Q_EMIT window->SubMenu()->aboutToShow();
    std::vector<WideString> listed;
    for (QAction* action : window->SubMenu()->actions())
        if (action->parent() == window->SubMenu() && !action->isSeparator())
            listed.push_back(action->text().toStdU16String());
    EXPECT_EQ(listed, (std::vector<WideString>{u"&1 " + shown, u"&2 Polka  (" + second->FileName + u")"}));
    second->LabelModified = 0;
}

} // namespace
