#pragma once
// Variable text: a text field or barcode whose value the operator types when
// the label is printed. Its text holds, after any lead, the placeholder
// "@VARIABLE_TEXT@", the prompt, ESC and the default; a VT in the default
// stands for one character position. The printer is sent the lead, the
// placeholder, the prompt and the ESC as they are, followed by the value.
#include "platform/rtl/Types.h"

#include <map>
#include <optional>
#include <string_view>

inline constexpr std::string_view VariableTextPlaceholder = "@VARIABLE_TEXT@";

// The characters of a field text in the ANSI code page (a double-byte
// character is one), as the edits and the printer count them.
int FieldCharacters(const AnsiString& text);

// The pieces of a text that holds the placeholder (the first one counts).
struct TVariableText {
    // Lead, placeholder, prompt and the ESC after the prompt (no ESC when
    // the text has none).
    AnsiString Head;
    // From after the placeholder up to the ESC or the end.
    AnsiString Prompt;
    // Everything after that ESC, VT characters included.
    AnsiString Default;
};

// Nothing for a text without the placeholder. The placeholder begins where a
// character begins: the "@" that ends a double-byte character opens none.
std::optional<TVariableText> SplitVariableText(std::string_view text);
// The default with each VT as "0" (zeroFill, barcodes) or as a blank (text fields).
AnsiString VariableTextDefault(const TVariableText& pieces, bool zeroFill);
// The text the printer is sent: the head, then the value padded on the right
// with "0" (zeroFill) or blanks to the default's length in characters; a
// longer value is kept whole.
AnsiString VariableTextWithValue(const TVariableText& pieces, const AnsiString& value, bool zeroFill);

// Asks the operator for a value: the variable text dialog. The main window
// installs the real one (SetVariableTextPrompt); without one the content is
// taken as it stands, as if the operator had pressed OK at once.
class TVariableTextPrompt {
public:
    virtual ~TVariableTextPrompt() = default;
    // Shows `prompt` with `content` in the edit, limited to `maxLength`
    // characters; `content` takes what the operator typed. False when the
    // operator cancelled.
    virtual bool AskVariableText(const AnsiString& prompt, AnsiString& content, int maxLength) = 0;
};

TVariableTextPrompt* VariableTextPrompt();
// Installs a prompt (not owned; nullptr for none).
void SetVariableTextPrompt(TVariableTextPrompt* prompt);

// The values of one writing of a label. When printing, each field is asked
// for once and its answer serves both its TEXT value and its picture; when
// saving, nobody is asked and pictures show the defaults.
class TVariableTextAnswers {
public:
    explicit TVariableTextAnswers(bool askOperator) : AskOperator(askOperator) {}

    // The TEXT value of the field in `slot`: unchanged unless asking (then
    // as VariableTextWithValue, without zero fill). False when the operator
    // cancelled.
    bool ExpandVariableText(int slot, const AnsiString& text, AnsiString& result);
    // The value alone, to draw: the answer given for the slot, else (asking)
    // what the operator types now, else the default. A text without the
    // placeholder comes back whole. False when the operator cancelled.
    bool AskVariableText(int slot, const AnsiString& text, bool zeroFill, AnsiString& value);

    bool Cancelled() const { return WasCancelled; }

private:
    bool Ask(int slot, const AnsiString& prompt, AnsiString& content, int maxLength);

    bool AskOperator;
    bool WasCancelled = false;
    std::map<int, AnsiString> Given;
};
