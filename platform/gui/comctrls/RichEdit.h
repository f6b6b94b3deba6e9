#pragma once
// TCustomRichEdit and TRichEdit: a memo of formatted text on the "RICHEDIT"
// window (RichEditWindow.h). Positions and lengths count a line break as two
// characters (CR LF), as the memo does. SelAttributes is the format of the
// selection (what typing takes when nothing is selected), DefAttributes the
// format of text without one of its own, Paragraph the alignment of the
// paragraphs the selection touches. Lines load and save rich text (RTF)
// unless PlainText is set. FindText searches the text; Print prints it on
// the printer, page after page. OnSelectionChange follows the caret.
#include "platform/gui/comctrls/RichEditWindow.h"
#include "platform/gui/graphics/Font.h"
#include "platform/gui/stdctrls/Edit.h"

class TCustomRichEdit;

enum TAttributeType { atSelected, atDefaultText };

// A character format of a rich edit, read from and written to its window.
class TTextAttributes : public TPersistent {
    Q_OBJECT
public:
    TTextAttributes(TCustomRichEdit* AOwner, TAttributeType AType);

    AnsiString GetName();
    void SetName(const AnsiString& Value);
    // In points.
    int GetSize();
    void SetSize(int Value);
    // In pixels at 96 dots per inch (negative: the character height).
    int GetHeight();
    void SetHeight(int Value);
    TFont::TFontStyles GetStyle();
    void SetStyle(TFont::TFontStyles Value);
    TColor GetColor();
    void SetColor(TColor Value);
    // Which of the above the whole selection shares (CFM_ bits).
    DWORD ConsistentAttributes();

    // From a TFont or another TTextAttributes; AssignTo fills a TFont.
    void Assign(TPersistent* Source) override;

protected:
    void AssignTo(TPersistent* Dest) override;

private:
    CHARFORMAT Get();
    void Set(CHARFORMAT Format);
    TCustomRichEdit* RichEdit;
    TAttributeType Type;
};

class TParaAttributes : public TPersistent {
    Q_OBJECT
public:
    explicit TParaAttributes(TCustomRichEdit* AOwner) : RichEdit(AOwner) {}

    TAlignment GetAlignment();
    void SetAlignment(TAlignment Value);
    void Assign(TPersistent* Source) override;

private:
    TCustomRichEdit* RichEdit;
};

// The lines of a rich edit: a memo's, loading and saving rich text.
class TRichEditStrings : public TMemoStrings {
    Q_OBJECT
public:
    explicit TRichEditStrings(TCustomRichEdit* RichEdit);

    // Rich text (RTF) unless the rich edit is PlainText; text that is not
    // RTF loads as plain text.
    void LoadFromStream(TStream* Stream) override;
    void SaveToStream(TStream* Stream) override;

private:
    TCustomRichEdit* RichEdit;
};

enum TSearchType : unsigned { stWholeWord = 1, stMatchCase = 2 };
using TSearchTypes = unsigned;
// The EM_FINDTEXT flags of a downward search with these options.
WPARAM FindTextFlags(TSearchTypes Options);

class TCustomRichEdit : public TCustomMemo {
    Q_OBJECT
    Q_PROPERTY(bool PlainText MEMBER PlainText)
    Q_PROPERTY(bool HideScrollBars MEMBER HideScrollBars)
public:
    explicit TCustomRichEdit(TComponent* AOwner);
    ~TCustomRichEdit() override;

    TTextAttributes* GetDefAttributes() const { return DefAttributes; }
    void SetDefAttributes(TTextAttributes* Value) { DefAttributes->Assign(Value); }
    TTextAttributes* GetSelAttributes() const { return SelAttributes; }
    void SetSelAttributes(TTextAttributes* Value) { SelAttributes->Assign(Value); }
    TParaAttributes* GetParagraph() const { return Paragraph; }

    // Where SearchStr first stands in [StartPos, StartPos + Length); -1
    // when it does not.
    int FindText(const AnsiString& SearchStr, int StartPos, int Length, TSearchTypes Options);
    // Prints the text on the printer, in a document titled Caption.
    virtual void Print(const AnsiString& Caption);
    // The whole text as rich text (RTF), and replacing it by rich text.
    AnsiString GetRichText();
    void SetRichText(const AnsiString& Rtf);

    bool PlainText = false;
    bool HideScrollBars = true;
    TNotifyEvent OnSelectionChange;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void Dispatch(TMessage& Message) override;
    virtual void SelectionChange();

private:
    TTextAttributes* DefAttributes;
    TTextAttributes* SelAttributes;
    TParaAttributes* Paragraph;
    // The formatted text while there is no window.
    AnsiString SavedRichText;
};

class TRichEdit : public TCustomRichEdit {
    Q_OBJECT
public:
    explicit TRichEdit(TComponent* AOwner) : TCustomRichEdit(AOwner) {}
};
