#pragma once

#include "data/LLM.h"
#include "utils/Range.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Person;
class Text;
typedef struct json_t json_t;

/// Where a contribution of a conversation comes from, as the AI service tells them apart.
enum class OriginType : int { INTERVIEW = 0, TEXT = 1, USER = 2, LLM = 3 };

/// The ordered contributions (origin, speaker, content) that every AI request carries: built
/// from transcripts and AI dialog texts, one contribution per speaker turn, and sent as the
/// JSON array under "conversation". A plain value.
class Conversation {
public:
    struct Contribution {
        OriginType originType = OriginType::TEXT;
        /// Empty for text without a speaker.
        std::wstring speaker;
        /// The prepared text.
        std::wstring content;

        bool operator==(const Contribution&) const = default;
    };

    /// The origin of a part, given its speaker (null: none).
    using OriginSelector = std::function<OriginType(const std::shared_ptr<Person>&)>;
    /// Changes the range of a part that begins at its speaker's range, given the speaker.
    using RangeModifier = std::function<void(Range&, const std::shared_ptr<Person>&)>;

    /// "INTERVIEW", "TEXT", "USER", "LLM"; "UNKNOWN" for any other value.
    static std::wstring originTypeToString(OriginType type);
    /// INTERVIEW for a speaker, TEXT without one.
    static OriginType interviewOriginSelector(const std::shared_ptr<Person>& person);
    /// TEXT without a speaker, LLM when `isLLM` holds for the speaker's name, else USER.
    static OriginSelector dialogOriginSelector(std::function<bool(const std::wstring&)> isLLM);
    /// With a speaker, leaves the speaker mark that opens the range out of it.
    static void personNameRangeModifier(Range& range, const std::shared_ptr<Person>& person);

    /// The parts of `range` of the text, one per speaker turn it meets, ordered by range. The
    /// part before the first turn (the leading part) is added only with `includeLeading`, but
    /// with `firstNumber` its paragraphs are counted either way. With `firstNumber` the parts
    /// are prepared with `toAIQuery` and numbered on across parts, else with
    /// `toAIContribution`.
    static std::map<Range, Contribution>
    buildContributions(const std::shared_ptr<Text>& text, const Range& range,
                       const OriginSelector& originSelector, const RangeModifier& rangeModifier,
                       std::optional<int> firstNumber, bool includeLeading);
    /// The same over the whole text.
    static std::map<Range, Contribution> buildContributions(const std::shared_ptr<Text>& text,
                                                            const OriginSelector& originSelector,
                                                            const RangeModifier& rangeModifier,
                                                            std::optional<int> firstNumber,
                                                            bool includeLeading);

    /// Appends the contributions of `buildContributions` in range order.
    void addText(const std::shared_ptr<Text>& text, const Range& range,
                 const OriginSelector& originSelector, const RangeModifier& rangeModifier,
                 std::optional<int> firstNumber, bool includeLeading);
    void addText(const std::shared_ptr<Text>& text, const OriginSelector& originSelector,
                 const RangeModifier& rangeModifier, std::optional<int> firstNumber,
                 bool includeLeading);
    void addContribution(Contribution contribution);

    /// A new JSON array, one object {"originType", "speaker", "content"} per contribution; the
    /// caller owns it.
    json_t* toJson() const;

    const std::vector<Contribution>& getContributions() const { return m_contributions; }
    bool isEmpty() const { return m_contributions.empty(); }

    bool operator==(const Conversation&) const = default;

private:
    std::vector<Contribution> m_contributions;
};

using Contribution = Conversation::Contribution;
