// Error texts, checked results and modules of the system utilities.
#include "platform/os/LastError.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/StrUtils.h"
#include "widgets/core/WideSysUtils.h"

#include <cfenv>

WideString WideSysErrorMessage(DWORD ErrorCode)
{
    return WideLibraryErrorMessage(u"system", 0, ErrorCode);
}

WideString WideLibraryErrorMessage(const WideString& LibraryName, HMODULE Module, DWORD ErrorCode)
{
    // Libraries carry no message tables here: only the system's texts exist.
    const WideString text = Module == 0 ? Trim(AnsiToWide(SysErrorMessage(ErrorCode))) : WideString();
    if (!text.empty())
        return text;
    return AnsiToWide(Format(SUniUnspecifiedError, {int(ErrorCode), WideToAnsi(LibraryName)}));
}

uintptr_t WinCheckH(uintptr_t RetVal)
{
    if (RetVal == 0)
        RaiseLastOSError();
    return RetVal;
}

const void* WinCheckP(const void* RetVal)
{
    if (!RetVal)
        RaiseLastOSError();
    return RetVal;
}

HANDLE WinCheckFileH(HANDLE RetVal)
{
    if (RetVal == INVALID_HANDLE_VALUE)
        RaiseLastOSError();
    return RetVal;
}

WideString WideGetModuleFileName(HMODULE Instance)
{
    std::vector<WideChar> buffer(MAX_PATH);
    for (;;) {
        const DWORD length =
            DWORD(WinCheckH(Uni_GetModuleFileNameW(Instance, buffer.data(), DWORD(buffer.size()))));
        if (length < buffer.size())
            return WideString(buffer.data(), length);
        buffer.resize(buffer.size() * 2);
    }
}

HMODULE WideSafeLoadLibrary(const WideString& FileName, UINT)
{
    // There is no error-mode dialog to suppress; a library's start-up may
    // still leave floating-point flags behind.
    const HMODULE module = Uni_LoadLibraryW(FileName.c_str());
    std::feclearexcept(FE_ALL_EXCEPT);
    return module;
}
