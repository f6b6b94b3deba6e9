// Finding network printers from the communications window, inside a network
// namespace of the test's own: discovery broadcasts to 255.255.255.255, so it
// never runs on the machine's own network. The outer test runs this program
// again under `unshare -n` (root only), and the inner tests drive the window
// there against printer simulators.
#include "tests/admin/PrinterWindowsTestSupport.h"

#include "net/AsyncSocket.h"
#include "platform/gui/stdctrls/Button.h"
#include "platform/gui/stdctrls/Label.h"
#include "platform/gui/stdctrls/ListBox.h"
#include "platform/rtl/Conversions.h"
#include "tests/support/EventPump.h"
#include "tests/support/NetworkNamespace.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/PrinterSim.h"
#include "widgets/controls/UniLabeledEdit.h"
#include "widgets/controls/UniListBox.h"
#include "widgets/controls/UniListView.h"
#include "widgets/controls/UniStdCtrls.h"
#include "widgets/controls/UniTabControl.h"

#include <QProcess>
#include <QTimer>

#include <atomic>
#include <set>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace admintest;

namespace {

constexpr const char* InsideVariable = "VARNIMO_TEST_IN_PRINTER_NETNS";
constexpr const char* GoodMac = "00:1A:2B:3C:4D:5E";

TEST(PrinterDiscovery, InsideANetworkNamespace)
{
    if (std::getenv(InsideVariable))
        GTEST_SKIP() << "already inside";
    testsupport::TNamespaceRun run =
        testsupport::RunThisProgramInNetworkNamespace("DiscoveryNamespace.*", InsideVariable);
    if (!run.NotRun.empty())
        GTEST_SKIP() << run.NotRun;
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    for (const char* test :
         {"DiscoveryNamespace.OneRowPerGoodPrinter", "DiscoveryNamespace.PingThroughTheWindow",
          "DiscoveryNamespace.AFloodNeitherFreezesTheWindowNorFillsTheList"})
        EXPECT_TRUE(run.Passed(test)) << test << "\n" << run.Output;
}

class DiscoveryNamespace : public PrinterWindowsTest {
protected:
    void SetUp() override
    {
        if (!std::getenv(InsideVariable))
            GTEST_SKIP() << "runs inside the namespace PrinterDiscovery.InsideANetworkNamespace makes";
        static std::string why = testsupport::ConfigureThisNetworkNamespace();
        ASSERT_EQ(why, "");
        PrinterWindowsTest::SetUp();
    }
    void TearDown() override
    {
        if (std::getenv(InsideVariable))
            PrinterWindowsTest::TearDown();
    }

    // A simulated printer that answers discovery on the namespace's address.
    static testsupport::PrinterSimOptions Answering(const char* mac, std::vector<std::string> rules = {})
    {
        auto options = testsupport::PrinterSimOptions::ForClass(1)
                           .WithDiscovery(59000, "0.0.0.0")
                           .WithArguments({"--bind", testsupport::NamespaceAddress, "--mac", mac,
                                           "--type-number", "1", "--machine", "3", "--os", "ZOS 4.21"});
        options.Misbehave = std::move(rules);
        return options;
    }

    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        for (TListItem* item : *Communications->ListViewNetworkDetect->GetItems()) {
            std::string row = item->GetCaption();
            TStrings* sub = item->GetSubItems();
            for (int i = 0; i < sub->GetCount(); ++i)
                row += "|" + sub->Get(i);
            rows.push_back(row);
        }
        return rows;
    }
};

// Sends one datagram from `from` (an address of the namespace) to the
// window's answer port, as a printer would answer.
void SendAnswerFrom(const char* from, const DiscoveryPacket& packet)
{
    int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, from, &local.sin_addr);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local), 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(59001);
    inet_pton(AF_INET, testsupport::NamespaceAddress, &to.sin_addr);
    ASSERT_EQ(::sendto(fd, packet.data(), packet.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to),
              ssize_t(packet.size()));
    ::close(fd);
}

// An answer as a printer at `address` with this MAC sends it, its check
// byte set.
DiscoveryPacket Answer(const uint8_t (&address)[4], uint8_t typeNumber, uint32_t mac = 0)
{
    DiscoveryPacket packet{};
    packet[0] = 0x55;
    packet[1] = 1;
    for (int i = 0; i < 4; ++i)
        packet[size_t(12 + i)] = uint8_t(mac >> (24 - 8 * i));
    std::memcpy(packet.data() + 16, address, 4);
    packet[28] = typeNumber;
    unsigned sum = 0;
    for (size_t i = 0; i < 40; ++i)
        sum += packet[i];
    packet[40] = uint8_t(-sum);
    return packet;
}

TEST_F(DiscoveryNamespace, OneRowPerGoodPrinter)
{
    // One printer, the same printer answering a second time, and one whose
    // answers carry a wrong check byte.
    testsupport::PrinterSim good(Answering(GoodMac));
    testsupport::PrinterSim again(Answering(GoodMac));
    testsupport::PrinterSim broken(Answering("00:1A:2B:3C:4D:99", {"discovery badcrc"}));
    TFormCommunications* w = Communications;
    w->ApplyConnection(u"", "", "10", "", "");
    w->PageControlNetwork->SetActivePage(w->_TabSheetDetect);
    // The answers each simulator has sent so far.
    const std::vector<const testsupport::PrinterSim*> printers = {&good, &again, &broken};
    auto answered = [&] {
        std::vector<int> counts;
        for (const testsupport::PrinterSim* printer : printers)
            counts.push_back(std::atoi(printer->StateValue("discovery_answers").c_str()));
        return counts;
    };
    std::vector<int> before = answered();
    w->ButtonDetectNetwork->Click();
    // Once every simulator has sent its answer, one datagram of our own from
    // a second address comes after them: when its row shows, the window has
    // taken in all the answers before it.
    ASSERT_EQ(QProcess::execute("ip", {"addr", "add", "10.9.0.7/24", "dev", "vn0"}), 0);
    const uint8_t planted[4] = {10, 9, 0, 200}, mine[4] = {10, 9, 0, 7};
    auto answersTakenIn = [&]() -> ::testing::AssertionResult {
        for (size_t i = 0; i < printers.size(); ++i)
            if (auto answer = testsupport::PumpUntil([&] { return answered()[i] > before[i]; },
                                                     "simulator " + std::to_string(i) + "'s answer");
                !answer)
                return answer;
        // A host that plants a printer with another host's address is
        // refused; a real answer from a second address is listed.
        SendAnswerFrom("10.9.0.7", Answer(planted, 2));
        SendAnswerFrom("10.9.0.7", Answer(mine, 2));
        return testsupport::PumpUntil(
            [&] {
                const std::vector<std::string> rows = Rows();
                return !rows.empty() && rows.back().find("|10.9.0.7|") != std::string::npos;
            },
            "the row of the answer from 10.9.0.7");
    };
    ASSERT_TRUE(answersTakenIn()) << "the answers did not come";
    const std::string expected = "Zelt 64e|00-1A-2B-3c-4D-5E|10.9.0.1|255.0.0.0|3|1|1|1|ZOS 4.21";
    const std::string second = "Zelt 128e|00-00-00-00-00-00|10.9.0.7|0.0.0.0|0|0|0|2|";
    EXPECT_EQ(Rows(), (std::vector<std::string>{expected, second}));
    EXPECT_EQ(w->_AsyncSocket2->GetState(), wsConnected);
    // The computer's own name and address.
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    EXPECT_EQ(WideToAnsi(w->_LabelIP->GetCaption()),
              std::string(host) + " - " + testsupport::NamespaceAddress);

    // "Use Selected" takes the address and the type; a second "Detect"
    // empties the list and asks again on the open socket.
    EXPECT_FALSE(w->ButtonUseSelected->GetEnabled());
    w->ListViewNetworkDetect->GetItems()->Item(0)->SetSelected(true);
    EXPECT_TRUE(w->ButtonUseSelected->GetEnabled());
    PrinterModelClass = 1;
    w->ButtonUseSelected->Click();
    EXPECT_EQ(w->NetworkIPAddress(), "10.9.0.1");
    EXPECT_EQ(w->SocketPort(), "1024");
    EXPECT_EQ(w->PrinterType(), "Zelt 64e");
    EXPECT_EQ(w->PageControlNetwork->GetActivePage(), w->_TabSheetSetup);
    before = answered();
    w->ButtonDetectNetwork->Click();
    EXPECT_TRUE(Rows().size() <= 1u);
    ASSERT_TRUE(answersTakenIn()) << "the second answers did not come";
    EXPECT_EQ(Rows(), (std::vector<std::string>{expected, second}));
    EXPECT_TRUE(Boxes.empty()) << Boxes.front();

    // Another program holding the answer port: the window says so.
    w->_AsyncSocket2->Close();
    int holder = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in port{};
    port.sin_family = AF_INET;
    port.sin_port = htons(59001);
    ASSERT_EQ(::bind(holder, reinterpret_cast<sockaddr*>(&port), sizeof port), 0);
    w->ButtonDetectNetwork->Click();
    ::close(holder);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes.front().rfind("Printers cannot be detected: ", 0), 0u) << Boxes.front();
    EXPECT_TRUE(Rows().empty());
}

// Answers from many addresses, and from one address whose MAC changes with
// every answer, as fast as they can be sent: the list holds each address
// once up to its bound, says so once, and the window keeps answering.
TEST_F(DiscoveryNamespace, AFloodNeitherFreezesTheWindowNorFillsTheList)
{
    // Every address of 10.10.0.0/16 is this host's own, to answer from.
    ASSERT_EQ(QProcess::execute("ip", {"route", "add", "local", "10.10.0.0/16", "dev", "lo"}), 0);
    TFormCommunications* w = Communications;
    w->ApplyConnection(u"", "", "10", "", "");
    w->PageControlNetwork->SetActivePage(w->_TabSheetDetect);
    w->ButtonDetectNetwork->Click();
    Boxes.clear();
    constexpr size_t Bound = TFormCommunications::MaxDetectedPrinters;
    constexpr int Senders = int(Bound) + 200;
    std::atomic<bool> stop{false};
    std::atomic<long> sent{0};
    std::thread flood([&] {
        // One socket, the source address of each datagram chosen with IP_PKTINFO.
        int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(59001);
        inet_pton(AF_INET, testsupport::NamespaceAddress, &to.sin_addr);
        for (uint32_t round = 0; !stop; ++round)
            for (int n = 0; n <= Senders && !stop; ++n) {
                // Sender Senders is the one whose MAC changes every time.
                const uint8_t address[4] = {10, 10, uint8_t(n >> 8), uint8_t(n & 0xFF)};
                DiscoveryPacket packet = Answer(address, 1, n == Senders ? round : uint32_t(n));
                alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))] = {};
                iovec data{packet.data(), packet.size()};
                msghdr message{};
                message.msg_name = &to;
                message.msg_namelen = sizeof to;
                message.msg_iov = &data;
                message.msg_iovlen = 1;
                message.msg_control = control;
                message.msg_controllen = sizeof control;
                cmsghdr* header = CMSG_FIRSTHDR(&message);
                header->cmsg_level = IPPROTO_IP;
                header->cmsg_type = IP_PKTINFO;
                header->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
                auto* info = reinterpret_cast<in_pktinfo*>(CMSG_DATA(header));
                std::memcpy(&info->ipi_spec_dst, address, 4);
                if (::sendmsg(fd, &message, 0) == ssize_t(packet.size()))
                    ++sent;
            }
        ::close(fd);
    });
    // The window answers while the flood runs: once the list is full and the
    // box has said so, a timer of the window's thread still ticks again and
    // again before the flood stops. A window that read the flood to its end
    // in one go would tick only after it, and the limit only a hang reaches.
    testsupport::ResetPeakMemory();
    const size_t before = testsupport::PeakMemoryBytes();
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(20);
    int ticksWhenFull = -1;
    long sentWhenFull = 0;
    const bool answered = testsupport::PumpUntil(
        [&] {
            if (ticksWhenFull < 0 && Rows().size() == Bound && !Boxes.empty()) {
                ticksWhenFull = ticks;
                sentWhenFull = sent;
            }
            // Ten ticks after that, and the flood went on meanwhile.
            return ticksWhenFull >= 0 && ticks >= ticksWhenFull + 10 && sent > sentWhenFull + 10L * Senders;
        },
        std::chrono::seconds(120));
    tick.stop();
    stop = true;
    flood.join();
    EXPECT_TRUE(answered) << "while the flood ran, the window "
                          << (ticksWhenFull < 0 ? "did not fill its list" : "stopped answering") << " ("
                          << sent.load() << " answers sent, " << Rows().size() << " rows)";
    // What is still queued when the flood stops is read and dropped, and
    // adds neither a row nor a box.
    ASSERT_TRUE(testsupport::PumpUntil(
        [&] {
            int waiting = 0;
            return ::ioctl(w->_AsyncSocket2->GetHSocket(), FIONREAD, &waiting) == 0 && waiting == 0;
        },
        "the flood's last datagrams read"));
    testsupport::PumpReady();
    const std::vector<std::string> rows = Rows();
    ASSERT_EQ(rows.size(), Bound);
    std::set<std::string> addresses;
    for (TListItem* item : *w->ListViewNetworkDetect->GetItems())
        addresses.insert(item->GetSubItems()->Get(1));
    EXPECT_EQ(addresses.size(), rows.size()) << "an address listed twice";
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes.front(), "More than 1000 printers answered; the list shows the first 1000.");
    if (testsupport::PeakMemoryTells) {
        EXPECT_LT(testsupport::PeakMemoryBytes() - before, size_t(64) << 20);
    }
}

TEST_F(DiscoveryNamespace, PingThroughTheWindow)
{
    TFormCommunications* w = Communications;
    auto ping = [w](const char* address) {
        w->ApplyConnection(u"", "", "10", "", "");
        w->LabeledEditNetworkIPAddress->SetText(AnsiToWide(address));
        w->ButtonPingClick(w);
        std::vector<std::string> lines;
        for (int i = 0; i < w->_ListBox1->GetItems()->GetCount(); ++i)
            lines.push_back(WideToAnsi(w->_ListBox1->GetItems()->Get(i)));
        return lines;
    };
    std::vector<std::string> lines = ping("127.0.0.1");
    ASSERT_EQ(lines.size(), 3u);
    for (const std::string& line : lines) {
        EXPECT_EQ(line.rfind("Received 56 from 127.0.0.1 in ", 0), 0u) << line;
        EXPECT_EQ(line.substr(line.size() - 6), " msecs") << line;
    }
    EXPECT_TRUE(w->ButtonPing->GetEnabled());

    // Opened for another printer (as "Edit" of the favourites opens it), the
    // window shows none of the last printer's pings.
    w->ApplyConnection(u"Line 2", "Zelt 64e", "10", "1024", "10.0.0.7");
    std::vector<std::string> shown;
    WhenShown(w, [w, &shown] {
        for (int i = 0; i < w->_ListBox1->GetItems()->GetCount(); ++i)
            shown.push_back(WideToAnsi(w->_ListBox1->GetItems()->Get(i)));
        w->SetModalResult(mrCancel);
    });
    w->ShowModal();
    EXPECT_TRUE(shown.empty()) << shown.front();

    // Nobody is behind 10.9.0.2.
    lines = ping("10.9.0.2");
    ASSERT_EQ(lines.size(), 3u);
    for (const std::string& line : lines)
        EXPECT_TRUE(line == "Cannot ping host (10.9.0.2) : Request timed out" ||
                    line == "Cannot ping host (10.9.0.2) : Destination host unreachable")
            << line;
}

} // namespace
