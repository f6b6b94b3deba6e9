// Reading a window layout: the text conversion alone is the baseline for
// reading the same layout into components (creation by class name, published
// properties) and for reading its binary form.
//
// What bounds reading into components: the same text conversion (written
// straight into the stream the reader then reads, with no copy), then the
// binary read, which now takes about nine tenths of the conversion's time,
// so the text read runs at about 0.53 of the conversion's speed (0.50 before;
// it moves by a few hundredths from run to run on a loaded machine). Making
// the conversion itself faster would make both faster and this ratio
// smaller. The binary read pays per component for making the object (a
// QObject with its private part, set under its owner's children, which
// tells the owner of each), naming it (Qt's object name, the owner's index
// of names, checked for a clash, the name hashed three times: the reader's
// look-up, the clash check, the index), handing each value to its setter
// through the meta-call, and freeing it all again: about three quarters of
// the read, most of it in the allocator and in Qt's QObject. The reader's
// own part is small: names are read in place from the string stream, a
// property found for a class and name is kept for the next component of
// that class, and a plain component's Left and Top go into it without
// DefineProperties. Apart from malloc, no function takes a tenth of the
// time by itself.
#include "bench/support/BenchRatios.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/LayoutText.h"
#include "platform/rtl/Streams.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::string MakeLayout(int components)
{
    std::string text = "object Root: TComponent\n";
    for (int i = 0; i < components; ++i)
        text += "  object Component" + std::to_string(i) +
                ": TComponent\n    Tag = " + std::to_string(i * 37) + "\n    Left = 8\n    Top = 16\n  end\n";
    return text + "end\n";
}

const std::string& Layout()
{
    static const std::string text = MakeLayout(200);
    return text;
}

// The components read, from the text or from its binary form, are those the
// text describes: checked before timing.
bool ReadsTheLayout(benchmark::State& state, TComponent* root)
{
    bool same = root && root->GetName() == "Root" && root->ComponentCount() == 200;
    for (int i = 0; same && i < 200; ++i)
        same = root->Components(i)->GetName() == "Component" + std::to_string(i) &&
               root->Components(i)->GetTag() == i * 37;
    if (!same)
        state.SkipWithError("the components read are not those of the layout");
    return same;
}

bool BothFormsRead(benchmark::State& state)
{
    RegisterClass<TComponent>();
    std::unique_ptr<TComponent> fromText(ReadComponentLayoutText(Layout(), nullptr));
    TStringStream stream(LayoutTextToBinary(Layout()));
    std::unique_ptr<TComponent> fromBinary(stream.ReadComponent(nullptr));
    return ReadsTheLayout(state, fromText.get()) && ReadsTheLayout(state, fromBinary.get());
}

void BaselineTextToBinary(benchmark::State& state)
{
    if (!BothFormsRead(state))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(LayoutTextToBinary(Layout()));
}
BENCHMARK(BaselineTextToBinary);

void ReadTextIntoComponents(benchmark::State& state)
{
    if (!BothFormsRead(state))
        return;
    for (auto _ : state) {
        std::unique_ptr<TComponent> root(ReadComponentLayoutText(Layout(), nullptr));
        benchmark::DoNotOptimize(root.get());
    }
}
BENCHMARK(ReadTextIntoComponents);

void ReadBinaryIntoComponents(benchmark::State& state)
{
    if (!BothFormsRead(state))
        return;
    const std::string binary = LayoutTextToBinary(Layout());
    for (auto _ : state) {
        TStringStream stream(binary);
        std::unique_ptr<TComponent> root(stream.ReadComponent(nullptr));
        benchmark::DoNotOptimize(root.get());
    }
}
BENCHMARK(ReadBinaryIntoComponents);

const int Ratios = [] {
    AddBenchRatio("reading a layout's text into components / converting its text", "ReadTextIntoComponents",
                  "BaselineTextToBinary", "a floor: the conversion is the first half of the read");
    AddBenchRatio("reading a layout's binary form / converting its text", "ReadBinaryIntoComponents",
                  "BaselineTextToBinary");
    return 0;
}();

} // namespace
