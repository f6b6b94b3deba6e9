#pragma once
// The open and save dialogs with every text wide: DefaultExt, FileName,
// Filter, InitialDir and Title kept beside the class library's 8-bit ones
// (a direct change of the 8-bit one wins, widened), and the chosen files as
// a wide list. The window is the class library's file window; it gets the
// wide texts and gives the chosen names back wide, so a name the code page
// cannot hold reaches FileName and Files whole.
#include "platform/gui/dialogs/OpenDialog.h"
#include "widgets/core/WideStrings.h"
#include "widgets/dialogs/UniFileDialog.h"

#include <memory>
#include <vector>

// The file dialog options that the open dialog's options ask for (those
// without a counterpart give none).
TFileDialogOptions FileDialogOptionsOf(TOpenDialog::TOpenOptions Options,
                                       TOpenDialog::TOpenOptionsEx OptionsEx);

// The names a system file dialog gives back, as full paths: one string is
// the path of one file; more are a folder followed by names in it, joined
// with one delimiter (a name with its own drive, or starting with a
// delimiter, stands as it is).
std::vector<WideString> JoinFileNames(const std::vector<WideString>& Strings);

class TUniOpenDialog : public TOpenDialog {
    Q_OBJECT
    Q_PROPERTY(std::u16string DefaultExt READ GetDefaultExt WRITE SetDefaultExt)
    Q_PROPERTY(std::u16string FileName READ GetFileName WRITE SetFileName)
    Q_PROPERTY(std::u16string Filter READ GetFilter WRITE SetFilter)
    Q_PROPERTY(std::u16string InitialDir READ GetInitialDir WRITE SetInitialDir)
    Q_PROPERTY(std::u16string Title READ GetTitle WRITE SetTitle)
public:
    explicit TUniOpenDialog(TComponent* AOwner);
    ~TUniOpenDialog() override;

    WideString GetDefaultExt() const;
    void SetDefaultExt(const WideString& Value);
    WideString GetFileName() const;
    void SetFileName(const WideString& Value);
    WideString GetFilter() const;
    void SetFilter(const WideString& Value);
    WideString GetInitialDir() const;
    // One trailing delimiter goes ("C:\Labels\" is "C:\Labels"), except
    // after a drive ("C:\" stays).
    void SetInitialDir(const WideString& Value);
    WideString GetTitle() const;
    void SetTitle(const WideString& Value);
    // The chosen files, whole.
    TUniStrings* GetFiles() const { return WideFiles.get(); }
    TFileDialogOptions FileDialogOptions() const { return FileDialogOptionsOf(GetOptions(), GetOptionsEx()); }

    void UserChoseWide(const std::vector<WideString>& Paths, int ChosenFilterIndex) override;
    // As a system dialog answers: a folder and the names chosen in it.
    void UserChoseInFolder(const std::vector<WideString>& FolderAndNames, int ChosenFilterIndex);

protected:
    TWindowTexts WindowTexts() const override;
    bool FileNameExists(const WideString& Path) const override;
    void DefineProperties(TFiler* Filer) override;

private:
    mutable WideString WideDefaultExt, WideFileName, WideFilter, WideInitialDir, WideTitle;
    std::unique_ptr<TUniStringList> WideFiles;
};

class TUniSaveDialog : public TUniOpenDialog {
    Q_OBJECT
public:
    explicit TUniSaveDialog(TComponent* AOwner) : TUniOpenDialog(AOwner) {}

protected:
    bool IsSaveDialog() const override { return true; }
};
