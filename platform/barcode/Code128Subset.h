#pragma once
// Code 128 held in one code set from start to stop. libzint picks the code
// sets itself; the types "Code 128 (subset A)" and "(subset C)" promise one
// set, so those two are encoded here.
#include "platform/rtl/Types.h"

#include <cstdint>
#include <vector>

enum class TCode128Set { A, C };

// The modules of the symbol (1 dark, 0 light), start to stop, without quiet
// zones; empty when the text holds a character the set cannot encode (A:
// bytes 0 to 95; C: an even number of digits).
std::vector<uint8_t> EncodeCode128Set(TCode128Set set, const AnsiString& text);
