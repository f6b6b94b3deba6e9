/*
 * Splits a field text into the lead, placeholder, prompt and default of variable text, and builds
 * the value and the text the printer is sent. SplitVariableText feeds VariableTextDefault and
 * VariableTextWithValue. TVariableTextAnswers asks through the prompt installed in a file-level
 * pointer and keeps each accepted answer in Given by slot, so a field is asked for once per
 * writing.
 */
#include "label/VariableText.h"

#include "label/Autocodes.h"
#include "label/FormLabel.h"
#include "label/LabelFormat.h"
#include "platform/gui/windows/CodePageInput.h"
#include "platform/rtl/Conversions.h"

#include <algorithm>

namespace {

TVariableTextPrompt* Installed = nullptr;

AnsiString TrimTrailingBlanks(AnsiString text)
{
    // Only spaces are removed; a trailing tab or VT stays.
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// Where the placeholder begins at the start of a character; the text's size
// when it does not.
size_t FindPlaceholder(std::string_view text)
{
    // Each candidate "@" comes from FindCharacter, so an "@" that only ends a double-byte
    // character is passed over; the loop also stops once the search reaches the end of the text.
    size_t at = FindCharacter(text, 0, "@");
    while (at < text.size() && !text.substr(at).starts_with(VariableTextPlaceholder))
        at = FindCharacter(text, at + 1, "@");
    return at;
}

} // namespace

int FieldCharacters(const AnsiString& text)
{
    return int(CharacterCount(AnsiToWide(text)));
}

std::optional<TVariableText> SplitVariableText(std::string_view text)
{
    const size_t at = FindPlaceholder(text);
    if (at == text.size())
        return std::nullopt;
    const size_t promptStart = at + VariableTextPlaceholder.size();
    // The ESC is searched only from after the placeholder, so an ESC in the lead never splits the
    // prompt from the default.
    const size_t esc = FindCharacter(text, promptStart, std::string_view("\x1B", 1));
    TVariableText pieces;
    // Without an ESC the whole text is the head, the prompt runs to the end, and the default stays
    // empty.
    if (esc == text.size()) {
        pieces.Head = AnsiString(text);
        pieces.Prompt = AnsiString(text.substr(promptStart));
    } else {
        // For "AB@VARIABLE_TEXT@Name", ESC and three VTs, the head runs through the ESC, the
        // prompt is "Name" and the default is the three VTs.
        pieces.Head = AnsiString(text.substr(0, esc + 1));
        pieces.Prompt = AnsiString(text.substr(promptStart, esc - promptStart));
        pieces.Default = AnsiString(text.substr(esc + 1));
    }
    return pieces;
}

AnsiString VariableTextDefault(const TVariableText& pieces, bool zeroFill)
{
    AnsiString value = pieces.Default;
    for (char& c : value)
        if (c == LabelFormat::VerticalTab)
            c = zeroFill ? '0' : ' ';
    return value;
}

AnsiString VariableTextWithValue(const TVariableText& pieces, const AnsiString& value, bool zeroFill)
{
    // Counted in characters, not bytes: with a default of three VTs and the value "7", missing is
    // 2 and the text ends "7" plus two pad characters; a longer value gives a negative count that
    // is clamped to 0.
    const int missing = FieldCharacters(pieces.Default) - FieldCharacters(value);
    return pieces.Head + value + AnsiString(size_t(std::max(0, missing)), zeroFill ? '0' : ' ');
}

TVariableTextPrompt* VariableTextPrompt()
{
    return Installed;
}

void SetVariableTextPrompt(TVariableTextPrompt* prompt)
{
    Installed = prompt;
}

bool TVariableTextAnswers::Ask(int slot, const AnsiString& prompt, AnsiString& content, int maxLength)
{
    // Without an installed prompt the content is stored as it stands, as if accepted.
    if (TVariableTextPrompt* dialog = VariableTextPrompt()) {
        const bool ok = dialog->AskVariableText(prompt, content, maxLength);
        if (ActiveLabel)
            ActiveLabel->Invalidate();
        // A cancelled answer is not stored in Given, and the cancellation stays recorded for
        // Cancelled().
        if (!ok) {
            WasCancelled = true;
            return false;
        }
    }
    Given[slot] = content;
    return true;
}

bool TVariableTextAnswers::ExpandVariableText(int slot, const AnsiString& text, AnsiString& result)
{
    result = text;
    const std::optional<TVariableText> pieces = SplitVariableText(text);
    // When nobody is asked, or the text has no placeholder, the TEXT value goes out unchanged.
    if (!AskOperator || !pieces)
        return true;
    // VT positions become blanks and are trimmed away, so the edit starts with the default's fixed
    // part only: "AB" plus two VTs offers "AB".
    AnsiString value = TrimTrailingBlanks(VariableTextDefault(*pieces, false));
    const auto given = Given.find(slot);
    if (given != Given.end())
        value = given->second;
    else if (!Ask(slot, pieces->Prompt.empty() ? AnsiString(" ") : pieces->Prompt, value,
                  FieldCharacters(pieces->Default)))
        return false;
    // Padding always uses blanks here, whatever the field's kind.
    result = VariableTextWithValue(*pieces, value, false);
    return true;
}

bool TVariableTextAnswers::AskVariableText(int slot, const AnsiString& text, bool zeroFill, AnsiString& value)
{
    const std::optional<TVariableText> pieces = SplitVariableText(text);
    if (!pieces) {
        value = text;
        return true;
    }
    const auto given = Given.find(slot);
    if (given != Given.end()) {
        value = given->second;
        return true;
    }
    // The untrimmed default, with VTs as "0" or blanks, is what is drawn when not asking.
    value = VariableTextDefault(*pieces, zeroFill);
    // When not asking, the default is returned but not stored in Given.
    return !AskOperator || Ask(slot, pieces->Prompt, value, FieldCharacters(pieces->Default));
}
