// Outside input of every kind must never bring the printer down: broken
// label texts, frames and numbers only ever give error replies.
#include "tools/printer-sim/Framing.h"
#include "tools/printer-sim/Postview.h"
#include "tools/printer-sim/Printer.h"

#include <gtest/gtest.h>

#include <random>

using namespace printersim;
using namespace std::string_literals;

namespace {

// A label with every kind of block, picture data included.
const std::string Label =
    "LABEL_TITLE Broken\r\nLABEL_WIDTH 300\r\nLABEL_HEIGHT 200\r\nSET_DENSITY 40\r\n"
    "FIELD 0\r\nDRAW_TEXT\r\n  TEXT=Hi\r\n  X=1\r\n  Y=1\r\n  ANGLE=90\r\n  FONT=INTERNAL1\r\n"
    "  INVERSE=TRUE\r\n  SIZE=12\r\n"
    "FIELD 1\r\nDRAW_GRAPHIC\r\n  X=2\r\n  Y=2\r\n  BITMAP_WIDTH=16\r\n  BITMAP_HEIGHT=2\r\n"
    "  WIDTH=5\r\n  HEIGHT=2\r\n  ANGLE=0\r\n  DATA_SIZE=5\r\n  DATA=\x00\xFF\x0F\xF0\xFF\r\n"
    "FIELD 2\r\nDRAW_BARCODE\r\n  X=1\r\n  Y=9\r\n  HEIGHT=5\r\n  WIDTH=20\r\n  ANGLE=0\r\n"
    "  FONT=INTERNAL0\r\n  SIZE=8\r\n  BITMAP_WIDTH=8\r\n  BITMAP_HEIGHT=1\r\n  DATA=\xAA\r\n"
    "  BAR_WIDTH=2\r\n  READABLE=FALSE\r\n  BARTYPE=CODE128\r\n  TEXT=123\r\n"
    "FIELD 3\r\nDRAW_ELLIPSE\r\n  LINE_WIDTH=0.2\r\n  X=5\r\n  Y=5\r\n  X_RADIUS=3\r\n"
    "  Y_RADIUS=2\r\n"s;

// Applies one to four random edits to the text. Each edit overwrites a byte, erases one to eight
// bytes, inserts one to four copies of one random byte, or cuts the text off at a random point.
// The edits stop once the text is empty, which also keeps random() % text.size() from dividing by
// zero.
std::string Mutate(std::string text, std::mt19937& random)
{
    std::uniform_int_distribution<int> kind(0, 3), byte(0, 255);
    int changes = 1 + int(random() % 4);
    for (int i = 0; i < changes && !text.empty(); ++i) {
        size_t at = random() % text.size();
        switch (kind(random)) {
        case 0:
            text[at] = char(byte(random));
            break;
        case 1:
            text.erase(at, 1 + random() % 8);
            break;
        case 2:
            text.insert(at, std::string(1 + random() % 4, char(byte(random))));
            break;
        default:
            text.resize(at);
        }
    }
    return text;
}

TEST(BrokenInput, NeverBringsThePrinterDown)
{
    // A fixed seed and a fixed clock make every run try the same 3000 mutations.
    std::mt19937 random(20240115);
    TPrinterConfig config;
    config.Now = [] { return int64_t(1705320000); };
    TPrinter printer(config);
    // The intact label must be taken with an empty reply body, so any later trouble comes from the
    // mutations alone.
    ASSERT_EQ(printer.Execute(Label).Body, "");
    for (int round = 0; round < 3000; ++round) {
        std::string text = Mutate(Label, random);
        printer.Execute(text);
        // Every hundredth round, whatever label survived is also rendered.
        if (round % 100 == 0 && printer.CurrentLabel())
            printer.Execute("READ_POSTVIEW_2TO1");
    }
    // The printer must still answer a plain request after all the broken ones; "READ_DENSITY=" is
    // the first 13 characters of that reply.
    EXPECT_EQ(printer.Execute("READ_DENSITY").Body.substr(0, 13), "READ_DENSITY=");
}

TEST(BrokenInput, NeverBringsTheFramingDown)
{
    std::mt19937 random(7);
    for (int modelClass = 0; modelClass < 4; ++modelClass) {
        // Each model class gets one reader fed 2000 mutated frames in a row, so each frame arrives
        // in whatever state the earlier garbage left.
        TRequestReader reader(modelClass);
        const std::string frame = modelClass == 0   ? "~1000012READ_DENSITY"
                                  : modelClass == 1 ? "^R.CS0000012READ_DENSITY\x0F\x0F"
                                                    : "READ_DENSITY";
        for (int round = 0; round < 2000; ++round)
            reader.Feed(Mutate(frame, random));
        reader.Flush();
        // After a flush nothing is held back, whatever was fed.
        EXPECT_FALSE(reader.Pending());
    }
}

} // namespace
