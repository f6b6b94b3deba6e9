/*
 * Runs the shell-style file dialogs in Qt's file dialog. Execute checks ClientGuid, fires
 * OnExecute, then hands Run a step that shows the window (ShowWindow) and a check of the choice
 * (FileOk); a confirmed choice stores its folder under the client's GUID. ShowWindow turns
 * Options, title, folder and file types into a TFileWindowSetup and wires the window's signals so
 * Folder, Files, FileName and FileTypeIndex follow the user, firing the matching events. Collect
 * alone fills Files and FileName, both for the window and for UserChose. Uni_SHBrowseForFolderW
 * wraps a folder-picking open dialog.
 */
#include "widgets/dialogs/UniFileDialog.h"

#include "platform/gui/dialogs/Dialogs.h"
#include "platform/gui/dialogs/FileWindow.h"
#include "platform/gui/dialogs/OpenDialog.h"
#include "platform/os/Folders.h"
#include "platform/rtl/SystemTexts.h"
#include "widgets/core/WideSysUtils.h"

#include <QDir>
#include <QUrl>
#include <QUuid>

#include <map>

namespace {

// The folder each client's dialog closed in last, in this run.
std::map<QUuid, WideString>& RememberedFolders()
{
    // A function-local static, made on first call and shared by every dialog; entries are never
    // erased, so a client's folder lasts until the program ends.
    static std::map<QUuid, WideString> folders;
    return folders;
}

QString Q(const WideString& Text)
{
    // WideString and QString hold UTF-16, so Q and W convert both ways.
    return QString::fromStdU16String(Text);
}

WideString W(const QString& Text)
{
    return Text.toStdU16String();
}

WideString Quoted(const WideString& Path)
{
    // Wraps a path in single quotes for the warning texts.
    return u"'" + Path + u"'";
}

} // namespace

// Splitting is SplitFilter's; each name and mask pair is moved into a row, e.g. "Labels|*.VNL|All
// Files|*.*" gives two rows.
std::vector<TFileTypeSpec> FilterSpecsOf(const WideString& Filter)
{
    std::vector<TFileTypeSpec> specs;
    for (auto& [name, mask] : TOpenDialog::SplitFilter(Filter))
        specs.push_back({std::move(name), std::move(mask)});
    return specs;
}

void TFileTypeItem::Assign(TPersistent* Source)
{
    // Only another TFileTypeItem is copied here; any other source goes to the base class.
    if (auto* item = dynamic_cast<TFileTypeItem*>(Source)) {
        DisplayName = item->DisplayName;
        FileMask = item->FileMask;
        return;
    }
    TCollectionItem::Assign(Source);
}

TFileTypeItems::TFileTypeItems(TPersistent* AOwner)
    : TCollection(&TFileTypeItem::staticMetaObject, FactoryOf<TFileTypeItem>(), AOwner)
{
}

// Rows keep the collection's order, so FileTypeIndex n (from 1) is row n-1 here.
std::vector<TFileTypeSpec> TFileTypeItems::FilterSpecArray() const
{
    std::vector<TFileTypeSpec> specs;
    for (int i = 0; i < Count(); ++i)
        specs.push_back({Items(i)->DisplayName, Items(i)->FileMask});
    return specs;
}

void TFavoriteLinkItem::Assign(TPersistent* Source)
{
    if (auto* item = dynamic_cast<TFavoriteLinkItem*>(Source)) {
        Location = item->Location;
        return;
    }
    TCollectionItem::Assign(Source);
}

TFavoriteLinkItems::TFavoriteLinkItems(TPersistent* AOwner)
    : TCollection(&TFavoriteLinkItem::staticMetaObject, FactoryOf<TFavoriteLinkItem>(), AOwner)
{
}

TFavoriteLinkItem* TFavoriteLinkItemsEnumerator::GetCurrent() const
{
    return Collection->Items(Index);
}

bool TFavoriteLinkItemsEnumerator::MoveNext()
{
    // Index starts at -1: with two items it yields 0, then 1, then stops; with none, -1 >= -1
    // stops at once.
    if (Index >= Collection->Count() - 1)
        return false;
    ++Index;
    return true;
}

TCustomFileDialog::TCustomFileDialog(TComponent* AOwner)
    : TCommonDialog(AOwner), FavoriteLinks(std::make_unique<TFavoriteLinkItems>(this)),
      FileTypes(std::make_unique<TFileTypeItems>(this)), Files(std::make_unique<TUniStringList>())
{
}

TCustomFileDialog::~TCustomFileDialog() = default;

bool TCustomFileDialog::Execute()
{
    return Execute(ModalParent());
}

bool TCustomFileDialog::Execute(QWidget* Parent)
{
    // An empty ClientGuid leaves client null, so nothing is remembered; a malformed one returns
    // false before OnExecute and before anything is shown.
    QUuid client;
    if (!ClientGuid.empty()) {
        client = QUuid::fromString(Q(ClientGuid));
        if (client.isNull())
            return false;
    }
    if (OnExecute)
        OnExecute(this);
    const bool chosen = Run([this, Parent] { return ShowWindow(Parent); }, [this] { return FileOk(); });
    // Only a confirmed, non-empty choice is remembered: the folder itself when picking folders,
    // else the file's folder, e.g. "C:\Data\a.txt" stores "C:\Data".
    if (chosen && !client.isNull() && !FileName.empty())
        RememberedFolders()[client] = (Options & fdoPickFolders)
                                          ? FileName
                                          : WideExcludeTrailingPathDelimiter(WideExtractFilePath(FileName));
    return chosen;
}

void TCustomFileDialog::Collect(const std::vector<WideString>& Paths)
{
    // Cleared first so an earlier selection never lingers; FileName becomes the first path, or
    // empty with none.
    Files->Clear();
    for (const WideString& path : Paths)
        Files->Add(path);
    FileName = Paths.empty() ? WideString() : Paths.front();
}

void TCustomFileDialog::UserChose(const std::vector<WideString>& Paths, int ChosenFileType)
{
    Collect(Paths);
    // A type of 0 or below keeps the current FileTypeIndex.
    if (ChosenFileType > 0)
        FileTypeIndex = ChosenFileType;
}

bool TCustomFileDialog::UserChangesFolder(const WideString& NewFolder)
{
    bool canChange = true;
    // OnFolderChanging may veto; Folder changes only afterwards, so OnFolderChange sees the new
    // folder.
    if (OnFolderChanging)
        OnFolderChanging(this, canChange);
    if (!canChange)
        return false;
    Folder = NewFolder;
    if (OnFolderChange)
        OnFolderChange(this);
    return true;
}

WideString TCustomFileDialog::Caption() const
{
    if (!Title.empty())
        return Title;
    return SystemText(IsSaveDialog() ? SystemTextSaveAsTitle : SystemTextOpenTitle);
}

bool TCustomFileDialog::Ask(const WideString& Text) const
{
    const WideString caption = Caption();
    // True only for Yes; the box has no owner window.
    return MessageBoxW(nullptr, Text.c_str(), caption.c_str(), MB_YESNO | MB_ICONWARNING) == IDYES;
}

bool TCustomFileDialog::Overwrite(const WideString& Path)
{
    // forDefault asks the user; forRefuse gives false without a box.
    TFileDialogOverwriteResponse response = forDefault;
    if (OnOverwrite)
        OnOverwrite(this, response);
    if (response == forDefault)
        return Ask(SystemText(SystemTextReplaceFile, {Quoted(Path)}));
    return response == forAccept;
}

bool TCustomFileDialog::FileOk()
{
    const WideString caption = Caption();
    // Shows a warning and fails the whole check at the first refused path.
    auto refuse = [&](const WideString& text) {
        MessageBoxW(nullptr, text.c_str(), caption.c_str(), MB_OK | MB_ICONWARNING);
        return false;
    };
    // No chosen files means no close, without a box.
    if (Files->Count() == 0)
        return false;
    for (int i = 0; i < Files->Count(); ++i) {
        const WideString path = Files->Get(i);
        const bool exists = (Options & fdoPickFolders) ? WideDirectoryExists(path) : WideFileExists(path);
        const WideString folder = WideExtractFileDir(path);
        if ((Options & fdoPathMustExist) && !folder.empty() && !WideDirectoryExists(folder))
            return refuse(SystemText(SystemTextNoSuchFolder, {Quoted(folder)}));
        // A missing entry is always refused when picking folders, and in open dialogs with
        // fdoFileMustExist; save dialogs let new names through.
        if (!exists && ((Options & fdoPickFolders) || (!IsSaveDialog() && (Options & fdoFileMustExist))))
            return refuse(SystemText(SystemTextFileNotFound, {Quoted(path)}));
        // Only open dialogs ask to create; No keeps the dialog open.
        if (!exists && !IsSaveDialog() && (Options & fdoCreatePrompt) &&
            !Ask(SystemText(SystemTextCreateFile, {Quoted(path)})))
            return false;
        if (exists && (Options & fdoNoReadOnlyReturn) && WideFileIsReadOnly(path))
            return refuse(SystemText(SystemTextFileReadOnly, {Quoted(path)}));
        // Only existing files in save dialogs are checked for overwriting.
        if (exists && IsSaveDialog() && (Options & fdoOverWritePrompt) && !Overwrite(path))
            return false;
    }
    // OnFileOkClick is asked only once every path has passed.
    bool canClose = true;
    if (OnFileOkClick)
        OnFileOkClick(this, canClose);
    return canClose;
}

bool TCustomFileDialog::ShowWindow(QWidget* Parent)
{
    TFileWindowSetup setup;
    setup.Save = IsSaveDialog();
    // Without its own Title a folder picker uses the select-folder text, not Caption's open title.
    setup.Title =
        Q(Title.empty() && (Options & fdoPickFolders) ? SystemText(SystemTextSelectFolderTitle) : Caption());
    // Save dialogs and plain open dialogs keep the setup's default mode.
    if (Options & fdoPickFolders)
        setup.Mode = QFileDialog::Directory;
    else if (!IsSaveDialog() && (Options & fdoAllowMultiSelect))
        setup.Mode = QFileDialog::ExistingFiles;
    else if (!IsSaveDialog() && (Options & fdoFileMustExist))
        setup.Mode = QFileDialog::ExistingFile;
    setup.ResolveSymlinks = !(Options & fdoNoDereferenceLinks);
    setup.ShowHidden = Options & fdoForceShowHidden;
    // The client's own folder first, then the default, then the name's.
    WideString folder;
    if (!ClientGuid.empty()) {
        const auto remembered = RememberedFolders().find(QUuid::fromString(Q(ClientGuid)));
        if (remembered != RememberedFolders().end())
            folder = remembered->second;
    }
    if (folder.empty())
        folder = DefaultFolder;
    if (folder.empty())
        folder = WideExtractFileDir(FileName);
    // No folder found means the current directory; otherwise the native form of the path.
    setup.Folder = folder.empty() ? QDir::currentPath() : QString::fromStdString(NativePathFromWide(folder));
    setup.FileName = Q(WideExtractFileName(FileName));
    for (const TFileTypeSpec& spec : FileTypes->FilterSpecArray())
        setup.FileTypes.emplace_back(Q(spec.Name), Q(spec.Spec));
    setup.FileTypeIndex = FileTypeIndex;
    // Qt's default suffix takes the extension without its leading mark.
    setup.DefaultSuffix = Q(TOpenDialog::WithoutExtensionMark(DefaultExtension));
    // An empty list hides the pinned places.
    if (Options & fdoHidePinnedPlaces)
        setup.Places = QList<QUrl>();
    setup.FileNameLabel = Q(FileNameLabel);
    setup.AcceptLabel = Q(OkButtonLabel);

    TFileWindow window(Parent);
    SetUpFileWindow(window, setup);
    // Favourites are added after SetUpFileWindow, to the sidebar the window already has.
    if (!(Options & fdoHidePinnedPlaces) && FavoriteLinks->Count() > 0) {
        QList<QUrl> places = window.sidebarUrls();
        for (TFavoriteLinkItemsEnumerator links = FavoriteLinks->GetEnumerator(); links.MoveNext();)
            places << QUrl::fromLocalFile(
                QString::fromStdString(NativePathFromWide(links.GetCurrent()->Location)));
        window.setSidebarUrls(places);
    }
    // Seeded from the window's real folder so the first directoryEntered can be compared with it.
    Folder = W(window.directory().absolutePath());
    QObject::connect(&window, &QFileDialog::directoryEntered, &window,
                     [this, &window](const QString& entered) {
                         // Re-entering the shown folder fires no events.
                         if (W(entered) == Folder)
                             return;
                         if (!UserChangesFolder(W(entered)))
                             window.setDirectory(Q(Folder)); // kept where it was
                     });
    auto collect = [this, &window] {
        std::vector<WideString> paths;
        for (const QString& file : ChosenFiles(window))
            paths.push_back(W(file));
        Collect(paths);
    };
    // Files and FileName follow the highlighted entry before OnSelectionChange runs.
    QObject::connect(&window, &QFileDialog::currentChanged, &window, [this, collect] {
        collect();
        if (OnSelectionChange)
            OnSelectionChange(this);
    });
    QObject::connect(&window, &QFileDialog::filterSelected, &window, [this, &window](const QString& filter) {
        // indexOf gives -1 for an unknown filter, so FileTypeIndex 0; known filters count from 1.
        FileTypeIndex = int(window.nameFilters().indexOf(filter)) + 1;
        if (OnTypeChange)
            OnTypeChange(this);
    });
    // Takes the final selection and file type, then FileOk's answer is the window's.
    window.MayClose = [this, &window, collect] {
        collect();
        if (const int type = ChosenFileType(window); type > 0)
            FileTypeIndex = type;
        return FileOk();
    };
    return window.exec() == QDialog::Accepted;
}

PIDLIST_ABSOLUTE Uni_SHBrowseForFolderW(BROWSEINFOW* BrowseInfo)
{
    // A null BrowseInfo shows nothing.
    if (!BrowseInfo)
        return nullptr;
    TFileOpenDialog dialog(nullptr);
    dialog.Options = fdoPickFolders | fdoPathMustExist;
    // A null or empty title falls back to the system's browse text.
    dialog.Title = BrowseInfo->lpszTitle && *BrowseInfo->lpszTitle ? WideString(BrowseInfo->lpszTitle)
                                                                   : SystemText(SystemTextBrowseForFolder);
    if (BrowseInfo->pidlRoot)
        dialog.DefaultFolder = BrowseInfo->pidlRoot->Path;
    if (!dialog.Execute() || dialog.FileName.empty())
        return nullptr;
    // The trailing delimiter goes first so the last part is the name: "C:\Data\" gives "Data".
    const WideString path = WideExcludeTrailingPathDelimiter(dialog.FileName);
    if (BrowseInfo->pszDisplayName) {
        const size_t slash = path.find_last_of(u"\\/");
        // Cut to MAX_PATH - 1 characters so the name and its terminator fit the MAX_PATH buffer.
        const WideString name =
            path.substr(slash == WideString::npos ? 0 : slash + 1).substr(0, MAX_PATH - 1);
        std::copy(name.begin(), name.end(), BrowseInfo->pszDisplayName);
        BrowseInfo->pszDisplayName[name.size()] = 0;
    }
    // The caller owns the returned list.
    return new TItemIdList{path};
}
