/*
 * Keeps the one trace hook that Trace forwards to, reads decimal text written with "." by swapping
 * in the locale's separator before StrToFloat, picks the form of a printer command, and sizes an
 * image's bitmap before its control.
 */
#include "label/MainWindowServices.h"

#include "platform/gui/stdctrls/Image.h"
#include "platform/rtl/FloatConv.h"

#include <cstring>

namespace {

TTraceHook TraceHook;

void DotsToLocaleSeparator(char* text, size_t length)
{
    const char separator = FormatSettings.DecimalSeparator;
    // With "." as the separator the text is left as it is; otherwise each "." becomes the
    // separator, so under "," the text "1.5" is read as "1,5".
    if (separator == '.')
        return;
    for (size_t i = 0; i < length; ++i)
        if (text[i] == '.')
            text[i] = separator;
}

} // namespace

void SetTraceHook(TTraceHook hook)
{
    TraceHook = std::move(hook);
}

void Trace(const AnsiString& text, bool entering)
{
    // With no hook installed, tracing does nothing.
    if (TraceHook)
        TraceHook(text, entering);
}

double StrToFloatDot(char* text)
{
    DotsToLocaleSeparator(text, std::strlen(text));
    return StrToFloat(AnsiString(text));
}

double AnsiStrToFloatDot(const AnsiString& text)
{
    // Only the copy is changed, so the caller's string keeps its dots.
    AnsiString copy = text;
    DotsToLocaleSeparator(copy.data(), copy.size());
    return StrToFloat(copy);
}

AnsiString ChooseCommand(const AnsiString& escapeForm, const AnsiString& keywordForm,
                         const AnsiString& /*otherForm*/)
{
    // An empty command would tell the printer nothing: a command known only
    // by its escape form goes out in that form.
    return keywordForm.empty() ? escapeForm : keywordForm;
}

void SetImageSize(TImage* image, int width, int height)
{
    image->GetPicture()->GetBitmap()->SetSize(width, height);
    image->SetBounds(image->GetLeft(), image->GetTop(), width, height);
}
