/*
 * Opens a raw line to the simulator, either a TCP connection or a pseudo-terminal slave in raw
 * mode, and moves bytes over it with no framing of its own. Read gathers bytes with non-blocking
 * polls under testsupport::WaitUntil. ReadReply builds on Read to take one reply, sized by its
 * length header for classes 0 and 1 or ended by a quiet spell for classes 2 and 3. Each LineClient
 * owns its descriptor: a move hands the descriptor over, and the destructor closes it. Class0Frame
 * and Class1Frame build request frames by hand.
 */
#include "tests/printer-sim/LineClient.h"

#include "link/KeywordCrc.h"
#include "tests/support/WaitUntil.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

namespace simtest {

LineClient LineClient::Tcp(int port, const std::string& host)
{
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    inet_pton(AF_INET, host.c_str(), &address.sin_addr);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0) {
        close(fd);
        throw std::runtime_error("cannot connect to the simulator");
    }
    int on = 1;
    // Turns off Nagle's delay, so each small frame goes out at once instead of waiting to be
    // merged with later writes.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return LineClient(fd);
}

LineClient LineClient::Serial(const std::string& path)
{
    // O_NOCTTY keeps the terminal from becoming the process's controlling terminal.
    int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error("cannot open " + path);
    termios settings{};
    tcgetattr(fd, &settings);
    // Raw mode passes every byte unchanged: no echo, no line buffering, no translation of \r or
    // \n.
    cfmakeraw(&settings);
    tcsetattr(fd, TCSANOW, &settings);
    return LineClient(fd);
}

LineClient::LineClient(LineClient&& other) noexcept : Fd_(other.Fd_)
{
    // The moved-from object is left with no descriptor, so only one destructor closes it.
    other.Fd_ = -1;
}

LineClient::~LineClient()
{
    Close();
}

void LineClient::Close()
{
    if (Fd_ >= 0)
        close(Fd_);
    // Reset so that a second Close, or the destructor after it, does nothing.
    Fd_ = -1;
}

void LineClient::Write(const std::string& bytes)
{
    size_t done = 0;
    // write may take fewer bytes than asked, so it loops until all are sent; a return of zero or
    // less throws.
    while (done < bytes.size()) {
        ssize_t count = write(Fd_, bytes.data() + done, bytes.size() - done);
        if (count <= 0)
            throw std::runtime_error("cannot write to the simulator");
        done += size_t(count);
    }
}

std::string LineClient::Read(size_t count, std::chrono::milliseconds timeout)
{
    std::string data;
    bool closed = false;
    testsupport::WaitUntil(
        [&] {
            pollfd fds{Fd_, POLLIN, 0};
            // Takes only what is readable right now, since poll has a zero wait, and never more
            // than is still wanted. A read returning 0 or less marks the line closed and appends
            // nothing.
            while (data.size() < count && !closed && poll(&fds, 1, 0) > 0) {
                char buffer[65536];
                const ssize_t got = read(Fd_, buffer, std::min(sizeof buffer, count - data.size()));
                closed = got <= 0;
                data.append(buffer, size_t(std::max<ssize_t>(got, 0)));
            }
            // Done once enough bytes came or the line closed, so the caller may get fewer than
            // count bytes.
            return data.size() >= count || closed;
        },
        std::to_string(count) + " bytes from the simulator", timeout,
        [this](std::chrono::milliseconds wait) {
            pollfd fds{Fd_, POLLIN, 0};
            // Between checks, blocks in poll until data arrives or the wait passes, instead of
            // spinning.
            poll(&fds, 1, int(wait.count()));
        });
    return data;
}

std::string LineClient::ReadReply(int modelClass, std::chrono::milliseconds quiet)
{
    // With no length to go by, waits up to the default time-out for a first byte, then reads until
    // a Read within quiet brings nothing.
    if (modelClass >= 2) {
        std::string data = Read(1);
        while (true) {
            std::string more = Read(65536, quiet);
            if (more.empty())
                return data;
            data += more;
        }
    }
    // Class 0 has "~1" and six digits, and class 1 has '^', four type characters and seven digits.
    const size_t header = modelClass == 0 ? 8 : 12;
    std::string data = Read(header);
    // A short header means the line closed or time ran out, and it is returned as is.
    if (data.size() < header)
        return data;
    // The digits start at offset 2 or 5, so "~1000005" and "^R.CS0000005" both give 5. Class 1
    // adds two check bytes after the body.
    size_t length = std::stoul(data.substr(modelClass == 0 ? 2 : 5));
    return data + Read(length + (modelClass == 1 ? 2 : 0));
}

bool LineClient::PeerClosed(std::chrono::milliseconds timeout)
{
    pollfd fds{Fd_, POLLIN, 0};
    if (poll(&fds, 1, int(testsupport::Stretched(timeout).count())) <= 0)
        return false;
    char byte;
    // A read of 0 on a readable line means the peer closed. A byte of data also makes the line
    // readable, gives false and is consumed.
    return read(Fd_, &byte, 1) == 0;
}

std::string Class0Frame(const std::string& body)
{
    char header[16];
    // Six digits cover bodies up to 999999 bytes; "HELLO" gives "~1000005HELLO".
    std::snprintf(header, sizeof header, "~1%06zu", body.size());
    return header + body;
}

std::string Class1Frame(const std::string& body, char type)
{
    char header[16];
    // The type and "CS" follow "^R", then seven length digits; the check value comes after the
    // body, high byte first.
    std::snprintf(header, sizeof header, "^R%cCS%07zu", type, body.size());
    uint32_t crc = KeywordCrc(body);
    return header + body + char(crc >> 8) + char(crc & 0xFF);
}

} // namespace simtest
