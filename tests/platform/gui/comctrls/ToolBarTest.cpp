/*
 * Tests for tool bars and cool bars, run against forms read from layout text and, for clicks and
 * drags, against the Qt widgets behind the controls' handles. ToolBarTest reads ToolBarLayout in
 * SetUp, finds ToolBar1 and shows the form; its tests reach buttons by object name, and TearDown
 * deletes the form. CoolBarTest does the same with CoolLayout, holding three cool bars and four
 * tool bars to check band rows, docking and floating. Tests on the plain GuiTest fixture build and
 * delete their own forms, and each test that installs an event handler sets it back to nullptr
 * before ending.
 */
#include "tests/platform/gui/ControlTestSupport.h"

#include "platform/gui/comctrls/CoolBar.h"
#include "platform/gui/comctrls/ToolBar.h"
#include "platform/gui/forms/ToolDockForm.h"
#include "platform/gui/graphics/AnsiText.h"
#include "platform/gui/graphics/Bitmap.h"
#include "platform/gui/stdctrls/Edit.h"

#include <QMenu>

namespace {

using guitest::Find;
using guitest::GuiTest;
using guitest::TTextLayoutForm;

// The buttons are listed out of order: their places decide.
const char* const ToolBarLayout = R"(object Form1: TForm
  Width = 600
  Height = 300
  object ToolBar1: TToolBar
    Left = 0
    Top = 0
    Width = 600
    Height = 34
    ButtonHeight = 30
    ButtonWidth = 32
    Flat = True
    object ToolButtonSave: TToolButton
      Left = 40
      Top = 0
      Caption = 'Save'
      ImageIndex = 0
    end
    object ToolButtonNew: TToolButton
      Left = 0
      Top = 0
      Caption = 'New'
    end
    object ToolButton1: TToolButton
      Left = 32
      Top = 0
      Width = 8
      Style = tbsSeparator
    end
    object ToolButtonCursor: TToolButton
      Left = 72
      Top = 0
      Grouped = True
      Style = tbsCheck
      Down = True
    end
    object ToolButtonCircle: TToolButton
      Left = 104
      Top = 0
      Grouped = True
      Style = tbsCheck
    end
    object ToolButtonLanguage: TToolButton
      Left = 136
      Top = 0
      Style = tbsDropDown
    end
    object EditSearch: TEdit
      Left = 180
      Top = 0
      Width = 100
      Height = 21
    end
  end
end
)";

class ToolBarTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        Form = new TTextLayoutForm(Application, ToolBarLayout);
        Form->AfterConstruction();
        // Find looks components up by the object names in the layout text, so renaming an object
        // there breaks every test that asks for it.
        Bar = Find<TToolBar>(Form, "ToolBar1");
        // Tests read bounds only after this call, and the positions in ToolBarLayout are only
        // starting places: the first test finds every button moved to Top 2.
        guitest::ShowAligned(Form);
    }
    void TearDown() override
    {
        // Tests create their popup menu, menu item and image list with Form as owner and never
        // delete them themselves.
        delete Form;
        GuiTest::TearDown();
    }
    TToolButton* Button(const char* name) { return Find<TToolButton>(Form, name); }
    // Clicks the bar's client widget at mid-height, at the button's centre, or dx pixels right of
    // the button's left edge when dx is nonzero; an offset of 0 therefore also means the centre.
    // For ToolButtonSave at Bounds(40, 2, 32, 30) the click lands at (56, 17).
    void ClickButton(TToolButton* button, int dx = 0)
    {
        const TRect r = button->BoundsRect();
        guitest::ClickAt(ClientWidgetOf(Bar->Handle()),
                         QPoint(dx ? r.Left + dx : (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    }
    TForm* Form = nullptr;
    TToolBar* Bar = nullptr;
};

// Buttons are indexed by their Left, not by layout order: New at 0, the 8-wide separator at 32 and
// Save at 40 come out as Buttons(0) to Buttons(2), each at Top 2 with the bar's ButtonHeight of
// 30.
TEST_F(ToolBarTest, ControlsStandInTheOrderOfTheirPlacesAtButtonSize)
{
    ASSERT_EQ(Bar->ButtonCount(), 6);
    EXPECT_EQ(Bar->Buttons(0), Button("ToolButtonNew"));
    EXPECT_EQ(Bar->Buttons(1), Button("ToolButton1"));
    EXPECT_EQ(Bar->Buttons(2), Button("ToolButtonSave"));
    EXPECT_EQ(Button("ToolButtonNew")->BoundsRect(), Bounds(0, 2, 32, 30));
    EXPECT_EQ(Button("ToolButton1")->BoundsRect(), Bounds(32, 2, 8, 30));
    EXPECT_EQ(Button("ToolButtonSave")->BoundsRect(), Bounds(40, 2, 32, 30));
    // A drop-down button is wider by its arrow; other controls keep their size.
    EXPECT_EQ(Button("ToolButtonLanguage")->GetWidth(), 44);
    // The edit keeps its own Left of 180 and its size of 100 by 21; only its Top moves to 2.
    EXPECT_EQ(Find<TEdit>(Form, "EditSearch")->BoundsRect(), Bounds(180, 2, 100, 21));
    // A hidden separator takes no room.
    Button("ToolButton1")->SetVisible(false);
    // Save closes up to the end of New: 0 + 32 = 32.
    EXPECT_EQ(Button("ToolButtonSave")->GetLeft(), 32);
}

// ToolButtonCursor starts Down in the layout, so the first click on Circle moves the group's one
// down button from Cursor to Circle and runs OnClick once.
TEST_F(ToolBarTest, GroupedCheckButtonsAreDownOneAtATime)
{
    TToolButton* cursor = Button("ToolButtonCursor");
    TToolButton* circle = Button("ToolButtonCircle");
    int clicks = 0;
    circle->OnClick = [&](TObject*) { ++clicks; };
    ClickButton(circle);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(circle->GetDown());
    EXPECT_FALSE(cursor->GetDown());
    // Clicked again it stays down: one of the group is always down.
    ClickButton(circle);
    EXPECT_TRUE(circle->GetDown());
    // Setting Down from code keeps the group rule just as a click does.
    cursor->SetDown(true);
    EXPECT_FALSE(circle->GetDown());
    // AllowAllUp lets a click raise the only down button, leaving none of the group down.
    circle->AllowAllUp = true;
    circle->SetDown(true);
    ClickButton(circle);
    EXPECT_FALSE(circle->GetDown());
    circle->OnClick = nullptr;
}

TEST_F(ToolBarTest, ADisabledButtonIsNotClicked)
{
    TToolButton* save = Button("ToolButtonSave");
    int clicks = 0;
    save->OnClick = [&](TObject*) { ++clicks; };
    ClickButton(save);
    EXPECT_EQ(clicks, 1);
    save->SetEnabled(false);
    ClickButton(save);
    EXPECT_EQ(clicks, 1);
    save->OnClick = nullptr;
}

TEST_F(ToolBarTest, ADropDownButtonShowsItsMenu)
{
    TToolButton* language = Button("ToolButtonLanguage");
    auto* menu = new TPopupMenu(Form);
    auto* english = new TMenuItem(Form);
    english->SetCaption("English");
    menu->Items()->Add(english);
    language->SetDropdownMenu(menu);
    int popups = 0, clicks = 0;
    menu->OnPopup = [&](TObject*) { ++popups; };
    language->OnClick = [&](TObject*) {
        ++clicks;
        language->CheckMenuDropdown();
    };
    // The arrow opens the menu without a click.
    ClickButton(language, language->GetWidth() - 4);
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(clicks, 0);
    // PopupComponent records which button opened the menu.
    EXPECT_EQ(menu->PopupComponent, language);
    menu->PopupWidget()->hide();
    // A click elsewhere on it runs OnClick, which may open the menu too.
    ClickButton(language, 5);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(popups, 2);
    // The popup opened from OnClick is waited for by pumping events until its widget is visible.
    ASSERT_TRUE(guitest::PumpUntil([&] { return menu->PopupWidget()->isVisible(); }));
    menu->PopupWidget()->hide();
    language->OnClick = nullptr;
    menu->OnPopup = nullptr;
}

TEST_F(ToolBarTest, ButtonsShowTheirPicturesGreyWhenDisabled)
{
    // The image list holds one solid red 16 by 16 picture at index 0, the ImageIndex
    // ToolButtonSave has in the layout.
    auto* images = new TImageList(Form);
    images->SetWidth(16);
    images->SetHeight(16);
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    images->AddImage(red);
    Bar->SetImages(images);
    TToolButton* save = Button("ToolButtonSave");
    // Repaints the bar, then reads the pixel at the middle of Save from the bar's window backing;
    // enabled it must be pure red, disabled any other colour passes.
    auto centre = [&] {
        Bar->Repaint();
        const TRect r = save->BoundsRect();
        return QColor(
            WindowFromHandle(Bar->Handle())->Backing.pixel((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    };
    EXPECT_EQ(centre(), QColor(Qt::red));
    save->SetEnabled(false);
    EXPECT_NE(centre(), QColor(Qt::red));
}

// Records each button whose text the bar asks for and answers with a single non-ASCII character,
// so the test sees when and for which button ButtonText is called.
class WideToolBar : public TToolBar {
public:
    using TToolBar::TToolBar;
    WideString ButtonText(TToolButton* Button) override
    {
        Asked.push_back(Button);
        return u"\u4e2d";
    }
    std::vector<TToolButton*> Asked;
};

TEST_F(GuiTest, TheBarAsksForTheTextsItShowsWithCaptions)
{
    auto* form = new TForm(Application);
    form->SetBounds(0, 0, 300, 100);
    auto* bar = new WideToolBar(form);
    bar->SetParent(form);
    auto* button = new TToolButton(form);
    button->SetCaption("X");
    button->SetParent(bar);
    guitest::ShowAligned(form);
    bar->Repaint();
    // Without captions the bar asks for no texts; after SetShowCaptions(true) the next repaint
    // asks, first for the bar's only button.
    EXPECT_TRUE(bar->Asked.empty());
    bar->SetShowCaptions(true);
    bar->Repaint();
    EXPECT_FALSE(bar->Asked.empty());
    EXPECT_EQ(bar->Asked.front(), button);
    delete form;
}

TEST_F(GuiTest, ButtonsThatDoNotFitGoToTheNextRow)
{
    auto* form = new TForm(Application);
    auto* bar = new TToolBar(form);
    bar->SetParent(form);
    bar->SetAlign(alNone);
    bar->SetEdgeBorders({});
    bar->SetBounds(0, 0, 70, 100);
    std::vector<TToolButton*> buttons;
    for (int i = 0; i < 4; ++i) {
        auto* b = new TToolButton(form);
        b->SetLeft(i * 23);
        b->SetParent(bar);
        buttons.push_back(b);
    }
    guitest::ShowAligned(form);
    // The 70-wide bar, with no edge borders and buttons of 23 by 22, fits three in a row (3 x 23 =
    // 69), so the fourth wraps to Top 22.
    EXPECT_EQ(buttons[2]->BoundsRect(), Bounds(46, 0, 23, 22));
    EXPECT_EQ(buttons[3]->BoundsRect(), Bounds(0, 22, 23, 22));
    buttons[0]->SetWrap(true);
    // Wrap on button 0 leaves it alone on the first row; buttons 1 to 3, 69 wide together, share
    // the second.
    EXPECT_EQ(buttons[1]->BoundsRect(), Bounds(0, 22, 23, 22));
    bar->SetAutoSize(true);
    // With AutoSize the bar's height follows its rows: two rows of 22 give 44.
    EXPECT_EQ(bar->GetHeight(), 44);
    buttons[2]->SetWrap(true);
    // A second wrap after button 2 makes three rows, so button 3 moves to Top 44 and the bar grows
    // to 66.
    EXPECT_EQ(buttons[3]->BoundsRect(), Bounds(0, 44, 23, 22));
    EXPECT_EQ(bar->GetHeight(), 66);
    delete form;
}

// An AutoSize button of a bar that shows captions is as wide as its caption
// with a blank's room on each side, follows its caption when it changes, and
// takes ButtonWidth again when the bar shows no captions.
TEST_F(GuiTest, AnAutoSizeButtonIsAsWideAsItsCaption)
{
    auto* form = new TForm(Application);
    form->SetBounds(0, 0, 600, 100);
    auto* bar = new TToolBar(form);
    bar->SetParent(form);
    bar->SetButtonWidth(40);
    bar->SetShowCaptions(true);
    std::vector<TToolButton*> buttons;
    // Each button starts at Left i x 40, but AutoSize packs them edge to edge; the '&' of "&Close"
    // is not counted in its width.
    for (const char* caption : {"Up", "Save as a list of labels", "&Close"}) {
        auto* b = new TToolButton(form);
        b->SetLeft(int(buttons.size()) * 40);
        b->SetCaption(caption);
        b->SetAutoSize(true);
        b->SetParent(bar);
        buttons.push_back(b);
    }
    guitest::ShowAligned(form);
    // Measures text with the bar's canvas; each expected width is that of the caption without '&'
    // plus two blanks, e.g. needs("Save  ") after the rename.
    const auto needs = [&](const char* text) { return bar->GetCanvas()->TextWidth(text); };
    int left = 0;
    for (TToolButton* b : buttons) {
        SCOPED_TRACE(b->GetCaption());
        AnsiString shown = b->GetCaption();
        std::erase(shown, '&');
        EXPECT_EQ(b->GetWidth(), needs((shown + "  ").c_str()));
        EXPECT_EQ(b->GetLeft(), left) << "one after the other in one row";
        EXPECT_EQ(b->GetTop(), buttons[0]->GetTop());
        left += b->GetWidth();
    }
    EXPECT_GT(buttons[1]->GetWidth(), 3 * buttons[0]->GetWidth());
    buttons[1]->SetCaption("Save");
    EXPECT_EQ(buttons[1]->GetWidth(), needs("Save  "));
    // Button 1 shrinks with its new caption and button 2 moves left to sit right after it.
    EXPECT_EQ(buttons[2]->GetLeft(), buttons[0]->GetWidth() + buttons[1]->GetWidth());
    bar->SetShowCaptions(false);
    for (TToolButton* b : buttons)
        EXPECT_EQ(b->GetWidth(), bar->GetButtonWidth());
    delete form;
}

TEST_F(GuiTest, AMenuGivesTheBarAButtonPerItem)
{
    auto* form = new TForm(Application);
    auto* bar = new TToolBar(form);
    bar->SetParent(form);
    auto* menu = new TMainMenu(form);
    auto* file = new TMenuItem(form);
    file->SetCaption("&File");
    auto* open = new TMenuItem(form);
    open->SetCaption("&Open");
    file->Add(open);
    auto* help = new TMenuItem(form);
    help->SetCaption("&Help");
    menu->Items()->Add(file);
    menu->Items()->Add(help);
    bar->SetMenu(menu);
    guitest::ShowAligned(form);
    // Only the two top-level items get buttons; Open, a child of File, gets none, and each button
    // keeps its item's caption with the '&'.
    ASSERT_EQ(bar->ButtonCount(), 2);
    EXPECT_EQ(bar->Buttons(0)->GetCaption(), "&File");
    EXPECT_EQ(bar->Buttons(1)->GetMenuItem(), help);
    int helps = 0;
    help->OnClick = [&](TObject*) { ++helps; };
    bar->Buttons(1)->Click();
    EXPECT_EQ(helps, 1);
    // Clicking the button of File, which has a child, shows File's submenu; the test waits for it
    // and hides it.
    bar->Buttons(0)->Click();
    EXPECT_TRUE(guitest::PumpUntil([&] { return file->SubMenu()->isVisible(); }));
    file->SubMenu()->hide();
    help->OnClick = nullptr;
    delete form;
}

// -------------------------------------------------- cool bars and docking

const char* const CoolLayout = R"(object FormMain: TForm
  Left = 0
  Top = 0
  Width = 600
  Height = 450
  object _CoolBarTop: TCoolBar
    Left = 0
    Top = 0
    Width = 592
    Height = 70
    AutoSize = True
    Bands = <
      item
        Control = _ToolBarMain
        MinHeight = 34
        Width = 300
      end
      item
        Break = False
        Control = _ToolBarToPrinter
        MinHeight = 34
        Width = 200
      end
      item
        Control = _ToolBarArrange
        MinHeight = 34
        Width = 400
      end>
    DockSite = True
    FixedSize = True
    object _ToolBarMain: TToolBar
      Left = 0
      Top = 0
      Width = 300
      Height = 34
      Caption = 'Main'
      DragKind = dkDock
      DragMode = dmAutomatic
    end
    object _ToolBarToPrinter: TToolBar
      Left = 300
      Top = 0
      Width = 200
      Height = 34
      Visible = False
      DragKind = dkDock
    end
    object _ToolBarArrange: TToolBar
      Left = 0
      Top = 36
      Width = 400
      Height = 34
      Caption = 'Arrange'
      DragKind = dkDock
      DragMode = dmAutomatic
    end
  end
  object _CoolBarLeft: TCoolBar
    Left = 0
    Top = 70
    Width = 110
    Height = 350
    Align = alLeft
    Bands = <
      item
        Control = _ToolBarShapes
        MinHeight = 106
        Width = 300
      end>
    DockSite = True
    Vertical = True
    object _ToolBarShapes: TToolBar
      Left = 0
      Top = 0
      Width = 35
      Height = 300
      Caption = 'Shapes'
      DragKind = dkDock
    end
  end
  object _CoolBarRight: TCoolBar
    Left = 567
    Top = 70
    Width = 25
    Height = 350
    Align = alRight
    DockSite = True
    Vertical = True
  end
end
)";

// CoolLayout gives a top cool bar with bands for Main, the hidden Printer and Arrange, a vertical
// left bar holding Shapes, and an empty vertical right bar used as a docking target.
class CoolBarTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        Form = new TTextLayoutForm(Application, CoolLayout);
        Form->AfterConstruction();
        Top = Find<TCoolBar>(Form, "_CoolBarTop");
        LeftBar = Find<TCoolBar>(Form, "_CoolBarLeft");
        Right = Find<TCoolBar>(Form, "_CoolBarRight");
        Main = Find<TToolBar>(Form, "_ToolBarMain");
        Printer = Find<TToolBar>(Form, "_ToolBarToPrinter");
        Arrange = Find<TToolBar>(Form, "_ToolBarArrange");
        Shapes = Find<TToolBar>(Form, "_ToolBarShapes");
        guitest::ShowAligned(Form);
    }
    void TearDown() override
    {
        delete Form;
        GuiTest::TearDown();
    }
    TForm* Form = nullptr;
    TCoolBar *Top = nullptr, *LeftBar = nullptr, *Right = nullptr;
    TToolBar *Main = nullptr, *Printer = nullptr, *Arrange = nullptr, *Shapes = nullptr;
};

TEST_F(CoolBarTest, BandsLayTheirBarsOutInRowsAndTheBarFitsThem)
{
    EXPECT_EQ(Top->GetBands()->Count(), 3);
    EXPECT_EQ(Top->GetBands()->Items(0)->GetControl(), Main);
    // The printer bar is hidden: its band takes no room.
    EXPECT_EQ(Top->BandRect(1), TRect());
    // With Printer hidden, Main's band fills the first row: the client width less 2 pixels on each
    // side.
    EXPECT_EQ(Main->BoundsRect(), Bounds(2, 2, Top->GetClientWidth() - 4, 34));
    // Arrange's band has no Break = False, so it starts a second row at 2 + 34 = 36, while
    // Printer's band shares Main's row.
    EXPECT_EQ(Arrange->GetTop(), 36);
    EXPECT_EQ(Top->GetHeight(), 2 + 34 + 34 + 2);
    Printer->SetVisible(true);
    // Shown, Printer starts after Main's band width, 2 + 300 = 302, and takes the rest of the row,
    // client width - 302 - 2.
    EXPECT_EQ(Printer->BoundsRect(), Bounds(302, 2, Top->GetClientWidth() - 304, 34));
    EXPECT_EQ(Main->GetWidth(), 300);
    // A column of the vertical bar is as thick as its band says.
    EXPECT_EQ(Shapes->GetLeft(), 2);
    EXPECT_EQ(Shapes->GetWidth(), 35);
    // The band is 106 thick, its MinHeight, while Shapes keeps its own width of 35.
    EXPECT_EQ(LeftBar->BandRect(0).Width(), 106);
}

TEST_F(CoolBarTest, ABarDockedElsewhereTakesItsBandAlongAndTellsWhere)
{
    // Docking Arrange onto Right moves its band there, fires OnEndDock once with Right as Target,
    // and leaves the top bar one row high: 2 + 34 + 2.
    TObject* target = nullptr;
    int docks = 0;
    Arrange->OnEndDock = [&](TObject*, TObject* Target, int, int) {
        ++docks;
        target = Target;
    };
    Arrange->SetWidth(35);
    EXPECT_TRUE(Arrange->ManualDock(Right));
    EXPECT_EQ(docks, 1);
    EXPECT_EQ(target, Right);
    EXPECT_EQ(Arrange->GetParent(), Right);
    EXPECT_EQ(Arrange->HostDockSite(), Right);
    EXPECT_FALSE(Arrange->Floating());
    EXPECT_EQ(Top->GetBands()->FindBand(Arrange), nullptr);
    ASSERT_NE(Right->GetBands()->FindBand(Arrange), nullptr);
    EXPECT_EQ(Top->GetHeight(), 2 + 34 + 2);
    EXPECT_EQ(Arrange->GetLeft(), 2);
    Arrange->OnEndDock = nullptr;
}

TEST_F(CoolBarTest, ABarFloatsInAToolWindowAndDocksBack)
{
    // target starts as Top so that the null Target reported when floating shows as a change.
    TObject* target = Top;
    Main->OnEndDock = [&](TObject*, TObject* Target, int, int) { target = Target; };
    EXPECT_TRUE(Main->ManualFloat(TRect(300, 200, 600, 234)));
    EXPECT_TRUE(Main->Floating());
    EXPECT_EQ(Main->HostDockSite(), nullptr);
    EXPECT_EQ(target, nullptr);
    auto* host = qobject_cast<TToolDockForm*>(Main->GetParent());
    ASSERT_NE(host, nullptr);
    // The tool window takes its place and client width from the rectangle: left 300, top 200,
    // width 600 - 300 = 300.
    EXPECT_EQ(host->GetLeft(), 300);
    EXPECT_EQ(host->GetTop(), 200);
    EXPECT_EQ(host->GetClientWidth(), 300);
    EXPECT_EQ(Main->GetWidth(), 300);
    EXPECT_EQ(Top->GetBands()->FindBand(Main), nullptr);
    EXPECT_TRUE(Main->ManualDock(Top));
    EXPECT_FALSE(Main->Floating());
    EXPECT_EQ(target, Top);
    EXPECT_NE(Top->GetBands()->FindBand(Main), nullptr);
    guitest::Settle();
    Main->OnEndDock = nullptr;
}

TEST_F(CoolBarTest, ClosingTheToolWindowHidesTheBar)
{
    // Closing the tool window with WM_CLOSE hides Main but leaves it floating, not docked back.
    Main->ManualFloat(TRect(300, 200, 600, 234));
    Main->GetParent()->Perform(WM_CLOSE, 0, 0);
    guitest::Settle();
    EXPECT_FALSE(Main->GetVisible());
    EXPECT_TRUE(Main->Floating());
}

TEST_F(CoolBarTest, TheUserDragsABarOntoAnotherCoolBar)
{
    TObject* target = nullptr;
    Arrange->OnEndDock = [&](TObject*, TObject* Target, int, int) { target = Target; };
    QWidget* bar = ClientWidgetOf(Arrange->Handle());
    // The drag is sent as raw mouse events to Arrange's client widget: a press near its right end,
    // then a move and release at (10, 100) of Right's client area, converted to screen and then to
    // the bar's coordinates because each event carries both a local and a global position. Arrange
    // has DragMode = dmAutomatic in the layout.
    const QPoint start(Arrange->GetWidth() - 10, 10);
    const QPoint drop = Right->ClientToScreen(TPoint(10, 100)).ToQPoint();
    const QPoint dropLocal = bar->mapFromGlobal(drop);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(start), bar->mapToGlobal(QPointF(start)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &press);
    QMouseEvent move(QEvent::MouseMove, QPointF(dropLocal), QPointF(drop), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(dropLocal), QPointF(drop), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &release);
    EXPECT_EQ(target, Right);
    EXPECT_EQ(Arrange->GetParent(), Right);
    Arrange->OnEndDock = nullptr;
}

} // namespace
