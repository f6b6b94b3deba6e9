// The windows whose texts users found cut, opened offscreen in each of the
// sixteen languages, each page shown as a user shows it: every text shows
// whole in its control and ends inside its parent, every button stands
// inside its window, the buttons of a bar that shows captions stand in one
// row, a word-wrapped text has room for its lines, and a status text too
// long for its panel ends in "..." with the whole text as the panel's tip.
#include "tests/app/AppTestSupport.h"

#include "admin/FormNetwork.h"
#include "admin/FormPostview.h"
#include "diagnostics/FormDiagnostics.h"
#include "localisation/LanguageNames.h"
#include "localisation/MessageTexts.h"
#include "platform/gui/comctrls/PageControl.h"
#include "platform/gui/comctrls/StatusBar.h"
#include "platform/gui/comctrls/ToolBar.h"
#include "platform/gui/controls/ScrollingWinControl.h"
#include "platform/gui/forms/LayoutFit.h"
#include "platform/gui/graphics/AnsiText.h"
#include "platform/gui/graphics/Canvas.h"
#include "platform/gui/stdctrls/GroupBox.h"
#include "platform/gui/stdctrls/Label.h"
#include "platform/gui/windows/WindowObject.h"
#include "widgets/controls/UniComCtrls.h"
#include "widgets/controls/UniControl.h"
#include "widgets/controls/UniStdCtrls.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QRadioButton>
#include <QStyle>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// What stands between a text and the edge of its parent, at least.
constexpr int EdgeRoom = 2;

QString Text(const TControl* control)
{
    return WideToQString(CaptionShown(control));
}

int CanvasWidth(TControl* control, const QString& text)
{
    return CanvasTextWidth(control->GetFont(), QStringToWide(text));
}

// Measures the controls of one window in one language and notes each text
// that does not fit, naming window, control, language and by how much.
class TFitCheck {
public:
    TFitCheck(TCustomForm* window, std::string language) : Window(window), Language(std::move(language)) {}

    void CheckControls(TWinControl* parent)
    {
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
    // A text that starts at `left` in its parent ends inside it, a little
    // before its edge.
    void InsideParent(TWinControl* parent, TControl* control, const QString& text, int left, int width)
    {
        if (dynamic_cast<TScrollBox*>(parent) || control->GetAlign() != alNone || text.isEmpty())
            return;
        Overflow(control, text, left + width + EdgeRoom, parent->GetClientRect().Right,
                 " (to the edge of its parent)");
    }

    void Check(TWinControl* parent, TControl* control)
    {
        QWidget* widget = control->IsWindowed()
                              ? ClientWidgetOf(static_cast<TWinControl*>(control)->WindowHandle())
                              : nullptr;
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            CheckButton(parent, control, button);
        } else if (auto* label = dynamic_cast<TCustomLabel*>(control)) {
            CheckLabel(parent, label);
        } else if (auto* tool = dynamic_cast<TToolButton*>(control)) {
            CheckToolButton(parent, tool);
        } else if (auto* bar = dynamic_cast<TCustomStatusBar*>(control)) {
            CheckStatusBar(bar);
        } else if (dynamic_cast<TCustomGroupBox*>(control) && !Text(control).isEmpty()) {
            const QString text = Text(control);
            Overflow(control, text, CanvasWidth(control, text) + 16, control->GetWidth());
        }
    }

    void CheckButton(TWinControl* parent, TControl* control, QAbstractButton* button)
    {
        const QString text = button->text().remove(QChar('&'));
        if (text.isEmpty())
            return;
        QStyle* style = button->style();
        const int width = QFontMetrics(button->font()).horizontalAdvance(text);
        int need = width + 2 * (style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button) + 2);
        if (qobject_cast<QCheckBox*>(button))
            need = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, button) +
                   style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, button) + width;
        else if (qobject_cast<QRadioButton*>(button))
            need = style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, button) +
                   style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, button) + width;
        if (!button->icon().isNull())
            need += button->iconSize().width();
        Overflow(control, text, need, button->width());
        InsideWindow(control);
        InsideParent(parent, control, text, control->GetLeft(), control->GetWidth() - EdgeRoom);
    }

    void CheckLabel(TWinControl* parent, TCustomLabel* label)
    {
        const QString text = Text(label);
        if (text.isEmpty())
            return;
        if (!label->GetWordWrap()) {
            const int width = CanvasWidth(label, text);
            Overflow(label, text, width, label->GetWidth());
            const int left = label->GetAlignment() == taRightJustify ? label->BoundsRect().Right - width
                             : label->GetAlignment() == taCenter
                                 ? label->GetLeft() + (label->GetWidth() - width) / 2
                                 : label->GetLeft();
            InsideParent(parent, label, text, left, width);
            return;
        }
        // Its lines, broken as it breaks them.
        QImage scratch(1, 1, QImage::Format_RGB32);
        TCanvas canvas;
        canvas.SetImage(&scratch);
        canvas.Font->Assign(label->GetFont());
        TRect box(0, 0, label->GetWidth(), 0);
        canvas.DrawTextW(QStringToWide(text), box, DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX | DT_CALCRECT);
        canvas.ReleasePainter();
        Overflow(label, text, box.Right, label->GetWidth(), " (its widest line)");
        Overflow(label, text, box.Bottom, label->GetHeight(), " (the height of its lines)");
        InsideParent(parent, label, text, label->GetLeft(), std::min(int(box.Right), label->GetWidth()));
    }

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
        // The caption with a blank's room on each side, so that it stays
        // apart from its neighbour's.
        int need = CanvasWidth(bar, text + QStringLiteral("  "));
        if (bar->GetList() && bar->GetImages())
            need += bar->GetImages()->GetWidth();
        Overflow(tool, text, need, tool->GetWidth());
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
        cases.push_back({"FormMain",
                         [] { return static_cast<TCustomForm*>(FormMain); },
                         {[](TCustomForm*) { FormMain->ShowStatusMessage(LongestMessage()); },
                          [](TCustomForm*) { FormMain->ShowStop(true); }}});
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
