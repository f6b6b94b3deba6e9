#pragma once
// TFindDialog and TReplaceDialog: the system's modeless find and replace
// dialogs. Execute opens the dialog (or brings an open one to the front)
// and returns at once; the user's presses then raise OnFind (Find Next) and,
// in the replace dialog, OnReplace (Replace, Replace All), with FindText,
// ReplaceText and Options holding what the dialog shows (frFindNext,
// frReplace or frReplaceAll telling which button). Closing it (Cancel,
// Escape, the close box, CloseDialog) raises OnClose. While it is open the
// application's dialog handle is the dialog's, so that Tab, Enter and Escape
// work in it (IsDialogMessageW).
//
// With a common-dialog answerer installed the dialog is made but not shown,
// and Execute hands it to the answerer, which plays the user: it may set
// FindText and Options and press the buttons (ClickFindNext and the like).
// The answerer returns whether the user leaves the dialog open; Execute
// returns whether it is.
//
// The dialog's window and its fields are Unicode windows, and the texts are
// kept wide: FindText and ReplaceText give them through the ANSI code page,
// WideFindText and WideReplaceText as they are.
#include "platform/gui/dialogs/CommonDialog.h"
#include "platform/gui/graphics/Geometry.h"
#include "platform/gui/windows/WindowObject.h"

class TFindDialog : public TCommonDialog {
    Q_OBJECT
public:
    enum TFindOption : unsigned {
        frDown = 1u << 0,
        frFindNext = 1u << 1,
        frHideMatchCase = 1u << 2,
        frHideWholeWord = 1u << 3,
        frHideUpDown = 1u << 4,
        frMatchCase = 1u << 5,
        frDisableMatchCase = 1u << 6,
        frDisableUpDown = 1u << 7,
        frDisableWholeWord = 1u << 8,
        frReplace = 1u << 9,
        frReplaceAll = 1u << 10,
        frWholeWord = 1u << 11,
        frShowHelp = 1u << 12
    };
    Q_DECLARE_FLAGS(TFindOptions, TFindOption)
    Q_FLAG(TFindOptions)

private:
    Q_PROPERTY(std::string FindText READ GetFindText WRITE SetFindText)
    Q_PROPERTY(TFindOptions Options READ GetOptions WRITE SetOptions)
    Q_PROPERTY(int Left READ GetLeft WRITE SetLeft)
    Q_PROPERTY(int Top READ GetTop WRITE SetTop)

public:
    explicit TFindDialog(TComponent* AOwner);
    ~TFindDialog() override;

    bool Execute() override;
    // Closes the open dialog (at the next turn of the event loop).
    void CloseDialog();
    // The dialog's window while it is open, else 0.
    HWND Handle() const { return FHandle; }
    bool IsOpen() const { return FHandle != nullptr; }

    AnsiString GetFindText() const;
    void SetFindText(const AnsiString& Value);
    WideString GetWideFindText() const { return FindText; }
    void SetWideFindText(const WideString& Value);
    TFindOptions GetOptions() const { return Options; }
    void SetOptions(TFindOptions Value);
    // Screen position: -1, -1 lets the dialog place itself (centred over
    // the active window's screen, a third of the way down).
    int GetLeft();
    void SetLeft(int Value);
    int GetTop();
    void SetTop(int Value);
    TPoint GetPosition();
    void SetPosition(const TPoint& Value);

    // The dialog's buttons, as the user presses them: the dialog's fields go
    // to FindText, ReplaceText and Options first.
    void ClickFindNext();
    void ClickCancel();

    TNotifyEvent OnFind;

protected:
    virtual void Find();
    virtual void Replace();
    virtual bool IsReplaceDialog() const { return false; }
    // Takes what the dialog shows into the properties, with Pressed
    // (frFindNext, frReplace or frReplaceAll) set.
    void ReadDialog(TFindOptions Pressed);
    void PressReplace(bool All);
    HWND Item(int Id) const;
    void Close();
    WideString FindText;
    WideString ReplaceText;
    TFindOptions Options = TFindOptions(frDown);
    HWND FHandle = nullptr;

private:
    static LRESULT DialogProc(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam);
    void CreateDialogWindow();
    void ShowFields();
    void Command(int Id, WORD Code);
    TPoint Position{-1, -1};
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TFindDialog::TFindOptions)
using TFindOptions = TFindDialog::TFindOptions;

class TReplaceDialog : public TFindDialog {
    Q_OBJECT
    Q_PROPERTY(std::string ReplaceText READ GetReplaceText WRITE SetReplaceText)
public:
    explicit TReplaceDialog(TComponent* AOwner) : TFindDialog(AOwner) {}

    AnsiString GetReplaceText() const;
    void SetReplaceText(const AnsiString& Value);
    WideString GetWideReplaceText() const { return ReplaceText; }
    void SetWideReplaceText(const WideString& Value);
    void ClickReplace();
    void ClickReplaceAll();

    TNotifyEvent OnReplace;

protected:
    void Replace() override;
    bool IsReplaceDialog() const override { return true; }
};

// The control identifiers of the dialog's window.
constexpr int FindIdFindWhat = 0x0480;
constexpr int FindIdReplaceWith = 0x0481;
constexpr int FindIdReplace = 0x0400;
constexpr int FindIdReplaceAll = 0x0401;
constexpr int FindIdWholeWord = 0x0410;
constexpr int FindIdMatchCase = 0x0411;
constexpr int FindIdUp = 0x0420;
constexpr int FindIdDown = 0x0421;
