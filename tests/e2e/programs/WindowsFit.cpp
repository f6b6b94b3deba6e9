// Every window of the program opened once, at the fonts of the desktop it
// runs on, in English and then in every language the program offers, each
// chosen from the main window's "Language" menu: each control's text is
// judged by what Qt draws of it (a label's ink as it paints itself, a tool
// button's ink at its edges, the room a Qt button's or header's style gives
// its text at the widget's own font), never by the measure the windows are
// fitted with, and each control by the room its parent gives it.
// Reports one line per control that is cut off (or runs into a neighbour) on
// its output and in "<report>.txt" (the first argument names it, else
// "windows-fit"), keeps a picture of every window (and page) in each
// language in the test output folder and ends with the number of faults as
// its exit code.
#include "app/FormMain.h"
#include "app/ProgramStart.h"
#include "localisation/CurrentLanguage.h"
#include "localisation/LanguageNames.h"
#include "localisation/LanguageSwitch.h"
#include "platform/gui/comctrls/PageControl.h"
#include "platform/gui/comctrls/StatusBar.h"
#include "platform/gui/comctrls/ToolBar.h"
#include "platform/gui/controls/ScrollingWinControl.h"
#include "platform/gui/controls/WinControl.h"
#include "platform/gui/dialogs/Dialogs.h"
#include "platform/gui/forms/Application.h"
#include "platform/gui/forms/Form.h"
#include "platform/gui/forms/LayoutFit.h"
#include "platform/gui/forms/Screen.h"
#include "platform/gui/graphics/AnsiText.h"
#include "platform/gui/graphics/Canvas.h"
#include "platform/gui/menus/Menus.h"
#include "platform/gui/stdctrls/Label.h"
#include "platform/gui/stdctrls/SpeedButton.h"
#include "platform/gui/windows/WindowObject.h"
#include "tests/platform/gui/DrawnText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

int Faults = 0;
std::string Lines;

// One line of the report.
void Say(const QString& line)
{
    Lines += line.toStdString() + "\n";
    std::printf("%s\n", line.toUtf8().constData());
}
// Where the pictures go; none when empty.
QString Folder;
// What the report and the pictures are named after, and the language shown.
QString ReportName = QStringLiteral("windows-fit");
QString Language;

void Photograph(TCustomForm* form, const QString& name)
{
    if (!Folder.isEmpty())
        if (QWidget* widget = WidgetOf(form->WindowHandle()))
            widget->grab().save(
                QStringLiteral("%1/%2-%3-%4.png").arg(Folder, ReportName, Language.toLower(), name));
}

void Report(TCustomForm* form, TControl* control, const QString& what)
{
    ++Faults;
    Say(QStringLiteral("%1: %2.%3: %4")
            .arg(Language, QString::fromStdString(form->GetName()),
                 QString::fromStdString(control->GetName()), what));
}

// A text that needs more room than its control gives it.
void ReportCut(TCustomForm* form, TControl* control, const QString& text, int need, int has)
{
    if (need > has)
        Report(form, control, QStringLiteral("\"%1\" needs %2 pixels, has %3").arg(text).arg(need).arg(has));
}

// The caption a control shows, as it is drawn.
QString CaptionOf(TControl* control)
{
    return WideToQString(CaptionShown(control));
}

// A Qt button's text without its hot-key mark.
QString Drawn(QString text)
{
    return text.remove(QChar('&'));
}

int TextWidth(const QFont& font, const QString& text)
{
    return QFontMetrics(font).horizontalAdvance(text);
}

// A status panel's text as the class library's canvas draws it, glyph by glyph.
int CanvasWidth(TControl* control, const QString& text)
{
    return CanvasTextWidth(control->GetFont(), QStringToWide(text));
}

bool Overlaps(const TRect& a, const TRect& b)
{
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

void CheckControls(TCustomForm* form, TWinControl* parent)
{
    const TRect room = parent->GetClientRect();
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* control = parent->Controls(i);
        if (!control->GetVisible())
            continue;
        const TRect bounds = control->BoundsRect();
        QWidget* widget = control->IsWindowed()
                              ? ClientWidgetOf(static_cast<TWinControl*>(control)->WindowHandle())
                              : nullptr;
        auto* button = qobject_cast<QAbstractButton*>(widget);
        auto* label = dynamic_cast<TCustomLabel*>(control);
        // The parent cuts off what lies outside its client area (a scroll
        // box scrolls over what it holds, by design).
        if (!dynamic_cast<TScrollBox*>(parent) && control->GetAlign() == alNone &&
            (bounds.Left < 0 || bounds.Top < 0 || bounds.Right > room.Right || bounds.Bottom > room.Bottom))
            Report(form, control,
                   QStringLiteral("lies at (%1, %2)-(%3, %4), outside its parent's %5 x %6")
                       .arg(bounds.Left)
                       .arg(bounds.Top)
                       .arg(bounds.Right)
                       .arg(bounds.Bottom)
                       .arg(room.Right)
                       .arg(room.Bottom));
        if (button && !Drawn(button->text()).isEmpty()) {
            const drawntext::TTextRoom room = drawntext::ButtonTextRoom(button);
            ReportCut(form, control, Drawn(button->text()), room.Need, room.Room.width());
        }
        // A speed button paints its caption itself, inside its edge.
        if (dynamic_cast<TSpeedButton*>(control))
            ReportCut(form, control, CaptionOf(control), CaptionWidthNeeded(control), control->GetWidth());
        if (label && !CaptionOf(control).trimmed().isEmpty()) {
            const QString text = CaptionOf(control);
            const QRect ink = drawntext::LabelInk(label);
            if (label->GetWordWrap()) {
                ReportCut(form, control, text, drawntext::WrappedLinesEnd(label, text), control->GetWidth());
                if (!ink.isEmpty())
                    ReportCut(form, control, text, ink.height(), control->GetHeight());
            } else if (!ink.isEmpty()) {
                const int need =
                    std::max(ink.right() + 1, int(bounds.Right)) - std::min(ink.left(), int(bounds.Left));
                ReportCut(form, control, text, need, control->GetWidth());
                // The text must not run into a neighbour on its line: two blanks at least stand between.
                const int gap = CanvasWidth(control, QStringLiteral("  "));
                TRect drawn(ink.left(), bounds.Top + 2, ink.right() + 1 + gap, bounds.Bottom - 2);
                if (label->GetAlignment() == taRightJustify)
                    drawn = TRect(ink.left(), bounds.Top + 2, bounds.Right + gap, bounds.Bottom - 2);
                // An edit's own label (owned by the edit) keeps the spacing the edit gives it.
                const TComponent* ownEdit = control->Owner;
                for (int j = 0; j < parent->ControlCount(); ++j) {
                    TControl* other = parent->Controls(j);
                    // Only what stands to the right of where the text starts:
                    // a label may lie on a picture or a panel by design.
                    if (other != control && other != ownEdit && other->GetVisible() &&
                        other->GetAlign() == alNone && other->GetLeft() > bounds.Left &&
                        Overlaps(drawn, other->BoundsRect()))
                        Report(form, control,
                               QStringLiteral("\"%1\" runs into %2")
                                   .arg(text, QString::fromStdString(other->GetName())));
                }
            }
        }
        if (auto* view = dynamic_cast<TCustomListView*>(control)) {
            // Each column's caption whole in its header; the columns the
            // layout stood side by side in the view still so.
            const drawntext::THeaders headers = drawntext::HeadersOf(view);
            for (const drawntext::THeaderSection& section : headers.Sections)
                ReportCut(form, control, section.Text, section.Need, section.Room);
            if (!headers.Sections.empty() && drawntext::LayoutColumnsWidth(view) <= headers.Viewport &&
                headers.Length > headers.Viewport)
                Report(form, control,
                       QStringLiteral("its columns need %1 pixels side by side, the view shows %2")
                           .arg(headers.Length)
                           .arg(headers.Viewport));
        }
        if (dynamic_cast<TToolBar*>(control)) {
            // Nothing the layout placed lies over a tool bar's rows of buttons.
            for (int j = 0; j < parent->ControlCount(); ++j) {
                TControl* other = parent->Controls(j);
                if (other != control && other->GetVisible() && other->GetAlign() == alNone &&
                    Overlaps(bounds, other->BoundsRect()))
                    Report(form, control,
                           QStringLiteral("lies under %1").arg(QString::fromStdString(other->GetName())));
            }
        }
        if (auto* tool = dynamic_cast<TToolButton*>(control); tool &&
                                                              tool->GetStyle() != TToolButton::tbsSeparator &&
                                                              tool->GetStyle() != TToolButton::tbsDivider) {
            // A tool bar that shows captions draws each under (or beside)
            // its picture; one too wide is cut at the button's edge.
            auto* bar = dynamic_cast<TToolBar*>(parent);
            const QString text =
                bar && bar->GetShowCaptions() ? WideToQString(bar->ButtonText(tool)) : QString();
            if (!text.isEmpty()) {
                const std::string edge = drawntext::ToolCaptionAtEdge(bar, tool);
                if (!edge.empty())
                    Report(form, control,
                           QStringLiteral("\"%1\" runs to the %2 edge of its %3-pixel button")
                               .arg(Drawn(text), QString::fromStdString(edge))
                               .arg(control->GetWidth()));
            }
        }
        if (auto* bar = dynamic_cast<TStatusBar*>(control)) {
            // Each panel's text, in the bar's font, with a little room on each
            // side; the last panel takes what the others leave and shows a
            // text too long for it cut, whole in its tip.
            for (int p = 0; p < bar->GetPanels()->Count(); ++p) {
                TStatusPanel* panel = bar->GetPanels()->Items(p);
                if (p == bar->GetPanels()->Count() - 1)
                    continue;
                const QString text = AnsiToQString(panel->GetText());
                const int need = text.isEmpty() ? 0 : CanvasWidth(bar, text) + 4;
                if (need > panel->GetWidth())
                    Report(form, control,
                           QStringLiteral("panel %1 \"%2\" needs %3 pixels, has %4")
                               .arg(p)
                               .arg(text)
                               .arg(need)
                               .arg(panel->GetWidth()));
            }
        }
        if (auto* pages = dynamic_cast<TPageControl*>(control)) {
            // Each tab shows its caption whole, and every tab lies within the
            // bar: none elided, none behind the bar's scroll arrows.
            if (QTabBar* tabs = widget ? widget->findChild<QTabBar*>() : nullptr)
                for (int t = 0; t < tabs->count(); ++t) {
                    const int need = TextWidth(tabs->font(), Drawn(tabs->tabText(t))) +
                                     tabs->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, tabs);
                    const QRect tab = tabs->tabRect(t);
                    if (tab.width() < need || tab.right() >= tabs->width())
                        Report(form, control,
                               QStringLiteral("tab \"%1\" needs %2 pixels, has %3 of a %4-pixel bar")
                                   .arg(tabs->tabText(t))
                                   .arg(need)
                                   .arg(tab.width())
                                   .arg(tabs->width()));
                }
            // Every page in turn, as the user would show it.
            TTabSheet* shown = pages->GetActivePage();
            for (int p = 0; p < pages->PageCount(); ++p) {
                pages->SetActivePage(pages->Pages(p));
                Application->ProcessMessages();
                Photograph(form, QString::fromStdString(form->GetName() + "-" + pages->Pages(p)->GetName()));
                CheckControls(form, pages->Pages(p));
            }
            pages->SetActivePage(shown);
        } else if (control->IsWindowed()) {
            CheckControls(form, static_cast<TWinControl*>(control));
        }
    }
}

// Opens every window of the program in turn (hidden ones shown and hidden
// again) and measures its controls.
void CheckEveryWindow()
{
    Say(QStringLiteral("language %1").arg(Language));
    std::vector<TCustomForm*> forms;
    for (int i = 0; i < Screen->FormCount(); ++i)
        forms.push_back(Screen->Forms(i));
    for (TCustomForm* form : forms) {
        const bool wasVisible = form->GetVisible();
        if (!wasVisible)
            form->Show();
        Application->ProcessMessages();
        Say(QStringLiteral("window %1 \"%2\" %3 x %4")
                .arg(QString::fromStdString(form->GetName()), CaptionOf(form))
                .arg(form->GetWidth())
                .arg(form->GetHeight()));
        // The label window's content is the label, which it scrolls over.
        if (form->GetFormStyle() != fsMDIChild)
            CheckControls(form, form);
        Photograph(form, QString::fromStdString(form->GetName()));
        if (!wasVisible)
            form->Hide();
    }
}

} // namespace

int main(int argc, char* argv[])
{
    Application->Initialize(argc, argv);
    Application->SetTitle("Varnimo");
    if (argc > 1)
        ReportName = QString::fromLocal8Bit(argv[1]);
    // Whatever the program has to say on its way (a fresh data folder) is
    // noted and answered, so that no box waits for a user.
    SetMessageBoxAnswerer([](const TMessageBoxRequest& request) {
        Say(QStringLiteral("message \"%1\"").arg(WideToQString(request.Text)));
        return request.Kind == TMessageBoxRequest::MessageBoxKind ? IDOK : int(mrOk);
    });
    RegisterLayoutClasses();
    CreateEveryWindow();
    // A label window too.
    FormMain->Show();
    FormMain->ToolButtonNewClick(nullptr);
    // The pictures and the report go to the test output folder.
    if (const char* output = std::getenv("VARNIMO_TEST_OUTPUT"))
        Folder = QString::fromLocal8Bit(output);
    Language = QString::fromStdString(CurrentLanguage);
    CheckEveryWindow();
    // Every other language the program offers, chosen as a user chooses it:
    // the windows already on the screen must grow for its texts too.
    for (const TLanguage& entry : Languages) {
        if (entry.Key == CurrentLanguage || !LanguageOffered(FormMain, entry.Key))
            continue;
        auto* item = qobject_cast<TMenuItem*>(FormMain->FindComponent(entry.MainItem));
        if (!item) {
            ++Faults;
            Say(QStringLiteral("no menu item %1 for %2").arg(entry.MainItem, entry.Key));
            continue;
        }
        item->Click();
        Application->ProcessMessages();
        Language = QString::fromStdString(CurrentLanguage);
        if (Language != entry.Key) {
            ++Faults;
            Say(QStringLiteral("%1 chosen, %2 shown").arg(entry.Key, Language));
        }
        CheckEveryWindow();
    }
    Say(QStringLiteral("%1 faults").arg(Faults));
    std::fflush(stdout);
    if (!Folder.isEmpty())
        std::ofstream((Folder + "/" + ReportName + ".txt").toStdString(), std::ios::binary) << Lines;
    Application->Shutdown();
    return Faults;
}
