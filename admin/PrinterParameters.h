#pragma once
// The settings of a Zelt printer that the parameters window shows and writes:
// what each one is called, where it lives, how it is read and written; the
// read batches and the values taken out of their replies; and the commands an
// update sends, every field checked before the first one goes out.
#include "platform/rtl/Types.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// The settings, in the order an update writes them. Side Step and FoilSave
// come last: they are read and shown, never written.
enum class TPrinterSetting {
    Density,
    PrintQuantity,
    Resistance,
    PrintDebounce,
    PrintDelay,
    FoilLength,
    WarningLength,
    PrintLevel,
    RelayLevel,
    InhibitLevel,
    LowInkLevel,
    InkOutLevel,
    PrintBuffer,
    LabelOrientation,
    Time,
    Date,
    Network,
    Password,
    PrintCount,
    SerialNumber,
    ContinuousRewind,
    Indexing,
    SpitDelay,
    SpitInterval,
    PrintheadClosing,
    PrintStretch,
    InkLowPrints,
    Speed,
    Encoder,
    Continuously,
    DateLanguage,
    XOffset,
    YOffset,
    TraverseFoil,
    FoilSave,
};
constexpr int PrinterSettingCount = 35;

// How a setting is edited, and so how its command is made.
enum class TSettingForm {
    Number,       // an edit of digits: the keyword, a blank and the digits
    SignedNumber, // the same, with a minus sign before a value below zero
    Text,         // an edit of text without control characters, sent as typed
    TwoState,     // two radio buttons: "1" for High, On or External, "0" for the other
    Orientation,  // four radio buttons: their number, 0 to 3
    Time,         // hours, minutes, seconds: the multi-line SET_TIME
    Date,         // day, month, year: the multi-line SET_DATE
    Network,      // address, mask, gateway: three commands, padded addresses
    Password,     // old, new, confirm: checked against the printer's
    DateLanguage, // a list: its index plus one
};

struct TSettingInfo {
    // The setting's name in messages; for settings of several edits, the
    // names of the edits (FieldCaptions).
    const char* Caption;
    // The panel that holds the setting's controls and carries its change mark.
    const char* Panel;
    // READ_ and SET_ followed by this give the setting's commands (the
    // network's three and the password's are made apart).
    const char* Keyword;
    TSettingForm Form;
    // The characters each of its edits takes.
    int MaxLength;
    // Its help text, an entry of MessageTexts.
    int HelpEntry;
};

const TSettingInfo& SettingInfo(TPrinterSetting setting);
inline TPrinterSetting SettingAt(int index)
{
    return TPrinterSetting(index);
}
// False for Side Step and FoilSave, which an update never writes.
bool SettingIsWritten(TPrinterSetting setting);
// The names of a setting's edits, in field order ("Hours", "Minutes",
// "Seconds"); one name for a setting of one edit.
std::vector<const char*> FieldCaptions(TPrinterSetting setting);

// ---------------------------------------------------------------- reading

// The four read batches: A always, B always after A, C for an ink printhead,
// D for a foil printhead.
enum class TReadBatch { A, B, C, D };
// The batch's READ_ commands, each followed by CR LF.
AnsiString ReadBatchCommand(TReadBatch batch);
// READ_PRINTHEAD_TYPE of an ink and of a foil printhead.
constexpr const char* InkPrinthead = "1";
constexpr const char* FoilPrinthead = "0";

// The values of a reply, or nothing when the printer's text does not have
// the form: the control then keeps what it showed.
// One to nine digits.
std::optional<int> NumberValue(const AnsiString& value);
// The same, or "-" and one to nine digits.
std::optional<int> SignedNumberValue(const AnsiString& value);
// The value of a setting of one edit as the printer gave it: a number of
// its form (signed for the offsets).
std::optional<int> SettingNumberValue(TPrinterSetting setting, const AnsiString& value);

// The whole numbers a field takes where the printer or the setting's bar
// bounds them: the clock's hours, minutes, seconds, day and month, the
// printhead's resistance, and the density, speed and print stretch of their
// bars. Other numbers are bounded by their edit's length only.
struct TFieldRange {
    int Min;
    int Max;
};
std::optional<TFieldRange> FieldRange(TPrinterSetting setting, int field);
// "1" true, "0" false.
std::optional<bool> TwoStateValue(const AnsiString& value);
// "0" to "3".
std::optional<int> OrientationValue(const AnsiString& value);
// The list index of "1" to "6".
std::optional<int> DateLanguageIndex(const AnsiString& value);
// The LED status word: digits.
std::optional<uint32_t> LedStatusValue(const AnsiString& value);

struct TClockFields {
    AnsiString First, Second, Third;
    bool operator==(const TClockFields&) const = default;
};
// "hh:mm:ss": hours at 1 and 2, minutes at 4 and 5, seconds at 7 and 8 (the
// separators are not looked at), each two digits.
std::optional<TClockFields> TimeValue(const AnsiString& value);
// "dd/mm/yyyy": day at 1 and 2, month at 4 and 5, year at 7 to 10.
std::optional<TClockFields> DateValue(const AnsiString& value);

// The LED sequence of the LED help window that stands for a status word:
// 8 diagnostics (0), else 2 an error (1), else 4 low foil (4), else 1 a label
// loaded (5), else no label (6).
int LedSequenceOfStatus(uint32_t status);

// ---------------------------------------------------------------- writing

// "SET_TIME" and HOUR=, MINUTE=, SECOND= lines, two digits each, joined by
// CR LF with none after the last.
AnsiString SetTimeCommand(int hours, int minutes, int seconds);
// "SET_DATE" and DAY=, MONTH= (two digits) and YEAR= (four) lines.
AnsiString SetDateCommand(int day, int month, int year);

// A dotted address of four parts of 1 to 3 digits, each 0 to 255.
bool IsIpAddress(const AnsiString& text);
// Each part left-padded with "0" to three characters, at most four parts:
// 192.168.1.5 gives 192.168.001.005. Callers pad only what IsIpAddress takes.
AnsiString PadIpAddress(const AnsiString& text);

// The password the printer answers READ_PASSWORD with and the old password
// typed are the same, letter case and surrounding blanks aside.
bool OldPasswordMatches(const AnsiString& printerReply, const AnsiString& typed);

// What the user left in a changed setting: the texts of its edits in field
// order, as typed, or for button groups and the list the value they stand
// for ("1" or "0", "0" to "3", the date language's list index plus one).
struct TSettingChange {
    TPrinterSetting Setting;
    std::vector<WideString> Fields;
};

// What an update sends for one setting. Commands go out in turn, each only
// when the one before was taken. For the password the commands are
// READ_PASSWORD and the SET_PASSWORD to send when OldPassword matches the
// first reply; for the foil length, SET_FOIL_LENGTH and READ_FOIL_LEFT.
struct TUpdateStep {
    TPrinterSetting Setting = TPrinterSetting::Density;
    std::vector<AnsiString> Commands;
    AnsiString OldPassword;
};

// The steps of an update, in write order. Password texts are wiped when the
// plan goes.
class TUpdatePlan {
public:
    TUpdatePlan() = default;
    ~TUpdatePlan();
    TUpdatePlan(const TUpdatePlan&) = delete;
    TUpdatePlan& operator=(const TUpdatePlan&) = delete;
    std::vector<TUpdateStep> Steps;
    // Wipes the password texts and drops every step.
    void Clear();
    // The step of a setting, or null when it is not changed.
    const TUpdateStep* Find(TPrinterSetting setting) const;
};

// Why an update sends nothing: the setting, its field (index into Fields) and
// the message for the user.
struct TFieldRefusal {
    TPrinterSetting Setting;
    int Field = 0;
    WideString Message;
};

// Wipes the texts of a change (a password's, once used).
void WipeChange(TSettingChange& change);

// True when the plan leaves the printer without a password (empty new and
// confirm edits): the user is asked before it is sent.
bool PlanRemovesPassword(const TUpdatePlan& plan);

// The name of a field in messages (setting, index into Fields); the English
// captions of FieldCaptions when none is given.
using TFieldName = std::function<WideString(TPrinterSetting setting, int field)>;

// Checks every changed setting and builds the update. A field with a
// character the ANSI code page cannot hold (it would reach the printer as
// "?") or one that would put a control character into a command, a number
// that is not one of its form or lies outside its range, an address that is
// not four parts of 0 to 255, or a new password that its confirmation does
// not repeat refuses the whole update. Empty new and confirm passwords are
// no refusal: the printer is then left without one (PlanRemovesPassword).
std::optional<TFieldRefusal> BuildUpdatePlan(const std::vector<TSettingChange>& changes, TUpdatePlan& plan,
                                             const TFieldName& fieldName = nullptr);

// The messages of the refusals, from the message table.
WideString ControlCharacterText(const WideString& name);
WideString NotANumberText(const WideString& name);
WideString NotASignedNumberText(const WideString& name);
WideString OutOfRangeText(const WideString& name, TFieldRange range);
WideString NotAnAddressText(const WideString& name);
WideString OutsideCodePageText(const WideString& name, const WideString& character);
// The printers' own texts of a wrong password (TextPasswordsDiffer, TextPasswordWrong).
WideString PasswordsDifferText();
WideString PasswordWrongText();

// The other texts of an update and a read.
// The question before the printer is left without a password.
WideString RemovePasswordQuestion();
// The settings the printer did not take, by name, joined by ", ".
WideString SettingsNotTakenText(const std::vector<WideString>& names);
WideString EverySettingTakenText();
// The summary of an update that not every setting went through: a sentence
// for the settings the printer took, one for those it refused, one for those
// whose fate is not known (the link broke after they were sent) and one for
// those never sent (the link broke or was stopped before them); each only
// when it names a setting.
WideString UpdateSummaryText(const std::vector<WideString>& taken, const std::vector<WideString>& notTaken,
                             const std::vector<WideString>& notKnown, const std::vector<WideString>& notSent);
// The question before the printer reached over the network takes a new address.
WideString AddressChangeQuestion(const AnsiString& paddedAddress);
// The window's caption once the printer has told its type.
WideString ParametersCaption(const WideString& baseCaption, const AnsiString& printerType);
// The question before a read discards the changes not yet sent.
WideString DiscardChangesQuestion(const std::vector<WideString>& names);
// Why a printer of another model class shows no settings.
WideString NoSettingsOfThisPrinterText(const WideString& printerName);
WideString NoSettingsReadText();
// An edit's text that Enter cannot put on its bar.
WideString NotAnIntegerText(const WideString& text);
