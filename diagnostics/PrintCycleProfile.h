#pragma once
// Print-cycle profiles: the mechanical cycle a printer runs, written as blocks
// one after another ("A[F,C,120,50,300]W[10]P[]"), each a letter and its
// parameters in square brackets. Here are the twelve kinds of block, the text
// of a block built from its parameters, the pictures of a profile's blocks,
// and the profile files ("*._PD": the profile text alone).
#include "platform/rtl/Types.h"

#include <optional>
#include <vector>

// The parameter controls a block uses.
enum TBlockParameter : unsigned {
    ParameterMotor = 1 << 0,
    ParameterDirection = 1 << 1,
    ParameterSwitch = 1 << 2,
    ParameterState = 1 << 3,
    ParameterStartSpeed = 1 << 4,
    ParameterEndSpeed = 1 << 5,
    ParameterDistance = 1 << 6,
    ParameterTime = 1 << 7,
};

struct TProfileBlock {
    char Letter;
    int Tag;            // the button's tag and its picture; pressed: Tag + 1
    const char* Button; // the block button of the window
    const char* Hint;
    const char* Syntax; // the button's caption, shown beside "Current Block"
};

// The twelve blocks in the order of the block bar.
const std::vector<TProfileBlock>& ProfileBlocks();
const TProfileBlock* BlockOfTag(int tag);
const TProfileBlock* BlockOfLetter(char letter); // without regard to case

// The parameter controls a block shows (the P block has none on printers of
// model class 1).
unsigned BlockParameters(int tag, int modelClass);

// The parameters as the controls give them: the letter of each radio group's
// choice ("" when none is chosen) and the edits' texts as typed.
struct TBlockValues {
    AnsiString Motor;     // "C", "F", "B"
    AnsiString Direction; // "F", "R"
    AnsiString Switch;    // "O", "F"
    AnsiString State;     // "U", "D"
    AnsiString StartSpeed, EndSpeed, Distance, Time;
};
// The block's text, "A[F,C,120,50,300]"; nothing for a tag of no block.
std::optional<AnsiString> BlockText(int tag, const TBlockValues& values, int modelClass);

// One picture of the profile's picture bar: the block's letter in capitals,
// its picture and its text as a caption.
struct TBlockPicture {
    char Letter;
    int Picture;
    AnsiString Caption;
};
// The pictures of every block of a profile in text order; what names no
// block is passed over. A block whose "]" is missing is closed at the text's
// last character ("A[F,C,1" gives "A[F,C,]").
std::vector<TBlockPicture> ProfilePictures(const AnsiString& profile);

// Profile files are small; a larger file is no profile.
inline constexpr size_t MaxProfileFileSize = 65536;
struct TProfileFile {
    AnsiString Text;  // the bytes up to the first zero byte
    WideString Error; // why the file gave no profile; empty when it did
};
TProfileFile ReadProfileFile(const AnsiString& fileName);
// Writes the profile text alone, no line end; false when that failed (an old
// file then stays as it was).
bool WriteProfileFile(const AnsiString& fileName, const AnsiString& profile);
