#pragma once
// Small services of the main window that the whole program uses: the trace
// hook that commands call on entry and leave, reading decimal numbers
// written with "." whatever the locale, the choice among the forms of a
// printer command, and sizing an image control together with its bitmap.
// They live here so that the label code below the main window can use them.
#include "platform/rtl/Types.h"

#include <functional>

class TImage;

// Called with a command's name, entering true on entry and false on leave.
using TTraceHook = std::function<void(const AnsiString& text, bool entering)>;
// Installs the hook (an empty one traces nothing, the default).
void SetTraceHook(TTraceHook hook);
void Trace(const AnsiString& text, bool entering);

// Traces entry when made and leave when it goes out of scope, also when an
// exception passes.
class TTraceScope {
public:
    explicit TTraceScope(AnsiString text) : Text(std::move(text)) { Trace(Text, true); }
    ~TTraceScope() { Trace(Text, false); }
    TTraceScope(const TTraceScope&) = delete;
    TTraceScope& operator=(const TTraceScope&) = delete;

private:
    AnsiString Text;
};

// Reads a number written with "." in the runtime's locale: every "." of the
// caller's text is replaced by the locale's decimal separator (when that is
// not "."), then the text is converted. Raises EConvertError for text that is
// not a number.
double StrToFloatDot(char* text);
// The same on a copy; the caller's string stays as it is.
double AnsiStrToFloatDot(const AnsiString& text);

// The form of a printer command the program sends: the keyword form, or the
// escape form for a command that has no keyword form.
AnsiString ChooseCommand(const AnsiString& escapeForm, const AnsiString& keywordForm,
                         const AnsiString& otherForm);

// The image's bitmap takes the size, then the control does.
void SetImageSize(TImage* image, int width, int height);
