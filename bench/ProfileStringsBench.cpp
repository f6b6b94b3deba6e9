// Profile-string lookups in a language file as large as the main window's,
// against the baseline of only reading the file's bytes from disk.
#include "platform/os/ProfileStrings.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

const char* const Languages[] = {"ENGLISH",   "FRENCH",  "GERMAN",  "SPANISH", "ITALIAN",    "DUTCH",
                                 "SWEDISH",   "POLISH",  "TURKISH", "DANISH",  "PORTUGUESE", "RUSSIAN",
                                 "HUNGARIAN", "CHINESE", "KOREAN",  "JAPANESE"};
constexpr int Sections = 400;

// A language file: one section per translatable text, one key per language.
// Its time stamp says when it last changed: files changed just now are read
// afresh on every lookup.
std::string LanguageFile(const char* name, std::chrono::hours age)
{
    fs::path folder = fs::temp_directory_path() / "varnimo-bench-ini";
    fs::create_directories(folder);
    fs::path file = folder / name;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    for (int s = 0; s < Sections; ++s) {
        out << "[ToolButton" << s << " Hint]\r\n";
        for (const char* language : Languages)
            out << language << "=Text of button " << s << " in " << language << "\r\n";
    }
    out.close();
    fs::last_write_time(file, fs::file_time_type::clock::now() - age);
    return file.string();
}

const std::string& SettledFile()
{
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
    return "ToolButton" + std::to_string(section++ % Sections) + " Hint";
}

void BM_ReadFileBytes(benchmark::State& state)
{
    const std::string& path = SettledFile();
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        std::string bytes(fs::file_size(path), '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_ReadFileBytes);

void LookUpAnsi(benchmark::State& state, const std::string& path)
{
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
    std::u16string path(SettledFile().begin(), SettledFile().end());
    char16_t buffer[499];
    int section = 0;
    for (auto _ : state) {
        std::string name = SectionName(section);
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

} // namespace
