#pragma once

// What the rows of a quit during long work share: a quit asked for in the middle of a long work
// of the main window, a transcript shown in the text view, file choosers answered with one
// file, the merge's questions answered with OK, a downloaded transcript taken over, and input
// given to the window during long work.
#include "app/mainframe/MainFrame.h"
#include "app/mainframe/MainFrameClicks.h"
#include "app/userpaths/QuitTable.h"
#include "data/DocumentRegistry.h"
#include "data/Project.h"
#include "data/Q7XJob.h"
#include "data/Text.h"
#include "gui/dialogs/FusionDialogs.h"
#include "gui/editorwindow/Editor.h"
#include "gui/filedialogs/Files.h"
#include "gui/frame/StatusCtrl.h"
#include "gui/managers/TextManager.h"
#include "services/transcription/Q7XClient.h"
#include "services/transcription/TakeOverBatch.h"
#include "support/EventWaits.h"
#include "utils/LongWork.h"
#include "utils/MainWindowId.h"

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>
#include <wx/filedlg.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace longworkquit {

namespace fs = boost::filesystem;
using quittable::Clock;

/// Asks for the quit while a long work that `matches` runs: at the `answers`th time the window
/// answers between its steps, and then lets the window answer there until the work has the
/// quit (a key and a close reach it through the display, a signal through the main loop).
class QuitInLongWork {
public:
    QuitInLongWork(std::function<bool(const LongWork&)> matches, std::function<void()> quit,
                   int answers = 1)
    {
        auto forwarder = std::make_unique<Forwarder>(std::move(matches), std::move(quit), answers);
        m_forwarder = forwarder.get();
        std::unique_ptr<LongWork::Hooks> real = LongWork::setHooks(std::move(forwarder));
        m_forwarder->real = std::move(real);
    }
    ~QuitInLongWork()
    {
        std::unique_ptr<LongWork::Hooks> mine = LongWork::setHooks(nullptr);
        LongWork::setHooks(std::move(m_forwarder->real));
    }
    QuitInLongWork(const QuitInLongWork&) = delete;
    QuitInLongWork& operator=(const QuitInLongWork&) = delete;

    /// Whether the quit was asked for inside the work, and the work had it.
    bool asked() const { return m_forwarder->asked; }
    bool taken() const { return m_forwarder->taken; }
    /// How often the window answered the matching works before the quit was asked for.
    int answered() const { return m_forwarder->answered; }

private:
    struct Forwarder : LongWork::Hooks {
        Forwarder(std::function<bool(const LongWork&)> m, std::function<void()> q, int a)
            : matches(std::move(m)), quit(std::move(q)), left(a)
        {
        }
        void begin(LongWork& work) override
        {
            if (matches(work)) {
                // The window answers at every step, so that the quit comes in the middle of the
                // work however fast the machine runs it.
                ownPeriod = work.getPeriod();
                work.setPeriod(std::chrono::milliseconds(0));
            }
            real->begin(work);
        }
        void showProgress(LongWork& work, int percent) override
        {
            real->showProgress(work, percent);
        }
        void end(LongWork& work) override { real->end(work); }
        void beforeAside(LongWork& work) override
        {
            // The worker of a work that the quit stops waits until the quit has stopped it, so
            // that the quit comes in the middle of the work however fast the machine runs it; the
            // work then stops there, as at the next look of its loops.
            if (work.getOnQuit() == LongWork::OnQuit::STOP && matches(work)) {
                const Clock::time_point until = Clock::now() + std::chrono::seconds(20);
                while (!work.isStopped() && Clock::now() < until) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                }
                LongWork::checkStop();
            }
            real->beforeAside(work);
        }
        void answer(LongWork& work) override
        {
            if (asked || !matches(work)) {
                real->answer(work);
                return;
            }
            ++answered;
            if (--left > 0) {
                real->answer(work);
                return;
            }
            asked = true;
            quit();
            const Clock::time_point until = Clock::now() + std::chrono::seconds(20);
            while (!work.isQuitAsked() && Clock::now() < until) {
                real->answer(work);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            taken = work.isQuitAsked();
            // From the quit on the window answers as often as it does for the user: what is
            // left of the work takes as long as the user would wait for it.
            work.setPeriod(ownPeriod);
        }

        std::unique_ptr<LongWork::Hooks> real;
        std::function<bool(const LongWork&)> matches;
        std::function<void()> quit;
        int left;
        std::chrono::milliseconds ownPeriod{0};
        bool asked = false;
        bool taken = false;
        int answered = 0;
    };
    Forwarder* m_forwarder = nullptr;
};

/// At the `at`th step of a long work that `matches`, gives the window `input` (a click, keys);
/// records the status line's text at every step after it. The window takes the input at that
/// step (every input the display made before it is taken). With `AT_END` the input comes as the
/// work ends, after its last step. With `holdAside` the worker of a matching work waits until the
/// window has answered once after the input, so that the input comes while the work runs however
/// fast the machine runs it (an export's write).
class InputInLongWork {
public:
    static constexpr int AT_END = 0;

    InputInLongWork(std::function<bool(const LongWork&)> matches, std::function<void()> input,
                    int at, bool holdAside = false)
    {
        auto forwarder =
            std::make_unique<Forwarder>(std::move(matches), std::move(input), at, holdAside);
        m_forwarder = forwarder.get();
        m_forwarder->real = LongWork::setHooks(std::move(forwarder));
    }
    ~InputInLongWork()
    {
        std::unique_ptr<LongWork::Hooks> mine = LongWork::setHooks(nullptr);
        LongWork::setHooks(std::move(m_forwarder->real));
    }
    InputInLongWork(const InputInLongWork&) = delete;
    InputInLongWork& operator=(const InputInLongWork&) = delete;

    bool given() const
    {
        return m_forwarder->atStep ? m_forwarder->left <= 0 : m_forwarder->left < 0;
    }
    /// The status line at each step after the input.
    const std::vector<wxString>& statusTexts() const { return m_forwarder->statusTexts; }

private:
    struct Forwarder : LongWork::Hooks {
        Forwarder(std::function<bool(const LongWork&)> m, std::function<void()> i, int a, bool h)
            : matches(std::move(m)), input(std::move(i)), left(a), atStep(a != AT_END), hold(h)
        {
        }
        void showProgress(LongWork& work, int percent) override
        {
            real->showProgress(work, percent);
        }
        void begin(LongWork& work) override
        {
            if (matches(work)) {
                work.setPeriod(std::chrono::milliseconds(0));
            }
            real->begin(work);
        }
        void end(LongWork& work) override
        {
            // Only for input as the work ends: the count of one given at a step ends at 0 too.
            if (matches(work) && !atStep && left == AT_END && work.getOuter() == nullptr) {
                input();
                left = -1;
            }
            real->end(work);
        }
        void beforeAside(LongWork& work) override
        {
            if (hold && atStep && matches(work)) {
                const Clock::time_point until = Clock::now() + std::chrono::seconds(20);
                while (!answeredAfterInput.load() && !work.isStopped() && Clock::now() < until) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                }
            }
            real->beforeAside(work);
        }
        void answer(LongWork& work) override
        {
            if (matches(work) && left > 0 && --left == 0) {
                // Nothing here waits for the input: the window takes it at its answer.
                input();
            }
            real->answer(work);
            if (matches(work) && atStep && left <= 0) {
                const auto* main =
                    dynamic_cast<MainFrame*>(wxWindow::FindWindowById(MAIN_WINDOW_ID));
                statusTexts.push_back(main->getStatusCtrl()->getText());
                answeredAfterInput = true;
            }
        }

        std::unique_ptr<LongWork::Hooks> real;
        std::function<bool(const LongWork&)> matches;
        std::function<void()> input;
        int left;
        bool atStep;
        bool hold;
        std::vector<wxString> statusTexts;
        std::atomic<bool> answeredAfterInput{false};
    };
    Forwarder* m_forwarder = nullptr;
};

/// Clicks into `editor`, which shows `text`, and types a letter there outside long work: success
/// once the letter is in the text (the editor gathers typed letters before it writes them), so
/// that the keys typed later are shown to go to the editor.
inline ::testing::AssertionResult editorTakesKeys(Editor* editor, const std::shared_ptr<Text>& text)
{
    if (!controlstest::waitFor([&] { return userpaths::blockOf(editor, text, 0) != nullptr; },
                               4000)) {
        return ::testing::AssertionFailure() << "the text is not laid out";
    }
    wxGetTopLevelParent(editor)->Raise();
    wxUIActionSimulator simulator;
    mainframetest::clickCentre(simulator, editor);
    if (!controlstest::waitFor([editor] { return wxWindow::FindFocus() == editor; })) {
        return ::testing::AssertionFailure() << "the editor has no focus";
    }
    editor->endClick();
    const std::wstring untyped = text->getContent();
    simulator.Char('k');
    if (!controlstest::waitFor([&] {
            editor->writeBuffer();
            return text->getContent() != untyped;
        })) {
        return ::testing::AssertionFailure() << "the editor takes no keys";
    }
    return ::testing::AssertionSuccess();
}

/// Success once the status line of `window` says that keys were ignored: the word comes once
/// the work has ended, and stays a while.
inline ::testing::AssertionResult saysKeysIgnored(MainFrame* window)
{
    if (controlstest::waitFor(
            [window] {
                return window->getStatusCtrl()->getText() ==
                       quittable::uiText("LONG_WORK_KEYS_NOT_TAKEN");
            },
            4000)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "the status line reads \"" << window->getStatusCtrl()->getText() << "\"";
}

/// `turns` paragraphs of a few words each, "the" once in each.
inline std::wstring transcript(int turns)
{
    std::wstring content;
    for (int i = 0; i < turns; ++i) {
        content += (i == 0 ? L"" : L"\n");
        content += L"so we talked about the shift plan and the night turns";
    }
    return content;
}

/// A text of `turns` paragraphs in the active project, shown in the text view.
inline std::shared_ptr<Text> showTranscript(MainFrame* window, int turns)
{
    const std::shared_ptr<Project> project = Project::getActiveProject();
    auto text = DocumentRegistry::createText(L"Interview", transcript(turns), {0}, project);
    DocumentRegistry::insert(text, -1, project, true);
    MainFrame::getTextManager()->initManager();
    MainFrame::getTextManager()->select(text);
    testsupport::waitForInputHandled();
    (void)window;
    return text;
}

/// The files in `folder`, by name.
inline std::vector<std::string> filesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (fs::directory_iterator entry(folder), end; entry != end; ++entry) {
        names.push_back(entry->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

/// Answers every file chooser with `file`.
class Chooses {
public:
    explicit Chooses(const fs::path& file)
    {
        m_previous = Files::setDialogRunner([file](wxFileDialog&) {
            return Files::DialogOutcome{wxID_OK, wxArrayString(1, wxString(file.wstring())),
                                        wxString(file.parent_path().wstring()), 0};
        });
    }
    ~Chooses() { Files::setDialogRunner(m_previous); }
    Chooses(const Chooses&) = delete;
    Chooses& operator=(const Chooses&) = delete;

private:
    Files::DialogRunner m_previous;
};

/// Answers the merge's three dialogs with OK.
class MergeAnswers : public FusionDialogs {
public:
    int showExplanationDialog(wxTopLevelWindow*) override { return 5100; }
    int showIdentificatorDialog(wxTopLevelWindow*, std::wstring&) override { return 5100; }
    int showDifferences(wxTopLevelWindow*, const TextDifferences&,
                        const DialogDifferences&) override
    {
        return 5100;
    }
};

inline bool isTakeOver(const LongWork& work)
{
    return work.getText() == quittable::uiText("Q7X_TAKE_OVER_RUNNING");
}

/// A transcription client of the test's own that takes a downloaded result over into the
/// active project, as the job panel's take-over does once the download has ended.
class TakeOverClient : public Q7XClient {
public:
    using Q7XClient::takeOverDownloaded;
};

/// The result of a job of `words` words by three speakers in turns of five words, a comma
/// closing each turn, with times from the start.
inline std::string jobResult(int words)
{
    std::ostringstream json;
    json << R"({"results":[)";
    for (int w = 0; w < words; ++w) {
        const char speaker = static_cast<char>('A' + (w / 5) % 3);
        json << (w > 0 ? "," : "") << R"({"alternatives":[{"confidence":0.9,"content":"word)" << w
             << R"(","speaker":")" << speaker << R"("}],"start_time":)" << w << R"(.25,"end_time":)"
             << w << R"(.75,"type":"word"})";
        if (w % 5 == 4) {
            json << R"(,{"alternatives":[{"confidence":1,"content":",","speaker":")" << speaker
                 << R"("}],"type":"punctuation"})";
        }
    }
    json << "]}";
    return json.str();
}

/// A job `id` of the recording `/nowhere/<name>` that is gone, ready to be taken over, with a
/// result of `words` words.
inline std::shared_ptr<Q7XJob> readyJob(const std::string& id, const std::wstring& name, int words)
{
    const auto job = Q7XJob::create();
    job->setTechnicalId(id);
    job->setFilePath(L"/nowhere/" + name);
    job->setMediaLengthSeconds(words);
    job->setLang("en");
    job->setState(Q7XJob::TRANSCRIPT_PROVIDED);
    return job;
}

/// Takes the result of `words` words over into the active project, as the take-over of a job
/// of a recording that is gone, once its download has ended.
inline void takeOverResult(int words)
{
    TakeOverClient client;
    std::string result = jobResult(words);
    client.takeOverDownloaded(readyJob("job1", L"interview.wav", words), result);
}

/// Takes the results of `jobs` over one after the other as one request, as "Add all" does once
/// each download has ended, and ends with the first that is not taken over (a stopped one);
/// how many it began.
inline int takeOverResultsTogether(const std::vector<std::shared_ptr<Q7XJob>>& jobs, int words)
{
    TakeOverClient client;
    TakeOverBatch batch;
    int begun = 0;
    for (const std::shared_ptr<Q7XJob>& job : jobs) {
        ++begun;
        std::string result = jobResult(words);
        if (!client.takeOverDownloaded(job, result, &batch)) {
            break;
        }
    }
    return begun;
}

}  // namespace longworkquit
