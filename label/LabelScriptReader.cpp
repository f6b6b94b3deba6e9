/*
 * Reads label text into a label window. ReadLabelScript runs a TScriptReader over the bytes, one
 * command per line: header commands fill the label's fields, read commands build a reply, and each
 * DRAW block is built in the global ScriptObject record and then added to the label. Each
 * command's word, or its reply, can be echoed; ParseLabelScript echoes to the debug panel and
 * warns once about objects the label refused. A favourite printer missing from the list is asked
 * about only after the whole text is read. The file helpers check existence, type, size and the
 * first command word before any text reaches the reader, and turn each problem into a message.
 */
#include "label/LabelScriptReader.h"

#include "label/BitmapScanLines.h"
#include "label/FormLabel.h"
#include "label/GraphicData.h"
#include "label/LabelFormBase.h"
#include "label/LabelFormat.h"
#include "label/LabelHost.h"
#include "label/StoredPicture.h"
#include "link/Favourites.h"
#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "platform/gui/graphics/Bitmap.h"
#include "platform/gui/stdctrls/Image.h"
#include "platform/os/CodePages.h"
#include "platform/os/Folders.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ShownText.h"
#include "platform/rtl/StrUtils.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sys/stat.h>

// This is global, so a password flag and printer values set by one text are what READ_ commands
// answer in a later text too.
TScriptPrinterSettings ScriptPrinterSettings;
// The one record each DRAW block is filled in before AddObject puts it on the label; it outlives
// every reader.
ObjectProperties ScriptObject;

namespace {

using K = ScriptKey;
using C = ScriptCommand;

// The number at the start of a text, as READ_PRINT_QUANTITY answers it.
long LeadingNumber(const AnsiString& text)
{
    // At most nine digits are taken, so the value stays below 10^9; for example, "25 copies" gives
    // 25, while "x5" and an empty text give 0.
    long value = 0;
    for (size_t i = 0; i < text.size() && i < 9 && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

class TScriptReader {
public:
    // The cursor points into `text`, so the text must outlive the reader. PictureBytes starts from
    // the label's existing graphics, so the picture cap covers the whole label, not just this
    // text.
    TScriptReader(TFormLabel& label, std::string_view text, uint8_t mode, const TScriptEcho& echo)
        : Label(label), Cursor(text.data(), int32_t(text.size())), Mode(mode), Echo(echo)
    {
        // A paste adds to the pictures the label holds already.
        for (const ObjectProperties& object : label.Objects)
            if (object.Image && object.GetType() == otGraphic && object.SourceImage)
                PictureBytes += PictureSize(object.SourceImage->GetPicture()->GetBitmap()->GetWidth(),
                                            object.SourceImage->GetPicture()->GetBitmap()->GetHeight());
    }

    TScriptReadCount Read();
    // Set when a graphic was passed over because of the picture cap; ReadLabelScript hands it to
    // its caller.
    bool PicturesTooLarge = false;

private:
    void Command(const ScriptCommandEntry& entry, const ScriptWord& word);
    void DrawBlock(ScriptBlock block);
    // Reads a key's value into the object; true when it counts.
    bool Key(ScriptBlock block, const ScriptKeyEntry& key, ObjectProperties& object);
    bool Picture(ScriptBlock block, ObjectProperties& object);
    // The rest of a header line; empty (ssMissingValue) when the command
    // word's own CR ended it.
    AnsiString HeaderLine(int32_t maxBytes = ScriptLineMax);
    // A header text the writer writes whatever it holds (title, author, a
    // favourite's connection): taken whole, and empty without an error.
    AnsiString HeaderText();
    // Asks the main window about a font once per read.
    void CheckFont(const AnsiString& font);
    // A text value inside a block: taken whole, however long.
    AnsiString BlockText();
    // On failure, ReadScriptFloat and ReadScriptInt record why in Status and Limit, which Read
    // turns into the command's reply.
    bool Float(ScriptRange range, float& value)
    {
        return ReadScriptFloat(Cursor, value, range.Minimum, range.Maximum, Status, Limit);
    }
    bool Int(ScriptRange range, int32_t& value)
    {
        return ReadScriptInt(Cursor, value, range.Minimum, range.Maximum, Status, Limit);
    }
    void AskForFavourite();

    TFormLabel& Label;
    ScriptCursor Cursor;
    uint8_t Mode;
    const TScriptEcho& Echo;
    // Set back to ssOk at the start of each command; the first failing step sets it, and later
    // steps test it and stop.
    int32_t Status = ssOk;
    int32_t Limit = 0;
    // When empty, the echo shows the command word itself; any text replaces the echo and flags the
    // line.
    AnsiString Reply;
    TScriptReadCount Count;
    std::set<AnsiString> CheckedFonts;
    // The label's printer connection as the text gives it.
    AnsiString Printer, Address, Settings, Timeout;
    // A favourite the text names that the list does not hold.
    std::optional<AnsiString> UnknownFavourite;
    // The picture size and packed length of the block being read.
    int32_t BitmapWidth = -1, BitmapHeight = -1, DataSize = -1;
    // A text field's or barcode's picture as the block holds it.
    std::shared_ptr<TStoredPicture> Stored;
    bool Bold = false, Italic = false, Underline = false;
    // What the graphics read so far take, one bit a dot.
    int64_t PictureBytes = 0;

    static int64_t PictureSize(int width, int height)
    {
        // RowBytes of one row times the row count; a zero or negative size counts as nothing.
        return width > 0 && height > 0 ? int64_t(TMonoScanLines::RowBytes(width)) * height : 0;
    }
};

TScriptReadCount TScriptReader::Read()
{
    // Commands are numbered from 1 in the echo.
    int32_t number = 1;
    while (!Cursor.AtEnd()) {
        Status = ssOk;
        Reply.clear();
        // The reader's one record is emptied before every command; what a
        // reset keeps (a barcode's text position, the font style) stays from
        // the objects read before, in this text or an earlier one.
        ScriptObject.ResetObject(false);
        // In any mode other than smOpen, every object read comes in selected.
        if (Mode != smOpen)
            ScriptObject.Selected = 1;
        const ScriptWord word = ReadCommandWord(Cursor);
        const ScriptCommandEntry* entry = FindScriptCommand(word);
        // An unknown word is not run; its reply is built from the word's check value.
        if (!entry)
            Reply = UnknownCommandReply(word.Check);
        else
            Command(*entry, word);
        // A block has read its lines to their ends itself.
        if (!entry || entry->Command != C::DrawBlock)
            SkipScriptLine(Cursor);
        // A failure recorded in Status replaces any reply the command built; Limit supplies the
        // bound that the value broke.
        if (Status != ssOk)
            Reply = ScriptStatusReply(Status, word.Text, Limit);
        // The third argument is true only when a reply, not the bare word, is echoed.
        if (Echo)
            Echo(number, Reply.empty() ? word.Text : Reply, !Reply.empty());
        ++number;
    }
    // This runs after the loop, so the printer, address, settings and timeout hold their final
    // values whatever order the header lines came in.
    if (UnknownFavourite)
        AskForFavourite();
    return Count;
}

AnsiString TScriptReader::HeaderLine(int32_t maxBytes)
{
    // A CR just before the cursor and an LF just after it mean the command word ended its own
    // line; reading on would take the next line as this command's value.
    const bool endedByWord = Cursor.Position > 0 && Cursor.Text[Cursor.Position - 1] == '\r' &&
                             !Cursor.AtEnd() && Cursor.Peek() == '\n';
    if (endedByWord) {
        Status = ssMissingValue;
        return {};
    }
    return ReadScriptLine(Cursor, Status, maxBytes);
}

AnsiString TScriptReader::HeaderText()
{
    // With INT32_MAX as the limit and both statuses cleared, an empty or over-long value never
    // fails these commands.
    AnsiString text = HeaderLine(INT32_MAX);
    if (Status == ssMissingValue || Status == ssTextTooLong)
        Status = ssOk;
    return text;
}

void TScriptReader::CheckFont(const AnsiString& font)
{
    // insert() reports a new entry only the first time, so each distinct font name reaches the
    // host once per read.
    if (CheckedFonts.insert(font).second)
        LabelHost()->CheckFontExists(font);
}

AnsiString TScriptReader::BlockText()
{
    AnsiString text = ReadScriptLine(Cursor, Status, INT32_MAX);
    // A block text has no length cap, so only other read errors stay in Status.
    if (Status == ssTextTooLong)
        Status = ssOk;
    return text;
}

void TScriptReader::Command(const ScriptCommandEntry& entry, const ScriptWord& word)
{
    switch (entry.Command) {
    case C::Field: {
        int32_t slot = 0;
        // The slot number is only checked against its range and then dropped; a bad one yields an
        // error reply and nothing else.
        Int(entry.Range, slot);
        break;
    }
    case C::LabelTitle:
    case C::LabelAuthor:
    case C::LabelDescription:
    case C::SetPrintQuantity: {
        // Selects which label field the header text is stored in.
        AnsiString& field = entry.Command == C::LabelTitle         ? Label.Title
                            : entry.Command == C::LabelAuthor      ? Label.Author
                            : entry.Command == C::LabelDescription ? Label.Description
                                                                   : Label.PrintQuantity;
        field = HeaderText();
        break;
    }
    case C::LabelFileName:
    case C::SoftwareVersion:
        // The value is read past and dropped; the label keeps neither the file name nor the
        // version given here.
        HeaderText();
        break;
    case C::LabelWidth:
    case C::LabelHeight: {
        int32_t value = 0;
        // Only a value inside the range replaces the size; after a failure the label keeps its
        // size from before.
        if (Int(entry.Range, value))
            (entry.Command == C::LabelWidth ? Label.LabelWidth : Label.LabelHeight) = value;
        break;
    }
    case C::LabelFavourite: {
        // HeaderLine, not HeaderText, so an empty favourite name is an error.
        AnsiString name = HeaderLine();
        if (Status != ssOk)
            break;
        // A name the list lacks is kept for the question at the end; if several are named, the
        // last one wins.
        if (FavouriteList.NameExists(AnsiToWide(name), TFavouriteList::None))
            Label.Favourite = name;
        else
            UnknownFavourite = name;
        break;
    }
    case C::LabelPrinter:
    case C::LabelAddress:
    case C::LabelSettings:
    case C::LabelTimeout: {
        // The connection values stay in the reader; they reach the favourite list only if the user
        // agrees in AskForFavourite.
        AnsiString value = HeaderText();
        AnsiString& field = entry.Command == C::LabelPrinter    ? Printer
                            : entry.Command == C::LabelAddress  ? Address
                            : entry.Command == C::LabelSettings ? Settings
                                                                : Timeout;
        field = std::move(value);
        break;
    }
    case C::SetDensity:
    case C::SetSpeed: {
        int32_t value = 0;
        if (Int(entry.Range, value)) {
            (entry.Command == C::SetDensity ? Label.Density : Label.Speed) = value;
            // Marks that the label carries its own density or speed.
            Label.HasLinkSettings = 1;
        }
        break;
    }
    case C::SetPassword: {
        // Read past and forgotten at once: only that a password was set is kept.
        AnsiString password = HeaderLine();
        if (Status == ssOk)
            ScriptPrinterSettings.PasswordSet = true;
        WipeSecret(password);
        break;
    }
    case C::SetPrinterValue: {
        int32_t value = 0;
        // entry.Store picks which printer value this command sets, and the matching READ_ command
        // reads the same slot.
        if (Int(entry.Range, value))
            ScriptPrinterSettings.Values[size_t(entry.Store)] = value;
        break;
    }
    case C::SetDate:
    case C::SetTime: {
        const std::array<ScriptRange, 3>& ranges =
            entry.Command == C::SetDate ? SetDateRanges : SetTimeRanges;
        // The three numbers are each checked against their own range and then dropped; the first
        // failure stops the check.
        for (const ScriptRange& range : ranges) {
            int32_t value = 0;
            if (!Int(range, value))
                break;
        }
        break;
    }
    case C::ReadDensity:
        Reply = ReadReply(word.Text, long(Label.Density));
        break;
    case C::ReadSpeed:
        Reply = ReadReply(word.Text, long(Label.Speed));
        break;
    case C::ReadPassword:
        // Only a fixed placeholder is answered, because the password itself is never kept.
        Reply = ReadReply(word.Text, ScriptPrinterSettings.PasswordSet ? HiddenPassword : std::string_view());
        break;
    case C::ReadPrinterValue:
        Reply = ReadReply(word.Text, long(ScriptPrinterSettings.Values[size_t(entry.Store)]));
        break;
    case C::ReadDate:
    case C::ReadTime:
        Reply = ReadReplyNotYet(word.Text);
        break;
    case C::ReadPrintQuantity:
        // The print quantity is stored as text, so its leading number is answered; for example,
        // "12" answers 12.
        Reply = ReadReply(word.Text, LeadingNumber(Label.PrintQuantity));
        break;
    case C::DrawBlock:
        // For DRAW commands, entry.Store holds the block kind.
        DrawBlock(ScriptBlock(entry.Store));
        break;
    }
}

void TScriptReader::DrawBlock(ScriptBlock block)
{
    const ScriptBlockEntry& entry = ScriptBlockOf(block);
    ObjectProperties& object = ScriptObject;
    // The type is set first so that the keys that follow are applied to an object of this type.
    object.SetType(entry.Type);
    // Per-block state is cleared so that the style flags, picture size or stored picture of the
    // previous block are not reused.
    Bold = Italic = Underline = false;
    BitmapWidth = BitmapHeight = DataSize = -1;
    Stored.reset();
    // The DRAW_ line itself is passed over; the keys begin on the next line.
    SkipScriptLine(Cursor);
    ScriptKeySet read = 0;
    // Each accepted key ORs its slot bit into `read`, and the loop ends once the bits equal
    // entry.Complete or any key fails; a key that is unknown or not accepted in this block sets
    // ssWrongName.
    while (Status == ssOk && read != entry.Complete) {
        const ScriptWord word = ReadScriptKey(Cursor);
        const ScriptKeyEntry* key = FindScriptKey(word);
        const ScriptKeyRule rule = key ? ScriptKeyRuleOf(block, key->Key) : ScriptKeyRule{};
        if (!rule.Accepted)
            Status = ssWrongName;
        else if (Key(block, *key, object))
            read |= rule.Slot;
        // Each key line is passed over to its end, whatever part of it the key read.
        SkipScriptLine(Cursor);
    }
    if (block == sbText) {
        // The three flags come on separate lines, so they are combined into one style only after
        // the block is read.
        TObjectFontStyle style = 0;
        if (Bold)
            style |= ofsBold;
        if (Italic)
            style |= ofsItalic;
        if (Underline)
            style |= ofsUnderline;
        object.SetFontStyle(style);
    }
    // Only a block read without any error becomes an object.
    if (Status == ssOk) {
        if (block == sbLine) {
            // The thickness becomes the line's other extent.
            if (object.GetOrientation() == 0)
                object.SetHeight(object.GetLineWidth());
            else
                object.SetWidth(object.GetLineWidth());
        }
        // A negative slot means the label refused the object; refusals are counted for the warning
        // ParseLabelScript shows.
        const int slot = Label.AddObject(0, 0, object);
        if (slot >= 0) {
            ++Count.Added;
            if (Stored) {
                // What the picture shows is the object as the label holds it.
                ObjectProperties& added = Label.Objects[size_t(slot)];
                // The content is taken from the object as added, after AddObject.
                Stored->Content = TStoredPicture::ContentOf(added);
                added.StoredPicture = std::move(Stored);
            }
        } else {
            ++Count.LeftOut;
        }
    }
}

bool TScriptReader::Key(ScriptBlock block, const ScriptKeyEntry& key, ObjectProperties& object)
{
    float number = 0;
    int32_t whole = 0;
    switch (key.Key) {
    case K::X:
        if (!Float(key.Range, number))
            return false;
        object.SetX(number);
        return true;
    case K::Y:
        if (!Float(key.Range, number))
            return false;
        object.SetY(number);
        return true;
    case K::Width:
        if (!Float(key.Range, number))
            return false;
        object.SetWidth(number);
        // A WIDTH key makes a line horizontal and a HEIGHT key makes it vertical; DrawBlock then
        // puts the thickness on the other extent.
        if (block == sbLine)
            object.SetOrientation(0);
        return true;
    case K::Height:
        if (!Float(key.Range, number))
            return false;
        object.SetHeight(number);
        if (block == sbLine)
            object.SetOrientation(1);
        return true;
    case K::Radius:
        if (!Float(key.Range, number))
            return false;
        // A radius becomes the diameter; for example, RADIUS=5 gives a 10 by 10 circle.
        object.SetWidth(number * 2);
        object.SetHeight(object.GetWidth());
        return true;
    case K::XRadius:
        if (!Float(key.Range, number))
            return false;
        object.SetWidth(number * 2);
        return true;
    case K::YRadius:
        if (!Float(key.Range, number))
            return false;
        object.SetHeight(number * 2);
        return true;
    case K::LineWidth:
        if (!Float(key.Range, number))
            return false;
        object.SetLineWidth(number);
        return true;
    case K::Angle:
        if (!Int(key.Range, whole))
            return false;
        object.SetAngle(whole);
        return true;
    case K::Size:
        if (!Int(key.Range, whole))
            return false;
        object.SetSize(whole);
        return true;
    case K::Font: {
        AnsiString font = ReadScriptLine(Cursor, Status);
        // A missing value gets this far; it is then refused below if SetFont leaves the name
        // empty.
        if (Status != ssOk && Status != ssMissingValue)
            return false;
        // A text field's internal font is stored without the display name
        // that follows its ESC; SetFont puts this computer's one back.
        if (block == sbText)
            font = font.substr(0, font.find(LabelFormat::Esc));
        object.SetFont(font);
        // The name is tested as SetFont stored it, not as it was read.
        if (object.GetFont().empty()) {
            Status = ssWrongName;
            return false;
        }
        // Clears the ssMissingValue that may have been let through above.
        Status = ssOk;
        CheckFont(object.GetFont());
        return true;
    }
    case K::Text: {
        AnsiString text = BlockText();
        // An empty text is refused and fails the block.
        if (text.empty()) {
            Status = ssWrongName;
            return false;
        }
        object.SetText(text);
        return true;
    }
    case K::UnicodeText: {
        WideString text = ReadScriptUnicodeLine(Cursor, Status, INT32_MAX);
        if (text.empty()) {
            Status = ssWrongName;
            return false;
        }
        Status = ssOk;
        object.SetUnicodeText(text);
        return true;
    }
    case K::Bold:
    case K::Italic:
    case K::Underline:
    case K::Inverse:
    case K::Readable: {
        // Anything other than exactly TRUE is off, and a read error still counts the key.
        const bool on = LabelFormat::FlagFromText(ReadScriptLine(Cursor, Status));
        Status = ssOk;
        if (key.Key == K::Bold)
            Bold = on;
        else if (key.Key == K::Italic)
            Italic = on;
        else if (key.Key == K::Underline)
            Underline = on;
        else if (key.Key == K::Inverse)
            object.SetInverse(on ? 1 : 0);
        else
            object.SetReadable(on ? 1 : 0);
        return true;
    }
    case K::TextPosition:
        object.SetTextPosition(LabelFormat::TextPositionFromText(ReadScriptLine(Cursor, Status)));
        Status = ssOk;
        return true;
    case K::Alignment:
        object.SetAlignment(LabelFormat::AlignmentFromText(ReadScriptLine(Cursor, Status)));
        Status = ssOk;
        return true;
    case K::BarType:
        // The keyword is read as a word, the way command words are, not as a line.
        object.SetBarType(uint16_t(BarcodeTypeFromName(ReadScriptKey(Cursor))));
        return true;
    case K::BarWidth:
        // A bar width that fails keeps the one before, and still counts.
        if (Int(key.Range, whole))
            object.SetBarWidth(whole);
        Status = ssOk;
        return true;
    case K::BitmapWidth:
        // These three only store numbers for Picture, so they must come before the DATA key of the
        // block.
        return Int(key.Range, BitmapWidth);
    case K::BitmapHeight:
        return Int(key.Range, BitmapHeight);
    case K::DataSize:
        return Int(key.Range, DataSize);
    case K::Data:
        return Picture(block, object);
    case K::Locked:
        // LOCKED has no value to read.
        object.Locked = 1;
        return true;
    }
    // A key not handled above never counts toward the block's complete set.
    return false;
}

bool TScriptReader::Picture(ScriptBlock block, ObjectProperties& object)
{
    if (BitmapWidth < 0 || BitmapHeight < 0) {
        // Without its size the picture cannot be read; packed bytes of a
        // known length are passed over, so that they are not read as lines.
        if (DataSize >= 0)
            Cursor.Position += std::min(DataSize, Cursor.Left());
        Status = ssWrongName;
        return false;
    }
    const int64_t size = PictureSize(BitmapWidth, BitmapHeight);
    // The cap applies to graphics only; the pictures of text fields and barcodes are stored
    // separately and not counted.
    if (block == sbGraphic && PictureBytes + size > MaxLabelPictureBytes) {
        // Not unpacked: its bytes are passed over, and the label says why it
        // is not whole.
        const int64_t bytes = DataSize >= 0 ? DataSize : size;
        Cursor.Position += int32_t(std::min<int64_t>(bytes, Cursor.Left()));
        PicturesTooLarge = true;
        Status = ssPicturesTooLarge;
        // The limit is reported in whole megabytes, the byte cap shifted right by 20.
        Limit = int32_t(MaxLabelPictureBytes >> 20);
        return false;
    }
    // The image has no owner and is held by unique_ptr until it is handed over, so a failed read
    // frees it.
    auto picture = std::make_unique<TImage>(nullptr);
    TBitmapScanLines rows(*picture->GetPicture()->GetBitmap());
    // Kept so that the exact bytes read can be copied below.
    const int32_t start = Cursor.Position;
    // A negative DataSize means the data is not packed.
    const GraphicReadResult result =
        DataSize < 0 ? ReadGraphicData(Cursor, BitmapWidth, BitmapHeight, rows)
                     : ReadGraphicDataPacked(Cursor, DataSize, BitmapWidth, BitmapHeight, rows);
    if (result != GraphicReadResult::Ok) {
        Status = ssBadPicture;
        return false;
    }
    // A graphic's picture is the record's until its next reset. A text
    // field's or barcode's is the printer's; this program draws its own, but
    // keeps the bytes for where it cannot (StoredPicture.h).
    if (block == sbGraphic) {
        // The record owns SourceImage through a raw pointer, so the old picture is deleted before
        // the new one is taken.
        delete object.SourceImage;
        object.SourceImage = picture.release();
        PictureBytes += size;
    } else {
        Stored = std::make_shared<TStoredPicture>();
        Stored->Width = BitmapWidth;
        Stored->Height = BitmapHeight;
        Stored->PackedSize = DataSize;
        // Copies the bytes exactly as the text held them, packed or not.
        Stored->Data.assign(Cursor.Text + start, size_t(Cursor.Position - start));
    }
    return true;
}

void TScriptReader::AskForFavourite()
{
    const AnsiString& name = *UnknownFavourite;
    // The connection comes from the file: it is shown before it is taken.
    const WideString question = MessageText(TextUnknownFavouriteAdd, {ShownText(name)}) + u"\n" +
                                ShownText(Printer) + u"\n" + ShownText(Address) + u" " + ShownText(Settings);
    // Any answer other than Yes leaves both the label and the favourite list unchanged.
    if (LabelAskYesNo(question) != mrYes)
        return;
    Label.Favourite = name;
    // The favourite is stored with the connection values the text gave and then saved; a
    // successful save ends the question here.
    FavouriteList.SetFavourite(TFavouriteList::None, AnsiToWide(name), Printer, Address, Settings, Timeout);
    if (FavouriteList.SaveFavourites())
        return;
    // The label takes the printer now; the user learns here that "Port.ini"
    // does not keep it.
    if (const WideString said = FavouriteList.NotKeptText(AnsiToWide(name), true); !said.empty())
        LabelShowWarning(said);
}

} // namespace

TScriptReadCount ReadLabelScript(TFormLabel& label, std::string_view text, uint8_t mode,
                                 const TScriptEcho& echo, bool* picturesTooLarge)
{
    TScriptReader reader(label, text, mode, echo);
    const TScriptReadCount count = reader.Read();
    // The out-pointer is optional; a null one skips it.
    if (picturesTooLarge)
        *picturesTooLarge = reader.PicturesTooLarge;
    return count;
}

WideString PicturesTooLargeText(const WideString& fileName)
{
    // Fills in the cap in whole megabytes and the file name as shown.
    return MessageText(TextLabelPicturesTooLarge, {int(MaxLabelPictureBytes >> 20), ShownText(fileName)});
}

int ParseLabelScript(const char* text, int32_t length, uint8_t mode, bool* picturesTooLarge)
{
    // The flag is cleared first, so the caller sees false even when nothing is read; the function
    // returns 0 in every case.
    if (picturesTooLarge)
        *picturesTooLarge = false;
    if (!ActiveLabel || !text || length <= 0)
        return 0;
    TLabelHost* host = LabelHost();
    // Asked once at the start; the panel is cleared before the first echoed line.
    const bool debug = host->DebugPanelVisible();
    if (debug)
        host->ClearDebugMemo();
    TScriptEcho echo;
    // When the panel is hidden, the echo stays empty and Read never calls it.
    if (debug)
        echo = [host](int32_t number, const AnsiString& line, bool) {
            host->AddDebugLine(CommandEchoLine(number, line));
        };
    const TScriptReadCount count =
        ReadLabelScript(*ActiveLabel, std::string_view(text, size_t(length)), mode, echo, picturesTooLarge);
    // Refused objects produce one warning after the whole read, not one per object.
    if (count.LeftOut > 0)
        LabelShowWarning(ObjectsLeftOutText(count.LeftOut));
    return 0;
}

WideString ObjectsLeftOutText(int leftOut)
{
    // Picks the singular text for exactly one object; otherwise the count is filled in.
    return leftOut == 1 ? MessageText(TextObjectsLeftOutOne, {MaxLabelObjects})
                        : MessageText(TextObjectsLeftOut, {MaxLabelObjects, leftOut});
}

bool HoldsTextOutsideCodePage(const TFormLabel& label)
{
    // Header fields come first; any text outside the code page makes the answer true.
    for (const AnsiString* text :
         {&label.Title, &label.Author, &label.Description, &label.PrintQuantity, &label.Favourite})
        if (!IsCodePageText(*text))
            return true;
    for (const ObjectProperties& object : label.Objects)
        if (object.Image && (!IsCodePageText(object.GetText()) || !IsCodePageText(object.GetFont())))
            return true;
    return false;
}

WideString TextOutsideCodePageText(const WideString& fileName)
{
    // GetACP gives the number of the ANSI code page in use, which is shown with the file name.
    return MessageText(TextLabelTextOutsideCodePage, {ShownText(fileName), int(GetACP())});
}

bool LooksLikeLabelText(std::string_view text)
{
    // Leading CR, LF and blanks are skipped, so blank lines before the first command are allowed.
    size_t start = 0;
    while (start < text.size() && (text[start] == '\r' || text[start] == '\n' || text[start] == ' '))
        ++start;
    ScriptCursor cursor(text.data(), int32_t(text.size()), int32_t(start));
    // The text counts as a label only if its first word is a known command.
    return !cursor.AtEnd() && FindScriptCommand(ReadCommandWord(cursor)) != nullptr;
}

LabelFileProblem ReadLabelFile(const WideString& fileName, AnsiString& text)
{
    text.clear();
    const std::string path = NativePathFromWide(fileName);
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? LabelFileProblem::NotFound
                                                   : LabelFileProblem::Unreadable;
    // Directories and other non-regular files are refused before being opened.
    if (!S_ISREG(info.st_mode))
        return LabelFileProblem::Unreadable;
    // The size seen by stat is checked first, so a file that is already too large is never read.
    if (info.st_size > MaxLabelFileSize)
        return LabelFileProblem::TooLarge;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return LabelFileProblem::Unreadable;
    // Read to its end, not to the size seen before: the file may change meanwhile.
    std::string bytes;
    char block[65536];
    while (in) {
        in.read(block, sizeof block);
        bytes.append(block, size_t(in.gcount()));
        // The cap is checked again after every block, so a file that grows meanwhile stops at just
        // over MaxLabelFileSize.
        if (int64_t(bytes.size()) > MaxLabelFileSize)
            return LabelFileProblem::TooLarge;
    }
    // Stopping at end of file sets fail and eof, which is normal; only bad marks a read error.
    if (in.bad())
        return LabelFileProblem::Unreadable;
    if (!LooksLikeLabelText(bytes))
        return LabelFileProblem::NotALabel;
    // `text` is filled only on success; it was cleared at the start, so every failure leaves it
    // empty.
    text = std::move(bytes);
    return LabelFileProblem::None;
}

WideString LabelFileProblemText(LabelFileProblem problem, const WideString& fileName)
{
    const WideString name = ShownText(fileName);
    switch (problem) {
    case LabelFileProblem::None:
        // None gives an empty text, so callers can test the result for emptiness.
        return {};
    case LabelFileProblem::NotFound:
        return MessageText(TextLabelFileNotFound, {name});
    case LabelFileProblem::Unreadable:
        return MessageText(TextLabelFileUnreadable, {name});
    case LabelFileProblem::TooLarge:
        return MessageText(TextLabelFileTooLarge, {name});
    case LabelFileProblem::NotALabel:
        return MessageText(TextLabelFileNotALabel, {name});
    }
    return {};
}
