#include "label/VariableText.h"

#include "label/FormLabel.h"
#include "label/LabelFormat.h"

namespace {

TVariableTextPrompt* Installed = nullptr;

AnsiString TrimTrailingBlanks(AnsiString text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

} // namespace

std::optional<TVariableText> SplitVariableText(std::string_view text)
{
    const size_t at = text.find(VariableTextPlaceholder);
    if (at == std::string_view::npos)
        return std::nullopt;
    const size_t promptStart = at + VariableTextPlaceholder.size();
    const size_t esc = text.find(LabelFormat::Esc, promptStart);
    TVariableText pieces;
    if (esc == std::string_view::npos) {
        pieces.Head = AnsiString(text);
        pieces.Prompt = AnsiString(text.substr(promptStart));
    } else {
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
    AnsiString padded = value;
    if (padded.size() < pieces.Default.size())
        padded.append(pieces.Default.size() - padded.size(), zeroFill ? '0' : ' ');
    return pieces.Head + padded;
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
    if (TVariableTextPrompt* dialog = VariableTextPrompt()) {
        const bool ok = dialog->AskVariableText(prompt, content, maxLength);
        if (ActiveLabel)
            ActiveLabel->Invalidate();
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
    if (!AskOperator || !pieces)
        return true;
    AnsiString value = TrimTrailingBlanks(VariableTextDefault(*pieces, false));
    const auto given = Given.find(slot);
    if (given != Given.end())
        value = given->second;
    else if (!Ask(slot, pieces->Prompt.empty() ? AnsiString(" ") : pieces->Prompt, value,
                  int(pieces->Default.size())))
        return false;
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
    value = VariableTextDefault(*pieces, zeroFill);
    return !AskOperator || Ask(slot, pieces->Prompt, value, int(pieces->Default.size()));
}
