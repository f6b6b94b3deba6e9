/*
 * Tests for the Unicode tree view, checking that its nodes keep wide texts through text files,
 * binary node streams, form layouts, sorting, in-place editing and the class library's 8-bit text
 * calls. The fixture gives each test one empty tree. Fill builds a five-node tree whose texts need
 * more than the code page. Outline turns any tree into lines of dots and text, so a whole tree
 * compares in one check against Filled. Later tests cover the node-class hook, look-ups by index
 * and by handle, inserting nodes the program made, the drop target and multiple selection.
 */
#include "tests/widgets/controls/UniTestSupport.h"

#include "platform/gui/graphics/AnsiText.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "widgets/controls/UniTreeView.h"
#include "widgets/core/UniErrors.h"
#include "widgets/core/WideConversions.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QBrush>
#include <QTemporaryDir>
#include <QTreeView>

namespace {

using namespace unitest;

class UniTreeViewTest : public UniTest {
protected:
    void SetUp() override
    {
        UniTest::SetUp();
        // Each test starts with an empty tree at 8,8 of 200 by 200; other trees in a test are
        // placed beside it.
        Tree = Make<TUniTreeView>(8, 8, 200, 200);
    }
    // The tree as lines of "." per level and the node's text.
    static std::vector<WideString> Outline(TUniTreeView* View)
    {
        std::vector<WideString> lines;
        // GetNext walks depth first, so a child's line follows its parent's; a level-0 node gets
        // no dot and a level-2 node gets "..".
        for (TUniTreeNode* node = View->GetItems()->GetFirstNode(); node; node = node->GetNext())
            lines.push_back(WideString(size_t(node->GetLevel()), u'.') + node->GetText());
        return lines;
    }
    // A small tree with texts outside the code page.
    void Fill()
    {
        TUniTreeNodes* nodes = Tree->GetItems();
        // Two top nodes, the first with two children and a grandchild, three levels deep in all.
        TUniTreeNode* a = nodes->Add(nullptr, u"\u4E2D\u6587");
        TUniTreeNode* b = nodes->AddChild(a, u"\u0416\u0443\u0440");
        nodes->AddChild(b, u"\u20AC deep");
        nodes->AddChild(a, u"plain");
        nodes->Add(nullptr, u"\u03A9");
    }
    // The same tree as Outline prints it, in Fill's order; tests compare whole vectors, so the
    // order must match.
    const std::vector<WideString> Filled = {u"\u4E2D\u6587", u".\u0416\u0443\u0440", u"..\u20AC deep",
                                            u".plain", u"\u03A9"};
    TUniTreeView* Tree = nullptr;
};

std::string Bytes(TMemoryStream& Stream)
{
    // The stream's contents from its first byte, whatever its current position.
    return std::string(static_cast<const char*>(Stream.Memory()), size_t(Stream.GetSize()));
}

void Load(TStream& Stream, const std::string& Bytes)
{
    // Rewinds after writing so the reader starts at the first byte rather than at the end.
    Stream.WriteBuffer(Bytes.data(), int64_t(Bytes.size()));
    Stream.SetPosition(0);
}

TEST_F(UniTreeViewTest, ATreeIsSavedAsIndentedUnicodeTextAndLoadedBack)
{
    Fill();
    QTemporaryDir dir;
    // The file name itself holds non-ASCII characters, so saving and loading must handle wide
    // paths as well as wide texts.
    const WideString file = QStringToWide(dir.filePath(QString::fromUtf8("B\u00E4ume \u4E2D.txt")));
    Tree->SaveToFile(file);
    TMemoryStream saved;
    Tree->SaveToStream(&saved);
    const std::string bytes = Bytes(saved);
    // UTF-16 little-endian with its mark, a TAB per level.
    const WideString text =
        u"\uFEFF\u4E2D\u6587\r\n\t\u0416\u0443\u0440\r\n\t\t\u20AC deep\r\n\tplain\r\n\u03A9\r\n";
    EXPECT_EQ(bytes, std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2));

    auto* other = Make<TUniTreeView>(220, 8, 100, 100);
    // This node must be gone after loading: LoadFromFile replaces the tree rather than adding to
    // it.
    other->GetItems()->Add(nullptr, u"replaced");
    other->LoadFromFile(file);
    EXPECT_EQ(Outline(other), Filled);
    TMemoryStream again;
    other->SaveToStream(&again);
    // Saving what was loaded gives the same bytes, so nothing is lost or reordered in the round
    // trip.
    EXPECT_EQ(Bytes(again), bytes) << "saved again, the same bytes";
}

TEST_F(UniTreeViewTest, IndentedLinesBecomeNodesByTheirLevel)
{
    // Text holds the lines without the mark; Error, when set, is the message LoadFromStream must
    // throw. Each leading tab or blank adds one level. A line may climb back up any number of
    // levels but may go at most one level below the line before it, so three tabs after a level-1
    // line gives level 3 and the error, while the nodes read before it stay. An indented first
    // line still becomes a top node, and the expected message shows '?' where the wide character
    // stood.
    struct Row {
        const char* Name;
        WideString Text;
        std::vector<WideString> Outline;
        const char* Error;
    } rows[] = {
        {"children and back to the top", u"A\r\n\tB\r\n\t\tC\r\nD\r\n", {u"A", u".B", u"..C", u"D"}, nullptr},
        {"blanks count as levels",
         u"A\r\n B\r\n  \u4E2D\r\n E\r\n",
         {u"A", u".B", u"..\u4E2D", u".E"},
         nullptr},
        {"up two levels", u"A\r\n\tB\r\n\t\tC\r\n\tE\r\nF\r\n", {u"A", u".B", u"..C", u".E", u"F"}, nullptr},
        {"an indented first line is a top node", u"\t\tA\r\nB\r\n", {u"A", u"B"}, nullptr},
        {"two levels deeper",
         u"A\r\n\tB\r\n\t\t\t\u4E2DC\r\nD\r\n",
         {u"A", u".B"},
         "Invalid level (3) for item \"?C\""},
    };
    // Every row loads into the same Tree, so each load must replace what the row before left.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        TMemoryStream stream;
        // The byte-order mark goes first, as SaveToStream writes it; the rows hold only the lines.
        const WideString text = u"\uFEFF" + row.Text;
        Load(stream, std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2));
        if (row.Error) {
            try {
                Tree->LoadFromStream(&stream);
                // Reached only when LoadFromStream threw nothing.
                ADD_FAILURE() << "no error";
            } catch (const ETreeViewError& e) {
                EXPECT_STREQ(e.what(), row.Error);
            }
        } else {
            Tree->LoadFromStream(&stream);
        }
        EXPECT_EQ(Outline(Tree), row.Outline);
    }
}

TEST_F(UniTreeViewTest, StreamedNodesKeepTheirWideTexts)
{
    Fill();
    // Item(1) is the second node in tree order, the first child; its picture indexes must survive
    // the stream.
    Tree->GetItems()->Item(1)->SetImageIndex(4);
    Tree->GetItems()->Item(1)->SetStateIndex(2);
    int data = 7;
    Tree->GetItems()->Item(2)->SetData(&data);
    TMemoryStream stream;
    Tree->GetItems()->WriteData(&stream);
    const std::string bytes = Bytes(stream);
    // Two top-level nodes; the first record: its size (25 + 3 + 6), the
    // pictures, no data pointer, two children, the marked UTF-8 text.
    const std::string first =
        std::string("\x02\0\0\0", 4) + std::string("\x22\0\0\0", 4) +
        std::string("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 16) +
        std::string("\0\0\0\0\x02\0\0\0", 8) + "\x09\xEF\xBB\xBF\xE4\xB8\xAD\xE6\x96\x87";
    // Traced: the top-level count 2, then the record size 0x22 = 34, which is 25 fixed bytes plus
    // the 3-byte mark and 6 text bytes; four ints of all-ones bytes, a zero int, the child count
    // 2, and the length byte 9 = 3 + 6 before the text.
    EXPECT_EQ(bytes.substr(0, first.size()), first);
    EXPECT_EQ(bytes.find(std::string("\x07\0\0\0", 4)), std::string::npos) << "no pointer is written";

    auto* other = Make<TUniTreeView>(220, 8, 100, 100);
    stream.SetPosition(0);
    // Rewound so ReadData starts at the top-level count.
    other->GetItems()->ReadData(&stream);
    EXPECT_EQ(Outline(other), Filled);
    EXPECT_EQ(other->GetItems()->Item(1)->GetImageIndex(), 4);
    EXPECT_EQ(other->GetItems()->Item(1)->GetStateIndex(), 2);
    TMemoryStream again;
    other->GetItems()->WriteData(&again);
    // Reading and writing again yields the same bytes, so the pictures and the child counts all
    // survive.
    EXPECT_EQ(Bytes(again), bytes);

    // Assigning goes the same way.
    other->GetItems()->Clear();
    // SetItems copies another tree's nodes into this one; the result must match Fill's tree.
    other->SetItems(Tree->GetItems());
    EXPECT_EQ(Outline(other), Filled);
}

// A record of the stream form with the given text bytes and child count.
std::string Record(const std::string& Text, int Children = 0, int Size = -1)
{
    // Builds one node record as ReadData expects it: a 4-byte size, five zero ints, the child
    // count, a length byte and the text. The size counts the bytes after its own field, 20 + 4 + 1
    // = 25 plus the text, so "a" gives 26; a Size passed in overrides it to make broken records.
    std::string r;
    auto put = [&](int v) {
        for (int i = 0; i < 4; ++i)
            r += char((unsigned(v) >> (8 * i)) & 0xFF);
    };
    put(Size >= 0 ? Size : int(25 + Text.size()));
    for (int i = 0; i < 5; ++i)
        put(0);
    put(Children);
    // A single length byte, so a text of more than 255 bytes cannot be described.
    r += char(Text.size());
    r += Text;
    return r;
}

TEST_F(UniTreeViewTest, NodeRecordsAreReadWithTheirTextsOrRefused)
{
    // The top-level count of one node, used by every row but the negative count.
    const std::string one = std::string("\x01\0\0\0", 4);
    // Refused rows must throw EReadError. They cover a size over 280 (25 plus 255, the most a
    // length byte allows), a size under 25, a size of 27 where "abc" needs 28, a child count the
    // stream cannot supply, a count of -1 read from four 0xFF bytes, and a record cut after 20 of
    // its bytes. Text without the mark is read as the class library's 8-bit text.
    struct Row {
        const char* Name;
        std::string Bytes;
        std::vector<WideString> Outline;
        bool Refused;
    } rows[] = {
        {"marked UTF-8", one + Record("\xEF\xBB\xBF\xD0\x96 \xE4\xB8\xAD"), {u"\u0416 \u4E2D"}, false},
        {"unmarked 8-bit text of the class library", one + Record("\x80 5"), {u"\u20AC 5"}, false},
        {"a child", one + Record("a", 1) + Record("b"), {u"a", u".b"}, false},
        {"a record larger than a node's", one + Record("a", 0, 281) + std::string(300, 'x'), {}, true},
        {"a record smaller than a node's", one + Record("a", 0, 20), {}, true},
        {"a size that disagrees with the text", one + Record("abc", 0, 27), {}, true},
        {"more children than the stream holds", one + Record("a", 1000), {}, true},
        {"a negative count", std::string("\xFF\xFF\xFF\xFF", 4), {}, true},
        {"cut short", one + Record("abc").substr(0, 20), {}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        // Cleared for each row, so a row's outline holds only the nodes it read.
        Tree->GetItems()->Clear();
        TMemoryStream stream;
        Load(stream, row.Bytes);
        if (row.Refused) {
            EXPECT_THROW(Tree->GetItems()->ReadData(&stream), EReadError);
        } else {
            Tree->GetItems()->ReadData(&stream);
            EXPECT_EQ(Outline(Tree), row.Outline);
        }
    }
}

TEST_F(UniTreeViewTest, ALongNodeTextIsStoredCutToWholeCharacters)
{
    // 3 + 84 * 3 = 255 bytes fit; one more character does not.
    WideString faces;
    for (int i = 0; i < 17; ++i)
        faces += u"\U0001F600";
    struct Row {
        WideString Text;
        // Kept counts UTF-16 code units of Text that must come back.
        size_t Kept;
    } rows[] = {
        {WideString(84, u'\u4E2D'), 84},
        {WideString(85, u'\u4E2D'), 84},
        {WideString(300, u'a'), 252},
        // 3 + 63 * 3 + 15 * 4 = 252: the sixteenth face (two code units) goes whole.
        {WideString(63, u'\u4E2D') + faces, 63 + 15 * 2},
    };
    // The stored text is the 3-byte mark plus UTF-8 and may not pass 255 bytes. So 85 three-byte
    // characters keep 84, 300 'a' keep 252, and a character that does not fit whole is dropped
    // rather than split.
    for (const Row& row : rows) {
        Tree->GetItems()->Clear();
        Tree->GetItems()->Add(nullptr, row.Text);
        TMemoryStream stream;
        Tree->GetItems()->WriteData(&stream);
        stream.SetPosition(0);
        auto* other = Make<TUniTreeView>();
        other->GetItems()->ReadData(&stream);
        ASSERT_EQ(other->GetItems()->Count(), 1);
        EXPECT_EQ(other->GetItems()->Item(0)->GetText(), row.Text.substr(0, row.Kept));
        // The most a one-node stream can hold: the count 4, the size field 4, the 25 fixed bytes
        // and 255 text bytes.
        EXPECT_LE(stream.GetSize(), 4 + 4 + 25 + 255);
    }
}

TEST_F(UniTreeViewTest, TreeNodesTravelThroughALayoutAsUtf8Data)
{
    const char* const layout = "object Form1: TUniForm\n"
                               "  object Tree1: TUniTreeView\n"
                               "    Left = 8\n"
                               "    Top = 8\n"
                               "  end\n"
                               "end\n";
    // The layout names a tree with no items, so the nodes added below are the only ones to be
    // written.
    TUniTextLayoutForm form(nullptr, layout);
    auto* tree = guitest::Find<TUniTreeView>(&form, "Tree1");
    ASSERT_NE(tree, nullptr);
    TUniTreeNode* a = tree->GetItems()->Add(nullptr, u"\u4E2D\u6587");
    tree->GetItems()->AddChild(a, u"\u0416\u0443\u0440");
    const std::string written = WriteComponentLayoutText(&form);
    // The nodes go into the written layout under Items.Utf8Data; reading that text back must
    // rebuild both levels with their wide texts.
    EXPECT_NE(written.find("Items.Utf8Data"), std::string::npos) << written;
    TUniTextLayoutForm again(nullptr, written);
    auto* read = guitest::Find<TUniTreeView>(&again, "Tree1");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(Outline(read), (std::vector<WideString>{u"\u4E2D\u6587", u".\u0416\u0443\u0440"}));
}

TEST_F(UniTreeViewTest, SortingAndEditingUseWideTexts)
{
    TUniTreeNodes* nodes = Tree->GetItems();
    nodes->Add(nullptr, u"\u4E2D");
    nodes->Add(nullptr, u"\u0416");
    nodes->Add(nullptr, u"\u03A9");
    // AlphaSort must order the three top nodes by their wide texts, giving the order checked next.
    Tree->AlphaSort();
    EXPECT_EQ(Outline(Tree), (std::vector<WideString>{u"\u03A9", u"\u0416", u"\u4E2D"}));

    TUniTreeNode* node = nodes->Item(0);
    // The handler receives the edited text and may change it; appending shows that its result, not
    // the text passed in, ends in the node and in the model.
    Tree->OnEdited = [](TObject*, TUniTreeNode*, WideString& S) { S += u"\u6587"; };
    QAbstractItemModel* model = qobject_cast<QTreeView*>(WidgetOf(Tree->Handle()))->model();
    // An edit through the view's own model must reach the node by way of OnEdited.
    model->setData(model->index(0, 0), QString::fromUtf8("\u4E2D"), Qt::EditRole);
    EXPECT_EQ(node->GetText(), u"\u4E2D\u6587");
    EXPECT_EQ(model->data(model->index(0, 0)).toString(), QString::fromUtf8("\u4E2D\u6587"));
    // Changed through the class library, the 8-bit text shows.
    node->TTreeNode::SetText("plain");
    // A text set through the base class as 8-bit text is read back as the same wide text.
    EXPECT_EQ(node->GetText(), u"plain");
}

} // namespace

namespace {

// A node class of the program's own, with a mark of its making.
class MarkedNode : public TUniTreeNode {
public:
    explicit MarkedNode(TTreeNodes* Owner) : TUniTreeNode(Owner) {}
    // Set at construction, so the hook test can count the nodes the factory made.
    int Mark = 7;
};

// OnCreateNodeClass chooses the class of every node the tree makes; a class
// not derived from the Unicode node is refused with the layer's error.
TEST_F(UniTreeViewTest, TheNodeClassHookMakesTheNodes)
{
    // The hook runs for each node the tree makes, so all five of Fill's nodes come from this
    // factory.
    Tree->OnCreateNodeClass = [](TObject*, TUniCustomTreeView::TUniTreeNodeClass& nodeClass) {
        nodeClass = [](TTreeNodes* owner) -> TTreeNode* { return new MarkedNode(owner); };
    };
    Fill();
    int marked = 0;
    for (TUniTreeNode* node = Tree->GetItems()->GetFirstNode(); node; node = node->GetNext())
        if (auto* m = dynamic_cast<MarkedNode*>(node))
            marked += m->Mark == 7;
    // All five are MarkedNode, and Outline shows they still carry their wide texts.
    EXPECT_EQ(marked, 5);
    EXPECT_EQ(Outline(Tree), Filled);

    Tree->OnCreateNodeClass = [](TObject*, TUniCustomTreeView::TUniTreeNodeClass& nodeClass) {
        // A factory that makes plain TTreeNode must be refused when the node is added.
        nodeClass = [](TTreeNodes* owner) -> TTreeNode* { return new TTreeNode(owner); };
    };
    try {
        Tree->GetItems()->Add(nullptr, u"plain");
        ADD_FAILURE() << "a plain node was made";
    } catch (const EUniInternalError& error) {
        EXPECT_EQ(error.Message,
                  "Internal Error: OnCreateNodeClass.ItemClass must inherit from TUniTreeNode.");
    }
    // The refused Add leaves no node behind: still Fill's five.
    EXPECT_EQ(Tree->GetItems()->Count(), 5);
}

// The nodes by their index (read in order from the node looked up last, so
// every change of the tree must be seen), by their item handle, and in tree
// order through the enumerator.
TEST_F(UniTreeViewTest, NodesAreFoundByIndexByHandleAndInTreeOrder)
{
    Fill();
    TUniTreeNodes* nodes = Tree->GetItems();
    auto walked = [&] {
        std::vector<TUniTreeNode*> list;
        for (TUniTreeNode* node = nodes->GetFirstNode(); node; node = node->GetNext())
            list.push_back(node);
        return list;
    };
    auto byIndex = [&] {
        std::vector<TUniTreeNode*> list;
        for (int i = 0; i < nodes->Count(); ++i)
            list.push_back(nodes->GetNodeFromIndex(i));
        return list;
    };
    auto enumerated = [&] {
        std::vector<TUniTreeNode*> list;
        for (TUniTreeNode* node : nodes->GetEnumerator())
            list.push_back(node);
        return list;
    };
    EXPECT_EQ(byIndex(), walked());
    EXPECT_EQ(enumerated(), walked());
    // The enumerator gives nodes in tree order, and each text is checked without Outline's dots.
    TUniTreeNodesEnumerator enumerator = nodes->GetEnumerator();
    std::vector<WideString> texts;
    while (enumerator.MoveNext())
        texts.push_back(enumerator.GetCurrent()->GetText());
    EXPECT_EQ(texts, (std::vector<WideString>{Filled[0], Filled[1].substr(1), Filled[2].substr(2),
                                              Filled[3].substr(1), Filled[4]}));
    // Past the last node MoveNext stays false.
    EXPECT_FALSE(enumerator.MoveNext());

    // Each change after a look-up by index: the next look-up sees it.
    const std::function<void()> changes[] = {
        [&] { nodes->Insert(nodes->GetNodeFromIndex(1), u"before \u0416"); },
        [&] { nodes->GetNodeFromIndex(4)->MoveTo(nodes->GetFirstNode(), naAddFirst); },
        [&] { nodes->GetNodeFromIndex(2)->Delete(); },
        [&] { Tree->AlphaSort(true); },
        [&] { nodes->AddChildFirst(nodes->GetNodeFromIndex(3), u"child"); },
        [&] { nodes->ClearCache(); },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        // Looking up the last index first leaves the remembered node at the far end, so a stale
        // one would show in byIndex.
        nodes->GetNodeFromIndex(nodes->Count() - 1);
        changes[i]();
        EXPECT_EQ(byIndex(), walked()) << "change " << i;
        EXPECT_EQ(enumerated(), walked()) << "change " << i;
    }
    // Indexes run from 0 to Count() - 1; Count() itself throws ETreeViewError.
    EXPECT_THROW(nodes->GetNodeFromIndex(nodes->Count()), ETreeViewError);

    // A handle names its node; one of another tree names none here.
    for (TUniTreeNode* node : walked())
        EXPECT_EQ(nodes->GetNode(node->GetItemId()), node);
    TUniTreeView* other = Make<TUniTreeView>(8, 220, 100, 100);
    TUniTreeNode* stranger = other->GetItems()->Add(nullptr, u"elsewhere");
    // A handle from another tree maps to no node here, and a null handle maps to null.
    EXPECT_EQ(nodes->GetNode(stranger->GetItemId()), nullptr);
    EXPECT_EQ(nodes->GetNode(nullptr), nullptr);
}

// A node the program made itself goes in before its sibling with a wide
// text; one already in a tree, or not a Unicode node, is refused.
TEST_F(UniTreeViewTest, InsertNodePutsAMadeNodeBeforeItsSibling)
{
    Fill();
    TUniTreeNodes* nodes = Tree->GetItems();
    int data = 0;
    TUniTreeNode* omega = nodes->GetNodeFromIndex(4);
    // The made node goes in before omega, with the wide text and the data pointer given.
    TUniTreeNode* made = nodes->InsertNode(new MarkedNode(nodes), omega, u"\u00C4rger", &data);
    EXPECT_EQ(Outline(Tree), (std::vector<WideString>{Filled[0], Filled[1], Filled[2], Filled[3],
                                                      u"\u00C4rger", Filled[4]}));
    EXPECT_EQ(made->GetData(), &data);
    // The base class's 8-bit text holds the converted text.
    EXPECT_EQ(made->TTreeNode::GetText(), "\xC4rger");
    // Without a sibling: at the end of the top level.
    nodes->InsertNode(new TUniTreeNode(nodes), nullptr, u"last", nullptr);
    EXPECT_EQ(Outline(Tree).back(), u"last");

    // made is already in the tree, so inserting it again throws ETreeViewError.
    EXPECT_THROW(nodes->InsertNode(made, omega, u"again", nullptr), ETreeViewError);
    // A refused node stays the caller's, so unique_ptr frees it at the end.
    std::unique_ptr<TTreeNode> plain(new TTreeNode(nodes));
    EXPECT_THROW(nodes->InsertNode(plain.get(), omega, u"plain", nullptr), EUniInternalError);
    // Fill's five plus the two inserted; both refused calls added nothing.
    EXPECT_EQ(nodes->Count(), 7);
}

// One node at a time is the target of a drag, shown highlighted; it stops
// being one when it goes.
TEST_F(UniTreeViewTest, TheDropTargetIsOneNodeShownHighlighted)
{
    Fill();
    // Expanded so the model holds the child row that childIndex names.
    Tree->FullExpand();
    TUniTreeNodes* nodes = Tree->GetItems();
    TUniTreeNode* child = nodes->GetNodeFromIndex(1);
    TUniTreeNode* omega = nodes->GetNodeFromIndex(4);
    QAbstractItemModel* model = qobject_cast<QTreeView*>(WidgetOf(Tree->Handle()))->model();
    // Row 0 under the first top row is the first child; omega is row 1 at the top level, because
    // rows count only siblings.
    const QModelIndex childIndex = model->index(0, 0, model->index(0, 0));
    const QModelIndex omegaIndex = model->index(1, 0);
    // The target's background is the palette's highlight brush; rows that are not targets give no
    // background value.
    const QBrush highlight = QApplication::palette().brush(QPalette::Highlight);
    EXPECT_EQ(Tree->GetDropTarget(), nullptr);

    Tree->SetDropTarget(child);
    EXPECT_EQ(Tree->GetDropTarget(), child);
    EXPECT_TRUE(child->GetDropTarget());
    EXPECT_EQ(model->data(childIndex, Qt::BackgroundRole).value<QBrush>(), highlight);
    EXPECT_FALSE(model->data(omegaIndex, Qt::BackgroundRole).isValid());

    // Making one node the target takes the mark from the node before it.
    omega->SetDropTarget(true);
    EXPECT_EQ(Tree->GetDropTarget(), omega);
    EXPECT_FALSE(child->GetDropTarget());
    EXPECT_FALSE(model->data(childIndex, Qt::BackgroundRole).isValid());
    omega->SetDropTarget(false);
    EXPECT_EQ(Tree->GetDropTarget(), nullptr);

    // The parent of the target goes, and the target with it.
    child->SetDropTarget(true);
    // Deleting the first top node takes its child with it, and so the tree is left with no target.
    nodes->GetFirstNode()->Delete();
    EXPECT_EQ(Tree->GetDropTarget(), nullptr);
}

// With MultiSelect, clicks with Ctrl and Shift select several nodes; the
// selections come in tree order, follow nodes that go, and the node to
// select next lies after them.
TEST_F(UniTreeViewTest, SeveralNodesAreSelectedWithMultiSelect)
{
    Fill();
    // Expanded so every node can be selected.
    Tree->FullExpand();
    std::vector<TUniTreeNode*> n;
    for (TUniTreeNode* node = Tree->GetItems()->GetFirstNode(); node; node = node->GetNext())
        n.push_back(node);
    // In tree order: n[0] and n[4] at the top, n[1] and n[3] under n[0], and n[2] under n[1].
    ASSERT_EQ(n.size(), 5u);
    auto texts = [&] {
        std::vector<WideString> t;
        for (TUniTreeNode* node : Tree->GetSelectionList())
            t.push_back(node->GetText());
        return t;
    };
    int changes = 0;
    // Counts OnChange calls; the end checks that selecting raised at least one.
    Tree->OnChange = [&](TObject*, TTreeNode*) { ++changes; };

    // Without MultiSelect the keys change nothing: one node at a time.
    Tree->Select(n[1]);
    // Without MultiSelect, Ctrl is ignored and this select replaces n[1].
    Tree->Select(n[3], TShiftState() | ssCtrl);
    EXPECT_EQ(Tree->GetSelectionCount(), 1);
    EXPECT_EQ(Tree->GetSelected(), n[3]);

    Tree->SetMultiSelect(true);
    Tree->Select(n[1]);
    Tree->Select(n[3], TShiftState() | ssCtrl);
    Tree->Select(n[4], TShiftState() | ssCtrl);
    EXPECT_EQ(texts(), (std::vector<WideString>{n[1]->GetText(), n[3]->GetText(), n[4]->GetText()}));
    EXPECT_EQ(Tree->GetSelected(), n[4]);
    // GetSelections(i) gives the i-th selected node in tree order; past the last it gives null.
    EXPECT_EQ(Tree->GetSelections(0), n[1]);
    EXPECT_EQ(Tree->GetSelections(3), nullptr);
    // Ctrl on a selected node takes it out.
    Tree->Select(n[3], TShiftState() | ssCtrl);
    EXPECT_EQ(Tree->GetSelectionCount(), 2);
    // Shift selects the run from the selected node.
    Tree->Select(n[0]);
    // The run goes from n[0], the one selected node, to n[2] in tree order; the plain click on
    // n[0] had cleared the earlier selection.
    Tree->Select(n[2], TShiftState() | ssShift);
    EXPECT_EQ(texts(), (std::vector<WideString>{n[0]->GetText(), n[1]->GetText(), n[2]->GetText()}));
    // The expected next node is n[4], the top node after n[0]'s subtree.
    EXPECT_EQ(Tree->FindNextToSelect(), n[4]);
    // The window shows the same selection.
    EXPECT_EQ(Tree->GetSelectionCount(), 3);

    // A node that goes leaves the selection.
    n[2]->Delete();
    // Deleting a selected node leaves the other two selected.
    EXPECT_EQ(Tree->GetSelectionCount(), 2);
    Tree->ClearSelection();
    EXPECT_EQ(Tree->GetSelectionCount(), 0);
    EXPECT_EQ(Tree->GetSelected(), nullptr);
    EXPECT_GT(changes, 0);
    // Turned back off so the tree ends in its default mode.
    Tree->SetMultiSelect(false);
}

} // namespace
