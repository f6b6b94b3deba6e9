#pragma once
// Code 128 symbols made and read here. libzint picks the code sets itself:
// the types "Code 128 (subset A)" and "(subset C)" promise one set, so those
// two are encoded here; and a text of bytes above 127 is encoded here when
// libzint's symbol would carry other bytes than the text (its extended
// characters can go wrong after a short run of ASCII between them).
#include "platform/rtl/Types.h"

#include <array>
#include <cstdint>
#include <vector>

enum class TCode128Set { A, B, C };

// The modules of a symbol held in code set A or C from start to stop (1
// dark, 0 light), without quiet zones; empty when the text holds a character
// the set cannot encode (A: bytes 0 to 95; C: an even number of digits).
std::vector<uint8_t> EncodeCode128Set(TCode128Set set, const AnsiString& text);

// The modules of the shortest symbol that carries exactly the bytes of the
// text, any byte 0 to 255: in any code sets, or (withoutSetC) in sets A and
// B alone, as "Code 128 (subset B)" is made. A byte above 127 is marked by
// FNC4, each on its own or all of a run after two FNC4s. Empty for an empty
// text.
std::vector<uint8_t> EncodeCode128Bytes(const AnsiString& text, bool withoutSetC);

// Start, the values, the check character and stop as modules; empty for no
// values.
std::vector<uint8_t> Code128Modules(const std::vector<int>& values);

// The symbol characters that carry as much of the text from `from` on as
// fits in `room` characters, for a row that stands in code set `set` and
// ends with nothing latched: the values, where they end in the text and the
// code set they end in. closing[set] counts the characters that must still
// fit after a run that ends in that set. An FNC4 and the character it marks
// are never parted.
struct TCode128Run {
    std::vector<int> Values;
    size_t End = 0;
    TCode128Set EndSet = TCode128Set::B;
};
TCode128Run PlanCode128Run(const AnsiString& text, size_t from, TCode128Set set, int room,
                           const std::array<int, 3>& closing = {});

// The symbol values of a row of Code 128 modules from the start character
// on, without the check character; false when the row is no whole Code 128
// symbol with a right check character.
bool ReadCode128Values(const std::vector<uint8_t>& modules, std::vector<int>& values);

// The bytes a row of Code 128 modules carries, read as a scanner reads them
// (FNC4 on its own marks the next character, two in a row latch or release
// all that follow). False when the row is no whole Code 128 symbol with a
// right check character, or holds a function character that stands for no
// byte (FNC1, FNC2, FNC3).
bool ReadCode128Bytes(const std::vector<uint8_t>& modules, AnsiString& bytes);
