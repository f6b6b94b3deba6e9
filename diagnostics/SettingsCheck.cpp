/*
 * Holds the settings table and the tests that sort each setting into a verdict group. MakeRows
 * builds the 78 rows once for SettingRows, and BatchCommands lists the same READ_ commands per
 * batch in the order SettingsBatch sends them. JudgeSetting judges one value through TestResult
 * and ApplyTest: the wrong test first, then the problem test. AnswersFromReport turns a batch text
 * and a lookup into the "name=value" answers a saved report holds. UpperAZ and DescriptionMatches
 * serve the description filter.
 */
#include "diagnostics/SettingsCheck.h"

#include "diagnostics/DiagnosticsValues.h"
#include "platform/rtl/StrUtils.h"

#include <algorithm>

namespace {

// An empty operator matches no branch in ApplyTest, so a None test is Skipped and leaves the
// verdict untouched.
constexpr TExpectedTest None{"", ""};

// Ink-printhead settings concern printhead type 1 only.
constexpr int InkHead = 1;

std::vector<TSettingRow> MakeRows()
{
    // Each row holds its batch, READ_ command, SET_ command, description entry, printhead type,
    // wrong test and problem test. Batches 1 to 7 here hold 8, 9, 8, 7, 10, 8 and 10 rows, 60 in
    // all. READ_DENSITY, for example, is wrong below 20 and a problem below 60: 15 lands in
    // VerdictWrong, 45 in VerdictProblem and 75 in VerdictNormal.
    std::vector<TSettingRow> rows = {
        {1, "READ_PRINTER_TYPE", "", 1, AllPrintheads, None, None},
        {1, "READ_PRINTHEAD_TYPE", "", 2, AllPrintheads, None, None},
        {1, "READ_PRINTER_VERSION", "", 3, AllPrintheads, None, None},
        {1, "READ_PIC_VERSION", "", 4, AllPrintheads, None, None},
        {1, "READ_PRINTER_FPGA", "", 5, AllPrintheads, None, None},
        {1, "READ_PRINTHEAD_SIZE", "", 6, AllPrintheads, None, None},
        {1, "READ_LOW_INK_LEVEL", "SET_LOW_INK_LEVEL", 76, AllPrintheads, None, None},
        {1, "READ_INK_OUT_LEVEL", "SET_INK_OUT_LEVEL", 77, InkHead, None, None},
        {2, "READ_FONT_USED", "", 7, AllPrintheads, {"=", "0"}, None},
        {2, "READ_FONT_SIZE", "", 8, AllPrintheads, {"=", "0"}, None},
        {2, "READ_PRINTAREA_HEIGHT", "", 9, AllPrintheads, None, None},
        {2, "READ_PRINTAREA_WIDTH", "", 10, AllPrintheads, None, None},
        {2, "READ_LABEL_TITLE", "", 11, AllPrintheads, None, None},
        {2, "READ_LABEL_AUTHOR", "", 12, AllPrintheads, None, None},
        {2, "READ_MACHINE_ID", "SET_MACHINE_ID", 13, AllPrintheads, None, None},
        {2, "READ_CUSTOMER_ID", "SET_CUSTOMER_ID", 14, AllPrintheads, None, None},
        {2, "READ_LINE_ID", "SET_LINE_ID", 15, AllPrintheads, None, None},
        {3, "READ_DENSITY", "SET_DENSITY", 16, AllPrintheads, {"<", "20"}, {"<", "60"}},
        {3, "READ_SPEED", "SET_SPEED", 17, AllPrintheads, None, None},
        {3, "READ_PRINTHEAD_RESISTANCE", "SET_PRINTHEAD_RESISTANCE", 18, AllPrintheads, {"<", "1020"}, None},
        {3, "READ_FOIL_LENGTH", "SET_FOIL_LENGTH", 19, AllPrintheads, None, None},
        {3, "READ_LOW_FOIL_LENGTH", "SET_LOW_FOIL_LENGTH", 20, AllPrintheads, None, None},
        {3, "READ_FOIL_LEFT", "SET_FOIL_LEFT", 21, AllPrintheads, None, None},
        {3, "READ_INHIBIT_LEVEL", "SET_INHIBIT_LEVEL", 22, AllPrintheads, None, None},
        {3, "READ_RELAY_LEVEL", "SET_RELAY_LEVEL", 23, AllPrintheads, None, None},
        {4, "READ_PRINT_DELAY", "SET_PRINT_DELAY", 24, AllPrintheads, None, {">", "0"}},
        {4, "READ_PRINT_BUFFER", "SET_PRINT_BUFFER", 25, AllPrintheads, None, None},
        {4, "READ_TRAVERSE_FOIL", "SET_TRAVERSE_FOIL", 26, AllPrintheads, None, None},
        {4, "READ_FOILSAVE", "SET_FOILSAVE", 27, AllPrintheads, None, None},
        {4, "READ_PRINT_LEVEL", "SET_PRINT_LEVEL", 28, AllPrintheads, None, None},
        {4, "READ_PRINT_QUANTITY", "SET_PRINT_QUANTITY", 29, AllPrintheads, None, None},
        {4, "READ_PRINT_COUNT", "SET_PRINT_COUNT", 30, AllPrintheads, None, None},
        {5, "READ_PRINTHEAD_SERIAL", "SET_PRINTHEAD_SERIAL", 31, AllPrintheads, None, None},
        {5, "READ_LABEL_ORIENTATION", "SET_LABEL_ORIENTATION", 32, AllPrintheads, None, {">", "0"}},
        {5, "READ_IP_ADDRESS", "SET_IP_ADDRESS", 33, AllPrintheads, None, None},
        {5, "READ_SUBNET_MASK", "SET_SUBNET_MASK", 34, AllPrintheads, None, None},
        {5, "READ_GATEWAY", "SET_GATEWAY", 35, AllPrintheads, None, None},
        {5, "READ_AUTOPRINT", "SET_AUTOPRINT", 36, AllPrintheads, None, {">", "0"}},
        {5, "READ_LED_STATUS", "", 37, AllPrintheads, None, None},
        {5, "READ_PREHEATER", "SET_PREHEATER", 38, AllPrintheads, None, None},
        {5, "READ_X_OFFSET", "SET_X_OFFSET", 39, AllPrintheads, None, {">", "0"}},
        {5, "READ_Y_OFFSET", "SET_Y_OFFSET", 40, AllPrintheads, None, {">", "0"}},
        {6, "READ_RUNNING", "SET_RUNNING", 41, AllPrintheads, None, {"=", "0"}},
        {6, "READ_ENCODER", "", 42, AllPrintheads, None, None},
        {6, "READ_SPIT_DELAY", "SET_SPIT_DELAY", 43, InkHead, None, None},
        {6, "READ_SPIT_INTERVAL", "SET_SPIT_INTERVAL", 44, InkHead, None, None},
        {6, "READ_PRINT_STRETCH", "SET_PRINT_STRETCH", 45, InkHead, None, None},
        {6, "READ_PRINTHEAD_CLOSING", "SET_PRINTHEAD_CLOSING", 46, InkHead, None, None},
        {6, "READ_ON_TIME", "", 47, AllPrintheads, None, {"=", "0"}},
        {6, "READ_INK_LOW_PRINTS", "SET_INK_LOW_PRINTS", 48, InkHead, None, None},
        {7, "READ_CONTINUOUSLY_PRINT", "SET_CONTINUOUSLY_PRINT", 49, AllPrintheads, None, {">", "0"}},
        // The printer has no set command for the inhibit delay; the one the
        // row would borrow writes the inhibit level. Read only.
        {7, "READ_INHIBIT_DELAY", "", 50, AllPrintheads, None, None},
        {7, "READ_PRINTHEAD_MILEAGE", "", 51, AllPrintheads, None, None},
        {7, "READ_DATE", "SET_DATE", 52, AllPrintheads, None, None},
        {7, "READ_TIME", "SET_TIME", 53, AllPrintheads, None, None},
        {7, "READ_PRINT_DEBOUNCE", "SET_PRINT_DEBOUNCE", 54, AllPrintheads, None, None},
        {7, "READ_SERVICE_TIME", "", 55, AllPrintheads, None, None},
        {7, "READ_PRINTS_DONE", "", 56, AllPrintheads, None, None},
        {7, "READ_POROUS", "", 57, InkHead, None, None},
        {7, "READ_MOTION", "", 58, InkHead, None, None},
    };
    // These are ten error slots with descriptions 59 to 68 in batch 8. Each is wrong when its
    // value contains "error" in any case, so "E5 ERROR" fails the C test.
    static const char* const errorSlots[10] = {"READ_ERROR_SLOT_0", "READ_ERROR_SLOT_1", "READ_ERROR_SLOT_2",
                                               "READ_ERROR_SLOT_3", "READ_ERROR_SLOT_4", "READ_ERROR_SLOT_5",
                                               "READ_ERROR_SLOT_6", "READ_ERROR_SLOT_7", "READ_ERROR_SLOT_8",
                                               "READ_ERROR_SLOT_9"};
    for (int n = 0; n < 10; ++n)
        rows.push_back({8, errorSlots[n], "", 59 + n, AllPrintheads, {"C", "error"}, None});
    // Batch 9 brings the count to 78 rows. Descriptions 76 and 77 sit on the ink-level rows of
    // batch 1, so each number from 1 to 78 is used once while the row order differs from the
    // description order.
    const std::vector<TSettingRow> last = {
        {9, "READ_ENCODER1_DPM", "", 69, AllPrintheads, None, None},
        {9, "READ_ENCODER2_DPM", "", 70, AllPrintheads, None, None},
        {9, "READ_PIXELS_IN_LABEL", "", 71, AllPrintheads, None, {"=", "0"}},
        {9, "READ_CHARACTER_SPACING", "SET_CHARACTER_SPACING", 72, AllPrintheads, None, {">", "0"}},
        {9, "READ_MODEL", "SET_MODEL", 73, AllPrintheads, None, None},
        {9, "READ_USER_COUNT", "", 74, AllPrintheads, None, None},
        {9, "READ_INPUT_LEVELS", "", 75, AllPrintheads, {"T", "64"}, None},
        {9, "READ_FOIL_INDEX", "SET_FOIL_INDEX", 78, AllPrintheads, None, {"!", "0"}},
    };
    rows.insert(rows.end(), last.begin(), last.end());
    return rows;
}

// The commands of each batch in the order the printer is asked, which is not
// always the order the rows are made in.
const char* const BatchCommands[SettingBatchCount][10] = {
    {"READ_PRINTER_TYPE", "READ_PRINTHEAD_TYPE", "READ_PRINTER_VERSION", "READ_PIC_VERSION",
     "READ_PRINTER_FPGA", "READ_PRINTHEAD_SIZE", "READ_LOW_INK_LEVEL", "READ_INK_OUT_LEVEL"},
    {"READ_FONT_USED", "READ_FONT_SIZE", "READ_LABEL_TITLE", "READ_LABEL_AUTHOR", "READ_PRINTAREA_HEIGHT",
     "READ_PRINTAREA_WIDTH", "READ_MACHINE_ID", "READ_CUSTOMER_ID", "READ_LINE_ID"},
    {"READ_DENSITY", "READ_SPEED", "READ_PRINTHEAD_RESISTANCE", "READ_FOIL_LENGTH", "READ_LOW_FOIL_LENGTH",
     "READ_FOIL_LEFT", "READ_INHIBIT_LEVEL", "READ_RELAY_LEVEL"},
    {"READ_PRINT_DELAY", "READ_PRINT_BUFFER", "READ_TRAVERSE_FOIL", "READ_FOILSAVE", "READ_PRINT_LEVEL",
     "READ_PRINT_QUANTITY", "READ_PRINT_COUNT"},
    {"READ_PRINTHEAD_SERIAL", "READ_LABEL_ORIENTATION", "READ_IP_ADDRESS", "READ_SUBNET_MASK", "READ_GATEWAY",
     "READ_AUTOPRINT", "READ_LED_STATUS", "READ_PREHEATER", "READ_X_OFFSET", "READ_Y_OFFSET"},
    {"READ_RUNNING", "READ_ENCODER", "READ_SPIT_DELAY", "READ_SPIT_INTERVAL", "READ_PRINT_STRETCH",
     "READ_PRINTHEAD_CLOSING", "READ_ON_TIME", "READ_INK_LOW_PRINTS"},
    {"READ_CONTINUOUSLY_PRINT", "READ_INHIBIT_DELAY", "READ_PRINTHEAD_MILEAGE", "READ_DATE", "READ_TIME",
     "READ_PRINT_DEBOUNCE", "READ_SERVICE_TIME", "READ_PRINTS_DONE", "READ_MOTION", "READ_POROUS"},
    {"READ_ERROR_SLOT_0", "READ_ERROR_SLOT_1", "READ_ERROR_SLOT_2", "READ_ERROR_SLOT_3", "READ_ERROR_SLOT_4",
     "READ_ERROR_SLOT_5", "READ_ERROR_SLOT_6", "READ_ERROR_SLOT_7", "READ_ERROR_SLOT_8", "READ_ERROR_SLOT_9"},
    {"READ_INPUT_LEVELS", "READ_ENCODER1_DPM", "READ_ENCODER2_DPM", "READ_PIXELS_IN_LABEL",
     "READ_CHARACTER_SPACING", "READ_MODEL", "READ_USER_COUNT", "READ_FOIL_INDEX"},
};
// Batches from this one on end without CR LF after their last command.
constexpr int FirstBatchWithoutEnd = 7;

// T counts as numeric because it masks the bits of a whole number; C, D and B compare text.
bool IsNumericOperator(const AnsiString& op)
{
    return op == "!" || op == "<" || op == ">" || op == "=" || op == "T";
}

} // namespace

const std::vector<TSettingRow>& SettingRows()
{
    // The vector is built on the first call and kept, so references to its rows stay valid for the
    // program's life.
    static const std::vector<TSettingRow> rows = MakeRows();
    return rows;
}

AnsiString SettingsBatch(int batch)
{
    // Batches are numbered from 1, so 0, 10 or a negative number yields an empty text.
    if (batch < 1 || batch > SettingBatchCount)
        return {};
    AnsiString text;
    for (const char* command : BatchCommands[batch - 1]) {
        // Aggregate initialisation fills the unused slots of a shorter batch with null, and the
        // first null ends it. Batches 5, 7 and 8 fill all ten slots and end with the array.
        if (!command)
            break;
        if (!text.empty())
            text += "\r\n";
        text += command;
    }
    // Batch 4, for example, is its seven commands joined by CR LF plus one more after
    // READ_PRINT_COUNT. Batch 8 ends directly with READ_ERROR_SLOT_9.
    if (batch < FirstBatchWithoutEnd)
        text += "\r\n";
    return text;
}

WideString UpperAZ(const WideString& text)
{
    WideString upper = text;
    // Only ASCII a to z change, so the length stays the same and a letter such as é is kept as it
    // is.
    for (WideChar& c : upper)
        if (c >= u'a' && c <= u'z')
            c = WideChar(c - u'a' + u'A');
    return upper;
}

TTestOutcome ApplyTest(const AnsiString& upperValue, const AnsiString& op, const AnsiString& operand)
{
    // Both sides must be whole numbers as ReplyInteger reads them. If either is not, the outcome
    // is NotANumber, which JudgeSetting turns into an untested row.
    if (IsNumericOperator(op)) {
        const std::optional<int> value = ReplyInteger(upperValue);
        const std::optional<int> limit = ReplyInteger(operand);
        if (!value || !limit)
            return TTestOutcome::NotANumber;
        // Each operator states when a value is bad: "<" 20 fails 15, ">" 0 fails 3, "=" 0 fails 0,
        // and "!" 0 fails any non-zero value. "T" 64 fails 70, since 70 AND 64 is 64, but passes
        // 5; the AND is read as signed, so a result with bit 31 set does not fail.
        bool bad = false;
        if (op == "!")
            bad = *value != *limit;
        else if (op == "<")
            bad = *value < *limit;
        else if (op == ">")
            bad = *value > *limit;
        else if (op == "=")
            bad = *value == *limit;
        else
            bad = int32_t(uint32_t(*value) & uint32_t(*limit)) > 0;
        return bad ? TTestOutcome::Failed : TTestOutcome::Passed;
    }
    // Only the operand is upper-cased here, since the value comes upper-cased. C fails when the
    // operand occurs in the value, D when it does not, and B when the value is not empty.
    const AnsiString upperOperand = UpperCase(operand);
    if (op == "C")
        return upperValue.find(upperOperand) != AnsiString::npos ? TTestOutcome::Failed
                                                                 : TTestOutcome::Passed;
    if (op == "D")
        return upperValue.find(upperOperand) == AnsiString::npos ? TTestOutcome::Failed
                                                                 : TTestOutcome::Passed;
    if (op == "B")
        return !upperValue.empty() ? TTestOutcome::Failed : TTestOutcome::Passed;
    return TTestOutcome::Skipped;
}

bool TestResult(const AnsiString& value, const AnsiString& op, const AnsiString& operand, int16_t& verdict,
                int16_t passCode, int16_t failCode)
{
    // The value is upper-cased here, so callers pass it as read.
    switch (ApplyTest(UpperCase(value), op, operand)) {
    case TTestOutcome::Passed:
        verdict = passCode;
        return true;
    case TTestOutcome::Failed:
        verdict = failCode;
        return true;
    // With no test, verdict keeps what the caller set, which JudgeSetting relies on for its
    // default VerdictNormal.
    case TTestOutcome::Skipped:
        return true;
    case TTestOutcome::NotANumber:
        break;
    }
    return false;
}

TJudgement JudgeSetting(const TSettingRow& row, int currentHead, const AnsiString& value)
{
    TJudgement judgement;
    // With the -1 from PrintheadTypeOf, every ink-head row goes to the other-printhead group
    // untested.
    if (row.Printhead != AllPrintheads && row.Printhead != currentHead) {
        judgement.Verdict = VerdictOtherHead;
        return judgement;
    }
    // A passed wrong test sets VerdictNormal and a failed one VerdictWrong. NotANumber stops here
    // with the default VerdictNormal and Untested set.
    if (!TestResult(value, row.Wrong.Operator, row.Wrong.Operand, judgement.Verdict, VerdictNormal,
                    VerdictWrong)) {
        judgement.Untested = true;
        return judgement;
    }
    // The problem test runs when the wrong test passed or had no test, since both leave
    // VerdictNormal. READ_PRINT_DELAY, for example, has no wrong test and the problem test ">" 0,
    // so 3 becomes VerdictProblem and 0 stays normal.
    if (judgement.Verdict == VerdictNormal && !TestResult(value, row.Problem.Operator, row.Problem.Operand,
                                                          judgement.Verdict, VerdictNormal, VerdictProblem))
        judgement.Untested = true;
    return judgement;
}

int PrintheadTypeOf(const AnsiString& value)
{
    const std::optional<int> type = ReplyInteger(value);
    // Any integer ReplyInteger accepts is returned as it is, even one no row names; such a type
    // also sends the ink-head rows to the other-printhead group.
    return type ? *type : -1;
}

AnsiString AnswersFromReport(const AnsiString& batch,
                             const std::function<AnsiString(const AnsiString&)>& lookup)
{
    AnsiString answers;
    AnsiString name;
    // Each collected name is looked up once, and empty answers are dropped, so a command the
    // report lacks gives no line.
    auto answer = [&] {
        const AnsiString value = lookup(name);
        if (!value.empty())
            answers += name + "=" + value + "\r\n";
        name.clear();
    };
    for (size_t i = 0; i < batch.size(); ++i) {
        const char c = batch[i];
        // LF is skipped and CR ends a name, so "READ_A\r\nREAD_B" with A as 1 and B empty gives
        // "READ_A=1\r\n".
        if (c == '\n')
            continue;
        if (c == '\r') {
            answer();
            continue;
        }
        name += c;
        // A final command without CR is answered at the last character. A batch ending in CR LF
        // was answered at the CR, and its final LF continues before this check, so no name is
        // asked twice.
        if (i + 1 == batch.size())
            answer();
    }
    return answers;
}

bool DescriptionMatches(const WideString& description, const WideString& filter)
{
    // Because both sides go through UpperAZ, "dens" finds "Density"; an empty filter returns true
    // before any conversion.
    return filter.empty() || UpperAZ(description).find(UpperAZ(filter)) != WideString::npos;
}
