/*
 * Runs the real application object inside a test, with its program folder and settings redirected
 * into a temporary folder. Construction sets up the redirection and builds the application, Start
 * opens it, and the destructor tears both down. Modal windows block the code that raises them, so
 * their answers must be queued before the step that opens them. Pump lets queued Qt work finish
 * before a test looks at the result.
 */
#include "tests/app/AppFixture.h"

#include <QApplication>
#include <QMdiArea>
#include <QPushButton>
#include <QSettings>

#include <filesystem>

#include "app/ChildFrame.h"
#include "app/MainFrame.h"
#include "app/VantrellaDoc.h"
#include "dialogs/DlgSiteSetting.h"
#include "files/DocumentFile.h"
#include "model/CaseListServices.h"
#include "util/Runtime.h"

AppFixture::AppFixture()
{
    // The folder and settings redirection comes before the application is built, so its
    // constructor already runs against the temporary folders.
    programFolder = folder.Path() + "/program/";
    std::filesystem::create_directories(programFolder);
    SetProgramFolderOverride(programFolder);
    const std::string profile = folder.Path() + "/config";
    std::filesystem::create_directories(profile);
    setenv("XDG_CONFIG_HOME", profile.c_str(), 1);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(profile));
    app = std::make_unique<CVantrellaApp>();
}

AppFixture::~AppFixture()
{
    // The application goes while the folder override still holds; the override is lifted last.
    app.reset();
    Pump();
    EXPECT_EQ(answers.Pending(), 0u) << "modal windows were expected that never came";
    SetProgramFolderOverride({});
}

void AppFixture::Start(const QStringList& arguments)
{
    ASSERT_TRUE(app->InitInstance(arguments));
    Pump();
}

CVantrellaView* AppFixture::StartWithTheView()
{
    AnswerSiteDialog();
    Start();
    Frame().resize(1200, 800);
    Pump();
    return Frame().GetActiveCaseView();
}

void AppFixture::AnswerSiteDialog(std::function<void(DlgSiteSetting&)> edit)
{
    // The lambda copies `edit` because it runs later, when the dialog shows.
    answers.Add([edit](QWidget* w) {
        auto* dialog = qobject_cast<DlgSiteSetting*>(w);
        if (!dialog) {
            ADD_FAILURE() << "expected the site dialog, got " << ModalAnswers::Describe(w);
            if (auto* other = qobject_cast<QDialog*>(w))
                other->done(QDialog::Rejected);
            return;
        }
        if (edit)
            edit(*dialog);
        dialog->findChild<QPushButton*>(QStringLiteral("ok"))->click();
    });
}

bool AppFixture::Close()
{
    CMainFrame& frame = Frame();
    const bool closed = frame.close();
    Pump();
    return closed;
}

CMainFrame& AppFixture::Frame() const { return *app->GetMainFrame(); }

std::vector<std::string> AppFixture::TabTitles() const
{
    std::vector<std::string> titles;
    for (QMdiSubWindow* w : Frame().MdiArea()->subWindowList())
        if (app->HasFrame(qobject_cast<CChildFrame*>(w)))
            titles.push_back(w->windowTitle().toStdString());
    return titles;
}

CChildFrame* AppFixture::Tab(int n) const { return app->Frames().at(n); }

std::string AppFixture::WriteProject(const std::string& name, const std::vector<std::string>& caseNames)
{
    const std::string path = folder.File(name);
    {
        // This block ends before the application is made the services again below.
        ScopedCaseListServices writer;
        for (const std::string& caseName : caseNames)
            writer.NewCaseDocument()->caseName = caseName;
        EXPECT_TRUE(SaveDataFile(path));
    }
    SetServices(app.get());
    return path;
}

void AppFixture::Pump()
{
    // processEvents alone leaves deferred deletions waiting, and handling one round can post more,
    // hence several rounds.
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
