#pragma once

#include "gui/draw/WindowCapture.h"
#include "services/account/PasswordPolicyWorker.h"
#include "utils/MainLoopRunner.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <vector>

namespace accounttest {

/// The marks of the policy lists: all rules, rules not met, rules met.
inline const wxString BULLET = wxString::FromUTF8("\u2022");
inline const wxString CROSS = wxString::FromUTF8("\u2717");
inline const wxString CHECK = wxString::FromUTF8("\u2713");

/// Runs `body` inside the application's main loop, where results handed over by workers arrive
/// (they are dropped while no main loop runs).
inline void inMainLoop(const std::function<void()>& body)
{
    runMainLoop(body);
}

/// Saves `window` as build/screenshots/`name` once its drawing has settled.
inline void screenshot(wxWindow* window, const char* name)
{
    const char* root = std::getenv("Q7_TEST_SOURCE_DIR");
    const wxString folder = wxString::FromUTF8(root != nullptr ? root : ".") + "/build/screenshots";
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    wxInitAllImageHandlers();
    WindowCapture::movePointerAway();
    const wxImage picture = WindowCapture::captureWhenSettled(window, 3000);
    ASSERT_TRUE(picture.IsOk());
    EXPECT_TRUE(picture.SaveFile(folder + "/" + name, wxBITMAP_TYPE_PNG));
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
    PasswordPolicyWorker worker{
        [this](const wxString& password) { return policy.check(password); }};
    ~FakePolicyWorker()
    {
        policy.hold(false);
        worker.shutdown();
    }
};

}  // namespace accounttest
