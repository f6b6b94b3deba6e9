/*
 * Opens serial ports as termios devices and turns a Win32 DCB into termios settings.
 * OpenSerialDevice uses the opener installed with SetSerialDeviceOpener when one is set, else
 * OpenTermiosDevice, which opens the path non-blocking, refuses what is no terminal, takes an
 * exclusive flock and sets TIOCEXCL. The TTermiosDevice it returns owns the descriptor and maps
 * configuration, reads, writes, modem lines, escape functions and purges onto termios and ioctl
 * calls, reporting failures as Win32 codes. Its destructor clears the exclusive mark before
 * closing.
 */
#include "platform/os/SerialDevice.h"

#include "platform/os/CommPort.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/serial.h>
#include <mutex>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Maps an errno from open to a Win32 code: a missing device reads as file not found, missing
// rights as ERROR_PRIVILEGE_NOT_HELD, a busy port as access denied, anything else as
// ERROR_GEN_FAILURE.
DWORD OpenError(int error)
{
    switch (error) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
    case ENOTDIR:
        return ERROR_FILE_NOT_FOUND;
    case EACCES:
    case EPERM:
        return ERROR_PRIVILEGE_NOT_HELD;
    case EBUSY:
        return ERROR_ACCESS_DENIED;
    default:
        return ERROR_GEN_FAILURE;
    }
}

// Only the listed rates are accepted: a baud of 14400 finds no entry, returns false, and
// DcbToTermios refuses the DCB with ERROR_INVALID_PARAMETER.
bool SpeedOf(DWORD baud, speed_t& speed)
{
    static const struct {
        DWORD baud;
        speed_t speed;
    } speeds[] = {{110, B110},       {300, B300},       {600, B600},       {1200, B1200},    {2400, B2400},
                  {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},  {57600, B57600},
                  {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600}};
    for (const auto& s : speeds)
        if (s.baud == baud) {
            speed = s.speed;
            return true;
        }
    return false;
}

} // namespace

bool DcbToTermios(const DCB& dcb, termios& t, DWORD& error)
{
    speed_t speed;
    // Every field is checked before t is touched, so a refused DCB leaves t as it was; these
    // bounds also keep the sizes[] and parities[] indexes below in range.
    if (!SpeedOf(dcb.BaudRate, speed) || dcb.ByteSize < 5 || dcb.ByteSize > 8 || dcb.Parity > SPACEPARITY ||
        dcb.StopBits > TWOSTOPBITS || (dcb.StopBits == ONE5STOPBITS && dcb.ByteSize != 5)) {
        error = ERROR_INVALID_PARAMETER;
        return false;
    }
    ::cfmakeraw(&t);
    // CLOCAL ignores the modem lines for opening and reading, and CREAD enables the receiver; VMIN
    // and VTIME of 0 make a read return at once with whatever is waiting.
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    ::cfsetispeed(&t, speed);
    ::cfsetospeed(&t, speed);

    static const tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
    t.c_cflag = (t.c_cflag & ~CSIZE) | sizes[dcb.ByteSize - 5];
    // Indexed by Parity, from NOPARITY 0 to SPACEPARITY 4; mark and space use CMSPAR stick parity,
    // with PARODD choosing mark.
    static const tcflag_t parities[] = {0, PARENB | PARODD, PARENB, PARENB | PARODD | CMSPAR,
                                        PARENB | CMSPAR};
    t.c_cflag = (t.c_cflag & ~(PARENB | PARODD | CMSPAR)) | parities[dcb.Parity];
    // Input parity checking is asked for only when the DCB both names a parity and sets fParity.
    if (dcb.Parity != NOPARITY && dcb.fParity)
        t.c_iflag |= INPCK;
    // 1.5 stop bits exist only with five data bits, where CSTOPB means 1.5.
    if (dcb.StopBits != ONESTOPBIT)
        t.c_cflag |= CSTOPB;
    else
        t.c_cflag &= ~CSTOPB;

    // CRTSCTS covers both directions, so either CTS output flow or RTS handshaking turns it on.
    if (dcb.fOutxCtsFlow || dcb.fRtsControl == RTS_CONTROL_HANDSHAKE)
        t.c_cflag |= CRTSCTS;
    else
        t.c_cflag &= ~CRTSCTS;
    if (dcb.fOutX)
        t.c_iflag |= IXON;
    if (dcb.fInX)
        t.c_iflag |= IXOFF;
    t.c_cc[VSTART] = cc_t(dcb.XonChar);
    t.c_cc[VSTOP] = cc_t(dcb.XoffChar);
    return true;
}

namespace {

class TTermiosDevice : public TSerialDevice {
public:
    explicit TTermiosDevice(int fd) : Fd(fd) {}
    ~TTermiosDevice() override
    {
        // The exclusive mark outlives the descriptor on a pseudo-terminal
        // whose other side stays open.
        ::ioctl(Fd, TIOCNXCL);
        ::close(Fd);
    }
    TTermiosDevice(const TTermiosDevice&) = delete;
    TTermiosDevice& operator=(const TTermiosDevice&) = delete;

    bool Configure(const DCB& dcb, DWORD& error) override
    {
        termios t{};
        // Starts from the port's current settings, so fields that DcbToTermios leaves alone keep
        // their values.
        if (::tcgetattr(Fd, &t) < 0) {
            error = ERROR_GEN_FAILURE;
            return false;
        }
        if (!DcbToTermios(dcb, t, error))
            return false;
        if (::tcsetattr(Fd, TCSANOW, &t) < 0) {
            error = ERROR_GEN_FAILURE;
            return false;
        }
        // Best effort: a pseudo-terminal has no modem lines to raise.
        SetLine(TIOCM_DTR, dcb.fDtrControl != DTR_CONTROL_DISABLE);
        SetLine(TIOCM_RTS, dcb.fRtsControl != RTS_CONTROL_DISABLE);
        return true;
    }

    long Write(const void* data, size_t length, DWORD& error) override
    {
        return Transfer([&] { return ::write(Fd, data, length); }, error);
    }

    long Read(void* data, size_t length, DWORD& error) override
    {
        return Transfer([&] { return ::read(Fd, data, length); }, error);
    }

    bool GetModemStatus(DWORD& status) override
    {
        int lines = 0;
        if (::ioctl(Fd, TIOCMGET, &lines) < 0) {
            // No modem lines here (a pseudo-terminal): the line is always ready.
            status = MS_CTS_ON | MS_DSR_ON;
            return true;
        }
        // Win32 status bits are filled from the matching lines: TIOCM_CD becomes MS_RLSD_ON.
        status = ((lines & TIOCM_CTS) ? MS_CTS_ON : 0) | ((lines & TIOCM_DSR) ? MS_DSR_ON : 0) |
                 ((lines & TIOCM_RI) ? MS_RING_ON : 0) | ((lines & TIOCM_CD) ? MS_RLSD_ON : 0);
        return true;
    }

    int Descriptor() const override { return Fd; }

    bool EscapeFunction(DWORD function) override
    {
        switch (function) {
        case SETDTR:
        case CLRDTR:
            return SetLine(TIOCM_DTR, function == SETDTR);
        case SETRTS:
        case CLRRTS:
            return SetLine(TIOCM_RTS, function == SETRTS);
        case SETBREAK:
        case CLRBREAK:
            // A pseudo-terminal cannot send a break; nothing else refuses.
            ::ioctl(Fd, function == SETBREAK ? TIOCSBRK : TIOCCBRK);
            return true;
        case SETXOFF:
            return ::tcflow(Fd, TCOOFF) == 0;
        case SETXON:
            return ::tcflow(Fd, TCOON) == 0;
        default:
            return false;
        }
    }

    bool Purge(bool input, bool output) override
    {
        if (!input && !output)
            return true;
        // Picks the queue to flush: both gives TCIOFLUSH, input alone TCIFLUSH, output alone
        // TCOFLUSH.
        return ::tcflush(Fd, input && output ? TCIOFLUSH : input ? TCIFLUSH : TCOFLUSH) == 0;
    }

    bool GetLineCounts(TSerialLineCounts& counts) override
    {
        // False when the driver refuses the counter ioctl; counts is then left untouched.
        serial_icounter_struct c{};
        if (::ioctl(Fd, TIOCGICOUNT, &c) < 0)
            return false;
        counts.Frame = uint32_t(c.frame);
        counts.Overrun = uint32_t(c.overrun);
        counts.Parity = uint32_t(c.parity);
        counts.Break = uint32_t(c.brk);
        counts.BufferOverrun = uint32_t(c.buf_overrun);
        return true;
    }

    long InputWaiting() override
    {
        int waiting = 0;
        // -1 when FIONREAD fails, else the number of bytes ready to read.
        return ::ioctl(Fd, FIONREAD, &waiting) < 0 ? -1 : long(waiting);
    }

private:
    // Bytes moved, 0 when the device is not ready, -1 with an error.
    template <typename Call> static long Transfer(Call call, DWORD& error)
    {
        ssize_t moved;
        // An interrupted call is retried; EAGAIN from the non-blocking descriptor means no data or
        // no room yet, reported as 0.
        do
            moved = call();
        while (moved < 0 && errno == EINTR);
        if (moved >= 0)
            return long(moved);
        if (errno == EAGAIN)
            return 0;
        error = ERROR_GEN_FAILURE;
        return -1;
    }

    // False only when the device has modem lines and refused.
    bool SetLine(int line, bool on)
    {
        if (::ioctl(Fd, on ? TIOCMBIS : TIOCMBIC, &line) == 0)
            return true;
        // ENOTTY or EINVAL means the device has no modem lines, which counts as success.
        return errno == ENOTTY || errno == EINVAL;
    }

    int Fd;
};

std::mutex OpenerLock;
TSerialDeviceOpener Opener;

} // namespace

std::unique_ptr<TSerialDevice> OpenTermiosDevice(const std::string& path, DWORD& error)
{
    // O_NONBLOCK keeps open from waiting for carrier and makes reads and writes return at once;
    // O_NOCTTY keeps the port from becoming the controlling terminal.
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = OpenError(errno);
        return nullptr;
    }
    // A path that opens but is no terminal is reported as missing.
    if (!::isatty(fd)) {
        ::close(fd);
        error = ERROR_FILE_NOT_FOUND;
        return nullptr;
    }
    // Another program of ours holding the port has the lock; TIOCEXCL keeps
    // out other programs that do not lock.
    if (::flock(fd, LOCK_EX | LOCK_NB) < 0) {
        ::close(fd);
        error = ERROR_ACCESS_DENIED;
        return nullptr;
    }
    ::ioctl(fd, TIOCEXCL);
    return std::make_unique<TTermiosDevice>(fd);
}

void SetSerialDeviceOpener(TSerialDeviceOpener opener)
{
    std::lock_guard lock(OpenerLock);
    Opener = std::move(opener);
}

std::unique_ptr<TSerialDevice> OpenSerialDevice(const std::string& path, DWORD& error)
{
    // The opener is copied under the lock and called outside it, so a slow opener does not block
    // SetSerialDeviceOpener.
    TSerialDeviceOpener opener;
    {
        std::lock_guard lock(OpenerLock);
        opener = Opener;
    }
    return opener ? opener(path, error) : OpenTermiosDevice(path, error);
}
