/*
 * Growable text buffer with 1-based positions for Copy, Delete, Insert and Pos, and a 0-based
 * cursor clamped to the range 0 to length. MaxLen only grows on its own, when appends or inserts
 * need more room. SetMaxLen empties the text, while Resize keeps it.
 */
#include "serial/SioStr.h"

#include <algorithm>

TSioStr::TSioStr(int32_t MaxLen)
{
    SetMaxLen(MaxLen);
}

void TSioStr::SetCursor(int64_t index)
{
    // For a 5-character text, 9 becomes 5 and -1 becomes 0.
    Cursor = int32_t(std::clamp<int64_t>(index, 0, int64_t(Text.size())));
}

void TSioStr::Reserve(size_t length)
{
    // Raises MaxLen to the needed length; it never shrinks it.
    if (length > size_t(MaxLen))
        Resize(int32_t(length));
}

int32_t TSioStr::Append(const std::string& S)
{
    Reserve(Text.size() + S.size());
    Text += S;
    return GetLen();
}

int32_t TSioStr::AppendBuff(const char* P)
{
    // A null pointer appends nothing.
    return P ? Append(std::string(P)) : GetLen();
}

int32_t TSioStr::AppendTSioStr(const TSioStr& Other)
{
    return Append(Other.Text);
}

void TSioStr::Assign(const TSioStr& Other)
{
    MaxLen = Other.MaxLen;
    Text = Other.Text;
    Cursor = Other.Cursor;
}

void TSioStr::Clear()
{
    Text.clear();
    Cursor = 0;
}

std::string TSioStr::Copy(int32_t Index, int32_t Count)
{
    // "HELLO" with Copy(2, 3) gives "ELL" and leaves the cursor at 1. substr clips a Count that
    // runs past the end.
    if (Index < 1 || Count < 1 || Index > GetLen())
        return {};
    SetCursor(Index - 1);
    return Text.substr(size_t(Index - 1), size_t(Count));
}

void TSioStr::Delete(int32_t Index, int32_t Count)
{
    if (Index < 1 || Count < 1 || Index > GetLen())
        return;
    Text.erase(size_t(Index - 1), size_t(Count));
    SetCursor(Cursor);
}

void TSioStr::Insert(const std::string& S, int32_t Index)
{
    // Index must lie within 1 to length, so appending at length + 1 and prepending to empty text
    // both do nothing.
    if (S.empty() || Index < 1 || Index > GetLen())
        return;
    Reserve(Text.size() + S.size());
    Text.insert(size_t(Index - 1), S);
}

void TSioStr::Prepend(const std::string& S)
{
    Insert(S, 1);
}

int32_t TSioStr::Pos(const std::string& S)
{
    return GetLen() > 0 ? PosIdx(S, 1) : 0;
}

int32_t TSioStr::PosIdx(const std::string& S, int32_t Index)
{
    if (Index < 1 || Index > GetLen())
        return 0;
    // For "ABCAB", PosIdx("AB", 2) finds offset 3, sets the cursor there and returns 4.
    size_t found = Text.find(S, size_t(Index - 1));
    if (found == std::string::npos)
        return 0;
    SetCursor(int64_t(found));
    return int32_t(found) + 1;
}

void TSioStr::First()
{
    Cursor = 0;
}

void TSioStr::Last()
{
    // On empty text, -1 clamps to 0.
    SetCursor(int64_t(Text.size()) - 1);
}

void TSioStr::Next()
{
    SetCursor(int64_t(Cursor) + 1);
}

void TSioStr::Prev()
{
    SetCursor(int64_t(Cursor) - 1);
}

void TSioStr::MoveBy(int32_t N)
{
    SetCursor(int64_t(Cursor) + N);
}

void TSioStr::GotoPos(int32_t Index)
{
    SetCursor(int64_t(Index) - 1);
}

char TSioStr::GetCurChar() const
{
    return GetChar(Cursor);
}

char TSioStr::GetChar(int32_t Index) const
{
    // Uses 0-based indexing, unlike Copy, and returns '\0' when out of range.
    if (Index < 0 || Index >= GetLen())
        return '\0';
    return Text[size_t(Index)];
}

void TSioStr::SetChar(int32_t Index, char C)
{
    if (Index >= 0 && Index < GetLen())
        Text[size_t(Index)] = C;
}

void TSioStr::SetLen(int32_t N)
{
    // Only shrinks the text.
    if (N >= 0 && N <= GetLen()) {
        Text.resize(size_t(N));
        SetCursor(Cursor);
    }
}

void TSioStr::SetMaxLen(int32_t N)
{
    MaxLen = std::max(N, 0);
    Clear();
}

void TSioStr::Resize(int32_t N)
{
    std::string kept = Text;
    // Keeps at most N - 1 characters, so "ABCDEF" resized to 4 becomes "ABC".
    if (N >= 1 && kept.size() > size_t(N - 1))
        kept.resize(size_t(N - 1));
    else if (N < 1)
        kept.clear();
    int32_t cursor = Cursor;
    SetMaxLen(N);
    Text = kept;
    SetCursor(cursor);
}
