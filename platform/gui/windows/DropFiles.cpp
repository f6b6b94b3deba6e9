/*
 * Turns Qt drags of local files into the WM_DROPFILES protocol. DragAcceptFiles installs a
 * TDropTarget event filter on a window's widget and on its client widget. The filter accepts a
 * drag that carries at least one local file. On a drop it builds an HDROP__ holding the file names
 * and the drop point mapped into the client widget. The handle goes into a process-wide set, is
 * sent synchronously with SendMessage, and is finished afterwards unless the window already called
 * DragFinish. DragQueryFile and DragQueryPoint answer only for handles still in that set, so a
 * finished handle gives 0 and is not read.
 */
#include "platform/gui/windows/DropFiles.h"

#include "platform/gui/graphics/AnsiText.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <algorithm>
#include <set>
#include <vector>

// The data behind a drop handle: the local file paths in the order the mime data listed them, the
// point in client coordinates, and whether that point fell inside the client rectangle.
struct HDROP__ {
    std::vector<QString> Files;
    TPoint Point;
    bool InClient = true;
};

namespace {

// Every drop handle created and not yet finished; being in this set is what makes a handle valid
// for the query functions.
std::set<HDROP>& LiveDrops()
{
    static std::set<HDROP> drops;
    return drops;
}

// The handle itself while it is live, else null, so callers can test a pointer without
// dereferencing a freed one.
HDROP Live(HDROP Drop)
{
    return LiveDrops().count(Drop) ? Drop : nullptr;
}

// Only URLs naming local files are kept, so a drag of web links alone gives an empty list, which
// the filter treats as no files.
std::vector<QString> LocalFiles(const QMimeData* Data)
{
    std::vector<QString> files;
    if (Data && Data->hasUrls())
        for (const QUrl& url : Data->urls())
            if (url.isLocalFile())
                files.push_back(url.toLocalFile());
    return files;
}

// Watches a window's widgets for drags of files and hands a drop to the
// window as WM_DROPFILES.
class TDropTarget : public QObject {
public:
    TDropTarget(HWND Window, QObject* Parent) : QObject(Parent), Window(Window) {}

    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        switch (Event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDropEvent*>(Event);
            // Returning false leaves a drag without files to the widget's own handling.
            if (LocalFiles(drag->mimeData()).empty())
                return false;
            drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(Event);
            std::vector<QString> files = LocalFiles(drop->mimeData());
            if (files.empty())
                return false;
            drop->acceptProposedAction();
            // Watched is cast to QWidget because DragAcceptFiles installs the filter only on
            // widgets.
            Deliver(std::move(files), static_cast<QWidget*>(Watched), drop->position().toPoint());
            return true;
        }
        default:
            return false;
        }
    }

private:
    void Deliver(std::vector<QString> Files, QWidget* Receiver, QPoint At)
    {
        auto* drop = new HDROP__;
        drop->Files = std::move(Files);
        TWindowObject* w = WindowFromHandle(Window);
        QWidget* client = w ? ClientWidgetOf(Window) : nullptr;
        // The point goes from the receiving widget through its top-level window into the client
        // widget's coordinates; with no client widget it stays as the receiver gave it. E.g. a
        // drop at (5,5) in a child placed at (20,30) within the client yields (25,35).
        const QPoint local =
            client && Receiver ? client->mapFrom(Receiver->window(), Receiver->mapTo(Receiver->window(), At))
                               : At;
        drop->Point = TPoint(local.x(), local.y());
        drop->InClient = client && client->rect().contains(local);
        // Registered before sending so the window procedure can query the handle while it handles
        // WM_DROPFILES.
        LiveDrops().insert(drop);
        // The handle is finished here whether or not the window finished it, and also when the
        // send throws; finishing an already erased handle does nothing.
        try {
            SendMessage(Window, WM_DROPFILES, WPARAM(drop), 0);
        } catch (...) {
            DragFinish(drop);
            throw;
        }
        DragFinish(drop);
    }

    HWND Window;
};

// With no buffer, returns the full length; with a buffer, the name is cut to Size - 1 characters
// plus a terminator. E.g. "abc.txt" with Size 4 copies "abc" and returns 3, and Size 0 copies
// nothing.
template <class Text> UINT CopyName(const Text& Name, typename Text::value_type* Buffer, UINT Size)
{
    if (!Buffer)
        return UINT(Name.size());
    if (Size == 0)
        return 0;
    const UINT count = std::min(UINT(Name.size()), Size - 1);
    std::copy_n(Name.data(), count, Buffer);
    Buffer[count] = 0;
    return count;
}

// The count, a name's length, or the name copied, in the caller's
// characters.
template <class Char, class Convert>
UINT QueryFile(HDROP Drop, UINT File, Char* Buffer, UINT Size, Convert ToText)
{
    if (!Live(Drop))
        return 0;
    if (File == 0xFFFFFFFFu)
        return UINT(Drop->Files.size());
    if (File >= Drop->Files.size())
        return 0;
    return CopyName(ToText(Drop->Files[File]), Buffer, Size);
}

} // namespace

void DragAcceptFiles(HWND Wnd, BOOL Accept)
{
    TWindowObject* w = WindowFromHandle(Wnd);
    if (!w)
        return;
    // Both the outer widget and the client widget get a filter, so a drop on either one reaches
    // the window.
    for (QWidget* widget : {WidgetOf(Wnd), ClientWidgetOf(Wnd)}) {
        if (!widget)
            continue;
        // An existing filter is found among the widget's children, where it was parented, so a
        // repeated DragAcceptFiles(TRUE) installs no second one.
        TDropTarget* target = nullptr;
        for (QObject* child : widget->children())
            if (auto* t = dynamic_cast<TDropTarget*>(child))
                target = t;
        if (Accept && !target) {
            target = new TDropTarget(Wnd, widget);
            widget->installEventFilter(target);
        } else if (!Accept && target) {
            widget->removeEventFilter(target);
            delete target;
        }
        widget->setAcceptDrops(Accept != 0);
    }
}

UINT DragQueryFileA(HDROP Drop, UINT File, char* Buffer, UINT Size)
{
    return QueryFile(Drop, File, Buffer, Size, QStringToAnsi);
}

UINT DragQueryFileW(HDROP Drop, UINT File, WideChar* Buffer, UINT Size)
{
    return QueryFile(Drop, File, Buffer, Size, QStringToWide);
}

BOOL DragQueryPoint(HDROP Drop, TPoint* Point)
{
    if (!Live(Drop) || !Point)
        return 0;
    *Point = Drop->Point;
    return Drop->InClient ? 1 : 0;
}

void DragFinish(HDROP Drop)
{
    // Only a handle still in the set is deleted, so finishing twice, or finishing a pointer that
    // never was a drop, does nothing.
    if (LiveDrops().erase(Drop))
        delete Drop;
}
