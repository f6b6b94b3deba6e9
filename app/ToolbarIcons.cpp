/*
 * Chooses and draws the pictures of the main window's tool buttons, the language menu and the
 * program itself. A button's name is looked up first in an exact table, then by the first role
 * word it contains; failing both, a generic picture is used. Each row gives an optional desktop
 * theme name and the name of an SVG among the program's resources. ThemeIcon takes the theme's
 * icon only when a cached index of the theme lists that name, with the own SVG as its fallback.
 * Language menu pictures are a globe with the language's two letters, drawn once and then kept in
 * the picture cache.
 */
#include "app/ToolbarIcons.h"

#include "app/IconThemeIndex.h"
#include "app/PictureCache.h"
#include "localisation/LanguageNames.h"
#include "platform/gui/comctrls/ToolBar.h"
#include "platform/gui/graphics/ImageList.h"

#include <QApplication>
#include <QFont>
#include <QPainter>

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace {

// Button is the exact button name in IconRows, or a word to find within the name in RoleRows.
// Theme is a desktop icon-theme name, empty when only the own picture is used. Own is the base
// name of the resource SVG.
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

// The own picture of a button that matches neither table; it has no theme name.
constexpr const char* GenericIcon = "tool";

// Builds a Qt resource path: "send-files" becomes ":/icons/send-files.svg".
QString OwnIconPath(const AnsiString& name)
{
    return QString::fromStdString(":/icons/" + name + ".svg");
}

} // namespace

QIcon OwnIcon(const AnsiString& name)
{
    return CachedSvgIcon(OwnIconPath(name));
}

QIcon ThemeIcon(const AnsiString& freedesktopName, const AnsiString& fallback)
{
    const QIcon own = OwnIcon(fallback);
    const QString name = QString::fromStdString(freedesktopName);
    // Built on the first call and shared by every later call.
    static TIconThemeIndex index(CacheFolder() + QLatin1String("/icon-theme-index"));
    // An empty theme name, or one the index lacks, returns the own picture without asking the
    // theme.
    if (name.isEmpty() || !index.Has(name))
        return own;
    return QIcon::fromTheme(name, own);
}

TToolButtonIcon ToolButtonIconOf(const AnsiString& buttonName)
{
    for (const TIconRow& row : IconRows)
        if (row.Button == buttonName)
            return {AnsiString(row.Theme), AnsiString(row.Own)};
    // Rows are tried in order and the first contained word wins, so "ToolButtonSendPrint" would
    // get send-files, not the printer picture. Only a name missing from IconRows reaches this
    // loop.
    for (const TIconRow& row : RoleRows)
        if (buttonName.find(row.Button) != AnsiString::npos)
            return {AnsiString(row.Theme), AnsiString(row.Own)};
    return {"", GenericIcon};
}

void ShowToolbarIcons(TToolBar* bar)
{
    if (!bar)
        return;
    // The list is made new on each call, with the bar as its owner.
    auto* images = new TImageList(bar);
    // Pictures are 8 pixels smaller than the button's shorter side, but never below 16: a 34 by 30
    // button gives 22, and a 20 by 20 button gives 16.
    images->SetWidth(std::max(16, std::min(bar->GetButtonWidth(), bar->GetButtonHeight()) - 8));
    images->SetHeight(images->GetWidth());
    for (int i = 0; i < bar->ControlCount(); ++i) {
        auto* button = qobject_cast<TToolButton*>(bar->Controls(i));
        // Separators and controls that are not tool buttons get no picture.
        if (!button || button->IsSeparator())
            continue;
        const TToolButtonIcon icon = ToolButtonIconOf(button->GetName());
        button->SetImageIndex(images->AddIcon(ThemeIcon(icon.ThemeName, icon.OwnName)));
    }
    bar->SetImages(images);
    // Captions are turned off, so the buttons show only their pictures.
    bar->SetShowCaptions(false);
}

TImageList* LanguageMenuImages(TComponent* owner)
{
    constexpr int Side = 16, Drawn = 64;
    auto* images = new TImageList(owner);
    images->SetWidth(Side);
    images->SetHeight(Side);
    int last = 0;
    // The list is indexed by ImageIndex, so it is filled up to the highest index in use.
    for (const TLanguage& entry : Languages)
        last = std::max(last, entry.ImageIndex);
    QImage blank(Side, Side, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);
    QFont font;
    font.setBold(true);
    font.setPixelSize(Drawn / 2);
    // Each picture comes from the cache while the globe, the font and the
    // toolkit are the same; else the globe is drawn from its vector once and
    // each language paints on a copy.
    const QByteArray drawing = "language-menu\n" + ContentKey(OwnIconPath("language")) + '\n' +
                               font.key().toUtf8() + '\n' + QByteArray::number(Drawn) + '\n' + qVersion();
    // The globe is rendered from the SVG only on the first cache miss, then shared by every
    // language drawn in this call.
    std::optional<QPixmap> globe;
    for (int index = 0; index <= last; ++index) {
        const auto entry = std::find_if(Languages.begin(), Languages.end(),
                                        [index](const TLanguage& e) { return e.ImageIndex == index; });
        // An index no language uses gets a transparent picture, which keeps the later indices in
        // place. With no languages at all, one blank picture is added.
        if (entry == Languages.end()) {
            images->AddImage(blank);
            continue;
        }
        // The two letters of the language ("DE" of "de_DE").
        const QByteArray code = QByteArray(entry->DesktopLocale).left(2).toUpper();
        const QImage picture = CachedPicture(drawing + '\n' + code, [&] {
            if (!globe)
                globe = OwnIcon("language").pixmap(QSize(Drawn, Drawn), 1.0);
            // The globe, with the letters over its lower half on a light band.
            QPixmap drawn = *globe;
            QPainter painter(&drawn);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setFont(font);
            // The band runs from y 30 to the bottom of the 64-pixel picture, since 64/2 - 2 = 30
            // and its height is 64/2 + 2 = 34. The 32-pixel bold letters are centred in it.
            const QRect band(0, Drawn / 2 - 2, Drawn, Drawn / 2 + 2);
            painter.fillRect(band, QColor(255, 255, 255, 220));
            painter.setPen(QColor(0x26, 0x32, 0x3d));
            painter.drawText(band, Qt::AlignCenter, QString::fromLatin1(code));
            painter.end();
            return drawn.toImage();
        });
        // Indices are visited in order, so each picture lands at the position equal to its
        // language's ImageIndex.
        images->AddIcon(QIcon(QPixmap::fromImage(picture)));
    }
    return images;
}

QIcon ProgramIcon()
{
    return OwnIcon("varnimo");
}

void InstallProgramIcon()
{
    // Sets the default window icon for the whole application, so windows without an icon of their
    // own show the program's picture.
    QApplication::setWindowIcon(ProgramIcon());
}
