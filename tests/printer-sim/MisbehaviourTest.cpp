// Misbehaviour rules: how they are written, which requests they hit, how
// often, and what they do to a reply.
#include "tools/printer-sim/Misbehaviour.h"

#include <gtest/gtest.h>

using namespace printersim;

namespace {

// Parses one rule line. On failure it records a test failure that shows the text and the parser's
// message, then returns a default TRule so the calling test keeps running.
TRule Rule(const std::string& text)
{
    std::string error;
    auto rule = ParseRule(text, error);
    EXPECT_TRUE(rule) << text << ": " << error;
    return rule ? *rule : TRule();
}

// One expected parse. Argument is checked against the rule's Text and Number against its numeric
// argument. Times is the use limit and is -1 when the line has no times= prefix.
struct RuleCase {
    const char* Text;
    std::string Target;
    TAction Action;
    std::string Argument;
    long Number;
    long Times;
};

// For example, "times=2 READ_DENSITY late 300" reads as target READ_DENSITY, Late, 300, used
// twice. The garbage escapes decode to six bytes that start with a zero byte, so that expected
// string is built with an explicit length. A bare "error" gets the text SIMULATED, and "badcrc"
// reads as BadCheckValue.
const RuleCase RuleCases[] = {
    {"* noreply", "*", TAction::NoReply, "", 0, -1},
    {"times=2 READ_DENSITY late 300", "READ_DENSITY", TAction::Late, "", 300, 2},
    {"READ_* cut 5", "READ_*", TAction::Cut, "", 5, -1},
    {"connection close", "connection", TAction::Close, "", 0, -1},
    {"LOGIN badcrc", "LOGIN", TAction::BadCheckValue, "", 0, -1},
    {"* garbage \\x00\\xFFxx\\r\\n", "*", TAction::Garbage, std::string("\0\xFFxx\r\n", 6), 0, -1},
    {"* badlength", "*", TAction::BadLength, "", 0, -1},
    {"* error", "*", TAction::Error, "SIMULATED", 0, -1},
    {"* error HEAD TOO HOT", "*", TAction::Error, "HEAD TOO HOT", 0, -1},
    {"* parser-error LINE 3", "*", TAction::ParserError, "LINE 3", 0, -1},
    {"times=1 * reply \\eZOK", "*", TAction::Reply, "\x1bZOK", 0, 1},
    {"discovery noreply", "discovery", TAction::NoReply, "", 0, -1},
    {"times=1 READ_SCOPE_DATA trickle 21000", "READ_SCOPE_DATA", TAction::Trickle, "", 21000, 1},
    {"times=1 PRINT_LABEL hold", "PRINT_LABEL", TAction::Hold, "", 0, 1},
};

class Rules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(Rules, AreReadFromOneLine)
{
    const RuleCase& c = GetParam();
    TRule rule = Rule(c.Text);
    EXPECT_EQ(rule.Target, c.Target);
    EXPECT_EQ(rule.Action, c.Action);
    EXPECT_EQ(rule.Text, c.Argument);
    EXPECT_EQ(rule.Number, c.Number);
    EXPECT_EQ(rule.Times, c.Times);
}

INSTANTIATE_TEST_SUITE_P(Misbehaviour, Rules, ::testing::ValuesIn(RuleCases));

// Refused lines: no action, an unknown action, a missing or non-numeric number, a negative cut,
// garbage or reply without bytes, a zero trickle rate, a zero or non-numeric times=, and a times=
// prefix alone. Each refusal must also leave a message in error.
TEST(Misbehaviour, RefusesRulesItCannotRead)
{
    for (const char* text :
         {"", "*", "* explode", "* late", "* late soon", "* cut -1", "* garbage", "* reply", "* trickle",
          "* trickle 0", "times=0 * noreply", "times=x * noreply", "times=3"}) {
        std::string error;
        EXPECT_FALSE(ParseRule(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(Misbehaviour, DecodesEscapes)
{
    EXPECT_EQ(DecodeEscapes("a\\r\\n\\t\\e\\\\b\\x41\\x4g\\"), "a\r\n\t\x1b\\bA\\x4g\\");
}

TEST(Misbehaviour, MatchesTheFirstWordOfTheBody)
{
    // The word ends at the first blank or line end, so arguments and key lines below it never take
    // part in matching. An empty body gives an empty word.
    EXPECT_EQ(RequestWord("READ_DENSITY\r\nREAD_SPEED\r\n"), "READ_DENSITY");
    EXPECT_EQ(RequestWord("SET_DENSITY 50"), "SET_DENSITY");
    EXPECT_EQ(RequestWord("SET_DATE 1,2,2020"), "SET_DATE");
    EXPECT_EQ(RequestWord("LOGIN\r\nNAME_CRC=1"), "LOGIN");
    EXPECT_EQ(RequestWord(""), "");

    TMisbehaviour rules;
    // "READ_*" matches any word starting with READ_, but not the shorter "REA". Request rules
    // never fire for the connection or discovery targets.
    rules.Add(Rule("READ_* noreply"));
    rules.Add(Rule("SET_DENSITY error"));
    EXPECT_EQ(rules.TakeForRequest("READ_SPEED").size(), 1u);
    EXPECT_EQ(rules.TakeForRequest("SET_DENSITY").size(), 1u);
    EXPECT_TRUE(rules.TakeForRequest("SET_SPEED").empty());
    EXPECT_TRUE(rules.TakeForRequest("REA").empty());
    EXPECT_TRUE(rules.TakeForConnection().empty());
    EXPECT_TRUE(rules.TakeForDiscovery().empty());
}

TEST(Misbehaviour, UsesUpLimitedRulesAndKeepsTheOthers)
{
    TMisbehaviour rules;
    rules.Add(Rule("times=2 * noreply"));
    rules.Add(Rule("* late 10"));
    rules.Add(Rule("times=1 connection noreply"));
    // Each request takes the times=2 rule and the unlimited late rule, so A and B get two rules
    // each. By C the limited rule is used up, leaving one. The connection rule fires once and is
    // then gone.
    EXPECT_EQ(rules.TakeForRequest("A").size(), 2u);
    EXPECT_EQ(rules.TakeForRequest("B").size(), 2u);
    EXPECT_EQ(rules.TakeForRequest("C").size(), 1u);
    EXPECT_EQ(rules.TakeForConnection().size(), 1u);
    EXPECT_TRUE(rules.TakeForConnection().empty());
    rules.Clear();
    EXPECT_TRUE(rules.Empty());
}

TEST(Misbehaviour, PlansOneReplyFromEveryRuleThatHit)
{
    // With no rules the reply goes out unchanged: it is sent, not closed, not delayed, and Body
    // stays unset so the printer's own answer is used.
    TReplyPlan plain = PlanReply({});
    EXPECT_TRUE(plain.Send);
    EXPECT_FALSE(plain.Close);
    EXPECT_EQ(plain.DelayMs, 0);
    EXPECT_FALSE(plain.Body);

    // Rules combine: delays add (100 + 50 = 150), garbage bytes join in rule order ("ab" + "c" =
    // "abc"), and parser-error replaces the body with "PARSER ERROR:" followed by its text.
    TReplyPlan plan =
        PlanReply({Rule("* late 100"), Rule("* late 50"), Rule("* garbage ab"), Rule("* garbage c"),
                   Rule("* badcrc"), Rule("* cut 3"), Rule("* parser-error X")});
    EXPECT_TRUE(plan.Send);
    EXPECT_EQ(plan.DelayMs, 150);
    EXPECT_EQ(plan.Shape.Garbage, "abc");
    EXPECT_TRUE(plan.Shape.BadCheckValue);
    EXPECT_EQ(plan.Shape.CutAt, 3u);
    EXPECT_EQ(plan.Body, "PARSER ERROR:X");

    EXPECT_FALSE(PlanReply({Rule("* noreply")}).Send);
    // close both suppresses the reply and closes the connection, while noreply only suppresses it.
    TReplyPlan close = PlanReply({Rule("* close")});
    EXPECT_FALSE(close.Send);
    EXPECT_TRUE(close.Close);
    EXPECT_EQ(PlanReply({Rule("* error BUSY")}).Body, "ERROR:BUSY");
    EXPECT_TRUE(PlanReply({Rule("* badlength")}).Shape.BadLength);
    EXPECT_EQ(plain.TrickleBytesPerSecond, 0);
    // A trickle rate is kept beside a late delay; neither one cancels the other.
    EXPECT_EQ(PlanReply({Rule("* trickle 500"), Rule("* late 20")}).TrickleBytesPerSecond, 500);
}

} // namespace
