// A multiple-document frame: children live in its client window, which
// takes the room its aligned controls leave; the frame lists, activates,
// cascades and tiles them; a child can free itself on close.
#include "tests/platform/gui/GuiTestSupport.h"

#include "platform/gui/controls/ScrollingWinControl.h"
#include "platform/gui/stdctrls/Panel.h"
#include "platform/rtl/Exceptions.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>

#include <memory>

namespace {

using guitest::GuiTest;

// Fixture that gives each test a borderless 600 by 400 frame in the multiple-document style, with
// a 30-pixel panel aligned to its top, and makes that frame the application's main form. Children
// made with Child attach to the frame through MainForm, so MainForm has to be set before any child
// is shown; test AChildNeedsAFrameToLiveIn shows Show failing without it.
class MdiTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        Frame = new TForm(Application);
        Frame->SetFormStyle(fsMDIForm);
        Frame->SetBorderStyle(bsNone);
        Frame->SetBounds(0, 0, 600, 400);
        Toolbar = new TPanel(Frame);
        Toolbar->SetParent(Frame);
        Toolbar->SetHeight(30);
        Toolbar->SetAlign(alTop);
        Application->MainForm = Frame;
        Frame->Show();
    }
    void TearDown() override
    {
        // MainForm is cleared before the frame is deleted, so it is never left pointing at a
        // deleted form.
        Application->MainForm = nullptr;
        delete Frame;
        GuiTest::TearDown();
    }
    // Makes a 200 by 150 child with the given title and shows it, which is the step that places it
    // in the frame's client window. The test that asked for the child deletes it.
    TForm* Child(const char* caption)
    {
        auto* child = new TForm(Application);
        child->SetCaption(caption);
        child->SetFormStyle(fsMDIChild);
        child->SetBounds(0, 0, 200, 150);
        child->Show();
        return child;
    }
    // Returns the frame's client window as a QMdiArea, or null if it is some other kind of widget.
    // Tiling and cascading share out the rectangle of its viewport.
    QMdiArea* Area() { return qobject_cast<QMdiArea*>(WidgetOf(Frame->ClientHandle())); }
    TForm* Frame = nullptr;
    TPanel* Toolbar = nullptr;
};

// The frame is 400 high and the top panel takes 30, so the client window should start 30 below the
// client origin and be 370 high. Nothing is aligned left or right, so it keeps the full 600 width.
TEST_F(MdiTest, TheClientWindowTakesWhatTheAlignedControlsLeave)
{
    ASSERT_NE(Frame->ClientHandle(), nullptr);
    TRect r;
    GetWindowRect(Frame->ClientHandle(), &r);
    const TPoint origin = Frame->ClientOrigin();
    EXPECT_EQ(r.Top - origin.Y, 30);
    EXPECT_EQ(r.Height(), 370);
    EXPECT_EQ(r.Width(), 600);
}

TEST_F(MdiTest, ChildrenAreListedActiveFirstAndActivatedInTurn)
{
    std::vector<std::string> events;
    TForm* a = Child("A");
    a->OnActivate = [&](TObject*) { events.push_back("A on"); };
    a->OnDeactivate = [&](TObject*) { events.push_back("A off"); };
    TForm* b = Child("B");
    b->OnActivate = [&](TObject*) { events.push_back("B on"); };
    EXPECT_EQ(Frame->MDIChildCount(), 2);
    // A child becomes active through the event loop, so the test pumps events until B, the child
    // shown last, is active and listed first.
    ASSERT_TRUE(guitest::PumpUntil([&] { return Frame->ActiveMDIChild() == b; }));
    EXPECT_EQ(Frame->MDIChildren(0), b);
    EXPECT_EQ(Frame->MDIChildren(1), a);
    EXPECT_EQ(qobject_cast<QMdiSubWindow*>(WidgetOf(a->Handle()))->windowTitle(), "A");
    // With two children, Next moves activation from B to A, and the list is reordered so that A
    // comes first.
    Frame->Next();
    ASSERT_TRUE(guitest::PumpUntil([&] { return Frame->ActiveMDIChild() == a; }));
    EXPECT_EQ(Frame->MDIChildren(0), a);
    // A's OnActivate handler was attached only after A was first shown, so the single "A on" the
    // test waits for must come from Next.
    ASSERT_TRUE(guitest::PumpUntil([&] { return std::count(events.begin(), events.end(), "A on") == 1; }));
    delete a;
    delete b;
    // Each delete takes a child off the frame's list right away, so the count is 0 without any
    // pumping.
    EXPECT_EQ(Frame->MDIChildCount(), 0);
}

TEST_F(MdiTest, TilingSharesTheClientWindowAndCascadeStacks)
{
    TForm* a = Child("A");
    TForm* b = Child("B");
    Frame->SetTileMode(tbHorizontal);
    Frame->Tile();
    QWidget* wa = WidgetOf(a->Handle());
    QWidget* wb = WidgetOf(b->Handle());
    // The viewport rectangle is read once. Tiling and cascading move the children but not the
    // viewport, so this one rectangle works for all three layouts.
    const QRect area = Area()->viewport()->rect();
    // Horizontal tiling stacks the two children: each is as wide as the viewport and half as high,
    // with A on top and B starting at the halfway line.
    EXPECT_EQ(wa->geometry(), QRect(0, 0, area.width(), area.height() / 2));
    EXPECT_EQ(wb->geometry().top(), area.height() / 2);
    Frame->SetTileMode(tbVertical);
    Frame->Tile();
    EXPECT_EQ(wa->geometry(), QRect(0, 0, area.width() / 2, area.height()));
    EXPECT_EQ(wb->geometry().left(), area.width() / 2);
    // Here Cascade only has to give the two children different top-left corners; the next test
    // checks the exact step.
    Frame->Cascade();
    EXPECT_NE(wa->geometry().topLeft(), wb->geometry().topLeft());
    delete a;
    delete b;
}

TEST_F(MdiTest, CascadeKeepsTheChildrenLargeOneTitleBarApartWithTheActiveOnTop)
{
    std::vector<TForm*> children{Child("A"), Child("B"), Child("C")};
    // Cascade waits until C, the child made last, is active, so the test can check that cascading
    // keeps it on top.
    ASSERT_TRUE(guitest::PumpUntil([&] { return Frame->ActiveMDIChild() == children.back(); }));
    Frame->Cascade();
    const QRect area = Area()->viewport()->rect();
    std::vector<QRect> places;
    for (TForm* child : children)
        places.push_back(WidgetOf(child->Handle())->geometry());
    for (const QRect& place : places) {
        // Not shrunk to a title bar: at least half the area, and inside it.
        EXPECT_GE(place.width(), area.width() / 2);
        EXPECT_GE(place.height(), area.height() / 2);
        EXPECT_TRUE(area.contains(place))
            << place.x() << "," << place.y() << " " << place.width() << "x" << place.height();
        EXPECT_EQ(place.size(), places.front().size());
    }
    // This is the offset from A to B. It must be more than 10, equal across and down, and the same
    // again from B to C. For example, a step of (22, 22) puts C at A's corner plus (44, 44).
    const QPoint step = places[1].topLeft() - places[0].topLeft();
    EXPECT_GT(step.x(), 10);
    EXPECT_EQ(step.x(), step.y());
    EXPECT_EQ(places[2].topLeft() - places[1].topLeft(), step);
    EXPECT_EQ(Frame->ActiveMDIChild(), children.back());
    for (TForm* child : children)
        delete child;
}

TEST_F(MdiTest, AChildsScrollBarsStandBesideItsClientAreaBelowItsTitleBar)
{
    // A 900 by 900 panel inside a 300 by 200 child overflows it, which brings up the child's
    // vertical scroll bar. The test then checks where that bar sits.
    TForm* child = Child("Wide");
    child->SetBounds(0, 0, 300, 200);
    auto* content = new TPanel(child);
    content->SetParent(child);
    content->SetBounds(0, 0, 900, 900);
    ASSERT_TRUE(guitest::PumpUntil([&] { return child->GetVertScrollBar()->IsScrollBarVisible(); }));
    auto* sub = qobject_cast<QMdiSubWindow*>(WidgetOf(child->Handle()));
    ASSERT_NE(sub, nullptr);
    QWidget* client = ClientWidgetOf(child->Handle());
    QScrollBar* bar = nullptr;
    // Of the vertical bars inside the sub-window, the last one that is visible is taken as the
    // child's bar.
    for (QScrollBar* candidate : sub->findChildren<QScrollBar*>())
        if (candidate->orientation() == Qt::Vertical && candidate->isVisible())
            bar = candidate;
    ASSERT_NE(bar, nullptr);
    // Both rectangles are mapped into the sub-window's coordinates so their edges can be compared.
    // QRect::right is left + width - 1, so a bar standing just right of the client area starts at
    // right + 1.
    const QRect clientArea(client->mapTo(sub, QPoint(0, 0)), client->size());
    const QRect barArea(bar->mapTo(sub, QPoint(0, 0)), bar->size());
    EXPECT_EQ(barArea.top(), clientArea.top()) << "the bar reaches over the title bar";
    EXPECT_EQ(barArea.left(), clientArea.right() + 1) << "the bar lies over the client area";
    EXPECT_EQ(barArea.height(), clientArea.height());
    delete child;
}

TEST_F(MdiTest, AChildThatFreesItselfOnCloseIsGoneAfterwards)
{
    TForm* a = Child("A");
    a->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
    // OnClose sets caFree, so closing the Qt widget frees the form. The QPointer becomes null once
    // the form object is destroyed, and the test pumps events until then.
    QPointer<TForm> watch(a);
    WidgetOf(a->Handle())->close();
    ASSERT_TRUE(guitest::PumpUntil([&] { return watch.isNull(); }));
    EXPECT_EQ(Frame->MDIChildCount(), 0);
}

TEST_F(MdiTest, AChildNeedsAFrameToLiveIn)
{
    // With no main form the child has no frame to live in, so Show raises EInvalidOperation. The
    // form still exists afterwards, and the test deletes it.
    Application->MainForm = nullptr;
    auto* orphan = new TForm(Application);
    orphan->SetFormStyle(fsMDIChild);
    EXPECT_THROW(orphan->Show(), EInvalidOperation);
    delete orphan;
}

} // namespace

namespace {

TEST_F(MdiTest, AChildWithoutAWindowYetCanBeSizedBeforeItIsShown)
{
    Application->MainForm = nullptr;
    auto* child = new TForm(Application);
    child->SetFormStyle(fsMDIChild);
    // The client width is set before any frame or window exists, yet it must already give a
    // positive outer width. Once MainForm is set, showing the child adds it to the frame.
    child->SetClientWidth(150);
    EXPECT_GT(child->GetWidth(), 0);
    Application->MainForm = Frame;
    child->Show();
    EXPECT_EQ(Frame->MDIChildCount(), 1);
    delete child;
}

} // namespace

namespace {

TEST_F(MdiTest, AChildWithoutControlsGetsTheKeysWithKeyPreview)
{
    TForm* child = Child("Keys");
    child->SetKeyPreview(true);
    std::vector<WORD> keys;
    child->OnKeyDown = [&](TObject*, WORD& key, TShiftState) { keys.push_back(key); };
    child->SetFocus();
    // Focus also arrives through the event loop. Waiting for Qt to report a focus widget makes
    // sure the simulated keys have somewhere to go. The handler must then see Delete and Right as
    // VK_DELETE and VK_RIGHT, in that order.
    ASSERT_TRUE(guitest::PumpUntil([&] { return child->Focused() && QApplication::focusWidget(); }));
    guitest::Key(Qt::Key_Delete);
    guitest::Key(Qt::Key_Right);
    EXPECT_EQ(keys, (std::vector<WORD>{VK_DELETE, VK_RIGHT}));
    delete child;
}

} // namespace
