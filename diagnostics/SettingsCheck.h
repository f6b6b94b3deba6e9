#pragma once
// The printer settings check: the 78 settings a service engineer checks, asked
// in nine batches of READ_ commands, the expected-value tests that name the
// bad condition of a setting, and the group each setting lands in. A setting
// whose value is missing or is no number where a numeric test wants one is
// left untested instead of ending the check.
#include "platform/rtl/Types.h"

#include <cstdint>
#include <functional>
#include <vector>

// The four groups of the report, by verdict.
enum TVerdict : int16_t {
    VerdictWrong = 0,     // "Settings that appear to be wrong or that would definetly affect printing"
    VerdictNormal = 1,    // "These commands are within normal settings"
    VerdictProblem = 2,   // "Problems likely to affect printing"
    VerdictOtherHead = 3, // "Command relevant to another type of printhead"
};
inline constexpr int VerdictCount = 4;

// A row's printhead type that stands for every printhead.
inline constexpr int AllPrintheads = 5;

// An operator ("", "!", "<", ">", "=", "C", "D", "B" or "T") and its operand:
// the condition under which a value is bad.
struct TExpectedTest {
    const char* Operator;
    const char* Operand;
};

struct TSettingRow {
    int Batch;        // 1..9
    const char* Read; // READ_ command, also the key of its value
    const char* Set;  // SET_ command; "" for a setting that cannot be written
    int Description;  // entry of ParameterNames
    int Printhead;    // AllPrintheads or the one printhead type it concerns
    TExpectedTest Wrong;
    TExpectedTest Problem;
};

inline constexpr int SettingBatchCount = 9;

// The 78 rows in the order they are made.
const std::vector<TSettingRow>& SettingRows();
// The text of batch 1..9 as it goes to the printer (the READ_ commands joined
// by CR LF; batches 7 to 9 without CR LF after their last command).
AnsiString SettingsBatch(int batch);

// Letters a to z made capitals; every other character as it is (the 8-bit
// form is UpperCase).
WideString UpperAZ(const WideString& text);

// What one test makes of a value (given upper-cased, as the report compares).
enum class TTestOutcome {
    Passed,    // the value is not bad
    Failed,    // the value is bad
    Skipped,   // no test: an empty or unknown operator
    NotANumber // a numeric test on a value or operand that is no whole number
};
TTestOutcome ApplyTest(const AnsiString& upperValue, const AnsiString& op, const AnsiString& operand);

// Sets `verdict` to passCode or failCode as the test says; leaves it as it is
// for no test. False (verdict unchanged) when a numeric test met a value that
// is no whole number.
bool TestResult(const AnsiString& value, const AnsiString& op, const AnsiString& operand, int16_t& verdict,
                int16_t passCode, int16_t failCode);

struct TJudgement {
    int16_t Verdict = VerdictNormal;
    // A test could not be applied (the value is missing or no number).
    bool Untested = false;
};
// The wrong test first; the problem test only when that passed. A row for
// another printhead than the current one is not tested.
TJudgement JudgeSetting(const TSettingRow& row, int currentHead, const AnsiString& value);

// The printhead type of a READ_PRINTHEAD_TYPE value; -1 when it is no whole
// number (then only the rows for every printhead are tested).
int PrintheadTypeOf(const AnsiString& value);

// The answers a report file gives for a batch: one "name=value" line with
// CR LF for each command of the batch whose value `lookup` finds not empty.
AnsiString AnswersFromReport(const AnsiString& batch,
                             const std::function<AnsiString(const AnsiString&)>& lookup);

// Whether a row's description shows for a filter: an empty filter shows every
// row; otherwise the filter must occur in it, letters a to z compared without
// regard to case (other letters as they are, so any script can be filtered).
bool DescriptionMatches(const WideString& description, const WideString& filter);
