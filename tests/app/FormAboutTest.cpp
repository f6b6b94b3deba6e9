// The about window: sizes in words, memory read from the kernel's table, and
// the window's facts filled in when it shows.
#include "tests/platform/gui/GuiTestSupport.h"

#include "app/FormAbout.h"
#include "app/ProgramStart.h"
#include "localisation/CurrentLanguage.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/ProgramLocale.h"
#include "tests/support/TempHome.h"
#include "widgets/controls/UniStdCtrls.h"
#include "widgets/core/UniApiShell.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <fstream>

namespace {

TEST(FormatSize, BytesKilobytesMegabytesAndGigabytes)
{
    // Sizes are given in kilobytes: 0.5 KB is 512 bytes, and 20480 / 1024 = 20.00 MB; a unit is
    // kept while the number is small enough, so 10000 KB stays in KB and 10240000 KB stays in MB
    // as 10,000.00.
    const struct {
        double kilobytes;
        const char* text;
    } cases[] = {
        {0.5, "512 Bytes"},
        {512, "512 KB"},
        {10000, "10000 KB"},
        {20480, "20.00 MB"},
        {20971520, "20.00 GB"},
        {10240000, "10,000.00 MB"},
        {1.5 * 1024 * 1024 * 1024, "1,536.00 GB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WideToAnsi(FormatSize(c.kilobytes)), c.text) << c.kilobytes;
}

// The sizes are numbers of the program's locale: German groups with "." and
// writes its decimals after ",".
TEST(FormatSize, InTheProgramsLocale)
{
    SetProgramLocale(QLocale("de_DE"));
    EXPECT_EQ(WideToAnsi(FormatSize(10240000)), "10.000,00 MB");
    EXPECT_EQ(WideToAnsi(FormatSize(20480)), "20,00 MB");
    // Puts back the en_US locale, whose separators the other size tests expect.
    SetProgramLocale(QLocale("en_US"));
    EXPECT_EQ(WideToAnsi(FormatSize(10240000)), "10,000.00 MB");
}

TEST(MemoryStatus, PhysicalAndVirtualFromMeminfo)
{
    testsupport::TempHome home;
    const auto path = home.Root / "meminfo";
    // MemFree is ignored in favour of MemAvailable; the virtual figures add swap: 16000000 +
    // 2000000 = 18000000 in total and 8000000 + 1500000 = 9500000 available; the line that does
    // not parse is skipped.
    std::ofstream(path) << "MemTotal:       16000000 kB\nMemFree:  100 kB\nMemAvailable:    8000000 kB\n"
                           "SwapTotal:       2000000 kB\nSwapFree:        1500000 kB\ngarbage line\n";
    const TMemoryStatus status = ReadMemoryStatus(path.c_str());
    EXPECT_EQ(status.TotalPhysical, 16000000u);
    EXPECT_EQ(status.AvailablePhysical, 8000000u);
    EXPECT_EQ(status.TotalVirtual, 18000000u);
    EXPECT_EQ(status.AvailableVirtual, 9500000u);
    const TMemoryStatus missing = ReadMemoryStatus((home.Root / "none").c_str());
    // A file that cannot be read gives zero.
    EXPECT_EQ(missing.TotalPhysical, 0u);
}

class AboutTest : public guitest::GuiTest {};

TEST_F(AboutTest, ShowingFillsInTheFacts)
{
    CurrentLanguage = "ENGLISH";
    Application->CreateForm(FormAbout);
    FormAbout->FormShow(FormAbout);
    EXPECT_EQ(FormAbout->GetCaption(), u"About Varnimo Software");
    EXPECT_EQ(FormAbout->_LabelVersionNumber->GetCaption(), u"0.1");
    EXPECT_EQ(FormAbout->LanguageVersion->GetCaption(), u"ENGLISH");
    for (TUniLabel* label : {FormAbout->_LabelPTotal, FormAbout->_LabelUser, FormAbout->_LabelComputer,
                             FormAbout->_LabelOS, FormAbout->_LabelWinDir, FormAbout->_LabelScreenWidth})
        EXPECT_FALSE(label->GetCaption().empty()) << label->GetName();
    EXPECT_NE(FormAbout->_LabelScreenColours->GetCaption().find(u" Bit"), std::u16string::npos);
    // The global is reset to null after the delete so that nothing later finds a dangling pointer.
    delete FormAbout;
    FormAbout = nullptr;
}

// What the program says of itself is what the version calls read back for
// its own file.
TEST(ProgramVersionData, NamesTheProgramAndItsVersion)
{
    // The version strings read back below must equal ProgramVersion and the product name.
    DescribeProgram();
    WideChar program[4096];
    ASSERT_GT(Uni_GetModuleFileNameW(0, program, 4096), 0u);
    DWORD handle = 0;
    std::vector<char> block(Uni_GetFileVersionInfoSizeW(program, &handle));
    ASSERT_FALSE(block.empty());
    ASSERT_TRUE(Uni_GetFileVersionInfoW(program, handle, DWORD(block.size()), block.data()));
    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(
        Uni_VerQueryValueW(block.data(), u"\\StringFileInfo\\040904B0\\ProductVersion", &value, &length));
    EXPECT_EQ(WideString(static_cast<const WideChar*>(value)), AnsiToWide(ProgramVersion));
    ASSERT_TRUE(
        Uni_VerQueryValueW(block.data(), u"\\StringFileInfo\\040904B0\\ProductName", &value, &length));
    EXPECT_EQ(WideString(static_cast<const WideChar*>(value)), u"Varnimo");
}

} // namespace
