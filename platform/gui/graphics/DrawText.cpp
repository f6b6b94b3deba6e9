// The Win32 DrawText rules on a canvas: prefix characters, tab expansion,
// word breaking, alignment, clipping and measuring.
#include "platform/gui/graphics/Canvas.h"
#include "platform/gui/graphics/HotKeys.h"

#include <QPainter>
#include <QTextBoundaryFinder>

#include <set>

namespace {

struct Line {
    QString text;
    int underline = -1; // index in text of the "&"-marked character, -1 for none
};

// Chinese and Japanese write without blanks between words: their lines may
// end between two of their characters.
bool WrittenWithoutBlanks(QChar c)
{
    const QChar::Script script = c.script();
    return script == QChar::Script_Han || script == QChar::Script_Hiragana ||
           script == QChar::Script_Katakana || (c.unicode() >= 0x3000 && c.unicode() <= 0x303F) ||
           (c.unicode() >= 0xFF00 && c.unicode() <= 0xFFEF);
}

// Where a line of such characters may end besides at a blank: the places the
// Unicode line-breaking rules allow (never before a closing mark or after an
// opening one) that touch one of them, and the place after a zero-width space.
std::set<qsizetype> BreaksWithoutBlanks(const QString& text)
{
    std::set<qsizetype> breaks;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
    for (qsizetype at = finder.toNextBoundary(); at > 0 && at < text.size(); at = finder.toNextBoundary())
        if (text[at - 1] != QLatin1Char(' ') && text[at] != QLatin1Char(' ') &&
            (WrittenWithoutBlanks(text[at - 1]) || WrittenWithoutBlanks(text[at])))
            breaks.insert(at);
    // A zero-width space is a place to break in any script.
    for (qsizetype at = 1; at < text.size(); ++at)
        if (text[at - 1].unicode() == 0x200B)
            breaks.insert(at);
    return breaks;
}

} // namespace

int TCanvas::DrawTextQ(const QString& Text, TRect& r, unsigned Format)
{
    const TEXTMETRIC tm = TextMetrics();
    const int lineHeight = tm.tmHeight + ((Format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
    const int tabWidth =
        std::max(1, ((Format & DT_TABSTOP) ? int((Format >> 8) & 0xFF) : 8) * tm.tmAveCharWidth);
    const bool single = Format & DT_SINGLELINE;
    const bool wordBreak = (Format & DT_WORDBREAK) && !single;
    const int boxWidth = r.Width();

    // Width of a piece of text as it will be drawn (tabs expanded from x0).
    auto measure = [&](const QString& s) {
        if (!(Format & DT_EXPANDTABS) || !s.contains(QLatin1Char('\t')))
            return TextExtentOf(s).cx;
        int x = 0;
        const QStringList parts = s.split(QLatin1Char('\t'));
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (i > 0)
                x = (x / tabWidth + 1) * tabWidth;
            x += TextExtentOf(parts[i]).cx;
        }
        return x;
    };

    // Whether a piece of text stays inside the rectangle: its ink too, which
    // may reach past its width (the antialiased edge of its last glyph),
    // where the rectangle's edge would cut it.
    auto fits = [&](const QString& s) {
        if (!(Format & DT_EXPANDTABS) || !s.contains(QLatin1Char('\t')))
            return TextInkEndOf(s) <= boxWidth;
        return measure(s) <= boxWidth;
    };

    // 1. Paragraphs, with the prefix marks taken out.
    std::vector<Line> paragraphs;
    {
        QString text = Text;
        if (!(Format & DT_EXPANDTABS))
            text.remove(QLatin1Char('\t'));
        QStringList parts;
        if (single) {
            text.remove(QLatin1Char('\r'));
            text.remove(QLatin1Char('\n'));
            parts << text;
        } else if (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n'))) {
            parts << text; // one paragraph, the usual caption
        } else {
            text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
            parts = text.split(QLatin1Char('\n'));
        }
        for (const QString& part : parts) {
            Line line;
            line.text = (Format & DT_NOPREFIX) ? part : StripHotkeyMarks(part, &line.underline);
            paragraphs.push_back(line);
        }
    }

    // 2. Word breaking: a line ends at the last blank (or, in a script
    // written without blanks, the last place between two characters) that
    // keeps it inside the rectangle; a word longer than the rectangle stands
    // alone.
    std::vector<Line> lines;
    for (const Line& para : paragraphs) {
        if (!wordBreak || fits(para.text)) {
            lines.push_back(para);
            continue;
        }
        qsizetype start = 0;
        const QString& t = para.text;
        const std::set<qsizetype> between = BreaksWithoutBlanks(t);
        while (start < t.size()) {
            qsizetype end = start, lastBreak = -1;
            while (end < t.size()) {
                if (t[end] == QLatin1Char(' ') || (end > start && between.count(end))) {
                    if (!fits(t.mid(start, end - start)))
                        break;
                    lastBreak = end;
                }
                ++end;
            }
            qsizetype cut;
            if (end >= t.size() && fits(t.mid(start)))
                cut = t.size();
            else if (lastBreak > start)
                cut = lastBreak;
            else if (lastBreak == start)
                cut = start + 1;
            else
                // One word wider than the box: it stays whole on its line.
                cut = end;
            Line line;
            line.text = t.mid(start, cut - start);
            if (para.underline >= start && para.underline < cut)
                line.underline = int(para.underline - start);
            lines.push_back(line);
            start = cut;
            while (start < t.size() && t[start] == QLatin1Char(' '))
                ++start;
        }
        if (t.isEmpty())
            lines.push_back(para);
    }

    // 3. Ellipsis for single lines that do not fit.
    if (Format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS)) {
        for (Line& line : lines) {
            if (measure(line.text) <= boxWidth)
                continue;
            QString t = line.text;
            while (!t.isEmpty() && measure(t + QLatin1String("...")) > boxWidth)
                t.chop(1);
            line.text = t + QLatin1String("...");
            if (line.underline >= t.size())
                line.underline = -1;
        }
    }

    // Each line measured once, for the box and for its place.
    std::vector<int> widths;
    widths.reserve(lines.size());
    int maxWidth = 0;
    for (const Line& line : lines) {
        widths.push_back(measure(line.text));
        maxWidth = std::max(maxWidth, widths.back());
    }
    const int totalHeight = lineHeight * int(lines.size());

    if (Format & DT_CALCRECT) {
        r.Right = r.Left + maxWidth;
        r.Bottom = r.Top + totalHeight;
        return totalHeight;
    }

    int y = r.Top;
    if (single && (Format & DT_VCENTER))
        y = r.Top + (r.Height() - lineHeight) / 2;
    else if (single && (Format & DT_BOTTOM))
        y = r.Bottom - lineHeight;

    const bool clip = !(Format & DT_NOCLIP);
    std::optional<TRect> savedClip = ClipRectValue;
    if (clip)
        IntersectClipRect(r);
    for (size_t n = 0; n < lines.size(); ++n) {
        const Line& line = lines[n];
        const int w = widths[n];
        int x = r.Left;
        if (Format & DT_CENTER)
            x = r.Left + (r.Width() - w) / 2;
        else if (Format & DT_RIGHT)
            x = r.Right - w;
        if (!(Format & DT_PREFIXONLY)) {
            if ((Format & DT_EXPANDTABS) && line.text.contains(QLatin1Char('\t'))) {
                int cx = 0;
                const QStringList parts = line.text.split(QLatin1Char('\t'));
                for (qsizetype i = 0; i < parts.size(); ++i) {
                    if (i > 0)
                        cx = (cx / tabWidth + 1) * tabWidth;
                    ExtTextOut(x + cx, y, TextFlags, nullptr, parts[i], nullptr);
                    cx += TextExtentOf(parts[i]).cx;
                }
            } else {
                ExtTextOut(x, y, TextFlags, nullptr, line.text, nullptr);
            }
        }
        if (line.underline >= 0 && !(Format & DT_HIDEPREFIX)) {
            const int ux = x + measure(line.text.left(line.underline));
            const int uw = TextExtentOf(line.text.mid(line.underline, 1)).cx;
            if (QPainter* p = Begin(false)) {
                p->fillRect(QRect(ux, y + tm.tmAscent + 1, uw, 1),
                            QColor(GetRValue(DcTextColor), GetGValue(DcTextColor), GetBValue(DcTextColor)));
                End();
            }
        }
        y += lineHeight;
    }
    ClipRectValue = savedClip;
    if (single && (Format & (DT_VCENTER | DT_BOTTOM)))
        return y - r.Top;
    return totalHeight;
}
