#pragma once
// String-table resources. A module's string table is filled by
// RegisterStringResource (the layer registers its own messages in the
// program's table); Uni_LoadStringW reads it. A resource string names its
// module and identifier; an identifier of 65536 or more is instead the
// address of an 8-bit text held in memory.
#include "platform/rtl/Types.h"
#include "widgets/core/UniTypes.h"

#include <functional>

struct TResStringRec {
    const HINSTANCE* Module;
    uintptr_t Identifier;
};
using PResStringRec = const TResStringRec*;

// Adds or replaces string Id (0..65535) of Module's string table.
void RegisterStringResource(HINSTANCE Module, UINT Id, const WideString& Text);
// The string, or nullptr when the table has none of that number.
const WideString* FindStringResource(HINSTANCE Module, UINT Id);
// The module holding a module's resources (no resource-only language
// modules here, so the module itself).
HINSTANCE FindResourceHInstance(HINSTANCE Module);

// Asked first by WideLoadResString; returns true when it supplied the text.
using TWideCustomLoadResString = std::function<bool(PResStringRec ResString, WideString& Value)>;
extern TWideCustomLoadResString WideCustomLoadResString;

// The text of a resource string as UTF-16: the hook's text when it gives
// one; empty for nullptr; an in-memory 8-bit text as UTF-8 when it starts
// with the UTF-8 mark (and is longer than the mark), else through the
// default system code page; else the module's string of that number, at
// most 4096 characters.
WideString WideLoadResString(PResStringRec ResString);

// The wide string-table call: string Id of the module's table. A null Buffer
// or a BufferMax below 1 asks for the length; otherwise at most
// BufferMax - 1 characters and a terminator are copied and their count
// returned. 0 for a missing string.
int Uni_LoadStringW(HINSTANCE Instance, UINT Id, WideChar* Buffer, int BufferMax);

// A resource named by a number rather than a text: the high 16 bits of the
// name's "address" are 0.
inline bool Uni_Is_IntResource(const void* Name)
{
    return (reinterpret_cast<uintptr_t>(Name) >> 16) == 0;
}
