// What the start keeps between runs: drawn pictures, read back as they were
// drawn and drawn again when the drawing, its size or the cache file changed;
// and the icon theme's answers, taken from the file only while no folder of
// the theme has changed.
#include "tests/app/AppTestSupport.h"

#include "app/IconThemeIndex.h"
#include "app/PictureCache.h"
#include "tests/support/TempHome.h"

#include <QApplication>
#include <QStyle>
#include <QStyleOption>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

QImage Argb(const QImage& image)
{
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// A small picture with opaque, half-transparent and clear pixels.
QImage Sample(QRgb corner)
{
    QImage image(5, 3, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setPixel(0, 0, corner);
    image.setPixel(4, 2, qPremultiply(qRgba(10, 200, 30, 128)));
    return image;
}

std::vector<fs::path> Files(const fs::path& folder)
{
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        files.push_back(it->path());
    return files;
}

void WriteSquare(const fs::path& file, const char* colour)
{
    std::ofstream(file) << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\">"
                           "<rect x=\"2\" y=\"2\" width=\"20\" height=\"20\" fill=\""
                        << colour << "\"/></svg>";
}

QImage Pixels(const QIcon& icon, int side, qreal ratio = 1.0, QIcon::Mode mode = QIcon::Normal)
{
    return Argb(icon.pixmap(QSize(side, side), ratio, mode).toImage());
}

// A drawing of one colour that counts how often it was asked for.
std::function<QImage()> CountedDraw(int& draws, QRgb colour)
{
    return [&draws, colour] {
        ++draws;
        return Sample(colour);
    };
}

// Pictures need the application made.
class PictureCache : public guitest::GuiTest {};

} // namespace

TEST_F(PictureCache, DrawsOnceAndReadsBackWhatItDrew)
{
    testsupport::TempHome home;
    int draws = 0;
    const auto draw = CountedDraw(draws, qRgb(255, 0, 0));
    EXPECT_EQ(Argb(CachedPicture("one", draw)), Sample(qRgb(255, 0, 0)));
    EXPECT_EQ(Argb(CachedPicture("one", draw)), Sample(qRgb(255, 0, 0)));
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(Files(home.Cache() / "pictures").size(), 1u);
    // Another key is another picture.
    EXPECT_EQ(Argb(CachedPicture("two", [] { return Sample(qRgb(0, 0, 255)); })), Sample(qRgb(0, 0, 255)));
    EXPECT_EQ(Argb(CachedPicture("one", draw)), Sample(qRgb(255, 0, 0)));
    EXPECT_EQ(draws, 1);
    // Nothing half-written is left beside the pictures.
    EXPECT_EQ(Files(home.Cache() / "pictures").size(), 2u);
}

// A file cut short, padded, or of another kind is drawn again and replaced.
TEST_F(PictureCache, ADamagedFileIsDrawnAgain)
{
    testsupport::TempHome home;
    int draws = 0;
    const auto draw = CountedDraw(draws, qRgb(0, 128, 0));
    CachedPicture("picture", draw);
    const std::vector<fs::path> files = Files(home.Cache() / "pictures");
    ASSERT_EQ(files.size(), 1u);
    const auto size = fs::file_size(files[0]);
    for (const auto& damage :
         {std::function<void()>([&] { fs::resize_file(files[0], size / 2); }),
          std::function<void()>([&] { fs::resize_file(files[0], size + 4); }),
          std::function<void()>([&] { fs::resize_file(files[0], 0); }), std::function<void()>([&] {
              std::ofstream(files[0], std::ios::binary) << "VNPIX1\0\0 not a picture";
          })}) {
        damage();
        const int before = draws;
        EXPECT_EQ(Argb(CachedPicture("picture", draw)), Sample(qRgb(0, 128, 0)));
        EXPECT_EQ(draws, before + 1);
        EXPECT_EQ(fs::file_size(files[0]), size);
    }
}

// Where nothing can be kept, every picture is still drawn and shown.
TEST_F(PictureCache, ACacheThatCannotBeWrittenOnlyCostsTheDrawing)
{
    testsupport::TempHome home;
    const fs::path blocker = home.Root / "not-a-folder";
    std::ofstream(blocker) << "x";
    const std::string saved = getenv("XDG_CACHE_HOME");
    setenv("XDG_CACHE_HOME", blocker.c_str(), 1);
    int draws = 0;
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Argb(CachedPicture("any", CountedDraw(draws, qRgb(1, 2, 3)))), Sample(qRgb(1, 2, 3)));
    EXPECT_EQ(draws, 2);
    EXPECT_FALSE(CachedSvgIcon(":/icons/varnimo.svg").pixmap(QSize(16, 16), 1.0).isNull());
    setenv("XDG_CACHE_HOME", saved.c_str(), 1);
}

TEST_F(PictureCache, SvgIconsShowWhatTheDrawingShowsAndFollowItsChanges)
{
    testsupport::TempHome home;
    const fs::path svg = home.Root / "square.svg";
    WriteSquare(svg, "#ff0000");
    const QString path = QString::fromStdString(svg.string());
    const QIcon drawing(path);
    for (const QIcon& icon : {CachedSvgIcon(path), CachedSvgIcon(path)}) { // drawn, then read back
        for (int side : {16, 24, 48}) {
            SCOPED_TRACE(side);
            EXPECT_EQ(Pixels(icon, side), Pixels(drawing, side));
        }
        // A screen of twice the scale gets twice the pixels, drawn at that size.
        EXPECT_EQ(Pixels(icon, 24, 2.0).size(), QSize(48, 48));
        EXPECT_EQ(Pixels(icon, 24, 2.0), Pixels(drawing, 48));
        // The disabled picture is made from the normal one as the style makes it.
        QStyleOption option(0);
        option.palette = QGuiApplication::palette();
        const QImage disabled =
            Argb(QApplication::style()
                     ->generatedIconPixmap(QIcon::Disabled, drawing.pixmap(QSize(24, 24), 1.0), &option)
                     .toImage());
        EXPECT_EQ(Pixels(icon, 24, 1.0, QIcon::Disabled), disabled);
        EXPECT_NE(disabled, Pixels(drawing, 24));
    }
    const size_t kept = Files(home.Cache() / "pictures").size();
    // 16, 24 and 48 pixels: 24 at twice the scale is the picture of 48.
    EXPECT_EQ(kept, 3u);

    // A changed drawing is drawn anew, not taken from the cache.
    WriteSquare(svg, "#0000ff");
    const QIcon changed = CachedSvgIcon(path);
    EXPECT_EQ(Pixels(changed, 24).pixel(12, 12), qRgb(0, 0, 255));
    EXPECT_GT(Files(home.Cache() / "pictures").size(), kept);

    EXPECT_TRUE(CachedSvgIcon(QString::fromStdString((home.Root / "missing.svg").string())).isNull());
}

class IconThemeIndexTest : public guitest::GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        SavedTheme = QIcon::themeName();
        SavedPaths = QIcon::themeSearchPaths();
        Theme = home.Root / "icons" / "cachetheme";
        Actions = Theme / "scalable" / "actions";
        fs::create_directories(Actions);
        fs::create_directories(Theme / "16x16" / "apps");
        std::ofstream(Theme / "index.theme")
            << "[Icon Theme]\nName=cachetheme\nDirectories=scalable/actions,16x16/apps,22x22/actions\n\n"
               "[scalable/actions]\nSize=24\nType=Scalable\n\n[16x16/apps]\nSize=16\n\n[22x22/"
               "actions]\nSize=22\n";
        WriteSquare(Actions / "document-new.svg", "#ff0000");
        Settle();
        QIcon::setThemeSearchPaths({QString::fromStdString((home.Root / "icons").string())});
        QIcon::setThemeName("cachetheme");
    }
    void TearDown() override
    {
        QIcon::setThemeSearchPaths(SavedPaths);
        QIcon::setThemeName(SavedTheme);
        GuiTest::TearDown();
    }

    // Folders whose time lies well in the past, as a theme's folders do: a
    // folder that changed a moment ago may change again unseen within the
    // same tick of the file system's clock.
    void Settle()
    {
        const auto past = fs::file_time_type::clock::now() - std::chrono::hours(1);
        for (const fs::path& path : {home.Root / "icons", Theme, Theme / "scalable", Actions, Theme / "16x16",
                                     Theme / "16x16" / "apps", Theme / "index.theme"})
            fs::last_write_time(path, past);
    }

    QString CacheFile() const { return QString::fromStdString((home.Cache() / "icon-theme-index").string()); }

    testsupport::TempHome home;
    fs::path Theme, Actions;
    QString SavedTheme;
    QStringList SavedPaths;
};

TEST_F(IconThemeIndexTest, AStartTakesTheAnswersOfTheLastWhileNoFolderChanged)
{
    TIconThemeIndex first(CacheFile());
    EXPECT_TRUE(first.Has("document-new"));
    EXPECT_TRUE(first.Has("document-new-from-template")); // by its shorter form
    EXPECT_FALSE(first.Has("edit-copy"));
    EXPECT_GT(first.FoldersListed(), 0);

    TIconThemeIndex second(CacheFile());
    EXPECT_TRUE(second.Has("document-new"));
    EXPECT_FALSE(second.Has("edit-copy"));
    EXPECT_EQ(second.FoldersListed(), 0);
    // A name not asked before lists the folders again, and is kept too.
    EXPECT_FALSE(second.Has("zoom-in"));
    EXPECT_GT(second.FoldersListed(), 0);
    TIconThemeIndex third(CacheFile());
    EXPECT_FALSE(third.Has("zoom-in"));
    EXPECT_EQ(third.FoldersListed(), 0);
}

TEST_F(IconThemeIndexTest, APictureAddedOrAFolderMadeIsSeenByTheNextStart)
{
    TIconThemeIndex(CacheFile()).Has("edit-copy");
    // A picture put into a folder the theme has.
    WriteSquare(Actions / "edit-copy.svg", "#00ff00");
    TIconThemeIndex next(CacheFile());
    EXPECT_TRUE(next.Has("edit-copy"));
    EXPECT_GT(next.FoldersListed(), 0);
    // That folder changed a moment ago: its answers are not kept, so a
    // change within the same tick is never missed.
    TIconThemeIndex again(CacheFile());
    EXPECT_TRUE(again.Has("edit-copy"));
    EXPECT_GT(again.FoldersListed(), 0);

    // A folder the theme names but that was missing, made with a picture.
    Settle();
    TIconThemeIndex(CacheFile()).Has("zoom-in");
    fs::create_directories(Theme / "22x22" / "actions");
    WriteSquare(Theme / "22x22" / "actions" / "zoom-in.svg", "#00ff00");
    EXPECT_TRUE(TIconThemeIndex(CacheFile()).Has("zoom-in"));
}

TEST_F(IconThemeIndexTest, AnotherThemeOrADamagedFileIsReadAfresh)
{
    TIconThemeIndex(CacheFile()).Has("document-new");
    for (const char* damaged :
         {"", "varnimo icon theme index 1\ntheme\tcachetheme\n", "garbage\nhas\tdocument-new\t0\n"}) {
        SCOPED_TRACE(damaged);
        std::ofstream(home.Cache() / "icon-theme-index") << damaged;
        EXPECT_TRUE(TIconThemeIndex(CacheFile()).Has("document-new"));
    }
    // The answers of one theme are not another's.
    TIconThemeIndex index(CacheFile());
    EXPECT_TRUE(index.Has("document-new"));
    QIcon::setThemeName("no-such-theme");
    EXPECT_FALSE(TIconThemeIndex(CacheFile()).Has("document-new"));
    EXPECT_FALSE(index.Has("document-new"));
}
