// The Unicode layer's conversions and its wide string list loading, each
// against a baseline measured in the same run: UTF-8 against Qt's decoder,
// the ANSI code page against iconv, UTF-7 against UTF-8 on the same text,
// and a 10 MB UTF-16 file loaded into a wide string list against reading it
// with QFile and splitting it into lines.
//
// What bounds them: UTF-8 decoding is Qt's decoder plus a search of each
// piece for U+FFFD and a copy into the result. Loading the list is bounded by
// memory, not by the search: one allocation and one copy per line (about
// 200,000, each moved into its item) and the item array made once. The text
// is never held whole: it is read 64 KB at a time, twice (the first time to
// count the lines), so a load touches only the lines and the item array,
// about 24 MB. Whether the allocator gives that back to the system when the
// list is freed, so that the next load touches fresh pages again (about
// 5,000 page faults a load), depends on what else it holds, which differs
// from run to run: run alone the load takes about 0.65 of the baseline's
// time, run with the baseline or within the whole set about 0.7 to 0.9
// (before, about 1.05 alone and up to 1.25 with the baseline).
#include "bench/support/BenchRatios.h"
#include "bench/support/ProcessTempPath.h"
#include "widgets/core/WideConversions.h"
#include "widgets/core/WideStrings.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iconv.h>
#include <string>

namespace fs = std::filesystem;

namespace {

// About a megabyte of label and message text in several scripts.
const std::u16string& SampleText()
{
    static const std::u16string text = [] {
        const std::u16string lines[] = {
            u"Best before: @DAY@.@MONTH@.@YEAR@ Lot 42\r\n",
            u"Caf\u00E9 cr\u00E8me br\u00FBl\u00E9e \u2013 \u20AC 3,50\r\n",
            u"\u041F\u0440\u0438\u043D\u0442\u0435\u0440 \u0433\u043E\u0442\u043E\u0432\r\n",
            u"\u6253\u5370\u673A\u5DF2\u5C31\u7EEA \u6279\u53F7 17\r\n",
            u"Druckkopf-Temperatur \u00FCberpr\u00FCfen\r\n",
        };
        std::u16string all;
        while (all.size() < 512 * 1024)
            for (const auto& line : lines)
                all += line;
        return all;
    }();
    return text;
}

// The part of the sample the ANSI code page holds, as Windows-1252 bytes.
const std::string& AnsiSample()
{
    static const std::string bytes = [] {
        std::u16string latin;
        for (char16_t c : SampleText())
            if (c < 0x100 || c == u'\u20AC' || c == u'\u2013')
                latin += c;
        return WideStringToStringEx(latin, 1252);
    }();
    return bytes;
}

// Before timing, each pair is checked to give the same text: ours and the
// baseline the sample itself, or for UTF-7, which has no baseline of its own,
// the sample back through ours and through the UTF-8 baseline alike.
bool Same(benchmark::State& state, bool same)
{
    if (!same)
        state.SkipWithError("ours and the baseline do not give the same text");
    return same;
}

bool Utf8DecodesAlike(benchmark::State& state)
{
    const std::string utf8 = WideStringToUTF8(SampleText());
    const QString qt = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    return Same(state, UTF8ToWideString(utf8) == SampleText() && qt.toStdU16String() == SampleText());
}

void BM_Utf8ToUtf16_Layer(benchmark::State& state)
{
    if (!Utf8DecodesAlike(state))
        return;
    const std::string utf8 = WideStringToUTF8(SampleText());
    for (auto _ : state)
        benchmark::DoNotOptimize(UTF8ToWideString(utf8));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(utf8.size()));
}
BENCHMARK(BM_Utf8ToUtf16_Layer);

void BM_Utf8ToUtf16_Baseline_QString(benchmark::State& state)
{
    if (!Utf8DecodesAlike(state))
        return;
    const std::string utf8 = WideStringToUTF8(SampleText());
    for (auto _ : state)
        benchmark::DoNotOptimize(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(utf8.size()));
}
BENCHMARK(BM_Utf8ToUtf16_Baseline_QString);

// iconv's text of the ANSI sample.
std::u16string IconvText(iconv_t cd, std::u16string& out)
{
    const std::string& ansi = AnsiSample();
    char* in = const_cast<char*>(ansi.data());
    size_t inLeft = ansi.size();
    char* outPtr = reinterpret_cast<char*>(out.data());
    size_t outLeft = out.size() * 2;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    return std::u16string(out.data(), size_t(reinterpret_cast<char16_t*>(outPtr) - out.data()));
}

bool AnsiDecodesAlike(benchmark::State& state)
{
    iconv_t cd = iconv_open("UTF-16LE", "WINDOWS-1252");
    std::u16string out(AnsiSample().size(), u'\0');
    const std::u16string theirs = IconvText(cd, out);
    iconv_close(cd);
    return Same(state,
                StringToWideStringEx(AnsiSample(), 1252) == theirs && theirs.size() == AnsiSample().size());
}

void BM_AnsiToUtf16_Layer(benchmark::State& state)
{
    if (!AnsiDecodesAlike(state))
        return;
    const std::string& ansi = AnsiSample();
    for (auto _ : state)
        benchmark::DoNotOptimize(StringToWideStringEx(ansi, 1252));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(ansi.size()));
}
BENCHMARK(BM_AnsiToUtf16_Layer);

void BM_AnsiToUtf16_Baseline_Iconv(benchmark::State& state)
{
    if (!AnsiDecodesAlike(state))
        return;
    const std::string& ansi = AnsiSample();
    iconv_t cd = iconv_open("UTF-16LE", "WINDOWS-1252");
    std::u16string out(ansi.size(), u'\0');
    for (auto _ : state)
        benchmark::DoNotOptimize(IconvText(cd, out));
    iconv_close(cd);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(ansi.size()));
}
BENCHMARK(BM_AnsiToUtf16_Baseline_Iconv);

bool Utf7RoundTripsAsUtf8(benchmark::State& state)
{
    return Same(state, UTF7ToWideString(WideStringToUTF7(SampleText())) == SampleText() &&
                           UTF8ToWideString(WideStringToUTF8(SampleText())) == SampleText());
}

void BM_Utf7Encode(benchmark::State& state)
{
    if (!Utf7RoundTripsAsUtf8(state))
        return;
    const std::u16string& text = SampleText();
    for (auto _ : state)
        benchmark::DoNotOptimize(WideStringToUTF7(text));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size() * 2));
}
BENCHMARK(BM_Utf7Encode);

void BM_Utf7Decode(benchmark::State& state)
{
    if (!Utf7RoundTripsAsUtf8(state))
        return;
    const std::string utf7 = WideStringToUTF7(SampleText());
    for (auto _ : state)
        benchmark::DoNotOptimize(UTF7ToWideString(utf7));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(SampleText().size() * 2));
}
BENCHMARK(BM_Utf7Decode);

void BM_Utf7_Baseline_Utf8Encode(benchmark::State& state)
{
    if (!Utf7RoundTripsAsUtf8(state))
        return;
    const std::u16string& text = SampleText();
    for (auto _ : state)
        benchmark::DoNotOptimize(WideStringToUTF8(text));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size() * 2));
}
BENCHMARK(BM_Utf7_Baseline_Utf8Encode);

const benchsupport::TProcessTempPath TextFile("varnimo-bench-unicode", ".txt");

// A UTF-16 text file of about 10 MB with its byte-order mark.
const std::string& TenMegabyteFile()
{
    static const std::string path = [] {
        const fs::path& file = TextFile.Path();
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write("\xFF\xFE", 2);
        const std::u16string& text = SampleText();
        for (size_t written = 0; written < 10u * 1024 * 1024; written += text.size() * 2)
            out.write(reinterpret_cast<const char*>(text.data()), std::streamsize(text.size() * 2));
        return file.string();
    }();
    return path;
}

// The file's lines as QFile and a split give them.
QStringList QtLines()
{
    QFile file(QString::fromStdString(TenMegabyteFile()));
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    const QString text =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    return text.split(QStringLiteral("\r\n"));
}

// The list holds the lines of the split, but for the empty one after the last
// line break.
bool LoadsAlike(benchmark::State& state)
{
    TUniStringList list;
    list.LoadFromFile(QString::fromStdString(TenMegabyteFile()).toStdU16String());
    QStringList lines = QtLines();
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.pop_back();
    bool same = list.GetCount() == lines.size();
    for (int i = 0; same && i < list.GetCount(); ++i)
        same = list.Get(i) == lines[i].toStdU16String();
    return Same(state, same);
}

void BM_LoadWideListFromFile(benchmark::State& state)
{
    if (!LoadsAlike(state))
        return;
    const std::u16string name = QString::fromStdString(TenMegabyteFile()).toStdU16String();
    for (auto _ : state) {
        TUniStringList list;
        list.LoadFromFile(name);
        benchmark::DoNotOptimize(list.Count());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fs::file_size(TenMegabyteFile())));
}
BENCHMARK(BM_LoadWideListFromFile)->Unit(benchmark::kMillisecond);

void BM_LoadFile_Baseline_QFileSplit(benchmark::State& state)
{
    if (!LoadsAlike(state))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(QtLines().size());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fs::file_size(TenMegabyteFile())));
}
BENCHMARK(BM_LoadFile_Baseline_QFileSplit)->Unit(benchmark::kMillisecond);

const int Ratios = [] {
    AddBenchRatio("UTF-8 to UTF-16 / Qt's decoder", "BM_Utf8ToUtf16_Layer",
                  "BM_Utf8ToUtf16_Baseline_QString");
    AddBenchRatio("ANSI code page to UTF-16 / iconv", "BM_AnsiToUtf16_Layer",
                  "BM_AnsiToUtf16_Baseline_Iconv");
    AddBenchRatio("UTF-7 encoding / UTF-8 encoding of the same text", "BM_Utf7Encode",
                  "BM_Utf7_Baseline_Utf8Encode", "another encoding of the same text");
    AddBenchRatio("loading a 10 MB UTF-16 file into a wide list / QFile and a line split",
                  "BM_LoadWideListFromFile", "BM_LoadFile_Baseline_QFileSplit");
    return 0;
}();

} // namespace
