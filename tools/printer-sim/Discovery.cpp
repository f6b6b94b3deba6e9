/*
 * Builds and checks the 41-byte discovery datagrams of the simulated printer. CheckByte gives the
 * negated byte sum, so a datagram that ends with it sums to 0 modulo 256. IsDiscoveryRequest
 * applies it to a whole request, and DiscoveryReply uses it to close the reply. ParseDotted and
 * ParseMac read identity addresses through one shared parser.
 */
#include "tools/printer-sim/Discovery.h"

#include <algorithm>
#include <cstdlib>

namespace printersim {

uint8_t CheckByte(std::string_view first40)
{
    unsigned sum = 0;
    for (char byte : first40)
        sum += uint8_t(byte);
    // Example: if the bytes sum to 300, 300 mod 256 is 44 and the result is 212, and 44 + 212 =
    // 256.
    return uint8_t(-sum);
}

bool IsDiscoveryRequest(std::string_view datagram)
{
    if (datagram.size() != DiscoverySize || uint8_t(datagram[0]) != 0x55 || datagram[1] != 1)
        return false;
    // Summing all 41 bytes, check byte included, gives 0 exactly when the last byte balances the
    // first 40.
    return CheckByte(datagram) == 0;
}

std::string DiscoveryReply(std::string_view request, const TDiscoveryIdentity& identity)
{
    std::string reply(DiscoverySize, '\0');
    // A request shorter than ten bytes leaves the rest of that span zero.
    std::copy_n(request.begin(), std::min<size_t>(10, request.size()), reply.begin());
    std::copy(identity.Mac.begin(), identity.Mac.end(), reply.begin() + 10);
    std::copy(identity.Address.begin(), identity.Address.end(), reply.begin() + 16);
    std::copy(identity.Subnet.begin(), identity.Subnet.end(), reply.begin() + 20);
    // Bytes 24 to 27 are never written and stay zero.
    reply[28] = char(identity.TypeNumber);
    reply[29] = char(identity.Machine);
    reply[30] = char(identity.Line);
    reply[31] = char(identity.Customer);
    // An Os text longer than eight characters is cut, and a shorter one leaves zeros.
    std::copy_n(identity.Os.begin(), std::min<size_t>(8, identity.Os.size()), reply.begin() + 32);
    // The check byte is computed last, after every field is in place.
    reply[40] = char(CheckByte(std::string_view(reply).substr(0, 40)));
    return reply;
}

namespace {

template <size_t N>
std::optional<std::array<uint8_t, N>> ParseParts(std::string_view text, std::string_view separators, int base)
{
    std::array<uint8_t, N> bytes{};
    size_t start = 0;
    for (size_t i = 0; i < N; ++i) {
        // The last part runs to the end of the text, so "1.2.3.4.5" gives the fourth part "4.5",
        // which strtol stops at the dot and which therefore fails.
        size_t end = i + 1 < N ? text.find_first_of(separators, start) : text.size();
        if (end == std::string_view::npos)
            return std::nullopt;
        std::string part(text.substr(start, end - start));
        char* stop = nullptr;
        // When a part is empty or longer than three characters, strtol is not called and stop
        // stays null; value < 0 is tested first, so stop is never read then.
        long value = part.empty() || part.size() > 3 ? -1 : std::strtol(part.c_str(), &stop, base);
        if (value < 0 || value > 255 || *stop != '\0')
            return std::nullopt;
        bytes[i] = uint8_t(value);
        start = end + 1;
    }
    return bytes;
}

} // namespace

std::optional<std::array<uint8_t, 4>> ParseDotted(std::string_view text)
{
    return ParseParts<4>(text, ".", 10);
}

std::optional<std::array<uint8_t, 6>> ParseMac(std::string_view text)
{
    return ParseParts<6>(text, "-:", 16);
}

} // namespace printersim
