// The Expert page: the knowledge base shipped with the program, filtered on
// Enter in either letter case, a note's picture shown on a click, and a
// missing base said once when the user searches, never at start or per key.
#include "tests/diagnostics/DiagnosticsTestSupport.h"

#include "diagnostics/frames/FrameKnowledge.h"
#include "localisation/LanguageSwitch.h"
#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "widgets/controls/UniComCtrls.h"
#include "widgets/controls/UniExtCtrls.h"
#include "widgets/controls/UniLabeledEdit.h"
#include "widgets/controls/UniStdCtrls.h"
#include "widgets/controls/UniToolBar.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QXmlStreamReader>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace diagtest;

namespace {

namespace fs = std::filesystem;

class KnowledgePage : public DiagnosticsTest {
protected:
    void Search(const char16_t* word)
    {
        Window->LabeledEditFindKnowledge->SetText(word);
        WORD enter = VK_RETURN;
        PressKey(Window->LabeledEditFindKnowledge, enter);
    }
    std::vector<WideString> Listed() const
    {
        std::vector<WideString> items;
        for (TFrameKnowledge* row : Window->KnowledgeFrames)
            if (row)
                items.push_back(row->_LabelItemNumber->GetCaption() + u" " +
                                row->_LabelDescription->GetCaption());
        return items;
    }
};

TEST_F(KnowledgePage, TheShippedNotesAreFoundInEitherLetterCase)
{
    // The program's data folder starts with the base the program ships.
    ASSERT_TRUE(fs::exists(Home->Home() / "knowledge" / "knowledge.ini"));
    Search(u"");
    EXPECT_EQ(Listed().size(), 6u);
    for (const char16_t* word : {u"foil", u"FOIL"}) {
        Search(word);
        EXPECT_EQ(Listed(),
                  (std::vector<WideString>{
                      u"Item0001 Faint print: check the density, the printhead resistance and the foil",
                      u"Item0002 Foil breaks: check the foil path, the foil clutch and the foil tension"}));
    }
    // A click on a row shows its picture below the list.
    TFrameKnowledge* row = Window->KnowledgeFrames[1];
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetName(), "_KnowledgeFrame1");
    row->_LabelDescription->Click();
    EXPECT_EQ(Window->_ImageNotes->GetPicture()->GetWidth(), 480);
    EXPECT_EQ(Window->_ImageNotes->GetPicture()->GetHeight(), 300);
    const QImage picture = Window->_ImageNotes->GetPicture()->GetGraphic()->ToQImage();
    int purple = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            purple += QColor(picture.pixel(x, y)) == QColor(0x7b, 0x5e, 0xa7);
    EXPECT_GT(purple, 500) << "the take-up roll of the foil path";
    // Typing without Enter changes nothing; Clear Filter empties the list.
    Window->LabeledEditFindKnowledge->SetText(u"xyz");
    WORD key = 'Z';
    PressKey(Window->LabeledEditFindKnowledge, key);
    EXPECT_EQ(Listed().size(), 2u);
    Window->ToolButtonClearFilter->Click();
    EXPECT_TRUE(Listed().empty());
    EXPECT_EQ(Window->LabeledEditFindKnowledge->GetText(), u"");
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(KnowledgePage, AMissingBaseIsSaidWhenTheUserSearches)
{
    fs::remove_all(Home->Home() / "knowledge");
    // A window made without a base says nothing about it.
    Window->FormCreate(Window);
    EXPECT_TRUE(Boxes.empty());
    Window->LabeledEditFindKnowledge->SetText(u"fo");
    WORD key = 'O';
    PressKey(Window->LabeledEditFindKnowledge, key);
    EXPECT_TRUE(Boxes.empty()) << "nothing at a key";
    Search(u"foil");
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].rfind("knowledge.ini missing", 0), 0u) << Boxes[0];
    EXPECT_NE(Boxes[0].find((Home->Home() / "knowledge").string()), std::string::npos)
        << "the data folder where the base belongs: " << Boxes[0];
    EXPECT_TRUE(Listed().empty());
    // Enter closes the box; its release lands on the filter and must not
    // search again, or the box would come back for ever.
    WORD enter = VK_RETURN;
    Window->LabeledEditFindKnowledge->OnKeyUp(Window->LabeledEditFindKnowledge, enter, 0);
    EXPECT_EQ(Boxes.size(), 1u);
    Search(u"foil");
    EXPECT_EQ(Boxes.size(), 2u) << "a new Enter searches again";
}

TEST_F(KnowledgePage, PicturesThatCannotBeShownSaySo)
{
    fs::create_directories(Home->Home() / "knowledge");
    std::ofstream(Home->Home() / "knowledge" / "knowledge.ini")
        << "[Item0001]\r\nDescription=no picture\r\nImage=\r\n"
           "[Item0002]\r\nDescription=outside\r\nImage=../../etc/passwd.bmp\r\n";
    Search(u"");
    ASSERT_EQ(Listed().size(), 2u);
    Window->KnowledgeFrames[0]->FrameClick(nullptr);
    Window->KnowledgeFrames[1]->FrameClick(nullptr);
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_NE(Boxes[0].find("cannot be shown"), std::string::npos) << Boxes[0];
    EXPECT_NE(Boxes[1].find("outside"), std::string::npos) << Boxes[1];
}

// What is no picture says why in the user's language, whatever the picture
// class found wrong with it.
TEST_F(KnowledgePage, APictureThatIsNoneSaysWhyInTheUsersLanguage)
{
    struct TRestoreEnglish {
        ~TRestoreEnglish() { ChangeLanguage("ENGLISH"); }
    } restore;
    const fs::path folder = Home->Home() / "knowledge";
    fs::create_directories(folder);
    for (const char* name : {"text.bmp", "text.jpg", "text.svg", "text.gif"})
        std::ofstream(folder / name) << "no picture at all";
    std::ofstream(folder / "knowledge.ini") << "[Item0001]\r\nDescription=bitmap\r\nImage=text.bmp\r\n"
                                               "[Item0002]\r\nDescription=jpeg\r\nImage=text.jpg\r\n"
                                               "[Item0003]\r\nDescription=svg\r\nImage=text.svg\r\n"
                                               "[Item0004]\r\nDescription=gif\r\nImage=text.gif\r\n";
    ChangeLanguage("GERMAN");
    const WideString noPicture = MessageText(TextHoldsNoPicture);
    const WideString noKind = MessageText(TextPictureKindNotOpened, {u"gif"});
    ASSERT_NE(noPicture, EnglishMessageText(TextHoldsNoPicture));
    ASSERT_NE(noKind, WideFormat(EnglishMessageText(TextPictureKindNotOpened), {u"gif"}));
    Search(u"");
    ASSERT_EQ(Listed().size(), 4u);
    const WideString reasons[] = {noPicture, noPicture, noPicture, noKind};
    for (size_t i = 0; i < std::size(reasons); ++i) {
        TFrameKnowledge* row = Window->KnowledgeFrames[i];
        SCOPED_TRACE(WideToAnsi(row->_LabelDescription->GetCaption()));
        Boxes.clear();
        row->FrameClick(nullptr);
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0], WideToAnsi(MessageText(TextPictureNotShown, {row->PictureFile, reasons[i]})));
    }
}

// The shipped notes' pictures hold their texts inside the picture: each
// line, in the font and size it names, ends before the picture's edge.
TEST_F(KnowledgePage, EveryTextOfTheShippedPicturesStaysInsideThem)
{
    const QStringList files = QDir(":/defaults/knowledge").entryList({"*.svg"});
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        QFile file(":/defaults/knowledge/" + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        double width = 0;
        int texts = 0;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            const QXmlStreamAttributes a = xml.attributes();
            if (xml.name() == u"svg") {
                width = a.value("width").toDouble();
                continue;
            }
            if (xml.name() != u"text")
                continue;
            QFont font(a.value("font-family").toString().section(',', 0, 0).trimmed());
            font.setPixelSize(qRound(a.value("font-size").toDouble()));
            font.setBold(a.value("font-weight") == u"bold");
            const double x = a.value("x").toDouble();
            const QString text = xml.readElementText();
            const double advance = QFontMetricsF(font).horizontalAdvance(text);
            const QStringView anchor = a.value("text-anchor");
            const double left = anchor == u"middle" ? x - advance / 2 : anchor == u"end" ? x - advance : x;
            EXPECT_GE(left, 4) << text.toStdString();
            EXPECT_LE(left + advance, width - 4) << text.toStdString();
            ++texts;
        }
        ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
        EXPECT_GT(width, 0);
        EXPECT_GT(texts, 0);
    }
}

// The picture of a note goes with the list it was clicked in: a search that
// finds nothing, and Clear Filter, leave no picture beside the empty list.
TEST_F(KnowledgePage, ANotesPictureGoesWithItsList)
{
    const auto pictureShown = [this] {
        return Window->_ImageNotes->GetPicture()->GetWidth() > 0 && Window->_ImageNotes->GetWidth() > 0;
    };
    for (const bool clearFilter : {false, true}) {
        SCOPED_TRACE(clearFilter ? "Clear Filter" : "a search that finds nothing");
        Search(u"foil");
        ASSERT_EQ(Listed().size(), 2u);
        Window->KnowledgeFrames[0]->_LabelDescription->Click();
        ASSERT_TRUE(pictureShown());
        if (clearFilter)
            Window->ToolButtonClearFilter->Click();
        else
            Search(u"xyz");
        EXPECT_TRUE(Listed().empty());
        EXPECT_FALSE(pictureShown()) << "the last note's picture stays beside an empty list";
    }
    EXPECT_TRUE(Boxes.empty());
}

// A search that finds nothing says so, and that the notes are English: a
// German engineer's "Folie" finds none of the notes on the foil.
TEST_F(KnowledgePage, ASearchThatFindsNothingSaysSoInTheUsersLanguage)
{
    struct TRestoreEnglish {
        ~TRestoreEnglish() { ChangeLanguage("ENGLISH"); }
    } restore;
    ChangeLanguage("GERMAN");
    const WideString german = MessageText(TextNoKnowledgeFound, {u"Folie"});
    ASSERT_NE(german, WideFormat(EnglishMessageText(TextNoKnowledgeFound), {u"Folie"}));
    Search(u"Folie");
    EXPECT_TRUE(Listed().empty());
    EXPECT_EQ(Window->_StatusBarDiagnostics->GetSimpleText(), german);
    EXPECT_NE(german.find(u"Englisch"), WideString::npos) << WideToAnsi(german);

    // A search that finds notes takes the word back; what the status line
    // said of a printer stays.
    Search(u"foil");
    EXPECT_EQ(Listed().size(), 2u);
    EXPECT_EQ(Window->_StatusBarDiagnostics->GetSimpleText(), u"");
    Search(u"xyz");
    Window->_StatusBarDiagnostics->SetSimpleText(u"Sent TEST_FORMAT_1 to Bench.");
    Search(u"foil");
    EXPECT_EQ(Window->_StatusBarDiagnostics->GetSimpleText(), u"Sent TEST_FORMAT_1 to Bench.");
    EXPECT_TRUE(Boxes.empty());
}

} // namespace
