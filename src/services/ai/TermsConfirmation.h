#pragma once

#include <memory>

class Q7RestError;
class wxWindow;

/// What the AI clients need of the account coordinator when the service refuses a request
/// because the user has not confirmed the current terms. The account GUI installs the real one;
/// the default confirms nothing.
class TermsConfirmation {
public:
    enum Result : int { ACCEPTED = 0, REFUSED = 1, FAILED = 2 };

    virtual ~TermsConfirmation() = default;
    /// Shows the valid terms over `parent` (null: the main window) and stores their acceptance.
    /// `update` opens the dialog in update mode; `relogin` logs in again after acceptance or
    /// out after refusal. The default answers FAILED at once.
    virtual int confirmAGBFromError(const Q7RestError& /*error*/, wxWindow* /*parent*/,
                                    bool /*update*/, bool /*relogin*/)
    {
        return FAILED;
    }

    /// The installed confirmation (the default until one is installed). Main thread.
    static TermsConfirmation& get();
    /// Puts `confirmation` in force (null restores the default); at start-up or in tests.
    static void install(std::shared_ptr<TermsConfirmation> confirmation);
};
