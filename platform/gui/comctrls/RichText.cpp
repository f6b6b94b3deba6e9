/*
 * Converts between RTF bytes and TRichDocument, a list of paragraphs that each hold runs of text
 * sharing one character format. ReadRichText checks for the "{\rtf" prefix and hands the bytes to
 * TRichTextReader. The reader walks the bytes once, keeping a stack of group states and gathering
 * plain bytes in Pending until a brace, control word or paragraph break flushes them through the
 * current code page. Font and colour table entries are collected into lookup tables as they are
 * read, and \f and \cf resolve against those tables at that moment. WriteRichText goes the other
 * way: it collects the distinct font names and colours of all runs into tables, then writes every
 * paragraph and run.
 */
#include "platform/gui/comctrls/RichText.h"

#include "platform/os/CodePages.h"
#include "platform/rtl/Conversions.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>

WideString TRichParagraph::Text() const
{
    WideString text;
    for (const TRichRun& run : Runs)
        text += run.Text;
    return text;
}

// Text in the same format as the last run is merged into that run, so consecutive characters form
// one run. Empty text adds nothing.
void TRichParagraph::Append(const WideString& Text, const TRichCharFormat& Format)
{
    if (Text.empty())
        return;
    if (!Runs.empty() && Runs.back().Format == Format)
        Runs.back().Text += Text;
    else
        Runs.push_back({Text, Format});
}

// Break goes only between paragraphs, never before the first or after the last. For example,
// paragraphs "a", "b" and "c" with Break "\r\n" give "a\r\nb\r\nc".
WideString TRichDocument::Text(const WideString& Break) const
{
    WideString text;
    for (size_t i = 0; i < Paragraphs.size(); ++i) {
        if (i)
            text += Break;
        text += Paragraphs[i].Text();
    }
    return text;
}

bool IsRichText(const AnsiString& Bytes)
{
    // Only the first five bytes are compared, so input shorter than "{\rtf" never matches.
    return Bytes.compare(0, 5, "{\\rtf") == 0;
}

// Each CR, LF or CR LF pair starts a new paragraph with the previous paragraph's alignment. For
// example, "a\r\nb\nc" gives the paragraphs a, b and c.
TRichDocument PlainRichDocument(const WideString& Text, const TRichCharFormat& Format)
{
    TRichDocument document;
    for (size_t i = 0; i < Text.size(); ++i) {
        const char16_t c = Text[i];
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < Text.size() && Text[i + 1] == u'\n')
                ++i;
            document.Paragraphs.emplace_back();
            document.Paragraphs.back().Alignment =
                document.Paragraphs[document.Paragraphs.size() - 2].Alignment;
            continue;
        }
        // Characters are appended one at a time; Append merges them into a single run because the
        // format never changes.
        document.Paragraphs.back().Append(WideString(1, c), Format);
    }
    return document;
}

// -------------------------------------------------------------------- reader

namespace {

// Says where text in a group goes: Text into the document, FontTable into the font name being
// read, while ColorTable and Skip drop it.
enum class TDestination { Text, FontTable, ColorTable, Skip, FieldInstruction };

// The state a group inherits from its enclosing group and gives up at its closing brace. Font -1
// means no \f was given, and the code page then comes from \deff.
struct TGroupState {
    TRichCharFormat Format;
    int Font = -1;
    int ColorIndex = 0;
    int SkipCount = 1; // \uc: the fallback characters after a \u
    TDestination Destination = TDestination::Text;
};

// CodePage is the one derived from \fcharset; 0 means none was found.
struct TFontEntry {
    AnsiString Name;
    UINT CodePage = 0;
};

// Destinations whose text is not the document's.
bool IsSkippedDestination(const AnsiString& Word)
{
    static const char* const skipped[] = {
        "stylesheet",
        "info",
        "pict",
        "object",
        "header",
        "headerl",
        "headerr",
        "headerf",
        "footer",
        "footerl",
        "footerr",
        "footerf",
        "footnote",
        "annotation",
        "listtable",
        "listoverridetable",
        "revtbl",
        "rsidtbl",
        "generator",
        "themedata",
        "colorschememapping",
        "latentstyles",
        "datastore",
        "xmlnstbl",
        "fldinst",
        "bkmkstart",
        "bkmkend",
        "nonshppict",
        "shp",
        "shpinst",
        "userprops",
        "private",
        "filetbl",
        "pgdsctbl",
        "mmathPr",
        "author",
        "operator",
        "title",
        "subject",
        "comment",
        "keywords",
        "doccomm",
        "template",
        "printim",
        "creatim",
        "revtim",
        "buptim",
        "blipuid",
        "passwordhash",
    };
    return std::any_of(std::begin(skipped), std::end(skipped), [&](const char* s) { return Word == s; });
}

// Returns 0 for a word with no character of its own, and Word treats 0 as "not special".
char16_t SpecialCharacter(const AnsiString& Word)
{
    static const std::map<AnsiString, char16_t> specials = {
        {"emdash", u'\u2014'},  {"endash", u'\u2013'},    {"bullet", u'\u2022'},    {"lquote", u'\u2018'},
        {"rquote", u'\u2019'},  {"ldblquote", u'\u201C'}, {"rdblquote", u'\u201D'}, {"tab", u'\t'},
        {"emspace", u'\u2003'}, {"enspace", u'\u2002'},   {"qmspace", u'\u2005'},
    };
    const auto it = specials.find(Word);
    return it == specials.end() ? 0 : it->second;
}

// In is a reference, so the bytes must outlive the reader. Document is filled in place, so Read is
// meant to be called once.
class TRichTextReader {
public:
    explicit TRichTextReader(const AnsiString& Bytes) : In(Bytes) {}

    TRichDocument Read()
    {
        Stack.push_back(TGroupState());
        // The opening brace of "{\rtf".
        size_t i = 1;
        // Depth 1 is the outermost group, and the "\rtf1" that follows is read as a control word
        // with no effect.
        Depth = 1;
        while (i < In.size()) {
            const char c = In[i];
            if (c == '{') {
                // Pending bytes are flushed before the group changes so they decode with the code
                // page and format they were written under.
                Flush();
                ++i;
                OpenGroup();
            } else if (c == '}') {
                Flush();
                ++i;
                // Closing the outermost group ends reading, and any bytes after it are ignored.
                if (!CloseGroup())
                    break;
            } else if (c == '\\') {
                i = ControlWord(i + 1);
            } else if (c == '\r' || c == '\n' || c == 0) {
                ++i;
            } else {
                Byte(static_cast<unsigned char>(c));
                ++i;
            }
        }
        // Decodes bytes still pending when the input ends without its closing brace.
        Flush();
        return Document;
    }

private:
    TGroupState& State() { return Stack.back(); }

    void OpenGroup()
    {
        ++Depth;
        // Deeper groups are read flat: their state is the enclosing one's.
        if (Depth <= RichTextMaxDepth)
            Stack.push_back(State());
        // Marks that the next control word is the group's first, the only place a destination word
        // is recognised.
        PendingDestination = true;
    }

    // False at the end of the outermost group.
    bool CloseGroup()
    {
        if (Depth <= 1)
            return false;
        // Groups beyond RichTextMaxDepth pushed no state, so only Depth drops for them and the
        // stack stays matched to the groups that did push.
        if (Depth <= RichTextMaxDepth) {
            const TGroupState closed = State();
            Stack.pop_back();
            // A font or colour table entry in its own group ends with it.
            if (closed.Destination == TDestination::FontTable &&
                State().Destination == TDestination::FontTable)
                EndFontName();
        }
        --Depth;
        PendingDestination = false;
        // Fallback characters end with their group.
        Skipping = 0;
        return true;
    }

    // Reads the control word or symbol at In[i]; returns where reading goes on.
    size_t ControlWord(size_t i)
    {
        // A backslash at the very end of the input is ignored.
        if (i >= In.size())
            return i;
        const char c = In[i];
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            return ControlSymbol(i);
        }
        size_t end = i;
        while (end < In.size() && end - i < 32 && std::isalpha(static_cast<unsigned char>(In[end])))
            ++end;
        const AnsiString word = In.substr(i, end - i);
        bool hasParam = false;
        long long param = 0;
        bool negative = false;
        // A minus sign belongs to the parameter only when a digit follows it.
        if (end < In.size() && In[end] == '-' && end + 1 < In.size() &&
            std::isdigit(static_cast<unsigned char>(In[end + 1]))) {
            negative = true;
            ++end;
        }
        for (int digits = 0; end < In.size() && std::isdigit(static_cast<unsigned char>(In[end])); ++end) {
            // Longer numbers keep their first ten digits' worth.
            if (digits++ < 10)
                param = param * 10 + (In[end] - '0');
            hasParam = true;
        }
        if (negative)
            param = -param;
        // A single space ends a control word and is consumed with it, never becoming text.
        if (end < In.size() && In[end] == ' ')
            ++end;
        const int value = int(std::clamp<long long>(param, INT32_MIN, INT32_MAX));
        if (word != "u" && Skipping > 0) {
            --Skipping;
            return end;
        }
        Word(word, hasParam, value);
        return end;
    }

    size_t ControlSymbol(size_t i)
    {
        const char c = In[i];
        if (c == '\'') {
            // A byte in hexadecimal.
            if (i + 2 < In.size() && std::isxdigit(static_cast<unsigned char>(In[i + 1])) &&
                std::isxdigit(static_cast<unsigned char>(In[i + 2]))) {
                // The decoded byte joins Pending and is decoded with its neighbours, so multibyte
                // characters split across several \'hh escapes come out whole. A malformed \' is
                // dropped and the following bytes are read as text.
                const int byte = std::stoi(In.substr(i + 1, 2), nullptr, 16);
                if (Skipping > 0)
                    --Skipping;
                else
                    Pending.push_back(char(byte));
                return i + 3;
            }
            return i + 1;
        }
        // \{ and \} fall through to Byte, which counts them against Skipping itself.
        if (Skipping > 0 && c != '{' && c != '}') {
            --Skipping;
            return i + 1;
        }
        switch (c) {
        case '\\':
        case '{':
        case '}':
            Byte(static_cast<unsigned char>(c));
            break;
        case '~':
            Text(u"\u00A0");
            break;
        case '_':
            Text(u"\u2011");
            break;
        case '*':
            // An optional destination: skipped unless known.
            if (PendingDestination)
                StarDestination = true;
            // Returning here skips the reset at the end, so the word after \* is still taken as
            // the group's first.
            return i + 1;
        case '\r':
        case '\n':
            // A backslash followed by a raw line break is a paragraph break.
            Paragraph();
            break;
        default:
            break;
        }
        PendingDestination = false;
        return i + 1;
    }

    void Word(const AnsiString& W, bool HasParam, int Value)
    {
        const bool first = PendingDestination;
        const bool star = StarDestination;
        PendingDestination = false;
        StarDestination = false;
        TGroupState& s = State();
        if (W == "u") {
            Flush();
            // A 16-bit signed unit.
            Text(WideString(1, char16_t(uint16_t(Value))));
            Skipping = s.SkipCount;
            return;
        }
        Flush();
        // Inside a skipped destination every other word is ignored until the group closes.
        if (s.Destination == TDestination::Skip)
            return;
        if (first) {
            if (W == "fonttbl") {
                s.Destination = TDestination::FontTable;
                return;
            }
            if (W == "colortbl") {
                s.Destination = TDestination::ColorTable;
                Colors.clear();
                ColorEntry = {};
                return;
            }
            // A \* group whose first word is not fonttbl or colortbl is skipped whole.
            if (W == "fldinst" || IsSkippedDestination(W) || star) {
                s.Destination = TDestination::Skip;
                return;
            }
        }
        // Any word in the colour table marks the entry as given, so an entry of just ";" becomes
        // -1, the automatic colour.
        if (s.Destination == TDestination::ColorTable) {
            if (W == "red")
                ColorEntry.Red = std::clamp(Value, 0, 255);
            else if (W == "green")
                ColorEntry.Green = std::clamp(Value, 0, 255);
            else if (W == "blue")
                ColorEntry.Blue = std::clamp(Value, 0, 255);
            ColorEntry.Given = true;
            return;
        }
        if (s.Destination == TDestination::FontTable) {
            // \f starts a new font entry, ending the previous one even if it had no ";".
            if (W == "f") {
                EndFontName();
                FontIndex = Value;
                FontCodePage = 0;
            } else if (W == "fcharset") {
                CHARSETINFO info{};
                // With TCI_SRCCHARSET the charset number is passed in the pointer argument itself.
                // On failure the entry keeps code page 0.
                if (TranslateCharsetInfo(reinterpret_cast<DWORD*>(uintptr_t(uint32_t(Value))), &info,
                                         TCI_SRCCHARSET))
                    FontCodePage = info.ciACP;
            }
            return;
        }
        // \ansicpg is accepted only when it names a valid code page, otherwise the current one
        // stays.
        if (W == "ansicpg" && HasParam && IsValidCodePage(UINT(Value)))
            CodePage = UINT(Value);
        else if (W == "deff")
            DefaultFont = Value;
        else if (W == "uc")
            s.SkipCount = std::clamp(Value, 0, 16);
        else if (W == "par" || W == "line" || W == "sect" || W == "page")
            Paragraph();
        else if (W == "pard")
            Document.Paragraphs.back().Alignment = ParagraphAlignment = raLeft;
        else if (W == "ql" || W == "qr" || W == "qc" || W == "qj")
            Document.Paragraphs.back().Alignment = ParagraphAlignment = W == "qr"   ? raRight
                                                                        : W == "qc" ? raCenter
                                                                        : W == "qj" ? raJustify
                                                                                    : raLeft;
        else if (W == "plain")
            SetFormat(TRichCharFormat(), -1, 0);
        else if (W == "b")
            s.Format.Bold = !HasParam || Value != 0;
        else if (W == "i")
            s.Format.Italic = !HasParam || Value != 0;
        else if (W == "ul")
            s.Format.Underline = !HasParam || Value != 0;
        else if (W == "ulnone")
            s.Format.Underline = false;
        else if (W == "strike")
            s.Format.StrikeOut = !HasParam || Value != 0;
        else if (W == "fs")
            s.Format.HalfPoints = HasParam ? std::clamp(Value, 0, 3276) : 0;
        else if (W == "f")
            SetFormat(s.Format, Value, s.ColorIndex);
        else if (W == "cf")
            SetFormat(s.Format, s.Font, Value);
        else if (const char16_t special = SpecialCharacter(W))
            Text(WideString(1, special));
    }

    // Colour index 0 and indexes outside the table give -1. For example, "{\colortbl
    // ;\red255\green0\blue0;}" gives Colors {-1, 255}, so \cf1 sets Color 255.
    void SetFormat(TRichCharFormat Format, int Font, int ColorIndex)
    {
        TGroupState& s = State();
        s.Font = Font;
        s.ColorIndex = ColorIndex;
        const auto font = Fonts.find(Font);
        Format.FontName = font == Fonts.end() ? AnsiString() : font->second.Name;
        Format.Color = ColorIndex > 0 && ColorIndex < int(Colors.size()) ? Colors[size_t(ColorIndex)] : -1;
        s.Format = Format;
    }

    // A byte of text: ";" ends a table entry, the rest is text (bytes in
    // the current code page are gathered and decoded together).
    void Byte(unsigned char c)
    {
        if (Skipping > 0) {
            --Skipping;
            return;
        }
        PendingDestination = false;
        const TDestination d = State().Destination;
        if (d == TDestination::ColorTable && c == ';') {
            // Colours are packed as 0xBBGGRR. For example, red 255, green 128 and blue 0 give
            // 0x0080FF.
            Colors.push_back(
                ColorEntry.Given ? ColorEntry.Red | (ColorEntry.Green << 8) | (ColorEntry.Blue << 16) : -1);
            ColorEntry = {};
            return;
        }
        if (d == TDestination::FontTable && c == ';') {
            Flush();
            EndFontName();
            return;
        }
        Pending.push_back(char(c));
    }

    // Tries in order: the \fcharset code page of the font entry being read, then the group's font
    // or \deff font, then \ansicpg (1252 by default).
    UINT CurrentCodePage() const
    {
        const TDestination d = Stack.back().Destination;
        if (d == TDestination::FontTable && FontCodePage)
            return FontCodePage;
        const auto font = Fonts.find(Stack.back().Font >= 0 ? Stack.back().Font : DefaultFont);
        if (font != Fonts.end() && font->second.CodePage)
            return font->second.CodePage;
        return CodePage;
    }

    void Flush()
    {
        if (Pending.empty())
            return;
        // Pending is cleared after the move because a moved-from string's contents are
        // unspecified.
        const AnsiString bytes = std::move(Pending);
        Pending.clear();
        WideString text = MultiByteToWide(bytes, CurrentCodePage());
        // When the current code page decodes nothing, code page 1252 is tried next.
        if (text.empty())
            text = MultiByteToWide(bytes, 1252);
        Text(text);
    }

    void Text(WideString T)
    {
        // Control characters other than the tab are no text.
        T.erase(std::remove_if(T.begin(), T.end(), [](char16_t c) { return c < 0x20 && c != u'\t'; }),
                T.end());
        // Text in a font table becomes the font's name. Text in colour tables and skipped
        // destinations is dropped.
        switch (State().Destination) {
        case TDestination::Text:
            Document.Paragraphs.back().Append(T, State().Format);
            break;
        case TDestination::FontTable:
            FontNameText += T;
            break;
        default:
            break;
        }
    }

    void EndFontName()
    {
        // Nothing is recorded when no \f and no name were read since the last entry ended.
        if (FontIndex < 0 && FontNameText.empty())
            return;
        WideString name = FontNameText;
        // A font name holds no tab (the text's one control character).
        name.erase(std::remove(name.begin(), name.end(), u'\t'), name.end());
        // Trailing ";" and spaces come off the name, so "Arial ;" gives "Arial".
        while (!name.empty() && (name.back() == u';' || name.back() == u' '))
            name.pop_back();
        // The first definition of a font index wins, and later duplicates are ignored.
        if (FontIndex >= 0 && !Fonts.count(FontIndex))
            Fonts[FontIndex] = {WideToAnsi(name), FontCodePage};
        FontIndex = -1;
        FontNameText.clear();
        FontCodePage = 0;
    }

    void Paragraph()
    {
        // Breaks inside tables or skipped destinations make no paragraph.
        if (State().Destination != TDestination::Text)
            return;
        // Flushing first puts pending bytes in the paragraph being ended rather than the new one.
        Flush();
        Document.Paragraphs.emplace_back();
        Document.Paragraphs.back().Alignment = ParagraphAlignment;
    }

    struct TColorEntry {
        int Red = 0, Green = 0, Blue = 0;
        bool Given = false;
    };

    const AnsiString& In;
    TRichDocument Document;
    std::vector<TGroupState> Stack;
    // Counts every open group, while Stack holds entries only up to RichTextMaxDepth.
    int Depth = 0;
    bool PendingDestination = false;
    bool StarDestination = false;
    int Skipping = 0;
    AnsiString Pending;
    UINT CodePage = 1252;
    int DefaultFont = -1;
    // Alignment given to each new paragraph until \pard or a \q word changes it.
    TRichAlignment ParagraphAlignment = raLeft;
    std::map<int, TFontEntry> Fonts;
    // FontIndex, FontNameText and FontCodePage describe the font table entry being read;
    // EndFontName stores and resets them.
    int FontIndex = -1;
    WideString FontNameText;
    UINT FontCodePage = 0;
    // Indexed by \cf; entries without colour words hold -1.
    std::vector<int> Colors;
    TColorEntry ColorEntry;
};

} // namespace

// Document is assigned only when the prefix matches; on false it is left as it was.
bool ReadRichText(const AnsiString& Bytes, TRichDocument& Document)
{
    if (!IsRichText(Bytes))
        return false;
    Document = TRichTextReader(Bytes).Read();
    return true;
}

// -------------------------------------------------------------------- writer

namespace {

void WriteText(AnsiString& Out, const WideString& Text)
{
    for (const char16_t c : Text) {
        if (c == u'\\' || c == u'{' || c == u'}') {
            Out += '\\';
            Out += char(c);
        } else if (c == u'\t') {
            Out += "\\tab ";
        } else if (c >= 0x20 && c < 0x7F) {
            Out += char(c);
        } else if (c < 0x20) {
            // Control characters have no place in the text.
        } else {
            Out += "\\u" + std::to_string(int(int16_t(c)));
            bool lost = false;
            const AnsiString ansi = WideToMultiByte(WideString(1, c), CP_ACP, &lost);
            // The fallback is the ANSI byte as \'hh only when the character converts to exactly
            // one byte without loss; otherwise it is "?".
            if (ansi.size() == 1 && !lost) {
                static const char hex[] = "0123456789abcdef";
                const auto b = static_cast<unsigned char>(ansi[0]);
                Out += "\\'";
                Out += hex[b >> 4];
                Out += hex[b & 15];
            } else {
                Out += '?';
            }
        }
    }
}

} // namespace

AnsiString WriteRichText(const TRichDocument& Document)
{
    // Tables list fonts and colours in order of first use. A run's \f index is its position in
    // fonts, and its \cf index is its position plus one, since the colour table opens with the
    // empty automatic entry ";".
    std::vector<AnsiString> fonts;
    std::vector<int> colors;
    for (const TRichParagraph& p : Document.Paragraphs)
        for (const TRichRun& run : p.Runs) {
            if (!run.Format.FontName.empty() &&
                std::find(fonts.begin(), fonts.end(), run.Format.FontName) == fonts.end())
                fonts.push_back(run.Format.FontName);
            if (run.Format.Color >= 0 &&
                std::find(colors.begin(), colors.end(), run.Format.Color) == colors.end())
                colors.push_back(run.Format.Color);
        }
    // The system ANSI code page is declared, matching the CP_ACP used for fallback bytes in
    // WriteText.
    AnsiString out = "{\\rtf1\\ansi\\ansicpg" + std::to_string(GetACP());
    if (!fonts.empty()) {
        out += "{\\fonttbl";
        for (size_t i = 0; i < fonts.size(); ++i) {
            out += "{\\f" + std::to_string(i) + "\\fnil\\fcharset0 ";
            WriteText(out, AnsiToWide(fonts[i]));
            out += ";}";
        }
        out += "}";
    }
    if (!colors.empty()) {
        out += "{\\colortbl ;";
        for (const int c : colors)
            out += "\\red" + std::to_string(c & 0xFF) + "\\green" + std::to_string((c >> 8) & 0xFF) +
                   "\\blue" + std::to_string((c >> 16) & 0xFF) + ";";
        out += "}";
    }
    out += "\\uc1\r\n";
    static const char* const alignments[] = {"\\ql", "\\qr", "\\qc", "\\qj"};
    for (size_t i = 0; i < Document.Paragraphs.size(); ++i) {
        const TRichParagraph& p = Document.Paragraphs[i];
        // \par goes only between paragraphs, so reading the output back gives the same paragraph
        // count.
        if (i)
            out += "\\par\r\n";
        out += "\\pard";
        // Indexed by the alignment's value, so the array's order must match TRichAlignment's.
        out += alignments[p.Alignment];
        out += ' ';
        for (const TRichRun& run : p.Runs) {
            const TRichCharFormat& f = run.Format;
            // Each run is its own group starting with \plain, so no format carries into the next
            // run. A size of 0 and a colour of -1 write nothing.
            out += "{\\plain";
            if (!f.FontName.empty())
                out +=
                    "\\f" + std::to_string(std::find(fonts.begin(), fonts.end(), f.FontName) - fonts.begin());
            if (f.HalfPoints > 0)
                out += "\\fs" + std::to_string(f.HalfPoints);
            if (f.Bold)
                out += "\\b";
            if (f.Italic)
                out += "\\i";
            if (f.Underline)
                out += "\\ul";
            if (f.StrikeOut)
                out += "\\strike";
            if (f.Color >= 0)
                out += "\\cf" +
                       std::to_string(std::find(colors.begin(), colors.end(), f.Color) - colors.begin() + 1);
            out += ' ';
            WriteText(out, run.Text);
            out += '}';
        }
    }
    out += "}\r\n";
    return out;
}
