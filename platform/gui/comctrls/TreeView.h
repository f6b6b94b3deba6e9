#pragma once
// TTreeView: nodes with children, on the system's "SysTreeView32" window (a
// Qt tree view here). The nodes, their texts, expansion and the selected
// node live in the control; the window shows them through a model that asks
// the control for each node's text (NodeText, where the Unicode layer gives
// its wide texts). A change of the selected node, from the program or the
// user, asks OnChanging and tells OnChange; expanding and collapsing ask
// OnExpanding / OnCollapsing and tell OnExpanded / OnCollapsed. A tree is
// saved and loaded as indented text, one node a line.
#include "platform/gui/comctrls/ListView.h"
#include "platform/gui/controls/WinControl.h"
#include "platform/gui/graphics/ImageList.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <vector>

class TCustomTreeView;
class TTreeNodes;
// An item of the system's tree view, as its messages name it.
struct TTreeItemHandle;
using HTREEITEM = TTreeItemHandle*;

VARNIMO_EXCEPTION(ETreeViewError, Exception)
class QModelIndex;
class QTreeView;

class TTreeNode : public TPersistent {
    Q_OBJECT
public:
    enum TNodeAttachMode { naAdd, naAddFirst, naAddChild, naAddChildFirst, naInsert };

    explicit TTreeNode(TTreeNodes* Owner);
    ~TTreeNode() override;

    AnsiString GetText() const { return Text; }
    void SetText(const AnsiString& Value);
    void* GetData() const { return Data; }
    void SetData(void* Value);
    int GetImageIndex() const { return ImageIndex; }
    void SetImageIndex(int Value);
    int GetSelectedIndex() const { return SelectedIndex; }
    void SetSelectedIndex(int Value);
    int GetStateIndex() const { return StateIndex; }
    void SetStateIndex(int Value);
    int GetOverlayIndex() const { return OverlayIndex; }
    void SetOverlayIndex(int Value);
    bool GetExpanded() const { return Expanded; }
    // Asks OnExpanding / OnCollapsing first; a node without children
    // stays collapsed.
    void SetExpanded(bool Value);
    bool GetSelected() const;
    void SetSelected(bool Value);
    bool GetFocused() const { return GetSelected(); }
    void SetFocused(bool Value) { SetSelected(Value); }
    // A button shows without children too (they come when it expands).
    bool GetHasChildren() const { return HasChildren || !Children.empty(); }
    // Whether the node is shown as the target of a drag (one node at a
    // time: the tree view's DropTarget).
    bool GetDropTarget() const;
    void SetDropTarget(bool Value);
    // The node's item handle, as the system's tree view names its items.
    HTREEITEM GetItemId() const { return reinterpret_cast<HTREEITEM>(const_cast<TTreeNode*>(this)); }
    void SetHasChildren(bool Value);

    TTreeNode* GetParent() const { return Parent; }
    int Count() const { return int(Children.size()); }
    // Raises ETreeViewError outside 0..Count-1.
    TTreeNode* Item(int Index) const;
    int GetIndex() const;
    int GetLevel() const;
    // The place among all nodes, parents before children.
    int GetAbsoluteIndex() const;
    TTreeNodes* Owner() const { return Nodes; }
    TCustomTreeView* TreeView() const;
    bool IsVisible() const;
    bool HasAsParent(const TTreeNode* Value) const;

    TTreeNode* getFirstChild() const;
    TTreeNode* GetLastChild() const;
    TTreeNode* getNextSibling() const;
    TTreeNode* getPrevSibling() const;
    TTreeNode* GetNextChild(const TTreeNode* Value) const;
    TTreeNode* GetPrevChild(const TTreeNode* Value) const;
    // The next and previous node in the whole tree, parents first.
    TTreeNode* GetNext() const;
    TTreeNode* GetPrev() const;
    // The same among the nodes whose parents are all expanded.
    TTreeNode* GetNextVisible() const;
    TTreeNode* GetPrevVisible() const;

    void Expand(bool Recurse);
    void Collapse(bool Recurse);
    // Removes the node with its children (OnDeletion for each) and frees it.
    void Delete();
    void DeleteChildren();
    // Moves the node (with its children) next to or under Destination.
    void MoveTo(TTreeNode* Destination, TNodeAttachMode Mode);
    void MakeVisible();
    bool EditText();
    void EndEdit(bool Cancel);
    // Client rectangle of the node's row (TextOnly: of its text).
    TRect DisplayRect(bool TextOnly);
    bool AlphaSort(bool Recurse = false);
    bool CustomSort(const std::function<int(TTreeNode*, TTreeNode*, LPARAM)>& SortProc, LPARAM Data,
                    bool Recurse = false);
    void Assign(TPersistent* Source) override;

protected:
    TPersistent* GetOwner() override;

private:
    friend class TTreeNodes;
    friend class TCustomTreeView;
    friend class TTreeViewModel;
    std::vector<TTreeNode*>& Siblings() const;
    TTreeNodes* Nodes;
    TTreeNode* Parent = nullptr;
    std::vector<TTreeNode*> Children;
    AnsiString Text;
    void* Data = nullptr;
    int ImageIndex = -1;
    int SelectedIndex = -1;
    int StateIndex = -1;
    int OverlayIndex = -1;
    bool Expanded = false;
    bool HasChildren = false;
    bool Deleting = false;
};

using TNodeAttachMode = TTreeNode::TNodeAttachMode;
inline constexpr TNodeAttachMode naAdd = TTreeNode::naAdd, naAddFirst = TTreeNode::naAddFirst,
                                 naAddChild = TTreeNode::naAddChild,
                                 naAddChildFirst = TTreeNode::naAddChildFirst, naInsert = TTreeNode::naInsert;

class TTreeNodes : public TPersistent {
    Q_OBJECT
public:
    explicit TTreeNodes(TCustomTreeView* Owner);
    ~TTreeNodes() override;

    // A node after the last sibling of Sibling (at the top level for nullptr).
    TTreeNode* Add(TTreeNode* Sibling, const AnsiString& S);
    TTreeNode* AddObject(TTreeNode* Sibling, const AnsiString& S, void* Ptr);
    TTreeNode* AddFirst(TTreeNode* Sibling, const AnsiString& S);
    // A node after the last child of Parent (at the top level for nullptr).
    TTreeNode* AddChild(TTreeNode* Parent, const AnsiString& S);
    TTreeNode* AddChildObject(TTreeNode* Parent, const AnsiString& S, void* Ptr);
    TTreeNode* AddChildFirst(TTreeNode* Parent, const AnsiString& S);
    // A node just before Sibling (at the end of the top level for nullptr).
    TTreeNode* Insert(TTreeNode* Sibling, const AnsiString& S);
    TTreeNode* InsertObject(TTreeNode* Sibling, const AnsiString& S, void* Ptr);
    // Puts a node the caller made (of the tree's node class, not yet in a
    // tree) before Sibling (at the end without one), with a text and data.
    TTreeNode* InsertNode(TTreeNode* Node, TTreeNode* Sibling, const AnsiString& S, void* Ptr);
    void Delete(TTreeNode* Node);
    void Clear();
    void BeginUpdate();
    void EndUpdate();
    // All nodes.
    int Count() const;
    // The node at an absolute index; raises ETreeViewError outside.
    TTreeNode* Item(int Index) const;
    TTreeNode* operator[](int Index) const { return Item(Index); }
    TTreeNode* GetNodeFromIndex(int Index) const { return Item(Index); }
    // The node of an item handle, or nullptr when none of this tree has it.
    TTreeNode* GetNode(HTREEITEM ItemId) const;
    TTreeNode* GetFirstNode() const { return Roots.empty() ? nullptr : Roots.front(); }
    // Forgets the last node looked up by its index: Item walks on from it,
    // so that reading the nodes in order costs a step each. Every change of
    // the tree forgets it too.
    void ClearCache() const { CacheNode = nullptr; }
    TCustomTreeView* Owner() const { return TreeView; }
    void Assign(TPersistent* Source) override;

protected:
    TPersistent* GetOwner() override;

private:
    friend class TTreeNode;
    friend class TCustomTreeView;
    friend class TTreeViewModel;
    TTreeNode* AddNode(TTreeNode* Relative, const AnsiString& S, void* Ptr, TNodeAttachMode Mode);
    // Links a new node in at Index of Parent's children with its text and data.
    TTreeNode* PutNode(TTreeNode* Node, TTreeNode* Parent, int Index, const AnsiString& S, void* Ptr);
    // Takes a node out of its siblings (the window is told).
    void Unlink(TTreeNode* Node);
    // Puts an unlinked node at Index of Parent's children.
    void Link(TTreeNode* Node, TTreeNode* Parent, int Index);
    TCustomTreeView* TreeView;
    std::vector<TTreeNode*> Roots;
    int UpdateCount = 0;
    mutable TTreeNode* CacheNode = nullptr;
    mutable int CacheIndex = 0;
};

class TCustomTreeView : public TWinControl {
    Q_OBJECT
    Q_PROPERTY(bool AutoExpand READ GetAutoExpand WRITE SetAutoExpand)
    Q_PROPERTY(GuiTypes::TFormBorderStyle BorderStyle READ GetBorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(bool HideSelection MEMBER HideSelection)
    Q_PROPERTY(bool HotTrack MEMBER HotTrack)
    Q_PROPERTY(TImageList* Images READ GetImages WRITE SetImages)
    Q_PROPERTY(TImageList* StateImages READ GetStateImages WRITE SetStateImages)
    Q_PROPERTY(int Indent READ GetIndent WRITE SetIndent)
    Q_PROPERTY(bool ReadOnly READ GetReadOnly WRITE SetReadOnly)
    Q_PROPERTY(bool RightClickSelect MEMBER RightClickSelect)
    Q_PROPERTY(bool RowSelect READ GetRowSelect WRITE SetRowSelect)
    Q_PROPERTY(bool MultiSelect READ GetMultiSelect WRITE SetMultiSelect)
    Q_PROPERTY(bool ShowButtons READ GetShowButtons WRITE SetShowButtons)
    Q_PROPERTY(bool ShowLines READ GetShowLines WRITE SetShowLines)
    Q_PROPERTY(bool ShowRoot READ GetShowRoot WRITE SetShowRoot)
    Q_PROPERTY(TCustomListView::TSortType SortType READ GetSortType WRITE SetSortType)
    Q_PROPERTY(bool ToolTips MEMBER ToolTips)

public:
    using TSortType = TCustomListView::TSortType;
    using TTVChangedEvent = std::function<void(TObject* Sender, TTreeNode* Node)>;
    using TTVChangingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowChange)>;
    using TTVExpandedEvent = std::function<void(TObject* Sender, TTreeNode* Node)>;
    using TTVExpandingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowExpansion)>;
    using TTVCollapsingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowCollapse)>;
    using TTVEditingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowEdit)>;
    using TTVEditedEvent = std::function<void(TObject* Sender, TTreeNode* Node, AnsiString& S)>;
    using TTVCompareEvent =
        std::function<void(TObject* Sender, TTreeNode* Node1, TTreeNode* Node2, int Data, int& Compare)>;

    explicit TCustomTreeView(TComponent* AOwner);
    ~TCustomTreeView() override;

    TTreeNodes* GetItems();
    void SetItems(TTreeNodes* Value);
    bool GetAutoExpand() const { return AutoExpand; }
    void SetAutoExpand(bool Value) { AutoExpand = Value; }
    TBorderStyle GetBorderStyle() const { return BorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    bool HideSelection = true;
    bool HotTrack = false;
    TImageList* GetImages() const { return Images; }
    void SetImages(TImageList* Value);
    TImageList* GetStateImages() const { return StateImages; }
    void SetStateImages(TImageList* Value);
    int GetIndent() const { return Indent; }
    void SetIndent(int Value);
    bool GetReadOnly() const { return ReadOnly; }
    void SetReadOnly(bool Value);
    bool RightClickSelect = false;
    bool GetRowSelect() const { return RowSelect; }
    void SetRowSelect(bool Value);
    bool GetShowButtons() const { return ShowButtons; }
    void SetShowButtons(bool Value);
    bool GetShowLines() const { return ShowLines; }
    void SetShowLines(bool Value);
    bool GetShowRoot() const { return ShowRoot; }
    void SetShowRoot(bool Value);
    TSortType GetSortType() const { return SortType; }
    // Sorts the nodes at once when set to sort.
    void SetSortType(TSortType Value);
    bool ToolTips = true;

    // The selected node; setting it asks OnChanging and tells OnChange.
    TTreeNode* GetSelected() const { return Selected; }
    void SetSelected(TTreeNode* Value);
    // The node shown as the target of a drag (nullptr: none).
    TTreeNode* GetDropTarget() const { return DropTarget; }
    void SetDropTarget(TTreeNode* Value);

    // With MultiSelect, more nodes than the selected one may be selected:
    // Ctrl and a click adds or takes away one, Shift and a click the nodes
    // between the selected one and it. Without it the selection is the
    // selected node alone.
    bool GetMultiSelect() const { return MultiSelect; }
    void SetMultiSelect(bool Value);
    int GetSelectionCount() const { return int(Selection().size()); }
    // The selected nodes in tree order; nullptr past the end.
    TTreeNode* GetSelections(int Index) const;
    std::vector<TTreeNode*> Selection() const;
    // Selects a node as a click with these keys would (ssCtrl, ssShift).
    void Select(TTreeNode* Node, TShiftState Shift = TShiftState());
    void Deselect(TTreeNode* Node);
    void ClearSelection();
    // The node that takes the selection when the selected ones go: the
    // first unselected node after them in tree order, else before them.
    TTreeNode* FindNextToSelect() const;
    TTreeNode* GetTopItem();
    // The node at a client point, or nullptr.
    TTreeNode* GetNodeAt(int X, int Y);
    bool IsEditing();
    void FullExpand();
    void FullCollapse();
    // Sorts every level by OnCompare (its Data 0), else by text.
    bool AlphaSort(bool Recurse = true);
    bool CustomSort(const std::function<int(TTreeNode*, TTreeNode*, LPARAM)>& SortProc, LPARAM Data,
                    bool Recurse = true);

    // The tree as text: a node a line, indented by a TAB per level.
    void SaveToStream(TStream* Stream);
    void SaveToFile(const AnsiString& FileName);
    // Replaces the nodes; a line indented more than one level below the
    // line before raises ETreeViewError, keeping the nodes read so far.
    void LoadFromStream(TStream* Stream);
    void LoadFromFile(const AnsiString& FileName);

    // What the window shows for a node; the Unicode layer gives its wide
    // texts here.
    virtual WideString NodeText(TTreeNode* Node);

    TTVChangedEvent OnChange;
    TTVChangingEvent OnChanging;
    TTVExpandedEvent OnExpanded;
    TTVExpandingEvent OnExpanding;
    TTVExpandedEvent OnCollapsed;
    TTVCollapsingEvent OnCollapsing;
    TTVEditingEvent OnEditing;
    TTVEditedEvent OnEdited;
    TTVCompareEvent OnCompare;
    TTVExpandedEvent OnDeletion;
    TTVExpandedEvent OnAddition;

    void Loaded() override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    NOTIFIED_OF_REMOVALS_ONLY(TCustomTreeView);
    // The nodes are made on first use, so that a derived tree view can
    // make its own kinds.
    virtual TTreeNodes* CreateNodes();
    virtual TTreeNode* CreateNode();
    virtual bool CanChange(TTreeNode* Node);
    virtual void Change(TTreeNode* Node);
    virtual bool CanExpand(TTreeNode* Node);
    virtual void Expand(TTreeNode* Node);
    virtual bool CanCollapse(TTreeNode* Node);
    virtual void Collapse(TTreeNode* Node);
    virtual bool CanEdit(TTreeNode* Node);
    virtual void Edited(TTreeNode* Node, const WideString& Text);
    virtual void Delete(TTreeNode* Node);
    virtual void Added(TTreeNode* Node);
    // Sort order of two nodes: OnCompare, else their texts.
    virtual int CompareNodes(TTreeNode* Node1, TTreeNode* Node2, int Data);
    // The window's Qt view (nullptr while there is none).
    QTreeView* View() const;

private:
    friend class TTreeNode;
    friend class TTreeNodes;
    friend class TTreeViewModel;
    QModelIndex NodeIndex(const TTreeNode* Node) const;
    void SortChildren(std::vector<TTreeNode*>& List, TTreeNode* Parent,
                      const std::function<int(TTreeNode*, TTreeNode*)>& Compare, bool Recurse);
    void ResortIfSorted(TTreeNode* Node, TSortType By);
    void NodeChanged(TTreeNode* Node);
    void ApplyViewOptions();
    // Brings the window's expansion and selection in step with the nodes.
    void ApplyStateToView();
    void ApplyExpansion(const std::vector<TTreeNode*>& List);
    // The node is leaving: the selection moves to a neighbour.
    void NodeLeaving(TTreeNode* Node);
    void UserSelected(TTreeNode* Node);
    void UserExpanded(TTreeNode* Node, bool Value);

    TTreeNodes* Items = nullptr;
    TTreeNode* Selected = nullptr;
    TTreeNode* DropTarget = nullptr;
    bool AutoExpand = false;
    TBorderStyle BorderStyle = bsSingle;
    TImageList* Images = nullptr;
    TImageList* StateImages = nullptr;
    int Indent = 19;
    bool ReadOnly = false;
    bool RowSelect = false;
    bool MultiSelect = false;
    // The nodes selected besides Selected, with MultiSelect.
    std::vector<TTreeNode*> MultiSelection;
    void ApplySelectionToView();
    void UserSelectionChanged();
    bool ShowButtons = true;
    bool ShowLines = true;
    bool ShowRoot = true;
    TSortType SortType = TCustomListView::stNone;
    // The window is being brought in step with the nodes: its signals are
    // not the user's.
    int Syncing = 0;
    bool Clearing = false;
};

class TTreeView : public TCustomTreeView {
    Q_OBJECT
public:
    explicit TTreeView(TComponent* AOwner) : TCustomTreeView(AOwner) {}
};
