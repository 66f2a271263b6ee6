#pragma once

#include "utils/SafeCallAfter.h"

#include <wx/timer.h>
#include <wx/weakref.h>

#include <atomic>
#include <cstdint>
#include <functional>

class PasswordPolicyPanel;
class PasswordPolicyWorker;
class Q7TextCtrl;
class SecretValue;
struct PasswordPolicyValidationResult;

/// The live policy check of a form that lets the user choose a password: 350 ms after the last
/// change of the password field and at once when the field loses the focus, the text is checked
/// on the policy worker and the result shown in the form's policy panel, applied only while its
/// check is still the newest (no newer check, no opening or closing of the form meanwhile) and
/// the field still holds exactly the tested text.
///
/// The form owns it, forwards its password field's text and focus-loss events and its opening
/// and closing steps, and asks `allowsSubmit` for its submit rule. Main thread only; a result
/// that arrives after the check (or its form) was destroyed is never applied.
class PasswordPolicyLiveCheck {
public:
    static constexpr int DELAY_MS = 350;

    /// `applied` runs after each applied result: the form recomputes its submit button and lays
    /// itself out again. Without a worker, the process-wide one checks.
    PasswordPolicyLiveCheck(PasswordPolicyPanel* policyPanel, Q7TextCtrl* passwordField,
                            std::function<void()> applied, PasswordPolicyWorker* worker = nullptr);
    ~PasswordPolicyLiveCheck();
    PasswordPolicyLiveCheck(const PasswordPolicyLiveCheck&) = delete;
    PasswordPolicyLiveCheck& operator=(const PasswordPolicyLiveCheck&) = delete;

    /// A change of the password text: the last answer no longer counts as valid, and the check
    /// waits for the next pause in typing (the form updates its own hints and button).
    void onPasswordChanged();
    /// Stops the delay and checks now, also when the text did not change.
    void onPasswordFocusLost();
    /// Hands the current text to the worker under a new check number and returns at once.
    void validatePasswordPolicyNow();
    /// The opening step: drops checks in flight, forgets the last answer and hides the panel
    /// (the form then calls `validatePasswordPolicyNow` for its empty field).
    void reset();
    /// The closing step: stops the delay and drops the checks in flight.
    void stop();

    /// The policy's term of the submit rule: the password was found valid, or no answer counts.
    bool allowsSubmit() const { return m_policyValid || !m_policyChecked; }
    bool isPolicyChecked() const { return m_policyChecked; }
    bool isPolicyValid() const { return m_policyValid; }
    std::uint64_t getValidationGeneration() const { return m_validationGeneration.load(); }
    bool isTimerRunning() const { return m_validationTimer.IsRunning(); }

private:
    void onPasswordValidationTimer(wxTimerEvent& event);
    void apply(std::uint64_t number, const SecretValue& tested, bool emptyFlag,
               const PasswordPolicyValidationResult& result);

    wxWeakRef<PasswordPolicyPanel> m_policyPanel;
    wxWeakRef<Q7TextCtrl> m_passwordField;
    std::function<void()> m_applied;
    PasswordPolicyWorker* m_worker;
    wxTimer m_validationTimer;
    std::atomic<std::uint64_t> m_validationGeneration{0};
    bool m_policyChecked = false;
    bool m_policyValid = false;
    SafeCallGuard m_guard;
};
