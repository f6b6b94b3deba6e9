// Reading a window layout: the text conversion alone is the baseline for
// reading the same layout into components (creation by class name, published
// properties) and for reading its binary form.
//
// What bounds reading into components: the same text conversion, then per
// component making the object (a QObject with its private part, set under its
// owner's children), naming it (Qt's object name, the owner's index of names,
// checked for a clash), finding each property in its class's table and
// writing it through Qt's meta-object, and freeing it all again. A form of
// plain components also pays, per component, the class library's Left and Top
// through DefineProperties, since they are not published properties. These
// costs are spread thin (no function takes a twentieth of the time by
// itself), many of them in the allocator and in Qt's QObject. Reading the
// binary form takes about a third longer than converting the text, so the
// text read runs at about 0.45 of the conversion's speed. Making the
// conversion itself faster would make both faster and this ratio smaller.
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

void BaselineTextToBinary(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(LayoutTextToBinary(Layout()));
}
BENCHMARK(BaselineTextToBinary);

void ReadTextIntoComponents(benchmark::State& state)
{
    RegisterClass<TComponent>();
    for (auto _ : state) {
        std::unique_ptr<TComponent> root(ReadComponentLayoutText(Layout(), nullptr));
        benchmark::DoNotOptimize(root.get());
    }
}
BENCHMARK(ReadTextIntoComponents);

void ReadBinaryIntoComponents(benchmark::State& state)
{
    RegisterClass<TComponent>();
    const std::string binary = LayoutTextToBinary(Layout());
    for (auto _ : state) {
        TStringStream stream(binary);
        std::unique_ptr<TComponent> root(stream.ReadComponent(nullptr));
        benchmark::DoNotOptimize(root.get());
    }
}
BENCHMARK(ReadBinaryIntoComponents);

} // namespace
