// The count-down on the main window's printer tool bar, as it shows on the
// screen at its own size: the seconds it shows stand out from the bar, and
// its unlit segments do not, so that "11" reads as 11 and not as 88.
#include "tests/app/AppTestSupport.h"

#include "gauges/GaugeNum.h"
#include "platform/gui/windows/WindowObject.h"
#include "tests/support/TempHome.h"

#include <QImage>
#include <QWidget>

#include <algorithm>
#include <cmath>

using namespace apptest;

namespace {

// The relative luminance of a colour, and the contrast of two of them, as
// readability guidelines reckon them (1 for the same colour, 21 for black
// on white).
double Luminance(QRgb colour)
{
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(colour)) + 0.7152 * channel(qGreen(colour)) +
           0.0722 * channel(qBlue(colour));
}

double Contrast(QRgb a, QRgb b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Less than this apart, two colours read as one; a text needs this much
// against its background to be read.
constexpr double SameColour = 1.25, Readable = 3.0;

class CountdownTest : public MainWindowTest {
protected:
    // The count-down as the screen shows it: its place grabbed from the bar
    // it stands on.
    QImage Shown(int seconds)
    {
        FormMain->SetCountdown(seconds);
        guitest::Settle();
        TGaugeNum* countdown = FormMain->_GaugeNum1;
        QWidget* bar = WidgetOf(countdown->GetParent()->Handle());
        return bar
            ->grab(QRect(countdown->GetLeft(), countdown->GetTop(), countdown->GetWidth(),
                         countdown->GetHeight()))
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
};

TEST_F(CountdownTest, TheSecondsShownStandOutAndTheUnlitSegmentsDoNot)
{
    // The printer tool bar shown from the View menu.
    if (!FormMain->Printertoolbar1->GetChecked())
        FormMain->Printertoolbar1->Click();
    guitest::Settle();
    TGaugeNum* countdown = FormMain->_GaugeNum1;
    ASSERT_TRUE(countdown->GetParent()->GetShowing()) << "the printer tool bar is not shown";
    // At rest it shows nothing: its face is the bar's.
    const QImage rest = Shown(0);
    const QRgb face = rest.pixel(0, 0);
    int restInk = 0;
    for (int y = 0; y < rest.height(); ++y)
        for (int x = 0; x < rest.width(); ++x)
            restInk += Contrast(rest.pixel(x, y), face) >= SameColour;
    EXPECT_EQ(restInk, 0) << "the count-down at rest shows its unlit segments";

    // Every segment lit, and the segments of 11 lit: the others are unlit.
    const QImage eights = Shown(88), ones = Shown(11);
    ASSERT_EQ(eights.size(), ones.size());
    int lit = 0, unlit = 0;
    double litContrast = 21, unlitContrast = 1;
    for (int y = 0; y < eights.height(); ++y)
        for (int x = 0; x < eights.width(); ++x) {
            if (eights.pixel(x, y) == rest.pixel(x, y))
                continue; // no segment here
            const QRgb shown = ones.pixel(x, y);
            if (shown == eights.pixel(x, y)) {
                ++lit;
                litContrast = std::min(litContrast, Contrast(shown, face));
            } else {
                ++unlit;
                unlitContrast = std::max(unlitContrast, Contrast(shown, face));
            }
        }
    ones.scaled(ones.size() * 4)
        .save(QString::fromStdString((testsupport::TestOutput() / "countdown-11.png").string()));
    ASSERT_GT(lit, 0) << "11 lights nothing";
    ASSERT_GT(unlit, lit) << "11 lights as much as 88";
    EXPECT_GE(litContrast, Readable) << "the lit segments do not stand out from the bar";
    EXPECT_LT(unlitContrast, SameColour) << "the unlit segments of 11 show: it reads as 88";
    countdown->SetValue(0);
}

} // namespace
