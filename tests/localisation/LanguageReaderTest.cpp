// The run-time language reader: which sections of a window's language file
// it reads, how it sets the texts (wide, so that Chinese arrives whole), what
// a missing key, section or file does, and that a damaged file is reported
// once and stops the walk.
#include "tests/localisation/LanguageTestSupport.h"

#include "localisation/LanguageFiles.h"
#include "localisation/LanguageReader.h"
#include "localisation/LanguageTexts.h"
#include "localisation/MessageNumbers.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/ShownText.h"
#include "widgets/controls/UniLabeledEdit.h"
#include "widgets/controls/UniListView.h"
#include "widgets/controls/UniMenus.h"
#include "widgets/controls/UniRadioGroup.h"
#include "widgets/controls/UniStdCtrls.h"
#include "widgets/controls/UniTabControl.h"
#include "widgets/controls/UniToolBar.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace fixture {

// Stand-ins of the chart package's series: the rules know them by class
// name and their "Title", which may be wide or 8-bit.
class TLineSeries : public TComponent {
    Q_OBJECT
    Q_PROPERTY(std::u16string Title MEMBER Title)
public:
    using TComponent::TComponent;
    std::u16string Title = u"Speed";
};

class TAreaSeries : public TComponent {
    Q_OBJECT
    Q_PROPERTY(std::string Title MEMBER Title)
public:
    using TComponent::TComponent;
    std::string Title = "Distance";
};

} // namespace fixture

namespace {

using namespace langtest;
using guitest::Find;

class LanguageReader : public LanguageTest {
protected:
    void SetUp() override
    {
        LanguageTest::SetUp();
        Form.reset(new TFixtureForm(nullptr, FixtureLayout("FormFixture")));
        Line = new fixture::TLineSeries(Form.get());
        Line->SetName("SeriesSpeed");
        Area = new fixture::TAreaSeries(Form.get());
        Area->SetName("SeriesDistance");
        // A component without a name is never looked up.
        Unnamed = new TUniLabel(Form.get());
        Unnamed->SetCaption(u"unnamed");
        RedrawActiveLabel = [this] { ++Redraws; };
    }
    void TearDown() override
    {
        RedrawActiveLabel = nullptr;
        Form.reset();
        RemoveLanguageFile("FormFixture");
        LanguageTest::TearDown();
    }
    template <class T> T* Control(const char* name) { return Find<T>(Form.get(), name); }
    WideString Item(int j) { return Control<TUniRadioGroup>("RadioGroupSpeed")->GetItems()->Get(j); }

    std::unique_ptr<TFixtureForm> Form;
    fixture::TLineSeries* Line = nullptr;
    fixture::TAreaSeries* Area = nullptr;
    TUniLabel* Unnamed = nullptr;
    int Redraws = 0;
};

// German and Chinese texts of the fixture window, with one text left without
// a German value (empty key), one without any (no key) and one item without
// its section.
void WriteFixtureFile()
{
    WriteLanguageFileText(
        "FormFixture",
        {{"FormFixture Caption",
          {{"ENGLISH", u"Fixture"}, {"GERMAN", u"Vorlage"}, {"CHINESE", u"\u6A21\u677F"}}},
         {"File1 Caption", {{"ENGLISH", u"&File"}, {"GERMAN", u"&Datei"}, {"CHINESE", u"\u6587\u4EF6(&F)"}}},
         {"File1 Hint", {{"ENGLISH", u"The file menu"}, {"GERMAN", u"Das Dateimen\u00FC"}}},
         {"LabelName Caption", {{"ENGLISH", u"Name"}, {"GERMAN", u"Name"}, {"CHINESE", u"\u540D\u79F0"}}},
         {"LabelName Hint", {{"ENGLISH", u"The name"}, {"GERMAN", u""}}},
         {"_LabelKeep Caption", {{"GERMAN", u"changed"}}},
         {" Caption", {{"GERMAN", u"changed"}}},
         {"ButtonOk Caption", {{"ENGLISH", u"&Ok"}}},
         {"CheckBoxKeep Caption", {{"GERMAN", u"Behalten"}}},
         {"RadioGroupSpeed Caption", {{"GERMAN", u"Geschwindigkeit"}}},
         {"RadioGroupSpeed Item0", {{"GERMAN", u"Langsam"}, {"CHINESE", u"\u6162"}}},
         {"RadioGroupSpeed Item1", {{"GERMAN", u"Mittel"}}},
         {"LabeledEditTitle Caption", {{"GERMAN", u"Titel"}}},
         {"LabeledEditTitle Text", {{"GERMAN", u"nicht lesen"}}},
         {"LabeledEditTitle Hint", {{"GERMAN", u"Der Titel"}}},
         {"ToolButtonNew Caption", {{"GERMAN", u"Neu"}}},
         {"ToolButtonNew Hint", {{"GERMAN", u"Neues Etikett"}, {"CHINESE", u"\u65B0\u6807\u7B7E"}}},
         {"PageControlPages Item0", {{"GERMAN", u"Eins"}}},
         {"PageControlPages Item1", {{"GERMAN", u"Zwei"}, {"CHINESE", u"\u4E8C"}}},
         {"ListViewRows Item0", {{"GERMAN", u"Name"}, {"CHINESE", u"\u540D\u79F0"}}},
         {"ListViewRows Item1", {{"GERMAN", u"Adresse"}, {"CHINESE", u"\u5730\u5740"}}},
         {"SeriesSpeed Title", {{"GERMAN", u"Geschwindigkeit"}, {"CHINESE", u"\u901F\u5EA6"}}},
         {"SeriesDistance Title", {{"GERMAN", u"Strecke"}}},
         {" Extra Text37",
          {{"GERMAN", u"Nur 9 Etiketten k\u00F6nnen offen sein"}, {"CHINESE", u"\u6700\u591A9"}}},
         {" Extra Text1", {{"GERMAN", u""}}}});
}

TEST_F(LanguageReader, GermanValuesReachEveryKindOfControlAndTheMessageTable)
{
    WriteFixtureFile();
    CurrentLanguage = "GERMAN";
    ReadLanguageFile(Form.get(), MessageTexts.data(), MessageTextCount);
    EXPECT_TRUE(Boxes.empty());

    EXPECT_EQ(Form->GetCaption(), u"Vorlage");
    EXPECT_EQ(Control<TUniMenuItem>("File1")->GetCaption(), u"&Datei");
    EXPECT_EQ(Control<TUniMenuItem>("File1")->GetHint(), u"Das Dateimen\u00FC");
    EXPECT_EQ(Control<TUniLabel>("LabelName")->GetCaption(), u"Name");
    EXPECT_EQ(Control<TUniCheckBox>("CheckBoxKeep")->GetCaption(), u"Behalten");
    EXPECT_EQ(Control<TUniRadioGroup>("RadioGroupSpeed")->GetCaption(), u"Geschwindigkeit");
    EXPECT_EQ(Item(0), u"Langsam");
    EXPECT_EQ(Item(1), u"Mittel");
    auto* title = Control<TUniLabeledEdit>("LabeledEditTitle");
    EXPECT_EQ(title->GetEditLabel()->GetCaption(), u"Titel");
    EXPECT_EQ(title->GetHint(), u"Der Titel");
    // What the user typed stays.
    EXPECT_EQ(title->GetText(), u"typed");
    EXPECT_EQ(Control<TUniToolButton>("ToolButtonNew")->GetCaption(), u"Neu");
    EXPECT_EQ(Control<TUniToolButton>("ToolButtonNew")->GetHint(), u"Neues Etikett");
    EXPECT_EQ(Control<TUniTabSheet>("_TabSheet1")->GetCaption(), u"Eins");
    EXPECT_EQ(Control<TUniTabSheet>("_TabSheet2")->GetCaption(), u"Zwei");
    auto* rows = Control<TUniListView>("ListViewRows");
    EXPECT_EQ(rows->Column(1)->GetCaption(), u"Adresse");
    EXPECT_EQ(Line->Title, u"Geschwindigkeit");
    EXPECT_EQ(Area->Title, "Strecke");
    EXPECT_EQ(MessageTexts[37], u"Nur 9 Etiketten k\u00F6nnen offen sein");

    // Nothing of the language is blank: the window shows blanks.
    EXPECT_EQ(Control<TUniLabel>("LabelName")->GetHint(), u"") << "an empty value";
    EXPECT_EQ(Control<TUniButton>("ButtonOk")->GetCaption(), u"") << "no key for the language";
    EXPECT_EQ(Item(2), u"") << "no section for the item";
    EXPECT_EQ(MessageTexts[1], u"") << "an empty message";
    EXPECT_EQ(MessageTexts[38], u"") << "a message without a section";

    // Names with "_" and empty names are never looked up.
    EXPECT_EQ(Control<TUniLabel>("_LabelKeep")->GetCaption(), u"keep");
    EXPECT_EQ(Unnamed->GetCaption(), u"unnamed");
}

// The readers keep a file once read: the start and every language switch
// take the same few megabytes. A file written anew, replaced or taken away
// is read again.
TEST_F(LanguageReader, AFileIsReadOnceAndAgainOnlyOnceItChanged)
{
    WriteFixtureFile();
    const std::string path = LanguageFilePath("FormFixture");
    const auto first = KeptLanguageDocument(path);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(KeptLanguageDocument(path), first) << "read again though unchanged";
    EXPECT_EQ(LanguageValue(*first, "FormFixture Caption", "GERMAN"), u"Vorlage");

    // Replaced, as the program writes its files.
    WriteLanguageFileText("FormFixture", {{"FormFixture Caption", {{"GERMAN", u"Muster"}}}});
    const auto replaced = KeptLanguageDocument(path);
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(LanguageValue(*replaced, "FormFixture Caption", "GERMAN"), u"Muster");
    EXPECT_EQ(KeptLanguageDocument(path), replaced);

    // Written over in place by another program.
    const std::string bytes = replaced->Bytes();
    std::string edited = bytes;
    const std::u16string from = u"Muster", to = u"Modell";
    const std::string fromBytes(reinterpret_cast<const char*>(from.data()), from.size() * 2),
        toBytes(reinterpret_cast<const char*>(to.data()), to.size() * 2);
    edited.replace(edited.find(fromBytes), fromBytes.size(), toBytes + toBytes);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << edited;
    const auto overwritten = KeptLanguageDocument(path);
    ASSERT_NE(overwritten, nullptr);
    EXPECT_EQ(LanguageValue(*overwritten, "FormFixture Caption", "GERMAN"), u"ModellModell");

    std::filesystem::remove(path);
    EXPECT_EQ(KeptLanguageDocument(path), nullptr);
}

TEST_F(LanguageReader, ChineseArrivesWholeInWideControlsAndWideTitles)
{
    WriteFixtureFile();
    CurrentLanguage = "CHINESE";
    ReadLanguageFile(Form.get(), ParameterNames.data(), ParameterNameCount);
    EXPECT_EQ(Form->GetCaption(), u"\u6A21\u677F");
    EXPECT_EQ(Control<TUniMenuItem>("File1")->GetCaption(), u"\u6587\u4EF6(&F)");
    EXPECT_EQ(Control<TUniLabel>("LabelName")->GetCaption(), u"\u540D\u79F0");
    EXPECT_EQ(Item(0), u"\u6162");
    EXPECT_EQ(Control<TUniToolButton>("ToolButtonNew")->GetHint(), u"\u65B0\u6807\u7B7E");
    EXPECT_EQ(Control<TUniTabSheet>("_TabSheet2")->GetCaption(), u"\u4E8C");
    auto* rows = Control<TUniListView>("ListViewRows");
    EXPECT_EQ(rows->Column(0)->GetCaption(), u"\u540D\u79F0");
    EXPECT_EQ(rows->Column(1)->GetCaption(), u"\u5730\u5740");
    EXPECT_EQ(Line->Title, u"\u901F\u5EA6");
    EXPECT_EQ(ParameterNames[37], u"\u6700\u591A9");
    EXPECT_EQ(ParameterNames[1], u"");
}

// A message file of the printers' own 170 entries: those are read, blank
// where a translation is missing; the program's entries after them, which
// the file does not know, stay in English.
TEST_F(LanguageReader, MessagesPastThePrintersOwnStayEnglishWhereAFileLacksThem)
{
    TIniDocument file(TIniEncoding::Utf16LE);
    for (int i = 0; i < PrinterMessageTextCount; ++i)
        if (i != 38)
            SetLanguageValue(file, ExtraTextSection(i), "GERMAN", u"Text " + AnsiToWide(std::to_string(i)));
    SetLanguageValue(file, ExtraTextSection(600), "GERMAN", u"");
    SaveLanguageDocument(LanguageFilePath("FormFixture"), file);
    CurrentLanguage = "GERMAN";
    ReadLanguageFile(Form.get(), MessageTexts.data(), MessageTextCount);
    EXPECT_EQ(MessageTexts[37], u"Text 37");
    EXPECT_EQ(MessageTexts[169], u"Text 169");
    EXPECT_EQ(MessageTexts[38], u"") << "a message of the printers' own without a translation";
    EXPECT_EQ(MessageTexts[342], u"No users entered");
    EXPECT_EQ(MessageTexts[600], u"All users must have names") << "an empty translation";
    EXPECT_EQ(MessageTexts[MessageTextCount - 1], EnglishMessageText(MessageTextCount - 1));
}

// A language file edited by hand whose translation has other placeholders
// than its English text (a number where a name goes, one missing, one more):
// the English text is used, and showing it raises nothing. Placeholders in
// another order are a translation like any other.
TEST_F(LanguageReader, ATranslationWithOtherPlaceholdersGivesWayToItsEnglish)
{
    const struct {
        const char* Name;
        int Entry;
        std::u16string German;
        bool Taken;
    } cases[] = {
        {"NumberForAName", 622, u"Senden von %0:d an %1:s wurde gestoppt.", false},
        {"OneMissing", 622, u"Senden an %1:s wurde gestoppt.", false},
        {"OneMore", 661, u"Angemeldet bei \"%0:s\" als \"%1:s\" (Stufe %2:d, %3:s).", false},
        {"Unindexed", 661, u"Angemeldet bei %s als %s (Stufe %d).", false},
        {"Reordered", 662, u"%1:d von %2:d Dateien an den Drucker \"%0:s\" gesendet.", true},
        {"Percent", 663, u"%1:d von %2:d (100 %%) nach \"%0:s\" kopiert.", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TIniDocument file(TIniEncoding::Utf16LE);
        SetLanguageValue(file, ExtraTextSection(c.Entry), "GERMAN", c.German);
        SaveLanguageDocument(LanguageFilePath("FormFixture"), file);
        CurrentLanguage = "GERMAN";
        LoadEnglishMessageTexts();
        ReadLanguageFile(Form.get(), MessageTexts.data(), MessageTextCount);
        EXPECT_EQ(MessageTexts[size_t(c.Entry)],
                  c.Taken ? WideString(c.German) : EnglishMessageText(c.Entry));
        EXPECT_EQ(SamePlaceholders(EnglishMessageText(c.Entry), c.German), c.Taken);
        if (c.Entry == 622 || c.Entry == 661)
            EXPECT_NO_THROW(MessageText(c.Entry, {AnsiString("Line 1"), AnsiString("admin"), 2}));
        else
            EXPECT_NO_THROW(MessageText(c.Entry, {AnsiString("Line 1"), 2, 3}));
    }
    LoadEnglishMessageTexts();
}

TEST_F(LanguageReader, AWindowWithoutAFileKeepsItsTexts)
{
    RemoveLanguageFile("FormFixture");
    CurrentLanguage = "GERMAN";
    ReadLanguageFile(Form.get(), MessageTexts.data(), MessageTextCount);
    EXPECT_EQ(Form->GetCaption(), u"Fixture");
    EXPECT_EQ(Control<TUniButton>("ButtonOk")->GetCaption(), u"&Ok");
    EXPECT_EQ(MessageTexts[37], u"Only 9 labels can be open at once");
    EXPECT_TRUE(Boxes.empty());
}

// A file that is there but cannot be read: one message, in the current
// language, that names the file and why; the active label redrawn once, and
// the window as it was. What another failure says is its reason, shown by
// the rule for outside texts.
TEST_F(LanguageReader, ADamagedFileGivesOneMessageNamingTheFileAndWhy)
{
    const std::string path = LanguageFilePath("FormFixture");
    const WideString shownPath = ShownText(UTF8Decode(path));
    MessageTexts[TextLanguageFileNotAFile] =
        u"Die Sprachdatei \u201E%0:s\u201C konnte nicht gelesen werden: Sie ist keine Datei.";
    MessageTexts[TextLanguageFileTooLarge] = u"Die Sprachdatei \u201E%0:s\u201C konnte nicht gelesen werden: "
                                             u"Sie ist gr\u00F6\u00DFer als %1:d MB.";
    const struct {
        const char* Damage;
        WideString Expected;
    } cases[] = {
        {"folder",
         u"Die Sprachdatei \u201E" + shownPath + u"\u201C konnte nicht gelesen werden: Sie ist keine Datei."},
        {"too large", u"Die Sprachdatei \u201E" + shownPath +
                          u"\u201C konnte nicht gelesen werden: Sie ist gr\u00F6\u00DFer als 16 MB."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Damage);
        RemoveLanguageFile("FormFixture");
        if (std::string(c.Damage) == "folder") {
            std::filesystem::create_directories(path + "/inside");
        } else {
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            std::ofstream(path) << "[FormFixture Caption]\nGERMAN=Vorlage\n";
            std::filesystem::resize_file(path, (size_t(16) << 20) + 1);
        }
        Boxes.clear();
        Redraws = 0;
        CurrentLanguage = "GERMAN";
        ReadLanguageFile(Form.get(), MessageTexts.data(), MessageTextCount);
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0].Text, c.Expected);
        EXPECT_EQ(Redraws, 1);
        EXPECT_EQ(Form->GetCaption(), u"Fixture");
        EXPECT_EQ(MessageTexts[37], u"Only 9 labels can be open at once");
    }
    LoadEnglishMessageTexts();
    // Any other failure: its message is the reason, escaped and cut.
    const WideString other =
        LanguageFileProblemText(path, std::runtime_error("bad\x1B[2J" + std::string(500, 'x')));
    EXPECT_TRUE(other.starts_with(u"The language file \"" + shownPath + u"\" could not be read: bad\\x1B[2J"))
        << UTF8Encode(other);
    EXPECT_EQ(other.back(), u'\u2026');
    EXPECT_EQ(other.find(u'\x1B'), WideString::npos);
}

// Of the main window only the components it had when its creation handler
// counted them take part: the status bar's progress bar, made later, never.
TEST_F(LanguageReader, TheMainWindowVisitsOnlyItsCountedComponents)
{
    std::unique_ptr<TFixtureForm> main(new TFixtureForm(nullptr, FixtureLayout("FormMain")));
    const int counted = main->ComponentCount();
    auto* late = new TUniLabel(main.get());
    late->SetName("LabelLate");
    late->SetCaption(u"late");
    WriteLanguageFileText("FormMain", {{"LabelLate Caption", {{"GERMAN", u"sp\u00E4t"}}},
                                       {"LabelName Caption", {{"GERMAN", u"Name DE"}}}});
    MainComponentCount = counted;
    CurrentLanguage = "GERMAN";
    ReadLanguageFile(main.get(), nullptr, 0);
    MainComponentCount = -1;
    RemoveLanguageFile("FormMain");
    EXPECT_EQ(late->GetCaption(), u"late");
    EXPECT_EQ(Find<TUniLabel>(main.get(), "LabelName")->GetCaption(), u"Name DE");
}

// The sections of each kind of control, as the reader and the writer name
// them: a radio group with 3 items reads " Item0" to " Item2", a page
// control its pages' captions.
TEST_F(LanguageReader, SectionNamesFollowTheComponentRules)
{
    auto sections = [&](TLanguageTool tool) {
        std::vector<std::string> names;
        for (const TLanguageText& text : WalkLanguageTexts(Form.get(), MessageTexts.data(), 2, tool).Texts)
            names.push_back(text.Section);
        return names;
    };
    const std::vector<std::string> reader = {"FormFixture Caption",
                                             " Extra Text0",
                                             " Extra Text1",
                                             "File1 Caption",
                                             "File1 Hint",
                                             "LabelName Caption",
                                             "LabelName Hint",
                                             "ButtonOk Caption",
                                             "ButtonOk Hint",
                                             "CheckBoxKeep Caption",
                                             "CheckBoxKeep Hint",
                                             "RadioGroupSpeed Caption",
                                             "RadioGroupSpeed Hint",
                                             "RadioGroupSpeed Item0",
                                             "RadioGroupSpeed Item1",
                                             "RadioGroupSpeed Item2",
                                             "LabeledEditTitle Caption",
                                             "LabeledEditTitle Hint",
                                             "ToolButtonNew Caption",
                                             "ToolButtonNew Hint",
                                             "PageControlPages Item0",
                                             "PageControlPages Item1",
                                             "ListViewRows Item0",
                                             "ListViewRows Item1",
                                             "SeriesSpeed Title",
                                             "SeriesDistance Title"};
    EXPECT_EQ(sections(TLanguageTool::Reader), reader);
    // The writer also keeps what the labelled edit holds, as the English text.
    std::vector<std::string> writer = reader;
    writer.insert(std::find(writer.begin(), writer.end(), "LabeledEditTitle Caption"),
                  "LabeledEditTitle Text");
    EXPECT_EQ(sections(TLanguageTool::Writer), writer);
    const TLanguageWalk walk = WalkLanguageTexts(Form.get(), nullptr, 0, TLanguageTool::Writer);
    ASSERT_EQ(walk.Others.size(), 1u);
    EXPECT_EQ(walk.Others[0]->GetName(), "PanelInfo");
}

} // namespace

#include "LanguageReaderTest.moc"
