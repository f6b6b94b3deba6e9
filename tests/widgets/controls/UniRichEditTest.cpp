// The Unicode rich edit: its window keeps one CR per line break, and every
// position, length and text it hands out counts CR LF as the class library
// does; rich text (RTF) goes in and out with its formatting and wide text.
#include "tests/widgets/controls/UniTestSupport.h"

#include "platform/gui/graphics/AnsiText.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Streams.h"
#include "widgets/controls/UniRichEdit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

namespace {

using namespace unitest;

class UniRichEditTest : public UniTest {
protected:
    void SetUp() override
    {
        UniTest::SetUp();
        Rich = Make<TUniRichEdit>(8, 8, 300, 200);
        Rich->HandleNeeded();
    }
    TUniRichEdit* Rich = nullptr;
};

TEST_F(UniRichEditTest, ItsWindowIsUnicodeWithOneCharacterPerLineBreak)
{
    ASSERT_TRUE(IsWindowUnicode(Rich->Handle()));
    Rich->SetText(u"a\r\nb\r\nc");
    EXPECT_EQ(Rich->GetText(), u"a\r\nb\r\nc");
    // The window's own count.
    EXPECT_EQ(UniControl_GetText(Rich), u"a\rb\rc");
    Rich->SetSelStart(7);
    EXPECT_EQ(Rich->GetSelStart(), 7);
    EXPECT_EQ(Rich->TCustomRichEdit::GetSelStart(), 5);
}

// Caller positions (CR LF) and window positions (CR) of "ab\r\n\r\nc\u4E2D\r\nd".
TEST_F(UniRichEditTest, PositionsConvertBetweenCrLfAndTheWindowsCr)
{
    Rich->SetText(u"ab\r\n\r\nc\u4E2D\r\nd");
    struct Case {
        int Caller;
        int Window;
    };
    // Each caller position of a character (not the LF half of a break).
    const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {4, 3}, {6, 4}, {7, 5}, {8, 6}, {10, 7}, {11, 8}};
    for (const Case& c : cases) {
        EXPECT_EQ(Rich->RawWin32CharPos(c.Caller), c.Window) << c.Caller;
        EXPECT_EQ(Rich->EmulatedCharPos(c.Window), c.Caller) << c.Window;
        Rich->SetSelStart(c.Caller);
        EXPECT_EQ(Rich->GetSelStart(), c.Caller);
    }
    // A selection over two breaks counts four characters for them.
    Rich->SetSelStart(1);
    Rich->SetSelLength(7);
    EXPECT_EQ(Rich->TCustomRichEdit::GetSelLength(), 5);
    EXPECT_EQ(Rich->GetSelLength(), 7);
    EXPECT_EQ(Rich->GetWideSelText(), u"b\r\n\r\nc\u4E2D");
    Rich->SetWideSelText(u"\u20AC\r\n");
    EXPECT_EQ(Rich->GetText(), u"a\u20AC\r\n\r\nd");
}

TEST_F(UniRichEditTest, LinesAreReadAndEditedWhole)
{
    Rich->SetText(u"a\r\n\u4E2D\r\nc");
    TUniStrings* lines = Rich->GetLines();
    EXPECT_EQ(lines->Count(), 3);
    EXPECT_EQ(lines->Get(1), u"\u4E2D");
    lines->Delete(1);
    EXPECT_EQ(Rich->GetText(), u"a\r\nc");
    lines->Insert(1, u"\u20AC");
    EXPECT_EQ(Rich->GetText(), u"a\r\n\u20AC\r\nc");
    lines->Add(u"d");
    EXPECT_EQ(lines->Count(), 4);
    EXPECT_EQ(lines->Get(3), u"d");
    lines->Put(0, u"\u4E2D\u6587");
    EXPECT_EQ(Rich->GetText(), u"\u4E2D\u6587\r\n\u20AC\r\nc\r\nd");
}

TEST_F(UniRichEditTest, FindTextAnswersInCallerPositions)
{
    Rich->SetText(u"one\r\ntwo \u4E2D\r\nTwo");
    struct Case {
        WideString Text;
        int Start, Length;
        TSearchTypes Options;
        int Found;
    };
    const Case cases[] = {
        {u"two", 0, 100, 0, 5},
        {u"\u4E2D", 0, 100, 0, 9},
        {u"Two", 0, 100, stMatchCase, 12},
        {u"two", 6, 100, 0, 12},
        // Beyond the range searched, or not there at all.
        {u"Two", 0, 10, stMatchCase, -1},
        {u"three", 0, 100, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rich->FindText(c.Text, c.Start, c.Length, c.Options), c.Found) << QString::fromStdU16String(c.Text).toStdString();
}

// Rich text set as Text loads formatted; written out and read back it is
// the same, wide characters included.
TEST_F(UniRichEditTest, RichTextMakesARoundTripWithItsFormatsAndWideText)
{
    const WideString rtf = u"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 plain \\b bold\\b0  \\u20013?\\par second}";
    Rich->SetText(rtf);
    EXPECT_EQ(Rich->GetText(), u"plain bold \u4E2D\r\nsecond");
    Rich->SetSelStart(6);
    Rich->SetSelLength(4);
    EXPECT_TRUE(Rich->GetSelAttributes()->GetStyle() & TFont::fsBold);

    TMemoryStream stream;
    Rich->GetLines()->SaveToStream(&stream);
    auto* copy = Make<TUniRichEdit>(8, 220, 300, 60);
    stream.SetPosition(0);
    copy->GetLines()->LoadFromStream(&stream);
    EXPECT_EQ(copy->GetText(), Rich->GetText());
    EXPECT_EQ(copy->GetRichText(), Rich->GetRichText());
    copy->SetSelStart(6);
    copy->SetSelLength(4);
    EXPECT_TRUE(copy->GetSelAttributes()->GetStyle() & TFont::fsBold);
}

// Plain-text files with a wide name hold the wide lines (UTF-16 with its
// byte-order mark); a rich-text file keeps the formatting.
TEST_F(UniRichEditTest, LinesGoToFilesByTheirWideNames)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const WideString folder = QStringToWide(QDir::toNativeSeparators(dir.path()));
    for (const bool plain : {true, false}) {
        const WideString name = folder + u"/\u4E2D" + (plain ? u".txt" : u".rtf");
        Rich->PlainText = plain;
        Rich->SetText(u"first \u4E2D\r\nsecond");
        Rich->GetLines()->SaveToFile(name);
        EXPECT_TRUE(QFile::exists(WideToQString(name)));
        Rich->SetText(u"");
        Rich->GetLines()->LoadFromFile(name);
        ASSERT_GE(Rich->GetLines()->Count(), 2) << plain;
        EXPECT_EQ(Rich->GetLines()->Get(0), u"first \u4E2D") << plain;
        EXPECT_EQ(Rich->GetLines()->Get(1), u"second") << plain;
        QFile file(WideToQString(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_EQ(bytes.startsWith("\xFF\xFE"), plain);
        EXPECT_EQ(bytes.startsWith("{\\rtf"), !plain);
    }
}

TEST_F(UniRichEditTest, TheSamePlainTextIsWrittenOnlyOnce)
{
    int changes = 0;
    Rich->OnChange = [&](TObject*) { ++changes; };
    Rich->SetText(u"same \u4E2D\r\ntext");
    const int first = changes;
    EXPECT_GT(first, 0);
    Rich->SetText(u"same \u4E2D\r\ntext");
    EXPECT_EQ(changes, first);
}

// Without WantReturns, Return makes no line break unless Ctrl is held.
TEST_F(UniRichEditTest, ReturnWithoutWantReturnsNeedsCtrl)
{
    struct Case {
        bool WantReturns;
        Qt::KeyboardModifiers Modifiers;
        bool Breaks;
    };
    const Case cases[] = {{true, Qt::NoModifier, true},
                          {false, Qt::NoModifier, false},
                          {false, Qt::ShiftModifier, false}};
    Form->Show();
    Rich->SetFocus();
    for (const Case& c : cases) {
        Rich->SetText(u"ab");
        Rich->SetSelStart(1);
        Rich->WantReturns = c.WantReturns;
        guitest::Key(Qt::Key_Return, c.Modifiers, QStringLiteral("\r"), WidgetOf(Rich->Handle()));
        EXPECT_EQ(Rich->GetText() == u"a\r\nb", c.Breaks) << c.WantReturns << " " << c.Modifiers.toInt();
    }
}

} // namespace
