/*
 * Tests for TTreeView and its nodes, checked both through the node API and through the QTreeView
 * model behind the control's handle. The fixture builds a small tree on a shown form; Outline
 * flattens the nodes depth-first for comparison, and IndexOf walks the view's model by row
 * numbers. Tests cover placement, selection, expansion, deletion, moving, sorting, saving and
 * loading, hit-testing and in-place editing, and those that install handlers clear them before
 * ending.
 */
#include "tests/platform/gui/ControlTestSupport.h"

#include "platform/gui/comctrls/TreeView.h"
#include "platform/gui/graphics/AnsiText.h"
#include "platform/rtl/Streams.h"
#include "tests/support/TempHome.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QTreeView>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using guitest::GuiTest;

class TreeViewTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        Form = new TForm(Application);
        Form->SetBounds(0, 0, 400, 400);
        Tree = new TTreeView(Form);
        Tree->SetParent(Form);
        Tree->SetBounds(8, 8, 300, 300);
        Nodes = Tree->GetItems();
        // Printers
        //   Line 1
        //     Zelt 64e
        //   Line 2
        // Labels
        Printers = Nodes->Add(nullptr, "Printers");
        Line1 = Nodes->AddChild(Printers, "Line 1");
        Zelt = Nodes->AddChild(Line1, "Zelt 64e");
        Line2 = Nodes->AddChild(Printers, "Line 2");
        // Add with Printers as the node adds a sibling after it at Printers' level, not a child.
        Labels = Nodes->Add(Printers, "Labels");
        Form->Show();
    }
    void TearDown() override
    {
        delete Form;
        GuiTest::TearDown();
    }
    QTreeView* View() const { return dynamic_cast<QTreeView*>(WidgetOf(Tree->Handle())); }
    // Each row in Path is taken under the index found before it, starting from the invalid root
    // index: {1, 1, 0} is top-level row 1, then its row 1, then that node's row 0. An empty Path
    // gives the root.
    QModelIndex IndexOf(std::initializer_list<int> Path) const
    {
        QModelIndex index;
        for (int row : Path)
            index = View()->model()->index(row, 0, index);
        return index;
    }
    // The texts of all nodes, parents first, each indented by its level.
    std::vector<std::string> Outline() const
    {
        std::vector<std::string> result;
        // GetNext visits parents before their children, so the order matches the outline as shown,
        // with one space per level.
        for (TTreeNode* n = Nodes->GetFirstNode(); n; n = n->GetNext())
            result.push_back(std::string(size_t(n->GetLevel()), ' ') + n->GetText());
        return result;
    }
    TForm* Form = nullptr;
    TTreeView* Tree = nullptr;
    TTreeNodes* Nodes = nullptr;
    TTreeNode *Printers = nullptr, *Line1 = nullptr, *Zelt = nullptr, *Line2 = nullptr, *Labels = nullptr;
};

TEST_F(TreeViewTest, NodesStandWhereTheyWereAddedAndTheWindowShowsThem)
{
    Nodes->AddFirst(Line2, "Line 0");
    Nodes->Insert(Labels, "Fonts");
    Nodes->AddChildFirst(nullptr, "Favourites");
    EXPECT_EQ(Outline(), (std::vector<std::string>{"Favourites", "Printers", " Line 0", " Line 1",
                                                   "  Zelt 64e", " Line 2", "Fonts", "Labels"}));
    EXPECT_EQ(Nodes->Count(), 8);
    EXPECT_EQ(Nodes->Item(4), Zelt);
    EXPECT_EQ(Zelt->GetAbsoluteIndex(), 4);
    EXPECT_EQ(Zelt->GetLevel(), 2);
    EXPECT_EQ(Printers->Count(), 3);
    EXPECT_EQ(Printers->Item(1), Line1);
    // Printers has three children, so 3 is out of range and Item throws.
    EXPECT_THROW(Printers->Item(3), ETreeViewError);
    EXPECT_EQ(Zelt->GetPrev(), Line1);
    EXPECT_EQ(Line2->GetPrev(), Zelt);
    EXPECT_TRUE(Zelt->HasAsParent(Printers));
    QAbstractItemModel* model = View()->model();
    EXPECT_EQ(model->rowCount(), 4);
    EXPECT_EQ(IndexOf({1, 1, 0}).data().toString(), "Zelt 64e");
    EXPECT_EQ(model->parent(IndexOf({1, 1, 0})), IndexOf({1, 1}));
    Zelt->SetText("Zelt 28e");
    EXPECT_EQ(IndexOf({1, 1, 0}).data().toString(), "Zelt 28e");
    // Only what stands below expanded nodes is visible.
    EXPECT_FALSE(Zelt->IsVisible());
    EXPECT_EQ(Printers->GetNextVisible()->GetText(), "Fonts");
    Printers->Expand(true);
    EXPECT_TRUE(View()->isExpanded(IndexOf({1, 1})));
    EXPECT_EQ(Printers->GetNextVisible()->GetText(), "Line 0");
}

TEST_F(TreeViewTest, SelectingAsksOnChangingFromCodeAndFromTheUser)
{
    std::vector<TTreeNode*> changes;
    bool allow = true;
    Tree->OnChanging = [&](TObject*, TTreeNode*, bool& Allow) { Allow = allow; };
    Tree->OnChange = [&](TObject*, TTreeNode* Node) { changes.push_back(Node); };
    // A hidden node is shown when it is selected.
    Zelt->SetSelected(true);
    EXPECT_EQ(Tree->GetSelected(), Zelt);
    EXPECT_TRUE(Line1->GetExpanded());
    // Without Favourites Zelt sits at {0, 0, 0}, and OnChange ran once for it.
    EXPECT_EQ(View()->currentIndex(), IndexOf({0, 0, 0}));
    EXPECT_EQ(changes, std::vector<TTreeNode*>{Zelt});
    allow = false;
    // With allow false OnChanging refuses, and neither code nor the user's click moves the
    // selection or the view's current index; only accepted changes reach OnChange.
    Tree->SetSelected(Labels);
    EXPECT_EQ(Tree->GetSelected(), Zelt);
    // The user's click, refused, leaves the selection where it was.
    const QRect labels = View()->visualRect(IndexOf({1}));
    guitest::ClickAt(View()->viewport(), labels.center());
    EXPECT_EQ(Tree->GetSelected(), Zelt);
    EXPECT_EQ(View()->currentIndex(), IndexOf({0, 0, 0}));
    allow = true;
    guitest::ClickAt(View()->viewport(), labels.center());
    EXPECT_EQ(Tree->GetSelected(), Labels);
    EXPECT_EQ(changes, (std::vector<TTreeNode*>{Zelt, Labels}));
    EXPECT_TRUE(Labels->GetSelected());
    Tree->OnChanging = nullptr;
    Tree->OnChange = nullptr;
}

TEST_F(TreeViewTest, ExpandingAsksFirstAndMayFillTheChildrenThen)
{
    std::vector<std::string> events;
    Tree->OnExpanding = [&](TObject*, TTreeNode* Node, bool& Allow) {
        events.push_back("expanding " + Node->GetText());
        Allow = Node != Line2;
        // Children found only when asked for.
        if (Node == Labels && Node->Count() == 0)
            Nodes->AddChild(Node, "Carton");
    };
    Tree->OnExpanded = [&](TObject*, TTreeNode* Node) { events.push_back("expanded " + Node->GetText()); };
    Tree->OnCollapsed = [&](TObject*, TTreeNode* Node) { events.push_back("collapsed " + Node->GetText()); };
    // HasChildren makes the model report children for Labels before any exist, so the view offers
    // to expand it.
    Labels->SetHasChildren(true);
    EXPECT_TRUE(View()->model()->hasChildren(IndexOf({1})));
    // The user opens the node with the keyboard.
    View()->setCurrentIndex(IndexOf({1}));
    // Right arrow on the current index expands it through OnExpanding, which adds Carton before
    // the view shows it.
    guitest::PressKey(View()->viewport(), Qt::Key_Right);
    EXPECT_TRUE(Labels->GetExpanded());
    ASSERT_EQ(Labels->Count(), 1);
    EXPECT_TRUE(View()->isExpanded(IndexOf({1})));
    EXPECT_EQ(IndexOf({1, 0}).data().toString(), "Carton");
    // A node without children does not expand.
    Zelt->SetExpanded(true);
    EXPECT_FALSE(Zelt->GetExpanded());
    Printers->SetExpanded(true);
    Printers->SetExpanded(false);
    // Zelt, having no children, gave no events at all, and a collapse gives only a collapsed
    // event.
    EXPECT_EQ(events, (std::vector<std::string>{"expanding Labels", "expanded Labels", "expanding Printers",
                                                "expanded Printers", "collapsed Printers"}));
    Nodes->AddChild(Line2, "Zelt 28e");
    Line2->Expand(false);
    EXPECT_FALSE(Line2->GetExpanded());
    Tree->OnExpanding = nullptr;
    Tree->OnExpanded = nullptr;
    Tree->OnCollapsed = nullptr;
}

TEST_F(TreeViewTest, DeletingTheSelectedNodeSelectsANeighbourOnce)
{
    std::vector<std::string> deleted;
    std::vector<TTreeNode*> changes;
    Tree->OnDeletion = [&](TObject*, TTreeNode* Node) { deleted.push_back(Node->GetText()); };
    Zelt->SetSelected(true);
    Tree->OnChange = [&](TObject*, TTreeNode* Node) { changes.push_back(Node); };
    Line1->Delete();
    EXPECT_EQ(deleted, (std::vector<std::string>{"Line 1", "Zelt 64e"}));
    EXPECT_EQ(Tree->GetSelected(), Line2);
    EXPECT_EQ(changes, std::vector<TTreeNode*>{Line2});
    EXPECT_EQ(View()->model()->rowCount(IndexOf({0})), 1);
    // The last child goes: its parent takes the selection.
    Line2->Delete();
    EXPECT_EQ(Tree->GetSelected(), Printers);
    EXPECT_FALSE(Printers->GetHasChildren());
    changes.clear();
    deleted.clear();
    // Clear reports the remaining top nodes, Labels before Printers, clears the selection and
    // fires no OnChange.
    Nodes->Clear();
    EXPECT_EQ(deleted, (std::vector<std::string>{"Labels", "Printers"}));
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(Tree->GetSelected(), nullptr);
    EXPECT_EQ(View()->model()->rowCount(), 0);
    Tree->OnDeletion = nullptr;
    Tree->OnChange = nullptr;
}

TEST_F(TreeViewTest, MovingANodeTakesItsChildrenAlong)
{
    struct Case {
        TNodeAttachMode Mode;
        std::vector<std::string> Expected;
    };
    const std::vector<Case> cases = {
        {naAdd, {"Printers", " Line 2", "Labels", "Line 1", " Zelt 64e"}},
        {naAddFirst, {"Line 1", " Zelt 64e", "Printers", " Line 2", "Labels"}},
        {naAddChild, {"Printers", " Line 2", "Labels", " Line 1", "  Zelt 64e"}},
        {naInsert, {"Printers", " Line 2", "Line 1", " Zelt 64e", "Labels"}},
    };
    for (const Case& c : cases) {
        Line1->MoveTo(Labels, c.Mode);
        EXPECT_EQ(Outline(), c.Expected) << int(c.Mode);
        Line1->MoveTo(Line2, naInsert);
    }
    Line1->Expand(false);
    // An expanded node stays expanded when moved: as Labels' first child it is row 0 under {1}.
    Line1->MoveTo(Labels, naAddChildFirst);
    EXPECT_TRUE(View()->isExpanded(View()->model()->index(0, 0, IndexOf({1}))));
    // Not under itself.
    Line1->MoveTo(Zelt, naAddChild);
    // The move is ignored and both parents stay as they were.
    EXPECT_EQ(Zelt->GetParent(), Line1);
    EXPECT_EQ(Line1->GetParent(), Labels);
}

TEST_F(TreeViewTest, SortingByTextOrOnCompareAtEveryLevel)
{
    Nodes->AddChild(Printers, "Line 0");
    Tree->SetSortType(stText);
    EXPECT_EQ(Outline(), (std::vector<std::string>{"Labels", "Printers", " Line 0", " Line 1", "  Zelt 64e",
                                                   " Line 2"}));
    // Kept sorted as texts change and nodes come.
    Line2->SetText("Line -");
    Nodes->Add(Labels, "Fonts");
    EXPECT_EQ(Outline(), (std::vector<std::string>{"Fonts", "Labels", "Printers", " Line -", " Line 0",
                                                   " Line 1", "  Zelt 64e"}));
    Tree->SetSortType(stNone);
    Tree->OnCompare = [](TObject*, TTreeNode* A, TTreeNode* B, int, int& Compare) {
        Compare = B->GetText().compare(A->GetText());
    };
    Tree->AlphaSort();
    EXPECT_EQ(Outline().front(), "Printers");
    EXPECT_EQ(Outline()[1], " Line 1");
    Tree->OnCompare = [](TObject*, TTreeNode*, TTreeNode*, int, int&) { throw EConvertError("no"); };
    const std::vector<std::string> before = Outline();
    // An exception from OnCompare reaches the caller and the order stays as it was.
    EXPECT_THROW(Tree->AlphaSort(), EConvertError);
    EXPECT_EQ(Outline(), before);
    Tree->OnCompare = nullptr;
}

TEST_F(TreeViewTest, TheTreeIsSavedAndLoadedAsIndentedText)
{
    const std::string file = (std::filesystem::path(testsupport::TestOutput()) / "tree.txt").string();
    // Each level is written as one more tab before the text, so Zelt at level 2 has two.
    Tree->SaveToFile(file);
    {
        std::ifstream in(file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find("Printers"), std::string::npos);
        EXPECT_NE(text.find("\t\tZelt 64e"), std::string::npos);
    }
    auto* other = new TTreeView(Form);
    other->SetParent(Form);
    other->LoadFromFile(file);
    std::vector<std::string> loaded;
    for (TTreeNode* n = other->GetItems()->GetFirstNode(); n; n = n->GetNext())
        loaded.push_back(std::string(size_t(n->GetLevel()), ' ') + n->GetText());
    EXPECT_EQ(loaded, Outline());
    // Spaces indent too; a line two levels deeper than the one before is
    // refused, keeping what came before it.
    TStringStream bad("Root\n Child\n Sibling of child\n\t\t\tToo deep\nNever read\n");
    // One space makes level 1, so the three tabs after it mean level 3; the error names that level
    // and the text, and the first three nodes stay loaded.
    try {
        other->LoadFromStream(&bad);
        ADD_FAILURE() << "no error";
    } catch (const ETreeViewError& e) {
        EXPECT_STREQ(e.what(), "Invalid level (3) for item \"Too deep\"");
    }
    ASSERT_EQ(other->GetItems()->Count(), 3);
    EXPECT_EQ(other->GetItems()->Item(2)->GetText(), "Sibling of child");
    EXPECT_EQ(other->GetItems()->Item(2)->GetLevel(), 1);
}

// A tree view whose window text comes from elsewhere, as the Unicode layer's.
class TNumberedTreeView : public TTreeView {
public:
    using TTreeView::TTreeView;
    // Prefixes the node's absolute index, so the view's model shows "0. Root" and "1. Leaf".
    WideString NodeText(TTreeNode* Node) override
    {
        return AnsiToWide(std::to_string(Node->GetAbsoluteIndex()) + ". ") + TTreeView::NodeText(Node);
    }
};

TEST_F(GuiTest, TheTreeWindowAsksTheControlForNodeTexts)
{
    auto* form = new TForm(Application);
    auto* tree = new TNumberedTreeView(form);
    tree->SetParent(form);
    tree->GetItems()->AddChild(tree->GetItems()->Add(nullptr, "Root"), "Leaf");
    form->Show();
    auto* view = dynamic_cast<QTreeView*>(WidgetOf(tree->Handle()));
    ASSERT_NE(view, nullptr);
    const QModelIndex root = view->model()->index(0, 0);
    EXPECT_EQ(root.data().toString(), "0. Root");
    EXPECT_EQ(view->model()->index(0, 0, root).data().toString(), "1. Leaf");
    delete form;
}

TEST_F(TreeViewTest, NodePlacesAndTheNodeAtAPointAgree)
{
    Printers->Expand(false);
    const TRect r = Line2->DisplayRect(true);
    ASSERT_GT(r.Height(), 0);
    EXPECT_GT(r.Left, Printers->DisplayRect(true).Left);
    EXPECT_EQ(Tree->GetNodeAt(r.Left + 2, (r.Top + r.Bottom) / 2), Line2);
    // Beside a node's text there is no node.
    EXPECT_EQ(Tree->GetNodeAt(r.Right + 40, (r.Top + r.Bottom) / 2), nullptr);
    EXPECT_EQ(Zelt->DisplayRect(false), TRect());
    EXPECT_EQ(Tree->GetTopItem(), Printers);
}

TEST_F(TreeViewTest, EditingANodesTextAsksOnEditingAndOnEdited)
{
    bool allow = false;
    Tree->OnEditing = [&](TObject*, TTreeNode*, bool& Allow) { Allow = allow; };
    // OnEditing refuses, so EditText returns false.
    EXPECT_FALSE(Labels->EditText());
    allow = true;
    // OnEdited may change the new text; here it wraps it in brackets.
    Tree->OnEdited = [](TObject*, TTreeNode*, AnsiString& S) { S = "[" + S + "]"; };
    ASSERT_TRUE(Labels->EditText());
    View()->findChild<QLineEdit*>()->setText("Cartons");
    // EndEdit(false) keeps the text typed into the line edit, passed through OnEdited, while
    // EndEdit(true) discards it.
    Labels->EndEdit(false);
    EXPECT_EQ(Labels->GetText(), "[Cartons]");
    EXPECT_FALSE(Tree->IsEditing());
    ASSERT_TRUE(Labels->EditText());
    View()->findChild<QLineEdit*>()->setText("gone");
    Labels->EndEdit(true);
    EXPECT_EQ(Labels->GetText(), "[Cartons]");
    // ReadOnly stops editing even while OnEditing allows it.
    Tree->SetReadOnly(true);
    EXPECT_FALSE(Labels->EditText());
    Tree->OnEditing = nullptr;
    Tree->OnEdited = nullptr;
}

} // namespace
