// A real message box, as the window system shows it: one with a short
// text ("Logged out") is still wide enough for its title, so that the title
// bar shows the title whole.
#include "tests/platform/gui/GuiTestSupport.h"

#include "platform/gui/controls/ApplicationHooks.h"
#include "platform/gui/dialogs/Dialogs.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QShortcut>

namespace {

struct TShownBox {
    bool Seen = false;
    QString Title;
    int Width = 0;
    int TitleNeeds = 0;
};

// Shows a box as the program does, reads it once it is up and closes it.
TShownBox Show(const std::function<void()>& show)
{
    TShownBox shown;
    guitest::InModalWindow<QMessageBox>(show, [&](QMessageBox* box) {
        shown.Seen = true;
        shown.Title = box->windowTitle();
        shown.Width = box->width();
        // The title in a bold font, and beside it room for an icon and three
        // buttons of the title bar, each as wide as a line of text is high.
        QFont bold = box->font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        shown.TitleNeeds = metrics.horizontalAdvance(shown.Title) + 4 * metrics.height();
        box->done(QMessageBox::Ok);
    });
    return shown;
}

class MessageBoxTest : public guitest::GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // Real boxes, not the test's answerer.
        SetMessageBoxAnswerer({});
        SavedTitle = ApplicationHooks().Title;
        ApplicationHooks().Title = [] { return AnsiString("Varnimo label editor"); };
    }
    void TearDown() override
    {
        ApplicationHooks().Title = SavedTitle;
        GuiTest::TearDown();
    }
    std::function<AnsiString()> SavedTitle;
};

TEST_F(MessageBoxTest, ABoxWithAShortTextIsWideEnoughForItsTitle)
{
    const struct {
        const char* Name;
        std::function<void()> Show;
        QString Title;
    } boxes[] = {
        {"the program's title", [] { MessageBoxW(nullptr, u"Logged out", u"", MB_OK); },
         QStringLiteral("Varnimo label editor")},
        {"a title of its own", [] { MessageBoxW(nullptr, u"OK", u"Connection to the printer", MB_OK); },
         QStringLiteral("Connection to the printer")},
        {"a plain message", [] { ShowMessage("Done"); }, QStringLiteral("Varnimo label editor")},
    };
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.Name);
        const TShownBox shown = Show(b.Show);
        ASSERT_TRUE(shown.Seen) << "no box was shown";
        EXPECT_EQ(shown.Title, b.Title);
        EXPECT_GE(shown.Width, shown.TitleNeeds)
            << "the title bar would cut \"" << shown.Title.toStdString() << "\"";
    }
}

} // namespace

namespace {

// A value of 200 characters without a place to break (a path, a printer's
// hex dump), in a real box: it wraps within the box's text, whose lines all
// stand inside the box.
TEST_F(MessageBoxTest, ALongUnbrokenValueWrapsWithinTheBox)
{
    const WideString value(200, u'W');
    bool seen = false;
    guitest::InModalWindow<QMessageBox>(
        [&] { MessageBoxW(nullptr, (u"The value " + value + u" is no number.").c_str(), u"", MB_OK); },
        [&](QMessageBox* box) {
            seen = true;
            auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(label, nullptr);
            // Every character is there, in the order given.
            QString text = label->text();
            text.remove(QChar(0x200B));
            EXPECT_EQ(text.toStdU16String(), u"The value " + value + u" is no number.");
            // The lines the label lays its text out in are no wider than it,
            // and it stands inside the box.
            const QRect needed =
                QFontMetrics(label->font())
                    .boundingRect(QRect(0, 0, label->width(), 100000), Qt::TextWordWrap, label->text());
            EXPECT_LE(needed.width(), label->width());
            EXPECT_GE(needed.height(), 3 * QFontMetrics(label->font()).height());
            const QRect inBox(label->mapTo(box, QPoint(0, 0)), label->size());
            EXPECT_TRUE(box->rect().contains(inBox)) << "the text runs past the box's edge";
            box->done(QMessageBox::Ok);
        });
    EXPECT_TRUE(seen) << "no box was shown";
}

TEST(BoxText, BreaksOnlyRunsLongerThanItsLimitAndNeverInsideACharacter)
{
    const WideString longRun(2 * BoxRunLimit + 1, u'x');
    const WideString pair = u"\U0001F600";
    const struct {
        const char* Name;
        WideString Given;
        WideString Expected;
    } cases[] = {
        {"short words", u"The file a.vnl is open.", u"The file a.vnl is open."},
        {"a long run", longRun,
         WideString(BoxRunLimit, u'x') + u"\u200B" + WideString(BoxRunLimit, u'x') + u"\u200Bx"},
        {"runs counted from each blank", WideString(BoxRunLimit, u'x') + u" " + WideString(BoxRunLimit, u'y'),
         WideString(BoxRunLimit, u'x') + u" " + WideString(BoxRunLimit, u'y')},
        {"a pair of surrogates whole", WideString(BoxRunLimit - 1, u'x') + pair + u"z",
         WideString(BoxRunLimit - 1, u'x') + u"\U0001F600\u200Bz"},
        {"a mark stays with its letter", WideString(BoxRunLimit, u'e') + u"\u0301z",
         WideString(BoxRunLimit, u'e') + u"\u0301\u200Bz"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BoxText(c.Given), c.Expected) << c.Name;
}

} // namespace

namespace {

// As on Windows, Ctrl+C in a box copies it whole (caption, text as given,
// without the breaks laid in for the screen, and buttons); the default
// button is the one the flags name, and Return presses it.
TEST_F(MessageBoxTest, CtrlCCopiesTheBoxAndReturnPressesTheDefaultButton)
{
    const WideString value(60, u'W');
    int result = 0;
    QString copied;
    guitest::InModalWindow<QMessageBox>(
        [&] {
            result = MessageBoxW(nullptr, (u"Send " + value + u"?").c_str(), u"Confirm",
                                 MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2);
        },
        [&](QMessageBox* box) {
            QGuiApplication::clipboard()->clear();
            // The key comes from the window system (the end-to-end tests press it).
            auto* copy = box->findChild<QShortcut*>();
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(copy->key(), QKeySequence(QKeySequence::Copy));
            Q_EMIT copy->activated();
            copied = QGuiApplication::clipboard()->text();
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(box, &enter);
        });
    const QString divider = QString(27, u'-') + u'\n';
    EXPECT_EQ(copied.toStdString(),
              (divider + QStringLiteral("Confirm\n") + divider + QStringLiteral("Send ") + QString(60, u'W') +
               QStringLiteral("?\n") + divider + QStringLiteral("Yes   No   \n") + divider)
                  .toStdString());
    EXPECT_EQ(result, IDNO);
}

} // namespace
