#pragma once
// The service report file: the visit details (customer, engineer, date and
// the engineer's comments) and the settings of the printer as the settings
// check found or the engineer edited them, as an INI text file of 8-bit
// characters; the pick lists of companies and engineers kept next to the
// program; and the groups in which a report's writable settings go back to a
// printer.
#include "platform/rtl/Types.h"

#include <string>
#include <unordered_map>
#include <vector>

inline constexpr const char* VisitDetailsSection = "Visit Details";
inline constexpr const char* PrinterSetupSection = "Printer Setup";
inline constexpr const char* CompanyListFile = "Company.txt";
inline constexpr const char* EngineerListFile = "Engineer.txt";

struct TVisitDetails {
    AnsiString Customer;
    AnsiString Engineer;
    AnsiString Date;
    std::vector<AnsiString> Comments; // one per line of the engineer's comments
};

// One setting of the report: its READ_ command and value.
struct TReportSetting {
    AnsiString Read;
    AnsiString Value;
};

// What became of a report's writing.
struct TReportWritten {
    enum TOutcome { Written, ValueRefused, NotWritten } Outcome = Written;
    // ValueRefused: the key ("READ_DENSITY", "Comments3") whose value holds a
    // line break, which the file cannot keep on its line.
    AnsiString Key;
    // NotWritten: why, as the system says it.
    AnsiString Reason;
    explicit operator bool() const { return Outcome == Written; }
};

// Writes the report as a new file and puts it in the place of `fileName`, so
// that nothing of an older report (comment lines the engineer removed) stays.
// The text is made in one pass and written once, however many lines it has.
// When it is not written an old file stays as it was.
TReportWritten WriteServiceReport(const AnsiString& fileName, const TVisitDetails& visit,
                                  const std::vector<TReportSetting>& settings);

// A report read in one pass: its visit details (the comments from
// "Comments0" on, up to the first that is empty or missing) and the values of
// its "Printer Setup". Values are read as the profile calls read them (blanks
// and one pair of quotes around them taken off, at most 498 characters).
class TServiceReportFile {
public:
    explicit TServiceReportFile(const AnsiString& fileName);
    const TVisitDetails& Visit() const { return Visit_; }
    // One value of the "Printer Setup" (empty when it has none).
    AnsiString Setting(const AnsiString& readCommand) const;

private:
    TVisitDetails Visit_;
    std::unordered_map<std::string, AnsiString> Settings; // by key in capitals
};

TVisitDetails ReadVisitDetails(const AnsiString& fileName);
AnsiString ReadReportSetting(const AnsiString& fileName, const AnsiString& readCommand);
// A value of an INI file as the report and knowledge base read them: at most
// 498 characters, empty when missing.
AnsiString ReadIniValue(const AnsiString& section, const AnsiString& key, const AnsiString& fileName);

// A pick list: one name per line (CR LF or LF); empty when the file is missing.
std::vector<AnsiString> ReadPickList(const AnsiString& fileName);
// Writes the names with CR LF after each; false when the file cannot be written.
bool WritePickList(const AnsiString& fileName, const std::vector<AnsiString>& names);

// A writable setting as it goes back to a printer.
struct TSettingToSend {
    AnsiString Set;   // the SET_ command
    AnsiString Value; // what the row's edit holds
};
// Settings per group sent to the printer.
inline constexpr size_t SendGroupSize = 8;
struct TSendPlan {
    // The command texts, eight settings to a text ("SET_X value" and CR LF each).
    std::vector<AnsiString> Groups;
    // Set commands left out because their value cannot go to the printer: it
    // holds a control character, or the model is no number from 1 on.
    std::vector<AnsiString> Refused;
};
// Settings without a set command, the date and the time, and values that
// hold "CRC" are never sent.
TSendPlan SettingsSendGroups(const std::vector<TSettingToSend>& settings);
