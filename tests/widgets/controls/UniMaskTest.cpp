// The Unicode masked edit: masks that accept and refuse what is typed
// (phone numbers, dates, literals, letters and digits of any script),
// blanks and required positions, wide paste, and the formatted text kept
// across a new window.
#include "tests/widgets/controls/UniTestSupport.h"

#include "platform/gui/graphics/Clipboard.h"
#include "widgets/controls/UniMask.h"

#include <vector>

namespace {

using namespace unitest;

class UniMaskTest : public UniTest {
protected:
    void SetUp() override
    {
        UniTest::SetUp();
        Edit = Make<TUniMaskEdit>(8, 8, 200, 24);
        Form->Show();
        Edit->SetFocus();
    }
    QWidget* Window() { return WidgetOf(Edit->Handle()); }
    // Each character as a key with its text, through the application's routing.
    void Type(const WideString& Text)
    {
        for (const char16_t c : Text) {
            const int key = c >= u'a' && c <= u'z'   ? Qt::Key_A + (c - u'a')
                            : c >= u'A' && c <= u'Z' ? Qt::Key_A + (c - u'A')
                            : c < 128                ? int(c)
                                                     : int(Qt::Key_unknown);
            guitest::PressKey(Window(), key, Qt::NoModifier, QString(QChar(c)));
        }
    }
    void Press(int Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
    {
        guitest::PressKey(Window(), Key, Modifiers);
    }
    std::pair<int, int> Selection() { return {Edit->GetSelStart(), Edit->GetSelLength()}; }
    TUniMaskEdit* Edit = nullptr;
};

struct TTypingCase {
    const char* Name;
    AnsiString Mask;
    WideString Typed;
    WideString EditText;
    WideString Text;
};

TEST_F(UniMaskTest, MasksTakeWhatTheyAllowAndRefuseTheRest)
{
    const std::vector<TTypingCase> cases = {
        {"phone", "\\(999\\)000-0000;1;_", u"5551234567", u"(555)123-4567", u"(555)123-4567"},
        {"phone refuses letters", "\\(999\\)000-0000;1;_", u"55x\u4E2D5", u"(555)___-____", u"(555)   -    "},
        {"phone without literals", "\\(999\\)000-0000;0;_", u"5551234567", u"(555)123-4567", u"5551234567"},
        // Blanks inside the text stay; only those at its end become spaces.
        {"date separator jumps a field", "!99/99/0000;1;_", u"3/12/2024", u"3_/12/2024", u"3_/12/2024"},
        {"letters of any script", "LLL;1;_", u"\u0416a\u00E9", u"\u0416a\u00E9", u"\u0416a\u00E9"},
        {"upper case directive", ">LLL;1;_", u"\u0436\u0443\u043A", u"\u0416\u0423\u041A",
         u"\u0416\u0423\u041A"},
        {"lower case directive", "<LL;1;_", u"AB", u"ab", u"ab"},
        {"digits of another script", "000;1;_", u"\u0663\u0664\u0665", u"\u0663\u0664\u0665",
         u"\u0663\u0664\u0665"},
        {"Chinese is no digit", "000;1;_", u"\u4E2D1", u"1__", u"1  "},
        {"any character", "CCC;1;_", u"\u4E2D\u6587x", u"\u4E2D\u6587x", u"\u4E2D\u6587x"},
        {"letter or digit", "AA;1;_", u"-7", u"7_", u"7 "},
        {"digit or sign", "###;1;_", u"+1x", u"+1_", u"+1 "},
        {"other blank", "99-99;1;*", u"12", u"12-**", u"12-  "},
    };
    for (const TTypingCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Edit->SetEditMask("");
        Edit->SetText(u"");
        Edit->SetEditMask(c.Mask);
        Press(Qt::Key_Home);
        Type(c.Typed);
        EXPECT_EQ(Edit->GetEditText(), c.EditText);
        EXPECT_EQ(Edit->GetText(), c.Text);
    }
}

TEST_F(UniMaskTest, TheCaretSelectsOnePositionAndSkipsLiterals)
{
    Edit->SetEditMask("\\(999\\)000-0000;1;_");
    Press(Qt::Key_Home);
    EXPECT_EQ(Selection(), std::make_pair(1, 1));
    Type(u"555");
    // Past the ")" at once, the position after it selected.
    EXPECT_EQ(Selection(), std::make_pair(5, 1));
    Type(u"12");
    Press(Qt::Key_Backspace);
    EXPECT_EQ(Edit->GetEditText(), u"(555)1__-____");
    EXPECT_EQ(Selection(), std::make_pair(6, 1));
    Press(Qt::Key_Left);
    Press(Qt::Key_Left);
    // Over the ")" to the last digit before it.
    EXPECT_EQ(Selection(), std::make_pair(3, 1));
    Press(Qt::Key_End);
    EXPECT_EQ(Selection(), std::make_pair(13, 0));
}

TEST_F(UniMaskTest, RequiredPositionsLeftBlankAreRefusedWithTheCaretOnTheFirst)
{
    Edit->SetEditMask("!99/99/0000;1;_");
    Press(Qt::Key_Home);
    Type(u"1/2/20");
    Press(Qt::Key_Return);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Selection(), std::make_pair(8, 1));
    EXPECT_THROW(Edit->ValidateEdit(), EDBEditError);
    Type(u"26");
    EXPECT_NO_THROW(Edit->ValidateEdit());
    EXPECT_EQ(Edit->GetText(), u"1_/2_/2026");
    // An empty value keeps any mask.
    Edit->SetText(u"");
    EXPECT_NO_THROW(Edit->ValidateEdit());
}

TEST_F(UniMaskTest, EscapeBringsBackTheTextTheEditHadBeforeTyping)
{
    Edit->SetEditMask("LLL;1;_");
    Edit->SetText(u"\u0416\u0416\u0416");
    Press(Qt::Key_Home);
    Type(u"ab");
    EXPECT_EQ(Edit->GetEditText(), u"ab\u0416");
    Press(Qt::Key_Escape);
    EXPECT_EQ(Edit->GetEditText(), u"\u0416\u0416\u0416");
}

TEST_F(UniMaskTest, PastedWideTextFillsTheMaskWithBlanksForWhatItRefuses)
{
    Edit->SetEditMask("LL-00;1;_");
    Press(Qt::Key_Home);
    Clipboard()->SetUnicodeText(u"\u0416\u4E2D\u0661x");
    Edit->Perform(WM_PASTE, 0, 0);
    // "中" is a letter of no case; "x" is no digit.
    EXPECT_EQ(Edit->GetEditText(), u"\u0416\u4E2D-\u0661_");
}

TEST_F(UniMaskTest, TheFormattedWideTextSurvivesANewWindowAndANewMask)
{
    Edit->SetEditMask("CCC-CC;1;_");
    Edit->SetText(u"\u4E2D\u6587a-\u20ACb");
    Edit->RecreateWnd();
    EXPECT_EQ(Edit->GetEditText(), u"\u4E2D\u6587a-\u20ACb");
    // Another mask formats the same characters its way.
    Edit->SetEditMask("CCCCC;0;_");
    EXPECT_EQ(Edit->GetEditText(), u"\u4E2D\u6587a\u20ACb");
    Edit->SetEditMask("");
    EXPECT_EQ(Edit->GetText(), u"\u4E2D\u6587a\u20ACb");
}

struct TFormatCase {
    AnsiString Mask;
    WideString Value;
    // MaskDoFormatTextW of Value (its positions without literals), and
    // PadInputLiteralsW of Value (taken as holding the literals).
    WideString Formatted;
    WideString Padded;
};

TEST(UniMaskFormat, WideFormattingPutsLiteralsAndBlanksInPlace)
{
    const std::vector<TFormatCase> cases = {
        // Formatting puts literals in without looking; padding finds them.
        {"000-000", u"12-3456", u"12--3456", u"12_-345"},
        {"!000-000", u"12-3456", u"12-3-456", u"_12-456"},
        {"000-000", u"12", u"12_-___", u"12_-___"},
        {"!000-000", u"12", u"___-_12", u"_12-___"},
        {"LL-LL", u"\u0416\u4E2D-\u6587", u"\u0416\u4E2D--\u6587", u"\u0416\u4E2D-\u6587_"},
        // A text without the literals loses what stands before the first.
        {"(999)", u"\u0663", u"(\u0663__)", u"(___)"},
    };
    for (const TFormatCase& c : cases) {
        SCOPED_TRACE(c.Mask);
        EXPECT_EQ(MaskDoFormatTextW(c.Mask, c.Value, u'_'), c.Formatted);
        EXPECT_EQ(PadInputLiteralsW(c.Mask, c.Value, u'_'), c.Padded);
    }
    EXPECT_EQ(MaskIntlLiteralToWChar(u'x'), u'x');
    EXPECT_NE(MaskIntlLiteralToWChar(u'/'), 0);
}

} // namespace
