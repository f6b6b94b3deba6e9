#pragma once
// A label text being read: 8-bit bytes of a known length (label files hold
// picture bytes, so neither a NUL nor a line end marks the end) and the offset
// of the next byte. Every reader advances `Position` and never reads at or
// beyond `Length`.
#include <cstdint>
#include <string_view>

struct ScriptCursor {
    const char* Text = nullptr;
    int32_t Length = 0;
    int32_t Position = 0;

    ScriptCursor() = default;
    ScriptCursor(const char* text, int32_t length, int32_t position = 0)
        : Text(text), Length(length), Position(position)
    {
    }
    explicit ScriptCursor(std::string_view text) : Text(text.data()), Length(int32_t(text.size())) {}

    bool AtEnd() const { return Position >= Length; }
    int32_t Left() const { return AtEnd() ? 0 : Length - Position; }
    // The current byte; only valid while !AtEnd().
    unsigned char Peek() const { return static_cast<unsigned char>(Text[Position]); }
};
