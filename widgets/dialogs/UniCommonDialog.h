#pragma once
// The layer's common dialogs that are not file dialogs: the modeless find
// and replace dialogs with wide FindText and ReplaceText. The class
// library's dialogs already show Unicode windows and keep these texts wide,
// so the Unicode dialogs publish the wide texts under the names layouts and
// callers use; the rest (Options, Left, Top, Position, OnFind, OnReplace,
// CloseDialog, the answerer for tests) is the class library's.
#include "platform/gui/dialogs/FindDialog.h"

// The base of the layer's common dialogs: the class library's, whose
// windows are Unicode windows.
using TUniCommonDialog = TCommonDialog;

class TUniFindDialog : public TFindDialog {
    Q_OBJECT
    Q_PROPERTY(std::u16string FindText READ GetFindText WRITE SetFindText)
public:
    explicit TUniFindDialog(TComponent* AOwner) : TFindDialog(AOwner) {}
    WideString GetFindText() const { return GetWideFindText(); }
    void SetFindText(const WideString& Value) { SetWideFindText(Value); }
};

class TUniReplaceDialog : public TReplaceDialog {
    Q_OBJECT
    Q_PROPERTY(std::u16string FindText READ GetFindText WRITE SetFindText)
    Q_PROPERTY(std::u16string ReplaceText READ GetReplaceText WRITE SetReplaceText)
public:
    explicit TUniReplaceDialog(TComponent* AOwner) : TReplaceDialog(AOwner) {}
    WideString GetFindText() const { return GetWideFindText(); }
    void SetFindText(const WideString& Value) { SetWideFindText(Value); }
    WideString GetReplaceText() const { return GetWideReplaceText(); }
    void SetReplaceText(const WideString& Value) { SetWideReplaceText(Value); }
};
