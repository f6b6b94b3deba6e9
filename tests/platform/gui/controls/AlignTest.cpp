// The align engine: aligned controls share the client area in the class
// library's order, constraints and auto size hold, anchors follow the
// parent's edges, and a splitter resizes its neighbour.
#include "tests/platform/gui/ControlTestSupport.h"

#include "platform/gui/forms/Form.h"
#include "platform/gui/stdctrls/Panel.h"
#include "platform/gui/stdctrls/Splitter.h"

#include <memory>

namespace {

using guitest::GuiTest;

// Each test gets a borderless 400x300 form, already shown, with the client area checked to be
// exactly 400x300, so every expected rectangle below is in that space.
class AlignTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // The form has no owner and is freed by the unique_ptr; the panels made by Panel() are
        // owned by the form and go with it.
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBorderStyle(bsNone);
        // With auto scroll on, controls reaching past the edge could bring scroll bars and shrink
        // the client area below the 400x300 asserted next.
        Form->SetAutoScroll(false);
        Form->SetBounds(0, 0, 400, 300);
        Form->Show();
        ASSERT_EQ(Form->GetClientRect(), TRect(0, 0, 400, 300));
    }
    // Creates a panel owned by and parented to the form and sets its alignment last. The bounds
    // given first supply the size that alignment does not stretch: the height of a top or bottom
    // panel, the width of a left or right one.
    TPanel* Panel(const char* name, TAlign align, TRect bounds)
    {
        auto* p = new TPanel(Form.get());
        p->SetName(name);
        p->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
        p->SetParent(Form.get());
        p->SetAlign(align);
        return p;
    }
    std::unique_ptr<TForm> Form;
};

TEST_F(AlignTest, AlignedControlsShareTheClientAreaInTheClassLibrarysOrder)
{
    struct Row {
        TPanel* Control;
        TRect Expected;
    };
    // Created in an order that is not the order of alignment.
    TPanel* client = Panel("Client", alClient, Bounds(0, 0, 10, 10));
    // Each of these gets its fixed size from its bounds: Right is 50 wide, Top1 30 high, Left 40
    // wide, Bottom 25 high and Top2 20 high.
    TPanel* right = Panel("Right", alRight, Bounds(0, 0, 50, 10));
    TPanel* top1 = Panel("Top1", alTop, Bounds(0, 50, 10, 30));
    TPanel* left = Panel("Left", alLeft, Bounds(0, 0, 40, 10));
    TPanel* bottom = Panel("Bottom", alBottom, Bounds(0, 0, 10, 25));
    TPanel* top2 = Panel("Top2", alTop, Bounds(0, 0, 10, 20));
    // Top2 (top 0) comes before Top1 (top 50), giving 0..20 and 20..50. Bottom takes 300-25 =
    // 275..300. Left and Right share the rows 50..275, which are 225 high, with Right at 400-50 =
    // 350. Client fills the rest: 40..350, which is 310 wide.
    const Row rows[] = {
        {top2, Bounds(0, 0, 400, 20)}, // the higher top-aligned control comes first
        {top1, Bounds(0, 20, 400, 30)},    {bottom, Bounds(0, 275, 400, 25)},  {left, Bounds(0, 50, 40, 225)},
        {right, Bounds(350, 50, 50, 225)}, {client, Bounds(40, 50, 310, 225)},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.Control->BoundsRect(), row.Expected) << row.Control->GetName();
    // The parent grows: everything follows.
    Form->SetBounds(0, 0, 500, 400);
    // At 500x400 Client is 500-40-50 = 410 wide and 400-50-25 = 325 high, and Bottom moves to
    // 400-25 = 375.
    EXPECT_EQ(client->BoundsRect(), Bounds(40, 50, 410, 325));
    EXPECT_EQ(bottom->BoundsRect(), Bounds(0, 375, 500, 25));
}

TEST_F(AlignTest, AHiddenControlTakesNoRoomUntilItIsShown)
{
    TPanel* top = Panel("Top", alTop, Bounds(0, 0, 10, 40));
    TPanel* client = Panel("Client", alClient, Bounds(0, 0, 10, 10));
    top->SetVisible(false);
    // While Top is hidden, Client has the whole 400x300. Once Top is shown, Client starts at 40
    // and is 300-40 = 260 high.
    EXPECT_EQ(client->BoundsRect(), Bounds(0, 0, 400, 300));
    top->SetVisible(true);
    EXPECT_EQ(client->BoundsRect(), Bounds(0, 40, 400, 260));
}

TEST_F(AlignTest, AConstrainedControlGivesBackTheRoomItDoesNotTake)
{
    TPanel* top = Panel("Top", alTop, Bounds(0, 0, 10, 40));
    TPanel* client = Panel("Client", alClient, Bounds(0, 0, 10, 10));
    top->GetConstraints()->SetMaxHeight(15);
    // The maximum height of 15 overrides the panel's own 40, and Client starts at 15 and takes
    // 300-15 = 285.
    EXPECT_EQ(top->BoundsRect(), Bounds(0, 0, 400, 15));
    EXPECT_EQ(client->BoundsRect(), Bounds(0, 15, 400, 285));
    client->GetConstraints()->SetMaxWidth(100);
    // A client-aligned control is still held to its maximum width, taking 100 of the 400 it would
    // get.
    EXPECT_EQ(client->GetWidth(), 100);
    top->GetConstraints()->SetMinHeight(20);
    // The maximum of 15 is still set, and the expected 20 shows that the minimum wins.
    EXPECT_EQ(top->GetHeight(), 20);
}

TEST_F(AlignTest, AnchorsKeepTheDistancesTheyName)
{
    struct Row {
        const char* Name;
        TAnchors Anchors;
        TRect After;
    };
    // The form grows by 100 in each direction, from 400x300 to 500x400. Each anchored edge keeps
    // its distance from that side of the parent, so anchoring both sides of an axis stretches the
    // panel by 100 (80 to 180, 25 to 125).
    const Row rows[] = {
        {"LeftTop", TAnchors(akLeft) | akTop, Bounds(300, 250, 80, 25)},
        {"RightBottom", TAnchors(akRight) | akBottom, Bounds(400, 350, 80, 25)},
        {"LeftRight", TAnchors(akLeft) | akRight | akTop, Bounds(300, 250, 180, 25)},
        {"AllFour", TAnchors(akLeft) | akRight | akTop | akBottom, Bounds(300, 250, 180, 125)},
        // Without either edge the control keeps its centre proportional.
        {"None", TAnchors(), Bounds(MulDiv(340, 500, 400) - 40, MulDiv(262, 400, 300) - 12, 80, 25)},
    };
    std::vector<TPanel*> panels;
    for (const Row& row : rows) {
        // All the panels start at the same place with alNone, so anything that moves them is their
        // anchors.
        TPanel* p = Panel(row.Name, alNone, Bounds(300, 250, 80, 25));
        p->SetAnchors(row.Anchors);
        panels.push_back(p);
    }
    Form->SetBounds(0, 0, 500, 400);
    for (size_t i = 0; i < panels.size(); ++i)
        EXPECT_EQ(panels[i]->BoundsRect(), rows[i].After) << rows[i].Name;
}

TEST_F(AlignTest, AnAutoSizedPanelFitsItsChildren)
{
    TPanel* outer = Panel("Outer", alNone, Bounds(10, 10, 200, 200));
    // The inner panel is owned by the form but parented to the outer panel; only its parent
    // decides the auto size.
    auto* inner = new TPanel(Form.get());
    inner->SetParent(outer);
    inner->SetBounds(10, 10, 50, 20);
    outer->SetAutoSize(true);
    // The outer panel shrinks to reach the inner panel's right and bottom edges: 10+50 = 60 wide
    // and 10+20 = 30 high.
    EXPECT_EQ(outer->GetWidth(), 60);
    EXPECT_EQ(outer->GetHeight(), 30);
    // When the child grows, the parent sizes itself again: 10+80 = 90 and 10+40 = 50.
    inner->SetBounds(10, 10, 80, 40);
    EXPECT_EQ(outer->GetWidth(), 90);
    EXPECT_EQ(outer->GetHeight(), 50);
}

TEST_F(AlignTest, DisabledAlignmentWaitsUntilItIsEnabledAgain)
{
    TPanel* client = Panel("Client", alClient, Bounds(0, 0, 10, 10));
    Form->DisableAlign();
    TPanel* top = Panel("Top", alTop, Bounds(0, 0, 10, 40));
    // While alignment is disabled, the new top panel takes no room and Client keeps the full area.
    EXPECT_EQ(client->BoundsRect(), Bounds(0, 0, 400, 300));
    Form->EnableAlign();
    EXPECT_EQ(top->BoundsRect(), Bounds(0, 0, 400, 40));
    EXPECT_EQ(client->BoundsRect(), Bounds(0, 40, 400, 260));
}

// Lays out a 100-wide Left panel, a splitter at x 100 and a client panel. The assert shows that
// the splitter is 3 wide and fills the height, between Left and Client.
class SplitterTest : public AlignTest {
protected:
    void SetUp() override
    {
        AlignTest::SetUp();
        Left = Panel("Left", alLeft, Bounds(0, 0, 100, 10));
        Splitter = new TSplitter(Form.get());
        Splitter->SetParent(Form.get());
        Splitter->SetLeft(100);
        Splitter->ResizeStyle = TSplitter::rsUpdate;
        Client = Panel("Client", alClient, Bounds(0, 0, 10, 10));
        ASSERT_EQ(Splitter->BoundsRect(), Bounds(100, 0, 3, 300));
        // The drags are sent to the form's client widget in its coordinates, where the splitter
        // lies between x 100 and 102.
        Surface = ClientWidgetOf(Form->Handle());
    }
    // One press, one move and one release, all at y 50, so each drag reports a single movement
    // from fromX to toX.
    void Drag(int fromX, int toX)
    {
        using guitest::MouseEvent;
        MouseEvent(Surface, QEvent::MouseButtonPress, QPoint(fromX, 50), Qt::LeftButton, Qt::LeftButton);
        MouseEvent(Surface, QEvent::MouseMove, QPoint(toX, 50), Qt::LeftButton);
        MouseEvent(Surface, QEvent::MouseButtonRelease, QPoint(toX, 50), Qt::NoButton, Qt::LeftButton);
    }
    TPanel* Left = nullptr;
    TSplitter* Splitter = nullptr;
    TPanel* Client = nullptr;
    QWidget* Surface = nullptr;
};

TEST_F(SplitterTest, DraggingTheSplitterResizesTheControlBeforeIt)
{
    int moved = 0;
    Splitter->OnMoved = [&](TObject*) { ++moved; };
    // FindControl returns the control just before the splitter, which is the one it resizes.
    EXPECT_EQ(Splitter->FindControl(), Left);
    // The press at 101 lands on the splitter, and moving 50 to the right widens Left from 100 to
    // 150. The splitter follows to 150, and Client starts after its 3 pixels, at 153.
    Drag(101, 151);
    EXPECT_EQ(Left->GetWidth(), 150);
    EXPECT_EQ(Splitter->GetLeft(), 150);
    EXPECT_EQ(Client->GetLeft(), 153);
    // OnMoved runs once for the whole drag, not once for each mouse event.
    EXPECT_EQ(moved, 1);
}

TEST_F(SplitterTest, TheSplitterStopsAtTheMinimumAndTheRoomLeft)
{
    // With AutoSnap off, a drag below MinSize stops at 40 instead of closing the panel.
    Splitter->AutoSnap = false;
    Splitter->SetMinSize(40);
    Drag(101, 5);
    EXPECT_EQ(Left->GetWidth(), 40);
    // At most what leaves the other controls their minimum.
    Drag(41, 399);
    EXPECT_EQ(Left->GetWidth(), 400 - 40 - 3);
}

TEST_F(SplitterTest, BelowTheMinimumTheControlSnapsShut)
{
    // AutoSnap is left at its default here, and a drag far below the minimum closes Left to width
    // 0.
    Drag(101, 5);
    EXPECT_EQ(Left->GetWidth(), 0);
}

} // namespace

namespace {

// A form read from its layout aligns its controls when its window is made,
// without a resize or an explicit Realign.
TEST_F(GuiTest, AFormFromItsLayoutIsAlignedWhenShown)
{
    // The Client panel starts at 5,5 and 10x10. After Show it must fill the 300x200 client area
    // below Top's 30 pixels: 0,30 and 300x170.
    guitest::TTextLayoutForm form(nullptr, R"(object Form1: TForm
  BorderStyle = bsNone
  ClientWidth = 300
  ClientHeight = 200
  object Top: TPanel
    Align = alTop
    Height = 30
  end
  object Client: TPanel
    Left = 5
    Top = 5
    Width = 10
    Height = 10
    Align = alClient
  end
end
)");
    form.Show();
    // Both components in the layout are panels, so the casts to TControl hold.
    auto* top = static_cast<TControl*>(form.FindComponent("Top"));
    auto* client = static_cast<TControl*>(form.FindComponent("Client"));
    EXPECT_EQ(top->BoundsRect(), Bounds(0, 0, 300, 30));
    EXPECT_EQ(client->BoundsRect(), Bounds(0, 30, 300, 170));
}

} // namespace
