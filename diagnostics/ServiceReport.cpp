/*
 * Writes a service report as one INI text and reads it back the way the Windows profile calls
 * would, so that a report written here and a value read by ReadIniValue agree. WriteServiceReport
 * builds the whole text in memory. It stops at the first value that holds a line break, and
 * otherwise hands the text to ReplaceFileContents. TServiceReportFile parses the file once into a
 * map per section, with keys and values normalised by UpperKey and ProfileValue. The pick-list
 * functions and SettingsSendGroups share only the CR LF line form.
 */
#include "diagnostics/ServiceReport.h"

#include "diagnostics/DiagnosticsCommands.h"
#include "platform/rtl/Conversions.h"

#include "platform/os/FileReplace.h"
#include "platform/os/Folders.h"
#include "platform/os/IniDocument.h"
#include "platform/os/LastError.h"
#include "platform/os/ProfileStrings.h"
#include "platform/rtl/Exceptions.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace {

// The profile-string buffer the report and the knowledge base read with.
constexpr DWORD IniBuffer = 499;
// Comment lines are stored as Comments0, Comments1 and so on; the reader stops at the first empty
// or missing number.
constexpr const char* CommentsKey = "Comments";

// A bare file name would send the profile calls to the configuration folder;
// a report named so lies in the data folder like every other relative name.
AnsiString WithFolder(const AnsiString& fileName)
{
    // For example "report.ini" becomes ".\report.ini", while "sub/report.ini" is kept as it is.
    return fileName.find_first_of("\\/") == AnsiString::npos ? ".\\" + fileName : fileName;
}

// A key as the profile calls compare it: blanks around it taken off, letters
// in capitals.
std::string UpperKey(std::string key)
{
    // An all-blank key gives npos and becomes empty; otherwise last is at least first, so the
    // length is never negative.
    const size_t first = key.find_first_not_of(" \t");
    const size_t last = key.find_last_not_of(" \t");
    key = first == std::string::npos ? std::string() : key.substr(first, last - first + 1);
    for (char& c : key)
        c = char(std::toupper(uint8_t(c)));
    return key;
}

// A value as the profile calls give it: blanks around it and one pair of
// surrounding quotes taken off, cut to what their buffer holds.
AnsiString ProfileValue(std::string value)
{
    const size_t first = value.find_first_not_of(" \t");
    const size_t last = value.find_last_not_of(" \t");
    value = first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
    // This runs after trimming, and quotes come off only when both ends carry the same kind: 'abc'
    // gives abc, but 'abc" stays as it is.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    // IniBuffer - 1 leaves room for the terminating NUL, which matches the at most 498 characters
    // ReadIniValue can return.
    if (value.size() > IniBuffer - 1)
        value.resize(IniBuffer - 1);
    return value;
}

} // namespace

AnsiString ReadIniValue(const AnsiString& section, const AnsiString& key, const AnsiString& fileName)
{
    // The buffer is zeroed and the default is "", so a missing key, section or file yields an
    // empty string.
    char buffer[IniBuffer] = {};
    GetPrivateProfileStringA(section.c_str(), key.c_str(), "", buffer, IniBuffer,
                             WithFolder(fileName).c_str());
    return buffer;
}

TReportWritten WriteServiceReport(const AnsiString& fileName, const TVisitDetails& visit,
                                  const std::vector<TReportSetting>& settings)
{
    // The file in the form the profile calls read, made in one pass.
    std::string text;
    TReportWritten result;
    auto section = [&](const char* name) { text += AnsiString("[") + name + "]\r\n"; };
    auto put = [&](const AnsiString& key, const AnsiString& value) {
        // Once a value is refused, the rest is skipped, so Key names the first offending key and
        // the text is never written.
        if (result.Outcome == TReportWritten::ValueRefused)
            return;
        // The explicit length 3 keeps the NUL in the search set, because a plain "\r\n\0" literal
        // would end at the NUL.
        if (value.find_first_of(AnsiString("\r\n\0", 3)) != AnsiString::npos) {
            result.Outcome = TReportWritten::ValueRefused;
            result.Key = key;
            return;
        }
        text += key + "=" + value + "\r\n";
    };
    section(VisitDetailsSection);
    put("Customer", visit.Customer);
    put("Engineer", visit.Engineer);
    put("Date", visit.Date);
    for (size_t i = 0; i < visit.Comments.size(); ++i)
        put(CommentsKey + std::to_string(i), visit.Comments[i]);
    section(PrinterSetupSection);
    for (const TReportSetting& setting : settings)
        put(setting.Read, setting.Value);
    if (result.Outcome == TReportWritten::ValueRefused)
        return result;
    // This is reached only when every value was accepted; on failure the system's message is kept
    // for the caller.
    if (!ReplaceFileContents(NativePathFromAnsi(fileName), text)) {
        result.Outcome = TReportWritten::NotWritten;
        result.Reason = SysErrorMessage(GetLastError());
    }
    return result;
}

TServiceReportFile::TServiceReportFile(const AnsiString& fileName)
{
    // A missing or unreadable file yields no document, which leaves the visit details empty and no
    // settings.
    const std::shared_ptr<const TIniDocument> document = ReadProfileDocument(WithFolder(fileName).c_str());
    if (!document)
        return;
    // Each section's lines once, into maps: a report of many thousand comment
    // lines opens in time proportional to its size.
    auto keysOf = [&](const char* section) {
        std::unordered_map<std::string, AnsiString> values;
        for (const std::string& line : document->SectionLines<char>(section)) {
            const size_t equals = line.find('=');
            if (equals == std::string::npos)
                continue;
            // emplace keeps the first of duplicate keys, and keys differing only in case collide
            // after UpperKey.
            values.emplace(UpperKey(line.substr(0, equals)), ProfileValue(line.substr(equals + 1)));
        }
        return values;
    };
    const std::unordered_map<std::string, AnsiString> visit = keysOf(VisitDetailsSection);
    auto value = [&](const AnsiString& key) {
        const auto found = visit.find(UpperKey(key));
        return found == visit.end() ? AnsiString() : found->second;
    };
    Visit_.Customer = value("Customer");
    Visit_.Engineer = value("Engineer");
    Visit_.Date = value("Date");
    // For example, Comments0=a, Comments1= and Comments2=b give only "a".
    for (size_t i = 0;; ++i) {
        AnsiString line = value(CommentsKey + std::to_string(i));
        if (line.empty())
            break;
        Visit_.Comments.push_back(std::move(line));
    }
    Settings = keysOf(PrinterSetupSection);
}

AnsiString TServiceReportFile::Setting(const AnsiString& readCommand) const
{
    // The key is upper-cased as the map keys were, so "read_density" finds READ_DENSITY.
    const auto found = Settings.find(UpperKey(readCommand));
    return found == Settings.end() ? AnsiString() : found->second;
}

TVisitDetails ReadVisitDetails(const AnsiString& fileName)
{
    // Each call parses the whole file again; to read several values, keep one TServiceReportFile.
    return TServiceReportFile(fileName).Visit();
}

AnsiString ReadReportSetting(const AnsiString& fileName, const AnsiString& readCommand)
{
    return TServiceReportFile(fileName).Setting(readCommand);
}

std::vector<AnsiString> ReadPickList(const AnsiString& fileName)
{
    std::vector<AnsiString> names;
    std::ifstream file(NativePathFromAnsi(fileName), std::ios::binary);
    if (!file)
        return names;
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    size_t start = 0;
    // A final LF adds no empty name, but a blank line in the middle does: "A\r\n\r\nB\r\n" yields
    // A, an empty name, and B.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        AnsiString line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        names.push_back(std::move(line));
        start = end + 1;
    }
    return names;
}

bool WritePickList(const AnsiString& fileName, const std::vector<AnsiString>& names)
{
    std::string text;
    for (const AnsiString& name : names)
        text += name + "\r\n";
    return ReplaceFileContents(NativePathFromAnsi(fileName), text);
}

TSendPlan SettingsSendGroups(const std::vector<TSettingToSend>& settings)
{
    TSendPlan plan;
    AnsiString group;
    size_t count = 0;
    for (const TSettingToSend& setting : settings) {
        // These are dropped without a note in Refused: a read-only row, the clock settings, and
        // any value holding CRC.
        if (setting.Set.empty() || setting.Set == "SET_DATE" || setting.Set == "SET_TIME" ||
            setting.Value.find("CRC") != AnsiString::npos)
            continue;
        // An empty result from SettingCommand means the value was turned down, so its set command
        // is listed instead of sent.
        const std::optional<AnsiString> command = SettingCommand(setting.Set, AnsiToWide(setting.Value));
        if (!command) {
            plan.Refused.push_back(setting.Set);
            continue;
        }
        group += *command + "\r\n";
        // Only sent settings count: 19 that pass make groups of 8, 8 and 3, and the last group is
        // flushed after the loop.
        if (++count == SendGroupSize) {
            plan.Groups.push_back(group);
            group.clear();
            count = 0;
        }
    }
    if (!group.empty())
        plan.Groups.push_back(group);
    return plan;
}
