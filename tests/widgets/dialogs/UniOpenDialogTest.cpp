// The Unicode open and save dialogs: the filter split into rows, the names a
// system dialog gives joined into paths, the open options as file-dialog
// options, the initial folder rule, and chosen names that the code page
// cannot hold reaching FileName and Files whole.
#include "tests/widgets/controls/UniTestSupport.h"

#include "platform/gui/graphics/AnsiText.h"
#include "platform/rtl/Conversions.h"
#include "widgets/dialogs/UniOpenDialog.h"
#include "widgets/dialogs/UniStdActns.h"

#include <QAbstractProxyModel>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <map>

#include <memory>
#include <vector>

namespace {

using namespace unitest;

TEST(UniOpenDialogRules, TheFilterSplitsIntoRows)
{
    struct Case {
        WideString Filter;
        std::vector<TFileTypeSpec> Rows;
    };
    const Case cases[] = {
        {u"Labels|*.VNL|All Files|*.*", {{u"Labels", u"*.VNL"}, {u"All Files", u"*.*"}}},
        {u"\u6807\u7B7E (*.vnl;*.lbl)|*.vnl;*.lbl", {{u"\u6807\u7B7E (*.vnl;*.lbl)", u"*.vnl;*.lbl"}}},
        // A last description without its mask stands for itself.
        {u"Text|*.txt|*.log", {{u"Text", u"*.txt"}, {u"*.log", u"*.log"}}},
        {u"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FilterSpecsOf(c.Filter), c.Rows) << Q(c.Filter).toStdString();
}

TEST(UniOpenDialogRules, NamesOfASystemDialogAreJoinedToTheirFolder)
{
    struct Case {
        std::vector<WideString> Strings;
        std::vector<WideString> Paths;
    };
    const Case cases[] = {
        {{u"C:\\Labels\\one.vnl"}, {u"C:\\Labels\\one.vnl"}},
        {{u"C:\\Labels", u"a.vnl", u"\u4E2D.vnl", u"c.vnl"},
         {u"C:\\Labels\\a.vnl", u"C:\\Labels\\\u4E2D.vnl", u"C:\\Labels\\c.vnl"}},
        // No doubled delimiter after a drive's root.
        {{u"C:\\", u"a.vnl"}, {u"C:\\a.vnl"}},
        // Names with their own drive or root stand as they are.
        {{u"C:\\Labels", u"D:\\x.vnl", u"\\y.vnl"}, {u"D:\\x.vnl", u"\\y.vnl"}},
        {{u"/home/op/labels", u"a.vnl"}, {u"/home/op/labels/a.vnl"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JoinFileNames(c.Strings), c.Paths) << Q(c.Strings.front()).toStdString();
}

TEST(UniOpenDialogRules, OpenOptionsMapToFileDialogOptions)
{
    using O = TOpenDialog;
    struct Case {
        O::TOpenOptions Options;
        O::TOpenOptionsEx OptionsEx;
        TFileDialogOptions Expected;
    };
    const Case cases[] = {
        {O::TOpenOptions(O::ofOverwritePrompt), {}, fdoOverWritePrompt},
        {O::ofNoChangeDir | O::ofNoValidate | O::ofAllowMultiSelect,
         {},
         fdoNoChangeDir | fdoNoValidate | fdoAllowMultiSelect},
        {O::ofExtensionDifferent | O::ofPathMustExist | O::ofFileMustExist,
         {},
         fdoStrictFileTypes | fdoPathMustExist | fdoFileMustExist},
        {O::ofCreatePrompt | O::ofShareAware | O::ofNoReadOnlyReturn | O::ofNoTestFileCreate,
         {},
         fdoCreatePrompt | fdoShareAware | fdoNoReadOnlyReturn | fdoNoTestFileCreate},
        {O::ofNoDereferenceLinks | O::ofDontAddToRecent | O::ofForceShowHidden,
         {},
         fdoNoDereferenceLinks | fdoDontAddToRecent | fdoForceShowHidden},
        // Options without a counterpart give none.
        {O::ofReadOnly | O::ofHideReadOnly | O::ofShowHelp | O::ofNoNetworkButton | O::ofNoLongNames |
             O::ofOldStyleDialog | O::ofEnableIncludeNotify | O::ofEnableSizing,
         {},
         0},
        {{}, O::TOpenOptionsEx(O::ofExNoPlacesBar), fdoHidePinnedPlaces},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileDialogOptionsOf(c.Options, c.OptionsEx), c.Expected) << c.Options.toInt();
}

class UniOpenDialogTest : public UniTest {
protected:
    void SetUp() override
    {
        UniTest::SetUp();
        RegisterUniDialogs();
    }
    void TearDown() override
    {
        SetCommonDialogAnswerer({});
        UniTest::TearDown();
    }
};

TEST_F(UniOpenDialogTest, InitialDirLosesOneTrailingDelimiterExceptAfterADrive)
{
    TUniOpenDialog dialog(nullptr);
    struct Case {
        WideString Value, Kept;
    };
    const Case cases[] = {{u"C:\\", u"C:\\"},
                          {u"C:\\Labels\\", u"C:\\Labels"},
                          {u"C:\\\u6807\u7B7E", u"C:\\\u6807\u7B7E"},
                          {u"/home/op/", u"/home/op"},
                          {u"/", u"/"},
                          {u"\\", u"\\"}};
    for (const Case& c : cases) {
        dialog.SetInitialDir(c.Value);
        EXPECT_EQ(dialog.GetInitialDir(), c.Kept) << Q(c.Value).toStdString();
    }
}

// The wide texts are kept beside the 8-bit ones; a direct change of the
// 8-bit one wins.
TEST_F(UniOpenDialogTest, WideTextsStayInStepWithTheClassLibrarysOnes)
{
    TUniOpenDialog dialog(nullptr);
    dialog.SetTitle(u"\u6253\u5F00 Label");
    dialog.SetFilter(u"\u6807\u7B7E|*.vnl");
    EXPECT_EQ(dialog.GetTitle(), u"\u6253\u5F00 Label");
    EXPECT_EQ(dialog.TOpenDialog::GetTitle(), "?? Label");
    dialog.TOpenDialog::SetTitle("Open");
    EXPECT_EQ(dialog.GetTitle(), u"Open");
    EXPECT_EQ(dialog.GetFilter(), u"\u6807\u7B7E|*.vnl");
}

// The answerer plays the user choosing files whose names the code page
// cannot hold: they arrive whole, with the default extension where missing.
TEST_F(UniOpenDialogTest, ChosenWideNamesArriveWholeInFileNameAndFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const WideString folder = QStringToWide(dir.path());
    for (const bool save : {false, true}) {
        std::unique_ptr<TUniOpenDialog> dialog(save ? new TUniSaveDialog(nullptr)
                                                    : new TUniOpenDialog(nullptr));
        dialog->SetDefaultExt(u"*.vnl");
        dialog->SetFilter(u"Labels|*.VNL|All Files|*.*");
        dialog->SetOptions(dialog->GetOptions() | TOpenDialog::ofAllowMultiSelect);
        SetCommonDialogAnswerer([&](TCommonDialog* D) {
            auto* d = dynamic_cast<TUniOpenDialog*>(D);
            EXPECT_NE(d, nullptr);
            d->UserChoseInFolder({folder, u"\u4E2D\u6587", u"b.txt", u"\u20AC.vnl"}, 2);
            return true;
        });
        ASSERT_TRUE(dialog->Execute());
        const std::vector<WideString> expected = {folder + u"/\u4E2D\u6587.vnl", folder + u"/b.txt",
                                                  folder + u"/\u20AC.vnl"};
        ASSERT_EQ(dialog->GetFiles()->Count(), 3) << save;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(dialog->GetFiles()->Get(i), expected[size_t(i)]) << save << i;
        EXPECT_EQ(dialog->GetFileName(), expected[0]);
        EXPECT_EQ(dialog->GetFilterIndex(), 2);
        // The class library's 8-bit copies show what the code page holds.
        EXPECT_EQ(dialog->TOpenDialog::GetFiles()->Get(2), WideToAnsi(expected[2]));
    }
}

// With ofEnableIncludeNotify, the owner decides which files the window
// lists (wide paths, names the code page cannot hold included); folders are
// always listed. Without the option nothing is asked.
TEST_F(UniOpenDialogTest, OnIncludeItemDecidesWhichFilesAreListed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString keep = dir.filePath(QString::fromUtf16(u"\u6807\u7B7E.vnl")),
                  drop = dir.filePath("notes.txt");
    for (const QString& file : {keep, drop}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    for (const bool notify : {true, false}) {
        SCOPED_TRACE(notify ? "with the option" : "without it");
        TUniOpenDialog dialog(nullptr);
        dialog.SetInitialDir(QStringToWide(dir.path()));
        if (notify)
            dialog.SetOptions(dialog.GetOptions() | TOpenDialog::ofEnableIncludeNotify);
        std::vector<WideString> asked;
        dialog.OnIncludeItem = [&](TObject* Sender, const WideString& Path, bool& Include) {
            EXPECT_EQ(Sender, &dialog);
            asked.push_back(Path);
            Include = Path.size() > 4 && Path.substr(Path.size() - 4) == u".vnl";
        };
        std::map<QString, bool> listed;
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* window = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!window)
                return;
            // The views show the files through the window's proxy model.
            QAbstractProxyModel* proxy = window->proxyModel();
            if (proxy)
                if (auto* files = qobject_cast<QFileSystemModel*>(proxy->sourceModel())) {
                    seen = true;
                    for (const QString& path : {keep, drop, dir.filePath("sub")})
                        listed[path] = proxy->mapFromSource(files->index(path)).isValid();
                }
            window->reject();
        });
        EXPECT_FALSE(dialog.Execute());
        ASSERT_TRUE(seen);
        EXPECT_TRUE(listed[keep]);
        EXPECT_EQ(listed[drop], !notify);
        EXPECT_TRUE(listed[dir.filePath("sub")]) << "a folder is always listed";
        if (notify)
            EXPECT_NE(std::find(asked.begin(), asked.end(), QStringToWide(QDir::toNativeSeparators(keep))),
                      asked.end());
        else
            EXPECT_TRUE(asked.empty());
    }
}

// An open dialog adds no extension to a name that exists as it is.
TEST_F(UniOpenDialogTest, AnExistingBareNameKeepsItsName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const WideString name = QStringToWide(dir.path()) + u"/\u4E2D";
    QFile file(Q(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    TUniOpenDialog open(nullptr);
    TUniSaveDialog save(nullptr);
    for (TUniOpenDialog* d : {&open, static_cast<TUniOpenDialog*>(&save)}) {
        d->SetDefaultExt(u"vnl");
        d->UserChoseWide({name}, 0);
    }
    EXPECT_EQ(open.GetFileName(), name);
    EXPECT_EQ(save.GetFileName(), name + u".vnl");
}

} // namespace
