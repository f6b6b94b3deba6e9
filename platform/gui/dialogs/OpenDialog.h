#pragma once
// The open and save dialogs (and their picture forms) on Qt's file dialog.
// The filter is the system's: description and mask pairs separated by "|"
// ("Labels|*.VNL|All Files|*.*"), a mask listing patterns with ";";
// FilterIndex counts the pairs from 1. A chosen name without an extension
// gets DefaultExt (written with or without its "*." prefix).
#include "platform/gui/dialogs/CommonDialog.h"
#include "platform/rtl/StringList.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class TOpenDialog : public TCommonDialog {
    Q_OBJECT
public:
    enum TOpenOption : unsigned {
        ofReadOnly = 1u << 0,
        ofOverwritePrompt = 1u << 1,
        ofHideReadOnly = 1u << 2,
        ofNoChangeDir = 1u << 3,
        ofShowHelp = 1u << 4,
        ofNoValidate = 1u << 5,
        ofAllowMultiSelect = 1u << 6,
        ofExtensionDifferent = 1u << 7,
        ofPathMustExist = 1u << 8,
        ofFileMustExist = 1u << 9,
        ofCreatePrompt = 1u << 10,
        ofShareAware = 1u << 11,
        ofNoReadOnlyReturn = 1u << 12,
        ofNoTestFileCreate = 1u << 13,
        ofNoNetworkButton = 1u << 14,
        ofNoLongNames = 1u << 15,
        ofOldStyleDialog = 1u << 16,
        ofNoDereferenceLinks = 1u << 17,
        ofEnableIncludeNotify = 1u << 18,
        ofEnableSizing = 1u << 19,
        ofDontAddToRecent = 1u << 20,
        ofForceShowHidden = 1u << 21
    };
    Q_DECLARE_FLAGS(TOpenOptions, TOpenOption)
    Q_FLAG(TOpenOptions)
    enum TOpenOptionEx : unsigned { ofExNoPlacesBar = 1 };
    Q_DECLARE_FLAGS(TOpenOptionsEx, TOpenOptionEx)
    Q_FLAG(TOpenOptionsEx)

private:
    Q_PROPERTY(std::string DefaultExt READ GetDefaultExt WRITE SetDefaultExt)
    Q_PROPERTY(std::string FileName READ GetFileName WRITE SetFileName)
    Q_PROPERTY(std::string Filter READ GetFilter WRITE SetFilter)
    Q_PROPERTY(int FilterIndex READ GetFilterIndex WRITE SetFilterIndex)
    Q_PROPERTY(std::string InitialDir READ GetInitialDir WRITE SetInitialDir)
    Q_PROPERTY(TOpenOptions Options READ GetOptions WRITE SetOptions)
    Q_PROPERTY(TOpenOptionsEx OptionsEx READ GetOptionsEx WRITE SetOptionsEx)
    Q_PROPERTY(std::string Title READ GetTitle WRITE SetTitle)

public:
    explicit TOpenDialog(TComponent* AOwner);
    ~TOpenDialog() override;

    AnsiString GetDefaultExt() const { return DefaultExt; }
    void SetDefaultExt(const AnsiString& Value) { DefaultExt = Value; }
    AnsiString GetFileName() const { return FileName; }
    void SetFileName(const AnsiString& Value) { FileName = Value; }
    AnsiString GetFilter() const { return Filter; }
    void SetFilter(const AnsiString& Value) { Filter = Value; }
    int GetFilterIndex() const { return FilterIndex; }
    void SetFilterIndex(int Value) { FilterIndex = Value; }
    AnsiString GetInitialDir() const { return InitialDir; }
    void SetInitialDir(const AnsiString& Value) { InitialDir = Value; }
    TOpenOptions GetOptions() const { return Options; }
    void SetOptions(TOpenOptions Value) { Options = Value; }
    TOpenOptionsEx GetOptionsEx() const { return OptionsEx; }
    void SetOptionsEx(TOpenOptionsEx Value) { OptionsEx = Value; }
    AnsiString GetTitle() const { return Title; }
    void SetTitle(const AnsiString& Value) { Title = Value; }
    // The chosen files, in the order the dialog gave them.
    TStrings* GetFiles() const { return Files.get(); }

    bool Execute() override;

    // The user confirmed these files with this filter row: FileName and
    // Files take them (with the default extension where they have none).
    // The window calls it with the names as the file system has them (the
    // 8-bit form goes through the code page), and so does an answerer
    // playing the user.
    void UserChose(const std::vector<AnsiString>& Paths, int ChosenFilterIndex);
    virtual void UserChoseWide(const std::vector<WideString>& Paths, int ChosenFilterIndex);
    // The folder the file window opens in: InitialDir, else the folder
    // FileName names, else the folder a file of the same kind (by default
    // extension, else by filter) was last chosen in during this run, else the
    // program's data folder (never the folder the program was started from).
    WideString StartFolder() const;
    // The filter's rows: description and mask.
    static std::vector<std::pair<AnsiString, AnsiString>> FilterRows(const AnsiString& Filter)
    {
        return SplitFilter(Filter);
    }
    template <class S> static std::vector<std::pair<S, S>> SplitFilter(const S& Filter);
    // DefaultExt without a leading "*." or ".".
    AnsiString DefaultExtension() const { return WithoutExtensionMark(DefaultExt); }
    template <class S> static S WithoutExtensionMark(const S& Extension);

    // Asked when the user confirms; false keeps the dialog open.
    std::function<void(TObject* Sender, bool& CanClose)> OnCanClose;
    TNotifyEvent OnFolderChange;
    TNotifyEvent OnSelectionChange;
    TNotifyEvent OnTypeChange;
    // Asked for each file the window would list, when the options hold
    // ofEnableIncludeNotify (as the system asks only then): Include false
    // leaves it out. Folders are always listed.
    using TIncludeItemEvent = std::function<void(TObject* Sender, const WideString& Path, bool& Include)>;
    TIncludeItemEvent OnIncludeItem;

protected:
    virtual bool IsSaveDialog() const { return false; }
    virtual bool DoCanClose();
    bool ShowFileWindow();
    // What the window shows: the 8-bit texts through the code page; a
    // dialog with wide texts gives them whole.
    struct TWindowTexts {
        WideString Title, InitialDir, FileName, Filter, DefaultExt;
    };
    virtual TWindowTexts WindowTexts() const;
    virtual bool FileNameExists(const WideString& Path) const;
    // The folder of the files chosen is where the next dialog for files of
    // this kind opens (see StartFolder).
    void NoteFolderChosen(const std::vector<WideString>& Paths) const;
    // Path with the default extension where it has none (in an open dialog
    // only when there is no file of the bare name).
    WideString WithDefaultExtension(const WideString& Path, const WideString& Extension) const;

private:
    AnsiString DefaultExt;
    AnsiString FileName;
    AnsiString Filter;
    int FilterIndex = 1;
    AnsiString InitialDir;
    TOpenOptions Options = TOpenOptions(ofHideReadOnly) | ofEnableSizing;
    TOpenOptionsEx OptionsEx;
    AnsiString Title;
    std::unique_ptr<TStringList> Files;
};

template <class S> std::vector<std::pair<S, S>> TOpenDialog::SplitFilter(const S& Filter)
{
    std::vector<std::pair<S, S>> rows;
    if (Filter.empty())
        return rows;
    std::vector<S> parts;
    for (size_t start = 0;;) {
        const size_t bar = Filter.find(typename S::value_type('|'), start);
        parts.push_back(Filter.substr(start, bar == S::npos ? S::npos : bar - start));
        if (bar == S::npos)
            break;
        start = bar + 1;
    }
    // A description without its mask stands for itself.
    for (size_t i = 0; i < parts.size(); i += 2)
        rows.emplace_back(parts[i], i + 1 < parts.size() ? parts[i + 1] : parts[i]);
    return rows;
}

template <class S> S TOpenDialog::WithoutExtensionMark(const S& Extension)
{
    size_t start = 0;
    while (start < Extension.size() && (Extension[start] == '*' || Extension[start] == '.'))
        ++start;
    return Extension.substr(start);
}

Q_DECLARE_OPERATORS_FOR_FLAGS(TOpenDialog::TOpenOptions)
using TOpenOption = TOpenDialog::TOpenOption;
using TOpenOptions = TOpenDialog::TOpenOptions;

class TSaveDialog : public TOpenDialog {
    Q_OBJECT
public:
    explicit TSaveDialog(TComponent* AOwner) : TOpenDialog(AOwner) {}

protected:
    bool IsSaveDialog() const override { return true; }
};

// Open and save dialogs whose filter starts as the picture formats the
// program reads.
class TOpenPictureDialog : public TOpenDialog {
    Q_OBJECT
public:
    explicit TOpenPictureDialog(TComponent* AOwner);
};

class TSavePictureDialog : public TSaveDialog {
    Q_OBJECT
public:
    explicit TSavePictureDialog(TComponent* AOwner);
};
