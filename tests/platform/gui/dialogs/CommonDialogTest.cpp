/*
 * Common dialogs take the place of the user: a callback set by SetCommonDialogAnswerer answers
 * each Execute, and the dialog turns that answer into file names, filter index, font, colour and
 * printer settings. The fixture reads an open dialog and a save picture dialog from layout text.
 * TearDown clears the callback before deleting the form. The tests that drive the real file window
 * use a zero-delay timer, which runs inside Execute's modal loop and acts on the active modal
 * widget. Filter parsing, German column widths and the folder a window opens in are checked as
 * well.
 */
#include "tests/platform/gui/ControlTestSupport.h"

#include "platform/gui/dialogs/ColorDialog.h"
#include "platform/gui/dialogs/FileWindow.h"
#include "platform/gui/dialogs/FontDialog.h"
#include "platform/gui/dialogs/OpenDialog.h"
#include "platform/gui/dialogs/PrintDialog.h"
#include "platform/gui/graphics/Printer.h"
#include "platform/os/Folders.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exceptions.h"
#include "tests/support/TempHome.h"

#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QLibraryInfo>
#include <QListView>
#include <QTimer>
#include <QTranslator>
#include <QTreeView>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using guitest::Find;
using guitest::GuiTest;
using guitest::TTextLayoutForm;

// The open dialog has '*.VNL' as its default extension and allows several files. The save picture
// dialog starts at filter row 3 (Bitmaps) with 'BMP' as its default extension.
const char* const DialogsLayout = R"(object FormMulti: TForm
  Width = 300
  Height = 200
  object _OpenDialog1: TOpenDialog
    DefaultExt = '*.VNL'
    Filter = 'Varnimo Labels|*.VNL|All Files|*.*'
    Options = [ofHideReadOnly, ofAllowMultiSelect, ofEnableSizing]
    Left = 8
    Top = 8
  end
  object _SavePictureDialogSaveBitmap: TSavePictureDialog
    DefaultExt = 'BMP'
    FileName = 'PrintArea01'
    Filter = 'All (*.jpg;*.jpeg;*.bmp)|*.jpg;*.jpeg;*.bmp|JPEG Image File (*.jpg)|*.jpg|Bitmaps (*.bmp)|*.bmp'
    FilterIndex = 3
    Title = 'Save print area to picture file'
    Left = 40
    Top = 8
  end
end
)";

class CommonDialogTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        Form = new TTextLayoutForm(Application, DialogsLayout);
        Open = Find<TOpenDialog>(Form, "_OpenDialog1");
        Save = Find<TSavePictureDialog>(Form, "_SavePictureDialogSaveBitmap");
    }
    void TearDown() override
    {
        // The callback is cleared first so that no later test is answered by one that holds this
        // test's locals.
        SetCommonDialogAnswerer({});
        delete Form;
        GuiTest::TearDown();
    }
    TForm* Form = nullptr;
    TOpenDialog* Open = nullptr;
    TSavePictureDialog* Save = nullptr;
};

TEST_F(CommonDialogTest, TheAnswererPlaysTheUserOfAFileDialog)
{
    std::vector<std::string> events;
    Open->OnShow = [&](TObject*) { events.push_back("show"); };
    Open->OnClose = [&](TObject*) { events.push_back("close"); };
    SetCommonDialogAnswerer([&](TCommonDialog* Dialog) {
        // The callback runs between OnShow and OnClose, as the event order checked below shows.
        events.push_back("answer");
        auto* open = dynamic_cast<TOpenDialog*>(Dialog);
        EXPECT_EQ(open, Open);
        EXPECT_TRUE(open->GetOptions() & TOpenDialog::ofAllowMultiSelect);
        EXPECT_FALSE(open->GetOptions() & TOpenDialog::ofOverwritePrompt);
        // The three files are picked with filter row 2. The first file becomes FileName, and
        // "/labels/a", which has no extension, gets ".VNL".
        open->UserChose({"/labels/b.VNL", "/labels/a", "/labels/notes.txt"}, 2);
        return true;
    });
    ASSERT_TRUE(Open->Execute());
    EXPECT_EQ(events, (std::vector<std::string>{"show", "answer", "close"}));
    // The dialog's order, the default extension (without its "*.") where
    // none was typed.
    ASSERT_EQ(Open->GetFiles()->Count(), 3);
    EXPECT_EQ(Open->GetFiles()->Get(0), "/labels/b.VNL");
    EXPECT_EQ(Open->GetFiles()->Get(1), "/labels/a.VNL");
    EXPECT_EQ(Open->GetFiles()->Get(2), "/labels/notes.txt");
    EXPECT_EQ(Open->GetFileName(), "/labels/b.VNL");
    EXPECT_EQ(Open->GetFilterIndex(), 2);
    // Cancelled: nothing changes.
    SetCommonDialogAnswerer([](TCommonDialog*) { return false; });
    EXPECT_FALSE(Open->Execute());
    EXPECT_EQ(Open->GetFileName(), "/labels/b.VNL");
}

TEST_F(CommonDialogTest, OnCanCloseMayRefuseTheChoice)
{
    // OnCanClose refuses whenever more than one file was chosen: the two-file answer makes Execute
    // return false, and the one-file answer returns true.
    Open->OnCanClose = [](TObject* Sender, bool& CanClose) {
        CanClose = static_cast<TOpenDialog*>(Sender)->GetFiles()->Count() <= 1;
    };
    SetCommonDialogAnswerer([](TCommonDialog* Dialog) {
        static_cast<TOpenDialog*>(Dialog)->UserChose({"/a.VNL", "/b.VNL"}, 1);
        return true;
    });
    EXPECT_FALSE(Open->Execute());
    SetCommonDialogAnswerer([](TCommonDialog* Dialog) {
        static_cast<TOpenDialog*>(Dialog)->UserChose({"/a.VNL"}, 1);
        return true;
    });
    EXPECT_TRUE(Open->Execute());
}

TEST_F(CommonDialogTest, AnAnswerThatFailsStillClosesTheDialog)
{
    int closed = 0;
    Open->OnClose = [&](TObject*) { ++closed; };
    // The exception passes out of Execute, yet OnClose has already run once.
    SetCommonDialogAnswerer([](TCommonDialog*) -> bool { throw EInOutError("no disk", 21); });
    EXPECT_THROW(Open->Execute(), EInOutError);
    EXPECT_EQ(closed, 1);
}

TEST_F(CommonDialogTest, SaveDialogsAddTheExtensionOpenDialogsOnlyForNamesThatDoNotExist)
{
    SetCommonDialogAnswerer([](TCommonDialog* Dialog) {
        // The filter index 0 passed here leaves the dialog's 3 from the layout unchanged, as the
        // check below shows.
        static_cast<TOpenDialog*>(Dialog)->UserChose({"/out/PrintArea02"}, 0);
        return true;
    });
    ASSERT_TRUE(Save->Execute());
    // A save dialog adds its default extension to a name that has none: "PrintArea02" becomes
    // "PrintArea02.BMP".
    EXPECT_EQ(Save->GetFileName(), "/out/PrintArea02.BMP");
    EXPECT_EQ(Save->GetFilterIndex(), 3);
    EXPECT_EQ(Save->GetTitle(), "Save print area to picture file");
    // An existing file without an extension is opened as it is.
    const std::string bare = (testsupport::TestOutput() / "README").string();
    // The file is written so that it exists before the open dialog gets it.
    std::ofstream(bare) << "x";
    SetCommonDialogAnswerer([&](TCommonDialog* Dialog) {
        static_cast<TOpenDialog*>(Dialog)->UserChose({bare}, 1);
        return true;
    });
    ASSERT_TRUE(Open->Execute());
    // The file exists, so the open dialog does not add ".VNL" to its name.
    EXPECT_EQ(Open->GetFileName(), bare);
}

TEST(FileDialogFilter, RowsPairDescriptionsWithMasks)
{
    using Rows = std::vector<std::pair<AnsiString, AnsiString>>;
    struct Case {
        const char* Filter;
        Rows Expected;
    };
    // The filter string alternates descriptions and masks between '|' signs. An empty string gives
    // no rows, and a last item with no partner is used as both description and mask.
    const Case cases[] = {
        {"", {}},
        {"Varnimo Labels|*.VNL|All Files|*.*", {{"Varnimo Labels", "*.VNL"}, {"All Files", "*.*"}}},
        {"TrueType|*.ttf", {{"TrueType", "*.ttf"}}},
        {"Pictures|*.jpg;*.bmp|Odd", {{"Pictures", "*.jpg;*.bmp"}, {"Odd", "Odd"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TOpenDialog::FilterRows(c.Filter), c.Expected) << c.Filter;
}

TEST_F(CommonDialogTest, PictureDialogsStartWithThePictureFormats)
{
    TOpenPictureDialog dialog(nullptr);
    const auto rows = TOpenDialog::FilterRows(dialog.GetFilter());
    ASSERT_GE(rows.size(), 2U);
    EXPECT_EQ(rows[0].first.substr(0, 3), "All");
    EXPECT_NE(dialog.GetFilter().find("*.bmp"), AnsiString::npos);
}

TEST_F(CommonDialogTest, TheFileWindowShowsTheFilterAndHandsBackTheUsersFile)
{
    const std::filesystem::path dir = testsupport::TestOutput() / "dialog";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "one.VNL") << "label";
    Open->SetInitialDir(dir.string());
    // Multi-select is turned off to test the single-file path through the real window.
    Open->SetOptions(Open->GetOptions() & ~TOpenDialog::TOpenOptions(TOpenDialog::ofAllowMultiSelect));
    QStringList shownFilters;
    QString shownDirectory;
    bool typeChanged = false;
    Open->OnTypeChange = [&](TObject*) { typeChanged = true; };
    // The user: looks, picks the second filter row, then the file, then OK.
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!window)
            return;
        shownFilters = window->nameFilters();
        shownDirectory = window->directory().absolutePath();
        window->selectNameFilter(shownFilters.value(1));
        // The signal is emitted by hand so that OnTypeChange runs, as it would for a user's pick.
        Q_EMIT window->filterSelected(shownFilters.value(1));
        window->selectFile(QString::fromStdString((dir / "one.VNL").string()));
        static_cast<QDialog*>(window)->accept();
    });
    ASSERT_TRUE(Open->Execute());
    // Each row is shown as "description (mask)" in the filter's order. Row 1 counted from zero
    // becomes FilterIndex 2.
    EXPECT_EQ(shownFilters, (QStringList{"Varnimo Labels (*.VNL)", "All Files (*.*)"}));
    EXPECT_EQ(shownDirectory.toStdString(), dir.string());
    EXPECT_TRUE(typeChanged);
    EXPECT_EQ(Open->GetFileName(), (dir / "one.VNL").string());
    EXPECT_EQ(Open->GetFilterIndex(), 2);
    // Closed by the user: false.
    QTimer::singleShot(0, [] {
        if (QWidget* window = QApplication::activeModalWidget())
            window->close();
    });
    EXPECT_FALSE(Open->Execute());
}

// In German the toolkit's words are longer: the places beside the folders
// ("Computer") and the detail view's size, type and date columns are as wide
// as their words, not cut.
TEST_F(CommonDialogTest, TheFileWindowHasRoomForTheToolkitsGermanWords)
{
    QTranslator german;
    ASSERT_TRUE(german.load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    QCoreApplication::installTranslator(&german);
    // The guard removes the translator when the scope ends, even if an ASSERT returns early, so
    // later tests see untranslated text.
    struct TRemove {
        QTranslator* Translator;
        ~TRemove() { QCoreApplication::removeTranslator(Translator); }
    } remove{&german};
    const std::filesystem::path dir = testsupport::TestOutput() / "dialog-de";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "Etikett.VNL") << "label";
    TFileWindow window(nullptr);
    TFileWindowSetup setup;
    setup.Folder = QString::fromStdString(dir.string());
    setup.FileTypes = {{"Varnimo Labels", "*.VNL"}};
    SetUpFileWindow(window, setup);
    window.setViewMode(QFileDialog::Detail);
    window.show();
    auto* places = window.findChild<QListView*>(QStringLiteral("sidebar"));
    auto* details = window.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(places, nullptr);
    ASSERT_NE(details, nullptr);
    // The folder is read asynchronously, so events are pumped until the detail view shows at least
    // one row before widths are measured.
    ASSERT_TRUE(testsupport::PumpUntil(
        [&] { return details->isVisible() && details->model()->rowCount(details->rootIndex()) > 0; }));
    testsupport::PumpReady();
    QStringList placeNames;
    for (int row = 0; row < places->model()->rowCount(); ++row)
        placeNames << places->model()->index(row, 0).data().toString();
    ASSERT_TRUE(placeNames.contains(QStringLiteral("Computer"))) << placeNames.join(", ").toStdString();
    EXPECT_LE(places->sizeHintForColumn(0), places->viewport()->width())
        << placeNames.join(", ").toStdString();
    QHeaderView* header = details->header();
    // Column 0, the name, is skipped. Every other column must be at least as wide as both its
    // header hint and its content hint.
    for (int column = 1; column < header->count(); ++column) {
        SCOPED_TRACE(header->model()->headerData(column, Qt::Horizontal).toString().toStdString());
        EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column));
        EXPECT_GE(header->sectionSize(column),
                  static_cast<QAbstractItemView*>(details)->sizeHintForColumn(column));
    }
    // A picture of the window is saved to the test output for a person to look at; nothing checks
    // it.
    window.grab().save(
        QString::fromStdString((testsupport::TestOutput() / "file-window-german.png").string()));
}

// Where a file window opens: never the folder the program was started from,
// but the folder the caller names, else the folder of the file it names,
// else the folder the user last chose a file of the same kind in (open or
// save), else the program's data folder. The real window opens there.
TEST_F(CommonDialogTest, AFileWindowOpensWhereTheUserKeepsFilesOfItsKind)
{
    testsupport::TempHome home;
    const std::filesystem::path started = home.Root / "started here", kept = home.Root / "shelf labels";
    std::filesystem::create_directories(started);
    std::filesystem::create_directories(kept);
    const std::filesystem::path previous = std::filesystem::current_path();
    // The working folder is moved to "started here", and TBack's destructor moves it back however
    // the test ends, so the test shows that the window never opens in the working folder.
    std::filesystem::current_path(started);
    struct TBack {
        std::filesystem::path Folder;
        ~TBack() { std::filesystem::current_path(Folder); }
    } back{previous};
    // Opens the real window and records the folder it shows, then rejects it so that Execute
    // returns.
    const auto shown = [](TOpenDialog& dialog) {
        QString folder;
        QTimer::singleShot(0, [&] {
            if (auto* window = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                folder = window->directory().absolutePath();
                window->reject();
            }
        });
        dialog.Execute();
        return folder.toStdString();
    };
    // A folder taken from a file name comes back with a trailing '/', while the data folder and an
    // InitialDir come back as they are.
    const auto asFolder = [](const std::filesystem::path& folder) { return folder.string() + "/"; };
    const std::string data = std::filesystem::path(ProgramDataDir()).string();

    // Files of a kind no dialog has given yet: the data folder.
    TOpenDialog open(nullptr);
    open.SetDefaultExt("*.tkind");
    open.SetFilter("Test files|*.tkind");
    EXPECT_EQ(UTF8Encode(open.StartFolder()), data);
    EXPECT_EQ(shown(open), data);

    // The user chooses one in a folder of theirs: a save dialog for that
    // kind opens there; one for another kind still in the data folder.
    open.UserChose({(kept / "one.tkind").string()}, 1);
    TSaveDialog save(nullptr);
    save.SetDefaultExt("TKIND");
    save.SetFilter("Test files|*.tkind");
    EXPECT_EQ(UTF8Encode(save.StartFolder()), asFolder(kept));
    EXPECT_EQ(shown(save), kept.string());
    TSaveDialog other(nullptr);
    other.SetDefaultExt("tother");
    EXPECT_EQ(UTF8Encode(other.StartFolder()), data);

    // A folder the caller names, and the folder of a file it names, come first.
    save.SetFileName((started / "named.tkind").string());
    EXPECT_EQ(UTF8Encode(save.StartFolder()), asFolder(started));
    save.SetInitialDir(home.Home().string());
    EXPECT_EQ(UTF8Encode(save.StartFolder()), home.Home().string());

    // A folder that has gone since is not opened.
    std::filesystem::remove_all(kept);
    TOpenDialog again(nullptr);
    again.SetDefaultExt("tkind");
    EXPECT_EQ(UTF8Encode(again.StartFolder()), data);
}

TEST_F(CommonDialogTest, FontColourAndPrintDialogsKeepTheUsersChoice)
{
    TFontDialog font(Form);
    font.GetFont()->SetName("Arial");
    font.GetFont()->SetColor(clRed);
    font.Options |= TFontDialog::fdLimitSize;
    // With fdLimitSize set, the 36-point choice is cut to the maximum of 24. Bold is kept, and red
    // stays because the chosen QFont carries no colour.
    font.MaxFontSize = 24;
    SetCommonDialogAnswerer([](TCommonDialog* Dialog) {
        auto* f = dynamic_cast<TFontDialog*>(Dialog);
        EXPECT_EQ(f->GetFont()->GetName(), "Arial");
        QFont chosen("DejaVu Sans");
        chosen.setPointSize(36);
        chosen.setBold(true);
        f->UserChose(chosen);
        return true;
    });
    ASSERT_TRUE(font.Execute());
    EXPECT_EQ(font.GetFont()->GetName(), "DejaVu Sans");
    EXPECT_EQ(font.GetFont()->GetSize(), 24);
    EXPECT_EQ(font.GetFont()->GetStyle(), TFontStyles(TFont::fsBold));
    EXPECT_EQ(font.GetFont()->GetColor(), clRed);

    TColorDialog colour(Form);
    colour.Color = clBlue;
    SetCommonDialogAnswerer([](TCommonDialog* Dialog) {
        auto* c = dynamic_cast<TColorDialog*>(Dialog);
        // The callback sees the colour set before Execute and replaces it with lime.
        EXPECT_EQ(c->Color, clBlue);
        c->Color = clLime;
        return true;
    });
    ASSERT_TRUE(colour.Execute());
    EXPECT_EQ(colour.Color, clLime);

    TPrinter printer;
    // The test printer takes the place of the current one and is put back at the end, so the copy
    // count can be checked on it.
    TPrinter* previous = SetPrinter(&printer);
    TPrintDialog print(Form);
    SetCommonDialogAnswerer([](TCommonDialog* Dialog) {
        auto* p = dynamic_cast<TPrintDialog*>(Dialog);
        p->Copies = 3;
        p->PrintRange = TPrintDialog::prPageNums;
        p->FromPage = 2;
        p->ToPage = 4;
        return true;
    });
    ASSERT_TRUE(print.Execute());
    // Copies set in the dialog are passed on to the printer once the answer is accepted.
    EXPECT_EQ(printer.GetCopies(), 3);
    EXPECT_EQ(print.PrintRange, TPrintDialog::prPageNums);
    // Cancelled: the printer keeps its copies.
    SetCommonDialogAnswerer([](TCommonDialog* Dialog) {
        // This answer sets 9 copies but returns false, so the printer keeps its 3.
        dynamic_cast<TPrintDialog*>(Dialog)->Copies = 9;
        return false;
    });
    EXPECT_FALSE(print.Execute());
    EXPECT_EQ(printer.GetCopies(), 3);
    SetPrinter(previous);
}

} // namespace
