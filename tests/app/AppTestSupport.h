#pragma once
// What the main window's tests share: the main window made as the program
// makes it (the host of its label windows), helpers to put objects on a
// label and to set up a selection, and answers for the file dialogs.
#include "tests/platform/gui/GuiTestSupport.h"

#include "admin/PrinterCommands.h"
#include "app/FormMain.h"
#include "app/ProgramStart.h"
#include "gauges/RegisterGauges.h"
#include "label/FormLabel.h"
#include "label/LabelHost.h"
#include "label/VariableText.h"
#include "link/Favourites.h"
#include "link/PrinterLink.h"
#include "link/PrinterSelection.h"
#include "localisation/CurrentLanguage.h"
#include "localisation/LanguageSwitch.h"
#include "localisation/WindowOnDemand.h"
#include "platform/gui/dialogs/CommonDialog.h"
#include "platform/gui/dialogs/OpenDialog.h"
#include "tests/support/Sanitizer.h"
#include "tests/support/TempHome.h"

#include <QPointer>

#include <set>
#include <string>
#include <vector>

namespace apptest {

// The step of a test that walks the editor's zooms: every zoom in the
// ordinary build. Under the sanitizer, where drawing a label costs several
// times as much and its checks find nothing more at the zooms between, every
// fourth.
inline constexpr int SweptZoomStep = testsupport::UnderSanitizer ? 4 : 1;

// The printer link's window-side peers as they were when this was made, for a
// test that installs the program's own to put back.
struct TSavedLinkPeers {
    void Restore() const
    {
        PrinterLink.Controls = Controls;
        PrinterLink.Messages = Messages;
        PrinterLink.Display = Display;
    }
    TCommunicationsControls* Controls = PrinterLink.Controls;
    TLinkMessages* Messages = PrinterLink.Messages;
    TLinkDisplay* Display = PrinterLink.Display;
};

class MainWindowTest : public guitest::GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        RegisterGaugeClasses();
        Application->CreateForm(FormMain);
        Application->MainForm = FormMain;
        FormMain->SetBounds(0, 0, 1100, 760);
        FormMain->Show();
        guitest::Settle();
        SetCommonDialogAnswerer([this](TCommonDialog* dialog) {
            if (FileAnswers.empty())
                return false;
            auto* open = dynamic_cast<TOpenDialog*>(dialog);
            const std::string answer = FileAnswers.front();
            FileAnswers.erase(FileAnswers.begin());
            if (!open || answer.empty())
                return false;
            open->UserChose({answer}, 1);
            return true;
        });
    }
    void TearDown() override
    {
        SetCommonDialogAnswerer({});
        while (FormMain && FormMain->MDIChildCount() > 0)
            delete FormMain->MDIChildren(0);
        delete FormMain;
        Application->MainForm = nullptr;
        ActiveLabel = nullptr;
        OpenLabelCount = 0;
        CurrentTool = -1;
        CurrentFavourite.clear();
        CurrentLanguage = "ENGLISH";
        GuiTest::TearDown();
    }
    TFormLabel* NewLabel()
    {
        // New asks for a selected printer.
        if (CurrentFavourite.empty())
            CurrentFavourite = u"Test printer";
        FormMain->ToolButtonNewClick(FormMain);
        guitest::Settle();
        return ActiveLabel;
    }
    // Names the file dialogs give, in turn ("" cancels).
    std::vector<std::string> FileAnswers;
};

// The main window wired to the printer commands as the program wires it,
// the link's windows made beside it (owned by Owner); the link, the
// current printer's class and the favourites are put back afterwards.
class PrinterWiredMainWindowTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        SavedClass = PrinterModelClass;
        SavedFavourites = FavouriteList.Items;
        Owner = new TComponent(nullptr);
        InstallPrinterCommands(Owner, FormMain, FormMain);
    }
    void TearDown() override
    {
        SetPrinterCommandHost(nullptr);
        LinkPeers.Restore();
        PrinterModelClass = SavedClass;
        FavouriteList.Items = SavedFavourites;
        MainWindowTest::TearDown();
        delete Owner;
    }

    TComponent* Owner = nullptr;
    TSavedLinkPeers LinkPeers;
    int SavedClass = 0;
    std::vector<TFavourite> SavedFavourites;
};

// The program started as its entry starts it (Start), up to the main
// window's first show; at the end the application frees its windows, last
// made first, and the language is English again.
class ProgramTest : public guitest::GuiTest {
protected:
    void Start()
    {
        RegisterLayoutClasses();
        CreateLongLivedWindows();
        FormMain->Show();
        guitest::Settle();
    }
    // The program's end: its windows go, last made first, and the language
    // is English again; Start() after it is the next run's start.
    void Stop()
    {
        std::vector<QPointer<TCustomForm>> forms;
        for (int i = 0; i < Application->ComponentCount(); ++i)
            if (auto* form = qobject_cast<TCustomForm*>(Application->Components(i)))
                forms.emplace_back(form);
        for (auto form = forms.rbegin(); form != forms.rend(); ++form)
            delete form->data();
        Application->MainForm = nullptr;
        OnWindowMade = nullptr;
        MakeEveryWindow = nullptr;
        SetPrinterCommandHost(nullptr);
        SetVariableTextPrompt(nullptr);
        LinkPeers.Restore();
        if (CurrentLanguage != "ENGLISH")
            ChangeLanguage("ENGLISH");
    }
    void SetUp() override
    {
        GuiTest::SetUp();
        // Windows that tests of other fixtures had made when first used go,
        // as at the end of a run: each start here is a new run's.
        Stop();
    }
    void TearDown() override
    {
        Stop();
        GuiTest::TearDown();
    }

    testsupport::TempHome Home;
    TSavedLinkPeers LinkPeers;
};

// A Zelt printer on the loopback at `port`, named `name`, becomes the only
// favourite and the current printer, as choosing it does.
inline void ChooseOnlyPrinter(const WideString& name, int port)
{
    FavouriteList.Items.clear();
    FavouriteList.SetFavourite(TFavouriteList::None, name, "Zelt 64e", "127.0.0.1", std::to_string(port),
                               "10");
    CurrentFavourite = name;
    SelectPrinter(CurrentFavourite);
}

// A rectangle of 10 x 5 mm at (x, y) on the label; its slot.
inline int AddRectangle(TFormLabel* label, float x, float y, float width = 10, float height = 5)
{
    return label->CreateImageObject(0, 0, x, y, width, height, otRectangle, "", 3, "", 0, nullptr, 0.5f, 0, 0,
                                    0, 0, 1, 0, 0, 1, WideString());
}

// Sets the label's selection: `current` slot (-1 none), the slots of the
// multiple selection and the locked slots.
inline void Select(TFormLabel* label, int current, std::vector<int> selected, std::vector<int> locked)
{
    for (ObjectProperties& object : label->Objects) {
        object.Selected = 0;
        object.Locked = 0;
    }
    label->CurrentImage = current >= 0 ? label->Objects[size_t(current)].Image : nullptr;
    for (int slot : selected)
        label->Objects[size_t(slot)].Selected = 1;
    for (int slot : locked)
        label->Objects[size_t(slot)].Locked = 1;
}

// The windows a test makes (printing makes the text field editor, with the
// printer's fonts) go with the test, as they go when the program ends: made
// before the test's windows, it notes what stood, and Delete() deletes the
// rest, newest first.
class TFormsMadeByTheTest {
public:
    TFormsMadeByTheTest()
    {
        for (int i = 0; i < Application->ComponentCount(); ++i)
            Before.insert(Application->Components(i));
    }
    void Delete()
    {
        std::vector<QPointer<TCustomForm>> made;
        for (int i = 0; i < Application->ComponentCount(); ++i)
            if (auto* form = qobject_cast<TCustomForm*>(Application->Components(i)))
                if (!Before.count(form))
                    made.emplace_back(form);
        for (auto form = made.rbegin(); form != made.rend(); ++form)
            delete form->data();
    }

private:
    std::set<const TComponent*> Before;
};

inline std::vector<int> UsedSlots(TFormLabel* label)
{
    std::vector<int> used;
    for (int i = 0; i < MaxLabelObjects; ++i)
        if (label->Objects[size_t(i)].Image)
            used.push_back(i);
    return used;
}

} // namespace apptest
