#pragma once
// Helpers shared by the files of the wide call stand-ins.
#include "platform/rtl/Types.h"

#include <string>

namespace uniapi {

// The real path of a program path given in UTF-16.
std::string Native(const WideChar* Name);
// A real path as UTF-16.
WideString FromNative(const std::string& Path);
// Sets the last error from errno (a missing folder above Path is
// ERROR_PATH_NOT_FOUND, as on Windows) and returns false.
bool Fail(const std::string& Path);
// The wide calls' way of returning a text: when Size is above its length it
// is copied with its terminator and the length is returned; otherwise the
// size needed, terminator included.
DWORD CopyOut(const WideString& Text, WideChar* Buffer, DWORD Size);

} // namespace uniapi
