/*
 * Runs the chart control on a view loaded from a program module, which draws the series on its own
 * widget. Changes from titles, axes, series and the view's gestures all end in Changed, which
 * schedules one Refresh on the next turn of the event loop. Refresh fits the axes to the data
 * unless zoomed, and sends the texts and ranges, which the view may round outward. It then lets
 * the view settle its plot area and hands each series only the points its pixels need. The chart
 * keeps the series list and each series keeps a pointer back; AddSeries and RemoveSeries keep the
 * two in step.
 */
#include "platform/chart/Chart.h"

#include "platform/chart/ChartDecimation.h"
#include "platform/chart/ChartSeries.h"
#include "platform/chart/ChartView.h"
#include "platform/gui/controls/CommonControls.h"
#include "platform/gui/graphics/AnsiText.h"
#include "platform/os/FileReplace.h"
#include "platform/os/Folders.h"
#include "platform/os/ProgramModules.h"
#include "platform/rtl/SystemTexts.h"

#include <QBuffer>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// The chart window's class, under a name of our own.
constexpr const char* ChartClassName = "VarnimoChart";
// The data's range is widened by this part on each side, so that a trace on
// its highest or lowest value is not drawn on the plot's edge.
constexpr double RangeMargin = 0.04;
// Tick marks an axis that fits the data starts from (it may round to others).
constexpr int AxisTicks = 6;

// The widget of a chart's window: the module's view, or where the module
// cannot be loaded, its reason in the user's language in the chart's own
// area, where the user looks for the chart.
QWidget* NewChartWidget(QWidget* parent)
{
    std::string failure;
    // On a null symbol, failure is passed on into the text the user is shown.
    if (auto* make = reinterpret_cast<TNewChartView*>(
            ProgramModuleSymbol(ChartModuleName, NewChartViewSymbol, failure)))
        return make(parent)->Widget();
    const QString reason = QString::fromStdU16String(
        ProgramModuleFailureText(SystemTextChartsNotDrawn, ChartModuleName, failure));
    qWarning("%s", qUtf8Printable(reason));
    auto* said = new QLabel(reason, parent);
    said->setObjectName(QStringLiteral("ChartNotDrawn"));
    said->setAlignment(Qt::AlignCenter);
    said->setWordWrap(true);
    said->setMargin(8);
    return said;
}

} // namespace

// ---------------------------------------------------------------- titles, axes, legend

TChartTitle::TChartTitle(TChart* Chart) : Chart(Chart), Text(new TStringList())
{
    Text->setParent(this);
    // Any edit of the lines redraws the chart.
    Text->OnChange = [this](TObject*) { this->Chart->Changed(); };
}

TChartTitle::~TChartTitle() = default;

void TChartTitle::SetVisible(bool Value)
{
    Visible = Value;
    Chart->Changed();
}

QString TChartTitle::Shown() const
{
    if (!Visible)
        return {};
    QStringList lines;
    for (int i = 0; i < Text->GetCount(); ++i)
        lines << AnsiToQString(Text->Get(i));
    return lines.join(QLatin1Char('\n'));
}

void TChartAxisTitle::SetCaption(const AnsiString& Value)
{
    Caption = Value;
    Chart->Changed();
}

void TChartLegend::SetVisible(bool Value)
{
    Visible = Value;
    Chart->Changed();
}

// ---------------------------------------------------------------- the chart

TChart::TChart(TComponent* AOwner)
    : TWinControl(AOwner), Title(new TChartTitle(this)), Foot(new TChartTitle(this)),
      BottomAxis(new TChartAxis(this)), LeftAxis(new TChartAxis(this)), Legend(new TChartLegend(this))
{
    // Parented to the chart, these parts are deleted with it by Qt.
    for (QObject* part : std::initializer_list<QObject*>{Title, Foot, BottomAxis, LeftAxis, Legend})
        part->setParent(this);
    Width = 400;
    Height = 250;
    TabStop = false;
}

TChart::~TChart()
{
    for (TChartSeries* series : SeriesList) {
        // Cleared first, so that a series destroyed later does not call RemoveSeries on this
        // chart.
        series->ParentChart = nullptr;
        series->Detach();
    }
    SeriesList.clear();
}

void TChart::CreateParams(TCreateParams& Params)
{
    TWinControl::CreateParams(Params);
    RegisterCommonControlClass(
        ChartClassName, [](TWindowObject*, QWidget* parent) -> QWidget* { return NewChartWidget(parent); });
    CreateSubClass(Params, ChartClassName);
}

void TChart::CreateWnd()
{
    TWinControl::CreateWnd();
    // The view exists only once the window does, so the series are put on it here.
    BuildView();
}

void TChart::DestroyWnd()
{
    // The Qt series go with the widget.
    for (TChartSeries* series : SeriesList)
        series->Detach();
    TWinControl::DestroyWnd();
}

TChartView* TChart::View() const
{
    if (!HandleAllocated())
        return nullptr;
    QWidget* widget = WidgetOf(WindowHandle());
    // The module's widget carries its view as a pointer property; the label shown on failure has
    // none, which reads as 0 and gives null.
    return widget ? reinterpret_cast<TChartView*>(widget->property(ChartViewProperty).value<quintptr>())
                  : nullptr;
}

void TChart::ShowSeries(TChartSeries* Series)
{
    if (TChartView* view = View())
        Series->Shown = view->AddSeries(Series->Kind());
}

void TChart::BuildView()
{
    TChartView* view = View();
    if (!view)
        return;
    view->OnZoom = [this](double x0, double x1, double y0, double y1) { ZoomTo(x0, x1, y0, y1); };
    view->OnUndoZoom = [this] { UndoZoom(); };
    view->OnResized = [this] { Changed(); };
    // Only series not yet on the view are added, so none is shown twice.
    for (TChartSeries* series : SeriesList)
        if (!series->QtSeries())
            ShowSeries(series);
    Refresh();
}

void TChart::AddSeries(TChartSeries* Series)
{
    // Adding a series twice does nothing.
    if (std::find(SeriesList.begin(), SeriesList.end(), Series) != SeriesList.end())
        return;
    SeriesList.push_back(Series);
    // The series now reports this chart, which its setters notify of changes.
    Series->ParentChart = this;
    ShowSeries(Series);
    Changed();
}

void TChart::RemoveSeries(TChartSeries* Series)
{
    auto at = std::find(SeriesList.begin(), SeriesList.end(), Series);
    if (at == SeriesList.end())
        return;
    SeriesList.erase(at);
    Series->ParentChart = nullptr;
    // With a view, the view takes the Qt series off; without one, it is deleted here.
    if (QObject* shown = Series->QtSeries()) {
        Series->Detach();
        if (TChartView* view = View())
            view->RemoveSeries(shown);
        else
            delete shown;
    }
    Changed();
}

void TChart::NameSeries(TChartSeries* Series)
{
    if (TChartView* view = View(); view && Series->QtSeries())
        view->NameSeries(Series->QtSeries(), QString::fromStdU16String(Series->GetTitle()));
}

void TChart::GetChildren(TGetChildProc Proc, TComponent* Root)
{
    TWinControl::GetChildren(Proc, Root);
    // Only series owned by Root are handed on as the chart's children.
    for (TChartSeries* series : SeriesList)
        if (series->Owner == Root)
            Proc(series);
}

void TChart::UndoZoom()
{
    IsZoomed = false;
    Changed();
}

void TChart::ZoomTo(double XMin, double XMax, double YMin, double YMax)
{
    // The negated tests also reject NaN bounds, and an empty or reversed rectangle leaves the zoom
    // as it is.
    if (!(XMax > XMin) || !(YMax > YMin))
        return;
    IsZoomed = true;
    BottomAxis->Minimum = XMin;
    BottomAxis->Maximum = XMax;
    LeftAxis->Minimum = YMin;
    LeftAxis->Maximum = YMax;
    Changed();
}

void TChart::Changed()
{
    // One refresh is pending at a time; changes made during Refresh or while destroying schedule
    // none.
    if (RefreshPending || Refreshing || (ComponentState & csDestroying))
        return;
    TChartView* view = View();
    if (!view)
        return;
    RefreshPending = true;
    // With the view's widget as context, the call is dropped if the widget goes first. A direct
    // Refresh in between clears RefreshPending, so the timer then does nothing.
    QTimer::singleShot(0, view->Widget(), [this] {
        if (RefreshPending)
            Refresh();
    });
}

void TChart::FitAxes()
{
    // A zoom keeps the ranges the user chose.
    if (IsZoomed)
        return;
    bool any = false;
    // Without any series extent, both axes run from 0 to 1.
    double x0 = 0, x1 = 1, y0 = 0, y1 = 1;
    for (TChartSeries* series : SeriesList) {
        double a, b, c, d;
        if (!series->Extent(a, b, c, d))
            continue;
        if (!any) {
            x0 = a, x1 = b, y0 = c, y1 = d;
            any = true;
        } else {
            x0 = std::min(x0, a), x1 = std::max(x1, b), y0 = std::min(y0, c), y1 = std::max(y1, d);
        }
    }
    // A single x value, say 5, becomes 5 to 6; a flat y of 3 becomes 2 to 4.
    if (x1 <= x0)
        x1 = x0 + 1;
    if (y1 <= y0) {
        y0 -= 1;
        y1 += 1;
    }
    // The margin never takes the axis across zero: data from 0 up starts at 0.
    const double margin = (y1 - y0) * RangeMargin;
    BottomAxis->Minimum = x0;
    BottomAxis->Maximum = x1;
    // A y range from 10 to 100 has a margin of 3.6 and shows 6.4 to 103.6; a y range from 0 to 100
    // shows 0 to 104.
    LeftAxis->Minimum = y0 >= 0 && y0 - margin < 0 ? 0 : y0 - margin;
    LeftAxis->Maximum = y1 <= 0 && y1 + margin > 0 ? 0 : y1 + margin;
}

void TChart::ShowTexts()
{
    // Called only from Refresh, which has checked that View is not null; ApplyRanges and ShowData
    // rely on the same check.
    View()->ShowTexts(Title->Shown(), AnsiToQString(BottomAxis->GetTitle()->GetCaption()),
                      AnsiToQString(LeftAxis->GetTitle()->GetCaption()), Legend->GetVisible(), Foot->Shown());
}

void TChart::ApplyRanges()
{
    TChartRanges ranges{BottomAxis->Minimum, BottomAxis->Maximum, LeftAxis->Minimum, LeftAxis->Maximum};
    // Round tick values where the axes fit the data; the range grows to them.
    View()->ShowRanges(ranges, !IsZoomed, AxisTicks);
    // Written back so that ShowData and later fits start from the rounded ranges; no rounding is
    // asked for while zoomed.
    BottomAxis->Minimum = ranges.XMin;
    BottomAxis->Maximum = ranges.XMax;
    LeftAxis->Minimum = ranges.YMin;
    LeftAxis->Maximum = ranges.YMax;
}

void TChart::ShowData()
{
    TChartView* view = View();
    TChartViewport viewport;
    viewport.XMin = BottomAxis->Minimum;
    viewport.XMax = BottomAxis->Maximum;
    viewport.YMin = LeftAxis->Minimum;
    viewport.YMax = LeftAxis->Maximum;
    const QRectF plot = view->PlotArea();
    // There is at least one column and one row; a plot 300.4 pixels wide gives 301 columns.
    viewport.Columns = std::max(1, int(std::ceil(plot.width())));
    viewport.Rows = std::max(1, int(std::ceil(plot.height())));
    for (TChartSeries* series : SeriesList)
        if (QObject* shown = series->QtSeries())
            view->ShowSeries(shown, series->Look(), series->Points(viewport));
}

void TChart::Refresh()
{
    RefreshPending = false;
    TChartView* view = View();
    if (!view || Refreshing)
        return;
    // Guards against re-entry: Changed calls made by the steps below are ignored.
    Refreshing = true;
    FitAxes();
    ShowTexts();
    ApplyRanges();
    // The plot area follows the texts and the axis labels: the data is
    // placed on it once it has settled.
    view->Settle();
    ShowData();
    Refreshing = false;
}

QImage TChart::Grab()
{
    // Creates the window if needed, so a chart never shown still has a view to draw.
    HandleNeeded();
    TChartView* shown = View();
    if (!shown)
        return {};
    QWidget* view = shown->Widget();
    // A chart on a page never shown has no size yet: it is drawn at the size
    // of the nearest control around it that has one.
    QSize size(Width, Height);
    for (TWinControl* around = Parent; size.isEmpty() && around; around = around->GetParent())
        size = QSize(around->GetClientWidth(), around->GetClientHeight());
    if (size.isEmpty())
        size = QSize(400, 250);
    if (view->size() != size)
        view->resize(size);
    // Refreshed at once, so the image has the current data rather than a pending change.
    Refresh();
    QImage image(view->size(), QImage::Format_RGB32);
    // White shows under whatever the view leaves unpainted.
    image.fill(Qt::white);
    QPainter painter(&image);
    view->render(&painter);
    return image;
}

bool TChart::SaveToBitmapFile(const AnsiString& FileName)
{
    // RGB888 gives the saved bitmap its 24 bits per pixel.
    const QImage image = Grab().convertToFormat(QImage::Format_RGB888);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "BMP"))
        return false;
    // The whole file is built in memory before the one write.
    return ReplaceFileContents(NativePathFromAnsi(FileName), bytes.constData(), size_t(bytes.size()));
}

QPointF TChart::PointAt(double X, double Y)
{
    TChartView* view = View();
    if (!view)
        return {};
    // Refreshed first, so the mapping uses the current ranges and plot area.
    Refresh();
    return view->PointAt(X, Y);
}
