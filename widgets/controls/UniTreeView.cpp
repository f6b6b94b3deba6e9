/*
 * Gives tree views wide node texts and a stream form that keeps them. TUniTreeNodes adds each node
 * with an empty 8-bit text, then sets its wide text. It streams a tree as a top-level count
 * followed by depth-first node records: little-endian 32-bit fields, then one length byte and a
 * UTF-8 text behind a mark. Reading back checks size, child count and depth. TUniTreeStrings turns
 * a tree into tab-indented lines and back for the view's Save and Load methods. The view requires
 * TUniTreeNode nodes, sorts with a locale-aware wide comparison, and routes edits through the wide
 * or the 8-bit OnEdited.
 */
#include "widgets/controls/UniTreeView.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Streams.h"
#include "widgets/controls/UniToolBar.h"
#include "widgets/core/SyncedWideStrings.h"
#include "widgets/core/UniErrors.h"
#include "widgets/core/WideConversions.h"

#include <QString>

#include <memory>

namespace {

// The node record of the stream form: its size field counts the six 32-bit
// fields and the counted text after it.
constexpr int NodeRecordFixed = 6 * 4 + 1;
// The length sits in a single byte, so a record's text is at most 255 bytes.
constexpr int NodeTextMax = 255;
// 25 fixed bytes plus 255 text bytes, 280 in all, which is the size of the read buffer in
// ReadData.
constexpr int NodeRecordMax = NodeRecordFixed + NodeTextMax;
// Deeper nesting than any tree of the program comes only from damaged data.
constexpr int NodeDepthMax = 1000;
const AnsiString Utf8Mark = "\xEF\xBB\xBF";

// Least significant byte first. For example, 300 (0x12C) is written as 2C 01 00 00.
void PutInt32(AnsiString& Bytes, int32_t Value)
{
    const auto v = uint32_t(Value);
    for (int i = 0; i < 4; ++i)
        Bytes += char((v >> (8 * i)) & 0xFF);
}

// The inverse of PutInt32. Negative values round-trip through the unsigned form.
int32_t GetInt32(const uint8_t* Bytes)
{
    return int32_t(uint32_t(Bytes[0]) | uint32_t(Bytes[1]) << 8 | uint32_t(Bytes[2]) << 16 |
                   uint32_t(Bytes[3]) << 24);
}

int32_t ReadInt32(TStream* Stream)
{
    uint8_t bytes[4];
    Stream->ReadBuffer(bytes, 4);
    return GetInt32(bytes);
}

// The text of a node's record: the UTF-8 mark and the wide text in UTF-8,
// cut from the end, a character at a time, until it fits.
AnsiString NodeRecordText(WideString Text)
{
    // Every code unit takes a byte at least: what cannot fit goes at once.
    const size_t room = size_t(NodeTextMax) - Utf8Mark.size();
    // With the mark taking 3 bytes, room is 252 code units. Longer texts are cut to that at once,
    // before any encoding work.
    if (Text.size() > room) {
        Text.resize(room);
        // A cut between the two halves of a surrogate pair also drops the orphaned high half.
        if (QChar::isHighSurrogate(Text.back()))
            Text.pop_back();
    }
    for (;;) {
        // Drops one character per pass until the encoding fits. For example, 100 characters of 3
        // UTF-8 bytes each give 303 bytes; 16 passes leave 84 characters and 255 bytes. An empty
        // text gives the mark alone, which always fits.
        AnsiString bytes = Utf8Mark + WideStringToUTF8(Text);
        if (int(bytes.size()) <= NodeTextMax)
            return bytes;
        Text.pop_back();
        // No half of a surrogate pair stays behind.
        if (!Text.empty() && QChar::isHighSurrogate(Text.back()))
            Text.pop_back();
    }
}

// A number of records the rest of the stream can hold.
void CheckRecordCount(TStream* Stream, int32_t Count)
{
    // The bytes not yet read. Counts and sizes are checked against these before any node is made.
    const int64_t left = Stream->GetSize() - Stream->GetPosition();
    // Each record needs at least a 4-byte size and 25 fixed bytes, 29 in all. For example, 10
    // records need 290 bytes left. The 64-bit product cannot overflow, and a negative count is
    // refused.
    if (Count < 0 || int64_t(Count) * (4 + NodeRecordFixed) > left)
        throw EReadError(Format("Invalid tree node count %d", {Count}));
}

} // namespace

// -------------------------------------------------------------- TUniTreeNode

WideString TUniTreeNode::GetText()
{
    // Weighs the stored wide text against the node's current 8-bit text.
    return GetSyncedWideString(WideText, TTreeNode::GetText());
}

void TUniTreeNode::SetText(const WideString& Value)
{
    // The lambda writes the 8-bit form through the base class when GetSyncedWideString decides it
    // is needed.
    SetSyncedWideString(Value, WideText, TTreeNode::GetText(),
                        [this](const AnsiString& A) { TTreeNode::SetText(A); });
}

void TUniTreeNode::Assign(TPersistent* Source)
{
    TTreeNode::Assign(Source);
    // The base copies the 8-bit fields first. A Unicode source then overrides them with its wide
    // text.
    if (auto* node = qobject_cast<TUniTreeNode*>(Source))
        SetText(node->GetText());
}

bool TUniTreeNode::IsEqual(TUniTreeNode* Node)
{
    // A null node never matches. Only the wide text and the data pointer are compared, not the
    // image indexes.
    return Node && GetText() == Node->GetText() && GetData() == Node->GetData();
}

TUniTreeNodes* TUniTreeNode::Owner() const
{
    // An unchecked cast, so the owner must be a TUniTreeNodes.
    return static_cast<TUniTreeNodes*>(TTreeNode::Owner());
}

TUniCustomTreeView* TUniTreeNode::TreeView() const
{
    // Null when the node belongs to a view that is not a TUniCustomTreeView.
    return dynamic_cast<TUniCustomTreeView*>(TTreeNode::TreeView());
}

void TUniTreeNode::WriteData(TStream* Stream)
{
    const AnsiString text = NodeRecordText(GetText());
    AnsiString bytes;
    // The size field counts 25 fixed bytes plus the text. For example, an 8-byte text gives 33.
    PutInt32(bytes, int32_t(NodeRecordFixed + text.size()));
    PutInt32(bytes, GetImageIndex());
    PutInt32(bytes, GetSelectedIndex());
    PutInt32(bytes, GetStateIndex());
    PutInt32(bytes, GetOverlayIndex());
    // A pointer means nothing in another run of the program: never stored.
    PutInt32(bytes, 0);
    // The child count tells the reader how many records follow. Each child's subtree is written
    // right after, depth first.
    PutInt32(bytes, Count());
    // Fits in a byte, because NodeRecordText keeps the text at 255 bytes or fewer.
    bytes += char(text.size());
    bytes += text;
    Stream->WriteBuffer(bytes.data(), int64_t(bytes.size()));
    for (int i = 0; i < Count(); ++i)
        Item(i)->WriteData(Stream);
}

void TUniTreeNode::ReadData(TStream* Stream, int Depth)
{
    // The depth limit keeps damaged data from recursing without end.
    if (Depth > NodeDepthMax)
        throw EReadError("Tree node data nested too deeply");
    const int32_t size = ReadInt32(Stream);
    // Keeping size within 25..280 lets the fixed stack buffer hold the whole record.
    if (size < NodeRecordFixed || size > NodeRecordMax)
        throw EReadError(Format("Invalid tree node record size %d", {size}));
    uint8_t record[NodeRecordMax];
    Stream->ReadBuffer(record, size);
    // The length byte is the last fixed byte, at offset 24, and must agree with size. For example,
    // size 33 requires length 8.
    const int length = record[NodeRecordFixed - 1];
    if (NodeRecordFixed + length != size)
        throw EReadError(Format("Invalid tree node record size %d", {size}));
    const AnsiString text(reinterpret_cast<const char*>(record + NodeRecordFixed), size_t(length));
    // Texts written by the class library's own tree view are 8-bit.
    if (text.compare(0, Utf8Mark.size(), Utf8Mark) == 0)
        SetText(UTF8ToWideString(text.substr(Utf8Mark.size())));
    else
        SetText(AnsiToWide(text));
    // The index fields are at offsets 0, 4, 8 and 12. Offset 16 is the data slot and is ignored;
    // offset 20 holds the child count.
    SetImageIndex(GetInt32(record));
    SetSelectedIndex(GetInt32(record + 4));
    SetStateIndex(GetInt32(record + 8));
    SetOverlayIndex(GetInt32(record + 12));
    // Data pointers are never restored from a stream.
    SetData(nullptr);
    const int32_t count = GetInt32(record + 20);
    // Checked before the loop, so a damaged count fails at once instead of after many nodes have
    // been added.
    CheckRecordCount(Stream, count);
    // Each child is added to this node with an empty text, then fills itself from the stream one
    // level deeper.
    for (int32_t i = 0; i < count; ++i)
        Owner()->AddChild(this, WideString())->ReadData(Stream, Depth + 1);
}

// ------------------------------------------------------------- TUniTreeNodes

TUniCustomTreeView* TUniTreeNodes::Owner() const
{
    return dynamic_cast<TUniCustomTreeView*>(TTreeNodes::Owner());
}

TUniTreeNode* TUniTreeNodes::InsertNode(TTreeNode* Node, TTreeNode* Sibling, const WideString& S, void* Ptr)
{
    // Only a TUniTreeNode can carry a wide text, so any other node class is refused.
    if (!dynamic_cast<TUniTreeNode*>(Node))
        throw EUniInternalError("Internal Error: TUniTreeNodes.InsertNode needs a TUniTreeNode.");
    // The base inserts with an empty 8-bit text, and WithText then sets the wide one. All the Add
    // and Insert forms below follow this pattern.
    return WithText(TTreeNodes::InsertNode(Node, Sibling, AnsiString(), Ptr), S, Ptr);
}

TUniTreeNode* TUniTreeNodes::WithText(TTreeNode* Node, const WideString& S, void* Ptr)
{
    auto* node = TUniTreeNode::Uni(Node);
    node->SetText(S);
    // A null Ptr leaves the data the base call gave the node.
    if (Ptr)
        node->SetData(Ptr);
    return node;
}

TUniTreeNode* TUniTreeNodes::Add(TTreeNode* Sibling, const WideString& S)
{
    return AddObject(Sibling, S, nullptr);
}

TUniTreeNode* TUniTreeNodes::AddObject(TTreeNode* Sibling, const WideString& S, void* Ptr)
{
    return WithText(TTreeNodes::Add(Sibling, AnsiString()), S, Ptr);
}

TUniTreeNode* TUniTreeNodes::AddFirst(TTreeNode* Sibling, const WideString& S)
{
    return AddObjectFirst(Sibling, S, nullptr);
}

TUniTreeNode* TUniTreeNodes::AddObjectFirst(TTreeNode* Sibling, const WideString& S, void* Ptr)
{
    return WithText(TTreeNodes::AddFirst(Sibling, AnsiString()), S, Ptr);
}

TUniTreeNode* TUniTreeNodes::AddChild(TTreeNode* Parent, const WideString& S)
{
    return AddChildObject(Parent, S, nullptr);
}

TUniTreeNode* TUniTreeNodes::AddChildObject(TTreeNode* Parent, const WideString& S, void* Ptr)
{
    return WithText(TTreeNodes::AddChild(Parent, AnsiString()), S, Ptr);
}

TUniTreeNode* TUniTreeNodes::AddChildFirst(TTreeNode* Parent, const WideString& S)
{
    return AddChildObjectFirst(Parent, S, nullptr);
}

TUniTreeNode* TUniTreeNodes::AddChildObjectFirst(TTreeNode* Parent, const WideString& S, void* Ptr)
{
    return WithText(TTreeNodes::AddChildFirst(Parent, AnsiString()), S, Ptr);
}

TUniTreeNode* TUniTreeNodes::Insert(TTreeNode* Sibling, const WideString& S)
{
    return InsertObject(Sibling, S, nullptr);
}

TUniTreeNode* TUniTreeNodes::InsertObject(TTreeNode* Sibling, const WideString& S, void* Ptr)
{
    return WithText(TTreeNodes::Insert(Sibling, AnsiString()), S, Ptr);
}

// Counts the top-level nodes by walking siblings from the first, because the reader needs the
// count before any record.
void TUniTreeNodes::WriteData(TStream* Stream)
{
    int count = 0;
    for (TUniTreeNode* node = GetFirstNode(); node; node = node->getNextSibling())
        ++count;
    AnsiString bytes;
    PutInt32(bytes, count);
    Stream->WriteBuffer(bytes.data(), 4);
    // Each top-level node writes its whole subtree.
    for (TUniTreeNode* node = GetFirstNode(); node; node = node->getNextSibling())
        node->WriteData(Stream);
}

void TUniTreeNodes::ReadData(TStream* Stream)
{
    // EndUpdate runs on both paths, so a failed read does not leave updates locked.
    BeginUpdate();
    try {
        // Reading replaces the tree rather than appending to it.
        Clear();
        const int32_t count = ReadInt32(Stream);
        CheckRecordCount(Stream, count);
        for (int32_t i = 0; i < count; ++i)
            Add(nullptr, WideString())->ReadData(Stream);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TUniTreeNodes::Assign(TPersistent* Source)
{
    auto* nodes = qobject_cast<TUniTreeNodes*>(Source);
    if (!nodes) {
        TTreeNodes::Assign(Source);
        return;
    }
    // Copying onto itself would clear the source before it is written, so self-assignment does
    // nothing.
    if (nodes == this)
        return;
    // Copies through the stream form, so texts, indexes and tree shape carry over, while data
    // pointers come back null.
    TMemoryStream stream;
    nodes->WriteData(&stream);
    stream.SetPosition(0);
    ReadData(&stream);
}

void TUniTreeNodes::DefineProperties(TFiler* Filer)
{
    TTreeNodes::DefineProperties(Filer);
    // Without an ancestor, the data is stored whenever there are nodes. With a Unicode ancestor,
    // it is stored only when the counts differ or some item is not IsEqual.
    bool hasData = Count() > 0;
    if (auto* ancestor = qobject_cast<TUniTreeNodes*>(Filer->Ancestor)) {
        hasData = ancestor->Count() != Count();
        for (int i = 0; !hasData && i < Count(); ++i)
            hasData = !Item(i)->IsEqual(ancestor->Item(i));
    }
    // The wide tree is kept in the "Utf8Data" binary property, read and written through ReadData
    // and WriteData.
    Filer->DefineBinaryProperty(
        "Utf8Data", [this](TStream* Stream) { ReadData(Stream); },
        [this](TStream* Stream) { WriteData(Stream); }, hasData);
}

// ----------------------------------------------------------- TUniTreeStrings

void TUniTreeStrings::SaveTree(TUniTreeNodes* Nodes)
{
    Clear();
    // One line per node in GetNext order, indented by one tab per level. For example, a level-2
    // node "Leaf" gives "\t\tLeaf".
    for (TUniTreeNode* node = Nodes->GetFirstNode(); node; node = node->GetNext())
        Add(WideString(size_t(node->GetLevel()), u'\t') + node->GetText());
}

void TUniTreeStrings::LoadTree(TUniCustomTreeView* TreeView)
{
    TUniTreeNodes* nodes = TreeView->GetItems();
    nodes->BeginUpdate();
    try {
        nodes->Clear();
        TUniTreeNode* previous = nullptr;
        for (int i = 0; i < Count(); ++i) {
            const WideString line = Get(i);
            // Leading tabs and spaces each count as one level. A line that is all blanks gets its
            // full length as its level and an empty text.
            const size_t start = line.find_first_not_of(u"\t ");
            const int level = int(start == WideString::npos ? line.size() : start);
            const WideString text = start == WideString::npos ? WideString() : line.substr(start);
            TUniTreeNode* parent = nullptr;
            // The first line always becomes a top-level node, whatever its indent.
            if (previous) {
                const int previousLevel = previous->GetLevel();
                // The same level as the previous line makes a sibling, and one deeper makes a
                // child. A shallower line climbs the parents. For example, after a level-3 node, a
                // level-1 line climbs to the level-1 ancestor and takes that ancestor's parent, so
                // the new node is its sibling.
                if (previousLevel == level) {
                    parent = previous->GetParent();
                } else if (previousLevel == level - 1) {
                    parent = previous;
                } else if (previousLevel > level) {
                    TUniTreeNode* node = previous->GetParent();
                    while (node && node->GetLevel() > level)
                        node = node->GetParent();
                    parent = node ? node->GetParent() : nullptr;
                } else {
                    // A jump of more than one level, such as level 0 followed by level 2, has no
                    // parent to attach to.
                    throw ETreeViewError(
                        Format("Invalid level (%d) for item \"%s\"", {level, WideToAnsi(text)}));
                }
            }
            previous = nodes->AddChild(parent, text);
        }
    } catch (...) {
        // On failure the nodes read so far stay in place, and the view is repainted to show them.
        nodes->EndUpdate();
        TreeView->Invalidate();
        throw;
    }
    nodes->EndUpdate();
}

// -------------------------------------------------------- TUniCustomTreeView

void TUniCustomTreeView::CreateWindowHandle(const TCreateParams& Params)
{
    CreateUnicodeHandle_ComCtl(this, Params, u"SysTreeView32");
}

TTreeNodes* TUniCustomTreeView::CreateNodes()
{
    return new TUniTreeNodes(this);
}

TTreeNode* TUniCustomTreeView::CreateNode()
{
    // The default makes plain TUniTreeNode nodes. OnCreateNodeClass may replace the factory, or
    // clear it to null.
    TUniTreeNodeClass nodeClass = [](TTreeNodes* Owner) -> TTreeNode* { return new TUniTreeNode(Owner); };
    if (OnCreateNodeClass)
        OnCreateNodeClass(this, nodeClass);
    // The unique_ptr frees a node of the wrong class before the error is raised. A null factory
    // also fails the check.
    std::unique_ptr<TTreeNode> node(nodeClass ? nodeClass(GetItems()) : nullptr);
    if (!dynamic_cast<TUniTreeNode*>(node.get()))
        throw EUniInternalError(
            "Internal Error: OnCreateNodeClass.ItemClass must inherit from TUniTreeNode.");
    return node.release();
}

std::vector<TUniTreeNode*> TUniCustomTreeView::GetSelectionList() const
{
    std::vector<TUniTreeNode*> nodes;
    for (TTreeNode* node : Selection())
        nodes.push_back(TUniTreeNode::Uni(node));
    return nodes;
}

WideString TUniCustomTreeView::NodeText(TTreeNode* Node)
{
    if (auto* node = dynamic_cast<TUniTreeNode*>(Node))
        return node->GetText();
    return TCustomTreeView::NodeText(Node);
}

int TUniCustomTreeView::CompareNodes(TTreeNode* Node1, TTreeNode* Node2, int Data)
{
    // A user OnCompare handler takes precedence. Otherwise the wide texts are compared with the
    // locale-aware order.
    if (TCustomTreeView::OnCompare)
        return TCustomTreeView::CompareNodes(Node1, Node2, Data);
    return QString::localeAwareCompare(QString::fromStdU16String(NodeText(Node1)),
                                       QString::fromStdU16String(NodeText(Node2)));
}

void TUniCustomTreeView::Edited(TTreeNode* Node, const WideString& Text)
{
    auto* node = dynamic_cast<TUniTreeNode*>(Node);
    if (!node) {
        TCustomTreeView::Edited(Node, Text);
        return;
    }
    WideString text = Text;
    // The wide handler runs when set. Otherwise the 8-bit handler gets the text converted to
    // 8-bit, and whatever it leaves is widened back. The node's text is set in every case.
    if (OnEdited) {
        OnEdited(this, node, text);
    } else if (TCustomTreeView::OnEdited) {
        AnsiString ansi = WideToAnsi(text);
        TCustomTreeView::OnEdited(this, node, ansi);
        text = AnsiToWide(ansi);
    }
    node->SetText(text);
}

void TUniCustomTreeView::SaveToStream(TStream* Stream)
{
    // Saving goes through the same tab-indented lines that LoadTree reads back.
    TUniTreeStrings lines;
    lines.SaveTree(GetItems());
    lines.SaveToStream(Stream);
}

void TUniCustomTreeView::SaveToFile(const WideString& FileName)
{
    TUniTreeStrings lines;
    lines.SaveTree(GetItems());
    lines.SaveToFile(FileName);
}

void TUniCustomTreeView::LoadFromStream(TStream* Stream)
{
    TUniTreeStrings lines;
    lines.LoadFromStream(Stream);
    lines.LoadTree(this);
}

void TUniCustomTreeView::LoadFromFile(const WideString& FileName)
{
    TUniTreeStrings lines;
    lines.LoadFromFile(FileName);
    lines.LoadTree(this);
}
