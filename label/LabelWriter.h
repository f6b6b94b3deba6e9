#pragma once
// The label writer: the active label as label text, for its label file, for
// the print file that goes to the printer, or for the copy buffer that Paste
// reads back. Files are replaced whole: the old file stays as it was until
// the new text is complete and on disk.
#include "label/LabelTextTarget.h"
#include "platform/rtl/Types.h"

#include <cstdint>
#include <string_view>

class TComponent;
class TFormLabel;
class TVariableTextAnswers;

// WriteLabel's modes.
enum LabelWriteMode : int32_t {
    wmSave = 0,     // header and every object to the label file, with the optional backup
    wmPrint = 1,    // header and every object to the print file; variable texts are asked for
    wmCopy = -2000, // the selected objects (or the current one) to LabelTextBuffer, no header
};

// What the writer writes as LABEL_SOFTWARE_VERSION.
inline constexpr std::string_view LabelSoftwareVersion = "VARNIMO-0.1";

// The copy buffer: the text of the last copy, replaced by the next one. Its
// size is the number of bytes the copy wrote.
extern AnsiString LabelTextBuffer;

// Writes the active label in `mode` to `fileName` (save and print) or to
// LabelTextBuffer (copy; `fileName` is not used). True when the text was
// written. False, and nothing written, for a label without objects ("Nothing
// to save" when saving or printing), a file that cannot be written (a message
// says which and why; the old file is left whole), a print whose variable
// text the operator cancelled, or one whose barcode cannot hold the value
// typed for it and the user would not print crossed out. A copy with nothing selected writes an empty
// buffer and returns true. `owner` is the main window.
bool WriteLabel(TComponent* owner, const WideString& fileName, int32_t mode);

// The label text of `label` in `mode` appended to `target`: the header (save
// and print), then "FIELD n" and the block of each object written (every
// used slot, or for a copy the selected ones and the current one). Pictures
// are packed in save and print mode and raw in copy mode. False when the
// operator cancelled a variable text.
bool WriteLabelText(TFormLabel& label, TLabelTextTarget& target, int32_t mode, TVariableTextAnswers& answers);

// The backup kept when a label file is saved over: the same name with the
// extension ".BAK" in place of its own ("Shelf.VNL" keeps "Shelf.BAK",
// "Shelf" keeps "Shelf.BAK").
WideString BackupLabelName(const WideString& fileName);

// The name a label text in `mode` gives its file ("LABEL_FILENAME"), lower-
// cased: the file's name without its folder, in the code page; "untitled.vnl"
// for a label without a file. A name the code page cannot hold is
// "untitled.vnl" to a printer ("?" would name another file), while the label
// file keeps it whole, in UTF-8 (nothing reads the line back).
AnsiString LabelTextFileName(const WideString& fileName, int32_t mode);

// The message for a label file that could not be written: its first line
// names the cause (no access, a full disk, a read-only disk, anything
// else), then the file and the system's text for the error.
WideString LabelWriteFailureText(const WideString& fileName, uint32_t error);
