// The main thread's pause when the user saves or the autosave timer fires on the large project
// (200 texts, 100,000 codings; the argument 4 takes a project four times that size): the
// snapshot, the dirty flag and the start of the writing thread. The writing itself runs on the
// worker and is waited for outside the measured time.
#include "BenchGui.h"

#include "app/mainframe/MainFrame.h"
#include "commands/CommandRegistry.h"
#include "crash/CrashGuard.h"
#include "data/Project.h"
#include "settings/PreferenceManager.h"
#include "support/LargeProjectFixture.h"
#include "utils/Definitions.h"

#include <benchmark/benchmark.h>
#include <boost/filesystem.hpp>
#include <wx/app.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <cstdlib>
#include <functional>

namespace fs = boost::filesystem;

namespace {

const std::shared_ptr<Project>& largeProject(int scale)
{
    return LargeProjectFixture::getWithCodeTree(scale).project;
}

/// The folder of the main window's files. The window lives until the program ends, and so does
/// the folder: a saved large project is a few hundred megabytes, left behind by every run before.
fs::path& benchFolder()
{
    static fs::path folder;
    return folder;
}

/// A main window over the large project, its files in a fresh folder below the temporary one.
MainFrame* mainFrame()
{
    static MainFrame* frame = [] {
        ensureGui();
        const fs::path folder = fs::temp_directory_path() / fs::unique_path("q7-bench-%%%%-%%%%");
        fs::create_directories(folder / "autosave");
        benchFolder() = folder;
        std::atexit([] {
            boost::system::error_code error;
            fs::remove_all(benchFolder(), error);
        });
        mainPrefs = new PreferenceManager(wxString::FromUTF8((folder / "prefs.pref").string()));
        mainPrefs->Add(PREFID_AUTOSAVE_DIR, wxString::FromUTF8((folder / "autosave").string()),
                       false);
        CrashGuard::getInstance()->setPath(folder.string());
        auto* created = new MainFrame(wxPoint(0, 0), wxSize(800, 600));
        // After the window, which makes its own project active.
        Project::setActiveProject(largeProject(1));
        created->setCurProjectFile(wxString::FromUTF8((folder / "large.q7project").string()));
        return created;
    }();
    return frame;
}

/// Runs `body` inside the application's main loop, where the workers' completions arrive.
void inMainLoop(const std::function<void()>& body)
{
    wxTheApp->CallAfter([&body] {
        body();
        wxTheApp->ExitMainLoop();
    });
    wxTheApp->MainLoop();
}

void waitUntil(const std::function<bool()>& done)
{
    while (!done()) {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
}

/// Times `start` on a dirty project; waits outside the measured time until `running` ends.
void measurePause(benchmark::State& state, const std::function<void(MainFrame&)>& start,
                  const std::function<bool(MainFrame&)>& running)
{
    MainFrame* frame = mainFrame();
    Project::setActiveProject(largeProject(static_cast<int>(state.range(0))));
    inMainLoop([&] {
        // One untimed round first: whichever benchmark ran first would otherwise also pay for
        // the first touch of the snapshot's memory.
        CommandRegistry::setDirty(true);
        start(*frame);
        waitUntil([&] { return !running(*frame); });
        for (auto _ : state) {
            state.PauseTiming();
            CommandRegistry::setDirty(true);
            state.ResumeTiming();
            start(*frame);
            state.PauseTiming();
            waitUntil([&] { return !running(*frame); });
            state.ResumeTiming();
        }
    });
}

void BM_SavePause(benchmark::State& state)
{
    measurePause(
        state, [](MainFrame& frame) { frame.saveProjectAsync(false, 0); },
        [](MainFrame& frame) { return frame.isSaveInProgress(); });
}
BENCHMARK(BM_SavePause)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(1)->Arg(4);

void BM_AutosavePause(benchmark::State& state)
{
    measurePause(
        state, [](MainFrame& frame) { frame.autosave(false); },
        [](MainFrame& frame) { return frame.isAutosaveRunning(); });
}
BENCHMARK(BM_AutosavePause)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(1)->Arg(4);

}  // namespace
