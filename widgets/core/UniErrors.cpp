/*
 * Defines the layer's message records, each holding the program instance's address and a fixed
 * identifier, and turns a record's wide text into an AnsiString for exceptions.
 */
#include "widgets/core/UniErrors.h"

#include "platform/rtl/Conversions.h"

namespace {

// Every record below points at this one object.
constexpr HINSTANCE Program = MainInstance;

} // namespace

const TResStringRec SWideStringReadOddPos{&Program, 65520};
const TResStringRec SWideStringWriteOddPos{&Program, 65521};
const TResStringRec SWideStringOddSize{&Program, 65522};
const TResStringRec SWideStringNegativeSize{&Program, 65523};
const TResStringRec SWideStringNegativeCapacity{&Program, 65524};
const TResStringRec SWideStringOddPos{&Program, 65525};
const TResStringRec SWideStringPositionInvalid{&Program, 65526};
const TResStringRec SWideStringCapacityLessSize{&Program, 65527};
const TResStringRec SUniRequiresVista{&Program, 65528};
const TResStringRec SUniBufferOverflow{&Program, 65529};
const TResStringRec SUniInvalidUTF7{&Program, 65530};
const TResStringRec SUniInvalidFormatSpecifier{&Program, 65531};
const TResStringRec SUniArgumentTypeMismatch{&Program, 65532};
const TResStringRec SUniSpecifierCountMismatch{&Program, 65533};

// The text is loaded wide, then narrowed by WideToAnsi.
AnsiString LoadResString(PResStringRec ResString)
{
    return WideToAnsi(WideLoadResString(ResString));
}
