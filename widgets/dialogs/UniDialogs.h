#pragma once
// Ready-made modal boxes for wide text: a message box with an icon and a
// chosen set of buttons, the plain message box, a one-line text prompt and a
// file-name prompt. The boxes are forms built at run time from Unicode
// controls and laid out in dialog units of their font.
//
// Every box asks the answerer of the class library's message boxes first
// (SetMessageBoxAnswerer, platform/gui/dialogs/Dialogs.h): with one
// installed, the answerer gets the request (kind MessageDlgKind or
// ShowMessageKind with the wide text, caption, type, buttons, default and
// cancel button; InputQueryKind with the prompt in Text and the value to edit
// in *Value) and its answer is the box's result, so tests and end-to-end runs
// play the user.
#include "platform/gui/dialogs/Dialogs.h"
#include "platform/rtl/Format.h"
#include "widgets/controls/UniExtCtrls.h"
#include "widgets/controls/UniForms.h"
#include "widgets/controls/UniStdCtrls.h"

#include <vector>

class TUniMessageForm : public TUniForm {
    Q_OBJECT
public:
    explicit TUniMessageForm(TComponent* AOwner);

    // The text Ctrl+C puts on the clipboard: caption, message and the
    // buttons' captions without "&", between divider lines.
    WideString ClipboardText();
    // The message as given; the label shows it laid out for the box
    // (BoxText).
    WideString GivenText;
    TUniLabel* Message = nullptr;
    TUniImage* Image = nullptr;
    std::vector<TUniButton*> Buttons;
    int HelpContext = 0;
    AnsiString HelpFile;

protected:
    // Ctrl+C puts the box's text on the clipboard (with a beep).
    void KeyDown(WORD& Key, TShiftState Shift) override;
};

// Dialog units of a font: the average width of a character (of "A".."Z"
// and "a".."z", rounded up, halved) and the height of a line.
struct TDialogUnits {
    int X;
    int Y;
};
TDialogUnits DialogUnitsOf(TFont* Font);
// The default button of a set: OK, else Yes, else Retry.
TMsgDlgBtn DefaultButtonOf(TMsgDlgButtons Buttons);
// The button Escape presses: Cancel, else No, else OK.
TMsgDlgBtn CancelButtonOf(TMsgDlgButtons Buttons);
// The caption (resource string widened) of a type and of a button; types
// and buttons outside the tables raise EUniInternalError.
WideString GetMessageCaption(TMsgDlgType DlgType);
WideString GetButtonCaption(TMsgDlgBtn Button);

TUniMessageForm* WideCreateMessageDialog(const WideString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons);
TUniMessageForm* WideCreateMessageDialog(const WideString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                                         TMsgDlgBtn DefaultButton);
int WideMessageDlg(const WideString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx);
int WideMessageDlg(const WideString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx,
                   TMsgDlgBtn DefaultButton);
int WideMessageDlgPos(const WideString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx, int X,
                      int Y);
int WideMessageDlgPos(const WideString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx, int X,
                      int Y, TMsgDlgBtn DefaultButton);
int WideMessageDlgPosHelp(const WideString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx,
                          int X, int Y, const WideString& HelpFileName);
int WideMessageDlgPosHelp(const WideString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx,
                          int X, int Y, const WideString& HelpFileName, TMsgDlgBtn DefaultButton);
void WideShowMessage(const WideString& Msg);
void WideShowMessageFmt(const WideString& Msg, std::initializer_list<TVarRec> Params);
void WideShowMessagePos(const WideString& Msg, int X, int Y);
// True when OK was pressed; Value then holds the edited text (at most 255
// characters). Cancel leaves Value as it was.
bool WideInputQuery(const WideString& ACaption, const WideString& APrompt, WideString& Value);
// The same with the typed characters shown as "*" (for a password).
bool WidePasswordQuery(const WideString& ACaption, const WideString& APrompt, WideString& Value);
WideString WideInputBox(const WideString& ACaption, const WideString& APrompt, const WideString& ADefault);
// The form WideInputQuery shows (made, not shown; the caller frees it).
TUniForm* WideCreateInputQueryForm(const WideString& ACaption, const WideString& APrompt,
                                   const WideString& Value);
// An open or save dialog for one file; true when one was chosen.
bool WidePromptForFileName(WideString& AFileName, const WideString& AFilter = {},
                           const WideString& ADefaultExt = {}, const WideString& ATitle = {},
                           const WideString& AInitialDir = {}, bool SaveDialog = false);
