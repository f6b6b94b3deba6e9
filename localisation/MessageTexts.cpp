/*
 * Holds the English text of every message number and the table of texts in the current language
 * that the program shows. EnglishText looks a number up in the printer table, then in the system,
 * mail and ping layers, and then in the sparse table of added texts, and EnglishTable turns every
 * number into one array. MessageTexts starts as that English array, and MessageText, MessageMaker
 * and FileTypeName read it at the time they are called. TakenTranslation decides whether a
 * translated text may replace the English one by comparing their format placeholders. A static
 * initializer at the end hands MessageText and FileTypeName to the system layer, so that layer
 * shows its texts from this table.
 */
#include "localisation/MessageTexts.h"

#include "localisation/MessageNumbers.h"
#include "net/MailTexts.h"
#include "net/PingTexts.h"
#include "platform/rtl/SystemTexts.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <vector>

namespace {

// Entries without a text stay empty until a language file fills them.
const std::array<const char16_t*, PrinterMessageTextCount> EnglishTexts = {
    /*   0 */ u"Density is set as a percentage. 100 sets the darkest print allowed for the current printhead",
    /*   1 */ u"Speed is set in millimetres per second (mm/s). This is only used on Intermittent printers",
    /*   2 */ u"Set the number of printers for the current batch. Zero means infinite",
    /*   3 */ u"Set the password used to access the printer",
    /*   4 */ u"Set the resistance of the currently fitted printhead. Valid range 1000-1500 ohms",
    /*   5 */
    u"Print delay. This is the time (Intermittent Printers) or distance (Continuous Printers) to delay after "
    u"the print signal before printing",
    /*   6 */ u"The size in metres of foil being used on the printer",
    /*   7 */ u"The size in metres at which the printer should flag a low foil warning",
    /*   8 */ u"Is the print signal active high or low",
    /*   9 */ u"Should the error relay fire active high or low",
    /*  10 */ u"Should the inhibit should be high or low when printing",
    /*  11 */ u"When on, the print buffer stores print signals that arrive while the printer is printing",
    /*  12 */ u"Set the orientation of the print. Can be reversed, rotated 180 or both",
    /*  13 */
    u"When traverse is on, the printer will try to save foil by printing the format side by side to the "
    u"previous print",
    /*  14 */ u"Enter the current time. Sets the real time clock on the printer",
    /*  15 */ u"Enter the current date. Sets the real time clock on the printer",
    /*  16 */ u"Read the current values for the settings on this page from the printer",
    /*  17 */ u"When using foilsave less foil moves under the head than the distance the head has printed",
    /*  18 */ u"Click to close and discard unsaved changes",
    /*  19 */ u"Click to send changes to printer",
    /*  20 */ u"To change password. Enter old password, then enter new password and confirm it",
    /*  21 */ u"Print count is the number of prints completed in the current batch",
    /*  22 */ u"The currently fitted printhead serial number",
    /*  23 */ u"Should continuous printer rewind be used. It saves foil but increases the printing time",
    /*  24 */ u"Show the ten most recent errors the printer has seen since power was switched on",
    /*  25 */ u"Printer did not respond",
    /*  26 */ u"Printer responded on settings - Port ",
    /*  27 */ u"Printer width unknown",
    /*  28 */ u"The software will not respond for the 1 minute duration of this test",
    /*  29 */ u"Yes",
    /*  30 */ u"No",
    /*  31 */ u"Error opening script file",
    /*  32 */ u"Label saved to Label.vnl",
    /*  33 */ u"No text entered",
    /*  34 */ u"No response / Unreachable",
    /*  35 */
    u"Printer data: Status light condition, label name, network fitted, software version, foil left.",
    /*  36 */ u"Cannot delete this font",
    /*  37 */ u"Only 9 labels can be open at once",
    /*  38 */ u"Save label?",
    /*  39 */ u"Enter the new line width (mm)",
    /*  40 */ u"Maximum objects on label reached",
    /*  41 */ u"File not found",
    /*  42 */ u"File already open",
    /*  43 */ u"Max size ",
    /*  44 */ u"Is not a valid integer value",
    /*  45 */ u"Invalid check character",
    /*  46 */ u"Not implemented barcode type",
    /*  47 */ u"Invalid character",
    /*  48 */ u"Unsupported barcode or syntax error",
    /*  49 */ u"Wrong character",
    /*  50 */ u"Printer in diagnostics mode. Exit diagnostics mode?",
    /*  51 */ u"New passwords do not match",
    /*  52 */ u"Password is not correct",
    /*  53 */ u"Unknown favourite stored in label named -",
    /*  54 */ u"Add to favourites?",
    /*  55 */ u"Wrong number of input characters",
    /*  56 */ u"Nothing to save",
    /*  57 */ u"File exists overwrite?",
    /*  58 */ u"Serial port already open",
    /*  59 */ u"Printer must be added/selected from favourites",
    /*  60 */ u"Cannot connect to ",
    /*  61 */ u"No Port Specified",
    /*  62 */ u"Specified port does not exist",
    /*  63 */ u"Barcode valid",
    /*  64 */ u"Barcode not valid",
    /*  65 */ u"Warning font not found",
    /*  66 */ u"",
    /*  67 */ u"",
    /*  68 */ u"",
    /*  69 */ u"",
    /*  70 */ u"",
    /*  71 */ u"",
    /*  72 */ u"Circle",
    /*  73 */ u"Rectangle",
    /*  74 */ u"Rounded",
    /*  75 */ u"Filled Circle",
    /*  76 */ u"Filled Rectangle",
    /*  77 */ u"Filled Rounded",
    /*  78 */ u"Text",
    /*  79 */ u"Line",
    /*  80 */ u"Graphic",
    /*  81 */ u"Barcode",
    /*  82 */ u"Problem reading language files",
    /*  83 */ u"Print Number",
    /*  84 */ u"Value Printed",
    /*  85 */ u"Incremented by",
    /*  86 */ u"Repetition",
    /*  87 */ u"Untitled",
    /*  88 */ u"January",
    /*  89 */ u"February",
    /*  90 */ u"March",
    /*  91 */ u"April",
    /*  92 */ u"May",
    /*  93 */ u"June",
    /*  94 */ u"July",
    /*  95 */ u"August",
    /*  96 */ u"September",
    /*  97 */ u"October",
    /*  98 */ u"November",
    /*  99 */ u"December",
    /* 100 */ u"Content has too many characters",
    /* 101 */ u"Cannot use while monitor is active",
    /* 102 */ u"Maximum printers",
    /* 103 */ u"Monitor Started",
    /* 104 */ u"Monitor Stopped",
    /* 105 */ u"Printer has an error",
    /* 106 */ u"Printer low on foil",
    /* 107 */ u"Varnimo printer notification",
    /* 108 */ u"Notification email sent to",
    /* 109 */ u"Test email from Varnimo",
    /* 110 */ u"Printer not ready to receive. Check the cable is connected",
    /* 111 */ u"Please enter the correct number of characters",
    /* 112 */ u"Set the ethernet details (IP, Subnet, Gateway. Format=xxx.xxx.xxx.xxx).READ ONLY",
    /* 113 */ u"Input string too long",
    /* 114 */ u"Barcode does not fit rectangle",
    /* 115 */ u"No input characters",
    /* 116 */ u"Logged out",
    /* 117 */ u"Font not found on system. Position",
    /* 118 */ u"Set the spit delay. The initial time before the spit interval is used.",
    /* 119 */
    u"Set the spit interval. Spitting ink periodically can prevent ink drying and clogging the printhead",
    /* 120 */ u"Print stretch is used to multiply the width of the printed label",
    /* 121 */
    u"Set the printhead closing time. The time after the print when the printhead cover should close",
    /* 122 */ u"Set for how many prints the printer should continue when the ink is low",
    /* 123 */ u"Use an external or internal encoder to determine printing speed",
    /* 124 */ u"Keep printing label while product is passing",
    /* 125 */ u"Maximum label width 2000mm, maximum label height 500mm",
    /* 126 */ u"At least one user MUST be a manager",
    /* 127 */ u"Error with Text generation. Delete field.",
    /* 128 */ u"Warning - Font is over 256K and may not work in printer",
    /* 129 */ u"The language to be used for month date fields",
    /* 130 */ u"English",
    /* 131 */ u"French",
    /* 132 */ u"German",
    /* 133 */ u"Spanish",
    /* 134 */ u"Italian",
    /* 135 */ u"Dutch",
    /* 136 */ u"Operator",
    /* 137 */ u"Manager",
    /* 138 */ u"Changes will be applied when printer is restarted",
    /* 139 */ u"Time to debounce the print signal in ms",
    /* 140 */ u"Multi label limit reached",
    /* 141 */ u"Monday",
    /* 142 */ u"Tuesday",
    /* 143 */ u"Wednesday",
    /* 144 */ u"Thursday",
    /* 145 */ u"Friday",
    /* 146 */ u"Saturday",
    /* 147 */ u"Sunday",
    /* 148 */ u"Set the X-Offset in mm. Used to move the printed position of the image",
    /* 149 */ u"Set the Y-Offset in mm. Used to move the printed position of the image",
    /* 150 */ u"Should the ink out signal be active high or low",
    /* 151 */ u"Should the low ink/foil warning signal be active high or low",
    /* 152 */ u"",
    /* 153 */ u"Problem writing to registry. No access. Login as administrator.",
    /* 154 */ u"Problem writing file. No access. Choose another folder or ask an administrator for access.",
    /* 155 */ u"Indexing - Adjust the foil gap between prints ( in 1/12mm )",
    /* 156 */ u"",
    /* 157 */ u"",
    /* 158 */ u"",
    /* 159 */ u"",
    /* 160 */ u"",
    /* 161 */ u"",
    /* 162 */ u"",
    /* 163 */ u"",
    /* 164 */ u"",
    /* 165 */ u"",
    /* 166 */ u"",
    /* 167 */ u"",
    /* 168 */ u"",
    /* 169 */ u"",
};

// Texts of our own after the printers' table. Each part of the program keeps
// its range, so that a number, once given, never moves; an unused number
// stays empty and asks no translation.
struct TAddedText {
    // The message number: at least PrinterMessageTextCount and below MessageTextCount (checked by
    // the static_asserts below), and higher than the entry before it.
    int Index;
    // The English text; it may hold WideFormat placeholders such as "%0:s" or "%1:d", which a
    // translation must keep (see TakenTranslation).
    const char16_t* Text;
};

// Sparse and in rising order. Numbers that are missing here belong to the system, mail or ping
// layers, or are unused; EnglishText asks those layers before this table. EnglishText searches
// this table from front to back, so its order only matters for the rising-order check below.
constexpr TAddedText AddedTexts[] = {
    // 170 .. 259: texts of every window that were fixed in English, and
    // messages made from one format text.
    {170, u"Clear the user list here and the printer's list of users?"},
    {171, u"No user in the list is a manager. Enable security all the same? Only a manager can change the "
          u"printer's settings or switch security off again."},
    {172,
     u"The user list cannot be written to \"Users.INI\" in the data folder; the file is left as it was."},
    {173, u"Delete every font the printer holds? Labels that use them print without them until they are "
          u"loaded again."},
    {174, u"The font \"%0:s\" is not sent: its font name \"%1:s\" is empty or holds control characters."},
    {175, u"The default font files cannot all be put into the folder \"internal fonts\" of the data folder."},
    {176, u"The favourite printers could not be saved to \"Port.ini\"."},
    {177, u"The label list cannot be written to \"%0:s\"."},
    {178, u"\"%0:s\" cannot be written; a file of that name is left as it was."},
    {179, u"The printer's label could not be saved to \"%0:s\" (%1:s)."},
    {180, u"\"%0:s\" cannot be read."},
    {181, u"The file \"%0:s\" cannot be read; it is passed over."},
    {182, u"The file cannot be copied to \"%0:s\"; the files after it are not copied either."},
    {183, u"The picture \"%0:s\" cannot be shown: %1:s"},
    {184, u"The post-view picture could not be kept in \"%0:s\"; it is shown all the same."},
    {185, u"There is no picture to save."},
    {186, u"Printer parameters"},
    {187, u"Printer parameters: %0:s"},
    {188, u"Foil left: %0:d %%"},
    {189, u"Mail password"},
    {190, u"The printer type \"%0:s\" of the favourite \"%1:s\" is not a known printer model. It is treated "
          u"as a Zelt printer; edit the favourite to choose its printer type."},
    {191, u"Print makes label text for printers of the Zelt family only; the selected printer is of another "
          u"kind."},
    {192, u"The printer's reply to the label broke off; the printer may not have taken the label."},
    {193, u"%0:d Bit"},
    {194,
     u"Some graphics were not pasted: the label's pictures would take more than %0:d MB of memory together."},
    {195,
     u"The file name \"%0:s\" has characters that label file names cannot hold. Please choose another name."},
    {196, u"This is a BETA version, not for release!"},
    {197, u"Speed must be a number from %0:d to %1:d."},
    {198, u"Density must be a number from %0:d to %1:d."},
    {199, u"%0:s holds a line break or another control character, which cannot go to the printer. Please "
          u"type it again."},
    {201, u"The picture of %0:s lies outside the folder \"knowledge\" and is not shown."},
    {202, u"\"%0:s\" is no print-cycle profile: it holds line breaks or other control characters."},
    {203, u"Missing"},
    {204, u"Not tested: the printer gave no number for this setting."},
    {205, u"The report is saved, but the name \"%0:s\" could not be added to \"%1:s\"."},
    {207, u"The scope data are shown, but \"%0:s\" could not be written (%1:s)."},
    {209, u"The scope data are drawn only in part: %0:s"},
    {210, u"Not connected"},
    {211, u"Connected: %0:s"},
    {212, u"Connected: %0:s, sending"},
    {214, u"Please connect to a port first."},
    {215, u"Please enter how often to send the message: a number from 1 to %0:d."},
    {216, u"Please enter the character as its code: a number from 0 to 255."},
    {217, u"Only %0:d of %1:d messages went out: the port stopped taking data."},
    {218, u"The printer's solenoid distance is not a whole number: \"%0:s\"."},
    {219, u"The printer's interrupt activity is not a whole number: \"%0:s\"."},
    {220, u"The printer's input level is not a whole number: \"%0:s\"."},
    {221, u"The printer's model is not a whole number: \"%0:s\"."},
    {222, u"Please choose the printer model first."},
    {223, u"%0:s Pixels"},
    {224, u"A label holds at most %0:d objects: 1 object was left out."},
    {225, u"A label holds at most %0:d objects: %1:d objects were left out."},
    {226, u"Printer reply damaged: its length is missing or not a number"},
    {227, u"Printer reply incomplete: %0:d of %1:d bytes came before the time-out."},
    {228, u"Message too long for this printer: at most %0:d bytes can be sent at once."},
    {229, u"No permission to open %0:s (%1:s). Add your user to the 'dialout' group and log in again."},
    {230, u"Port %0:s is out of range: a TCP port is a number from 1 to 65535."},
    {231, u"Unknown serial comms message"},
    {232, u"StCommTimeouts function failed"},
    {233, u"Connect Error: %0:s"},
    {234, u"Disconnect Error: %0:s"},
    {235, u"No default USB / SD directory is set; choose one in the preferences before copying files to it."},
    {236, u"The default USB / SD directory \"%0:s\" does not exist; insert the card or choose another folder "
          u"in the preferences."},
    {242, u"There is no post-view of this kind."},
    {243, u"The printer's post-view reply does not begin with its width and height (eight digits); nothing "
          u"is shown."},
    {244, u"The printer's post-view reply gives a picture of %0:d by %1:d pixels, which cannot be shown (at "
          u"least %2:d by 1)."},
    {245, u"The file cannot be read."},
    {246, u"It holds no picture."},
    {247, u"GetCommState Error"},
    {248, u"BuildCommState Error"},
    {249, u"SetCommState Error"},
    {250, u"This computer has no network address."},
    {251, u"Printers cannot be detected: %0:s"},
    {252, u"More than %0:d printers answered; the list shows the first %0:d."},
    {253, u"The network connections tool \"%0:s\" is not installed."},
    {254, u"Error #%0:d when running 'gethostname'."},
    {255, u"The printer answered with nothing."},
    {256, u"An e-mail is being sent; this one is left out."},
    {257, u"The name of the picture \"%0:s\" holds characters that Network.ini cannot keep; rename it or "
          u"choose another."},
    {258, u"The layout and settings changed since they were last saved and are kept; \"Load network setup\" "
          u"brings back the stored ones."},
    {259, u"%0:s : Font not found on system. Position %1:d"},

    // 260 .. 289: the network monitor, its tiles and the printer link.
    {261, u"The test e-mail was not sent: %0:s"},
    {262,
     u"The printer layout has changed since it was last saved. Load the saved layout and lose the changes?"},
    {263, u"The password is kept in the desktop's secret store, never in Network.ini."},
    {264, u"No secret store answers: the password is kept for this session only."},
    {265, u"No secret store answers on this desktop. The mail password of \"%0:s\" at \"%1:s\" is kept in "
          u"memory until the program ends:"},
    {266, u"The mail password found in Network.ini was moved to the desktop's secret store and removed from "
          u"the file."},
    {267, u"The mail password found in Network.ini was removed from the file; no secret store answers, so it "
          u"is kept for this session only."},
    {268, u"The mail password in Network.ini could not be removed from the file; delete its \"Password\" "
          u"line by hand."},
    {269, u"Notification email sent to %0:s"},
    {270, u"A mail setting holds a line break or another control character; no e-mail is sent."},
    {271, u"A line of the e-mail holds a line break; no e-mail is sent."},
    {272, u"No e-mail address is given; no e-mail is sent."},
    {273, u"Warnings go to one e-mail address; \"%0:s\" holds %1:d."},
    {274, u"\"%0:s\" is not an e-mail address; no e-mail is sent."},
    {275,
     u"The mail server \"%0:s\" is not a host name, optionally followed by \":\" and a port; no e-mail is "
     u"sent."},
    {276,
     u"The network monitor's printer layout and settings differ from those saved in \"%0:s\". Save them?"},

    // 290 .. 319: the printer parameters window.
    {290, u"\"%0:s\" holds a line break or another control character, which would cut the command to the "
          u"printer in two. Remove it and press Update again."},
    {291, u"\"%0:s\" takes a whole number: digits only."},
    {292, u"\"%0:s\" takes a whole number: digits, with a minus sign before them for a value below zero."},
    {293, u"\"%0:s\" takes a whole number from %1:d to %2:d."},
    {294, u"\"%0:s\" must be four numbers from 0 to 255 separated by dots, such as 192.168.1.100."},
    {295, u"\"%0:s\" holds the character \"%1:s\", which the printer cannot take: it would arrive as \"?\". "
          u"Please use other characters."},
    {296, u"The new password is empty: the printer will then have no password, and anyone can change its "
          u"settings. Remove the printer's password?"},
    {297,
     u"The printer did not take these settings: %0:s. They stay marked; press Update to send them again."},
    {298, u"The printer took every change."},
    {299, u"The printer is reached over the network. Once it takes the address %0:s, the program loses its "
          u"link to it until its favourite printer is given the new address. Change the printer's address?"},
    {300, u"%0:s.   Printer - %1:s"},
    {301, u"These changes have not been sent to the printer: %0:s. Read the printer's settings again and "
          u"discard them?"},
    {302, u"The printer \"%0:s\" keeps no settings that this window can read or change: only Zelt printers "
          u"do."},
    {303, u"No settings were read from the printer. Press \"Get settings\" to try again."},
    {304, u"\"%0:s\" is not a valid integer value"},

    // 320 .. 369: users and login, fonts, post-view, send files, multi-label,
    // the communications and favourites windows.
    {320, u"User \"%0:s\": the name holds \"%1:s\", a character that the program's code page cannot hold. "
          u"Please use other characters."},
    {321, u"User \"%0:s\": the password holds a character that the program's code page cannot hold. Please "
          u"use other characters."},
    {323, u"Slots %0:d and %1:d would both send the font \"%2:s\", and the printer keeps only one font of a "
          u"name. Nothing is sent: choose another font for one of them."},
    {324, u"The printer's font list is %0:d bytes long, more than the names and sizes of eight fonts take "
          u"(at most %1:d): it is not shown."},
    {325, u"The printer's post-view is %0:d by %1:d pixels, larger than its head prints at this scale (at "
          u"most %2:d by %3:d): nothing is shown."},
    {326, u"The file \"%0:s\" is not a label file (a label's name ends in \".vnl\" and it begins with a word "
          u"of the "
          u"label language): nothing is sent or saved."},
    {327, u"The label list \"%0:s\" names a file longer than %1:d characters: the list is not opened."},
    {328, u"The labels of the list come to %0:d bytes, more than a multi-label may hold (%1:d bytes): "
          u"nothing is sent or saved."},
    {329, u"User %0:d of \"Users.INI\" has a name or password longer than %1:d characters: that user is left "
          u"out."},
    {330, u"Printer responded on settings - Port  %0:s , Baud %1:s"},
    {331, u"Printer responded on settings - Port  Address %0:s Port %1:s"},
    {333, u"The picture cannot be saved as \"%0:s\": %1:s"},
    {334, u"The printer \"%0:s\" was asked to print."},
    {335, u"Post-view reads back what a printer of the Zelt family printed; the selected printer has none."},
    {336, u"Fonts sent to the printer \"%0:s\": %1:d."},
    {337, u"Users sent to the printer \"%0:s\": %1:d."},
    {338, u"Security switched on in the printer \"%0:s\": its users must log in."},
    {339, u"Security switched off in the printer \"%0:s\"."},
    {340,
     u"The printer refused: only a manager who is logged in can switch security off. Log in as a manager "
     u"first."},
    {341, u"Labels sent to the printer \"%0:s\" as one multi-label: %1:d."},
    {342, u"No users entered"},
    {346, u"User %0:d: user names cannot hold control characters"},
    {347, u"The printer \"%0:s\" at %1:s could not be reached: %2:s"},
    {348, u"Connect Error"},
    {349, u"Disconnect Error"},
    {365, u"Please enter the address to ping in \"%0:s\"."},

    // 370 .. 409: the diagnostics window.
    {370, u"The value of \"%0:s\" cannot go to the printer: it holds a line break or another control "
          u"character, or it is not a number the printer takes. Please type it again."},
    {371, u"These settings are not sent, because their values cannot go to the printer: %0:s."},
    {372, u"The report is not saved: \"%0:s\" holds a line break. Please correct it and save again."},
    {373, u"line %0:d of the comments"},
    {374, u"The report could not be written to \"%0:s\": %1:s. A report of that name is left as it was."},
    {376, u"knowledge.ini missing: the knowledge base belongs in the folder \"knowledge\" of the program's "
          u"data folder (%0:s)."},
    {377, u"\"%0:s\" is no scope file of a printer: it is larger than %1:d MB, more than a printer can "
          u"record."},
    {378, u"Sending %0:s to %1:s ..."},
    {379, u"Sent %0:s to %1:s. The printer answered: %2:s"},
    {380, u"Sent %0:s to %1:s. The printer took it."},
    {381, u"Sending %0:s to %1:s failed: %2:s"},
    {382, u"Sending %0:s to %1:s did not finish."},
    {383, u"The printer's reading of the printhead temperature \"%0:s\" is not a number."},
    {384, u"The printer's reading of the board temperature \"%0:s\" is not a number."},
    {385, u"The printer's reading of the air pressure \"%0:s\" is not a number."},
    {386, u"The printer's reading of the head voltage \"%0:s\" is not a number."},
    {387, u"The printer's raw printhead value is not a whole number: \"%0:s\"."},
    {388, u"Send the settings of this report to the printer? Every writable setting is written, its IP "
          u"address, subnet mask, gateway and model among them."},
    {389, u"Set the printer's service counters (prints done and service time) back to 0?"},
    {390, u"Put every setting of the printer back to its factory default?"},
    {391, u"Clear the printer's list of errors?"},
    {392, u"The profile"},
    {393, u"The test time"},
    {394, u"The print-cycle profile"},
    {395, u"Test parameter %0:d"},
    {396, u"A voltage"},
    {397, u"The profile file \"%0:s\" cannot be opened."},
    {398, u"\"%0:s\" is no print-cycle profile: it is larger than %1:d KB."},
    {399, u"The profile file \"%0:s\" cannot be read."},
    {400, u"%0:d bytes"},

    // 410 .. 449: the label editor, the main window and its dialogs.
    {410, u"No backup was made: \"%0:s\" could not be read. The earlier backup stays as it was."},
    {411, u"No backup was made: \"%0:s\" could not be written."},
    {440, u"File already open: %0:s"},
    {441, u"\"%0:s\": Save label?"},

    // 450 .. 479: the widget layer and the platform underneath (455 is the
    // file dialogs', platform/rtl/SystemTexts.cpp); label files and label
    // lists from 470.
    {470, u"Unknown favourite stored in label named - \"%0:s\". Add to favourites?"},
    {471, u"File not found: %0:s"},
    {472, u"The label file cannot be read: %0:s"},
    {473, u"The file is too large to be a label: %0:s"},
    {474, u"The file is not a label: %0:s"},
    {475, u"File not found %0:s"},
    {476,
     u"The pictures of this label would take more than %0:d MB of memory together; the label is not opened: "
     u"%1:s"},
    {477, u"The label \"%0:s\" was made in another language: its text is not in the code page %1:d, so some "
          u"letters show wrongly. The file is left as it is."},
    {478, u"The label is saved as \"%0:s\". Its title stays \"%1:s\": \"%2:s\" cannot be written in the "
          u"code page %3:d that labels are kept in."},
    {479,
     u"The favourite \"%0:s\" cannot be stored with the label: \"%1:s\" is not in the code page %2:d that "
     u"labels are kept in. Rename it or choose another."},

    // 480 .. 519: the code page of labels and 8-bit text.
    {480, u"\"%0:s\" cannot be written in the code page %1:d that labels are kept in, so it was not typed. "
          u"Text in any script goes on a label with the kind \"%2:s\"."},
    {481, u"\"%0:s\" cannot be written in the code page %1:d that labels are kept in, so it was not typed. "
          u"A barcode holds only characters of that code page."},
    {482,
     u"\"%0:s\" cannot be written in the code page %1:d that this field is kept in, so it was not typed."},
    {483, u"Label files, the label texts sent to the printer and printer commands use the code page %0:d of "
          u"this language from the next start of the program. Until then they keep the code page %1:d. "
          u"Settings files are kept in UTF-8 in any language."},
    {518,
     u"Labels and printer commands use the code page %0:d of this language from the next start of the "
     u"program. Until then they keep the code page %1:d, which cannot hold this language's month and day "
     u"names, so dates on labels keep the names they had (\"%2:s\")."},
    {519, u"\"%0:s\" and %1:d more characters cannot be written in the code page %2:d that this text is kept "
          u"in, so they were left out."},

    // 520 .. 599: texts of every folder that were fixed in English; 521 .. 529
    // are the layers' below this table (platform/rtl/SystemTexts.cpp).
    {520, u"Confirm"},
    {530, u"Varnimo Labels"},
    {531, u"All Files"},
    {532, u"Varnimo Label Lists"},
    {533, u"Text file"},
    {534, u"Bitmaps"},
    {535, u"Print Cycle Diagnostic File"},
    {536, u"Pictures"},
    {537, u"The settings file \"%0:s\" cannot be read (%1:s); the program starts with its defaults."},
    {538, u"it is not a file"},
    {539, u"it is larger than a settings file can be"},
    {540, u"The place of the %0:s tool bar in the settings file is damaged; the bar stays where the window "
          u"puts it."},
    {541, u"Problem writing file. The disk is full."},
    {542, u"Problem writing file. The disk is read-only."},
    {543, u"Problem writing file."},
    {544, u"Received %0:d from %1:s in %2:d msecs"},
    {545, u"Cannot ping host (%0:s) : %1:s"},
    {546, u"%0:s is missing from the reply; the value is unknown."},
    {547, u"%0:s \"%1:s\" is not a number; the value is unknown."},
    {548, u"READ_FOIL_LENGTH is %0:d, so the share of foil left is unknown."},
    {549, u"Network.ini: \"%0:s\" of %1:s in [%2:s] is not a number; 0 is taken."},
    {550, u"The log folder \"%0:s\" could not be made: %1:s"},
    {551, u"The log \"%0:s\" could not be made: %1:s"},
    {552, u"The log \"%0:s\" could not be written: %1:s"},
    {553, u"The log \"%0:s\" keeps its name: %1:s"},
    {554, u"The log folder \"%0:s\" holds too many logs of this second."},
    {555, u"The mail server did not finish in time"},
    {556, u"%0:s ms"},
    {557, u"%0:s minutes"},
    {558, u"%0:s mm"},
    {559, u"%0:s per minute"},
    {560, u"%0:s bar"},
    {561, u"%0:s Bytes"},
    {562, u"%0:s KB"},
    {563, u"%0:s MB"},
    {564, u"%0:s GB"},
    {565, u"%0:s. Max size  %1:d"},
    {566, u"Cable Tight"},
    {567, u"Print\tCycle ms\tInhibit ms\tPPM"},
    {568, u"Unknown barcode error"},
    // The printer link's socket errors, by their codes in TcpErrorTexts.
    {569, u"The blocking Windows Socket 1.1 call was canceled"},
    {570, u"2nd parameter is not a valid pointer."},
    {571, u"The socket parameter is a listening socket"},
    {572, u"No more socket descriptors are available."},
    {573, u"The socket is marked as nonblocking and the connection cannot be completed immediately."},
    {574, u"A blocking Windows Sockets 1.1 operation is in progress."},
    {575, u"A nonblocking connect call is in progress on the specified socket. "},
    {576, u"The descriptor is not a socket."},
    {577, u"Message size larger than the maximum supported."},
    {578, u"The specified protocol is the wrong type for this socket."},
    {579, u"The specified protocol is not supported."},
    {580, u"The specified socket type is not supported in this address family."},
    {581, u"The specified address family is not supported."},
    {582, u"The socket's local address is already in use."},
    {583, u"The remote address is not a valid address "},
    {584, u"The network subsystem or the associated service provider has failed."},
    {585, u"The network cannot be reached from this host at this time."},
    {586, u"The connection has been dropped."},
    {587, u"No buffer space is available. The socket cannot be created."},
    {588, u"The socket is already connected "},
    {589, u"Socket is not connected."},
    {590, u"Socket has been shutdown."},
    {591, u"Attempt to connect timed out without establishing a connection."},
    {592, u"The attempt to connect was rejected"},
    {593, u"Remote host unreachable."},
    {594, u"Limit on the number of tasks supported has been reached."},
    {595, u"Underlying network subsystem is not ready for network communication."},
    {596, u"Current version doesn't support requested implementation."},
    {597, u"A successful WSAStartup call must occur before using this function."},
    {598, u"Unknown Socket error."},
    // The foot of the scope charts.
    {599, u"Print Cycle = %0:s ms. Prints Per Minute = %1:s. Inhibit = %2:sms. Printing = %3:s ms"},

    // 600 .. 619: the printer windows' own words.
    {600, u"All users must have names"},
    {601, u"All users must have passwords"},
    {602, u"All passwords must be entered twice"},

    // 620 .. 659: the service windows.
    {620, u"Stop"},
    {621, u"Stop waiting for the printer's answer (Esc)"},
    {622, u"Sending %0:s to %1:s was stopped: its answer was not waited for."},
    {623, u"No note of the knowledge base holds \"%0:s\". The notes are written in English: search with an "
          u"English word."},
    {624, u"The report is saved as \"%0:s\"."},

    // 660 .. 699: what the printer windows sent where, and the label
    // editor's notes.
    {660, u"Label \"%0:s\" sent to the printer \"%1:s\" (%2:s)."},
    {661, u"Logged in to the printer \"%0:s\" as \"%1:s\" (access level %2:d)."},
    {662, u"Files sent to the printer \"%0:s\": %1:d of %2:d."},
    {663, u"Files copied to \"%0:s\": %1:d of %2:d."},
    {664, u"Printer layout and settings saved to \"%0:s\"."},
    {665, u"Seconds left to wait for the printer's answer"},
    {666, u"Printers checked at %0:s"},
    {667, u"Address of \"%0:s\": %1:s"},
    {668, u"This text reaches %0:s mm beyond the label: the printer would cut it."},
    {680, u"Enter a name and choose a printer type to store this setup."},
    {681, u"Enter a name to store this setup."},
    {682, u"Choose a printer type to store this setup."},
    {683, u"Logged out of the printer \"%0:s\"."},
    {684, u"Waiting for the printer \"%0:s\" (%1:s) to answer ..."},
    {685, u"Sending to the printer \"%0:s\" (%1:s) failed: %2:s"},
    {686, u"The user list (%0:d users) is saved in \"%1:s\"."},
    {687, u"The printer's reply broke off."},
    {688, u"The user list (1 user) is saved in \"%0:s\"."},

    // 700 .. 739: what printers and files send that cannot be taken as it
    // stands.
    {700, u"\"%0:s\" is not a file, so no file can be copied there; it is passed over."},
    {701, u"The printer took these settings: %0:s."},
    {702,
     u"The link to the printer broke after these settings were sent, so whether the printer took them is "
     u"not known: %0:s. They stay marked; press Get settings to see what the printer holds."},
    {703, u"The printer announced a reply of %0:d bytes, but the answer to this command holds at most %1:d: "
          u"it was not read."},
    {704, u"The picture is %0:d by %1:d pixels, too large to open: a picture may have at most %2:d pixels "
          u"(%3:d by %3:d, for instance)."},
    {708, u"Pictures of the kind \"%0:s\" cannot be opened here."},
    {712, u"These settings were not sent to the printer: %0:s. They stay marked; press Update to send them."},
    {724, u"The printer \"%0:s\" is kept for this session only: \"%1:s\" is not text the program can read, "
          u"and nothing is written to it until it is mended."},
    {725, u"\"%0:s\" is read-only, so the program does not replace it: favourite printers added or changed "
          u"now are kept for this session only."},
    {726, u"Files an earlier version wrote were converted to UTF-8, their text read in code page %0:d:"},
    {727, u"\"%0:s\" (its old contents: \"%1:s\")"},
    {728,
     u"No settings file named the language the earlier version ran in, so the code page of the desktop's "
     u"language, %1:s, was taken: %0:d."},
    {729,
     u"\"%0:s\" holds text an earlier version wrote in code page %1:d and was not converted to UTF-8: %2:s. "
     u"It is read in that code page and left as it is."},
    {730, u"the file is read-only"},
    {735, u"Line %1:d of \"%0:s\" is not text the program can read (a NUL, or bytes that are not UTF-8). "
          u"The file is left as it is, and the program writes nothing to it until it is mended."},
    {736, u"The language file \"%0:s\" could not be read: it is not a file."},
    {737, u"The language file \"%0:s\" could not be read: it is larger than %1:d MB."},
    {738, u"The language file \"%0:s\" could not be read: %1:s"},
    {740, u"\"%0:s\" would not print as it shows:"},
    {741, u"%0:s \"%1:s\": %2:s"},
    {742, u"its letters are of another language's code page and print as letters of the code page %0:d"},
    {743, u"and %0:d more objects"},
    {744, u"Send it to the printer all the same? Nothing is sent unless you choose Yes."},
    {745,
     u"\"%0:s\" holds text an earlier version wrote in code page %1:d and could not be converted to UTF-8 "
     u"this time: %2:s. It is read in that code page, and a later start finishes its conversion."},

    // 760 .. 799: more texts that were fixed in English; 772 .. 789 and 792 are the
    // mail client's (net/MailTexts.cpp).
    {760, u" X : %0:s mm Y : %1:s mm"},
    {761, u"mm"},
    {762, u"The favourite printers could not be read: %0:s"},
    {763, u"The languages on offer could not be read: %0:s"},
    {764, u"The file type of labels could not be registered: %0:s"},
    {765, u"The settings could not be read: %0:s"},
    {766, u"The label \"%1:s\" named on the command line could not be opened: %0:s"},
    {767, u"The program's icon \"%1:s\" could not be read: %0:s"},
    {768, u"The picture \"%1:s\" for the About button could not be read: %0:s"},
    {769, u"The file type of labels could not be registered in %0:s."},
    {770, u"The file type of labels could not be registered: the folder %0:s could not be made (%1:s)."},
    {771,
     u"\"Printers.ini\": the printer \"%0:s\" in [%1:s] has no valid Width, Height or DPI; the label takes "
     u"53.3 x 90.0 mm at 12 dots/mm."},
    {790, u"Design labels for Zelt coding printers and run the printers"},
    {791, u"Varnimo label"},
    // 800 .. 829 are the ping's (net/PingTexts.cpp).
};

// Each number once: in rising order, no number can stand twice.
static_assert(std::adjacent_find(std::begin(AddedTexts), std::end(AddedTexts),
                                 [](const TAddedText& a, const TAddedText& b) {
                                     // The comparison is true for the first pair that does not
                                     // rise. adjacent_find returns end only when every number is
                                     // strictly higher than the one before it, so entries such as
                                     // {300, …}, {300, …} or {301, …}, {300, …} stop compilation.
                                     return a.Index >= b.Index;
                                 }) == std::end(AddedTexts),
              "the added texts' numbers rise");
// Because the numbers rise, bounding the first and the last entry bounds all of them. Every added
// number then falls past the printer table and inside MessageTextCount, so EnglishTable can store
// each one.
static_assert(AddedTexts[0].Index >= PrinterMessageTextCount &&
              std::end(AddedTexts)[-1].Index < MessageTextCount);

// Gives the English text of a number, or null when the number is out of range or has no owner. The
// printer table is asked first, then SystemTextEnglish, MailTextEnglish and PingTextEnglish, and
// AddedTexts last. If two places gave the same number, the earlier one would win, so AddedTexts
// leaves the layers' ranges empty.
const char16_t* EnglishText(int index)
{
    // A negative or too-large number gives null, and EnglishMessageText then gives an empty
    // string.
    if (index < 0 || index >= MessageTextCount)
        return nullptr;
    // Printer numbers come straight from the array. An entry written as u"" gives an empty text,
    // not null, so those numbers end up as empty strings in the table.
    if (index < PrinterMessageTextCount)
        return EnglishTexts[size_t(index)];
    // A layer returns null for a number it does not own, and the search then goes on to the next
    // place.
    if (const char16_t* text = SystemTextEnglish(index))
        return text;
    if (const char16_t* text = MailTextEnglish(index))
        return text;
    if (const char16_t* text = PingTextEnglish(index))
        return text;
    // A linear scan, one pass per lookup. EnglishTable calls this for each number, so building the
    // table costs about MessageTextCount times the size of AddedTexts comparisons.
    for (const TAddedText& added : AddedTexts)
        if (added.Index == index)
            return added.Text;
    // Numbers that no place claims, such as 200 or 206, end here with null.
    return nullptr;
}

// Builds a full table of English texts, indexed by message number.
std::array<WideString, MessageTextCount> EnglishTable()
{
    // Each slot starts as a default WideString and stays empty where EnglishText gives null.
    std::array<WideString, MessageTextCount> table;
    // Goes through every number in order, so the built table has the same size and indexes as
    // MessageTexts.
    for (int i = 0; i < MessageTextCount; ++i)
        if (const char16_t* text = EnglishText(i))
            table[size_t(i)] = text;
    // Returned whole. MessageTexts below and LoadEnglishMessageTexts both take the table by
    // assignment.
    return table;
}

} // namespace

// The texts in the current language, indexed by message number and starting as English. It is
// defined above SystemTextsFromTable in the same file, so it is filled before that initializer
// hands MessageText to the system layer.
std::array<WideString, MessageTextCount> MessageTexts = EnglishTable();

// Gives the English text whatever MessageTexts now holds. It returns an empty string for a number
// that is out of range or unassigned.
WideString EnglishMessageText(int index)
{
    // EnglishText may return null, and the check below keeps WideString from being built from
    // null.
    const char16_t* text = EnglishText(index);
    return text ? WideString(text) : WideString();
}

// Replaces the whole current table with English, so any translated texts loaded before are
// dropped.
void LoadEnglishMessageTexts()
{
    // Builds a fresh English table rather than patching slots, so texts of an earlier language
    // cannot linger in numbers that English leaves empty.
    MessageTexts = EnglishTable();
}

namespace {

// The placeholders of a format string, each as written ("%0:s", "%-5d"),
// sorted; "%%" is none.
std::vector<std::u16string> Placeholders(const WideString& text)
{
    // One string for each placeholder found, duplicates kept, so "%0:d … %0:d" counts twice.
    std::vector<std::u16string> found;
    // The loop index is moved forward past each placeholder (see the end of the loop), so
    // characters inside a placeholder are never read as a new "%".
    for (size_t i = 0; i < text.size(); ++i) {
        // Only a "%" can begin a placeholder; all other characters are passed over.
        if (text[i] != u'%')
            continue;
        // "%%" is a literal percent sign. Both characters are skipped, so "Foil left: %0:d %%"
        // gives only "%0:d".
        if (i + 1 < text.size() && text[i + 1] == u'%') {
            // Together with the loop's own ++i, this moves past the second "%" of the pair.
            ++i;
            continue;
        }
        // The placeholder runs from the "%" through the index, width and precision characters, and
        // then takes one more character as its type letter.
        size_t end = i + 1;
        // The characters that may stand between "%" and the type letter: digits, the ":" after an
        // index, "-" for left alignment, "." before a precision, and "*" for a width taken from
        // the values.
        static constexpr std::u16string_view inside = u"0123456789:-.*";
        while (end < text.size() && inside.find(text[end]) != std::u16string_view::npos)
            ++end;
        // A "%" at the very end, or a specification that runs to the end, takes no type letter;
        // the placeholder is then just what is there, such as "%" or "%0:".
        if (end < text.size())
            ++end;
        // For "%0:s" at i = 10, end becomes 14 and the substring is the four characters "%0:s".
        std::u16string placeholder = text.substr(i, end - i);
        // ASCII capitals are lowered, so "%0:S" in a translation matches "%0:s" in English. Other
        // letters are left as they are.
        for (char16_t& c : placeholder)
            if (c >= u'A' && c <= u'Z')
                c = char16_t(c - u'A' + u'a');
        // The spelling is compared exactly, so "%0:s" and "%s" count as different placeholders
        // even though both would take the first value.
        found.push_back(std::move(placeholder));
        // The loop's ++i then lands on end, the first character after the placeholder.
        i = end - 1;
    }
    // Sorting makes the order of the placeholders in the text irrelevant, so a translation may put
    // "%1:s" before "%0:s". Only the set and the count of each placeholder must match.
    std::sort(found.begin(), found.end());
    // An empty vector means the text has no placeholders at all; "%%" alone gives an empty vector
    // too.
    return found;
}

} // namespace

// True when both texts hold the same placeholders, each the same number of times and spelled the
// same apart from ASCII case, in any order.
bool SamePlaceholders(const WideString& english, const WideString& translation)
{
    // Example: "Speed must be a number from %0:d to %1:d." gives {"%0:d", "%1:d"}. A translation
    // that writes "%1:d … %0:d" matches, but one that drops "%1:d" or writes "%0:s" does not.
    return Placeholders(english) == Placeholders(translation);
}

// Chooses the text that a number takes from a language file: the translation when it fits,
// otherwise the English text.
WideString TakenTranslation(int index, const WideString& translation)
{
    // Read from the English source, not from MessageTexts, so a translation is always checked
    // against the English text even while another language is loaded.
    const WideString english = EnglishMessageText(index);
    // An empty translation keeps a printer-table number empty. A later number falls back to
    // English, since an empty added text would leave the program with nothing to show.
    if (translation.empty())
        return index < PrinterMessageTextCount ? translation : english;
    // A translation whose placeholders differ from the English ones is dropped for the English
    // text, so WideFormat is never given a format that asks for other values than the caller
    // passes.
    return SamePlaceholders(english, translation) ? translation : english;
}

namespace {

// Reads the number's text from MessageTexts at the time of the call, so the current language
// shows. at() throws std::out_of_range for a number outside the table instead of reading past it.
WideString FilledText(int index, TVarRecs values)
{
    // Bound by reference; the text is copied only on the path that returns it unformatted.
    const WideString& text = MessageTexts.at(size_t(index));
    // With no values the text is returned as it stands, without going through WideFormat, so a
    // text such as "Foil left: %0:d %%" keeps its "%0:d" and its "%%" unchanged.
    return values.empty() ? text : WideFormat(text, values);
}

} // namespace

// Gives the text of a number in the current language, filled with the values given. The list is
// passed to FilledText as a pointer and a count, and FilledText finishes before the list goes out
// of scope.
WideString MessageText(int index, std::initializer_list<TVarRec> values)
{
    // TVarRecs is built from the list's first element and its size, so an empty list gives an
    // empty TVarRecs and the text comes back unformatted.
    return FilledText(index, TVarRecs(values.begin(), values.size()));
}

// Makes a function that builds the message later. The values are moved into the function, and the
// text is looked up only when it is called, so a change of language between making and calling
// shows in the result.
TMessageMaker MessageMaker(int index, std::vector<TVarRec> values)
{
    // index is captured by value; values is moved into the closure and kept for as long as the
    // closure lives, so each call formats the same values again.
    return [index, values = std::move(values)] { return FilledText(index, values); };
}

// Makes a function that gives back a fixed text. It is for places that expect a TMessageMaker but
// whose text has no message number, and the text does not change with the language.
TMessageMaker TextAsSaid(WideString text)
{
    // The text is moved into the closure once; each call returns a copy of it.
    return [text = std::move(text)] { return text; };
}

// Translates a file-type name given in English by finding the number whose English text it
// matches, among the numbers in FileTypeNameTexts.
WideString FileTypeName(const WideString& english)
{
    // The names are compared with the English texts, not with MessageTexts, so the match holds
    // whatever language is loaded.
    for (int index : FileTypeNameTexts)
        if (english == EnglishText(index))
            return MessageTexts[size_t(index)];
    // A name that matches none of these numbers is returned as given, still in English.
    return english;
}

namespace {

// The layers below this table show its texts, in the current language.
[[maybe_unused]] const bool SystemTextsFromTable = [] {
    // Hands the system layer a source of texts by number and a translator of file-type names. The
    // lambda adapts MessageText to a call with a number only, so each text comes back from
    // MessageTexts without formatting.
    SetSystemTextSource([](int index) { return MessageText(index); }, FileTypeName);
    // The value only gives the initializer something to hold; the registration runs once, while
    // this file's statics are being set up, after MessageTexts above.
    return true;
}();

} // namespace
