// The shell's file-dialog components on Qt's file dialog: what the window
// shows (title, labels, file types, folder, extra places), what it hands
// back, the checks before it closes and the events, and choosing a folder.
#include "tests/widgets/controls/UniTestSupport.h"

#include "platform/gui/dialogs/Dialogs.h"
#include "widgets/dialogs/UniFileDialog.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

namespace {

using namespace unitest;

WideString W(const QString& Text)
{
    return Text.toStdU16String();
}

void Touch(const QString& Path)
{
    QFile file(Path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

class UniFileDialogTest : public UniTest {
protected:
    void SetUp() override
    {
        UniTest::SetUp();
        // Folder is taken from Dir only after the temporary folder is known to exist, so every
        // test can build paths on it.
        ASSERT_TRUE(Dir.isValid());
        Folder = W(Dir.path());
        // Every message box is recorded in Boxes and answered with BoxAnswer at the moment it is
        // asked, so a test can switch the answer between two Execute calls, as ChecksBeforeClosing
        // does with IDNO and then IDYES.
        SetMessageBoxAnswerer([this](const TMessageBoxRequest& request) {
            Boxes.push_back(request.Text);
            return BoxAnswer;
        });
    }
    void TearDown() override
    {
        // Both answerers are set back to empty, so one test's answers never reach the dialogs or
        // boxes of the next test.
        SetCommonDialogAnswerer({});
        SetMessageBoxAnswerer({});
        UniTest::TearDown();
    }
    // The user, once the window is up: `act` looks at it and answers.
    void WhenShown(const std::function<void(QFileDialog*)>& act)
    {
        // A zero-delay timer fires once the event loop spins, which happens inside the modal loop
        // that Execute starts; act runs only when the active modal widget is a QFileDialog.
        QTimer::singleShot(0, [act] {
            if (auto* window = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
                act(window);
        });
    }
    // The answerer, choosing these files.
    void Choose(const std::vector<WideString>& paths, int type = 0)
    {
        // With an answerer set, Execute shows no window: the dialog is handed straight to
        // UserChose with the given paths and type index, and true is returned as if the user had
        // pressed OK.
        SetCommonDialogAnswerer([paths, type](TCommonDialog* dialog) {
            auto* fileDialog = dynamic_cast<TCustomFileDialog*>(dialog);
            EXPECT_NE(fileDialog, nullptr);
            fileDialog->UserChose(paths, type);
            return true;
        });
    }

    QTemporaryDir Dir;
    WideString Folder;
    std::vector<WideString> Boxes;
    int BoxAnswer = IDYES;
};

// The collections are tested on their own, without a dialog: the type rows and the favourite
// places.
TEST(UniFileTypes, RowsAndFavouritePlaces)
{
    TFileTypeItems types;
    for (const auto& [name, mask] : {std::pair{u"\u6807\u7B7E", u"*.vnl;*.lbl"}, {u"All Files", u"*.*"}}) {
        TFileTypeItem* item = types.Add();
        item->DisplayName = name;
        item->FileMask = mask;
    }
    // Rows come back in the order they were added, with non-Latin names and multi-part masks
    // unchanged.
    EXPECT_EQ(types.FilterSpecArray(),
              (std::vector<TFileTypeSpec>{{u"\u6807\u7B7E", u"*.vnl;*.lbl"}, {u"All Files", u"*.*"}}));
    // The pipe-separated filter alternates a name and a mask, and the case of each mask is kept.
    EXPECT_EQ(FilterSpecsOf(u"Labels|*.VNL|All Files|*.*"),
              (std::vector<TFileTypeSpec>{{u"Labels", u"*.VNL"}, {u"All Files", u"*.*"}}));

    TFavoriteLinkItems links;
    links.Add()->Location = u"/srv/labels";
    links.Add()->Location = u"/home/\u00FCser";
    std::vector<WideString> seen;
    // The enumerator needs MoveNext before each GetCurrent; on an empty collection the first
    // MoveNext is already false, as the last check shows.
    for (TFavoriteLinkItemsEnumerator e = links.GetEnumerator(); e.MoveNext();)
        seen.push_back(e.GetCurrent()->Location);
    EXPECT_EQ(seen, (std::vector<WideString>{u"/srv/labels", u"/home/\u00FCser"}));
    TFavoriteLinkItems none;
    EXPECT_FALSE(none.GetEnumerator().MoveNext());
}

// What the component holds is what the user sees; the chosen file and type
// come back.
TEST_F(UniFileDialogTest, TheWindowShowsTheComponentsSettings)
{
    // The places folder is added as a favourite link further down, so it should appear among the
    // window's sidebar URLs.
    const QString places = Dir.path() + "/places";
    QDir().mkpath(places);
    Touch(Dir.path() + "/\u4E2D.vnl");
    TFileOpenDialog dialog(nullptr);
    dialog.Title = u"\u6253\u5F00 Label";
    dialog.FileNameLabel = u"Label &name:";
    dialog.OkButtonLabel = u"&Load";
    dialog.DefaultFolder = Folder;
    for (const auto& [name, mask] : {std::pair{u"Labels", u"*.vnl"}, {u"All Files", u"*.*"}}) {
        TFileTypeItem* type = dialog.GetFileTypes()->Add();
        type->DisplayName = name;
        type->FileMask = mask;
    }
    // The type index counts from 1, so 2 selects "All Files"; the window shows that row first,
    // which is why chosenFilter is expected to be "All Files (*.*)".
    dialog.FileTypeIndex = 2;
    dialog.GetFavoriteLinks()->Add()->Location = W(places);
    int executed = 0, typeChanged = 0;
    dialog.OnExecute = [&](TObject*) { ++executed; };
    dialog.OnTypeChange = [&](TObject*) { ++typeChanged; };

    QString title, nameLabel, okLabel, folder, chosenFilter;
    QStringList filters;
    QList<QUrl> sidebar;
    // The test records what the window shows, then switches to the first filter and picks the
    // file. That is one type change, so typeChanged becomes 1 and FileTypeIndex comes back as 1.
    WhenShown([&](QFileDialog* window) {
        title = window->windowTitle();
        nameLabel = window->labelText(QFileDialog::FileName);
        okLabel = window->labelText(QFileDialog::Accept);
        folder = window->directory().absolutePath();
        filters = window->nameFilters();
        chosenFilter = window->selectedNameFilter();
        sidebar = window->sidebarUrls();
        window->selectNameFilter(filters.value(0));
        // The signal is emitted by hand, standing in for the user's own choice of the filter.
        Q_EMIT window->filterSelected(filters.value(0));
        guitest::ChooseInFileWindow(window, Dir.path() + "/\u4E2D.vnl");
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(title, "\u6253\u5F00 Label");
    EXPECT_EQ(nameLabel, "Label &name:");
    EXPECT_EQ(okLabel, "&Load");
    EXPECT_EQ(folder, Dir.path());
    // Each row (name, mask) is shown as "name (mask)".
    EXPECT_EQ(filters, (QStringList{"Labels (*.vnl)", "All Files (*.*)"}));
    EXPECT_EQ(chosenFilter, "All Files (*.*)");
    EXPECT_TRUE(sidebar.contains(QUrl::fromLocalFile(places)));
    EXPECT_EQ(executed, 1);
    EXPECT_EQ(typeChanged, 1);
    EXPECT_EQ(dialog.FileName, Folder + u"/\u4E2D.vnl");
    ASSERT_EQ(dialog.GetFiles()->Count(), 1);
    EXPECT_EQ(dialog.FileTypeIndex, 1);

    // Without places, none of ours either; a user who closes the window chose nothing.
    dialog.Options = fdoHidePinnedPlaces;
    // Options now holds only fdoHidePinnedPlaces, so the favourite added above must be missing
    // too; the reject makes Execute return false.
    WhenShown([&](QFileDialog* window) {
        sidebar = window->sidebarUrls();
        window->reject();
    });
    EXPECT_FALSE(dialog.Execute());
    EXPECT_TRUE(sidebar.isEmpty());
}

// Several files at once, with the events the choosing raises.
TEST_F(UniFileDialogTest, SeveralFilesAndTheFolderTheyCameFrom)
{
    for (const char* name : {"a.vnl", "b.vnl", "c.vnl"})
        Touch(Dir.path() + "/" + name);
    TFileOpenDialog dialog(nullptr);
    // Multi-select together with must-exist should put the window in ExistingFiles mode, which is
    // checked first in the callback.
    dialog.Options = fdoAllowMultiSelect | fdoFileMustExist;
    dialog.DefaultFolder = Folder;
    int selectionChanges = 0;
    dialog.OnSelectionChange = [&](TObject*) { ++selectionChanges; };
    WhenShown([&](QFileDialog* window) {
        EXPECT_EQ(window->fileMode(), QFileDialog::ExistingFiles);
        // Several names, each quoted and separated by spaces, is the form a QFileDialog accepts
        // for a multiple selection.
        window->selectFile("\"a.vnl\" \"b.vnl\" \"c.vnl\"");
        Q_EMIT window->currentChanged(Dir.path() + "/a.vnl");
        // The cast only reaches accept through the public base; the call is virtual, so the file
        // dialog's own accept still runs.
        static_cast<QDialog*>(window)->accept();
    });
    ASSERT_TRUE(dialog.Execute());
    ASSERT_EQ(dialog.GetFiles()->Count(), 3);
    // Files counts from 0, so index 2 is c.vnl, while FileName holds the first chosen file.
    EXPECT_EQ(dialog.GetFiles()->Get(2), Folder + u"/c.vnl");
    EXPECT_EQ(dialog.FileName, Folder + u"/a.vnl");
    // Qt may emit currentChanged more than once, so only a lower bound is checked.
    EXPECT_GE(selectionChanges, 1);
}

// A client's dialog opens where it closed last; a client name that is no
// GUID shows nothing.
TEST_F(UniFileDialogTest, AClientGuidKeepsItsFolder)
{
    const QString other = Dir.path() + "/other";
    QDir().mkpath(other);
    Touch(other + "/x.vnl");
    TFileOpenDialog dialog(nullptr);
    dialog.ClientGuid = u"{6D7A2E4C-1B3F-4D5E-9A8B-7C6D5E4F3A2B}";
    dialog.DefaultFolder = Folder;
    // The first Execute goes through the answerer and chooses a file in other. The answerer is
    // then cleared, so the second Execute shows a real window, which must open in other and not in
    // DefaultFolder.
    Choose({W(other) + u"/x.vnl"});
    ASSERT_TRUE(dialog.Execute());
    SetCommonDialogAnswerer({});
    QString shown;
    WhenShown([&](QFileDialog* window) {
        shown = window->directory().absolutePath();
        window->reject();
    });
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(shown, other);

    // A client name that is not a GUID makes Execute return false before OnExecute is raised and
    // before any window is shown.
    dialog.ClientGuid = u"not a guid";
    int executed = 0;
    dialog.OnExecute = [&](TObject*) { ++executed; };
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(executed, 0);
}

// Before it closes the dialog checks what the options ask and asks its
// handlers; a refusal keeps it open (Execute false for an answerer).
TEST_F(UniFileDialogTest, ChecksBeforeClosing)
{
    const WideString existing = Folder + u"/\u4E2D.vnl";
    Touch(Dir.path() + "/\u4E2D.vnl");
    TFileSaveDialog save(nullptr);
    // fdoOverWritePrompt asks before an existing file is replaced; fdoPathMustExist is used by the
    // missing-folder case below.
    save.Options = fdoOverWritePrompt | fdoPathMustExist;
    Choose({existing});

    // Replacing: the user is asked.
    BoxAnswer = IDNO;
    EXPECT_FALSE(save.Execute());
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].find(u"already exists"), WideString::npos);
    BoxAnswer = IDYES;
    EXPECT_TRUE(save.Execute());

    // Or the handler answers, and nobody is asked.
    Boxes.clear();
    // Once OnOverwrite is set, its response replaces the question: forRefuse gives false and
    // forAccept gives true, and Boxes stays empty.
    TFileDialogOverwriteResponse response = forRefuse;
    save.OnOverwrite = [&](TObject*, TFileDialogOverwriteResponse& r) { r = response; };
    EXPECT_FALSE(save.Execute());
    response = forAccept;
    EXPECT_TRUE(save.Execute());
    EXPECT_TRUE(Boxes.empty());

    // A folder that is not there.
    Choose({Folder + u"/missing/new.vnl"});
    // The file's folder does not exist, so no overwrite question arises; instead the user is told,
    // and Execute returns false.
    EXPECT_FALSE(save.Execute());
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].find(u"does not exist"), WideString::npos);

    // Opening a file that is not there: refused, or made after asking.
    TFileOpenDialog open(nullptr);
    Choose({Folder + u"/new.vnl"});
    // With fdoFileMustExist a new name is refused outright; with fdoCreatePrompt the user is
    // asked, and IDYES lets Execute succeed.
    open.Options = fdoFileMustExist;
    EXPECT_FALSE(open.Execute());
    open.Options = fdoCreatePrompt;
    Boxes.clear();
    BoxAnswer = IDNO;
    EXPECT_FALSE(open.Execute());
    EXPECT_NE(Boxes.at(0).find(u"create it"), WideString::npos);
    BoxAnswer = IDYES;
    EXPECT_TRUE(open.Execute());

    // A read-only file, where only writable ones will do.
    QFile::setPermissions(Dir.path() + "/\u4E2D.vnl", QFile::ReadOwner);
    // The file is now readable by its owner only, and fdoNoReadOnlyReturn refuses such a file.
    open.Options = fdoNoReadOnlyReturn;
    Choose({existing});
    EXPECT_FALSE(open.Execute());

    // The program's own say.
    open.Options = 0;
    bool allow = false;
    // By the time the handler runs, FileName already holds the chosen path; canClose set to false
    // makes Execute return false.
    open.OnFileOkClick = [&](TObject* sender, bool& canClose) {
        EXPECT_EQ(static_cast<TCustomFileDialog*>(sender)->FileName, existing);
        canClose = allow;
    };
    EXPECT_FALSE(open.Execute());
    allow = true;
    EXPECT_TRUE(open.Execute());
}

TEST_F(UniFileDialogTest, FolderChangesTheHandlerRefusesDoNotHappen)
{
    const WideString inner = Folder + u"/inner";
    QDir().mkpath(QString::fromStdU16String(inner));
    TFileOpenDialog dialog(nullptr);
    bool canChange = false;
    int changed = 0;
    dialog.OnFolderChanging = [&](TObject*, bool& can) { can = canChange; };
    dialog.OnFolderChange = [&](TObject*) { ++changed; };
    // With the handler refusing, UserChangesFolder returns false and OnFolderChange is not raised.
    EXPECT_FALSE(dialog.UserChangesFolder(inner));
    EXPECT_EQ(changed, 0);
    canChange = true;
    EXPECT_TRUE(dialog.UserChangesFolder(inner));
    EXPECT_EQ(dialog.GetFolder(), inner);
    EXPECT_EQ(changed, 1);

    // In the window: a refused folder leaves the window where it was.
    canChange = false;
    dialog.DefaultFolder = Folder;
    QString after;
    WhenShown([&](QFileDialog* window) {
        // The window is moved and the signal is emitted as user navigation would emit it. The
        // refusing handler should put the window back, so after equals Dir.path().
        window->setDirectory(QString::fromStdU16String(inner));
        Q_EMIT window->directoryEntered(QString::fromStdU16String(inner));
        after = window->directory().absolutePath();
        window->reject();
    });
    dialog.Execute();
    EXPECT_EQ(after, Dir.path());
}

TEST_F(UniFileDialogTest, BrowsingForAFolder)
{
    const QString chosen = Dir.path() + "/\u6807\u7B7E";
    QDir().mkpath(chosen);
    // The root item is built from Folder; the window is expected to start there and to be in
    // Directory mode.
    TItemIdList root{Folder};
    // The zeroed MAX_PATH buffer receives the chosen folder's display name, which is its last path
    // part, here the two-character name.
    WideChar name[MAX_PATH] = {};
    BROWSEINFOW info;
    info.pidlRoot = &root;
    info.pszDisplayName = name;
    info.lpszTitle = u"Where the labels are";
    QString title, folder;
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    WhenShown([&](QFileDialog* window) {
        title = window->windowTitle();
        folder = window->directory().absolutePath();
        mode = window->fileMode();
        window->selectFile(chosen);
        static_cast<QDialog*>(window)->accept();
    });
    // The returned item belongs to the caller and is released with ILFree once its path has been
    // read.
    PIDLIST_ABSOLUTE item = Uni_SHBrowseForFolderW(&info);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(title, "Where the labels are");
    EXPECT_EQ(folder, Dir.path());
    EXPECT_EQ(mode, QFileDialog::Directory);
    WideChar path[MAX_PATH];
    ASSERT_TRUE(Uni_SHGetPathFromIDListW(item, path));
    EXPECT_EQ(WideString(path), W(chosen));
    EXPECT_EQ(WideString(name), u"\u6807\u7B7E");
    ILFree(item);

    // A rejected window yields a null item.
    WhenShown([](QFileDialog* window) { window->reject(); });
    EXPECT_EQ(Uni_SHBrowseForFolderW(&info), nullptr);
}

} // namespace
