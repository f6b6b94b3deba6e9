/*
 * Wide-string helpers for the label forms. The caption calls go straight to the form. Each message
 * box goes to MessageBoxW with no owner window and an empty title, except the two questions, which
 * are titled with the localised confirm text.
 */
#include "label/LabelFormBase.h"

#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "platform/gui/dialogs/Dialogs.h"

void SetFormCaption(TLabelFormBase* form, const WideString& caption)
{
    form->SetCaption(caption);
}

WideString GetFormCaption(TLabelFormBase* form)
{
    return form->GetCaption();
}

void LabelShowMessage(const WideString& text)
{
    MessageBoxW(nullptr, text.c_str(), u"", MB_OK);
}

void LabelShowWarning(const WideString& text)
{
    MessageBoxW(nullptr, text.c_str(), u"", MB_OK | MB_ICONWARNING);
}

void LabelShowError(const WideString& text)
{
    MessageBoxW(nullptr, text.c_str(), u"", MB_OK | MB_ICONERROR);
}

int LabelAskYesNoCancel(const WideString& text)
{
    // The pressed button's code comes back from MessageBoxW unchanged; nothing maps it.
    return MessageBoxW(nullptr, text.c_str(), MessageText(TextConfirm).c_str(),
                       MB_YESNOCANCEL | MB_ICONQUESTION);
}

int LabelAskYesNo(const WideString& text)
{
    return MessageBoxW(nullptr, text.c_str(), MessageText(TextConfirm).c_str(), MB_YESNO | MB_ICONQUESTION);
}
