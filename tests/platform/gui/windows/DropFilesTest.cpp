/*
 * Checks that files dragged in from Qt reach a window as a WM_DROPFILES message whose drop handle
 * the window reads for the names and the drop point, and then finishes. TDropForm handles that
 * message by recording what DragQueryFile and DragQueryPoint return. The fixture builds a 300 by
 * 200 form with a panel at (100, 50), and DropOn sends a Qt drag-enter followed by a drop to one
 * widget. Drags are refused until DragAcceptFiles switches acceptance on, and only local file URLs
 * are passed along. The last test feeds the drop functions a handle no drop produced.
 */
#include "tests/platform/gui/ControlTestSupport.h"

#include "platform/gui/stdctrls/Panel.h"
#include "platform/gui/windows/DropFiles.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <string>
#include <vector>

namespace {

using guitest::GuiTest;

// A window that takes dropped files the way the main window does: it reads
// the names through the drop handle, then finishes the drop.
class TDropForm : public TForm {
public:
    explicit TDropForm(TComponent* AOwner) : TForm(AOwner) {}
    std::vector<std::string> Dropped;
    TPoint At;
    BOOL InClient = 0;
    // The buffer length handed to DragQueryFile; with 8 there is room for seven characters and the
    // terminating null.
    UINT BufferSize = 260;
    // Kept after DragFinish so a test can check that the finished handle answers nothing.
    HDROP LastDrop = nullptr;

protected:
    void Dispatch(TMessage& Message) override
    {
        if (Message.Msg != WM_DROPFILES) {
            TForm::Dispatch(Message);
            return;
        }
        auto drop = reinterpret_cast<HDROP>(Message.WParam);
        LastDrop = drop;
        // The index 0xFFFFFFFF asks for the number of files instead of a name.
        const UINT count = DragQueryFile(drop, 0xFFFFFFFFu, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            std::vector<char> name(BufferSize);
            // The returned length counts the characters copied without the null, so the string is
            // built from it rather than from the whole buffer.
            const UINT length = DragQueryFile(drop, i, name.data(), BufferSize);
            Dropped.emplace_back(name.data(), length);
        }
        // The point is in the accepting window's client coordinates; the result is nonzero when
        // the drop fell in its client area.
        InClient = DragQueryPoint(drop, &At);
        // Finishing releases the handle, so every query has to come before this call.
        DragFinish(drop);
    }
};

class DropFilesTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        Form = new TDropForm(Application);
        Form->SetBounds(0, 0, 300, 200);
        Panel = new TPanel(Form);
        Panel->SetParent(Form);
        Panel->SetBounds(100, 50, 100, 80);
        Form->Show();
    }
    void TearDown() override
    {
        delete Form;
        GuiTest::TearDown();
    }
    // Drags the items over a widget and lets them go there; whether the
    // widget took the drag.
    bool DropOn(QWidget* Widget, QPoint At, const QList<QUrl>& Urls)
    {
        QMimeData data;
        data.setUrls(Urls);
        QDragEnterEvent enter(At, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Widget, &enter);
        if (!enter.isAccepted())
            return false;
        // A drop is sent only after an accepted enter, as Qt does; a refused enter ends the drag
        // with nothing dropped.
        QDropEvent drop(QPointF(At), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Widget, &drop);
        return drop.isAccepted();
    }
    TDropForm* Form = nullptr;
    TPanel* Panel = nullptr;
};

TEST_F(DropFilesTest, AWindowThatAcceptsFilesGetsTheirNamesAndThePoint)
{
    QWidget* client = ClientWidgetOf(Form->Handle());
    const QList<QUrl> files = {QUrl::fromLocalFile("/pictures/logo.bmp"),
                               QUrl::fromLocalFile("/pictures/a b.jpg")};
    // Not accepted yet: the drag is refused.
    EXPECT_FALSE(DropOn(client, QPoint(20, 30), files));
    DragAcceptFiles(Form->Handle(), 1);
    ASSERT_TRUE(DropOn(client, QPoint(20, 30), files));
    EXPECT_EQ(Form->Dropped, (std::vector<std::string>{"/pictures/logo.bmp", "/pictures/a b.jpg"}));
    EXPECT_EQ(Form->At, TPoint(20, 30));
    EXPECT_TRUE(Form->InClient);
    // A finished handle answers nothing more.
    EXPECT_EQ(DragQueryFile(Form->LastDrop, 0xFFFFFFFFu, nullptr, 0), 0U);
    DragAcceptFiles(Form->Handle(), 0);
    Form->Dropped.clear();
    EXPECT_FALSE(DropOn(client, QPoint(20, 30), files));
    EXPECT_TRUE(Form->Dropped.empty());
}

TEST_F(DropFilesTest, ADropOnAChildReachesTheAcceptingWindowInItsCoordinates)
{
    DragAcceptFiles(Form->Handle(), 1);
    QWidget* panel = WidgetOf(Panel->Handle());
    ASSERT_TRUE(DropOn(panel, QPoint(5, 6), {QUrl::fromLocalFile("/p.jpg")}));
    EXPECT_EQ(Form->Dropped, std::vector<std::string>{"/p.jpg"});
    // The panel sits at (100, 50) in the form, so the point (5, 6) on it becomes (105, 56) for the
    // form.
    EXPECT_EQ(Form->At, TPoint(105, 56));
}

TEST_F(DropFilesTest, OnlyLocalFilesAreDroppedAndLongNamesAreCut)
{
    DragAcceptFiles(Form->Handle(), 1);
    QWidget* client = ClientWidgetOf(Form->Handle());
    EXPECT_FALSE(DropOn(client, QPoint(1, 1), {QUrl("https://example.com/x.jpg")}));
    // The https URL in this drag is left out and the drag still counts, so one name arrives:
    // "/long/name.bmp" cut to seven characters, "/long/n".
    Form->BufferSize = 8;
    ASSERT_TRUE(DropOn(client, QPoint(1, 1),
                       {QUrl("https://example.com/x.jpg"), QUrl::fromLocalFile("/long/name.bmp")}));
    EXPECT_EQ(Form->Dropped, std::vector<std::string>{"/long/n"});
}

TEST(DropHandles, AnUnknownHandleAnswersNothing)
{
    // A value that no drop produced; each call must leave its output untouched and DragFinish must
    // not fail.
    auto* bogus = reinterpret_cast<HDROP>(0x1234);
    char buffer[16] = "unchanged";
    EXPECT_EQ(DragQueryFile(bogus, 0, buffer, sizeof buffer), 0U);
    EXPECT_STREQ(buffer, "unchanged");
    TPoint p(7, 7);
    EXPECT_EQ(DragQueryPoint(bogus, &p), 0);
    EXPECT_EQ(p, TPoint(7, 7));
    DragFinish(bogus);
}

} // namespace
