// A user's whole job on one section, through the windows as an engineer
// works: from a first start of the program (no settings, no profile) to the
// section saved, the program closed and the project opened again. The job is
// a list of steps in the order the work-flow pane shows them; after each
// step, everything entered so far is checked in the case again, so a step
// that loses an earlier one's work fails where it does it. A picture of the
// main window after each step is left beside the test's build files.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QUrl>
#include <QWheelEvent>

#include <cmath>
#include <map>
#include <filesystem>
#include <string>
#include <vector>

#include "app/ChildFrame.h"
#include "app/CommandAdjustJoint.h"
#include "app/CommandCheck.h"
#include "app/CommandInputShape.h"
#include "app/CommandSetPlacement.h"
#include "app/CommandSetScaffold.h"
#include "app/CommandSetStratum.h"
#include "app/FlowView.h"
#include "app/MainFrame.h"
#include "app/VantrellaView.h"
#include "dialogs/DlgCad7Export.h"
#include "dialogs/DlgCaseCopy.h"
#include "dialogs/DlgCheckCommand.h"
#include "dialogs/DlgEditJoint.h"
#include "dialogs/DlgInputName.h"
#include "dialogs/DlgInputShapes.h"
#include "dialogs/DlgPlacement.h"
#include "dialogs/DlgPlacementSetting.h"
#include "dialogs/DlgScaffold.h"
#include "dialogs/ExpButton.h"
#include "dialogs/DlgSetStratum.h"
#include "dialogs/DlgSiteSetting.h"
#include "dialogs/DlgTableSetting.h"
#include "dialogs/GridCell.h"
#include "files/CaseJson.h"
#include "files/JsonWriter.h"
#include "files/PipeTable.h"
#include "model/PipeMaterial.h"
#include "model/QuantityRows.h"
#include "output/ExcelReportBase.h"
#include "tests/app/AppFixture.h"
#include "tests/e2e/JobUser.h"
#include "tests/platform/cad/DwgCheck.h"
#include "tests/support/DxfCheck.h"
#include "tests/support/GridUser.h"
#include "tests/support/ImageInk.h"
#include "tests/support/ShellRun.h"
#include "tests/support/XlsxCheck.h"
#include "util/TextUtil.h"

namespace {

using Dataset::CCase;
using Shapes = DlgInputShapes;
using Placement = DlgPlacement;
using Setting = DlgPlacementSetting;

// ---- the job, as the engineer enters it

const std::pair<DlgSiteSetting::Field, const char*> SITE_ENTRIES[] = {
    {DlgSiteSetting::SITE, "北山地区地すべり対策"}, {DlgSiteSetting::PLACE, "北山町上野"},
    {DlgSiteSetting::SECTION, "No.12"},           {DlgSiteSetting::TITLE, "抑止杭配置"},
    {DlgSiteSetting::CASE_NAME, "上流側"},         {DlgSiteSetting::REMARKS, "詳細設計"},
    {DlgSiteSetting::X_MIN, "-5"},                {DlgSiteSetting::X_MAX, "70"},
    {DlgSiteSetting::Y_MIN, "100"},               {DlgSiteSetting::Y_MAX, "140"},
};

// The lines of the section, each from its file in tests/e2e/data, typed or
// pasted from a spreadsheet; a boundary line with a name is added first.
struct LineEntry {
    // The caption of the dialog's tab to click. Both boundary lines share one tab, so for them the
    // tab alone does not say which line takes the points; the name in the tab's list does.
    const char* tab;
    const char* file;
    bool pasted;
    // Boundary lines follow the fixed ones, so the first is at FIXED_LINE_COUNT and the one added
    // during the job at FIXED_LINE_COUNT + 1.
    int line;          // its index in the case
    const char* name;  // of a boundary line; none for the fixed lines
    // True for a line that has to be made first through the add button and its name question. The
    // other boundary line, with a name but not added, must already be there when its tab is
    // opened.
    bool added;
};
// Entered in this order. The added boundary line must come after the first one, or the indices
// given here would no longer match the places the lines get in the case.
const LineEntry LINE_ENTRIES[] = {
    {"計画地形", "terrain.tsv", false, Dataset::LINE_PLANNED_TERRAIN, nullptr, false},
    {"地層境界", "boundary-1.tsv", true, Dataset::FIXED_LINE_COUNT, "地層境界-1", false},
    {"地層境界", "boundary-2.tsv", false, Dataset::FIXED_LINE_COUNT + 1, "岩盤線", true},
    {"すべり線", "slip.tsv", false, Dataset::LINE_SLIP, nullptr, false},
    {"根入れ線", "embedment.tsv", true, Dataset::LINE_EMBEDMENT, nullptr, false},
};

// The strata from the top down: a name typed or one from the soil menu; the
// one that absorbs the rounding remainder.
struct StratumEntry {
    const char* name;
    // True picks the name from the menu of a right click on the cell; false types it into the
    // cell. The case must hold the same text either way.
    bool fromMenu;
};
// Two boundary lines divide the section into three strata, so a line added to LINE_ENTRIES needs
// an entry here too. Entry i is row i + 1 of the dialog's grid.
const StratumEntry STRATUM_ENTRIES[] = {{"崖錐堆積物", false}, {"粘性土", true}, {"基盤岩", false}};
// Counted from 0, so 2 is the lowest stratum, in row 3 of the grid.
constexpr int ROUNDING_STRATUM = 2;

const char* const SECOND_CASE = "下流側";

// Compared character for character with the second column of the pipe list, spaces included, and
// later with the name of the pipe each range holds.
const char* const PIPE = "SKK 490材 d318.5 t10.3";

struct RangeEntry {
    const char* name;
    const char* left;  // typed; or clicked in the view with Shift on the slip line's vertex there
    bool leftClicked;
    const char* right;
    const char* pitch;
    // Also added to IDC_HOW_CENTRED to find the button to press, so the ids of those buttons must
    // run in the order of the enum's values.
    int how;  // Dataset::AllocationMode
    // The distance from the range's left end to its first pile: 30 + 1 puts the first pile of the
    // second range at 31. Null where the piles are centred and the field is not typed.
    const char* baseLeft;
    const char* head;
    const char* embedment;
    const char* standardLength;
    const char* neighbourClearance;  // typed in the first range; the next range takes it over
    // Compared exactly, without a tolerance. That works because each position is a multiple of
    // 0.5, which a double holds exactly; a pitch such as 0.1 would need a tolerance in
    // CheckPlacement.
    std::vector<double> piles;       // where the generated piles stand
};
const RangeEntry RANGE_ENTRIES[] = {
    {"上段", "4", false, "26", "2", Dataset::ALLOCATE_CENTRED, nullptr, "0.5", "5", "6", "0.5",
     {5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25}},
    {"下段", "30", true, "55", "2.5", Dataset::ALLOCATE_FROM_LEFT, "1", "0.5", "5", "6", nullptr,
     {31, 33.5, 36, 38.5, 41, 43.5, 46, 48.5, 51, 53.5}},
};

// The joint the engineer moves: the upper joint of a pile of the first
// range, dragged in the zoomed view by whole length steps, first to where it
// keeps clear of the slip line and of the neighbours' joints, then for the
// final check down to within the slip line's clearance and back.
constexpr int JOINT_RANGE = 0, JOINT_PILE = 5;
// Positive is up, so this lowers the joint by 1.5 m from where the generation put it.
constexpr double JOINT_MOVE = -1.5;  // m, up the view
// Counted from the place the first drag left the joint in, so at its lowest the joint is 2.5 m
// below the generated one.
constexpr double NG_MOVE = -1.0;
// The final check's overall results: embedment, slip line, neighbour joints, weak line (not used).
const std::vector<std::string> ALL_OK = {"OK", "OK", "OK", "-"};

// The scaffold: one span over each range, the first ended by a click on its
// last pile in the view, each at its elevation typed.
struct SpanEntry {
    // Both count from 0: {0, 10} is the eleventh pile of the first range, P11, and {1, 9} the
    // tenth of the second, P21. They must name the last pile of a range, because CheckScaffolds
    // expects the next span to start at the first pile of the following range.
    int lastRange, lastPile;
    const char* elevation;
};
// Only the first span's end is entered by hand. The starts of both spans and the end of the second
// are what the dialog fills in for inserted rows, and CheckScaffolds holds them to these entries.
const SpanEntry SPAN_ENTRIES[] = {{0, 10, "134"}, {1, 9, "126"}};

// Not for the entries that may be null: std::string cannot be made from a null pointer, so
// baseLeft and neighbourClearance are tested before they come here.
double Number(const char* text) { return std::stod(text); }

// What the program asked the desktop to open: nothing opens during the job.
class DesktopRecorder : public QObject {
    Q_OBJECT
public:
    // Qt calls the slot by its name, so the string must stay equal to the name of the slot below,
    // and the class needs Q_OBJECT for it to be found.
    DesktopRecorder() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
    // The handler is set for the whole process, so it is taken off with the recorder and does not
    // reach past this test.
    ~DesktopRecorder() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    // In the order of opening. WriteTheWorkbooks counts on nothing else in the job having asked
    // for a file to be opened.
    std::vector<QUrl> urls;
public slots:
    void Open(const QUrl& url) { urls.push_back(url); }
};

// ---- the program as the user drives it

class FirstSection : public AppFixture {
protected:
    struct Step {
        // Used in the failure trace and in the picture's file name behind the step's number: the
        // second step leaves e2e-2-lines.png.
        const char* name;
        void (FirstSection::*run)();
        // Run again after every later step, also once the program has been restarted, so it must
        // reach the case through app each time and keep no pointer from its own step. Null where
        // the step tests its own results.
        void (FirstSection::*check)();  // what the step entered, in the case now
    };

    // Runs before any step starts the program. copy_file throws if its source is missing or its
    // target is already there, so each test needs a program folder of its own.
    FirstSection()
    {
        // As installed: the steel-pipe table stands beside the program.
        std::filesystem::copy_file(std::string(VANTRELLA_SOURCE_DIR) + "/res/" + PIPE_TABLE_FILE,
                                   ProgramFile(PIPE_TABLE_FILE));
        // copy_file makes no folders, so the one for the workbook template has to exist first. The
        // template comes from beside the test program, the pipe table from the source tree.
        std::filesystem::create_directories(ProgramFile("Systems"));
        std::filesystem::copy_file(QCoreApplication::applicationDirPath().toStdString() + "/Systems/quantity.xlsx",
                                   ProgramFile("Systems/quantity.xlsx"));
    }

    // ---- steps

    void StartAndEnterTheSite()
    {
        // Queued before Start(), since the dialog comes up while the program starts and waits for
        // its answer there. The same order holds for every answer in the job: first the answer,
        // then the action that brings up the window.
        answers.Add([this](QWidget* w) {
            auto* dialog = qobject_cast<DlgSiteSetting*>(w);
            // A failed ASSERT leaves only this lambda, not the step. The job still ends, because
            // the test looks for a fatal failure after each step.
            ASSERT_NE(dialog, nullptr) << "the first window is not the site dialog";
            for (const auto& [field, text] : SITE_ENTRIES)
                jobuser::TypeInto(*dialog->FieldEdit(field), QString::fromUtf8(text));
            Look(*dialog, "site-dialog");
            EXPECT_TRUE(jobuser::Click(dialog->findChild<QPushButton*>(QStringLiteral("ok"))));
        });
        Start();
        // A fixed size keeps the drawing's scale the same from run to run. SaveCloseAndOpenAgain
        // sets the same size again, without which its two pictures could not be equal.
        Frame().resize(1400, 900);
        Activate();
    }
    void CheckSite()
    {
        const CCase& c = Case();
        // Indexed by the dialog's field numbers, as SITE_ENTRIES is too. The six texts must stand
        // in the order SITE to REMARKS in both, or a value would be compared with its neighbour's.
        const std::string texts[] = {c.site, c.place, c.section, c.title, c.caseName, c.remarks};
        for (int f = DlgSiteSetting::SITE; f <= DlgSiteSetting::REMARKS; ++f)
            EXPECT_EQ(texts[f], SITE_ENTRIES[f].second) << "site field " << f;
        EXPECT_EQ(c.rangeMin.x, -5);
        EXPECT_EQ(c.rangeMax.x, 70);
        EXPECT_EQ(c.rangeMin.y, 100);
        EXPECT_EQ(c.rangeMax.y, 140);
        // Fatal, because front() of an empty vector is undefined.
        ASSERT_FALSE(TabTitles().empty());
        EXPECT_EQ(TabTitles().front(), "上流側");
    }

    // The dialog belongs to a running command and does not block, so the step works on it directly
    // and needs an answer queued only for the name question. The points of all the lines are
    // entered in one go and OK at the end closes the command.
    void EnterTheLines()
    {
        ChooseStep("地形座標の入力");
        // The cast gives null both when no command runs and when another one does, so a single
        // assertion covers a step that did not start and one that started the wrong command.
        auto* command = dynamic_cast<Command::CommandInputShape*>(Frame().GetCommand());
        ASSERT_TRUE(command && command->Dialog()) << "the terrain dialog did not open";
        Shapes& dialog = *command->Dialog();
        for (const LineEntry& entry : LINE_ENTRIES) {
            SCOPED_TRACE(entry.file);
            ASSERT_TRUE(jobuser::ClickTab(*dialog.Tabs(), QString::fromUtf8(entry.tab)));
            if (entry.added) {
                // The entry may be captured by reference because it lives in LINE_ENTRIES, which
                // outlasts the queued answer.
                answers.Add([&entry](QWidget* w) {
                    auto* name = qobject_cast<DlgInputName*>(w);
                    ASSERT_NE(name, nullptr) << "no question for the new line's name";
                    jobuser::TypeInto(*name->NameEdit(), QString::fromUtf8(entry.name));
                    name->accept();
                });
                ASSERT_TRUE(jobuser::Click(dialog.findChild<QPushButton*>(QStringLiteral("addStratum"))));
                Pump();
            }
            if (entry.name) {
                // The points go to whichever boundary line is current, so a wrong one here would
                // overwrite another line's points. For an added line this also shows that it
                // became the current one.
                ASSERT_EQ(dialog.StratumList()->currentText(), QString::fromUtf8(entry.name));
            }
            if (entry.pasted)
                jobuser::PastePoints(*dialog.Grid(), entry.file, Shapes::COL_X);
            else
                ASSERT_TRUE(jobuser::TypePoints(*dialog.Grid(), jobuser::DataPoints(entry.file), Shapes::COL_X));
        }
        // The dialog is not touched after this call, as OK ends the command it belongs to.
        EndWithOk(dialog, dialog.findChild<QPushButton*>(QStringLiteral("ok")), "terrain-dialog");
    }
    void CheckLines()
    {
        const CCase& c = Case();
        // All the fixed lines are counted, the empty ones too, plus the two boundary lines. Fatal,
        // because the loop below indexes by these places.
        ASSERT_EQ(c.lines.size(), static_cast<size_t>(Dataset::FIXED_LINE_COUNT + 2));
        for (const LineEntry& entry : LINE_ENTRIES) {
            SCOPED_TRACE(entry.file);
            const Dataset::CLine& line = c.lines[entry.line];
            if (entry.name) {
                EXPECT_EQ(line.name, entry.name);
            }
            const std::vector<jobuser::PointRow> rows = jobuser::DataPoints(entry.file);
            ASSERT_EQ(line.points.size(), rows.size());
            for (size_t i = 0; i < rows.size(); ++i) {
                // Exact on purpose: the program must get the same double from the typed or pasted
                // text as the test gets from the file, with no rounding on entry.
                EXPECT_EQ(line.points[i].x, rows[i].x.toDouble()) << "point " << i;
                EXPECT_EQ(line.points[i].y, rows[i].y.toDouble()) << "point " << i;
                EXPECT_EQ(line.points[i].label, rows[i].label.toStdString()) << "point " << i;
            }
        }
        // This fixed line gets no points in the job, so any found here were entered on the wrong
        // tab.
        EXPECT_TRUE(c.lines[Dataset::LINE_EXISTING_TERRAIN].points.empty());
    }

    void SetTheStrata()
    {
        ChooseStep("地層設定");
        auto* command = dynamic_cast<Command::CommandSetStratum*>(Frame().GetCommand());
        ASSERT_TRUE(command && command->Dialog()) << "the strata dialog did not open";
        DlgSetStratum& dialog = *command->Dialog();
        GridControl& grid = *dialog.Grid();
        // The message box appears while the button's click is handled, so its answer has to be
        // waiting before the click.
        answers.Button(QMessageBox::Ok);
        ASSERT_TRUE(jobuser::Click(dialog.findChild<QPushButton*>(QStringLiteral("recognize"))));
        Pump();
        EXPECT_EQ(answers.LastSeen(), "地層認識を行います");
        // Recognition alone must give the three strata, before OK. Fatal, because the rows below
        // are filled on the strength of this number.
        ASSERT_EQ(Case().strata.size(), std::size(STRATUM_ENTRIES));
        for (int row = 1; row <= static_cast<int>(std::size(STRATUM_ENTRIES)); ++row) {
            const StratumEntry& entry = STRATUM_ENTRIES[row - 1];
            if (entry.fromMenu) {
                griduser::RightClickCell(grid, DlgSetStratum::COL_NAME, row);
                ASSERT_TRUE(dialog.SoilMenu()->isVisible()) << "no soil menu";
                std::string why;
                ASSERT_TRUE(jobuser::ClickMenuItem(*dialog.SoilMenu(), QString::fromUtf8(entry.name), &why)) << why;
            } else {
                griduser::ClickCell(grid, DlgSetStratum::COL_NAME, row);
                ASSERT_TRUE(griduser::Commit(grid, QString::fromUtf8(entry.name)));
            }
        }
        // The mark must end on this stratum alone: CheckStrata expects it set here and clear on
        // the two others.
        griduser::ClickCell(grid, DlgSetStratum::COL_ROUND, ROUNDING_STRATUM + 1);
        EndWithOk(dialog, dialog.findChild<QPushButton*>(QStringLiteral("ok")), "strata-dialog");
    }
    void CheckStrata()
    {
        const CCase& c = Case();
        ASSERT_EQ(c.strata.size(), std::size(STRATUM_ENTRIES));
        for (size_t i = 0; i < c.strata.size(); ++i) {
            EXPECT_EQ(c.strata[i].name, STRATUM_ENTRIES[i].name);
            // Compares a flag with a flag for every stratum, so it fails both when the mark is
            // missing and when a second one is left on.
            EXPECT_EQ(c.strata[i].roundAdjust, static_cast<int>(i) == ROUNDING_STRATUM) << "stratum " << i;
        }
        // From the top down: each lies below the one before it at the middle of the section.
        for (size_t i = 1; i < c.strata.size(); ++i)
            EXPECT_LT(c.strata[i].labelPoint.y, c.strata[i - 1].labelPoint.y) << "stratum " << i;
    }

    void PlaceThePiles()
    {
        ChooseStep("杭配置");
        auto* command = dynamic_cast<Command::CommandSetPlacement*>(Frame().GetCommand());
        ASSERT_TRUE(command && command->GetDialog()) << "the placement dialog did not open";
        Placement& dialog = *command->GetDialog();
        for (size_t r = 0; r < std::size(RANGE_ENTRIES); ++r) {
            const RangeEntry& entry = RANGE_ENTRIES[r];
            SCOPED_TRACE(entry.name);
            // Only the first range goes through the settings dialog with its numbering and pipe.
            // The second is added with just a name and has to take the pipe, the running numbers
            // and the neighbour clearance from the first, which CheckPlacement then tests.
            if (r == 0) {
                AnswerRangeSetting(entry.name);
                ASSERT_TRUE(PlacementButton(dialog, Placement::IDC_NAME_MATERIAL));
            } else {
                answers.Add([&entry](QWidget* w) {
                    auto* name = qobject_cast<DlgInputName*>(w);
                    ASSERT_NE(name, nullptr) << "no question for the new range's name";
                    jobuser::TypeInto(*name->NameEdit(), QString::fromUtf8(entry.name));
                    name->accept();
                });
                ASSERT_TRUE(PlacementButton(dialog, Placement::IDC_ADD_RANGE));
            }
            Pump();
            // Everything typed below goes to the range shown in this list, so a new range that did
            // not become current would have the old one's values overwritten.
            ASSERT_EQ(qobject_cast<QComboBox*>(dialog.GetControl(Placement::IDC_RANGE_LIST))->currentText(),
                      QString::fromUtf8(entry.name));
            GridControl& grid = *dialog.Grid();
            // The first cell of the row takes the range's left end and the second, below, its
            // right end.
            griduser::ClickCell(grid, 1, 1);
            if (entry.leftClicked) {
                QCheckBox* mouse = qobject_cast<QCheckBox*>(dialog.GetControl(Placement::IDC_MOUSE_INPUT));
                ASSERT_TRUE(jobuser::Click(mouse));
                // The click lands a few pixels beside the vertex, yet CheckPlacement asks for
                // exactly 30. The view must therefore catch the vertex and enter its x, not the x
                // under the mouse.
                ShiftClickNear({Number(entry.left), Case().GetLineElevation(Dataset::LINE_SLIP, Number(entry.left))});
                // The box is clicked a second time to turn mouse input off again, so it is on for
                // this one entry only.
                ASSERT_TRUE(jobuser::Click(mouse));
            } else {
                ASSERT_TRUE(griduser::Type(grid, QString::fromLatin1(entry.left)));
            }
            griduser::ClickCell(grid, 2, 1);
            ASSERT_TRUE(griduser::Type(grid, QString::fromLatin1(entry.right)));
            TypeField(dialog, Placement::IDC_PITCH, entry.pitch);
            // The mode's value is the offset from the first button's id, as noted at the entry's
            // field.
            ASSERT_TRUE(PlacementButton(dialog, Placement::IDC_HOW_CENTRED + entry.how));
            if (entry.baseLeft)
                TypeField(dialog, Placement::IDC_BASE_LEFT, entry.baseLeft);
            TypeField(dialog, Placement::IDC_LEN_HEAD, entry.head);
            TypeField(dialog, Placement::IDC_LEN_NEIRE, entry.embedment);
            TypeField(dialog, Placement::IDC_LEN_MAXIMUM, entry.standardLength);
            if (entry.neighbourClearance)
                TypeField(dialog, Placement::IDC_AVOID_1, entry.neighbourClearance);
            ASSERT_TRUE(PlacementButton(dialog, Placement::IDC_UPDATE));
            Pump();
            // Looks at the case before OK is pressed, so the update button itself must have put
            // the piles there: eleven in the first range, ten in the second.
            EXPECT_EQ(Case().placement.placements[r].piles.size(), entry.piles.size()) << "更新 placed no piles";
        }
        EndWithOk(dialog, qobject_cast<QAbstractButton*>(dialog.GetControl(Placement::IDC_OK)), "placement-dialog");
    }
    void CheckPlacement()
    {
        const CCase& c = Case();
        ASSERT_EQ(c.placement.GetRangeCount(), static_cast<int>(std::size(RANGE_ENTRIES)));
        for (size_t r = 0; r < std::size(RANGE_ENTRIES); ++r) {
            const RangeEntry& entry = RANGE_ENTRIES[r];
            const Dataset::CPlaceRange& range = c.placement.placements[r];
            SCOPED_TRACE(entry.name);
            EXPECT_EQ(range.name, entry.name);
            EXPECT_EQ(range.fieldleft, Number(entry.left));
            EXPECT_EQ(range.fieldright, Number(entry.right));
            EXPECT_EQ(range.pitch, Number(entry.pitch));
            EXPECT_EQ(range.how, entry.how);
            if (entry.baseLeft) {
                EXPECT_EQ(range.base_left, Number(entry.baseLeft));
            }
            EXPECT_EQ(range.len_head, Number(entry.head));
            EXPECT_EQ(range.len_neire, Number(entry.embedment));
            EXPECT_EQ(range.len_maximum, Number(entry.standardLength));
            // Both ranges are held to the first one's entry, as the second never has this field
            // typed.
            EXPECT_EQ(range.avoid_1, Number(RANGE_ENTRIES[0].neighbourClearance));
            EXPECT_EQ(range.zai.name, PIPE);
            std::vector<double> xs;
            for (const Dataset::CPile& pile : range.piles) {
                xs.push_back(pile.x);
                // Each pile stands on the terrain, its head below it and its toe
                // the embedment below the embedment line.
                EXPECT_NEAR(pile.ground, Terrain(pile.x), 1e-9) << "pile at " << pile.x;
                EXPECT_LT(pile.top, pile.ground) << "pile at " << pile.x;
                // A toe may lie deeper than asked, but not higher: with the embedment line at 110
                // and 5 m of embedment, 105 or anything below passes. The small allowance covers
                // the rounding of the subtraction.
                EXPECT_LE(pile.bottom, EmbedmentLine(pile.x) - Number(entry.embedment) + 1e-9) << "pile at " << pile.x;
            }
            // One comparison for number, order and position, so a missing, extra or swapped pile
            // fails here as well.
            EXPECT_EQ(xs, entry.piles);
        }
        // One numbering over both ranges: the second continues the first.
        EXPECT_EQ(c.placement.placements[1].numcontinue, 1);
        // Eleven piles in the first range make the first pile of the second P12.
        EXPECT_EQ(Case().GetPileName(1, 0), "P" + std::to_string(RANGE_ENTRIES[0].piles.size() + 1));
    }

    void DragAJoint()
    {
        ChooseStep("継手位置の調整");
        auto* command = dynamic_cast<Command::CommandAdjustJoint*>(Frame().GetCommand());
        ASSERT_TRUE(command && command->GetDialog()) << "the joint dialog did not open";
        // A copy, not a reference: the drag changes the pile in the case, and the joint's old
        // elevation is needed to measure how far it went.
        const Dataset::CPile before = JointPile();
        ASSERT_FALSE(before.joint.empty());
        const Dataset::CVertex joint(before.x, before.joint[0]);
        // Zoomed in about the joint with the wheel, then dragged.
        CVantrellaView& view = *Frame().GetActiveCaseView();
        // The joint's screen place is worked out anew for every notch, since each zoom shifts it.
        // Once zoomed in, a metre covers more pixels, so the rounding to whole pixels matters less
        // in the drag.
        for (int notch = 0; notch < 3; ++notch)
            Wheel(view, ScreenOf(joint), 120);
        DragJoint(0, JOINT_MOVE);
        // A drag between whole pixels could not hit 1.5 m this closely by itself. The tolerance
        // holds only because the joint moves in whole length steps, so the move must stay a
        // multiple of that step.
        EXPECT_NEAR(JointPile().joint[0], before.joint[0] + JOINT_MOVE, 1e-9) << "the joint did not follow the mouse";
        // Kept for CheckJoint, and for the final check, which moves the joint away from here and
        // back again.
        movedJoint = JointPile().joint[0];
        Look(Frame(), "joint-dragged");
        Activate();
        // Back to the whole section, so that the clicks and pictures of the later steps do not
        // work on the zoomed view.
        Choose("表示", "拡大を解除");
        EndJointCommand("joint-dialog");
    }
    void CheckJoint()
    {
        const Dataset::CPile& pile = JointPile();
        ASSERT_FALSE(pile.joint.empty());
        EXPECT_NEAR(pile.joint[0], movedJoint, 1e-9) << "the dragged joint went back";
        // The segments still keep to the standard pipe length, and the
        // drilling follows the pile from the terrain to its toe.
        double drilled = 0;
        // The unrounded lengths are summed; lengths rounded for show would not add up to the
        // pile's depth. The pieces must together reach from the terrain to the toe: with ground at
        // 130 and toe at 115 they make 15.
        for (const Dataset::CDrillLength& d : pile.sakuko)
            drilled += d.noroundlen;
        EXPECT_NEAR(drilled, pile.ground - pile.bottom, 1e-6);
        // Lowering a joint lengthens the segment above it, so the drag could push that one past
        // the 6 m of the standard length. Each segment is measured from its top to the elevation
        // at its lower end.
        for (int k = 0; k < pile.GetSegmentCount(); ++k)
            EXPECT_LE(pile.GetSegmentTop(k) - pile.GetJointElevation(k),
                      Case().placement.placements[JOINT_RANGE].len_maximum + 1e-9) << "segment " << k;
    }

    void PlaceTheScaffolds()
    {
        ChooseStep("足場配置");
        auto* command = dynamic_cast<Command::CommandSetScaffold*>(Frame().GetCommand());
        ASSERT_TRUE(command && command->GetDialog()) << "the scaffold dialog did not open";
        DlgScaffold& dialog = *command->GetDialog();
        // Both rows are inserted before anything is entered, and the rows are then counted, so a
        // click that did nothing shows up here and not as a wrong value later.
        for (size_t span = 0; span < std::size(SPAN_ENTRIES); ++span)
            ASSERT_TRUE(jobuser::Click(dialog.InsertButton())) << "行挿入 cannot be clicked";
        Pump();
        ASSERT_EQ(dialog.Grid()->MaxRows(), static_cast<int>(std::size(SPAN_ENTRIES)));
        // Makes the end cell the current one, so that the click on a pile in the view fills this
        // cell.
        griduser::ClickCell(*dialog.Grid(), DlgScaffold::COL_END, 1);
        const SpanEntry& first = SPAN_ENTRIES[0];
        const Dataset::CPile& end = Case().placement.placements[first.lastRange].piles[first.lastPile];
        // Aims halfway between head and toe, well inside the pile, so the rounding to pixels
        // cannot make the click miss it at either end.
        QTest::mouseClick(Frame().GetActiveCaseView(), Qt::LeftButton, {}, ScreenOf({end.x, (end.top + end.bottom) / 2}));
        Pump();
        EXPECT_EQ(dialog.Grid()->Text(DlgScaffold::COL_END, 1).toStdString(),
                  Case().GetPileName(first.lastRange, first.lastPile)) << "the pile clicked did not end the span";
        for (int row = 1; row <= static_cast<int>(std::size(SPAN_ENTRIES)); ++row) {
            griduser::ClickCell(*dialog.Grid(), DlgScaffold::COL_ELEVATION, row);
            ASSERT_TRUE(griduser::Type(*dialog.Grid(), QString::fromLatin1(SPAN_ENTRIES[row - 1].elevation)));
        }
        ASSERT_TRUE(jobuser::Click(dialog.UpdateButton()));
        Pump();
        EndWithOk(dialog, dialog.OkButton(), "scaffold-dialog");
    }
    void CheckScaffolds()
    {
        const Dataset::CScaffoldSet& set = Case().scaffolds;
        ASSERT_EQ(set.scaffolds.size(), std::size(SPAN_ENTRIES));
        // The start expected for the next span. It runs from {0, 0} to {1, 0}, because the first
        // span ends with the last pile of range 0 and the second takes up at the first pile of
        // range 1.
        Dataset::PileIndex start{0, 0};
        for (size_t i = 0; i < set.scaffolds.size(); ++i) {
            const SpanEntry& entry = SPAN_ENTRIES[i];
            EXPECT_EQ(set.scaffolds[i].start, start) << "span " << i;
            EXPECT_EQ(set.scaffolds[i].end, (Dataset::PileIndex{entry.lastRange, entry.lastPile})) << "span " << i;
            EXPECT_EQ(set.scaffolds[i].y, Number(entry.elevation)) << "span " << i;
            // Goes straight to the next range, which is right only for spans that end on the last
            // pile of their range.
            start = {entry.lastRange + 1, 0};
        }
        EXPECT_TRUE(set.HasAreas()) << "no scaffold areas computed";
    }

    void FinalCheckWithAnNgMended()
    {
        ChooseStep("最終チェック");
        EXPECT_EQ(CheckTotals(), ALL_OK) << "the placement as generated does not pass";
        // The joint handed over from the check and dragged down to within the
        // slip line's clearance makes its pile NG.
        HandOverToTheJoint();
        DragJoint(0, NG_MOVE);
        // Fatal, since everything below rests on the joint being exactly 1 m under its place.
        ASSERT_NEAR(JointPile().joint[0], movedJoint + NG_MOVE, 1e-9);
        EndJointCommand("joint-dialog-ng");
        ChooseStep("最終チェック");
        // The grid has one row per pile below its heading. Index 5 gives row 6, which needs no
        // offset only because the joint's pile is in the first range.
        const int row = JOINT_PILE + 1;
        EXPECT_EQ(GridGetText(*CheckDialog()->CheckGrid(), DlgCheckCommand::COL_FIRST_RESULT + 1, row), "NG");
        // Only the slip line's result may change; the embedment and the neighbours' joints must
        // stay OK with the joint in its lower place.
        EXPECT_EQ(CheckTotals(), (std::vector<std::string>{"OK", "NG", "OK", "-"}));
        // The NG row clicked: the view outlines its pile.
        griduser::ClickCell(*CheckDialog()->CheckGrid(), DlgCheckCommand::COL_LABEL, row);
        Look(*CheckDialog(), "check-ng");
        Look(Frame(), "check-ng-view");
        // Mended: the joint back where the engineer had put it.
        HandOverToTheJoint();
        // Worked out from where the joint is now, here +1 m, so it lands on movedJoint and
        // CheckJoint still holds after this step.
        DragJoint(0, movedJoint - JointPile().joint[0]);
        EndJointCommand("joint-dialog-mended");
        ChooseStep("最終チェック");
        EXPECT_EQ(CheckTotals(), ALL_OK) << "the mended joint is still NG";
        ASSERT_TRUE(jobuser::Click(qobject_cast<QAbstractButton*>(CheckDialog()->GetControl(DlgCheckCommand::IDC_CLOSE))));
        Pump();
        // The check has to be over before the next step, which opens its dialog from the menu.
        EXPECT_EQ(Frame().GetCommand(), nullptr) << "閉じる did not end the check";
    }
    void CheckFinalCheck()
    {
        int results[4] = {};
        // Asks the case itself and not the dialog, so the check can be repeated after later steps
        // when no command runs. CheckPile fills the four results and returns -1 when the pile has
        // no NG.
        for (int r = 0; r < Case().placement.GetRangeCount(); ++r)
            for (int p = 0; p < static_cast<int>(Case().placement.placements[r].piles.size()); ++p)
                EXPECT_EQ(Case().CheckPile(r, p, results), -1) << "an NG in range " << r << " pile " << p;
    }

    void SaveCloseAndOpenAgain()
    {
        // The text and the picture are both taken before saving: the text shows that no value is
        // lost in the file, the picture that the view draws the same from it.
        const std::string before = CaseText();
        const QImage shown = ViewPicture();
        const std::string path = folder.File("北山No12.vnt");
        answers.File(QString::fromStdString(path));
        Activate();
        QTest::keyClick(&Frame(), Qt::Key_S, Qt::ControlModifier);
        Pump();
        ASSERT_TRUE(std::filesystem::exists(path)) << "Ctrl+S wrote no file";
        EXPECT_FALSE(app->IsModified());
        EXPECT_EQ(Frame().windowTitle(), QStringLiteral("北山No12.vnt - Drevmark"));
        ASSERT_TRUE(Close()) << "a saved project asked before closing";
        // The old program object is gone before a new one is made, so what the new one shows can
        // only have come from the file and the stored settings.
        app.reset();

        // The next morning: the program starts on a new project, and the
        // engineer opens yesterday's from the recent files.
        app = std::make_unique<CVantrellaApp>();
        answers.Add([](QWidget* w) {
            auto* dialog = qobject_cast<DlgSiteSetting*>(w);
            ASSERT_NE(dialog, nullptr) << "the new project did not ask for its site";
            dialog->reject();
        });
        Start();
        // The same size as at the first start, which the comparison of the two pictures needs.
        Frame().resize(1400, 900);
        Activate();
        Choose("ファイル", "1 " + QString::fromStdString(path));
        Pump();
        // Two cases, because the job runs the case copy before this step although its function
        // stands further down.
        ASSERT_EQ(app->GetCaseList().size(), 2u);
        // The picture before saving was of the first case, so that one has to be in front again
        // whichever tab the program opens with.
        ShowCase(0);
        EXPECT_EQ(CaseText(), before) << "the case came back changed";
        EXPECT_TRUE(ViewPicture() == shown) << "the reopened case looks different";
        EXPECT_FALSE(app->IsModified());
        EXPECT_EQ(Frame().windowTitle(), QStringLiteral("北山No12.vnt - Drevmark"));
    }

    void SwitchToTheBand()
    {
        // Kept to show that the view redraws at once when the setting changes, not just that the
        // case holds the new style.
        const QImage table = ViewPicture();
        answers.Add([this](QWidget* w) {
            auto* dialog = qobject_cast<DlgTableSetting*>(w);
            ASSERT_NE(dialog, nullptr) << "the table settings did not open: " << ModalAnswers::Describe(w);
            EXPECT_TRUE(dialog->StyleButton(Dataset::TABLE_QUANTITY)->isChecked()) << "a new case starts on the band";
            EXPECT_TRUE(jobuser::Click(dialog->StyleButton(Dataset::TABLE_PILE_BAND)));
            Look(*dialog, "table-setting");
            EXPECT_TRUE(jobuser::Click(dialog->findChild<QPushButton*>(QStringLiteral("ok"))));
        });
        Choose("表示", "表・帯の表示設定...");
        EXPECT_TRUE(ViewPicture() != table) << "the view still shows the quantity table";
        EXPECT_TRUE(app->IsModified()) << "the band would be lost without a question";
    }
    // Its main use is after the restart, where it shows that the style was saved with the case.
    void CheckBand() { EXPECT_EQ(Case().tables.style, Dataset::TABLE_PILE_BAND); }

    // A copy of the case appended as a second case, which is then renamed in
    // its site dialog; the engineer goes back to the first.
    void CopyTheCase()
    {
        const std::string original = CaseText();
        answers.Add([this](QWidget* w) {
            auto* dialog = qobject_cast<DlgCaseCopy*>(w);
            ASSERT_NE(dialog, nullptr) << "the case copy did not open: " << ModalAnswers::Describe(w);
            QListWidget& sources = *dialog->SourceList();
            ASSERT_EQ(sources.count(), 1);
            EXPECT_EQ(sources.item(0)->text(), QStringLiteral(" 1: 上流側"));
            // A list item is no widget of its own, so the click goes to the list's viewport at the
            // middle of the item's rectangle.
            QTest::mouseClick(sources.viewport(), Qt::LeftButton, {}, sources.visualItemRect(sources.item(0)).center());
            Pump();
            EXPECT_TRUE(jobuser::Click(dialog->AddButton())) << "追加 cannot be clicked";
            Pump();
            Look(*dialog, "case-copy");
            EXPECT_TRUE(jobuser::Click(dialog->OkButton()));
        });
        Choose("ファイル", "ケースコピー...");
        ASSERT_EQ(app->GetCaseList().size(), 2u) << "no case appended";
        // Compared before the renaming, while the two must agree in everything, the case name
        // included.
        EXPECT_EQ(CaseText(*app->GetCaseList()[1]), original) << "the copy differs from its case";

        // The site dialog edits the case in front, so the copy's tab is brought up before it is
        // opened.
        ShowCase(1);
        answers.Add([](QWidget* w) {
            auto* dialog = qobject_cast<DlgSiteSetting*>(w);
            ASSERT_NE(dialog, nullptr) << "the site dialog did not open: " << ModalAnswers::Describe(w);
            jobuser::TypeInto(*dialog->FieldEdit(DlgSiteSetting::CASE_NAME), QString::fromUtf8(SECOND_CASE));
            EXPECT_TRUE(jobuser::Click(dialog->findChild<QPushButton*>(QStringLiteral("ok"))));
        });
        // The site dialog opens and is answered while this call runs, so the renaming is done when
        // it returns.
        ChooseStep("現場情報");
        // The first case must be in front again, as the later steps work on the view and the
        // command of the active case but compare with Case().
        ShowCase(0);
        EXPECT_EQ(Frame().GetCurrentCase(), &Case());
        EXPECT_TRUE(app->IsModified());
    }
    void CheckCopy()
    {
        ASSERT_EQ(app->GetCaseList().size(), 2u);
        EXPECT_EQ(TabTitles(), (std::vector<std::string>{"上流側", SECOND_CASE}));
        // A copy in memory, so that its name can be changed for the comparison without touching
        // the project's second case.
        Dataset::CCase copy = *app->GetCaseList()[1];
        EXPECT_EQ(copy.caseName, SECOND_CASE);
        // With the names made equal, the written texts must match in full. A later step that
        // changed only one of the cases would fail here.
        copy.caseName = Case().caseName;
        EXPECT_EQ(CaseText(copy), CaseText()) << "the second case is not the first one's copy";
    }

    // ---- the outputs, each through its dialog into a folder of its own

    void WriteThePileCsv()
    {
        const std::string path = OutputFile("杭位置座標.csv");
        answers.File(QString::fromStdString(path));
        Choose("ファイル", "杭位置の座標出力(csv)");
        ASSERT_TRUE(std::filesystem::exists(path)) << "no CSV written";
        const std::string bytes = TempFolder::Read(path);
        const std::string header = "名前,X,Y,Z,直径,深度,地上高,壁厚";
        // A search held to position 0 asks whether the file starts with this text. The whole first
        // line is compared as bytes, so a file in UTF-8 or with a mark in front fails.
        ASSERT_EQ(bytes.rfind(Utf8ToAnsi(header) + "\r\n", 0), 0u) << "not the CP932 header line";
        const QStringList lines = QString::fromStdString(AnsiToUtf8(bytes)).split(QStringLiteral("\r\n"));
        // The split leaves an empty piece behind the last line end, so 21 piles make 23 pieces:
        // the header, one line each and the empty one.
        ASSERT_EQ(lines.size(), Case().placement.GetPileCount() + 2) << "one line per pile and the header";
        EXPECT_EQ(lines.back(), QString()) << "the last line is not ended";
        // Runs on through both ranges and is not reset, because the file lists the piles in one
        // sequence.
        int line = 1;
        for (int r = 0; r < Case().placement.GetRangeCount(); ++r) {
            const Dataset::CPlaceRange& range = Case().placement.placements[r];
            for (size_t p = 0; p < range.piles.size(); ++p, ++line) {
                const Dataset::CPile& pile = range.piles[p];
                SCOPED_TRACE(lines[line].toStdString());
                const QStringList f = lines[line].split(QLatin1Char(','));
                ASSERT_EQ(f.size(), 8);
                EXPECT_EQ(f[0].toStdString(), Case().GetPileName(r, static_cast<int>(p)));
                // The job gives the terrain no plan coordinates.
                EXPECT_EQ(f[1], QString());
                EXPECT_EQ(f[2], QString());
                // In the order of the header from Z on: the head's elevation, the diameter in
                // metres, the pile's length, the head's height over the ground, which is negative
                // as the head lies below it, and the wall thickness.
                const double expected[] = {pile.top, range.zai.d / 1000, pile.top - pile.bottom, pile.top - pile.ground,
                                           range.zai.t};
                // Millimetres, rounded: the pipe's 318.5 mm reads 0.319.
                for (int k = 0; k < 5; ++k) {
                    bool number = false;
                    // Half of the last digit is allowed. 0.3185 written as 0.319 is off by just
                    // that half, so the tiny addition keeps the comparison from failing on the
                    // last bit.
                    EXPECT_NEAR(f[3 + k].toDouble(&number), expected[k], 0.0005 + 1e-9) << header << " field " << 3 + k;
                    EXPECT_TRUE(number) << "field " << 3 + k;
                }
            }
        }
    }

    // From the work-flow pane, every format of the export dialog, each chosen
    // by its filter in the save dialog, the proposed format first.
    void ExportTheDrawing()
    {
        const std::vector<CadFileFormat>& formats = CadFileFormats();
        answers.Add([this, &formats](QWidget* w) {
            auto* dialog = qobject_cast<DlgCad7Export*>(w);
            ASSERT_NE(dialog, nullptr) << "the export dialog did not open: " << ModalAnswers::Describe(w);
            Look(*dialog, "cad-export");
            // Each click opens a save dialog and then a message, which the answers queued below
            // take while this loop is still waiting in its click. The order of the queue is
            // therefore the export dialog first, then two answers for every format.
            for (size_t i = 0; i < formats.size(); ++i)
                EXPECT_TRUE(jobuser::Click(dialog->OutputButton())) << formats[i].extension;
            EXPECT_TRUE(jobuser::Click(dialog->findChild<QPushButton*>(QStringLiteral("close"))));
        });
        // The second format is the one the save dialog proposes, so the first export goes out
        // without a change of filter. The others follow in their listed order.
        std::vector<const CadFileFormat*> order = {&formats[1]};
        for (const CadFileFormat& f : formats)
            if (&f != order[0])
                order.push_back(&f);
        for (const CadFileFormat* format : order) {
            answers.Add([this, format](QWidget* w) {
                auto* dialog = qobject_cast<QFileDialog*>(w);
                ASSERT_NE(dialog, nullptr) << "expected the save dialog, got " << ModalAnswers::Describe(w);
                // Asked at every export, so the dialog must propose this format again even after
                // another was chosen the time before.
                EXPECT_EQ(dialog->selectedNameFilter().toStdString(), "DWG ﾌｧｲﾙ (*.dwg)");
                auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                EXPECT_EQ(name->text().toStdString(), "杭縦断図_上流側");
                dialog->selectNameFilter(QString::fromUtf8(format->filter));
                name->setText(QString::fromStdString(OutputFile(std::string("杭縦断図.") + format->extension)));
                // QFileDialog keeps its accept() protected, while the one of QDialog is public.
                // Called through the base, the virtual function still runs the file dialog's own
                // version.
                static_cast<QDialog*>(dialog)->accept();
            });
            answers.Button(QMessageBox::Ok);
        }
        // Returns only when the export dialog has been closed, so all the files must be there on
        // the next lines.
        ChooseStep("CADファイル保存");
        EXPECT_EQ(answers.LastSeen(), "CAD出力が完了しました。");
        for (const CadFileFormat& f : formats)
            ASSERT_TRUE(std::filesystem::exists(OutputFile(std::string("杭縦断図.") + f.extension))) << f.extension;

        const nlohmann::json audit = dxfcheck::Audit(OutputFile("杭縦断図.dxf"));
        ASSERT_FALSE(audit.is_null());
        EXPECT_TRUE(audit["errors"].empty()) << audit["errors"].dump();
        for (const char* layer : {"D-BGD", "D-BGD-HTXT", "D-STR", "D-STR-HTXT", "D-STR-STRn", "D-BMK", "D-TTL", "D-TTL-BAND"})
            EXPECT_TRUE(audit["counts"].contains(layer)) << "nothing on " << layer << ": " << audit["counts"].dump();
        // One centre line per pile; each pile named once beside it and once in the band.
        const int piles = Case().placement.GetPileCount();
        // value() gives 0 where the layer has no such entity, so a missing kind fails as a wrong
        // number and raises no exception.
        EXPECT_EQ(audit["counts"]["D-BMK"].value("LWPOLYLINE", 0), piles) << audit["counts"].dump();
        // Looking up a text that is not there adds it with a count of 0, so a missing name reads
        // as 0 in the comparisons below.
        std::map<std::string, std::map<std::string, int>> texts;  // layer, text: how often
        for (const nlohmann::json& t : audit["texts"])
            ++texts[t[0].get<std::string>()][t[1].get<std::string>()];
        for (int r = 0; r < Case().placement.GetRangeCount(); ++r)
            for (int p = 0; p < static_cast<int>(Case().placement.placements[r].piles.size()); ++p) {
                const std::string name = Case().GetPileName(r, p);
                EXPECT_EQ(texts["D-STR-HTXT"][name], 1) << name;
                EXPECT_EQ(texts["D-TTL-BAND"][name], 1) << name << " in the band";
            }
        for (const StratumEntry& stratum : STRATUM_ENTRIES) {
            EXPECT_EQ(texts["D-BGD-HTXT"][stratum.name], 1) << stratum.name;
            EXPECT_EQ(texts["D-TTL-BAND"][stratum.name], 1) << stratum.name << " has no drilling row in the band";
        }
        for (const char* row : {"杭No.", "地盤高", "杭頭高", "杭全長", "削孔長全長"})
            EXPECT_EQ(texts["D-TTL-BAND"][row], 1) << "the band has no row " << row;
        EXPECT_GT(audit["counts"]["D-STR-HTXT"].value("DIMENSION", 0), 0) << "no dimensions of the piles";
        EXPECT_TRUE(dxfcheck::Render(OutputFile("杭縦断図.dxf"), std::string(VANTRELLA_TEST_OUTPUT) + "/e2e-dxf.png"));
        // The returned text lists the differences, so an empty one means the two files agree.
        EXPECT_EQ(dwgcheck::DisagreementsWithDxf({OutputFile("杭縦断図.dwg"), OutputFile("杭縦断図.dxf")}), "");
        // Both formats are STEP physical files, which begin with this keyword.
        for (const char* step : {"杭縦断図.sfc", "杭縦断図.p21"})
            EXPECT_EQ(TempFolder::Read(OutputFile(step)).rfind("ISO-10303-21;", 0), 0u) << step;
    }

    // The final check's workbook from the check's own button, which opens it
    // on the desktop; the quantity workbook from the menu, not opened.
    void WriteTheWorkbooks()
    {
        ChooseStep("最終チェック");
        ASSERT_NE(CheckDialog(), nullptr);
        const std::string check = OutputFile("最終チェック.xlsx");
        std::string proposed;
        // proposed can be captured by reference, because the answer is used up during the click a
        // few lines below, while the variable still exists.
        answers.Add([&proposed, check](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(dialog, nullptr) << "expected the save dialog, got " << ModalAnswers::Describe(w);
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            proposed = name->text().toStdString();
            // Cuts off the five characters of .xlsx, so the program has to add the extension
            // itself. The comparison of the opened file with the full path shows whether it did.
            name->setText(QString::fromStdString(check.substr(0, check.size() - 5)));
            static_cast<QDialog*>(dialog)->accept();
        });
        ASSERT_TRUE(jobuser::Click(qobject_cast<QAbstractButton*>(CheckDialog()->GetControl(DlgCheckCommand::IDC_EXCEL))));
        Pump();
        EXPECT_EQ(proposed, "最終チェック_上流側");
        EXPECT_EQ(desktop.urls, std::vector<QUrl>{QUrl::fromLocalFile(QString::fromStdString(check))})
            << "the workbook was not opened";
        ASSERT_TRUE(jobuser::Click(qobject_cast<QAbstractButton*>(CheckDialog()->GetControl(DlgCheckCommand::IDC_CLOSE))));
        Pump();

        const std::string quantity = OutputFile("数量表.xlsx");
        answers.File(QString::fromStdString(quantity));
        answers.Button(QMessageBox::No);
        Choose("ファイル", "数量表を出力(Excel)");
        EXPECT_EQ(answers.LastSeen(), "Excel出力が完了しました。Excelを開きますか?");
        // The one entry is the check's workbook from before; a second would mean that No was not
        // respected.
        EXPECT_EQ(desktop.urls.size(), 1u) << "a workbook opened after No";

        ExpectCheckWorkbook(check);
        ExpectQuantityWorkbook(quantity);
    }
    // A row per pile of its label, length and four results as the check has
    // them, then the overall results.
    void ExpectCheckWorkbook(const std::string& path)
    {
        SCOPED_TRACE(path);
        const nlohmann::json dump = xlsxcheck::Dump(path);
        ASSERT_FALSE(dump.is_null());
        // A copy that is not const: looking up a missing cell then adds a null value, which fails
        // the comparison, where a const object would make the lookup undefined.
        nlohmann::json cells = xlsxcheck::SheetOf(dump, "配置の最終チェック")["cells"];
        // The piles start in row 2. The counter goes on over both ranges, so after 21 piles it
        // stands at 23, the row of the overall results.
        int row = 2;
        for (int r = 0; r < Case().placement.GetRangeCount(); ++r)
            for (int p = 0; p < static_cast<int>(Case().placement.placements[r].piles.size()); ++p, ++row) {
                const std::string t = std::to_string(row);
                EXPECT_EQ(cells["A" + t]["value"], Case().GetPileName(r, p)) << t;
                EXPECT_NEAR(cells["B" + t]["value"].get<double>(), Case().placement.placements[r].piles[p].GetLength(), 1e-9);
                // The check is worked out again for each pile, so the workbook is compared with
                // the case and not with what the dialog happened to show.
                int results[4] = {};
                Case().CheckPile(r, p, results);
                for (int k = 0; k < 4; ++k)
                    EXPECT_EQ(cells[std::string(1, static_cast<char>('C' + k)) + t]["value"],
                              DlgCheckCommand::ResultText(results[k])) << t << " result " << k;
            }
        const std::string total = std::to_string(row);
        EXPECT_EQ(cells["A" + total]["value"], "総合");
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(cells[std::string(1, static_cast<char>('C' + k)) + total]["value"], ALL_OK[k]) << "overall " << k;

        // A second reader: the file must also open in a spreadsheet program, not only hold the
        // right cells when its contents are dumped.
        const auto computed = xlsxcheck::ComputeWithLibreOffice(path);
        ASSERT_EQ(computed.count("配置の最終チェック"), 1u) << "LibreOffice did not read the sheet";
        const xlsxcheck::Csv& csv = computed.at("配置の最終チェック");
        EXPECT_EQ(xlsxcheck::CsvField(csv, "A2"), Case().GetPileName(0, 0));
        EXPECT_EQ(xlsxcheck::CsvField(csv, "A" + total), "総合");
        EXPECT_EQ(xlsxcheck::CsvField(csv, "D" + total), "OK");
    }
    // Each pile's column of 数量表 holds the quantities of the case's rows;
    // LibreOffice sums them into 合計 and 総括表.
    void ExpectQuantityWorkbook(const std::string& path)
    {
        SCOPED_TRACE(path);
        const nlohmann::json dump = xlsxcheck::Dump(path);
        ASSERT_FALSE(dump.is_null());
        nlohmann::json cells = xlsxcheck::SheetOf(dump, "数量表")["cells"];
        const QuantityRowList list = BuildQuantityRows(Case(), QuantityRowsFor::Workbook);
        const int piles = Case().placement.GetPileCount();
        // The piles take the columns from 4 on, so 21 piles fill 4 to 24 and the total stands in
        // 25.
        const std::string totalColumn = CExcelReportBase::ColumnLetters(piles + 4);
        int lengthRow = 0, jointRow = 0;
        double length = 0, joints = 0;
        for (size_t i = 0; i < list.rows.size(); ++i) {
            // The first quantity row of the list is row 3 of the sheet; the same offset finds the
            // rows of the total length and the joints below.
            const std::string t = std::to_string(i + 3);
            const std::string& title = list.rows[i].tablerow.title;
            SCOPED_TRACE("row " + t + " " + title);
            EXPECT_EQ(cells["A" + t]["value"], title);
            if (title == "杭全長")
                lengthRow = static_cast<int>(i + 3);
            if (title == "継手")
                jointRow = static_cast<int>(i + 3);
            int column = 4;
            for (int r = 0; r < Case().placement.GetRangeCount(); ++r) {
                const Dataset::CPlaceRange& range = Case().placement.placements[r];
                // PickQuantity is given no pipe, so the range's own one is made current before its
                // piles are read. Left out, the second range would be worked out with whatever
                // pipe was current before.
                Dataset::SetCurrentPipeMaterial(range.zai);
                for (int p = 0; p < static_cast<int>(range.piles.size()); ++p) {
                    const nlohmann::json& cell = cells[CExcelReportBase::ColumnLetters(column++) + t]["value"];
                    // Set back to 0 for each pile, so that a pick which yields no number adds
                    // nothing to the sums.
                    double value = 0;
                    switch (PickQuantity(list, static_cast<int>(i), range.piles[p], value)) {
                    case QuantityPick::Label: EXPECT_EQ(cell, Case().GetPileName(r, p)); break;
                    case QuantityPick::None: EXPECT_TRUE(cell.is_null()) << cell.dump(); break;
                    case QuantityPick::Length:
                        // A length of 0 is left as an empty cell in the sheet, so it is tested
                        // like a missing value. A positive length falls through to the comparison
                        // of numbers.
                        if (value <= 0) {
                            EXPECT_TRUE(cell.is_null()) << cell.dump();
                            break;
                        }
                        [[fallthrough]];
                    default:
                        ASSERT_TRUE(cell.is_number()) << "pile " << Case().GetPileName(r, p) << ": " << cell.dump();
                        EXPECT_NEAR(cell.get<double>(), value, 1e-9) << "pile " << Case().GetPileName(r, p);
                    }
                    if (title == "杭全長")
                        length += value;
                    if (title == "継手")
                        joints += value;
                }
            }
        }
        ASSERT_GT(lengthRow, 0) << "no 杭全長 row";
        ASSERT_GT(jointRow, 0) << "no 継手 row";
        // Without any joint the comparison of the totals would only show that 0 equals 0.
        EXPECT_GT(joints, 0);

        const auto computed = xlsxcheck::ComputeWithLibreOffice(path);
        ASSERT_EQ(computed.count("数量表"), 1u) << "LibreOffice did not read 数量表";
        ASSERT_EQ(computed.count("総括表"), 1u) << "LibreOffice did not read 総括表";
        // Rounded to one decimal, since the text is compared with the cell as the sheet shows it:
        // a sum of 123.44 must read 123.4.
        const std::string shownLength = QString::number(length, 'f', 1).toStdString();
        const std::string shownJoints = QString::number(joints, 'f', 0).toStdString();
        EXPECT_EQ(xlsxcheck::CsvField(computed.at("数量表"), totalColumn + std::to_string(lengthRow)), shownLength);
        EXPECT_EQ(xlsxcheck::CsvField(computed.at("数量表"), totalColumn + std::to_string(jointRow)), shownJoints);
        const xlsxcheck::Csv& summary = computed.at("総括表");
        EXPECT_EQ(xlsxcheck::CsvField(summary, "A3"), "杭全長");
        EXPECT_EQ(xlsxcheck::CsvField(summary, "D3"), shownLength);
    }

    // Ctrl+P, and in the print dialog the PDF file chosen as the printer.
    void PrintToPdf()
    {
        const std::string pdf = OutputFile("杭縦断図.pdf");
        answers.Add([this, pdf](QWidget* w) {
            auto* dialog = qobject_cast<QPrintDialog*>(w);
            ASSERT_NE(dialog, nullptr) << "expected the print dialog, got " << ModalAnswers::Describe(w);
            auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
            ASSERT_NE(printers, nullptr);
            // findText gives -1 where the entry is missing, so 0 is the lowest valid place.
            const int toFile = printers->findText(QStringLiteral("PDF ファイルに出力"));
            ASSERT_GE(toFile, 0) << "the print dialog offers no PDF file";
            printers->setCurrentIndex(toFile);
            auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
            // Tested after the printer has been chosen, because the file name can be typed only
            // once the output goes to a file.
            ASSERT_TRUE(file && file->isEnabled()) << "no file name to type";
            jobuser::TypeInto(*file, QString::fromStdString(pdf));
            Look(*dialog, "print-dialog");
            EXPECT_EQ(dialog->printer()->pageLayout().orientation(), QPageLayout::Landscape)
                << "a section is printed on a landscape page";
            QAbstractButton* print = nullptr;
            // The button is looked up by its caption, in which the & of the keyboard shortcut
            // counts as part of the text.
            for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
                if (button->text() == QStringLiteral("印刷(&P)"))
                    print = button;
            EXPECT_TRUE(jobuser::Click(print)) << "no 印刷 button";
        });
        Activate();
        QTest::keyClick(&Frame(), Qt::Key_P, Qt::ControlModifier);
        Pump();
        ASSERT_TRUE(std::filesystem::exists(pdf)) << "the print wrote no PDF";
        EXPECT_FALSE(app->IsAnyPrinting());

        std::string info;
        ASSERT_TRUE(shellrun::Run("pdfinfo " + shellrun::Quote(pdf), info)) << info;
        // The spaces are those pdfinfo pads its labels with, and the line end after the 1 keeps 10
        // or more pages from passing.
        EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
        const std::string page = std::string(VANTRELLA_TEST_OUTPUT) + "/e2e-print";
        std::string output;
        // With -singlefile the picture gets exactly the given name plus .png, with no page number,
        // which is the name read on the next line.
        ASSERT_TRUE(shellrun::Run("pdftoppm -r 100 -png -singlefile " + shellrun::Quote(pdf) + " " + shellrun::Quote(page),
                                  output));
        const QImage picture(QString::fromStdString(page + ".png"));
        ASSERT_FALSE(picture.isNull());
        EXPECT_GT(picture.width(), picture.height()) << "the section is printed upright";
        // The drawing reaches from side to side of the page, not a stamp in its middle.
        const QRect inked = ink::Bounds(picture, picture.rect());
        EXPECT_GT(inked.width(), picture.width() / 2) << "the drawing takes " << inked.width() << " of " << picture.width();
    }

    // In the work-flow pane's order.
    static const std::vector<Step>& Job()
    {
        // The order carries meaning beyond the pane: the joint needs generated piles, the copy
        // must be made before saving so that both cases go through the file, and the outputs come
        // after the reopening, so they are written from the case as it was read back.
        static const std::vector<Step> steps = {
            {"site", &FirstSection::StartAndEnterTheSite, &FirstSection::CheckSite},
            {"lines", &FirstSection::EnterTheLines, &FirstSection::CheckLines},
            {"strata", &FirstSection::SetTheStrata, &FirstSection::CheckStrata},
            {"placement", &FirstSection::PlaceThePiles, &FirstSection::CheckPlacement},
            {"joint", &FirstSection::DragAJoint, &FirstSection::CheckJoint},
            {"scaffolds", &FirstSection::PlaceTheScaffolds, &FirstSection::CheckScaffolds},
            {"final-check", &FirstSection::FinalCheckWithAnNgMended, &FirstSection::CheckFinalCheck},
            {"band", &FirstSection::SwitchToTheBand, &FirstSection::CheckBand},
            {"case-copy", &FirstSection::CopyTheCase, &FirstSection::CheckCopy},
            {"reopened", &FirstSection::SaveCloseAndOpenAgain, nullptr},
            {"pile-csv", &FirstSection::WriteThePileCsv, nullptr},
            {"cad-export", &FirstSection::ExportTheDrawing, nullptr},
            {"workbooks", &FirstSection::WriteTheWorkbooks, nullptr},
            {"print", &FirstSection::PrintToPdf, nullptr},
        };
        return steps;
    }

    // ---- helpers

    // The main window takes the keys again, as after a click on its title.
    void Activate()
    {
        Frame().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
        Pump();
    }

    // Looked up on every call, since reopening the project replaces the program and its cases. It
    // is the first case whichever tab is in front; at() throws if there is none.
    CCase& Case() const { return *app->GetCaseList().at(0); }

    void Choose(const char* menu, const QString& item)
    {
        std::string why;
        // A failed assertion in a helper leaves the helper only, and the step goes on to its next
        // line. The test stops after that step at the latest.
        ASSERT_TRUE(jobuser::ChooseMenu(Frame(), QString::fromUtf8(menu), item, &why)) << why;
        Pump();
    }
    // The joint `joint` of the joint pile pressed, moved `metres` up the view and released.
    void DragJoint(int joint, double metres)
    {
        auto* command = dynamic_cast<Command::CommandAdjustJoint*>(Frame().GetCommand());
        ASSERT_NE(command, nullptr) << "the joint command does not run";
        CVantrellaView& view = *Frame().GetActiveCaseView();
        const Dataset::CVertex at(JointPile().x, JointPile().joint.at(joint));
        // Both ends are worked out before the button goes down, so that nothing the view does
        // during the drag can shift the target.
        const QPoint from = ScreenOf(at), to = ScreenOf({at.x, at.y + metres});
        QTest::mousePress(&view, Qt::LeftButton, {}, from);
        // The mouse stops halfway and then goes on, so the joint has to follow a series of moves
        // and not just one jump.
        QTest::mouseMove(&view, (from + to) / 2);
        QTest::mouseMove(&view, to);
        QTest::mouseRelease(&view, Qt::LeftButton, {}, to);
        Pump();
    }
    void EndJointCommand(const std::string& look)
    {
        auto* command = dynamic_cast<Command::CommandAdjustJoint*>(Frame().GetCommand());
        ASSERT_TRUE(command && command->GetDialog()) << "the joint command does not run";
        EndWithOk(*command->GetDialog(), qobject_cast<QAbstractButton*>(command->GetDialog()->GetControl(DlgEditJoint::IDC_OK)),
                  look);
    }
    // Null when no command or another one is running, for instance after the hand-over to the
    // joints, so callers that use it must have the check open.
    DlgCheckCommand* CheckDialog() const
    {
        auto* command = dynamic_cast<Command::CommandCheck*>(Frame().GetCommand());
        return command ? command->GetDialog() : nullptr;
    }
    // The check's overall results, as its totals row reads.
    std::vector<std::string> CheckTotals() const
    {
        // A text in place of the results, so the comparison at the caller fails with a readable
        // message and no null dialog is used.
        if (!CheckDialog())
            return {"the final check does not run"};
        std::vector<std::string> texts;
        for (int k = 1; k <= 4; ++k)
            texts.push_back(GridGetText(*CheckDialog()->TotalGrid(), k, 1));
        return texts;
    }
    void HandOverToTheJoint()
    {
        ASSERT_NE(CheckDialog(), nullptr);
        // Pressing this button ends the check and starts the joint command, so CheckDialog() gives
        // null from here on.
        ASSERT_TRUE(jobuser::Click(qobject_cast<QAbstractButton*>(CheckDialog()->GetControl(DlgCheckCommand::IDC_ADJUST_JOINT))));
        Pump();
        ASSERT_NE(dynamic_cast<Command::CommandAdjustJoint*>(Frame().GetCommand()), nullptr) << "no hand-over to the joints";
    }
    const Dataset::CPile& JointPile() const { return Case().placement.placements.at(JOINT_RANGE).piles.at(JOINT_PILE); }
    QPoint ScreenOf(const Dataset::CVertex& world) const
    {
        const PixelPoint p = Frame().GetActiveCaseView()->context.WorldToScreen(world);
        return {p.x, p.y};
    }
    // One notch of the mouse wheel over `at` (positive: away from the user, zooming in).
    static void Wheel(QWidget& view, QPoint at, int delta)
    {
        // Qt counts 120 for one notch of an ordinary wheel. The event is sent directly and handled
        // before sendEvent returns, so it can be a local variable.
        QWheelEvent event(at, view.mapToGlobal(at), {}, {0, delta}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&view, &event);
        Pump();
    }
    // A click with Shift in the case's view a few pixels beside a point.
    void ShiftClickNear(const Dataset::CVertex& world)
    {
        CVantrellaView* view = Frame().GetActiveCaseView();
        ASSERT_NE(view, nullptr);
        QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, ScreenOf(world) + QPoint(3, -2));
        Pump();
    }
    // A step of the work-flow pane clicked, as its caption reads.
    void ChooseStep(const char* caption)
    {
        DlgFlowCtrl& steps = *Frame().FlowDock()->Steps();
        for (int step = 0; step < DlgFlowCtrl::STEP_COUNT; ++step)
            if (steps.Button(step)->text() == QString::fromUtf8(caption)) {
                ASSERT_TRUE(jobuser::Click(steps.Button(step))) << "the step " << caption << " cannot be clicked";
                Pump();
                // Checked for the steps with a blocking dialog too, where this line is reached
                // only after the dialog has closed.
                EXPECT_EQ(steps.CurrentStep(), step);
                return;
            }
        FAIL() << "the work-flow pane has no step " << caption;
    }

    // A picture of the command's dialog as the user leaves it, then OK, which ends the command.
    void EndWithOk(QWidget& dialog, QAbstractButton* ok, const std::string& look)
    {
        // The picture comes before the click, because the dialog goes away with its command.
        Look(dialog, look);
        ASSERT_TRUE(jobuser::Click(ok)) << "no OK to press";
        Pump();
        EXPECT_EQ(Frame().GetCommand(), nullptr) << "OK did not end the command";
    }
    static void TypeField(Placement& dialog, int id, const char* text)
    {
        auto* edit = qobject_cast<QLineEdit*>(dialog.GetControl(id));
        // Text sent to a hidden or disabled field would enter nothing, as a user could not reach
        // it; here that is reported with the field's id.
        ASSERT_TRUE(edit && edit->isVisible() && edit->isEnabled()) << "field " << id << " cannot be typed into";
        jobuser::TypeInto(*edit, QString::fromUtf8(text));
    }
    static bool PlacementButton(Placement& dialog, int id)
    {
        return jobuser::Click(qobject_cast<QAbstractButton*>(dialog.GetControl(id)));
    }
    // 配置範囲の基本設定: the range's name, its numbering and the pipe picked from the list.
    void AnswerRangeSetting(const char* name)
    {
        answers.Add([this, name](QWidget* w) {
            auto* setting = qobject_cast<Setting*>(w);
            ASSERT_NE(setting, nullptr) << "the range settings did not open";
            jobuser::TypeInto(*qobject_cast<QLineEdit*>(setting->GetControl(Setting::IDC_NAME)), QString::fromUtf8(name));
            // The number 1 and the prefix P, typed next, make the names P1, P2 and so on that
            // CheckPlacement and the outputs expect.
            jobuser::TypeInto(*qobject_cast<QLineEdit*>(setting->GetControl(Setting::IDC_FIRST_NUMBER)), "1");
            jobuser::TypeInto(*qobject_cast<QLineEdit*>(setting->GetControl(Setting::IDC_PREFIX)), "P");
            GridControl& pipes = *setting->Grid();
            // Rows count from 1, so 0 can stand for a pipe that was not found.
            int row = 0;
            for (int r = 1; r <= pipes.MaxRows(); ++r)
                if (GridGetText(pipes, 2, r) == PIPE)
                    row = r;
            ASSERT_GT(row, 0) << "the pipe is not in the list";
            griduser::ClickCell(pipes, 1, row);
            Look(*setting, "range-setting");
            EXPECT_TRUE(jobuser::Click(qobject_cast<QAbstractButton*>(setting->GetControl(Setting::IDC_OK))));
        });
    }

    double Terrain(double x) { return Case().GetLineElevation(Dataset::LINE_PLANNED_TERRAIN, x); }
    double EmbedmentLine(double x) { return Case().GetLineElevation(Dataset::LINE_EMBEDMENT, x); }

    // An elevation, set by DragAJoint. CheckJoint and the final check read it, so neither means
    // anything before that step has run.
    double movedJoint = 0;
    DesktopRecorder desktop;

    // A file of the outputs' folder, which the first call makes.
    std::string OutputFile(const std::string& name)
    {
        const std::string out = folder.Path() + "/出力";
        // Does nothing when the folder is already there, so each output can ask for its path
        // without caring which comes first.
        std::filesystem::create_directories(out);
        return out + "/" + name;
    }

    QImage ViewPicture() const
    {
        CVantrellaView* view = Frame().GetActiveCaseView();
        if (!view)
            return {};
        // Draws at once instead of waiting for the event loop, so the picture taken next shows the
        // case as it is now.
        view->repaint();
        return view->Picture();
    }

    // The case as the document writer writes it.
    std::string CaseText() const { return CaseText(Case()); }
    // Comparing the written text covers each value the file holds without naming any here, so a
    // field added to the writer is compared without a change to this test.
    static std::string CaseText(const CCase& c)
    {
        JsonWriter w;
        WriteCaseJson(w, c);
        return w.Output();
    }
    // The case window's tab clicked.
    void ShowCase(int n)
    {
        // The windows are shown as tabs, and the tab bar is a child the area makes for itself, so
        // it is found by its type.
        auto* tabs = Frame().MdiArea()->findChild<QTabBar*>();
        ASSERT_TRUE(tabs && n < tabs->count()) << "no tab " << n;
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(n).center());
        Pump();
        ASSERT_EQ(Frame().GetCurrentCase(), app->GetCaseList().at(n)) << "the tab did not bring its case";
    }

    void Look(QWidget& window, const std::string& name)
    {
        Pump();
        EXPECT_TRUE(ink::SaveForLooking(window.grab().toImage(), "e2e-" + name + ".png"));
    }
};

TEST_F(FirstSection, AnEngineersWholeJob)
{
    const std::vector<Step>& steps = Job();
    for (size_t done = 0; done < steps.size(); ++done) {
        // Stays in force for the checks below as well, so a failure in the check of an early step
        // names the later step that caused it.
        SCOPED_TRACE(std::string("after the step ") + steps[done].name);
        (this->*steps[done].run)();
        // Nothing after a fatal failure can be relied on, so the job ends before the picture and
        // the checks.
        ASSERT_FALSE(HasFatalFailure());
        Look(Frame(), std::to_string(done + 1) + "-" + steps[done].name);
        // Runs the checks from the first step up to the one just done: after the third step those
        // of the site, the lines and the strata.
        for (size_t step = 0; step <= done; ++step)
            if (steps[step].check) {
                (this->*steps[step].check)();
                ASSERT_FALSE(HasFatalFailure());
            }
        // Failures that are not fatal let the step and its checks finish, so they are reported
        // together, and the job stops here before the next step builds on them.
        ASSERT_FALSE(HasFailure()) << "the job stops at the first step that went wrong";
    }
}

}  // namespace

#include "FirstSectionTest.moc"
