/*
 * Tests the mask helpers: character kinds, field separator, blank, save flag, offset mapping,
 * directives, formatting, removing, validating and per-character input. It then drives a TMaskEdit
 * on a shown form with key presses. A mask is an edit part, then after ";" a flag saying whether
 * literals are kept in Text, then after another ";" the blank character. The fixture shows the
 * form and focuses the edit in SetUp, so every press in a test reaches its window. Selection gives
 * the caret start and length, which the tests use to follow where input goes next.
 */
#include "tests/platform/gui/ControlTestSupport.h"

#include "platform/gui/graphics/Clipboard.h"
#include "platform/gui/stdctrls/MaskEdit.h"
#include "platform/gui/stdctrls/MaskUtils.h"

#include <string>
#include <vector>

namespace {

using guitest::Find;
using guitest::GuiTest;
using guitest::TTextLayoutForm;

// "!" is the reverse-direction directive, "\(" and "\)" are escaped literals, 999 are optional
// digits and 000 required ones. ";1" keeps literals in Text, and "_" is the blank. The edit text
// is 13 characters long.
const char* const Phone = "!\\(999\\)000-0000;1;_";

TEST(MaskUtils, CharTypesFieldsAndOffsets)
{
    // ! \ ( 9 9 9 \ ) 0 0 0 - 0 0 0 0 ; 1 ; _
    const std::vector<TMaskCharType> types = {
        mcDirective, mcDirective, mcLiteral,        mcMaskOpt, mcMaskOpt,        mcMaskOpt, mcDirective,
        mcLiteral,   mcMask,      mcMask,           mcMask,    mcLiteral,        mcMask,    mcMask,
        mcMask,      mcMask,      mcFieldSeparator, mcField,   mcFieldSeparator, mcField,   mcNone};
    // The mask has 20 characters; the 21st expected type checks offset 20, one past the end, as
    // mcNone.
    for (size_t i = 0; i < types.size(); ++i)
        EXPECT_EQ(MaskGetCharType(Phone, int(i)), types[i]) << "mask offset " << i;
    EXPECT_EQ(MaskGetFldSeparator(Phone), 16);
    EXPECT_EQ(MaskGetMaskBlank(Phone), '_');
    EXPECT_TRUE(MaskGetMaskSave(Phone));
    EXPECT_FALSE(MaskGetMaskSave("000;0;*"));
    EXPECT_EQ(MaskGetMaskBlank("000;0;*"), '*');
    EXPECT_EQ(MaskGetMaskBlank("000;0"), DefaultBlank);
    // An escaped ";" is a literal, not the end of the mask.
    EXPECT_EQ(MaskGetFldSeparator("00\\;00"), -1);
    EXPECT_EQ(MaskGetCharType("00\\;00", 3), mcLiteral);

    // Text offsets skip the directives.
    EXPECT_EQ(MaskOffsetToOffset(Phone, 16), 13);
    EXPECT_EQ(MaskOffsetToOffset(Phone, 2), 0);
    EXPECT_EQ(MaskOffsetToOffset(Phone, 8), 5);
    EXPECT_EQ(OffsetToMaskOffset(Phone, 0), 2);
    EXPECT_EQ(OffsetToMaskOffset(Phone, 4), 7);
    EXPECT_EQ(OffsetToMaskOffset(Phone, 12), 15);
    // Text offset 13 is past the last position, so there is no mask offset.
    EXPECT_EQ(OffsetToMaskOffset(Phone, 13), -1);
    // "(", ")" and "-" sit at text offsets 0, 4 and 8.
    EXPECT_EQ(MaskLiteralOffsets(Phone), (std::vector<int>{0, 4, 8}));
    for (int offset : {0, 4, 8})
        EXPECT_TRUE(IsLiteralChar(Phone, offset));
    for (int offset : {-1, 1, 5, 12, 13})
        EXPECT_FALSE(IsLiteralChar(Phone, offset));
}

TEST(MaskUtils, DirectivesInForce)
{
    const AnsiString mask = ">LL<ll<>cc!";
    // Every result includes mdReverseDir because the final "!" applies to the whole mask. The case
    // directive depends on position: ">" before offset 1, "<" before 4, and "<>" cancels both
    // before 8.
    EXPECT_EQ(MaskGetCurrentDirectives(mask, 1), TMaskDirectives(mdUpperCase | mdReverseDir));
    EXPECT_EQ(MaskGetCurrentDirectives(mask, 4), TMaskDirectives(mdLowerCase | mdReverseDir));
    EXPECT_EQ(MaskGetCurrentDirectives(mask, 8), TMaskDirectives(mdReverseDir));
    EXPECT_EQ(MaskGetCurrentDirectives("0\\A", 2), TMaskDirectives(mdLiteralChar));
}

struct TFormatCase {
    const char* Mask;
    const char* Value;
    const char* Formatted;
};

TEST(MaskUtils, FormatMaskTextPutsInLiteralsAndPads)
{
    // With literals not saved the value fills the positions alone, and unfilled ones become
    // spaces. With "!" it fills from the end, so seven digits leave (999) blank. With literals
    // saved the value is split at its literals and each field is padded or cut to its length:
    // "2030" keeps "20".
    const TFormatCase cases[] = {
        // Literals not saved: the value is the positions alone.
        {"(999)000-0000;0;_", "5551234567", "(555)123-4567"},
        {"(999)000-0000;0;_", "5551234", "(555)123-4   "},
        {"!(999)000-0000;0;_", "1234567", "(   )123-4567"},
        // Literals saved: each field is padded to its length, at the front
        // for a reverse-direction mask.
        {"!99/99/00;1;_", "1/2/03", " 1/ 2/03"},
        {"99/99/00;1;_", "1/2/03", "1 /2 /03"},
        {"99/99/00;1;_", "12/11/2030", "12/11/20"},
        {"99:99;1;_", "7", "7 :  "},
        {"\\(000\\)", "(12)", "(12 )"},
        {"", "as is", "as is"},
    };
    for (const TFormatCase& c : cases)
        EXPECT_EQ(FormatMaskText(c.Mask, c.Value), c.Formatted) << c.Mask << " / " << c.Value;
}

TEST(MaskUtils, FormattingRemovingAndValidatingAgree)
{
    const AnsiString mask = "(999)000-0000;0;_";
    EXPECT_EQ(MaskDoFormatText(mask, "5551234", '_'), "(555)123-4___");
    EXPECT_EQ(MaskRemoveFormatT(mask, AnsiString("(555)123-4___"), '_'), "5551234");
    // The first required position left blank.
    EXPECT_EQ(MaskValidateT(mask, AnsiString("(555)123-4___"), '_'), 10);
    EXPECT_EQ(MaskValidateT(mask, AnsiString("(___)123-4567"), '_'), -1);
    EXPECT_EQ(MaskValidateT(mask, AnsiString("(555)1 3-4567"), '_'), 6);
    EXPECT_EQ(MaskValidateT(mask, AnsiString(), '_'), -1);
    // A space is a character where any character may stand.
    EXPECT_EQ(MaskValidateT("CC", AnsiString("a "), '_'), -1);
    // Reverse direction: leading blanks go.
    EXPECT_EQ(MaskRemoveFormatT("!(999)000-0000;0;_", AnsiString("(__5)123-4567"), '_'), "51234567");
    // The wide forms follow the same rules.
    EXPECT_EQ(MaskDoFormatTextT(mask, WideString(u"555\u0661"), u'_'), u"(555)\u0661__-____");
    // Each field is padded with the blank at its end to its two positions.
    EXPECT_EQ(PadInputLiteralsT("99/99;1;_", WideString(u"1/2"), u'_'), u"1_/2_");
}

struct TInputCase {
    const char* Mask;
    char16_t Typed;
    bool Accepted;
    char16_t Becomes;
};

TEST(MaskUtils, EachMaskCharacterTakesItsKindOfCharacter)
{
    // 0 and 9 take digits, including non-ASCII ones, and # also takes signs and spaces. L and l
    // take letters, A alphanumerics, and C and c any character. ">" and "<" convert case; "<>"
    // turns conversion off. A literal or escaped mask character replaces whatever is typed with
    // itself.
    const TInputCase cases[] = {
        {"0", u'7', true, u'7'},
        {"0", u'a', false, u'a'},
        {"9", u'\u0663', true, u'\u0663'},
        {"9", u' ', false, u' '},
        {"#", u'-', true, u'-'},
        {"#", u' ', true, u' '},
        {"#", u'x', false, u'x'},
        {"L", u'q', true, u'q'},
        {"L", u'4', false, u'4'},
        {"l", u'\u00E9', true, u'\u00E9'},
        {"A", u'4', true, u'4'},
        {"a", u'!', false, u'!'},
        {"C", u'!', true, u'!'},
        {"c", u' ', true, u' '},
        {">L", u'q', true, u'Q'},
        {"<A", u'Q', true, u'q'},
        {">C", u'\u00E9', true, u'\u00C9'},
        {"<>L", u'q', true, u'q'},
        {"-", u'x', true, u'-'},
        {"\\0", u'5', true, u'0'},
    };
    for (const TInputCase& c : cases) {
        char16_t ch = c.Typed;
        // Mapping text offset 0 skips a leading directive, so ">L" is tested at mask offset 1.
        const int offset = OffsetToMaskOffset(c.Mask, 0);
        EXPECT_EQ(MaskInputChar(c.Mask, offset, ch), c.Accepted) << c.Mask << " " << int(c.Typed);
        EXPECT_EQ(ch, c.Becomes) << c.Mask << " " << int(c.Typed);
    }
    // The 8-bit form judges through the code page.
    char ch = char(0xE9);
    // Byte 0xE9 is accepted as a letter and uppercased to 0xC9 through the code page.
    EXPECT_TRUE(MaskInputChar(">L", 1, ch));
    EXPECT_EQ(ch, char(0xC9));
}

const char* const EditLayout = R"(object FormPrinter: TForm
  Width = 300
  Height = 200
  object MaskEditPhone: TMaskEdit
    Left = 8
    Top = 8
    Width = 150
    TabOrder = 0
  end
  object EditOther: TEdit
    Left = 8
    Top = 40
    Width = 150
    TabOrder = 1
  end
end
)";

class MaskEditTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        Form = new TTextLayoutForm(Application, EditLayout);
        Form->AfterConstruction();
        Edit = Find<TMaskEdit>(Form, "MaskEditPhone");
        Form->Show();
        Edit->SetFocus();
    }
    void TearDown() override
    {
        delete Form;
        GuiTest::TearDown();
    }
    QWidget* Window() { return WidgetOf(Edit->Handle()); }
    void Type(const std::string& Text)
    {
        for (char c : Text) {
            // Letters map to Qt::Key_A onwards; other ASCII characters have Qt key codes equal to
            // their character codes, so they are used as they are.
            const int key = c >= 'a' && c <= 'z'   ? Qt::Key_A + (c - 'a')
                            : c >= 'A' && c <= 'Z' ? Qt::Key_A + (c - 'A')
                                                   : c;
            guitest::PressKey(Window(), key, Qt::NoModifier, QString(QChar(c)));
        }
    }
    void Press(int Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
    {
        guitest::PressKey(Window(), Key, Modifiers);
    }
    // The caret position and what it selects.
    std::pair<int, int> Selection() { return {Edit->GetSelStart(), Edit->GetSelLength()}; }
    TForm* Form = nullptr;
    TMaskEdit* Edit = nullptr;
};

TEST_F(MaskEditTest, APhoneNumberMaskTakesDigitsAndSkipsItsLiterals)
{
    // Without ";0", literals are kept, and the blank defaults to "_".
    Edit->SetEditMask("\\(999\\)000-0000;1;_");
    EXPECT_EQ(Edit->GetEditText(), "(___)___-____");
    EXPECT_EQ(Edit->GetMaxChars(), 13);
    Press(Qt::Key_Home);
    // The caret selects the first position that takes input.
    EXPECT_EQ(Selection(), std::make_pair(1, 1));
    Type("555");
    // Past the ")" at once.
    EXPECT_EQ(Selection(), std::make_pair(5, 1));
    // "x" is no digit, so nothing changes.
    Type("x");
    EXPECT_EQ(Edit->GetEditText(), "(555)___-____");
    Type("1234567");
    EXPECT_EQ(Edit->GetEditText(), "(555)123-4567");
    EXPECT_EQ(Edit->GetText(), "(555)123-4567");
    // At the end there is nothing to overwrite.
    EXPECT_EQ(Selection(), std::make_pair(13, 0));
    Type("8");
    EXPECT_EQ(Edit->GetEditText(), "(555)123-4567");
    // Backspace blanks the position before the caret, stepping over "-".
    Press(Qt::Key_Left);
    Press(Qt::Key_Left);
    Press(Qt::Key_Left);
    Press(Qt::Key_Left);
    EXPECT_EQ(Selection(), std::make_pair(9, 1));
    Press(Qt::Key_Backspace);
    EXPECT_EQ(Edit->GetEditText(), "(555)12_-4567");
    EXPECT_EQ(Selection(), std::make_pair(7, 1));
    Press(Qt::Key_Left);
    // Delete blanks the position at the caret and leaves the caret in place.
    Press(Qt::Key_Delete);
    EXPECT_EQ(Edit->GetEditText(), "(555)1__-4567");
    EXPECT_EQ(Selection(), std::make_pair(6, 1));
}

TEST_F(MaskEditTest, ADateMaskJumpsToTheNextFieldOnItsSeparatorAndRefusesAnIncompleteYear)
{
    Edit->SetEditMask("!99/99/0000;1;_");
    Press(Qt::Key_Home);
    // The "/" separator ends the short day field and jumps to the month at 3; "12/20" then fills
    // the month and half the year.
    Type("3/");
    EXPECT_EQ(Edit->GetEditText(), "3_/__/____");
    EXPECT_EQ(Selection(), std::make_pair(3, 1));
    Type("12/20");
    EXPECT_EQ(Edit->GetEditText(), "3_/12/20__");
    // Enter checks the mask: the year is not complete, and the message
    // says so.
    Press(Qt::Key_Return);
    ASSERT_EQ(Boxes.size(), 1u);
    // (The application ends a message with a full stop.)
    EXPECT_EQ(Boxes[0].Text, AnsiToWide(SMaskEditErr + AnsiString(".")));
    // The caret is moved to 8, the first blank required year position.
    EXPECT_EQ(Selection(), std::make_pair(8, 1));
    EXPECT_THROW(Edit->ValidateEdit(), EDBEditError);
    Type("24");
    EXPECT_NO_THROW(Edit->ValidateEdit());
    EXPECT_EQ(Edit->GetText(), "3_/12/2024");
}

TEST_F(MaskEditTest, CaseDirectivesConvertWhatIsTyped)
{
    // "*" is the blank; > uppercases the first three letters and < lowercases the rest.
    Edit->SetEditMask(">LLL<lll;0;*");
    Press(Qt::Key_Home);
    Type("abcDEF");
    EXPECT_EQ(Edit->GetEditText(), "ABCdef");
    // A digit is no letter.
    Edit->SetEditMask(">LLL<lll;0;*");
    // The mask is set again and the text cleared so the second typing starts from all blanks.
    Edit->SetText("");
    EXPECT_EQ(Edit->GetEditText(), "******");
    Press(Qt::Key_Home);
    Type("a1b");
    // "1" is refused by L, so "b" goes into the second position.
    EXPECT_EQ(Edit->GetEditText(), "AB****");
}

TEST_F(MaskEditTest, TextWithAndWithoutSavedLiterals)
{
    Edit->SetEditMask("(999)000-0000;0;_");
    // With ";0" Text omits the literals while EditText shows them.
    Edit->SetText("5551234567");
    EXPECT_EQ(Edit->GetEditText(), "(555)123-4567");
    EXPECT_EQ(Edit->GetText(), "5551234567");
    Edit->SetText("555123");
    EXPECT_EQ(Edit->GetEditText(), "(555)123-____");
    EXPECT_EQ(Edit->GetText(), "555123");
    // A new mask keeps what the positions hold.
    Edit->SetEditMask("000-000;1;_");
    EXPECT_EQ(Edit->GetEditText(), "555-123");
    EXPECT_EQ(Edit->GetText(), "555-123");
    // No mask: a plain edit.
    Edit->SetEditMask("");
    EXPECT_FALSE(Edit->IsMasked());
    Edit->SetText("free text");
    EXPECT_EQ(Edit->GetText(), "free text");
    Type("!");
    EXPECT_EQ(Edit->GetText(), "free text!");
}

TEST_F(MaskEditTest, EscapeTakesBackWhatWasTypedSinceTheEditGotTheFocus)
{
    Edit->SetEditMask("0000;0;_");
    Edit->SetText("12");
    // Moving the focus away and back makes "12" the value that Escape returns to.
    Find<TEdit>(Form, "EditOther")->SetFocus();
    Edit->SetFocus();
    Press(Qt::Key_Home);
    Type("9");
    EXPECT_EQ(Edit->GetEditText(), "92__");
    Press(Qt::Key_Escape);
    EXPECT_EQ(Edit->GetEditText(), "12__");
    // Escape also clears Modified.
    EXPECT_FALSE(Edit->GetModified());
}

TEST_F(MaskEditTest, PastingPutsBlanksWhereTheMaskRefuses)
{
    Edit->SetEditMask("000-000;1;_");
    Press(Qt::Key_Home);
    Clipboard()->SetAsText("1a3456");
    // The pasted characters fill positions 0, 1, 2, 4, 5 and 6, skipping the "-". The "a" is
    // refused by 0 and becomes a blank, and the caret ends at 7 with nothing selected.
    Edit->PasteFromClipboard();
    EXPECT_EQ(Edit->GetEditText(), "1_3-456");
    EXPECT_EQ(Selection(), std::make_pair(7, 0));
}

TEST_F(MaskEditTest, LeavingWithARequiredPositionEmptyRaisesAndKeepsTheCaretThere)
{
    Edit->SetEditMask("00:00;1;_");
    Press(Qt::Key_Home);
    Type("1");
    // Position 1 is required and blank, so ValidateEdit raises and moves the caret there.
    EXPECT_THROW(Edit->ValidateEdit(), EDBEditError);
    EXPECT_EQ(Selection(), std::make_pair(1, 1));
    Type("2");
    Type("30");
    EXPECT_NO_THROW(Edit->ValidateEdit());
    EXPECT_EQ(Edit->GetText(), "12:30");
}

} // namespace
