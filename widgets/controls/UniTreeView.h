#pragma once
// The tree view with wide node texts. Each node keeps a wide text beside the
// class library's 8-bit one (in step with it: the wide text stands while its
// 8-bit form is the node's text); the window shows, sorts and edits the wide
// texts. The nodes are stored in layouts as "Utf8Data" records with UTF-8
// texts, and the whole tree is saved to and loaded from indented text, a
// node a line, a TAB per level.
#include "platform/gui/comctrls/TreeView.h"
#include "widgets/controls/UniEnumerator.h"
#include "widgets/controls/UniWide.h"
#include "widgets/core/WideStrings.h"

#include <functional>
#include <vector>

class TUniTreeNodes;
class TUniCustomTreeView;

class TUniTreeNode : public TTreeNode {
    Q_OBJECT
public:
    explicit TUniTreeNode(TTreeNodes* Owner) : TTreeNode(Owner) {}

    WideString GetText();
    void SetText(const WideString& Value);
    using TTreeNode::SetText;
    // The inherited copy, then the wide text of a Unicode node.
    void Assign(TPersistent* Source) override;
    // The same wide text and the same data.
    bool IsEqual(TUniTreeNode* Node);

    TUniTreeNode* GetParent() const { return Uni(TTreeNode::GetParent()); }
    TUniTreeNode* Item(int Index) const { return Uni(TTreeNode::Item(Index)); }
    TUniTreeNode* getFirstChild() const { return Uni(TTreeNode::getFirstChild()); }
    TUniTreeNode* GetLastChild() const { return Uni(TTreeNode::GetLastChild()); }
    TUniTreeNode* getNextSibling() const { return Uni(TTreeNode::getNextSibling()); }
    TUniTreeNode* getPrevSibling() const { return Uni(TTreeNode::getPrevSibling()); }
    TUniTreeNode* GetNextChild(const TTreeNode* Value) const { return Uni(TTreeNode::GetNextChild(Value)); }
    TUniTreeNode* GetPrevChild(const TTreeNode* Value) const { return Uni(TTreeNode::GetPrevChild(Value)); }
    TUniTreeNode* GetNext() const { return Uni(TTreeNode::GetNext()); }
    TUniTreeNode* GetPrev() const { return Uni(TTreeNode::GetPrev()); }
    TUniTreeNode* GetNextVisible() const { return Uni(TTreeNode::GetNextVisible()); }
    TUniTreeNode* GetPrevVisible() const { return Uni(TTreeNode::GetPrevVisible()); }
    TUniTreeNodes* Owner() const;
    TUniCustomTreeView* TreeView() const;

    // The node's record (and its children's) in the stream form of the
    // node data; Depth counts the levels read so far.
    void WriteData(TStream* Stream);
    void ReadData(TStream* Stream, int Depth = 0);

    WideString WideText;

    static TUniTreeNode* Uni(TTreeNode* Node) { return static_cast<TUniTreeNode*>(Node); }
};

using TUniTreeNodesEnumerator = TUniIndexEnumerator<TUniTreeNodes, TUniTreeNode>;

class TUniTreeNodes : public TTreeNodes {
    Q_OBJECT
public:
    explicit TUniTreeNodes(TCustomTreeView* Owner) : TTreeNodes(Owner) {}

    // Each adds a node as the class library's namesake does, with a wide text.
    TUniTreeNode* Add(TTreeNode* Sibling, const WideString& S);
    TUniTreeNode* AddObject(TTreeNode* Sibling, const WideString& S, void* Ptr);
    TUniTreeNode* AddFirst(TTreeNode* Sibling, const WideString& S);
    TUniTreeNode* AddObjectFirst(TTreeNode* Sibling, const WideString& S, void* Ptr);
    TUniTreeNode* AddChild(TTreeNode* Parent, const WideString& S);
    TUniTreeNode* AddChildObject(TTreeNode* Parent, const WideString& S, void* Ptr);
    TUniTreeNode* AddChildFirst(TTreeNode* Parent, const WideString& S);
    TUniTreeNode* AddChildObjectFirst(TTreeNode* Parent, const WideString& S, void* Ptr);
    TUniTreeNode* Insert(TTreeNode* Sibling, const WideString& S);
    TUniTreeNode* InsertObject(TTreeNode* Sibling, const WideString& S, void* Ptr);
    // Puts a node the caller made (TreeView's node class, not yet in the
    // tree) before Sibling (at the end without one), with a wide text.
    TUniTreeNode* InsertNode(TTreeNode* Node, TTreeNode* Sibling, const WideString& S, void* Ptr);

    TUniTreeNode* Item(int Index) const { return TUniTreeNode::Uni(TTreeNodes::Item(Index)); }
    TUniTreeNode* operator[](int Index) const { return Item(Index); }
    TUniTreeNode* GetNodeFromIndex(int Index) const { return Item(Index); }
    TUniTreeNode* GetNode(HTREEITEM ItemId) const { return TUniTreeNode::Uni(TTreeNodes::GetNode(ItemId)); }
    TUniTreeNode* GetFirstNode() const { return TUniTreeNode::Uni(TTreeNodes::GetFirstNode()); }
    // The nodes in tree order.
    TUniTreeNodesEnumerator GetEnumerator() const { return TUniTreeNodesEnumerator(this); }
    TUniCustomTreeView* Owner() const;

    // From Unicode nodes through their stream form (wide texts kept).
    void Assign(TPersistent* Source) override;
    // The nodes in the stream form: the number of top-level nodes, then each
    // node's record followed by its children's. Reading replaces the nodes;
    // a record that is not a node's raises EReadError.
    void WriteData(TStream* Stream);
    void ReadData(TStream* Stream);

protected:
    void DefineProperties(TFiler* Filer) override;

private:
    // A node just added with an empty text gets its wide text and data.
    static TUniTreeNode* WithText(TTreeNode* Node, const WideString& S, void* Ptr);
};

// The lines a tree is saved to and loaded from.
class TUniTreeStrings : public TUniStringList {
    Q_OBJECT
public:
    TUniTreeStrings() = default;
    // A line per node in tree order: a TAB per level, then the wide text.
    void SaveTree(TUniTreeNodes* Nodes);
    // Replaces the nodes by the lines'. A line's level is the number of TABs
    // and blanks it begins with; a line more than one level below the node
    // before raises ETreeViewError, keeping the nodes read so far.
    void LoadTree(TUniCustomTreeView* TreeView);
};

class TUniCustomTreeView : public TUniWinWide<TCustomTreeView> {
    Q_OBJECT
    Q_PROPERTY(TUniTreeNodes* Items READ GetItems WRITE SetItems)
    Q_PROPERTY(std::u16string Hint READ GetHint WRITE SetHint)
public:
    using TUniTVEditedEvent = std::function<void(TObject* Sender, TUniTreeNode* Node, WideString& S)>;

    explicit TUniCustomTreeView(TComponent* AOwner) : TUniWinWide<TCustomTreeView>(AOwner) {}

    TUniTreeNodes* GetItems() { return static_cast<TUniTreeNodes*>(TCustomTreeView::GetItems()); }
    void SetItems(TUniTreeNodes* Value) { GetItems()->Assign(Value); }
    TUniTreeNode* GetSelected() const { return TUniTreeNode::Uni(TCustomTreeView::GetSelected()); }
    TUniTreeNode* GetTopItem() { return TUniTreeNode::Uni(TCustomTreeView::GetTopItem()); }
    TUniTreeNode* GetDropTarget() const { return TUniTreeNode::Uni(TCustomTreeView::GetDropTarget()); }
    TUniTreeNode* GetNodeAt(int X, int Y) { return TUniTreeNode::Uni(TCustomTreeView::GetNodeAt(X, Y)); }
    // The selected nodes (MultiSelect), in tree order.
    TUniTreeNode* GetSelections(int Index) const
    {
        return TUniTreeNode::Uni(TCustomTreeView::GetSelections(Index));
    }
    std::vector<TUniTreeNode*> GetSelectionList() const;
    TUniTreeNode* FindNextToSelect() const { return TUniTreeNode::Uni(TCustomTreeView::FindNextToSelect()); }

    // The class of the nodes this tree makes: TUniTreeNode, or what
    // OnCreateNodeClass chooses (a maker of a node class derived from it).
    using TUniTreeNodeClass = std::function<TTreeNode*(TTreeNodes* Owner)>;
    using TUniCreateNodeClassEvent = std::function<void(TObject* Sender, TUniTreeNodeClass& NodeClass)>;
    TUniCreateNodeClassEvent OnCreateNodeClass;

    // The tree as indented text (UTF-16 with a byte-order mark; any marked
    // text is read).
    void SaveToStream(TStream* Stream);
    void SaveToFile(const WideString& FileName);
    void LoadFromStream(TStream* Stream);
    void LoadFromFile(const WideString& FileName);

    WideString NodeText(TTreeNode* Node) override;

    // Takes the place of the class library's 8-bit OnEdited
    // (TCustomTreeView::OnEdited), which runs when this is not set.
    TUniTVEditedEvent OnEdited;

protected:
    friend class TUniTreeStrings;
    void CreateWindowHandle(const TCreateParams& Params) override;
    TTreeNodes* CreateNodes() override;
    TTreeNode* CreateNode() override;
    void Edited(TTreeNode* Node, const WideString& Text) override;
    // OnCompare, else the wide texts (case and locale count).
    int CompareNodes(TTreeNode* Node1, TTreeNode* Node2, int Data) override;
};

class TUniTreeView : public TUniCustomTreeView {
    Q_OBJECT
public:
    explicit TUniTreeView(TComponent* AOwner) : TUniCustomTreeView(AOwner) {}
};
