// The chart package on Qt Charts: what a series hands Qt to draw (every
// point of a small series, a bounded number of a huge one, the same picture
// either way), traces drawn where their values put them, stairs and filled
// areas, titles and series read from a layout, zooming in and back, and the
// chart saved as a Windows bitmap that reads back pixel for pixel.
#include "tests/platform/gui/GuiTestSupport.h"

#include "platform/chart/Chart.h"
#include "platform/chart/ChartDecimation.h"
#include "platform/chart/ChartSeries.h"
#include "platform/chart/RegisterChartClasses.h"
#include "platform/gui/forms/Form.h"
#include "platform/gui/graphics/Bitmap.h"
#include "platform/gui/graphics/Color.h"
#include "platform/gui/windows/WindowObject.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/LayoutText.h"
#include "platform/rtl/ProgramLocale.h"
#include "tests/support/TempHome.h"

#include <QChartView>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QImage>
#include <QLocale>
#include <QXYSeries>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// ---------------------------------------------------------------- decimation

struct TDecimationCase {
    const char* Name;
    std::vector<double> X, Y;
    bool Stairs;
    int Columns;
    std::vector<QPointF> Expected;
};

TEST(ChartDecimation, KeepsWhatEachPixelColumnNeeds)
{
    const std::vector<TDecimationCase> cases = {
        {"a small line goes whole", {0, 1, 2}, {5, 6, 4}, false, 100, {{0, 5}, {1, 6}, {2, 4}}},
        {"stairs hold each level until the next point",
         {0, 1, 2},
         {5, 6, 4},
         true,
         100,
         {{0, 5}, {1, 5}, {1, 6}, {2, 6}, {2, 4}}},
        // One column: of nine points in it, the first, lowest, highest and
        // last are kept, in their order.
        {"a crowded column keeps its extremes",
         {0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8},
         {3, 9, 4, -2, 5, 6, 1, 2, 7},
         false,
         1,
         {{0, 3}, {0.1, 9}, {0.3, -2}, {0.8, 7}}},
        {"an empty series draws nothing", {}, {}, false, 10, {}},
    };
    for (const TDecimationCase& c : cases) {
        TChartViewport viewport;
        viewport.XMin = 0;
        viewport.XMax = c.X.empty() ? 1 : c.X.back() + 1e-9;
        viewport.Columns = c.Columns;
        const QList<QPointF> points = DecimateLine(c.X.data(), c.Y.data(), c.X.size(), viewport, c.Stairs);
        EXPECT_EQ(std::vector<QPointF>(points.begin(), points.end()), c.Expected) << c.Name;
    }
}

TEST(ChartDecimation, AMillionPointsBecomeAFewPerColumnWithTheSameExtremes)
{
    constexpr size_t count = 1000000;
    std::vector<double> x(count), y(count);
    for (size_t i = 0; i < count; ++i) {
        x[i] = double(i) / 1000;
        y[i] = std::sin(double(i) / 500) * 100 + (i == 777777 ? 900 : 0);
    }
    TChartViewport viewport;
    viewport.XMin = 0;
    viewport.XMax = 1000;
    viewport.Columns = 800;
    const QList<QPointF> points = DecimateLine(x.data(), y.data(), count, viewport, true);
    EXPECT_LE(points.size(), 4 * 801);
    // The one spike is still there, and so are the ends.
    double highest = -1e9;
    for (const QPointF& p : points)
        highest = std::max(highest, p.y());
    EXPECT_NEAR(highest, y[777777], 1e-9);
    EXPECT_EQ(points.front(), QPointF(x[0], y[0]));
    EXPECT_EQ(points.back(), QPointF(x[count - 1], y[count - 1]));
}

TEST(ChartDecimation, AnAreaFillsEachColumnItsPulsesTouch)
{
    // Pulses of 0 / 500 every 0.3 units: ten columns of 1 unit each, each
    // touched by a pulse, become ten steps at 500.
    std::vector<double> x, y;
    for (int i = 0; i < 100; ++i) {
        x.push_back(i * 0.1);
        y.push_back(i % 3 == 1 ? 500 : 0);
    }
    TChartViewport viewport;
    viewport.XMin = 0;
    viewport.XMax = 10;
    viewport.Columns = 10;
    const QList<QPointF> area = DecimateArea(x.data(), y.data(), x.size(), viewport, true);
    ASSERT_EQ(area.size(), 20);
    for (int c = 0; c < 10; ++c) {
        EXPECT_EQ(area[2 * c], QPointF(c, 500)) << c;
        EXPECT_EQ(area[2 * c + 1], QPointF(c + 1, 500)) << c;
    }
    // A level held across columns without points stays held; the edges run
    // straight up and down only.
    std::vector<double> sx = {0, 0.5, 8.5}, sy = {0, 300, 0};
    std::vector<double> denseX, denseY;
    for (int i = 0; i < 60; ++i) {
        denseX.push_back(i < 30 ? i * 0.01 : 8.5 + i * 0.01);
        denseY.push_back(i < 15 ? 0 : i < 45 ? 300 : 0);
    }
    const QList<QPointF> held = DecimateArea(denseX.data(), denseY.data(), denseX.size(), viewport, true);
    for (qsizetype i = 1; i < held.size(); ++i)
        EXPECT_TRUE(held[i].x() == held[i - 1].x() || held[i].y() == held[i - 1].y()) << i;
    EXPECT_TRUE(std::find(held.begin(), held.end(), QPointF(5, 300)) != held.end() ||
                std::find(held.begin(), held.end(), QPointF(1, 300)) != held.end());
    // Few points go as the line does.
    EXPECT_EQ(DecimateArea(sx.data(), sy.data(), sx.size(), viewport, true).size(), 5);
}

TEST(ChartDecimation, MarksKeepOnePointPerPixelInsideThePlot)
{
    const std::vector<double> x = {1, 1.001, 1.002, 5, 50};
    const std::vector<double> y = {3, 3, 30, 3, 3};
    TChartViewport viewport;
    viewport.XMin = 0;
    viewport.XMax = 10;
    viewport.YMin = 0;
    viewport.YMax = 40;
    viewport.Columns = 10;
    viewport.Rows = 40;
    const QList<QPointF> points = DecimateMarks(x.data(), y.data(), x.size(), viewport);
    EXPECT_EQ(std::vector<QPointF>(points.begin(), points.end()),
              (std::vector<QPointF>{{1, 3}, {1.002, 30}, {5, 3}}));
}

// ---------------------------------------------------------------- charts on a form

class ChartTest : public guitest::GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        RegisterChartClasses();
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBorderStyle(bsNone);
        Form->SetBounds(0, 0, 700, 500);
        Form->Show();
        Chart = new TChart(Form.get());
        Chart->SetParent(Form.get());
        Chart->SetBounds(0, 0, 640, 420);
        guitest::Settle();
    }
    void TearDown() override
    {
        Form.reset();
        GuiTest::TearDown();
    }
    TLineSeries* Line(int colour, bool stairs = false)
    {
        auto* series = new TLineSeries(Form.get());
        series->SetSeriesColor(colour);
        series->SetStairs(stairs);
        series->SetLineWidth(3);
        series->SetParentChart(Chart);
        return series;
    }
    // Whether a pixel of that colour lies within `reach` pixels of the point.
    static bool ColourNear(const QImage& image, QPointF at, QColor colour, int reach = 2)
    {
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx) {
                const QPoint p(int(std::lround(at.x())) + dx, int(std::lround(at.y())) + dy);
                if (image.rect().contains(p) && QColor(image.pixel(p)) == colour)
                    return true;
            }
        return false;
    }
    std::unique_ptr<TForm> Form;
    TChart* Chart = nullptr;
};

TEST_F(ChartTest, TracesAreDrawnWhereTheirValuesPutThem)
{
    TLineSeries* red = Line(clRed);
    TLineSeries* blue = Line(clBlue, true);
    for (int x = 0; x <= 100; x += 10)
        red->AddXY(x, x * 2);
    blue->AddXY(0, 20);
    blue->AddXY(50, 150);
    blue->AddXY(100, 150);
    const QImage image = Chart->Grab();
    ASSERT_FALSE(image.isNull());
    testsupport::TestOutput();
    image.save(QString::fromStdString((testsupport::TestOutput() / "chart-traces.png").string()));
    // The red line passes its points and the middle between them.
    for (double x : {10.0, 35.0, 60.0, 90.0})
        EXPECT_TRUE(ColourNear(image, Chart->PointAt(x, x * 2), Qt::red)) << "red at x " << x;
    // The blue stairs hold 20 up to x 50, then 150; never the slope between.
    EXPECT_TRUE(ColourNear(image, Chart->PointAt(25, 20), Qt::blue));
    EXPECT_TRUE(ColourNear(image, Chart->PointAt(50, 85), Qt::blue)) << "the step itself";
    EXPECT_TRUE(ColourNear(image, Chart->PointAt(75, 150), Qt::blue));
    EXPECT_FALSE(ColourNear(image, Chart->PointAt(25, 85), Qt::blue, 1)) << "no slope";
    // Nothing red where the red line is not.
    EXPECT_FALSE(ColourNear(image, Chart->PointAt(20, 150), Qt::red, 3));
}

// The axes write their numbers as the program's locale does: "0,5" in
// French, never "0.5".
TEST_F(ChartTest, TheAxesNumbersFollowTheProgramsLocale)
{
    const QLocale saved;
    struct TRestore {
        QLocale Locale;
        ~TRestore()
        {
            SetProgramLocale(Locale);
            FormatSettings = TFormatSettings();
        }
    } restore{saved};
    SetProgramLocale(QLocale(QLocale::French, QLocale::France));
    TLineSeries* line = Line(clRed);
    line->AddXY(0, 0);
    line->AddXY(1, 0.75);
    ASSERT_FALSE(Chart->Grab().isNull());
    QStringList labels;
    QChart* chart = static_cast<QChartView*>(WidgetOf(Chart->Handle()))->chart();
    for (QGraphicsItem* item : chart->scene()->items())
        if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && text->isVisible())
            labels << text->toPlainText();
    EXPECT_TRUE(labels.contains("0,20") && labels.contains("1,00")) << labels.join(" | ").toStdString();
    for (const QString& label : labels)
        EXPECT_FALSE(label.contains('.')) << label.toStdString();
}

TEST_F(ChartTest, AnAreaIsFilledDownToZeroAndMarksAreTriangles)
{
    auto* area = new TAreaSeries(Form.get());
    area->SetSeriesColor(clGreen);
    area->SetStairs(true);
    area->SetParentChart(Chart);
    area->AddXY(0, 0);
    area->AddXY(20, 100);
    area->AddXY(60, 0);
    auto* marks = new TPointSeries(Form.get());
    marks->SetSeriesColor(clRed);
    marks->SetParentChart(Chart);
    marks->AddXY(80, 50);
    const QImage image = Chart->Grab();
    image.save(QString::fromStdString((testsupport::TestOutput() / "chart-area-marks.png").string()));
    // Inside the area, half way down: the fill, a green over the white.
    const QColor inside(image.pixel(Chart->PointAt(40, 50).toPoint()));
    EXPECT_GT(inside.green(), inside.red() + 40) << inside.name().toStdString();
    // After the area ends, nothing green.
    const QColor after(image.pixel(Chart->PointAt(70, 50).toPoint()));
    EXPECT_LE(std::abs(after.green() - after.red()), 30) << after.name().toStdString();
    EXPECT_TRUE(ColourNear(image, Chart->PointAt(80, 50), Qt::red, 3));
}

TEST_F(ChartTest, AHugeSeriesHandsQtOnlyWhatThePlotShows)
{
    TLineSeries* line = Line(clNavy);
    std::vector<double> x(1000000), y(1000000);
    for (size_t i = 0; i < x.size(); ++i) {
        x[i] = double(i);
        y[i] = double(i % 1000);
    }
    line->SetPoints(std::move(x), std::move(y));
    Chart->Refresh();
    auto* shown = qobject_cast<QXYSeries*>(line->QtSeries());
    ASSERT_NE(shown, nullptr);
    EXPECT_LE(shown->count(), 4 * (Chart->GetWidth() + 1));
    EXPECT_EQ(line->Count(), 1000000) << "the series keeps every point";
    // Zoomed in on a few saw teeth, the teeth are drawn point for point.
    Chart->ZoomTo(5000, 5999, 0, 1000);
    EXPECT_LE(shown->count(), 4 * (Chart->GetWidth() + 1));
    const QImage image = Chart->Grab();
    EXPECT_TRUE(ColourNear(image, Chart->PointAt(5500, 500), QColor(0, 0, 128)));
}

TEST_F(ChartTest, ZoomFollowsTheDragAndDraggingUpAndLeftUndoesIt)
{
    TLineSeries* line = Line(clRed);
    line->AddXY(0, 0);
    line->AddXY(100, 100);
    Chart->Refresh();
    EXPECT_DOUBLE_EQ(Chart->GetBottomAxis()->Minimum, 0);
    EXPECT_DOUBLE_EQ(Chart->GetBottomAxis()->Maximum, 100);
    QWidget* viewport = static_cast<QChartView*>(WidgetOf(Chart->Handle()))->viewport();
    const QPoint from = Chart->PointAt(20, 80).toPoint(), to = Chart->PointAt(60, 30).toPoint();
    guitest::MouseEvent(viewport, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    guitest::MouseEvent(viewport, QEvent::MouseMove, to, Qt::LeftButton);
    guitest::MouseEvent(viewport, QEvent::MouseButtonRelease, to, Qt::NoButton, Qt::LeftButton);
    ASSERT_TRUE(Chart->Zoomed());
    EXPECT_NEAR(Chart->GetBottomAxis()->Minimum, 20, 1);
    EXPECT_NEAR(Chart->GetBottomAxis()->Maximum, 60, 1);
    EXPECT_NEAR(Chart->GetLeftAxis()->Minimum, 30, 1);
    EXPECT_NEAR(Chart->GetLeftAxis()->Maximum, 80, 1);
    // Up and to the left: the whole data again.
    const QPoint a = Chart->PointAt(50, 40).toPoint(), b = Chart->PointAt(30, 70).toPoint();
    guitest::MouseEvent(viewport, QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton);
    guitest::MouseEvent(viewport, QEvent::MouseButtonRelease, b, Qt::NoButton, Qt::LeftButton);
    EXPECT_FALSE(Chart->Zoomed());
    Chart->Refresh();
    EXPECT_DOUBLE_EQ(Chart->GetBottomAxis()->Maximum, 100);
}

TEST_F(ChartTest, SavedAsABitmapItReadsBackPixelForPixel)
{
    TLineSeries* line = Line(clRed);
    line->AddXY(0, 1);
    line->AddXY(10, 4);
    Chart->GetTitle()->GetText()->Add("Scope Data");
    Chart->GetFoot()->GetText()->Add("Print Cycle = 1 ms");
    const std::string file = (testsupport::TestOutput() / "chart-saved.bmp").string();
    ASSERT_TRUE(Chart->SaveToBitmapFile(file));
    // The bitmap class of the program reads it, and it is the chart.
    TBitmap bitmap;
    bitmap.LoadFromFile(file);
    const QImage read = bitmap.ToQImage().convertToFormat(QImage::Format_RGB32);
    const QImage shown = Chart->Grab().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(read.size(), shown.size());
    EXPECT_EQ(read, shown);
    QFile raw(QString::fromStdString(file));
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_EQ(raw.read(2), QByteArray("BM"));
    // A folder that does not exist: no file, and the caller learns it.
    EXPECT_FALSE(Chart->SaveToBitmapFile("/nonexistent-folder/chart.bmp"));
}

TEST_F(ChartTest, ChartsAndSeriesComeFromALayout)
{
    const std::string layout = R"(object LayoutForm: TForm
  Left = 0
  Top = 0
  Width = 600
  Height = 400
  object ChartOne: TChart
    Left = 0
    Top = 0
    Width = 500
    Height = 300
    Title.Text.Strings = (
      'Scope Data'
      'Second line')
    BottomAxis.Title.Caption = 'Time (ms)'
    LeftAxis.Title.Caption = 'Speed (mm/s)'
    Legend.Visible = False
    object SeriesA: TLineSeries
      Title = 'Head down'
      SeriesColor = 255
      Stairs = True
    end
    object SeriesB: TAreaSeries
      Title = 'Printing'
    end
  end
end
)";
    TForm form(nullptr);
    form.ControlState |= TControl::csReadingState;
    ReadComponentLayoutText(layout, &form);
    form.ControlState &= ~unsigned(TControl::csReadingState);
    auto* chart = static_cast<TChart*>(form.FindComponent("ChartOne"));
    ASSERT_NE(chart, nullptr);
    ASSERT_EQ(chart->SeriesCount(), 2);
    EXPECT_EQ(chart->Series(0)->GetTitle(), u"Head down");
    EXPECT_TRUE(static_cast<TLineSeries*>(chart->Series(0))->GetStairs());
    EXPECT_EQ(chart->Series(0)->GetSeriesColor(), clRed);
    EXPECT_NE(dynamic_cast<TAreaSeries*>(chart->Series(1)), nullptr);
    EXPECT_EQ(chart->GetTitle()->Shown(), QString("Scope Data\nSecond line"));
    EXPECT_EQ(chart->GetBottomAxis()->GetTitle()->GetCaption(), "Time (ms)");
    EXPECT_FALSE(chart->GetLegend()->GetVisible());
    // A series freed before its chart leaves it.
    delete chart->Series(1);
    EXPECT_EQ(chart->SeriesCount(), 1);
}

} // namespace
