/*
 * Tests the message window layer against a running QCoreApplication. Posted messages wait until
 * the owning thread pumps its events. A send runs directly in the owner's thread, or from another
 * thread waits for the owner to run it. A timed-out call never runs later, a destroyed window
 * refuses messages and releases its waiters, and quit state is kept per thread. RecordingWindow
 * logs each message and its thread under a mutex and answers with twice the WParam; WindowThread
 * hosts a window in a second event loop, and SetUp gives every test an application and a cleared
 * quit state.
 */
#include "platform/os/MessageWindow.h"
#include "tests/support/EventPump.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Creates the application on the first call only; the statics keep argc and argv alive as long as
// the application, which Qt requires, and later calls find the instance and do nothing.
void EnsureApplication()
{
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "test_os";
        static char* argv[] = {name, nullptr};
        static QCoreApplication application(argc, argv);
    }
}

// Pumps the calling thread's events until `done` holds, within the tests'
// bound against a hang.
::testing::AssertionResult PumpUntil(const std::function<bool()>& done)
{
    return testsupport::PumpUntil(done);
}

// Records what arrives, and in which thread.
class RecordingWindow : public MessageWindow {
public:
    void WndProc(TMessage& m) override
    {
        std::lock_guard<std::mutex> guard(Lock);
        Seen.push_back(m);
        Threads.push_back(QThread::currentThread());
        // The result is twice the WParam, so a send of 21 answers 42 and one of 50 answers 100, as
        // the tests below expect.
        m.Result = LRESULT(m.WParam) * 2;
        // OnMessage runs while Lock is held, so a handler must not call Count on the same window.
        if (OnMessage)
            OnMessage(m);
    }
    size_t Count()
    {
        std::lock_guard<std::mutex> guard(Lock);
        return Seen.size();
    }
    std::mutex Lock;
    std::vector<TMessage> Seen;
    std::vector<QThread*> Threads;
    std::function<void(TMessage&)> OnMessage;
    // When set, events are noted but not handled: a sent call stays queued.
    bool Swallow = false;
    std::atomic<bool> SawEvent{false};

protected:
    bool event(QEvent* e) override
    {
        // With Swallow set, every event is marked handled and never reaches MessageWindow::event,
        // so a queued send stays unanswered; SawEvent tells the test its wake-up arrived.
        if (Swallow) {
            SawEvent = true;
            return true;
        }
        return MessageWindow::event(e);
    }
};

// A thread with its own event loop and a window living in it.
class WindowThread {
public:
    WindowThread()
    {
        // The thread is started before the window is moved into it, so Thread's event loop is
        // running to take the window's events.
        Thread.start();
        Window = std::make_unique<RecordingWindow>();
        Window->moveToThread(&Thread);
    }
    ~WindowThread()
    {
        // The window must go in its own thread.
        QMetaObject::invokeMethod(
            Window.get(), [this] { Window.reset(); }, Qt::BlockingQueuedConnection);
        Thread.quit();
        Thread.wait();
    }
    QThread Thread;
    std::unique_ptr<RecordingWindow> Window;
};

class MessageWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication();
        // PostQuitMessage in one test would otherwise leave a quit pending for the next test run
        // in this thread.
        ClearQuitPending();
    }
};

TEST_F(MessageWindowTest, PostedMessagesArriveInOrderInTheOwningThread)
{
    RecordingWindow window;
    constexpr int count = 500;
    std::thread poster([&] {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(PostMessage(window.Handle(), WM_USER + 1, WPARAM(i), LPARAM(-i)));
    });
    poster.join();
    // Nothing has pumped in this thread yet, so all 500 posts must still be queued; the pump below
    // then delivers them in order, here.
    EXPECT_EQ(window.Count(), 0u) << "posted messages must wait for the owner's event loop";
    ASSERT_TRUE(PumpUntil([&] { return window.Count() == count; }));
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(window.Seen[i].Msg, WM_USER + 1);
        EXPECT_EQ(window.Seen[i].WParam, WPARAM(i));
        EXPECT_EQ(window.Seen[i].LParam, LPARAM(-i));
        EXPECT_EQ(window.Threads[i], QThread::currentThread());
    }
}

TEST_F(MessageWindowTest, SendInTheSameThreadIsADirectCallWithItsResult)
{
    RecordingWindow window;
    // In the owning thread the send calls WndProc at once: 21 doubled gives 42 with no pumping.
    EXPECT_EQ(SendMessage(window.Handle(), WM_USER, 21, 0), 42);
    ASSERT_EQ(window.Count(), 1u);
}

TEST_F(MessageWindowTest, SendFromAnotherThreadRunsInTheOwnerAndReturnsTheResult)
{
    RecordingWindow window;
    std::atomic<LRESULT> result{-1};
    std::thread sender([&] { result = SendMessage(window.Handle(), WM_USER, 50, 0); });
    // The sender blocks until this thread pumps; the call then runs here, and WParam 50 comes back
    // as 100.
    ASSERT_TRUE(PumpUntil([&] { return result != -1; }));
    sender.join();
    EXPECT_EQ(result, 100);
    ASSERT_EQ(window.Count(), 1u);
    EXPECT_EQ(window.Threads[0], QThread::currentThread());
}

TEST_F(MessageWindowTest, SendTimeoutGivesUpOnAThreadThatDoesNotPumpAndTheCallNeverRunsLater)
{
    RecordingWindow window;
    DWORD_PTR result = 123;
    std::atomic<bool> returned{false};
    BOOL ok = 1;
    std::thread sender([&] {
        ok = SendMessageTimeout(window.Handle(), WM_USER, 1, 0, SMTO_NORMAL, 50, &result);
        returned = true;
    });
    // Joining without pumping lets the 50 ms time-out pass, so the call fails with result 0; the
    // pumping after it must find nothing left to run.
    sender.join(); // this thread does not pump while the sender waits
    EXPECT_TRUE(returned);
    EXPECT_FALSE(ok);
    EXPECT_EQ(result, 0u);
    QCoreApplication::processEvents();
    EXPECT_EQ(ProcessSentMessages(), 0);
    EXPECT_EQ(window.Count(), 0u) << "a timed-out call must not run afterwards";
}

TEST_F(MessageWindowTest, AStartedCallIsWaitedForWhenTheSenderAsks)
{
    RecordingWindow window;
    // The handler outlasts the time-out; the sender that asked to wait for a
    // started call gets its result, the plain one gives up.
    window.OnMessage = [](TMessage&) { std::this_thread::sleep_for(std::chrono::milliseconds(150)); };
    // The handler sleeps 150 ms against a 50 ms time-out: with SMTO_NOTIMEOUTIFNOTHUNG the started
    // call is waited for and returns 42, with SMTO_BLOCK alone the sender gives up.
    for (UINT flags : {UINT(SMTO_BLOCK | SMTO_NOTIMEOUTIFNOTHUNG), UINT(SMTO_BLOCK)}) {
        std::atomic<bool> returned{false};
        BOOL ok = 0;
        DWORD_PTR result = 0;
        std::thread sender([&] {
            ok = SendMessageTimeout(window.Handle(), WM_USER, 21, 0, flags, 50, &result);
            returned = true;
        });
        ASSERT_TRUE(PumpUntil([&] { return returned.load(); }));
        sender.join();
        if (flags & SMTO_NOTIMEOUTIFNOTHUNG) {
            EXPECT_TRUE(ok);
            EXPECT_EQ(result, 42u);
        } else {
            EXPECT_FALSE(ok);
        }
    }
}

TEST_F(MessageWindowTest, TwoThreadsSendingToEachOtherDoNotDeadlock)
{
    RecordingWindow here;
    WindowThread there;
    // The far window, while handling our message, sends one back to us; we
    // are blocked in SendMessage and must answer it while we wait.
    there.Window->OnMessage = [&](TMessage& m) {
        if (m.Msg == WM_USER + 7)
            m.Result = SendMessage(here.Handle(), WM_USER + 8, 5, 0) + 1;
    };
    // The far handler's nested send comes back as 5 doubled, 10, and adds 1, giving 11; it only
    // returns because this thread answers while blocked in its own send.
    EXPECT_EQ(SendMessage(there.Window->Handle(), WM_USER + 7, 0, 0), 11);
    ASSERT_EQ(here.Count(), 1u);
    EXPECT_EQ(here.Threads[0], QThread::currentThread());
}

TEST_F(MessageWindowTest, ADestroyedWindowRefusesMessagesAndDropsWhatWasQueued)
{
    auto window = std::make_unique<RecordingWindow>();
    HWND handle = window->Handle();
    ASSERT_TRUE(PostMessage(handle, WM_USER, 1, 0));
    // One post is still queued when the window goes; the pump below must not hand it to the next
    // window.
    window.reset();
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_FALSE(PostMessage(handle, WM_USER, 2, 0));
    // A send to a destroyed handle answers 0, and the timed one fails.
    EXPECT_EQ(SendMessage(handle, WM_USER, 3, 0), 0);
    DWORD_PTR result = 9;
    EXPECT_FALSE(SendMessageTimeout(handle, WM_USER, 3, 0, SMTO_NORMAL, 10, &result));
    // A new window never takes over the old handle.
    RecordingWindow next;
    EXPECT_NE(next.Handle(), handle);
    QCoreApplication::processEvents();
    EXPECT_EQ(next.Count(), 0u);
}

TEST_F(MessageWindowTest, ASenderWaitingForAWindowThatIsDestroyedIsReleased)
{
    auto window = std::make_unique<RecordingWindow>();
    HWND handle = window->Handle();
    std::atomic<bool> returned{false};
    LRESULT result = -1;
    std::thread sender([&] {
        result = SendMessage(handle, WM_USER, 4, 0);
        returned = true;
    });
    // Wait until the call is queued (the window gets a wake-up event), then
    // destroy the window without handling it.
    window->Swallow = true;
    // Once SawEvent is set, the sender's call is queued but swallowed, so destroying the window is
    // what must release the sender, with result 0.
    ASSERT_TRUE(PumpUntil([&] { return window->SawEvent.load(); }));
    EXPECT_FALSE(returned);
    window.reset();
    sender.join();
    EXPECT_TRUE(returned);
    EXPECT_EQ(result, 0);
}

TEST_F(MessageWindowTest, AllocatedWindowCallsItsMethod)
{
    std::vector<UINT> seen;
    HWND wnd = AllocateHWnd([&](TMessage& m) {
        seen.push_back(m.Msg);
        m.Result = 7;
    });
    ASSERT_TRUE(IsWindow(wnd));
    // The send runs the callable at once and answers 7; the post that follows arrives only after
    // pumping.
    EXPECT_EQ(SendMessage(wnd, WM_USER + 3, 0, 0), 7);
    PostMessage(wnd, WM_USER + 4, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return seen.size() == 2; }));
    EXPECT_EQ(seen, (std::vector<UINT>{WM_USER + 3, WM_USER + 4}));
    DeallocateHWnd(wnd);
    EXPECT_FALSE(IsWindow(wnd));
}

TEST_F(MessageWindowTest, RegisteredMessagesAreStablePerNameIgnoringCase)
{
    UINT a = RegisterWindowMessage("UniUnicodeLayer.DestroyWindow");
    UINT b = RegisterWindowMessage("unIunicodelayer.destroywindow");
    UINT c = RegisterWindowMessage("Another.Message");
    EXPECT_GE(a, 0xC000u);
    EXPECT_LE(a, 0xFFFFu);
    // Names compare ignoring case, so both spellings give the same id, inside 0xC000 to 0xFFFF; an
    // empty or null name gives 0.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(RegisterWindowMessage(""), 0u);
    EXPECT_EQ(RegisterWindowMessage(nullptr), 0u);
}

TEST_F(MessageWindowTest, QuitIsRememberedPerThreadWithItsCode)
{
    EXPECT_FALSE(QuitPending());
    PostQuitMessage(18);
    int code = 0;
    EXPECT_TRUE(QuitPending(&code));
    EXPECT_EQ(code, 18);
    bool otherThreadSaw = true;
    // Another thread sees no quit, as the code is kept for the thread that posted it.
    std::thread([&] { otherThreadSaw = QuitPending(); }).join();
    EXPECT_FALSE(otherThreadSaw);
    ClearQuitPending();
    EXPECT_FALSE(QuitPending());
    // A quit posted to no window is the calling thread's.
    EXPECT_TRUE(PostMessage(nullptr, WM_QUIT, 3, 0));
    EXPECT_TRUE(QuitPending(&code));
    EXPECT_EQ(code, 3);
    EXPECT_FALSE(PostMessage(nullptr, WM_USER, 0, 0));
    ClearQuitPending();
}

} // namespace
