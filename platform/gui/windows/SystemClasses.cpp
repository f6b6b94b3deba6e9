/*
 * Builds the Qt widgets behind the system window classes EDIT, BUTTON, STATIC and MDICLIENT, and
 * answers their messages in one window procedure per class. When a window of one of these classes
 * is made, its Create*Widget function builds the widget and sets the window's ShowText hook; edits
 * also set ReadText, so WM_SETTEXT and WM_GETTEXT go through the widget. Edit and button signals
 * become WM_COMMAND notifications through NotifyParent, and MDI activation becomes WM_MDIACTIVATE.
 * Each window procedure looks up the widget from the handle on every message and falls back to the
 * default procedure when it is not of the expected kind. RegisterSystemClasses puts the four
 * classes in the registry once.
 */
#include "platform/gui/windows/SystemClasses.h"

#include "platform/gui/graphics/AnsiText.h"
#include "platform/gui/windows/CodePageInput.h"
#include "platform/gui/windows/EditMessages.h"
#include "platform/gui/windows/Input.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>

#include <algorithm>
#include <cstring>

namespace {

// ---------------------------------------------------------------- helpers

WideString QToWide(const QString& s)
{
    return QStringToWide(s);
}

// ------------------------------------------------------------------- EDIT

// Shows a password character of our choosing in one edit line.
class PasswordStyle : public QProxyStyle {
public:
    // Answers the password-character hint with Char while Char is non-zero; with zero the base
    // style's own character is used.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter && Char != 0)
            return Char;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
    // Set by EM_SETPASSWORDCHAR; the '*' applies until then.
    char16_t Char = u'*';
};

// One access to both kinds of edit window; positions are in window terms,
// where a memo's line break counts as two characters (CR LF).
struct EditAccess {
    // At most one of Line and Memo is set: the one matching the widget's kind. Both are null for
    // any other widget, which Valid reports. Every member below except Valid needs Valid to be
    // true.
    QLineEdit* Line = nullptr;
    QPlainTextEdit* Memo = nullptr;

    // qobject_cast gives null for the kind the widget is not, so only the matching pointer is set.
    explicit EditAccess(QWidget* w)
        : Line(qobject_cast<QLineEdit*>(w)), Memo(qobject_cast<QPlainTextEdit*>(w))
    {
    }
    bool Valid() const { return Line || Memo; }

    // Qt's own text, in which a memo's line break is a single '\n'.
    QString Plain() const { return Line ? Line->text() : Memo->toPlainText(); }
    // Window text: each memo '\n' becomes CR LF, so a memo holding "a\nb" (3 Qt units) reads as 4
    // units. A line's text passes unchanged.
    WideString Text() const
    {
        QString s = Plain();
        if (Memo)
            s.replace(QChar('\n'), QStringLiteral("\r\n"));
        return QToWide(s);
    }
    // Turns window text into memo text: CR LF first, then any lone CR, becomes '\n'. The order
    // matters: replacing lone CRs first would turn each CR LF into two line breaks.
    static QString ToPlain(const WideString& text)
    {
        QString s = WideToQString(text);
        s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        s.replace(QChar('\r'), QChar('\n'));
        return s;
    }
    void SetText(const WideString& text)
    {
        // A one-line edit keeps every character it is given, CR and LF
        // among them; only a memo turns line breaks into its own.
        if (Line)
            Line->setText(WideToQString(text));
        else
            Memo->setPlainText(ToPlain(text));
    }
    // Adds one for each '\n' before the Qt position, after clamping it to the text. E.g. in
    // "ab\ncd", Qt position 4 (before 'd') becomes 5, because the window text is "ab\r\ncd".
    int ToWin(int qt) const
    {
        if (Line)
            return qt;
        const QString s = Plain();
        qt = std::clamp(qt, 0, int(s.size()));
        return qt + int(s.left(qt).count(QChar('\n')));
    }
    // Walks the memo text, counting two window units for each '\n', and stops at the first
    // character that would pass win. A window position between CR and LF lands before the '\n'.
    // E.g. in "ab\ncd", win 3 gives 2 and win 4 gives 3; any position past the end gives the
    // length.
    int ToQt(int win) const
    {
        if (Line)
            return std::clamp(win, 0, int(Line->text().size()));
        const QString s = Plain();
        int pos = 0;
        for (int i = 0; i < s.size(); ++i) {
            const int width = s[i] == QChar('\n') ? 2 : 1;
            if (pos + width > win)
                return i;
            pos += width;
        }
        return int(s.size());
    }
    // Returns (start, end) in window positions with start <= end; with nothing selected, both are
    // the caret. For a line, the end is the start plus the length of the selected text.
    std::pair<int, int> Selection() const
    {
        if (Line) {
            if (Line->hasSelectedText()) {
                const int s = Line->selectionStart();
                return {s, s + int(Line->selectedText().size())};
            }
            return {Line->cursorPosition(), Line->cursorPosition()};
        }
        const QTextCursor c = Memo->textCursor();
        return {ToWin(c.selectionStart()), ToWin(c.selectionEnd())};
    }
    // Follows EM_SETSEL. A start of -1 collapses the selection to its current end. An end of -1,
    // or one past the length, means the end of the text. Both are then clamped to [0, length] and
    // mapped to Qt positions. An end before the start selects backwards: a negative length for a
    // line, an anchor after the caret in a memo.
    void Select(int start, int end)
    {
        const int length = int(Text().size());
        if (start == -1) {
            const int caret = Selection().second;
            start = end = caret;
        }
        if (end == -1 || end > length)
            end = length;
        start = std::clamp(start, 0, length);
        end = std::clamp(end, 0, length);
        const int qs = ToQt(start), qe = ToQt(end);
        if (Line) {
            Line->setSelection(qs, qe - qs);
            if (qs == qe)
                Line->setCursorPosition(qs);
            return;
        }
        // The anchor goes to start and the cursor to end, so the caret ends up at the given end.
        QTextCursor c = Memo->textCursor();
        c.setPosition(qs);
        c.setPosition(qe, QTextCursor::KeepAnchor);
        Memo->setTextCursor(c);
    }
    // Replaces the selection, or inserts at the caret when nothing is selected. A memo's text goes
    // through ToPlain first, so a CR LF or a lone CR becomes one line break; a line takes the text
    // unchanged.
    void ReplaceSelection(const QString& text)
    {
        if (Line)
            Line->insert(text);
        else
            Memo->textCursor().insertText(ToPlain(QToWide(text)));
    }
    // A memo reports at least one line, even when empty; a line always has exactly one.
    int LineCount() const { return Line ? 1 : std::max(Memo->document()->blockCount(), 1); }
    // Window position of the first character of a line; -1 past the end.
    int LineIndex(int line) const
    {
        if (Line)
            return line == 0 ? 0 : -1;
        // The block's position is in Qt terms; ToWin adds one CR for each earlier line.
        const QTextBlock block = Memo->document()->findBlockByNumber(line);
        return block.isValid() ? ToWin(block.position()) : -1;
    }
    int LineFromChar(int win) const
    {
        if (Line)
            return 0;
        return std::max(Memo->document()->findBlock(ToQt(win)).blockNumber(), 0);
    }
    // A line's text, without its break; empty for a line number out of range.
    QString LineText(int line) const
    {
        if (Line)
            return line == 0 ? Line->text() : QString();
        const QTextBlock block = Memo->document()->findBlockByNumber(line);
        return block.isValid() ? block.text() : QString();
    }
    // The line that holds the selection's end; the EM_ messages below use it when their argument
    // is -1.
    int CaretLine() const { return LineFromChar(Selection().second); }
    bool Modified() const { return Line ? Line->isModified() : Memo->document()->isModified(); }
    void SetModified(bool m)
    {
        if (Line)
            Line->setModified(m);
        else
            Memo->document()->setModified(m);
    }
    bool ReadOnly() const { return Line ? Line->isReadOnly() : Memo->isReadOnly(); }
};

// Typing a character into the edit: the class library delivers WM_CHAR, and
// what reaches the edit window is inserted (or acted on, for control keys).
void EditChar(HWND Wnd, QWidget* widget, QChar ch, DWORD style)
{
    // Control characters come as their codes. 8 is sent on as a Backspace key. 13 and 9 act only
    // in a memo, so a one-line edit drops them. 1 selects all the text.
    EditAccess e(widget);
    const ushort c = ch.unicode();
    auto key = [&](int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
        SendKeyToWidget(widget, QEvent::KeyPress, qtKey, mods, text);
    };
    switch (c) {
    case 8:
        key(Qt::Key_Backspace);
        return;
    case 13:
        if (e.Memo)
            key(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        return;
    case 9:
        if (e.Memo)
            e.ReplaceSelection(QStringLiteral("\t"));
        return;
    case 1:
        if (e.Line)
            e.Line->selectAll();
        else
            e.Memo->selectAll();
        return;
    default:
        break;
    }
    // Stops when EditClipboardChar returns true for the character. Any other code below 32, and
    // every character in a read-only edit, is dropped.
    if (EditClipboardChar(Wnd, c) || c < 32 || e.ReadOnly())
        return;
    // ES_UPPERCASE takes precedence over ES_LOWERCASE when both are set. ES_NUMBER is checked
    // after the case change and drops anything that is not a digit.
    QChar typed = ch;
    if (style & ES_UPPERCASE)
        typed = typed.toUpper();
    else if (style & ES_LOWERCASE)
        typed = typed.toLower();
    if ((style & ES_NUMBER) && !typed.isDigit())
        return;
    // The character reaches the widget as a key event carrying its text, so the widget takes it as
    // typed input; for a line, this fires textEdited, which runs FilterEditText.
    key(Qt::Key_unknown, Qt::NoModifier, QString(typed));
}

void PasteIntoEdit(HWND Wnd, TWindowObject* w, EditAccess& e);

// EDIT's window procedure. The widget is looked up on every message, so a handle whose widget is
// gone or is not an edit goes to DefWindowProcA.
LRESULT EditWndProc(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    TWindowObject* w = WindowFromHandle(Wnd);
    QWidget* widget = w ? w->Widget.data() : nullptr;
    EditAccess e(widget);
    if (!e.Valid())
        return DefWindowProcA(Wnd, Msg, wParam, lParam);
    switch (Msg) {
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS | (e.Memo ? DLGC_WANTALLKEYS : 0);
    case WM_KEYDOWN:
        EditKeyDown(widget, WORD(wParam));
        return 0;
    case WM_KEYUP:
        return 0;
    case WM_CHAR:
        // In an ANSI window, TypedTextOfMessage may give no character (a byte still waiting for
        // the rest of its character) or more than one, so each one is typed in turn.
        for (QChar ch : TypedTextOfMessage(Wnd, wParam))
            EditChar(Wnd, widget, ch, w->Style);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_MOUSEWHEEL:
        ForwardInput();
        return 0;
    case EM_LIMITTEXT: {
        // A wParam of 0 means the cap 0x7FFFFFFE, and larger values are cut to that same cap. The
        // limit is stored as the widget property EditLimit, which FilterEditText and PasteIntoEdit
        // read. A line also gets Qt's maxLength; a memo relies on those two functions alone.
        const int limit = wParam == 0 ? 0x7FFFFFFE : int(std::min<WPARAM>(wParam, 0x7FFFFFFE));
        widget->setProperty("EditLimit", limit);
        if (e.Line)
            e.Line->setMaxLength(limit);
        return 0;
    }
    case EM_SETPASSWORDCHAR: {
        if (!e.Line)
            return 0;
        // A wParam of 0 clears the password character: the null QChar gives Char 0, so the style
        // falls back, and the echo mode returns to Normal.
        const QChar ch = wParam == 0 ? QChar() : CharOfMessage(Wnd, wParam);
        // The PasswordStyle is made once per line, owned by it through setParent, and reused by
        // later calls.
        auto* style = dynamic_cast<PasswordStyle*>(e.Line->style());
        if (!style) {
            style = new PasswordStyle;
            style->setParent(e.Line);
            e.Line->setStyle(style);
        }
        style->Char = ch.unicode();
        // The character is also kept as a property, which EM_GETPASSWORDCHAR reads back.
        e.Line->setProperty("PasswordChar", int(ch.unicode()));
        e.Line->setEchoMode(ch.isNull() ? QLineEdit::Normal : QLineEdit::Password);
        e.Line->update();
        return 0;
    }
    case EM_GETPASSWORDCHAR: {
        if (!e.Line)
            return 0;
        const char16_t ch = char16_t(e.Line->property("PasswordChar").toInt());
        // A Unicode window gets the UTF-16 unit. An ANSI window gets the first byte of the
        // character's code-page form, or '?' when the character converts to nothing.
        if (ch == 0 || IsWindowUnicode(Wnd))
            return ch;
        const AnsiString a = WideToAnsi(WideString(1, ch));
        return a.empty() ? '?' : static_cast<unsigned char>(a[0]);
    }
    case EM_SETREADONLY:
        if (e.Line)
            e.Line->setReadOnly(wParam != 0);
        else
            e.Memo->setReadOnly(wParam != 0);
        return 1;
    case EM_GETSEL: {
        const auto [s, t] = e.Selection();
        return AnswerGetSel(s, t, wParam, lParam);
    }
    case EM_SETSEL:
        // The -1 test is made on the signed LPARAM, so an all-ones wParam reaches Select as -1.
        e.Select(int(LPARAM(wParam) == -1 ? -1 : int(wParam)), int(lParam));
        return 0;
    case EM_REPLACESEL:
        e.ReplaceSelection(WideToQString(MessageTextOf(Wnd, lParam)));
        return 0;
    case EM_GETMODIFY:
        return e.Modified();
    case EM_SETMODIFY:
        e.SetModified(wParam != 0);
        return 0;
    case EM_GETLINECOUNT:
        return e.LineCount();
    case EM_LINEINDEX:
        // A wParam of -1 means the caret's line.
        return e.LineIndex(LPARAM(wParam) == -1 ? e.CaretLine() : int(wParam));
    case EM_LINELENGTH: {
        const int line = LPARAM(wParam) == -1 ? e.CaretLine() : e.LineFromChar(int(wParam));
        // The length counts bytes for an ANSI window and UTF-16 units otherwise, and leaves out
        // the line break.
        return TextLengthFor(Wnd, QToWide(e.LineText(line)));
    }
    case EM_LINEFROMCHAR:
        return LPARAM(wParam) == -1 ? e.CaretLine() : e.LineFromChar(int(wParam));
    case EM_GETLINE:
        // A line past the last one answers 0 without touching the caller's buffer.
        if (int(wParam) >= e.LineCount())
            return 0;
        return AnswerGetLine(Wnd, QToWide(e.LineText(int(wParam))), lParam);
    case EM_CANUNDO:
        return e.Line ? e.Line->isUndoAvailable() : e.Memo->document()->isUndoAvailable();
    case EM_UNDO:
    case WM_UNDO:
        if (e.Line)
            e.Line->undo();
        else
            e.Memo->undo();
        return 1;
    case EM_EMPTYUNDOBUFFER:
        // Only a memo's undo history is cleared.
        if (e.Memo)
            e.Memo->document()->clearUndoRedoStacks();
        return 0;
    case EM_SCROLLCARET:
        if (e.Memo)
            e.Memo->ensureCursorVisible();
        return 1;
    case WM_CUT:
        if (e.Line)
            e.Line->cut();
        else
            e.Memo->cut();
        return 0;
    case WM_COPY:
        if (e.Line)
            e.Line->copy();
        else
            e.Memo->copy();
        return 0;
    case WM_PASTE:
        // Paste goes through PasteIntoEdit so that the length limit and the code page apply to it,
        // unlike Qt's own paste.
        PasteIntoEdit(Wnd, w, e);
        return 0;
    case WM_CLEAR:
        e.ReplaceSelection(QString());
        return 0;
    default:
        return DefWindowProcA(Wnd, Msg, wParam, lParam);
    }
}

// The length limit of an edit (EM_LIMITTEXT); -1 when none was set.
int EditLimit(const QWidget* widget)
{
    const QVariant limit = widget->property("EditLimit");
    return limit.isValid() ? limit.toInt() : -1;
}

// The start of `text` that fits in `room` UTF-16 units of the edit, where a
// memo's line break counts as two; a surrogate pair is never cut in two.
WideString WithinRoom(const WideString& text, int room, bool memo)
{
    size_t end = 0;
    // E.g. memo text "a\nb" with room 2: 'a' uses 1, and the '\n' would bring the total to 3 > 2,
    // so "a" is returned; with room 3, "a\n" is returned. A room of 0 or less gives an empty
    // string.
    for (int used = 0; end < text.size();) {
        const bool pair = end + 1 < text.size() && QChar::isHighSurrogate(text[end]) &&
                          QChar::isLowSurrogate(text[end + 1]);
        const int width = pair || (memo && text[end] == u'\n') ? 2 : 1;
        if (used + width > room)
            break;
        used += width;
        end += pair ? 2 : 1;
    }
    return text.substr(0, end);
}

// Keeps an ANSI edit free of what its code page cannot hold, and applies a
// memo's length limit, after the user typed or pasted. The limit comes
// first, so that the check never reads more than the edit keeps.
void FilterEditText(HWND Wnd)
{
    TWindowObject* w = WindowFromHandle(Wnd);
    if (!w)
        return;
    EditAccess e(w->Widget);
    if (!e.Valid())
        return;
    const QString plain = e.Plain();
    WideString text = QToWide(plain);
    const int limit = EditLimit(w->Widget);
    if (e.Memo && limit >= 0)
        text = WithinRoom(text, limit, true);
    WideString refused;
    // In an ANSI window, text with nothing to refuse is run through the code page; otherwise only
    // the refused characters are taken out.
    if (!w->Unicode) {
        refused = CharactersToRefuse(text);
        text = refused.empty() ? ThroughCodePage(text) : WithoutCharacters(text, refused);
    }
    const QString fixed = WideToQString(text);
    if (fixed == plain)
        return;
    const auto selection = e.Selection();
    // Signals are blocked while the text is replaced, so the fix raises no textEdited or
    // textChanged: no second filter pass and no second EN_CHANGE.
    if (e.Line) {
        const QSignalBlocker block(e.Line);
        e.Line->setText(fixed);
    } else {
        const QSignalBlocker block(e.Memo);
        e.Memo->setPlainText(fixed);
    }
    // The old selection, in window positions, is put back; Select clamps it to the shorter text.
    e.Select(selection.first, selection.second);
    ReportRefusedCharacters(Wnd, refused);
}

// WM_PASTE: the clipboard's text as the edit takes it, cut to the room its
// length limit leaves before anything else looks at it, and in an ANSI
// window without what the code page cannot hold (named to the user): a huge
// paste costs no more than the edit keeps.
void PasteIntoEdit(HWND Wnd, TWindowObject* w, EditAccess& e)
{
    if (e.ReadOnly())
        return;
    WideString text = QToWide(QGuiApplication::clipboard()->text());
    // An empty clipboard with no selection returns early without any change; with a selection, the
    // empty paste deletes it.
    if (text.empty() && e.Selection().first == e.Selection().second)
        return;
    // A memo's line breaks become '\n' before the room is measured, so WithinRoom counts each as
    // two units, as the window text does.
    if (e.Memo)
        text = QToWide(EditAccess::ToPlain(text));
    // A line keeps no more than its widget's own limit either.
    int limit = EditLimit(w->Widget);
    // A line takes the smaller of EditLimit and Qt's maxLength, and uses maxLength alone when no
    // EditLimit was set.
    if (e.Line)
        limit = limit < 0 ? e.Line->maxLength() : std::min(limit, e.Line->maxLength());
    if (limit >= 0) {
        const auto [start, end] = e.Selection();
        // The room is the limit less the text that stays. E.g. limit 10 and text 8 long with 3
        // selected leave 10 - (8 - 3) = 5 units for the paste; the max keeps the room from going
        // below 0.
        text =
            WithinRoom(text, std::max(0, limit - (int(e.Text().size()) - (end - start))), e.Memo != nullptr);
    }
    WideString refused;
    // Unlike FilterEditText, text with nothing to refuse is not run through the code page here.
    if (!w->Unicode) {
        refused = CharactersToRefuse(text);
        if (!refused.empty())
            text = WithoutCharacters(text, refused);
    }
    e.ReplaceSelection(WideToQString(text));
    ReportRefusedCharacters(Wnd, refused);
}

QWidget* CreateEditWidget(TWindowObject* w, QWidget* parent)
{
    const HWND h = w->Handle();
    QWidget* widget;
    // ES_MULTILINE gives a QPlainTextEdit (a memo); any other style gives a QLineEdit.
    if (w->Style & ES_MULTILINE) {
        auto* memo = new QPlainTextEdit(parent);
        // Tab moves the focus instead of typing; a tab reaches the memo only as WM_CHAR 9 through
        // EditChar.
        memo->setTabChangesFocus(true);
        // Either horizontal scrolling style turns wrapping off; with neither, the memo wraps at
        // its width.
        memo->setLineWrapMode((w->Style & WS_HSCROLL) || (w->Style & ES_AUTOHSCROLL)
                                  ? QPlainTextEdit::NoWrap
                                  : QPlainTextEdit::WidgetWidth);
        memo->setVerticalScrollBarPolicy((w->Style & WS_VSCROLL) ? Qt::ScrollBarAlwaysOn
                                                                 : Qt::ScrollBarAlwaysOff);
        memo->setHorizontalScrollBarPolicy((w->Style & WS_HSCROLL) ? Qt::ScrollBarAlwaysOn
                                                                   : Qt::ScrollBarAlwaysOff);
        memo->setReadOnly(w->Style & ES_READONLY);
        // A multi-line edit does not report text set by WM_SETTEXT, as on Windows.
        QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [h, memo] {
            // ShowText raises SettingText around its own SetText, and this check reads it.
            if (memo->property("SettingText").toBool())
                return;
            // The filter runs before EN_CHANGE, so the parent reads the filtered text.
            // FilterEditText's own setPlainText has signals blocked and does not come back here.
            FilterEditText(h);
            NotifyParent(h, EN_CHANGE);
        });
        widget = memo;
    } else {
        auto* line = new QLineEdit(parent);
        line->setReadOnly(w->Style & ES_READONLY);
        if (w->Style & ES_CENTER)
            line->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        else if (w->Style & ES_RIGHT)
            line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        line->setFrame((w->ExStyle & WS_EX_CLIENTEDGE) || (w->Style & WS_BORDER));
        // Only textEdited, which fires on user input, runs the filter, so text set by code is not
        // filtered. textChanged fires for both and sends EN_CHANGE, so a line does report
        // WM_SETTEXT changes.
        QObject::connect(line, &QLineEdit::textEdited, line, [h] { FilterEditText(h); });
        QObject::connect(line, &QLineEdit::textChanged, line, [h] { NotifyParent(h, EN_CHANGE); });
        widget = line;
    }
    // ReadText reads the widget, so WM_GETTEXT sees what was typed, with a memo's breaks as CR LF.
    w->ReadText = [widget] { return EditAccess(widget).Text(); };
    // ShowText skips text equal to the current one, so setting the same text raises no EN_CHANGE.
    w->ShowText = [widget](const WideString& text) {
        EditAccess e(widget);
        if (e.Text() == text)
            return;
        widget->setProperty("SettingText", true);
        e.SetText(text);
        widget->setProperty("SettingText", false);
    };
    return widget;
}

// ----------------------------------------------------------------- BUTTON

// Check boxes and radio buttons of the manual styles change only when told
// (BM_SETCHECK); a click merely reports BN_CLICKED.
template <class Base> class ManualButton : public Base {
public:
    ManualButton(bool automatic, QWidget* parent) : Base(parent), Automatic(automatic) {}

protected:
    // nextCheckState is Qt's step when the button is clicked. Skipping it leaves the check
    // unchanged while clicked still fires.
    void nextCheckState() override
    {
        if (Automatic)
            Base::nextCheckState();
    }

private:
    bool Automatic;
};

QWidget* CreateButtonWidget(TWindowObject* w, QWidget* parent)
{
    const HWND h = w->Handle();
    const DWORD type = w->Style & BS_TYPEMASK;
    QAbstractButton* button;
    switch (type) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE: {
        // Automatic only for the two AUTO styles; three-state for both 3STATE styles.
        auto* box = new ManualButton<QCheckBox>(type == BS_AUTOCHECKBOX || type == BS_AUTO3STATE, parent);
        box->setTristate(type == BS_3STATE || type == BS_AUTO3STATE);
        button = box;
        break;
    }
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: {
        auto* radio = new ManualButton<QRadioButton>(type == BS_AUTORADIOBUTTON, parent);
        // The class library groups radio buttons itself, per parent.
        radio->setAutoExclusive(false);
        button = radio;
        break;
    }
    // Every other type, BS_PUSHBUTTON and BS_DEFPUSHBUTTON among them, becomes a push button.
    default: {
        auto* push = new QPushButton(parent);
        // With autoDefault off, focus alone does not make a push button the default; only
        // BS_DEFPUSHBUTTON does.
        push->setAutoDefault(false);
        push->setDefault(type == BS_DEFPUSHBUTTON);
        button = push;
        break;
    }
    }
    // clicked fires for a mouse click, for Space, and for click() from BM_CLICK; each sends
    // BN_CLICKED.
    QObject::connect(button, &QAbstractButton::clicked, button, [h] { NotifyParent(h, BN_CLICKED); });
    w->ShowText = [button](const WideString& text) {
        button->setText(WideToQString(text));
        // Alt+letter goes through CM_DIALOGCHAR only.
        button->setShortcut(QKeySequence());
    };
    return button;
}

LRESULT ButtonWndProc(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    TWindowObject* w = WindowFromHandle(Wnd);
    auto* button = w ? qobject_cast<QAbstractButton*>(w->Widget.data()) : nullptr;
    if (!button)
        return DefWindowProcA(Wnd, Msg, wParam, lParam);
    // Non-null only for a check box; radio and push buttons use the plain checked flag.
    auto* box = qobject_cast<QCheckBox*>(button);
    const DWORD type = w->Style & BS_TYPEMASK;
    switch (Msg) {
    case WM_GETDLGCODE:
        if (qobject_cast<QRadioButton*>(button))
            return DLGC_BUTTON | DLGC_RADIOBUTTON;
        if (box)
            return DLGC_BUTTON;
        return DLGC_BUTTON | (type == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case WM_KEYDOWN:
    case WM_KEYUP:
        // Only Space is passed on, as a press or a release; that is what clicks or toggles the Qt
        // button. Other keys are swallowed.
        if (wParam == VK_SPACE)
            SendKeyToWidget(button, Msg == WM_KEYDOWN ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_Space,
                            Qt::NoModifier, QStringLiteral(" "));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
        ForwardInput();
        return 0;
    case BM_GETCHECK:
        // A check box maps its three Qt states; other buttons are either checked or not.
        if (box)
            return box->checkState() == Qt::Checked            ? BST_CHECKED
                   : box->checkState() == Qt::PartiallyChecked ? BST_INDETERMINATE
                                                               : BST_UNCHECKED;
        return button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
    case BM_SETCHECK: {
        // Signals are blocked, so a state set by message raises no toggled or stateChanged.
        const QSignalBlocker block(button);
        if (box)
            box->setCheckState(wParam == BST_CHECKED         ? Qt::Checked
                               : wParam == BST_INDETERMINATE ? Qt::PartiallyChecked
                                                             : Qt::Unchecked);
        else {
            // A push button becomes checkable the first time it is set, so that it can hold the
            // state.
            button->setCheckable(true);
            button->setChecked(wParam == BST_CHECKED);
        }
        return 0;
    }
    case BM_GETSTATE:
        // Only two bits can ever be set: one for a pressed button and one for focus.
        return (button->isDown() ? 0x0004 : 0) | (button->hasFocus() ? 0x0008 : 0);
    case BM_SETSTATE:
        button->setDown(wParam != 0);
        return 0;
    case BM_SETSTYLE:
        // Only the type bits are replaced, and the widget stays the same kind. A push button's
        // default look follows the new type.
        w->Style = (w->Style & ~BS_TYPEMASK) | (DWORD(wParam) & BS_TYPEMASK);
        if (auto* push = qobject_cast<QPushButton*>(button))
            push->setDefault((w->Style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
        return 0;
    case BM_CLICK:
        button->click();
        return 0;
    default:
        return DefWindowProcA(Wnd, Msg, wParam, lParam);
    }
}

// ----------------------------------------------------------------- STATIC

// The text of a static window as rich text: "&x" underlines x unless the
// window shows its "&" as they are.
QString StaticRichText(const WideString& text, bool noPrefix)
{
    QString out;
    for (size_t i = 0; i < text.size(); ++i) {
        QChar c(text[i]);
        bool underline = false;
        // A '&' at the very end stays as it is, and "&&" gives one plain '&'. E.g. "&File && Edit"
        // becomes "<u>F</u>ile &amp; Edit".
        if (!noPrefix && c == QLatin1Char('&') && i + 1 < text.size()) {
            c = QChar(text[++i]);
            underline = c != QLatin1Char('&');
        }
        // Each character is escaped on its own, so '<' in the text shows as text, not markup.
        const QString escaped = QString(c).toHtmlEscaped();
        out += underline ? QStringLiteral("<u>") + escaped + QStringLiteral("</u>") : escaped;
    }
    // Line breaks become <br> after escaping, so the inserted tags stay markup.
    return out.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

QWidget* CreateStaticWidget(TWindowObject* w, QWidget* parent)
{
    auto* label = new QLabel(parent);
    // Rich text, so the underline markup from StaticRichText shows.
    label->setTextFormat(Qt::RichText);
    label->setAutoFillBackground(true);
    const DWORD style = w->Style;
    // The low two style bits choose the horizontal alignment: 1 centres, 2 aligns right, anything
    // else aligns left.
    const DWORD align = style & 0x3;
    label->setAlignment(Qt::AlignTop | (align == 1   ? Qt::AlignHCenter
                                        : align == 2 ? Qt::AlignRight
                                                     : Qt::AlignLeft));
    if (style & 0x1000)
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    const bool noPrefix = style & 0x0080;
    w->ShowText = [label, noPrefix](const WideString& text) {
        label->setText(StaticRichText(text, noPrefix));
    };
    return label;
}

LRESULT StaticWndProc(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    switch (Msg) {
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
        // SS_NOTIFY: clicks go to the parent.
        if (GetWindowLongPtr(Wnd, GWL_STYLE) & 0x0100)
            NotifyParent(Wnd, Msg == WM_LBUTTONDBLCLK ? 1 : 0);
        return 0;
    default:
        return DefWindowProcW(Wnd, Msg, wParam, lParam);
    }
}

// -------------------------------------------------------------- MDICLIENT

QWidget* CreateMdiClientWidget(TWindowObject* w, QWidget* parent)
{
    auto* area = new QMdiArea(parent);
    area->setBackground(QColor(0x80, 0x80, 0x80));
    const HWND h = w->Handle();
    // Shared by the lambda's copies; it holds the child activated last. It starts null, so the
    // first activation deactivates nothing.
    auto last = std::make_shared<HWND>(nullptr);
    // Activation moves between children as WM_MDIACTIVATE to both of them.
    QObject::connect(area, &QMdiArea::subWindowActivated, area, [h, last](QMdiSubWindow* sub) {
        TWindowObject* now = sub ? WindowFromWidget(sub) : nullptr;
        const HWND activated = now ? now->Handle() : nullptr;
        const HWND deactivated = *last;
        // Repeated signals for the same child, and signals after the client window is gone, are
        // ignored. last is updated before any message is sent, so a nested activation sees the new
        // child.
        if (activated == deactivated || !IsWindow(h))
            return;
        *last = activated;
        // Both children get the same pair: wParam is the deactivated child, lParam the activated
        // one. A handle that is no longer a window gets nothing.
        if (deactivated && IsWindow(deactivated))
            ::SendMessage(deactivated, WM_MDIACTIVATE, WPARAM(deactivated), LPARAM(activated));
        if (activated)
            ::SendMessage(activated, WM_MDIACTIVATE, WPARAM(deactivated), LPARAM(activated));
    });
    return area;
}

} // namespace

// wParam packs the child's id, cut to 16 bits, with the code; lParam is the child's handle. A
// window without a parent sends nothing.
void NotifyParent(HWND Child, WORD Code)
{
    const HWND parent = GetParent(Child);
    if (parent)
        ::SendMessage(parent, WM_COMMAND, MakeWParam(WORD(GetWindowLongPtr(Child, GWL_ID)), Code),
                      LPARAM(Child));
}

void RegisterSystemClasses()
{
    // The flag is set before anything is registered because RegisterSystemClass goes through
    // AddClass, which calls this function again; the early return ends that recursion.
    static bool done = false;
    if (done)
        return;
    done = true;
    WNDCLASS edit;
    edit.lpszClassName = "EDIT";
    edit.lpfnWndProc = EditWndProc;
    edit.style = CS_DBLCLKS;
    edit.hbrBackground = 5 + 1;
    edit.CreateWidget = CreateEditWidget;
    RegisterSystemClass(edit);

    WNDCLASS button;
    button.lpszClassName = "BUTTON";
    button.lpfnWndProc = ButtonWndProc;
    button.style = CS_DBLCLKS;
    button.hbrBackground = 15 + 1;
    button.CreateWidget = CreateButtonWidget;
    RegisterSystemClass(button);

    WNDCLASS stat;
    stat.lpszClassName = "STATIC";
    stat.lpfnWndProc = StaticWndProc;
    stat.hbrBackground = 15 + 1;
    stat.CreateWidget = CreateStaticWidget;
    RegisterSystemClass(stat);

    WNDCLASS mdi;
    mdi.lpszClassName = "MDICLIENT";
    // MDICLIENT has no procedure of its own; its widget's signal does the work.
    mdi.lpfnWndProc = DefWindowProcW;
    mdi.hbrBackground = 12 + 1;
    mdi.CreateWidget = CreateMdiClientWidget;
    RegisterSystemClass(mdi);
}
