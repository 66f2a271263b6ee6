#pragma once

#include <memory>
#include <optional>
#include <string>

/// The question whether written times in a recognised format are to be replaced by timestamps.
/// The dialog layer sets an implementation at start-up that shows the Yes/No message with the
/// format and lets the user have the answer remembered under the hint key. Until then this
/// default applies: nothing is remembered and the answer is yes. Main thread.
class TimestampReplaceQuestion {
public:
    /// The hint key under which the answer may be remembered.
    static const std::wstring HINT_KEY;

    virtual ~TimestampReplaceQuestion() = default;

    /// The answer remembered for `hintKey` of a Yes/No question; none when the user is to be
    /// asked.
    virtual std::optional<bool> getRememberedAnswer(const std::wstring& hintKey) const;
    /// Asks about `format` (offering to remember the answer under `hintKey`); true for yes.
    virtual bool ask(const std::wstring& format, const std::wstring& hintKey);

    /// The remembered answer when there is one, otherwise the user's answer to `ask`.
    static bool askForReplace(const std::wstring& format);

    static TimestampReplaceQuestion& get();
    /// Replaces the implementation (null restores the default) and hands back the one it
    /// replaced.
    static std::unique_ptr<TimestampReplaceQuestion>
    set(std::unique_ptr<TimestampReplaceQuestion> question);
};
