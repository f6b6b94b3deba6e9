// Where the program's file windows open, as the user sees them: Save As,
// Send files, Multi Label's Add labels and the service report's Save open
// in the program's data folder, never in the folder the program was
// started from; once the user has opened a label from a folder of theirs,
// the windows for labels open there.
#include "tests/app/AppTestSupport.h"

#include "admin/FormMultiLabel.h"
#include "admin/FormSendFiles.h"
#include "diagnostics/FormDiagnostics.h"
#include "label/Preferences.h"
#include "platform/os/Folders.h"
#include "widgets/controls/UniButtons.h"
#include "widgets/controls/UniRadioGroup.h"
#include "widgets/controls/UniToolBar.h"

#include <QFileDialog>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;

// The folder a file window opens in (it is then cancelled); "" when no
// window came.
std::string FolderShownBy(const std::function<void()>& open)
{
    std::string folder;
    guitest::InModalWindow<QFileDialog>(open, [&](QFileDialog* window) {
        folder = window->directory().absolutePath().toStdString();
        window->reject();
    });
    return folder;
}

// Opens a label through the Open window, as the user picks it there.
void OpenThroughTheWindow(const fs::path& label)
{
    guitest::InModalWindow<QFileDialog>([] { FormMain->OpenLabelFile(WideString(), FormMain); },
                                        [&](QFileDialog* window) {
                                            guitest::ChooseInFileWindow(window,
                                                                        QString::fromStdString(label.string()));
                                        });
}

class FileDialogFolders : public apptest::ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        Started = Home.Root / "started here";
        fs::create_directories(Started);
        Previous = fs::current_path();
        fs::current_path(Started);
    }
    void TearDown() override
    {
        fs::current_path(Previous);
        ProgramTest::TearDown();
    }
    fs::path Started, Previous;
};

TEST_F(FileDialogFolders, TheyOpenInTheDataFolderThenWhereTheUserKeepsLabels)
{
    Start();
    ASSERT_TRUE(Preferences.DefaultLabelDirectory.empty()) << "a fresh program names no label folder";
    const std::string data = ProgramDataDir();
    ASSERT_NE(data, Started.string());
    CurrentFavourite = u"Test printer";
    FormMain->ToolButtonNewClick(FormMain);
    guitest::Settle();
    ASSERT_NE(ActiveLabel, nullptr);

    TFormSendFiles* sendFiles = OnDemand(FormSendFiles);
    sendFiles->RadioGroupDestination->SetItemIndex(TFormSendFiles::ToCurrentFavourite);
    TFormMultiLabel* multiLabel = OnDemand(FormMultiLabel);
    TFormDiagnostics* diagnostics = OnDemand(FormDiagnostics);
    const struct {
        const char* Name;
        std::function<void()> Open;
        bool Labels;
    } windows[] = {
        {"Save As", [] { FormMain->ToolButtonSaveAsClick(FormMain); }, true},
        {"Send files", [sendFiles] { sendFiles->ButtonSendFiles->Click(); }, true},
        {"Add labels", [multiLabel] { multiLabel->ToolButtonAddFilesToMultiLabel->Click(); }, true},
        {"the report's Save", [diagnostics] { diagnostics->ToolButtonSaveReportClick(diagnostics); }, false},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.Name);
        EXPECT_EQ(FolderShownBy(w.Open), data);
    }

    // The user opens a label from a folder of theirs: the windows for
    // labels open there from now on; the report's in the data folder still.
    const fs::path shelf = Home.Root / "shelf labels";
    fs::create_directories(shelf);
    std::ofstream(shelf / "shelf.vnl", std::ios::binary)
        << "LABEL_TITLE shelf\r\nLABEL_WIDTH 300\r\nLABEL_HEIGHT 200\r\n";
    OpenThroughTheWindow(shelf / "shelf.vnl");
    guitest::Settle();
    ASSERT_NE(ActiveLabel, nullptr);
    ASSERT_EQ(ActiveLabel->FileName, UTF8Decode((shelf / "shelf.vnl").string()));
    for (const auto& w : windows) {
        SCOPED_TRACE(w.Name);
        EXPECT_EQ(FolderShownBy(w.Open), w.Labels ? shelf.string() : data);
    }
    EXPECT_TRUE(Boxes.empty()) << WideToAnsi(Boxes.empty() ? WideString() : Boxes[0].Text);
}

// With a default label folder in the preferences, a new label's first Save
// (and its Save As) opens there, as Open does; a label with a file offers
// its own folder; a default folder that is gone is passed over, as Open
// passes it over.
TEST_F(FileDialogFolders, ANewLabelIsFirstSavedInTheDefaultLabelFolder)
{
    Start();
    // The preference goes back as it was, however the test ends.
    const struct TKeep {
        WideString Folder = Preferences.DefaultLabelDirectory;
        ~TKeep() { Preferences.DefaultLabelDirectory = Folder; }
    } keep;
    const fs::path labels = Home.Root / "our labels";
    fs::create_directories(labels);
    Preferences.DefaultLabelDirectory = UTF8Decode(labels.string());
    CurrentFavourite = u"Test printer";
    const auto newLabel = [] {
        FormMain->ToolButtonNewClick(FormMain);
        guitest::Settle();
        ASSERT_NE(ActiveLabel, nullptr);
        apptest::AddRectangle(ActiveLabel, 2, 2);
    };
    const auto save = [] { FormMain->ToolButtonSaveClick(FormMain); };
    const auto saveAs = [] { FormMain->ToolButtonSaveAsClick(FormMain); };
    newLabel();
    EXPECT_EQ(FolderShownBy(save), labels.string());
    EXPECT_EQ(FolderShownBy(saveAs), labels.string());
    EXPECT_EQ(FolderShownBy([] { FormMain->OpenLabelFile(WideString(), FormMain); }), labels.string());
    ASSERT_EQ(ActiveLabel->HasFile, 0);

    // Saved elsewhere: its own folder from then on.
    const fs::path elsewhere = Home.Root / "elsewhere";
    fs::create_directories(elsewhere);
    guitest::InModalWindow<QFileDialog>(save, [&](QFileDialog* window) {
        guitest::ChooseInFileWindow(window, QString::fromStdString((elsewhere / "shelf.vnl").string()));
    });
    guitest::Settle();
    ASSERT_EQ(ActiveLabel->HasFile, 1);
    EXPECT_EQ(FolderShownBy(saveAs), elsewhere.string());

    // The next new label: the default folder again, while it is there.
    newLabel();
    EXPECT_EQ(FolderShownBy(save), labels.string());
    fs::remove_all(labels);
    EXPECT_EQ(FolderShownBy(save), elsewhere.string());
    EXPECT_TRUE(Boxes.empty()) << WideToAnsi(Boxes.empty() ? WideString() : Boxes[0].Text);
    ActiveLabel->LabelModified = 0;
}

} // namespace
