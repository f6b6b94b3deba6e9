// The serial terminal window under X: a host on the far end of a
// pseudo-terminal pair echoes what is typed into the window.
#include "tests/e2e/ScreenSteps.h"
#include "tests/e2e/X11Session.h"
#include "tests/support/TempHome.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

// socat linking two pseudo-terminals; the program opens one, the echo host
// the other.
class PtyLink {
public:
    // Starts socat with two raw, non-echoing pseudo-terminals linked at A and B in the temporary
    // folder, waits until both links exist, and opens B for the echo host. Until socat has made
    // the links, open would fail and leave Fd at -1, which the test asserts against.
    PtyLink()
    {
        A = Dir.filePath("a").toStdString();
        B = Dir.filePath("b").toStdString();
        std::string left = "pty,raw,echo=0,link=" + A, right = "pty,raw,echo=0,link=" + B;
        const char* argv[] = {"socat", left.c_str(), right.c_str(), nullptr};
        posix_spawnp(&Pid, "socat", nullptr, nullptr, const_cast<char* const*>(argv), environ);
        testsupport::WaitUntil([&] { return access(A.c_str(), F_OK) == 0 && access(B.c_str(), F_OK) == 0; },
                               "socat's two terminals", testsupport::PeerStartBound);
        // O_NONBLOCK lets the host's read and Write's write return at once instead of blocking;
        // cfmakeraw turns off line editing and CR translation, so a typed Return arrives as '\r'.
        Fd = open(B.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        termios t{};
        tcgetattr(Fd, &t);
        cfmakeraw(&t);
        tcsetattr(Fd, TCSANOW, &t);
    }
    // Closes B, then stops socat and reaps it with waitpid so no zombie is left behind.
    ~PtyLink()
    {
        if (Fd >= 0)
            close(Fd);
        kill(Pid, SIGTERM);
        int status;
        waitpid(Pid, &status, 0);
    }
    // Writes all of `s`, retrying while the non-blocking line has no room. `done` lives outside
    // the lambda, so a retry resumes where the last one stopped: if 10 of 40 bytes went and then
    // write failed, the next try starts at byte 10. Between tries it polls for POLLOUT for up to
    // the wait it is given.
    void Write(const std::string& s)
    {
        size_t done = 0;
        testsupport::WaitUntil(
            [&] {
                for (ssize_t n = 0; done < s.size(); done += size_t(n))
                    if ((n = write(Fd, s.data() + done, s.size() - done)) <= 0)
                        return false;
                return true;
            },
            "room on the line", testsupport::HangBound,
            [this](std::chrono::milliseconds wait) {
                pollfd p{Fd, POLLOUT, 0};
                poll(&p, 1, int(wait.count()));
            });
    }

    QTemporaryDir Dir;
    std::string A, B;
    pid_t Pid = -1;
    int Fd = -1;
};

TEST(TerminalEcho, TypedTextComesBackThroughTheLineAndShows)
{
    PtyLink link;
    ASSERT_GE(link.Fd, 0);
    QProcess program;
    e2e::StartProgram(program, {QString::fromStdString(link.A)}, e2e::ProgramPath("TERMINAL_DEMO_EXE"));
    ASSERT_TRUE(program.waitForStarted(e2e::StartMs));
    e2e::X11Session x;
    uint32_t window = x.WaitForWindow("Serial terminal", e2e::StartBound);
    ASSERT_NE(window, 0u);

    // The host: a coloured banner, then every byte echoed, a prompt after Return.
    std::atomic<bool> stop{false};
    std::mutex lock;
    std::string received;
    link.Write("\x1b[2J\x1b[H\x1b[1;33mZelt line 1\x1b[0m  \x1b[7m 9600,N,8,1 \x1b[0m\r\n"
               "\x1b[32mecho host ready\x1b[0m\r\n\x1b(0lqqqqqqqqqqk\x1b(B\r\n$ ");
    std::thread host([&] {
        char buffer[256];
        while (!stop) {
            pollfd p{link.Fd, POLLIN, 0};
            // The 20 ms poll bounds how long the thread takes to see `stop`, so the join below
            // does not hang.
            if (poll(&p, 1, 20) <= 0)
                continue;
            // A failed read (n of -1) leaves the loop below with nothing to do.
            ssize_t n = read(link.Fd, buffer, sizeof buffer);
            for (ssize_t i = 0; i < n; ++i) {
                {
                    std::lock_guard g(lock);
                    received += buffer[i];
                }
                link.Write(buffer[i] == '\r' ? std::string("\r\n\x1b[36mok\x1b[0m\r\n$ ")
                                             : std::string(1, buffer[i]));
            }
        }
    });

    // The banner's first row is bold olive text, drawn bright yellow, on
    // black: once it shows, the terminal reads its line and takes keys.
    auto yellowPixels = [](const QImage& shot) {
        // Counts pixels in the top 30 rows with high red and green and low blue.
        int yellow = 0;
        for (int y = 0; y < 30 && y < shot.height(); ++y)
            for (int xx = 0; xx < shot.width(); ++xx) {
                QColor c = shot.pixelColor(xx, y);
                yellow += c.red() > 200 && c.green() > 200 && c.blue() < 160;
            }
        return yellow;
    };
    QImage shot;
    EXPECT_TRUE(e2e::WaitUntil(
        [&] {
            shot = x.Grab(window);
            return yellowPixels(shot) > 20;
        },
        "the banner shown"));
    x.TypeText(window, "hello zelt\r");
    const bool echoed = e2e::WaitUntil(
        [&] {
            std::lock_guard g(lock);
            // The whole string must match: a lost, doubled or translated byte fails the check.
            return received == "hello zelt\r";
        },
        "the typed text at the host");
    {
        // The host thread may still be appending, so `received` is read under the lock for the
        // message too.
        std::lock_guard g(lock);
        EXPECT_TRUE(echoed) << "the host received \"" << received << '"';
    }
    shot = x.Grab(window);
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(
        shot.save(QString::fromStdString((testsupport::TestOutput() / "terminal-echo.png").string())));
    // The banner must still show after the echo: the typed text did not wipe the screen.
    EXPECT_GT(yellowPixels(shot), 20);

    // `host` must be joined before it leaves scope, since a joinable std::thread's destructor
    // calls std::terminate. It must also be joined before `link` closes the descriptor the thread
    // reads.
    stop = true;
    host.join();
    x.Close(window);
    EXPECT_TRUE(program.waitForFinished(10000));
}

} // namespace
