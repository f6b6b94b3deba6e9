#include "label/PrintCheck.h"

#include "label/FormLabel.h"
#include "label/LabelFormat.h"
#include "label/LabelHost.h"
#include "label/LabelScriptReader.h"
#include "label/ObjectImages.h"
#include "label/PrinterDotsPerMm.h"
#include "label/VariableText.h"
#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "platform/gui/dialogs/Dialogs.h"
#include "platform/gui/stdctrls/Image.h"
#include "platform/os/CodePages.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/ShownText.h"

#include <memory>

namespace {

// An object's text in the question: one line, and short enough that twenty
// of them leave the box readable.
constexpr size_t ShownObjectTextLimit = 40;

WideString ShortText(WideString text)
{
    if (text.size() > ShownObjectTextLimit)
        text = text.substr(0, ShownObjectTextLimit - 1) + u"\u2026";
    return text;
}

WideString ObjectText(const ObjectProperties& object)
{
    return ShortText(
        ShownText(object.GetUnicodeText().empty() ? AnsiToWide(object.GetText()) : object.GetUnicodeText()));
}

WideString KindName(int type)
{
    if (type >= otCircle && type <= otFilledRounded)
        return MessageTexts[size_t(MessageObjectTypeNames + type)];
    if (type >= otText && type <= otBarcode)
        return MessageTexts[size_t(MessageObjectTypeNames - 1 + type)];
    return {};
}

// The library's result for the picture the printer would get: the barcode
// drawn as for the printer (see ShapeToImage), its variable text as
// `answers` gives it (in `value`), into pictures of its own so that the
// label's stay as they are.
BarcodeResult PrintedBarcodeResult(TFormLabel& label, const ObjectProperties& object,
                                   TVariableTextAnswers& answers, AnsiString& value)
{
    ObjectProperties copy = object;
    copy.SetOwner(nullptr);
    const int slot = object.Image ? object.Image->GetTag() : -1;
    answers.AskVariableText(slot, copy.GetText(), true, value);
    copy.SetText(value);
    TImage source(nullptr), scratch(nullptr);
    source.SetAutoSize(true);
    copy.SourceImage = &source;
    copy.Modified = 1;
    return DrawBarcodeToImage(&label, &scratch, copy, 0, GetPrinterDotsPerMm());
}

// The same with a variable text at its default, as the label shows it;
// nobody is asked.
BarcodeResult PrintedBarcodeResult(TFormLabel& label, const ObjectProperties& object)
{
    TVariableTextAnswers defaults(false);
    AnsiString value;
    return PrintedBarcodeResult(label, object, defaults, value);
}

TPrintProblem Problem(int slot, const ObjectProperties& object, const WideString& text,
                      const WideString& reason, bool refused)
{
    TPrintProblem problem;
    problem.Slot = slot;
    problem.Type = object.GetType();
    problem.Text = text;
    problem.Reason = reason;
    problem.Refused = refused;
    return problem;
}

} // namespace

std::vector<TPrintProblem> PrintProblems(TFormLabel& label)
{
    std::vector<TPrintProblem> problems;
    for (int slot = 0; slot < MaxLabelObjects; ++slot) {
        const ObjectProperties& object = label.Objects[size_t(slot)];
        if (!object.Image)
            continue;
        TVariableTextAnswers defaults(false);
        AnsiString value;
        const BarcodeResult result =
            object.GetType() == otBarcode ? PrintedBarcodeResult(label, object, defaults, value) : BARCODE_OK;
        // A barcode is named by what it shows: a variable text's default.
        if (result != BARCODE_OK)
            problems.push_back(Problem(slot, object,
                                       SplitVariableText(object.GetText()) ? ShortText(ShownText(value))
                                                                           : ObjectText(object),
                                       BarcodeMessageText(result), true));
        else if (object.GetUnicodeText().empty() &&
                 (!IsCodePageText(object.GetText()) || !IsCodePageText(object.GetFont())))
            problems.push_back(Problem(slot, object, ObjectText(object),
                                       MessageText(TextPrintOtherCodePage, {int(GetACP())}), false));
    }
    return problems;
}

std::vector<TPrintProblem> AnsweredPrintProblems(TFormLabel& label, TVariableTextAnswers& answers)
{
    std::vector<TPrintProblem> problems;
    for (int slot = 0; slot < MaxLabelObjects; ++slot) {
        const ObjectProperties& object = label.Objects[size_t(slot)];
        // A barcode in a printer font has no picture, and its value is the
        // printer's to ask: only those drawn here were answered.
        if (!object.Image || object.GetType() != otBarcode || !SplitVariableText(object.GetText()) ||
            LabelFormat::IsInternalFont(object.GetFont()) ||
            PrintedBarcodeResult(label, object) != BARCODE_OK)
            continue;
        AnsiString value;
        const BarcodeResult result = PrintedBarcodeResult(label, object, answers, value);
        if (result != BARCODE_OK)
            problems.push_back(
                Problem(slot, object, ShortText(ShownText(value)), BarcodeMessageText(result), true));
    }
    return problems;
}

WideString PrintProblemsQuestion(const std::vector<TNamedPrintProblems>& labels)
{
    WideString question;
    int shown = 0, left = 0;
    for (const TNamedPrintProblems& label : labels) {
        if (label.Problems.empty())
            continue;
        if (shown >= MaxPrintProblemLines) {
            left += int(label.Problems.size());
            continue;
        }
        question += MessageText(TextPrintProblemsOf, {ShownText(label.Label)}) + u"\n";
        for (const TPrintProblem& problem : label.Problems) {
            if (shown >= MaxPrintProblemLines) {
                ++left;
                continue;
            }
            question +=
                MessageText(TextPrintProblemObject, {KindName(problem.Type), problem.Text, problem.Reason}) +
                u"\n";
            ++shown;
        }
    }
    if (left > 0)
        question += MessageText(TextPrintProblemsMore, {left}) + u"\n";
    return question + u"\n" + MessageText(TextPrintAnyway);
}

bool MayPrintDespite(const std::vector<TNamedPrintProblems>& labels)
{
    bool any = false;
    for (const TNamedPrintProblems& label : labels)
        any = any || !label.Problems.empty();
    if (!any)
        return true;
    // No is the default and Escape's answer: a press of Return sends nothing.
    const WideString question = PrintProblemsQuestion(labels);
    return MessageBoxW(nullptr, question.c_str(), MessageText(TextConfirm).c_str(),
                       MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

bool MayPrintLabel(TFormLabel& label)
{
    return MayPrintDespite({{label.TitleShown(), PrintProblems(label)}});
}

namespace {

// What reading a label that is never shown must leave as it was: the active
// label, the count of open labels, the reader's record that carries over,
// the main window (a quiet host in its place: no tools enabled, no font
// warnings) and the boxes (an unknown favourite in a file is not asked for).
class TUnseenRead {
public:
    TUnseenRead()
        : Active(ActiveLabel), OpenLabels(OpenLabelCount), Record(ScriptObject), Host(LabelHost()),
          Boxes(SetMessageBoxAnswerer([](const TMessageBoxRequest&) { return IDNO; }))
    {
        SetLabelHost(&Quiet);
    }
    ~TUnseenRead()
    {
        SetMessageBoxAnswerer(Boxes);
        SetLabelHost(Host == &Quiet ? nullptr : Host);
        ScriptObject = Record;
        OpenLabelCount = OpenLabels;
        ActiveLabel = Active;
    }
    TUnseenRead(const TUnseenRead&) = delete;
    TUnseenRead& operator=(const TUnseenRead&) = delete;

private:
    TFormLabel* Active;
    int OpenLabels;
    ObjectProperties Record;
    TLabelHost Quiet;
    TLabelHost* Host;
    TMessageBoxAnswerer Boxes;
};

std::vector<TPrintProblem> PrintProblemsOfLabelText(std::string_view text)
{
    TUnseenRead keep;
    auto label = std::make_unique<TFormLabel>(nullptr);
    // A window of its own, not a child of the main window's frame: it never shows.
    label->SetFormStyle(fsNormal);
    ActiveLabel = label.get();
    ReadLabelScript(*label, text, smOpen);
    std::vector<TPrintProblem> problems = PrintProblems(*label);
    ActiveLabel = nullptr;
    label.reset();
    return problems;
}

} // namespace

std::vector<TNamedPrintProblems> PrintProblemsOfFiles(const std::vector<WideString>& files)
{
    std::vector<TNamedPrintProblems> found;
    for (const WideString& file : files) {
        AnsiString text;
        if (ReadLabelFile(file, text) != LabelFileProblem::None)
            continue;
        std::vector<TPrintProblem> problems = PrintProblemsOfLabelText(text);
        if (!problems.empty())
            found.push_back({file, std::move(problems)});
    }
    return found;
}
