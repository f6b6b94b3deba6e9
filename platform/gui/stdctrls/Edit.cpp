#include "platform/gui/stdctrls/Edit.h"

#include "platform/gui/graphics/AnsiText.h"
#include "platform/gui/graphics/Canvas.h"
#include "platform/gui/windows/WindowObject.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exceptions.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

// --------------------------------------------------------------- TCustomEdit

TCustomEdit::TCustomEdit(TComponent* AOwner) : TCustomEdit(AOwner, TFixedHeight{})
{
    AutoSize = true;
    AdjustHeight();
}

TCustomEdit::TCustomEdit(TComponent* AOwner, TFixedHeight) : TWinControl(AOwner)
{
    ControlStyle =
        csCaptureMouse | csDesignInteractive | csSetCaption | csClickEvents | csFixedHeight | csDoubleClicks;
    Width = 121;
    Height = 25;
    TabStop = true;
    Color = clWindow;
    ParentColor = false;
    AutoSize = false;
}

void TCustomEdit::CreateParams(TCreateParams& Params)
{
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, "EDIT");
    Params.Style |= ES_AUTOHSCROLL | ES_AUTOVSCROLL;
    if (BorderStyle == bsSingle)
        Params.Style |= WS_BORDER;
    if (CharCase == ecUpperCase)
        Params.Style |= ES_UPPERCASE;
    else if (CharCase == ecLowerCase)
        Params.Style |= ES_LOWERCASE;
    if (!HideSelection)
        Params.Style |= ES_NOHIDESEL;
    if (ReadOnly)
        Params.Style |= ES_READONLY;
    if (Ctl3D && BorderStyle == bsSingle) {
        Params.Style &= ~WS_BORDER;
        Params.ExStyle |= WS_EX_CLIENTEDGE;
    }
}

void TCustomEdit::CreateWnd()
{
    Creating = true;
    try {
        TWinControl::CreateWnd();
    } catch (...) {
        Creating = false;
        throw;
    }
    Creating = false;
    ::SendMessage(FHandle, EM_LIMITTEXT, WPARAM(MaxLength), 0);
    if (PasswordChar)
        ::SendMessage(FHandle, EM_SETPASSWORDCHAR, WPARAM(static_cast<unsigned char>(PasswordChar)), 0);
    ::SendMessage(FHandle, EM_SETREADONLY, ReadOnly, 0);
    ::SendMessage(FHandle, EM_SETMODIFY, ModifiedSaved, 0);
}

void TCustomEdit::DestroyWnd()
{
    ModifiedSaved = GetModified();
    TWinControl::DestroyWnd();
}

void TCustomEdit::SetMaxLength(int Value)
{
    if (MaxLength == Value)
        return;
    MaxLength = Value;
    if (FHandle)
        ::SendMessage(FHandle, EM_LIMITTEXT, WPARAM(std::max(Value, 0)), 0);
}

void TCustomEdit::SetPasswordChar(char Value)
{
    if (PasswordChar == Value)
        return;
    PasswordChar = Value;
    if (FHandle) {
        ::SendMessage(FHandle, EM_SETPASSWORDCHAR, WPARAM(static_cast<unsigned char>(Value)), 0);
        SetTextBuf(GetText().c_str());
    }
}

void TCustomEdit::SetReadOnly(bool Value)
{
    if (ReadOnly == Value)
        return;
    ReadOnly = Value;
    if (FHandle)
        ::SendMessage(FHandle, EM_SETREADONLY, Value, 0);
}

void TCustomEdit::SetCharCase(TEditCharCase Value)
{
    if (CharCase == Value)
        return;
    CharCase = Value;
    AnsiString text = GetText();
    if (Value == ecUpperCase)
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return char(std::toupper(c)); });
    else if (Value == ecLowerCase)
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
    RecreateWnd();
    SetText(text);
}

void TCustomEdit::SetBorderStyle(TBorderStyle Value)
{
    if (BorderStyle == Value)
        return;
    BorderStyle = Value;
    AdjustHeight();
    RecreateWnd();
}

void TCustomEdit::AdjustHeight()
{
    if (!AutoSize || (ComponentState & csLoading))
        return;
    // The height the class library gives an edit: a line of the font plus
    // the border (8 border units with a 3-D edge, else 6).
    const int border = BorderStyle == bsNone ? 0 : (Ctl3D ? 8 : 6) * GetSystemMetrics(SM_CYBORDER);
    SetHeight(FontLineHeight(*Font) + border);
}

int TCustomEdit::GetSelStart()
{
    DWORD start = 0;
    ::SendMessage(Handle(), EM_GETSEL, WPARAM(&start), 0);
    return int(start);
}

void TCustomEdit::SetSelStart(int Value)
{
    ::SendMessage(Handle(), EM_SETSEL, WPARAM(Value), LPARAM(Value));
}

int TCustomEdit::GetSelLength()
{
    DWORD start = 0, end = 0;
    ::SendMessage(Handle(), EM_GETSEL, WPARAM(&start), LPARAM(&end));
    return int(end) - int(start);
}

void TCustomEdit::SetSelLength(int Value)
{
    DWORD start = 0, end = 0;
    ::SendMessage(Handle(), EM_GETSEL, WPARAM(&start), LPARAM(&end));
    ::SendMessage(Handle(), EM_SETSEL, WPARAM(start), LPARAM(int(start) + Value));
    ::SendMessage(Handle(), EM_SCROLLCARET, 0, 0);
}

AnsiString TCustomEdit::GetSelText()
{
    const int start = GetSelStart();
    const int length = GetSelLength();
    const AnsiString text = GetText();
    if (start >= int(text.size()) || length <= 0)
        return {};
    return text.substr(size_t(start), size_t(length));
}

void TCustomEdit::SetSelText(const AnsiString& Value)
{
    CallWindowProcA(DefWndProc, Handle(), EM_REPLACESEL, 0, LPARAM(Value.c_str()));
}

void TCustomEdit::SelectAll()
{
    if (FHandle)
        ::SendMessage(FHandle, EM_SETSEL, 0, -1);
}

void TCustomEdit::ClearSelection()
{
    Perform(WM_CLEAR, 0, 0);
}

void TCustomEdit::Clear()
{
    SetText("");
}

void TCustomEdit::CopyToClipboard()
{
    Perform(WM_COPY, 0, 0);
}

void TCustomEdit::CutToClipboard()
{
    Perform(WM_CUT, 0, 0);
}

void TCustomEdit::PasteFromClipboard()
{
    Perform(WM_PASTE, 0, 0);
}

void TCustomEdit::Undo()
{
    if (FHandle)
        ::SendMessage(FHandle, WM_UNDO, 0, 0);
}

bool TCustomEdit::CanUndo()
{
    return FHandle && ::SendMessage(FHandle, EM_CANUNDO, 0, 0) != 0;
}

bool TCustomEdit::GetModified()
{
    return FHandle ? ::SendMessage(FHandle, EM_GETMODIFY, 0, 0) != 0 : ModifiedSaved;
}

void TCustomEdit::SetModified(bool Value)
{
    if (FHandle)
        ::SendMessage(FHandle, EM_SETMODIFY, Value, 0);
    else
        ModifiedSaved = Value;
}

void TCustomEdit::Change()
{
    TControl::Changed();
    if (OnChange)
        OnChange(this);
}

void TCustomEdit::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case CN_COMMAND:
        if (Message.WParamHi() == EN_CHANGE && !Creating)
            Change();
        break;
    case CM_TEXTCHANGED:
        DefaultHandler(Message);
        // Without a window (or in a multi-line edit) there is no EN_CHANGE.
        if (!FHandle || (GetWindowLongPtr(FHandle, GWL_STYLE) & ES_MULTILINE))
            Change();
        break;
    case CM_ENTER:
        if (AutoSelect && !(ControlState & csLButtonDown) && FHandle &&
            !(GetWindowLongPtr(FHandle, GWL_STYLE) & ES_MULTILINE))
            SelectAll();
        TWinControl::Dispatch(Message);
        break;
    case CM_FONTCHANGED:
        TWinControl::Dispatch(Message);
        AdjustHeight();
        break;
    case CM_WANTSPECIALKEY:
        if (WantReturns && Message.WParam == VK_RETURN) {
            Message.Result = 1;
            break;
        }
        TWinControl::Dispatch(Message);
        break;
    default:
        TWinControl::Dispatch(Message);
        break;
    }
}

// -------------------------------------------------------------- TMemoStrings

namespace {

// The lines of a text as the edit window splits it (CR LF breaks; a text
// ending in a break has an empty last line).
std::vector<AnsiString> SplitLines(const AnsiString& text)
{
    std::vector<AnsiString> lines;
    size_t start = 0;
    while (true) {
        const size_t pos = text.find("\r\n", start);
        if (pos == AnsiString::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, pos - start));
        start = pos + 2;
    }
}

// The text widget of a memo that has its window.
QPlainTextEdit* MemoWidget(const TCustomMemo* Memo)
{
    return Memo->HandleAllocated() ? qobject_cast<QPlainTextEdit*>(WidgetOf(Memo->WindowHandle())) : nullptr;
}

// Count as the class library's memo lines count: a last empty line is not one.
int VisibleCount(const std::vector<AnsiString>& lines)
{
    int n = int(lines.size());
    if (n > 0 && lines.back().empty())
        --n;
    return n;
}

// Where the text after the first `count` lines starts: all of them go
// without being laid out, where the document's own bound would lay the
// oldest line out only to remove it.
int StartAfterBlocks(const QTextDocument* document, int count)
{
    if (count <= 0)
        return 0;
    const QTextBlock kept = document->findBlockByNumber(count);
    return kept.isValid() ? kept.position() : document->characterCount() - 1;
}

} // namespace

void TMemoStrings::ReplaceRange(HWND Handle, int Start, int End, const AnsiString& Text)
{
    CallWindowProcA(Memo->DefWndProc, Handle, EM_SETSEL, WPARAM(Start), LPARAM(End));
    CallWindowProcA(Memo->DefWndProc, Handle, EM_REPLACESEL, 0, LPARAM(Text.c_str()));
}

AnsiString TMemoStrings::Get(int Index) const
{
    if (Memo->HandleAllocated()) {
        const HWND h = Memo->WindowHandle();
        const int start = int(::SendMessage(h, EM_LINEINDEX, WPARAM(Index), 0));
        if (start < 0)
            return {};
        const int length = int(CallWindowProcA(Memo->DefWndProc, h, EM_LINELENGTH, WPARAM(start), 0));
        if (length <= 0)
            return {};
        std::string buffer(size_t(std::max(length, 2)), '\0');
        const WORD size = WORD(std::min(length, 0xFFFF));
        std::copy_n(reinterpret_cast<const char*>(&size), sizeof size, buffer.data());
        const LRESULT n =
            CallWindowProcA(Memo->DefWndProc, h, EM_GETLINE, WPARAM(Index), LPARAM(buffer.data()));
        buffer.resize(size_t(std::clamp<LRESULT>(n, 0, LRESULT(buffer.size()))));
        return buffer;
    }
    const auto lines = SplitLines(Memo->GetText());
    return Index >= 0 && Index < int(lines.size()) ? lines[size_t(Index)] : AnsiString();
}

int TMemoStrings::GetCount() const
{
    // The window's own lines, counted without reading its text back.
    if (const QPlainTextEdit* edit = MemoWidget(Memo)) {
        const QTextDocument* document = edit->document();
        return document->blockCount() - (document->lastBlock().text().isEmpty() ? 1 : 0);
    }
    return VisibleCount(SplitLines(Memo->GetText()));
}

void TMemoStrings::Clear()
{
    Memo->Clear();
}

void TMemoStrings::Delete(int Index)
{
    if (Memo->HandleAllocated()) {
        // The line goes from the window itself, so the rest of its text
        // (wide text in a Unicode window too) is not rewritten.
        const HWND h = Memo->WindowHandle();
        const int start = int(::SendMessage(h, EM_LINEINDEX, WPARAM(Index), 0));
        if (Index < 0 || start < 0 || Index >= GetCount())
            return;
        int end = int(::SendMessage(h, EM_LINEINDEX, WPARAM(Index + 1), 0));
        if (end < 0)
            end = start + int(::SendMessage(h, EM_LINELENGTH, WPARAM(start), 0));
        ReplaceRange(h, start, end, "");
        return;
    }
    auto lines = SplitLines(Memo->GetText());
    if (Index < 0 || Index >= VisibleCount(lines))
        return;
    lines.erase(lines.begin() + Index);
    AnsiString text;
    for (size_t i = 0; i < lines.size(); ++i)
        text += (i ? "\r\n" : "") + lines[i];
    Memo->SetText(text);
}

void TMemoStrings::Insert(int Index, const AnsiString& S)
{
    if (Index < 0)
        return;
    const AnsiString text = Memo->GetText();
    const auto lines = SplitLines(text);
    // Where line Index starts; past the end, after the last line's text.
    auto lineStart = [&](int line) -> int {
        if (line < 0 || line >= int(lines.size()))
            return -1;
        int pos = 0;
        for (int i = 0; i < line; ++i)
            pos += int(lines[size_t(i)].size()) + 2;
        return pos;
    };
    int at = lineStart(Index);
    AnsiString piece;
    if (at >= 0) {
        piece = S + "\r\n";
    } else {
        at = lineStart(Index - 1);
        if (at < 0 || lines[size_t(Index - 1)].empty())
            return;
        at += int(lines[size_t(Index - 1)].size());
        piece = "\r\n" + S;
    }
    if (Memo->HandleAllocated()) {
        ReplaceRange(Memo->WindowHandle(), at, at, piece);
    } else {
        AnsiString changed = text;
        changed.insert(size_t(at), piece);
        Memo->SetText(changed);
    }
}

void TMemoStrings::Put(int Index, const AnsiString& S)
{
    if (Memo->HandleAllocated()) {
        const HWND h = Memo->WindowHandle();
        const int start = Index < 0 ? -1 : int(::SendMessage(h, EM_LINEINDEX, WPARAM(Index), 0));
        if (start < 0)
            return;
        ReplaceRange(h, start, start + int(::SendMessage(h, EM_LINELENGTH, WPARAM(start), 0)), S);
        return;
    }
    auto lines = SplitLines(Memo->GetText());
    if (Index < 0 || Index >= int(lines.size()))
        return;
    lines[size_t(Index)] = S;
    AnsiString text;
    for (size_t i = 0; i < lines.size(); ++i)
        text += (i ? "\r\n" : "") + lines[i];
    Memo->SetText(text);
}

AnsiString TMemoStrings::GetTextStr() const
{
    return Memo->GetText();
}

void TMemoStrings::SetTextStr(const AnsiString& Value)
{
    // Line breaks become CR LF, as the edit window holds them.
    AnsiString text;
    text.reserve(Value.size());
    for (size_t i = 0; i < Value.size(); ++i) {
        const char c = Value[i];
        if (c == '\r' || c == '\n') {
            text += "\r\n";
            if (c == '\r' && i + 1 < Value.size() && Value[i + 1] == '\n')
                ++i;
        } else {
            text += c;
        }
    }
    if (text != Memo->GetText())
        Memo->SetText(text);
}

void TMemoStrings::SetUpdateState(bool Updating)
{
    if (Memo->HandleAllocated())
        if (QWidget* w = WidgetOf(Memo->WindowHandle()))
            w->setUpdatesEnabled(!Updating);
}

// -------------------------------------------------------------- TCustomMemo

void TCustomMemo::AppendLine(const WideString& Line)
{
    if (!HandleAllocated() && GetParent())
        HandleNeeded();
    QPlainTextEdit* edit = MemoWidget(this);
    if (!edit) {
        Lines->Add(WideToAnsi(Line));
        return;
    }
    const WideString kept = IsWindowUnicode(WindowHandle()) ? Line : AnsiToWide(WideToAnsi(Line));
    QString text = WideToQString(kept);
    // Line breaks inside the line become the window's own, as a replaced
    // selection's do.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar('\r'), QChar('\n'));
    QTextDocument* document = edit->document();
    if (MaxLines > 0 && document->maximumBlockCount() != MaxLines + 1) {
        document->setUndoRedoEnabled(false);
        // One block more than the lines: the empty one after the last break.
        document->setMaximumBlockCount(MaxLines + 1);
    }
    // Room for the line's own lines is made in the same edit, so the bound
    // above (kept for text that comes another way) never has to act, and a
    // full page that keeps its count of lines keeps its scroll range.
    const int dropped = MaxLines > 0
                            ? std::min(document->blockCount() - 1,
                                       document->blockCount() + int(text.count(QChar('\n'))) - MaxLines)
                            : 0;
    const int droppedChars = StartAfterBlocks(document, dropped);
    const int end = document->characterCount() - 1;
    // A caret at the end moves on with the line; placing it again would lay
    // the new line out once more to find where it stands.
    const bool caretAtEnd = !edit->textCursor().hasSelection() && edit->textCursor().position() == end;
    // The line holds only what the window keeps: the check of typed text,
    // which reads the whole text back, is left out unless the line may take
    // the text past its length limit (in the window's terms, where a line
    // break is two characters); the change is told as a typed one is.
    const QVariant limit = edit->property("EditLimit");
    const qint64 length = qint64(end - droppedChars) + document->blockCount() - 1 - std::max(dropped, 0);
    const qint64 added = qint64(text.size()) + text.count(QChar('\n')) + 2;
    const bool checked = limit.isValid() && length + added > limit.toLongLong();
    edit->setProperty("SettingText", !checked);
    QTextCursor cursor(document);
    // Within an edit block the cursor places itself without a layout, and
    // the page hears of one change.
    cursor.beginEditBlock();
    if (droppedChars > 0) {
        cursor.setPosition(droppedChars, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    // The end by its position: moving there would lay the last line out first.
    cursor.setPosition(document->characterCount() - 1);
    // As Add: after a last line that is ended, the line and a break; after
    // one that is not, a break and the line.
    cursor.insertText(document->lastBlock().text().isEmpty() ? text + QChar('\n') : QChar('\n') + text);
    cursor.endEditBlock();
    edit->setProperty("SettingText", false);
    if (!caretAtEnd || edit->textCursor() != cursor || !cursor.atBlockStart()) {
        edit->setTextCursor(cursor);
    } else {
        // Shown from the start of the empty last line, as the caret there is.
        QScrollBar* down = edit->verticalScrollBar();
        QScrollBar* across = edit->horizontalScrollBar();
        if (down)
            down->setValue(down->maximum());
        if (across)
            across->setValue(across->minimum());
    }
    if (!checked)
        Change();
}

void TCustomMemo::SetMaxLines(int Count)
{
    MaxLines = std::max(Count, 0);
    if (QPlainTextEdit* edit = MemoWidget(this)) {
        edit->document()->setUndoRedoEnabled(MaxLines == 0);
        edit->document()->setMaximumBlockCount(MaxLines > 0 ? MaxLines + 1 : 0);
    }
}

TCustomMemo::TCustomMemo(TComponent* AOwner)
    : TCustomEdit(AOwner, TFixedHeight{}), Lines(new TMemoStrings(this))
{
    WantReturns = true;
    Width = 185;
    Height = 89;
}

TCustomMemo::~TCustomMemo()
{
    delete Lines;
}

void TCustomMemo::CreateParams(TCreateParams& Params)
{
    TCustomEdit::CreateParams(Params);
    Params.Style |= ES_MULTILINE;
    if (!WordWrap)
        Params.Style |= ES_AUTOHSCROLL;
    else
        Params.Style &= ~DWORD(ES_AUTOHSCROLL);
    if (Alignment == taRightJustify)
        Params.Style |= ES_RIGHT;
    else if (Alignment == taCenter)
        Params.Style |= ES_CENTER;
    if (ScrollBars == ssHorizontal || ScrollBars == ssBoth)
        Params.Style |= WS_HSCROLL;
    if (ScrollBars == ssVertical || ScrollBars == ssBoth)
        Params.Style |= WS_VSCROLL;
}

void TCustomMemo::SetAlignment(TAlignment Value)
{
    if (Alignment == Value)
        return;
    Alignment = Value;
    RecreateWnd();
}

void TCustomMemo::SetScrollBars(TScrollStyle Value)
{
    if (ScrollBars == Value)
        return;
    ScrollBars = Value;
    RecreateWnd();
}

void TCustomMemo::SetWordWrap(bool Value)
{
    if (WordWrap == Value)
        return;
    WordWrap = Value;
    RecreateWnd();
}

void TCustomMemo::Dispatch(TMessage& Message)
{
    if (Message.Msg == WM_GETDLGCODE) {
        DefaultHandler(Message);
        if (WantTabs)
            Message.Result |= DLGC_WANTTAB;
        else
            Message.Result &= ~DLGC_WANTTAB;
        if (!WantReturns)
            Message.Result &= ~DLGC_WANTALLKEYS;
        return;
    }
    TCustomEdit::Dispatch(Message);
}

void TCustomMemo::KeyPress(char& Key)
{
    TCustomEdit::KeyPress(Key);
    if (Key == char(VK_RETURN) && !WantReturns)
        Key = 0;
}
