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

} // namespace
