/*
 * Holds the text of an INI-style profile file and answers reads and edits on it without building a
 * parse tree. TIniText views the text in the file's own encoding and reads lines on demand by
 * offset, classifying each as blank, comment, section header, key or plain text. TIniDocument
 * keeps the file either as 8-bit text (ANSI or UTF-8) or as UTF-16 units, with the encoding chosen
 * by the byte-order mark, and makes a TIniText over that text for every call; IndexSections can
 * cache section header offsets until the next Write or MakeUtf8. Caller strings are 8-bit in the
 * ANSI code page or UTF-16; they are recoded to the file's encoding before matching, and results
 * are recoded back. TIniBatchDocument splits the text into one part per section so that a run of
 * writes edits only the parts of the named section, and Document joins the parts again.
 */
#include "platform/os/IniDocument.h"

#include "platform/os/CodePages.h"

#include <QString>

#include <type_traits>
#include <unordered_set>
#include <utility>

namespace {

template <class Ch> using Str = std::basic_string<Ch>;
template <class Ch> using View = std::basic_string_view<Ch>;

// Text is a non-blank line that is neither a comment nor a header and holds no "="; Key is any
// other such line that holds one.
enum class TLineType { Blank, Comment, Section, Key, Text };

using TSectionIndex = TIniDocument::TSectionIndex;

// One line of the file, as positions in its text.
struct TLine {
    size_t Begin = 0, End = 0, Next = 0; // the content is [Begin, End), the line end [End, Next)
    TLineType Type = TLineType::Blank;
    size_t NameBegin = 0, NameEnd = 0;   // section name, key, or the whole trimmed text
    size_t ValueBegin = 0, ValueEnd = 0; // the trimmed value of a key
};

// Only space and tab count as blanks; CR and LF are split off as the line end before any trimming.
template <class Ch> bool IsBlank(Ch c)
{
    return c == Ch(' ') || c == Ch('\t');
}

template <class Ch> View<Ch> TrimBlanks(View<Ch> s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Trims blanks at both ends of [Begin, End), and the first remaining character then picks the
// type. For "  Key = v  " the name is "Key" and the value is "v". A blank line keeps an empty
// name, and a comment or text line keeps the whole trimmed content as its name.
template <class Ch> void Classify(View<Ch> text, TLine& line)
{
    size_t b = line.Begin, e = line.End;
    while (b < e && IsBlank(text[b]))
        ++b;
    while (e > b && IsBlank(text[e - 1]))
        --e;
    line.NameBegin = b;
    line.NameEnd = e;
    if (b == e) {
        line.Type = TLineType::Blank;
    } else if (text[b] == Ch(';')) {
        line.Type = TLineType::Comment;
    } else if (text[b] == Ch('[')) {
        line.Type = TLineType::Section;
        line.NameBegin = b + 1;
        // The search starts after the "[" and runs from the back, so the last "]" closes the name:
        // "[a]b]" names "a]b" and "[ A ]" names " A " with its inner blanks. With no "]" at all,
        // the name runs to the end of the trimmed text.
        size_t close = text.substr(b + 1, e - b - 1).rfind(Ch(']'));
        if (close != View<Ch>::npos)
            line.NameEnd = b + 1 + close;
    } else {
        // The first "=" splits the line, so a value may hold more of them: "a=b=c" is key "a" with
        // value "b=c".
        size_t equals = text.substr(b, e - b).find(Ch('='));
        if (equals == View<Ch>::npos) {
            line.Type = TLineType::Text;
            return;
        }
        // "=v" is still a key line, with an empty name, and "k=" is one with an empty value.
        line.Type = TLineType::Key;
        size_t keyEnd = b + equals;
        while (keyEnd > b && IsBlank(text[keyEnd - 1]))
            --keyEnd;
        line.NameEnd = keyEnd;
        size_t valueBegin = b + equals + 1;
        while (valueBegin < e && IsBlank(text[valueBegin]))
            ++valueBegin;
        line.ValueBegin = valueBegin;
        line.ValueEnd = e;
    }
}

// Where the line that holds pos ends: its content ends at End, the next
// line begins at Next.
template <class Ch> void FindLineEnd(View<Ch> text, size_t pos, TLine& line)
{
    // CR LF, a lone CR and a lone LF each end one line. A CR LF pair is taken together so that it
    // does not yield an empty line: for "a\r\nb" from 0, End is 1 and Next is 3. A last line with
    // no line end gets End == Next == text size.
    size_t end = pos;
    while (end < text.size() && text[end] != Ch('\r') && text[end] != Ch('\n'))
        ++end;
    line.End = end;
    if (end < text.size())
        end += (text[end] == Ch('\r') && end + 1 < text.size() && text[end + 1] == Ch('\n')) ? 2 : 1;
    line.Next = end;
}

// The line that starts at pos.
template <class Ch> TLine ReadLine(View<Ch> text, size_t pos)
{
    TLine line;
    line.Begin = pos;
    FindLineEnd(text, pos, line);
    Classify(text, line);
    return line;
}

// 8-bit strings carry a code page: the ANSI one for callers, the file's own
// (ANSI or UTF-8) for file text. UTF-16 needs none. Sets *lossy when the
// target cannot hold every character.
template <class To, class From> Str<To> Recode(View<From> s, UINT from, UINT to, bool* lossy = nullptr)
{
    // from is the code page of an 8-bit source and to that of an 8-bit target; either one is
    // ignored when its side is UTF-16.
    if constexpr (std::is_same_v<From, char16_t> && std::is_same_v<To, char16_t>) {
        return Str<To>(s);
    } else if constexpr (std::is_same_v<From, char16_t>) {
        return WideToMultiByte(s, to, lossy);
    } else if constexpr (std::is_same_v<To, char16_t>) {
        return MultiByteToWide(s, from);
    } else {
        // Between two 8-bit pages the text goes through UTF-16, and only the second step can
        // report loss.
        if (from == to)
            return Str<To>(s);
        std::u16string wide = MultiByteToWide(s, from);
        return WideToMultiByte(wide, to, lossy);
    }
}

bool IsAscii(char16_t c)
{
    return c < 0x80;
}

template <class Ch> bool AllAscii(View<Ch> s)
{
    // Each unit is widened as unsigned first, so a char byte of 0x80 or above counts as non-ASCII
    // instead of turning negative.
    for (Ch c : s)
        if (!IsAscii(static_cast<std::make_unsigned_t<Ch>>(c)))
            return false;
    return true;
}

// Lowers only A to Z; every other unit, non-ASCII ones included, comes back unchanged.
template <class Ch> Ch AsciiLower(Ch c)
{
    return (c >= Ch('A') && c <= Ch('Z')) ? static_cast<Ch>(c + ('a' - 'A')) : c;
}

// QChar is one UTF-16 code unit, so the units pass to QString as they are.
QString ToQString(const std::u16string& s)
{
    return QString(reinterpret_cast<const QChar*>(s.data()), static_cast<qsizetype>(s.size()));
}

// The text of one file, split into lines, with the rules of the profile calls.
template <class Ch> class TIniText {
public:
    // The text is not owned: it must outlive this object, and every TLine offset and index offset
    // points into it. For UTF-16 text FilePage is never used to decode anything.
    TIniText(View<Ch> text, TIniEncoding encoding)
        : Text(text), FilePage(encoding == TIniEncoding::Utf8 ? CP_UTF8 : CP_ACP)
    {
    }

    template <class C>
    std::optional<Str<C>> Read(View<C> section, View<C> key, const TSectionIndex* index = nullptr) const
    {
        // A section or key the file's encoding cannot hold cannot be present in the file, so a
        // lossy conversion ends the lookup with nothing. The key is trimmed because Classify
        // stores key names trimmed.
        auto fileSection = ToFile(section);
        auto fileKey = ToFile(TrimBlanks(key));
        if (!fileSection || !fileKey)
            return std::nullopt;
        // Reads line by line and stops at the key: most lookups need only
        // part of the file and no list of its lines.
        std::optional<TLine> found;
        // A line that begins with another letter than the key (both plain
        // ASCII) cannot hold it, nor begin a section: it is passed over
        // unread.
        const Ch keyFirst = fileKey->empty() ? Ch(0) : fileKey->front();
        // For key "Width", a line that starts "height=" is passed over once its line end is found,
        // while lines starting "w", "W", "[" or a non-ASCII unit are read in full.
        const bool quickLook = !fileKey->empty() && IsAscii(static_cast<std::make_unsigned_t<Ch>>(keyFirst));
        // Reads from pos up to the next section header and returns that header's offset, so the
        // outer loop reads the header again and can test its name. pos - (line.Next - line.Begin)
        // equals line.Begin. A found key ends the scan.
        auto scanSection = [&](size_t pos) {
            while (pos < Text.size() && !found) {
                size_t first = pos;
                while (first < Text.size() && IsBlank(Text[first]))
                    ++first;
                if (quickLook && first < Text.size() && Text[first] != Ch('[') &&
                    IsAscii(static_cast<std::make_unsigned_t<Ch>>(Text[first])) &&
                    AsciiLower(Text[first]) != AsciiLower(keyFirst)) {
                    TLine skipped;
                    FindLineEnd(Text, first, skipped);
                    pos = skipped.Next;
                    continue;
                }
                TLine line = ReadLine(Text, pos);
                pos = line.Next;
                if (line.Type == TLineType::Section)
                    return pos - (line.Next - line.Begin);
                if (line.Type == TLineType::Key && SameName(NameOf(line), *fileKey))
                    found = line;
            }
            return pos;
        };
        // With an index, each section of the folded name is scanned in file order, starting at the
        // line after its header. Without one, the whole file is walked and each matching header
        // starts a scan. Either way the first matching key in the first section that holds it
        // wins.
        if (index) {
            auto starts = index->find(FoldedName(*fileSection));
            if (starts == index->end())
                return std::nullopt;
            for (size_t start = 0; start < starts->second.size() && !found; ++start)
                scanSection(ReadLine(Text, starts->second[start]).Next);
        } else {
            for (size_t pos = 0; pos < Text.size() && !found;) {
                TLine line = ReadLine(Text, pos);
                pos = line.Type == TLineType::Section && SameName(NameOf(line), *fileSection)
                          ? scanSection(line.Next)
                          : line.Next;
            }
        }
        if (!found)
            return std::nullopt;
        View<Ch> value = ValueOf(*found);
        // One pair of matching quotes, double or single, around the value is removed: "\"a b\""
        // reads as a b. A value such as "\"a'" or a lone quote is returned as written.
        if (value.size() >= 2 && (value.front() == Ch('"') || value.front() == Ch('\'')) &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return ToCaller<C>(value);
    }

    // Maps each folded section name to the offsets of all its header lines in file order, so
    // duplicate sections share one entry. The offsets hold only for this exact text.
    TSectionIndex IndexSections() const
    {
        // Only section lines count: a line whose first character past its
        // blanks is no "[" is passed over unread (a language file holds
        // many thousand keys).
        TSectionIndex index;
        for (size_t pos = 0; pos < Text.size();) {
            size_t first = pos;
            while (first < Text.size() && IsBlank(Text[first]))
                ++first;
            if (first < Text.size() && Text[first] == Ch('[')) {
                const TLine line = ReadLine(Text, pos);
                if (line.Type == TLineType::Section)
                    index[FoldedName(NameOf(line))].push_back(line.Begin);
                pos = line.Next;
            } else {
                TLine skipped;
                FindLineEnd(Text, first, skipped);
                pos = skipped.Next;
            }
        }
        return index;
    }

    template <class C> std::vector<Str<C>> SectionNames() const
    {
        // Names are views into Text, so the list is valid only while that text is. The first
        // spelling of each folded name is the one kept.
        TNameList names(*this);
        ForEachLine([&](const TLine& line) {
            if (line.Type == TLineType::Section)
                names.Add(NameOf(line));
        });
        return ToCallerList<C>(names.Names);
    }

    template <class C>
    std::vector<Str<C>> KeyNames(View<C> section, const TSectionIndex* index = nullptr) const
    {
        TNameList names(*this);
        if (auto fileSection = ToFile(section))
            ForEachLineOf(
                *fileSection,
                [&](const TLine& line) {
                    if (line.Type == TLineType::Key)
                        names.Add(NameOf(line));
                },
                index);
        return ToCallerList<C>(names.Names);
    }

    template <class C>
    std::vector<Str<C>> SectionLines(View<C> section, const TSectionIndex* index = nullptr) const
    {
        // Key lines come back as name=value with the blanks around "=" dropped and any quotes
        // kept, and text lines come back trimmed. Blank and comment lines are left out, and
        // duplicates stay, in file order across every section of the name.
        std::vector<Str<C>> lines;
        auto fileSection = ToFile(section);
        if (!fileSection)
            return lines;
        ForEachLineOf(
            *fileSection,
            [&](const TLine& line) {
                if (line.Type == TLineType::Key) {
                    Str<Ch> text(NameOf(line));
                    text += Ch('=');
                    text += ValueOf(line);
                    lines.push_back(ToCaller<C>(text));
                } else if (line.Type == TLineType::Text) {
                    lines.push_back(ToCaller<C>(NameOf(line)));
                }
            },
            index);
        return lines;
    }

    // True when a section of the name holds the key.
    template <class C> bool HasKey(View<C> section, View<C> key) const
    {
        auto fileSection = ToFile(section);
        auto fileKey = ToFile(TrimBlanks(key));
        bool found = false;
        if (fileSection && fileKey)
            ForEachLineOf(*fileSection, [&](const TLine& line) {
                // The callback returns nothing, so the walk does not stop at a match; found only
                // latches to true. No index is used here.
                found = found || (line.Type == TLineType::Key && SameName(NameOf(line), *fileKey));
            });
        return found;
    }

    // The folded name a section of the caller's name has in this file;
    // nothing when the file cannot hold the name.
    template <class C> std::optional<std::u16string> FoldedSection(View<C> section) const
    {
        // Only FilePage is used, so this works on a TIniText over empty text.
        auto fileSection = ToFile(section);
        if (!fileSection)
            return std::nullopt;
        return FoldedName(*fileSection);
    }

    // Where each section starts (its header line), in file order, with its
    // folded name.
    std::vector<std::pair<size_t, std::u16string>> SectionStartsInOrder() const
    {
        std::vector<std::pair<size_t, std::u16string>> starts;
        ForEachLine([&](const TLine& line) {
            if (line.Type == TLineType::Section)
                starts.emplace_back(line.Begin, FoldedName(NameOf(line)));
        });
        return starts;
    }

    // How new lines end in this text (see LineEnd); nothing when it has no
    // line end yet.
    std::optional<Str<Ch>> ExistingLineEnd() const
    {
        // Nothing when the text holds no CR or LF, which lets a caller look through parts for the
        // first one that sets the line-end style.
        if (Text.find_first_of(CrLf) == View<Ch>::npos)
            return std::nullopt;
        return LineEnd();
    }

    // The whole new text, or nothing when the edit changes nothing. New lines
    // end as `lineEnd` says when it is given (a part of a larger file), else
    // as this text's own lines do.
    template <class C>
    std::optional<Str<Ch>> Edited(View<C> section, std::optional<View<C>> key, std::optional<View<C>> value,
                                  std::optional<Str<Ch>> lineEnd = std::nullopt)
    {
        // Set on every call, so a lineEnd passed to an earlier call does not carry over; LineEnd,
        // used by the steps below, returns it first.
        NewLineEnd = std::move(lineEnd);
        auto fileSection = ToFile(section);
        if (!fileSection)
            return std::nullopt;
        std::vector<TSplice> splices;
        if (!key) {
            // Each section of the name, from its header to the next section.
            for (auto [begin, end] : Sections(*fileSection))
                splices.push_back({begin, end, {}});
            // No section of the name means nothing changed, which is reported as nothing.
            if (splices.empty())
                return std::nullopt;
            return Apply(splices);
        }
        auto fileKey = ToFile(*key);
        if (!fileKey)
            return std::nullopt;
        View<Ch> trimmedKey = TrimBlanks(View<Ch>(*fileKey));
        // A missing value removes every line of the key, line end included, in all sections of the
        // name.
        if (!value) {
            ForEachLineOf(*fileSection, [&](const TLine& line) {
                if (line.Type == TLineType::Key && SameName(NameOf(line), trimmedKey))
                    splices.push_back({line.Begin, line.Next, {}});
            });
            if (splices.empty())
                return std::nullopt;
            return Apply(splices);
        }
        auto fileValue = ToFile(*value);
        if (!fileValue)
            return std::nullopt;
        std::optional<TLine> found;
        std::optional<TLine> lastOfFirst; // the last line of the first section that is not blank
        bool inside = false, inFirst = false, firstSeen = false;
        // One walk finds the first matching key in any section of the name and the last non-blank
        // line of the first such section. Returning true at a header once the key is found ends
        // the walk early.
        ForEachLine([&](const TLine& line) {
            if (line.Type == TLineType::Section) {
                inside = SameName(NameOf(line), *fileSection);
                // inFirst holds only inside the first section of the name; a later duplicate
                // section sets inside but never inFirst.
                inFirst = inside && !firstSeen;
                firstSeen = firstSeen || inside;
                if (inFirst)
                    lastOfFirst = line;
                return found.has_value();
            }
            if (inFirst && line.Type != TLineType::Blank)
                lastOfFirst = line;
            if (inside && !found && line.Type == TLineType::Key && SameName(NameOf(line), trimmedKey))
                found = line;
            return false;
        });
        if (found) {
            // Keep the key as the file spells it; only the value changes, and a
            // line that already holds the value keeps its own spacing.
            if (ValueOf(*found) == View<Ch>(*fileValue))
                return std::nullopt;
            // Taking the text from the line start to the end of the key keeps indentation and
            // spelling, but drops the spacing around "=": "  Key = 1" set to 2 becomes "  Key=2".
            // The splice stops at End, so the old line end stays.
            Str<Ch> text(Text.substr(found->Begin, found->NameEnd - found->Begin));
            text += Ch('=');
            text += *fileValue;
            splices.push_back({found->Begin, found->End, std::move(text)});
            return Apply(splices);
        }
        Str<Ch> keyLine = *fileKey;
        keyLine += Ch('=');
        keyLine += *fileValue;
        if (lastOfFirst) {
            // After the last line of the section that is not blank; a last line
            // without a line end gets one before the new line.
            const TLine& after = *lastOfFirst;
            // The new line reuses the line end of the line it follows: in "[S]\r\na=1\r\n\r\n[T]",
            // adding b=2 inserts "\r\nb=2" right after "a=1", which gives "a=1\r\nb=2\r\n\r\n[T]"
            // and keeps the blank line before [T].
            Str<Ch> inserted =
                after.Next > after.End ? Str<Ch>(Text.substr(after.End, after.Next - after.End)) : LineEnd();
            inserted += keyLine;
            splices.push_back({after.End, after.End, std::move(inserted)});
            return Apply(splices);
        }
        // No section of the name exists, so a new one is added at the end of the text, after a
        // line end when the last line lacks one. An empty text starts straight with the header.
        Str<Ch> text(Text);
        if (!Text.empty() && Text.back() != Ch('\r') && Text.back() != Ch('\n'))
            text += LineEnd();
        text += Ch('[');
        text += *fileSection;
        text += Ch(']');
        text += LineEnd();
        text += keyLine;
        text += LineEnd();
        return text;
    }

private:
    // Text [Begin, End) of the file replaced by Replacement.
    struct TSplice {
        size_t Begin, End;
        Str<Ch> Replacement;
    };

    // Names in file order, each once by the rules of SameName.
    struct TNameList {
        explicit TNameList(const TIniText& text) : Text(text) {}
        void Add(View<Ch> name)
        {
            if (Seen.insert(Text.FoldedName(name)).second)
                Names.push_back(name);
        }
        const TIniText& Text;
        std::vector<View<Ch>> Names;
        std::unordered_set<std::u16string> Seen;
    };

    // Calls f for every line in file order; f may return true to stop.
    template <class F> void ForEachLine(F f) const
    {
        // Whether f can stop the walk is decided at compile time from its return type; a callback
        // that returns void sees every line.
        for (size_t pos = 0; pos < Text.size();) {
            TLine line = ReadLine(Text, pos);
            pos = line.Next;
            if constexpr (std::is_same_v<decltype(f(line)), bool>) {
                if (f(line))
                    return;
            } else {
                f(line);
            }
        }
    }

    // Calls f for every line inside the sections of the name; with an index
    // only those sections are read.
    template <class F> void ForEachLineOf(View<Ch> section, F f, const TSectionIndex* index = nullptr) const
    {
        if (index) {
            const auto starts = index->find(FoldedName(section));
            // A name that is absent from the index has no sections, so f is never called.
            if (starts == index->end())
                return;
            for (size_t start : starts->second)
                for (size_t pos = ReadLine(Text, start).Next; pos < Text.size();) {
                    const TLine line = ReadLine(Text, pos);
                    if (line.Type == TLineType::Section)
                        break;
                    pos = line.Next;
                    f(line);
                }
            return;
        }
        bool inside = false;
        // inside follows the most recent header, so lines of later duplicate sections are passed
        // too, and lines before the first header never are.
        ForEachLine([&](const TLine& line) {
            if (line.Type == TLineType::Section)
                inside = SameName(NameOf(line), section);
            else if (inside)
                f(line);
        });
    }

    View<Ch> NameOf(const TLine& line) const
    {
        return Text.substr(line.NameBegin, line.NameEnd - line.NameBegin);
    }
    View<Ch> ValueOf(const TLine& line) const
    {
        return Text.substr(line.ValueBegin, line.ValueEnd - line.ValueBegin);
    }

    // A string the file's encoding cannot hold gives nothing, and every caller then reports no
    // match or no change.
    template <class C> std::optional<Str<Ch>> ToFile(View<C> s) const
    {
        bool lossy = false;
        Str<Ch> text = Recode<Ch>(s, CP_ACP, FilePage, &lossy);
        if (lossy)
            return std::nullopt;
        return text;
    }

    // No loss flag is passed here, so characters the ANSI code page cannot hold are converted
    // without any report.
    template <class C> Str<C> ToCaller(View<Ch> s) const { return Recode<C>(s, FilePage, CP_ACP); }

    template <class C> std::vector<Str<C>> ToCallerList(const std::vector<View<Ch>>& names) const
    {
        std::vector<Str<C>> list;
        for (auto name : names)
            list.push_back(ToCaller<C>(name));
        return list;
    }

    // Names compare by simple case folding; ASCII names need no decoding.
    std::u16string FoldedName(View<Ch> name) const
    {
        // 8-bit text is decoded with the file's page, while UTF-16 text is only copied. Then
        // "KeyA" folds to "keya", and any name with non-ASCII units goes through
        // QString::toCaseFolded.
        std::u16string wide = Recode<char16_t>(name, FilePage, FilePage);
        if (AllAscii(View<char16_t>(wide))) {
            for (auto& c : wide)
                c = AsciiLower(c);
            return wide;
        }
        QString folded = ToQString(wide).toCaseFolded();
        return std::u16string(reinterpret_cast<const char16_t*>(folded.utf16()), folded.size());
    }

    bool SameName(View<Ch> a, View<Ch> b) const
    {
        // When both names are ASCII the comparison needs no strings built; "Main" and "MAIN"
        // match, and names of different lengths never do.
        if (AllAscii(a) && AllAscii(b)) {
            if (a.size() != b.size())
                return false;
            for (size_t i = 0; i < a.size(); ++i)
                if (AsciiLower(a[i]) != AsciiLower(b[i]))
                    return false;
            return true;
        }
        return FoldedName(a) == FoldedName(b);
    }

    // Each section of the name: where its header starts and where the next
    // section starts (or the text ends).
    std::vector<std::pair<size_t, size_t>> Sections(View<Ch> name) const
    {
        std::vector<std::pair<size_t, size_t>> found;
        bool inside = false;
        ForEachLine([&](const TLine& line) {
            if (line.Type != TLineType::Section)
                return;
            // A header that follows a section of the name closes that section there; the last one
            // runs to the end of the text.
            if (inside)
                found.back().second = line.Begin;
            inside = SameName(NameOf(line), name);
            if (inside)
                found.emplace_back(line.Begin, Text.size());
        });
        return found;
    }

    // New lines end the way the file's first line does (CR LF in a new file).
    Str<Ch> LineEnd() const
    {
        if (NewLineEnd)
            return *NewLineEnd;
        const size_t end = Text.find_first_of(CrLf);
        if (end == View<Ch>::npos)
            return Str<Ch>(CrLf);
        // Only the first line end counts: a text starting "a\nb\r\n" gives every new line an LF.
        if (Text[end] == Ch('\r') && end + 1 < Text.size() && Text[end + 1] == Ch('\n'))
            return Str<Ch>(CrLf);
        return Str<Ch>(1, Text[end]);
    }

    // The text with the splices, which are in file order and do not overlap.
    Str<Ch> Apply(const std::vector<TSplice>& splices) const
    {
        Str<Ch> out;
        // Only the replacements are summed, so this is an upper bound; the removed ranges are not
        // subtracted.
        size_t grown = 0;
        for (const auto& splice : splices)
            grown += splice.Replacement.size();
        out.reserve(Text.size() + grown);
        size_t copied = 0;
        // Each splice copies the text since the previous splice, adds its replacement and then
        // skips [Begin, End).
        for (const auto& splice : splices) {
            out += Text.substr(copied, splice.Begin - copied);
            out += splice.Replacement;
            copied = splice.End;
        }
        out += Text.substr(copied);
        return out;
    }

    // Built from Ch units, so the same find_first_of works for char and char16_t text.
    static constexpr Ch CrLfUnits[] = {Ch('\r'), Ch('\n')};
    static constexpr View<Ch> CrLf{CrLfUnits, 2};

    View<Ch> Text;
    UINT FilePage;
    // Set by Edited and read by LineEnd.
    std::optional<Str<Ch>> NewLineEnd;
};

bool IsWide(TIniEncoding encoding)
{
    return encoding == TIniEncoding::Utf16LE || encoding == TIniEncoding::Utf16BE;
}

// True when a write puts text the ANSI code page cannot hold into an 8-bit
// file, which then becomes UTF-16.
template <class C>
bool TurnsWide(TIniEncoding encoding, std::basic_string_view<C> section,
               std::optional<std::basic_string_view<C>> key, std::optional<std::basic_string_view<C>> value)
{
    // Only UTF-16 callers that write a value into an ANSI file take this path. 8-bit callers
    // already use the ANSI code page, and deletions add no text, so neither ever switches the
    // file.
    if constexpr (std::is_same_v<C, char16_t>) {
        if (encoding != TIniEncoding::Ansi || !key || !value)
            return false;
        bool lossy = false;
        // The converted strings are thrown away; only whether any of the three lost characters is
        // kept.
        for (auto text : {section, *key, *value}) {
            bool cut = false;
            WideToMultiByte(text, CP_ACP, &cut);
            lossy = lossy || cut;
        }
        return lossy;
    } else {
        return false;
    }
}

} // namespace

// The byte-order mark picks the encoding and is left out of the stored text, and Bytes writes it
// back. Without a mark, Encoding_ keeps its initial value.
TIniDocument::TIniDocument(std::string bytes)
{
    auto startsWith = [&](std::string_view bom) { return bytes.substr(0, bom.size()) == bom; };
    // The three marks differ in their first bytes, so at most one of them can match.
    if (startsWith("\xFF\xFE"))
        Encoding_ = TIniEncoding::Utf16LE;
    else if (startsWith("\xFE\xFF"))
        Encoding_ = TIniEncoding::Utf16BE;
    else if (startsWith("\xEF\xBB\xBF"))
        Encoding_ = TIniEncoding::Utf8;
    if (Encoding_ == TIniEncoding::Ansi) {
        Narrow = std::move(bytes);
    } else if (Encoding_ == TIniEncoding::Utf8) {
        Narrow = std::move(bytes);
        Narrow.erase(0, 3);
    } else {
        // body skips the two mark bytes, and each byte pair becomes one unit, low byte first for
        // UTF-16LE: bytes 41 00 give 0x0041. A final unpaired byte is kept in OddByte.
        std::string_view body = std::string_view(bytes).substr(2);
        bool little = Encoding_ == TIniEncoding::Utf16LE;
        Wide.resize(body.size() / 2);
        for (size_t i = 0; i < Wide.size(); ++i) {
            auto a = static_cast<unsigned char>(body[2 * i]), b = static_cast<unsigned char>(body[2 * i + 1]);
            Wide[i] = static_cast<char16_t>(little ? (a | b << 8) : (b | a << 8));
        }
        OddByte = body.substr(Wide.size() * 2);
    }
}

// An empty document of the given encoding; Document fills one like this with the joined parts.
TIniDocument::TIniDocument(TIniEncoding encoding) : Encoding_(encoding) {}

void TIniDocument::IndexSections()
{
    // The offsets point into Wide or Narrow. Read, KeyNames and SectionLines use them until Write
    // or MakeUtf8 clears them, while SectionNames always walks the whole text.
    SectionStarts = IsWide(Encoding_) ? TIniText<char16_t>(Wide, Encoding_).IndexSections()
                                      : TIniText<char>(Narrow, Encoding_).IndexSections();
    Indexed = true;
}

std::string TIniDocument::Bytes() const
{
    switch (Encoding_) {
    case TIniEncoding::Ansi:
        return Narrow;
    case TIniEncoding::Utf8:
        return "\xEF\xBB\xBF" + Narrow;
    case TIniEncoding::Utf16LE:
    case TIniEncoding::Utf16BE:
        break;
    }
    bool little = Encoding_ == TIniEncoding::Utf16LE;
    std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
    bytes.reserve(2 + 2 * Wide.size() + OddByte.size());
    for (char16_t unit : Wide) {
        // Each unit is split into two bytes, ordered by the byte order of the encoding, and
        // OddByte follows the last unit.
        char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
        bytes.push_back(little ? low : high);
        bytes.push_back(little ? high : low);
    }
    return bytes + OddByte;
}

template <class C>
std::optional<std::basic_string<C>> TIniDocument::Read(std::basic_string_view<C> section,
                                                       std::basic_string_view<C> key) const
{
    const TSectionIndex* index = Indexed ? &SectionStarts : nullptr;
    if (IsWide(Encoding_))
        return TIniText<char16_t>(Wide, Encoding_).Read<C>(section, key, index);
    return TIniText<char>(Narrow, Encoding_).Read<C>(section, key, index);
}

template <class C> std::vector<std::basic_string<C>> TIniDocument::SectionNames() const
{
    if (IsWide(Encoding_))
        return TIniText<char16_t>(Wide, Encoding_).SectionNames<C>();
    return TIniText<char>(Narrow, Encoding_).SectionNames<C>();
}

template <class C>
std::vector<std::basic_string<C>> TIniDocument::KeyNames(std::basic_string_view<C> section) const
{
    if (IsWide(Encoding_))
        return TIniText<char16_t>(Wide, Encoding_).KeyNames<C>(section, Indexed ? &SectionStarts : nullptr);
    return TIniText<char>(Narrow, Encoding_).KeyNames<C>(section, Indexed ? &SectionStarts : nullptr);
}

template <class C>
std::vector<std::basic_string<C>> TIniDocument::SectionLines(std::basic_string_view<C> section) const
{
    if (IsWide(Encoding_))
        return TIniText<char16_t>(Wide, Encoding_)
            .SectionLines<C>(section, Indexed ? &SectionStarts : nullptr);
    return TIniText<char>(Narrow, Encoding_).SectionLines<C>(section, Indexed ? &SectionStarts : nullptr);
}

void TIniDocument::MakeUtf8(unsigned codePage)
{
    // Only an ANSI document changes: its text is decoded with codePage and stored as UTF-8, so
    // Bytes then writes the UTF-8 mark. The index is dropped because the byte offsets change.
    if (Encoding_ != TIniEncoding::Ansi)
        return;
    Narrow = WideToMultiByte(MultiByteToWide(Narrow, codePage), CP_UTF8);
    Encoding_ = TIniEncoding::Utf8;
    Indexed = false;
    SectionStarts.clear();
}

template <class C>
bool TIniDocument::Write(std::basic_string_view<C> section, std::optional<std::basic_string_view<C>> key,
                         std::optional<std::basic_string_view<C>> value)
{
    // Text the ANSI code page cannot hold turns an 8-bit file into UTF-16.
    if (TurnsWide<C>(Encoding_, section, key, value)) {
        // The 8-bit text is decoded with the ANSI code page and kept as UTF-16LE, so Bytes writes
        // it with the FF FE mark from now on.
        Wide = MultiByteToWide(Narrow, CP_ACP);
        Narrow.clear();
        Encoding_ = TIniEncoding::Utf16LE;
    }
    // The offsets of the index would no longer hold.
    Indexed = false;
    SectionStarts.clear();
    // True only when the text changed. A name or value the file cannot hold, or an edit with no
    // effect, returns false and leaves the text as it was.
    if (IsWide(Encoding_)) {
        auto edited = TIniText<char16_t>(Wide, Encoding_).Edited<C>(section, key, value);
        if (!edited)
            return false;
        Wide = std::move(*edited);
        return true;
    }
    auto edited = TIniText<char>(Narrow, Encoding_).Edited<C>(section, key, value);
    if (!edited)
        return false;
    Narrow = std::move(*edited);
    return true;
}

// ---------------------------------------------------------------------------
// A run of writes

TIniBatchDocument::TIniBatchDocument(const TIniDocument& document)
    : Encoding_(document.Encoding_), OddByte(document.OddByte)
{
    // The batch copies the document's text into its own parts, so later writes to the batch leave
    // the source document untouched.
    if (IsWide(Encoding_))
        Split<char16_t>(document.Wide, Encoding_, Wide);
    else
        Split<char>(document.Narrow, Encoding_, Narrow);
}

void TIniBatchDocument::MakeUtf8()
{
    if (Encoding_ != TIniEncoding::Ansi)
        return;
    // The round trip goes through a whole document, with the default code page argument of
    // TIniDocument::MakeUtf8, and the result is split again.
    TIniDocument whole = Document();
    whole.MakeUtf8();
    *this = TIniBatchDocument(whole);
}

// Texts[0] holds whatever comes before the first header, possibly nothing, so it always exists;
// each later part runs from one header to the next header or to the end. Sections maps folded
// names to part indexes in file order. For "x=1\n[A]\na=1\n[B]\n" the parts are "x=1\n",
// "[A]\na=1\n" and "[B]\n", and joining them gives the text back unchanged.
template <class Ch> void TIniBatchDocument::Split(View<Ch> text, TIniEncoding encoding, TParts<Ch>& parts)
{
    parts.Texts.clear();
    parts.Sections.clear();
    const auto starts = TIniText<Ch>(text, encoding).SectionStartsInOrder();
    parts.Texts.emplace_back(text.substr(0, starts.empty() ? text.size() : starts.front().first));
    for (size_t i = 0; i < starts.size(); ++i) {
        const size_t end = i + 1 < starts.size() ? starts[i + 1].first : text.size();
        parts.Sections[starts[i].second].push_back(parts.Texts.size());
        parts.Texts.emplace_back(text.substr(starts[i].first, end - starts[i].first));
    }
}

template <class Ch, class C>
bool TIniBatchDocument::WriteParts(TParts<Ch>& parts, View<C> section, std::optional<View<C>> key,
                                   std::optional<View<C>> value)
{
    using Text = TIniText<Ch>;
    // Folding needs only the file's code page, so the text is empty. A section name the file
    // cannot hold cannot be written.
    const auto folded = Text(View<Ch>(), Encoding_).template FoldedSection<C>(section);
    if (!folded)
        return false;
    const auto named = parts.Sections.find(*folded);
    // A copy, because the map entry is erased below when the sections are deleted.
    const std::vector<size_t> mine = named != parts.Sections.end() ? named->second : std::vector<size_t>();
    if (!key) {
        // The sections of the name go, each from its header to the next one.
        if (mine.empty())
            return false;
        // Cleared parts stay in Texts as empty strings so that the indexes held in Sections stay
        // valid; Document joins them as nothing.
        for (size_t part : mine)
            parts.Texts[part].clear();
        parts.Sections.erase(named);
        return true;
    }
    if (!value) {
        bool changed = false;
        for (size_t part : mine)
            if (auto edited = Text(parts.Texts[part], Encoding_).template Edited<C>(section, key, value)) {
                parts.Texts[part] = std::move(*edited);
                changed = true;
            }
        return changed;
    }
    // New lines end as the whole file's first line does.
    std::optional<Str<Ch>> lineEnd;
    // Parts are in file order, so the first part with a CR or LF decides, just as LineEnd does for
    // a whole text.
    for (size_t part = 0; part < parts.Texts.size() && !lineEnd; ++part)
        lineEnd = Text(parts.Texts[part], Encoding_).ExistingLineEnd();
    if (!lineEnd)
        lineEnd = Str<Ch>{Ch('\r'), Ch('\n')};
    // The first section that holds the key, else the first of the name.
    size_t target = mine.empty() ? parts.Texts.size() : mine.front();
    for (size_t part : mine)
        if (Text(parts.Texts[part], Encoding_).template HasKey<C>(section, *key)) {
            target = part;
            break;
        }
    if (target < parts.Texts.size()) {
        // lineEnd is passed so that a part with no line end of its own uses the file's style.
        auto edited = Text(parts.Texts[target], Encoding_).template Edited<C>(section, key, value, lineEnd);
        if (!edited)
            return false;
        parts.Texts[target] = std::move(*edited);
        return true;
    }
    // A new section at the end; a last line without its line end gets one.
    auto added = Text(View<Ch>(), Encoding_).template Edited<C>(section, key, value, lineEnd);
    if (!added)
        return false;
    // Walks back past parts that section deletes emptied, to the last part that holds text, so the
    // new header starts on its own line.
    for (size_t part = parts.Texts.size(); part-- > 0;) {
        Str<Ch>& last = parts.Texts[part];
        if (last.empty())
            continue;
        if (last.back() != Ch('\r') && last.back() != Ch('\n'))
            last += *lineEnd;
        break;
    }
    // Registered under the folded name so that later writes in this batch find the new section.
    parts.Sections[*folded].push_back(parts.Texts.size());
    parts.Texts.push_back(std::move(*added));
    return true;
}

template <class C>
bool TIniBatchDocument::Write(std::basic_string_view<C> section, std::optional<std::basic_string_view<C>> key,
                              std::optional<std::basic_string_view<C>> value)
{
    // A write that turns an 8-bit file into UTF-16 goes through the whole
    // document, as a single write would.
    if (TurnsWide<C>(Encoding_, section, key, value)) {
        TIniDocument whole = Document();
        const bool changed = whole.Write<C>(section, key, value);
        *this = TIniBatchDocument(whole);
        return changed;
    }
    // Otherwise only the parts of the named section are edited, and the result is true when any
    // part changed.
    if (IsWide(Encoding_))
        return WriteParts<char16_t, C>(Wide, section, key, value);
    return WriteParts<char, C>(Narrow, section, key, value);
}

TIniDocument TIniBatchDocument::Document() const
{
    // Parts are joined in order, and the OddByte tail of a UTF-16 source is carried over to be
    // written back by Bytes.
    TIniDocument document(Encoding_);
    document.OddByte = OddByte;
    if (IsWide(Encoding_))
        for (const auto& text : Wide.Texts)
            document.Wide += text;
    else
        for (const auto& text : Narrow.Texts)
            document.Narrow += text;
    return document;
}

// Callers pass either 8-bit strings in the ANSI code page or UTF-16, so these two forms are the
// only ones compiled.
template bool TIniBatchDocument::Write(std::string_view, std::optional<std::string_view>,
                                       std::optional<std::string_view>);
template bool TIniBatchDocument::Write(std::u16string_view, std::optional<std::u16string_view>,
                                       std::optional<std::u16string_view>);

template std::optional<std::string> TIniDocument::Read(std::string_view, std::string_view) const;
template std::optional<std::u16string> TIniDocument::Read(std::u16string_view, std::u16string_view) const;
template std::vector<std::string> TIniDocument::SectionNames() const;
template std::vector<std::u16string> TIniDocument::SectionNames() const;
template std::vector<std::string> TIniDocument::KeyNames(std::string_view) const;
template std::vector<std::u16string> TIniDocument::KeyNames(std::u16string_view) const;
template std::vector<std::string> TIniDocument::SectionLines(std::string_view) const;
template std::vector<std::u16string> TIniDocument::SectionLines(std::u16string_view) const;
template bool TIniDocument::Write(std::string_view, std::optional<std::string_view>,
                                  std::optional<std::string_view>);
template bool TIniDocument::Write(std::u16string_view, std::optional<std::u16string_view>,
                                  std::optional<std::u16string_view>);
