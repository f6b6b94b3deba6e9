#include "platform/os/IniDocument.h"

#include "platform/os/CodePages.h"

#include <QString>

#include <type_traits>
#include <utility>

namespace {

template <class Ch> using Str = std::basic_string<Ch>;
template <class Ch> using View = std::basic_string_view<Ch>;

enum class TLineType { Blank, Comment, Section, Key, Text };

using TSectionIndex = TIniDocument::TSectionIndex;

// One line of the file, as positions in its text.
struct TLine {
    size_t Begin = 0, End = 0, Next = 0; // the content is [Begin, End), the line end [End, Next)
    TLineType Type = TLineType::Blank;
    size_t NameBegin = 0, NameEnd = 0;   // section name, key, or the whole trimmed text
    size_t ValueBegin = 0, ValueEnd = 0; // the trimmed value of a key
};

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
        size_t close = text.substr(b + 1, e - b - 1).rfind(Ch(']'));
        if (close != View<Ch>::npos)
            line.NameEnd = b + 1 + close;
    } else {
        size_t equals = text.substr(b, e - b).find(Ch('='));
        if (equals == View<Ch>::npos) {
            line.Type = TLineType::Text;
            return;
        }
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

// The line that starts at pos.
template <class Ch> TLine ReadLine(View<Ch> text, size_t pos)
{
    TLine line;
    line.Begin = pos;
    size_t end = pos;
    while (end < text.size() && text[end] != Ch('\r') && text[end] != Ch('\n'))
        ++end;
    line.End = end;
    if (end < text.size())
        end += (text[end] == Ch('\r') && end + 1 < text.size() && text[end + 1] == Ch('\n')) ? 2 : 1;
    line.Next = end;
    Classify(text, line);
    return line;
}

template <class Ch> std::vector<TLine> ParseLines(View<Ch> text)
{
    std::vector<TLine> lines;
    for (size_t pos = 0; pos < text.size(); pos = lines.back().Next)
        lines.push_back(ReadLine(text, pos));
    return lines;
}

// 8-bit strings carry a code page: the ANSI one for callers, the file's own
// (ANSI or UTF-8) for file text. UTF-16 needs none. Sets *lossy when the
// target cannot hold every character.
template <class To, class From> Str<To> Recode(View<From> s, UINT from, UINT to, bool* lossy = nullptr)
{
    if constexpr (std::is_same_v<From, char16_t> && std::is_same_v<To, char16_t>) {
        return Str<To>(s);
    } else if constexpr (std::is_same_v<From, char16_t>) {
        return WideToMultiByte(s, to, lossy);
    } else if constexpr (std::is_same_v<To, char16_t>) {
        return MultiByteToWide(s, from);
    } else {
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
    for (Ch c : s)
        if (!IsAscii(static_cast<std::make_unsigned_t<Ch>>(c)))
            return false;
    return true;
}

template <class Ch> Ch AsciiLower(Ch c)
{
    return (c >= Ch('A') && c <= Ch('Z')) ? static_cast<Ch>(c + ('a' - 'A')) : c;
}

QString ToQString(const std::u16string& s)
{
    return QString(reinterpret_cast<const QChar*>(s.data()), static_cast<qsizetype>(s.size()));
}

// The text of one file, split into lines, with the rules of the profile calls.
template <class Ch> class TIniText {
public:
    TIniText(View<Ch> text, TIniEncoding encoding)
        : Text(text), FilePage(encoding == TIniEncoding::Utf8 ? CP_UTF8 : CP_ACP)
    {
    }

    template <class C>
    std::optional<Str<C>> Read(View<C> section, View<C> key, const TSectionIndex* index = nullptr) const
    {
        auto fileSection = ToFile(section);
        auto fileKey = ToFile(TrimBlanks(key));
        if (!fileSection || !fileKey)
            return std::nullopt;
        // Reads line by line and stops at the key: most lookups need only
        // part of the file and no list of its lines.
        std::optional<TLine> found;
        auto scanSection = [&](size_t pos) {
            while (pos < Text.size() && !found) {
                TLine line = ReadLine(Text, pos);
                pos = line.Next;
                if (line.Type == TLineType::Section)
                    return pos - (line.Next - line.Begin);
                if (line.Type == TLineType::Key && SameName(NameOf(line), *fileKey))
                    found = line;
            }
            return pos;
        };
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
        if (value.size() >= 2 && (value.front() == Ch('"') || value.front() == Ch('\'')) &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return ToCaller<C>(value);
    }

    TSectionIndex IndexSections() const
    {
        TSectionIndex index;
        for (const auto& line : Lines())
            if (line.Type == TLineType::Section)
                index[FoldedName(NameOf(line))].push_back(line.Begin);
        return index;
    }

    template <class C> std::vector<Str<C>> SectionNames() const
    {
        std::vector<View<Ch>> names;
        for (const auto& line : Lines())
            if (line.Type == TLineType::Section)
                AddOnce(names, NameOf(line));
        return ToCallerList<C>(names);
    }

    template <class C> std::vector<Str<C>> KeyNames(View<C> section) const
    {
        std::vector<View<Ch>> names;
        if (auto fileSection = ToFile(section))
            for (auto [header, end] : Sections(*fileSection))
                for (size_t i = header + 1; i < end; ++i)
                    if (Lines()[i].Type == TLineType::Key)
                        AddOnce(names, NameOf(Lines()[i]));
        return ToCallerList<C>(names);
    }

    template <class C> std::vector<Str<C>> SectionLines(View<C> section) const
    {
        std::vector<Str<C>> lines;
        auto fileSection = ToFile(section);
        if (!fileSection)
            return lines;
        for (auto [header, end] : Sections(*fileSection)) {
            for (size_t i = header + 1; i < end; ++i) {
                const TLine& line = Lines()[i];
                if (line.Type == TLineType::Key) {
                    Str<Ch> text(NameOf(line));
                    text += Ch('=');
                    text += ValueOf(line);
                    lines.push_back(ToCaller<C>(text));
                } else if (line.Type == TLineType::Text) {
                    lines.push_back(ToCaller<C>(NameOf(line)));
                }
            }
        }
        return lines;
    }

    // The whole new text, or nothing when the edit changes nothing.
    template <class C>
    std::optional<Str<Ch>> Edited(View<C> section, std::optional<View<C>> key,
                                  std::optional<View<C>> value) const
    {
        auto fileSection = ToFile(section);
        if (!fileSection)
            return std::nullopt;
        auto sections = Sections(*fileSection);
        TEdit edit;
        if (!key) {
            for (auto [header, end] : sections)
                for (size_t i = header; i < end; ++i)
                    edit.Deleted.push_back(i);
            if (edit.Deleted.empty())
                return std::nullopt;
            return Apply(edit);
        }
        auto fileKey = ToFile(*key);
        if (!fileKey)
            return std::nullopt;
        View<Ch> trimmedKey = TrimBlanks(View<Ch>(*fileKey));
        if (!value) {
            for (auto [header, end] : sections)
                for (size_t i = header + 1; i < end; ++i)
                    if (Lines()[i].Type == TLineType::Key && SameName(NameOf(Lines()[i]), trimmedKey))
                        edit.Deleted.push_back(i);
            if (edit.Deleted.empty())
                return std::nullopt;
            return Apply(edit);
        }
        auto fileValue = ToFile(*value);
        if (!fileValue)
            return std::nullopt;
        size_t index = FindKey(*fileSection, trimmedKey);
        if (index != NotFound) {
            // Keep the key as the file spells it; only the value changes, and a
            // line that already holds the value keeps its own spacing.
            const TLine& line = Lines()[index];
            if (ValueOf(line) == View<Ch>(*fileValue))
                return std::nullopt;
            Str<Ch> text(Text.substr(line.Begin, line.NameEnd - line.Begin));
            text += Ch('=');
            text += *fileValue;
            edit.Replaced = index;
            edit.NewLine = std::move(text);
            return Apply(edit);
        }
        Str<Ch> keyLine = *fileKey;
        keyLine += Ch('=');
        keyLine += *fileValue;
        if (!sections.empty()) {
            // After the last line of the section that is not blank.
            auto [header, end] = sections.front();
            size_t after = header;
            for (size_t i = header + 1; i < end; ++i)
                if (Lines()[i].Type != TLineType::Blank)
                    after = i;
            edit.InsertedAfter = after;
            edit.NewLine = std::move(keyLine);
            return Apply(edit);
        }
        Str<Ch> text(Text);
        if (!Lines().empty() && Lines().back().Next == Lines().back().End)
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
    static constexpr size_t NotFound = static_cast<size_t>(-1);

    struct TEdit {
        std::vector<size_t> Deleted;
        size_t Replaced = NotFound;
        size_t InsertedAfter = NotFound;
        Str<Ch> NewLine;
    };

    View<Ch> NameOf(const TLine& line) const
    {
        return Text.substr(line.NameBegin, line.NameEnd - line.NameBegin);
    }
    View<Ch> ValueOf(const TLine& line) const
    {
        return Text.substr(line.ValueBegin, line.ValueEnd - line.ValueBegin);
    }

    template <class C> std::optional<Str<Ch>> ToFile(View<C> s) const
    {
        bool lossy = false;
        Str<Ch> text = Recode<Ch>(s, CP_ACP, FilePage, &lossy);
        if (lossy)
            return std::nullopt;
        return text;
    }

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

    void AddOnce(std::vector<View<Ch>>& names, View<Ch> name) const
    {
        for (auto known : names)
            if (SameName(known, name))
                return;
        names.push_back(name);
    }

    // Each section of the name: its header line and the end of its lines.
    std::vector<std::pair<size_t, size_t>> Sections(View<Ch> name) const
    {
        std::vector<std::pair<size_t, size_t>> found;
        for (size_t i = 0; i < Lines().size(); ++i) {
            if (Lines()[i].Type != TLineType::Section || !SameName(NameOf(Lines()[i]), name))
                continue;
            size_t end = i + 1;
            while (end < Lines().size() && Lines()[end].Type != TLineType::Section)
                ++end;
            found.emplace_back(i, end);
        }
        return found;
    }

    size_t FindKey(View<Ch> section, View<Ch> key) const
    {
        for (auto [header, end] : Sections(section))
            for (size_t i = header + 1; i < end; ++i)
                if (Lines()[i].Type == TLineType::Key && SameName(NameOf(Lines()[i]), key))
                    return i;
        return NotFound;
    }

    // New lines end the way the file's first line does (CR LF in a new file).
    Str<Ch> LineEnd() const
    {
        for (const auto& line : Lines())
            if (line.Next > line.End)
                return Str<Ch>(Text.substr(line.End, line.Next - line.End));
        return Str<Ch>{Ch('\r'), Ch('\n')};
    }

    Str<Ch> Apply(const TEdit& edit) const
    {
        Str<Ch> out;
        out.reserve(Text.size() + edit.NewLine.size() + 2);
        size_t deleted = 0;
        for (size_t i = 0; i < Lines().size(); ++i) {
            const TLine& line = Lines()[i];
            if (deleted < edit.Deleted.size() && edit.Deleted[deleted] == i) {
                ++deleted;
                continue;
            }
            View<Ch> ending = Text.substr(line.End, line.Next - line.End);
            if (i == edit.Replaced) {
                out += edit.NewLine;
                out += ending;
                continue;
            }
            out += Text.substr(line.Begin, line.End - line.Begin);
            if (i == edit.InsertedAfter) {
                // A last line without a line end gets one before the new line.
                out += ending.empty() ? LineEnd() : Str<Ch>(ending);
                out += edit.NewLine;
            }
            out += ending;
        }
        return out;
    }

    View<Ch> Text;
    UINT FilePage;
    // Every line, split on first use.
    const std::vector<TLine>& Lines() const
    {
        if (!Parsed)
            Parsed = ParseLines(Text);
        return *Parsed;
    }

    mutable std::optional<std::vector<TLine>> Parsed;
};

bool IsWide(TIniEncoding encoding)
{
    return encoding == TIniEncoding::Utf16LE || encoding == TIniEncoding::Utf16BE;
}

} // namespace

TIniDocument::TIniDocument(std::string bytes)
{
    auto startsWith = [&](std::string_view bom) { return bytes.substr(0, bom.size()) == bom; };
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

TIniDocument::TIniDocument(TIniEncoding encoding) : Encoding_(encoding) {}

void TIniDocument::IndexSections()
{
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
        return TIniText<char16_t>(Wide, Encoding_).KeyNames<C>(section);
    return TIniText<char>(Narrow, Encoding_).KeyNames<C>(section);
}

template <class C>
std::vector<std::basic_string<C>> TIniDocument::SectionLines(std::basic_string_view<C> section) const
{
    if (IsWide(Encoding_))
        return TIniText<char16_t>(Wide, Encoding_).SectionLines<C>(section);
    return TIniText<char>(Narrow, Encoding_).SectionLines<C>(section);
}

template <class C>
bool TIniDocument::Write(std::basic_string_view<C> section, std::optional<std::basic_string_view<C>> key,
                         std::optional<std::basic_string_view<C>> value)
{
    if constexpr (std::is_same_v<C, char16_t>) {
        // Text the ANSI code page cannot hold turns an 8-bit file into UTF-16.
        if (Encoding_ == TIniEncoding::Ansi && key && value) {
            bool lossy = false;
            for (auto text : {section, *key, *value}) {
                bool cut = false;
                WideToMultiByte(text, CP_ACP, &cut);
                lossy = lossy || cut;
            }
            if (lossy) {
                Wide = MultiByteToWide(Narrow, CP_ACP);
                Narrow.clear();
                Encoding_ = TIniEncoding::Utf16LE;
            }
        }
    }
    // The offsets of the index would no longer hold.
    Indexed = false;
    SectionStarts.clear();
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
