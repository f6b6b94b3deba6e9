#pragma once
// The algorithms of the abstract string lists, written once for the 8-bit
// TStrings and the wide TWideStrings. A List here is either of them: any class
// with Get, GetCount, GetObject, Put, PutObject, Insert, InsertObject, Add,
// AddObject, Delete, Clear, CompareStrings, BeginUpdate and EndUpdate. Where the
// two families differ, the difference is a parameter.
#include "platform/rtl/CharSearch.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/List.h"
#include "platform/rtl/Types.h"

#include <algorithm>
#include <string>
#include <type_traits>
#include <utility>

namespace StringLists {

// The string type of a list: what its Get returns.
template <class List> using StringOf = std::remove_cvref_t<decltype(std::declval<const List&>().Get(0))>;
template <class List> using CharOf = typename StringOf<List>::value_type;

// Raises EStringListError with Msg, its "%d" replaced by Data.
[[noreturn]] inline void RaiseError(const char* Msg, int Data)
{
    throw EStringListError(ListErrorText(Msg, Data));
}

// BeginUpdate ... EndUpdate around a scope, closed on every way out.
template <class List> class UpdateScope {
public:
    explicit UpdateScope(List& L) : FList(L) { FList.BeginUpdate(); }
    ~UpdateScope() { FList.EndUpdate(); }
    UpdateScope(const UpdateScope&) = delete;
    UpdateScope& operator=(const UpdateScope&) = delete;

private:
    List& FList;
};

// The first BeginUpdate tells the list while the count is still 0, so that a
// list can announce the coming change once; the EndUpdate that brings it back
// to 0 tells it again.
template <class SetUpdateState> void BeginUpdate(int& UpdateCount, SetUpdateState&& SetState)
{
    if (UpdateCount == 0)
        SetState(true);
    ++UpdateCount;
}

template <class SetUpdateState> void EndUpdate(int& UpdateCount, SetUpdateState&& SetState)
{
    if (UpdateCount > 0 && --UpdateCount == 0)
        SetState(false);
}

// ---------------------------------------------------------------- defaults on the abstract operations

template <class List> int Add(List& L, const StringOf<List>& S)
{
    const int index = L.GetCount();
    L.Insert(index, S);
    return index;
}

template <class List> int AddObject(List& L, const StringOf<List>& S, TObject* AObject)
{
    const int index = L.Add(S);
    L.PutObject(index, AObject);
    return index;
}

template <class List> void InsertObject(List& L, int Index, const StringOf<List>& S, TObject* AObject)
{
    L.Insert(Index, S);
    L.PutObject(Index, AObject);
}

// Replaces item Index, keeping its object.
template <class List> void Put(List& L, int Index, const StringOf<List>& S)
{
    TObject* object = L.GetObject(Index);
    L.Delete(Index);
    L.InsertObject(Index, S, object);
}

template <class List> void Exchange(List& L, int Index1, int Index2)
{
    UpdateScope<List> update(L);
    const StringOf<List> s = L.Get(Index1);
    TObject* o = L.GetObject(Index1);
    L.Put(Index1, L.Get(Index2));
    L.PutObject(Index1, L.GetObject(Index2));
    L.Put(Index2, s);
    L.PutObject(Index2, o);
}

template <class List> void Move(List& L, int CurIndex, int NewIndex)
{
    if (CurIndex == NewIndex)
        return;
    UpdateScope<List> update(L);
    const StringOf<List> s = L.Get(CurIndex);
    TObject* o = L.GetObject(CurIndex);
    L.Delete(CurIndex);
    L.InsertObject(NewIndex, s, o);
}

// Adds every item of Source with its object; Convert turns Source's strings
// into the list's.
template <class List, class Source, class Converter>
void AddStrings(List& L, const Source& S, Converter&& Convert)
{
    UpdateScope<List> update(L);
    for (int i = 0; i < S.GetCount(); ++i)
        L.AddObject(Convert(S.Get(i)), S.GetObject(i));
}

template <class List> void AddStrings(List& L, const List& S)
{
    AddStrings(L, S, [](const StringOf<List>& s) -> const StringOf<List>& { return s; });
}

// Same count and the same items compared exactly (objects ignored).
template <class List> bool Equals(const List& L, const List* Other)
{
    if (!Other || Other->GetCount() != L.GetCount())
        return false;
    for (int i = 0; i < L.GetCount(); ++i)
        if (L.Get(i) != Other->Get(i))
            return false;
    return true;
}

// ---------------------------------------------------------------- searching

template <class List> int IndexOf(const List& L, const StringOf<List>& S)
{
    for (int i = 0; i < L.GetCount(); ++i)
        if (L.CompareStrings(L.Get(i), S) == 0)
            return i;
    return -1;
}

// The first item whose part before its first Separator compares equal to Name.
template <class List> int IndexOfName(const List& L, const StringOf<List>& Name, CharOf<List> Separator)
{
    for (int i = 0; i < L.GetCount(); ++i) {
        const StringOf<List> s = L.Get(i);
        const auto p = s.find(Separator);
        if (p != StringOf<List>::npos && L.CompareStrings(s.substr(0, p), Name) == 0)
            return i;
    }
    return -1;
}

template <class List> int IndexOfObject(const List& L, TObject* AObject)
{
    for (int i = 0; i < L.GetCount(); ++i)
        if (L.GetObject(i) == AObject)
            return i;
    return -1;
}

// ---------------------------------------------------------------- names and values

// The part of item Index before Separator ("" when it has none).
template <class List> StringOf<List> Names(const List& L, int Index, CharOf<List> Separator)
{
    const StringOf<List> s = L.Get(Index);
    const auto p = s.find(Separator);
    return p == StringOf<List>::npos ? StringOf<List>() : s.substr(0, p);
}

// An empty Value deletes the named item; a new name is added at the end.
template <class List>
void SetValues(List& L, const StringOf<List>& Name, const StringOf<List>& Value, CharOf<List> Separator)
{
    int i = L.IndexOfName(Name);
    if (!Value.empty()) {
        if (i < 0)
            i = L.Add(StringOf<List>());
        L.Put(i, Name + Separator + Value);
    } else if (i >= 0) {
        L.Delete(i);
    }
}

// The part after the first Separator; "" for a negative index and for an
// item without a name.
template <class List> StringOf<List> ValueFromIndex(const List& L, int Index, CharOf<List> Separator)
{
    if (Index < 0)
        return {};
    const StringOf<List> s = L.Get(Index);
    const auto p = s.find(Separator);
    return p == StringOf<List>::npos ? StringOf<List>() : s.substr(p + 1);
}

template <class List>
void SetValueFromIndex(List& L, int Index, const StringOf<List>& Value, CharOf<List> Separator)
{
    if (!Value.empty()) {
        if (Index < 0)
            Index = L.Add(StringOf<List>());
        L.Put(Index, Names(L, Index, Separator) + Separator + Value);
    } else if (Index >= 0) {
        L.Delete(Index);
    }
}

// ---------------------------------------------------------------- text

// Every item followed by CR LF, the last one too.
template <class List> StringOf<List> Text(const List& L)
{
    using Char = CharOf<List>;
    const int count = L.GetCount();
    size_t size = 0;
    for (int i = 0; i < count; ++i)
        size += L.Get(i).size() + 2;
    StringOf<List> result;
    result.reserve(size);
    for (int i = 0; i < count; ++i) {
        result += L.Get(i);
        result += Char('\r');
        result += Char('\n');
    }
    return result;
}

// Calls Line(start, length) for each line of the text [p, end). A line runs
// up to any of Breaks; after it each of Breaks is skipped once when present,
// in their order. So with CR, LF the breaks CR LF, LF and CR each end one
// line, and a text that ends with a break gives no empty last line.
// EndsAtNul: a 0 ends the text, as in a C string.
//
// More: the text goes on after end (it is read a piece at a time). Then a
// line is only reported when what follows its break is there too, so that
// the break is known whole. Returns where the lines not reported begin
// (end when all were), or the 0 that ended the text.
template <auto... Breaks, class Char, class Line>
const Char* ForEachLine(const Char* p, const Char* const end, bool EndsAtNul, bool More, Line&& line)
{
    auto lines = [&](auto find) {
        while (p < end && !(EndsAtNul && *p == Char(0))) {
            const Char* start = p;
            p = find(p, end);
            const Char* next = p;
            ((next = next < end && *next == Breaks ? next + 1 : next), ...);
            if (More && next == end)
                return start;
            line(start, size_t(p - start));
            p = next;
        }
        return p;
    };
    // The 0 is searched for with the breaks, in the same pass over the text.
    if (EndsAtNul)
        return lines([](const Char* from, const Char* to) { return FindFirstOf<Breaks..., Char(0)>(from, to); });
    return lines([](const Char* from, const Char* to) { return FindFirstOf<Breaks...>(from, to); });
}

template <auto... Breaks, class String, class Line>
void ForEachLine(const String& Value, bool EndsAtNul, Line&& line)
{
    ForEachLine<Breaks...>(Value.data(), Value.data() + Value.size(), EndsAtNul, false, line);
}

template <auto... Breaks, class String> int LineCount(const String& Value, bool EndsAtNul = false)
{
    int count = 0;
    ForEachLine<Breaks...>(Value, EndsAtNul, [&](const auto*, size_t) { ++count; });
    return count;
}

// Replaces the items by the lines of Value (ForEachLine).
template <auto... Breaks, class List>
void SetText(List& L, const StringOf<List>& Value, bool EndsAtNul = false)
{
    UpdateScope<List> update(L);
    L.Clear();
    // One buffer for every line: the list keeps a copy of its own.
    StringOf<List> line;
    ForEachLine<Breaks...>(Value, EndsAtNul, [&](const auto* start, size_t length) {
        line.assign(start, length);
        L.Add(line);
    });
}

// ---------------------------------------------------------------- delimited text

template <class Char> constexpr unsigned CodeOf(Char C)
{
    return std::make_unsigned_t<Char>(C);
}

// The items joined by Delimiter; an item holding a character of code 32 or
// below, the quote or the delimiter is quoted with QuotedStr(item, Quote) (the
// runtime's AnsiQuotedStr or WideQuotedStr). One empty item gives two quotes.
template <class List, class Quoter>
StringOf<List> DelimitedText(const List& L, CharOf<List> Delimiter, CharOf<List> Quote, Quoter&& QuotedStr)
{
    const int count = L.GetCount();
    if (count == 1 && L.Get(0).empty())
        return StringOf<List>(2, Quote);
    StringOf<List> result;
    for (int i = 0; i < count; ++i) {
        const StringOf<List> s = L.Get(i);
        bool quoted = false;
        for (auto c : s)
            if (CodeOf(c) <= ' ' || c == Quote || c == Delimiter)
                quoted = true;
        if (i > 0)
            result += Delimiter;
        result += quoted ? QuotedStr(s, Quote) : s;
    }
    return result;
}

// How a 0 inside a delimited text is read.
struct TNulRule {
    // A 0 outside quotes ends the text, as in a C string.
    bool EndsText;
    // A 0 inside quotes ends the quoted item too.
    bool EndsQuotedItem;
};

// Replaces the items by those of Value: blanks (codes 1..32) around items are
// skipped; a quoted item runs to its closing quote, doubled quotes standing for
// one; an unquoted one runs up to the delimiter or a blank; a delimiter as the
// last character adds an empty item.
template <class List>
void SetDelimitedText(List& L, const StringOf<List>& Value, CharOf<List> Delimiter, CharOf<List> Quote,
                      TNulRule Nul)
{
    using Char = CharOf<List>;
    UpdateScope<List> update(L);
    L.Clear();
    const Char* p = Value.data();
    const Char* const end = p + Value.size();
    auto atEnd = [&](const Char* q) { return q == end || (Nul.EndsText && *q == 0); };
    auto skipBlanks = [&] {
        while (p != end && *p != 0 && CodeOf(*p) <= ' ')
            ++p;
    };
    skipBlanks();
    while (!atEnd(p)) {
        StringOf<List> item;
        if (*p == Quote) {
            ++p;
            while (p != end && !(Nul.EndsQuotedItem && *p == 0)) {
                if (*p == Quote) {
                    if (p + 1 != end && p[1] == Quote) {
                        item += Quote;
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item += *p++;
            }
        } else {
            const Char* start = p;
            while (p != end && CodeOf(*p) > ' ' && *p != Delimiter)
                ++p;
            item.assign(start, size_t(p - start));
        }
        L.Add(item);
        skipBlanks();
        if (p != end && *p == Delimiter) {
            if (atEnd(p + 1))
                L.Add(StringOf<List>());
            ++p;
            skipBlanks();
        }
    }
}

} // namespace StringLists
