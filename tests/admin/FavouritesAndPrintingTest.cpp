// The favourites window, choosing the current printer, printing the active
// label, and logging in and out, against the printer simulator over TCP and
// over a pseudo-terminal.
#include "tests/admin/PrinterWindowsTestSupport.h"

#include "link/CommsLog.h"
#include "link/KeywordCrc.h"
#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "platform/gui/stdctrls/Button.h"
#include "platform/gui/stdctrls/ComboBox.h"
#include "platform/gui/stdctrls/Label.h"
#include "platform/gui/windows/WindowObject.h"
#include "platform/os/ProfileStrings.h"
#include "tests/platform/gui/GuiTestSupport.h"
#include "tests/support/PrinterSim.h"
#include "widgets/controls/UniLabeledEdit.h"
#include "widgets/controls/UniListView.h"
#include "widgets/controls/UniRadioGroup.h"
#include "widgets/controls/UniStdCtrls.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QtTest/qtestspontaneevent.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <sys/stat.h>

using namespace admintest;

namespace {

using FavouritesWindow = PrinterWindowsTest;

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// "New" in the favourites window: the communications window opens as a new
// network favourite on port 1024 with 10 s; `fill` types into it, then
// "Store setup".
void NewFavourite(TFormFavourites* favourites, TFormCommunications* communications,
                  const std::function<void()>& fill)
{
    WhenShown(communications, [=] {
        EXPECT_EQ(communications->CommunicateUsing(), 1);
        EXPECT_EQ(communications->SocketPort(), "1024");
        EXPECT_EQ(communications->NetworkTimeoutText(), "10");
        EXPECT_EQ(communications->NewName(), u"");
        fill();
        communications->ButtonStoreSetup->Click();
    });
    favourites->ButtonNewClick(favourites);
}

TEST_F(FavouritesWindow, NewEditDeleteAndTheFile)
{
    TFormFavourites* w = Favourites;
    TFormCommunications* c = Communications;
    w->FormShow(w);
    EXPECT_EQ(w->GetCaption(), u"Printers");
    EXPECT_FALSE(w->ButtonSelected->GetEnabled());
    EXPECT_FALSE(w->ButtonEdit->GetEnabled());
    EXPECT_FALSE(w->ButtonDelete->GetEnabled());

    auto network = [c](const char* name) {
        return [c, name] {
            c->LabeledEditNewName->SetText(AnsiToWide(name));
            c->_ComboBoxPrinterType->SetText("Zelt 64e");
            c->LabeledEditNetworkIPAddress->SetText(u"10.0.0.5");
        };
    };
    NewFavourite(w, c, network("Line 1"));
    NewFavourite(w, c, network("Line 1"));
    NewFavourite(w, c, network("Line 1"));
    // A serial favourite with the defaults.
    NewFavourite(w, c, [c] {
        c->RadioGroupCommunicateUsing->SetItemIndex(0);
        c->LabeledEditNewName->SetText(u"Bench");
        c->_ComboBoxPrinterType->SetText("Brellam TT53");
    });
    ASSERT_EQ(w->ListViewFavourites->GetItems()->Count(), 4);
    EXPECT_EQ(w->ListViewFavourites->GetItems()->Item(1)->GetCaption(), u"Line 1 Copy1");
    EXPECT_EQ(w->ListViewFavourites->GetItems()->Item(2)->GetCaption(), u"Line 1 Copy2");
    EXPECT_EQ(FavouriteList.Items[0], (TFavourite{u"Line 1", "Zelt 64e", "10.0.0.5", "1024", "10"}));
    EXPECT_EQ(FavouriteList.Items[3], (TFavourite{u"Bench", "Brellam TT53", "COM1", "9600,N,8,1", "10"}));

    // Editing a row and keeping its name adds no suffix.
    w->ListViewFavourites->GetItems()->Item(0)->SetSelected(true);
    EXPECT_TRUE(w->ButtonEdit->GetEnabled());
    EXPECT_TRUE(w->ButtonSelected->GetEnabled());
    WhenShown(c, [c] {
        EXPECT_EQ(c->NewName(), u"Line 1");
        EXPECT_EQ(c->NetworkIPAddress(), "10.0.0.5");
        c->LabeledEditSocketPort->SetText(u"9100");
        c->ButtonStoreSetup->Click();
    });
    w->ButtonEditClick(w);
    EXPECT_EQ(FavouriteList.Items[0], (TFavourite{u"Line 1", "Zelt 64e", "10.0.0.5", "9100", "10"}));

    // Closing writes the file; the next load reads it back.
    w->ListViewFavourites->GetItems()->Item(1)->SetSelected(true);
    w->ButtonDeleteClick(w);
    ASSERT_EQ(FavouriteList.Items.size(), 3u);
    w->Close();
    char name[100];
    GetPrivateProfileStringA("Slot2", "Name", "", name, sizeof name, ".\\Port.ini");
    EXPECT_STREQ(name, "Line 1 Copy2");
    GetPrivateProfileStringA("Slot50", "Name", "x", name, sizeof name, ".\\Port.ini");
    EXPECT_STREQ(name, "");
    FavouriteList.Items.clear();
    w->FormShow(w);
    EXPECT_EQ(w->ListViewFavourites->GetItems()->Count(), 3);
    EXPECT_EQ(w->ListViewFavourites->GetItems()->Item(2)->GetSubItems()->Get(1), u"COM1");

    // Cancelling the editor stores nothing.
    WhenShown(c, [c] { c->SetModalResult(mrCancel); });
    w->ButtonNewClick(w);
    EXPECT_EQ(FavouriteList.Items.size(), 3u);
}

// A "Port.ini" that takes no writes: one that holds what is no text, and one
// the user made read-only. A printer added in the window shows in the list
// for the session, and the window says where it is added that the file does
// not keep it, and why: the file that is no text at every printer added, the
// read-only one once in the run, whatever is added or saved after. Either
// file keeps its bytes and its mode.
TEST_F(FavouritesWindow, APrinterAddedWhilePortIniTakesNoWritesIsSaidNotToBeKept)
{
    TFormFavourites* w = Favourites;
    TFormCommunications* c = Communications;
    const std::filesystem::path port = Home->Home() / "Port.ini";
    const WideString path = UTF8Decode(port.string());
    auto add = [&](const char* name) {
        NewFavourite(w, c, [c, name] {
            c->LabeledEditNewName->SetText(AnsiToWide(name));
            c->_ComboBoxPrinterType->SetText("Zelt 64e");
            c->LabeledEditNetworkIPAddress->SetText(u"10.0.0.5");
        });
    };

    // What is no text, as the start finds and lists it.
    const std::string notText = std::string("[Slot1]\r\nName=Line 1\r\nPrinter=Zelt") + '\0' + " 64e\r\n";
    std::ofstream(port, std::ios::binary) << notText;
    ASSERT_EQ(ConvertOwnProfileFiles({{".\\Port.ini", {}}}, 1252).Problems.size(), 1u);
    w->FormShow(w);
    Boxes.clear();
    add("Hall");
    add("Yard");
    EXPECT_EQ(FavouriteList.Items.back().Name, u"Yard");
    EXPECT_EQ(Boxes, (std::vector<std::string>{
                         WideToAnsi(MessageText(TextFavouriteNotKeptNotText, {u"Hall", path})),
                         WideToAnsi(MessageText(TextFavouriteNotKeptNotText, {u"Yard", path}))}));
    Boxes.clear();
    w->Close();
    EXPECT_EQ(Boxes, (std::vector<std::string>{WideToAnsi(MessageText(TextFavouritesNotSaved))}));
    EXPECT_EQ(ReadAll(port), notText);
    // Opened again in the session, the window still lists them.
    w->FormShow(w);
    auto listed = [&] {
        std::vector<WideString> names;
        for (const TFavourite& favourite : FavouriteList.Items)
            names.push_back(favourite.Name);
        return names;
    };
    const std::vector<WideString> names = listed();
    EXPECT_EQ(
        std::count(names.begin(), names.end(), u"Hall") + std::count(names.begin(), names.end(), u"Yard"), 2);
    w->Close();

    // Read-only: said once, as the first printer is added.
    const std::string kept = "\xEF\xBB\xBF[Slot1]\r\nName=Line 1\r\nPrinter=Zelt 64e\r\nAddress=10.0.0.1\r\n"
                             "Settings=9100\r\nTimeout=10\r\n";
    std::ofstream(port, std::ios::binary | std::ios::trunc) << kept;
    ASSERT_EQ(chmod(port.c_str(), 0444), 0);
    // As the next start reads it.
    FavouriteList.LoadFavourites();
    FavouriteList.ReadOnlySaid = false;
    w->FormShow(w);
    ASSERT_EQ(FavouriteList.Items.size(), 1u);
    Boxes.clear();
    add("Hall");
    EXPECT_EQ(Boxes, (std::vector<std::string>{WideToAnsi(MessageText(TextFavouritesFileReadOnly, {path}))}));
    Boxes.clear();
    add("Yard");
    w->Close();
    w->FormShow(w);
    add("Dock");
    w->Close();
    EXPECT_TRUE(Boxes.empty()) << Boxes.front();
    EXPECT_EQ(listed(), (std::vector<WideString>{u"Line 1", u"Hall", u"Yard", u"Dock"}));
    EXPECT_EQ(ReadAll(port), kept);
    struct stat info {};
    ASSERT_EQ(stat(port.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0444u);
    ASSERT_EQ(chmod(port.c_str(), 0644), 0);
}

// The printer type chosen from the list as a pick from it chooses it (the
// list's own choice of an entry, which the window hears of only when it is
// another entry than the one chosen before).
void PickPrinterType(TFormCommunications* communications, const char* type)
{
    auto* combo = qobject_cast<QComboBox*>(WidgetOf(communications->_ComboBoxPrinterType->Handle()));
    ASSERT_NE(combo, nullptr);
    const int entry = combo->findText(QString::fromUtf8(type));
    ASSERT_GE(entry, 0) << type;
    combo->setCurrentIndex(entry);
}

// Two new printers of one type, each named before its type is chosen (the
// second type the same as the first's): each form starts clean, Store setup
// follows what is filled in and says beside it what it still waits for, and
// both printers are stored.
TEST_F(FavouritesWindow, ASecondNewPrinterOfTheSameTypeIsStoredWithItsNameTypedFirst)
{
    TFormFavourites* w = Favourites;
    TFormCommunications* c = Communications;
    w->FormShow(w);
    const WideString needBoth = u"Enter a name and choose a printer type to store this setup.";
    const WideString needType = u"Choose a printer type to store this setup.";
    const WideString needName = u"Enter a name to store this setup.";
    for (const char* name : {"Sim Zelt", "Trickle"}) {
        SCOPED_TRACE(name);
        WhenShown(c, [=] {
            // Nothing of the printer before: no name, no type, the serial
            // choices as the window is laid out.
            EXPECT_EQ(c->NewName(), u"");
            EXPECT_EQ(c->PrinterType(), "");
            EXPECT_EQ(c->_ComboBoxPrinterType->GetItemIndex(), -1);
            EXPECT_EQ(c->NetworkIPAddress(), "");
            EXPECT_FALSE(c->ButtonStoreSetup->GetEnabled());
            EXPECT_EQ(c->_LabelStoreSetup->GetCaption(), needBoth);
            c->RadioGroupCommunicateUsing->SetItemIndex(0);
            EXPECT_EQ(ConnectionText(*c), "COM 1:9600,N,8,1");
            EXPECT_EQ(c->SerialTimeoutText(), "10");
            c->RadioGroupCommunicateUsing->SetItemIndex(1);

            QWidget* nameBox = WidgetOf(c->LabeledEditNewName->Handle());
            nameBox->setFocus();
            guitest::Type(QString::fromUtf8(name), nameBox);
            EXPECT_EQ(c->NewName(), AnsiToWide(name));
            EXPECT_FALSE(c->ButtonStoreSetup->GetEnabled());
            EXPECT_EQ(c->_LabelStoreSetup->GetCaption(), needType);
            PickPrinterType(c, "Zelt 64e");
            // The name typed stays; the button is ready and says nothing more.
            EXPECT_EQ(c->NewName(), AnsiToWide(name));
            EXPECT_EQ(c->PrinterType(), "Zelt 64e");
            EXPECT_TRUE(c->ButtonStoreSetup->GetEnabled());
            EXPECT_EQ(c->_LabelStoreSetup->GetCaption(), u"");
            // Without its name the button waits again, and says for what.
            c->LabeledEditNewName->SetText(u"");
            EXPECT_FALSE(c->ButtonStoreSetup->GetEnabled());
            EXPECT_EQ(c->_LabelStoreSetup->GetCaption(), needName);
            c->LabeledEditNewName->SetText(AnsiToWide(name));
            c->LabeledEditNetworkIPAddress->SetText(u"10.0.0.5");
            c->ButtonStoreSetup->Click();
        });
        w->ButtonNewClick(w);
        // The printer chosen in between left its serial settings in the window.
        c->ApplyConnection(u"Bench", "Zelt 64e", "20", "57600,E,7,2", "COM3");
    }
    ASSERT_EQ(FavouriteList.Items.size(), 2u);
    EXPECT_EQ(FavouriteList.Items[0], (TFavourite{u"Sim Zelt", "Zelt 64e", "10.0.0.5", "1024", "10"}));
    EXPECT_EQ(FavouriteList.Items[1], (TFavourite{u"Trickle", "Zelt 64e", "10.0.0.5", "1024", "10"}));

    // A type chosen first names the printer after it.
    WhenShown(c, [=] {
        PickPrinterType(c, "Zelt 64e");
        EXPECT_EQ(c->NewName(), u"Zelt 64e");
        EXPECT_TRUE(c->ButtonStoreSetup->GetEnabled());
        c->ButtonStoreSetup->Click();
    });
    w->ButtonNewClick(w);
    ASSERT_EQ(FavouriteList.Items.size(), 3u);
    EXPECT_EQ(FavouriteList.Items[2].Name, u"Zelt 64e");
}

// Escape closes the communications window as it closes the other set-up
// windows, wherever its focus is: the window opened by a click on "New" (its
// modal loop runs inside the click's delivery) and Escape handed to the
// focused control as the window system hands a key over. What was typed
// into it is not stored.
TEST_F(FavouritesWindow, EscapeClosesTheCommunicationsWindowFromAnyFocusAndStoresNothing)
{
    TFormFavourites* w = Favourites;
    TFormCommunications* c = Communications;
    w->FormShow(w);
    for (TWinControl* focus : std::initializer_list<TWinControl*>{c->LabeledEditNewName, c->ButtonPing}) {
        SCOPED_TRACE(focus->GetName());
        WhenShown(c, [=] {
            c->LabeledEditNewName->SetText(u"Line 9");
            PickPrinterType(c, "Zelt 64e");
            QWidget* widget = WidgetOf(focus->Handle());
            widget->setFocus();
            for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                QKeyEvent key(type, Qt::Key_Escape, Qt::NoModifier);
                QSpontaneKeyEvent::setSpontaneous(&key);
                QApplication::instance()->notify(widget, &key);
            }
            // A window that Escape left open is closed here, so the test goes on.
            EXPECT_NE(c->GetModalResult(), mrNone) << "Escape left the window open";
            if (c->GetModalResult() == mrNone)
                c->SetModalResult(mrCancel);
        });
        guitest::Click(WidgetOf(w->ButtonNew->Handle()));
        EXPECT_FALSE(c->GetVisible());
    }
    EXPECT_TRUE(FavouriteList.Items.empty());
}

using PrinterSelection = PrinterWindowsTest;

TEST_F(PrinterSelection, SelectingSetsClassConnectionAndFunctions)
{
    AddFavourite("Dock", "Zelt 64e", "10.0.0.5", "1024", "20");
    AddFavourite("Bench", "Brellam TT53", "COM2", "57600,N,8,1", "5");
    AddFavourite("Old", "Brellam 28e", "10.0.0.6", "1024", "5");
    AddFavourite("Odd", "Laser 3000", "10.0.0.7", "1024", "5");

    SelectPrinter(u"Dock");
    EXPECT_EQ(PrinterModelClass, 1);
    EXPECT_EQ(Host.StatusName, "Dock");
    EXPECT_EQ(Host.StatusConnection, "IP 10.0.0.5 :1024");
    EXPECT_TRUE(Host.PostviewAndDiagnostics);
    EXPECT_TRUE(Host.ZeltFunctions);
    EXPECT_EQ(Communications->NetworkTimeoutText(), "20");
    EXPECT_EQ(PrinterLink.NetworkTimeout, 20000);

    SelectPrinter(u"Bench");
    EXPECT_EQ(PrinterModelClass, 2);
    EXPECT_EQ(Host.StatusConnection, "COM 2:57600,N,8,1");
    EXPECT_FALSE(Host.PostviewAndDiagnostics);
    EXPECT_FALSE(Host.ZeltFunctions);

    SelectPrinter(u"Old");
    EXPECT_EQ(PrinterModelClass, 0);
    EXPECT_TRUE(Host.PostviewAndDiagnostics);
    EXPECT_FALSE(Host.ZeltFunctions);
    EXPECT_TRUE(Boxes.empty());

    // A type that names no model is framed as a Zelt printer, with a warning.
    SelectPrinter(u"Odd");
    EXPECT_EQ(PrinterModelClass, 1);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes.front().find("Laser 3000"), std::string::npos);
    SelectPrinter(u"Odd");
    EXPECT_EQ(Boxes.size(), 1u);

    // A name that is not in the list keeps the class.
    SelectPrinter(u"Bench");
    SelectPrinter(u"Missing");
    EXPECT_EQ(PrinterModelClass, 2);
    EXPECT_EQ(Communications->CommunicateUsing(), 1);
    EXPECT_EQ(Communications->NewName(), u"Missing");
    EXPECT_EQ(Host.FontsApplied, 7);
}

TEST_F(PrinterSelection, TheFavouritesDialogChoosesTheCurrentPrinter)
{
    AddFavourite("Dock", "Zelt 64e", "10.0.0.5", "1024", "20");
    AddFavourite("Bench", "Brellam TT107", "COM2", "9600,N,8,1", "5");
    FavouriteList.SaveFavourites();
    CurrentFavourite = u"Dock";
    WhenShown(Favourites, [this] {
        EXPECT_EQ(Favourites->_LabelFavourite->GetCaption(), u"Dock");
        Favourites->ListViewFavourites->GetItems()->Item(1)->SetSelected(true);
        Favourites->ButtonSelected->Click();
    });
    FavouritesDialog();
    EXPECT_EQ(CurrentFavourite, u"Bench");
    EXPECT_EQ(PrinterModelClass, 3);
    EXPECT_EQ(Host.StatusName, "Bench");

    // Closing without "Use Selected" keeps the printer; so does Escape,
    // which closes the window as it closes a dialog.
    WhenShown(Favourites, [this] { Favourites->Close(); });
    FavouritesDialog();
    EXPECT_EQ(CurrentFavourite, u"Bench");
    WhenShown(Favourites, [this] {
        Favourites->ListViewFavourites->GetItems()->Item(0)->SetSelected(true);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(WidgetOf(Favourites->ListViewFavourites->Handle()), &escape);
    });
    FavouritesDialog();
    EXPECT_FALSE(Favourites->GetVisible());
    EXPECT_EQ(CurrentFavourite, u"Bench");
}

// One printer simulator of a model class, reached over TCP or its
// pseudo-terminal, chosen as the current printer.
struct ClassCase {
    int ModelClass;
    const char* PrinterType;
    bool Tcp;
};

class PrintingTest : public PrinterWindowsTest, public ::testing::WithParamInterface<ClassCase> {
protected:
    void Choose(testsupport::PrinterSim& sim)
    {
        const ClassCase& c = GetParam();
        if (c.Tcp) {
            AddFavourite("Sim", c.PrinterType, "127.0.0.1", std::to_string(sim.Port()), "5");
        } else {
            OnlyPortIs(2, sim.PtyPath());
            AddFavourite("Sim", c.PrinterType, "COM2", "115200,N,8,1", "5");
        }
        CurrentFavourite = u"Sim";
        SelectPrinter(u"Sim");
        ASSERT_EQ(PrinterModelClass, c.ModelClass);
    }
    testsupport::PrinterSimOptions SimOptions()
    {
        auto options = testsupport::PrinterSimOptions::ForClass(GetParam().ModelClass);
        if (!GetParam().Tcp)
            options.WithPty();
        return options.WithUser("anna:pw1:1").WithUser("Boss:Pw2:2");
    }
};

TEST_P(PrintingTest, PrintSendsTheLabelToZeltPrintersOnly)
{
    testsupport::PrinterSim sim(SimOptions());
    Choose(sim);
    TRecordingDisplay Display;
    struct TRestore {
        TLinkDisplay* Saved;
        ~TRestore() { PrinterLink.Display = Saved; }
    } restore{PrinterLink.Display};
    PrinterLink.Display = &Display;
    TPrintOutcome outcome = PrintActiveLabel();
    if (GetParam().ModelClass != 1) {
        EXPECT_EQ(outcome, TPrintOutcome::NotLabelPrinter);
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_NE(Boxes.front().find("Zelt"), std::string::npos);
        EXPECT_EQ(Host.Writes, 0);
        EXPECT_TRUE(sim.Requests().empty());
        return;
    }
    EXPECT_EQ(outcome, TPrintOutcome::Sent) << (Boxes.empty() ? "" : Boxes.front());
    EXPECT_TRUE(Boxes.empty());
    // The status bar says which label went to which printer, and where that is.
    const std::string place =
        GetParam().Tcp ? "IP 127.0.0.1 :" + std::to_string(sim.Port()) : std::string("COM 2:115200,N,8,1");
    // While it waited it named the printer it waited for.
    EXPECT_EQ(Host.StatusMessages,
              (std::vector<std::string>{"Waiting for the printer \"Sim\" (" + place + ") to answer ...",
                                        "Label \"Shelf\" sent to the printer \"Sim\" (" + place + ")."}));
    // The main window's count-down ends at 0 and its progress bar went to 100.
    ASSERT_FALSE(Display.Countdown.empty());
    EXPECT_EQ(Display.Countdown.back(), 0);
    EXPECT_FALSE(Display.Progress.empty());
    ASSERT_TRUE(sim.WaitForRequests(1));
    EXPECT_EQ(sim.Requests().front().Body, Host.LabelText);
    EXPECT_EQ(sim.StateValue("current_label"), "Shelf");
    EXPECT_EQ(ReadAll(PrintFilePath()), Host.LabelText);

    // A printer that refuses says why; an empty label sends nothing.
    sim.Misbehave("times=1 * error LABEL MEMORY FULL");
    EXPECT_EQ(PrintActiveLabel(), TPrintOutcome::Failed);
    EXPECT_TRUE(BoxSaid("ERROR:LABEL MEMORY FULL"));
    // The status line says which printer refused, beside the box.
    const std::string failed = "Sending to the printer \"Sim\" (" + place + ") failed: ";
    EXPECT_EQ(Host.StatusMessages.back().rfind(failed, 0), 0u) << Host.StatusMessages.back();
    EXPECT_NE(Host.StatusMessages.back().find("LABEL MEMORY FULL"), std::string::npos);
    // A printer that hangs up instead of answering.
    Boxes.clear();
    sim.Misbehave("times=1 * hangup");
    sim.Misbehave("times=1 * cut 3");
    EXPECT_EQ(PrintActiveLabel(), TPrintOutcome::Failed);
    EXPECT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Host.StatusMessages.back().rfind(failed, 0), 0u) << Host.StatusMessages.back();
    Host.LabelText.clear();
    EXPECT_EQ(PrintActiveLabel(), TPrintOutcome::NothingWritten);
    EXPECT_FALSE(std::filesystem::exists(PrintFilePath()));
    EXPECT_EQ(sim.Requests().size(), 3u);
    // Nothing that failed was said to have gone.
    EXPECT_EQ(std::count_if(Host.StatusMessages.begin(), Host.StatusMessages.end(),
                            [](const std::string& line) {
                                return line.find(" sent to the printer ") != std::string::npos;
                            }),
              1);
}

TEST_P(PrintingTest, LoginAndLogoutWithTheUsersAccessLevels)
{
    testsupport::PrinterSim sim(SimOptions());
    Choose(sim);
    Communications->CheckBoxLogComms->SetCheckedState(true);
    auto login = [this](const char* user, const char* password, bool succeeds) {
        WhenShown(Security, [=, this] {
            EXPECT_EQ(WideToAnsi(Security->LabeledEditUsername->GetText()), "");
            EXPECT_EQ(WideToAnsi(Security->LabeledEditPassword->GetText()), "");
            Security->LabeledEditUsername->SetText(AnsiToWide(user));
            Security->LabeledEditPassword->SetText(AnsiToWide(password));
            Security->ButtonLogin->Click();
            // A refused login leaves the window open, without the password.
            EXPECT_EQ(Security->GetModalResult(), succeeds ? mrOk : 0);
            EXPECT_EQ(WideToAnsi(Security->LabeledEditPassword->GetText()), "");
            if (!succeeds)
                Security->ButtonCancelLogin->Click();
        });
        SecurityLoginLogout();
    };
    if (GetParam().ModelClass != 1) {
        // Only printers of the Zelt family keep users.
        SecurityLoginLogout();
        EXPECT_EQ(AccessLevel, 0);
        EXPECT_TRUE(sim.Requests().empty());
        return;
    }
    login("anna", "pw1", true);
    EXPECT_EQ(AccessLevel, 1);
    EXPECT_EQ(sim.StateValue("access_level"), "1");
    ASSERT_EQ(sim.Requests().size(), 1u);
    EXPECT_EQ(sim.Requests()[0].Body, "LOGIN\r\nNAME_CRC=" + std::to_string(KeywordCrc("anna")) +
                                          "\r\nPASSWORD_CRC=" + std::to_string(KeywordCrc("pw1")));

    Host.StatusMessages.clear();
    SecurityLoginLogout();
    EXPECT_EQ(AccessLevel, 0);
    EXPECT_EQ(sim.Requests().back().Body, "LOGOUT 1");
    EXPECT_TRUE(BoxSaid("Logged out"));
    // The status line no longer says who is logged in: the waiting goes
    // when the printer answers, and the line says the logout.
    ASSERT_EQ(Host.StatusMessages.size(), 3u);
    EXPECT_EQ(Host.StatusMessages[0].rfind("Waiting for the printer \"Sim\" (", 0), 0u)
        << Host.StatusMessages[0];
    EXPECT_EQ(Host.StatusMessages[1], "");
    EXPECT_EQ(Host.StatusMessages[2], "Logged out of the printer \"Sim\".");

    // Names and passwords count without regard to case.
    login("BOSS", "pW2", true);
    EXPECT_EQ(AccessLevel, 2);
    EXPECT_EQ(sim.StateValue("access_level"), "2");
    // The level is cleared even when the printer does not answer the logout.
    sim.Misbehave("times=1 * noreply");
    Boxes.clear();
    SecurityLoginLogout();
    EXPECT_EQ(AccessLevel, 0);
    EXPECT_EQ(sim.Requests().back().Body, "LOGOUT 2");
    EXPECT_FALSE(BoxSaid("Logged out"));

    Boxes.clear();
    login("anna", "wrong", false);
    EXPECT_EQ(AccessLevel, 0);
    EXPECT_TRUE(BoxSaid("ERROR:LOGIN FAILED")) << (Boxes.empty() ? "" : Boxes.front());
    // An empty password sends nothing.
    size_t sent = sim.Requests().size();
    login("anna", "", false);
    EXPECT_EQ(sim.Requests().size(), sent);

    // Neither passwords nor their check values reach the communications log.
    std::string log = ReadAll(CommsLogPath());
    EXPECT_NE(log.find("[READ]"), std::string::npos);
    for (const char* secret : {"pw1", "pw2", "pW2", "wrong"}) {
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
        EXPECT_EQ(log.find("=" + std::to_string(KeywordCrc(secret))), std::string::npos) << secret;
    }
}

INSTANTIATE_TEST_SUITE_P(EachClassAndLine, PrintingTest,
                         ::testing::Values(ClassCase{0, "Brellam 28e", true}, ClassCase{1, "Zelt 64e", true},
                                           ClassCase{1, "Zelt 64e", false},
                                           ClassCase{2, "Brellam TT53", false},
                                           ClassCase{3, "Brellam TT107", true}),
                         [](const ::testing::TestParamInfo<ClassCase>& info) {
                             return "Class" + std::to_string(info.param.ModelClass) +
                                    (info.param.Tcp ? "Tcp" : "Pty");
                         });

// A printer that takes the label and keeps its answer back: the user's Stop
// ends the wait at once, with no box; the status bar says what was not
// waited for, and the next print goes out.
TEST_F(PrinterSelection, APrintTheUserStopsSaysSoOnTheStatusBar)
{
    testsupport::PrinterSim sim(testsupport::PrinterSimOptions::ForClass(1).WithRule("times=1 * noreply"));
    AddFavourite("Dock", "Zelt 64e", "127.0.0.1", std::to_string(sim.Port()), "30");
    SelectPrinter(CurrentFavourite = u"Dock");
    // The program's wait, which lets Stop in, on a clock that waits for it.
    UseClock(linktest::TSimulatorClock::TWait::Program, false);
    QTimer stop;
    QObject::connect(&stop, &QTimer::timeout, [&] {
        if (sim.Requests().empty())
            return;
        stop.stop();
        PrinterLink.CancelExchange();
    });
    stop.start(10);
    EXPECT_EQ(PrintActiveLabel(), TPrintOutcome::Failed);
    EXPECT_TRUE(Boxes.empty()) << Boxes.front();
    EXPECT_EQ(Host.StatusMessages, (std::vector<std::string>{
                                       "Waiting for the printer \"Dock\" (IP 127.0.0.1 :" +
                                           std::to_string(sim.Port()) + ") to answer ...",
                                       "Sending Shelf to Dock was stopped: its answer was not waited for."}));
    EXPECT_EQ(PrintActiveLabel(), TPrintOutcome::Sent);
    EXPECT_EQ(sim.Requests().size(), 2u);
}

TEST_F(PrinterSelection, PrintingWithoutAPrinterOpensTheFavourites)
{
    int shown = 0;
    WhenShown(Favourites, [&] {
        ++shown;
        Favourites->Close();
    });
    EXPECT_EQ(PrintActiveLabel(), TPrintOutcome::Failed);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(BoxSaid("Printer must be added/selected from favourites"));
    EXPECT_EQ(Host.Writes, 0);
}

} // namespace
