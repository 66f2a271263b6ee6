#pragma once

// Long work through the main window for the quit tests: a quit asked for at a chosen step of a
// long work, the file choosers answered with a file, and the merge's questions answered with OK.
#include "gui/dialogs/FusionDialogs.h"
#include "gui/filedialogs/Files.h"
#include "utils/LongWork.h"

#include <boost/filesystem/path.hpp>
#include <wx/filedlg.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>

namespace longworkquit {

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
                const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                while (!work.isStopped() && std::chrono::steady_clock::now() < until) {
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
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!work.isQuitAsked() && std::chrono::steady_clock::now() < until) {
                real->answer(work);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            taken = work.isQuitAsked();
        }

        std::unique_ptr<LongWork::Hooks> real;
        std::function<bool(const LongWork&)> matches;
        std::function<void()> quit;
        int left;
        bool asked = false;
        bool taken = false;
        int answered = 0;
    };
    Forwarder* m_forwarder = nullptr;
};

/// Answers every file chooser with `file`.
class Chooses {
public:
    explicit Chooses(const boost::filesystem::path& file)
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

}  // namespace longworkquit
