/*
 * Turns rule lines into TRule values by looking up the action word in a fixed table and then
 * reading that action's argument. TMisbehaviour holds the rules, and each Take call returns the
 * rules that hit a request word, a connection or a datagram, counting each use against the rule's
 * times. PlanReply then folds the rules that were taken, in order, into one plan for the reply.
 */
#include "tools/printer-sim/Misbehaviour.h"

#include <array>
#include <cstdlib>
#include <utility>

namespace printersim {

namespace {

// The argument kind says what ParseRule reads after the action word: nothing, a number, the rest
// of the line, or the rest of the line with a default.
struct TActionName {
    const char* Name;
    TAction Action;
    enum { None, Number, Text, OptionalText } Argument;
};

const std::array<TActionName, 13> Actions = {{
    {"noreply", TAction::NoReply, TActionName::None},
    {"late", TAction::Late, TActionName::Number},
    {"cut", TAction::Cut, TActionName::Number},
    {"badcrc", TAction::BadCheckValue, TActionName::None},
    {"garbage", TAction::Garbage, TActionName::Text},
    {"badlength", TAction::BadLength, TActionName::None},
    {"error", TAction::Error, TActionName::OptionalText},
    {"parser-error", TAction::ParserError, TActionName::OptionalText},
    {"reply", TAction::Reply, TActionName::Text},
    {"close", TAction::Close, TActionName::None},
    {"hangup", TAction::Hangup, TActionName::None},
    {"trickle", TAction::Trickle, TActionName::Number},
    {"hold", TAction::Hold, TActionName::None},
}};

// Splits off the first blank-separated word.
std::string_view NextWord(std::string_view& text)
{
    // Only spaces separate words. The one space after a word is consumed with it, so "a  b" leaves
    // " b" as the rest.
    size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        text = {};
        return {};
    }
    size_t end = text.find(' ', start);
    std::string_view word = text.substr(start, end == std::string_view::npos ? end : end - start);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    return word;
}

bool ParseNumber(std::string_view text, long& number)
{
    // No sign is taken, and at most nine digits, so atol cannot overflow even a 32-bit long.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    number = std::atol(std::string(text).c_str());
    return true;
}

bool HitsRequest(const TRule& rule, std::string_view word)
{
    // These two targets name events, not commands, so a request whose word is "connection" or
    // "discovery" is never hit by them.
    if (rule.Target == "connection" || rule.Target == "discovery")
        return false;
    if (rule.Target == "*")
        return true;
    // "READ_*" compares the first five characters: "READ_X" matches, and "READ" is shorter and
    // does not.
    if (rule.Target.ends_with('*'))
        return word.substr(0, rule.Target.size() - 1) ==
               std::string_view(rule.Target).substr(0, rule.Target.size() - 1);
    return word == rule.Target;
}

bool HitsConnection(const TRule& rule, std::string_view)
{
    return rule.Target == "connection";
}

bool HitsDiscovery(const TRule& rule, std::string_view)
{
    return rule.Target == "discovery";
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::string DecodeEscapes(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end is kept as it stands.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out.push_back(text[i]);
            continue;
        }
        char c = text[++i];
        switch (c) {
        case 'r':
            out.push_back('\r');
            break;
        case 'n':
            out.push_back('\n');
            break;
        case 't':
            out.push_back('\t');
            break;
        case 'e':
            out.push_back('\x1b');
            break;
        case 'x':
            // Two hex digits must follow. "\x0d" gives 0 * 16 + 13 = 13. With fewer digits, "\x"
            // is kept and the following characters are copied plainly.
            if (i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
                out.push_back(char(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2])));
                i += 2;
            } else {
                out += "\\x";
            }
            break;
        default:
            // This case handles "\\" and also gives any other escaped character as itself, so "\q"
            // becomes "q".
            out.push_back(c);
        }
    }
    return out;
}

std::optional<TRule> ParseRule(std::string_view line, std::string& error)
{
    TRule rule;
    std::string_view rest = line;
    std::string_view word = NextWord(rest);
    // Times stays -1, for ever, unless a "times=" word comes first; times=0 is refused.
    if (word.starts_with("times=")) {
        if (!ParseNumber(word.substr(6), rule.Times) || rule.Times == 0) {
            error = "times= needs a number above 0";
            return std::nullopt;
        }
        word = NextWord(rest);
    }
    if (word.empty()) {
        error = "a rule needs a target and an action";
        return std::nullopt;
    }
    rule.Target = std::string(word);
    std::string_view action = NextWord(rest);
    const TActionName* found = nullptr;
    // The action word must equal a table name exactly; an empty or missing word finds none.
    for (const TActionName& candidate : Actions)
        if (action == candidate.Name)
            found = &candidate;
    if (!found) {
        error = "unknown action \"" + std::string(action) + "\"";
        return std::nullopt;
    }
    rule.Action = found->Action;
    switch (found->Argument) {
    case TActionName::None:
        break;
    case TActionName::Number:
        if (!ParseNumber(NextWord(rest), rule.Number)) {
            error = std::string(found->Name) + " needs a number";
            return std::nullopt;
        }
        if (rule.Action == TAction::Trickle && rule.Number == 0) {
            error = "trickle needs a rate above 0";
            return std::nullopt;
        }
        break;
    case TActionName::Text:
    case TActionName::OptionalText:
        // The text is the rest of the line after the action word and its one space, so any further
        // leading spaces stay in the text.
        rule.Text = DecodeEscapes(rest);
        if (rule.Text.empty() && found->Argument == TActionName::Text) {
            error = std::string(found->Name) + " needs a text";
            return std::nullopt;
        }
        // The optional texts default here, so a bare "error" plans the body "ERROR:SIMULATED".
        if (rule.Text.empty())
            rule.Text = "SIMULATED";
        break;
    }
    return rule;
}

std::string_view RequestWord(std::string_view body)
{
    // The word stops at a space, comma, equals sign, CR or LF: "READ_X=1" gives "READ_X". With
    // none of these, the whole body is the word.
    size_t end = body.find_first_of(" ,=\r\n");
    return body.substr(0, end);
}

TReplyPlan PlanReply(const std::vector<TRule>& rules)
{
    TReplyPlan plan;
    // Rules apply in the order they were taken. Delays add up and garbage texts join, while a
    // later body, cut point or trickle rate replaces an earlier one.
    for (const TRule& rule : rules) {
        switch (rule.Action) {
        case TAction::NoReply:
            plan.Send = false;
            break;
        case TAction::Late:
            plan.DelayMs += rule.Number;
            break;
        case TAction::Cut:
            plan.Shape.CutAt = size_t(rule.Number);
            break;
        case TAction::BadCheckValue:
            plan.Shape.BadCheckValue = true;
            break;
        case TAction::Garbage:
            plan.Shape.Garbage += rule.Text;
            break;
        case TAction::BadLength:
            plan.Shape.BadLength = true;
            break;
        case TAction::Error:
            plan.Body = "ERROR:" + rule.Text;
            break;
        case TAction::ParserError:
            plan.Body = "PARSER ERROR:" + rule.Text;
            break;
        case TAction::Reply:
            plan.Body = rule.Text;
            break;
        case TAction::Close:
            plan.Send = false;
            plan.Close = true;
            break;
        case TAction::Hangup:
            plan.Hangup = true;
            break;
        case TAction::Trickle:
            plan.TrickleBytesPerSecond = rule.Number;
            break;
        case TAction::Hold:
            plan.Held = true;
            break;
        }
    }
    return plan;
}

std::vector<TRule> TMisbehaviour::Take(bool (*hits)(const TRule&, std::string_view), std::string_view word)
{
    std::vector<TRule> taken;
    // erase returns the next rule, so the loop advances either by erasing or by ++, never by both.
    for (auto rule = Rules.begin(); rule != Rules.end();) {
        if (!hits(*rule, word)) {
            ++rule;
            continue;
        }
        // The copy is taken before the count drops. A rule with Times -1 never counts down; one
        // with Times 1 is used once and removed.
        taken.push_back(*rule);
        if (rule->Times > 0 && --rule->Times == 0)
            rule = Rules.erase(rule);
        else
            ++rule;
    }
    return taken;
}

std::vector<TRule> TMisbehaviour::TakeForRequest(std::string_view word)
{
    return Take(HitsRequest, word);
}

std::vector<TRule> TMisbehaviour::TakeForConnection()
{
    return Take(HitsConnection, {});
}

std::vector<TRule> TMisbehaviour::TakeForDiscovery()
{
    return Take(HitsDiscovery, {});
}

} // namespace printersim
