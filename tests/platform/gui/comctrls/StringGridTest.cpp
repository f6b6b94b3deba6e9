/*
 * Drives a TStringGrid built from GridLayout: 4 columns and 100 rows of 80 by 18 pixel cells, with
 * column 0 and row 0 fixed at the start, and range selection on. Each test works on a fresh form.
 * ClickCell clicks three pixels inside a cell's rectangle on the grid's client widget. Press sends
 * a key to the in-place editor while one is open and to the grid otherwise, so key sequences
 * follow the editor opening and closing. The tests cover cell and line texts, moving the current
 * cell, scrolling, hit testing, fixed counts, in-place editing with and without an edit mask, and
 * the states passed to OnDrawCell.
 */
#include "tests/platform/gui/ControlTestSupport.h"

#include "platform/gui/comctrls/StringGrid.h"
#include "platform/rtl/StringList.h"

#include <string>
#include <tuple>
#include <vector>

namespace {

using guitest::Find;
using guitest::GuiTest;
using guitest::TTextLayoutForm;

// With one-pixel grid lines, columns step 81 pixels apart and rows 19.
const char* const GridLayout = R"(object FormCounter: TForm
  Width = 420
  Height = 300
  object _StringGrid1: TStringGrid
    Left = 8
    Top = 8
    Width = 340
    Height = 200
    ColCount = 4
    DefaultColWidth = 80
    DefaultRowHeight = 18
    RowCount = 100
    Options = [goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect]
    ScrollBars = ssVertical
    TabOrder = 0
  end
end
)";

class StringGridTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        Form = new TTextLayoutForm(Application, GridLayout);
        Form->AfterConstruction();
        Grid = Find<TStringGrid>(Form, "_StringGrid1");
        // Clicks counts OnClick calls for the tests that check when the grid reports a click.
        Grid->OnClick = [this](TObject*) { ++Clicks; };
        guitest::ShowAligned(Form);
    }
    void TearDown() override
    {
        delete Form;
        GuiTest::TearDown();
    }
    QWidget* Client() const { return ClientWidgetOf(Grid->Handle()); }
    void ClickCell(int ACol, int ARow, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
    {
        const TRect r = Grid->CellRect(ACol, ARow);
        // A cell scrolled out of sight has an empty rectangle, and clicking it would hit the wrong
        // place.
        ASSERT_GT(r.Width(), 0);
        guitest::ClickAt(Client(), QPoint(r.Left + 3, r.Top + 3), Modifiers);
    }
    void Press(int Key, const QString& Text = QString(), Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
    {
        // While the in-place editor is open the keys go to it, as they would for the user.
        QWidget* target = Grid->GetEditorMode() ? WidgetOf(Grid->InplaceEditor()->Handle()) : Client();
        guitest::PressKey(target, Key, Modifiers, Text);
    }
    TForm* Form = nullptr;
    TStringGrid* Grid = nullptr;
    int Clicks = 0;
};

TEST_F(StringGridTest, CellsRowsAndColumnsHoldTheTexts)
{
    // The newline-separated text fills row 0 one line per column.
    Grid->Rows(0)->SetText("\nValue Printed\nRepetition\nIncremented by\n");
    EXPECT_EQ(Grid->GetCells(0, 0), " ");
    EXPECT_EQ(Grid->GetCells(2, 0), "Repetition");
    Grid->SetCells(1, 5, "0000004");
    // Cols and Rows are line views of the same cells: a column has RowCount entries and a row has
    // ColCount.
    EXPECT_EQ(Grid->Cols(1)->Get(5), "0000004");
    EXPECT_EQ(Grid->Cols(1)->Count(), 100);
    EXPECT_EQ(Grid->Rows(5)->Count(), 4);
    // Add fills the first empty cell of the line.
    EXPECT_EQ(Grid->Rows(7)->Add("a"), 0);
    EXPECT_EQ(Grid->Rows(7)->Add("b"), 1);
    // Deleting a cell from a grid line is refused with EInvalidGridOperation.
    EXPECT_THROW(Grid->Rows(7)->Delete(0), EInvalidGridOperation);
    // Emptying the value cells as the counter editor does.
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= 99; ++r)
            Grid->SetCells(c, r, "");
    // Only columns 1 to 3 from row 1 down were emptied, so the header in row 0 stays.
    EXPECT_EQ(Grid->GetCells(1, 5), "");
    EXPECT_EQ(Grid->GetCells(2, 0), "Repetition");
    // A cell beyond the counts keeps its text for when the grid grows.
    Grid->SetCells(6, 2, "later");
    Grid->SetColCount(7);
    EXPECT_EQ(Grid->Rows(2)->Get(6), "later");
    // A negative column is refused, unlike one past the count.
    EXPECT_THROW(Grid->SetCells(-1, 0, "x"), EInvalidGridOperation);
    TStringList list;
    list.Add("x");
    list.Add("y");
    // SetCols copies the list into column 3 from row 0, and rows past its two entries are emptied.
    Grid->SetCols(3, &list);
    EXPECT_EQ(Grid->GetCells(3, 1), "y");
    EXPECT_EQ(Grid->GetCells(3, 2), "");
}

TEST_F(StringGridTest, TheCurrentCellMovesByClickOrCodeAskingOnSelectCellThenClicking)
{
    // The current cell starts at the first cell after the fixed ones.
    EXPECT_EQ(Grid->GetCol(), 1);
    EXPECT_EQ(Grid->GetRow(), 1);
    ClickCell(2, 3);
    EXPECT_EQ(Grid->GetCol(), 2);
    EXPECT_EQ(Grid->GetRow(), 3);
    // A click on a new cell moves there and fires OnClick once.
    EXPECT_EQ(Clicks, 1);
    // The same cell again, or a fixed one: nothing happens.
    ClickCell(2, 3);
    ClickCell(0, 5);
    ClickCell(2, 0);
    EXPECT_EQ(Clicks, 1);
    EXPECT_EQ(Grid->GetRow(), 3);
    std::vector<std::pair<int, int>> asked;
    // OnSelectCell is asked before each move and may veto it; here row 4 is refused.
    Grid->OnSelectCell = [&](TObject*, int ACol, int ARow, bool& CanSelect) {
        asked.emplace_back(ACol, ARow);
        CanSelect = ARow != 4;
    };
    ClickCell(2, 4);
    // The refused click leaves the row at 3.
    EXPECT_EQ(Grid->GetRow(), 3);
    Grid->SetRow(6);
    EXPECT_EQ(Grid->GetRow(), 6);
    // Both the click and SetRow asked OnSelectCell. The allowed SetRow also fired OnClick, making
    // 2.
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{2, 4}, {2, 6}}));
    EXPECT_EQ(Clicks, 2);
    // Row 100 is past the last row and column 0 is fixed, so both throw.
    EXPECT_THROW(Grid->SetRow(100), EInvalidGridOperation);
    EXPECT_THROW(Grid->SetCol(0), EInvalidGridOperation);
    Grid->OnSelectCell = nullptr;
}

TEST_F(StringGridTest, KeysMoveTheCurrentCellAndScrollItIntoView)
{
    int scrolled = 0;
    Grid->OnTopLeftChanged = [&](TObject*) { ++scrolled; };
    // A key, its modifiers and the cell expected after it.
    struct Step {
        int Key;
        Qt::KeyboardModifiers Modifiers;
        int Col, Row;
    };
    // End and Home go to the last and first non-fixed column, and Right at the last column stays.
    // Up stops at row 1, below the fixed row. Ctrl with End or Home goes to the last or first row
    // in the same column.
    const Step steps[] = {
        {Qt::Key_Down, Qt::NoModifier, 1, 2},      {Qt::Key_Right, Qt::NoModifier, 2, 2},
        {Qt::Key_End, Qt::NoModifier, 3, 2},       {Qt::Key_Right, Qt::NoModifier, 3, 2},
        {Qt::Key_Home, Qt::NoModifier, 1, 2},      {Qt::Key_Up, Qt::NoModifier, 1, 1},
        {Qt::Key_Up, Qt::NoModifier, 1, 1},        {Qt::Key_End, Qt::ControlModifier, 1, 99},
        {Qt::Key_Home, Qt::ControlModifier, 1, 1},
    };
    for (const Step& s : steps) {
        Press(s.Key, QString(), s.Modifiers);
        EXPECT_EQ(std::make_pair(Grid->GetCol(), Grid->GetRow()), std::make_pair(s.Col, s.Row)) << s.Key;
    }
    const int page = Grid->VisibleRowCount();
    ASSERT_GT(page, 3);
    Press(Qt::Key_PageDown);
    // PageDown moves the current row by one page of visible rows and scrolls the top row, so the
    // new row has a rectangle.
    EXPECT_EQ(Grid->GetRow(), 1 + page);
    EXPECT_GT(Grid->GetTopRow(), 1);
    EXPECT_GT(scrolled, 0);
    EXPECT_GT(Grid->CellRect(1, Grid->GetRow()).Height(), 0);
    // Shift extends the selection from its anchor.
    Press(Qt::Key_Down, QString(), Qt::ShiftModifier);
    Press(Qt::Key_Right, QString(), Qt::ShiftModifier);
    // The anchor is the cell before the Shift keys; Down and Right stretch the rectangle to column
    // 2, row 2 + page.
    EXPECT_EQ(Grid->GetSelection(), (TGridRect{1, 1 + page, 2, 2 + page}));
    Grid->OnTopLeftChanged = nullptr;
}

TEST_F(StringGridTest, TheScrollBarAndTheWheelMoveTheRows)
{
    Grid->Perform(WM_VSCROLL, SB_PAGEDOWN, 0);
    const int page = Grid->VisibleRowCount();
    // SB_PAGEDOWN scrolls one page, so top row 1 becomes 1 + page.
    EXPECT_EQ(Grid->GetTopRow(), 1 + page);
    Grid->Perform(WM_VSCROLL, MakeLParam(SB_THUMBPOSITION, 200), 0);
    // A thumb position past the end is clamped so the last page is full: top row 100 - page.
    EXPECT_EQ(Grid->GetTopRow(), 100 - page);
    Grid->Perform(WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(Grid->GetTopRow(), 1);
    // The current row stays where it was while the rows scroll.
    EXPECT_EQ(Grid->GetRow(), 1);
    // One wheel notch down, -120, moves the current row from 1 to 2.
    Grid->Perform(WM_MOUSEWHEEL, MakeLParam(0, WORD(-120)), 0);
    EXPECT_EQ(Grid->GetRow(), 2);
}

TEST_F(StringGridTest, CellPlacesAndTheCellAtAPointAgree)
{
    const TRect r = Grid->CellRect(2, 3);
    // Cell (2, 3) starts after two 81-pixel columns and three 19-pixel rows, spanning 162, 57 to
    // 242, 75.
    EXPECT_EQ(r, TRect(2 * 81, 3 * 19, 2 * 81 + 80, 3 * 19 + 18));
    EXPECT_EQ(Grid->MouseCoord(r.Left, r.Top), (TGridCoord{2, 3}));
    // The line between cells belongs to the cell before it.
    EXPECT_EQ(Grid->MouseCoord(r.Right, r.Bottom), (TGridCoord{2, 3}));
    // A point outside every cell gives -1, -1.
    EXPECT_EQ(Grid->MouseCoord(5000, 5), (TGridCoord{-1, -1}));
    Grid->SetTopRow(10);
    // Once row 10 is at the top, row 3 is scrolled out, so its rectangle is empty.
    EXPECT_EQ(Grid->CellRect(2, 3), TRect());
    // Y 20 lies in the first scrolled row below the fixed row, now row 10.
    EXPECT_EQ(Grid->MouseCoord(r.Left + 1, 19 + 1), (TGridCoord{2, 10}));
    // The fixed row and column stay in place while the rows scroll.
    EXPECT_EQ(Grid->MouseCoord(1, 1), (TGridCoord{0, 0}));
}

TEST_F(StringGridTest, CountsKeepTheFixedCellsBelowThem)
{
    // Fixed columns must stay fewer than the 4 columns.
    EXPECT_THROW(Grid->SetFixedCols(4), EInvalidGridOperation);
    Grid->SetCol(3);
    Grid->SetColCount(2);
    // Shrinking to 2 columns moves the current column from 3 to 1, the last one left.
    EXPECT_EQ(Grid->GetCol(), 1);
    Grid->SetColCount(1);
    // With one column, the fixed count drops to 0 so it stays below ColCount.
    EXPECT_EQ(Grid->GetFixedCols(), 0);
    Grid->SetColWidth(0, 30);
    EXPECT_EQ(Grid->GetColWidth(0), 30);
    // Column 3 no longer exists.
    EXPECT_THROW(Grid->SetColWidth(3, 30), EInvalidGridOperation);
}

// Fewer fixed columns or rows (a layout's FixedCols = 0): the grid starts at
// the first cell after them, which the user sees, and so does the current
// cell; more of them: likewise.
TEST_F(StringGridTest, OtherFixedCellsStartTheGridAtTheFirstCellAfterThem)
{
    // Column 2 is current beforehand, so the move to (0, 0) comes from the change of fixed counts.
    Grid->SetCol(2);
    Grid->SetFixedCols(0);
    Grid->SetFixedRows(0);
    EXPECT_EQ(Grid->GetLeftCol(), 0);
    EXPECT_EQ(Grid->GetTopRow(), 0);
    EXPECT_EQ(std::make_pair(Grid->GetCol(), Grid->GetRow()), std::make_pair(0, 0));
    EXPECT_EQ(Grid->MouseCoord(3, 3), (TGridCoord{0, 0})) << "the first column is in sight";
    Grid->SetFixedCols(2);
    // Two fixed columns push the left column and the current column to 2.
    EXPECT_EQ(Grid->GetLeftCol(), 2);
    EXPECT_EQ(Grid->GetCol(), 2);
}

TEST_F(StringGridTest, EditingInPlaceWritesTheCellAsTheUserTypes)
{
    // Cell (1, 1) is current, so it is the one edited.
    Grid->SetCells(1, 1, "10");
    // Not editable yet: typing does nothing.
    Press(Qt::Key_5, "5");
    EXPECT_FALSE(Grid->GetEditorMode());
    // goEditing lets F2 or typing open the in-place editor.
    Grid->SetOptions(Grid->GetOptions() | TCustomGrid::goEditing);
    std::vector<std::string> set;
    // OnSetEditText records each text the editor writes into the cell.
    Grid->OnSetEditText = [&](TObject*, int, int, const AnsiString& Value) { set.push_back(Value); };
    Press(Qt::Key_F2);
    ASSERT_TRUE(Grid->GetEditorMode());
    TInplaceEdit* editor = Grid->InplaceEditor();
    EXPECT_EQ(editor->GetText(), "10");
    // The editor covers exactly the current cell.
    EXPECT_EQ(editor->BoundsRect(), Grid->CellRect(1, 1));
    Press(Qt::Key_End);
    Press(Qt::Key_0, "0");
    // Each key writes the cell at once, before the editing ends.
    EXPECT_EQ(Grid->GetCells(1, 1), "100");
    EXPECT_FALSE(set.empty());
    // Escape brings the old text back.
    Press(Qt::Key_Escape);
    EXPECT_FALSE(Grid->GetEditorMode());
    EXPECT_EQ(Grid->GetCells(1, 1), "10");
    // Typing starts the editing, in place of the text; Enter ends it.
    Press(Qt::Key_7, "7");
    ASSERT_TRUE(Grid->GetEditorMode());
    Press(Qt::Key_Return);
    EXPECT_FALSE(Grid->GetEditorMode());
    // A key typed without F2 replaces the whole text, so 10 becomes 7.
    EXPECT_EQ(Grid->GetCells(1, 1), "7");
    // Moving on while editing keeps what was typed.
    Press(Qt::Key_F2);
    Press(Qt::Key_End);
    Press(Qt::Key_1, "1");
    Press(Qt::Key_Down);
    EXPECT_FALSE(Grid->GetEditorMode());
    EXPECT_EQ(Grid->GetRow(), 2);
    // Down closes the editor and moves down, keeping 71 in row 1.
    EXPECT_EQ(Grid->GetCells(1, 1), "71");
    // Cleared because the handler captures this test's locals.
    Grid->OnSetEditText = nullptr;
}

TEST_F(StringGridTest, OnDrawCellIsToldEachCellsState)
{
    Grid->SetCells(1, 1, "0000000");
    std::vector<std::tuple<int, int, TGridDrawState>> drawn;
    Grid->OnDrawCell = [&](TObject*, int ACol, int ARow, const TRect&, TGridDrawState State) {
        // Each drawn cell is recorded with the state the grid passed.
        drawn.emplace_back(ACol, ARow, State);
    };
    Grid->SetSelection(TGridRect{1, 1, 2, 1});
    // Grab paints the client, which runs OnDrawCell with (1, 1) current and (1, 1) to (2, 1)
    // selected.
    const QImage shot = Client()->grab().toImage();
    // Returns the first state recorded for a cell, or -1 when it was not drawn.
    auto stateOf = [&](int c, int r) {
        for (const auto& [col, row, state] : drawn)
            if (col == c && row == r)
                return int(state);
        return -1;
    };
    EXPECT_EQ(stateOf(0, 0), int(gdFixed));
    EXPECT_EQ(stateOf(2, 0), int(gdFixed));
    EXPECT_EQ(stateOf(2, 1), int(gdSelected));
    // A plain cell outside the selection gets no state flags.
    EXPECT_EQ(stateOf(3, 1), 0);
    // The current cell is drawn; only that it was drawn is checked.
    EXPECT_NE(stateOf(1, 1), -1);
    // Rows below the window are not drawn.
    EXPECT_EQ(stateOf(1, 99), -1);
    // The selected cell is in the highlight colour, the others in the grid's.
    const TRect selected = Grid->CellRect(2, 1);
    const TRect plain = Grid->CellRect(3, 2);
    // Both cells hold no text, so a pixel three in from the bottom-right corner shows the
    // background, clear of the grid lines.
    EXPECT_EQ(shot.pixelColor(selected.Right - 3, selected.Bottom - 3), ToQColor(ColorToRGB(clHighlight)));
    EXPECT_EQ(shot.pixelColor(plain.Right - 3, plain.Bottom - 3), ToQColor(ColorToRGB(clWindow)));
    Grid->OnDrawCell = nullptr;
}

} // namespace

namespace {

TEST_F(StringGridTest, TheEditorTakesTheCellsEditMask)
{
    Grid->SetOptions(Grid->GetOptions() | TCustomGrid::goEditing);
    Grid->SetCells(1, 1, "Start");
    Grid->SetCells(2, 1, "12:30");
    // Only column 2 gets a mask. In 00:00;1;_, each 0 needs a digit, the 1 keeps the colon in the
    // text, and _ shows empty places.
    Grid->OnGetEditMask = [](TObject*, int ACol, int, AnsiString& Value) {
        if (ACol == 2)
            Value = "00:00;1;_";
    };
    std::vector<std::string> set;
    Grid->OnSetEditText = [&](TObject*, int, int, const AnsiString& Value) { set.push_back(Value); };
    // A cell without a mask edits freely.
    Press(Qt::Key_F2);
    ASSERT_TRUE(Grid->GetEditorMode());
    // OnGetEditMask leaves column 1 without a mask, so its editor is plain.
    EXPECT_FALSE(Grid->InplaceEditor()->IsMasked());
    Press(Qt::Key_Escape);
    // The masked cell: the caret selects the position typing overwrites.
    Grid->SetCol(2);
    Press(Qt::Key_F2);
    TInplaceEdit* editor = Grid->InplaceEditor();
    ASSERT_TRUE(editor->IsMasked());
    EXPECT_EQ(editor->GetEditText(), "12:30");
    Press(Qt::Key_Home);
    // Typing overwrites the place under the caret. 0 replaces the 1, x is refused at a digit
    // place, and 8 replaces the 2, giving 08:30.
    Press(Qt::Key_0, "0");
    Press(Qt::Key_X, "x");
    Press(Qt::Key_8, "8");
    // The cell follows the masked text as it is typed, and OnSetEditText saw the same.
    EXPECT_EQ(Grid->GetCells(2, 1), "08:30");
    ASSERT_FALSE(set.empty());
    EXPECT_EQ(set.back(), "08:30");
    // Escape: the cell keeps its text.
    Press(Qt::Key_Escape);
    EXPECT_FALSE(Grid->GetEditorMode());
    EXPECT_EQ(Grid->GetCells(2, 1), "12:30");
    // Typing starts over with what the mask takes; Enter refuses a text
    // that leaves a required position empty, and the editor stays.
    Press(Qt::Key_7, "7");
    ASSERT_TRUE(Grid->GetEditorMode());
    // Typing without F2 clears the old text to the mask's blanks and puts the 7 first.
    EXPECT_EQ(editor->GetEditText(), "7_:__");
    Press(Qt::Key_Return);
    // Enter with required places still blank adds one entry to Boxes and keeps the editor open.
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_TRUE(Grid->GetEditorMode());
    Press(Qt::Key_Down);
    // Down is refused the same way: the row stays 1 and Boxes grows to 2.
    EXPECT_EQ(Grid->GetRow(), 1);
    EXPECT_EQ(Boxes.size(), 2u);
    Press(Qt::Key_1, "1");
    Press(Qt::Key_4, "4");
    // The caret steps over the colon, so 1, 4 and 5 fill the rest to give 71:45.
    Press(Qt::Key_5, "5");
    Press(Qt::Key_Return);
    EXPECT_FALSE(Grid->GetEditorMode());
    EXPECT_EQ(Grid->GetCells(2, 1), "71:45");
    // A complete text is accepted with no further entry in Boxes.
    EXPECT_EQ(Boxes.size(), 2u);
    Grid->OnSetEditText = nullptr;
}

} // namespace
