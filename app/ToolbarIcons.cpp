#include "app/ToolbarIcons.h"

#include "localisation/LanguageSwitch.h"
#include "platform/gui/comctrls/ToolBar.h"
#include "platform/gui/graphics/ImageList.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QHash>
#include <QPainter>
#include <QSet>
#include <QTextStream>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string_view>

namespace {

struct TIconRow {
    std::string_view Button;
    std::string_view Theme;
    std::string_view Own;
};

// Tool buttons of the main window and what they show.
constexpr std::array IconRows = {
    // Main tool bar.
    TIconRow{"ToolButtonNew", "document-new", "document-new"},
    TIconRow{"ToolButtonOpen", "document-open", "document-open"},
    TIconRow{"ToolButtonSave", "document-save", "document-save"},
    TIconRow{"ToolButtonSaveAs", "document-save-as", "document-save-as"},
    TIconRow{"ToolButtonLabelData", "", "label-data"},
    TIconRow{"ToolButtonSendFiles", "", "send-files"},
    TIconRow{"ToolButtonCommunication", "", "communication"},
    TIconRow{"ToolButtonLanguage", "", "language"},
    TIconRow{"ToolButtonAbout", "help-about", "help-about"},
    TIconRow{"ToolButtonDeveloper", "", "developer"},
    TIconRow{"ToolButtonWindows", "", "windows"},
    // Printer tool bar.
    TIconRow{"ToolButtonPrint", "document-print", "document-print"},
    TIconRow{"ToolButtonParameters", "", "printer-parameters"},
    TIconRow{"ToolButtonPrinterParameters", "", "printer-parameters"},
    TIconRow{"ToolButtonPostview", "", "postview"},
    TIconRow{"ToolButtonSecurity", "", "security"},
    TIconRow{"ToolButtonUser", "", "users"},
    TIconRow{"ToolButtonDiagnostics", "", "diagnostics"},
    TIconRow{"ToolButtonNetwork", "", "network"},
    TIconRow{"_ToolButtonShowNetwork", "", "network"},
    // Arrangement.
    TIconRow{"ToolButtonSize", "", "size"},
    TIconRow{"ToolButtonAlign", "", "align"},
    TIconRow{"ToolButtonArrange", "", "arrange"},
    TIconRow{"ToolButtonRotate", "object-rotate-right", "object-rotate-right"},
    TIconRow{"ToolButtonLock", "", "lock"},
    TIconRow{"ToolButtonUnlock", "", "unlock"},
    TIconRow{"ToolButtonGroup", "", "group"},
    TIconRow{"ToolButtonUnGroup", "", "ungroup"},
    TIconRow{"ToolButtonZoomIn", "zoom-in", "zoom-in"},
    TIconRow{"ToolButtonZoomOut", "zoom-out", "zoom-out"},
    // Label tools.
    TIconRow{"ToolButtonCursor", "", "pointer"},
    TIconRow{"ToolButtonText", "", "text"},
    TIconRow{"ToolButtonBarcode", "", "barcode"},
    TIconRow{"ToolButtonGraphic", "", "picture"},
    TIconRow{"ToolButtonCircle", "", "circle"},
    TIconRow{"ToolButtonRectangle", "", "rectangle"},
    TIconRow{"ToolButtonRounded", "", "rounded"},
    TIconRow{"ToolButtonFillCircle", "", "filled-circle"},
    TIconRow{"ToolButtonFillRectangle", "", "filled-rectangle"},
    TIconRow{"ToolButtonFillRounded", "", "filled-rounded"},
    TIconRow{"ToolButtonHVLine", "", "line"},
    TIconRow{"ToolButtonLineWidth", "", "line-width"},
    TIconRow{"ToolButtonCut", "edit-cut", "edit-cut"},
    TIconRow{"ToolButtonPaste", "edit-paste", "edit-paste"},
    TIconRow{"ToolButtonCopy", "edit-copy", "edit-copy"},
    TIconRow{"ToolButtonDelete", "edit-delete", "edit-delete"},
    TIconRow{"ToolButtonSelectAll", "edit-select-all", "edit-select-all"},
};

// Roles a button's name may hold, for buttons the table does not name.
constexpr std::array RoleRows = {
    TIconRow{"Parameter", "", "printer-parameters"},
    TIconRow{"Postview", "", "postview"},
    TIconRow{"Diagnos", "", "diagnostics"},
    TIconRow{"Network", "", "network"},
    TIconRow{"User", "", "users"},
    TIconRow{"Send", "", "send-files"},
    TIconRow{"Language", "", "language"},
    TIconRow{"Font", "", "font"},
    TIconRow{"Print", "document-print", "document-print"},
};

constexpr const char* GenericIcon = "tool";

// The names the desktop's icon theme has pictures for, from one listing of
// each of its folders (and those of the themes it inherits from). Asking the
// theme for a name it lacks walks every folder of every theme in the chain,
// once for each file type and each shorter form of the name: tens of
// thousands of file look-ups at start-up. With the index only the names the
// theme has are asked for.
class TThemeIndex {
public:
    bool Has(const QString& name)
    {
        const QString theme = QIcon::themeName();
        const QStringList paths = QIcon::themeSearchPaths();
        if (theme != Theme || paths != Paths || !Read_) {
            Read_ = true;
            Theme = theme;
            Paths = paths;
            Names.clear();
            Read();
        }
        // The theme's own look-up falls back on shorter forms of the name
        // ("document-new", then "document").
        for (QString form = name; !form.isEmpty(); form.truncate(std::max(0, int(form.lastIndexOf('-')))))
            if (Names.contains(form))
                return true;
        return false;
    }

private:
    // The `Key=` values of the [Icon Theme] group of an index.theme, the
    // first of each key.
    static QHash<QString, QStringList> Values(const QString& file)
    {
        QHash<QString, QStringList> values;
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly | QIODevice::Text))
            return values;
        QTextStream text(&in);
        bool group = false;
        while (!text.atEnd()) {
            const QString line = text.readLine().trimmed();
            const qsizetype equals = line.indexOf('=');
            if (line.startsWith('['))
                group = line == QLatin1String("[Icon Theme]");
            else if (group && equals > 0 && !values.contains(line.left(equals)))
                values.insert(line.left(equals), line.mid(equals + 1).split(',', Qt::SkipEmptyParts));
        }
        return values;
    }

    // The names of the files of a folder (hidden ones not), without their
    // last extension. Read without sorting or a file-information object per
    // entry: theme folders hold thousands.
    void AddFileNames(const QString& folder)
    {
        std::error_code error;
        for (std::filesystem::directory_iterator it(folder.toStdString(), error), end; !error && it != end;
             it.increment(error)) {
            const QString file = QString::fromStdString(it->path().filename().string());
            std::error_code kind;
            if (!file.startsWith('.') && it->is_regular_file(kind))
                Names.insert(file.section('.', 0, -2));
        }
    }

    void Read()
    {
        QStringList chain;
        if (!Theme.isEmpty())
            chain.append(Theme);
        for (int i = 0; i < chain.size(); ++i) {
            // The first index.theme found describes the theme; its folders
            // may lie under any of the search paths.
            QString index;
            for (const QString& base : Paths)
                if (index.isEmpty() && QFile::exists(base + '/' + chain[i] + QLatin1String("/index.theme")))
                    index = base + '/' + chain[i] + QLatin1String("/index.theme");
            if (!index.isEmpty()) {
                const QHash<QString, QStringList> values = Values(index);
                const QStringList folders = values.value(QStringLiteral("Directories")) +
                                            values.value(QStringLiteral("ScaledDirectories"));
                for (const QString& base : Paths) {
                    if (!QFileInfo(base + '/' + chain[i]).isDir())
                        continue;
                    for (const QString& sub : folders)
                        AddFileNames(base + '/' + chain[i] + '/' + sub.trimmed());
                }
                for (const QString& parent : values.value(QStringLiteral("Inherits")))
                    if (!chain.contains(parent.trimmed()))
                        chain.append(parent.trimmed());
            }
            // After the chain, the fallback theme (hicolor) as the theme's
            // own look-up does.
            for (const QString& last : {QIcon::fallbackThemeName(), QStringLiteral("hicolor")})
                if (i + 1 == chain.size() && !last.isEmpty() && !chain.contains(last))
                    chain.append(last);
        }
        // Pictures outside any theme, by their bare name.
        for (const QString& folder : QIcon::fallbackSearchPaths())
            AddFileNames(folder);
    }

    bool Read_ = false;
    QString Theme;
    QStringList Paths;
    QSet<QString> Names;
};

TThemeIndex& ThemeIndex()
{
    static TThemeIndex index;
    return index;
}

} // namespace

QIcon OwnIcon(const AnsiString& name)
{
    const QString path = QString::fromStdString(":/icons/" + name + ".svg");
    return QFile::exists(path) ? QIcon(path) : QIcon();
}

QIcon ThemeIcon(const AnsiString& freedesktopName, const AnsiString& fallback)
{
    const QIcon own = OwnIcon(fallback);
    const QString name = QString::fromStdString(freedesktopName);
    if (name.isEmpty() || !ThemeIndex().Has(name))
        return own;
    return QIcon::fromTheme(name, own);
}

TToolButtonIcon ToolButtonIconOf(const AnsiString& buttonName)
{
    for (const TIconRow& row : IconRows)
        if (row.Button == buttonName)
            return {AnsiString(row.Theme), AnsiString(row.Own)};
    for (const TIconRow& row : RoleRows)
        if (buttonName.find(row.Button) != AnsiString::npos)
            return {AnsiString(row.Theme), AnsiString(row.Own)};
    return {"", GenericIcon};
}

void ShowToolbarIcons(TToolBar* bar)
{
    if (!bar)
        return;
    auto* images = new TImageList(bar);
    images->SetWidth(std::max(16, std::min(bar->GetButtonWidth(), bar->GetButtonHeight()) - 8));
    images->SetHeight(images->GetWidth());
    for (int i = 0; i < bar->ControlCount(); ++i) {
        auto* button = qobject_cast<TToolButton*>(bar->Controls(i));
        if (!button || button->IsSeparator())
            continue;
        const TToolButtonIcon icon = ToolButtonIconOf(button->GetName());
        button->SetImageIndex(images->AddIcon(ThemeIcon(icon.ThemeName, icon.OwnName)));
    }
    bar->SetImages(images);
    bar->SetShowCaptions(false);
}

TImageList* LanguageMenuImages(TComponent* owner)
{
    // The two letters of each language, in the order of the menus.
    constexpr std::array<const char*, 16> Codes = {"EN", "FR", "DE", "ES", "IT", "NL", "SV", "PL",
                                                   "TR", "DA", "PT", "RU", "HU", "ZH", "KO", "JA"};
    static_assert(Codes.size() == std::tuple_size_v<decltype(LanguageMenuEntries)>);
    constexpr int Side = 16, Drawn = 64;
    auto* images = new TImageList(owner);
    images->SetWidth(Side);
    images->SetHeight(Side);
    int last = 0;
    for (const TLanguageMenuEntry& entry : LanguageMenuEntries)
        last = std::max(last, entry.ImageIndex);
    QImage blank(Side, Side, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);
    // The globe is drawn from its vector once; each language paints on a copy.
    const QPixmap globe = OwnIcon("language").pixmap(Drawn, Drawn);
    for (int index = 0; index <= last; ++index) {
        const auto entry =
            std::find_if(LanguageMenuEntries.begin(), LanguageMenuEntries.end(),
                         [index](const TLanguageMenuEntry& e) { return e.ImageIndex == index; });
        if (entry == LanguageMenuEntries.end()) {
            images->AddImage(blank);
            continue;
        }
        // The globe, with the letters over its lower half on a light band.
        QPixmap picture = globe;
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        QFont font;
        font.setBold(true);
        font.setPixelSize(Drawn / 2);
        painter.setFont(font);
        const QRect band(0, Drawn / 2 - 2, Drawn, Drawn / 2 + 2);
        painter.fillRect(band, QColor(255, 255, 255, 220));
        painter.setPen(QColor(0x26, 0x32, 0x3d));
        painter.drawText(band, Qt::AlignCenter, Codes[size_t(entry - LanguageMenuEntries.begin())]);
        painter.end();
        images->AddIcon(QIcon(picture));
    }
    return images;
}

QIcon ProgramIcon()
{
    return OwnIcon("varnimo");
}

void InstallProgramIcon()
{
    QApplication::setWindowIcon(ProgramIcon());
}
