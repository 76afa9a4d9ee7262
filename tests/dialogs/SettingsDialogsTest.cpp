/*
 * Tests three settings dialogs by clicking their widgets and reading the values kept afterwards.
 * The table dialog stores its choices on OK, the display dialog applies each click at once and
 * takes it back on Cancel, and the path dialog stores its text on OK. In each test a ViewServices
 * object holds the case and settings and is created before the dialog that uses it. The display
 * tests also redirect the program folder, a setting that outlives the dialog and is cleared at the
 * end.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>

#include "dialogs/DlgAppPathSetting.h"
#include "dialogs/DlgDisplaySetting.h"
#include "dialogs/DlgTableSetting.h"
#include "tests/dialogs/ViewServices.h"
#include "tests/support/ImageInk.h"
#include "tests/support/ModalAnswers.h"
#include "tests/support/TableRow.h"
#include "tests/support/TempFolder.h"
#include "util/Runtime.h"

namespace {

// Needs the object name of an existing push button, since findChild returns null for any other.
void Click(QWidget& dialog, const char* name) { dialog.findChild<QPushButton*>(QString::fromLatin1(name))->click(); }

// --- 表・帯の表示設定 ----------------------------------------------------------

struct TableRow : table::Row {
    int style;                     // the case's before the dialog
    std::map<int, bool> switches;  // likewise
    std::vector<int> clicks;       // -1 and -2 pick the table and the band, 0..4 toggle a row
    const char* button;
    int styleAfter;
    std::vector<bool> rowsAfter;  // IsRowVisible(0..4)
    int modified;
};

class TableSettingDialog : public testing::TestWithParam<TableRow> {};

// Fills the case before the dialog is built, compares the boxes with it, then replays the clicks
// and the closing button of the row.
TEST_P(TableSettingDialog, ShowsTheCaseAndStoresOnlyOnOk)
{
    const TableRow& row = GetParam();
    ViewServices services;
    Dataset::CCase& c = services.Case();
    c.tables.style = row.style;
    c.tables.switches = row.switches;
    DlgTableSetting dialog(&c);
    for (int key = 0; key < 5; ++key)
        EXPECT_EQ(dialog.RowBox(key)->isChecked(), c.tables.IsRowVisible(key)) << "row " << key << " shows wrong";
    // Every style other than 1 shows as the table, so an unknown 2 selects button 0.
    EXPECT_TRUE(dialog.StyleButton(row.style == 1 ? 1 : 0)->isChecked());
    for (int click : row.clicks) {
        // Negative clicks map to style buttons by -click - 1: -1 gives button 0, the table, and -2
        // gives button 1, the band.
        if (click < 0)
            dialog.StyleButton(-click - 1)->click();
        else
            dialog.RowBox(click)->click();
    }
    Click(dialog, row.button);
    EXPECT_EQ(c.tables.style, row.styleAfter);
    std::vector<bool> rows;
    for (int key = 0; key < 5; ++key)
        rows.push_back(c.tables.IsRowVisible(key));
    EXPECT_EQ(rows, row.rowsAfter);
    EXPECT_EQ(c.modified, row.modified);
}

// The names tell what is broken when a row fails. In the first row the click -2 turns style 0 into
// 1, the switches for rows 0 and 2 stay, and the case is marked. An OK without a click leaves the
// mark at 0, even where the unknown style 2 becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Rows, TableSettingDialog,
    testing::Values(
        TableRow{"TheBandLosesTheTableSwitches", 0, {{0, true}, {2, true}}, {-2}, "ok", 1,
                 {true, false, true, false, false}, 1},
        TableRow{"AnUntouchedOkMarksTheCase", 1, {{3, true}}, {}, "ok", 1, {false, false, false, true, false}, 0},
        TableRow{"RowsOfBothTablesAreNotStored", 0, {}, {1, 4}, "ok", 0, {false, true, false, false, true}, 1},
        TableRow{"CancelStoresTheChoice", 0, {{0, true}}, {-2, 0, 3}, "cancel", 0, {true, false, false, false, false},
                 0},
        TableRow{"AnUnknownStyleShowsTheBand", 2, {}, {}, "ok", 0, {false, false, false, false, false}, 0}),
    table::RowName());

// --- 図面の表示設定 ------------------------------------------------------------

struct DisplayRow : table::Row {
    std::vector<const char*> clicks;  // "dims", "scaffold"
    const char* close;                // "ok", "cancel", or "box" for the close box
    bool unwritableFile;              // "setting.json" cannot be written (a folder stands in its place)
    std::pair<bool, bool> after;      // (dimensions, scaffolds)
};

class DisplaySettingDialog : public testing::TestWithParam<DisplayRow> {};

// Starts with dimensions shown and scaffolds hidden, and compares the settings after every click
// and again after closing.
TEST_P(DisplaySettingDialog, EveryClickShowsAndCancelPutsBackWhatWasShownBefore)
{
    const DisplayRow& row = GetParam();
    TempFolder program;
    SetProgramFolderOverride(program.Path() + "/");
    // A directory of that name makes opening the file for writing fail, whatever rights the user
    // has. Cancel must then still restore the old values.
    if (row.unwritableFile)
        std::filesystem::create_directory(program.File("setting.json"));
    ViewServices services;
    services.setting.path_prjfile = "/home/user/北山.vnt";
    services.setting.path_output_cad = "/home/user/CAD";
    services.setting.show_scaffold = false;
    {
        DlgDisplaySetting dialog;
        dialog.show();
        EXPECT_TRUE(dialog.DimensionBox()->isChecked());
        EXPECT_FALSE(dialog.ScaffoldBox()->isChecked());
        // Collects the expected pair after each click: scaffold then dims gives (true, true) and
        // (false, true).
        std::vector<std::pair<bool, bool>> shown;
        for (const char* click : row.clicks) {
            (std::string(click) == "dims" ? dialog.DimensionBox() : dialog.ScaffoldBox())->click();
            shown.emplace_back(dialog.DimensionBox()->isChecked(), dialog.ScaffoldBox()->isChecked());
        }
        // Compares whole lists, so there must be exactly one repaint per click and none from
        // opening. It comes before closing because Cancel adds a repaint of its own.
        EXPECT_EQ(services.repaints, shown) << "a click did not show at once";
        if (std::string(row.close) == "box")
            dialog.close();
        else
            Click(dialog, row.close);
    }
    EXPECT_EQ(std::make_pair(services.setting.show_sakukou_dim, services.setting.show_scaffold), row.after);
    // Stops here if nothing was painted, since back() on an empty list is undefined.
    ASSERT_FALSE(services.repaints.empty());
    EXPECT_EQ(services.repaints.back(), row.after) << "the last picture does not show the settings kept";
    // The dialog does not offer these paths, so restoring the two switches must not reset them.
    EXPECT_EQ(services.setting.path_prjfile, "/home/user/北山.vnt") << "the remembered document was lost";
    EXPECT_EQ(services.setting.path_output_cad, "/home/user/CAD") << "a remembered folder was lost";
    // The override would otherwise still point to the temporary folder in later tests.
    SetProgramFolderOverride({});
}

// Names describe the failure here too. The close box acts as Cancel, and an OK keeps the click in
// memory even if the file cannot be written.
INSTANTIATE_TEST_SUITE_P(
    Rows, DisplaySettingDialog,
    testing::Values(DisplayRow{"OkLosesTheClick", {"scaffold"}, "ok", false, {true, true}},
                    DisplayRow{"CancelKeepsTheClicks", {"scaffold", "dims"}, "cancel", false, {true, false}},
                    DisplayRow{"TheCloseBoxKeepsTheClick", {"dims"}, "box", false, {true, false}},
                    DisplayRow{"AnUnwritableFileLosesWhatCancelRestores", {"scaffold", "dims"}, "cancel", true,
                               {true, false}},
                    DisplayRow{"AnUnwritableFileLosesTheClick", {"dims"}, "ok", true, {false, false}}),
    table::RowName());

// The settings are read back while the dialog is still open, so opening it wrote the file and not
// one of its buttons.
TEST(DisplaySettingDialog, OpeningWritesTheSettingsFile)
{
    TempFolder program;
    SetProgramFolderOverride(program.Path() + "/");
    ViewServices services;
    services.setting.show_sakukou_dim = false;
    {
        DlgDisplaySetting dialog;
        CAppSetting read;
        EXPECT_TRUE(read.Load());
        EXPECT_FALSE(read.show_sakukou_dim);
    }
    SetProgramFolderOverride({});
}

// --- 連携ソフトのパス指定 ------------------------------------------------------

struct AppPathRow : table::Row {
    const char* typed;   // into the edit, or null
    const char* browse;  // a file chosen with "...", relative to a fresh folder, or null
    const char* button;
    const char* folder;  // the sibling folder after; "@" stands for the fresh folder
};

class AppPathDialog : public testing::TestWithParam<AppPathRow> {};

// Typed text is stored unchanged, while a browsed file gives its folder. Cancel leaves the old
// folder.
TEST_P(AppPathDialog, OkTakesTheTextAsItStands)
{
    const AppPathRow& row = GetParam();
    ViewServices services;
    services.SetSiblingFolder("/opt/rox");
    TempFolder files;
    ModalAnswers answers;
    DlgAppPathSetting dialog;
    EXPECT_EQ(dialog.FolderEdit()->text().toStdString(), "/opt/rox");
    if (row.typed)
        dialog.FolderEdit()->setText(QString::fromUtf8(row.typed));
    if (row.browse) {
        // The folder has to exist before the file can be written, and the file before it can be
        // chosen.
        std::filesystem::create_directories(std::filesystem::path(files.File(row.browse)).parent_path());
        TempFolder::Write(files.File(row.browse), "");
        // Queued before the click, so that the answer is there when the file dialog opens.
        answers.File(QString::fromStdString(files.File(row.browse)));
        Click(dialog, "browse");
    }
    Click(dialog, row.button);
    std::string expected = row.folder;
    // Tests for a leading "@" only: "@/RoxVer7" becomes the path of the fresh folder followed by
    // "/RoxVer7".
    if (expected.rfind('@', 0) == 0)
        expected = files.Path() + expected.substr(1);
    EXPECT_EQ(services.GetSiblingFolder(), expected);
    // Proves that the file dialog really opened and took its answer.
    EXPECT_EQ(answers.Pending(), 0u);
}

// The names again state the failure: the trailing backslash must stay, and a folder that does not
// exist must be accepted.
INSTANTIATE_TEST_SUITE_P(
    Rows, AppPathDialog,
    testing::Values(AppPathRow{"ATrailingBackslashIsDropped", "C:\\7orb\\RoxVer7\\", nullptr, "ok", "C:\\7orb\\RoxVer7\\"},
                    AppPathRow{"AFolderThatDoesNotExistIsRefused", "/nowhere/抑止杭", nullptr, "ok", "/nowhere/抑止杭"},
                    AppPathRow{"BrowsingKeepsTheFileName", nullptr, "RoxVer7/Rox.exe", "ok", "@/RoxVer7"},
                    AppPathRow{"CancelStoresTheText", "/tmp", nullptr, "cancel", "/opt/rox"}),
    table::RowName());

// --- how they look -------------------------------------------------------------

TEST(SettingsDialogs, LookForAPerson)
{
    ViewServices services;
    // Two of the five rows are switched on, so the picture shows boxes in both states.
    services.Case().tables.switches = {{0, true}, {4, true}};
    DlgTableSetting table(&services.Case());
    DlgDisplaySetting display;
    DlgAppPathSetting path;
    const std::pair<QDialog*, const char*> dialogs[] = {
        {&table, "table-setting.png"}, {&display, "display-setting.png"}, {&path, "app-path-setting.png"}};
    for (const auto& [dialog, file] : dialogs) {
        dialog->show();
        // The layout has to settle before the label widths are measured below.
        dialog->adjustSize();
        EXPECT_TRUE(ink::SaveForLooking(dialog->grab().toImage(), file));
        // Nothing cut off: every label gets the width its text needs.
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            // Labels that wrap may be narrower than their size hint, because their text continues
            // on the next line.
            if (!label->wordWrap()) {
                EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
            }
        }
    }
}

}  // namespace
