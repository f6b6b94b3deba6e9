/*
 * Tests a month-calendar control through the Qt calendar widget under its window and through
 * Windows-style messages sent to its handle. Each test gets a new form whose calendar counts
 * OnClick calls and records each month OnGetMonthInfo is asked for. The handler bolds the 1st and
 * 15th of every month, and the 31st as well when the month is March. The tests compare the
 * control's date, limits and settings with the widget's selected date, bounds, text formats and
 * headers.
 */
#include "tests/platform/gui/ControlTestSupport.h"

#include "platform/gui/comctrls/MonthCalendar.h"
#include "platform/gui/windows/CommonControlMessages.h"
#include "platform/rtl/DateTime.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QTextCharFormat>

#include <set>
#include <utility>

namespace {

using guitest::GuiTest;

class MonthCalendarTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        Form = new TForm(Application);
        Form->SetBounds(0, 0, 400, 300);
        Calendar = new TMonthCalendar(Form);
        Calendar->SetParent(Form);
        Calendar->SetBounds(10, 10, 250, 200);
        // Clicks tells a user's pick, which runs OnClick, from a date set by the program, which
        // must not.
        Calendar->OnClick = [this](TObject*) { ++Clicks; };
        Calendar->OnGetMonthInfo = [this](TObject* Sender, LongWord Month, LongWord& Bold) {
            Asked.push_back(Month);
            // The 1st and 15th of every month, and the 31st of March.
            static_cast<TMonthCalendar*>(Sender)->BoldDays({1, 15}, Bold);
            // Month carries no year, so the March days are added for March of any year.
            if (Month == 3)
                static_cast<TMonthCalendar*>(Sender)->BoldDays({31, 0, 40}, Bold);
        };
    }
    void TearDown() override
    {
        delete Form;
        GuiTest::TearDown();
    }
    QCalendarWidget* Widget() { return WidgetOf(Calendar->Handle())->findChild<QCalendarWidget*>(); }
    bool Bold(int Y, int M, int D)
    {
        // A date never given a format reads as normal weight, so an unbolded day gives false here.
        return Widget()->dateTextFormat(QDate(Y, M, D)).fontWeight() == QFont::Bold;
    }
    TForm* Form = nullptr;
    TMonthCalendar* Calendar = nullptr;
    int Clicks = 0;
    std::vector<LongWord> Asked;
};

TEST_F(MonthCalendarTest, TheProgramSetsTheDateQuietlyAndTheUsersPickIsAWholeDayWithAClick)
{
    // 0.4375 of a day is 10:30 (0.4375 × 24 = 10.5), so the control must hold the time that the
    // widget cannot show.
    Calendar->SetDate(EncodeDate(2026, 3, 12) + 0.4375);
    Form->Show();
    // The time of day is kept as it was set.
    EXPECT_DOUBLE_EQ(Calendar->GetDate(), EncodeDate(2026, 3, 12) + 0.4375);
    EXPECT_EQ(Widget()->selectedDate(), QDate(2026, 3, 12));
    EXPECT_EQ(Widget()->monthShown(), 3);
    EXPECT_EQ(Clicks, 0);
    // As the user's click on a day does.
    Widget()->setSelectedDate(QDate(2026, 3, 20));
    // A date picked in the widget comes back with no time part, 20 March at 0.0, and runs OnClick
    // once.
    EXPECT_DOUBLE_EQ(Calendar->GetDate(), EncodeDate(2026, 3, 20));
    EXPECT_EQ(Clicks, 1);
    // Limits keep the date at the nearer one.
    Calendar->SetMinDate(EncodeDate(2026, 4, 1));
    // 20 March is below the new minimum of 1 April, so the date is raised to 1 April.
    EXPECT_DOUBLE_EQ(Calendar->GetDate(), EncodeDate(2026, 4, 1));
    EXPECT_EQ(Widget()->minimumDate(), QDate(2026, 4, 1));
    Calendar->SetMaxDate(EncodeDate(2026, 5, 31) + 0.5);
    Calendar->SetDate(EncodeDate(2026, 6, 2));
    // The maximum is given as noon on 31 May, but a date clamped to it comes back as the whole
    // day.
    EXPECT_DOUBLE_EQ(Calendar->GetDate(), EncodeDate(2026, 5, 31));
    EXPECT_EQ(Clicks, 1);
    // The selected date through the window.
    SYSTEMTIME selected;
    ASSERT_EQ(::SendMessage(Calendar->Handle(), MCM_GETCURSEL, 0, LPARAM(&selected)), 1);
    EXPECT_EQ(std::tuple(selected.wYear, selected.wMonth, selected.wDay), std::tuple(2026, 5, 31));
    // The fields are year, month, day of week and day, so this is 1 July 2026, past the 31 May
    // maximum: the message returns 0 and the selection stays.
    SYSTEMTIME outside{2026, 7, 0, 1};
    EXPECT_EQ(::SendMessage(Calendar->Handle(), MCM_SETCURSEL, 0, LPARAM(&outside)), 0);
    SYSTEMTIME inside{2026, 4, 0, 9};
    EXPECT_EQ(::SendMessage(Calendar->Handle(), MCM_SETCURSEL, 0, LPARAM(&inside)), 1);
    EXPECT_EQ(Widget()->selectedDate(), QDate(2026, 4, 9));
    // Neither a clamp nor a selection made by message counts as a click.
    EXPECT_EQ(Clicks, 1);
}

TEST_F(MonthCalendarTest, BoldDaysComeFromMonthInfoForEveryMonthShownAndAgainOnTurningThePage)
{
    Calendar->SetDate(EncodeDate(2026, 3, 12));
    Form->Show();
    // The month shown and the ones whose days show before and after it.
    EXPECT_EQ(Asked, (std::vector<LongWord>{2, 3, 4}));
    EXPECT_TRUE(Bold(2026, 2, 15));
    EXPECT_TRUE(Bold(2026, 3, 1));
    EXPECT_TRUE(Bold(2026, 3, 31));
    EXPECT_TRUE(Bold(2026, 4, 15));
    EXPECT_FALSE(Bold(2026, 3, 12));
    EXPECT_FALSE(Bold(2026, 4, 30));
    // The user turns to December: November to January are asked.
    Asked.clear();
    Widget()->setCurrentPage(2026, 12);
    EXPECT_EQ(Asked, (std::vector<LongWord>{11, 12, 1}));
    EXPECT_TRUE(Bold(2027, 1, 15));
    // Turning the page clears the old bold formats as well as asking for the new months.
    EXPECT_FALSE(Bold(2026, 3, 31));
}

// What a caller above the calendar does to refresh the bold days: ask the
// range, fill it through the calendar's own notification handling, and hand
// the answer back.
TEST_F(MonthCalendarTest, DayStatesRoundTripThroughTheWindowsMessages)
{
    Calendar->SetDate(EncodeDate(2027, 1, 20));
    Form->Show();
    SYSTEMTIME range[2];
    // For day states the range is three whole months, 1 December to 28 February, while GMR_VISIBLE
    // gives only January.
    ASSERT_EQ(::SendMessage(Calendar->Handle(), MCM_GETMONTHRANGE, GMR_DAYSTATE, LPARAM(range)), 3);
    EXPECT_EQ(std::tuple(range[0].wYear, range[0].wMonth, range[0].wDay), std::tuple(2026, 12, 1));
    EXPECT_EQ(std::tuple(range[1].wYear, range[1].wMonth, range[1].wDay), std::tuple(2027, 2, 28));
    ASSERT_EQ(::SendMessage(Calendar->Handle(), MCM_GETMONTHRANGE, GMR_VISIBLE, LPARAM(range)), 1);
    EXPECT_EQ(std::tuple(range[1].wMonth, range[1].wDay), std::tuple(1, 31));

    // Bit n-1 stands for day n, so 0x2 bolds only 2 January, as the final checks show.
    Calendar->OnGetMonthInfo = [](TObject*, LongWord Month, LongWord& Bold) { Bold = Month == 1 ? 0x2 : 0; };
    // Each entry starts at 7, so a 0 read back proves the handler wrote it.
    MONTHDAYSTATE states[3] = {7, 7, 7};
    NMDAYSTATE request;
    request.nmhdr = {Calendar->Handle(), 0, MCN_GETDAYSTATE};
    request.stStart = SYSTEMTIME{2026, 12, 0, 1};
    request.cDayState = 3;
    request.prgDayState = states;
    // The handler is asked by month from stStart: entry 0 is December, entry 1 January, entry 2
    // February.
    Calendar->Perform(CN_NOTIFY, 0, LPARAM(&request));
    EXPECT_EQ(states[0], 0u);
    EXPECT_EQ(states[1], 0x2u);
    EXPECT_EQ(states[2], 0u);
    ASSERT_EQ(::SendMessage(Calendar->Handle(), MCM_SETDAYSTATE, 3, LPARAM(states)), 1);
    EXPECT_TRUE(Bold(2027, 1, 2));
    EXPECT_FALSE(Bold(2027, 1, 1));
    // The day states replace the formats the fixture's handler set, so 1 and 15 January are no
    // longer bold.
    EXPECT_FALSE(Bold(2027, 1, 15));
}

TEST_F(MonthCalendarTest, LooksFollowTheProperties)
{
    Form->Show();
    // The "Today" label is a child of the control's window, next to the calendar widget.
    auto* today = WidgetOf(Calendar->Handle())->findChild<QLabel*>("Today");
    ASSERT_NE(today, nullptr);
    EXPECT_TRUE(today->isVisibleTo(WidgetOf(Calendar->Handle())));
    EXPECT_TRUE(today->text().startsWith("Today: "));
    Calendar->SetShowToday(false);
    EXPECT_FALSE(today->isVisibleTo(WidgetOf(Calendar->Handle())));
    Calendar->SetFirstDayOfWeek(TMonthCalendar::dowSunday);
    EXPECT_EQ(Widget()->firstDayOfWeek(), Qt::Sunday);
    Calendar->SetWeekNumbers(true);
    EXPECT_EQ(Widget()->verticalHeaderFormat(), QCalendarWidget::ISOWeekNumbers);
    // The settings outlive a new window.
    Calendar->RecreateWnd();
    Form->Show();
    ASSERT_NE(Widget(), nullptr);
    EXPECT_EQ(Widget()->firstDayOfWeek(), Qt::Sunday);
    EXPECT_EQ(Widget()->verticalHeaderFormat(), QCalendarWidget::ISOWeekNumbers);
}

} // namespace
