#pragma once
// TSioStr: a growable text buffer with a cursor. Positions are 1-based except
// for GetChar and SetChar, which count from 0. The cursor is an index that
// every move keeps inside the text (0 .. length), so it stays valid when the
// buffer grows, and reads or writes outside the text do nothing.
#include <cstdint>
#include <string>

class TSioStrCur {};

class TSioStr {
public:
    explicit TSioStr(int32_t MaxLen = 0);

    int32_t Append(const std::string& S);
    int32_t AppendBuff(const char* P);
    int32_t AppendTSioStr(const TSioStr& Other);
    void Assign(const TSioStr& Other);
    void Clear();
    std::string Copy(int32_t Index, int32_t Count);
    void Delete(int32_t Index, int32_t Count);
    void Insert(const std::string& S, int32_t Index);
    void Prepend(const std::string& S);
    int32_t Pos(const std::string& S);
    int32_t PosIdx(const std::string& S, int32_t Index);

    void First();
    void Last();
    void Next();
    void Prev();
    void MoveBy(int32_t N);
    void GotoPos(int32_t Index);
    // The character under the cursor; NUL at the end of the text.
    char GetCurChar() const;
    // 1-based position of the cursor.
    int32_t CurPos() const { return Cursor + 1; }

    // NUL outside the text.
    char GetChar(int32_t Index) const;
    void SetChar(int32_t Index, char C);

    int32_t GetLen() const { return int32_t(Text.size()); }
    void SetLen(int32_t N);
    int32_t GetMaxLen() const { return MaxLen; }
    // Empties the text.
    void SetMaxLen(int32_t N);
    void Resize(int32_t N);
    int32_t GetBuffLen() const { return MaxLen + 1; }
    const std::string& GetText() const { return Text; }

private:
    void SetCursor(int64_t index);
    void Reserve(size_t length);

    int32_t MaxLen = 0;
    std::string Text;
    int32_t Cursor = 0;
};
