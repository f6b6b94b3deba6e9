#pragma once
// What the tests of the printer tool windows share: the five windows made
// fresh for each test beside the printer windows, the simulator chosen as
// the current printer, file dialogs and Yes/No questions answered from
// queues, and small file helpers.
#include "tests/admin/PrinterWindowsTestSupport.h"

#include "admin/FormFontManagement.h"
#include "admin/FormMultiLabel.h"
#include "admin/FormPostview.h"
#include "admin/FormSendFiles.h"
#include "admin/FormUser.h"
#include "admin/PrinterTools.h"
#include "localisation/CurrentLanguage.h"
#include "localisation/LanguageNames.h"
#include "localisation/LanguageReader.h"
#include "localisation/LanguageSwitch.h"
#include "platform/gui/dialogs/CommonDialog.h"
#include "platform/gui/dialogs/OpenDialog.h"
#include "platform/gui/windows/WindowObject.h"
#include "tests/support/PrinterSim.h"
#include "widgets/controls/UniComCtrls.h"

#include <QPixmap>
#include <QWidget>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace admintest {

inline std::string FileBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Each of the sixteen languages in turn: a fresh window of the class, read
// in that language (the shipped language files) and shown, is handed to
// `check` with the language's key, and its picture is kept in the tests'
// output folder as "<picture>-<language>.png".
template <class TWindow>
void InEveryLanguage(const char* picture, const std::function<void(TWindow*, const AnsiString&)>& check)
{
    for (const TLanguage& entry : Languages) {
        CurrentLanguage = entry.Key;
        auto window = std::make_unique<TWindow>(nullptr);
        ReadLanguageFile(window.get(), nullptr, 0);
        window->Show();
        check(window.get(), entry.Key);
        const QPixmap shot = WidgetOf(window->Handle())->grab();
        EXPECT_TRUE(shot.save(QString::fromStdString(
            (testsupport::TestOutput() / (std::string(picture) + "-" + entry.Key + ".png")).string())));
        window->Close();
    }
    CurrentLanguage = "ENGLISH";
}

// The left edge of a windowed control in its window's client area.
inline int LeftInWindow(TWinControl* control, TWinControl* window)
{
    return WidgetOf(control->Handle())->mapToGlobal(QPoint(0, 0)).x() -
           ClientWidgetOf(window->Handle())->mapToGlobal(QPoint(0, 0)).x();
}

class PrinterToolsTest : public PrinterWindowsTest {
protected:
    void SetUp() override
    {
        PrinterWindowsTest::SetUp();
        // Questions take the next answer of the queue (Yes when it is empty);
        // every box is recorded.
        SetMessageBoxAnswerer([this](const TMessageBoxRequest& request) {
            Boxes.push_back(WideToAnsi(request.Text));
            if (request.Kind != TMessageBoxRequest::MessageBoxKind ||
                (request.Flags & MB_TYPEMASK) != MB_YESNO)
                return IDOK;
            ++Questions;
            if (Answers.empty())
                return IDYES;
            const int answer = Answers.front();
            Answers.pop_front();
            return answer;
        });
        // File dialogs take the next list of paths; an empty list cancels.
        SetCommonDialogAnswerer([this](TCommonDialog* dialog) {
            auto* open = dynamic_cast<TOpenDialog*>(dialog);
            if (!open || FileAnswers.empty())
                return false;
            const std::vector<std::string> answer = FileAnswers.front();
            FileAnswers.pop_front();
            if (answer.empty())
                return false;
            open->UserChose(std::vector<AnsiString>(answer.begin(), answer.end()), 1);
            return true;
        });
        CreatePrinterToolWindows(nullptr);
    }
    void TearDown() override
    {
        SetCommonDialogAnswerer({});
        delete FormMultiLabel;
        delete FormSendFiles;
        delete FormUser;
        delete FormFontManagement;
        delete FormPostview;
        PrinterWindowsTest::TearDown();
    }

    // The simulator over TCP becomes the current printer.
    void Choose(const testsupport::PrinterSim& sim, const char* printerType = "Zelt 64e")
    {
        AddFavourite("Sim", printerType, "127.0.0.1", std::to_string(sim.Port()), "3");
        CurrentFavourite = u"Sim";
        SelectPrinter(u"Sim");
    }
    // A file in the test's home with these bytes; its real path.
    std::string MakeFile(const std::string& name, const std::string& bytes)
    {
        const std::filesystem::path path = Home->Root / name;
        std::filesystem::create_directories(path.parent_path());
        WriteBytes(path, bytes);
        return path.string();
    }

    std::deque<int> Answers;
    int Questions = 0;
    std::deque<std::vector<std::string>> FileAnswers;
};

} // namespace admintest
