#pragma once
// The shell's file-dialog components, usable without the program's own
// forms: TFileOpenDialog and TFileSaveDialog with their file types, extra
// places, labels, options and events, every text wide, shown in Qt's file
// dialog. Options Qt's dialog has no counterpart for are kept and change
// nothing (README.md names them). Folders are chosen with fdoPickFolders,
// and so does Uni_SHBrowseForFolderW below.
#include "platform/gui/dialogs/CommonDialog.h"
#include "platform/rtl/Collection.h"
#include "widgets/core/UniApiShell.h"
#include "widgets/core/WideStrings.h"

#include <memory>
#include <vector>

class QWidget;
class TFileWindow;

// The options of a shell file dialog, each the system's flag of the same
// meaning.
enum TFileDialogOption : unsigned {
    fdoOverWritePrompt = 1u << 0,
    fdoStrictFileTypes = 1u << 1,
    fdoNoChangeDir = 1u << 2,
    fdoPickFolders = 1u << 3,
    fdoForceFileSystem = 1u << 4,
    fdoAllNonStorageItems = 1u << 5,
    fdoNoValidate = 1u << 6,
    fdoAllowMultiSelect = 1u << 7,
    fdoPathMustExist = 1u << 8,
    fdoFileMustExist = 1u << 9,
    fdoCreatePrompt = 1u << 10,
    fdoShareAware = 1u << 11,
    fdoNoReadOnlyReturn = 1u << 12,
    fdoNoTestFileCreate = 1u << 13,
    fdoHideMRUPlaces = 1u << 14,
    fdoHidePinnedPlaces = 1u << 15,
    fdoNoDereferenceLinks = 1u << 16,
    fdoDontAddToRecent = 1u << 17,
    fdoForceShowHidden = 1u << 18,
    fdoDefaultNoMiniMode = 1u << 19,
    fdoForcePreviewPaneOn = 1u << 20
};
using TFileDialogOptions = unsigned;

// One row of a filter as the shell takes it: what the user reads and the
// patterns (";" between them).
struct TFileTypeSpec {
    WideString Name;
    WideString Spec;
    bool operator==(const TFileTypeSpec&) const = default;
};
// "Labels|*.VNL|All Files|*.*" as its rows (the last mask runs to the end).
std::vector<TFileTypeSpec> FilterSpecsOf(const WideString& Filter);

class TFileTypeItem : public TCollectionItem {
    Q_OBJECT
    Q_PROPERTY(std::u16string DisplayName MEMBER DisplayName)
    Q_PROPERTY(std::u16string FileMask MEMBER FileMask)
public:
    explicit TFileTypeItem(TCollection* Collection = nullptr) : TCollectionItem(Collection) {}
    void Assign(TPersistent* Source) override;

    WideString DisplayName;
    WideString FileMask;
};

class TFileTypeItems : public TCollection {
    Q_OBJECT
public:
    explicit TFileTypeItems(TPersistent* AOwner = nullptr);
    TFileTypeItem* Add() { return static_cast<TFileTypeItem*>(TCollection::Add()); }
    TFileTypeItem* Items(int Index) const { return static_cast<TFileTypeItem*>(TCollection::Items(Index)); }
    // The rows as name and pattern pairs.
    std::vector<TFileTypeSpec> FilterSpecArray() const;
};

// A folder offered beside the others in the dialog.
class TFavoriteLinkItem : public TCollectionItem {
    Q_OBJECT
    Q_PROPERTY(std::u16string Location MEMBER Location)
public:
    explicit TFavoriteLinkItem(TCollection* Collection = nullptr) : TCollectionItem(Collection) {}
    void Assign(TPersistent* Source) override;

    WideString Location;
};

class TFavoriteLinkItems;

class TFavoriteLinkItemsEnumerator {
public:
    explicit TFavoriteLinkItemsEnumerator(const TFavoriteLinkItems* Collection) : Collection(Collection) {}
    TFavoriteLinkItem* GetCurrent() const;
    bool MoveNext();

private:
    int Index = -1;
    const TFavoriteLinkItems* Collection;
};

class TFavoriteLinkItems : public TCollection {
    Q_OBJECT
public:
    explicit TFavoriteLinkItems(TPersistent* AOwner = nullptr);
    TFavoriteLinkItem* Add() { return static_cast<TFavoriteLinkItem*>(TCollection::Add()); }
    TFavoriteLinkItem* Items(int Index) const
    {
        return static_cast<TFavoriteLinkItem*>(TCollection::Items(Index));
    }
    TFavoriteLinkItemsEnumerator GetEnumerator() const { return TFavoriteLinkItemsEnumerator(this); }
};

enum TFileDialogOverwriteResponse { forDefault, forAccept, forRefuse };
enum TFileDialogShareViolationResponse { fsrDefault, fsrAccept, fsrRefuse };

class TCustomFileDialog : public TCommonDialog {
    Q_OBJECT
    Q_PROPERTY(std::u16string ClientGuid MEMBER ClientGuid)
    Q_PROPERTY(std::u16string DefaultExtension MEMBER DefaultExtension)
    Q_PROPERTY(std::u16string DefaultFolder MEMBER DefaultFolder)
    Q_PROPERTY(std::u16string FileName MEMBER FileName)
    Q_PROPERTY(std::u16string FileNameLabel MEMBER FileNameLabel)
    Q_PROPERTY(int FileTypeIndex MEMBER FileTypeIndex)
    Q_PROPERTY(std::u16string OkButtonLabel MEMBER OkButtonLabel)
    Q_PROPERTY(unsigned Options MEMBER Options)
    Q_PROPERTY(std::u16string Title MEMBER Title)
public:
    using TFileDialogCloseEvent = std::function<void(TObject* Sender, bool& CanClose)>;
    using TFileDialogFolderChangingEvent = std::function<void(TObject* Sender, bool& CanChange)>;
    using TFileDialogOverwriteEvent =
        std::function<void(TObject* Sender, TFileDialogOverwriteResponse& Response)>;
    using TFileDialogShareViolationEvent =
        std::function<void(TObject* Sender, TFileDialogShareViolationResponse& Response)>;

    explicit TCustomFileDialog(TComponent* AOwner);
    ~TCustomFileDialog() override;

    // A GUID ("{...}") that names the dialog's own remembered folder: the
    // folder it closed in last (in this run) comes before DefaultFolder.
    WideString ClientGuid;
    WideString DefaultExtension;
    WideString DefaultFolder;
    WideString FileName;
    WideString FileNameLabel;
    // The chosen row of FileTypes, from 1.
    int FileTypeIndex = 1;
    WideString OkButtonLabel;
    TFileDialogOptions Options = 0;
    WideString Title;
    TFavoriteLinkItems* GetFavoriteLinks() const { return FavoriteLinks.get(); }
    TFileTypeItems* GetFileTypes() const { return FileTypes.get(); }
    // The chosen files, whole paths.
    TUniStrings* GetFiles() const { return Files.get(); }
    // The folder shown while the dialog is open.
    WideString GetFolder() const { return Folder; }

    // Shows the dialog with the application's active window as parent.
    bool Execute() override;
    // False (the dialog unshown) for a ClientGuid that is no GUID.
    virtual bool Execute(QWidget* Parent);

    // The user confirmed these files with this file type: FileName and Files
    // take them and the dialog asks whether it may close (OnFileOkClick, the
    // options that check the names, an overwrite). An answerer playing the
    // user calls it and answers true.
    void UserChose(const std::vector<WideString>& Paths, int ChosenFileType);
    // The user went into another folder: false when OnFolderChanging keeps
    // the dialog where it was.
    bool UserChangesFolder(const WideString& NewFolder);

    TNotifyEvent OnExecute;
    TFileDialogCloseEvent OnFileOkClick;
    TNotifyEvent OnFolderChange;
    TFileDialogFolderChangingEvent OnFolderChanging;
    TFileDialogOverwriteEvent OnOverwrite;
    TNotifyEvent OnSelectionChange;
    TFileDialogShareViolationEvent OnShareViolation;
    TNotifyEvent OnTypeChange;

protected:
    virtual bool IsSaveDialog() const { return false; }
    // Whether the chosen files may be taken (the checks of the options and
    // OnFileOkClick).
    bool FileOk();
    // The title of its boxes: its own, else what the system calls the window.
    WideString Caption() const;
    // Asks the user; the answerer answers message boxes in tests.
    bool Ask(const WideString& Text) const;

private:
    bool ShowWindow(QWidget* Parent);
    void Collect(const std::vector<WideString>& Paths);
    bool Overwrite(const WideString& Path);

    std::unique_ptr<TFavoriteLinkItems> FavoriteLinks;
    std::unique_ptr<TFileTypeItems> FileTypes;
    std::unique_ptr<TUniStringList> Files;
    WideString Folder;
};

class TCustomFileOpenDialog : public TCustomFileDialog {
    Q_OBJECT
public:
    explicit TCustomFileOpenDialog(TComponent* AOwner) : TCustomFileDialog(AOwner) {}
};

class TFileOpenDialog : public TCustomFileOpenDialog {
    Q_OBJECT
public:
    explicit TFileOpenDialog(TComponent* AOwner) : TCustomFileOpenDialog(AOwner) {}
};

class TCustomFileSaveDialog : public TCustomFileDialog {
    Q_OBJECT
public:
    explicit TCustomFileSaveDialog(TComponent* AOwner) : TCustomFileDialog(AOwner) {}

protected:
    bool IsSaveDialog() const override { return true; }
};

class TFileSaveDialog : public TCustomFileSaveDialog {
    Q_OBJECT
public:
    explicit TFileSaveDialog(TComponent* AOwner) : TCustomFileSaveDialog(AOwner) {}
};

// ---------------------------------------------------------------- choosing a folder

inline constexpr UINT BIF_RETURNONLYFSDIRS = 0x1;
inline constexpr UINT BIF_NEWDIALOGSTYLE = 0x40;
struct BROWSEINFOW {
    void* hwndOwner = nullptr;
    // The folder shown first (nullptr: the current one).
    PIDLIST_ABSOLUTE pidlRoot = nullptr;
    // Receives the chosen folder's name (MAX_PATH characters).
    WideChar* pszDisplayName = nullptr;
    const WideChar* lpszTitle = nullptr;
    UINT ulFlags = 0;
    void* lpfn = nullptr;
    LPARAM lParam = 0;
    int iImage = 0;
};
// The folder the user chose (freed with ILFree), or nullptr when the user
// cancelled. The title is the window's; the callback is not called.
PIDLIST_ABSOLUTE Uni_SHBrowseForFolderW(BROWSEINFOW* BrowseInfo);
