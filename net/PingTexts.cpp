/*
 * Holds the English fallback for each ping text number and maps ICMP echo status codes to those
 * numbers. PingText looks an entry up in the message table, falls back to the English here, fills
 * placeholders with WideFormat, and returns the result as UTF-8.
 */
#include "net/PingTexts.h"

#include "platform/rtl/Conversions.h"
#include "platform/rtl/SystemTexts.h"

#include <iterator>

namespace {

// Each entry pairs a text number with its English. Markers such as %0:s and %1:s are the
// placeholders PingText fills from its values, in order.
constexpr TSystemText PingEnglishTexts[] = {
    {PingTextUnableToResolve, u"Unable to resolve %0:s"},
    {PingTextInvalidHostAddress, u"Invalid host address"},
    {PingTextStatusFirst + 0, u"No error"},
    {PingTextStatusFirst + 1, u"Buffer too small"},
    {PingTextStatusFirst + 2, u"Destination network unreachable"},
    {PingTextStatusFirst + 3, u"Destination host unreachable"},
    {PingTextStatusFirst + 4, u"Destination protocol unreachable"},
    {PingTextStatusFirst + 5, u"Destination port unreachable"},
    {PingTextStatusFirst + 6, u"No resources"},
    {PingTextStatusFirst + 7, u"Bad option"},
    {PingTextStatusFirst + 8, u"Hardware error"},
    {PingTextStatusFirst + 9, u"Packet too big"},
    {PingTextStatusFirst + 10, u"Request timed out"},
    {PingTextStatusFirst + 11, u"Bad request"},
    {PingTextStatusFirst + 12, u"Bad route"},
    {PingTextStatusFirst + 13, u"TTL expired in transit"},
    {PingTextStatusFirst + 14, u"TTL expired in reassembly"},
    {PingTextStatusFirst + 15, u"Parameter problem"},
    {PingTextStatusFirst + 16, u"Source quench"},
    {PingTextStatusFirst + 17, u"Option too big"},
    {PingTextStatusFirst + 18, u"Bad Destination"},
    {PingTextStatusFirst + 19, u"Address deleted"},
    {PingTextStatusFirst + 20, u"Spec MTU change"},
    {PingTextStatusFirst + 21, u"MTU change"},
    {PingTextStatusFirst + 22, u"General failure"},
    {PingTextStatusFirst + 23, u"Pending"},
    {PingTextOtherStatus, u"ICMP error #%0:d"},
    {PingTextGeneralFailureWhy, u"General failure: %0:s"},
    {PingTextNotPermitted,
     u"Ping is not permitted: a raw ICMP socket needs the capability CAP_NET_RAW (for example \"setcap "
     u"cap_net_raw+ep %0:s\"), and an ICMP datagram socket needs one of the process's groups within "
     u"net.ipv4.ping_group_range (now \"%1:s\")."},
    {PingTextNoIcmpSocket, u"Cannot open an ICMP socket: %0:s."},
};
// The echo statuses in the order of their texts.
constexpr int StatusCodes[] = {0,     11001, 11002, 11003, 11004, 11005, 11006, 11007,
                               11008, 11009, 11010, 11011, 11012, 11013, 11014, 11015,
                               11016, 11017, 11018, 11019, 11020, 11021, 11050, 11255};
// There are 24 status codes, and 802 + 24 = 826 = PingTextOtherStatus. Adding a code without a
// matching text number breaks the build here.
static_assert(PingTextStatusFirst + int(std::size(StatusCodes)) == PingTextOtherStatus,
              "a text for each status");

} // namespace

// A linear search by position: 11010 is the eleventh code (index 10), so it maps to 802 + 10 =
// 812, "Request timed out". A code not in the list, such as 11100, gives 826.
int PingStatusTextNumber(int status)
{
    for (size_t i = 0; i < std::size(StatusCodes); ++i)
        if (StatusCodes[i] == status)
            return PingTextStatusFirst + int(i);
    return PingTextOtherStatus;
}

const char16_t* PingTextEnglish(int number)
{
    return EnglishOf(PingEnglishTexts, number);
}

// The message table's text wins; the English is used only when the table has nothing for this
// number. With no values the text is not formatted at all, so its placeholder markers remain as
// written.
AnsiString PingText(int number, std::initializer_list<TVarRec> values)
{
    WideString text = SystemText(number);
    if (text.empty())
        if (const char16_t* english = PingTextEnglish(number))
            text = english;
    return UTF8Encode(values.size() == 0 ? text : WideFormat(text, values));
}
