#pragma once
// Growable character buffers for building text a character at a time.
#include "platform/rtl/Types.h"

#include <algorithm>
#include <string>

template <class CharT> class TBufferedString : public TObject {
public:
    using String = std::basic_string<CharT>;

    // Count 0, the buffer zero-filled.
    void Clear()
    {
        std::fill(FBuffer.begin(), FBuffer.end(), CharT(0));
        FCount = 0;
    }
    void AddChar(CharT C)
    {
        if (FCount == FBuffer.size())
            FBuffer.resize(FBuffer.size() + std::min<size_t>(std::max<size_t>(32, FBuffer.size()), 256),
                           CharT(0));
        FBuffer[FCount++] = C;
    }
    void AddString(const String& S);
    // Up to Count characters of Buffer, stopping at a 0.
    void AddBuffer(const CharT* Buffer, size_t Count)
    {
        for (size_t i = 0; i < Count && Buffer[i]; ++i)
            AddChar(Buffer[i]);
    }
    // The characters up to the first 0.
    String Value() const
    {
        const auto end = std::find(FBuffer.begin(), FBuffer.begin() + long(FCount), CharT(0));
        return String(FBuffer.begin(), end);
    }
    CharT* BuffPtr() { return FBuffer.data(); }
    size_t Count() const { return FCount; }

private:
    String FBuffer;
    size_t FCount = 0;
};

// The 8-bit buffer grows once by whole chunks for a string that does not fit.
template <> inline void TBufferedString<char>::AddString(const String& S)
{
    if (FCount + S.size() > FBuffer.size()) {
        const size_t chunk = std::max<size_t>(FBuffer.size() / 2, 8);
        FBuffer.resize(FBuffer.size() + (S.size() / chunk + 1) * chunk, '\0');
    }
    std::copy(S.begin(), S.end(), FBuffer.begin() + long(FCount));
    FCount += S.size();
}

template <> inline void TBufferedString<char16_t>::AddString(const String& S)
{
    for (char16_t c : S)
        AddChar(c);
}

using TBufferedAnsiString = TBufferedString<char>;
using TBufferedWideString = TBufferedString<char16_t>;
