/*
 * Keeps a tree of TTreeNode objects in plain vectors (TTreeNodes::Roots and each node's Children)
 * and shows it in a QTreeView through TTreeViewModel, which reads those vectors directly and uses
 * node pointers as its index pointers. Every structural change goes through TTreeNodes::Link and
 * Unlink, which bracket the vector edit with the model's begin/end calls. The Syncing counter is
 * raised around each change the program makes to the window, so the signal handlers installed in
 * CreateWnd only pass the user's own selection and expansion changes on to UserSelected,
 * UserSelectionChanged and UserExpanded. The selection is Selected plus the other chosen nodes in
 * MultiSelection, and every change is offered to OnChanging first.
 */
#include "platform/gui/comctrls/TreeView.h"

#include "platform/gui/controls/CommonControls.h"
#include "platform/gui/controls/OwnerDraw.h"
#include "platform/gui/controls/WatchedComponent.h"
#include "platform/gui/graphics/AnsiText.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StringList.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QItemSelectionModel>
#include <QPixmap>
#include <QPointer>
#include <QTreeView>

#include <algorithm>
#include <memory>

namespace {

const char* const TreeViewClass = "SysTreeView32";

} // namespace

// ------------------------------------------------------- the window's model

// The window's rows: the nodes, as the tree view tells them.
class TTreeViewModel : public QAbstractItemModel {
public:
    // TreeView is a QPointer, so it turns null once the tree view object is destroyed. Together
    // with the csDestroying check in Alive(), this stops the model from reading nodes that are
    // being freed.
    TTreeViewModel(TCustomTreeView* TreeView, QObject* Parent)
        : QAbstractItemModel(Parent), TreeView(TreeView)
    {
    }

    // There is one column only. The index carries the node itself, so Row must match the node's
    // place in its parent's Children (or Roots). An out-of-range row gives an invalid index.
    QModelIndex index(int Row, int Column, const QModelIndex& Parent) const override
    {
        if (!Alive() || Column != 0)
            return {};
        const std::vector<TTreeNode*>& list = ChildrenOf(Parent);
        return Row >= 0 && Row < int(list.size()) ? createIndex(Row, 0, list[size_t(Row)]) : QModelIndex();
    }

    QModelIndex parent(const QModelIndex& Index) const override
    {
        if (!Alive() || !Index.isValid())
            return {};
        // A root's parent is nullptr, which IndexOf turns into the invalid index that stands for
        // the top level.
        return IndexOf(NodeOf(Index)->GetParent());
    }

    int rowCount(const QModelIndex& Parent) const override
    {
        // Only column 0 and the invisible top (column -1) have rows.
        return Alive() && Parent.column() <= 0 ? int(ChildrenOf(Parent).size()) : 0;
    }

    int columnCount(const QModelIndex&) const override { return 1; }

    bool hasChildren(const QModelIndex& Parent) const override
    {
        if (!Alive())
            return false;
        // A node answers from its HasChildren flag rather than its Children vector. That lets a
        // node show an expand button before OnExpanding has added anything.
        return Parent.isValid() ? NodeOf(Parent)->GetHasChildren() : !TreeView->GetItems()->Roots.empty();
    }

    QVariant data(const QModelIndex& Index, int Role) const override
    {
        if (!Alive() || !Index.isValid())
            return {};
        TTreeNode* node = NodeOf(Index);
        // Exceptions from text or picture lookup go to ApplicationHandleException and do not
        // escape into Qt's painting; the cell then shows nothing for that role.
        try {
            switch (Role) {
            case Qt::DisplayRole:
            case Qt::EditRole:
                return WideToQString(TreeView->NodeText(node));
            case Qt::BackgroundRole:
                // The target of a drag shows as the system shows it: highlighted.
                if (node == TreeView->DropTarget)
                    return QApplication::palette().brush(QPalette::Highlight);
                return {};
            case Qt::ForegroundRole:
                if (node == TreeView->DropTarget)
                    return QApplication::palette().brush(QPalette::HighlightedText);
                return {};
            case Qt::DecorationRole: {
                TImageList* images = TreeView->Images;
                // The selected picture is used only while the node is selected and has a
                // SelectedIndex of 0 or more. For example, ImageIndex 3 with SelectedIndex -1
                // shows 3 even when selected.
                const int image = node->GetSelected() && node->GetSelectedIndex() >= 0
                                      ? node->GetSelectedIndex()
                                      : node->GetImageIndex();
                // An index outside the image list gives no picture rather than an error.
                if (images && image >= 0 && image < images->Count())
                    return QPixmap::fromImage(images->Picture(image));
                return {};
            }
            default:
                return {};
            }
        } catch (...) {
            ApplicationHandleException(TreeView);
            return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex& Index) const override
    {
        Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // Editable only when not ReadOnly; OnEditing is asked separately through the delegate's
        // MayEdit set up in CreateWnd.
        if (Alive() && Index.isValid() && !TreeView->ReadOnly)
            result |= Qt::ItemIsEditable;
        return result;
    }

    bool setData(const QModelIndex& Index, const QVariant& Value, int Role) override
    {
        if (!Alive() || !Index.isValid() || Role != Qt::EditRole)
            return false;
        TTreeNode* node = NodeOf(Index);
        // The edit reaches the control through its handle; Edited runs OnEdited and then stores
        // the text with SetText, which repaints and may resort.
        WithControl<TCustomTreeView>(TreeView->WindowHandle(), [&](TCustomTreeView* tv) {
            tv->Edited(node, QStringToWide(Value.toString()));
        });
        return true;
    }

    QModelIndex IndexOf(const TTreeNode* Node) const
    {
        // GetIndex searches the node's siblings, so building an index costs time linear in the
        // number of siblings.
        return Node ? createIndex(Node->GetIndex(), 0, const_cast<TTreeNode*>(Node)) : QModelIndex();
    }

    // The tree view tells of its changes through these.
    void BeginInsert(const TTreeNode* Parent, int Row) { beginInsertRows(IndexOf(Parent), Row, Row); }
    void EndInsert() { endInsertRows(); }
    void BeginRemove(const TTreeNode* Parent, int Row) { beginRemoveRows(IndexOf(Parent), Row, Row); }
    void EndRemove() { endRemoveRows(); }
    void BeginReset() { beginResetModel(); }
    void EndReset() { endResetModel(); }
    void NodeChanged(const TTreeNode* Node)
    {
        const QModelIndex index = IndexOf(Node);
        // Only this node's cell is repainted; its children are not touched.
        Q_EMIT dataChanged(index, index);
    }

private:
    bool Alive() const { return TreeView && !(TreeView->ComponentState & csDestroying); }
    static TTreeNode* NodeOf(const QModelIndex& Index)
    {
        return static_cast<TTreeNode*>(Index.internalPointer());
    }
    const std::vector<TTreeNode*>& ChildrenOf(const QModelIndex& Parent) const
    {
        // An invalid parent stands for the top level, so the roots are returned.
        return Parent.isValid() ? NodeOf(Parent)->Children : TreeView->GetItems()->Roots;
    }

    QPointer<TCustomTreeView> TreeView;
};

namespace {

// The window: a tree view that says whether a node's text is being edited.
class TTreeViewWidget : public QTreeView {
public:
    using QTreeView::QTreeView;
    bool Editing() const { return state() == EditingState; }
};

QWidget* CreateTreeViewWidget(TWindowObject* w, QWidget* parent)
{
    auto* view = new TTreeViewWidget(parent);
    view->setHeaderHidden(true);
    view->setUniformRowHeights(true);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setExpandsOnDoubleClick(true);
    // The frame follows the window styles given at creation; CreateParams adds WS_EX_CLIENTEDGE
    // for bsSingle.
    view->setFrameShape((w->Style & WS_BORDER) || (w->ExStyle & WS_EX_CLIENTEDGE) ? QFrame::StyledPanel
                                                                                  : QFrame::NoFrame);
    return view;
}

TTreeViewModel* ModelOf(QTreeView* View)
{
    // Null before CreateWnd has set the model, or when the widget has another model; callers then
    // skip telling the window.
    return View ? dynamic_cast<TTreeViewModel*>(View->model()) : nullptr;
}

void CheckIndex(int Index, int Count)
{
    // Accepts 0 to Count - 1; for example, index 3 with Count 3 throws.
    if (Index < 0 || Index >= Count)
        throw ETreeViewError("List index out of bounds (" + std::to_string(Index) + ")");
}

} // namespace

// ---------------------------------------------------------------- TTreeNode

TTreeNode::TTreeNode(TTreeNodes* Owner) : Nodes(Owner) {}

// Children go first, last to first. Each child's destructor unlinks it from this node's Children,
// which is what empties the vector and ends the loop. Then the tree view lets go of this node
// (unless the tree view itself is going), and Unlink takes the node out of its parent's list and
// out of the model.
TTreeNode::~TTreeNode()
{
    // Without its nodes the whole tree is going, which frees every node.
    if (!Nodes)
        return;
    while (!Children.empty())
        delete Children.back();
    TCustomTreeView* tv = TreeView();
    if (tv && !(tv->ComponentState & csDestroying))
        tv->NodeLeaving(this);
    Nodes->Unlink(this);
}

TPersistent* TTreeNode::GetOwner()
{
    return Nodes;
}

TCustomTreeView* TTreeNode::TreeView() const
{
    return Nodes ? Nodes->Owner() : nullptr;
}

std::vector<TTreeNode*>& TTreeNode::Siblings() const
{
    // A root's list is the collection's Roots, so this needs Nodes to be set.
    return Parent ? Parent->Children : Nodes->Roots;
}

void TTreeNode::SetText(const AnsiString& Value)
{
    // Unchanged text returns early, so there is no repaint and no resort.
    if (Text == Value)
        return;
    Text = Value;
    if (TCustomTreeView* tv = TreeView()) {
        tv->NodeChanged(this);
        // Resorts only the node's own sibling list, and only when SortType is stText or stBoth.
        tv->ResortIfSorted(this, TCustomListView::stText);
    }
}

void TTreeNode::SetData(void* Value)
{
    if (Data == Value)
        return;
    Data = Value;
    // Data is not shown, so there is no repaint; a resort happens only for stData or stBoth.
    if (TCustomTreeView* tv = TreeView())
        tv->ResortIfSorted(this, TCustomListView::stData);
}

void TTreeNode::SetImageIndex(int Value)
{
    ImageIndex = Value;
    if (TCustomTreeView* tv = TreeView())
        tv->NodeChanged(this);
}

void TTreeNode::SetSelectedIndex(int Value)
{
    SelectedIndex = Value;
    if (TCustomTreeView* tv = TreeView())
        tv->NodeChanged(this);
}

void TTreeNode::SetStateIndex(int Value)
{
    StateIndex = Value;
    if (TCustomTreeView* tv = TreeView())
        tv->NodeChanged(this);
}

void TTreeNode::SetOverlayIndex(int Value)
{
    OverlayIndex = Value;
    if (TCustomTreeView* tv = TreeView())
        tv->NodeChanged(this);
}

void TTreeNode::SetHasChildren(bool Value)
{
    HasChildren = Value;
    if (TCustomTreeView* tv = TreeView()) {
        // The window asks again whether there is a button.
        if (QTreeView* view = tv->View())
            view->viewport()->update();
        tv->NodeChanged(this);
    }
}

void TTreeNode::SetExpanded(bool Value)
{
    TCustomTreeView* tv = TreeView();
    // With no tree view the flag stays as it is.
    if (Expanded == Value || !tv)
        return;
    if (Value) {
        // Expanding needs the flag set and OnExpanding's consent, in that order. The handler may
        // add the children that the check below then looks for.
        if (!GetHasChildren() || !tv->CanExpand(this))
            return;
        // OnExpanding may have found there is nothing below after all.
        if (Children.empty())
            return;
    } else if (!tv->CanCollapse(this)) {
        return;
    }
    Expanded = Value;
    if (QTreeView* view = tv->View()) {
        // Syncing keeps the window's expanded/collapsed signal away from UserExpanded, so
        // OnExpanded or OnCollapsed fires once, below.
        ++tv->Syncing;
        view->setExpanded(tv->NodeIndex(this), Value);
        --tv->Syncing;
    }
    if (Value)
        tv->Expand(this);
    else
        tv->Collapse(this);
}

bool TTreeNode::GetDropTarget() const
{
    TCustomTreeView* tv = TreeView();
    return tv && tv->GetDropTarget() == this;
}

void TTreeNode::SetDropTarget(bool Value)
{
    // Clearing works only from the node that is the target; SetDropTarget(false) on any other node
    // leaves the target alone.
    if (TCustomTreeView* tv = TreeView(); tv && Value != GetDropTarget())
        tv->SetDropTarget(Value ? this : nullptr);
}

bool TTreeNode::GetSelected() const
{
    TCustomTreeView* tv = TreeView();
    return tv && tv->Selected == this;
}

void TTreeNode::SetSelected(bool Value)
{
    TCustomTreeView* tv = TreeView();
    if (!tv)
        return;
    // Deselecting clears the selection only when this node is the selected one; OnChanging is
    // asked in both cases by the tree view.
    if (Value)
        tv->SetSelected(this);
    else if (GetSelected())
        tv->SetSelected(nullptr);
}

TTreeNode* TTreeNode::Item(int Index) const
{
    // Throws ETreeViewError for an index outside the children.
    CheckIndex(Index, Count());
    return Children[size_t(Index)];
}

int TTreeNode::GetIndex() const
{
    // A node being freed by the collection's destructor has no Nodes, and a node taken out by
    // Unlink is in no list; both give -1.
    if (!Nodes)
        return -1;
    const std::vector<TTreeNode*>& list = Siblings();
    const auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : int(it - list.begin());
}

int TTreeNode::GetLevel() const
{
    // Roots are level 0 and their children level 1.
    int level = 0;
    for (const TTreeNode* p = Parent; p; p = p->Parent)
        ++level;
    return level;
}

int TTreeNode::GetAbsoluteIndex() const
{
    // Counts this node and every node before it in GetPrev order, starting from -1. For root A
    // with children B and C, C walks C, B, A and gets 2. The cost is linear in the nodes before
    // it.
    int index = -1;
    for (const TTreeNode* n = this; n; n = n->GetPrev())
        ++index;
    return index;
}

bool TTreeNode::IsVisible() const
{
    // Looks only at the ancestors' expansion, not at scrolling or the window.
    for (const TTreeNode* p = Parent; p; p = p->Parent)
        if (!p->Expanded)
            return false;
    return true;
}

bool TTreeNode::HasAsParent(const TTreeNode* Value) const
{
    // Only strict ancestors count; a node is not its own parent.
    for (const TTreeNode* p = Parent; p; p = p->Parent)
        if (p == Value)
            return true;
    return false;
}

TTreeNode* TTreeNode::getFirstChild() const
{
    return Children.empty() ? nullptr : Children.front();
}

TTreeNode* TTreeNode::GetLastChild() const
{
    return Children.empty() ? nullptr : Children.back();
}

TTreeNode* TTreeNode::getNextSibling() const
{
    const std::vector<TTreeNode*>& list = Siblings();
    const int i = GetIndex();
    // A node that is not in its list (index -1) has no next sibling.
    return i >= 0 && i + 1 < int(list.size()) ? list[size_t(i + 1)] : nullptr;
}

TTreeNode* TTreeNode::getPrevSibling() const
{
    const int i = GetIndex();
    return i > 0 ? Siblings()[size_t(i - 1)] : nullptr;
}

TTreeNode* TTreeNode::GetNextChild(const TTreeNode* Value) const
{
    return Value ? Value->getNextSibling() : nullptr;
}

TTreeNode* TTreeNode::GetPrevChild(const TTreeNode* Value) const
{
    return Value ? Value->getPrevSibling() : nullptr;
}

TTreeNode* TTreeNode::GetNext() const
{
    // Depth-first order: the first child, else the next sibling of this node or of the nearest
    // ancestor that has one. For A(B(C)) followed by D, the node after C is D.
    if (!Children.empty())
        return Children.front();
    for (const TTreeNode* n = this; n; n = n->Parent)
        if (TTreeNode* next = n->getNextSibling())
            return next;
    return nullptr;
}

TTreeNode* TTreeNode::GetPrev() const
{
    // The reverse of GetNext: the last descendant of the previous sibling, else the parent.
    TTreeNode* prev = getPrevSibling();
    if (!prev)
        return Parent;
    while (!prev->Children.empty())
        prev = prev->Children.back();
    return prev;
}

TTreeNode* TTreeNode::GetNextVisible() const
{
    // Like GetNext but only enters expanded nodes. It does not check whether this node itself is
    // visible.
    if (Expanded && !Children.empty())
        return Children.front();
    for (const TTreeNode* n = this; n; n = n->Parent)
        if (TTreeNode* next = n->getNextSibling())
            return next;
    return nullptr;
}

TTreeNode* TTreeNode::GetPrevVisible() const
{
    TTreeNode* prev = getPrevSibling();
    if (!prev)
        return Parent;
    while (prev->Expanded && !prev->Children.empty())
        prev = prev->Children.back();
    return prev;
}

void TTreeNode::Expand(bool Recurse)
{
    SetExpanded(true);
    if (Recurse)
        for (TTreeNode* child : std::vector<TTreeNode*>(Children))
            child->Expand(true);
}

void TTreeNode::Collapse(bool Recurse)
{
    // Children collapse before this node, which is the reverse of Expand.
    if (Recurse)
        for (TTreeNode* child : std::vector<TTreeNode*>(Children))
            child->Collapse(true);
    SetExpanded(false);
}

void TTreeNode::Delete()
{
    // Deleting guards against re-entry, for example an OnDeletion handler that deletes the same
    // node again.
    if (Deleting)
        return;
    Deleting = true;
    // Told while the node is still whole; the selection leaves the branch
    // once, before its nodes go.
    if (TCustomTreeView* tv = TreeView()) {
        // OnDeletion sees the node with its children still in place. NodeLeaving then moves the
        // selection once for the whole branch rather than once per descendant.
        tv->Delete(this);
        tv->NodeLeaving(this);
    }
    // Each child's Delete ends in its destructor, which unlinks it from Children, so the loop
    // ends.
    while (!Children.empty())
        Children.back()->Delete();
    delete this;
}

void TTreeNode::DeleteChildren()
{
    while (!Children.empty())
        Children.back()->Delete();
    // The flag is cleared so the window drops the expand button.
    HasChildren = false;
    if (TCustomTreeView* tv = TreeView())
        tv->NodeChanged(this);
}

void TTreeNode::MoveTo(TTreeNode* Destination, TNodeAttachMode Mode)
{
    const bool asChild = Mode == naAddChild || Mode == naAddChildFirst;
    // Not onto itself, nor under one of its own children.
    if (Destination == this || (Destination && Destination->HasAsParent(this)))
        return;
    // The child modes put the node under Destination; the other modes put it beside Destination; a
    // null Destination means the top level.
    TTreeNode* newParent = asChild ? Destination : Destination ? Destination->Parent : nullptr;
    // The node is unlinked before the index is taken, so an insert position reads Destination's
    // place without this node. With siblings [X, this, D], inserting before D gives index 1. If
    // the old parent is left empty, it collapses.
    Nodes->Unlink(this);
    std::vector<TTreeNode*>& list = newParent ? newParent->Children : Nodes->Roots;
    int index = int(list.size());
    if (Mode == naAddFirst || Mode == naAddChildFirst)
        index = 0;
    else if (Mode == naInsert && Destination)
        index = Destination->GetIndex();
    Nodes->Link(this, newParent, index);
    // The window has just removed and re-added the rows, which leaves the moved branch collapsed
    // in the view, so the nodes' Expanded flags are copied back.
    if (TCustomTreeView* tv = TreeView())
        tv->ApplyExpansion({this});
}

void TTreeNode::MakeVisible()
{
    // Each ancestor goes through SetExpanded, so OnExpanding may refuse. The scroll below still
    // runs.
    for (TTreeNode* p = Parent; p; p = p->Parent)
        p->SetExpanded(true);
    TCustomTreeView* tv = TreeView();
    if (QTreeView* view = tv ? tv->View() : nullptr)
        view->scrollTo(tv->NodeIndex(this));
}

bool TTreeNode::EditText()
{
    TCustomTreeView* tv = TreeView();
    QTreeView* view = tv ? tv->View() : nullptr;
    if (!view || tv->ReadOnly)
        return false;
    MakeVisible();
    // The delegate's MayEdit may still refuse through ReadOnly or OnEditing; the result reports
    // whether the window actually entered editing.
    view->edit(tv->NodeIndex(this));
    return tv->IsEditing();
}

void TTreeNode::EndEdit(bool Cancel)
{
    TCustomTreeView* tv = TreeView();
    QTreeView* view = tv ? tv->View() : nullptr;
    if (!view || !tv->IsEditing())
        return;
    QWidget* editor = view->indexWidget(tv->NodeIndex(this));
    if (!editor)
        return;
    QAbstractItemDelegate* delegate = view->itemDelegate();
    // Committing goes through the model's setData and so through Edited. Cancel discards the typed
    // text and closes the editor.
    if (!Cancel)
        Q_EMIT delegate->commitData(editor);
    Q_EMIT delegate->closeEditor(editor, Cancel ? QAbstractItemDelegate::RevertModelCache
                                                : QAbstractItemDelegate::NoHint);
}

TRect TTreeNode::DisplayRect(bool TextOnly)
{
    TCustomTreeView* tv = TreeView();
    QTreeView* view = tv ? tv->View() : nullptr;
    // A node under a collapsed ancestor, or with no window, gets an empty rectangle.
    if (!view || !IsVisible())
        return TRect();
    QRect r = view->visualRect(tv->NodeIndex(this));
    if (r.isEmpty())
        return TRect();
    if (!TextOnly) {
        // Without TextOnly the rectangle spans the viewport's full width; it is then turned into
        // client coordinates.
        r.setLeft(0);
        r.setRight(view->viewport()->width() - 1);
    }
    return ViewportToClient(view, r);
}

bool TTreeNode::AlphaSort(bool Recurse)
{
    // Sorts only this node's children, and their children too with Recurse; it reports true even
    // without a tree view.
    if (TCustomTreeView* tv = TreeView())
        tv->SortChildren(
            Children, this, [tv](TTreeNode* a, TTreeNode* b) { return tv->CompareNodes(a, b, 0); }, Recurse);
    return true;
}

bool TTreeNode::CustomSort(const std::function<int(TTreeNode*, TTreeNode*, LPARAM)>& SortProc, LPARAM Data,
                           bool Recurse)
{
    TCustomTreeView* tv = TreeView();
    if (!tv)
        return false;
    // Without SortProc, Data goes to CompareNodes and so to OnCompare; the default text comparison
    // ignores it.
    if (SortProc)
        tv->SortChildren(
            Children, this, [&](TTreeNode* a, TTreeNode* b) { return SortProc(a, b, Data); }, Recurse);
    else
        tv->SortChildren(
            Children, this, [&](TTreeNode* a, TTreeNode* b) { return tv->CompareNodes(a, b, int(Data)); },
            Recurse);
    return true;
}

void TTreeNode::Assign(TPersistent* Source)
{
    auto* node = qobject_cast<TTreeNode*>(Source);
    if (!node) {
        TPersistent::Assign(Source);
        return;
    }
    // Text and data go through their setters and may resort, while the picture indexes and
    // HasChildren are copied directly and repainted once at the end. Children, expansion and
    // selection are not copied.
    SetText(node->Text);
    SetData(node->Data);
    ImageIndex = node->ImageIndex;
    SelectedIndex = node->SelectedIndex;
    StateIndex = node->StateIndex;
    OverlayIndex = node->OverlayIndex;
    HasChildren = node->HasChildren;
    if (TCustomTreeView* tv = TreeView())
        tv->NodeChanged(this);
}

// --------------------------------------------------------------- TTreeNodes

TTreeNodes::TTreeNodes(TCustomTreeView* Owner) : TreeView(Owner) {}

TTreeNodes::~TTreeNodes()
{
    // The tree view is going: no window to tell, no events.
    std::function<void(TTreeNode*)> free = [&](TTreeNode* node) {
        // Nodes is cleared before each delete, so every node's destructor returns at once: there
        // are no unlinking, no events and no nested deletes, and the vectors stay as they are
        // during the walk.
        for (TTreeNode* child : node->Children)
            free(child);
        node->Nodes = nullptr;
        delete node;
    };
    for (TTreeNode* node : Roots)
        free(node);
    Roots.clear();
}

TPersistent* TTreeNodes::GetOwner()
{
    return TreeView;
}

TTreeNode* TTreeNodes::Add(TTreeNode* Sibling, const AnsiString& S)
{
    return AddNode(Sibling, S, nullptr, naAdd);
}

TTreeNode* TTreeNodes::AddObject(TTreeNode* Sibling, const AnsiString& S, void* Ptr)
{
    return AddNode(Sibling, S, Ptr, naAdd);
}

TTreeNode* TTreeNodes::AddFirst(TTreeNode* Sibling, const AnsiString& S)
{
    return AddNode(Sibling, S, nullptr, naAddFirst);
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* Parent, const AnsiString& S)
{
    return AddNode(Parent, S, nullptr, naAddChild);
}

TTreeNode* TTreeNodes::AddChildObject(TTreeNode* Parent, const AnsiString& S, void* Ptr)
{
    return AddNode(Parent, S, Ptr, naAddChild);
}

TTreeNode* TTreeNodes::AddChildFirst(TTreeNode* Parent, const AnsiString& S)
{
    return AddNode(Parent, S, nullptr, naAddChildFirst);
}

TTreeNode* TTreeNodes::Insert(TTreeNode* Sibling, const AnsiString& S)
{
    return AddNode(Sibling, S, nullptr, naInsert);
}

TTreeNode* TTreeNodes::InsertObject(TTreeNode* Sibling, const AnsiString& S, void* Ptr)
{
    return AddNode(Sibling, S, Ptr, naInsert);
}

TTreeNode* TTreeNodes::AddNode(TTreeNode* Relative, const AnsiString& S, void* Ptr, TNodeAttachMode Mode)
{
    // A relative node from another collection is refused.
    if (Relative && Relative->Owner() != this)
        throw ETreeViewError("The node belongs to another tree");
    const bool asChild = Mode == naAddChild || Mode == naAddChildFirst;
    // The child modes place the node under Relative; the other modes place it beside Relative; a
    // null Relative means the top level.
    TTreeNode* parent = asChild ? Relative : Relative ? Relative->GetParent() : nullptr;
    const std::vector<TTreeNode*>& list = parent ? parent->Children : Roots;
    int index = int(list.size());
    // The default is the end of the list. The first modes use index 0, and naInsert takes
    // Relative's place, which puts the node before it. For roots [A, B], Insert(B, "X") gives [A,
    // X, B].
    if (Mode == naAddFirst || Mode == naAddChildFirst)
        index = 0;
    else if (Mode == naInsert && Relative)
        index = Relative->GetIndex();
    TTreeNode* node = TreeView->CreateNode();
    node->Nodes = this;
    return PutNode(node, parent, index, S, Ptr);
}

TTreeNode* TTreeNodes::PutNode(TTreeNode* Node, TTreeNode* Parent, int Index, const AnsiString& S, void* Ptr)
{
    // Text and data are set directly, so no setter events run before the node is linked.
    Node->Text = S;
    Node->Data = Ptr;
    Link(Node, Parent, Index);
    // OnAddition runs on the linked node; the node is then resorted among its siblings when
    // sorting by text is on.
    TreeView->Added(Node);
    TreeView->ResortIfSorted(Node, TCustomListView::stText);
    return Node;
}

void TTreeNodes::Link(TTreeNode* Node, TTreeNode* Parent, int Index)
{
    // Any change shifts absolute positions, so the Item lookup cache is dropped.
    ClearCache();
    std::vector<TTreeNode*>& list = Parent ? Parent->Children : Roots;
    // An out-of-range index is clamped: -1 becomes 0, and 99 in a list of three becomes 3.
    Index = std::clamp(Index, 0, int(list.size()));
    TTreeViewModel* model = ModelOf(TreeView->View());
    if (model) {
        // Syncing covers the selection and current-index signals that Qt may send while rows move,
        // so they do not reach UserSelected.
        ++TreeView->Syncing;
        model->BeginInsert(Parent, Index);
    }
    Node->Parent = Parent;
    list.insert(list.begin() + Index, Node);
    if (model) {
        model->EndInsert();
        --TreeView->Syncing;
    }
}

void TTreeNodes::Unlink(TTreeNode* Node)
{
    ClearCache();
    std::vector<TTreeNode*>& list = Node->Siblings();
    const auto it = std::find(list.begin(), list.end(), Node);
    // A node that is in no list is left as it is.
    if (it == list.end())
        return;
    TTreeViewModel* model = ModelOf(TreeView->View());
    if (model) {
        ++TreeView->Syncing;
        // The row is read before the erase, because the model must be told where the row was.
        model->BeginRemove(Node->Parent, int(it - list.begin()));
    }
    list.erase(it);
    if (model) {
        model->EndRemove();
        --TreeView->Syncing;
    }
    // A parent whose last child went collapses.
    if (TTreeNode* parent = Node->Parent; parent && parent->Children.empty())
        parent->Expanded = false;
    Node->Parent = nullptr;
}

void TTreeNodes::Delete(TTreeNode* Node)
{
    if (Node)
        Node->Delete();
}

void TTreeNodes::Clear()
{
    BeginUpdate();
    // Clearing makes NodeLeaving drop the selection instead of moving it to a neighbour and firing
    // OnChange for each deleted root.
    TreeView->Clearing = true;
    try {
        while (!Roots.empty())
            Roots.back()->Delete();
    } catch (...) {
        // An exception from an OnDeletion handler still ends the update and clears the flag before
        // it is passed on.
        TreeView->Clearing = false;
        EndUpdate();
        throw;
    }
    TreeView->Clearing = false;
    EndUpdate();
}

void TTreeNodes::BeginUpdate()
{
    // UpdateCount is the nesting count; ResortIfSorted does nothing while it is above zero.
    BeginViewUpdate(UpdateCount, TreeView->View());
}

void TTreeNodes::EndUpdate()
{
    EndViewUpdate(UpdateCount, TreeView->View());
}

int TTreeNodes::Count() const
{
    int count = 0;
    // Walks every node, so the cost is linear in the size of the tree.
    for (const TTreeNode* n = GetFirstNode(); n; n = n->GetNext())
        ++count;
    return count;
}

TTreeNode* TTreeNodes::Item(int Index) const
{
    // On from the node looked up last when the index lies at or after it.
    int i = 0;
    TTreeNode* n = GetFirstNode();
    // The walk starts again from the node found last when the index lies at or after it. Item(5)
    // and then Item(7) walks two steps; Item(3) starts from the first node. Link, Unlink and
    // SortChildren clear the cache.
    if (CacheNode && Index >= CacheIndex) {
        i = CacheIndex;
        n = CacheNode;
    }
    for (; n; n = n->GetNext(), ++i)
        if (i == Index) {
            CacheNode = n;
            CacheIndex = i;
            return n;
        }
    // A negative index never matches, so it throws after a full walk.
    throw ETreeViewError("List index out of bounds (" + std::to_string(Index) + ")");
}

TTreeNode* TTreeNodes::GetNode(HTREEITEM ItemId) const
{
    // A handle is looked for, never taken on trust.
    for (TTreeNode* n = GetFirstNode(); n; n = n->GetNext())
        if (n->GetItemId() == ItemId)
            return n;
    return nullptr;
}

TTreeNode* TTreeNodes::InsertNode(TTreeNode* Node, TTreeNode* Sibling, const AnsiString& S, void* Ptr)
{
    // Accepts only a node of this collection that is not yet placed: it has no parent and is not
    // among the roots.
    if (!Node || Node->Nodes != this || Node->Parent ||
        std::find(Roots.begin(), Roots.end(), Node) != Roots.end())
        throw ETreeViewError("The node cannot be inserted");
    if (Sibling && Sibling->Owner() != this)
        throw ETreeViewError("The node belongs to another tree");
    // The node goes before Sibling, or at the end of the roots without one.
    return PutNode(Node, Sibling ? Sibling->GetParent() : nullptr,
                   Sibling ? Sibling->GetIndex() : int(Roots.size()), S, Ptr);
}

void TTreeNodes::Assign(TPersistent* Source)
{
    auto* nodes = qobject_cast<TTreeNodes*>(Source);
    if (!nodes) {
        TPersistent::Assign(Source);
        return;
    }
    BeginUpdate();
    try {
        // The copy follows the source's order with AddChild; each node's fields come from
        // TTreeNode::Assign. Expansion and selection are not carried over.
        Clear();
        std::function<void(TTreeNode*, TTreeNode*)> copy = [&](TTreeNode* From, TTreeNode* Parent) {
            TTreeNode* node = AddChild(Parent, From->GetText());
            node->Assign(From);
            for (TTreeNode* child : From->Children)
                copy(child, node);
        };
        for (TTreeNode* root : nodes->Roots)
            copy(root, nullptr);
    } catch (...) {
        // An exception from Clear or from an event during copying still ends the update before it
        // is passed on.
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// ---------------------------------------------------------- TCustomTreeView

TCustomTreeView::TCustomTreeView(TComponent* AOwner) : TWinControl(AOwner)
{
    Width = 121;
    Height = 97;
    TabStop = true;
    Color = clWindow;
    ParentColor = false;
}

TCustomTreeView::~TCustomTreeView()
{
    // The window goes before the nodes are freed, so the model never reads a freed node. Selected
    // and MultiSelection are cleared so nothing points into the freed tree.
    Destroying();
    DestroyHandle();
    Selected = nullptr;
    MultiSelection.clear();
    delete Items;
    Items = nullptr;
}

TTreeNodes* TCustomTreeView::CreateNodes()
{
    return new TTreeNodes(this);
}

TTreeNode* TCustomTreeView::CreateNode()
{
    return new TTreeNode(GetItems());
}

TTreeNodes* TCustomTreeView::GetItems()
{
    // Created on first use through the virtual CreateNodes.
    if (!Items)
        Items = CreateNodes();
    return Items;
}

void TCustomTreeView::SetItems(TTreeNodes* Value)
{
    // The given collection's nodes are copied; Value is not taken over.
    GetItems()->Assign(Value);
}

QTreeView* TCustomTreeView::View() const
{
    // Null until the handle exists, or when the widget is not a tree view.
    return dynamic_cast<QTreeView*>(WidgetOf(WindowHandle()));
}

QModelIndex TCustomTreeView::NodeIndex(const TTreeNode* Node) const
{
    TTreeViewModel* model = ModelOf(View());
    return model ? model->IndexOf(Node) : QModelIndex();
}

void TCustomTreeView::CreateParams(TCreateParams& Params)
{
    TWinControl::CreateParams(Params);
    RegisterCommonControlClass(TreeViewClass, CreateTreeViewWidget);
    CreateSubClass(Params, TreeViewClass);
    if (BorderStyle == bsSingle)
        Params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomTreeView::CreateWnd()
{
    TWinControl::CreateWnd();
    QTreeView* view = View();
    if (!view)
        return;
    const HWND h = WindowHandle();
    // A window created again starts empty, so a new model is made over the same nodes each time.
    view->setModel(new TTreeViewModel(this, view));
    auto* delegate = new TOwnerDrawDelegate(h, 0, view);
    // Lets the window open an editor only when not ReadOnly and OnEditing agrees.
    delegate->MayEdit = [h](const QModelIndex& Index) {
        bool allowed = false;
        WithControl<TCustomTreeView>(h, [&](TCustomTreeView* tv) {
            allowed = !tv->ReadOnly && tv->CanEdit(static_cast<TTreeNode*>(Index.internalPointer()));
        });
        return allowed;
    };
    view->setItemDelegate(delegate);
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentChanged, view,
                     [h](const QModelIndex& Current) {
                         WithControl<TCustomTreeView>(h, [&](TCustomTreeView* tv) {
                             // Each handler finds the control by handle and passes the change on
                             // only when Syncing is zero. That means the window's own changes,
                             // made by the program, do not come back as user actions.
                             if (!tv->Syncing)
                                 tv->UserSelected(static_cast<TTreeNode*>(Current.internalPointer()));
                         });
                     });
    QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, view, [h] {
        WithControl<TCustomTreeView>(h, [&](TCustomTreeView* tv) {
            if (!tv->Syncing)
                tv->UserSelectionChanged();
        });
    });
    QObject::connect(view, &QTreeView::expanded, view, [h](const QModelIndex& Index) {
        WithControl<TCustomTreeView>(h, [&](TCustomTreeView* tv) {
            if (!tv->Syncing)
                tv->UserExpanded(static_cast<TTreeNode*>(Index.internalPointer()), true);
        });
    });
    QObject::connect(view, &QTreeView::collapsed, view, [h](const QModelIndex& Index) {
        WithControl<TCustomTreeView>(h, [&](TCustomTreeView* tv) {
            if (!tv->Syncing)
                tv->UserExpanded(static_cast<TTreeNode*>(Index.internalPointer()), false);
        });
    });
    // Options, expansion and selection are copied into the new window, since a recreated window
    // starts with none of them.
    ApplyViewOptions();
    ApplyStateToView();
}

void TCustomTreeView::DestroyWnd()
{
    // The window's going is not the user's doing.
    if (QTreeView* view = View()) {
        if (view->selectionModel())
            view->selectionModel()->disconnect(view);
        QObject::disconnect(view, &QTreeView::expanded, view, nullptr);
        QObject::disconnect(view, &QTreeView::collapsed, view, nullptr);
    }
    TWinControl::DestroyWnd();
}

void TCustomTreeView::Loaded()
{
    TWinControl::Loaded();
    ApplyViewOptions();
    // Sorting is skipped while loading (see ResortIfSorted and SetSortType), so it is done once
    // here.
    if (SortType != TCustomListView::stNone)
        AlphaSort(true);
}

void TCustomTreeView::Notification(TComponent* AComponent, TOperation Operation)
{
    TWinControl::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    if (AComponent == Images) {
        Images = nullptr;
        // The icon size falls back to 16 x 16 once the list is gone.
        ApplyViewOptions();
    }
    if (AComponent == StateImages)
        StateImages = nullptr;
}

void TCustomTreeView::ApplyViewOptions()
{
    QTreeView* view = View();
    if (!view)
        return;
    // The top-level nodes get a decoration only with ShowRoot and at least one of buttons or
    // lines.
    view->setRootIsDecorated(ShowRoot && (ShowButtons || ShowLines));
    view->setIndentation(Indent);
    view->setAllColumnsShowFocus(RowSelect);
    view->setSelectionMode(MultiSelect ? QAbstractItemView::ExtendedSelection
                                       : QAbstractItemView::SingleSelection);
    // Editing starts on the edit key or on a click on the node that is already selected.
    view->setEditTriggers(ReadOnly ? QAbstractItemView::NoEditTriggers
                                   : QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    view->setIconSize(Images ? QSize(Images->GetWidth(), Images->GetHeight()) : QSize(16, 16));
    view->setFrameShape(BorderStyle == bsSingle ? QFrame::StyledPanel : QFrame::NoFrame);
    view->viewport()->update();
}

void TCustomTreeView::ApplyExpansion(const std::vector<TTreeNode*>& List)
{
    QTreeView* view = View();
    if (!view)
        return;
    // Syncing is a counter, so the recursive calls below nest safely and still keep the expanded
    // and collapsed signals away.
    ++Syncing;
    for (TTreeNode* node : List) {
        view->setExpanded(NodeIndex(node), node->Expanded);
        ApplyExpansion(node->Children);
    }
    --Syncing;
}

void TCustomTreeView::ApplyStateToView()
{
    QTreeView* view = View();
    if (!view || !view->selectionModel())
        return;
    ApplyExpansion(GetItems()->Roots);
    ApplySelectionToView();
}

void TCustomTreeView::ApplySelectionToView()
{
    QTreeView* view = View();
    if (!view || !view->selectionModel())
        return;
    ++Syncing;
    // Selected becomes the current and only selected row; the other chosen nodes are then added to
    // the window's selection.
    if (Selected)
        view->selectionModel()->setCurrentIndex(NodeIndex(Selected), QItemSelectionModel::ClearAndSelect);
    else
        view->selectionModel()->clear();
    for (TTreeNode* node : MultiSelection)
        if (node != Selected)
            view->selectionModel()->select(NodeIndex(node), QItemSelectionModel::Select);
    --Syncing;
}

void TCustomTreeView::UserSelectionChanged()
{
    // In single selection the current node alone is the selection, and it arrives through
    // UserSelected.
    if (!MultiSelect)
        return;
    QTreeView* view = View();
    MultiSelection.clear();
    // Rebuilds MultiSelection from the window; the selected node is kept out because it lives in
    // Selected.
    for (const QModelIndex& index : view->selectionModel()->selectedIndexes())
        if (auto* node = static_cast<TTreeNode*>(index.internalPointer()); node && node != Selected)
            MultiSelection.push_back(node);
}

void TCustomTreeView::SetMultiSelect(bool Value)
{
    if (Value == MultiSelect)
        return;
    MultiSelect = Value;
    if (!MultiSelect)
        MultiSelection.clear();
    ApplyViewOptions();
    ApplySelectionToView();
}

std::vector<TTreeNode*> TCustomTreeView::Selection() const
{
    std::vector<TTreeNode*> nodes;
    // Returns the nodes in tree order, not in the order they were chosen; each node is looked up
    // in MultiSelection, so the cost grows with both sizes.
    for (TTreeNode* node = Items ? Items->GetFirstNode() : nullptr; node; node = node->GetNext())
        if (node == Selected ||
            std::find(MultiSelection.begin(), MultiSelection.end(), node) != MultiSelection.end())
            nodes.push_back(node);
    return nodes;
}

TTreeNode* TCustomTreeView::GetSelections(int Index) const
{
    const std::vector<TTreeNode*> nodes = Selection();
    return Index >= 0 && Index < int(nodes.size()) ? nodes[size_t(Index)] : nullptr;
}

void TCustomTreeView::Select(TTreeNode* Node, TShiftState Shift)
{
    if (!Node)
        return;
    // Ctrl and Shift count only with MultiSelect; otherwise every call is a plain single
    // selection.
    const bool ctrl = MultiSelect && (Shift & ssCtrl), shift = MultiSelect && (Shift & ssShift);
    std::vector<TTreeNode*> chosen = Selection();
    auto position = [&](TTreeNode* node) { return std::find(chosen.begin(), chosen.end(), node); };
    TTreeNode* lead = Node;
    if (shift) {
        // The visible nodes from the selected one to this one, both included.
        TTreeNode* anchor = Selected ? Selected : Node;
        std::vector<TTreeNode*> range;
        bool inside = false;
        // Collects the visible nodes from whichever end comes first to the other, including both
        // ends. With visible A, B, C, D, Selected B and Shift on D, the range is [B, C, D]. With
        // no selection the range is the node alone.
        for (TTreeNode* node = Items->GetFirstNode(); node; node = node->GetNextVisible()) {
            const bool end = node == anchor || node == Node;
            if (end || inside)
                range.push_back(node);
            if (end) {
                if (anchor == Node || inside)
                    break;
                inside = true;
            }
        }
        if (!ctrl)
            chosen.clear();
        for (TTreeNode* node : range)
            if (position(node) == chosen.end())
                chosen.push_back(node);
    } else if (ctrl) {
        if (auto it = position(Node); it != chosen.end()) {
            // Taken out; the selected node stays, or the first left leads.
            chosen.erase(it);
            // With chosen [A, B] and Selected A, a Ctrl click on A leaves [B] and B leads. A Ctrl
            // click on B keeps A as the leading node.
            lead = Node != Selected ? Selected : chosen.empty() ? nullptr : chosen.front();
        } else {
            chosen.push_back(Node);
        }
    } else {
        chosen = {Node};
    }
    // OnChanging is asked only when the leading node changes; if it refuses, the window shows the
    // old selection again.
    if (lead != Selected && !CanChange(lead)) {
        ApplySelectionToView();
        return;
    }
    TTreeNode* old = Selected;
    Selected = lead;
    MultiSelection.clear();
    for (TTreeNode* node : chosen)
        if (node != lead)
            MultiSelection.push_back(node);
    if (lead)
        lead->MakeVisible();
    ApplySelectionToView();
    // OnChange runs only when the leading node changed, even if other chosen nodes were added or
    // removed.
    if (old != lead)
        Change(lead);
}

void TCustomTreeView::Deselect(TTreeNode* Node)
{
    if (!Node)
        return;
    MultiSelection.erase(std::remove(MultiSelection.begin(), MultiSelection.end(), Node),
                         MultiSelection.end());
    // The first other chosen node takes over; OnChange then reports it, or nullptr when none is
    // left. OnChanging is not asked here.
    if (Node == Selected) {
        Selected = MultiSelection.empty() ? nullptr : MultiSelection.front();
        if (Selected)
            MultiSelection.erase(MultiSelection.begin());
        Change(Selected);
    }
    ApplySelectionToView();
}

void TCustomTreeView::ClearSelection()
{
    MultiSelection.clear();
    if (Selected) {
        Selected = nullptr;
        // OnChange(nullptr) runs only when a node had been selected.
        Change(nullptr);
    }
    ApplySelectionToView();
}

TTreeNode* TCustomTreeView::FindNextToSelect() const
{
    const std::vector<TTreeNode*> selected = Selection();
    // A node counts as taken when it is selected or lies under a selected node, since it would go
    // with that node.
    auto isSelected = [&](TTreeNode* node) {
        for (TTreeNode* s : selected)
            if (node == s || node->HasAsParent(s))
                return true;
        return false;
    };
    if (selected.empty())
        return nullptr;
    // The search runs forward from the last selected node in tree order, then backward from the
    // first. For roots A(B) and C with A selected, B is skipped as part of A's branch and C is
    // returned.
    for (TTreeNode* node = selected.back()->GetNext(); node; node = node->GetNext())
        if (!isSelected(node))
            return node;
    for (TTreeNode* node = selected.front()->GetPrev(); node; node = node->GetPrev())
        if (!isSelected(node))
            return node;
    return nullptr;
}

void TCustomTreeView::NodeChanged(TTreeNode* Node)
{
    // A node that is in no list is not repainted.
    if (TTreeViewModel* model = ModelOf(View()); model && Node->GetIndex() >= 0)
        model->NodeChanged(Node);
}

void TCustomTreeView::SetDropTarget(TTreeNode* Value)
{
    // Nodes of another tree view are ignored.
    if (Value && Value->Owner() != GetItems())
        return;
    TTreeNode* before = DropTarget;
    if (before == Value)
        return;
    DropTarget = Value;
    // Both the old and the new target are repainted, since data() colours only the current target.
    if (before)
        NodeChanged(before);
    if (Value)
        NodeChanged(Value);
}

void TCustomTreeView::SetSelected(TTreeNode* Value)
{
    // OnChanging is asked even when the selection is being cleared.
    if (Value == Selected || !CanChange(Value))
        return;
    Selected = Value;
    if (Value)
        Value->MakeVisible();
    // MakeVisible may have expanded ancestors, so the expansion as well as the selection is copied
    // to the window.
    ApplyStateToView();
    Change(Value);
}

void TCustomTreeView::UserSelected(TTreeNode* Node)
{
    if (Node == Selected)
        return;
    // The window has already moved the selection, so a refusal has to be undone there.
    if (!CanChange(Node)) {
        // Refused: the window shows the old selection again.
        ApplyStateToView();
        return;
    }
    TTreeNode* old = Selected;
    Selected = Node;
    // The pictures of a selected node may differ.
    if (old)
        NodeChanged(old);
    if (Node)
        NodeChanged(Node);
    Change(Node);
}

void TCustomTreeView::UserExpanded(TTreeNode* Node, bool Value)
{
    // The window has already expanded or collapsed the node.
    if (!Node || Node->Expanded == Value)
        return;
    const bool allowed = Value ? CanExpand(Node) : CanCollapse(Node);
    // Expanding may have added the children, or found there are none.
    if (!allowed || (Value && Node->Children.empty())) {
        if (QTreeView* view = View()) {
            ++Syncing;
            view->setExpanded(NodeIndex(Node), Node->Expanded);
            --Syncing;
        }
        return;
    }
    Node->Expanded = Value;
    if (Value)
        Expand(Node);
    else
        Collapse(Node);
}

void TCustomTreeView::NodeLeaving(TTreeNode* Node)
{
    // Anything in the leaving branch stops being the drop target or a chosen node.
    if (DropTarget && (DropTarget == Node || DropTarget->HasAsParent(Node)))
        DropTarget = nullptr;
    MultiSelection.erase(std::remove_if(MultiSelection.begin(), MultiSelection.end(),
                                        [Node](TTreeNode* n) { return n == Node || n->HasAsParent(Node); }),
                         MultiSelection.end());
    if (!Selected || (Selected != Node && !Selected->HasAsParent(Node)))
        return;
    if (Clearing) {
        Selected = nullptr;
        return;
    }
    // As the system's tree does: the next sibling, else the one before,
    // else the parent takes the selection.
    TTreeNode* next = Node->getNextSibling();
    if (!next)
        next = Node->getPrevSibling();
    if (!next)
        next = Node->GetParent();
    Selected = next;
    // The new selection is reported without asking OnChanging.
    Change(next);
}

bool TCustomTreeView::CanChange(TTreeNode* Node)
{
    return AskAllowed(OnChanging, this, Node);
}

void TCustomTreeView::Change(TTreeNode* Node)
{
    if (OnChange)
        OnChange(this, Node);
}

bool TCustomTreeView::CanExpand(TTreeNode* Node)
{
    return AskAllowed(OnExpanding, this, Node);
}

void TCustomTreeView::Expand(TTreeNode* Node)
{
    if (OnExpanded)
        OnExpanded(this, Node);
}

bool TCustomTreeView::CanCollapse(TTreeNode* Node)
{
    return AskAllowed(OnCollapsing, this, Node);
}

void TCustomTreeView::Collapse(TTreeNode* Node)
{
    if (OnCollapsed)
        OnCollapsed(this, Node);
}

bool TCustomTreeView::CanEdit(TTreeNode* Node)
{
    return AskAllowed(OnEditing, this, Node);
}

void TCustomTreeView::Edited(TTreeNode* Node, const WideString& Text)
{
    // The window's wide text is converted to Ansi first; SetText then repaints the node and
    // resorts it when sorting by text is on.
    AnsiString text = WideToAnsi(Text);
    if (OnEdited)
        OnEdited(this, Node, text);
    Node->SetText(text);
}

void TCustomTreeView::Delete(TTreeNode* Node)
{
    if (OnDeletion)
        OnDeletion(this, Node);
}

void TCustomTreeView::Added(TTreeNode* Node)
{
    if (OnAddition)
        OnAddition(this, Node);
}

int TCustomTreeView::CompareNodes(TTreeNode* Node1, TTreeNode* Node2, int Data)
{
    // OnCompare sets the result; without a handler the texts are compared by locale and Data is
    // ignored.
    if (OnCompare) {
        int result = 0;
        OnCompare(this, Node1, Node2, Data, result);
        return result;
    }
    return QString::localeAwareCompare(AnsiToQString(Node1->GetText()), AnsiToQString(Node2->GetText()));
}

void TCustomTreeView::SortChildren(std::vector<TTreeNode*>& List, TTreeNode* Parent,
                                   const std::function<int(TTreeNode*, TTreeNode*)>& Compare, bool Recurse)
{
    (void)Parent;
    // Sorted on a copy: a comparison that raises leaves the nodes as they were.
    std::vector<TTreeNode*> sorted = List;
    // stable_sort keeps nodes that compare equal in their current order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](TTreeNode* a, TTreeNode* b) { return Compare(a, b) < 0; });
    GetItems()->ClearCache();
    // Children are sorted first, so each level is compared and reset on its own.
    if (Recurse)
        for (TTreeNode* node : sorted)
            SortChildren(node->Children, node, Compare, true);
    // An unchanged level does not reset the model.
    if (sorted == List)
        return;
    TTreeViewModel* model = ModelOf(View());
    if (model) {
        ++Syncing;
        model->BeginReset();
    }
    List = std::move(sorted);
    if (model) {
        model->EndReset();
        --Syncing;
        // A model reset drops the window's expansion and selection, so both are copied back from
        // the nodes.
        ApplyStateToView();
    }
}

void TCustomTreeView::ResortIfSorted(TTreeNode* Node, TSortType By)
{
    // Skipped while loading or inside BeginUpdate; only the changed node's sibling list is sorted,
    // without recursing.
    if ((ComponentState & csLoading) || GetItems()->UpdateCount > 0)
        return;
    if (SortType == TCustomListView::stBoth || SortType == By)
        SortChildren(
            Node->Siblings(), Node->GetParent(),
            [this](TTreeNode* a, TTreeNode* b) { return CompareNodes(a, b, 0); }, false);
}

bool TCustomTreeView::AlphaSort(bool Recurse)
{
    SortChildren(
        GetItems()->Roots, nullptr, [this](TTreeNode* a, TTreeNode* b) { return CompareNodes(a, b, 0); },
        Recurse);
    return true;
}

bool TCustomTreeView::CustomSort(const std::function<int(TTreeNode*, TTreeNode*, LPARAM)>& SortProc,
                                 LPARAM Data, bool Recurse)
{
    if (SortProc)
        SortChildren(
            GetItems()->Roots, nullptr, [&](TTreeNode* a, TTreeNode* b) { return SortProc(a, b, Data); },
            Recurse);
    else
        SortChildren(
            GetItems()->Roots, nullptr,
            [&](TTreeNode* a, TTreeNode* b) { return CompareNodes(a, b, int(Data)); }, Recurse);
    return true;
}

void TCustomTreeView::SetSortType(TSortType Value)
{
    if (SortType == Value)
        return;
    SortType = Value;
    // Switching to stNone leaves the current order; sorting waits for Loaded while loading.
    if (Value != TCustomListView::stNone && !(ComponentState & csLoading))
        AlphaSort(true);
}

TTreeNode* TCustomTreeView::GetTopItem()
{
    QTreeView* view = View();
    if (!view)
        return GetItems()->GetFirstNode();
    // The node at the viewport's top-left; null when the tree is empty. Without a window this is
    // the first node.
    const QModelIndex index = view->indexAt(QPoint(1, 1));
    return static_cast<TTreeNode*>(index.internalPointer());
}

TTreeNode* TCustomTreeView::GetNodeAt(int X, int Y)
{
    QTreeView* view = View();
    if (!view)
        return nullptr;
    // Client coordinates are moved into the viewport, which may lie inside the frame.
    const QPoint at = ClientToViewport(view, TPoint(X, Y));
    const QModelIndex index = view->indexAt(at);
    // Only on the node itself, not beside it.
    if (!index.isValid() || !view->visualRect(index).contains(at))
        return nullptr;
    return static_cast<TTreeNode*>(index.internalPointer());
}

bool TCustomTreeView::IsEditing()
{
    auto* view = dynamic_cast<TTreeViewWidget*>(View());
    return view && view->Editing();
}

void TCustomTreeView::FullExpand()
{
    for (TTreeNode* node : std::vector<TTreeNode*>(GetItems()->Roots))
        node->Expand(true);
}

void TCustomTreeView::FullCollapse()
{
    for (TTreeNode* node : std::vector<TTreeNode*>(GetItems()->Roots))
        node->Collapse(true);
}

void TCustomTreeView::SaveToStream(TStream* Stream)
{
    TStringList lines;
    for (TTreeNode* node = GetItems()->GetFirstNode(); node; node = node->GetNext())
        lines.Add(AnsiString(size_t(node->GetLevel()), '\t') + node->GetText());
    lines.SaveToStream(Stream);
}

void TCustomTreeView::SaveToFile(const AnsiString& FileName)
{
    TFileStream stream(FileName, fmCreate);
    SaveToStream(&stream);
}

void TCustomTreeView::LoadFromStream(TStream* Stream)
{
    TStringList lines;
    lines.LoadFromStream(Stream);
    TTreeNodes* nodes = GetItems();
    nodes->BeginUpdate();
    try {
        nodes->Clear();
        TTreeNode* previous = nullptr;
        for (int i = 0; i < lines.Count(); ++i) {
            const AnsiString line = lines.Get(i);
            const size_t start = line.find_first_not_of("\t ");
            // Each leading tab or blank counts as one level. A line of blanks only has its whole
            // length as its level and an empty text.
            const int level = int(start == AnsiString::npos ? line.size() : start);
            const AnsiString text = start == AnsiString::npos ? AnsiString() : line.substr(start);
            TTreeNode* parent = nullptr;
            if (previous) {
                const int previousLevel = previous->GetLevel();
                // The level may rise by one per line but fall by any amount.
                if (level > previousLevel + 1)
                    throw ETreeViewError(Format("Invalid level (%d) for item \"%s\"", {level, text}));
                if (level == previousLevel + 1) {
                    parent = previous;
                } else {
                    parent = previous->GetParent();
                    // Climbs one parent per level dropped. For "A", "\tB", "\t\tC", "D", the line
                    // D starts from C's parent B and climbs to A and then to null, so D becomes a
                    // root.
                    for (int l = previousLevel; l > level; --l)
                        parent = parent->GetParent();
                }
            } else if (level > 0) {
                // The first line must be at level 0.
                throw ETreeViewError(Format("Invalid level (%d) for item \"%s\"", {level, text}));
            }
            previous = nodes->AddChild(parent, text);
        }
    } catch (...) {
        // Nodes read before the error stay in the tree.
        nodes->EndUpdate();
        Invalidate();
        throw;
    }
    nodes->EndUpdate();
}

void TCustomTreeView::LoadFromFile(const AnsiString& FileName)
{
    TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&stream);
}

WideString TCustomTreeView::NodeText(TTreeNode* Node)
{
    // Ansi text converted to wide for the window.
    return AnsiToWide(Node->GetText());
}

void TCustomTreeView::SetBorderStyle(TBorderStyle Value)
{
    if (BorderStyle == Value)
        return;
    BorderStyle = Value;
    // The border comes from the style given at creation, so the window is made again; CreateWnd
    // then copies the state back.
    if (HandleAllocated())
        RecreateWnd();
}

void TCustomTreeView::SetImages(TImageList* Value)
{
    SetWatched(this, Images, Value);
    ApplyViewOptions();
}

void TCustomTreeView::SetStateImages(TImageList* Value)
{
    SetWatched(this, StateImages, Value);
}

void TCustomTreeView::SetIndent(int Value)
{
    // A negative indent becomes 0.
    Indent = std::max(Value, 0);
    ApplyViewOptions();
}

void TCustomTreeView::SetReadOnly(bool Value)
{
    ReadOnly = Value;
    ApplyViewOptions();
}

void TCustomTreeView::SetRowSelect(bool Value)
{
    RowSelect = Value;
    ApplyViewOptions();
}

void TCustomTreeView::SetShowButtons(bool Value)
{
    ShowButtons = Value;
    ApplyViewOptions();
}

void TCustomTreeView::SetShowLines(bool Value)
{
    ShowLines = Value;
    ApplyViewOptions();
}

void TCustomTreeView::SetShowRoot(bool Value)
{
    ShowRoot = Value;
    ApplyViewOptions();
}
