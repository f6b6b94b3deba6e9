#include "platform/chart/Chart.h"

#include "platform/chart/ChartDecimation.h"
#include "platform/chart/ChartSeries.h"
#include "platform/gui/controls/CommonControls.h"
#include "platform/gui/graphics/AnsiText.h"
#include "platform/os/FileReplace.h"
#include "platform/os/Folders.h"

#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QTimer>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

// The chart window's class, under a name of our own.
constexpr const char* ChartClassName = "VarnimoChart";
// The data's range is widened by this part on each side, so that a trace on
// its highest or lowest value is not drawn on the plot's edge.
constexpr double RangeMargin = 0.04;
// A drag shorter than this is a click, not a zoom.
constexpr int SmallestDrag = 4;
constexpr int FootGap = 4;
// Tick marks an axis that fits the data starts from (it may round to others).
constexpr int AxisTicks = 6;

} // namespace

// The widget of a chart's window: a Qt chart view with two value axes, the
// foot line, and zooming by dragging with the left button.
class TChartWidget : public QChartView {
public:
    explicit TChartWidget(QWidget* parent) : QChartView(new QChart(), parent)
    {
        setRubberBand(QChartView::NoRubberBand);
        setRenderHint(QPainter::Antialiasing, false);
        setFrameShape(QFrame::NoFrame);
        QChart* c = chart();
        c->setBackgroundRoundness(0);
        c->setAnimationOptions(QChart::NoAnimation);
        c->legend()->setAlignment(Qt::AlignRight);
        AxisX = new QValueAxis();
        AxisY = new QValueAxis();
        c->addAxis(AxisX, Qt::AlignBottom);
        c->addAxis(AxisY, Qt::AlignLeft);
        Foot = new QGraphicsSimpleTextItem(c);
        Band = new QRubberBand(QRubberBand::Rectangle, viewport());
    }

    QValueAxis* AxisX;
    QValueAxis* AxisY;
    QGraphicsSimpleTextItem* Foot;
    std::function<void(double, double, double, double)> OnZoom;
    std::function<void()> OnUndoZoom;
    std::function<void()> OnResized;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        Origin = event->position().toPoint();
        Dragging = true;
        Band->setGeometry(QRect(Origin, QSize()));
        Band->show();
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (Dragging)
            Band->setGeometry(QRect(Origin, event->position().toPoint()).normalized());
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (!Dragging || event->button() != Qt::LeftButton)
            return;
        Dragging = false;
        Band->hide();
        const QPoint end = event->position().toPoint();
        if (end.x() < Origin.x() && end.y() < Origin.y()) {
            if (OnUndoZoom)
                OnUndoZoom();
            return;
        }
        if (end.x() - Origin.x() < SmallestDrag || end.y() - Origin.y() < SmallestDrag || !OnZoom)
            return;
        const QPointF a = chart()->mapToValue(chart()->mapFromScene(mapToScene(Origin)));
        const QPointF b = chart()->mapToValue(chart()->mapFromScene(mapToScene(end)));
        OnZoom(std::min(a.x(), b.x()), std::max(a.x(), b.x()), std::min(a.y(), b.y()),
               std::max(a.y(), b.y()));
    }
    void mouseDoubleClickEvent(QMouseEvent*) override {}
    void resizeEvent(QResizeEvent* event) override
    {
        QChartView::resizeEvent(event);
        if (OnResized)
            OnResized();
    }

private:
    QRubberBand* Band;
    QPoint Origin;
    bool Dragging = false;
};

// ---------------------------------------------------------------- titles, axes, legend

TChartTitle::TChartTitle(TChart* Chart) : Chart(Chart), Text(new TStringList())
{
    Text->setParent(this);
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
    for (QObject* part : std::initializer_list<QObject*>{Title, Foot, BottomAxis, LeftAxis, Legend})
        part->setParent(this);
    Width = 400;
    Height = 250;
    TabStop = false;
}

TChart::~TChart()
{
    for (TChartSeries* series : SeriesList) {
        series->ParentChart = nullptr;
        series->Detach();
    }
    SeriesList.clear();
}

void TChart::CreateParams(TCreateParams& Params)
{
    TWinControl::CreateParams(Params);
    RegisterCommonControlClass(
        ChartClassName, [](TWindowObject*, QWidget* parent) -> QWidget* { return new TChartWidget(parent); });
    CreateSubClass(Params, ChartClassName);
}

void TChart::CreateWnd()
{
    TWinControl::CreateWnd();
    BuildView();
}

void TChart::DestroyWnd()
{
    // The Qt series go with the widget.
    for (TChartSeries* series : SeriesList)
        series->Detach();
    TWinControl::DestroyWnd();
}

TChartWidget* TChart::View() const
{
    return HandleAllocated() ? dynamic_cast<TChartWidget*>(WidgetOf(WindowHandle())) : nullptr;
}

void TChart::BuildView()
{
    TChartWidget* view = View();
    if (!view)
        return;
    view->OnZoom = [this](double x0, double x1, double y0, double y1) { ZoomTo(x0, x1, y0, y1); };
    view->OnUndoZoom = [this] { UndoZoom(); };
    view->OnResized = [this] { Changed(); };
    for (TChartSeries* series : SeriesList)
        if (!series->QtSeries()) {
            QAbstractSeries* shown = series->MakeQtSeries();
            view->chart()->addSeries(shown);
            shown->attachAxis(view->AxisX);
            shown->attachAxis(view->AxisY);
        }
    Refresh();
}

void TChart::AddSeries(TChartSeries* Series)
{
    if (std::find(SeriesList.begin(), SeriesList.end(), Series) != SeriesList.end())
        return;
    SeriesList.push_back(Series);
    Series->ParentChart = this;
    if (TChartWidget* view = View()) {
        QAbstractSeries* shown = Series->MakeQtSeries();
        view->chart()->addSeries(shown);
        shown->attachAxis(view->AxisX);
        shown->attachAxis(view->AxisY);
    }
    Changed();
}

void TChart::RemoveSeries(TChartSeries* Series)
{
    auto at = std::find(SeriesList.begin(), SeriesList.end(), Series);
    if (at == SeriesList.end())
        return;
    SeriesList.erase(at);
    Series->ParentChart = nullptr;
    if (QAbstractSeries* shown = Series->QtSeries()) {
        if (TChartWidget* view = View())
            view->chart()->removeSeries(shown);
        Series->Detach();
        delete shown;
    }
    Changed();
}

void TChart::GetChildren(TGetChildProc Proc, TComponent* Root)
{
    TWinControl::GetChildren(Proc, Root);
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
    if (RefreshPending || Refreshing || (ComponentState & csDestroying))
        return;
    TChartWidget* view = View();
    if (!view)
        return;
    RefreshPending = true;
    QTimer::singleShot(0, view, [this] {
        if (RefreshPending)
            Refresh();
    });
}

void TChart::FitAxes()
{
    if (IsZoomed)
        return;
    bool any = false;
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
    LeftAxis->Minimum = y0 >= 0 && y0 - margin < 0 ? 0 : y0 - margin;
    LeftAxis->Maximum = y1 <= 0 && y1 + margin > 0 ? 0 : y1 + margin;
}

void TChart::ShowTexts()
{
    TChartWidget* view = View();
    QChart* chart = view->chart();
    chart->setTitle(Title->Shown());
    view->AxisX->setTitleText(AnsiToQString(BottomAxis->GetTitle()->GetCaption()));
    view->AxisY->setTitleText(AnsiToQString(LeftAxis->GetTitle()->GetCaption()));
    chart->legend()->setVisible(Legend->GetVisible());
    view->Foot->setText(Foot->Shown());
    PlaceFoot();
}

void TChart::PlaceFoot()
{
    TChartWidget* view = View();
    QChart* chart = view->chart();
    const QRectF text = view->Foot->boundingRect();
    QMargins margins = chart->margins();
    margins.setBottom(text.isEmpty() ? FootGap : int(std::ceil(text.height())) + 2 * FootGap);
    chart->setMargins(margins);
    const QRectF whole = chart->rect();
    view->Foot->setPos(whole.center().x() - text.width() / 2, whole.bottom() - text.height() - FootGap);
}

void TChart::ApplyRanges()
{
    TChartWidget* view = View();
    // The axes' numbers in the program's locale, as its other numbers.
    view->chart()->setLocalizeNumbers(true);
    view->chart()->setLocale(QLocale());
    view->AxisX->setRange(BottomAxis->Minimum, BottomAxis->Maximum);
    view->AxisY->setRange(LeftAxis->Minimum, LeftAxis->Maximum);
    if (IsZoomed)
        return;
    // Round tick values; the range grows to them.
    for (QValueAxis* axis : {view->AxisX, view->AxisY}) {
        axis->setTickCount(AxisTicks);
        axis->applyNiceNumbers();
    }
    BottomAxis->Minimum = view->AxisX->min();
    BottomAxis->Maximum = view->AxisX->max();
    LeftAxis->Minimum = view->AxisY->min();
    LeftAxis->Maximum = view->AxisY->max();
}

void TChart::ShowData()
{
    TChartWidget* view = View();
    TChartViewport viewport;
    viewport.XMin = BottomAxis->Minimum;
    viewport.XMax = BottomAxis->Maximum;
    viewport.YMin = LeftAxis->Minimum;
    viewport.YMax = LeftAxis->Maximum;
    const QRectF plot = view->chart()->plotArea();
    viewport.Columns = std::max(1, int(std::ceil(plot.width())));
    viewport.Rows = std::max(1, int(std::ceil(plot.height())));
    for (TChartSeries* series : SeriesList)
        series->ShowPoints(viewport);
}

void TChart::Refresh()
{
    RefreshPending = false;
    TChartWidget* view = View();
    if (!view || Refreshing)
        return;
    Refreshing = true;
    FitAxes();
    ShowTexts();
    ApplyRanges();
    // The plot area follows the texts and the axis labels: the data is
    // placed on it once it has settled.
    view->chart()->layout()->activate();
    PlaceFoot();
    ShowData();
    Refreshing = false;
}

QImage TChart::Grab()
{
    HandleNeeded();
    TChartWidget* view = View();
    if (!view)
        return {};
    // A chart on a page never shown has no size yet: it is drawn at the size
    // of the nearest control around it that has one.
    QSize size(Width, Height);
    for (TWinControl* around = Parent; size.isEmpty() && around; around = around->GetParent())
        size = QSize(around->GetClientWidth(), around->GetClientHeight());
    if (size.isEmpty())
        size = QSize(400, 250);
    if (view->size() != size)
        view->resize(size);
    Refresh();
    QImage image(view->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    view->render(&painter);
    return image;
}

bool TChart::SaveToBitmapFile(const AnsiString& FileName)
{
    const QImage image = Grab().convertToFormat(QImage::Format_RGB888);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "BMP"))
        return false;
    return ReplaceFileContents(NativePathFromAnsi(FileName), bytes.constData(), size_t(bytes.size()));
}

QPointF TChart::PointAt(double X, double Y)
{
    TChartWidget* view = View();
    if (!view)
        return {};
    Refresh();
    const QPointF scene = view->chart()->mapToScene(view->chart()->mapToPosition(QPointF(X, Y)));
    return QPointF(view->mapFromScene(scene));
}
