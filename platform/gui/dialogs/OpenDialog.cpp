/*
 * Runs the open and save dialogs on the file window declared in FileWindow.h. ShowFileWindow turns
 * the dialog's properties into a TFileWindowSetup and wires the window's signals to
 * OnFolderChange, OnSelectionChange and OnTypeChange. On confirmation, MayClose stores the chosen
 * paths through UserChoseWide before OnCanClose is asked. The folder of each stored choice is
 * remembered per kind of file for the rest of the run. StartFolder offers that folder when neither
 * InitialDir nor FileName names one.
 */
#include "platform/gui/dialogs/OpenDialog.h"

#include "platform/gui/dialogs/FileWindow.h"
#include "platform/gui/graphics/AnsiText.h"
#include "platform/gui/graphics/Picture.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/SystemTexts.h"

#include "platform/os/Folders.h"

#include <QDir>

#include <map>

namespace {

// The folder of each kind of file a user last chose one in, this run.
std::map<WideString, WideString>& LastFolders()
{
    static std::map<WideString, WideString> folders;
    return folders;
}

// A kind of file: its default extension, else the filter that lists it.
WideString KindOfFile(const WideString& defaultExt, const WideString& filter)
{
    // Kinds are compared without case, so default extensions TXT and txt share a folder. With no
    // default extension, the whole filter string is the key.
    return QStringToWide(WideToQString(defaultExt.empty() ? filter : defaultExt).toLower());
}

// The folder part of a path, with its last separator ("" for a bare name).
WideString FolderOf(const WideString& path)
{
    // C:\Data\a.txt gives C:\Data\, C:a.txt gives C:, and a.txt gives an empty string.
    const size_t delimiter = path.find_last_of(u"\\/:");
    return delimiter == WideString::npos ? WideString() : path.substr(0, delimiter + 1);
}

} // namespace

TOpenDialog::TOpenDialog(TComponent* AOwner) : TCommonDialog(AOwner), Files(std::make_unique<TStringList>())
{
}

TOpenDialog::~TOpenDialog() = default;

void TOpenDialog::UserChose(const std::vector<AnsiString>& Paths, int ChosenFilterIndex)
{
    std::vector<WideString> paths;
    for (const AnsiString& path : Paths)
        paths.push_back(AnsiToWide(path));
    UserChoseWide(paths, ChosenFilterIndex);
}

void TOpenDialog::UserChoseWide(const std::vector<WideString>& Paths, int ChosenFilterIndex)
{
    Files->Clear();
    const WideString extension = AnsiToWide(DefaultExtension());
    for (const WideString& path : Paths)
        Files->Add(WideToAnsi(WithDefaultExtension(path, extension)));
    // FileName becomes the first stored path, or empty when nothing was chosen. A filter index of
    // 0 means none was reported and leaves FilterIndex as it was.
    FileName = Files->Count() > 0 ? Files->Get(0) : AnsiString();
    if (ChosenFilterIndex > 0)
        FilterIndex = ChosenFilterIndex;
    NoteFolderChosen(Paths);
}

void TOpenDialog::NoteFolderChosen(const std::vector<WideString>& Paths) const
{
    // Only the first path counts, and only if it names a folder.
    if (Paths.empty() || FolderOf(Paths.front()).empty())
        return;
    const TWindowTexts texts = WindowTexts();
    LastFolders()[KindOfFile(texts.DefaultExt, texts.Filter)] = FolderOf(Paths.front());
}

WideString TOpenDialog::StartFolder() const
{
    // Priority: InitialDir first, then the folder in FileName, then this kind's last folder if it
    // still exists, then the program's data folder.
    const TWindowTexts texts = WindowTexts();
    if (!texts.InitialDir.empty())
        return texts.InitialDir;
    if (const WideString named = FolderOf(texts.FileName); !named.empty())
        return named;
    const auto last = LastFolders().find(KindOfFile(texts.DefaultExt, texts.Filter));
    if (last != LastFolders().end() && QDir(WideToQString(last->second)).exists())
        return last->second;
    return QStringToWide(QString::fromStdString(ProgramDataDir()));
}

WideString TOpenDialog::WithDefaultExtension(const WideString& Path, const WideString& Extension) const
{
    // A path has an extension only if its last dot comes after its last separator or drive colon.
    // With extension txt, C:\my.dir\report has none and becomes C:\my.dir\report.txt. The open
    // dialog leaves an existing name as typed, so a file without an extension can be opened.
    const size_t mark = Path.find_last_of(u".\\/:");
    const bool hasExtension = mark != WideString::npos && Path[mark] == u'.';
    if (Extension.empty() || hasExtension || (!IsSaveDialog() && FileNameExists(Path)))
        return Path;
    return Path + u"." + Extension;
}

bool TOpenDialog::FileNameExists(const WideString& Path) const
{
    return FileExists(WideToAnsi(Path));
}

TOpenDialog::TWindowTexts TOpenDialog::WindowTexts() const
{
    return {AnsiToWide(Title), AnsiToWide(InitialDir), AnsiToWide(FileName), AnsiToWide(Filter),
            AnsiToWide(DefaultExtension())};
}

bool TOpenDialog::DoCanClose()
{
    bool canClose = true;
    if (OnCanClose)
        OnCanClose(this, canClose);
    return canClose;
}

bool TOpenDialog::Execute()
{
    return Run([this] { return ShowFileWindow(); }, [this] { return DoCanClose(); });
}

bool TOpenDialog::ShowFileWindow()
{
    const TWindowTexts texts = WindowTexts();
    TFileWindowSetup setup;
    // Without a title of its own the window is called what the system calls it.
    setup.Title = WideToQString(
        !texts.Title.empty() ? texts.Title
                             : SystemText(IsSaveDialog() ? SystemTextSaveAsTitle : SystemTextOpenTitle));
    setup.Save = IsSaveDialog();
    // Multiple selection wins over ofFileMustExist; the save dialog accepts any name.
    if (IsSaveDialog())
        setup.Mode = QFileDialog::AnyFile;
    else if (Options & ofAllowMultiSelect)
        setup.Mode = QFileDialog::ExistingFiles;
    else
        setup.Mode = (Options & ofFileMustExist) ? QFileDialog::ExistingFile : QFileDialog::AnyFile;
    setup.ConfirmOverwrite = Options & ofOverwritePrompt;
    setup.ResolveSymlinks = !(Options & ofNoDereferenceLinks);
    setup.ShowHidden = Options & ofForceShowHidden;
    setup.Folder = WideToQString(StartFolder());
    for (const auto& [description, mask] : SplitFilter(texts.Filter))
        setup.FileTypes.emplace_back(WideToQString(description), WideToQString(mask));
    setup.FileTypeIndex = FilterIndex;
    setup.DefaultSuffix = WideToQString(texts.DefaultExt);
    // Only the bare name is proposed; its folder reaches the window through StartFolder.
    if (!texts.FileName.empty())
        setup.FileName = WideToQString(texts.FileName.substr(FolderOf(texts.FileName).size()));
    // The filter callback is installed only when both the option and a handler are set. The
    // handler gets each path with the system's separators.
    if ((Options & ofEnableIncludeNotify) && OnIncludeItem)
        setup.IncludeFile = [this](const QString& Path) {
            bool include = true;
            OnIncludeItem(this, QStringToWide(QDir::toNativeSeparators(Path)), include);
            return include;
        };
    TFileWindow window(ModalParent());
    SetUpFileWindow(window, setup);
    QObject::connect(&window, &QFileDialog::directoryEntered, &window, [this] {
        if (OnFolderChange)
            OnFolderChange(this);
    });
    QObject::connect(&window, &QFileDialog::currentChanged, &window, [this] {
        if (OnSelectionChange)
            OnSelectionChange(this);
    });
    QObject::connect(&window, &QFileDialog::filterSelected, &window, [this, &window](const QString& filter) {
        // Filter rows count from 1; a filter not among the window's own gives 0.
        FilterIndex = int(window.nameFilters().indexOf(filter)) + 1;
        if (OnTypeChange)
            OnTypeChange(this);
    });
    // The choice is stored before OnCanClose runs, so the handler sees Files, FileName and
    // FilterIndex as chosen. A false result keeps the window open.
    window.MayClose = [this, &window] {
        std::vector<WideString> paths;
        for (const QString& f : ChosenFiles(window))
            paths.push_back(QStringToWide(f));
        UserChoseWide(paths, ChosenFileType(window));
        return DoCanClose();
    };
    // The process's current folder stays as it is: other parts of the
    // program name files relative to it.
    return window.exec() == QDialog::Accepted;
}

TOpenPictureDialog::TOpenPictureDialog(TComponent* AOwner) : TOpenDialog(AOwner)
{
    // The picture dialogs differ only in starting with the graphic formats' filter.
    SetFilter(TPicture::GraphicFilter());
}

TSavePictureDialog::TSavePictureDialog(TComponent* AOwner) : TSaveDialog(AOwner)
{
    SetFilter(TPicture::GraphicFilter());
}
