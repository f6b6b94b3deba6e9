// The Unicode grids: cells kept wide as UTF-8 in the class library's cells
// and across a new window, wide row and column views, typing a wide
// character into a cell, and the masked wide in-place editor
// (OnGetEditMask) storing or dropping what was typed.
#include "tests/widgets/controls/UniTestSupport.h"

#include "widgets/controls/UniGrids.h"

#include <vector>

namespace {

using namespace unitest;

class UniGridsTest : public UniTest {
protected:
    void SetUp() override
    {
        UniTest::SetUp();
        Grid = Make<TUniStringGrid>(8, 8, 360, 200);
        Form->Show();
        Grid->SetFocus();
    }
    QWidget* Target()
    {
        // Keys go to the in-place editor while one is open, and otherwise to the grid's client
        // widget.
        return Grid->GetEditorMode() ? WidgetOf(Grid->InplaceEditor()->Handle())
                                     : ClientWidgetOf(Grid->Handle());
    }
    void Press(int Key, const WideString& Text = WideString())
    {
        guitest::PressKey(Target(), Key, Qt::NoModifier, Q(Text));
    }
    void Type(const WideString& Text)
    {
        // Digits are sent with their own key codes, and every other character as Key_unknown
        // carrying only its text, so it reaches the control as typed text rather than a named key.
        for (const char16_t c : Text)
            Press(c >= u'0' && c <= u'9' ? int(c) : int(Qt::Key_unknown), WideString(1, c));
    }
    TUniStringGrid* Grid = nullptr;
};

TEST_F(UniGridsTest, CellsKeepWideTextAsUtf8AndSurviveANewWindow)
{
    // The texts include an empty cell and a character outside the 16-bit range, which is stored as
    // a surrogate pair.
    const std::vector<WideString> texts = {Mixed, u"\u0416\u0443\u043A", u"", u"plain", u"\U0001F600"};
    for (size_t i = 0; i < texts.size(); ++i)
        Grid->SetCells(int(i), 2, texts[i]);
    // The class library's 8-bit cell holds the UTF-8 bytes of Mixed, not a code-page form.
    EXPECT_EQ(static_cast<TStringGrid*>(Grid)->GetCells(0, 2), "\xE4\xB8\xAD\xE2\x82\xAC x");
    // What the class library's 8-bit cell holds is read as UTF-8.
    static_cast<TStringGrid*>(Grid)->SetCells(1, 3, "\xD0\x96");
    EXPECT_EQ(Grid->GetCells(1, 3), u"\u0416");
    // A new window must not lose any cell, including the empty one.
    Grid->RecreateWnd();
    for (size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(Grid->GetCells(int(i), 2), texts[i]) << i;
}

TEST_F(UniGridsTest, RowAndColumnViewsAreWideAndKeptPerIndex)
{
    // The same row index always gives the same view object, and a column view is never a row view.
    EXPECT_EQ(Grid->Rows(3), Grid->Rows(3));
    EXPECT_NE(static_cast<TPersistent*>(Grid->Cols(0)), static_cast<TPersistent*>(Grid->Rows(0)));
    EXPECT_THROW(Grid->Rows(-1), EInvalidGridOperation);

    TUniStrings* row = Grid->Rows(1);
    ASSERT_EQ(row->GetCount(), Grid->GetColCount());
    row->Put(2, Chinese);
    EXPECT_EQ(Grid->GetCells(2, 1), Chinese);
    EXPECT_EQ(Grid->Cols(2)->Get(1), Chinese);

    TUniStringList wide;
    // SetCols copies the objects as well as the strings, so cell (3, 0) gets the object given
    // here.
    wide.AddObject(u"\u0416", reinterpret_cast<TObject*>(5));
    wide.Add(Euro);
    Grid->SetCols(3, &wide);
    EXPECT_EQ(Grid->GetCells(3, 0), u"\u0416");
    EXPECT_EQ(Grid->GetCells(3, 1), Euro);
    EXPECT_EQ(Grid->GetObjects(3, 0), reinterpret_cast<TObject*>(5));

    TStringList ansi;
    ansi.Add("\x80 8-bit");
    // An 8-bit list assigned to a wide row is converted through the code page on the way in.
    Grid->Rows(4)->Assign(&ansi);
    EXPECT_EQ(Grid->GetCells(0, 4), u"\u20AC 8-bit");
}

TEST_F(UniGridsTest, AWideCharacterTypedIntoAnEditingGridStartsTheEditorWithIt)
{
    Grid->SetOptions(Grid->GetOptions() | TCustomGrid::goEditing);
    Grid->SetCells(1, 1, u"old");
    std::vector<WideString> set;
    Grid->OnSetEditText = [&set](TObject*, int, int, const WideString& Value) { set.push_back(Value); };
    // With goEditing on, the first typed character opens the editor. Its text replaces "old"
    // instead of being appended to it.
    Type(u"\u4E2D\u6587");
    ASSERT_TRUE(Grid->GetEditorMode());
    auto* editor = dynamic_cast<TUniInplaceEdit*>(Grid->InplaceEditor());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetText(), u"\u4E2D\u6587");
    // Return closes the editor, stores the text in the cell and reports it to OnSetEditText.
    Press(Qt::Key_Return);
    EXPECT_FALSE(Grid->GetEditorMode());
    EXPECT_EQ(Grid->GetCells(1, 1), u"\u4E2D\u6587");
    ASSERT_FALSE(set.empty());
    EXPECT_EQ(set.back(), u"\u4E2D\u6587");
}

TEST_F(UniGridsTest, WithoutEditingTypedCharactersGoToTheKeyHandlerAsTheClassLibraryGivesThem)
{
    std::vector<int> keys;
    Grid->OnKeyPress = [&keys](TObject*, char& Key) { keys.push_back(static_cast<unsigned char>(Key)); };
    // Without goEditing no editor opens, and the key goes to the 8-bit handler.
    Type(u"\u4E2D");
    EXPECT_FALSE(Grid->GetEditorMode());
    // The 8-bit handler sees 255 for a character beyond the code page.
    EXPECT_EQ(keys, std::vector<int>{255});
}

TEST_F(UniGridsTest, TheMaskedEditorStoresWhatEnterTakesAndEscapeLeavesTheCell)
{
    Grid->SetOptions(Grid->GetOptions() | TCustomGrid::goEditing);
    Grid->SetCells(1, 1, u"\u0661\u0662:30");
    // Only column 1 gets a mask. An empty mask for any other column leaves that editor unmasked.
    Grid->OnGetEditMask = [](TObject*, int ACol, int, AnsiString& Value) {
        if (ACol == 1)
            Value = "00:00;1;_";
    };
    std::vector<WideString> set;
    Grid->OnSetEditText = [&set](TObject*, int, int, const WideString& Value) { set.push_back(Value); };
    // F2 opens the editor on the current cell, here (1, 1).
    Press(Qt::Key_F2);
    ASSERT_TRUE(Grid->GetEditorMode());
    TInplaceEdit* editor = Grid->InplaceEditor();
    ASSERT_TRUE(editor->IsMasked());
    EXPECT_EQ(editor->GetEditTextW(), u"\u0661\u0662:30");
    // A digit of another script goes in, a letter does not.
    Press(Qt::Key_Home);
    // The mask's 0 positions take digits of any script. x is rejected, and 4 overwrites the next
    // position.
    Type(u"\u0663x4");
    EXPECT_EQ(editor->GetEditTextW(), u"\u06634:30");
    // Escape closes the editor without storing, so the cell keeps its old text.
    Press(Qt::Key_Escape);
    EXPECT_FALSE(Grid->GetEditorMode());
    EXPECT_EQ(Grid->GetCells(1, 1), u"\u0661\u0662:30");

    Press(Qt::Key_F2);
    Press(Qt::Key_Home);
    // In the second edit the two typed digits overwrite the first two positions, and Return stores
    // the result.
    Type(u"0\u0665");
    Press(Qt::Key_Return);
    EXPECT_FALSE(Grid->GetEditorMode());
    EXPECT_EQ(Grid->GetCells(1, 1), u"0\u0665:30");
    ASSERT_FALSE(set.empty());
    EXPECT_EQ(set.back(), u"0\u0665:30");
}

TEST_F(UniGridsTest, ADrawGridEditsThroughItsWideEvents)
{
    auto* grid = Make<TUniDrawGrid>(8, 220, 300, 80);
    grid->SetOptions(grid->GetOptions() | TCustomGrid::goEditing);
    WideString stored = u"\u0416";
    // A draw grid keeps no cells: the editor gets its text from OnGetEditText and hands it back
    // through OnSetEditText.
    grid->OnGetEditText = [&stored](TObject*, int, int, WideString& Value) { Value = stored; };
    grid->OnSetEditText = [&stored](TObject*, int, int, const WideString& Value) { stored = Value; };
    grid->SetFocus();
    grid->SetEditorMode(true);
    auto* editor = dynamic_cast<TUniInplaceEdit*>(grid->InplaceEditor());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetText(), u"\u0416");
    guitest::PressKey(WidgetOf(editor->Handle()), Qt::Key_End);
    // After End the typed text is appended, and each change reaches stored through OnSetEditText.
    guitest::PressKey(WidgetOf(editor->Handle()), Qt::Key_unknown, Qt::NoModifier, Q(Chinese));
    EXPECT_EQ(stored, u"\u0416" + Chinese);
}

} // namespace
