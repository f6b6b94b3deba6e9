// The program's picture: on the main window and on every label window (not
// the toolkit's own), and named by the desktop entry the program writes.
#include "tests/app/AppTestSupport.h"

#include "app/FileTypeRegistration.h"
#include "app/ProgramStart.h"
#include "localisation/LanguageSwitch.h"
#include "platform/gui/comctrls/ToolBar.h"
#include "platform/gui/graphics/ImageList.h"
#include "platform/gui/windows/WindowObject.h"
#include "platform/rtl/Conversions.h"
#include "tests/support/TempHome.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using apptest::MainWindowTest;

// Pixels of the picture's blue printer head.
int HeadBlue(const QImage& picture)
{
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor colour = picture.pixelColor(x, y);
            count += colour.alpha() > 200 && colour.blue() > colour.red() + 60;
        }
    return count;
}

TEST_F(MainWindowTest, TheMainWindowAndEveryLabelWindowShowTheProgramsPicture)
{
    SetProgramIcon();
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("varnimo"));
    const QImage program = QApplication::windowIcon().pixmap(32, 32).toImage();
    ASSERT_FALSE(program.isNull());
    EXPECT_GT(HeadBlue(program), 32 * 4) << "the picture is drawn from the program's own SVG";

    TFormLabel* label = NewLabel();
    ASSERT_NE(label, nullptr);
    auto* frame = qobject_cast<QMdiSubWindow*>(WidgetOf(label->WindowHandle()));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->windowIcon().pixmap(32, 32).toImage(), program) << "the label window's title bar";
    EXPECT_EQ(WidgetOf(FormMain->WindowHandle())->windowIcon().pixmap(32, 32).toImage(), program);
    QApplication::setWindowIcon(QIcon());
}

// Pictures of the user's own that cannot be read: the start goes on and one
// box says so, each failure one sentence of the chosen language.
class UnreadableOwnPicturesTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        for (const char* name : {"about.bmp", "logo.ico"})
            std::ofstream(Home.Home() / name, std::ios::binary) << "no picture";
        ChangeLanguage("RUSSIAN");
        MainWindowTest::SetUp();
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        ChangeLanguage("ENGLISH");
        QApplication::setWindowIcon(QIcon());
    }
    testsupport::TempHome Home;
};

TEST_F(UnreadableOwnPicturesTest, EachIsNamedInOneSentenceOfTheLanguage)
{
    ASSERT_FALSE(Boxes.empty());
    const QString shown = QString::fromStdU16String(Boxes.front().Text);
    for (const QString& sentence :
         {QStringLiteral("Не удалось прочитать значок программы «logo.ico»: "),
          QStringLiteral("Не удалось прочитать изображение «about.bmp» для кнопки «О программе»: ")})
        EXPECT_TRUE(shown.contains(sentence)) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("logo.ico:"))) << shown.toStdString();
}

// Pictures of the user's own in the data folder: "logo.ico" is the
// program's icon, "about.bmp" the About button's picture, each without a word.
class OwnPicturesTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        QImage square(32, 32, QImage::Format_RGB32);
        square.fill(qRgb(230, 20, 20));
        ASSERT_TRUE(square.save(QString::fromStdString((Home.Home() / "about.bmp").string()), "BMP"));
        square.fill(qRgb(20, 200, 20));
        ASSERT_TRUE(square.save(QString::fromStdString((Home.Home() / "logo.ico").string()), "ICO"));
        MainWindowTest::SetUp();
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        QApplication::setWindowIcon(QIcon());
    }
    // Made before the main window, which looks for the pictures as it is made.
    testsupport::TempHome Home;
};

TEST_F(OwnPicturesTest, LogoAndAboutPictureTakeTheBuiltInOnesPlaces)
{
    // Nothing for the box shown once the window is up.
    EXPECT_TRUE(FormMain->StartupProblems.empty()) << WideToAnsi(FormMain->StartupProblems.front());

    const QImage icon = QApplication::windowIcon().pixmap(32, 32).toImage();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.pixelColor(16, 16), QColor(20, 200, 20)) << "the program's icon is not logo.ico";

    TToolButton* about = FormMain->Button("ToolButtonAbout");
    ASSERT_NE(about, nullptr);
    TImageList* images = about->ToolBar()->GetImages();
    ASSERT_NE(images, nullptr);
    const QImage picture = images->Picture(about->GetImageIndex());
    ASSERT_FALSE(picture.isNull());
    // Scaled to the tool bar's pictures, the whole of it red.
    EXPECT_EQ(QColor(picture.pixel(picture.width() / 2, picture.height() / 2)), QColor(230, 20, 20));
    EXPECT_EQ(QColor(picture.pixel(picture.width() - 1, picture.height() - 1)), QColor(230, 20, 20));
    // The other buttons keep their pictures.
    for (const char* other : {"ToolButtonNew", "ToolButtonOpen"}) {
        TToolButton* button = FormMain->Button(other);
        ASSERT_NE(button, nullptr);
        EXPECT_NE(images->Picture(button->GetImageIndex()), picture) << other;
    }
}

// The desktop entry the program writes for the user names its picture, and
// the picture is where the desktop looks for that name; it also arrives
// beside an entry an earlier start wrote without it.
TEST(DesktopEntry, NamesTheProgramsPictureWhichIsInstalledBesideIt)
{
    testsupport::TempHome home;
    const TFileTypePaths paths{(home.Root / "data").string()};
    WideString error;
    ASSERT_TRUE(RegisterFileType("/usr/bin/varnimo", paths, error)) << WideToAnsi(error);
    std::ifstream entry(paths.DesktopFile());
    std::string line, icon;
    while (std::getline(entry, line))
        if (line.rfind("Icon=", 0) == 0)
            icon = line.substr(5);
    EXPECT_EQ(icon, "varnimo");
    const std::filesystem::path picture =
        std::filesystem::path(paths.DataHome) / "icons" / "hicolor" / "scalable" / "apps" / (icon + ".svg");
    ASSERT_TRUE(std::filesystem::is_regular_file(picture));
    QIcon drawn(QString::fromStdString(picture.string()));
    EXPECT_GT(HeadBlue(drawn.pixmap(32, 32).toImage()), 32 * 4) << "the file is the program's picture";

    std::filesystem::remove(picture);
    ASSERT_TRUE(RegisterFileType("/usr/bin/varnimo", paths, error)) << WideToAnsi(error);
    EXPECT_TRUE(std::filesystem::is_regular_file(picture));
}

} // namespace
