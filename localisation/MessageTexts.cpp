#include "localisation/MessageTexts.h"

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
    int Index;
    const char16_t* Text;
};

const std::vector<TAddedText> AddedTexts = {
    // 170 .. 259: texts of every window that were fixed in English, and
    // messages made from one format text.

    // 260 .. 289: the network monitor, its tiles and the printer link.
    {260, u"No more printers can be added: the monitor watches at most %0:d."},
    {261, u"The test e-mail was not sent: %0:s"},
    {262,
     u"The printer layout has changed since it was last saved. Load the saved layout and lose the changes?"},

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
    {304, u"\"%0:s\" Is not a valid integer value"},

    // 320 .. 369: users and login, fonts, post-view, send files, multi-label,
    // the communications and favourites windows.
    {320, u"User \"%0:s\": the name holds \"%1:s\", a character that the program's code page cannot hold. "
          u"Please use other characters."},
    {321, u"User \"%0:s\": the password holds a character that the program's code page cannot hold. Please "
          u"use other characters."},
    {322, u"Warning - these fonts are over 256K and may not work in the printer: %0:s"},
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
    {332, u"The file \"%0:s\" exists already. Overwrite it?"},
    {333, u"The picture cannot be saved as \"%0:s\": %1:s"},
    {334, u"The printer was asked to print."},
    {335, u"Post-view reads back what a printer of the Zelt family printed; the selected printer has none."},
    {336, u"Fonts sent to the printer: %0:d."},
    {337, u"Users sent to the printer: %0:d."},
    {338, u"The printer's security is on: users must log in."},
    {339, u"The printer's security is off."},
    {340,
     u"The printer refused: only a manager who is logged in can switch security off. Log in as a manager "
     u"first."},
    {341, u"Labels sent to the printer as one multi-label: %0:d."},
    {342, u"No users entered"},
    {343, u"User %0:d: all users must have names"},
    {344, u"User %0:d: all users must have passwords"},
    {345, u"User %0:d: all passwords must be entered twice"},
    {346, u"User %0:d: user names cannot hold control characters"},

    // 370 .. 409: the diagnostics window.
    {370, u"The value of \"%0:s\" cannot go to the printer: it holds a line break or another control "
          u"character, or it is not a number the printer takes. Please type it again."},
    {371, u"These settings are not sent, because their values cannot go to the printer: %0:s."},
    {372, u"The report is not saved: \"%0:s\" holds a line break. Please correct it and save again."},
    {373, u"line %0:d of the comments"},
    {374, u"The report could not be written to \"%0:s\": %1:s. A report of that name is left as it was."},
    {375, u"The printer's label is saved as \"%0:s\"."},
    {376, u"knowledge.ini missing: the knowledge base belongs in the folder \"knowledge\" of the program's "
          u"data folder (%0:s)."},
    {377, u"\"%0:s\" is no scope file of a printer: it is larger than %1:d MB, more than a printer can "
          u"record."},

    // 410 .. 449: the label editor, the main window and its dialogs.
    {410, u"No backup was made: \"%0:s\" could not be read. The earlier backup stays as it was."},
    {411, u"No backup was made: \"%0:s\" could not be written."},

    // 450 .. 479: the widget layer and the platform underneath.
};

const char16_t* EnglishText(int index)
{
    if (index < 0 || index >= MessageTextCount)
        return nullptr;
    if (index < PrinterMessageTextCount)
        return EnglishTexts[size_t(index)];
    for (const TAddedText& added : AddedTexts)
        if (added.Index == index)
            return added.Text;
    return nullptr;
}

std::array<WideString, MessageTextCount> EnglishTable()
{
    std::array<WideString, MessageTextCount> table;
    for (int i = 0; i < MessageTextCount; ++i)
        if (const char16_t* text = EnglishText(i))
            table[size_t(i)] = text;
    return table;
}

} // namespace

std::array<WideString, MessageTextCount> MessageTexts = EnglishTable();

WideString EnglishMessageText(int index)
{
    const char16_t* text = EnglishText(index);
    return text ? WideString(text) : WideString();
}

void LoadEnglishMessageTexts()
{
    MessageTexts = EnglishTable();
}
