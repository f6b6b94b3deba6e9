/*
 * Drives TRichEdit on a shown form built from the Layout text and checks it against the rich edit
 * window messages it answers. Each test gets a fresh form from SetUp, which finds the control by
 * its layout name, and TearDown deletes that form, so no state passes between tests. Positions are
 * checked in two counting schemes. The control's own text counts each line break as CR LF, while a
 * window made directly with the RichEdit20W class counts one CR. Other tests take rich text
 * through WriteRichText and ReadRichText, the Lines stream, the selection and default attributes,
 * key presses on the Qt widget behind the handle, and page-by-page formatting and printing to a
 * PDF file.
 */
#include "tests/platform/gui/ControlTestSupport.h"

#include "platform/gui/comctrls/RichEdit.h"
#include "platform/gui/graphics/Bitmap.h"
#include "platform/gui/graphics/Printer.h"
#include "platform/rtl/Streams.h"
#include "tests/support/TempHome.h"

#include <QTextEdit>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using guitest::Find;
using guitest::GuiTest;
using guitest::TTextLayoutForm;

// Form text in the layout format TTextLayoutForm reads: one 400 by 300 form holding the rich edit
// named RichEditNotes that SetUp looks up.
const char* const Layout = R"(object FormKnowledge: TForm
  Width = 400
  Height = 300
  object RichEditNotes: TRichEdit
    Left = 8
    Top = 8
    Width = 300
    Height = 200
    TabOrder = 0
  end
end
)";

class RichEditTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        Form = new TTextLayoutForm(Application, Layout);
        // The form is built and shown before Find and the tests use it, so the control has a
        // window handle for the messages sent to it.
        Form->AfterConstruction();
        Edit = Find<TRichEdit>(Form, "RichEditNotes");
        Form->Show();
    }
    void TearDown() override
    {
        delete Form;
        GuiTest::TearDown();
    }
    TForm* Form = nullptr;
    TRichEdit* Edit = nullptr;
};

TEST_F(RichEditTest, PositionsCountALineBreakAsCrLf)
{
    Edit->GetLines()->SetText("a\nb\nc");
    EXPECT_EQ(Edit->GetText(), "a\r\nb\r\nc");
    EXPECT_EQ(Edit->GetLines()->Count(), 3);
    EXPECT_EQ(Edit->GetLines()->Get(1), "b");
    EXPECT_EQ(Edit->GetTextLen(), 7);
    Edit->SetSelStart(7);
    EXPECT_EQ(Edit->GetSelStart(), 7);
    Edit->SetSelStart(3);
    // Start 3 and length 4 cover b, CR, LF and c, positions 3 to 6.
    Edit->SetSelLength(4);
    EXPECT_EQ(Edit->GetSelText(), "b\r\nc");
    const HWND h = Edit->Handle();
    EXPECT_EQ(::SendMessage(h, EM_LINEINDEX, 2, 0), 6);
    EXPECT_EQ(::SendMessage(h, EM_EXLINEFROMCHAR, 0, 6), 2);
    CHARRANGE range;
    ::SendMessage(h, EM_EXGETSEL, 0, LPARAM(&range));
    EXPECT_EQ(range.cpMin, 3);
    EXPECT_EQ(range.cpMax, 7);
    char buffer[16] = {};
    // EM_GETSELTEXT returns the 4 characters copied, matching the selection length; the 16-byte
    // buffer is larger than the selection.
    EXPECT_EQ(::SendMessage(h, EM_GETSELTEXT, 0, LPARAM(buffer)), 4);
    EXPECT_STREQ(buffer, "b\r\nc");
    // A line inserted between the others.
    Edit->GetLines()->Insert(1, "new");
    // Insert at index 1 puts the new line before b, with CR LF separators on both sides of it.
    EXPECT_EQ(Edit->GetText(), "a\r\nnew\r\nb\r\nc");
}

TEST_F(RichEditTest, TheLaterWindowClassesCountASingleCr)
{
    // The classes are registered before CreateWindowExW can make a RichEdit20W window as a child
    // of the form.
    RegisterRichEditClasses();
    const HWND h = CreateWindowExW(0, "RichEdit20W", u"", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 0, 0, 200,
                                   100, Form->Handle());
    ASSERT_NE(h, nullptr);
    ASSERT_TRUE(IsWindowUnicode(h));
    SetWindowTextW(h, u"a\r\nb\r\nc");
    // Text given with CR LF reads back with each pair turned into one CR. So a\rb\rc is 5
    // characters, and the positions below count in that scheme.
    EXPECT_EQ(GetWindowTextWide(h), u"a\rb\rc");
    ::SendMessage(h, EM_SETSEL, 5, 5);
    CHARRANGE range;
    ::SendMessage(h, EM_EXGETSEL, 0, LPARAM(&range));
    // A caret at 5 is the end of the 5-character text.
    EXPECT_EQ(range.cpMax, 5);
    EXPECT_EQ(::SendMessage(h, EM_EXLINEFROMCHAR, 0, 4), 2);
    EXPECT_EQ(::SendMessage(h, EM_LINEINDEX, 1, 0), 2);
    FINDTEXTW find{{0, -1}, u"C"};
    // Without FR_MATCHCASE the search ignores case, so the upper-case C finds the lower-case c at
    // index 4. The range {0, -1} searches to the end of the text.
    EXPECT_EQ(::SendMessage(h, EM_FINDTEXTW, FR_DOWN, LPARAM(&find)), 4);
    // Rich text given as the window's text is read as such.
    SetWindowTextW(h, u"{\\rtf1 x\\par y}");
    // The \par ends the first paragraph, which this class shows as one CR.
    EXPECT_EQ(GetWindowTextWide(h), u"x\ry");
    // The window was made here rather than by a control, so the test destroys it itself.
    DestroyWindow(h);
}

TEST_F(RichEditTest, FindTextHonoursCaseWholeWordsAndTheRange)
{
    // The first line is 16 characters and CR LF takes 16 and 17, so Labels starts at 18 and the
    // lower-case print at 25.
    Edit->SetText("Print the label.\r\nLabels print.");
    EXPECT_EQ(Edit->FindText("label", 0, Edit->GetTextLen(), 0), 10);
    // Searching from 11 skips the label at 10 and finds Label inside Labels at 18, case ignored.
    EXPECT_EQ(Edit->FindText("label", 11, Edit->GetTextLen() - 11, 0), 18);
    // With stWholeWord, Labels is not the word label, so nothing is found.
    EXPECT_EQ(Edit->FindText("label", 11, Edit->GetTextLen() - 11, stWholeWord), -1);
    // Matching case passes over Print at 0.
    EXPECT_EQ(Edit->FindText("print", 0, Edit->GetTextLen(), stMatchCase), 25);
    // A 5-character range ends long before 25, so it cannot hold the lower-case match.
    EXPECT_EQ(Edit->FindText("print", 0, 5, stMatchCase), -1);
    EXPECT_EQ(Edit->FindText("missing", 0, Edit->GetTextLen(), 0), -1);
    // An empty search string finds nothing rather than matching at the start.
    EXPECT_EQ(Edit->FindText("", 0, Edit->GetTextLen(), 0), -1);
}

TEST_F(RichEditTest, RichTextRoundTripsThroughTheWindowAndTheLines)
{
    TRichDocument doc;
    TRichCharFormat bold;
    bold.Bold = true;
    bold.FontName = "Arial";
    // HalfPoints counts half points, so 28 is a 14-point font.
    bold.HalfPoints = 28;
    TRichCharFormat blue;
    // In COLORREF order, 0x00BBGGRR, 0xFF0000 is pure blue.
    blue.Color = 0xFF0000;
    blue.Italic = true;
    doc.Paragraphs[0].Append(u"Head ", bold);
    doc.Paragraphs[0].Alignment = raCenter;
    doc.Paragraphs.emplace_back();
    doc.Paragraphs[1].Append(u"plain ", {});
    doc.Paragraphs[1].Append(u"\u65E5\u672C blue", blue);
    const AnsiString rtf = WriteRichText(doc);
    Edit->SetRichText(rtf);
    // GetText joins the paragraphs with CR LF, and WideToAnsi brings the Unicode part to the
    // control's narrow text.
    EXPECT_EQ(Edit->GetText(), WideToAnsi(u"Head \r\nplain \u65E5\u672C blue"));
    // GetRichText gives back exactly the bytes that were set, so the window keeps every format the
    // writer produced.
    EXPECT_EQ(Edit->GetRichText(), rtf);

    // Lines save rich text and load it back.
    TMemoryStream stream;
    // With PlainText false, saving the lines writes rich text. LoadFromStream reads it back to the
    // same bytes after Clear emptied the control.
    Edit->GetLines()->SaveToStream(&stream);
    Edit->Clear();
    EXPECT_EQ(Edit->GetText(), "");
    // The position goes back to 0 before loading; otherwise reading would start at the end of what
    // was just written.
    stream.SetPosition(0);
    Edit->GetLines()->LoadFromStream(&stream);
    EXPECT_EQ(Edit->GetRichText(), rtf);
    // Plain text saves and loads text.
    Edit->PlainText = true;
    TMemoryStream plain;
    Edit->GetLines()->SaveToStream(&plain);
    // With PlainText true the stream holds the control's text itself, byte for byte, with no RTF
    // around it.
    EXPECT_EQ(std::string(static_cast<const char*>(plain.Memory()), size_t(plain.GetSize())),
              Edit->GetText());

    // The window made again keeps the formats.
    Edit->PlainText = false;
    // The rich text must survive the window being made again through CM_RECREATEWND, read after
    // guitest::Settle has run.
    Edit->Perform(CM_RECREATEWND, 0, 0);
    guitest::Settle();
    EXPECT_EQ(Edit->GetRichText(), rtf);
}

TEST_F(RichEditTest, SelectionAndDefaultAttributes)
{
    Edit->SetText("one two");
    Edit->SetSelStart(4);
    // Start 4 and length 3 select the word two.
    Edit->SetSelLength(3);
    Edit->GetSelAttributes()->SetStyle(TFont::TFontStyles(TFont::fsBold));
    Edit->GetSelAttributes()->SetColor(clRed);
    // A size of 14 points is stored as 28 half points, as the document read below shows.
    Edit->GetSelAttributes()->SetSize(14);
    EXPECT_TRUE(Edit->GetSelAttributes()->GetStyle() & TFont::fsBold);
    EXPECT_EQ(Edit->GetSelAttributes()->GetColor(), clRed);
    EXPECT_EQ(Edit->GetSelAttributes()->GetSize(), 14);
    // Over both words only the name is the same.
    Edit->SelectAll();
    // ConsistentAttributes sets a CFM_ flag only for an attribute that is the same over the whole
    // selection. The face is shared, but bold and colour differ between one and two.
    const DWORD same = Edit->GetSelAttributes()->ConsistentAttributes();
    EXPECT_TRUE(same & CFM_FACE);
    EXPECT_FALSE(same & CFM_BOLD);
    EXPECT_FALSE(same & CFM_COLOR);
    TRichDocument doc;
    ASSERT_TRUE(ReadRichText(Edit->GetRichText(), doc));
    // The format change splits the paragraph into two runs, and the second holds two with all
    // three attributes.
    ASSERT_EQ(doc.Paragraphs[0].Runs.size(), 2u);
    EXPECT_EQ(doc.Paragraphs[0].Runs[1].Text, u"two");
    EXPECT_TRUE(doc.Paragraphs[0].Runs[1].Format.Bold);
    // clRed reads back as COLORREF 0x0000FF.
    EXPECT_EQ(doc.Paragraphs[0].Runs[1].Format.Color, 0x0000FF);
    EXPECT_EQ(doc.Paragraphs[0].Runs[1].Format.HalfPoints, 28);

    // Default attributes and paragraph alignment are set and read through their own objects, apart
    // from the selection ones.
    Edit->GetDefAttributes()->SetName("Courier New");
    Edit->GetDefAttributes()->SetSize(12);
    EXPECT_EQ(Edit->GetDefAttributes()->GetName(), "Courier New");
    EXPECT_EQ(Edit->GetDefAttributes()->GetSize(), 12);
    Edit->GetParagraph()->SetAlignment(taCenter);
    EXPECT_EQ(Edit->GetParagraph()->GetAlignment(), taCenter);
}

TEST_F(RichEditTest, TypingAndEvents)
{
    int changes = 0, selections = 0;
    // The handlers only count. Four keys are pressed, and the checks below ask for at least one
    // call of each per key.
    Edit->OnChange = [&](TObject*) { ++changes; };
    Edit->OnSelectionChange = [&](TObject*) { ++selections; };
    Edit->SetFocus();
    // Keys go to the Qt widget behind the control's handle, as a user's typing would.
    QWidget* w = WidgetOf(Edit->Handle());
    guitest::PressKey(w, Qt::Key_A, Qt::NoModifier, "a");
    guitest::PressKey(w, Qt::Key_B, Qt::NoModifier, "b");
    guitest::PressKey(w, Qt::Key_Return, Qt::NoModifier);
    guitest::PressKey(w, Qt::Key_C, Qt::NoModifier, "c");
    // Return added a line break, which the control reports as CR LF. After c the caret is at 5,
    // the end of ab CR LF c.
    EXPECT_EQ(Edit->GetText(), "ab\r\nc");
    EXPECT_EQ(Edit->GetSelStart(), 5);
    EXPECT_GE(changes, 4);
    EXPECT_GE(selections, 4);
    // Typing marks the control modified.
    EXPECT_TRUE(Edit->GetModified());
    // Without WantReturns, Return adds no line.
    Edit->WantReturns = false;
    guitest::PressKey(w, Qt::Key_Return, Qt::NoModifier);
    EXPECT_EQ(Edit->GetText(), "ab\r\nc");
}

TEST_F(RichEditTest, PrintingFormatsPageAfterPageUntilTheTextEnds)
{
    AnsiString text;
    // Two hundred lines, enough to need several pages.
    for (int i = 0; i < 200; ++i)
        text += "Line " + std::to_string(i) + " of the knowledge base\r\n";
    Edit->SetText(text);
    // Each range starts where the one before stopped and the last ends the text.
    TBitmap page;
    page.SetWidth(400);
    page.SetHeight(300);
    FORMATRANGE range;
    // The bitmap's canvas serves as both the rendering device and the target device.
    range.hdc = range.hdcTarget = page.Canvas;
    // FORMATRANGE rectangles are in twips. At 15 twips per pixel this is the bitmap's 400 by 300
    // pixels.
    range.rc = TRect(0, 0, 400 * 15, 300 * 15);
    range.chrg.cpMax = Edit->GetTextLen();
    int start = 0, pages = 0;
    // EM_FORMATRANGE with wParam 1 renders from cpMin and returns the first character that did not
    // fit, which becomes the next start. The 1000-page cap ends the loop if that never reaches the
    // end.
    while (start < Edit->GetTextLen() && pages < 1000) {
        range.chrg.cpMin = start;
        const int next = int(::SendMessage(Edit->Handle(), EM_FORMATRANGE, 1, LPARAM(&range)));
        // Each page must make progress; a returned index not past start would otherwise loop until
        // the cap.
        ASSERT_GT(next, start);
        start = next;
        ++pages;
    }
    EXPECT_EQ(start, Edit->GetTextLen());
    EXPECT_GT(pages, 5);

    testsupport::TempHome home;
    TPrinter pdf;
    const AnsiString file = (home.Root / "notes.pdf").string();
    pdf.SetOutputFileName(file);
    // Print goes to the printer that SetPrinter installs. So the PDF printer is put in for the
    // call, and the previous one is restored after it.
    TPrinter* previous = SetPrinter(&pdf);
    Edit->Print("Notes");
    SetPrinter(previous);
    // As many pages in the file as the text needs on the printer's page.
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int printed = 0;
    // Each page object carries /Type /Page, and the page tree node carries /Type /Pages, which
    // also starts with /Type /Page. So 12-character matches on /Pages are skipped.
    for (size_t at = bytes.find("/Type /Page"); at != std::string::npos;
         at = bytes.find("/Type /Page", at + 1))
        if (bytes.compare(at, 12, "/Type /Pages") != 0)
            ++printed;
    EXPECT_GT(printed, 1);
    // The test expects the printer's page to hold more than the 400 by 300 bitmap. It should print
    // fewer pages than the loop above counted, but still more than one.
    EXPECT_LT(printed, pages);
}

} // namespace
