#pragma once

#include "utils/Range.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Person;
class Text;

/// Who a contribution of a conversation comes from, as the AI service tells them apart.
enum class OriginType : int { INTERVIEW = 0, USER = 1, ASSISTANT = 2 };

/// The kind of answer asked of the AI service.
enum class LLMType : int { IMPULSE_SHORT = 0, IMPULSE_LONG = 1, DIALOG = 2 };

/// The group of language models that answers.
enum class LLMCategory : int { ONE_LLM_SERENDIPITY = 0, THREE_LLMS = 1 };

/// One turn of a conversation.
struct Contribution {
    std::wstring speaker;
    std::wstring content;
    OriginType origin = OriginType::INTERVIEW;

    bool operator==(const Contribution&) const = default;
};

/// The ordered turns sent to the AI service. A plain value.
class Conversation {
public:
    /// Decides the origin of a speaker's turns (null: no speaker).
    using OriginSelector = std::function<OriginType(const std::shared_ptr<Person>&)>;
    /// Narrows the range of a turn before its text is taken.
    using RangeModifier = std::function<Range(const std::shared_ptr<Text>&, const Range&)>;

    /// Every speaker is an interviewee.
    static OriginType interviewOriginSelector(const std::shared_ptr<Person>& person);
    /// Cuts the speaker mark at the start of a turn out of its range.
    static Range personNameRangeModifier(const std::shared_ptr<Text>& text, const Range& range);

    /// One contribution per speaker turn of the text (the whole text as one turn without
    /// speakers). With `paragraph`, each turn's content starts with "[n] " numbered from it;
    /// with `skipEmpty` blank turns are left out.
    void addText(const std::shared_ptr<Text>& text, const OriginSelector& originSelector,
                 const RangeModifier& rangeModifier, std::optional<int> paragraph, bool skipEmpty);
    void addContribution(Contribution contribution);

    const std::vector<Contribution>& getContributions() const { return m_contributions; }
    bool isEmpty() const { return m_contributions.empty(); }

    bool operator==(const Conversation&) const = default;

private:
    std::vector<Contribution> m_contributions;
};
