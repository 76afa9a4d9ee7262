/*
 * Drives the main window's print, CSV, display, CAD, workbook and help commands as a user would,
 * then checks the files, settings and case state they leave. A test first queues answers for the
 * modal windows it expects, in the order they will open, and then runs a command by id, because
 * the command does not return until those windows are closed. URLs meant for the desktop end up in
 * a recorder instead. The list of windows seen already holds one entry after start-up, so the
 * expected counts and indexes start from one.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

#include <filesystem>

#include <sys/stat.h>

#include "app/AppStartup.h"
#include "app/ChildFrame.h"
#include "app/CommandTable.h"
#include "app/MainFrame.h"
#include "app/VantrellaView.h"
#include "dialogs/CommandIds.h"
#include "dialogs/DlgCad7Export.h"
#include "dialogs/DlgDisplaySetting.h"
#include "dialogs/DlgTableSetting.h"
#include "files/AppSetting.h"
#include "platform/cad/CT_Lm4Gen7.h"
#include "platform/cad/preview/CadPreview.h"
#include "tests/app/AppFixture.h"
#include "tests/platform/cad/DwgCheck.h"
#include "tests/support/DxfCheck.h"
#include "tests/support/SlopeSection.h"
#include "tests/support/TableRow.h"
#include "util/TextUtil.h"

namespace {

// What the program asked the desktop to open.
class UrlRecorder : public QObject {
    Q_OBJECT
public slots:
    // Qt calls this slot by its name, given as the string "Open" in SetUp, so renaming it breaks
    // the link without a compile error. It has to stay a slot taking one QUrl.
    void Open(const QUrl& url) { urls.push_back(url.toString().toStdString()); }

public:
    // In the order of opening, as full URL text with the scheme.
    std::vector<std::string> urls;
};

// A command that only runs: the view's input goes nowhere.
class IdleCommand : public Command::CommandBase {};

// Shared base of the plain and the parameterised tests here. It starts the program with its view
// and offers helpers that fill the case, run a command and answer a file dialog.
class OutputCommandsTest : public AppFixture {
protected:
    // The URL handlers are set before the program starts, so nothing it opens can reach the real
    // desktop.
    void SetUp() override
    {
        InstallLibraryDialogs();
        // Local documents such as the manual or a workbook go out as file URLs and the help pages
        // as https, so both schemes need the handler.
        for (const char* scheme : {"file", "https"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &desktop, "Open");
        StartWithTheView();
    }
    // Undoes what lives outside the fixture object and would otherwise leak into the next test.
    void TearDown() override
    {
        // Qt keeps a plain pointer to the recorder, which is a member of this fixture. The
        // handlers must be gone before the member is destroyed.
        for (const char* scheme : {"file", "https"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        // Takes back the factory that ARunningCommandKeepsTheCadFileClosed installs. It runs after
        // each test, also where none was set.
        OverrideCommand(ID_SET_PLACEMENT, {});
    }

    // Looks the case up again on each call, so it still works after a test has replaced the whole
    // program object. A reference kept from before that would dangle.
    Dataset::CCase& Case() const { return *Frame().GetCurrentCase(); }
    // Dispatches and then pumps the events, so that repaints have happened before the checks. A
    // refused command fails the test but does not stop it; a test that expects a refusal calls
    // Dispatch itself.
    void Run(unsigned id)
    {
        EXPECT_TRUE(Frame().Dispatch(id)) << "command " << id << " is disabled";
        Pump();
    }
    // The slope and three piles of SlopeSection.h, the whole section in the view.
    void PlaceThreePiles()
    {
        // This member hides the free function of the same name, hence the leading :: below. A
        // failed ASSERT in here leaves only this helper, and the calling test goes on.
        Dataset::CCase& c = Case();
        SetSlopeSection(c);
        ASSERT_EQ(::PlaceThreePiles(c), 3);
        // Needs at least the two strata that the slope section sets up.
        c.strata[0].fill = 0x99CCFF;
        c.strata[1].fill = 0xCCCCCC;
        // The whole slope and the scaffolds above it on the sheet.
        c.rangeMin = {0, 5};
        c.rangeMax = {60, 40};
        // The view gets the same corners as the case, and only then is the zoom reset, so that the
        // reset fits the new 60 by 35 m range.
        Frame().GetActiveCaseView()->SetWorldRange(c.rangeMin, c.rangeMax);
        Frame().GetActiveCaseView()->OnResetZoom();
        Pump();
    }
    // The next file dialog: its proposed name is recorded, then `path` is chosen.
    void ChooseFile(const std::string& path, std::string* proposed = nullptr)
    {
        // The lambda runs later, inside Run, when the dialog opens. The path is therefore copied
        // into it, while `proposed` must point to a string that is still alive then.
        answers.Add([path, proposed](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(dialog, nullptr) << "expected a file dialog, got " << ModalAnswers::Describe(w);
            // fileNameEdit is the object name inside Qt's own file dialog. A native dialog has no
            // such child, and the lookup would give null.
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            // Read before the next step overwrites the proposal.
            if (proposed)
                *proposed = name->text().toStdString();
            name->setText(QString::fromStdString(path));
            // QFileDialog makes accept() protected, while QDialog has it public. The call is
            // virtual, so the file dialog's version still runs, with its question about replacing
            // an existing file.
            static_cast<QDialog*>(dialog)->accept();
        });
    }

    // Target of the URL handlers; it has to live until TearDown has removed them.
    UrlRecorder desktop;
};

// --- print and preview ---------------------------------------------------------

TEST_F(OutputCommandsTest, APreviewDisablesEveryCommandThatDrawsOrEditsTheCase)
{
    // Without piles the dimension toggle is disabled from the start, and the first loop over
    // `disabled` would fail.
    PlaceThreePiles();
    const std::vector<unsigned> stayEnabled = {ID_PRINT, ID_PRINT_PREVIEW, ID_OUTPUT_QUANTITY, ID_OUTPUT_PILE_CSV,
                                               ID_HELP_MANUAL, ID_HELP_SUPPORT, ID_HELP_WEB_SERVICE, ID_CHECK_UPDATE,
                                               ID_LINK_SETTING};
    const std::vector<unsigned> disabled = {ID_READ_CAD, ID_SAVE_CAD, ID_DISPLAY_SETTING, ID_TABLE_SETTING,
                                            ID_SHOW_SAKUKOU_DIM};
    // Both lists must be enabled before the preview opens. Otherwise a command found disabled
    // later would say nothing about the preview.
    for (unsigned id : stayEnabled)
        EXPECT_TRUE(Frame().IsEnabled(id)) << id << " is disabled without a preview";
    for (unsigned id : disabled)
        EXPECT_TRUE(Frame().IsEnabled(id)) << id << " is disabled without a preview";

    Run(ID_PRINT_PREVIEW);
    ASSERT_TRUE(Frame().IsPreviewing());
    EXPECT_TRUE(Frame().IsFlowPaneLocked());
    for (unsigned id : stayEnabled)
        EXPECT_TRUE(Frame().IsEnabled(id)) << id << " is disabled in the preview";
    for (unsigned id : disabled)
        EXPECT_FALSE(Frame().IsEnabled(id)) << id << " is enabled in the preview";
    // The command stays enabled during a preview, so Dispatch must accept it and yet change
    // nothing.
    Run(ID_PRINT_PREVIEW);
    EXPECT_TRUE(Frame().IsPreviewing()) << "a second preview command closed the preview";

    // Closing has its own command. It must release the flow pane and give back each command of the
    // second list.
    Run(ID_PREVIEW_CLOSE);
    EXPECT_FALSE(Frame().IsPreviewing());
    EXPECT_FALSE(Frame().IsFlowPaneLocked());
    for (unsigned id : disabled)
        EXPECT_TRUE(Frame().IsEnabled(id)) << id << " stays disabled after the preview";
}

TEST_F(OutputCommandsTest, PrintFromThePreviewClosesItAndAsksForThePrinter)
{
    Run(ID_PRINT_PREVIEW);
    ASSERT_TRUE(Frame().IsPreviewing());
    // Starts as true so that the test also fails if the print dialog never appears: only the
    // answer below can set it to false.
    bool previewingWhenAsked = true;
    answers.Add([&](QWidget* w) {
        previewingWhenAsked = Frame().IsPreviewing();
        // Rejecting stands for a user who cancels the print dialog, so no printer is needed. The
        // printing flag must be down again afterwards.
        qobject_cast<QDialog*>(w)->reject();
    });
    Run(ID_PRINT);
    EXPECT_FALSE(previewingWhenAsked);
    EXPECT_FALSE(Frame().IsPreviewing());
    EXPECT_FALSE(app->IsAnyPrinting());
    EXPECT_FALSE(Frame().IsFlowPaneLocked());
}

// --- the pile CSV -------------------------------------------------------------

struct CsvRow : table::Row {
    // May be empty; the separator is then left out along with the name.
    const char* caseName;
    // The name the dialog offers, without folder or extension.
    const char* proposed;
};

class PileCsvCommand : public OutputCommandsTest, public testing::WithParamInterface<CsvRow> {};

// Runs once per row. Only the case name and the proposal differ; the file is always written under
// another name, so the content checks do not depend on the row.
TEST_P(PileCsvCommand, WritesEveryPileUnderTheProposedName)
{
    PlaceThreePiles();
    Case().caseName = GetParam().caseName;
    // A subfolder, so that the remembered folder can be told from the temporary folder itself, and
    // a Japanese name, so that the path is tried with non-ASCII characters.
    const std::string out = folder.Path() + "/出力";
    std::filesystem::create_directory(out);
    std::string proposed;
    // Chosen without an extension, while the file is read back as 杭.csv: the extension has to be
    // added on the way.
    ChooseFile(out + "/杭", &proposed);
    Run(ID_OUTPUT_PILE_CSV);
    EXPECT_EQ(proposed, GetParam().proposed);
    // The file is in the ANSI code page, so its bytes are converted before they are compared with
    // the UTF-8 literals here.
    const std::string text = AnsiToUtf8(TempFolder::Read(out + "/杭.csv"));
    const std::vector<std::string> lines = SplitString(text, "\r\n");
    // One heading and one line for each of the three piles make 4. It is an ASSERT because the
    // next checks index into the lines.
    ASSERT_EQ(lines.size(), 4u) << text;
    EXPECT_EQ(lines[0], "名前,X,Y,Z,直径,深度,地上高,壁厚");
    // Two commas right after the name mean that the X column is empty.
    EXPECT_EQ(lines[1].substr(0, 6), "No.1,,");
    // The folder is remembered, not the file, and without a trailing slash.
    EXPECT_EQ(Frame().Setting().path_output_pilepos, out);
    // Two windows are the one from start-up and the file dialog. A third would be a message nobody
    // asked for.
    EXPECT_TRUE(answers.Seen().size() == 2) << "a message came up: " << answers.LastSeen();
}

// The rows are named after the failure they would reveal, not after the expected behaviour.
INSTANTIATE_TEST_SUITE_P(Rows, PileCsvCommand,
                         testing::Values(CsvRow{"TheCaseNameIsNotProposed", "上流側", "杭位置座標_上流側"},
                                         CsvRow{"AnEmptyNameGetsAnUnderscore", "", "杭位置座標"}),
                         table::RowName());

TEST_F(OutputCommandsTest, APileCsvThatCannotBeWrittenIsReported)
{
    PlaceThreePiles();
    // A pipe of that name: the dialog asks to replace it, the writer will not.
    const std::string target = folder.File("杭.csv");
    // The pipe exists as a directory entry, which brings up the replace question, but it is no
    // regular file. So three answers are queued: the name, Yes to replacing, and Ok to the error.
    ASSERT_EQ(mkfifo(target.c_str(), 0600), 0);
    ChooseFile(target);
    answers.Button(QMessageBox::Yes);
    answers.Button(QMessageBox::Ok);
    Run(ID_OUTPUT_PILE_CSV);
    // The message ends with the full path on a line of its own.
    EXPECT_EQ(answers.LastSeen(), "ファイルを書き込めませんでした。\n" + target);
    // The failed write must not have removed the pipe or put a regular file in its place.
    EXPECT_EQ(std::filesystem::status(target).type(), std::filesystem::file_type::fifo);
}

TEST_F(OutputCommandsTest, CancellingTheCsvDialogRemembersNothing)
{
    PlaceThreePiles();
    // Set beforehand so that a Cancel that clears or replaces the remembered folder would be
    // noticed.
    Frame().Setting().path_output_pilepos = folder.Path();
    answers.Cancel();
    Run(ID_OUTPUT_PILE_CSV);
    EXPECT_EQ(Frame().Setting().path_output_pilepos, folder.Path());
    EXPECT_EQ(folder.Listing().find(".csv"), std::string::npos);
}

// --- display toggles and settings ----------------------------------------------

TEST_F(OutputCommandsTest, TheTogglesNeedWhatTheyShowAndTwiceChangeNothing)
{
    // The case is still empty here. Each toggle is enabled by its own data: piles for the
    // dimensions, calculated areas for the scaffolds.
    EXPECT_FALSE(Frame().IsEnabled(ID_SHOW_SAKUKOU_DIM)) << "a case without piles has no dimensions";
    EXPECT_FALSE(Frame().IsEnabled(ID_SHOW_SCAFFOLD)) << "a case without scaffold areas has none to show";
    PlaceThreePiles();
    EXPECT_TRUE(Frame().IsEnabled(ID_SHOW_SAKUKOU_DIM));
    EXPECT_FALSE(Frame().IsEnabled(ID_SHOW_SCAFFOLD));
    // CreateDefault derives the scaffolds from the piles and CalcAreas needs those scaffolds, so
    // the order is fixed. Enabling is tested on the areas.
    Case().scaffolds.CreateDefault(Case().placement);
    Case().scaffolds.CalcAreas(Case().lines[Dataset::LINE_PLANNED_TERRAIN]);
    ASSERT_TRUE(Case().scaffolds.HasAreas());
    EXPECT_TRUE(Frame().IsEnabled(ID_SHOW_SCAFFOLD));

    // A reference to the live settings, so each check below sees the change made by the command
    // before it. Both switches start as on, which is why the first run is expected to give false.
    const CAppSetting& s = Frame().Setting();
    Run(ID_SHOW_SAKUKOU_DIM);
    EXPECT_FALSE(s.show_sakukou_dim);
    // The check marks of the menu actions are brought up to date here. Without this call
    // isChecked() might still show the state before the command.
    Frame().UpdateCommandUI();
    EXPECT_FALSE(Frame().Action(ID_SHOW_SAKUKOU_DIM)->isChecked());
    Run(ID_SHOW_SAKUKOU_DIM);
    EXPECT_TRUE(s.show_sakukou_dim);
    Run(ID_SHOW_SCAFFOLD);
    EXPECT_FALSE(s.show_scaffold);
    EXPECT_TRUE(s.show_sakukou_dim) << "one toggle changed the other switch";
    Frame().UpdateCommandUI();
    EXPECT_TRUE(Frame().Action(ID_SHOW_SAKUKOU_DIM)->isChecked());
    EXPECT_FALSE(Frame().Action(ID_SHOW_SCAFFOLD)->isChecked());
}

struct DisplayRow : table::Row {
    // When true, setting.json cannot be written, so Cancel has to work without help from the file.
    bool unwritableFile;
};

class DisplaySettingCommand : public OutputCommandsTest, public testing::WithParamInterface<DisplayRow> {};

// The dialog applies each click to the settings at once, and Cancel must take the clicks back
// without losing other settings changed since the program started.
TEST_P(DisplaySettingCommand, CancelPutsTheSettingsAndThePictureBack)
{
    PlaceThreePiles();
    Case().scaffolds.CreateDefault(Case().placement);
    Case().scaffolds.CalcAreas(Case().lines[Dataset::LINE_PLANNED_TERRAIN]);
    CVantrellaView* view = Frame().GetActiveCaseView();
    // The scaffolds were put into the case directly, so the view has to be told to redraw before
    // its picture can serve as the reference.
    view->InvalidateView();
    Pump();
    // A copy of its own pixels, which later painting in the view cannot alter.
    const QImage before = view->Picture().copy();
    CAppSetting& s = Frame().Setting();
    // These two paths are set in memory only. A Cancel that restored the settings by reading the
    // file again would lose them.
    s.path_prjfile = folder.File("北山.vnt");
    s.path_output_cad = folder.Path();
    if (GetParam().unwritableFile) {
        // A directory under the file's name makes opening it for writing fail. The file has to go
        // first, since both cannot share the name.
        std::filesystem::remove(ProgramFile("setting.json"));
        std::filesystem::create_directory(ProgramFile("setting.json"));
    }
    bool scaffoldsHidden = false;
    answers.Add([&](QWidget* w) {
        auto* dialog = qobject_cast<DlgDisplaySetting*>(w);
        ASSERT_NE(dialog, nullptr) << ModalAnswers::Describe(w);
        dialog->ScaffoldBox()->click();
        EXPECT_FALSE(s.show_scaffold) << "a click did not switch at once";
        // Lets the view repaint while the dialog is still open. Without it the comparison would
        // see the old picture.
        Pump();
        scaffoldsHidden = view->Picture() != before;
        // The second switch is changed as well, so Cancel has two values to put back, not just the
        // one checked above.
        dialog->DimensionBox()->click();
        dialog->findChild<QPushButton*>(QStringLiteral("cancel"))->click();
    });
    Run(ID_DISPLAY_SETTING);
    EXPECT_TRUE(scaffoldsHidden) << "the view did not show the click while the dialog was open";
    // Compares the whole picture pixel by pixel, so the view must have been redrawn with the
    // restored switches.
    EXPECT_TRUE(view->Picture() == before) << "Cancel left the drawing changed";
    EXPECT_TRUE(s.show_scaffold);
    EXPECT_TRUE(s.show_sakukou_dim);
    EXPECT_EQ(s.path_prjfile, folder.File("北山.vnt")) << "Cancel lost the remembered document";
    EXPECT_EQ(s.path_output_cad, folder.Path()) << "Cancel lost a remembered folder";
}

INSTANTIATE_TEST_SUITE_P(Rows, DisplaySettingCommand,
                         testing::Values(DisplayRow{"AWritableFileLosesTheFolders", false},
                                         DisplayRow{"AnUnwritableFileLosesTheFolders", true}),
                         table::RowName());

// Changes the table style in the dialog, saves, starts a second program object and checks that the
// choices come back from the file.
TEST_F(OutputCommandsTest, TheBandSurvivesSaveAndReopen)
{
    PlaceThreePiles();
    answers.Add([](QWidget* w) {
        auto* dialog = qobject_cast<DlgTableSetting*>(w);
        ASSERT_NE(dialog, nullptr) << ModalAnswers::Describe(w);
        dialog->StyleButton(Dataset::TABLE_PILE_BAND)->click();
        // The click turns the row on: it is expected to be visible after reopening, while the
        // scaffold row, left alone, is still hidden.
        dialog->RowBox(Dataset::ROW_PLAN_COORDS)->click();
        dialog->findChild<QPushButton*>(QStringLiteral("ok"))->click();
    });
    const QImage table = Frame().GetActiveCaseView()->Picture().copy();
    Run(ID_TABLE_SETTING);
    EXPECT_EQ(Case().tables.style, Dataset::TABLE_PILE_BAND);
    EXPECT_TRUE(Frame().GetActiveCaseView()->Picture() != table) << "the view still shows the table";
    EXPECT_TRUE(app->IsModified()) << "the new table would be lost without a question";

    const std::string path = folder.File("帯.vnt");
    ChooseFile(path);
    Run(ID_FILE_SAVE_AS);
    // No answer is queued for a save question, so closing has to go through without one.
    ASSERT_TRUE(Close()) << "the saved project asked before closing";
    // The old program is destroyed before the new one is made. A plain assignment would build the
    // second while the first still exists.
    app.reset();
    app = std::make_unique<CVantrellaApp>();
    // Queued before Start, because the window it answers opens during the start.
    AnswerSiteDialog();
    Start();
    // Opening through the first recent-file entry also shows that the list has survived the
    // restart.
    Run(ID_FILE_MRU_FIRST);
    ASSERT_EQ(app->GetCurrentPath(), path);
    // Case() now gives the case of the new program, so these values can only have come from the
    // file.
    EXPECT_EQ(Case().tables.style, Dataset::TABLE_PILE_BAND);
    EXPECT_TRUE(Case().tables.IsRowVisible(Dataset::ROW_PLAN_COORDS));
    EXPECT_FALSE(Case().tables.IsRowVisible(Dataset::ROW_SCAFFOLD));
    bool bandShown = false;
    answers.Add([&bandShown](QWidget* w) {
        auto* dialog = qobject_cast<DlgTableSetting*>(w);
        ASSERT_NE(dialog, nullptr) << ModalAnswers::Describe(w);
        bandShown = dialog->StyleButton(Dataset::TABLE_PILE_BAND)->isChecked();
        dialog->reject();
    });
    // Run while the case is unmodified, so the last check can tell whether opening and rejecting
    // the dialog marks it.
    Run(ID_TABLE_SETTING);
    EXPECT_TRUE(bandShown);
    EXPECT_FALSE(app->IsModified()) << "Cancel marked the case";
}


// --- reading the section from a CAD file ---------------------------------------

std::string Fixture(const char* name) { return std::string(VANTRELLA_TEST_DATA) + "/" + name; }

// Reduces a line to plain x and y pairs, which the test macros can compare and print. The
// comparison is exact, without tolerance.
std::vector<std::pair<double, double>> Points(const Dataset::CLine& line)
{
    std::vector<std::pair<double, double>> points;
    for (const Dataset::CVertex& v : line.points)
        points.emplace_back(v.x, v.y);
    return points;
}

TEST_F(OutputCommandsTest, ACadFileReplacesTheLinesItHoldsAndClearsTheStrata)
{
    PlaceThreePiles();
    Dataset::CCase& c = Case();
    // Preconditions for the clearing: strata and drill lengths must exist first, or finding them
    // empty afterwards would prove nothing.
    ASSERT_TRUE(c.HasStrata());
    ASSERT_FALSE(c.placement.placements[0].piles[0].sakuko.empty());
    // Given points that differ from the section's, so that a kept line can be told from one that
    // was reset.
    c.lines[Dataset::LINE_EMBEDMENT].points = {{0, 110}, {40, 100}};
    // An extra boundary that the file does not hold. It must go together with the other old ones
    // and not stay behind the new ones.
    c.lines.push_back(Dataset::CLine(Dataset::LINE_STRATUM_BOUNDARY, "古い境界", 0x787878));
    c.lines.back().points = {{0, 1}, {1, 1}};
    // The edits above may have marked the case. Cleared here, the mark found at the end must come
    // from reading the file.
    c.SetModified(0);
    ChooseFile(Fixture("section.dxf"));
    answers.Button(QMessageBox::Ok);
    Run(ID_READ_CAD);

    EXPECT_EQ(answers.LastSeen(), "地層認識をクリアしました。");
    EXPECT_EQ(Points(c.lines[Dataset::LINE_PLANNED_TERRAIN]),
              (std::vector<std::pair<double, double>>{{0, 130}, {12.346, 127.5}, {40, 120}}))
        << "coordinates are rounded to the millimetre";
    EXPECT_EQ(Points(c.lines[Dataset::LINE_SLIP]), (std::vector<std::pair<double, double>>{{0, 122}, {40, 112}}));
    EXPECT_EQ(Points(c.lines[Dataset::LINE_EMBEDMENT]), (std::vector<std::pair<double, double>>{{0, 110}, {40, 100}}))
        << "the embedment line is not in the file and must stay";
    EXPECT_EQ(Points(c.lines[Dataset::LINE_EXISTING_TERRAIN]),
              (std::vector<std::pair<double, double>>{{0, 131}, {40, 121}}));
    // The four lines of fixed kind at indexes 0 to 3 plus the two boundaries of the file make 6.
    ASSERT_EQ(c.lines.size(), 6u) << "the old boundaries must go";
    EXPECT_EQ(c.lines[4].name, "地層境界-1");
    EXPECT_EQ(c.lines[5].name, "地層境界-2");
    EXPECT_EQ(Points(c.lines[5]), (std::vector<std::pair<double, double>>{{0, 118}, {40, 108}}));
    EXPECT_EQ(c.lines[5].type, Dataset::LINE_STRATUM_BOUNDARY);
    EXPECT_EQ(c.lines[5].colour, 0x787878u);
    EXPECT_FALSE(c.HasStrata());
    // The drill lengths depend on the strata, so they have to be cleared with them.
    for (const Dataset::CPile& pile : c.placement.placements[0].piles)
        EXPECT_TRUE(pile.sakuko.empty()) << "a pile drills through a stratum that is gone";
    // The water level is not read, but the model reaches down to it.
    EXPECT_EQ(c.rangeMin.x, 0);
    // The kept embedment line also ends at 100, but kept lines do not count towards the range: in
    // the next test a slip line reaching down to 35 leaves the lower edge at 40.
    EXPECT_EQ(c.rangeMin.y, 100);
    EXPECT_EQ(c.rangeMax.x, 40);
    EXPECT_EQ(c.rangeMax.y, 131);
    // The view's context has to take over the new range and drop any zoom; otherwise the lines
    // read could lie outside the picture.
    const CDrawContext& view = Frame().GetActiveCaseView()->context;
    EXPECT_EQ(view.worldMin.y, 100);
    EXPECT_EQ(view.worldMax.x, 40);
    EXPECT_FALSE(view.IsZoomed());

    EXPECT_TRUE(app->IsModified()) << "closing would lose the lines read";
    // Queued before Close, which asks because the case is marked. No lets the program close
    // without saving.
    answers.Button(QMessageBox::No);
    EXPECT_TRUE(Close());
    EXPECT_EQ(answers.LastSeen(), "データの内容が更新されています。保存しますか？");
}

TEST_F(OutputCommandsTest, AFileWithoutBoundariesKeepsThemAndAsksNothing)
{
    Dataset::CCase& c = Case();
    // Index 4 is the boundary a new case already has. It gets points so that losing them would
    // show.
    c.lines[4].points = {{0, 45}, {50, 40}};
    c.lines[Dataset::LINE_SLIP].points = {{0, 40}, {50, 35}};
    ChooseFile(Fixture("terrain-only.dxf"));
    Run(ID_READ_CAD);
    // Only the start-up window and the file dialog: no strata were there to clear, so no message
    // may follow.
    EXPECT_EQ(answers.Seen().size(), 2u) << "a message came up: " << answers.LastSeen();
    EXPECT_EQ(Points(c.lines[Dataset::LINE_PLANNED_TERRAIN]),
              (std::vector<std::pair<double, double>>{{-5, 52}, {60, 40}}));
    ASSERT_EQ(c.lines.size(), 5u);
    EXPECT_EQ(Points(c.lines[4]), (std::vector<std::pair<double, double>>{{0, 45}, {50, 40}}));
    EXPECT_EQ(Points(c.lines[Dataset::LINE_SLIP]), (std::vector<std::pair<double, double>>{{0, 40}, {50, 35}}))
        << "a kind the file lacks must leave its line";
    EXPECT_EQ(c.rangeMin.x, -5);
    // The range spans only what the file holds, 40 to 52 m, although the slip line kept in the
    // case goes down to 35.
    EXPECT_EQ(c.rangeMin.y, 40);
    EXPECT_EQ(c.rangeMax.y, 52);
    EXPECT_TRUE(app->IsModified());
}

struct NothingReadRow : table::Row {
    const char* fixture;  // null: the file dialog is cancelled
};

class CadReadOfNothing : public OutputCommandsTest, public testing::WithParamInterface<NothingReadRow> {};

TEST_P(CadReadOfNothing, ChangesNothingAndMarksNothing)
{
    Dataset::CCase& c = Case();
    // Copies, not references, so that they keep the old values if the read changes the range.
    const Dataset::CVertex min = c.rangeMin, max = c.rangeMax;
    if (GetParam().fixture)
        ChooseFile(Fixture(GetParam().fixture));
    else
        answers.Cancel();
    Run(ID_READ_CAD);
    // The case starts without terrain, so any point in this line would have come from the file.
    EXPECT_TRUE(c.lines[Dataset::LINE_PLANNED_TERRAIN].points.empty());
    EXPECT_EQ(c.lines.size(), 5u);
    EXPECT_EQ(c.rangeMin.y, min.y);
    EXPECT_EQ(c.rangeMax.x, max.x);
    EXPECT_FALSE(app->IsModified()) << "closing would ask about a change that is not there";
}

// Two ways to read nothing: no file at all, and a readable file in which no layer matches a line
// of the case.
INSTANTIATE_TEST_SUITE_P(Rows, CadReadOfNothing,
                         testing::Values(NothingReadRow{"ACancelledChoiceChangesTheCase", nullptr},
                                         NothingReadRow{"AFileOfOtherLayersChangesTheCase", "other-layers.dxf"}),
                         table::RowName());

TEST_F(OutputCommandsTest, ARunningCommandKeepsTheCadFileClosed)
{
    // The placement command is replaced by one that does nothing and does not end by itself, so it
    // is still running when the CAD command is dispatched.
    OverrideCommand(ID_SET_PLACEMENT, [] { return std::make_unique<IdleCommand>(); });
    Run(ID_SET_PLACEMENT);
    ASSERT_NE(Frame().GetCommand(), nullptr);
    // Not through Run, which would count a refusal as a failure. Here the refusal is what should
    // happen.
    Frame().Dispatch(ID_READ_CAD);
    Pump();
    EXPECT_EQ(answers.Seen().size(), 1u) << "a window opened: " << answers.LastSeen();
    EXPECT_FALSE(app->IsModified());
}

// --- saving the drawing as a CAD file -------------------------------------------

TEST_F(OutputCommandsTest, TheExportWritesEveryFormatItOffers)
{
    PlaceThreePiles();
    Case().caseName = "上流側";
    Case().title = "杭縦断図";
    // The order matters: the .lmv file is written last, and the format the view keeps is checked
    // against it.
    const std::vector<std::string> names = {"図.dwg", "図.dxf", "図.sfc", "図.p21", "図.lmv"};
    std::string proposed;
    QStringList filters;
    QString proposedFilter;
    // This answer stays on the stack while each click opens a file dialog and a message. Those are
    // answered by the entries queued after it, and the click returns once both are closed.
    answers.Add([&](QWidget* w) {
        auto* dialog = qobject_cast<DlgCad7Export*>(w);
        ASSERT_NE(dialog, nullptr) << ModalAnswers::Describe(w);
        for (size_t i = 0; i < names.size(); ++i)
            dialog->OutputButton()->click();
        dialog->findChild<QPushButton*>(QStringLiteral("close"))->click();
    });
    // Queues one file dialog and one message per format, the order in which each click opens them.
    // The index is captured by value because the loop is over when the lambdas run.
    for (size_t i = 0; i < names.size(); ++i) {
        answers.Add([&, i](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(dialog, nullptr) << ModalAnswers::Describe(w);
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            // Only the first dialog shows the untouched proposals; a later one could already start
            // from the previous choice.
            if (i == 0) {
                proposed = name->text().toStdString();
                filters = dialog->nameFilters();
                proposedFilter = dialog->selectedNameFilter();
            }
            name->setText(QString::fromStdString(folder.File(names[i])));
            static_cast<QDialog*>(dialog)->accept();
        });
        answers.Button(QMessageBox::Ok);
    }
    Run(ID_SAVE_CAD);
    EXPECT_EQ(proposed, "杭縦断図_上流側");
    EXPECT_EQ(filters.join(QStringLiteral(";")).toStdString(),
              "Lumis4 ﾌｧｲﾙ (*.lmv);DWG ﾌｧｲﾙ (*.dwg);DXF ﾌｧｲﾙ (*.dxf);SXF ﾌｧｲﾙ (*.sfc);STEP AP202 ﾌｧｲﾙ (*.p21)");
    // DWG is preselected although the .lmv format comes first in the list.
    EXPECT_EQ(proposedFilter.toStdString(), "DWG ﾌｧｲﾙ (*.dwg)");
    // Entry 0 is the start-up window, 1 the export dialog and 2 the first file dialog. The
    // messages are therefore at 3, 5, 7, 9 and 11.
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(answers.Seen().at(3 + 2 * i), "CAD出力が完了しました。") << names[i];
    EXPECT_EQ(Frame().Setting().path_output_cad, folder.Path());
    EXPECT_EQ(Frame().GetActiveCaseView()->context.layerTable.formatCode, FORMAT_LMV)
        << "the view keeps the format of its last export";

    const nlohmann::json audit = dxfcheck::Audit(folder.File("図.dxf"));
    // Null means that the audit gave no result, and the lookups below would then have nothing to
    // work on.
    ASSERT_FALSE(audit.is_null());
    EXPECT_TRUE(audit["errors"].empty()) << audit["errors"].dump();
    EXPECT_TRUE(audit["counts"].contains("D-TTL")) << "the figure frame is missing: " << audit["counts"].dump();
    EXPECT_TRUE(dxfcheck::Render(folder.File("図.dxf"), std::string(VANTRELLA_TEST_OUTPUT) + "/exported-dxf.png"));
    // Checks the DWG against the DXF of the same drawing; an empty text means that they agree.
    EXPECT_EQ(dwgcheck::DisagreementsWithDxf({folder.File("図.dwg"), folder.File("図.dxf")}), "");
    // Both formats are STEP files, which begin with this marker. rfind with position 0 tests for a
    // prefix only.
    for (const char* step : {"図.sfc", "図.p21"})
        EXPECT_EQ(TempFolder::Read(folder.File(step)).rfind("ISO-10303-21;", 0), 0u) << step;
    // The .lmv file is checked by loading it into a fresh object, so nothing can be left over from
    // the export.
    CT_Lm4Gen7 read;
    EXPECT_NE(read.LoadFile(folder.File("図.lmv")), 0);
    EXPECT_EQ(read.Drawing().scale, 250);
}

TEST_F(OutputCommandsTest, ACadFileThatCannotBeWrittenIsReported)
{
    // A pipe of that name: the dialog asks to replace it, the writer will not.
    const std::string link = folder.File("図.dxf");
    ASSERT_EQ(mkfifo(link.c_str(), 0600), 0);
    answers.Add([](QWidget* w) {
        auto* dialog = qobject_cast<DlgCad7Export*>(w);
        ASSERT_NE(dialog, nullptr) << ModalAnswers::Describe(w);
        dialog->OutputButton()->click();
        // The click returns only after the error message is closed, so this sees the dialog as the
        // user would find it after the failure.
        EXPECT_TRUE(dialog->Preview()->isEnabled()) << "the preview stays disabled after a failed write";
        dialog->reject();
    });
    // Queued after the export dialog's answer, whose click opens these three windows in this
    // order.
    ChooseFile(link);
    answers.Button(QMessageBox::Yes);
    answers.Button(QMessageBox::Ok);
    Run(ID_SAVE_CAD);
    EXPECT_EQ(answers.LastSeen(), "ファイルを書き込めませんでした。\n" + link);
    EXPECT_EQ(std::filesystem::status(link).type(), std::filesystem::file_type::fifo);
}

// --- the quantity workbook --------------------------------------------------------

TEST_F(OutputCommandsTest, TheQuantityWorkbookIsWrittenWithTheUiLockedAndOpensOnYes)
{
    // The workbook is filled from a template in the program folder. It is copied from beside the
    // test binary; the next test leaves this out to provoke the failure.
    std::filesystem::create_directories(ProgramFile("Systems"));
    std::filesystem::copy_file(QCoreApplication::applicationDirPath().toStdString() + "/Systems/quantity.xlsx",
                               ProgramFile("Systems/quantity.xlsx"));
    PlaceThreePiles();
    Case().caseName = "上流側";
    std::string proposed;
    // The extension is added, not exchanged: abc.txt becomes abc.txt.xlsx.
    ChooseFile(folder.File("abc.txt"), &proposed);
    bool lockedWhileAsked = false;
    answers.Add([&](QWidget* w) {
        // Looked at while the question is on screen, the moment at which the output still holds
        // the lock.
        lockedWhileAsked = !Frame().menuBar()->isEnabled();
        qobject_cast<QMessageBox*>(w)->button(QMessageBox::Yes)->click();
    });
    Run(ID_OUTPUT_QUANTITY);
    EXPECT_EQ(proposed, "数量表_上流側");
    EXPECT_EQ(answers.LastSeen(), "Excel出力が完了しました。Excelを開きますか?");
    EXPECT_TRUE(lockedWhileAsked) << "the user interface was not locked during the output";
    EXPECT_TRUE(Frame().menuBar()->isEnabled());
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.File("abc.txt.xlsx")));
    // Exactly one URL, and it names the file actually written, with the added extension.
    EXPECT_EQ(desktop.urls, std::vector<std::string>{QUrl::fromLocalFile(QString::fromStdString(folder.File("abc.txt.xlsx")))
                                                         .toString()
                                                         .toStdString()});
    EXPECT_EQ(Frame().Setting().path_output_excel, folder.Path());
}

TEST_F(OutputCommandsTest, AWorkbookWithoutItsTemplateSaysSoAndRemembersNoFolder)
{
    PlaceThreePiles();
    ChooseFile(folder.File("数量表"));
    answers.Button(QMessageBox::Ok);
    Run(ID_OUTPUT_QUANTITY);
    // Only the beginning is compared, so more text may follow the sentence.
    EXPECT_EQ(answers.LastSeen().rfind("Excelが出力できませんでした。", 0), 0u) << answers.LastSeen();
    // The setting starts out empty, and a failed output must not store the chosen folder.
    EXPECT_EQ(Frame().Setting().path_output_excel, "");
    EXPECT_TRUE(desktop.urls.empty());
    EXPECT_TRUE(Frame().menuBar()->isEnabled()) << "the user interface stays locked";
}

// --- help -------------------------------------------------------------------------

TEST_F(OutputCommandsTest, TheHelpMenuOpensTheManualAndTheTwoPages)
{
    Run(ID_HELP_MANUAL);
    Run(ID_HELP_SUPPORT);
    Run(ID_HELP_WEB_SERVICE);
    Run(ID_CHECK_UPDATE);
    // Four commands but three URLs: the update check must open no page.
    ASSERT_EQ(desktop.urls.size(), 3u);
    // programFolder ends with a separator, since the relative path is simply appended to it.
    EXPECT_EQ(desktop.urls[0], QUrl::fromLocalFile(QString::fromStdString(programFolder + "Systems/manual.pdf"))
                                   .toString()
                                   .toStdString());
    EXPECT_EQ(desktop.urls[1].rfind("https://", 0), 0u);
    EXPECT_EQ(desktop.urls[2].rfind("https://", 0), 0u);
    // Both pages are https, so a mix-up of the two commands would show only as equal addresses.
    EXPECT_NE(desktop.urls[1], desktop.urls[2]);
}

}  // namespace

#include "OutputCommandsTest.moc"
