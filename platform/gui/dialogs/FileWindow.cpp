#include "platform/gui/dialogs/FileWindow.h"

#include "platform/rtl/SystemTexts.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QListView>
#include <QLocale>
#include <QScreen>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

namespace {

// The detail view's name column keeps room for about this many characters.
constexpr int NameColumnCharacters = 24;

// A file type's name in the user's language; the patterns in brackets after
// it ("Bitmaps (*.bmp)") stay as they are.
QString ShownFileTypeName(const QString& Description)
{
    const qsizetype open = Description.endsWith(')') ? Description.lastIndexOf(QStringLiteral(" (")) : -1;
    const QString name = open < 0 ? Description : Description.left(open);
    const QString shown = QString::fromStdU16String(SystemName(name.toStdU16String()));
    return open < 0 ? shown : shown + Description.mid(open);
}

// A filter row as Qt wants it: the description followed by its patterns in
// brackets (not twice when the description shows them already).
QString QtNameFilter(const QString& Description, const QString& Mask)
{
    QStringList patterns = Mask.split(';', Qt::SkipEmptyParts);
    for (QString& p : patterns)
        p = p.trimmed();
    const QString list = patterns.join(' ');
    const QString description = ShownFileTypeName(Description.trimmed());
    if (description.endsWith('(' + list + ')') || description.endsWith('(' + patterns.join(';') + ')')) {
        // Qt reads the patterns from the last brackets, separated by blanks.
        const int open = int(description.lastIndexOf('('));
        return description.left(open) + '(' + list + ')';
    }
    return description + " (" + list + ')';
}

// Between the window's file system model and its views: a file's size and
// time of change as the program's locale writes them ("984 Bytes",
// "15.12.26 09:20" in German), where the model writes them in the
// environment's, and a folder's kind in the user's language, which the
// toolkit's translations do not hold for every language.
template <class TProxy> class TLocalFileColumns : public TProxy {
public:
    using TProxy::TProxy;

    QVariant data(const QModelIndex& Index, int Role) const override
    {
        enum { SizeColumn = 1, TypeColumn = 2, ModifiedColumn = 3 };
        auto* files = qobject_cast<QFileSystemModel*>(this->sourceModel());
        if (Role != Qt::DisplayRole || !files || Index.column() < SizeColumn ||
            Index.column() > ModifiedColumn)
            return TProxy::data(Index, Role);
        const QFileInfo info = files->fileInfo(this->mapToSource(Index));
        switch (Index.column()) {
        case SizeColumn:
            return info.isFile() ? QVariant(QLocale().formattedDataSize(info.size()))
                                 : TProxy::data(Index, Role);
        case TypeColumn:
            return info.isDir() ? QVariant(QString::fromStdU16String(SystemText(SystemTextFolder)))
                                : TProxy::data(Index, Role);
        default:
            return QLocale().toString(info.lastModified(), QLocale::ShortFormat);
        }
    }
};

// The same, and a file the dialog's owner does not want is not listed.
class TIncludeFileFilter : public TLocalFileColumns<QSortFilterProxyModel> {
public:
    TIncludeFileFilter(std::function<bool(const QString&)> Include, QObject* Parent)
        : TLocalFileColumns(Parent), Include(std::move(Include))
    {
    }

protected:
    bool filterAcceptsRow(int Row, const QModelIndex& Parent) const override
    {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (!files)
            return true;
        const QModelIndex index = files->index(Row, 0, Parent);
        return files->isDir(index) || Include(files->filePath(index));
    }

private:
    std::function<bool(const QString&)> Include;
};

} // namespace

TFileWindow::TFileWindow(QWidget* Parent) : QFileDialog(Parent)
{
    setOption(QFileDialog::DontUseNativeDialog);
    // A folder's files come after the window shows, and their sizes, types
    // and dates after them: the window is fitted again as they come.
    if (auto* files = findChild<QFileSystemModel*>()) {
        connect(files, &QFileSystemModel::directoryLoaded, this, [this] { FitLater(); });
        connect(files, &QAbstractItemModel::dataChanged, this, [this] { FitLater(); });
        connect(files, &QAbstractItemModel::rowsInserted, this, [this] { FitLater(); });
    }
    // The detail view is fitted when the user turns to it.
    if (auto* details = findChild<QTreeView*>(QStringLiteral("treeView")))
        details->installEventFilter(this);
}

void TFileWindow::accept()
{
    if (!MayClose || MayClose())
        QFileDialog::accept();
}

void TFileWindow::showEvent(QShowEvent* Event)
{
    QFileDialog::showEvent(Event);
    FitTexts();
}

void TFileWindow::resizeEvent(QResizeEvent* Event)
{
    QFileDialog::resizeEvent(Event);
    FitLater();
}

bool TFileWindow::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() == QEvent::Show)
        FitLater();
    return QFileDialog::eventFilter(Watched, Event);
}

void TFileWindow::FitLater()
{
    if (FitPending || !isVisible())
        return;
    FitPending = true;
    QTimer::singleShot(0, this, [this] {
        FitPending = false;
        if (isVisible())
            FitTexts();
    });
}

void TFileWindow::FitTexts()
{
    int grown = 0;
    auto* places = findChild<QListView*>(QStringLiteral("sidebar"));
    auto* splitter = findChild<QSplitter*>(QStringLiteral("splitter"));
    if (places && splitter && splitter->count() == 2) {
        const int need = places->sizeHintForColumn(0) + 2 * places->frameWidth() +
                         places->verticalScrollBar()->sizeHint().width();
        QList<int> sizes = splitter->sizes();
        if (sizes.size() == 2 && sizes[0] < need) {
            grown += need - sizes[0];
            sizes[1] += need - sizes[0];
            sizes[0] = need;
            splitter->setSizes(sizes);
        }
    }
    // Size, type and date are never cut, and stand inside the view beside a
    // name column of some room: the window grows for them, and the name takes
    // what is left.
    auto* details = findChild<QTreeView*>(QStringLiteral("treeView"));
    int nameRoom = 0, others = 0;
    if (details && details->isVisible()) {
        QHeaderView* header = details->header();
        for (int column = 1; column < header->count(); ++column) {
            const int need = std::max(header->sectionSizeHint(column),
                                      static_cast<QAbstractItemView*>(details)->sizeHintForColumn(column));
            if (header->sectionSize(column) < need)
                header->resizeSection(column, need);
            others += header->sectionSize(column);
        }
        nameRoom = std::max(header->sectionSizeHint(0),
                            details->fontMetrics().averageCharWidth() * NameColumnCharacters);
        grown += std::max(0, nameRoom + others - details->viewport()->width());
    }
    // The window grows by what its parts need, within its screen.
    if (grown > 0) {
        int width = this->width() + grown;
        if (const QScreen* screen = this->screen())
            width = std::min(width, screen->availableGeometry().width());
        if (width > this->width()) {
            // The name column is set once the window has its new width.
            resize(width, height());
            return;
        }
    }
    if (details && details->isVisible())
        details->header()->resizeSection(0, std::max(nameRoom, details->viewport()->width() - others));
}

QStringList QtNameFilters(const std::vector<std::pair<QString, QString>>& FileTypes)
{
    QStringList filters;
    for (const auto& [description, mask] : FileTypes)
        filters << QtNameFilter(description, mask);
    return filters;
}

void SetUpFileWindow(TFileWindow& Window, const TFileWindowSetup& Setup)
{
    // The model between files and views goes in first: the folder and names
    // set below are shown through it. Without a filter the views' sorting
    // stays the file system model's own (folders first).
    if (Setup.IncludeFile)
        Window.setProxyModel(new TIncludeFileFilter(Setup.IncludeFile, &Window));
    else
        Window.setProxyModel(new TLocalFileColumns<QIdentityProxyModel>(&Window));
    Window.setWindowTitle(Setup.Title);
    Window.setAcceptMode(Setup.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    Window.setFileMode(Setup.Mode);
    Window.setOption(QFileDialog::ShowDirsOnly, Setup.Mode == QFileDialog::Directory);
    Window.setOption(QFileDialog::DontConfirmOverwrite, !Setup.ConfirmOverwrite);
    Window.setOption(QFileDialog::DontResolveSymlinks, !Setup.ResolveSymlinks);
    if (Setup.ShowHidden)
        Window.setFilter(Window.filter() | QDir::Hidden);
    Window.setDirectory(Setup.Folder);
    const QStringList filters = QtNameFilters(Setup.FileTypes);
    if (!filters.isEmpty()) {
        Window.setNameFilters(filters);
        Window.selectNameFilter(filters.value(std::clamp(Setup.FileTypeIndex, 1, int(filters.size())) - 1));
    }
    Window.setDefaultSuffix(Setup.DefaultSuffix);
    if (!Setup.FileName.isEmpty())
        Window.selectFile(Setup.FileName);
    if (Setup.Places)
        Window.setSidebarUrls(*Setup.Places);
    if (!Setup.FileNameLabel.isEmpty())
        Window.setLabelText(QFileDialog::FileName, Setup.FileNameLabel);
    if (!Setup.AcceptLabel.isEmpty())
        Window.setLabelText(QFileDialog::Accept, Setup.AcceptLabel);
}

int ChosenFileType(const TFileWindow& Window)
{
    return int(Window.nameFilters().indexOf(Window.selectedNameFilter())) + 1;
}

QStringList ChosenFiles(const TFileWindow& Window)
{
    QStringList files;
    for (const QString& file : Window.selectedFiles())
        files << QDir::toNativeSeparators(file);
    return files;
}
