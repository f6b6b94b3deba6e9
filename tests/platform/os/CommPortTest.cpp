/*
 * Tests the serial-port layer: parsing mode text into a DCB, turning a DCB into termios settings,
 * opening ports as locked exclusive devices, mapping COMn names to device paths, and listing
 * devices and finding whether one is in use. Pseudo-terminals stand in for serial lines, so no
 * hardware is needed. Two tests fork a child to act as another user or another program.
 * SetCommPortDevicePath overrides are process-wide, so each test clears the ones it sets by
 * passing an empty path.
 */
#include "platform/os/CommPort.h"
#include "platform/os/SerialPorts.h"

#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Fields may have spaces around commas, a "COMn:" prefix or key=value form. A shorter text leaves
// the missing fields as they were: "4800" keeps the prefilled odd parity, 6 bits and two stop
// bits, while "110,N,8" gets two stop bits. An unknown parity, 9 data bits, 3 stop bits, a
// non-number, an extra field or an unknown key all fail.
TEST(BuildCommDCB, ModeTexts)
{
    struct Case {
        const char* text;
        bool ok;
        DWORD baud;
        BYTE parity, data, stop;
    } cases[] = {
        {"9600,N,8,1", true, 9600, NOPARITY, 8, ONESTOPBIT},
        {"57600,E,7,2", true, 57600, EVENPARITY, 7, TWOSTOPBITS},
        {"115200,o,5,1.5", true, 115200, ODDPARITY, 5, ONE5STOPBITS},
        {"9600,M,8,1", true, 9600, MARKPARITY, 8, ONESTOPBIT},
        {"9600,S,6,1", true, 9600, SPACEPARITY, 6, ONESTOPBIT},
        {" 9600 , N , 8 , 1 ", true, 9600, NOPARITY, 8, ONESTOPBIT},
        {"COM2: 19200,N,8,1", true, 19200, NOPARITY, 8, ONESTOPBIT},
        {"baud=57600 parity=E data=7 stop=2", true, 57600, EVENPARITY, 7, TWOSTOPBITS},
        {"4800", true, 4800, ODDPARITY, 6, TWOSTOPBITS}, // the rest left as it was
        {"110,N,8", true, 110, NOPARITY, 8, TWOSTOPBITS},
        {"", false, 0, 0, 0, 0},
        {"9600,X,8,1", false, 0, 0, 0, 0},
        {"9600,N,9,1", false, 0, 0, 0, 0},
        {"9600,N,8,3", false, 0, 0, 0, 0},
        {"fast,N,8,1", false, 0, 0, 0, 0},
        {"9600,N,8,1,1", false, 0, 0, 0, 0},
        {"speed=9600", false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        DCB dcb;
        // Prefilled with non-default values so the test can tell which fields the parse wrote. On
        // failure BaudRate must still be 1. Every success clears fOutxCtsFlow and sets fBinary.
        dcb.BaudRate = 1;
        dcb.Parity = ODDPARITY;
        dcb.ByteSize = 6;
        dcb.StopBits = TWOSTOPBITS;
        dcb.fOutxCtsFlow = 1;
        DCB before = dcb;
        ASSERT_EQ(BuildCommDCBA(c.text, &dcb) != 0, c.ok) << c.text;
        if (!c.ok) {
            EXPECT_EQ(dcb.BaudRate, before.BaudRate) << c.text;
            continue;
        }
        EXPECT_EQ(dcb.BaudRate, c.baud) << c.text;
        EXPECT_EQ(dcb.Parity, c.parity) << c.text;
        EXPECT_EQ(dcb.ByteSize, c.data) << c.text;
        EXPECT_EQ(dcb.StopBits, c.stop) << c.text;
        EXPECT_EQ(dcb.fOutxCtsFlow, 0u) << c.text;
        EXPECT_EQ(dcb.fBinary, 1u) << c.text;
    }
}

TEST(DcbToTermios, LineSettings)
{
    struct Case {
        const char* mode;
        bool parityCheck;
        tcflag_t size, parity;
        bool twoStop;
        speed_t speed;
    } cases[] = {
        {"9600,N,8,1", false, CS8, 0, false, B9600},
        {"115200,E,7,1", true, CS7, PARENB, false, B115200},
        {"57600,O,8,2", true, CS8, PARENB | PARODD, true, B57600},
        {"9600,M,7,1", true, CS7, PARENB | PARODD | CMSPAR, false, B9600},
        {"9600,S,6,1", true, CS6, PARENB | CMSPAR, false, B9600},
        {"9600,N,5,1.5", false, CS5, 0, true, B9600},
    };
    for (const Case& c : cases) {
        DCB dcb;
        ASSERT_TRUE(BuildCommDCBA(c.mode, &dcb)) << c.mode;
        termios t{};
        // Starts with the parity and handshake bits set so the test sees DcbToTermios clear what
        // the DCB does not ask for. Mark parity is PARENB|PARODD|CMSPAR, space parity is
        // PARENB|CMSPAR, and any parity turns on INPCK. Every case must come out raw and with
        // CLOCAL set.
        t.c_cflag = PARENB | PARODD | CMSPAR | CRTSCTS;
        DWORD error = 0;
        ASSERT_TRUE(DcbToTermios(dcb, t, error)) << c.mode;
        EXPECT_EQ(t.c_cflag & CSIZE, c.size) << c.mode;
        EXPECT_EQ(t.c_cflag & (PARENB | PARODD | CMSPAR), c.parity) << c.mode;
        EXPECT_EQ((t.c_iflag & INPCK) != 0, c.parityCheck) << c.mode;
        EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.twoStop) << c.mode;
        EXPECT_EQ(::cfgetospeed(&t), c.speed) << c.mode;
        EXPECT_FALSE(t.c_cflag & CRTSCTS) << c.mode;
        EXPECT_TRUE(t.c_cflag & CLOCAL) << c.mode;
        EXPECT_FALSE(t.c_lflag & (ICANON | ECHO)) << c.mode;
    }
    DCB handshake;
    handshake.fOutxCtsFlow = 1;
    termios t{};
    DWORD error = 0;
    ASSERT_TRUE(DcbToTermios(handshake, t, error));
    EXPECT_TRUE(t.c_cflag & CRTSCTS);
    // 14400 has no termios speed, so the conversion fails with ERROR_INVALID_PARAMETER.
    handshake.BaudRate = 14400;
    EXPECT_FALSE(DcbToTermios(handshake, t, error));
    EXPECT_EQ(error, ERROR_INVALID_PARAMETER);
}

// A pseudo-terminal: the master side stands for the printer.
struct Pty {
    Pty()
    {
        // The master is non-blocking so that ReadMaster's poll alone decides how long to wait.
        // path names the slave side, which the ports open.
        master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        EXPECT_GE(master, 0);
        ::grantpt(master);
        ::unlockpt(master);
        path = ::ptsname(master);
    }
    ~Pty() { ::close(master); }
    // Reads until count bytes arrive, a 5-second poll times out, or read returns nothing, so a
    // short result means the bytes never came.
    std::string ReadMaster(size_t count)
    {
        std::string got;
        while (got.size() < count) {
            pollfd p{master, POLLIN, 0};
            if (::poll(&p, 1, 5000) <= 0)
                break;
            char buffer[256];
            ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n <= 0)
                break;
            got.append(buffer, size_t(n));
        }
        return got;
    }
    int master;
    std::string path;
};

TEST(CommPort, OpensAPseudoTerminalExclusivelyAndCarriesBytes)
{
    Pty pty;
    // COM4 is pointed at the slave. While the first port is held, a second open is refused with
    // ERROR_ACCESS_DENIED.
    SetCommPortDevicePath("COM4", pty.path);
    DWORD error = 0;
    std::unique_ptr<TCommPort> port = CreateCommPort("COM4", error);
    ASSERT_TRUE(port) << error;

    std::unique_ptr<TCommPort> second = CreateCommPort("COM4", error);
    EXPECT_FALSE(second);
    EXPECT_EQ(error, ERROR_ACCESS_DENIED);

    DCB dcb;
    ASSERT_TRUE(port->GetCommState(dcb));
    ASSERT_TRUE(BuildCommDCBA("57600,E,7,2", &dcb));
    ASSERT_TRUE(port->SetCommState(dcb));
    termios t{};
    ASSERT_EQ(::tcgetattr(port->Descriptor(), &t), 0);
    // A pseudo-terminal keeps eight data bits and no parity whatever is set
    // (DcbToTermios is checked on its own for those).
    EXPECT_EQ(::cfgetospeed(&t), speed_t(B57600));
    EXPECT_TRUE(t.c_cflag & CSTOPB);
    EXPECT_FALSE(t.c_lflag & ICANON); // raw: bytes pass unchanged
    EXPECT_FALSE(t.c_oflag & OPOST);

    DWORD status = 0;
    ASSERT_TRUE(port->GetCommModemStatus(&status));
    EXPECT_TRUE(status & MS_CTS_ON); // a pseudo-terminal has no modem lines: always ready

    // CR, LF, NUL and 0xFF must reach the master unchanged, which confirms raw output.
    for (char c : std::string("A\r\n\x00\xFF", 5))
        ASSERT_TRUE(port->TransmitCommChar(c));
    EXPECT_EQ(pty.ReadMaster(5), std::string("A\r\n\x00\xFF", 5));

    char buffer[16];
    // Starts at 99 so the check sees the read write 0 instead of blocking.
    DWORD got = 99;
    EXPECT_TRUE(port->ReadFile(buffer, sizeof buffer, &got));
    EXPECT_EQ(got, 0u); // nothing waiting: returns at once
    ASSERT_EQ(::write(pty.master, "\r\nok", 4), 4);
    // Waits until the written bytes are readable, since the port read does not wait.
    pollfd p{port->Descriptor(), POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 5000), 1);
    EXPECT_TRUE(port->ReadFile(buffer, sizeof buffer, &got));
    EXPECT_EQ(std::string(buffer, got), "\r\nok");

    // Closing the port releases it, so opening it again works. The override is then cleared.
    port.reset();
    // Closed once: the port can be opened again.
    port = CreateCommPort("COM4", error);
    EXPECT_TRUE(port);
    SetCommPortDevicePath("COM4", "");
}

TEST(CommPort, RefusedSettingsLeaveTheStateAlone)
{
    Pty pty;
    DWORD error = 0;
    // A device path can be opened directly instead of a COMn name.
    std::unique_ptr<TCommPort> port = CreateCommPort(pty.path, error);
    ASSERT_TRUE(port);
    DCB dcb;
    port->GetCommState(dcb);
    DCB wrong = dcb;
    wrong.BaudRate = 12345;
    // A refused setting reports ERROR_INVALID_PARAMETER through GetLastError. After both refusals,
    // the port's baud rate is unchanged.
    EXPECT_FALSE(port->SetCommState(wrong));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    wrong = dcb;
    wrong.StopBits = ONE5STOPBITS; // only with five data bits
    EXPECT_FALSE(port->SetCommState(wrong));
    DCB now;
    port->GetCommState(now);
    EXPECT_EQ(now.BaudRate, dcb.BaudRate);
}

TEST(CommPort, OpenErrors)
{
    testsupport::TempHome home;
    DWORD error = 0;
    // COM0, LPT1, a missing path and a regular file all fail with ERROR_FILE_NOT_FOUND.
    EXPECT_FALSE(CreateCommPort("COM0", error));
    EXPECT_EQ(error, ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(CreateCommPort("LPT1", error));
    EXPECT_EQ(error, ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(CreateCommPort((home.Home() / "no-such-device").string(), error));
    EXPECT_EQ(error, ERROR_FILE_NOT_FOUND);
    // A file that is not a terminal is no port either.
    std::string plain = (home.Home() / "plain").string();
    std::ofstream(plain) << "x";
    EXPECT_FALSE(CreateCommPort(plain, error));
    EXPECT_EQ(error, ERROR_FILE_NOT_FOUND);
}

TEST(CommPort, PermissionDeniedIsToldApartFromABusyPort)
{
    Pty pty;
    // The slave is made owner-only. The child then drops to uid and gid 65534 if it runs as root,
    // or removes every permission otherwise. Its open must fail with ERROR_PRIVILEGE_NOT_HELD
    // rather than the busy-port error. Exit 0 means that happened, 1 means it did not, and 2 or 3
    // mean the setup failed; the parent requires 0.
    ASSERT_EQ(::chmod(pty.path.c_str(), 0600), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // As an unprivileged user, like one outside the "dialout" group.
        if (::geteuid() == 0) {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(2);
        } else if (::chmod(pty.path.c_str(), 0) != 0) {
            ::_exit(3);
        }
        DWORD error = 0;
        bool opened = OpenTermiosDevice(pty.path, error) != nullptr;
        ::_exit(!opened && error == ERROR_PRIVILEGE_NOT_HELD ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(SerialPorts, PortTable)
{
    // COM1 to COM50, in any case, map to /dev/ttyS0 to ttyS49. A leading zero, 0, above 50,
    // trailing junk or no number gives "". A path is passed through as it is. An override replaces
    // the table entry, and clearing it with "" restores the entry.
    EXPECT_EQ(CommPortDevicePath("COM1"), "/dev/ttyS0");
    EXPECT_EQ(CommPortDevicePath("com9"), "/dev/ttyS8");
    EXPECT_EQ(CommPortDevicePath("COM10"), "/dev/ttyS9");
    EXPECT_EQ(CommPortDevicePath("Com50"), "/dev/ttyS49");
    for (const char* name : {"COM51", "COM0", "COM05", "COM100", "COM1x", "COM", "COM-1"})
        EXPECT_EQ(CommPortDevicePath(name), "") << name;
    EXPECT_EQ(CommPortDevicePath("/dev/ttyUSB0"), "/dev/ttyUSB0");
    SetCommPortDevicePath("COM3", "/dev/serial/by-id/usb-printer");
    EXPECT_EQ(CommPortDevicePath("COM3"), "/dev/serial/by-id/usb-printer");
    SetCommPortDevicePath("COM3", "");
    EXPECT_EQ(CommPortDevicePath("COM3"), "/dev/ttyS2");
}

TEST(SerialPorts, TheUsersFileMapsPorts)
{
    testsupport::TempHome home;
    // The user's file uses CRLF lines, and its keys match in any case with spaces around '='
    // trimmed. Listed ports win over the table, COM51 stays no port, and unlisted COM1 falls back
    // to /dev/ttyS0.
    std::ofstream(home.Config() / "SerialPorts.ini")
        << "[Ports]\r\nCOM2=/dev/ttyUSB0\r\ncom7 = "
           "/dev/ttyACM1\r\nCOM23=/dev/ttyUSB3\r\nCOM51=/dev/ttyUSB4\r\n";
    EXPECT_EQ(CommPortDevicePath("COM2"), "/dev/ttyUSB0");
    EXPECT_EQ(CommPortDevicePath("COM7"), "/dev/ttyACM1");
    EXPECT_EQ(CommPortDevicePath("COM23"), "/dev/ttyUSB3");
    // Beyond the table: no port at all.
    EXPECT_EQ(CommPortDevicePath("COM51"), "");
    EXPECT_EQ(CommPortDevicePath("COM1"), "/dev/ttyS0");
    // A setting made in this run comes first.
    SetCommPortDevicePath("COM2", "/dev/ttyUSB9");
    EXPECT_EQ(CommPortDevicePath("COM2"), "/dev/ttyUSB9");
    SetCommPortDevicePath("COM2", "");
    EXPECT_EQ(CommPortDevicePath("COM2"), "/dev/ttyUSB0");
}

TEST(SerialPorts, ListsDevicesThatArePresent)
{
    testsupport::TempHome home;
    // In the fake sysfs tree, a ttyS entry counts only with a device directory and a nonzero type.
    // ttyUSB0 counts with a device directory and no type file. tty0 has no device directory and is
    // left out. ttyS numbers sort numerically, so ttyS2 comes before ttyS10.
    fs::path sys = home.Root / "sys-class-tty";
    auto tty = [&](const std::string& name, const char* type, bool device) {
        fs::create_directories(sys / name);
        if (device)
            fs::create_directories(sys / name / "device");
        if (type)
            std::ofstream(sys / name / "type") << type << "\n";
    };
    tty("ttyS0", "4", true);
    tty("ttyS1", "0", true); // no UART behind it
    tty("ttyS10", "4", true);
    tty("ttyS2", "4", true);
    tty("ttyUSB0", nullptr, true);
    tty("tty0", nullptr, false); // a console, not a port
    EXPECT_EQ(ListSerialDevices(sys.string()),
              (std::vector<std::string>{"/dev/ttyS0", "/dev/ttyS2", "/dev/ttyS10", "/dev/ttyUSB0"}));

    // Only names whose device exists are listed. COM1, COM3 and COM11 come through ttyS0, ttyS2
    // and ttyS10, while COM5 and COM42 come through the pty override. COM6 points at a missing
    // path, and COM2's ttyS1 has type 0.
    Pty pty;
    SetCommPortDevicePath("COM5", pty.path);
    SetCommPortDevicePath("COM6", (home.Root / "missing").string());
    SetCommPortDevicePath("COM42", pty.path);
    EXPECT_EQ(ListCommPorts(sys.string()),
              (std::vector<std::string>{"COM1", "COM3", "COM5", "COM11", "COM42"}));
    SetCommPortDevicePath("COM5", "");
    SetCommPortDevicePath("COM6", "");
    SetCommPortDevicePath("COM42", "");
}

TEST(SerialPorts, ADeviceHeldOpenIsInUse)
{
    Pty pty;
    EXPECT_FALSE(SerialDeviceInUse(pty.path));
    {
        // The port component's way of opening: locked and exclusive.
        DWORD error = 0;
        // Holding the device through OpenTermiosDevice counts as in use, and the end of the scope
        // releases it.
        std::unique_ptr<TSerialDevice> device = OpenTermiosDevice(pty.path, error);
        ASSERT_TRUE(device);
        EXPECT_TRUE(SerialDeviceInUse(pty.path));
    }
    EXPECT_FALSE(SerialDeviceInUse(pty.path));

    // Another program that opens it plainly, without a lock.
    int ready[2];
    // The pipe lets the child report that its plain open succeeded before the parent checks. pause
    // keeps the device open until the child is killed.
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int fd = ::open(pty.path.c_str(), O_RDWR | O_NOCTTY);
        char byte = fd >= 0 ? 'y' : 'n';
        (void)!::write(ready[1], &byte, 1);
        ::pause();
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    EXPECT_EQ(byte, 'y');
    EXPECT_TRUE(SerialDeviceInUse(pty.path));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_FALSE(SerialDeviceInUse(pty.path));

    // What is not a character device is never in use.
    EXPECT_FALSE(SerialDeviceInUse("/no/such/device"));
    // A regular file and a missing path are never reported as in use.
    EXPECT_FALSE(SerialDeviceInUse("/proc/self/status"));
}

} // namespace
