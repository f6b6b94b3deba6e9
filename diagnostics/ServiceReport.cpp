#include "diagnostics/ServiceReport.h"

#include "diagnostics/DiagnosticsCommands.h"
#include "platform/rtl/Conversions.h"

#include "platform/os/FileReplace.h"
#include "platform/os/Folders.h"
#include "platform/os/ProfileStrings.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace {

// The profile-string buffer the report and the knowledge base read with.
constexpr DWORD IniBuffer = 499;
constexpr const char* CommentsKey = "Comments";

// A bare file name would send the profile calls to the configuration folder;
// a report named so lies in the data folder like every other relative name.
AnsiString WithFolder(const AnsiString& fileName)
{
    return fileName.find_first_of("\\/") == AnsiString::npos ? ".\\" + fileName : fileName;
}

} // namespace

AnsiString ReadIniValue(const AnsiString& section, const AnsiString& key, const AnsiString& fileName)
{
    char buffer[IniBuffer] = {};
    GetPrivateProfileStringA(section.c_str(), key.c_str(), "", buffer, IniBuffer,
                             WithFolder(fileName).c_str());
    return buffer;
}

bool WriteServiceReport(const AnsiString& fileName, const TVisitDetails& visit,
                        const std::vector<TReportSetting>& settings)
{
    // Written key by key into a new file beside the old one, then moved over it.
    const AnsiString fresh = WithFolder(fileName) + ".new";
    const std::string native = NativePathFromAnsi(fileName);
    const std::string nativeFresh = NativePathFromAnsi(fresh);
    std::remove(nativeFresh.c_str());
    bool written = true;
    auto put = [&](const char* section, const AnsiString& key, const AnsiString& value) {
        written = written && WritePrivateProfileStringA(section, key.c_str(), value.c_str(), fresh.c_str());
    };
    put(VisitDetailsSection, "Customer", visit.Customer);
    put(VisitDetailsSection, "Engineer", visit.Engineer);
    put(VisitDetailsSection, "Date", visit.Date);
    for (size_t i = 0; i < visit.Comments.size(); ++i)
        put(VisitDetailsSection, CommentsKey + std::to_string(i), visit.Comments[i]);
    for (const TReportSetting& setting : settings)
        put(PrinterSetupSection, setting.Read, setting.Value);
    if (!written || std::rename(nativeFresh.c_str(), native.c_str()) != 0) {
        std::remove(nativeFresh.c_str());
        return false;
    }
    return true;
}

TVisitDetails ReadVisitDetails(const AnsiString& fileName)
{
    TVisitDetails visit;
    visit.Customer = ReadIniValue(VisitDetailsSection, "Customer", fileName);
    visit.Engineer = ReadIniValue(VisitDetailsSection, "Engineer", fileName);
    visit.Date = ReadIniValue(VisitDetailsSection, "Date", fileName);
    for (size_t i = 0;; ++i) {
        AnsiString line = ReadIniValue(VisitDetailsSection, CommentsKey + std::to_string(i), fileName);
        if (line.empty())
            break;
        visit.Comments.push_back(std::move(line));
    }
    return visit;
}

AnsiString ReadReportSetting(const AnsiString& fileName, const AnsiString& readCommand)
{
    return ReadIniValue(PrinterSetupSection, readCommand, fileName);
}

std::vector<AnsiString> ReadPickList(const AnsiString& fileName)
{
    std::vector<AnsiString> names;
    std::ifstream file(NativePathFromAnsi(fileName), std::ios::binary);
    if (!file)
        return names;
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    size_t start = 0;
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
        if (setting.Set.empty() || setting.Set == "SET_DATE" || setting.Set == "SET_TIME" ||
            setting.Value.find("CRC") != AnsiString::npos)
            continue;
        const std::optional<AnsiString> command = SettingCommand(setting.Set, AnsiToWide(setting.Value));
        if (!command) {
            plan.Refused.push_back(setting.Set);
            continue;
        }
        group += *command + "\r\n";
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
