// The print-time variable text in each code page: where its placeholder
// begins, how long the operator may answer and how the answer is padded.
#include "label/VariableText.h"
#include "platform/os/CodePages.h"
#include "tests/label/LabelTextTestSupport.h"
#include "tests/support/AnsiPageBack.h"

#include <gtest/gtest.h>

namespace {

// The dialog limits the answer to the default's characters and a short
// answer is padded to as many characters, a double-byte character counting
// one, as the edits and the printer count. A second byte that is that of
// "@" (ァ 83 40, 丂 81 40, 一 A4 40) opens no placeholder: the lead before the
// real one keeps it. In a single-byte page 83 is a character of its own, so
// the "@" after it does open one.
TEST(VariableText, TheAnswerCountsCharactersAndThePlaceholderBeginsACharacter)
{
    const testsupport::TAnsiPageBack pageBack;
    struct Case {
        UINT Page;
        std::u16string Lead, Default, Answer;
        int Characters;
        std::u16string Printed; // the answer as padded for the printer
    };
    const Case cases[] = {
        {932, u"\u30A1VARIABLE_TEXT@ ", u"\u8868\u793A\v\v", u"\u4E57", 4, u"\u4E57   "},
        {932, u"", u"\u30BD\uFF71\v", u"\uFF71", 3, u"\uFF71  "}, // ソ and half-width ｱ
        {936, u"\u4E02VARIABLE_TEXT@", u"\u4E57\u5BA2\v", u"\u5BA2", 3, u"\u5BA2  "},
        {950, u"\u4E00VARIABLE_TEXT@", u"\u8A31\u529F\v", u"A", 3, u"A  "},
        {949, u"\uC720\uD1B5 ", u"\uC720\uD1B5", u"\uC720", 2, u"\uC720 "},
        {1251, u"", u"\u0413\u043E\u0434\u0435\u043D", u"\u0414\u0430", 5, u"\u0414\u0430   "},
        {1252, u"\u0192", u"\u20AC\v\v", u"\u20AC1", 3, u"\u20AC1 "},
    };
    labeltest::ScriptedPrompt prompt;
    SetVariableTextPrompt(&prompt);
    for (const Case& c : cases) {
        ASSERT_TRUE(SetAnsiCodePageForTesting(c.Page));
        bool lost = false;
        const std::string lead = WideToMultiByte(c.Lead, c.Page, &lost);
        const std::string head = lead + "@VARIABLE_TEXT@Lot\x1b";
        const std::string text = head + WideToMultiByte(c.Default, c.Page, &lost);
        ASSERT_FALSE(lost);
        SCOPED_TRACE(std::to_string(c.Page) + ": " + text);

        const std::optional<TVariableText> pieces = SplitVariableText(text);
        ASSERT_TRUE(pieces);
        EXPECT_EQ(pieces->Head, head);
        EXPECT_EQ(pieces->Prompt, "Lot");

        prompt.Questions.clear();
        prompt.Answers = {WideToMultiByte(c.Answer, c.Page), WideToMultiByte(c.Answer, c.Page)};
        TVariableTextAnswers printing(true);
        AnsiString result;
        ASSERT_TRUE(printing.ExpandVariableText(1, text, result));
        EXPECT_EQ(result, head + WideToMultiByte(c.Printed, c.Page));
        // A barcode's picture asks the same question.
        TVariableTextAnswers picture(true);
        AnsiString value;
        ASSERT_TRUE(picture.AskVariableText(1, text, true, value));
        ASSERT_EQ(prompt.Questions.size(), 2u);
        EXPECT_EQ(prompt.Questions[0].MaxLength, c.Characters);
        EXPECT_EQ(prompt.Questions[1].MaxLength, c.Characters);
    }
    SetVariableTextPrompt(nullptr);

    // With no placeholder but one that a double-byte character ends, there is
    // no variable text at all.
    ASSERT_TRUE(SetAnsiCodePageForTesting(932));
    EXPECT_EQ(WideToMultiByte(u"\u30A1", 932), "\x83@");
    EXPECT_FALSE(SplitVariableText("\x83@VARIABLE_TEXT@Lot\x1b"
                                   "AB"));
}

} // namespace
