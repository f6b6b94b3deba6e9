#include "tools/printer-sim/Label.h"

#include "tools/printer-sim/Lz.h"

#include <array>
#include <cstdint>

namespace printersim {

bool TPicture::Dot(int x, int y) const
{
    if (x < 0 || y < 0 || x >= Width || y >= Height)
        return false;
    size_t index = size_t(y) * ((Width + 7) / 8) + x / 8;
    return index < Rows.size() && (uint8_t(Rows[index]) & (0x80 >> (x % 8)));
}

namespace {

// One bit per entry of a block's key set. Keys that share an entry (TEXT and
// UNICODE_TEXT; WIDTH and BARTYPE in a barcode; WIDTH and HEIGHT in a line)
// set the same bit.
enum TKeyBit : uint32_t {
    KX = 1u << 0,
    KY = 1u << 1,
    KWidth = 1u << 2,
    KHeight = 1u << 3,
    KLineWidth = 1u << 4,
    KRadius = 1u << 5,
    KXRadius = 1u << 6,
    KYRadius = 1u << 7,
    KAngle = 1u << 8,
    KSize = 1u << 9,
    KFont = 1u << 10,
    KText = 1u << 11,
    KInverse = 1u << 12,
    KReadable = 1u << 13,
    KBarWidth = 1u << 14,
    KBitmapWidth = 1u << 15,
    KBitmapHeight = 1u << 16,
    KDataSize = 1u << 17,
    KData = 1u << 18,
    KBarType = 1u << 19,
    KStyle = 1u << 20, // BOLD, ITALIC, UNDERLINE
    KTextPosition = 1u << 21,
    KAlignment = 1u << 22,
    KLocked = 1u << 23,
};

constexpr uint32_t KPicture = KBitmapWidth | KBitmapHeight | KDataSize | KData;

// A block's keys: those that complete it, those it takes without counting
// them, and those it takes that keep it from completing (a LINE_WIDTH in a
// filled shape).
struct TBlock {
    const char* Word;
    uint32_t Required;
    uint32_t Optional;
    uint32_t Blocking = 0;
};

constexpr uint32_t KShape = KX | KY | KWidth | KHeight;
constexpr uint32_t KCircle = KX | KY | KRadius;
constexpr uint32_t KEllipse = KX | KY | KXRadius | KYRadius;

const std::array<TBlock, 12> Blocks = {{
    {"DRAW_TEXT", KX | KY | KText | KFont | KInverse | KAngle | KSize, KStyle | KPicture | KLocked},
    {"DRAW_BARCODE", KX | KY | KHeight | KAngle | KReadable | KWidth | KText | KFont | KSize | KBarWidth,
     KBarType | KTextPosition | KAlignment | KPicture | KLocked},
    {"DRAW_GRAPHIC", KX | KY | KBitmapWidth | KBitmapHeight | KWidth | KHeight | KDataSize | KData | KAngle,
     KLocked},
    {"DRAW_RECTANGLE", KShape | KLineWidth, KLocked},
    {"DRAW_FILL_RECTANGLE", KShape, KLocked, KLineWidth},
    {"DRAW_ROUNDED", KShape | KLineWidth, KLocked},
    {"DRAW_FILL_ROUNDED", KShape, KLocked, KLineWidth},
    {"DRAW_ELLIPSE", KEllipse | KLineWidth, KLocked},
    {"DRAW_FILL_ELLIPSE", KEllipse, KLocked, KLineWidth},
    {"DRAW_CIRCLE", KCircle | KLineWidth, KLocked},
    {"DRAW_FILL_CIRCLE", KCircle, KLocked, KLineWidth},
    // A line's extent is its WIDTH or its HEIGHT, whichever comes.
    {"DRAW_LINE", KX | KY | KWidth | KLineWidth, KLocked, KHeight},
}};

const TBlock* FindBlock(std::string_view word)
{
    for (const TBlock& block : Blocks)
        if (word == block.Word)
            return &block;
    return nullptr;
}

struct TKey {
    const char* Name;
    TKeyBit Bit;
};

const std::array<TKey, 27> Keys = {{
    {"X", KX},
    {"Y", KY},
    {"WIDTH", KWidth},
    {"HEIGHT", KHeight},
    {"LINE_WIDTH", KLineWidth},
    {"RADIUS", KRadius},
    {"X_RADIUS", KXRadius},
    {"Y_RADIUS", KYRadius},
    {"ANGLE", KAngle},
    {"SIZE", KSize},
    {"FONT", KFont},
    {"TEXT", KText},
    {"UNICODE_TEXT", KText},
    {"INVERSE", KInverse},
    {"READABLE", KReadable},
    {"BAR_WIDTH", KBarWidth},
    {"BITMAP_WIDTH", KBitmapWidth},
    {"BITMAP_HEIGHT", KBitmapHeight},
    {"DATA_SIZE", KDataSize},
    {"DATA", KData},
    {"BARTYPE", KBarType},
    {"BOLD", KStyle},
    {"ITALIC", KStyle},
    {"UNDERLINE", KStyle},
    {"TEXT_POSITION", KTextPosition},
    {"ALIGNMENT", KAlignment},
    {"LOCKED", KLocked},
}};

// The ranges of the label language. X goes to 2000 mm, as the program reads
// it, so that an object on the widest label it lets a user make (2000 mm)
// reads back; everything else as the printers take it.
constexpr double MinPosition = -100;
constexpr double MaxX = 2000;
constexpr double MaxMm = 999;
constexpr double MaxLineWidth = 99;
constexpr long MaxAngle = 999;
constexpr long MaxSize = 99;
constexpr long MaxBitmap = 9999;
// The packed length of the largest picture (9999 x 9999 dots) when it does
// not pack at all: the program writes pictures that large, so they are read.
constexpr long MaxPacked = (104L * ((MaxBitmap + 7) / 8) * MaxBitmap + 50) / 100 + 384;

class TBlockReader {
public:
    TBlockReader(const TBlock& block, TScriptCursor& cursor) : Block(block), Cursor(cursor)
    {
        Object.Kind = block.Word;
    }

    std::optional<std::string> Read(TLabel& label);

private:
    void ReadKey(std::string_view name);
    void Fail(std::string error)
    {
        if (!Error)
            Error = std::move(error);
    }
    bool Float(double minimum, double maximum, double& value)
    {
        auto error = ParseFloat(Cursor.RestOfLine(), minimum, maximum, Block.Word, value);
        if (error)
            Fail(*error);
        return !error;
    }
    bool Int(long minimum, long maximum, long& value)
    {
        auto error = ParseInt(Cursor.RestOfLine(), minimum, maximum, Block.Word, value);
        if (error)
            Fail(*error);
        return !error;
    }
    bool Line(std::string& value)
    {
        value = std::string(Cursor.RestOfLine());
        if (value.empty())
            Fail(WrongName());
        return !value.empty();
    }
    bool Flag() { return Cursor.RestOfLine() == "TRUE"; }
    bool ReadData();

    const TBlock& Block;
    TScriptCursor& Cursor;
    TLabelObject Object;
    uint32_t Counted = 0;  // the keys read without error that count toward completion
    bool Vertical = false; // a line whose extent came as its HEIGHT
    std::optional<std::string> Error;
    long BitmapWidth = -1, BitmapHeight = -1, DataSize = -1;
};

std::optional<std::string> TBlockReader::Read(TLabel& label)
{
    // The block ends at the key that completes it or at its first error;
    // whatever follows is read as commands again. Its key lines need not be
    // indented: a block that never completes reads on into the next lines.
    while (!Error && Counted != Block.Required) {
        if (Cursor.AtEnd())
            Fail(WrongName());
        else
            ReadKey(Cursor.Key());
    }
    if (Error)
        return Error;
    if (Object.Kind == "DRAW_LINE") {
        // The line's thickness becomes its other extent.
        if (Vertical)
            Object.Width = Object.LineWidth;
        else
            Object.Height = Object.LineWidth;
    }
    label.Objects.push_back(std::move(Object));
    return std::nullopt;
}

void TBlockReader::ReadKey(std::string_view name)
{
    const TKey* key = nullptr;
    for (const TKey& candidate : Keys)
        if (name == candidate.Name)
            key = &candidate;
    const bool inLine = Object.Kind == "DRAW_LINE";
    if (!key || !((Block.Required | Block.Optional | Block.Blocking) & key->Bit)) {
        Cursor.RestOfLine();
        return Fail(WrongName());
    }
    bool ok = true;
    uint32_t bit = key->Bit;
    switch (bit) {
    case KX:
        ok = Float(MinPosition, MaxX, Object.X);
        break;
    case KY:
        ok = Float(MinPosition, MaxMm, Object.Y);
        break;
    case KWidth:
        ok = Float(0, MaxMm, Object.Width);
        Vertical = false;
        break;
    case KHeight:
        ok = Float(0, MaxMm, Object.Height);
        if (inLine) {
            bit = KWidth; // a vertical line: its extent
            Vertical = true;
        }
        break;
    case KLineWidth:
        ok = Float(0, MaxLineWidth, Object.LineWidth);
        break;
    case KRadius: {
        double radius = 0;
        if ((ok = Float(0, MaxMm, radius)))
            Object.Width = Object.Height = 2 * radius;
        break;
    }
    case KXRadius:
    case KYRadius: {
        double radius = 0;
        if ((ok = Float(0, MaxMm, radius)))
            (bit == KXRadius ? Object.Width : Object.Height) = 2 * radius;
        break;
    }
    case KAngle: {
        long angle = 0;
        if ((ok = Int(0, MaxAngle, angle)))
            Object.Angle = int(angle % 360);
        break;
    }
    case KSize: {
        long size = 0;
        if ((ok = Int(0, MaxSize, size)))
            Object.Size = int(size);
        break;
    }
    case KFont:
        if ((ok = Line(Object.Font)) && Object.Kind == "DRAW_TEXT") {
            // A printer-internal font name is followed by ESC and its title.
            Object.Font = Object.Font.substr(0, Object.Font.find('\x1b'));
            if (Object.Font.empty()) {
                ok = false;
                Fail(WrongName());
            }
        }
        break;
    case KText:
        if (name == "UNICODE_TEXT") {
            // Raw UTF-16LE up to the code unit whose two bytes are CR and LF:
            // a CR LF across two code units is text, not the line's end.
            std::string_view bytes = Cursor.UnicodeLine();
            for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
                char16_t unit = char16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8);
                if (unit == 0)
                    break;
                Object.UnicodeText.push_back(unit);
            }
            ok = !Object.UnicodeText.empty();
            if (!ok)
                Fail(WrongName());
        } else {
            ok = Line(Object.Text);
        }
        break;
    case KInverse:
        Object.Inverse = Flag();
        break;
    case KReadable:
        Object.Readable = Flag();
        break;
    case KStyle:
        (name == "BOLD" ? Object.Bold : name == "ITALIC" ? Object.Italic : Object.Underline) = Flag();
        break;
    case KBarWidth: {
        // A bar width out of range keeps the one before and still counts.
        long width = 0;
        if (!ParseInt(Cursor.RestOfLine(), 0, MaxSize, Block.Word, width))
            Object.BarWidth = int(width);
        break;
    }
    case KBitmapWidth:
        ok = Int(0, MaxBitmap, BitmapWidth);
        break;
    case KBitmapHeight:
        ok = Int(0, MaxBitmap, BitmapHeight);
        break;
    case KDataSize:
        ok = Int(0, MaxPacked, DataSize);
        break;
    case KData:
        // Raw rows (no DATA_SIZE) count as the packed size too.
        ok = ReadData();
        bit |= KDataSize;
        break;
    case KBarType:
        Object.BarType = std::string(Cursor.RestOfLine());
        bit = KWidth;
        break;
    case KTextPosition:
    case KAlignment:
        Cursor.RestOfLine();
        break;
    case KLocked:
        Cursor.RestOfLine();
        Object.Locked = true;
        break;
    }
    if (ok)
        Counted |= bit & ~Block.Optional;
}

bool TBlockReader::ReadData()
{
    const std::string badData = "ERROR:BAD PICTURE DATA: " + std::string(Block.Word);
    std::string_view packed;
    if (DataSize >= 0) {
        packed = Cursor.Bytes(size_t(DataSize));
        Cursor.SkipLineEnd();
        if (packed.size() < size_t(DataSize)) {
            Fail(badData);
            return false;
        }
    }
    if (BitmapWidth < 0 || BitmapHeight < 0) {
        // Without a size the raw rows cannot be told from what follows them.
        if (DataSize < 0)
            Cursor.RestOfLine();
        Fail(WrongName());
        return false;
    }
    const size_t size = size_t(BitmapHeight) * size_t((BitmapWidth + 7) / 8);
    std::string rows;
    if (DataSize >= 0) {
        auto unpacked = LzUnpack(packed, size);
        if (!unpacked || unpacked->size() != size) {
            Fail(badData);
            return false;
        }
        rows = std::move(*unpacked);
    } else {
        rows = std::string(Cursor.Bytes(size));
        Cursor.SkipLineEnd();
        if (rows.size() != size) {
            Fail(badData);
            return false;
        }
    }
    Object.Picture = TPicture{int(BitmapWidth), int(BitmapHeight), std::move(rows)};
    return true;
}

} // namespace

bool IsDrawWord(std::string_view word)
{
    return FindBlock(word) != nullptr;
}

std::optional<std::string> ReadDrawBlock(std::string_view word, TScriptCursor& cursor, TLabel& label)
{
    cursor.RestOfLine();
    const TBlock* block = FindBlock(word);
    if (!block)
        return UnknownCommand(word);
    return TBlockReader(*block, cursor).Read(label);
}

} // namespace printersim
