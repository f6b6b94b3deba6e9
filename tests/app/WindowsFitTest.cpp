// The windows whose texts users found cut, opened offscreen in each of the
// sixteen languages, each page shown as a user shows it (the text field
// editor's date and counter pages among them). Each text is judged
// by what Qt draws of it, never by the measure the windows are fitted with:
// a label's ink is found by drawing it with room to its parent's edges, a
// tool button's and a group box's ink at the edges of their drawing, and the
// Qt buttons, headers and tabs by the room their style gives their text at
// their own font. Every text shows whole in its control and ends inside its
// parent, every button stands inside its window, the buttons of a bar that
// shows captions stand in one row, no two buttons of a line say the same, a
// table shows its columns and headers whole, and a status text too long for
// its panel ends in "..." with the whole text as the panel's tip.
#include "tests/app/AppTestSupport.h"
#include "tests/platform/gui/DrawnText.h"

#include "admin/FormCommunications.h"
#include "admin/FormFavourites.h"
#include "admin/FormFontManagement.h"
#include "admin/FormNetwork.h"
#include "admin/FormPostview.h"
#include "admin/FormUser.h"
#include "app/dialogs/FormPreferences.h"
#include "app/dialogs/FormTextPreview.h"
#include "diagnostics/FormDiagnostics.h"
#include "label/ObjectProperties.h"
#include "localisation/LanguageNames.h"
#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "platform/gui/comctrls/ListView.h"
#include "platform/gui/comctrls/PageControl.h"
#include "platform/gui/comctrls/StatusBar.h"
#include "platform/gui/comctrls/StringGrid.h"
#include "platform/gui/comctrls/ToolBar.h"
#include "platform/gui/controls/ScrollingWinControl.h"
#include "platform/gui/forms/LayoutFit.h"
#include "platform/gui/graphics/AnsiText.h"
#include "platform/gui/stdctrls/ComboBox.h"
#include "platform/gui/stdctrls/GroupBox.h"
#include "platform/gui/stdctrls/Label.h"
#include "platform/gui/windows/WindowObject.h"
#include "platform/rtl/Conversions.h"
#include "widgets/controls/UniComCtrls.h"
#include "widgets/controls/UniControl.h"
#include "widgets/controls/UniGrids.h"
#include "widgets/controls/UniLabeledEdit.h"
#include "widgets/controls/UniRadioGroup.h"
#include "widgets/controls/UniStdCtrls.h"
#include "widgets/controls/UniTabControl.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace drawntext;

// What stands between a text and the edge of its parent, at least.
constexpr int EdgeRoom = 2;
// What stands between a text of a radio group's column and the next column.
constexpr int ColumnRoom = 6;

QString Text(const TControl* control)
{
    return WideToQString(CaptionShown(control));
}

// Measures the controls of one window in one language and notes each text
// that does not fit, naming window, control, language and by how much.
class TFitCheck {
public:
    TFitCheck(TCustomForm* window, std::string language) : Window(window), Language(std::move(language)) {}

    void CheckControls(TWinControl* parent)
    {
        CheckButtonsOfALine(parent);
        CheckTextsApart(parent);
        for (int i = 0; i < parent->ControlCount(); ++i) {
            TControl* control = parent->Controls(i);
            if (!control->GetVisible())
                continue;
            Check(parent, control);
            if (auto* pages = dynamic_cast<TPageControl*>(control)) {
                if (TTabSheet* page = pages->GetActivePage())
                    CheckControls(page);
            } else if (control->IsWindowed()) {
                CheckControls(static_cast<TWinControl*>(control));
            }
        }
    }

    std::vector<std::string> Faults;

private:
    void Fault(TControl* control, const QString& what)
    {
        Faults.push_back(Window->GetName() + "." + control->GetName() + " in " + Language + ": " +
                         what.toStdString());
    }
    void Overflow(TControl* control, const QString& text, int need, int has, const char* what = "")
    {
        if (need > has)
            Fault(control, QStringLiteral("\"%1\"%2 needs %3 px, has %4: %5 px over")
                               .arg(text, QString::fromUtf8(what))
                               .arg(need)
                               .arg(has)
                               .arg(need - has));
    }
    // The control's rectangle in the window's client area.
    TRect InWindow(TControl* control)
    {
        const TPoint origin = Window->ScreenToClient(control->ClientToScreen(TPoint(0, 0)));
        return TRect(origin.X, origin.Y, origin.X + control->GetWidth(), origin.Y + control->GetHeight());
    }
    void InsideWindow(TControl* control)
    {
        const TRect r = InWindow(control);
        if (r.Right > Window->GetClientWidth() || r.Left < 0)
            Fault(control, QStringLiteral("stands at %1 to %2, outside the window's %3 px: %4 px over")
                               .arg(r.Left)
                               .arg(r.Right)
                               .arg(Window->GetClientWidth())
                               .arg(std::max(r.Right - Window->GetClientWidth(), -r.Left)));
    }
    // Whether its parent keeps a text inside itself (a scroll box scrolls,
    // an aligned control takes the parent's room).
    static bool InsideParentCounts(TWinControl* parent, TControl* control)
    {
        return !dynamic_cast<TScrollBox*>(parent) && control->GetAlign() == alNone;
    }

    void Check(TWinControl* parent, TControl* control)
    {
        QWidget* widget = control->IsWindowed() ? Surface(static_cast<TWinControl*>(control)) : nullptr;
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            CheckButton(parent, control, button);
        } else if (auto* label = dynamic_cast<TCustomLabel*>(control)) {
            CheckLabel(parent, label);
        } else if (auto* tool = dynamic_cast<TToolButton*>(control)) {
            CheckToolButton(parent, tool);
        } else if (auto* bar = dynamic_cast<TCustomStatusBar*>(control)) {
            CheckStatusBar(bar);
        } else if (auto* group = dynamic_cast<TCustomGroupBox*>(control)) {
            CheckGroupCaption(group);
        } else if (auto* view = dynamic_cast<TCustomListView*>(control)) {
            CheckHeaders(view);
        } else if (auto* grid = dynamic_cast<TStringGrid*>(control)) {
            CheckGrid(grid);
        }
    }

    // The texts of labels, check boxes and radio buttons side by side do not
    // run into each other (a check box's caption into the caption over a
    // table beside it).
    void CheckTextsApart(TWinControl* parent)
    {
        std::vector<std::pair<TControl*, QRect>> texts;
        for (int i = 0; i < parent->ControlCount(); ++i) {
            TControl* control = parent->Controls(i);
            if (!control->GetVisible() || Text(control).trimmed().isEmpty())
                continue;
            QWidget* widget = control->IsWindowed() ? Surface(static_cast<TWinControl*>(control)) : nullptr;
            if (auto* label = dynamic_cast<TCustomLabel*>(control)) {
                const QRect ink = LabelInk(label);
                if (!ink.isEmpty())
                    texts.emplace_back(control, ink);
            } else if (qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget)) {
                const TTextRoom room = ButtonTextRoom(static_cast<QAbstractButton*>(widget));
                texts.emplace_back(control,
                                   QRect(control->GetLeft() + room.Room.left(),
                                         control->GetTop() + room.Room.top(), room.Need, room.Room.height()));
            }
        }
        for (size_t a = 0; a < texts.size(); ++a)
            for (size_t b = a + 1; b < texts.size(); ++b)
                if (texts[a].second.intersects(texts[b].second))
                    Fault(texts[a].first, QStringLiteral("\"%1\" runs into \"%2\" of %3")
                                              .arg(Text(texts[a].first), Text(texts[b].first),
                                                   QString::fromStdString(texts[b].first->GetName())));
    }

    // Buttons side by side say different things: two that add different
    // elements with one caption leave the user guessing.
    void CheckButtonsOfALine(TWinControl* parent)
    {
        std::map<std::pair<int, QString>, TControl*> seen;
        for (int i = 0; i < parent->ControlCount(); ++i) {
            TControl* control = parent->Controls(i);
            QWidget* widget = control->IsWindowed() ? Surface(static_cast<TWinControl*>(control)) : nullptr;
            auto* button = qobject_cast<QPushButton*>(widget);
            if (!control->GetVisible() || !button || button->text().remove(QChar('&')).isEmpty())
                continue;
            const auto [place, added] =
                seen.emplace(std::pair{int(control->GetTop()), button->text().remove(QChar('&'))}, control);
            if (!added)
                Fault(control, QStringLiteral("\"%1\" is the caption of %2 on its line too")
                                   .arg(button->text(), QString::fromStdString(place->second->GetName())));
        }
    }

    // A table shows all its columns side by side from the first, none
    // scrolled out of sight, and each header whole: on one line, or broken
    // between words over the lines its header row holds, each line inside
    // its column; and with every letter (no "?" for one).
    void CheckGrid(TStringGrid* grid)
    {
        auto* wide = dynamic_cast<TUniStringGrid*>(grid);
        int columns = 0;
        for (int c = 0; c < grid->GetColCount(); ++c)
            columns += grid->GetColWidth(c) + grid->GetGridLineWidth();
        if (grid->GetLeftCol() != grid->GetFixedCols())
            Fault(grid, QStringLiteral("its columns from the first are scrolled out of sight"));
        Overflow(grid, QStringLiteral("its columns"), columns, grid->GetClientWidth(), " (side by side)");
        TCanvas* canvas = grid->GetCanvas();
        canvas->Font->Assign(grid->GetFont());
        const int lineHeight = std::max(1, int(canvas->TextHeight("Wg")));
        for (int row = 0; row < grid->GetFixedRows(); ++row) {
            const int lines = std::max(1, grid->GetRowHeight(row) / lineHeight);
            for (int c = 0; c < grid->GetColCount(); ++c) {
                const QString header =
                    WideToQString(wide ? wide->GetCells(c, row) : AnsiToWide(grid->GetCells(c, row)));
                if (header.contains(QChar('?')))
                    Fault(grid, QStringLiteral("header \"%1\" shows \"?\" for a letter").arg(header));
                const int room = grid->GetColWidth(c) - 4;
                int used = 0;
                QString line;
                for (const QString& word : header.split(QChar(' '), Qt::SkipEmptyParts)) {
                    const QString longer = line.isEmpty() ? word : line + QChar(' ') + word;
                    if (!line.isEmpty() && CanvasTextWidth(grid->GetFont(), QStringToWide(longer)) <= room) {
                        line = longer;
                        continue;
                    }
                    used += !line.isEmpty();
                    line = word;
                    Overflow(grid, word, CanvasTextWidth(grid->GetFont(), QStringToWide(word)), room,
                             QStringLiteral(" (a word of header \"%1\")").arg(header).toUtf8().constData());
                }
                used += !line.isEmpty();
                if (used > lines)
                    Fault(grid, QStringLiteral("header \"%1\" needs %2 lines, its row holds %3")
                                    .arg(header)
                                    .arg(used)
                                    .arg(lines));
            }
        }
    }

    // A Qt button: its text at the button's font in the room its style
    // gives the text (inside the frame; beside the indicator of a check box
    // or radio button).
    void CheckButton(TWinControl* parent, TControl* control, QAbstractButton* button)
    {
        const QString text = button->text().remove(QChar('&'));
        if (text.isEmpty())
            return;
        const TTextRoom room = ButtonTextRoom(button);
        Overflow(control, text, room.Need, room.Room.width());
        // A text of a group's column ends with air before the next column's button.
        if (HasColumnRightOf(parent, control))
            Overflow(control, text, room.Need + ColumnRoom, room.Room.width(),
                     " (and air before the next column)");
        InsideWindow(control);
        if (InsideParentCounts(parent, control))
            Overflow(control, text, control->GetLeft() + room.Room.right() + 1 + EdgeRoom,
                     parent->GetClientRect().Right, " (to the edge of its parent)");
    }

    // Whether `control` stands in a column of a radio group's buttons with
    // another column to its right.
    static bool HasColumnRightOf(TWinControl* parent, TControl* control)
    {
        if (!dynamic_cast<TCustomGroupBox*>(parent) || parent->property("Columns").toInt() < 2)
            return false;
        for (int i = 0; i < parent->ControlCount(); ++i)
            if (TControl* other = parent->Controls(i);
                other->GetVisible() && other->GetLeft() > control->GetLeft())
                return true;
        return false;
    }

    // A label: where its ink lies as it paints itself.
    void CheckLabel(TWinControl* parent, TCustomLabel* label)
    {
        const QString text = Text(label);
        if (text.trimmed().isEmpty())
            return;
        const QRect ink = LabelInk(label);
        if (ink.isEmpty())
            return;
        const TRect box = label->BoundsRect();
        if (label->GetWordWrap()) {
            Overflow(label, text, ink.height(), box.Height(), " (the height of its lines)");
            Overflow(label, text, WrappedLinesEnd(label, text), box.Width(), " (its widest line)");
        } else {
            Overflow(label, text,
                     std::max(ink.right() + 1, int(box.Right)) - std::min(ink.left(), int(box.Left)),
                     box.Width());
        }
        if (InsideParentCounts(parent, label))
            Overflow(label, text, ink.right() + 1 + EdgeRoom, parent->GetClientRect().Right,
                     " (to the edge of its parent)");
    }

    // A tool button that shows its caption: no ink of it at either edge
    // inside its frame, where a caption too wide is cut.
    void CheckToolButton(TWinControl* parent, TToolButton* tool)
    {
        auto* bar = dynamic_cast<TToolBar*>(parent);
        if (!bar || !bar->GetShowCaptions() || tool->GetStyle() == TToolButton::tbsSeparator ||
            tool->GetStyle() == TToolButton::tbsDivider)
            return;
        QString text = WideToQString(bar->ButtonText(tool));
        text.remove(QChar('&'));
        InsideWindow(tool);
        // One row: no button below the bar's first.
        for (int i = 0; i < bar->ControlCount(); ++i)
            if (TControl* first = bar->Controls(i); first->GetVisible()) {
                if (tool->GetTop() > first->GetTop())
                    Fault(tool, QStringLiteral("\"%1\" wraps to a second row of its bar").arg(text));
                break;
            }
        if (text.isEmpty())
            return;
        const std::string edge = ToolCaptionAtEdge(bar, tool);
        if (!edge.empty())
            Fault(tool, QStringLiteral("\"%1\" runs to the %2 edge of its %3-pixel button")
                            .arg(text, QString::fromStdString(edge))
                            .arg(tool->GetWidth()));
    }

    // A group box's caption on its frame: drawn with and without it, on a
    // box wide enough for any caption; its ink ends inside the box.
    void CheckGroupCaption(TCustomGroupBox* group)
    {
        const QString text = Text(group);
        if (text.isEmpty())
            return;
        const QRect ink = GroupCaptionInk(group, text);
        if (!ink.isEmpty())
            Overflow(group, text, ink.right() + 1 + EdgeRoom, group->GetWidth());
    }

    // A list view's headers: each column's caption in the room its header
    // style gives a section's label, and the columns the layout stood side
    // by side in the view still so.
    void CheckHeaders(TCustomListView* view)
    {
        const THeaders headers = HeadersOf(view);
        for (const THeaderSection& section : headers.Sections)
            Overflow(view, section.Text, section.Need, section.Room,
                     QStringLiteral(" (column %1)").arg(section.Column).toUtf8().constData());
        if (!headers.Sections.empty() && LayoutColumnsWidth(view) <= headers.Viewport)
            Overflow(view, QStringLiteral("its columns"), headers.Length, headers.Viewport,
                     " (side by side)");
    }

    void CheckStatusBar(TCustomStatusBar* bar)
    {
        InsideWindow(bar);
        // Where the panels end: the bar's end, or a control standing there.
        int end = bar->GetClientRect().Right;
        for (int i = 0; i < bar->ControlCount(); ++i)
            if (TControl* control = bar->Controls(i); control->GetVisible() && control->GetAlign() == alRight)
                end = std::min(end, int(control->GetLeft()));
        const bool simple = bar->GetSimplePanel() || bar->GetPanels()->Count() == 0;
        for (int p = simple ? -1 : 0; p < (simple ? 0 : bar->GetPanels()->Count()); ++p) {
            const QString text = WideToQString(bar->WholeText(p));
            const TRect area = bar->PanelArea(p);
            if (area.Right > end)
                Fault(bar, QStringLiteral("panel %1 \"%2\" reaches to %3, past the bar's %4: %5 px over")
                               .arg(p)
                               .arg(text)
                               .arg(area.Right)
                               .arg(end)
                               .arg(area.Right - end));
            if (!bar->PanelTextCut(p))
                continue;
            // A cut text: the tip over its panel shows it whole.
            THintInfo info;
            info.HintControl = bar;
            info.CursorPos = TPoint((area.Left + area.Right) / 2, (area.Top + area.Bottom) / 2);
            bar->Perform(CM_HINTSHOW, 0, LPARAM(&info));
            const QString tip = WideToQString(WideGetShortHint(WideGetHint(bar)));
            if (tip != text || !bar->GetShowHint())
                Fault(bar,
                      QStringLiteral("panel %1 shows \"%2\" cut, its tip is \"%3\"").arg(p).arg(text, tip));
        }
    }

    TCustomForm* Window;
    std::string Language;
};

// The longest message the program has in the current language: what a
// status line must hold.
WideString LongestMessage()
{
    WideString longest;
    for (const WideString& text : MessageTexts)
        if (text.size() > longest.size())
            longest = text;
    return longest;
}

class WindowsFit : public apptest::ProgramTest {
protected:
    // A window made and shown, checked in each of its states (a page, a
    // chosen block) as a user brings it there.
    struct TWindowCase {
        const char* Name;
        std::function<TCustomForm*()> Open;
        // Each state in turn: brings the window there.
        std::vector<std::function<void(TCustomForm*)>> States;
        // The class of the printer chosen while it shows (some show more for one).
        int PrinterClass = 0;
    };

    static std::function<void(TCustomForm*)> Page(const char* pages, int index)
    {
        return [pages, index](TCustomForm* window) {
            auto* control = qobject_cast<TPageControl*>(window->FindComponent(pages));
            ASSERT_NE(control, nullptr) << pages;
            control->SetActivePage(control->Pages(index));
        };
    }

    std::vector<TWindowCase> Cases()
    {
        std::vector<TWindowCase> cases;
        std::vector<std::function<void(TCustomForm*)>> main = {
            [](TCustomForm*) { FormMain->ShowStatusMessage(LongestMessage); },
            [](TCustomForm*) { FormMain->ShowStop(true); }};
        // The property bar names each kind of object over its X field.
        for (int type : {otCircle, otRectangle, otRounded, otFilledCircle, otFilledRectangle, otFilledRounded,
                         otText, otLine, otGraphic, otBarcode})
            main.push_back([type](TCustomForm*) {
                FormMain->ShowObjectInfo(type, 90, 12, 0.5f, 123.45f, 234.56f, 34.5f, 45.6f);
            });
        cases.push_back({"FormMain", [] { return static_cast<TCustomForm*>(FormMain); }, main});
        cases.push_back(
            {"FormPostview", [] { return static_cast<TCustomForm*>(OnDemand(FormPostview)); }, {}});
        // One more button on its bar.
        cases.push_back(
            {"FormPostview", [] { return static_cast<TCustomForm*>(OnDemand(FormPostview)); }, {}, 1});
        cases.push_back({"FormNetwork",
                         [] { return static_cast<TCustomForm*>(OnDemand(FormNetwork)); },
                         {Page("PageControlNetwork", 0), Page("PageControlNetwork", 1)}});
        std::vector<std::function<void(TCustomForm*)>> diagnostics = {
            Page("PageControlService", 0),
            [](TCustomForm*) { FormDiagnostics->_StatusBarDiagnostics->SetSimpleText(LongestMessage()); }};
        diagnostics.push_back(Page("PageControlService", 3));
        for (TUniToolButton* block : OnDemand(FormDiagnostics)->BlockButtons())
            diagnostics.push_back([block](TCustomForm*) { FormDiagnostics->ToolButtonBrakesClick(block); });
        cases.push_back({"FormDiagnostics",
                         [] { return static_cast<TCustomForm*>(OnDemand(FormDiagnostics)); }, diagnostics});
        // The printers' columns, Timeout the last.
        cases.push_back({"FormFavourites", [] { return static_cast<TCustomForm*>(FavouritesWindow()); }, {}});
        // A new printer, as it fills in: why Store setup waits, each time.
        cases.push_back(
            {"FormCommunications",
             [] { return static_cast<TCustomForm*>(CommunicationsWindow()); },
             {[](TCustomForm*) { FormCommunications->NewConnection("10", "1024"); },
              [](TCustomForm*) { FormCommunications->LabeledEditNewName->SetText(u"Line 1"); },
              [](TCustomForm*) {
                  FormCommunications->LabeledEditNewName->SetText(u"");
                  FormCommunications->_ComboBoxPrinterType->SetItemIndex(0);
                  FormCommunications->_ComboBoxPrinterType->SetText(
                      FormCommunications->PrinterTypeNames().front());
                  FormCommunications->LabeledEditNewNameChange(FormCommunications);
              },
              Page("PageControlNetwork", 1),
              [](TCustomForm*) { FormCommunications->RadioGroupCommunicateUsing->SetItemIndex(0); }}});
        // The text field editor's date and counter pages, a printer that
        // offers every button and setting of them chosen.
        auto kind = [](int fieldKind, TUniTabSheet* TFormTextPreview::*page) {
            return [fieldKind, page](TCustomForm*) {
                FormTextPreview->RadioGroupTextFieldType->SetItemIndex(fieldKind);
                FormTextPreview->RadioGroupTextFieldTypeClick(FormTextPreview);
                FormTextPreview->PageControlText->SetActivePage(FormTextPreview->*page);
            };
        };
        cases.push_back({"FormTextPreview",
                         [] { return static_cast<TCustomForm*>(OnDemand(FormTextPreview)); },
                         {kind(TFormTextPreview::fkDateTime, &TFormTextPreview::_TabSheet1),
                          kind(TFormTextPreview::fkCounter, &TFormTextPreview::_TabSheet2),
                          [](TCustomForm*) {
                              FormTextPreview->CheckBoxUseExternalTrigger->SetCheckedState(true);
                              FormTextPreview->CheckBoxUseExternalTriggerClick(FormTextPreview);
                          }},
                         1});
        cases.push_back({"FormFontManagement",
                         [] { return static_cast<TCustomForm*>(OnDemand(FormFontManagement)); },
                         {}});
        cases.push_back(
            {"FormPreferences", [] { return static_cast<TCustomForm*>(OnDemand(FormPreferences)); }, {}});
        // The user list written: where to, on its status line.
        cases.push_back(
            {"FormUser", [] { return static_cast<TCustomForm*>(OnDemand(FormUser)); }, {[](TCustomForm*) {
                 FormUser->_StatusBarUser->SetSimpleText(
                     MessageText(TextUsersWritten, {10, u"/home/operator/.local/share/varnimo/Users.INI"}));
             }}});
        return cases;
    }
};

TEST_F(WindowsFit, EveryTextOfTheWindowsFitsInEveryLanguage)
{
    Start();
    std::vector<TWindowCase> cases = Cases();
    for (const char* language : LanguageKeys) {
        ChangeLanguage(language);
        ASSERT_EQ(CurrentLanguage, language);
        for (TWindowCase& window : cases) {
            const int printerClass = PrinterModelClass;
            PrinterModelClass = window.PrinterClass;
            TCustomForm* form = window.Open();
            ASSERT_NE(form, nullptr) << window.Name;
            form->Show();
            guitest::Settle();
            std::vector<std::function<void(TCustomForm*)>> states = window.States;
            if (states.empty())
                states.push_back([](TCustomForm*) {});
            // Each fault once, however many states show it.
            std::set<std::string> faults;
            for (auto& state : states) {
                state(form);
                guitest::Settle();
                TFitCheck check(form, language);
                check.CheckControls(form);
                faults.insert(check.Faults.begin(), check.Faults.end());
            }
            for (const std::string& fault : faults)
                ADD_FAILURE() << fault;
            if (form != FormMain)
                form->Hide();
            PrinterModelClass = printerClass;
        }
        FormMain->ShowStop(false);
    }
}

} // namespace
