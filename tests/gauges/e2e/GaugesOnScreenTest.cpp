// The showcase program on a real X server: every gauge shows on its form,
// and the picture is kept for people to look at.
#include "tests/e2e/X11Session.h"
#include "tests/support/TempHome.h"

#include <QProcess>
#include <QRect>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {

// How many pixels of an area of the shot are close to a colour.
int Near(const QImage& Shot, const QRect& Area, QRgb Colour, int Tolerance = 40)
{
    int n = 0;
    const QRect r = Area.intersected(Shot.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = Shot.pixel(x, y);
            n += std::abs(qRed(p) - qRed(Colour)) + std::abs(qGreen(p) - qGreen(Colour)) +
                     std::abs(qBlue(p) - qBlue(Colour)) <=
                 Tolerance;
        }
    return n;
}

TEST(GaugesOnScreen, EveryGaugeShowsOnOneForm)
{
    QProcess program;
    e2e::StartProgram(program);
    ASSERT_TRUE(program.waitForStarted(e2e::StartMs));

    e2e::X11Session x;
    const uint32_t window = x.WaitForWindow("Varnimo gauges", e2e::StartBound);
    ASSERT_NE(window, 0u) << "no window titled Varnimo gauges appeared";

    // The gauges are on the screen once the scope's traces are.
    const QRect scope(480, 190, 249, 137);
    QImage shot;
    testsupport::WaitUntil(
        [&] {
            shot = x.Grab(window);
            return !shot.isNull() && Near(shot, scope, qRgb(255, 255, 0)) >= 50;
        },
        "the scope's traces shown");
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QString::fromStdString((testsupport::TestOutput() / "gauges.png").string())));
    EXPECT_EQ(shot.size(), QSize(980, 640));

    struct Look {
        const char* Gauge;
        QRect Area;
        QRgb Colour;
        int AtLeast;
    };
    const Look looks[] = {
        {"line meter bands", QRect(10, 10, 90, 230), qRgb(255, 255, 0), 100},
        {"thermometer column", QRect(110, 10, 100, 230), qRgb(255, 0, 0), 300},
        {"level bar segments", QRect(220, 10, 24, 230), qRgb(0, 255, 0), 200},
        {"number digits", QRect(300, 10, 120, 30), qRgb(0, 255, 0), 30},
        {"clock digits", QRect(300, 50, 160, 30), qRgb(255, 0, 0), 60},
        {"segment digit", QRect(300, 100, 50, 60), qRgb(0, 255, 0), 100},
        {"needle meter face", QRect(480, 10, 240, 105), qRgb(0, 0, 0), 10000},
        {"angular meter zones", QRect(730, 10, 240, 240), qRgb(0, 0, 255), 500},
        {"jog meter marker", QRect(480, 130, 240, 40), qRgb(255, 0, 0), 30},
        {"scope traces", scope, qRgb(0, 255, 255), 50},
        {"lamps", QRect(10, 280, 80, 45), qRgb(255, 0, 0), 20},
        {"LED", QRect(160, 280, 80, 25), qRgb(255, 0, 0), 20},
        {"navigator glyphs", QRect(10, 400, 340, 25), qRgb(0, 0, 0), 100},
    };
    for (const Look& look : looks)
        EXPECT_GE(Near(shot, look.Area, look.Colour), look.AtLeast) << look.Gauge;

    x.Close(window);
    ASSERT_TRUE(program.waitForFinished(10000)) << "the program did not end after its window closed";
    EXPECT_EQ(program.exitCode(), 0);
}

} // namespace
