#pragma once

#include "AccountDialogTestSupport.h"
#include "gui/account/Q7XAccountCoordinator.h"
#include "gui/dialogs/DialogTestSupport.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/dialogs/Q7DialogBase.h"
#include "gui/draw/WindowCapture.h"
#include "security/SecretStore.h"
#include "services/account/PasswordPolicyWorker.h"

#include <gtest/gtest.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace accounttest {

using dialogtest::settle;
using dialogtest::waitFor;

/// A keyring in memory that can be told to refuse storing, or to be unavailable.
class MemoryBackend : public SecretBackend {
public:
    MemoryBackend(std::map<std::string, Secret>& items, bool& refuse, bool available = true)
        : m_items(items), m_refuse(refuse), m_available(available)
    {
    }
    /// A keyring that stores everything.
    explicit MemoryBackend(std::map<std::string, Secret>& items)
        : m_items(items), m_refuse(m_neverRefuses), m_available(true)
    {
    }
    bool isAvailable() override { return m_available; }
    bool save(const std::string& service, const std::string& user,
              const SecretValue& password) override
    {
        if (m_refuse || !m_available) {
            return false;
        }
        m_items[service] = Secret(user, password);
        return true;
    }
    std::optional<Secret> load(const std::string& service) override
    {
        const auto found = m_items.find(service);
        return found != m_items.end() ? std::optional<Secret>(found->second) : std::nullopt;
    }
    bool remove(const std::string& service) override { return m_items.erase(service) > 0; }

private:
    bool m_neverRefuses = false;
    std::map<std::string, Secret>& m_items;
    bool& m_refuse;
    bool m_available;
};

/// A coordinator of a test's own, beside the process-wide one.
class TestCoordinator : public Q7XAccountCoordinator {
public:
    TestCoordinator() = default;
};

/// Closes every message a test's failing logins show.
class MessageCloser {
public:
    MessageCloser()
    {
        m_timer.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
            if (MessageDlg* dialog = dialogtest::findShown<MessageDlg>()) {
                dialog->close(wxID_OK);
            }
        });
        m_timer.Start(50);
    }

private:
    wxTimer m_timer;
};

/// Waits until the login that `client` runs ended and the main loop handled what it reported
/// (its failure, the messages that this opened); whether it ended.
inline bool waitForLoginEnd(const Q7XClient& client)
{
    const bool ended = waitFor([&client] { return !client.isLoginRunning(); }, 20000);
    testsupport::waitForInputHandled();
    return ended;
}

/// Saves a picture of `window` as build/screenshots/<name> (a file name with ".png").
inline void screenshot(wxWindow* window, const char* name)
{
    saveScreenshot(window, wxString::FromUTF8(name).BeforeLast('.'));
}

/// Clicks into the native field and types `text` with the keyboard of the display.
inline void typeInto(wxTextCtrl* field, const wxString& text)
{
    dialogtest::click(field);
    waitFor([field] { return wxWindow::FindFocus() == field; }, 2000);
    wxUIActionSimulator simulator;
    simulator.Text(text.utf8_str());
    testsupport::waitForInputHandled();
}

/// Clicks into the native field and presses Enter there.
inline void enterIn(wxTextCtrl* field)
{
    dialogtest::click(field);
    waitFor([field] { return wxWindow::FindFocus() == field; }, 2000);
    wxUIActionSimulator simulator;
    simulator.Char(WXK_RETURN);
    testsupport::waitForInputHandled();
}

/// Presses a key while the pointer rests over `window`.
inline void press(wxWindow* window, int keyCode)
{
    dialogtest::pressKey(window, keyCode);
}

/// The marks of the policy lists: all rules, rules not met, rules met.
inline const wxString BULLET = wxString::FromUTF8("\u2022");
inline const wxString CROSS = wxString::FromUTF8("\u2717");
inline const wxString CHECK = wxString::FromUTF8("\u2713");

/// Runs the application's main loop, where results handed over by workers arrive (they are
/// dropped while no main loop runs): calls `start` inside it and leaves once `done` holds, or
/// after `seconds`; whether `done` came in time. The checks run on a timer, so that they also
/// run inside the modal loops that `start` opens and leave the queue free for the input.
inline bool runMainLoopUntil(const std::function<void()>& start, const std::function<bool()>& done,
                             int seconds = 60)
{
    wxAppConsole* app = wxAppConsole::GetInstance();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    bool timedOut = false;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        const bool finished = done();
        timedOut = timedOut || (!finished && std::chrono::steady_clock::now() > deadline);
        if (!finished && !timedOut) {
            return;
        }
        // Leaving from inside a modal loop would end that loop instead of the main one.
        const wxEventLoopBase* active = wxEventLoopBase::GetActive();
        if (active != nullptr && active->IsMain()) {
            timer.Stop();
            app->ExitMainLoop();
        } else if (timedOut) {
            Q7DialogBase::cancelAllDialogs();
        }
    });
    wxEvtHandler driver;
    driver.CallAfter([&] {
        timer.Start(20);
        start();
    });
    app->MainLoop();
    timer.Stop();
    return !timedOut;
}

/// Runs `body` inside the main loop (see above).
inline void inMainLoop(const std::function<void()>& body)
{
    runMainLoopUntil(body, [] { return true; });
}

/// A policy of two rules (eight characters, a digit) answered on the worker thread; records
/// each tested text and can hold the answers back until released.
class FakePolicy {
public:
    FakePolicy() = default;
    FakePolicy(const FakePolicy&) = delete;
    FakePolicy& operator=(const FakePolicy&) = delete;

    static constexpr const char* LENGTH_RULE = "At least 8 characters";
    static constexpr const char* DIGIT_RULE = "At least one digit";

    PasswordPolicyValidationResult check(const wxString& password)
    {
        std::unique_lock lock(m_mutex);
        m_tested.push_back(password);
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return !m_held; });
        PasswordPolicyValidationResult result;
        result.answered = m_answering;
        if (!m_answering) {
            return result;
        }
        result.rules = {LENGTH_RULE, DIGIT_RULE};
        if (password.length() >= 8) {
            result.matchedRules.emplace_back(LENGTH_RULE);
        } else {
            result.missingRules.emplace_back(LENGTH_RULE);
        }
        if (password.find_first_of("0123456789") != wxString::npos) {
            result.matchedRules.emplace_back(DIGIT_RULE);
        } else {
            result.missingRules.emplace_back(DIGIT_RULE);
        }
        result.valid = result.missingRules.empty();
        return result;
    }

    void hold(bool held)
    {
        const std::lock_guard lock(m_mutex);
        m_held = held;
        m_changed.notify_all();
    }
    /// False: every check comes back unanswered, as from an unreachable service.
    void setAnswering(bool answering)
    {
        const std::lock_guard lock(m_mutex);
        m_answering = answering;
    }
    std::vector<wxString> tested()
    {
        const std::lock_guard lock(m_mutex);
        return m_tested;
    }
    void clearTested()
    {
        const std::lock_guard lock(m_mutex);
        m_tested.clear();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<wxString> m_tested;
    bool m_held = false;
    bool m_answering = true;
};

/// A policy worker of its own that answers with a `FakePolicy`; declared after the policy so
/// that it is joined first.
struct FakePolicyWorker {
    FakePolicy policy;
    PasswordPolicyWorker worker{[this](const wxString& password) {
        return password == DRAIN_MARK ? PasswordPolicyValidationResult() : policy.check(password);
    }};

    /// Returns once every check submitted so far has ended and the main loop handled the result
    /// that each posted: the worker runs its checks in turn, so a mark queued now ends after
    /// them. The policy does not see the mark.
    void drain()
    {
        auto passed = std::make_shared<std::atomic<bool>>(false);
        ASSERT_TRUE(worker.submit(&passed, DRAIN_MARK,
                                  [passed](const PasswordPolicyValidationResult&,
                                           const SecretValue&) { *passed = true; }));
        ASSERT_TRUE(waitFor([&passed] { return passed->load(); }));
        testsupport::waitForInputHandled();
    }
    static constexpr const char* DRAIN_MARK = "\x01drain";

    ~FakePolicyWorker()
    {
        policy.hold(false);
        worker.shutdown();
    }
};

}  // namespace accounttest
