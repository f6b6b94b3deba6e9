#pragma once
// The label script reader: label text (label files, the copy buffer, printer
// command scripts) turned into the header fields and objects of a label
// window. It never stops on bad input: a line that fails gets its "ERROR:"
// line in the printers' own words and reading goes on with the next line.
// It also takes the printers' SET_ commands and answers their READ_ ones
// from a store of its own.
#include "label/ObjectProperties.h"
#include "label/ScriptKeywords.h"
#include "platform/rtl/Types.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

class TFormLabel;

// What label scripts set of a printer, kept for the rest of the program's
// run, across labels: SET_ words store, READ_ words answer. A password is
// not kept: only that one was set.
struct TScriptPrinterSettings {
    std::array<int32_t, PrinterValueCount> Values{};
    bool PasswordSet = false;
};
extern TScriptPrinterSettings ScriptPrinterSettings;

// What READ_PASSWORD answers when a script has set a password.
inline constexpr std::string_view HiddenPassword = "********";

// Reading modes.
enum LabelScriptMode : uint8_t {
    smOpen = 0,  // a label file
    smPaste = 1, // the copy buffer: every object read joins the multiple selection
};

// One line per command read: its number and the command word, or the reply
// (an "ERROR:" line or a READ_ answer) when it has one.
using TScriptEcho = std::function<void(int32_t number, const AnsiString& wordOrReply, bool isReply)>;

// The reader's own record, living as long as the program: emptied before
// every command and filled by each DRAW_ block. What a reset leaves (a
// barcode's text position, the font style) carries over to the next block
// that does not set it, in the same text or a later one.
extern ObjectProperties ScriptObject;

struct TScriptReadCount {
    int Added = 0;   // objects put on the label
    int LeftOut = 0; // complete objects the full label refused
};

// The pictures of a label's graphics, one bit a dot, may take this much
// memory together; a graphic that would take them beyond is not read.
inline constexpr int64_t MaxLabelPictureBytes = int64_t(128) << 20;

// Reads `text` into `label`: header fields, printer values and one object per
// complete DRAW_ block (added through AddObject). `echo`, when given, hears
// every command. Each font the text names is checked once against this
// computer's (the label host's CheckFontExists). `picturesTooLarge`, when
// given, says whether a graphic was left out because the label's pictures
// would have taken more than MaxLabelPictureBytes.
TScriptReadCount ReadLabelScript(TFormLabel& label, std::string_view text, uint8_t mode,
                                 const TScriptEcho& echo = {}, bool* picturesTooLarge = nullptr);

// The program's reader: reads into ActiveLabel and writes "Command n ..."
// lines to the main window's debug panel while it is visible. Objects a full
// label refused are not dropped in silence: a message says how many. Returns 0.
int ParseLabelScript(const char* text, int32_t length, uint8_t mode, bool* picturesTooLarge = nullptr);
// "A label holds at most 100 objects: 3 objects were left out."
WideString ObjectsLeftOutText(int leftOut);

// Why a label was refused for the size of its pictures, naming the limit.
WideString PicturesTooLargeText(const WideString& fileName);

// Label files are read whole into memory, up to this size.
inline constexpr int64_t MaxLabelFileSize = 256 * 1024 * 1024;

enum class LabelFileProblem {
    None,
    NotFound,
    Unreadable, // cannot be opened or read
    TooLarge,   // above MaxLabelFileSize
    NotALabel,  // its first line is no command of the label language
};

// Reads a label file for Open. Anything but None leaves `text` empty; the
// caller then opens no window and shows LabelFileProblemText.
LabelFileProblem ReadLabelFile(const WideString& fileName, AnsiString& text);
// The message for a problem, naming the file.
WideString LabelFileProblemText(LabelFileProblem problem, const WideString& fileName);
// True when a text the label holds (its header texts, an object's text or
// font) is no text of the code page: its bytes were written in another
// language's page (see IsCodePageText).
bool HoldsTextOutsideCodePage(const TFormLabel& label);
// The message for such a label, naming its file and the code page.
WideString TextOutsideCodePageText(const WideString& fileName);

// True when the text's first line (after blank lines) starts with a word of
// the label language.
bool LooksLikeLabelText(std::string_view text);
