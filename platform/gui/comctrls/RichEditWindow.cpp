/*
 * Implements the rich edit window classes on a QTextEdit. RegisterRichEditClasses registers three
 * class names with RichEditWndProc and a factory. That factory, CreateRichEditWidget, builds a
 * TRichEditWidget and turns Qt's change and cursor signals into EN_CHANGE and EN_SELCHANGE through
 * Notify. RichEditWndProc answers edit and rich edit messages, using TRichAccess to turn window
 * positions, where a line break counts BreakWidth characters, into Qt positions, where it counts
 * one. Formats move between TRichDocument and QTextDocument through RichDocumentOf and
 * InsertRichDocument, and streams through EDITSTREAM callbacks in StreamIn and StreamOut.
 */
#include "platform/gui/comctrls/RichEditWindow.h"

#include "platform/gui/graphics/AnsiText.h"
#include "platform/gui/graphics/Canvas.h"
#include "platform/gui/graphics/Color.h"
#include "platform/gui/windows/EditMessages.h"
#include "platform/gui/windows/Input.h"
#include "platform/gui/windows/SystemClasses.h"
#include "platform/os/CodePages.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

// ---------------------------------------------------------- rich text and Qt

namespace {

// Sets only what Format specifies: an empty name, HalfPoints of 0 or less and a negative Color
// leave the Qt property unset, so the document's default shows through.
QTextCharFormat CharFormatOf(const TRichCharFormat& Format)
{
    QTextCharFormat f;
    if (!Format.FontName.empty())
        f.setFontFamilies(QStringList{AnsiToQString(Format.FontName)});
    // Half points become points: 24 gives 12.
    if (Format.HalfPoints > 0)
        f.setFontPointSize(Format.HalfPoints / 2.0);
    if (Format.Bold)
        f.setFontWeight(QFont::Bold);
    if (Format.Italic)
        f.setFontItalic(true);
    if (Format.Underline)
        f.setFontUnderline(true);
    if (Format.StrikeOut)
        f.setFontStrikeOut(true);
    // Color holds a COLORREF with red in the low byte: 0x0000FF is pure red.
    if (Format.Color >= 0)
        f.setForeground(QColor(Format.Color & 0xFF, (Format.Color >> 8) & 0xFF, (Format.Color >> 16) & 0xFF));
    return f;
}

int ColorRefOf(const QColor& c)
{
    // The inverse of the unpacking in CharFormatOf.
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

TRichCharFormat RichFormatOf(const QTextCharFormat& f)
{
    TRichCharFormat r;
    const QStringList families = f.fontFamilies().toStringList();
    // Properties the fragment does not set stay at TRichCharFormat's defaults, so inherited values
    // are not written out.
    if (f.hasProperty(QTextFormat::FontFamilies) && !families.isEmpty())
        r.FontName = QStringToAnsi(families.front());
    if (f.hasProperty(QTextFormat::FontPointSize))
        r.HalfPoints = int(std::lround(f.fontPointSize() * 2));
    // Weights from DemiBold up count as bold.
    r.Bold = f.hasProperty(QTextFormat::FontWeight) && f.fontWeight() >= QFont::DemiBold;
    r.Italic = f.fontItalic();
    r.Underline = f.fontUnderline();
    r.StrikeOut = f.fontStrikeOut();
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        r.Color = ColorRefOf(f.foreground().color());
    return r;
}

Qt::Alignment QtAlignmentOf(TRichAlignment a)
{
    switch (a) {
    case raRight:
        return Qt::AlignRight;
    case raCenter:
        return Qt::AlignHCenter;
    case raJustify:
        return Qt::AlignJustify;
    default:
        return Qt::AlignLeft;
    }
}

TRichAlignment RichAlignmentOf(Qt::Alignment a)
{
    // Right is tested first, so a value with several horizontal flags reads as right.
    if (a & Qt::AlignRight)
        return raRight;
    if (a & Qt::AlignHCenter)
        return raCenter;
    if (a & Qt::AlignJustify)
        return raJustify;
    return raLeft;
}

} // namespace

TRichDocument RichDocumentOf(const QTextDocument* Document, int From, int To)
{
    // characterCount includes the final paragraph separator, so end is the position just past the
    // last character of text.
    const int end = Document->characterCount() - 1;
    From = std::clamp(From, 0, end);
    // A negative To means the end; any other To is kept between From and end.
    To = To < 0 ? end : std::clamp(To, From, end);
    TRichDocument result;
    result.Paragraphs.clear();
    for (QTextBlock block = Document->findBlock(From); block.isValid() && block.position() <= To;
         block = block.next()) {
        TRichParagraph paragraph;
        paragraph.Alignment = RichAlignmentOf(block.blockFormat().alignment());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Each fragment is clipped to [From, To) and skipped when nothing is left.
            const int first = std::max(fragment.position(), From);
            const int last = std::min(fragment.position() + fragment.length(), To);
            if (first >= last)
                continue;
            const QString text = fragment.text().mid(first - fragment.position(), last - first);
            paragraph.Append(QStringToWide(text), RichFormatOf(fragment.charFormat()));
        }
        result.Paragraphs.push_back(std::move(paragraph));
    }
    // An empty range still yields one paragraph.
    if (result.Paragraphs.empty())
        result.Paragraphs.emplace_back();
    return result;
}

void InsertRichDocument(QTextCursor& Cursor, const TRichDocument& Document)
{
    // One edit block, so the whole insertion undoes in one step.
    Cursor.beginEditBlock();
    Cursor.removeSelectedText();
    for (size_t i = 0; i < Document.Paragraphs.size(); ++i) {
        const TRichParagraph& p = Document.Paragraphs[i];
        // Each paragraph after the first starts a new block with empty block and character
        // formats, so nothing carries over from the previous paragraph.
        if (i)
            Cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        // The first paragraph keeps the block the cursor is in and changes only its alignment.
        QTextBlockFormat block = Cursor.blockFormat();
        block.setAlignment(QtAlignmentOf(p.Alignment));
        Cursor.setBlockFormat(block);
        for (const TRichRun& run : p.Runs)
            Cursor.insertText(WideToQString(run.Text), CharFormatOf(run.Format));
    }
    Cursor.endEditBlock();
}

// ------------------------------------------------------------- the window

namespace {

// The widget and what the window keeps beside its text.
class TRichEditWidget : public QTextEdit {
public:
    TRichEditWidget(int breakWidth, QWidget* parent) : QTextEdit(parent), BreakWidth(breakWidth)
    {
        // Pasting and dropping take plain text only.
        setAcceptRichText(false);
        // Tab moves the focus; RichChar inserts a typed tab character itself.
        setTabChangesFocus(true);
    }
    // 2 for CR LF, 1 for CR.
    int BreakWidth;
    // Notifications are off until EM_SETEVENTMASK sets bits.
    DWORD EventMask = ENM_NONE;
    // Only stored, and returned by EM_SETEDITSTYLE and EM_GETEDITSTYLE.
    LRESULT EditStyle = 0;
    // Set by EM_LIMITTEXT and EM_EXLIMITTEXT; 0x7FFF when none is given.
    int Limit = 0x7FFF;
    // True while the window replaces its own text, which keeps Notify quiet.
    bool SettingText = false;
    // The default text colour as a COLORREF, or -1 for the automatic colour.
    int DefaultColor = -1;
};

// Positions between the window's terms (a break counts BreakWidth) and Qt's
// (a break counts one).
struct TRichAccess {
    TRichEditWidget* Edit;
    QTextDocument* Doc;

    explicit TRichAccess(TRichEditWidget* e) : Edit(e), Doc(e->document()) {}

    // Qt's last position; characterCount also counts the final paragraph separator.
    int End() const { return Doc->characterCount() - 1; }
    WideString Break() const { return Edit->BreakWidth == 2 ? u"\r\n" : u"\r"; }
    // The text of [From, To) in Qt positions, breaks as the window writes them.
    WideString Text(int From = 0, int To = -1) const
    {
        if (To < 0)
            To = End();
        // Block separators appear as QChar::ParagraphSeparator in the raw text; they and newlines
        // are written as Break(), so each break grows by BreakWidth - 1 characters.
        QString raw = Doc->toRawText().mid(From, std::max(To - From, 0));
        WideString result;
        result.reserve(size_t(raw.size()));
        for (QChar c : raw) {
            if (c == QChar::ParagraphSeparator || c == QChar('\n'))
                result += Break();
            else
                result += char16_t(c.unicode());
        }
        return result;
    }
    int ToWin(int qt) const
    {
        qt = std::clamp(qt, 0, End());
        // Each block before qt adds BreakWidth - 1: with CR LF, 'c' in "ab\ncd" is at Qt 3 and at
        // window 4.
        return qt + (Edit->BreakWidth - 1) * Doc->findBlock(qt).blockNumber();
    }
    int ToQt(int win) const
    {
        // -1 and any other negative value stand for the end of the text.
        if (win < 0)
            return End();
        // With single-character breaks both counts agree.
        if (Edit->BreakWidth == 1)
            return std::min(win, End());
        // start is the block's window position, since every earlier block added one extra
        // character for its break.
        for (QTextBlock b = Doc->begin(); b.isValid(); b = b.next()) {
            const int start = b.position() + b.blockNumber();
            const int length = b.length() - 1;
            // A position up to the end of this block's text plus its two-character break falls in
            // this block and is clamped to its end. On "ab\ncd", window 2 and 3 (CR and LF) map to
            // Qt 2, the break, and window 4 maps to 3.
            if (win < start + length + 2)
                return b.position() + std::min(win - start, length);
        }
        // Past the last block the answer is the end.
        return End();
    }
    std::pair<int, int> Selection() const
    {
        const QTextCursor c = Edit->textCursor();
        return {ToWin(c.selectionStart()), ToWin(c.selectionEnd())};
    }
    // As EM_SETSEL: anchored at Start, the caret at Stop; -1 ends.
    void Select(int Start, int Stop)
    {
        QTextCursor c = Edit->textCursor();
        // Start -1 drops the selection and leaves the caret where it is.
        if (Start == -1) {
            c.clearSelection();
        } else {
            // The anchor is set first and then the caret, so Stop may lie before Start for a
            // backward selection; Stop -1 reaches the end.
            c.setPosition(ToQt(Start));
            c.setPosition(ToQt(Stop), QTextCursor::KeepAnchor);
        }
        Edit->setTextCursor(c);
    }
    void SetText(const WideString& Text)
    {
        Edit->SettingText = true;
        // A cursor of its own, so the user's cursor and selection play no part.
        QTextCursor c(Doc);
        c.select(QTextCursor::Document);
        InsertRichDocument(c, PlainRichDocument(Text));
        Edit->SettingText = false;
        // Text set as a whole leaves the document unmodified.
        Doc->setModified(false);
    }
    void Replace(const TRichDocument& Document, bool Selection)
    {
        QTextCursor c = Edit->textCursor();
        // Without Selection the whole document is replaced, whatever is selected.
        if (!Selection)
            c.select(QTextCursor::Document);
        InsertRichDocument(c, Document);
        // The widget's caret moves to the end of what was inserted.
        Edit->setTextCursor(c);
    }
    int LineIndex(int line) const
    {
        const QTextBlock b = Doc->findBlockByNumber(line);
        // -1 for a line number past the last block.
        return b.isValid() ? ToWin(b.position()) : -1;
    }
    // Never negative, even when findBlock finds no block.
    int LineFromChar(int win) const { return std::max(Doc->findBlock(ToQt(win)).blockNumber(), 0); }
    int CaretLine() const { return Edit->textCursor().blockNumber(); }
};

WideString TextOfMessage(HWND Wnd, UINT Msg, LPARAM Text)
{
    // A null pointer gives empty text.
    if (!Text)
        return {};
    // The wide find messages carry UTF-16, and the ANSI ones bytes converted with AnsiToWide; any
    // other message goes through MessageTextOf.
    if (Msg == EM_FINDTEXTW || Msg == EM_FINDTEXTEXW)
        return reinterpret_cast<const WideChar*>(Text);
    if (Msg == EM_FINDTEXT || Msg == EM_FINDTEXTEX)
        return AnsiToWide(reinterpret_cast<const char*>(Text));
    return MessageTextOf(Wnd, Text);
}

// Copies text into a buffer the caller made large enough, in the window's
// character set; returns the count copied.
LRESULT CopyOut(HWND Wnd, const WideString& Text, LPARAM Buffer)
{
    // A null buffer copies nothing and returns 0.
    if (!Buffer)
        return 0;
    if (IsWindowUnicode(Wnd)) {
        auto* out = reinterpret_cast<WideChar*>(Buffer);
        // Writes the characters and a terminator; the return value leaves the terminator out.
        std::copy(Text.begin(), Text.end(), out);
        out[Text.size()] = 0;
        return LRESULT(Text.size());
    }
    // ANSI windows get the converted text, whose length can differ from the UTF-16 count.
    const AnsiString a = WideToAnsi(Text);
    std::memcpy(reinterpret_cast<char*>(Buffer), a.c_str(), a.size() + 1);
    return LRESULT(a.size());
}

bool IsWordChar(char16_t c)
{
    // Letters, digits and the underscore; used for whole-word matching.
    return c == u'_' || QChar(c).isLetterOrNumber();
}

// Where Find stands in Text (window positions) within [From, To), searching
// down from From or up from To; -1 when it does not.
int FindIn(const WideString& Text, const WideString& Find, int From, int To, WPARAM Flags)
{
    // An empty needle never matches.
    if (Find.empty())
        return -1;
    // To < 0 means the end; both ends are clamped to the text and swapped if reversed.
    To = To < 0 ? int(Text.size()) : std::min(To, int(Text.size()));
    From = std::clamp(From, 0, int(Text.size()));
    if (From > To)
        std::swap(From, To);
    const QString haystack = WideToQString(Text);
    const QString needle = WideToQString(Find);
    // Case-insensitive unless FR_MATCHCASE is set.
    const Qt::CaseSensitivity cs = (Flags & FR_MATCHCASE) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const bool down = Flags & FR_DOWN;
    // A match is a whole word when the characters just before and just after it are not word
    // characters or lie outside the text.
    auto whole = [&](int at) {
        const int after = at + int(Find.size());
        return (at == 0 || !IsWordChar(Text[size_t(at - 1)])) &&
               (after >= int(Text.size()) || !IsWordChar(Text[size_t(after)]));
    };
    // Down starts at From; up starts at the last place where a match could still end by To.
    int at = down ? From : To - int(Find.size());
    while (at >= From && at + int(Find.size()) <= To) {
        // indexOf finds the first match at or after at, and lastIndexOf the last one starting at
        // or before at.
        at = down ? int(haystack.indexOf(needle, at, cs)) : int(haystack.lastIndexOf(needle, at, cs));
        // A match outside [From, To) ends the search, because any later one lies further out.
        if (at < From || at < 0 || at + int(Find.size()) > To)
            return -1;
        if (!(Flags & FR_WHOLEWORD) || whole(at))
            return at;
        // A match that is not a whole word moves the start by one: searching "cat" down in
        // "category cat" rejects 0 and then finds 9.
        at += down ? 1 : -1;
    }
    return -1;
}

QByteArray StreamIn(EDITSTREAM* Stream)
{
    QByteArray bytes;
    char buffer[4096];
    // Reads until the callback reports an error or no bytes; the error stays in dwError.
    while (true) {
        LONG got = 0;
        Stream->dwError =
            Stream->pfnCallback(Stream->dwCookie, reinterpret_cast<BYTE*>(buffer), LONG(sizeof buffer), &got);
        if (Stream->dwError != 0 || got <= 0)
            break;
        // A count larger than the buffer is cut to the buffer size.
        bytes.append(buffer, std::min<LONG>(got, LONG(sizeof buffer)));
    }
    return bytes;
}

LRESULT StreamOut(EDITSTREAM* Stream, const QByteArray& Bytes)
{
    qsizetype done = 0;
    // Hands the bytes out in chunks of at most 4096.
    while (done < Bytes.size()) {
        const LONG chunk = LONG(std::min<qsizetype>(Bytes.size() - done, 4096));
        // A copy, because the callback receives a writable pointer.
        QByteArray piece = Bytes.mid(done, chunk);
        LONG taken = 0;
        Stream->dwError =
            Stream->pfnCallback(Stream->dwCookie, reinterpret_cast<BYTE*>(piece.data()), chunk, &taken);
        // Stops on an error or when the callback takes nothing; the count taken so far is
        // returned.
        if (Stream->dwError != 0 || taken <= 0)
            break;
        // A callback claiming more than the chunk advances only by the chunk.
        done += std::min(taken, chunk);
    }
    return LRESULT(done);
}

QByteArray WideBytes(const WideString& Text)
{
    QByteArray bytes;
    // UTF-16 little-endian: u'A' becomes the bytes 0x41, 0x00.
    for (char16_t c : Text) {
        bytes.append(char(c & 0xFF));
        bytes.append(char(c >> 8));
    }
    return bytes;
}

WideString WideOfBytes(const QByteArray& Bytes)
{
    WideString text;
    // Reads pairs of bytes, low byte first; a trailing odd byte is dropped.
    for (qsizetype i = 0; i + 1 < Bytes.size(); i += 2)
        text += char16_t(uint8_t(Bytes[i]) | (uint8_t(Bytes[i + 1]) << 8));
    return text;
}

// The effective format of the text at a Qt position (the default font filled in).
QFont EffectiveFont(const QTextDocument* Doc, const QTextCharFormat& Format)
{
    // Properties the format leaves unset come from the document's default font.
    return Format.font().resolve(Doc->defaultFont());
}

void FillCharFormat(CHARFORMAT& cf, const QFont& Font, const QTextCharFormat& Format, int DefaultColor)
{
    cf.dwEffects = (Font.bold() ? CFE_BOLD : 0) | (Font.italic() ? CFE_ITALIC : 0) |
                   (Font.underline() ? CFE_UNDERLINE : 0) | (Font.strikeOut() ? CFE_STRIKEOUT : 0);
    // Points become twips: 12 points give 240.
    cf.yHeight = LONG(std::lround(Font.pointSizeF() * 20));
    const QByteArray face = QStringToAnsi(Font.family()).c_str();
    // The name is zero-filled and cut to LF_FACESIZE - 1 bytes, so it is always terminated.
    std::memset(cf.szFaceName, 0, sizeof cf.szFaceName);
    std::memcpy(cf.szFaceName, face.constData(), std::min<size_t>(size_t(face.size()), LF_FACESIZE - 1));
    // A colour of the text's own comes first, then a set DefaultColor, and otherwise the automatic
    // colour flag.
    const bool own =
        Format.hasProperty(QTextFormat::ForegroundBrush) && Format.foreground().style() != Qt::NoBrush;
    if (own)
        cf.crTextColor = DWORD(ColorRefOf(Format.foreground().color()));
    else if (DefaultColor >= 0)
        cf.crTextColor = DWORD(DefaultColor);
    else
        cf.dwEffects |= CFE_AUTOCOLOR;
}

LRESULT GetCharFormat(TRichEditWidget* e, WPARAM Which, CHARFORMAT* cf)
{
    // A null record gives 0.
    if (!cf)
        return 0;
    QTextDocument* doc = e->document();
    cf->dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_SIZE | CFM_FACE | CFM_COLOR;
    // SCF_DEFAULT reports the document's default font and colour with every mask bit set.
    if (Which == SCF_DEFAULT) {
        FillCharFormat(*cf, doc->defaultFont(), QTextCharFormat(), e->DefaultColor);
        return LRESULT(cf->dwMask);
    }
    const QTextCursor c = e->textCursor();
    // Starts from the cursor's character format; with no selection that is the whole answer.
    FillCharFormat(*cf, EffectiveFont(doc, c.charFormat()), c.charFormat(), e->DefaultColor);
    if (!c.hasSelection())
        return LRESULT(cf->dwMask);
    // Over a selection only what all of it shares is reported.
    for (QTextBlock b = doc->findBlock(c.selectionStart()); b.isValid() && b.position() < c.selectionEnd();
         b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // Fragments wholly outside the selection are skipped. Each one inside clears the mask
            // bit of every attribute in which it differs from the starting format, e.g. a
            // half-bold selection loses CFM_BOLD.
            if (f.position() + f.length() <= c.selectionStart() || f.position() >= c.selectionEnd())
                continue;
            CHARFORMAT other;
            FillCharFormat(other, EffectiveFont(doc, f.charFormat()), f.charFormat(), e->DefaultColor);
            const DWORD differ = cf->dwEffects ^ other.dwEffects;
            if (differ & CFE_BOLD)
                cf->dwMask &= ~CFM_BOLD;
            if (differ & CFE_ITALIC)
                cf->dwMask &= ~CFM_ITALIC;
            if (differ & CFE_UNDERLINE)
                cf->dwMask &= ~CFM_UNDERLINE;
            if (differ & CFE_STRIKEOUT)
                cf->dwMask &= ~CFM_STRIKEOUT;
            // Colours differ when only one of them is automatic or when the RGB values differ.
            if ((differ & CFE_AUTOCOLOR) || other.crTextColor != cf->crTextColor)
                cf->dwMask &= ~CFM_COLOR;
            if (other.yHeight != cf->yHeight)
                cf->dwMask &= ~CFM_SIZE;
            if (std::strcmp(other.szFaceName, cf->szFaceName) != 0)
                cf->dwMask &= ~CFM_FACE;
        }
    return LRESULT(cf->dwMask);
}

LRESULT SetCharFormat(TRichEditWidget* e, WPARAM Which, const CHARFORMAT* cf)
{
    // A null record gives 0.
    if (!cf)
        return 0;
    QTextDocument* doc = e->document();
    // SCF_DEFAULT edits the document's default font, which all text without a format of its own
    // shows.
    if (Which == SCF_DEFAULT) {
        QFont font = doc->defaultFont();
        if (cf->dwMask & CFM_BOLD)
            font.setBold(cf->dwEffects & CFE_BOLD);
        if (cf->dwMask & CFM_ITALIC)
            font.setItalic(cf->dwEffects & CFE_ITALIC);
        if (cf->dwMask & CFM_UNDERLINE)
            font.setUnderline(cf->dwEffects & CFE_UNDERLINE);
        if (cf->dwMask & CFM_STRIKEOUT)
            font.setStrikeOut(cf->dwEffects & CFE_STRIKEOUT);
        // A zero or negative size and an empty face name are ignored.
        if ((cf->dwMask & CFM_SIZE) && cf->yHeight > 0)
            font.setPointSizeF(cf->yHeight / 20.0);
        if ((cf->dwMask & CFM_FACE) && cf->szFaceName[0])
            font.setFamily(AnsiToQString(AnsiString(cf->szFaceName, strnlen(cf->szFaceName, LF_FACESIZE))));
        doc->setDefaultFont(font);
        if (cf->dwMask & CFM_COLOR) {
            // The automatic colour is stored as -1; any other colour keeps the low 24 bits of the
            // COLORREF.
            e->DefaultColor = (cf->dwEffects & CFE_AUTOCOLOR) ? -1 : int(cf->crTextColor & 0xFFFFFF);
            QPalette palette = e->palette();
            // The palette's Text colour draws text without a colour of its own: the application
            // default for automatic, otherwise the given colour.
            const QColor color = e->DefaultColor < 0
                                     ? QPalette().color(QPalette::Text)
                                     : QColor(e->DefaultColor & 0xFF, (e->DefaultColor >> 8) & 0xFF,
                                              (e->DefaultColor >> 16) & 0xFF);
            palette.setColor(QPalette::Text, color);
            e->setPalette(palette);
        }
        return 1;
    }
    // Only the attributes in dwMask are set, so merging leaves the rest of the text's format
    // alone.
    QTextCharFormat f;
    if (cf->dwMask & CFM_BOLD)
        f.setFontWeight((cf->dwEffects & CFE_BOLD) ? QFont::Bold : QFont::Normal);
    if (cf->dwMask & CFM_ITALIC)
        f.setFontItalic(cf->dwEffects & CFE_ITALIC);
    if (cf->dwMask & CFM_UNDERLINE)
        f.setFontUnderline(cf->dwEffects & CFE_UNDERLINE);
    if (cf->dwMask & CFM_STRIKEOUT)
        f.setFontStrikeOut(cf->dwEffects & CFE_STRIKEOUT);
    if ((cf->dwMask & CFM_SIZE) && cf->yHeight > 0)
        f.setFontPointSize(cf->yHeight / 20.0);
    if ((cf->dwMask & CFM_FACE) && cf->szFaceName[0])
        f.setFontFamilies(
            QStringList{AnsiToQString(AnsiString(cf->szFaceName, strnlen(cf->szFaceName, LF_FACESIZE)))});
    // The automatic colour is not set here, since a merge cannot remove a property; it is cleared
    // separately below.
    if ((cf->dwMask & CFM_COLOR) && !(cf->dwEffects & CFE_AUTOCOLOR))
        f.setForeground(
            QColor(cf->crTextColor & 0xFF, (cf->crTextColor >> 8) & 0xFF, (cf->crTextColor >> 16) & 0xFF));
    QTextCursor c = e->textCursor();
    // SCF_ALL selects the whole document on this copy of the cursor, so the widget's own selection
    // stays as it was.
    if (Which & SCF_ALL)
        c.select(QTextCursor::Document);
    if (!c.hasSelection()) {
        // What is typed next takes it.
        if ((cf->dwMask & CFM_COLOR) && (cf->dwEffects & CFE_AUTOCOLOR)) {
            // The stored typing format loses its colour before the merge.
            QTextCharFormat current = e->currentCharFormat();
            current.clearForeground();
            e->setCurrentCharFormat(current);
        }
        e->mergeCurrentCharFormat(f);
        return 1;
    }
    // c is a copy of the widget's cursor, but it edits the same document.
    c.mergeCharFormat(f);
    if ((cf->dwMask & CFM_COLOR) && (cf->dwEffects & CFE_AUTOCOLOR)) {
        // Back to the automatic colour: each fragment loses its own.
        for (QTextBlock b = doc->findBlock(c.selectionStart());
             b.isValid() && b.position() < c.selectionEnd(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                QTextCursor part(doc);
                // Fragments are rewritten with their own format minus the foreground, because
                // merging cannot remove a property.
                part.setPosition(std::max(fragment.position(), c.selectionStart()));
                part.setPosition(std::min(fragment.position() + fragment.length(), c.selectionEnd()),
                                 QTextCursor::KeepAnchor);
                QTextCharFormat plain = fragment.charFormat();
                plain.clearForeground();
                part.setCharFormat(plain);
            }
    }
    return 1;
}

LRESULT FormatRange(TRichEditWidget* e, bool Render, FORMATRANGE* Range)
{
    if (!Range)
        return 0;
    TRichAccess a(e);
    // hdc is drawn on; hdcTarget is used when hdc is null.
    TCanvas* canvas = Range->hdc ? Range->hdc : Range->hdcTarget;
    const int start = a.ToQt(Range->chrg.cpMin);
    // cpMax < 0 means the end of the text; the end is never placed before the start.
    const int end = Range->chrg.cpMax < 0 ? a.End() : std::max(a.ToQt(Range->chrg.cpMax), start);
    // With nothing to draw the answer is the end position, so a caller looping over pages stops.
    if (!canvas || start >= end)
        return a.ToWin(end);
    const int dpi = std::max(canvas->PixelsPerInch(), 1);
    // rc is in twips: at 600 dpi a width of 12240 twips gives 5100 pixels.
    const QRect target(Range->rc.Left * dpi / 1440, Range->rc.Top * dpi / 1440,
                       std::max(Range->rc.Width() * dpi / 1440, 1),
                       std::max(Range->rc.Height() * dpi / 1440, 1));
    // Laid out at the screen's 96 dots per inch and drawn scaled to the page.
    const double scale = dpi / 96.0;
    // Layout happens on a clone with no margin, cut to [start, end) so that its position 0 is
    // start.
    std::unique_ptr<QTextDocument> clone(e->document()->clone());
    clone->setDocumentMargin(0);
    {
        QTextCursor c(clone.get());
        // The tail is removed before the head, so end still points at the same character when it
        // is used.
        c.setPosition(end);
        c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        c.removeSelectedText();
        c.setPosition(0);
        c.setPosition(start, QTextCursor::KeepAnchor);
        c.removeSelectedText();
    }
    // At 600 dpi scale is 6.25, so 5100 pixels are 816 layout units.
    const double width = target.width() / scale;
    const double height = target.height() / scale;
    clone->setTextWidth(width);
    QAbstractTextDocumentLayout* layout = clone->documentLayout();
    // When everything fits, the whole clone forms the page.
    int cut = clone->characterCount() - 1;
    double cutY = layout->documentSize().height();
    for (QTextBlock b = clone->begin(); b.isValid(); b = b.next()) {
        const double top = layout->blockBoundingRect(b).top();
        const QTextLayout* lines = b.layout();
        bool stop = false;
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            // Lines that end within the page height are kept.
            if (top + line.y() + line.height() <= height)
                continue;
            const int at = b.position() + line.textStart();
            // A page takes at least one line.
            if (at > 0) {
                cut = at;
                // The page ends just above the first line that overflows.
                cutY = top + line.y();
            } else {
                // The first line of the range is taken even when it is taller than the page, so
                // each call advances.
                cut = b.position() + line.textStart() + line.textLength();
                cutY = top + line.y() + line.height();
            }
            stop = true;
            break;
        }
        if (stop)
            break;
    }
    // With Render false nothing is drawn and only the next position is measured.
    if (Render)
        canvas->DrawWithPainter([&](QPainter& p) {
            // Translation and scaling turn layout units into device pixels on the target; the clip
            // hides the lines from the cut on.
            p.translate(target.topLeft());
            p.scale(scale, scale);
            const QRectF shown(0, 0, width, cutY);
            p.setClipRect(shown);
            clone->drawContents(&p, shown);
        });
    // The next page's start, in window positions of the whole text again.
    return a.ToWin(std::min(start + cut, a.End()));
}

void Notify(HWND Wnd, TRichEditWidget* e, DWORD Event, WORD Code)
{
    // Sent only for events the mask selects, and never while SettingText is true.
    if ((e->EventMask & Event) && !e->SettingText)
        NotifyParent(Wnd, Code);
}

// Typing: what reaches the window as characters.
void RichChar(HWND Wnd, TRichEditWidget* e, QChar ch)
{
    auto key = [&](int qtKey, const QString& text = {}) {
        SendKeyToWidget(e, QEvent::KeyPress, qtKey, Qt::NoModifier, text);
    };
    switch (ch.unicode()) {
    // Character 8 backspaces, 13 starts a new paragraph and 9 inserts a tab unless the window is
    // read-only, and 1 selects all.
    case 8:
        key(Qt::Key_Backspace);
        return;
    case 13:
        if (!e->isReadOnly())
            key(Qt::Key_Return, QStringLiteral("\r"));
        return;
    case 9:
        if (!e->isReadOnly())
            e->textCursor().insertText(QStringLiteral("\t"));
        return;
    case 1:
        e->selectAll();
        return;
    default:
        break;
    }
    // Characters that EditClipboardChar takes are done there; other control characters, and any
    // typing into a read-only window, are dropped.
    if (EditClipboardChar(Wnd, ch.unicode()) || ch.unicode() < 32 || e->isReadOnly())
        return;
    // Everything else reaches the widget as a key press carrying the character.
    key(Qt::Key_unknown, QString(ch));
}

LRESULT RichEditWndProc(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    TWindowObject* w = WindowFromHandle(Wnd);
    // Handles without a rich edit widget get default processing.
    auto* e = w ? dynamic_cast<TRichEditWidget*>(w->Widget.data()) : nullptr;
    if (!e)
        return DefWindowProcA(Wnd, Msg, wParam, lParam);
    TRichAccess a(e);
    switch (Msg) {
    case WM_GETDLGCODE:
        // Multi-line windows also ask for all keys.
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS |
               ((w->Style & ES_MULTILINE) ? DLGC_WANTALLKEYS : 0);
    case WM_KEYDOWN:
        EditKeyDown(e, WORD(wParam));
        return 0;
    case WM_KEYUP:
        return 0;
    case WM_CHAR:
        // Each character of the message goes through RichChar in turn.
        for (QChar ch : TypedTextOfMessage(Wnd, wParam))
            RichChar(Wnd, e, ch);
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
    case WM_SETTEXT: {
        // Default processing runs first, and then the widget's text is set.
        DefWindowProcA(Wnd, Msg, wParam, lParam);
        // Text that is rich text is read as such.
        const WideString text = MessageTextOf(Wnd, lParam);
        TRichDocument rich;
        e->SettingText = true;
        // Text that IsRichText accepts from its start and that ReadRichText parses is loaded with
        // its formats; anything else becomes plain text.
        if (IsRichText(WideToAnsi(text.substr(0, 5))) && ReadRichText(WideToAnsi(text), rich))
            a.Replace(rich, false);
        else
            a.SetText(text);
        e->SettingText = false;
        // Either way the text counts as unmodified.
        e->document()->setModified(false);
        return 1;
    }
    case EM_GETSEL: {
        const auto [s, t] = a.Selection();
        return AnswerGetSel(s, t, wParam, lParam);
    }
    case EM_SETSEL:
        // wParam -1 drops the selection.
        a.Select(LPARAM(wParam) == -1 ? -1 : int(wParam), int(lParam));
        return 0;
    case EM_EXGETSEL: {
        const auto [s, t] = a.Selection();
        if (auto* range = reinterpret_cast<CHARRANGE*>(lParam)) {
            range->cpMin = s;
            range->cpMax = t;
        }
        return 0;
    }
    case EM_EXSETSEL: {
        const auto* range = reinterpret_cast<const CHARRANGE*>(lParam);
        if (!range)
            return 0;
        // 0 to -1 selects the whole text; the return value is the end of the new selection in
        // window positions.
        if (range->cpMin == 0 && range->cpMax == -1)
            a.Select(0, -1);
        else
            a.Select(range->cpMin, range->cpMax);
        return a.Selection().second;
    }
    case EM_REPLACESEL:
        // Replaces the selection with plain text; the cursor ends after it.
        a.Replace(PlainRichDocument(MessageTextOf(Wnd, lParam)), true);
        return 0;
    case EM_GETSELTEXT: {
        const QTextCursor c = e->textCursor();
        // Text takes Qt positions, so the selection bounds pass unconverted, and breaks come out
        // as the window writes them.
        return CopyOut(Wnd, a.Text(c.selectionStart(), c.selectionEnd()), lParam);
    }
    case EM_GETTEXTRANGE: {
        auto* range = reinterpret_cast<TEXTRANGEW*>(lParam);
        if (!range)
            return 0;
        const int from = a.ToQt(range->chrg.cpMin);
        // cpMax < 0 means the end; an end before the start gives empty text.
        const int to = range->chrg.cpMax < 0 ? a.End() : a.ToQt(range->chrg.cpMax);
        return CopyOut(Wnd, a.Text(from, std::max(from, to)), LPARAM(range->lpstrText));
    }
    case EM_GETMODIFY:
        return e->document()->isModified();
    case EM_SETMODIFY:
        e->document()->setModified(wParam != 0);
        return 0;
    case EM_SETREADONLY:
        e->setReadOnly(wParam != 0);
        return 1;
    case EM_GETLINECOUNT:
        // An empty document still reports one line.
        return std::max(e->document()->blockCount(), 1);
    case EM_LINEINDEX:
        // wParam -1 means the caret's line.
        return a.LineIndex(LPARAM(wParam) == -1 ? a.CaretLine() : int(wParam));
    case EM_LINELENGTH: {
        // Here wParam is a character position, and -1 means the caret's line.
        const int line = LPARAM(wParam) == -1 ? a.CaretLine() : a.LineFromChar(int(wParam));
        return TextLengthFor(Wnd, QStringToWide(e->document()->findBlockByNumber(line).text()));
    }
    case EM_LINEFROMCHAR:
        return LPARAM(wParam) == -1 ? a.CaretLine() : a.LineFromChar(int(wParam));
    case EM_EXLINEFROMCHAR:
        return a.LineFromChar(int(lParam));
    case EM_GETLINE:
        // A line past the last one answers 0.
        if (int(wParam) >= e->document()->blockCount())
            return 0;
        return AnswerGetLine(Wnd, QStringToWide(e->document()->findBlockByNumber(int(wParam)).text()),
                             lParam);
    case EM_LIMITTEXT:
    case EM_EXLIMITTEXT:
        // Capped at 0x7FFFFFFE; 0 restores 0x7FFF.
        e->Limit = int(std::min<LPARAM>(Msg == EM_LIMITTEXT ? LPARAM(wParam) : lParam, 0x7FFFFFFE));
        if (e->Limit == 0)
            e->Limit = 0x7FFF;
        return 0;
    case EM_CANUNDO:
        return e->document()->isUndoAvailable();
    case EM_UNDO:
    case WM_UNDO:
        e->undo();
        return 1;
    case EM_EMPTYUNDOBUFFER:
        e->document()->clearUndoRedoStacks();
        return 0;
    case EM_SCROLLCARET:
        e->ensureCursorVisible();
        return 1;
    case EM_CANPASTE:
        return e->canPaste();
    case WM_CUT:
        e->cut();
        return 0;
    case WM_COPY:
        e->copy();
        return 0;
    case WM_PASTE:
        e->paste();
        return 0;
    case WM_CLEAR:
        e->textCursor().removeSelectedText();
        return 0;
    case EM_FINDTEXT:
    case EM_FINDTEXTW:
    case EM_FINDTEXTEX:
    case EM_FINDTEXTEXW: {
        if (!lParam)
            return -1;
        // The records share their first two fields.
        const auto* find = reinterpret_cast<const FINDTEXTW*>(lParam);
        const WideString what = TextOfMessage(Wnd, Msg, LPARAM(find->lpstrText));
        // The search runs in the window's text with breaks expanded, so cpMin, cpMax and the
        // result are window positions; wParam carries the FR_ flags.
        const int at = FindIn(a.Text(), what, find->chrg.cpMin, find->chrg.cpMax, wParam);
        if (Msg == EM_FINDTEXTEX || Msg == EM_FINDTEXTEXW) {
            auto* ex = reinterpret_cast<FINDTEXTEXW*>(lParam);
            // The found range: "cd" found at 4 gives {4, 6}, and no match gives {-1, -1}.
            ex->chrgText = at < 0 ? CHARRANGE{-1, -1} : CHARRANGE{at, at + LONG(what.size())};
        }
        return at;
    }
    case EM_SETTEXTEX: {
        const auto* how = reinterpret_cast<const SETTEXTEX*>(wParam);
        // Without a SETTEXTEX record the whole text is replaced and read as ANSI.
        const bool selection = how && (how->flags & ST_SELECTION);
        TRichDocument rich;
        // Both character sets try RTF first and fall back to plain text.
        if (how && how->codepage == CP_UNICODE_TEXT) {
            const WideString text =
                lParam ? WideString(reinterpret_cast<const WideChar*>(lParam)) : WideString();
            if (!ReadRichText(WideToAnsi(text), rich))
                rich = PlainRichDocument(text);
        } else {
            const AnsiString text = lParam ? AnsiString(reinterpret_cast<const char*>(lParam)) : AnsiString();
            if (!ReadRichText(text, rich))
                rich = PlainRichDocument(AnsiToWide(text));
        }
        a.Replace(rich, selection);
        // Only replacing the whole text clears the modified flag.
        if (!selection)
            e->document()->setModified(false);
        return 1;
    }
    case EM_STREAMIN: {
        auto* stream = reinterpret_cast<EDITSTREAM*>(lParam);
        if (!stream || !stream->pfnCallback)
            return 0;
        const QByteArray bytes = StreamIn(stream);
        TRichDocument rich;
        // RTF is tried only with SF_RTF; plain text is read as UTF-16 with SF_UNICODE, otherwise
        // as ANSI.
        if (!((wParam & SF_RTF) && ReadRichText(bytes.toStdString(), rich)))
            rich = PlainRichDocument((wParam & SF_UNICODE) ? WideOfBytes(bytes)
                                                           : AnsiToWide(bytes.toStdString()));
        a.Replace(rich, wParam & SFF_SELECTION);
        // Returns the length of what was read, counting breaks as the window does.
        return LRESULT(rich.Text(a.Break()).size());
    }
    case EM_STREAMOUT: {
        auto* stream = reinterpret_cast<EDITSTREAM*>(lParam);
        if (!stream || !stream->pfnCallback)
            return 0;
        const QTextCursor c = e->textCursor();
        const bool selection = wParam & SFF_SELECTION;
        // SFF_SELECTION limits the output to the selection, in Qt positions.
        const int from = selection ? c.selectionStart() : 0;
        const int to = selection ? c.selectionEnd() : a.End();
        QByteArray bytes;
        if (wParam & SF_RTF)
            bytes = QByteArray::fromStdString(WriteRichText(RichDocumentOf(e->document(), from, to)));
        else if (wParam & SF_UNICODE)
            bytes = WideBytes(a.Text(from, to));
        else
            bytes = QByteArray::fromStdString(WideToAnsi(a.Text(from, to)));
        // Returns the number of bytes the callback took.
        return StreamOut(stream, bytes);
    }
    case EM_GETCHARFORMAT:
        return GetCharFormat(e, wParam, reinterpret_cast<CHARFORMAT*>(lParam));
    case EM_SETCHARFORMAT:
        return SetCharFormat(e, wParam, reinterpret_cast<const CHARFORMAT*>(lParam));
    case EM_GETPARAFORMAT: {
        auto* pf = reinterpret_cast<PARAFORMAT*>(lParam);
        if (!pf)
            return 0;
        // Indexed by the TRichAlignment value that RichAlignmentOf gives, so its order must follow
        // that enumeration.
        static const WORD alignments[] = {PFA_LEFT, PFA_RIGHT, PFA_CENTER, PFA_JUSTIFY};
        pf->dwMask = PFM_ALIGNMENT;
        // Reports the alignment of the block that holds the cursor.
        pf->wAlignment = alignments[RichAlignmentOf(e->textCursor().blockFormat().alignment())];
        return LRESULT(pf->dwMask);
    }
    case EM_SETPARAFORMAT: {
        const auto* pf = reinterpret_cast<const PARAFORMAT*>(lParam);
        // Only alignment is handled; a record without PFM_ALIGNMENT changes nothing and returns 0.
        if (!pf || !(pf->dwMask & PFM_ALIGNMENT))
            return 0;
        const TRichAlignment alignment = pf->wAlignment == PFA_RIGHT     ? raRight
                                         : pf->wAlignment == PFA_CENTER  ? raCenter
                                         : pf->wAlignment == PFA_JUSTIFY ? raJustify
                                                                         : raLeft;
        QTextCursor c = e->textCursor();
        QTextBlockFormat block;
        block.setAlignment(QtAlignmentOf(alignment));
        // Merging through the cursor aligns every block the selection touches.
        c.mergeBlockFormat(block);
        return 1;
    }
    case EM_GETEVENTMASK:
        return LRESULT(e->EventMask);
    case EM_SETEVENTMASK: {
        const DWORD old = e->EventMask;
        e->EventMask = DWORD(lParam);
        // Returns the previous mask.
        return LRESULT(old);
    }
    case EM_SETEDITSTYLE:
        // wParam the new style bits, lParam which of them.
        e->EditStyle = (e->EditStyle & ~lParam) | (LPARAM(wParam) & lParam);
        return e->EditStyle;
    case EM_GETEDITSTYLE:
        return e->EditStyle;
    case EM_SETBKGNDCOLOR: {
        QPalette palette = e->palette();
        // A nonzero wParam restores the system window colour; otherwise lParam is the COLORREF.
        const COLORREF c = wParam ? ColorToRGB(clWindow) : COLORREF(lParam);
        palette.setColor(QPalette::Base, QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
        e->setPalette(palette);
        return 0;
    }
    case EM_FORMATRANGE:
        return FormatRange(e, wParam != 0, reinterpret_cast<FORMATRANGE*>(lParam));
    default:
        return DefWindowProcA(Wnd, Msg, wParam, lParam);
    }
}

QWidget* CreateRichEditWidget(TWindowObject* w, QWidget* parent, int BreakWidth)
{
    const HWND h = w->Handle();
    auto* edit = new TRichEditWidget(BreakWidth, parent);
    // A horizontal scroll bar style turns word wrap off; otherwise lines wrap at the widget's
    // width.
    edit->setLineWrapMode((w->Style & WS_HSCROLL) ? QTextEdit::NoWrap : QTextEdit::WidgetWidth);
    edit->setVerticalScrollBarPolicy((w->Style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded
                                                             : Qt::ScrollBarAlwaysOff);
    edit->setHorizontalScrollBarPolicy((w->Style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded
                                                               : Qt::ScrollBarAlwaysOff);
    edit->setReadOnly(w->Style & ES_READONLY);
    // A frame is drawn for a client edge or a border.
    edit->setFrameShape((w->ExStyle & WS_EX_CLIENTEDGE) || (w->Style & WS_BORDER) ? QFrame::StyledPanel
                                                                                  : QFrame::NoFrame);
    // The captured handle lets each notification reach the window's parent; Notify filters by the
    // event mask.
    QObject::connect(edit->document(), &QTextDocument::contentsChanged, edit,
                     [h, edit] { Notify(h, edit, ENM_CHANGE, EN_CHANGE); });
    QObject::connect(edit, &QTextEdit::cursorPositionChanged, edit,
                     [h, edit] { Notify(h, edit, ENM_SELCHANGE, EN_SELCHANGE); });
    QObject::connect(edit, &QTextEdit::selectionChanged, edit,
                     [h, edit] { Notify(h, edit, ENM_SELCHANGE, EN_SELCHANGE); });
    // Window text is read from the widget with the window's breaks.
    w->ReadText = [edit] { return TRichAccess(edit).Text(); };
    return edit;
}

} // namespace

void RegisterRichEditClasses()
{
    WNDCLASS existing;
    // Registration happens once; later calls return at once.
    if (GetClassInfo("RICHEDIT", &existing))
        return;
    RegisterSystemClasses();
    for (const char* name : {"RICHEDIT", "RichEdit20A", "RichEdit20W"}) {
        WNDCLASS wc;
        wc.lpszClassName = name;
        wc.lpfnWndProc = RichEditWndProc;
        wc.style = CS_DBLCLKS;
        // The first rich edit counts CR LF; the later classes a single CR.
        const int breakWidth = std::strcmp(name, "RICHEDIT") == 0 ? 2 : 1;
        // Each class's factory captures its own break width.
        wc.CreateWidget = [breakWidth](TWindowObject* w, QWidget* parent) {
            return CreateRichEditWidget(w, parent, breakWidth);
        };
        RegisterSystemClass(wc);
    }
}
