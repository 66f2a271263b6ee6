/*
 * Holds one replaceable answerer for a yes/no question; askForReplace consults it first for a
 * remembered answer, then by asking.
 */
#include "commands/TimestampReplaceQuestion.h"

#include <utility>

const std::wstring TimestampReplaceQuestion::HINT_KEY = L"REPLACE_TIMESTAMPS_HINT";

namespace {

// Created on first use and kept non-null, since set puts a default in place of null; get can
// therefore dereference it unchecked.
std::unique_ptr<TimestampReplaceQuestion>& installedTimestampReplaceQuestion()
{
    static std::unique_ptr<TimestampReplaceQuestion> question =
        std::make_unique<TimestampReplaceQuestion>();
    return question;
}

}  // namespace

std::optional<bool> TimestampReplaceQuestion::getRememberedAnswer(const std::wstring&) const
{
    return std::nullopt;
}

bool TimestampReplaceQuestion::ask(const std::wstring&, const std::wstring&)
{
    return true;
}

bool TimestampReplaceQuestion::askForReplace(const std::wstring& format)
{
    TimestampReplaceQuestion& question = get();
    // Tests whether an answer exists, not its value: a remembered no returns false here without
    // asking.
    if (const auto remembered = question.getRememberedAnswer(HINT_KEY)) {
        return *remembered;
    }
    return question.ask(format, HINT_KEY);
}

TimestampReplaceQuestion& TimestampReplaceQuestion::get()
{
    return *installedTimestampReplaceQuestion();
}

std::unique_ptr<TimestampReplaceQuestion>
TimestampReplaceQuestion::set(std::unique_ptr<TimestampReplaceQuestion> question)
{
    return std::exchange(installedTimestampReplaceQuestion(),
                         question ? std::move(question)
                                  : std::make_unique<TimestampReplaceQuestion>());
}
