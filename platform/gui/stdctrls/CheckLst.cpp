/*
 * Gives list box items check boxes by making the window's items user-checkable and keeping a
 * per-item state and enabled flag. While there is no window, the states live in KeptStates.
 * CreateWnd writes them onto the new window's items and clears the store, and DestroyWnd copies
 * them back from the window before it goes. The getters and setters check the index, then use the
 * window when there is one and the store otherwise. Once created, inserted rows get a check box,
 * and user changes run ClickCheck.
 */
#include "platform/gui/stdctrls/CheckLst.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/List.h"

#include <QListWidget>

namespace {

Qt::CheckState ToQt(TCheckBoxState State)
{
    return State == cbChecked ? Qt::Checked : State == cbGrayed ? Qt::PartiallyChecked : Qt::Unchecked;
}

TCheckBoxState FromQt(const QVariant& State)
{
    // An item with no check state gives an invalid variant, which converts to 0 and so reads as
    // unchecked.
    const auto s = Qt::CheckState(State.toInt());
    return s == Qt::Checked ? cbChecked : s == Qt::PartiallyChecked ? cbGrayed : cbUnchecked;
}

void MakeCheckable(QListWidgetItem* item, bool enabled)
{
    Qt::ItemFlags flags = item->flags() | Qt::ItemIsUserCheckable;
    flags.setFlag(Qt::ItemIsEnabled, enabled);
    item->setFlags(flags);
    // A check state is given only when the item has none, so an existing state survives a change
    // of the enabled flag.
    if (!item->data(Qt::CheckStateRole).isValid())
        item->setCheckState(Qt::Unchecked);
}

} // namespace

TCheckListBox::TCheckListBox(TComponent* AOwner) : TCustomListBox(AOwner) {}

void TCheckListBox::CheckIndex(int Index)
{
    if (Index < 0 || Index >= Items->Count())
        ListIndexError(Index);
}

TCheckListBox::ItemState& TCheckListBox::Kept(int Index)
{
    // The store grows to reach Index, padding with unchecked, enabled entries: Index 3 on an empty
    // store makes four entries.
    if (KeptStates.size() <= size_t(Index))
        KeptStates.resize(size_t(Index) + 1);
    return KeptStates[size_t(Index)];
}

TCheckBoxState TCheckListBox::State(int Index)
{
    CheckIndex(Index);
    if (QListWidget* list = ListWidget())
        return FromQt(list->item(Index)->data(Qt::CheckStateRole));
    return Kept(Index).State;
}

void TCheckListBox::SetState(int Index, TCheckBoxState Value)
{
    CheckIndex(Index);
    if (QListWidget* list = ListWidget()) {
        // Signals are blocked so a state set by the program neither runs ClickCheck nor meets the
        // grayed correction below. The viewport is repainted directly.
        const QSignalBlocker block(list);
        list->item(Index)->setCheckState(ToQt(Value));
        list->viewport()->update();
    } else {
        Kept(Index).State = Value;
    }
}

bool TCheckListBox::Checked(int Index)
{
    return State(Index) == cbChecked;
}

void TCheckListBox::SetChecked(int Index, bool Value)
{
    SetState(Index, Value ? cbChecked : cbUnchecked);
}

bool TCheckListBox::ItemEnabled(int Index)
{
    CheckIndex(Index);
    if (QListWidget* list = ListWidget())
        return list->item(Index)->flags().testFlag(Qt::ItemIsEnabled);
    return Kept(Index).Enabled;
}

void TCheckListBox::SetItemEnabled(int Index, bool Value)
{
    CheckIndex(Index);
    if (QListWidget* list = ListWidget()) {
        const QSignalBlocker block(list);
        MakeCheckable(list->item(Index), Value);
    } else {
        Kept(Index).Enabled = Value;
    }
}

void TCheckListBox::CreateWnd()
{
    TCustomListBox::CreateWnd();
    QListWidget* list = ListWidget();
    if (!list)
        return;
    {
        const QSignalBlocker block(list);
        for (int i = 0; i < list->count(); ++i) {
            // Items past the end of the store get the default: unchecked and enabled.
            const ItemState state = i < int(KeptStates.size()) ? KeptStates[size_t(i)] : ItemState();
            MakeCheckable(list->item(i), state.Enabled);
            list->item(i)->setCheckState(ToQt(state.State));
        }
    }
    // From here the window holds the states, so the store is emptied.
    KeptStates.clear();
    // Every item the window gets from now on has its check box too.
    QObject::connect(list->model(), &QAbstractItemModel::rowsInserted, list,
                     [list](const QModelIndex&, int first, int last) {
                         const QSignalBlocker block(list);
                         for (int i = first; i <= last; ++i)
                             MakeCheckable(list->item(i), true);
                     });
    QObject::connect(list, &QListWidget::itemChanged, list, [this, list](QListWidgetItem* item) {
        // Without AllowGrayed the third state is skipped.
        if (!AllowGrayed && item->checkState() == Qt::PartiallyChecked) {
            const QSignalBlocker block(list);
            item->setCheckState(Qt::Checked);
        }
        try {
            ClickCheck();
        } catch (...) {
            // An exception from OnClickCheck is handed to ApplicationHandleException rather than
            // leaving the Qt signal.
            ApplicationHandleException(this);
        }
    });
}

void TCheckListBox::DestroyWnd()
{
    KeptStates.clear();
    // The states are read before the base class destroys the window.
    if (QListWidget* list = ListWidget())
        for (int i = 0; i < list->count(); ++i)
            KeptStates.push_back({FromQt(list->item(i)->data(Qt::CheckStateRole)),
                                  list->item(i)->flags().testFlag(Qt::ItemIsEnabled)});
    TCustomListBox::DestroyWnd();
}

void TCheckListBox::ClickCheck()
{
    if (OnClickCheck)
        OnClickCheck(this);
}
