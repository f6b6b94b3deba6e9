// The boxes and file dialogs that the toolkit draws speak the language the
// user chose: their buttons and labels in the toolkit's own words of it,
// their captions, titles and file types from the message table.
#include "label/LabelFormBase.h"
#include "localisation/CurrentLanguage.h"
#include "localisation/LanguageSwitch.h"
#include "platform/gui/dialogs/Dialogs.h"
#include "platform/gui/dialogs/OpenDialog.h"
#include "platform/gui/forms/Application.h"
#include "tests/support/EventPump.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLocale>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QTreeView>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

namespace {

// Waits for the window `shown` finds to be up, lets `act` read it and close
// it; the dialog under test runs its own loop meanwhile.
template <class Window> void WhenShown(const std::function<void(Window*)>& act)
{
    auto* watch = new QTimer;
    watch->setInterval(10);
    QObject::connect(watch, &QTimer::timeout, [watch, act] {
        auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
        if (!window || !window->isVisible())
            return;
        watch->stop();
        watch->deleteLater();
        act(window);
    });
    watch->start();
}

struct TShownBox {
    bool Seen = false;
    QString Title, Yes, No, Cancel;
};

// Asks as the program asks before it closes a changed label, reads the box
// and answers "No".
TShownBox AskAQuestion(int& answer)
{
    TShownBox shown;
    WhenShown<QMessageBox>([&shown](QMessageBox* box) {
        shown.Seen = true;
        shown.Title = box->windowTitle();
        shown.Yes = box->button(QMessageBox::Yes)->text();
        shown.No = box->button(QMessageBox::No)->text();
        shown.Cancel = box->button(QMessageBox::Cancel)->text();
        box->button(QMessageBox::No)->click();
    });
    answer = LabelAskYesNoCancel(u"?");
    return shown;
}

struct TShownFileDialog {
    bool Seen = false;
    QString Title, Cancel;
    QStringList Filters;
};

TShownFileDialog OpenALabel()
{
    TShownFileDialog shown;
    WhenShown<QFileDialog>([&shown](QFileDialog* window) {
        shown.Seen = true;
        shown.Title = window->windowTitle();
        shown.Filters = window->nameFilters();
        if (auto* buttons = window->findChild<QDialogButtonBox*>())
            if (QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel))
                shown.Cancel = cancel->text();
        window->reject();
    });
    TOpenDialog open(nullptr);
    open.SetFilter("Varnimo Labels|*.VNL|All Files|*.*");
    open.Execute();
    return shown;
}

class SystemDialogsLanguage : public ::testing::Test {
protected:
    void SetUp() override
    {
        Application->Initialize();
        SetMessageBoxAnswerer({});
    }
    void TearDown() override { ChangeLanguage("ENGLISH"); }
    testsupport::TempHome Home;
};

// German, Swedish (whose toolkit words are our own), then back to English:
// the switch takes the toolkit's words with it.
TEST_F(SystemDialogsLanguage, AQuestionBoxInGermanSwedishAndBackInEnglish)
{
    const struct {
        const char* Language;
        QString Title, Yes, No, Cancel;
    } cases[] = {
        {"GERMAN", "Bestätigen", "&Ja", "&Nein", "Abbrechen"},
        {"SWEDISH", "Bekräfta", "&Ja", "&Nej", "Avbryt"},
        {"ENGLISH", "Confirm", "&Yes", "&No", "Cancel"},
    };
    for (const auto& c : cases) {
        ChangeLanguage(c.Language);
        int answer = 0;
        const TShownBox shown = AskAQuestion(answer);
        ASSERT_TRUE(shown.Seen) << c.Language;
        EXPECT_EQ(answer, IDNO) << c.Language;
        EXPECT_EQ(shown.Title, c.Title) << c.Language;
        EXPECT_EQ(shown.Yes, c.Yes) << c.Language;
        EXPECT_EQ(shown.No, c.No) << c.Language;
        EXPECT_EQ(shown.Cancel, c.Cancel) << c.Language;
    }
}

TEST_F(SystemDialogsLanguage, AFileDialogInRussianSwedishAndBackInEnglish)
{
    const struct {
        const char* Language;
        QString Title;
        QStringList Filters;
        QString Cancel;
    } cases[] = {
        {"RUSSIAN", "Открыть", {"Этикетки Varnimo (*.VNL)", "Все файлы (*.*)"}, "Отмена"},
        {"SWEDISH", "Öppna", {"Varnimo-etiketter (*.VNL)", "Alla filer (*.*)"}, "Avbryt"},
        {"ENGLISH", "Open", {"Varnimo Labels (*.VNL)", "All Files (*.*)"}, "Cancel"},
    };
    for (const auto& c : cases) {
        ChangeLanguage(c.Language);
        const TShownFileDialog shown = OpenALabel();
        ASSERT_TRUE(shown.Seen) << c.Language;
        EXPECT_EQ(shown.Title, c.Title) << c.Language;
        EXPECT_EQ(shown.Filters, c.Filters) << c.Language;
        EXPECT_EQ(shown.Cancel, c.Cancel) << c.Language;
    }
}

struct TShownFiles {
    bool Seen = false;
    QString Size, Modified, Type, SizeTitle, ModifiedTitle;
};

// Opens the open dialog on `folder`; `look` is shown the dialog and its
// detail view every few milliseconds, once the view has a model, until it
// says the dialog is read (and then closes it).
void WatchFileDialog(const std::string& folder, const std::function<bool(QFileDialog*, QTreeView*)>& look)
{
    auto* watch = new QTimer;
    watch->setInterval(10);
    QObject::connect(watch, &QTimer::timeout, [watch, look] {
        auto* window = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        auto* view = window ? window->findChild<QTreeView*>() : nullptr;
        if (!view || !view->model() || !look(window, view))
            return;
        watch->stop();
        watch->deleteLater();
        window->reject();
    });
    watch->start();
    TOpenDialog open(nullptr);
    open.SetInitialDir(folder);
    open.SetFilter("All Files|*.*");
    open.Execute();
}

// Opens the open dialog on `folder` and reads the row of `file` in its
// detail view, as the view shows it, once the folder is read.
TShownFiles ReadFileRow(const std::string& folder, const QString& file)
{
    TShownFiles shown;
    WatchFileDialog(folder, [file, &shown](QFileDialog*, QTreeView* view) {
        const QAbstractItemModel* files = view->model();
        const QModelIndex root = view->rootIndex();
        for (int row = 0; row < files->rowCount(root); ++row) {
            if (files->index(row, 0, root).data().toString() != file)
                continue;
            shown.Size = files->index(row, 1, root).data().toString();
            if (shown.Size.isEmpty())
                return false; // not read yet
            shown.Seen = true;
            shown.Type = files->index(row, 2, root).data().toString();
            shown.Modified = files->index(row, 3, root).data().toString();
            shown.SizeTitle = files->headerData(1, Qt::Horizontal).toString();
            shown.ModifiedTitle = files->headerData(3, Qt::Horizontal).toString();
            return true;
        }
        return false;
    });
    return shown;
}

// The file dialog in German writes sizes and times of change as German does,
// its column titles and file types in German too; English again writes them
// the English way. The files' own times decide what is expected.
TEST_F(SystemDialogsLanguage, AFileDialogWritesSizesDatesAndTypesInTheLanguage)
{
    const std::filesystem::path folder = Home.Home() / "files";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "notes.txt", std::ios::binary) << std::string(5000, 'x');
    const QFileInfo info(QString::fromStdString((folder / "notes.txt").string()));
    const struct {
        const char* Language;
        const char* Locale;
        QString SizeTitle, ModifiedTitle;
    } cases[] = {
        {"GERMAN", "de_DE", "Größe", "Änderungsdatum"},
        {"ENGLISH", "en_US", "Size", "Date Modified"},
    };
    ChangeLanguage("ENGLISH");
    const QString englishType = QMimeDatabase().mimeTypeForFile(info).comment();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Language);
        const QLocale locale(c.Locale);
        ChangeLanguage(c.Language);
        const TShownFiles shown = ReadFileRow(folder.string(), "notes.txt");
        ASSERT_TRUE(shown.Seen);
        EXPECT_EQ(shown.Size, locale.formattedDataSize(5000));
        EXPECT_EQ(shown.Modified, locale.toString(info.lastModified(), QLocale::ShortFormat));
        EXPECT_EQ(shown.SizeTitle, c.SizeTitle);
        EXPECT_EQ(shown.ModifiedTitle, c.ModifiedTitle);
        const QString type = QMimeDatabase().mimeTypeForFile(info).comment();
        EXPECT_EQ(shown.Type, type);
        if (c.Language == std::string("GERMAN")) {
            EXPECT_EQ(shown.Size, QStringLiteral("4,88 KiB"));
            EXPECT_NE(type, englishType) << "the system names file types in German too";
        }
    }
}

struct TDetailColumns {
    bool Seen = false;
    // A column's text that its section does not show whole, or a column not
    // inside the view; "" when none.
    QString Cut;
    QString FolderType;
    QPixmap Picture;
};

// What the detail view does not show whole of the size, type and date
// columns: a text its section is too narrow for, a header, a section
// beyond the view's edge; "" when it shows them all.
QString CutColumn(QTreeView* view)
{
    const QAbstractItemModel* files = view->model();
    const QModelIndex root = view->rootIndex();
    QHeaderView* header = view->header();
    const QFontMetrics metrics = view->fontMetrics();
    // The room a cell gives its text: the section less the style's margins.
    const int margins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    for (int column = 1; column <= 3; ++column) {
        const QString title = files->headerData(column, Qt::Horizontal).toString();
        for (int row = 0; row < files->rowCount(root); ++row) {
            const QString text = files->index(row, column, root).data().toString();
            if (metrics.horizontalAdvance(text) + margins > header->sectionSize(column))
                return QStringLiteral("%1: \"%2\" needs %3 px, has %4")
                    .arg(title, text)
                    .arg(metrics.horizontalAdvance(text) + margins)
                    .arg(header->sectionSize(column));
        }
        if (header->sectionSizeHint(column) > header->sectionSize(column))
            return title + QStringLiteral(": its title is cut");
        const int left = header->sectionViewportPosition(column);
        if (left < 0 || left + header->sectionSize(column) > view->viewport()->width())
            return title + QStringLiteral(": outside the view");
    }
    return {};
}

// Opens the open dialog on `folder`, turns to its detail view once the
// folder's rows are there with their sizes and dates, and waits for the view
// to show its size, type and date columns whole (a bound guards against a
// hang); reads what it shows then, and the type shown for `subfolder`.
TDetailColumns ReadDetailColumns(const std::string& folder, const QString& file, const QString& subfolder)
{
    TDetailColumns shown;
    const auto bound = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    WatchFileDialog(folder, [file, subfolder, bound, &shown](QFileDialog* window, QTreeView* view) {
        const QAbstractItemModel* files = view->model();
        const QModelIndex root = view->rootIndex();
        bool fileRead = false, folderRead = false;
        for (int row = 0; row < files->rowCount(root); ++row) {
            const QString name = files->index(row, 0, root).data().toString();
            const bool dated = !files->index(row, 3, root).data().toString().isEmpty();
            fileRead = fileRead ||
                       (name == file && dated && !files->index(row, 1, root).data().toString().isEmpty());
            folderRead = folderRead || (name == subfolder && dated);
            if (name == subfolder)
                shown.FolderType = files->index(row, 2, root).data().toString();
        }
        if (!fileRead || !folderRead)
            return false;
        // The user turns to the detail view once the folder is read.
        if (window->viewMode() != QFileDialog::Detail) {
            window->setViewMode(QFileDialog::Detail);
            return false;
        }
        if (!view->isVisible())
            return false;
        shown.Cut = CutColumn(view);
        if (!shown.Cut.isEmpty() && std::chrono::steady_clock::now() < bound)
            return false;
        shown.Seen = true;
        shown.Picture = window->grab();
        return true;
    });
    return shown;
}

// The detail view shows every size, type and date whole, and the type of a
// folder in the language: German dates once showed cut, and folders were
// "Folder" in Russian, Japanese and Korean.
TEST_F(SystemDialogsLanguage, TheDetailViewShowsItsColumnsWholeAndNamesFoldersInTheLanguage)
{
    // A folder as a user's is: many files of many kinds and sizes (the
    // longest type names far down the list), and folders.
    const std::filesystem::path folder = Home.Home() / "files";
    std::filesystem::create_directories(folder / "reports");
    std::ofstream(folder / "notes.txt", std::ios::binary) << std::string(123456, 'x');
    const char* kinds[] = {".vnl", ".txt",  ".ini", ".png", ".pdf", ".tar.gz", ".svg", ".json",
                           ".xml", ".html", ".odt", ".ods", ".zip", ".csv",    ".log", ".desktop"};
    const char* farDown[] = {".pptx", ".docx", ".xlsx", ".tar.bz2", ".epub", ".odp"};
    for (int n = 0; n < 120; ++n) {
        const std::filesystem::path file = folder / ("label " + std::to_string(n) +
                                                     (n >= 100 ? farDown[size_t(n) % std::size(farDown)]
                                                               : kinds[size_t(n) % std::size(kinds)]));
        std::ofstream(file, std::ios::binary) << "x";
        // Some large ones, kept sparse.
        if (n % 7 == 0)
            std::filesystem::resize_file(file, uintmax_t(n + 1) << 28);
        if (n % 10 == 0)
            std::filesystem::create_directories(folder / ("folder " + std::to_string(n)));
    }
    for (const auto& [language, folderType] :
         {std::pair{"ENGLISH", QString("Folder")}, std::pair{"GERMAN", QString("Ordner")},
          std::pair{"RUSSIAN", QString("Папка")}, std::pair{"JAPANESE", QString("フォルダー")},
          std::pair{"KOREAN", QString("폴더")}}) {
        SCOPED_TRACE(language);
        ChangeLanguage(language);
        const TDetailColumns shown = ReadDetailColumns(folder.string(), "notes.txt", "reports");
        ASSERT_TRUE(shown.Seen);
        EXPECT_EQ(shown.Cut.toStdString(), "");
        EXPECT_EQ(shown.FolderType.toStdString(), folderType.toStdString());
        shown.Picture.save(QString::fromStdString(
            (testsupport::TestOutput() / (std::string("file-dialog-detail-") + language + ".png")).string()));
    }
}

// Swedish, which the system does not translate the toolkit into, takes our
// own words: the buttons, the file dialogs' labels and columns, the edit
// boxes' menu; English again takes them away.
TEST_F(SystemDialogsLanguage, SwedishTakesOurOwnToolkitWords)
{
    const struct {
        const char* Context;
        const char* English;
        QString Swedish;
    } words[] = {
        {"QPlatformTheme", "&Yes", "&Ja"},           {"QPlatformTheme", "Save", "Spara"},
        {"QPlatformTheme", "Open", "Öppna"},         {"QFileDialog", "Look in:", "Leta i:"},
        {"QFileDialog", "File &name:", "Fil&namn:"}, {"QFileSystemModel", "Date Modified", "Ändringsdatum"},
        {"QLineEdit", "Select All", "Markera allt"},
    };
    ChangeLanguage("SWEDISH");
    for (const auto& w : words)
        EXPECT_EQ(QCoreApplication::translate(w.Context, w.English), w.Swedish) << w.English;
    // A word we have none of stays the toolkit's English.
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "no such word"), QString("no such word"));
    ChangeLanguage("ENGLISH");
    for (const auto& w : words)
        EXPECT_EQ(QCoreApplication::translate(w.Context, w.English), QString(w.English)) << w.English;
}

// The toolkit's words are found for every language: the system's
// translations (Portuguese as Brazil writes it, Chinese in its simplified
// script), our own for Swedish; English needs none.
TEST_F(SystemDialogsLanguage, TheToolkitsWordsAreFoundForTheLanguages)
{
    for (const char* language :
         {"FRENCH", "GERMAN", "SPANISH", "ITALIAN", "DUTCH", "SWEDISH", "POLISH", "TURKISH", "DANISH",
          "PORTUGUESE", "RUSSIAN", "HUNGARIAN", "CHINESE", "KOREAN", "JAPANESE"})
        EXPECT_TRUE(LoadToolkitTexts(language)) << language;
    EXPECT_FALSE(LoadToolkitTexts("ENGLISH"));
}

} // namespace
