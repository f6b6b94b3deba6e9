/*
 * Defines the vocabulary an emulator uses to describe screen changes: an enumeration of commands,
 * a parameter list of name/value text pairs, and an ordered command list. Every argument is stored
 * as text. The builders on TSioEmuCommandListItem write booleans as "TRUE"/"FALSE" and integers
 * and colours in decimal, and the getters in TSioEmuCommandParams parse them back. The builders
 * return the item itself, so calls chain as
 * AddCommand(ecCursorPos).AddIntegerArg(r).AddIntegerArg(c). A character handler of type
 * TSioOnProcessChar fills such a list, and the emulator runs it before writing the replacement
 * text.
 */
#pragma once
// The command set in which emulators and their OnProcessChar handlers speak
// to the screen buffer, with named parameters.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Where a processed byte came from. The terminal passes csPort for bytes from the port and
// csWriteChar for text queued by WriteChar or WriteString, and the TTY emulator passes csKeyboard
// for typed keys.
enum TSioCharSource { csUnknown, csKeyboard, csPort, csWriteChar };
// In the terminal's SetCapture, cmOn truncates the capture file and cmAppend appends to it. Once a
// file is open, the stored mode reads cmOn either way.
enum TSioCaptureMode { cmOff, cmOn, cmAppend };
// The one-byte underlying type keeps TSioLineAttrArray at one byte per buffer row.
enum TSioVT100LineAttr : uint8_t { ltNormal, ltDblHeightTop, ltDblHeightBottom, ltDblWidth };

enum TSioEmuCommand : int {
    ecNone,
    ecBell,
    ecBackspace,
    ecTabHorz,
    ecLF,
    ecCR,
    ecBackTabHorz,
    ecCursorDown,
    ecCursorLeft,
    ecCursorRight,
    ecCursorUp,
    ecCursorPos,
    ecDeleteChars,
    ecDeleteLines,
    ecInsertChars,
    ecInsertLines,
    ecEraseAll,
    ecEraseChars,
    ecEraseFromBOW,
    ecEraseFromBOL,
    ecEraseLine,
    ecEraseScreen,
    ecEraseToEOL,
    ecEraseToEOW,
    ecSetHorzTabStop,
    ecClearHorzTabStop,
    ecClearVertTabStop,
    ecClearAllHorzTabStops,
    ecSetVertTabStop,
    ecClearAllVertTabStops,
    ecSetScrollRegion,
    ecTabVert,
    ecBackTabVert,
    ecBackColor,
    ecForeColor,
    ecAbsAddress,
    ecNoAbsAddress,
    ecAutoWrap,
    ecNoAutoWrap,
    ecAutoWrapDelay,
    ecNoAutoWrapDelay,
    ecInsertMode,
    ecNoInsertMode,
    ecNewLineMode,
    ecNoNewLineMode,
    ecScrollRegion,
    ecNoScrollRegion,
    ecSetCharAttr,
    ecAddBold,
    ecBoldOnly,
    ecRemoveBold,
    ecInvertBold,
    ecAddUnderLine,
    ecUnderlineOnly,
    ecRemoveUnderline,
    ecInvertUnderline,
    ecAddStrikethrough,
    ecStrikethroughOnly,
    ecRemoveStrikethrough,
    ecInvertStrikethrough,
    ecAddBlink,
    ecBlinkOnly,
    ecRemoveBlink,
    ecInvertBlink,
    ecAddReverse,
    ecReverseOnly,
    ecRemoveReverse,
    ecInvertReverse,
    ecAddInvisible,
    ecInvisibleOnly,
    ecRemoveInvisible,
    ecInvertInvisible,
    ecAddSelected,
    ecRemoveSelected,
    ecSelectedOnly,
    ecInvertSelected,
    ecRemoveAllAttr,
    ecRemoveAllAttrIgnoreSelect,
    ecClearAndHome,
    ecHome,
    ecCursorEOL,
    ecCursorBOL,
    ecCursorTop,
    ecCursorBottom,
    ecWriteString,
    ecColor,
    ecSaveCursorPos,
    ecRestoreCursorPos,
    ecDeviceAttributesReport,
    ecNEL,
    ecReset,
    ecAnswerback,
    ecDECALN,
    ecDeviceStatusReport,
    ecCursorOff,
    ecCursorUnderline,
    ecCursorBlock
};
// Holds only while ecCursorBlock is the last enumerator. A command added after it must move this
// bound.
constexpr int SioEmuCommandCount = ecCursorBlock + 1;

// An empty Name marks a positional argument. FindName never matches an empty name, so such items
// are reached only by index.
struct TSioEmuCommandParamsItem {
    std::string Name;
    std::string Value;
};

class TSioEmuCommandParams {
public:
    // The index of the first item named exactly aName; -1 for an empty or
    // absent name.
    int FindName(const std::string& aName) const;
    // Found by name, else at aIndex; the default when neither exists or the
    // value does not read as the type.
    bool GetBooleanValue(const std::string& aName, int aIndex, bool aDefault) const;
    int32_t GetIntegerValue(const std::string& aName, int aIndex, int32_t aDefault) const;
    // Reads the signed decimal text written by AddNamedTColorArg and reinterprets it as unsigned.
    uint32_t GetTColorValue(const std::string& aName, int aIndex, uint32_t aDefault) const;
    std::string GetStringValue(const std::string& aName, int aIndex, const std::string& aDefault) const;

    // Duplicates are kept; FindName and the getters see only the first item of a given name.
    void Add(const std::string& aName, const std::string& aValue) { Items.push_back({aName, aValue}); }
    int Count() const { return int(Items.size()); }

    // Positional indexes count every item, named or not. AddIntegerArg(1).AddNamedIntegerArg("x",
    // 2).AddIntegerArg(3) puts the 3 at index 2.
    std::vector<TSioEmuCommandParamsItem> Items;

private:
    const std::string* Find(const std::string& aName, int aIndex) const;
};

struct TSioEmuCommandListItem {
    TSioEmuCommand Command = ecNone;
    TSioEmuCommandParams Params;

    // Positional builders pass an empty name, so the value can be read back only through its
    // index.
    TSioEmuCommandListItem& AddBooleanArg(bool v) { return AddNamedBooleanArg("", v); }
    TSioEmuCommandListItem& AddIntegerArg(int32_t v) { return AddNamedIntegerArg("", v); }
    TSioEmuCommandListItem& AddTColorArg(uint32_t v) { return AddNamedTColorArg("", v); }
    TSioEmuCommandListItem& AddStringArg(const std::string& v) { return AddNamedStringArg("", v); }
    TSioEmuCommandListItem& AddNamedBooleanArg(const std::string& n, bool v)
    {
        Params.Add(n, v ? "TRUE" : "FALSE");
        return *this;
    }
    TSioEmuCommandListItem& AddNamedIntegerArg(const std::string& n, int32_t v)
    {
        Params.Add(n, std::to_string(v));
        return *this;
    }
    TSioEmuCommandListItem& AddNamedTColorArg(const std::string& n, uint32_t v)
    {
        // The cast to int32_t keeps the text within what GetIntegerValue parses. Values above
        // 0x7FFFFFFF are written as negative numbers and come back unchanged through
        // GetTColorValue.
        Params.Add(n, std::to_string(int32_t(v)));
        return *this;
    }
    TSioEmuCommandListItem& AddNamedStringArg(const std::string& n, const std::string& v)
    {
        Params.Add(n, v);
        return *this;
    }
};

class TSioEmuCommandList {
public:
    TSioEmuCommandListItem& AddCommand(TSioEmuCommand aCommand)
    {
        // The returned reference points into the vector. A later AddCommand may reallocate it, so
        // chain all arguments before adding the next command.
        Items.push_back({aCommand, {}});
        return Items.back();
    }
    // Clear drops the commands and their parameters.
    void Clear() { Items.clear(); }
    int Count() const { return int(Items.size()); }

    std::vector<TSioEmuCommandListItem> Items;
};

class TSioTerminalEmulator;
// May replace the character (also with an empty or a longer text) and add
// commands to run before it.
using TSioOnProcessChar =
    std::function<void(TSioTerminalEmulator* Sender, char Character, std::string& ReplaceWith,
                       TSioEmuCommandList& Commands, TSioCharSource CharSource)>;
