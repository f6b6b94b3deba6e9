#include "platform/gui/dialogs/OpenDialog.h"

#include "platform/gui/graphics/AnsiText.h"
#include "platform/gui/graphics/Picture.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/FileRoutines.h"

#include <QFileDialog>
#include <algorithm>

namespace {

// A filter row as Qt wants it: the description followed by its patterns in
// brackets (not twice when the description shows them already).
QString QtNameFilter(const QString& Description, const QString& Mask)
{
    QStringList patterns = Mask.split(';', Qt::SkipEmptyParts);
    for (QString& p : patterns)
        p = p.trimmed();
    const QString list = patterns.join(' ');
    const QString description = Description.trimmed();
    if (description.endsWith('(' + list + ')') || description.endsWith('(' + patterns.join(';') + ')')) {
        // Qt reads the patterns from the last brackets, separated by blanks.
        const int open = int(description.lastIndexOf('('));
        return description.left(open) + '(' + list + ')';
    }
    return description + " (" + list + ')';
}

// The file window: it asks the dialog before it closes on the user's OK.
class TFileWindow : public QFileDialog {
public:
    using QFileDialog::QFileDialog;
    std::function<bool()> MayClose;

    void accept() override
    {
        if (!MayClose || MayClose())
            QFileDialog::accept();
    }
};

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
    FileName = Files->Count() > 0 ? Files->Get(0) : AnsiString();
    if (ChosenFilterIndex > 0)
        FilterIndex = ChosenFilterIndex;
}

WideString TOpenDialog::WithDefaultExtension(const WideString& Path, const WideString& Extension) const
{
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
    TFileWindow window(ModalParent());
    window.setOption(QFileDialog::DontUseNativeDialog);
    // Without a title of its own the window is called what the system calls it.
    window.setWindowTitle(!texts.Title.empty() ? WideToQString(texts.Title)
                                               : QString::fromLatin1(IsSaveDialog() ? "Save As" : "Open"));
    window.setAcceptMode(IsSaveDialog() ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (IsSaveDialog())
        window.setFileMode(QFileDialog::AnyFile);
    else if (Options & ofAllowMultiSelect)
        window.setFileMode(QFileDialog::ExistingFiles);
    else
        window.setFileMode((Options & ofFileMustExist) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    window.setOption(QFileDialog::DontConfirmOverwrite, !(Options & ofOverwritePrompt));
    window.setOption(QFileDialog::DontResolveSymlinks, bool(Options & ofNoDereferenceLinks));
    if (Options & ofForceShowHidden)
        window.setFilter(window.filter() | QDir::Hidden);
    // The file name's folder (as ExtractFilePath) and bare name.
    const size_t delimiter = texts.FileName.find_last_of(u"\\/:");
    const WideString nameFolder =
        delimiter == WideString::npos ? WideString() : texts.FileName.substr(0, delimiter + 1);
    const WideString dir = !texts.InitialDir.empty() ? texts.InitialDir : nameFolder;
    window.setDirectory(dir.empty() ? AnsiToQString(GetCurrentDir()) : WideToQString(dir));
    QStringList filters;
    for (const auto& [description, mask] : SplitFilter(texts.Filter))
        filters << QtNameFilter(WideToQString(description), WideToQString(mask));
    if (!filters.isEmpty()) {
        window.setNameFilters(filters);
        window.selectNameFilter(filters.value(std::clamp(FilterIndex, 1, int(filters.size())) - 1));
    }
    window.setDefaultSuffix(WideToQString(texts.DefaultExt));
    if (!texts.FileName.empty())
        window.selectFile(WideToQString(texts.FileName.substr(delimiter == WideString::npos ? 0 : delimiter + 1)));
    QObject::connect(&window, &QFileDialog::directoryEntered, &window, [this] {
        if (OnFolderChange)
            OnFolderChange(this);
    });
    QObject::connect(&window, &QFileDialog::currentChanged, &window, [this] {
        if (OnSelectionChange)
            OnSelectionChange(this);
    });
    QObject::connect(&window, &QFileDialog::filterSelected, &window, [this, filters](const QString& f) {
        FilterIndex = int(filters.indexOf(f)) + 1;
        if (OnTypeChange)
            OnTypeChange(this);
    });
    auto choose = [this, &window, filters] {
        std::vector<WideString> paths;
        for (const QString& f : window.selectedFiles())
            paths.push_back(QStringToWide(QDir::toNativeSeparators(f)));
        UserChoseWide(paths, int(filters.indexOf(window.selectedNameFilter())) + 1);
    };
    window.MayClose = [this, choose] {
        choose();
        return DoCanClose();
    };
    // The process's current folder stays as it is: other parts of the
    // program name files relative to it.
    return window.exec() == QDialog::Accepted;
}

TOpenPictureDialog::TOpenPictureDialog(TComponent* AOwner) : TOpenDialog(AOwner)
{
    SetFilter(TPicture::GraphicFilter());
}

TSavePictureDialog::TSavePictureDialog(TComponent* AOwner) : TSaveDialog(AOwner)
{
    SetFilter(TPicture::GraphicFilter());
}
