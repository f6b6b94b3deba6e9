/*
 * Keeps the open dialog's five texts wide beside the class library's 8-bit ones: each getter and
 * setter goes through the synced wide string helpers and hands them the 8-bit property's current
 * value. The file window reads the texts through WindowTexts and answers through UserChoseWide, or
 * through UserChoseInFolder, which first turns a folder-plus-names answer into full paths with
 * JoinFileNames. UserChoseWide fills the wide file list, sets FileName to the first path and
 * copies every path into the class library's 8-bit list. FileDialogOptionsOf turns the open
 * options into the file dialog flags the window uses.
 */
#include "widgets/dialogs/UniOpenDialog.h"

#include "platform/rtl/Conversions.h"
#include "widgets/core/SyncedWideStrings.h"
#include "widgets/core/UniFiler.h"
#include "widgets/core/WideSysUtils.h"

#include <utility>

// Walks the table and ORs in the flag of each option set in Options, so entries with 0 add
// nothing. For example, ofAllowMultiSelect plus ofFileMustExist gives fdoAllowMultiSelect |
// fdoFileMustExist. ofExtensionDifferent maps to fdoStrictFileTypes.
TFileDialogOptions FileDialogOptionsOf(TOpenDialog::TOpenOptions Options,
                                       TOpenDialog::TOpenOptionsEx OptionsEx)
{
    // The open options in their order, and what each asks of a file dialog.
    static constexpr std::pair<TOpenDialog::TOpenOption, unsigned> map[] = {
        {TOpenDialog::ofReadOnly, 0},
        {TOpenDialog::ofOverwritePrompt, fdoOverWritePrompt},
        {TOpenDialog::ofHideReadOnly, 0},
        {TOpenDialog::ofNoChangeDir, fdoNoChangeDir},
        {TOpenDialog::ofShowHelp, 0},
        {TOpenDialog::ofNoValidate, fdoNoValidate},
        {TOpenDialog::ofAllowMultiSelect, fdoAllowMultiSelect},
        {TOpenDialog::ofExtensionDifferent, fdoStrictFileTypes},
        {TOpenDialog::ofPathMustExist, fdoPathMustExist},
        {TOpenDialog::ofFileMustExist, fdoFileMustExist},
        {TOpenDialog::ofCreatePrompt, fdoCreatePrompt},
        {TOpenDialog::ofShareAware, fdoShareAware},
        {TOpenDialog::ofNoReadOnlyReturn, fdoNoReadOnlyReturn},
        {TOpenDialog::ofNoTestFileCreate, fdoNoTestFileCreate},
        {TOpenDialog::ofNoNetworkButton, 0},
        {TOpenDialog::ofNoLongNames, 0},
        {TOpenDialog::ofOldStyleDialog, 0},
        {TOpenDialog::ofNoDereferenceLinks, fdoNoDereferenceLinks},
        {TOpenDialog::ofEnableIncludeNotify, 0},
        {TOpenDialog::ofEnableSizing, 0},
        {TOpenDialog::ofDontAddToRecent, fdoDontAddToRecent},
        {TOpenDialog::ofForceShowHidden, fdoForceShowHidden},
    };
    TFileDialogOptions result = 0;
    for (const auto& [option, fileDialogOption] : map)
        if (Options & option)
            result |= fileDialogOption;
    // Of the extended options, only ofExNoPlacesBar is read.
    if (OptionsEx & TOpenDialog::ofExNoPlacesBar)
        result |= fdoHidePinnedPlaces;
    return result;
}

namespace {

// Backslash and slash both count, whatever delimiter the folder uses.
bool IsDelimiter(WideChar Ch)
{
    return Ch == u'\\' || Ch == u'/';
}

} // namespace

// Zero or one string comes back unchanged, so an empty answer gives an empty list and a single
// string is taken as a full path.
std::vector<WideString> JoinFileNames(const std::vector<WideString>& Strings)
{
    if (Strings.size() <= 1)
        return Strings;
    const WideString& folder = Strings.front();
    // The folder's own delimiter ("\" when it shows none).
    const WideChar delimiter = folder.find(u'/') != WideString::npos ? u'/' : u'\\';
    std::vector<WideString> paths;
    for (size_t i = 1; i < Strings.size(); ++i) {
        const WideString& name = Strings[i];
        // A name with a colon in second place or a leading delimiter is kept as it is. Folder
        // "C:\Labels" with "a.lbl" and "D:\b.lbl" gives "C:\Labels\a.lbl" and "D:\b.lbl". Folder
        // "C:\" with "a.lbl" gives "C:\a.lbl", with no doubled delimiter.
        if ((name.size() > 1 && name[1] == u':') || (!name.empty() && IsDelimiter(name[0])))
            paths.push_back(name);
        else if (!folder.empty() && IsDelimiter(folder.back()))
            paths.push_back(folder + name);
        else
            paths.push_back(folder + delimiter + name);
    }
    return paths;
}

// The wide file list is created here and owned by the dialog, so GetFiles never returns null.
TUniOpenDialog::TUniOpenDialog(TComponent* AOwner)
    : TOpenDialog(AOwner), WideFiles(std::make_unique<TUniStringList>())
{
}

TUniOpenDialog::~TUniOpenDialog() = default;

WideString TUniOpenDialog::GetDefaultExt() const
{
    // Each getter passes the 8-bit property's present value, so the helper can tell when it was
    // changed directly.
    return GetSyncedWideString(WideDefaultExt, TOpenDialog::GetDefaultExt());
}

void TUniOpenDialog::SetDefaultExt(const WideString& Value)
{
    // The qualified base call sets the 8-bit side without recursing into this class's wide setter.
    // The other setters follow the same pattern.
    SetSyncedWideString(Value, WideDefaultExt, TOpenDialog::GetDefaultExt(),
                        [this](const AnsiString& S) { TOpenDialog::SetDefaultExt(S); });
}

WideString TUniOpenDialog::GetFileName() const
{
    return GetSyncedWideString(WideFileName, TOpenDialog::GetFileName());
}

void TUniOpenDialog::SetFileName(const WideString& Value)
{
    SetSyncedWideString(Value, WideFileName, TOpenDialog::GetFileName(),
                        [this](const AnsiString& S) { TOpenDialog::SetFileName(S); });
}

WideString TUniOpenDialog::GetFilter() const
{
    return GetSyncedWideString(WideFilter, TOpenDialog::GetFilter());
}

void TUniOpenDialog::SetFilter(const WideString& Value)
{
    SetSyncedWideString(Value, WideFilter, TOpenDialog::GetFilter(),
                        [this](const AnsiString& S) { TOpenDialog::SetFilter(S); });
}

WideString TUniOpenDialog::GetInitialDir() const
{
    return GetSyncedWideString(WideInitialDir, TOpenDialog::GetInitialDir());
}

void TUniOpenDialog::SetInitialDir(const WideString& Value)
{
    WideString dir = Value;
    // The size check keeps a lone "\" or "/". Only one delimiter goes, so "C:\Labels\\" becomes
    // "C:\Labels\".
    if (dir.size() > 1 && IsDelimiter(dir.back()) && dir[dir.size() - 2] != u':')
        dir.pop_back();
    SetSyncedWideString(dir, WideInitialDir, TOpenDialog::GetInitialDir(),
                        [this](const AnsiString& S) { TOpenDialog::SetInitialDir(S); });
}

WideString TUniOpenDialog::GetTitle() const
{
    return GetSyncedWideString(WideTitle, TOpenDialog::GetTitle());
}

void TUniOpenDialog::SetTitle(const WideString& Value)
{
    SetSyncedWideString(Value, WideTitle, TOpenDialog::GetTitle(),
                        [this](const AnsiString& S) { TOpenDialog::SetTitle(S); });
}

TOpenDialog::TWindowTexts TUniOpenDialog::WindowTexts() const
{
    // The default extension goes out in the same WithoutExtensionMark form that UserChoseWide
    // appends with.
    return {GetTitle(), GetInitialDir(), GetFileName(), GetFilter(), WithoutExtensionMark(GetDefaultExt())};
}

bool TUniOpenDialog::FileNameExists(const WideString& Path) const
{
    return WideFileExists(Path);
}

void TUniOpenDialog::UserChoseWide(const std::vector<WideString>& Paths, int ChosenFilterIndex)
{
    // The list is cleared first, so a later choice replaces the earlier one instead of adding to
    // it.
    WideFiles->Clear();
    const WideString extension = WithoutExtensionMark(GetDefaultExt());
    for (const WideString& path : Paths)
        WideFiles->Add(WithDefaultExtension(path, extension));
    // The first path is set through the wide setter so both sides agree. With no paths, FileName
    // becomes empty.
    SetFileName(WideFiles->Count() > 0 ? WideFiles->Get(0) : WideString());
    // The class library's list takes a copy in its code page.
    TStrings* files = TOpenDialog::GetFiles();
    files->Clear();
    for (int i = 0; i < WideFiles->Count(); ++i)
        files->Add(WideToAnsi(WideFiles->Get(i)));
    // An index of zero or less leaves the current FilterIndex as it is.
    if (ChosenFilterIndex > 0)
        SetFilterIndex(ChosenFilterIndex);
    // NoteFolderChosen gets the paths as the window gave them, before any default extension is
    // added.
    NoteFolderChosen(Paths);
}

void TUniOpenDialog::UserChoseInFolder(const std::vector<WideString>& FolderAndNames, int ChosenFilterIndex)
{
    UserChoseWide(JoinFileNames(FolderAndNames), ChosenFilterIndex);
}

void TUniOpenDialog::DefineProperties(TFiler* Filer)
{
    // The class library's properties are defined first, and the wide ones after them.
    TOpenDialog::DefineProperties(Filer);
    UniPersistent_AfterInherited_DefineProperties(Filer, this);
}
