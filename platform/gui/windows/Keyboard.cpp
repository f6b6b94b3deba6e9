/*
 * Emulates the Win32 keyboard-layout queries for a US layout from two fixed tables. One lists the
 * named keys with their scan codes, the other the character keys with the character each types.
 * MapVirtualKeyW and GetKeyNameTextW search these tables, while function-key scan codes are
 * computed. A process-wide 256-byte array holds the key states set with SetKeyboardState, and
 * GetKeyState, GetKeyboardState and KeyPretendedDown merge it with what Qt reports. MessageBeep
 * counts each call in an atomic and sounds the toolkit's beep unless the platform is offscreen.
 */
#include "platform/gui/windows/Keyboard.h"

#include "platform/gui/windows/Input.h"
#include "platform/gui/windows/Messages.h"

#include <QApplication>
#include <QKeySequence>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>

namespace {

// A key with a name of its own: its virtual key, its scan code and its US name.
struct TKeyEntry {
    WORD VirtualKey;
    UINT ScanCode; // 0x100 and above: an extended key
    const char16_t* Name;
};

// The US layout: the keys that have names of their own. Character keys not
// listed are named by the character they type.
constexpr TKeyEntry KeyTable[] = {
    {VK_ESCAPE, 0x01, u"Esc"},        {VK_BACK, 0x0E, u"Backspace"},
    {VK_TAB, 0x0F, u"Tab"},           {VK_RETURN, 0x1C, u"Enter"},
    {VK_CONTROL, 0x1D, u"Ctrl"},      {VK_SHIFT, 0x2A, u"Shift"},
    {VK_MULTIPLY, 0x37, u"Num *"},    {VK_MENU, 0x38, u"Alt"},
    {VK_SPACE, 0x39, u"Space"},       {VK_CAPITAL, 0x3A, u"Caps Lock"},
    {VK_NUMLOCK, 0x145, u"Num Lock"}, {VK_SCROLL, 0x46, u"Scroll Lock"},
    {VK_NUMPAD0 + 7, 0x47, u"Num 7"}, {VK_NUMPAD0 + 8, 0x48, u"Num 8"},
    {VK_NUMPAD0 + 9, 0x49, u"Num 9"}, {VK_SUBTRACT, 0x4A, u"Num -"},
    {VK_NUMPAD0 + 4, 0x4B, u"Num 4"}, {VK_NUMPAD0 + 5, 0x4C, u"Num 5"},
    {VK_NUMPAD0 + 6, 0x4D, u"Num 6"}, {VK_ADD, 0x4E, u"Num +"},
    {VK_NUMPAD0 + 1, 0x4F, u"Num 1"}, {VK_NUMPAD0 + 2, 0x50, u"Num 2"},
    {VK_NUMPAD0 + 3, 0x51, u"Num 3"}, {VK_NUMPAD0, 0x52, u"Num 0"},
    {VK_DECIMAL, 0x53, u"Num Del"},   {VK_DIVIDE, 0x135, u"Num /"},
    {VK_HOME, 0x147, u"Home"},        {VK_UP, 0x148, u"Up"},
    {VK_PRIOR, 0x149, u"Page Up"},    {VK_LEFT, 0x14B, u"Left"},
    {VK_RIGHT, 0x14D, u"Right"},      {VK_END, 0x14F, u"End"},
    {VK_DOWN, 0x150, u"Down"},        {VK_NEXT, 0x151, u"Page Down"},
    {VK_INSERT, 0x152, u"Insert"},    {VK_DELETE, 0x153, u"Delete"},
    {VK_PAUSE, 0x45, u"Pause"},       {VK_SNAPSHOT, 0x137, u"Prnt Scrn"},
    {VK_APPS, 0x15D, u"Application"},
};

// Character keys: virtual key, scan code, the character typed.
struct TCharKey {
    WORD VirtualKey;
    UINT ScanCode;
    char16_t Char;
};

constexpr TCharKey CharTable[] = {
    {'1', 0x02, u'1'},           {'2', 0x03, u'2'},          {'3', 0x04, u'3'},
    {'4', 0x05, u'4'},           {'5', 0x06, u'5'},          {'6', 0x07, u'6'},
    {'7', 0x08, u'7'},           {'8', 0x09, u'8'},          {'9', 0x0A, u'9'},
    {'0', 0x0B, u'0'},           {VK_OEM_MINUS, 0x0C, u'-'}, {VK_OEM_PLUS, 0x0D, u'='},
    {'Q', 0x10, u'Q'},           {'W', 0x11, u'W'},          {'E', 0x12, u'E'},
    {'R', 0x13, u'R'},           {'T', 0x14, u'T'},          {'Y', 0x15, u'Y'},
    {'U', 0x16, u'U'},           {'I', 0x17, u'I'},          {'O', 0x18, u'O'},
    {'P', 0x19, u'P'},           {VK_OEM_4, 0x1A, u'['},     {VK_OEM_6, 0x1B, u']'},
    {'A', 0x1E, u'A'},           {'S', 0x1F, u'S'},          {'D', 0x20, u'D'},
    {'F', 0x21, u'F'},           {'G', 0x22, u'G'},          {'H', 0x23, u'H'},
    {'J', 0x24, u'J'},           {'K', 0x25, u'K'},          {'L', 0x26, u'L'},
    {VK_OEM_1, 0x27, u';'},      {VK_OEM_7, 0x28, u'\''},    {VK_OEM_3, 0x29, u'`'},
    {VK_OEM_5, 0x2B, u'\\'},     {'Z', 0x2C, u'Z'},          {'X', 0x2D, u'X'},
    {'C', 0x2E, u'C'},           {'V', 0x2F, u'V'},          {'B', 0x30, u'B'},
    {'N', 0x31, u'N'},           {'M', 0x32, u'M'},          {VK_OEM_COMMA, 0x33, u','},
    {VK_OEM_PERIOD, 0x34, u'.'}, {VK_OEM_2, 0x35, u'/'},
};

// Scan codes of F1 to F10 run from 0x3B, F11 and F12 from 0x57, and F13 to F23 from 0x64, with F24
// at 0x76. E.g. VK_F11 gives n 10 and scan code 0x57. The callers here pass only VK_F1 to VK_F24.
UINT FunctionKeyScanCode(UINT vk)
{
    const UINT n = vk - VK_F1; // F1 is 0
    if (n < 10)
        return 0x3B + n;
    if (n < 12)
        return 0x57 + (n - 10);
    if (n < 23)
        return 0x64 + (n - 12);
    return 0x76; // F24
}

// The name of a key in the program's language, as the toolkit's translation
// names it ("Strg" for Ctrl and "Entf" for Delete in German, as a German
// keyboard names them); the US layout's name where the translation has none
// of its own.
std::u16string ShownKeyName(WORD virtualKey, const char16_t* usName)
{
    // The native text is used only when it differs from the portable English text. A translation
    // that names a key as English does therefore falls back to the table's spelling, such as "Esc"
    // or "Num 7".
    QString shown, english;
    if (virtualKey == VK_CONTROL || virtualKey == VK_SHIFT || virtualKey == VK_MENU) {
        // A modifier is named as it stands before a key: "Strg+A" less "+A".
        const Qt::Modifier modifier = virtualKey == VK_CONTROL ? Qt::CTRL
                                      : virtualKey == VK_SHIFT ? Qt::SHIFT
                                                               : Qt::ALT;
        const QKeySequence withA(modifier | Qt::Key_A);
        // chopped(2) removes the last two characters, the separator and the A.
        shown = withA.toString(QKeySequence::NativeText).chopped(2);
        english = withA.toString(QKeySequence::PortableText).chopped(2);
    } else {
        const int key = QtKeyFromVirtualKey(virtualKey);
        // Keys that Qt has no code for keep their US name.
        if (key == Qt::Key_unknown)
            return usName;
        shown = QKeySequence(key).toString(QKeySequence::NativeText);
        english = QKeySequence(key).toString(QKeySequence::PortableText);
    }
    return !shown.isEmpty() && shown != english ? shown.toStdU16String() : std::u16string(usName);
}

// The pretended state of each virtual key as SetKeyboardState last stored it; all zero until it is
// first called.
std::array<BYTE, 256>& Pretended()
{
    static std::array<BYTE, 256> state{};
    return state;
}

std::atomic<int> Beeps{0};

} // namespace

UINT MapVirtualKeyW(UINT Code, UINT MapType)
{
    switch (MapType) {
    // Named keys give only the low byte of their scan code, which drops the extended 0x100 bit:
    // VK_DIVIDE, 0x135, maps to 0x35, the same as VK_OEM_2.
    case MAPVK_VK_TO_VSC:
        if (Code >= VK_F1 && Code <= VK_F24)
            return FunctionKeyScanCode(Code);
        for (const TKeyEntry& k : KeyTable)
            if (k.VirtualKey == Code)
                return k.ScanCode & 0xFF;
        for (const TCharKey& k : CharTable)
            if (k.VirtualKey == Code)
                return k.ScanCode;
        return 0;
    case MAPVK_VSC_TO_VK:
        // Function keys are tried first, then named keys, then character keys, and the first match
        // wins. Named keys compare their full code, so an extended entry such as 0x148 is found
        // only when Code carries the 0x100 bit.
        for (UINT vk = VK_F1; vk <= VK_F24; ++vk)
            if (FunctionKeyScanCode(vk) == Code)
                return vk;
        for (const TKeyEntry& k : KeyTable)
            if (k.ScanCode == Code)
                return k.VirtualKey;
        for (const TCharKey& k : CharTable)
            if (k.ScanCode == Code)
                return k.VirtualKey;
        return 0;
    case MAPVK_VK_TO_CHAR:
        for (const TCharKey& k : CharTable)
            if (k.VirtualKey == Code)
                return k.Char;
        return 0;
    default:
        return 0;
    }
}

int GetKeyNameTextW(LONG lParam, WideChar* Buffer, int Size)
{
    if (!Buffer || Size <= 0)
        return 0;
    // Bits 16-23 hold the scan code and bit 24 the extended flag: lParam 0x01480000 gives scan
    // 0x48 with extended set, which matches entry 0x148, "Up".
    const UINT scan = UINT(lParam >> 16) & 0xFF;
    const bool extended = (lParam >> 24) & 1;
    std::u16string name;
    for (const TKeyEntry& k : KeyTable)
        if (k.ScanCode == (scan | (extended ? 0x100u : 0u))) {
            name = ShownKeyName(k.VirtualKey, k.Name);
            break;
        }
    if (name.empty()) {
        // Keys without an extended name of their own answer with the plain one.
        for (const TKeyEntry& k : KeyTable)
            if ((k.ScanCode & 0xFF) == scan && (k.ScanCode < 0x100 || extended)) {
                name = ShownKeyName(k.VirtualKey, k.Name);
                break;
            }
    }
    // Function and character keys have only plain codes, so an extended code never matches them.
    if (name.empty())
        for (UINT vk = VK_F1; vk <= VK_F24; ++vk)
            if (FunctionKeyScanCode(vk) == scan && !extended) {
                name = u"F" + QString::number(vk - VK_F1 + 1).toStdU16String();
                break;
            }
    if (name.empty())
        for (const TCharKey& k : CharTable)
            if (k.ScanCode == scan && !extended) {
                name = std::u16string(1, k.Char);
                break;
            }
    // The name is cut to Size - 1 characters and always terminated; an unknown key yields an empty
    // string and 0.
    const int n = std::min(int(name.size()), Size - 1);
    std::memcpy(Buffer, name.data(), size_t(n) * sizeof(WideChar));
    Buffer[n] = 0;
    return n;
}

bool KeyPretendedDown(int VirtualKey)
{
    // Bit 7 of the stored byte means down; codes outside 0-255 are never pretended down.
    return VirtualKey >= 0 && VirtualKey < 256 && (Pretended()[size_t(VirtualKey)] & 0x80);
}

BOOL GetKeyboardState(BYTE* KeyState)
{
    if (!KeyState)
        return false;
    // Each byte is the stored one, with bit 7 added when GetKeyState reports the key down. The
    // other stored bits, such as the toggle bit, pass unchanged.
    for (int vk = 0; vk < 256; ++vk) {
        BYTE b = Pretended()[size_t(vk)];
        if (GetKeyState(vk) < 0)
            b |= 0x80;
        KeyState[vk] = b;
    }
    return true;
}

BOOL SetKeyboardState(const BYTE* KeyState)
{
    if (!KeyState)
        return false;
    // Reads exactly 256 bytes from KeyState.
    std::copy(KeyState, KeyState + 256, Pretended().begin());
    return true;
}

short GetAsyncKeyState(int VirtualKey)
{
    // Only the down bit 0x8000 is reported; the bit for a press since the last call is never set.
    return GetKeyState(VirtualKey) < 0 ? short(0x8000) : short(0);
}

BOOL MessageBeep(UINT)
{
    ++Beeps;
    // The count goes up even with no application or on the offscreen platform, where no sound is
    // made.
    if (QApplication::instance() && QApplication::platformName() != QLatin1String("offscreen"))
        QApplication::beep();
    return true;
}

int MessageBeepCount()
{
    return Beeps;
}
