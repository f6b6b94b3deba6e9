// The Unicode standard actions on Unicode edits: the search actions find
// and replace wide text through the Unicode find and replace dialogs (the
// answerer plays the user), in an edit, a memo and a rich edit alike, with
// positions as each control counts them; delete and the wide captions.
#include "tests/support/WaitUntil.h"
#include "tests/widgets/controls/UniTestSupport.h"

#include "platform/gui/dialogs/Dialogs.h"
#include "platform/rtl/Conversions.h"
#include "widgets/controls/UniRichEdit.h"
#include "widgets/controls/UniStdCtrls.h"
#include "widgets/dialogs/UniStdActns.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <vector>

namespace {

using namespace unitest;

class UniStdActnsTest : public UniTest {
protected:
    void SetUp() override
    {
        UniTest::SetUp();
        RegisterUniDialogs();
        Form->Show();
        List = new TUniActionList(Form);
        SetMessageBoxAnswerer([this](const TMessageBoxRequest& Request) {
            Messages.push_back(Request.Text);
            return int(mrOk);
        });
    }
    void TearDown() override
    {
        SetMessageBoxAnswerer({});
        SetCommonDialogAnswerer({});
        UniTest::TearDown();
    }
    template <class T> T* Add()
    {
        auto* action = new T(Form);
        action->SetActionList(List);
        return action;
    }
    void Focus(TWinControl* Control) { guitest::FocusAndWait(Control); }
    TUniActionList* List = nullptr;
    std::vector<WideString> Messages;
};

// One kind of Unicode edit: how to make it, and its selection as its
// callers count it.
struct EditKind {
    const char* Name;
    std::function<TCustomEdit*(UniTest*, TUniForm*)> Make;
    std::function<int(TCustomEdit*)> SelStart;
    std::function<WideString(TCustomEdit*)> SelText;
    std::function<WideString(TCustomEdit*)> Text;
};

std::vector<EditKind> EditKinds()
{
    auto place = [](TWinControl* Control, TUniForm* Form) {
        Control->SetParent(Form);
        Control->SetBounds(8, 8, 300, 120);
        return static_cast<TCustomEdit*>(Control);
    };
    auto plainStart = [](TCustomEdit* E) { return E->GetSelStart(); };
    auto plainSel = [](TCustomEdit* E) { return UniCustomEdit_GetSelText(E); };
    auto plainText = [](TCustomEdit* E) { return UniControl_GetText(E); };
    return {
        {"memo", [=](UniTest*, TUniForm* F) { return place(new TUniMemo(F), F); }, plainStart, plainSel,
         plainText},
        {"rich edit", [=](UniTest*, TUniForm* F) { return place(new TUniRichEdit(F), F); },
         [](TCustomEdit* E) { return static_cast<TUniRichEdit*>(E)->GetSelStart(); },
         [](TCustomEdit* E) { return static_cast<TUniRichEdit*>(E)->GetWideSelText(); },
         [](TCustomEdit* E) { return static_cast<TUniRichEdit*>(E)->GetText(); }},
    };
}

const WideString Sample = u"one\r\n\u4E2D\u6587\r\nTWO \u4E2D\u6587 two";

TEST_F(UniStdActnsTest, FindSelectsWideTextInEachKindOfEditThroughTheDialog)
{
    auto* find = Add<TUniSearchFind>();
    EXPECT_EQ(find->GetDialog()->GetName(), "UniFindDialog");
    EXPECT_NE(qobject_cast<TUniFindDialog*>(find->GetDialog()), nullptr);
    for (const EditKind& kind : EditKinds()) {
        SCOPED_TRACE(kind.Name);
        TCustomEdit* edit = kind.Make(this, Form);
        UniControl_SetText(edit, u"");
        Focus(edit);
        List->UpdateActions();
        EXPECT_FALSE(find->GetEnabled());
        UniControl_SetText(edit, Sample);
        edit->SetSelStart(0);
        edit->SetSelLength(0);
        List->UpdateActions();
        EXPECT_TRUE(find->GetEnabled());
        std::vector<std::pair<int, WideString>> found;
        Messages.clear();
        SetCommonDialogAnswerer([&](TCommonDialog* D) {
            auto* d = dynamic_cast<TUniFindDialog*>(D);
            EXPECT_NE(d, nullptr);
            d->SetOptions(TFindDialog::frDown);
            d->SetFindText(u"\u4E2D\u6587");
            for (int i = 0; i < 3; ++i) {
                d->ClickFindNext();
                found.emplace_back(kind.SelStart(edit), kind.SelText(edit));
            }
            // From the top, matching case: not "TWO".
            edit->SetSelStart(0);
            edit->SetSelLength(0);
            d->SetFindText(u"two");
            d->SetOptions(d->GetOptions() | TFindDialog::frMatchCase);
            d->ClickFindNext();
            found.emplace_back(kind.SelStart(edit), kind.SelText(edit));
            d->ClickCancel();
            return false;
        });
        ASSERT_TRUE(find->Execute());
        // Positions count CR LF; the third press finds nothing and says so
        // with the wide text whole.
        const WideString word = u"\u4E2D\u6587";
        EXPECT_EQ(found,
                  (std::vector<std::pair<int, WideString>>{{5, word}, {13, word}, {13, word}, {16, u"two"}}));
        EXPECT_EQ(Messages, (std::vector<WideString>{u"Search string '\u4E2D\u6587' not found"}));
        delete edit;
    }
}

TEST_F(UniStdActnsTest, ReplaceAndReplaceAllChangeWideTextInEachKindOfEdit)
{
    auto* replace = Add<TUniSearchReplace>();
    EXPECT_EQ(replace->GetDialog()->GetName(), "UniReplaceDialog");
    for (const EditKind& kind : EditKinds()) {
        SCOPED_TRACE(kind.Name);
        TCustomEdit* edit = kind.Make(this, Form);
        Focus(edit);
        UniControl_SetText(edit, Sample);
        Messages.clear();
        SetCommonDialogAnswerer([&](TCommonDialog* D) {
            auto* d = dynamic_cast<TUniReplaceDialog*>(D);
            EXPECT_NE(d, nullptr);
            // Replace without the text selected replaces the next match (in
            // any case), then the one after it.
            d->SetFindText(u"two");
            d->SetReplaceText(u"\u20AC");
            edit->SetSelStart(0);
            edit->SetSelLength(0);
            d->ClickReplace();
            EXPECT_EQ(kind.Text(edit), u"one\r\n\u4E2D\u6587\r\n\u20AC \u4E2D\u6587 two");
            d->ClickReplace();
            EXPECT_EQ(kind.Text(edit), u"one\r\n\u4E2D\u6587\r\n\u20AC \u4E2D\u6587 \u20AC");
            // Replace All, whatever is selected, from the top.
            d->SetFindText(u"\u4E2D\u6587");
            d->SetReplaceText(u"x");
            d->ClickReplaceAll();
            return false;
        });
        ASSERT_TRUE(replace->Execute());
        EXPECT_EQ(kind.Text(edit), u"one\r\nx\r\n\u20AC x \u20AC");
        EXPECT_TRUE(Messages.empty());
        // Nothing left to replace: the user is told.
        SetCommonDialogAnswerer([&](TCommonDialog* D) {
            auto* d = dynamic_cast<TUniReplaceDialog*>(D);
            d->SetFindText(u"\u4E2D\u6587");
            d->ClickReplaceAll();
            return false;
        });
        ASSERT_TRUE(replace->Execute());
        EXPECT_EQ(Messages, (std::vector<WideString>{u"Search string '\u4E2D\u6587' not found"}));
        delete edit;
    }
}

TEST_F(UniStdActnsTest, FindNextRepeatsTheFindActionsSearch)
{
    auto* find = Add<TUniSearchFind>();
    auto* next = Add<TUniSearchFindNext>();
    next->SetSearchFind(find);
    auto* edit = Make<TUniEdit>(8, 8, 300, 24);
    Focus(edit);
    edit->SetText(u"\u4E2D a \u4E2D");
    List->UpdateActions();
    EXPECT_FALSE(next->GetEnabled());
    find->Dialog()->SetFindText(u"\u4E2D");
    List->UpdateActions();
    EXPECT_TRUE(next->GetEnabled());
    edit->SetSelStart(0);
    edit->SetSelLength(0);
    ASSERT_TRUE(next->Execute());
    EXPECT_EQ(edit->GetSelStart(), 0);
    ASSERT_TRUE(next->Execute());
    EXPECT_EQ(edit->GetSelStart(), 4);
    EXPECT_EQ(edit->GetSelText(), u"\u4E2D");
}

TEST_F(UniStdActnsTest, DeleteIsAlwaysEnabledAndDeletesTheCharacterAfterTheCaret)
{
    auto* del = Add<TUniEditDelete>();
    auto* copy = Add<TUniEditCopy>();
    auto* edit = Make<TUniEdit>(8, 8, 300, 24);
    Focus(edit);
    edit->SetText(u"a\u4E2Db");
    edit->SetSelStart(1);
    edit->SetSelLength(0);
    List->UpdateActions();
    EXPECT_TRUE(del->GetEnabled());
    EXPECT_FALSE(copy->GetEnabled());
    ASSERT_TRUE(del->Execute());
    EXPECT_EQ(edit->GetText(), u"ab");
    edit->SelectAll();
    List->UpdateActions();
    EXPECT_TRUE(copy->GetEnabled());
    ASSERT_TRUE(del->Execute());
    EXPECT_EQ(edit->GetText(), u"");
}

// A standard action's wide caption reaches a Unicode button linked to it,
// and a copy of the action takes the texts and the dialog events.
TEST_F(UniStdActnsTest, WideCaptionsReachLinkedControlsAndAssignCopiesTheEvents)
{
    auto* find = Add<TUniSearchFind>();
    auto* button = Make<TUniButton>(8, 40, 120, 24);
    button->SetAction(find);
    find->SetCaption(u"Find \u4E2D");
    find->SetHint(u"Search \u6587");
    EXPECT_EQ(button->GetCaption(), u"Find \u4E2D");
    EXPECT_EQ(button->GetHint(), u"Search \u6587");

    int accepted = 0;
    find->OnAccept = [&](TObject*) { ++accepted; };
    auto* other = Add<TUniSearchReplace>();
    other->Assign(find);
    // The copy takes the caption's 8-bit form, as actions are copied.
    EXPECT_EQ(other->TCustomAction::GetCaption(), WideToAnsi(u"Find \u4E2D"));
    ASSERT_TRUE(other->OnAccept);
    other->OnAccept(other);
    EXPECT_EQ(accepted, 1);
}

// The dialog actions on the layer's dialogs, each run through the answerer:
// the dialog is the layer's, the chosen wide name reaches OnAccept whole,
// Cancel reaches OnCancel, and a dialog freed by someone else is replaced.
TEST_F(UniStdActnsTest, DialogActionsRunTheirDialogsAndReportTheOutcome)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const WideString chosen =
        (dir.path() + QString::fromStdU16String(u"/\u4E2D\u6587 label.vnl")).toStdU16String();
    QFile file(QString::fromStdU16String(chosen));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The actions are offered to the focused control.
    Focus(Make<TUniEdit>());

    struct Case {
        const char* Name;
        std::function<TCommonDialogAction*()> Make;
        const char* DialogClass;
        const char* DialogName;
        // What OnAccept reads back (empty: nothing to read).
        std::function<WideString(TCommonDialogAction*)> Chosen;
    };
    auto fileName = [](TCommonDialogAction* A) {
        return static_cast<TUniOpenDialog*>(A->GetDialog())->GetFileName();
    };
    const std::vector<Case> cases = {
        {"open", [&] { return Add<TUniFileOpen>(); }, "TUniOpenDialog", "UniOpenDialog", fileName},
        {"save as", [&] { return Add<TUniFileSaveAs>(); }, "TUniSaveDialog", "UniSaveDialog", fileName},
        {"print", [&] { return Add<TUniPrintDlg>(); }, "TPrintDialog", "PrintDialog", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TCommonDialogAction* action = c.Make();
        ASSERT_NE(action->GetDialog(), nullptr);
        EXPECT_STREQ(action->GetDialog()->metaObject()->className(), c.DialogClass);
        EXPECT_EQ(action->GetDialog()->GetName(), c.DialogName);
        std::vector<std::string> events;
        WideString accepted;
        action->BeforeExecute = [&](TObject*) { events.push_back("before"); };
        action->OnAccept = [&](TObject* Sender) {
            events.push_back("accept");
            if (c.Chosen)
                accepted = c.Chosen(static_cast<TCommonDialogAction*>(Sender));
        };
        action->OnCancel = [&](TObject*) { events.push_back("cancel"); };

        bool confirm = true;
        int asked = 0;
        SetCommonDialogAnswerer([&](TCommonDialog* D) {
            ++asked;
            EXPECT_EQ(D, action->GetDialog());
            if (auto* open = dynamic_cast<TOpenDialog*>(D); open && confirm)
                open->UserChoseWide({chosen}, 1);
            return confirm;
        });
        EXPECT_TRUE(action->Execute());
        EXPECT_TRUE(action->ExecuteResult);
        if (c.Chosen) {
            EXPECT_EQ(accepted, chosen);
        }
        confirm = false;
        EXPECT_TRUE(action->Execute());
        EXPECT_FALSE(action->ExecuteResult);
        EXPECT_EQ(events, (std::vector<std::string>{"before", "accept", "before", "cancel"}));

        // Freed by someone else: a fresh dialog of the same kind runs.
        delete action->GetDialog();
        ASSERT_NE(action->GetDialog(), nullptr);
        EXPECT_STREQ(action->GetDialog()->metaObject()->className(), c.DialogClass);
        EXPECT_EQ(action->GetDialog()->GetName(), c.DialogName);
        confirm = true;
        EXPECT_TRUE(action->Execute());
        EXPECT_EQ(asked, 3);
        EXPECT_TRUE(action->ExecuteResult);
        SetCommonDialogAnswerer({});
    }
}

// Open With hands the chosen file to the program as one argument, its full
// path, never through a shell: a name with a quote, a semicolon and a
// command substitution stays a name. A missing file starts nothing and is
// said in a message.
TEST_F(UniStdActnsTest, OpenWithHandsTheChosenFileToTheProgramAsOneArgument)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString argsFile = dir.path() + "/args.txt";
    const QString program = dir.path() + "/show-args";
    {
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // Each run adds its line (whole, by a rename) to what runs before wrote.
        script.write("#!/bin/sh\n{ cat \"" + argsFile.toUtf8() +
                     "\" 2>/dev/null; printf '%s|' \"$#\" \"$@\"; } > " + "\"$0.$$\" && mv \"$0.$$\" \"" +
                     argsFile.toUtf8() + "\"\n");
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    }
    const QString name =
        dir.path() + QString::fromStdU16String(u"/-x '; touch pwned $(touch pwned2) \u4E2D.vnl");
    {
        QFile label(name);
        ASSERT_TRUE(label.open(QIODevice::WriteOnly));
    }
    Focus(Make<TUniEdit>());
    auto* openWith = Add<TUniFileOpenWith>();
    EXPECT_EQ(openWith->GetCaption(), u"Open with...");
    openWith->SetWideProgram(program.toStdU16String());
    int accepted = 0;
    openWith->OnAccept = [&](TObject*) { ++accepted; };
    SetCommonDialogAnswerer([&](TCommonDialog* D) {
        static_cast<TOpenDialog*>(D)->UserChoseWide({name.toStdU16String()}, 1);
        return true;
    });
    // A shell would run the name's commands here.
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(dir.path());
    EXPECT_TRUE(openWith->Execute());
    EXPECT_TRUE(openWith->ExecuteResult);
    EXPECT_EQ(accepted, 1);
    EXPECT_TRUE(Messages.empty());
    EXPECT_TRUE(
        testsupport::WaitUntil([&] { return QFile::exists(argsFile); }, "the program's arguments written"));
    QFile args(argsFile);
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(args.readAll()), "1|" + name + "|");
    EXPECT_FALSE(QFile::exists(dir.path() + "/pwned"));
    EXPECT_FALSE(QFile::exists(dir.path() + "/pwned2"));

    // A named file goes without the dialog; a missing one starts nothing.
    SetCommonDialogAnswerer([](TCommonDialog*) {
        ADD_FAILURE() << "no dialog for a named file";
        return false;
    });
    const WideString missing = (dir.path() + QString::fromStdU16String(u"/\u6587 gone.vnl")).toStdU16String();
    openWith->SetWideFileName(missing);
    QFile::remove(argsFile);
    EXPECT_TRUE(openWith->Execute());
    EXPECT_FALSE(openWith->ExecuteResult);
    EXPECT_EQ(accepted, 1);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], u"Cannot open \"" + missing + u"\".");
    // A copy of the action names the same file, whole.
    auto* copy = Add<TUniFileOpenWith>();
    copy->Assign(openWith);
    EXPECT_EQ(copy->GetWideFileName(), missing);
    // No program ran for the missing file: once a program started for a
    // file that is there has written its line, and for as long again as it
    // took, the file holds that line alone.
    openWith->SetWideFileName(name.toStdU16String());
    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(openWith->Execute());
    auto written = [&] {
        QFile file(argsFile);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    ASSERT_TRUE(
        testsupport::WaitUntil([&] { return !written().isEmpty(); }, "the program's arguments written"));
    const auto start =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    EXPECT_TRUE(testsupport::NotWithin([&] { return written() != "1|" + name + "|"; },
                                       "a line of a program started for the missing file", start));
    QDir::setCurrent(cwd);
}

} // namespace
