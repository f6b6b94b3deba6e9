// A real message box, as the window system shows it: one with a short
// text ("Logged out") is still wide enough for its title, so that the title
// bar shows the title whole.
#include "tests/platform/gui/GuiTestSupport.h"

#include "platform/gui/controls/ApplicationHooks.h"
#include "platform/gui/dialogs/Dialogs.h"

#include <QFontMetrics>
#include <QMessageBox>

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
