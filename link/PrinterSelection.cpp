/*
 * Holds the selected favourite's name and model class as shared globals, and turns a favourite's
 * address and settings text into what the link needs: serial or not, the port number, the setting
 * fields, and the status-bar connection text.
 */
#include "link/PrinterSelection.h"

#include "platform/rtl/ShownText.h"

#include <cctype>

WideString CurrentFavourite;
int PrinterModelClass = 0;

WideString CurrentFavouriteShownName()
{
    return ShownText(CurrentFavourite);
}

bool IsSerialAddress(const AnsiString& address)
{
    // compare with a length of 3 also handles shorter addresses: "CO" differs and gives false.
    return address.compare(0, 3, "COM") == 0;
}

int ComPortNumberOfAddress(const AnsiString& address)
{
    int number = 0;
    // Only the 4th and 5th characters are read, stopping at the first non-digit: "COM12" gives 12,
    // "COM1x" gives 1, and "COMx" gives 0.
    for (size_t i = 3; i < 5 && i < address.size() && std::isdigit((unsigned char)address[i]); ++i)
        number = number * 10 + (address[i] - '0');
    return number;
}

std::vector<AnsiString> SplitLinkSettings(const AnsiString& settings)
{
    // Starts with one empty field, so an empty text gives one empty field and "9600,,8" keeps an
    // empty middle field.
    std::vector<AnsiString> fields(1);
    for (char c : settings) {
        if (c == ',')
            fields.emplace_back();
        else if (c != ' ')
            fields.back() += c;
    }
    return fields;
}

AnsiString ConnectionText(const TCommunicationsControls& controls)
{
    // A CommunicateUsing of 1 selects the network text; any other value gives the serial text.
    if (controls.CommunicateUsing() == 1)
        return "IP " + controls.NetworkIPAddress() + " :" + controls.SocketPort();
    return "COM " + controls.ComPortText() + ":" + controls.BaudRateText() + "," + controls.ParityText() +
           "," + controls.DataText() + "," + controls.StopText();
}
