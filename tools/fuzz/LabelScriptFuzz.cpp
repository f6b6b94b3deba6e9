// Label text comes from files, the copy buffer and printer scripts: the
// reader must take any bytes into a label window without reading outside
// them, keep the object table consistent, and what it read must write and
// read back the same.
#include "label/FormLabel.h"
#include "label/LabelScriptReader.h"
#include "label/LabelWriter.h"
#include "label/VariableText.h"
#include "platform/gui/dialogs/Dialogs.h"
#include "platform/gui/forms/Application.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

TFormLabel* NewLabel()
{
    auto* label = new TFormLabel(Application);
    ActiveLabel = label;
    return label;
}

// Two label windows, made once: the one the input is read into, and one
// that its copy is pasted into.
struct Labels {
    TFormLabel* Read;
    TFormLabel* Pasted;
};

Labels& Windows()
{
    static Labels labels = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        Application->Initialize();
        // A label naming an unknown favourite asks; the answer is No.
        SetMessageBoxAnswerer([](const TMessageBoxRequest&) { return IDNO; });
        return Labels{NewLabel(), NewLabel()};
    }();
    return labels;
}

void Empty(TFormLabel* label)
{
    for (int slot = 0; slot < MaxLabelObjects; ++slot)
        label->DeleteObject(slot);
    label->CurrentImage = nullptr;
}

int Used(const TFormLabel* label)
{
    int used = 0;
    for (const ObjectProperties& object : label->Objects)
        used += object.Image != nullptr;
    return used;
}

// Everything selected, copied, pasted into `into`: the copy's text.
std::string CopyInto(TFormLabel* from, TFormLabel* into)
{
    for (ObjectProperties& object : from->Objects)
        object.Selected = object.Image ? 1 : 0;
    TVariableTextAnswers answers(false);
    TLabelTextString copy;
    WriteLabelText(*from, copy, wmCopy, answers);
    Empty(into);
    ReadLabelScript(*into, copy.Text, smPaste);
    return copy.Text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Labels& labels = Windows();
    // An exactly sized heap copy without a terminator, like a file read into memory.
    const std::vector<char> bytes(data, data + size);
    const uint8_t mode = size > 0 ? data[0] & 1 : smOpen;
    Empty(labels.Read);
    ActiveLabel = labels.Read;
    ParseLabelScript(bytes.data(), int32_t(bytes.size()), mode);
    if (labels.Read->ObjectCount != Used(labels.Read) || labels.Read->ObjectCount > MaxLabelObjects)
        abort();

    // What was read is copied whole, and a copy of the copy is the same text.
    const std::string first = CopyInto(labels.Read, labels.Pasted);
    if (labels.Pasted->ObjectCount != labels.Read->ObjectCount)
        abort();
    const std::string second = CopyInto(labels.Pasted, labels.Read);
    const std::string third = CopyInto(labels.Read, labels.Pasted);
    if (second != third)
        abort();
    (void)first;
    return 0;
}
