#pragma once
// Message boxes: the Win32 MessageBox and the class library's MessageDlg and
// ShowMessage. Each is modal and returns the button pressed. Tests (and any
// caller that must not block) install an answerer: every box then goes to it
// instead of the screen, and its answer is the result.
#include "platform/gui/windows/DialogMessages.h"
#include "platform/gui/windows/WindowObject.h"

#include <functional>

// MessageBox flags and results.
constexpr UINT MB_OK = 0x0;
constexpr UINT MB_OKCANCEL = 0x1;
constexpr UINT MB_ABORTRETRYIGNORE = 0x2;
constexpr UINT MB_YESNOCANCEL = 0x3;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_RETRYCANCEL = 0x5;
constexpr UINT MB_TYPEMASK = 0xF;
constexpr UINT MB_ICONHAND = 0x10;
constexpr UINT MB_ICONSTOP = 0x10;
constexpr UINT MB_ICONERROR = 0x10;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONEXCLAMATION = 0x30;
constexpr UINT MB_ICONWARNING = 0x30;
constexpr UINT MB_ICONASTERISK = 0x40;
constexpr UINT MB_ICONINFORMATION = 0x40;
constexpr UINT MB_ICONMASK = 0xF0;
constexpr UINT MB_DEFBUTTON1 = 0x0;
constexpr UINT MB_DEFBUTTON2 = 0x100;
constexpr UINT MB_DEFBUTTON3 = 0x200;
constexpr UINT MB_APPLMODAL = 0x0;
constexpr UINT MB_SYSTEMMODAL = 0x1000;
constexpr UINT MB_TASKMODAL = 0x2000;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// A fixed underlying type: a type number from a caller may be any value, and an
// unknown one is answered as an internal error rather than being undefined.
enum TMsgDlgType : int { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn {
    mbYes,
    mbNo,
    mbOK,
    mbCancel,
    mbAbort,
    mbRetry,
    mbIgnore,
    mbAll,
    mbNoToAll,
    mbYesToAll,
    mbHelp
};
using TMsgDlgButtons = unsigned;
constexpr TMsgDlgButtons MsgDlgButton(TMsgDlgBtn b)
{
    return 1u << unsigned(b);
}
inline constexpr TMsgDlgButtons mbYesNoCancel =
    MsgDlgButton(mbYes) | MsgDlgButton(mbNo) | MsgDlgButton(mbCancel);
inline constexpr TMsgDlgButtons mbYesNo = MsgDlgButton(mbYes) | MsgDlgButton(mbNo);
inline constexpr TMsgDlgButtons mbOKCancel = MsgDlgButton(mbOK) | MsgDlgButton(mbCancel);
inline constexpr TMsgDlgButtons mbAbortRetryIgnore =
    MsgDlgButton(mbAbort) | MsgDlgButton(mbRetry) | MsgDlgButton(mbIgnore);

// The class library's texts of message dialogs.
inline constexpr const char* SMsgDlgWarning = "Warning";
inline constexpr const char* SMsgDlgError = "Error";
inline constexpr const char* SMsgDlgInformation = "Information";
inline constexpr const char* SMsgDlgConfirm = "Confirm";
inline constexpr const char* SMsgDlgYes = "&Yes";
inline constexpr const char* SMsgDlgNo = "&No";
inline constexpr const char* SMsgDlgOK = "OK";
inline constexpr const char* SMsgDlgCancel = "Cancel";
inline constexpr const char* SMsgDlgHelp = "&Help";
inline constexpr const char* SMsgDlgAbort = "&Abort";
inline constexpr const char* SMsgDlgRetry = "&Retry";
inline constexpr const char* SMsgDlgIgnore = "&Ignore";
inline constexpr const char* SMsgDlgAll = "&All";
inline constexpr const char* SMsgDlgNoToAll = "N&o to All";
inline constexpr const char* SMsgDlgYesToAll = "Yes to &All";

// One box as it would appear.
struct TMessageBoxRequest {
    // InputQueryKind: a one-line prompt whose answer is mrOk or mrCancel; an
    // answerer that answers OK may change *Value first.
    enum TKind { MessageBoxKind, MessageDlgKind, ShowMessageKind, InputQueryKind };
    TKind Kind = MessageBoxKind;
    WideString Text;
    WideString Caption;
    // MessageBox: its flags (buttons in MB_TYPEMASK, icon in MB_ICONMASK).
    UINT Flags = 0;
    // MessageDlg and ShowMessage: type and buttons.
    TMsgDlgType DlgType = mtCustom;
    TMsgDlgButtons Buttons = 0;
    int HelpContext = 0;
    // MessageDlg: the button that is default (and the one Escape presses).
    TMsgDlgBtn DefaultButton = mbOK;
    TMsgDlgBtn CancelButton = mbOK;
    // InputQuery: the prompt (in Text) and the value edited.
    WideString* Value = nullptr;
};
// Returns what the box returns: an ID for MessageBox, a modal result for
// MessageDlg; ignored for ShowMessage.
using TMessageBoxAnswerer = std::function<int(const TMessageBoxRequest& Request)>;
// An empty answerer brings the real boxes back; returns the previous one.
TMessageBoxAnswerer SetMessageBoxAnswerer(TMessageBoxAnswerer Answerer);
// Boxes of the program's own (the Unicode layer's dialogs) ask the answerer
// too: true, with its answer in Result, when one is installed.
bool AskMessageBoxAnswerer(const TMessageBoxRequest& Request, int& Result);

// A box's text as it is laid out: a run of more than BoxRunLimit characters
// with no place to break (a path, a printer's value, a hex dump) gets a
// zero-width space after each BoxRunLimit of them, so that it wraps within the
// box like any other text instead of running past its edge. Short texts come
// back as they are.
constexpr size_t BoxRunLimit = 40;
WideString BoxText(const WideString& Text);

int MessageBoxA(HWND Owner, const char* Text, const char* Caption, UINT Type);
int MessageBoxW(HWND Owner, const WideChar* Text, const WideChar* Caption, UINT Type);
inline int MessageBox(HWND Owner, const char* Text, const char* Caption, UINT Type)
{
    return MessageBoxA(Owner, Text, Caption, Type);
}
// Caption by type ("Warning", "Error", "Information", "Confirm"; the
// application title for mtCustom); returns mrYes, mrNo, mrOk, mrCancel, ...
int MessageDlg(const AnsiString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx);
// One OK button, the application title as caption.
void ShowMessage(const AnsiString& Msg);
