/*
 * Runs a delayed check of a password field through the policy worker. Text changes start the
 * timer, focus loss skips the wait, and both paths end in `validatePasswordPolicyNow`, which
 * numbers the check and submits the text. The worker's callback passes the result on to `apply`,
 * which drops it when its number or its text is outdated, and otherwise updates the panel and the
 * two policy flags before it calls the form back.
 */
#include "gui/account/PasswordPolicyLiveCheck.h"

#include "gui/account/PasswordPolicyPanel.h"
#include "gui/controls/Q7TextCtrl.h"
#include "security/SecretValue.h"
#include "services/account/PasswordPolicyWorker.h"

#include <wx/log.h>

PasswordPolicyLiveCheck::PasswordPolicyLiveCheck(PasswordPolicyPanel* policyPanel,
                                                 Q7TextCtrl* passwordField,
                                                 std::function<void()> applied,
                                                 PasswordPolicyWorker* worker)
    : m_policyPanel(policyPanel), m_passwordField(passwordField), m_applied(std::move(applied)),
      m_worker(worker != nullptr ? worker : &PasswordPolicyWorker::getInstance())
{
    // A `wxTimer` without an owner sends its events to itself, so the handler is bound on the
    // timer.
    m_validationTimer.Bind(wxEVT_TIMER, &PasswordPolicyLiveCheck::onPasswordValidationTimer, this);
}

PasswordPolicyLiveCheck::~PasswordPolicyLiveCheck()
{
    m_validationTimer.Stop();
    m_validationTimer.Unbind(wxEVT_TIMER, &PasswordPolicyLiveCheck::onPasswordValidationTimer,
                             this);
    m_guard.release();
}

void PasswordPolicyLiveCheck::onPasswordChanged()
{
    // With an answer present, clearing the flag turns `allowsSubmit` false until the next answer;
    // without one it stays true.
    if (m_policyChecked) {
        m_policyValid = false;
    }
    // Restarting a running one-shot timer starts its delay again.
    m_validationTimer.StartOnce(DELAY_MS);
}

void PasswordPolicyLiveCheck::onPasswordFocusLost()
{
    // Otherwise a pending delay would submit the same text a second time.
    m_validationTimer.Stop();
    validatePasswordPolicyNow();
}

void PasswordPolicyLiveCheck::onPasswordValidationTimer(wxTimerEvent&)
{
    validatePasswordPolicyNow();
}

void PasswordPolicyLiveCheck::validatePasswordPolicyNow()
{
    Q7TextCtrl* field = m_passwordField.get();
    if (field == nullptr) {
        return;
    }
    wxString text = field->GetValue();
    const std::uint64_t number = ++m_validationGeneration;
    // Taken from the submitted text, so that the flag describes what was tested and not what the
    // field holds later.
    const bool emptyFlag = text.empty();
    std::weak_ptr<PasswordPolicyLiveCheck> target = m_guard.target(*this);
    m_worker->submit(this, text,
                     [target, number, emptyFlag](const PasswordPolicyValidationResult& result,
                                                 const SecretValue& tested) {
                         // Both arguments are references, so the inner lambda copies them to
                         // outlive the callback.
                         SafeCallAfter(target, [number, emptyFlag, result,
                                                tested](PasswordPolicyLiveCheck& check) {
                             check.apply(number, tested, emptyFlag, result);
                         });
                     });
    SecretValue::WipeString(text);
}

void PasswordPolicyLiveCheck::apply(std::uint64_t number, const SecretValue& tested, bool emptyFlag,
                                    const PasswordPolicyValidationResult& result)
{
    try {
        Q7TextCtrl* field = m_passwordField.get();
        if (number != m_validationGeneration.load() || field == nullptr) {
            return;
        }
        // The number alone is not enough: typing raises it only when the delay ends. If check 4
        // tested "abc" and the field now holds "abcd", the number is still 4 and only this
        // comparison drops the result.
        wxString current = field->GetValue();
        const bool unchanged = SecretValue(current) == tested;
        SecretValue::WipeString(current);
        if (!unchanged) {
            return;
        }
        if (PasswordPolicyPanel* panel = m_policyPanel.get()) {
            panel->updateView(result, emptyFlag);
        }
        // An unanswered check leaves `m_policyChecked` false, so `allowsSubmit` returns true
        // whatever `result.valid` holds. Both flags are set before `m_applied` runs, because the
        // form reads them there.
        m_policyChecked = result.answered;
        m_policyValid = result.valid;
        if (m_applied) {
            m_applied();
        }
    } catch (const std::exception& exception) {
        wxLogDebug("Password policy result not applied: %s", exception.what());
    } catch (...) {
        wxLogDebug("Password policy result not applied");
    }
}

void PasswordPolicyLiveCheck::reset()
{
    ++m_validationGeneration;
    m_policyChecked = false;
    m_policyValid = false;
    if (PasswordPolicyPanel* panel = m_policyPanel.get()) {
        panel->Hide();
    }
}

void PasswordPolicyLiveCheck::stop()
{
    m_validationTimer.Stop();
    // Stopping the timer does not reach a check already submitted; the new number makes `apply`
    // drop it. Unlike `reset`, the last answer is kept.
    ++m_validationGeneration;
}
