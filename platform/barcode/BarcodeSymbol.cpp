#include "platform/barcode/BarcodeSymbol.h"

#include "platform/barcode/CodablockF.h"
#include "platform/barcode/Code128.h"
#include "platform/rtl/Conversions.h"

#include <zint.h>

#include <algorithm>
#include <memory>

namespace {

struct ZintDeleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};
using ZintSymbol = std::unique_ptr<zint_symbol, ZintDeleter>;

// Codablock-F's rules between rows leave out its start and stop columns.
constexpr int CodablockStartModules = 11, CodablockStopModules = 13;

BarcodeResult FromZintError(const TBarcodeTypeInfo& type, int error)
{
    if (error < ZINT_ERROR)
        return BARCODE_OK; // warnings: the symbol was made
    switch (error) {
    case ZINT_ERROR_TOO_LONG:
        return type.Lengths[0] != 0 ? BARCODE_E_WRONG_LENGTH : BARCODE_E_TOO_LONG;
    case ZINT_ERROR_INVALID_DATA:
        return type.Gs1 ? BARCODE_E_SYNTAX : BARCODE_E_WRONG_CHARACTER;
    case ZINT_ERROR_INVALID_CHECK:
        return BARCODE_E_WRONG_CHARACTER;
    case ZINT_ERROR_INVALID_OPTION:
        return BARCODE_E_SYNTAX;
    default:
        return BARCODE_E_FAILED;
    }
}

void ReadMaxiCodeGeometry(zint_symbol* z, TBarcodeSymbol& symbol)
{
    if (ZBarcode_Buffer_Vector(z, 0) >= ZINT_ERROR || !z->vector || z->width <= 0)
        return;
    // The vector output counts in its own units; bring them to modules.
    const float unit = z->vector->width / float(z->width);
    if (unit <= 0)
        return;
    for (const zint_vector_hexagon* h = z->vector->hexagons; h; h = h->next)
        symbol.Hexagons.push_back({h->x / unit, h->y / unit, h->diameter / unit});
    for (const zint_vector_circle* c = z->vector->circles; c; c = c->next)
        symbol.Rings.push_back({c->x / unit, c->y / unit, c->diameter / unit, c->width / unit});
    symbol.HexHeight = z->vector->height / unit;
}

// The data as its readable line: the characters of its bytes in the page
// they are in; control characters have no picture and read as blanks.
WideString ReadableData(const AnsiString& input, UINT codePage)
{
    WideString text = CodePageToWide(input, codePage);
    for (char16_t& c : text) {
        if (c < u' ' || (c >= u'\x7F' && c <= u'\x9F'))
            c = u' ';
    }
    return text;
}

// Code 128 takes any byte and shows its data as the readable line. The
// encoder would show each byte as the Latin-1 character of its number, so
// the line is made here from the data in its own page.
bool ReadableLineIsTheData(const TBarcodeTypeInfo& type)
{
    return type.Symbology == BARCODE_CODE128 || type.Symbology == BARCODE_CODE128B;
}

// A Code 128 symbol of our own making, its readable line the data.
BarcodeResult OwnCode128(std::vector<uint8_t> modules, const AnsiString& input, TBarcodeSymbol& symbol,
                         AnsiString& detail, UINT codePage)
{
    symbol = TBarcodeSymbol();
    if (modules.empty()) {
        detail = "Character not in the Code 128 code set";
        return BARCODE_E_WRONG_CHARACTER;
    }
    symbol.Columns = int(modules.size());
    symbol.Rows.push_back(std::move(modules));
    symbol.RowHeights.push_back(0);
    symbol.Text = ReadableData(input, codePage);
    return BARCODE_OK;
}

BarcodeResult EncodeOwnCode128(const TBarcodeTypeInfo& type, const AnsiString& input, TBarcodeSymbol& symbol,
                               AnsiString& detail, UINT codePage)
{
    const TCode128Set set = type.Code == btCode128SubsetA ? TCode128Set::A : TCode128Set::C;
    return OwnCode128(EncodeCode128Set(set, input), input, symbol, detail, codePage);
}

// libzint's Code 128 can mark the extended characters of a text wrongly (a
// latch it believes released), so that the bars carry other bytes than the
// text while the check character still fits. Its symbol is read back here;
// one that carries other bytes is encoded anew by our own encoder, and the
// symbols it makes right stay as they were.
BarcodeResult KeepCode128Bytes(const TBarcodeTypeInfo& type, const AnsiString& input, TBarcodeSymbol& symbol,
                               AnsiString& detail, UINT codePage)
{
    AnsiString carried;
    if (symbol.Rows.size() == 1 && ReadCode128Bytes(symbol.Rows.front(), carried) && carried == input)
        return BARCODE_OK;
    return OwnCode128(EncodeCode128Bytes(input, type.Code == btCode128SubsetB), input, symbol, detail,
                      codePage);
}

// libzint's Codablock-F can mark an extended letter with FNC4 and then pack
// it into a digit pair of code set C, or end a row with an FNC4 whose letter
// opens the next row: the rows then carry other bytes, or read wrong one at
// a time, while their checks still fit. Its rows are read back here, each on
// its own; a symbol that does not carry exactly the text is made anew by our
// own encoder at the same width, and the symbols it makes right stay as
// they were.
BarcodeResult KeepCodablockFBytes(const AnsiString& input, TBarcodeSymbol& symbol, AnsiString& detail)
{
    AnsiString carried;
    if (ReadCodablockFBytes(symbol.Rows, carried) && carried == input)
        return BARCODE_OK;
    const float rowHeight = symbol.RowHeights.empty() ? 0 : symbol.RowHeights.front();
    std::vector<std::vector<uint8_t>> rows;
    // A row that may not part an FNC4 from its letter holds a little less:
    // a symbol of too many rows at libzint's width is made wider.
    for (int columns = std::max(CodablockFColumns(symbol.Columns), 4);
         rows.empty() && columns <= CodablockFMaxColumns; ++columns)
        rows = EncodeCodablockFBytes(input, columns);
    if (rows.empty()) {
        symbol = TBarcodeSymbol();
        detail = "The text takes more rows than Codablock-F has";
        return BARCODE_E_TOO_LONG;
    }
    symbol.Columns = int(rows.front().size());
    symbol.RowHeights.assign(rows.size(), rowHeight);
    symbol.Rows = std::move(rows);
    return BARCODE_OK;
}

// Where the screen's readers need more than each edge on its nearest pixel
// to read a symbology from two to three pixels a module.
TEdgeRule EdgeRuleOf(int code)
{
    switch (code) {
    case btCodabar:
        return TEdgeRule::TwoWidths;
    case btCode93:
    case btCode93Ascii:
    case btUPCE:
    case btUPCEAddOn2:
    case btUPCEAddOn5:
    case btRSSExpanded:
    case btRSSExpandedStacked:
        return TEdgeRule::EvenNarrow;
    default:
        return TEdgeRule::Nearest;
    }
}

} // namespace

BarcodeResult EncodeBarcodeSymbol(const TBarcodeTypeInfo& type, const AnsiString& input, int segmentsPerRow,
                                  TBarcodeSymbol& symbol, AnsiString& detail, UINT codePage)
{
    symbol = TBarcodeSymbol();
    detail.clear();
    if (input.empty())
        return BARCODE_E_NO_INPUT;
    if (type.Symbology == 0)
        return EncodeOwnCode128(type, input, symbol, detail, codePage);

    ZintSymbol z(ZBarcode_Create());
    if (!z)
        return BARCODE_E_FAILED;
    z->symbology = type.Symbology;
    // Postal codes get their standard ratio of tall to short bars.
    z->output_options = BARCODE_NO_QUIET_ZONES | COMPLIANT_HEIGHT;
    if (type.Gs1) {
        z->input_mode = GS1_MODE | (input.front() == '(' ? GS1PARENS_MODE : 0);
    } else {
        z->input_mode = DATA_MODE;
    }
    if (type.Code == btRSSExpandedStacked)
        z->option_2 = std::clamp(segmentsPerRow / 2, 1, 11);
    // Square Data Matrix symbols, as readers and users expect by default.
    if (type.Symbology == BARCODE_DATAMATRIX)
        z->option_3 = DM_SQUARE;

    const int error =
        ZBarcode_Encode(z.get(), reinterpret_cast<const unsigned char*>(input.data()), int(input.size()));
    const BarcodeResult result = FromZintError(type, error);
    if (result != BARCODE_OK) {
        detail = z->errtxt;
        return result;
    }
    if (z->rows <= 0 || z->width <= 0) {
        detail = "The encoder made an empty symbol";
        return BARCODE_E_FAILED;
    }

    symbol.Columns = z->width;
    for (int r = 0; r < z->rows; ++r) {
        std::vector<uint8_t> row(size_t(z->width));
        for (int c = 0; c < z->width; ++c)
            row[size_t(c)] = (z->encoded_data[r][c / 8] >> (c % 8)) & 1;
        symbol.Rows.push_back(std::move(row));
        symbol.RowHeights.push_back(z->row_height[r]);
    }
    if (z->output_options & BARCODE_BIND) {
        symbol.BindModules = std::max(1, z->border_width);
        if (type.Symbology == BARCODE_CODABLOCKF) {
            symbol.SeparatorInsetLeft = CodablockStartModules;
            symbol.SeparatorInsetRight = CodablockStopModules;
        }
    }
    if (type.Symbology == BARCODE_MAXICODE)
        ReadMaxiCodeGeometry(z.get(), symbol);
    symbol.Edges = EdgeRuleOf(type.Code);
    if (ReadableLineIsTheData(type)) {
        symbol.Text = ReadableData(input, codePage);
        return KeepCode128Bytes(type, input, symbol, detail, codePage);
    } else if (type.Symbology == BARCODE_CODABLOCKF) {
        return KeepCodablockFBytes(input, symbol, detail);
    } else if (ZBarcode_Cap(type.Symbology, ZINT_CAP_HRT))
        symbol.Text = UTF8Decode(reinterpret_cast<const char*>(z->text));
    return BARCODE_OK;
}
