/*
 * Shared pieces of the edit window procedures. Caret keys are handed straight to the edit's Qt
 * widget, and typed control characters become clipboard messages. The answers to EM_GETSEL and
 * EM_GETLINE are written into the memory the caller passed.
 */
#include "platform/gui/windows/EditMessages.h"

#include "platform/gui/windows/Input.h"

#include <algorithm>
#include <cstring>

namespace {

bool IsEditNavigationKey(WORD VirtualKey)
{
    switch (VirtualKey) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_DELETE:
    case VK_INSERT:
        return true;
    default:
        return false;
    }
}

} // namespace

void EditKeyDown(QWidget* Widget, WORD VirtualKey)
{
    // Only Shift and Ctrl are passed on, so an Alt held at key-down does not reach the widget's
    // navigation.
    if (IsEditNavigationKey(VirtualKey))
        SendKeyToWidget(Widget, QEvent::KeyPress, QtKeyFromVirtualKey(VirtualKey),
                        CurrentModifiers() & (Qt::ShiftModifier | Qt::ControlModifier));
}

bool EditClipboardChar(HWND Wnd, char16_t Ch)
{
    UINT message = 0;
    switch (Ch) {
    // These are the characters typed with Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+Z: 3, 22, 24 and 26.
    case 3:
        message = WM_COPY;
        break;
    case 22:
        message = WM_PASTE;
        break;
    case 24:
        message = WM_CUT;
        break;
    case 26:
        message = WM_UNDO;
        break;
    default:
        return false;
    }
    SendMessageA(Wnd, message, 0, 0);
    return true;
}

LRESULT AnswerGetSel(int Start, int Stop, WPARAM wParam, LPARAM lParam)
{
    if (wParam)
        *reinterpret_cast<DWORD*>(wParam) = DWORD(Start);
    if (lParam)
        *reinterpret_cast<DWORD*>(lParam) = DWORD(Stop);
    // The packed result clamps each end to 0xFFFF while the DWORD outputs carry them in full. E.g.
    // Start 70000 and Stop 5 pack as 0xFFFF and 5.
    return LRESULT(MakeLParam(WORD(std::min(Start, 0xFFFF)), WORD(std::min(Stop, 0xFFFF))));
}

LRESULT AnswerGetLine(HWND Wnd, const WideString& Line, LPARAM Buffer)
{
    if (!Buffer)
        return 0;
    // The first WORD of the buffer is its capacity and the copied line overwrites it. No
    // terminator is written; the count copied is the only length.
    WORD size = 0;
    std::memcpy(&size, reinterpret_cast<void*>(Buffer), sizeof size);
    if (IsWindowUnicode(Wnd)) {
        const size_t n = std::min<size_t>(Line.size(), size);
        std::copy_n(Line.data(), n, reinterpret_cast<WideChar*>(Buffer));
        return LRESULT(n);
    }
    const AnsiString a = WideToAnsi(Line);
    const size_t n = std::min<size_t>(a.size(), size);
    std::memcpy(reinterpret_cast<char*>(Buffer), a.data(), n);
    return LRESULT(n);
}
