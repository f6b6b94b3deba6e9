/*
 * Describes the twelve kinds of block a print cycle profile is written in, each with a letter, a
 * tag, a button name, a caption and a syntax hint. BlockOfTag and BlockOfLetter find a kind.
 * BlockParameters gives, as a bit set, the parameter fields a block needs, and BlockText writes
 * those values into the block's text; for 'P' both depend on the model class. ProfilePictures
 * splits a profile's text into its blocks, and ReadProfileFile and WriteProfileFile load and save
 * it.
 */
#include "diagnostics/PrintCycleProfile.h"

#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "platform/os/FileReplace.h"
#include "platform/os/Folders.h"
#include "platform/rtl/Conversions.h"

#include <cctype>
#include <fstream>

namespace {

// The fields shared by the moving blocks: M uses them alone, while A and D add the end speed.
constexpr unsigned Moving = ParameterDirection | ParameterMotor | ParameterDistance | ParameterStartSpeed;

} // namespace

const std::vector<TProfileBlock>& ProfileBlocks()
{
    // Built on the first call and never changed, so the pointers BlockOfTag and BlockOfLetter
    // return stay valid for the rest of the run.
    static const std::vector<TProfileBlock> blocks = {
        {'B', 100, "ToolButtonBrakes", "Brakes", "BRAKE - Syntax: B[Motor,State]"},
        {'A', 102, "ToolButtonAccelerate", "Accelerate",
         "ACCELERATE - Syntax: A[Direction,Motor,Distance,Start speed,Stop speed]"},
        {'S', 104, "ToolButtonSolenoid", "Head solenoid", "SOLENOID - Syntax: S[State]"},
        {'W', 106, "ToolButtonWait", "Wait", "WAIT - Syntax: W[Time ms]"},
        {'D', 108, "ToolButtonDecelerate", "Decelerate",
         "DECELERATE - Syntax: D[Direction,Motor,Distance,Start speed,Stop speed]"},
        {'P', 110, "ToolButtonPrint", "Print", "PRINT - Syntax: Intermittent P[] Continuous P[Speed]"},
        {'M', 112, "ToolButtonMoveDistance", "Move for distance",
         "MOVE - Syntax: M[Direction,Motor,Distance,Speed]"},
        {'T', 114, "ToolButtonMoveTime", "Move for time",
         "MOVE TIME - Syntax: T[Direction,Motor,Time,Speed]"},
        {'E', 162, "ToolButtonMoveToSetPoint", "Move to set point",
         "ENCODER SET POINT - Syntax E[Motor,Distance]"},
        {'F', 164, "ToolButtonEngageFoil", "Engage foil", "FOIL ENGAGE - Syntax F[State]"},
        {'O', 204, "ToolButtonSolenoidOut", "Out Solenoid", "SOLENOID OUT - Syntax: O[State]"},
        {'I', 206, "ToolButtonSolenoidIn", "In Solenoid", "SOLENOID IN - Syntax: I[State]"},
    };
    return blocks;
}

const TProfileBlock* BlockOfTag(int tag)
{
    for (const TProfileBlock& block : ProfileBlocks())
        if (block.Tag == tag)
            return &block;
    return nullptr;
}

const TProfileBlock* BlockOfLetter(char letter)
{
    // The cast keeps toupper away from negative char values, for which it is undefined. Letters
    // match without regard to case, so 'm' finds M.
    const char upper = char(std::toupper(uint8_t(letter)));
    for (const TProfileBlock& block : ProfileBlocks())
        if (block.Letter == upper)
            return &block;
    return nullptr;
}

unsigned BlockParameters(int tag, int modelClass)
{
    const TProfileBlock* block = BlockOfTag(tag);
    // An unknown tag asks for no fields.
    if (!block)
        return 0;
    switch (block->Letter) {
    case 'B':
        return ParameterMotor | ParameterSwitch;
    case 'A':
    case 'D':
        return Moving | ParameterEndSpeed;
    case 'S':
        return ParameterState;
    case 'W':
        return ParameterTime;
    case 'P':
        // For model class 1 a print block takes no parameters, and BlockText writes it as "P[]".
        return modelClass == 1 ? 0u : unsigned(ParameterStartSpeed | ParameterMotor);
    case 'M':
        return Moving;
    case 'T':
        return ParameterStartSpeed | ParameterTime | ParameterMotor | ParameterDirection;
    case 'E':
        return ParameterDistance | ParameterDirection;
    default: // F, O, I
        return ParameterSwitch;
    }
}

std::optional<AnsiString> BlockText(int tag, const TBlockValues& v, int modelClass)
{
    const TProfileBlock* block = BlockOfTag(tag);
    if (!block)
        return std::nullopt;
    const AnsiString letter(1, block->Letter);
    // Values are put in as given, without checks: an A block with direction 1, motor 2, distance
    // 300 and speeds 10 and 50 reads "A[1,2,300,10,50]".
    switch (block->Letter) {
    case 'B':
        return "B[" + v.Motor + "," + v.Switch + "]";
    case 'A':
    case 'D':
        return letter + "[" + v.Direction + "," + v.Motor + "," + v.Distance + "," + v.StartSpeed + "," +
               v.EndSpeed + "]";
    case 'S':
        return "S[" + v.State + "]";
    case 'W':
        return "W[" + v.Time + "]";
    case 'P':
        return modelClass == 1 ? AnsiString("P[]") : "P[" + v.Motor + "," + v.StartSpeed + "]";
    case 'M':
        return "M[" + v.Direction + "," + v.Motor + "," + v.Distance + "," + v.StartSpeed + "]";
    case 'T':
        return "T[" + v.Direction + "," + v.Motor + "," + v.Time + "," + v.StartSpeed + "]";
    case 'E':
        return "E[" + v.Direction + "," + v.Distance + "]";
    default: // F, O, I
        return letter + "[" + v.Switch + "]";
    }
}

std::vector<TBlockPicture> ProfilePictures(const AnsiString& profile)
{
    std::vector<TBlockPicture> pictures;
    if (profile.empty())
        return pictures;
    const size_t last = profile.size() - 1;
    // A "[" in the first place has no letter before it.
    for (size_t open = 1; open < profile.size(); ++open) {
        if (profile[open] != '[')
            continue;
        const TProfileBlock* block = BlockOfLetter(profile[open - 1]);
        if (!block)
            continue;
        size_t end = profile.find(']', open + 1);
        if (end == AnsiString::npos || end > last)
            end = last;
        pictures.push_back({block->Letter, block->Tag, profile.substr(open - 1, end - (open - 1)) + "]"});
    }
    return pictures;
}

TProfileFile ReadProfileFile(const AnsiString& fileName)
{
    TProfileFile result;
    // The file is opened at its end so that tellg gives its size before anything is read.
    std::ifstream file(NativePathFromAnsi(fileName), std::ios::binary | std::ios::ate);
    if (!file) {
        result.Error = MessageText(TextProfileNotOpened, {AnsiToWide(fileName)});
        return result;
    }
    const std::streamoff size = file.tellg();
    // A negative position means the size could not be found. The limit in the message is shown in
    // whole KiB.
    if (size < 0 || size_t(size) > MaxProfileFileSize) {
        result.Error =
            MessageText(TextProfileTooLarge, {AnsiToWide(fileName), int(MaxProfileFileSize / 1024)});
        return result;
    }
    std::string bytes(size_t(size), '\0');
    file.seekg(0);
    if (!file.read(bytes.data(), size)) {
        result.Error = MessageText(TextProfileNotRead, {AnsiToWide(fileName)});
        return result;
    }
    // The text stops at the first NUL byte, so anything after one is dropped. On any error Text
    // stays empty and Error holds the message.
    result.Text = bytes.substr(0, bytes.find('\0'));
    return result;
}

bool WriteProfileFile(const AnsiString& fileName, const AnsiString& profile)
{
    // Success is whatever ReplaceFileContents reports.
    return ReplaceFileContents(NativePathFromAnsi(fileName), profile);
}
