/*
 * Window handles, posted and sent messages, and quit requests in the Win32 manner, built on Qt
 * events. Each MessageWindow gets a counted handle in one process-wide registry whose mutex guards
 * the handle table, both message queues, the registered names and the counters. A posted message
 * waits in the registry while a Qt event carrying only its id travels to the window's thread; the
 * event or PeekPostedMessage, whichever comes first, takes it off the queue. A sent message is
 * queued as a SentCall, which the target thread runs on a high-priority wake-up while the sender
 * waits on the condition variable and answers calls sent to its own thread. Quit requests are kept
 * per thread, outside the registry.
 */
#include "platform/os/MessageWindow.h"
#include "platform/os/PostedMessages.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

#include <QAbstractEventDispatcher>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace {

// A message that another thread sent and waits for.
struct SentCall {
    // Looked up again when the call runs, since the window may have retired after the call was
    // queued.
    HWND Target = nullptr;
    // TakeCallForThisThread matches on this to pick the calls a thread must run.
    QThread* TargetThread = nullptr;
    TMessage Message;
    // Started is set when the receiver takes the call off Pending; on a time-out Send uses it to
    // decide whether the call can still be withdrawn. Failed means no window ran it.
    bool Started = false;
    bool Done = false;
    bool Failed = false;
};

// Every handle, and the sent messages not yet handled, under one lock: the
// traffic is small and one lock keeps the hand-over between threads simple.
// A posted message that has not reached its window yet; PeekMessage may take
// it before then, and its event is dropped on arrival.
struct PostedEntry {
    // Matched by TakePosted against the id in the Qt event; ids come from NextPostedId, starting
    // at 1.
    uint64_t Id = 0;
    HWND Target = nullptr;
    // The window's thread at posting time; PeekPostedMessage returns only entries for the calling
    // thread.
    QThread* Thread = nullptr;
    TMessage Message;
};

struct Registry {
    std::mutex Lock;
    std::deque<PostedEntry> Posted;
    uint64_t NextPostedId = 1;
    std::condition_variable Changed;
    // An entry is removed by Retire, so a handle that is not found means the window is gone.
    std::unordered_map<uintptr_t, MessageWindow*> Windows;
    std::deque<std::shared_ptr<SentCall>> Pending;
    // Only ever incremented, so a retired window's handle is never given to a new one.
    uintptr_t NextHandle = 0x10000;
    std::map<std::string, UINT> RegisteredMessages;
    // Numbers for new names are given out one at a time, counting up from this value.
    UINT NextRegisteredMessage = 0xC000;
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

uintptr_t Key(HWND wnd)
{
    return reinterpret_cast<uintptr_t>(wnd);
}

QEvent::Type PostedMessageType()
{
    // Registered once, on first use; the two types let event() tell posted messages from wake-ups
    // for sent ones.
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

QEvent::Type SentWakeType()
{
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

class PostedMessageEvent : public QEvent {
public:
    explicit PostedMessageEvent(uint64_t id) : QEvent(PostedMessageType()), Id(id) {}
    uint64_t Id;
};

// Takes the posted message with this id off the queue; false when a
// PeekMessage took it already.
bool TakePosted(Registry& r, uint64_t id, TMessage& message)
{
    // Other threads push to Posted, so the queue is read only under the lock.
    std::lock_guard<std::mutex> guard(r.Lock);
    // Messages mostly arrive in posting order: the entry is at the front.
    auto it =
        std::find_if(r.Posted.begin(), r.Posted.end(), [id](const PostedEntry& e) { return e.Id == id; });
    // For example, if PeekPostedMessage with Remove took entry 7, the event for 7 finds nothing
    // here, and the message is not handled twice.
    if (it == r.Posted.end())
        return false;
    message = it->Message;
    r.Posted.erase(it);
    return true;
}

struct QuitState {
    bool Pending = false;
    int ExitCode = 0;
};

QuitState& ThreadQuitState()
{
    // PostQuitMessage marks only the calling thread.
    thread_local QuitState state;
    return state;
}

// The next sent call waiting for the calling thread, taken off the queue.
std::shared_ptr<SentCall> TakeCallForThisThread(Registry& r)
{
    QThread* self = QThread::currentThread();
    // The oldest call for this thread is taken first, in the order the calls were sent.
    auto it = std::find_if(r.Pending.begin(), r.Pending.end(), [self](const std::shared_ptr<SentCall>& call) {
        return call->TargetThread == self;
    });
    if (it == r.Pending.end())
        return nullptr;
    std::shared_ptr<SentCall> call = *it;
    r.Pending.erase(it);
    // Set under the lock, so a sender timing out sees that the call can no longer be withdrawn.
    call->Started = true;
    return call;
}

// Runs one call in the receiving thread; the lock is held on entry and exit.
void RunCall(Registry& r, std::unique_lock<std::mutex>& lock, const std::shared_ptr<SentCall>& call)
{
    // Retire clears only calls still in Pending, so a window retired after this call was taken is
    // caught here.
    auto found = r.Windows.find(Key(call->Target));
    MessageWindow* window = found == r.Windows.end() ? nullptr : found->second;
    if (!window) {
        call->Failed = true;
        call->Done = true;
        r.Changed.notify_all();
        return;
    }
    // The lock is dropped around the handler so that it can post, send or create windows, which
    // take the same lock; std::mutex is not recursive, so holding it would deadlock.
    lock.unlock();
    TMessage message = call->Message;
    try {
        window->WndProc(message);
    } catch (...) {
        // The sender still gets Done, with whatever Result the handler set, so it is not left
        // waiting; the exception then goes on with the lock held again.
        lock.lock();
        call->Message = message;
        call->Done = true;
        r.Changed.notify_all();
        throw;
    }
    lock.lock();
    call->Message = message;
    call->Done = true;
    r.Changed.notify_all();
}

class MethodWindow : public MessageWindow {
public:
    explicit MethodWindow(TWndMethod method) : Method(std::move(method)) {}
    void WndProc(TMessage& Message) override
    {
        // An empty method leaves the message alone, so Result stays 0.
        if (Method)
            Method(Message);
    }

private:
    TWndMethod Method;
};

} // namespace

MessageWindow::MessageWindow(QObject* parent) : QObject(parent)
{
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.Lock);
    // Taken under the lock, so windows created on two threads at once get distinct handles.
    WindowHandle = reinterpret_cast<HWND>(r.NextHandle++);
    r.Windows[Key(WindowHandle)] = this;
}

MessageWindow::~MessageWindow()
{
    Retire();
}

void MessageWindow::Retire()
{
    if (Retired)
        return;
    // Retired makes a second call do nothing; the destructor calls Retire, so it can also be
    // called earlier to stop traffic while the object lives.
    Retired = true;
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.Lock);
    r.Windows.erase(Key(WindowHandle));
    // Dropping its posted entries keeps PeekPostedMessage from returning messages for a handle
    // that is gone.
    r.Posted.erase(std::remove_if(r.Posted.begin(), r.Posted.end(),
                                  [this](const PostedEntry& e) { return e.Target == WindowHandle; }),
                   r.Posted.end());
    // Senders still waiting for this window get their failure at once.
    for (auto it = r.Pending.begin(); it != r.Pending.end();) {
        if ((*it)->Target == WindowHandle) {
            (*it)->Failed = true;
            (*it)->Done = true;
            it = r.Pending.erase(it);
        } else {
            ++it;
        }
    }
    // Wakes every waiting sender, so each one checks Done again.
    r.Changed.notify_all();
}

void MessageWindow::WndProc(TMessage& Message)
{
    Message.Result = 0;
}

bool MessageWindow::event(QEvent* e)
{
    // After Retire, posted events and wake-ups still queued in Qt are swallowed.
    if (Retired && (e->type() == PostedMessageType() || e->type() == SentWakeType()))
        return true;
    if (e->type() == PostedMessageType()) {
        TMessage message;
        if (TakePosted(TheRegistry(), static_cast<PostedMessageEvent*>(e)->Id, message))
            PostedMessage(message);
        return true;
    }
    if (e->type() == SentWakeType()) {
        // One wake-up runs every call pending for this thread, so later wake-ups may find nothing.
        ProcessSentMessages();
        return true;
    }
    return QObject::event(e);
}

HWND AllocateHWnd(TWndMethod Method)
{
    return (new MethodWindow(std::move(Method)))->Handle();
}

void DeallocateHWnd(HWND Wnd)
{
    // dynamic_cast gives null for an unknown handle or one not made by AllocateHWnd, and deleting
    // null does nothing.
    delete dynamic_cast<MethodWindow*>(FindMessageWindow(Wnd));
}

MessageWindow* FindMessageWindow(HWND Wnd)
{
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.Lock);
    auto found = r.Windows.find(Key(Wnd));
    return found == r.Windows.end() ? nullptr : found->second;
}

BOOL IsWindow(HWND Wnd)
{
    return FindMessageWindow(Wnd) != nullptr;
}

BOOL PostMessage(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    // With no handle only WM_QUIT is accepted, becoming the calling thread's quit request.
    if (!Wnd) {
        if (Msg != WM_QUIT)
            return false;
        PostQuitMessage(int(wParam));
        return true;
    }
    Registry& r = TheRegistry();
    // Posting under the lock keeps the receiver alive until Qt has the event;
    // Qt drops it if the receiver goes before it is delivered.
    std::lock_guard<std::mutex> guard(r.Lock);
    auto found = r.Windows.find(Key(Wnd));
    if (found == r.Windows.end())
        return false;
    PostedEntry entry;
    entry.Id = r.NextPostedId++;
    entry.Target = Wnd;
    entry.Thread = found->second->thread();
    entry.Message = TMessage{Msg, wParam, lParam, 0};
    r.Posted.push_back(entry);
    // Qt takes ownership of the event.
    QCoreApplication::postEvent(found->second, new PostedMessageEvent(entry.Id));
    return true;
}

bool PeekPostedMessage(HWND Wnd, UINT Min, UINT Max, bool Remove, HWND& Target, TMessage& Message)
{
    // Min and Max both 0 accept any message; Min 0x400 and Max 0x4FF accept only those.
    const bool any = Min == 0 && Max == 0;
    auto inRange = [&](UINT msg) { return any || (msg >= Min && msg <= Max); };
    {
        Registry& r = TheRegistry();
        std::lock_guard<std::mutex> guard(r.Lock);
        QThread* self = QThread::currentThread();
        auto it = std::find_if(r.Posted.begin(), r.Posted.end(), [&](const PostedEntry& e) {
            return e.Thread == self && (!Wnd || e.Target == Wnd) && inRange(e.Message.Msg);
        });
        if (it != r.Posted.end()) {
            Target = it->Target;
            Message = it->Message;
            if (Remove)
                r.Posted.erase(it);
            return true;
        }
    }
    int exitCode = 0;
    // A quit is reported only when no posted message matched, no window was named and WM_QUIT is
    // in range; without Remove it stays pending.
    if (!Wnd && inRange(WM_QUIT) && QuitPending(&exitCode)) {
        Target = nullptr;
        Message = TMessage{WM_QUIT, WPARAM(exitCode), 0, 0};
        if (Remove)
            ClearQuitPending();
        return true;
    }
    return false;
}

namespace {

// Sends and waits; `timeoutMs` < 0 waits without limit. The result is in
// `result`; false on time-out or failure.
bool Send(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam, int timeoutMs, LRESULT& result,
          bool waitIfStarted = false)
{
    result = 0;
    Registry& r = TheRegistry();
    std::unique_lock<std::mutex> lock(r.Lock);
    auto found = r.Windows.find(Key(Wnd));
    if (found == r.Windows.end())
        return false;
    MessageWindow* window = found->second;
    // On the window's own thread the handler is called directly, without the queue or the
    // time-out.
    if (window->thread() == QThread::currentThread()) {
        lock.unlock();
        TMessage message{Msg, wParam, lParam, 0};
        window->WndProc(message);
        result = message.Result;
        return true;
    }
    auto call = std::make_shared<SentCall>();
    call->Target = Wnd;
    call->TargetThread = window->thread();
    call->Message = TMessage{Msg, wParam, lParam, 0};
    r.Pending.push_back(call);
    // A receiver that is itself waiting in a send picks the call up at once.
    r.Changed.notify_all();
    // High priority, as sent messages overtake posted ones on Windows.
    QCoreApplication::postEvent(window, new QEvent(SentWakeType()), Qt::HighEventPriority);

    // std::max keeps the deadline from lying in the past when timeoutMs is negative, although that
    // case does not use it.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    while (!call->Done) {
        // While waiting, answer what other threads send to this one, so that
        // two threads sending to each other do not block for ever.
        if (auto incoming = TakeCallForThisThread(r)) {
            RunCall(r, lock, incoming);
            continue;
        }
        if (timeoutMs < 0) {
            r.Changed.wait(lock);
        } else if (r.Changed.wait_until(lock, deadline) == std::cv_status::timeout && !call->Done) {
            // With waitIfStarted, once the receiver has started the call the limit is dropped and
            // the sender waits for Done.
            if (call->Started && waitIfStarted) {
                timeoutMs = -1;
                continue;
            }
            // An unstarted call is withdrawn so it never runs after the sender gave up; a started
            // one runs on and its result is lost.
            if (!call->Started) {
                auto it = std::find(r.Pending.begin(), r.Pending.end(), call);
                if (it != r.Pending.end())
                    r.Pending.erase(it);
            }
            return false;
        }
    }
    result = call->Message.Result;
    // Result starts at 0, so a call that failed gives 0.
    return !call->Failed;
}

} // namespace

LRESULT SendMessage(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // Failure is not reported here; a missing or retired window gives 0.
    Send(Wnd, Msg, wParam, lParam, -1, result);
    return result;
}

BOOL SendMessageTimeout(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeoutMs,
                        DWORD_PTR* result)
{
    LRESULT value = 0;
    // The limit is capped so that it stays positive as an int: 0xFFFFFFFF gives 2147483647 ms
    // rather than a negative value, which would mean no limit.
    bool ok = Send(Wnd, Msg, wParam, lParam, int(std::min<UINT>(timeoutMs, 0x7FFFFFFF)), value,
                   (flags & SMTO_NOTIMEOUTIFNOTHUNG) != 0);
    if (result)
        *result = ok ? DWORD_PTR(value) : 0;
    return ok;
}

int ProcessSentMessages()
{
    Registry& r = TheRegistry();
    std::unique_lock<std::mutex> lock(r.Lock);
    int count = 0;
    // The loop runs until none are left, including calls queued while a handler ran.
    while (auto call = TakeCallForThisThread(r)) {
        RunCall(r, lock, call);
        ++count;
    }
    return count;
}

UINT RegisterWindowMessage(const char* name)
{
    // 0 is never given to a name, as numbers start above it.
    if (!name || !*name)
        return 0;
    std::string key(name);
    // Names are folded to lower case byte by byte, so "MyMsg" and "MYMSG" get the same number.
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.Lock);
    // emplace leaves an existing name as it is, so the counter moves only for new names.
    auto [it, added] = r.RegisteredMessages.emplace(key, r.NextRegisteredMessage);
    if (added)
        ++r.NextRegisteredMessage;
    return it->second;
}

void PostQuitMessage(int exitCode)
{
    QuitState& state = ThreadQuitState();
    state.Pending = true;
    state.ExitCode = exitCode;
    // instance() gives the calling thread's dispatcher; waking it makes a blocking wait return and
    // notice the quit.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->wakeUp();
}

bool QuitPending(int* exitCode)
{
    const QuitState& state = ThreadQuitState();
    if (state.Pending && exitCode)
        *exitCode = state.ExitCode;
    return state.Pending;
}

void ClearQuitPending()
{
    // Clears both the flag and the exit code.
    ThreadQuitState() = QuitState{};
}
