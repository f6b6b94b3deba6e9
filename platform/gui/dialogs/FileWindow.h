#pragma once
// The window of the file dialogs (the open and save dialogs and the shell's
// file-dialog components): Qt's file dialog, never the desktop's native one
// (so that the program can ask before it closes and tests can drive it),
// set up from what the dialog shows.
#include <QFileDialog>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class TFileWindow : public QFileDialog {
public:
    explicit TFileWindow(QWidget* Parent);

    // Asked when the user confirms; false keeps the window open.
    std::function<bool()> MayClose;

    void accept() override;

protected:
    void showEvent(QShowEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // Room for the texts of the toolkit's language and of the files: the
    // places beside the folders, and the size, type and date columns of the
    // detail view as wide as their words and inside the view, the window
    // growing for them.
    void FitTexts();
    // FitTexts once what is under way now is done (once for many changes).
    void FitLater();
    bool FitPending = false;
};

struct TFileWindowSetup {
    QString Title;
    // The folder shown first and the name proposed in it.
    QString Folder, FileName;
    // Filter rows: description and patterns (";" between them).
    std::vector<std::pair<QString, QString>> FileTypes;
    // The row chosen first, from 1 (clamped to the rows).
    int FileTypeIndex = 1;
    QString DefaultSuffix;
    bool Save = false;
    QFileDialog::FileMode Mode = QFileDialog::AnyFile;
    bool ConfirmOverwrite = false;
    bool ResolveSymlinks = true;
    bool ShowHidden = false;
    // Places beside the folders (none: Qt's own).
    std::optional<QList<QUrl>> Places;
    // Texts of the name box's label and of the OK button (empty: Qt's).
    QString FileNameLabel, AcceptLabel;
    // Whether the window lists a file (by its path); unset: every file.
    // Folders are always listed, so that the user can go through them.
    std::function<bool(const QString& Path)> IncludeFile;
};

// The window's name filters as Qt writes them ("Labels (*.VNL)"), in the
// order of the rows.
QStringList QtNameFilters(const std::vector<std::pair<QString, QString>>& FileTypes);
void SetUpFileWindow(TFileWindow& Window, const TFileWindowSetup& Setup);
// The chosen name filter as a row number from 1 (0 when none is chosen).
int ChosenFileType(const TFileWindow& Window);
// The chosen files with the system's folder separators.
QStringList ChosenFiles(const TFileWindow& Window);
