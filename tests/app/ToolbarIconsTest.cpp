// Pictures on the tool bars and the program's own icon: every button of the
// main window shows a picture of its own role, our SVG pictures are whole and
// drawn anew at any scale, the desktop theme's picture is taken where it has
// the freedesktop name, and the program and its label windows carry our icon.
#include "tests/app/AppTestSupport.h"

#include "app/FileTypeRegistration.h"
#include "app/ToolbarIcons.h"
#include "platform/gui/comctrls/ToolBar.h"
#include "platform/gui/graphics/ImageList.h"
#include "tests/support/TempHome.h"

#include <QApplication>
#include <QDir>
#include <QMdiSubWindow>
#include <QSvgRenderer>

#include <filesystem>
#include <fstream>
#include <set>

using namespace apptest;

namespace {

// An icon drawn at a size, as plain pixels.
QImage Pixels(const QIcon& icon, int size)
{
    return icon.pixmap(QSize(size, size), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The pixels a picture covers.
int Opaque(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0;
    return count;
}

TEST(ToolbarIcons, EverySvgOfOursIsWholeAndDrawsAnewAtAnyScale)
{
    const QStringList files = QDir(":/icons").entryList({"*.svg"});
    ASSERT_GE(files.size(), 40);
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        QSvgRenderer renderer(":/icons/" + file);
        ASSERT_TRUE(renderer.isValid());
        const QIcon icon(":/icons/" + file);
        const QImage small = Pixels(icon, 16), large = Pixels(icon, 64);
        EXPECT_GT(Opaque(small), 16);
        // The large picture is drawn from the vector, not blown up from the
        // small one: scaling the small one up gives other pixels.
        const QImage blownUp = small.scaled(64, 64, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        EXPECT_NE(large, blownUp);
    }
}

TEST(ToolbarIcons, ButtonsAreMatchedByNameAndRole)
{
    struct Case {
        const char* button;
        const char* theme;
        const char* own;
    };
    for (const Case& c :
         {Case{"ToolButtonNew", "document-new", "document-new"},
          Case{"ToolButtonCopy", "edit-copy", "edit-copy"}, Case{"ToolButtonZoomIn", "zoom-in", "zoom-in"},
          Case{"ToolButtonFillRounded", "", "filled-rounded"}, Case{"ToolButtonLineWidth", "", "line-width"},
          Case{"ToolButtonLock", "", "lock"}, Case{"ToolButtonParameters", "", "printer-parameters"},
          Case{"ToolButtonPostview", "", "postview"}, Case{"ToolButtonDiagnostics", "", "diagnostics"},
          Case{"ToolButtonNetwork", "", "network"}, Case{"ToolButtonUser", "", "users"},
          Case{"ToolButtonSendFiles", "", "send-files"}, Case{"ToolButtonLanguage", "", "language"},
          // Buttons of windows still to come, by the role their names hold.
          Case{"ToolButtonFontManagement", "", "font"}, Case{"ToolButtonPrinterUsers", "", "users"},
          Case{"ToolButtonSomethingNew", "", "tool"}}) {
        SCOPED_TRACE(c.button);
        const TToolButtonIcon icon = ToolButtonIconOf(c.button);
        EXPECT_EQ(icon.ThemeName, c.theme);
        EXPECT_EQ(icon.OwnName, c.own);
        EXPECT_FALSE(OwnIcon(icon.OwnName).isNull());
    }
    EXPECT_TRUE(OwnIcon("no-such-picture").isNull());
}

// Without a theme that has the name, ours is drawn; a theme that has it wins.
TEST(ToolbarIcons, TheDesktopThemeFirstThenOurs)
{
    const QString savedTheme = QIcon::themeName();
    const QStringList savedPaths = QIcon::themeSearchPaths();
    QIcon::setThemeName("no-such-theme");
    EXPECT_EQ(Pixels(ThemeIcon("document-new", "document-new"), 24), Pixels(OwnIcon("document-new"), 24));

    // A theme of our own making that has "document-new" (a red square).
    testsupport::TempHome home;
    const std::filesystem::path theme = home.Root / "icons" / "testtheme";
    std::filesystem::create_directories(theme / "scalable" / "actions");
    std::ofstream(theme / "index.theme")
        << "[Icon Theme]\nName=testtheme\nDirectories=scalable/actions\n\n"
           "[scalable/actions]\nSize=24\nType=Scalable\nMinSize=8\nMaxSize=256\n";
    std::ofstream(theme / "scalable" / "actions" / "document-new.svg")
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\">"
           "<rect width=\"24\" height=\"24\" fill=\"#ff0000\"/></svg>";
    QIcon::setThemeSearchPaths({QString::fromStdString((home.Root / "icons").string())});
    QIcon::setThemeName("testtheme");
    const QImage themed = Pixels(ThemeIcon("document-new", "document-new"), 24);
    EXPECT_EQ(themed.pixel(12, 12), qRgb(255, 0, 0));
    // A name the theme lacks is still ours.
    EXPECT_EQ(Pixels(ThemeIcon("edit-copy", "edit-copy"), 24), Pixels(OwnIcon("edit-copy"), 24));

    // A theme that has no pictures of its own takes those of the theme it
    // inherits from.
    const std::filesystem::path child = home.Root / "icons" / "childtheme";
    std::filesystem::create_directories(child);
    std::ofstream(child / "index.theme") << "[Icon Theme]\nName=childtheme\nInherits=testtheme\n";
    QIcon::setThemeName("childtheme");
    EXPECT_EQ(Pixels(ThemeIcon("document-new", "document-new"), 24).pixel(12, 12), qRgb(255, 0, 0));
    EXPECT_EQ(Pixels(ThemeIcon("edit-copy", "edit-copy"), 24), Pixels(OwnIcon("edit-copy"), 24));
    QIcon::setThemeSearchPaths(savedPaths);
    QIcon::setThemeName(savedTheme);
}

TEST_F(MainWindowTest, EveryToolButtonShowsAPictureOfItsRole)
{
    std::set<std::string> seen;
    for (TToolBar* bar : {FormMain->_ToolBarMain, FormMain->_ToolBarArrange, FormMain->_ToolBarShapes,
                          FormMain->_ToolBarObjectProperties, FormMain->_ToolBarToPrinter}) {
        SCOPED_TRACE(bar->GetName());
        EXPECT_FALSE(bar->GetShowCaptions());
        TImageList* images = bar->GetImages();
        for (int i = 0; i < bar->ControlCount(); ++i) {
            auto* button = qobject_cast<TToolButton*>(bar->Controls(i));
            if (!button || button->IsSeparator())
                continue;
            SCOPED_TRACE(button->GetName());
            ASSERT_NE(images, nullptr);
            ASSERT_GE(button->GetImageIndex(), 0);
            ASSERT_LT(button->GetImageIndex(), images->Count());
            const QImage picture = images->Picture(button->GetImageIndex());
            EXPECT_GT(Opaque(picture), 8);
            const TToolButtonIcon icon = ToolButtonIconOf(button->GetName());
            EXPECT_NE(icon.OwnName, "tool") << "a button the table does not know";
            seen.insert(icon.OwnName);
        }
    }
    // The label tools and the printer tools each have a picture of their own.
    for (const char* own : {"text",
                            "barcode",
                            "picture",
                            "circle",
                            "rectangle",
                            "rounded",
                            "filled-circle",
                            "filled-rectangle",
                            "filled-rounded",
                            "line",
                            "line-width",
                            "lock",
                            "group",
                            "align",
                            "object-rotate-right",
                            "zoom-in",
                            "printer-parameters",
                            "postview",
                            "diagnostics",
                            "network",
                            "users",
                            "send-files",
                            "language"})
        EXPECT_TRUE(seen.count(own)) << own;
}

TEST_F(MainWindowTest, TheProgramAndItsLabelWindowsCarryTheProgramsIcon)
{
    const QImage ours = Pixels(ProgramIcon(), 32);
    ASSERT_GT(Opaque(ours), 500);
    EXPECT_EQ(Pixels(QApplication::windowIcon(), 32), ours);
    TFormLabel* label = NewLabel();
    ASSERT_NE(label, nullptr);
    int windows = 0;
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(widget)) {
            ++windows;
            EXPECT_EQ(Pixels(sub->windowIcon(), 32), ours);
        }
    EXPECT_GE(windows, 1);
    label->LabelModified = 0;
}

TEST(DesktopEntry, NamesTheProgramsIconAndInstallsIt)
{
    const std::string entry = DesktopEntryText("/opt/varnimo/varnimo");
    EXPECT_NE(entry.find("\nIcon=varnimo\n"), std::string::npos) << entry;
    testsupport::TempHome home;
    TFileTypePaths paths;
    paths.DataHome = (home.Root / "data").string();
    ASSERT_TRUE(InstallDesktopIcon(paths));
    std::ifstream in(paths.IconFile(), std::ios::binary);
    const std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    QFile resource(":/icons/varnimo.svg");
    ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
    EXPECT_EQ(svg, resource.readAll().toStdString());
    EXPECT_EQ(paths.IconFile(), paths.DataHome + "/icons/hicolor/scalable/apps/varnimo.svg");
}

} // namespace
