/*
 * Keeps the recent and open file lists, numbers untitled labels and reads printer geometry from
 * the printers settings file. Names are compared without case; recent names keep their letters,
 * while open names are stored lower-cased. Printer sections are read in turn, Printer1, Printer2
 * and so on, until one has no name.
 */
#include "app/LabelDocuments.h"

#include "label/LabelFormat.h"
#include "label/MainWindowServices.h"
#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "platform/os/Folders.h"
#include "platform/os/ProfileStrings.h"
#include "platform/rtl/AnsiStrings.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/IntConv.h"
#include "platform/rtl/ShownText.h"
#include "widgets/core/WideSysUtils.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sys/stat.h>

namespace {

// The reader gets this size and the buffer is one byte longer and starts zeroed, so the text
// always ends in a zero.
constexpr DWORD IniValueBuffer = 499;
const char* const PrintersIni = ".\\Printers.ini";

AnsiString ReadPrinterValue(const AnsiString& section, const char* key)
{
    char buffer[IniValueBuffer + 1] = {};
    GetPrivateProfileStringA(section.c_str(), key, "", buffer, IniValueBuffer, PrintersIni);
    return buffer;
}

} // namespace

bool TLabelDocuments::UpdateRecentFiles(const WideString& fileName)
{
    // Names are told apart without case, as the open files are, but kept as
    // they are written: here a name in other letters is another file.
    const WideString name = WideLowerCase(fileName);
    for (const WideString& entry : RecentFiles)
        if (WideLowerCase(entry) == name)
            return false;
    // Each entry moves one place back, starting from the end, so the last entry drops out and
    // entry 0 is left for the new name.
    for (int i = RecentFileCount - 1; i > 0; --i)
        RecentFiles[size_t(i)] = RecentFiles[size_t(i - 1)];
    RecentFiles[0] = fileName;
    return true;
}

WideString TLabelDocuments::RecentCaption(int index) const
{
    if (index < 0 || index >= RecentFileCount)
        return {};
    // The names come from the settings file: shown as outside text is.
    return u"&" + AnsiToWide(IntToStr(index + 1)) + u". " + ShownText(RecentFiles[size_t(index)]);
}

bool TLabelDocuments::StoreOpenFile(const WideString& fileName)
{
    TTraceScope trace("Store File");
    const WideString name = WideLowerCase(fileName);
    // Empty entries are free slots and are skipped, so an empty name never counts as open.
    for (const WideString& entry : OpenFiles)
        if (!entry.empty() && WideLowerCase(entry) == name)
            return true;
    // When all nine entries are taken, the name is not recorded and the result is still false.
    for (WideString& entry : OpenFiles)
        if (entry.empty()) {
            entry = name;
            break;
        }
    return false;
}

void TLabelDocuments::RemoveOpenFile(const WideString& fileName)
{
    TTraceScope trace("Remove File");
    if (fileName.empty())
        return;
    const WideString name = WideLowerCase(fileName);
    for (WideString& entry : OpenFiles)
        if (!entry.empty() && WideLowerCase(entry) == name) {
            entry.clear();
            return;
        }
}

TUntitledTitle TLabelDocuments::NextUntitledTitle()
{
    // The counter is increased after it is read: a counter of 1 gives titles ending in 1 and
    // leaves 2 for the next label. Both titles carry the same number.
    const AnsiString number = IntToStr(UntitledLabelCounter++);
    return {MessageTexts[TextUntitled] + AnsiToWide(number), AnsiString(LabelFormat::UntitledTitle) + number};
}

WideString TitleFromFileName(const WideString& fileName)
{
    WideString title = WideExtractFileName(fileName);
    // The name is cut at its first dot, so "label.v1.lbl" gives "label". In ".lbl" the dot is at
    // 0, so the name stays whole.
    const size_t dot = title.find(u'.');
    if (dot != WideString::npos && dot > 0)
        title.resize(dot);
    return title;
}

TPrinterGeometry GetPrinterGeometry(const AnsiString& printerType, WideString* problem)
{
    TPrinterGeometry geometry;
    if (printerType.empty() || !FileExists(PrintersIni))
        return geometry;
    // The sections must be numbered without gaps: the first one with no Name ends the search and
    // gives the defaults.
    for (int n = 1;; ++n) {
        const AnsiString section = "Printer" + IntToStr(n);
        const AnsiString name = ReadPrinterValue(section, "Name");
        if (name.empty())
            return geometry;
        if (name != printerType)
            continue;
        try {
            TPrinterGeometry found;
            // Millimetres become tenths, so "53.3" gives 533.
            found.Width = int(AnsiStrToFloatDot(ReadPrinterValue(section, "Width")) * 10);
            found.Height = int(AnsiStrToFloatDot(ReadPrinterValue(section, "Height")) * 10);
            // Dots per inch become dots per millimetre: 203 gives 2030 / 254, about 7.99.
            found.DotsPerMm = float(StrToInt(ReadPrinterValue(section, "DPI")) * 10) / 254.0f;
            if (found.Width <= 0 || found.Height <= 0 || found.DotsPerMm <= 0)
                throw EConvertError("not a positive size");
            return found;
        } catch (const Exception&) {
            if (problem)
                *problem =
                    MessageText(TextPrinterGeometryUnusable, {AnsiToWide(printerType), AnsiToWide(section)});
            return geometry;
        }
    }
}
