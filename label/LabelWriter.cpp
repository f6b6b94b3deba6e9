#include "label/LabelWriter.h"

#include "label/ScriptKeywords.h"
#include "localisation/MessageNumbers.h"

#include "label/BitmapScanLines.h"
#include "label/FormLabel.h"
#include "label/GraphicData.h"
#include "label/LabelDrawing.h"
#include "label/LabelFormat.h"
#include "label/LabelHost.h"
#include "label/MainWindowServices.h"
#include "label/PrintCheck.h"
#include "label/ShapeToImage.h"
#include "label/StoredPicture.h"
#include "label/VariableText.h"
#include "link/Favourites.h"
#include "localisation/MessageTexts.h"
#include "platform/gui/graphics/Bitmap.h"
#include "platform/gui/stdctrls/Image.h"
#include "platform/os/FileReplace.h"
#include "platform/os/Folders.h"
#include "platform/os/LastError.h"
#include "platform/rtl/AnsiStrings.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ShownText.h"
#include "widgets/core/WideSysUtils.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

AnsiString LabelTextBuffer;

namespace {

using namespace LabelFormat;

class TLabelWriter {
public:
    TLabelWriter(TFormLabel& label, TLabelTextTarget& out, int32_t mode, TVariableTextAnswers& answers)
        : Label(label), Out(out), Mode(mode), Answers(answers)
    {
    }

    bool Write();

private:
    void Line(std::string_view text)
    {
        Out.WriteLabelText(text);
        Out.WriteLabelText(LineEnd);
    }
    void Header(std::string_view word, std::string_view value)
    {
        Out.WriteLabelText(HeaderPrefix(word));
        Line(value);
    }
    void Key(std::string_view key, std::string_view value)
    {
        Out.WriteLabelText(KeyPrefix(key));
        Line(value);
    }
    void Mm(std::string_view key, float value) { Key(key, FormatMm(value)); }
    void Int(std::string_view key, long value) { Key(key, std::to_string(value)); }
    void Flag(std::string_view key, bool on) { Key(key, FlagText(on)); }
    void Locked(const ObjectProperties& object)
    {
        if (object.Locked == 1)
            Line(LockedLine);
    }

    void WriteHeader();
    bool WriteObject(int slot, ObjectProperties& object);
    void Round(const ObjectProperties& object);
    void Box(const ObjectProperties& object);
    void StraightLine(const ObjectProperties& object);
    bool Text(int slot, const ObjectProperties& object);
    void Graphic(ObjectProperties& object);
    bool Barcode(const ObjectProperties& object);
    bool Picture(const ObjectProperties& object);
    void PictureData(TBitmap& bitmap, bool keepBits);
    void StoredPictureLines(const TStoredPicture& stored);

    bool Files() const { return Mode != wmCopy; }
    GraphicDataForm Form() const { return Files() ? GraphicDataForm::Packed : GraphicDataForm::Raw; }
    bool Wanted(const ObjectProperties& object) const
    {
        return object.Image && (Mode != wmCopy || object.Selected == 1 || object.Image == Label.CurrentImage);
    }

    TFormLabel& Label;
    TLabelTextTarget& Out;
    int32_t Mode;
    TVariableTextAnswers& Answers;
};

bool TLabelWriter::Write()
{
    if (Files())
        WriteHeader();
    for (int slot = 0; slot < MaxLabelObjects; ++slot) {
        ObjectProperties& object = Label.Objects[size_t(slot)];
        if (Wanted(object) && !WriteObject(slot, object))
            return false;
    }
    return true;
}

void TLabelWriter::WriteHeader()
{
    Header("LABEL_TITLE", Label.Title);
    Header("LABEL_FILENAME", LabelTextFileName(Label.FileName, Mode));
    Header("LABEL_AUTHOR", Label.Author);
    Header("LABEL_DESCRIPTION", Label.Description);
    Header("LABEL_WIDTH", std::to_string(Label.LabelWidth));
    Header("LABEL_HEIGHT", std::to_string(Label.LabelHeight));
    Header("LABEL_SOFTWARE_VERSION", LabelSoftwareVersion);
    if (LabelHost()->StoreCommunicationSettings() && !Label.Favourite.empty()) {
        AnsiString printer, timeout, settings, address;
        FindFavourite(AnsiToWide(Label.Favourite), printer, timeout, settings, address);
        Header("LABEL_FAVOURITE", Label.Favourite);
        Header("LABEL_PRINTER", printer);
        Header("LABEL_ADDRESS", address);
        Header("LABEL_SETTINGS", settings);
        Header("LABEL_TIMEOUT", timeout);
    }
    Header("SET_PRINT_QUANTITY", Label.PrintQuantity);
    if (Label.HasLinkSettings == 1) {
        // A value the printers refuse is left out (a label read from a text
        // that set only one of the two has 0 for the other): the label reads
        // back, and prints, without an error.
        if (DensityRange.Holds(Label.Density))
            Header("SET_DENSITY", std::to_string(Label.Density));
        if (SpeedRange.Holds(Label.Speed))
            Header("SET_SPEED", std::to_string(Label.Speed));
    }
}

bool TLabelWriter::WriteObject(int slot, ObjectProperties& object)
{
    Out.WriteLabelText(HeaderPrefix(FieldWord));
    Line(std::to_string(slot));
    switch (object.GetType()) {
    case otCircle:
    case otFilledCircle:
        Round(object);
        return true;
    case otRectangle:
    case otFilledRectangle:
    case otRounded:
    case otFilledRounded:
        Box(object);
        return true;
    case otLine:
        StraightLine(object);
        return true;
    case otText:
        return Text(slot, object);
    case otGraphic:
        Graphic(object);
        return true;
    case otBarcode:
        return Barcode(object);
    default:
        // A slot of no kind the label text knows (type 6) has no block; its
        // FIELD line stands alone, as the printers take it.
        return true;
    }
}

void TLabelWriter::Round(const ObjectProperties& object)
{
    const bool filled = object.GetType() == otFilledCircle;
    // Only exactly equal sizes make a circle.
    const bool circle = object.GetWidth() == object.GetHeight();
    if (circle)
        Line(filled ? "DRAW_FILL_CIRCLE" : "DRAW_CIRCLE");
    else
        Line(filled ? "DRAW_FILL_ELLIPSE" : "DRAW_ELLIPSE");
    if (!filled)
        Mm("LINE_WIDTH", object.GetLineWidth());
    Locked(object);
    Mm("X", object.GetX());
    Mm("Y", object.GetY());
    if (circle) {
        Mm("RADIUS", object.GetWidth() / 2);
    } else {
        Mm("X_RADIUS", object.GetWidth() / 2);
        Mm("Y_RADIUS", object.GetHeight() / 2);
    }
}

void TLabelWriter::Box(const ObjectProperties& object)
{
    switch (object.GetType()) {
    case otRectangle:
        Line("DRAW_RECTANGLE");
        Mm("LINE_WIDTH", object.GetLineWidth());
        break;
    case otFilledRectangle:
        Line("DRAW_FILL_RECTANGLE");
        break;
    case otRounded:
        Line("DRAW_ROUNDED");
        Mm("LINE_WIDTH", object.GetLineWidth());
        break;
    default:
        Line("DRAW_FILL_ROUNDED");
        break;
    }
    Locked(object);
    Mm("X", object.GetX());
    Mm("Y", object.GetY());
    Mm("WIDTH", object.GetWidth());
    Mm("HEIGHT", object.GetHeight());
}

void TLabelWriter::StraightLine(const ObjectProperties& object)
{
    Line("DRAW_LINE");
    Locked(object);
    Mm("X", object.GetX());
    Mm("Y", object.GetY());
    Mm("LINE_WIDTH", object.GetLineWidth());
    // The other extent is the thickness.
    if (object.GetOrientation() == 0)
        Mm("WIDTH", object.GetWidth());
    else
        Mm("HEIGHT", object.GetHeight());
}

bool TLabelWriter::Text(int slot, const ObjectProperties& object)
{
    Line("DRAW_TEXT");
    Locked(object);
    // A field with wide text is a Unicode field, the same rule by which it
    // is drawn, so a label that was never drawn is written as it shows.
    const WideString& wide = object.GetUnicodeText();
    if (!wide.empty()) {
        Out.WriteLabelText(KeyPrefix("UNICODE_TEXT"));
        for (char16_t unit : wide) {
            const char bytes[2] = {char(unit & 0xFF), char(unit >> 8)};
            Out.WriteLabelBytes(bytes, 2);
        }
        Out.WriteLabelText(LineEnd);
    } else {
        AnsiString text;
        if (!Answers.ExpandVariableText(slot, object.GetText(), text))
            return false;
        Key("TEXT", text);
    }
    Mm("X", object.GetX());
    Mm("Y", object.GetY());
    Int("ANGLE", object.GetAngle());
    Key("FONT", object.GetFont());
    const TObjectFontStyle style = object.GetFontStyle();
    Flag("BOLD", style & ofsBold);
    Flag("ITALIC", style & ofsItalic);
    Flag("UNDERLINE", style & ofsUnderline);
    const uint8_t inverse = object.GetInverse();
    if (!Picture(object))
        return false;
    Flag("INVERSE", inverse == 1);
    Int("SIZE", object.GetSize());
    return true;
}

void TLabelWriter::Graphic(ObjectProperties& object)
{
    // A quarter turn still pending (a graphic not yet drawn) is applied
    // first, as drawing applies it, so that the sizes, the rows and the
    // angle written agree. Taking the turn into the picture is no change of
    // the label.
    if (object.GetAngle() >= 90 && object.Image) {
        const uint8_t modified = Label.LabelModified;
        DrawObject(&Label, object.Image, 0);
        Label.LabelModified = modified;
    }
    Line("DRAW_GRAPHIC");
    Locked(object);
    Mm("X", object.GetX());
    Mm("Y", object.GetY());
    TBitmap empty;
    TBitmap& picture = object.SourceImage ? *object.SourceImage->GetPicture()->GetBitmap() : empty;
    // A picture without pixels is the empty one, 0 by 0, whatever side it keeps.
    Int("BITMAP_WIDTH", picture.Empty() ? 0 : picture.GetWidth());
    Int("BITMAP_HEIGHT", picture.Empty() ? 0 : picture.GetHeight());
    Mm("WIDTH", object.GetWidth());
    Mm("HEIGHT", object.GetHeight());
    Int("ANGLE", object.GetAngle());
    PictureData(picture, false);
}

bool TLabelWriter::Barcode(const ObjectProperties& object)
{
    Line("DRAW_BARCODE");
    Locked(object);
    Mm("X", object.GetX());
    Mm("Y", object.GetY());
    Mm("HEIGHT", object.GetHeight());
    Mm("WIDTH", object.GetWidth());
    Int("ANGLE", object.GetAngle());
    Key("FONT", object.GetFont());
    Int("SIZE", object.GetSize());
    if (!Picture(object))
        return false;
    Int("BAR_WIDTH", object.GetBarWidth());
    Flag("READABLE", object.GetReadable() != 0);
    Key("TEXT_POSITION", TextPositionText(object.GetTextPosition()));
    Key("ALIGNMENT", AlignmentText(object.GetAlignment()));
    Key("BARTYPE", BarcodeTypeName(object.GetBarType()));
    Key("TEXT", object.GetText());
    return true;
}

// The picture a printer is sent for a text field or barcode in a PC font.
// A save keeps the picture the file held, while the object shows what it
// showed, where this program would write another: in a label of another
// language's code page (its letters would be other letters here), and for a
// barcode the library refuses here (never a crossed-out one in its place).
bool TLabelWriter::Picture(const ObjectProperties& object)
{
    if (!Files() || IsInternalFont(object.GetFont()))
        return true;
    const TStoredPicture* stored = object.StoredPicture.get();
    if (Mode != wmSave || (stored && !stored->Shows(object)))
        stored = nullptr;
    if (stored && Label.OtherCodePage) {
        StoredPictureLines(*stored);
        return true;
    }
    TImage scratch(nullptr);
    bool drawn = true;
    if (!ShapeToImage(&Label, &scratch, 0, object, Answers, &drawn))
        return false;
    if (!drawn && stored) {
        StoredPictureLines(*stored);
        return true;
    }
    TBitmap& bitmap = *scratch.GetPicture()->GetBitmap();
    Int("BITMAP_WIDTH", (bitmap.GetWidth() + 7) / 8 * 8);
    Int("BITMAP_HEIGHT", bitmap.GetHeight());
    PictureData(bitmap, object.GetInverse() != 0);
    return true;
}

void TLabelWriter::PictureData(TBitmap& bitmap, bool keepBits)
{
    TBitmapScanLines rows(bitmap);
    if (keepBits && rows.GetWidth() % 8 != 0) {
        // The dots that fill the last byte of a row take the colour of the
        // inverse text's background, so the picture is the same each time.
        const int whole = rows.GetWidth() / 8;
        const unsigned char mask = (unsigned char)(0xFF << (8 - rows.GetWidth() % 8));
        for (int y = 0; y < rows.GetHeight(); ++y)
            rows.ScanLine(y)[whole] &= mask;
    }
    WriteGraphicData(Out, rows, keepBits, Form());
    Out.WriteLabelText(LineEnd);
}

void TLabelWriter::StoredPictureLines(const TStoredPicture& stored)
{
    Int("BITMAP_WIDTH", stored.Width);
    Int("BITMAP_HEIGHT", stored.Height);
    if (stored.PackedSize >= 0)
        Int("DATA_SIZE", stored.PackedSize);
    Out.WriteLabelText(KeyPrefix("DATA"));
    Out.WriteLabelBytes(stored.Data.data(), stored.Data.size());
    Out.WriteLabelText(LineEnd);
}

// Keeps the file's current content under the backup name. A backup that
// cannot be made does not stop the save (the file itself is replaced whole),
// but the user is told. An old file that cannot be read makes no backup, so
// the last good backup is not replaced by an empty one.
void KeepBackup(const WideString& fileName)
{
    const WideString backup = BackupLabelName(fileName);
    if (WideSameText(backup, fileName) || !WideFileExists(fileName))
        return;
    std::ifstream in(NativePathFromWide(fileName), std::ios::binary);
    std::string old;
    if (in.is_open())
        old.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.is_open() || in.bad()) {
        LabelShowWarning(WideFormat(MessageTexts[TextNoBackupOldUnreadable], {ShownText(fileName)}));
        return;
    }
    if (!ReplaceFileContents(NativePathFromWide(backup), old))
        LabelShowWarning(WideFormat(MessageTexts[TextNoBackupNotWritten], {ShownText(backup)}));
}

} // namespace

WideString LabelWriteFailureText(const WideString& fileName, uint32_t error)
{
    WideString heading;
    switch (error) {
    case ERROR_ACCESS_DENIED:
        heading = MessageTexts[TextProblemWritingFile];
        break;
    case ERROR_DISK_FULL:
        heading = MessageText(TextWriteDiskFull);
        break;
    case ERROR_WRITE_PROTECT:
        heading = MessageText(TextWriteDiskReadOnly);
        break;
    default:
        heading = MessageText(TextWriteProblem);
        break;
    }
    // No access says all there is: the system's own words for it are another platform's.
    if (error == ERROR_ACCESS_DENIED)
        return heading + u"\n" + ShownText(fileName);
    return heading + u"\n" + ShownText(fileName) + u": " + AnsiToWide(SysErrorMessage(error));
}

WideString BackupLabelName(const WideString& fileName)
{
    return WideChangeFileExt(fileName, u".BAK");
}

AnsiString LabelTextFileName(const WideString& fileName, int32_t mode)
{
    if (fileName.empty())
        return AnsiLowerCase(AnsiString(UntitledFileName));
    const WideString name = WideExtractFileName(fileName);
    if (FirstCharacterOutsideCodePage(name).empty())
        return AnsiLowerCase(WideToAnsi(name));
    if (mode == wmPrint)
        return AnsiLowerCase(AnsiString(UntitledFileName));
    return UTF8Encode(WideLowerCase(name));
}

bool WriteLabelText(TFormLabel& label, TLabelTextTarget& target, int32_t mode, TVariableTextAnswers& answers)
{
    return TLabelWriter(label, target, mode, answers).Write();
}

bool WriteLabel(TComponent* /*owner*/, const WideString& fileName, int32_t mode)
{
    TTraceScope trace("Convert to data save");
    TFormLabel* label = ActiveLabel;
    if (!label || label->ObjectCount == 0) {
        if (mode != wmCopy) {
            LabelShowMessage(MessageTexts[TextNothingToSave]);
            if (label)
                label->Invalidate();
        }
        return false;
    }
    TVariableTextAnswers answers(mode == wmPrint);
    TLabelTextString text;
    if (!WriteLabelText(*label, text, mode, answers))
        return false;
    // A value typed for a barcode may be one it cannot hold: its picture is
    // crossed out, and it goes only when the user says so.
    if (mode == wmPrint && !MayPrintDespite({{label->TitleShown(), AnsweredPrintProblems(*label, answers)}}))
        return false;
    if (mode == wmCopy) {
        LabelTextBuffer = std::move(text.Text);
        return true;
    }
    if (mode == wmSave && LabelHost()->CreateBackupLabels())
        KeepBackup(fileName);
    if (!ReplaceFileContents(NativePathFromWide(fileName), text.Text)) {
        LabelShowError(LabelWriteFailureText(fileName, GetLastError()));
        return false;
    }
    if (mode == wmSave)
        LabelHost()->UpdateRecentFiles(fileName);
    return true;
}
