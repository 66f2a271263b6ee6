#pragma once

// The table of the program's waits × the roads of a quit: each row starts one wait in a main
// window as start-up builds it and asks for the quit once the program waits; the runner checks
// that the window is gone soon after the quit, that no notice or question opened after it but
// those the row allows (the save question of a change the user made, answered "Don't save"),
// and the row's own check of what was written. The signals reach the window's quit as the
// application routes them (`QuitSignalWatch` to `QuitRequest`). Rows of other waits use the
// same runner: a row is a name, whether there are unsaved changes, the texts allowed after the
// quit, the wait, and a check.
#include "app/QuitRequest.h"
#include "app/QuitSignalWatch.h"
#include "app/mainframe/MainFrame.h"
#include "app/userpaths/UserPathsTestSupport.h"
#include "app/userpaths/WindowManagerClose.h"
#include "data/Project.h"
#include "data/ProjectMutator.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/dialogs/DialogTestSupport.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/dialogs/WaitingDialogs.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"
#include "utils/MainWindowId.h"
#include "utils/QuitState.h"

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quittable {

using Clock = std::chrono::steady_clock;

/// The roads of a quit: the quit key where the focus is, the window manager's close request of
/// the main window, and the two quit signals of the session's end and of Ctrl+C in a terminal.
enum class Road { QUIT_KEY, WINDOW_CLOSE, TERMINATE, INTERRUPT };

inline const char* nameOf(Road road)
{
    switch (road) {
    case Road::QUIT_KEY:
        return "Ctrl+Q";
    case Road::WINDOW_CLOSE:
        return "the window's close";
    case Road::TERMINATE:
        return "SIGTERM";
    case Road::INTERRUPT:
        return "SIGINT";
    }
    return "?";
}

inline std::vector<Road> allRoads()
{
    return {Road::QUIT_KEY, Road::WINDOW_CLOSE, Road::TERMINATE, Road::INTERRUPT};
}

using userpaths::uiText;

/// Asks for the quit of the program by `road`, as a user or the session does: the quit key where
/// the focus is, the window manager's close of `window`, or a quit signal.
inline void askForQuit(Road road, wxTopLevelWindow* window)
{
    switch (road) {
    case Road::QUIT_KEY:
        wxUIActionSimulator().Char('q', wxMOD_CONTROL);
        break;
    case Road::WINDOW_CLOSE:
        userpaths::closeByWindowManager(window);
        break;
    case Road::TERMINATE:
        std::raise(SIGTERM);
        break;
    case Road::INTERRUPT:
        std::raise(SIGINT);
        break;
    }
}

/// For its lifetime, every road of a quit reaches `window` as the program's own start-up lets
/// it (the application's filter of the window's close, the quit signals' watch), and it tells
/// whether the window is gone.
class QuitRoads {
public:
    explicit QuitRoads(MainFrame* window)
        : m_filter(window),
          m_request([this, window]() -> MainWindowLink* { return m_gone ? nullptr : window; }),
          m_signals([this] { m_request.request(); })
    {
        window->Bind(wxEVT_DESTROY, [this, window](wxWindowDestroyEvent& event) {
            m_gone = m_gone || event.GetWindow() == window;
            event.Skip();
        });
    }
    QuitRoads(const QuitRoads&) = delete;
    QuitRoads& operator=(const QuitRoads&) = delete;

    bool gone() const { return m_gone; }

private:
    bool m_gone = false;
    const apptest::ApplicationFilter m_filter;
    QuitRequest m_request;
    const QuitSignalWatch m_signals;
};

/// The close action of the save question's "Don't save".
constexpr int DISCARD = 5104;

/// The text of a message dialog: its labels joined by "|".
inline wxString textOf(MessageDlg* dialog)
{
    wxString text;
    for (Q7ExtendedLabel* label : dialog->getLabels()) {
        text += (text.empty() ? "" : "|") + label->getLabelText();
    }
    return text;
}

/// What opens once the quit was asked for: every window shown, by its text (a message dialog)
/// or class. The save question among them is answered as a user who keeps nothing answers it,
/// "Don't save", an `allowed` question with yes (an allowed notice closes by itself), and any
/// other question with its Cancel.
class OpenedAfterQuit : public wxEventFilter {
public:
    explicit OpenedAfterQuit(std::vector<wxString> allowed) : m_allowed(std::move(allowed))
    {
        for (wxString& each : m_allowed) {
            // A dialog shows each line of its text as a label of its own.
            each.Replace("\n", "|");
        }
        wxEvtHandler::AddFilter(this);
        m_answering.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { answer(); });
        m_answering.Start(30);
    }
    ~OpenedAfterQuit() override
    {
        m_answering.Stop();
        wxEvtHandler::RemoveFilter(this);
    }
    OpenedAfterQuit(const OpenedAfterQuit&) = delete;
    OpenedAfterQuit& operator=(const OpenedAfterQuit&) = delete;

    /// From now on what opens counts.
    void quitAsked() { m_counting = true; }
    const std::vector<wxString>& opened() const { return m_opened; }
    bool isAllowed(const wxString& text) const
    {
        for (const wxString& each : m_allowed) {
            if (text.Contains(each)) {
                return true;
            }
        }
        return false;
    }

    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() != wxEVT_SHOW) {
            return Event_Skip;
        }
        auto* window = dynamic_cast<wxTopLevelWindow*>(event.GetEventObject());
        if (window == nullptr || window->GetId() == MAIN_WINDOW_ID) {
            return Event_Skip;
        }
        // A dialog may be shown again at the address of one that went: each showing counts.
        m_shown.erase(std::remove(m_shown.begin(), m_shown.end(), window), m_shown.end());
        if (static_cast<wxShowEvent&>(event).IsShown() && m_counting) {
            m_shown.push_back(window);
            auto* message = dynamic_cast<MessageDlg*>(window);
            m_opened.push_back(message != nullptr
                                   ? textOf(message)
                                   : wxString(window->GetClassInfo()->GetClassName()));
        }
        return Event_Skip;
    }

private:
    /// Answers the message dialogs that opened after the quit (those open before are the
    /// quit's to end), but those that close by themselves.
    void answer()
    {
        MessageDlg* dialog = dialogtest::findShown<MessageDlg>();
        if (dialog == nullptr || !dialog->IsShownOnScreen() || !dialog->isOpen() ||
            std::find(m_shown.begin(), m_shown.end(), dialog) == m_shown.end()) {
            return;
        }
        const wxString text = textOf(dialog);
        if (text.Contains(uiText("SAVE_DIRTY_PROJECT"))) {
            dialog->close(DISCARD);
        } else if (!isAllowed(text)) {
            dialog->close(wxID_CANCEL);
        } else if (dialog->getType() == MessageDlg::QUESTION) {
            // A question the close may ask (whether to end a running answer): yes.
            dialog->close(wxID_OK);
        }
    }

    std::vector<wxString> m_allowed;
    bool m_counting = false;
    std::vector<wxTopLevelWindow*> m_shown;
    std::vector<wxString> m_opened;
    wxTimer m_answering;
};

/// One wait of the table.
struct Row {
    const char* name;
    /// The user changed the project before the wait: the quit asks the save question.
    bool unsavedChanges = false;
    /// The text keys of the notices that may open after the quit besides the save question (the
    /// save's own "still being saved").
    std::vector<const char*> allowedAfterQuit;
    /// Starts the wait in the window and calls `quit` on the main thread once the program
    /// waits; returns what must live until the window is gone.
    std::function<std::shared_ptr<void>(MainFrame* window, const std::function<void()>& quit)> run;
    /// What must hold once the window is gone; may be empty.
    std::function<void()> check;
    /// The roads that reach this wait; empty: all.
    std::vector<Road> roads;
    /// The wait runs in the program's main loop, as the application runs it (work that reports
    /// back to the main thread needs one).
    bool inMainLoop = false;
    /// The row presses the quit key itself, in one go with the keys before it (typed faster than
    /// the program answers them): `quit` then only notes the moment. Its road is the quit key.
    bool typesQuitKey = false;
};

/// How soon after the quit the window must be gone, whatever the wait: a user who asks to quit
/// expects the program gone within moments, on a loaded machine and under the sanitizers too.
constexpr std::chrono::milliseconds QUIT_BOUND{2000};
/// How long after the quit a row that did not end is failed and ended by a quit signal.
constexpr std::chrono::milliseconds QUIT_OVERDUE{20000};

/// Runs every row with each of its roads in a main window of its own, as start-up builds it, and
/// checks that the window is gone within `QUIT_BOUND` of the quit (the figure is printed).
inline void runTable(const std::vector<Row>& rows)
{
    for (const Row& row : rows) {
        const std::vector<Road> roads = row.typesQuitKey    ? std::vector<Road>{Road::QUIT_KEY}
                                        : row.roads.empty() ? allRoads()
                                                            : row.roads;
        for (const Road road : roads) {
            SCOPED_TRACE(std::string(row.name) + ", " + nameOf(road));
            // By hand, Q7_QUIT_ROW=<part of a row's name> runs the rows of that name only.
            const char* only = std::getenv("Q7_QUIT_ROW");
            if (only != nullptr && std::string(row.name).find(only) == std::string::npos) {
                continue;
            }
            MainFrame* window = userpaths::UserPathTest::openMainWindow();
            ASSERT_NE(window, nullptr);
            // Where a quit signal writes the recovery copy of a changed project.
            boost::filesystem::create_directories(
                mainPrefs->GetPref(PREFID_AUTOSAVE_DIR).utf8_string());
            window->newProject();
            if (row.unsavedChanges) {
                ProjectMutator::getInstance().setDirty(Project::getActiveProject(), true);
            }
            bool gone = false;
            Clock::time_point goneAt;
            window->Bind(wxEVT_DESTROY, [&, window](wxWindowDestroyEvent& event) {
                if (event.GetWindow() == window && !gone) {
                    gone = true;
                    goneAt = Clock::now();
                }
                event.Skip();
            });
            const apptest::ApplicationFilter filter(window);
            QuitRequest request([&] { return gone ? nullptr : window; });
            const QuitSignalWatch signals([&request] { request.request(); });
            std::vector<wxString> allowed;
            for (const char* key : row.allowedAfterQuit) {
                allowed.push_back(uiText(key));
            }
            if (row.unsavedChanges) {
                allowed.push_back(uiText("SAVE_DIRTY_PROJECT"));
            }
            OpenedAfterQuit opened(allowed);
            bool asked = false;
            Clock::time_point askedAt;
            const auto quit = [&] {
                if (asked) {
                    return;
                }
                asked = true;
                opened.quitAsked();
                askedAt = Clock::now();
                if (!row.typesQuitKey) {
                    askForQuit(road, window);
                }
            };
            // A quit that the wait lost would leave the row waiting in the wait's own loop, where
            // the runner's bound is never looked at: past a bound far beyond `QUIT_BOUND`, the row
            // fails and ends the wait as the session's end does.
            bool overdue = false;
            wxTimer overdueWatch;
            overdueWatch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
                if (gone || !asked || overdue || Clock::now() - askedAt < QUIT_OVERDUE) {
                    return;
                }
                overdue = true;
                ADD_FAILURE() << "the window is still there " << QUIT_OVERDUE.count()
                              << " ms after the quit";
                std::raise(SIGTERM);
            });
            overdueWatch.Start(100);
            std::shared_ptr<void> kept;
            bool ended = false;
            if (row.inMainLoop) {
                const Clock::time_point started = Clock::now();
                wxTimer watch;
                watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
                    if (gone || Clock::now() - started > std::chrono::minutes(1)) {
                        watch.Stop();
                        wxTheApp->ExitMainLoop();
                    }
                });
                watch.Start(50);
                wxTheApp->CallAfter([&] { kept = row.run(window, quit); });
                wxTheApp->MainLoop();
                ended = gone;
            } else {
                kept = row.run(window, quit);
                ended = controlstest::waitFor([&] { return gone; }, 60000);
            }
            testsupport::waitForInputHandled();
            if (!asked || !ended) {
                // The window goes here, not with the test: its handlers hold this row's locals.
                ADD_FAILURE() << (asked ? "the window is still there a minute after the quit"
                                        : "the wait never came");
                if (!gone) {
                    window->Destroy();
                    testsupport::waitForInputHandled();
                }
                continue;
            }
            const auto took =
                std::chrono::duration_cast<std::chrono::milliseconds>(goneAt - askedAt);
            std::fprintf(stderr,
                         "[ figures  ] %s, %s: the window was gone %lld ms after the quit\n",
                         row.name, nameOf(road), static_cast<long long>(took.count()));
            EXPECT_LT(took, QUIT_BOUND);
            int saveQuestions = 0;
            for (const wxString& text : opened.opened()) {
                saveQuestions += text.Contains(uiText("SAVE_DIRTY_PROJECT")) ? 1 : 0;
                EXPECT_TRUE(opened.isAllowed(text)) << "opened after the quit: " << text;
            }
            EXPECT_EQ(saveQuestions, row.unsavedChanges ? 1 : 0) << "the save question, once";
            EXPECT_TRUE(WaitingDialogs::all().empty()) << "a dialog still waits";
            if (row.check) {
                row.check();
            }
        }
    }
}

}  // namespace quittable
