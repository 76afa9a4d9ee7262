// Start-up of the program, from the process start to its first painted main
// window (the first case's site dialog answered at once), against an empty
// QMainWindow program started and painted in the same run. Both are this
// executable started again in a child mode, so the process, the loader and
// Qt's own start cost the same; each start gets a fresh program folder and
// profile, as a first start would. The time runs from the spawn to the
// first paint, which the child notes before it ends there.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMainWindow>
#include <QSettings>
#include <QTimer>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/AppStartup.h"
#include "app/MainFrame.h"
#include "app/VantrellaApp.h"
#include "dialogs/DlgSiteSetting.h"
#include "util/Runtime.h"

extern char** environ;

namespace {

const char* const EMPTY_MODE = "--start-empty";
const char* const PROGRAM_MODE = "--start-program";
const char* const FOLDER_VARIABLE = "VANTRELLA_BENCH_FOLDER";

std::int64_t Now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

std::string PaintedFile() { return std::string(std::getenv(FOLDER_VARIABLE)) + "/painted"; }

// Notes the time of the first paint of the window named `name` and ends the
// process there.
class EndAtFirstPaint : public QObject {
public:
    explicit EndAtFirstPaint(const QString& name) : name_(name) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->objectName() == name_) {
            std::ofstream(PaintedFile()) << Now();
            std::_Exit(0);
        }
        return false;
    }

private:
    QString name_;
};

int RunEmpty(int argc, char** argv)
{
    QApplication qtApp(argc, argv);
    QMainWindow window;
    window.setObjectName(QStringLiteral("Empty"));
    window.resize(1280, 800);
    EndAtFirstPaint end(QStringLiteral("Empty"));
    window.show();
    return QApplication::exec();
}

int RunProgram(int argc, char** argv)
{
    const std::string folder = std::getenv(FOLDER_VARIABLE);
    SetProgramFolderOverride(folder + "/program");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(folder + "/config"));
    // As the program's own main does.
    QApplication qtApp(argc, argv);
    SetUpApplication(qtApp);
    InstallLibraryDialogs();
    QTimer answer;
    answer.setInterval(0);
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<DlgSiteSetting*>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    answer.start();
    EndAtFirstPaint end(QStringLiteral("MainFrame"));
    CVantrellaApp app;
    if (!app.InitInstance({}))
        return 1;
    return QApplication::exec();
}

std::string SelfPath()
{
    char buffer[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

void StartChild(benchmark::State& state, const char* mode)
{
    const std::string self = SelfPath();
    const std::string root = (std::filesystem::temp_directory_path() / "vantrella-bench-startup").string();
    setenv(FOLDER_VARIABLE, root.c_str(), 1);
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root + "/program");
        std::filesystem::create_directories(root + "/config");
        state.ResumeTiming();

        char* argv[] = {const_cast<char*>(self.c_str()), const_cast<char*>(mode), nullptr};
        pid_t child = 0;
        int status = 0;
        const std::int64_t start = Now();
        std::int64_t painted = 0;
        if (posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, environ) != 0 || waitpid(child, &status, 0) < 0 ||
            !WIFEXITED(status) || WEXITSTATUS(status) != 0 || !(std::ifstream(PaintedFile()) >> painted)) {
            state.SkipWithError("the child did not start and paint");
            break;
        }
        state.SetIterationTime(static_cast<double>(painted - start) * 1e-9);
    }
    std::filesystem::remove_all(root);
}

void EmptyMainWindowProgram(benchmark::State& state) { StartChild(state, EMPTY_MODE); }
BENCHMARK(EmptyMainWindowProgram)->Unit(benchmark::kMillisecond)->UseManualTime();

void ProgramStartUp(benchmark::State& state) { StartChild(state, PROGRAM_MODE); }
BENCHMARK(ProgramStartUp)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], EMPTY_MODE) == 0)
        return RunEmpty(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], PROGRAM_MODE) == 0)
        return RunProgram(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
