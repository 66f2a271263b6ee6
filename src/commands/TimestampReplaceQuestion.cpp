#include "commands/TimestampReplaceQuestion.h"

#include <utility>

const std::wstring TimestampReplaceQuestion::HINT_KEY = L"REPLACE_TIMESTAMPS_HINT";

namespace {

std::unique_ptr<TimestampReplaceQuestion>& installed()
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
    if (const auto remembered = question.getRememberedAnswer(HINT_KEY)) {
        return *remembered;
    }
    return question.ask(format, HINT_KEY);
}

TimestampReplaceQuestion& TimestampReplaceQuestion::get()
{
    return *installed();
}

std::unique_ptr<TimestampReplaceQuestion>
TimestampReplaceQuestion::set(std::unique_ptr<TimestampReplaceQuestion> question)
{
    return std::exchange(installed(), question ? std::move(question)
                                               : std::make_unique<TimestampReplaceQuestion>());
}
