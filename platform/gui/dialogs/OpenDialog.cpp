#include "platform/gui/dialogs/OpenDialog.h"

#include "platform/gui/graphics/AnsiText.h"
#include "platform/gui/graphics/Picture.h"
#include "platform/rtl/FileRoutines.h"

#include <QFileDialog>
#include <algorithm>

namespace {

// A filter row as Qt wants it: the description followed by its patterns in
// brackets (not twice when the description shows them already).
QString QtNameFilter(const AnsiString& Description, const AnsiString& Mask)
{
    QStringList patterns = AnsiToQString(Mask).split(';', Qt::SkipEmptyParts);
    for (QString& p : patterns)
        p = p.trimmed();
    const QString list = patterns.join(' ');
    const QString description = AnsiToQString(Description).trimmed();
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

std::vector<std::pair<AnsiString, AnsiString>> TOpenDialog::FilterRows(const AnsiString& Filter)
{
    std::vector<std::pair<AnsiString, AnsiString>> rows;
    std::vector<AnsiString> parts;
    size_t start = 0;
    while (start <= Filter.size()) {
        const size_t bar = Filter.find('|', start);
        parts.push_back(Filter.substr(start, bar == AnsiString::npos ? AnsiString::npos : bar - start));
        if (bar == AnsiString::npos)
            break;
        start = bar + 1;
    }
    if (Filter.empty())
        return rows;
    // A description without its mask stands for itself.
    for (size_t i = 0; i < parts.size(); i += 2)
        rows.emplace_back(parts[i], i + 1 < parts.size() ? parts[i + 1] : parts[i]);
    return rows;
}

AnsiString TOpenDialog::DefaultExtension() const
{
    size_t start = 0;
    while (start < DefaultExt.size() && (DefaultExt[start] == '*' || DefaultExt[start] == '.'))
        ++start;
    return DefaultExt.substr(start);
}

void TOpenDialog::UserChose(const std::vector<AnsiString>& Paths, int ChosenFilterIndex)
{
    Files->Clear();
    const AnsiString extension = DefaultExtension();
    for (AnsiString path : Paths) {
        // A name typed without an extension gets the default one; in an open
        // dialog only when there is no file of the bare name.
        if (!extension.empty() && ExtractFileExt(path).empty() && (IsSaveDialog() || !FileExists(path)))
            path += "." + extension;
        Files->Add(path);
    }
    FileName = Files->Count() > 0 ? Files->Get(0) : AnsiString();
    if (ChosenFilterIndex > 0)
        FilterIndex = ChosenFilterIndex;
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
    TFileWindow window(ModalParent());
    window.setOption(QFileDialog::DontUseNativeDialog);
    // Without a title of its own the window is called what the system calls it.
    window.setWindowTitle(!Title.empty() ? AnsiToQString(Title)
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
    const AnsiString dir = !InitialDir.empty() ? InitialDir : ExtractFilePath(FileName);
    window.setDirectory(AnsiToQString(dir.empty() ? GetCurrentDir() : dir));
    QStringList filters;
    for (const auto& [description, mask] : FilterRows(Filter))
        filters << QtNameFilter(description, mask);
    if (!filters.isEmpty()) {
        window.setNameFilters(filters);
        window.selectNameFilter(filters.value(std::clamp(FilterIndex, 1, int(filters.size())) - 1));
    }
    window.setDefaultSuffix(AnsiToQString(DefaultExtension()));
    if (!FileName.empty())
        window.selectFile(AnsiToQString(ExtractFileName(FileName)));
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
        std::vector<AnsiString> paths;
        for (const QString& f : window.selectedFiles())
            paths.push_back(QStringToAnsi(QDir::toNativeSeparators(f)));
        UserChose(paths, int(filters.indexOf(window.selectedNameFilter())) + 1);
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
