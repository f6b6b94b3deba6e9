// Profile-string lookups in a language file as large as the main window's,
// against the baseline of only reading the file's bytes from disk; and the
// INI reader's name lists of a file of 40,000 sections, against the baseline
// of only splitting the same bytes into lines.
#include "bench/support/BenchRatios.h"
#include "bench/support/ProcessTempPath.h"
#include "platform/os/IniDocument.h"
#include "platform/os/ProfileStrings.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Sixteen keys per section; with 400 sections the file holds 6,400 key lines under 400 headers.
const char* const Languages[] = {"ENGLISH",   "FRENCH",  "GERMAN",  "SPANISH", "ITALIAN",    "DUTCH",
                                 "SWEDISH",   "POLISH",  "TURKISH", "DANISH",  "PORTUGUESE", "RUSSIAN",
                                 "HUNGARIAN", "CHINESE", "KOREAN",  "JAPANESE"};
// Also the modulus of SectionName, so the lookups cycle through every section of the file.
constexpr int Sections = 400;

// A language file: one section per translatable text, one key per language.
// Its time stamp says when it last changed: files changed just now are read
// afresh on every lookup.
const benchsupport::TProcessTempPath BenchFolder("varnimo-bench-ini");

std::string LanguageFile(const char* name, std::chrono::hours age)
{
    const fs::path& folder = BenchFolder.Path();
    fs::create_directories(folder);
    fs::path file = folder / name;
    // The file is rewritten in full each time, with CR LF line ends.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    for (int s = 0; s < Sections; ++s) {
        out << "[ToolButton" << s << " Hint]\r\n";
        for (const char* language : Languages)
            out << language << "=Text of button " << s << " in " << language << "\r\n";
    }
    // The stream is closed before the time stamp is set, so the write-out on close cannot move the
    // stamp back to now.
    out.close();
    // A positive age dates the file in the past; hours(-1) dates it one hour ahead.
    fs::last_write_time(file, fs::file_time_type::clock::now() - age);
    return file.string();
}

const std::string& SettledFile()
{
    // Static, so the file is written once per process, on the first call.
    static const std::string path = LanguageFile("FormMain.ini", std::chrono::hours(1));
    return path;
}

// Dated in the future, so that it never counts as settled.
const std::string& ChangingFile()
{
    static const std::string path = LanguageFile("FormChanging.ini", std::chrono::hours(-1));
    return path;
}

std::string SectionName(int& section)
{
    // The counter is post-incremented and wrapped: calls 0 to 399 give sections 0 to 399, and call
    // 400 gives "ToolButton0 Hint" again.
    return "ToolButton" + std::to_string(section++ % Sections) + " Hint";
}

void BM_ReadFileBytes(benchmark::State& state)
{
    // The baseline opens, sizes and reads the whole file in every iteration, with no parsing.
    const std::string& path = SettledFile();
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        std::string bytes(fs::file_size(path), '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_ReadFileBytes);

// Before timing, a look-up is checked to give the text the file holds.
bool LooksUpTheText(benchmark::State& state, const std::string& path)
{
    char buffer[499];
    // The return value is the count of characters copied; the expected text has 28.
    const DWORD length =
        GetPrivateProfileStringA("ToolButton7 Hint", "JAPANESE", "", buffer, 499, path.c_str());
    if (std::string(buffer, length) == "Text of button 7 in JAPANESE")
        return true;
    state.SkipWithError("the look-up does not give the text of the file");
    return false;
}

// Shared by the settled and the just-changed runs; the two files differ only in their time stamps,
// so any gap between the runs comes from the stamp.
void LookUpAnsi(benchmark::State& state, const std::string& path)
{
    if (!LooksUpTheText(state, path))
        return;
    char buffer[499];
    int section = 0;
    for (auto _ : state) {
        std::string name = SectionName(section);
        benchmark::DoNotOptimize(
            GetPrivateProfileStringA(name.c_str(), "JAPANESE", "", buffer, 499, path.c_str()));
    }
}

void BM_LookUpAnsi(benchmark::State& state)
{
    LookUpAnsi(state, SettledFile());
}
BENCHMARK(BM_LookUpAnsi);

void BM_LookUpWide(benchmark::State& state)
{
    // The path is widened one char at a time, once, outside the timing.
    std::u16string path(SettledFile().begin(), SettledFile().end());
    char16_t buffer[499];
    const DWORD length =
        GetPrivateProfileStringW(u"ToolButton7 Hint", u"JAPANESE", u"", buffer, 499, path.c_str());
    if (std::u16string(buffer, length) != u"Text of button 7 in JAPANESE") {
        state.SkipWithError("the look-up does not give the text of the file");
        return;
    }
    int section = 0;
    for (auto _ : state) {
        std::string name = SectionName(section);
        // The name is widened inside the loop, so that conversion counts in the wide lookup's
        // time.
        std::u16string wideName(name.begin(), name.end());
        benchmark::DoNotOptimize(
            GetPrivateProfileStringW(wideName.c_str(), u"JAPANESE", u"", buffer, 499, path.c_str()));
    }
}
BENCHMARK(BM_LookUpWide);

void BM_LookUpInAFileThatJustChanged(benchmark::State& state)
{
    LookUpAnsi(state, ChangingFile());
}
BENCHMARK(BM_LookUpInAFileThatJustChanged);

// 40,000 sections of two keys each, then one section of 40,000 keys.
const std::string& ManySections()
{
    // Built once: 40,000 sections named Printer0 to Printer39999, each with two keys, then a
    // [Keys] section of 40,000 keys.
    static const std::string text = [] {
        std::string t;
        for (int s = 0; s < 40000; ++s)
            t += "[Printer" + std::to_string(s) + "]\r\nAddress=10.0.0.1\r\nPort=9100\r\n";
        t += "[Keys]\r\n";
        for (int k = 0; k < 40000; ++k)
            t += "Key" + std::to_string(k) + "=" + std::to_string(k) + "\r\n";
        return t;
    }();
    return text;
}

// The names the document gives are those the file's lines hold, in their
// order: every section's, and every key of the last one.
bool NamesAsTheLines(benchmark::State& state)
{
    const TIniDocument document(ManySections());
    const std::vector<std::string> sections = document.SectionNames<char>();
    const std::vector<std::string> keys = document.KeyNames<char>("Keys");
    // 40,001 section names: the 40,000 printers and then "Keys", last.
    bool same = sections.size() == 40001 && sections.back() == "Keys" && keys.size() == 40000;
    for (size_t s = 0; same && s < 40000; ++s)
        same = sections[s] == "Printer" + std::to_string(s) && keys[s] == "Key" + std::to_string(s);
    if (!same)
        state.SkipWithError("the names are not those of the file's lines");
    return same;
}

void BM_SplitLinesBaseline(benchmark::State& state)
{
    if (!NamesAsTheLines(state))
        return;
    const std::string& text = ManySections();
    std::vector<std::string_view> lines;
    for (auto _ : state) {
        lines.clear();
        size_t begin = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '\r' && text[i] != '\n')
                continue;
            // A line ends at a CR or an LF; a CR directly followed by an LF counts as one break,
            // because the LF is skipped.
            lines.emplace_back(text.data() + begin, i - begin);
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            begin = i + 1;
        }
        // Text after the last break is a final line; here the text ends in CR LF, so none is
        // added.
        if (begin < text.size())
            lines.emplace_back(text.data() + begin, text.size() - begin);
        benchmark::DoNotOptimize(lines);
    }
    // A section's line and two keys for each printer, the last section's line and its keys.
    if (lines.size() != 40000 * 3 + 1 + 40000)
        state.SkipWithError("the split does not give the file's lines");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_SplitLinesBaseline);

void BM_SectionNamesOf40000Sections(benchmark::State& state)
{
    if (!NamesAsTheLines(state))
        return;
    // Parsed once outside the loop, so only the listing of names is timed.
    const TIniDocument document(ManySections());
    for (auto _ : state)
        benchmark::DoNotOptimize(document.SectionNames<char>());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(ManySections().size()));
}
BENCHMARK(BM_SectionNamesOf40000Sections);

void BM_KeyNamesOf40000Keys(benchmark::State& state)
{
    if (!NamesAsTheLines(state))
        return;
    const TIniDocument document(ManySections());
    for (auto _ : state)
        benchmark::DoNotOptimize(document.KeyNames<char>("Keys"));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(ManySections().size()));
}
BENCHMARK(BM_KeyNamesOf40000Keys);

void BM_WriteIntoTheLastOf40000Sections(benchmark::State& state)
{
    // The write is checked to read back before any timing.
    TIniDocument written(ManySections());
    written.Write<char>("Printer39999", "Port", "9101");
    if (written.Read<char>("Printer39999", "Port") != std::optional<std::string>("9101")) {
        state.SkipWithError("the value written does not read back");
        return;
    }
    for (auto _ : state) {
        // Each iteration parses the whole text again and writes into the fresh copy, so every
        // write meets the original value and the time includes the parse.
        TIniDocument document(ManySections());
        benchmark::DoNotOptimize(document.Write<char>("Printer39999", "Port", "9101"));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(ManySections().size()));
}
BENCHMARK(BM_WriteIntoTheLastOf40000Sections);

// Both ratios use the line split as their floor, since each name list has to pass over every line
// of the same text.
const int Ratios = [] {
    AddBenchRatio("section names of 40,000 sections / splitting the file into lines",
                  "BM_SectionNamesOf40000Sections", "BM_SplitLinesBaseline", "a floor");
    AddBenchRatio("key names of 40,000 keys / splitting the file into lines", "BM_KeyNamesOf40000Keys",
                  "BM_SplitLinesBaseline", "a floor");
    return 0;
}();

} // namespace
