// MicroPDF417 carries bytes above 127 as they stand: random texts of
// letters beyond ASCII, digits and ASCII, drawn as the label draws them and
// read back by the reader script, every byte.
#include "platform/barcode/BarcodeTypes.h"
#include "tests/platform/barcode/BarcodeTestSupport.h"
#include "tests/platform/barcode/Decoders.h"
#include "tests/platform/barcode/InkPicture.h"
#include "tests/platform/barcode/RandomTexts.h"
#include "tests/support/Sanitizer.h"

#include "tests/support/BuildPaths.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <random>

using namespace barcodetest;

namespace {

TEST(MicroPdf417, RandomBytesBeyondAsciiReadBackAsThemselves)
{
    ASSERT_EQ(ScriptReaderProblem(), "");
    EnsureApplication();
    const unsigned seed = TextSeed();
    SCOPED_TRACE("seed " + std::to_string(seed) + " (VARNIMO_TEST_SEED makes the texts again)");
    std::mt19937 random(seed);
    const auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    std::vector<std::string> texts;
    std::vector<QImage> pictures;
    const int count = testsupport::UnderSanitizer ? 10 : 60;
    for (int n = 0; n < count; ++n) {
        std::string text;
        for (int runs = pick(1, 6); runs > 0; --runs) {
            const int kind = pick(0, 2);
            for (int length = pick(1, 8); length > 0; --length)
                text += char(kind == 0 ? pick('0', '9') : kind == 1 ? pick(' ', '~') : pick(128, 255));
        }
        std::string escaped;
        for (char c : text)
            escaped += c == '\\' ? "\\\\" : std::string(1, c);
        TBarcodeOptions options;
        options.Readable = false;
        const TPrinted printed = PrintBarcode(btMicroPDF417, escaped, options);
        ASSERT_EQ(printed.Setup, BARCODE_OK) << Hex(text) << ": " << printed.Detail;
        ASSERT_EQ(printed.Draw, BARCODE_OK) << Hex(text) << ": " << printed.Detail;
        texts.push_back(text);
        pictures.push_back(WithQuietZone(printed.Image, 20));
    }
    const std::vector<std::vector<TDecoded>> read = DecodeWithScript(pictures);
    ASSERT_EQ(read.size(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        ASSERT_EQ(read[i].size(), 1u) << Hex(texts[i]);
        EXPECT_EQ(read[i][0].Format, "MicroPDF417");
        EXPECT_EQ(Hex(read[i][0].Text), Hex(texts[i]));
    }
}

// The reader script away from its installed module (a machine where
// install-deps has not run) fails with the reason and where to get it, not
// with an empty reading.
TEST(MicroPdf417, TheReaderScriptWithoutItsModuleSaysWhatIsMissing)
{
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    ASSERT_FALSE(node.isEmpty()) << "node is not installed: run scripts/install-deps";
    QTemporaryDir folder;
    const QString script = folder.filePath(QStringLiteral("read-barcode.mjs"));
    ASSERT_TRUE(QFile::copy(
        QString::fromStdString(testsupport::SourcePath("tools/barcode-reader/read-barcode.mjs")), script));
    QProcess process;
    process.start(node, {script, QStringLiteral("--check")});
    ASSERT_TRUE(process.waitForFinished(120000));
    EXPECT_EQ(process.exitCode(), 3);
    EXPECT_TRUE(process.readAllStandardOutput().isEmpty());
    EXPECT_TRUE(process.readAllStandardError().contains("scripts/install-deps"));
}

} // namespace
