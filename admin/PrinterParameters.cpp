/*
 * Turns the table of printer settings into the read commands, reply parsing and write commands of
 * the parameters window. Readers parse reply texts with NumberValue, TimeValue and the like, each
 * giving nothing when the text does not have its form. BuildUpdatePlan is the write path: it
 * filters and orders the changes and hands each to PlanStep, which checks every field and makes
 * the commands. The result is either a whole TUpdatePlan or a single refusal with the plan
 * emptied. Password texts are zeroed by WipeStep, WipeWide and the plan's Clear, so no copy
 * lingers once a step or change is dropped.
 */
#include "admin/PrinterParameters.h"

#include "admin/PrinterReadBatches.h"
#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ShownText.h"
#include "platform/rtl/StrUtils.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

// The longest number a field may hold: what an int surely takes.
constexpr size_t MaxDigits = 9;

using F = TSettingForm;

// One entry per setting, read by SettingInfo at the setting's enum value, so entries must keep the
// enum's order; the array's size is PrinterSettingCount. MaxLength is 0 for button groups, which
// have no edit.
const std::array<TSettingInfo, PrinterSettingCount> Infos = {{
    {"Density", "_PanelDensity", "DENSITY", F::Number, 3, TextDensityHelp},
    {"Print Quantity", "_PanelQuantity", "PRINT_QUANTITY", F::Number, 5, TextPrintQuantityHelp},
    {"Resistance", "_PanelResistance", "PRINTHEAD_RESISTANCE", F::Number, 4, TextResistanceHelp},
    {"Print debounce", "_PanelPrintDebounce", "PRINT_DEBOUNCE", F::Number, 5, TextPrintDebounceHelp},
    {"Print Delay", "_PanelDelay", "PRINT_DELAY", F::Number, 4, TextPrintDelayHelp},
    {"Foil length", "_PanelFoilLength", "FOIL_LENGTH", F::Number, 4, TextFoilLengthHelp},
    {"Warning length", "_PanelWarningLength", "LOW_FOIL_LENGTH", F::Number, 2, TextWarningLengthHelp},
    {"Print Level", "_PanelPrintLevel", "PRINT_LEVEL", F::TwoState, 0, TextPrintLevelHelp},
    {"Relay Level", "_PanelRelayLevel", "RELAY_LEVEL", F::TwoState, 0, TextRelayLevelHelp},
    {"Inhibit Level", "_PanelInhibitLevel", "INHIBIT_LEVEL", F::TwoState, 0, TextInhibitLevelHelp},
    {"Foil/Ink warning level", "_PanelLowInkLevel", "LOW_INK_LEVEL", F::TwoState, 0, TextLowInkLevelHelp},
    {"Ink out Level", "_PanelInkOutLevel", "INK_OUT_LEVEL", F::TwoState, 0, TextInkOutLevelHelp},
    {"Print Buffer", "_PanelPrintBuffer", "PRINT_BUFFER", F::TwoState, 0, TextPrintBufferHelp},
    {"Label Orientation", "_PanelImageOrientation", "LABEL_ORIENTATION", F::Orientation, 0,
     TextLabelOrientationHelp},
    {"Time", "_PanelTime", "TIME", F::Time, 2, TextTimeHelp},
    {"Date", "_PanelDate", "DATE", F::Date, 2, TextDateHelp},
    {"Network", "_PanelNetwork", "IP_ADDRESS", F::Network, 15, TextNetworkHelp},
    {"Password", "_PanelPassword", "PASSWORD", F::Password, 10, TextPasswordHelp},
    {"Current print count", "_PanelPrintCount", "PRINT_COUNT", F::Number, 5, TextPrintCountHelp},
    {"Serial Number", "_PanelSerialNumber", "PRINTHEAD_SERIAL", F::Text, 4, TextSerialNumberHelp},
    {"Continuous rewind", "_PanelContinuousRewind", "REWIND", F::TwoState, 0, TextContinuousRewindHelp},
    {"Indexing", "_PanelIndexing", "FOIL_INDEX", F::Number, 3, TextIndexingHelp},
    {"Spit Delay", "_PanelSpitDelay", "SPIT_DELAY", F::Number, 5, TextSpitDelayHelp},
    {"Spit Interval", "_PanelSpitInterval", "SPIT_INTERVAL", F::Number, 5, TextSpitIntervalHelp},
    {"Printhead Closing", "_PanelPrintheadClosing", "PRINTHEAD_CLOSING", F::Number, 5,
     TextPrintheadClosingHelp},
    {"Print Stretch", "_PanelStretch", "PRINT_STRETCH", F::Number, 5, TextPrintStretchHelp},
    // The table has a text of its own for this setting.
    {"Prints after ink low", "_PanelInkLowPrint", "INK_LOW_PRINTS", F::Number, 4, TextInkLowPrintsHelp},
    {"Speed", "_PanelSpeed", "SPEED", F::Number, 3, TextSpeedHelp},
    {"Encoder", "_PanelEncoder", "ENCODER", F::TwoState, 0, TextEncoderHelp},
    {"Print Continuously", "_PanelContinuously", "CONTINUOUSLY_PRINT", F::TwoState, 0,
     TextPrintContinuouslyHelp},
    {"Date Language", "_PanelDateLanguage", "DATE_LANGUAGE", F::DateLanguage, 0, TextDateLanguageHelp},
    // An offset moves the printed image either way.
    {"X-Offset", "_PanelXOffset", "X_OFFSET", F::SignedNumber, 4, TextXOffsetHelp},
    {"Y-Offset", "_PanelYOffset", "Y_OFFSET", F::SignedNumber, 4, TextYOffsetHelp},
    {"Side Step", "_PanelTraverseFoil", "TRAVERSE_FOIL", F::TwoState, 0, TextSideStepHelp},
    {"FoilSave", "_PanelFoilSave", "FOILSAVE", F::Number, 3, TextFoilSaveHelp},
}};

// Copies of the four read batches, kept in TReadBatch order so ReadBatchCommand can index them by
// the batch's value.
const std::array<std::vector<const char*>, 4> BatchCommands = {{
    {ParameterReadBatchA.begin(), ParameterReadBatchA.end()},
    {ParameterReadBatchB.begin(), ParameterReadBatchB.end()},
    {ParameterReadBatchC.begin(), ParameterReadBatchC.end()},
    {ParameterReadBatchD.begin(), ParameterReadBatchD.end()},
}};

// True only when count characters from position from exist and all are ASCII digits; a count of
// zero or a span past the end gives false, so callers reject empty or short texts through it.
bool IsDigits(const AnsiString& text, size_t from, size_t count)
{
    if (count == 0 || from + count > text.size())
        return false;
    return std::all_of(text.begin() + std::ptrdiff_t(from), text.begin() + std::ptrdiff_t(from + count),
                       [](char c) { return c >= '0' && c <= '9'; });
}

// Bytes below 0x20 and DEL count; bytes of 0x80 and above pass, as the code page's own letters are
// among them.
bool HasControlCharacter(const AnsiString& text)
{
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

// Takes two digits at 0, two at 3 and thirdLength at 6, without checking the separators or
// anything after: "12:34:56" gives 12, 34 and 56, while a text shorter than 6 plus thirdLength
// gives nothing.
std::optional<TClockFields> ClockValue(const AnsiString& value, size_t thirdLength)
{
    if (!IsDigits(value, 0, 2) || !IsDigits(value, 3, 2) || !IsDigits(value, 6, thirdLength))
        return std::nullopt;
    return TClockFields{value.substr(0, 2), value.substr(3, 2), value.substr(6, thirdLength)};
}

// For Density and "55" this gives "SET_DENSITY 55".
AnsiString SetCommand(const TSettingInfo& info, const AnsiString& value)
{
    return AnsiString("SET_") + info.Keyword + " " + value;
}

// The writes go through a volatile pointer so the zeroing is carried out even though the text is
// cleared right after.
void WipeWide(WideString& secret)
{
    volatile char16_t* units = secret.data();
    for (size_t i = 0; i < secret.size(); ++i)
        units[i] = 0;
    secret.clear();
}

// Checks the fields of one change and makes its commands.
std::optional<TFieldRefusal> PlanStep(const TSettingChange& change, TUpdateStep& step,
                                      const TFieldName& fieldName)
{
    // Setting is stored first so that a refused step can still be recognised as the password's by
    // WipeStep.
    step.Setting = change.Setting;
    const TSettingInfo& info = SettingInfo(change.Setting);
    const std::vector<const char*> captions = FieldCaptions(change.Setting);
    // fields has at least as many entries as captions, so each case below can index its fixed
    // edits (one, or three for Time, Date, Network and Password) even when fewer were typed;
    // missing ones stay empty and fail their checks.
    const size_t fieldCount = std::max(captions.size(), change.Fields.size());
    // With no fieldName the English caption is used; a field past the captions takes the last one.
    auto name = [&](size_t field) {
        return fieldName ? fieldName(change.Setting, int(field))
                         : AnsiToWide(captions[std::min(field, captions.size() - 1)]);
    };
    auto refuse = [&](size_t field, WideString message) {
        return std::optional<TFieldRefusal>(TFieldRefusal{change.Setting, int(field), std::move(message)});
    };
    // The fields as the printer gets them, once each is known to arrive whole.
    std::vector<AnsiString> fields(fieldCount);
    // Wipes the converted password fields on every return, refusals included; other settings are
    // left alone.
    struct TWipe {
        std::vector<AnsiString>& Fields;
        bool Secret;
        ~TWipe()
        {
            if (Secret)
                for (AnsiString& field : Fields)
                    WipeSecret(field);
        }
    } wipe{fields, change.Setting == TPrinterSetting::Password};
    // Each edit is checked before conversion, since a character outside the code page would come
    // through WideToAnsi changed. Its converted text is then checked for control characters that
    // could split a command. The first bad field refuses the change.
    for (size_t i = 0; i < change.Fields.size(); ++i) {
        const WideString& typed = change.Fields[i];
        if (const WideString outside = FirstCharacterOutsideCodePage(typed); !outside.empty())
            return refuse(i, OutsideCodePageText(name(i), outside));
        fields[i] = WideToAnsi(typed);
        if (HasControlCharacter(fields[i]))
            return refuse(i, ControlCharacterText(name(i)));
    }

    std::vector<int> numbers;
    // Parses the first count fields in order as numbers of the setting's form, checks each against
    // its FieldRange when there is one, and appends it to numbers; the first failure refuses with
    // that field's index. Each form calls this once, so numbers[0] belongs to field 0.
    auto numbersOf = [&](size_t count) -> std::optional<TFieldRefusal> {
        for (size_t i = 0; i < count; ++i) {
            std::optional<int> number = SettingNumberValue(change.Setting, fields[i]);
            if (!number)
                return refuse(i, info.Form == F::SignedNumber ? NotASignedNumberText(name(i))
                                                              : NotANumberText(name(i)));
            if (std::optional<TFieldRange> range = FieldRange(change.Setting, int(i));
                range && (*number < range->Min || *number > range->Max))
                return refuse(i, OutOfRangeText(name(i), *range));
            numbers.push_back(*number);
        }
        return std::nullopt;
    };
    switch (info.Form) {
    case F::Number:
    case F::SignedNumber:
        if (auto refusal = numbersOf(1))
            return refusal;
        // The typed text is sent, not the parsed number, so "007" goes out as "SET_DENSITY 007".
        // The foil length adds READ_FOIL_LEFT after its SET.
        step.Commands = {SetCommand(info, fields[0])};
        if (change.Setting == TPrinterSetting::FoilLength)
            step.Commands.push_back("READ_FOIL_LEFT");
        break;
    case F::Text:
        // Text needs no check beyond the code page and control-character checks above.
        step.Commands = {SetCommand(info, fields[0])};
        break;
    case F::TwoState:
        // Any text other than "1" is sent as 0.
        step.Commands = {SetCommand(info, fields[0] == "1" ? "1" : "0")};
        break;
    case F::Orientation:
    case F::DateLanguage: {
        // The list's index goes to the printer counted from 1.
        const std::optional<int> value =
            info.Form == F::Orientation ? OrientationValue(fields[0]) : DateLanguageIndex(fields[0]);
        if (!value)
            return refuse(0, NotANumberText(name(0)));
        // Orientation "2" gives "SET_LABEL_ORIENTATION 2"; date language "3" parses to index 2 and
        // goes out as "SET_DATE_LANGUAGE 3".
        step.Commands = {SetCommand(info, std::to_string(*value + (info.Form == F::DateLanguage ? 1 : 0)))};
        break;
    }
    case F::Time:
    case F::Date:
        if (auto refusal = numbersOf(3))
            return refusal;
        // Times 7, 5 and 9 give SET_TIME, HOUR=07, MINUTE=05 and SECOND=09 on lines joined by CR
        // LF.
        step.Commands = {info.Form == F::Time ? SetTimeCommand(numbers[0], numbers[1], numbers[2])
                                              : SetDateCommand(numbers[0], numbers[1], numbers[2])};
        break;
    case F::Network: {
        // One keyword per edit, in field order: address, mask, gateway. A refusal on any of them
        // drops the whole step, including commands already pushed.
        static const char* const keywords[] = {"SET_IP_ADDRESS ", "SET_SUBNET_MASK ", "SET_GATEWAY "};
        for (size_t i = 0; i < 3; ++i) {
            if (!IsIpAddress(fields[i]))
                return refuse(i, NotAnAddressText(name(i)));
            step.Commands.push_back(keywords[i] + PadIpAddress(fields[i]));
        }
        break;
    }
    case F::Password:
        // Empty new and confirm edits are equal: the printer is then left
        // without a password, which the window asks about first.
        if (fields[1] != fields[2])
            return refuse(2, PasswordsDifferText());
        // Field 0, the old password, is kept apart to be compared with the reply to READ_PASSWORD.
        // Empty new and confirm edits give "SET_PASSWORD " with a trailing blank, which
        // PlanRemovesPassword looks for.
        step.Commands = {"READ_PASSWORD", "SET_PASSWORD " + fields[1]};
        step.OldPassword = fields[0];
        break;
    }
    return std::nullopt;
}

// entry indexes MessageTexts directly; args fill its placeholders through WideFormat.
WideString Message(int entry, std::initializer_list<TVarRec> args)
{
    return WideFormat(MessageTexts[size_t(entry)], args);
}

WideString JoinNames(const std::vector<WideString>& names)
{
    // Names are joined by ", " with none before the first; an empty list gives an empty text.
    WideString joined;
    for (const WideString& name : names)
        joined += (joined.empty() ? u"" : u", ") + name;
    return joined;
}

// Passwords leave no copy behind in the commands made.
void WipeStep(TUpdateStep& step)
{
    // Only password steps hold secrets: OldPassword and the SET_PASSWORD command.
    if (step.Setting != TPrinterSetting::Password)
        return;
    WipeSecret(step.OldPassword);
    for (AnsiString& command : step.Commands)
        WipeSecret(command);
}

} // namespace

const TSettingInfo& SettingInfo(TPrinterSetting setting)
{
    return Infos[size_t(setting)];
}

bool SettingIsWritten(TPrinterSetting setting)
{
    // Side Step and FoilSave are only read and shown.
    return setting != TPrinterSetting::TraverseFoil && setting != TPrinterSetting::FoilSave;
}

std::vector<const char*> FieldCaptions(TPrinterSetting setting)
{
    switch (setting) {
    case TPrinterSetting::Time:
        return {"Hours", "Minutes", "Seconds"};
    case TPrinterSetting::Date:
        return {"Day", "Month", "Year"};
    case TPrinterSetting::Network:
        return {"IP Address", "Subnet Mask", "Gateway"};
    case TPrinterSetting::Password:
        return {"Old Password", "New Password", "Confirm Password"};
    default:
        // A setting of one edit is named by its caption.
        return {SettingInfo(setting).Caption};
    }
}

AnsiString ReadBatchCommand(TReadBatch batch)
{
    AnsiString command;
    // Each READ_ command ends in CR LF, the last one included, so the batch goes out as one text.
    for (const char* read : BatchCommands[size_t(batch)])
        command += AnsiString(read) + "\r\n";
    return command;
}

std::optional<int> NumberValue(const AnsiString& value)
{
    // Nine digits at most keep std::stoi inside int's range (999999999 is below 2147483647); an
    // empty text fails IsDigits.
    if (value.size() > MaxDigits || !IsDigits(value, 0, value.size()))
        return std::nullopt;
    return std::stoi(value);
}

std::optional<int> SignedNumberValue(const AnsiString& value)
{
    // Only a single leading minus is taken: "-12" gives -12, while "-" and "--1" give nothing, and
    // "+5" fails NumberValue.
    if (!value.empty() && value[0] == '-') {
        std::optional<int> magnitude = NumberValue(value.substr(1));
        return magnitude ? std::optional<int>(-*magnitude) : std::nullopt;
    }
    return NumberValue(value);
}

std::optional<int> SettingNumberValue(TPrinterSetting setting, const AnsiString& value)
{
    return SettingInfo(setting).Form == F::SignedNumber ? SignedNumberValue(value) : NumberValue(value);
}

std::optional<TFieldRange> FieldRange(TPrinterSetting setting, int field)
{
    using S = TPrinterSetting;
    switch (setting) {
    case S::Time:
        // Field 0 is the hours, 0 to 23; minutes and seconds take 0 to 59.
        return TFieldRange{0, field == 0 ? 23 : 59};
    case S::Date:
        // The year is any four digits: YEAR= is zero-filled to four.
        if (field == 2)
            return std::nullopt;
        // Field 0 is the day, 1 to 31; field 1 is the month, 1 to 12.
        return TFieldRange{1, field == 0 ? 31 : 12};
    case S::Resistance:
        return TFieldRange{1000, 1500};
    case S::Density:
        return TFieldRange{0, 100};
    case S::Speed:
        return TFieldRange{100, 600};
    case S::PrintStretch:
        return TFieldRange{1, 10};
    // Other settings and fields have no range; only their edit's length bounds them.
    default:
        return std::nullopt;
    }
}

std::optional<bool> TwoStateValue(const AnsiString& value)
{
    if (value == "1")
        return true;
    if (value == "0")
        return false;
    return std::nullopt;
}

std::optional<int> OrientationValue(const AnsiString& value)
{
    // The digit itself is the value: "2" gives 2.
    if (value.size() == 1 && value[0] >= '0' && value[0] <= '3')
        return value[0] - '0';
    return std::nullopt;
}

std::optional<int> DateLanguageIndex(const AnsiString& value)
{
    // Shifted down by one: "1" gives 0 and "6" gives 5; PlanStep adds the one back when writing.
    if (value.size() == 1 && value[0] >= '1' && value[0] <= '6')
        return value[0] - '1';
    return std::nullopt;
}

std::optional<uint32_t> LedStatusValue(const AnsiString& value)
{
    // Reuses NumberValue's nine-digit bound, so the word is at most 999999999.
    if (std::optional<int> number = NumberValue(value))
        return uint32_t(*number);
    return std::nullopt;
}

std::optional<TClockFields> TimeValue(const AnsiString& value)
{
    return ClockValue(value, 2);
}

std::optional<TClockFields> DateValue(const AnsiString& value)
{
    return ClockValue(value, 4);
}

int LedSequenceOfStatus(uint32_t status)
{
    // Bits are tried in the order 8, 2, 4, 1, so the first set one wins: status 6 (2 and 4) gives
    // 1, and status 0 gives 6.
    if (status & 8)
        return 0;
    if (status & 2)
        return 1;
    if (status & 4)
        return 4;
    if (status & 1)
        return 5;
    return 6;
}

AnsiString SetTimeCommand(int hours, int minutes, int seconds)
{
    char text[80];
    // No CR LF follows the last line; numbers above 99 print all their digits.
    std::snprintf(text, sizeof text, "SET_TIME\r\nHOUR=%02d\r\nMINUTE=%02d\r\nSECOND=%02d", hours, minutes,
                  seconds);
    return text;
}

AnsiString SetDateCommand(int day, int month, int year)
{
    char text[80];
    // YEAR= is zero-filled to four digits: 24 gives YEAR=0024.
    std::snprintf(text, sizeof text, "SET_DATE\r\nDAY=%02d\r\nMONTH=%02d\r\nYEAR=%04d", day, month, year);
    return text;
}

bool IsIpAddress(const AnsiString& text)
{
    int parts = 0;
    size_t start = 0;
    while (true) {
        // find gives npos when no dot is left, which min turns into the text's end.
        const size_t end = std::min(text.find('.', start), text.size());
        const size_t length = end - start;
        // Empty parts (from "1..2" or a leading or trailing dot), more than three digits, or a
        // value above 255 fail; the three-digit limit keeps stoi small.
        if (length < 1 || length > 3 || !IsDigits(text, start, length) ||
            std::stoi(text.substr(start, length)) > 255)
            return false;
        ++parts;
        // Only a fourth part that ends the text passes: "1.2.3" ends at three parts and
        // "1.2.3.4.5" at five, so both give false.
        if (end == text.size())
            return parts == 4;
        start = end + 1;
    }
}

AnsiString PadIpAddress(const AnsiString& text)
{
    AnsiString result;
    size_t position = 0;
    int parts = 0;
    // Stops after four parts, so anything past a fourth dot is dropped; parts longer than three
    // characters are kept whole.
    while (position < text.size() && parts < 4) {
        const size_t end = std::min(text.find('.', position), text.size());
        AnsiString part = text.substr(position, end - position);
        if (part.size() < 3)
            part.insert(0, 3 - part.size(), '0');
        result += part;
        position = end + 1;
        ++parts;
        if (parts < 4)
            result += '.';
    }
    return result;
}

bool OldPasswordMatches(const AnsiString& printerReply, const AnsiString& typed)
{
    // Both sides are trimmed and lowered, so " Secret" matches "secret".
    return LowerCase(Trim(printerReply)) == LowerCase(Trim(typed));
}

TUpdatePlan::~TUpdatePlan()
{
    // Wipes password steps before the steps are destroyed.
    Clear();
}

void TUpdatePlan::Clear()
{
    for (TUpdateStep& step : Steps)
        WipeStep(step);
    Steps.clear();
}

const TUpdateStep* TUpdatePlan::Find(TPrinterSetting setting) const
{
    for (const TUpdateStep& step : Steps)
        if (step.Setting == setting)
            return &step;
    return nullptr;
}

bool PlanRemovesPassword(const TUpdatePlan& plan)
{
    // True only for a password step of two commands whose second is "SET_PASSWORD " with nothing
    // after it, as PlanStep makes from empty new and confirm edits.
    const TUpdateStep* password = plan.Find(TPrinterSetting::Password);
    return password && password->Commands.size() == 2 && password->Commands[1] == "SET_PASSWORD ";
}

std::optional<TFieldRefusal> BuildUpdatePlan(const std::vector<TSettingChange>& changes, TUpdatePlan& plan,
                                             const TFieldName& fieldName)
{
    // Unwritten settings are dropped before planning, so a change to Side Step or FoilSave is
    // neither checked nor sent.
    std::vector<const TSettingChange*> ordered;
    for (const TSettingChange& change : changes)
        if (SettingIsWritten(change.Setting))
            ordered.push_back(&change);
    // Sorting by enum value puts the steps in write order. Because the sort is stable, the first
    // change given for a setting stays ahead of later ones, and the Find below keeps only that
    // one.
    std::stable_sort(ordered.begin(), ordered.end(), [](const TSettingChange* a, const TSettingChange* b) {
        return a->Setting < b->Setting;
    });
    // Any earlier plan is wiped, even if this one is then refused.
    plan.Clear();
    for (const TSettingChange* change : ordered) {
        if (plan.Find(change->Setting))
            continue;
        TUpdateStep step;
        if (std::optional<TFieldRefusal> refusal = PlanStep(*change, step, fieldName)) {
            // The refused step's partial commands are wiped and plan.Clear empties what was built,
            // so a refusal always leaves the plan empty.
            WipeStep(step);
            plan.Clear();
            return refusal;
        }
        plan.Steps.push_back(std::move(step));
    }
    return std::nullopt;
}

void WipeChange(TSettingChange& change)
{
    // Every field is wiped, whatever the setting.
    for (WideString& field : change.Fields)
        WipeWide(field);
}

WideString ControlCharacterText(const WideString& name)
{
    return Message(TextFieldControlCharacter, {name});
}

WideString NotANumberText(const WideString& name)
{
    return Message(TextFieldNotANumber, {name});
}

WideString NotASignedNumberText(const WideString& name)
{
    return Message(TextFieldNotASignedNumber, {name});
}

WideString OutOfRangeText(const WideString& name, TFieldRange range)
{
    // The range reaches the text as its minimum and maximum after the name.
    return Message(TextFieldOutOfRange, {name, range.Min, range.Max});
}

WideString NotAnAddressText(const WideString& name)
{
    return Message(TextFieldNotAnAddress, {name});
}

WideString OutsideCodePageText(const WideString& name, const WideString& character)
{
    return Message(TextFieldOutsideCodePage, {name, character});
}

WideString PasswordsDifferText()
{
    return MessageTexts[TextPasswordsDiffer];
}

WideString PasswordWrongText()
{
    return MessageTexts[TextPasswordWrong];
}

WideString RemovePasswordQuestion()
{
    return MessageTexts[TextRemovePasswordQuestion];
}

WideString SettingsNotTakenText(const std::vector<WideString>& names)
{
    return Message(TextSettingsNotTaken, {JoinNames(names)});
}

WideString EverySettingTakenText()
{
    return MessageTexts[TextEverySettingTaken];
}

WideString UpdateSummaryText(const std::vector<WideString>& taken, const std::vector<WideString>& notTaken,
                             const std::vector<WideString>& notKnown, const std::vector<WideString>& notSent)
{
    WideString summary;
    auto add = [&summary](const WideString& sentence) {
        // Sentences are joined by a single blank; with all four lists empty the summary is empty.
        summary += (summary.empty() ? u"" : u" ") + sentence;
    };
    if (!taken.empty())
        add(Message(TextSettingsTaken, {JoinNames(taken)}));
    if (!notTaken.empty())
        add(SettingsNotTakenText(notTaken));
    if (!notKnown.empty())
        add(Message(TextSettingsNotKnown, {JoinNames(notKnown)}));
    if (!notSent.empty())
        add(Message(TextSettingsNotSent, {JoinNames(notSent)}));
    return summary;
}

WideString AddressChangeQuestion(const AnsiString& paddedAddress)
{
    return Message(TextAddressChangeQuestion, {AnsiToWide(paddedAddress)});
}

WideString ParametersCaption(const WideString& baseCaption, const AnsiString& printerType)
{
    // The printer's type goes through ShownText before it is formatted in.
    return Message(TextParametersCaption, {baseCaption, ShownText(printerType)});
}

WideString DiscardChangesQuestion(const std::vector<WideString>& names)
{
    return Message(TextDiscardChangesQuestion, {JoinNames(names)});
}

WideString NoSettingsOfThisPrinterText(const WideString& printerName)
{
    return Message(TextNoSettingsOfThisPrinter, {printerName});
}

WideString NoSettingsReadText()
{
    return MessageTexts[TextNoSettingsRead];
}

WideString NotAnIntegerText(const WideString& text)
{
    return Message(TextNotAnInteger, {text});
}
