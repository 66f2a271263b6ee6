/*
 * Turns a text into numbered subtitle cues in three stages. buildWords gives the words their
 * spans, speakers and paragraph indexes; build gathers neighbouring words into runs and has
 * buildSegmentCues cut each run into cues; keepInOrder then adjusts times between neighbouring
 * cues. The cue number is a counter in build that is passed on by reference, so numbering
 * continues from one run to the next. keepInOrder has to come last, because a cue can overlap one
 * from a different run.
 */
#include "export/SrtCueBuilder.h"

#include "data/Person.h"
#include "data/PersonRegistry.h"
#include "data/Text.h"
#include "utils/LongWork.h"

#include <algorithm>
#include <cwchar>
#include <stdexcept>

std::vector<SrtCueBuilder::WordData>
SrtCueBuilder::buildWords(const std::shared_ptr<Text>& text) const
{
    const auto times = Text::getWordTimes(text, 0, text->getContentLength());
    if (!times) {
        throw std::runtime_error("The word times of the text could not be computed");
    }
    std::vector<WordData> words;
    words.reserve(times->size());
    const auto count = static_cast<int>(times->size());
    for (const WordTime& time : *times) {
        // A quit stops a long text's export here, before anything is written.
        LongWork::checkStop();
        LongWork::showProgressAside(static_cast<int>(words.size()), count);
        WordData word;
        word.startMillis = time.millis;
        // A provisional end. It stays when the next loop finds neither a later word nor a later
        // timestamp.
        word.endMillis = time.millis + m_options.minCueDurationMillis;
        word.range = time.range;
        word.text = text->getSubcontent(time.range);
        word.paragraphIndex = text->getParagraphIndexByCharIndex(time.range.getStart());
        if (const auto person = PersonRegistry::getPerson(text, time.range.getStart())) {
            word.person = *person;
        }
        words.push_back(std::move(word));
    }
    // A second pass, because a word's end depends on the start of its successor. With a start of
    // 1000, a next word at 1400 and a next timestamp at 1250, the end becomes 1250. A successor
    // that starts at 1000 or earlier is ignored, as it would give an empty or negative span.
    for (std::size_t i = 0; i < words.size(); ++i) {
        LongWork::checkStop();
        WordData& word = words[i];
        std::optional<std::int64_t> end;
        if (i + 1 < words.size() && words[i + 1].startMillis > word.startMillis) {
            end = words[i + 1].startMillis;
        }
        const TimestampEntry next = text->getNextTimestampFrom(word.range.getStart());
        // A negative position means that no timestamp follows.
        if (next.first >= 0 && next.second.getMillis() > word.startMillis) {
            end = std::min<std::int64_t>(end.value_or(next.second.getMillis()),
                                         next.second.getMillis());
        }
        if (end) {
            word.endMillis = *end;
        }
    }
    // Converted only after the ends are found: the comparisons above set word starts against raw
    // timestamp values, so both must still be on the same scale.
    for (WordData& word : words) {
        word.startMillis = text->toDisplayTime(word.startMillis);
        word.endMillis = text->toDisplayTime(word.endMillis);
    }
    return words;
}

std::vector<SrtCue> SrtCueBuilder::build(const std::shared_ptr<Text>& text) const
{
    std::vector<SrtCue> cues;
    int index = 1;
    std::vector<WordData> run;
    const auto finish = [&] {
        std::vector<SrtCue> part = buildSegmentCues(run, index);
        cues.insert(cues.end(), std::make_move_iterator(part.begin()),
                    std::make_move_iterator(part.end()));
        run.clear();
    };
    for (WordData& word : buildWords(text)) {
        LongWork::checkStop();
        // A change of paragraph or of speaker closes the run, so a cue never mixes two speakers
        // and the label taken from its first word holds for the rest.
        if (!run.empty() && (run.back().paragraphIndex != word.paragraphIndex ||
                             !isSameSpeaker(run.back().person, word.person))) {
            finish();
        }
        run.push_back(std::move(word));
    }
    // The last run has no following word to close it. For a text without words the run is empty
    // and gives no cue.
    finish();
    keepInOrder(cues);
    return cues;
}

void SrtCueBuilder::keepInOrder(std::vector<SrtCue>& cues) const
{
    // Timestamps may run backwards (the player rewinds a little when it resumes, and the next
    // Enter stamps an earlier time), and a cue's shortest duration may reach into the next:
    // a player shows overlapping cues at once, and one that starts earlier than the cue before
    // it out of order. A cue that starts inside the one before ends that one; a cue that starts
    // before it follows it. The order of the text stays the order of the cues.
    for (std::size_t i = 1; i < cues.size(); ++i) {
        SrtCue& before = cues[i - 1];
        SrtCue& cue = cues[i];
        // With a least duration of 300, cues 1000-3000 and 2500-4000 become 1000-2500 and
        // 2500-4000. Cues 1000-3000 and 800-1500 become 1000-3000 and 3000-3300.
        if (cue.startMillis < before.endMillis) {
            if (cue.startMillis > before.startMillis) {
                before.endMillis = cue.startMillis;
            } else {
                cue.startMillis = before.endMillis;
            }
        }
        // Gives a shifted cue its least duration again. The new end may reach into the next cue;
        // the next step settles that, as it compares with the times already adjusted here.
        cue.endMillis = std::max(cue.endMillis, cue.startMillis + m_options.minCueDurationMillis);
    }
}

std::vector<SrtCue> SrtCueBuilder::buildSegmentCues(const std::vector<WordData>& words,
                                                    int& nextIndex) const
{
    std::vector<SrtCue> cues;
    if (words.empty()) {
        return cues;
    }
    if (!m_options.splitLongParagraphs) {
        cues.push_back(buildCue(words, nextIndex++));
        return cues;
    }
    std::vector<WordData> current;
    for (const WordData& word : words) {
        if (wouldExceedCueLimits(current, word)) {
            cues.push_back(buildCue(current, nextIndex++));
            current.clear();
        }
        current.push_back(word);
    }
    if (!current.empty()) {
        cues.push_back(buildCue(current, nextIndex++));
    }
    return cues;
}

SrtCue SrtCueBuilder::buildCue(const std::vector<WordData>& words, int index) const
{
    SrtCue cue;
    cue.index = index;
    cue.startMillis = words.front().startMillis;
    // Timestamps that run backwards can put the last word's end before the first word's start; the
    // least duration then decides the end.
    cue.endMillis =
        std::max(words.back().endMillis, cue.startMillis + m_options.minCueDurationMillis);
    cue.text = withPersonLabel(joinWords(words), words.front().person, m_options.withPersonLabels);
    return cue;
}

bool SrtCueBuilder::wouldExceedCueLimits(const std::vector<WordData>& current,
                                         const WordData& candidate) const
{
    // An empty cue accepts any word. A word that breaks the limits alone therefore gets its own
    // cue, and buildSegmentCues never calls buildCue without words.
    if (current.empty()) {
        return false;
    }
    // Joined for real, since the blank depends on the next word: "Yes" and "," make 4 characters,
    // "Yes" and "no" make 6.
    std::vector<WordData> joined = current;
    joined.push_back(candidate);
    if (joinWords(joined).size() > static_cast<std::size_t>(std::max(m_options.maxCueChars, 0))) {
        return true;
    }
    const std::int64_t last = std::max(candidate.startMillis, candidate.endMillis);
    return last - current.front().startMillis > m_options.maxCueDurationMillis;
}

// Compares the objects, not the names: two persons with equal names still separate runs.
bool SrtCueBuilder::isSameSpeaker(const std::shared_ptr<Person>& a,
                                  const std::shared_ptr<Person>& b)
{
    return a == b;
}

std::wstring SrtCueBuilder::withPersonLabel(const std::wstring& text,
                                            const std::shared_ptr<Person>& person, bool on)
{
    if (!on || !person) {
        return text;
    }
    return person->getName() + L": " + text;
}

std::wstring SrtCueBuilder::joinWords(const std::vector<WordData>& words)
{
    std::wstring joined;
    bool first = true;
    for (const WordData& word : words) {
        // Skipped before front() is read below, which needs a non-empty text.
        if (word.text.empty()) {
            continue;
        }
        if (!first &&
            std::wstring_view(L"!,.:;?").find(word.text.front()) == std::wstring_view::npos) {
            joined += L' ';
        }
        joined += word.text;
        first = false;
    }
    return joined;
}

std::wstring SrtCueBuilder::formatTimestamp(std::int64_t millis)
{
    // 3723004 gives 01:02:03,004.
    const long ms = static_cast<long>(std::max<std::int64_t>(millis, 0));
    wchar_t buffer[32];
    std::swprintf(buffer, sizeof buffer / sizeof buffer[0], L"%02ld:%02ld:%02ld,%03ld",
                  ms / 3600000, (ms / 60000) % 60, (ms / 1000) % 60, ms % 1000);
    return buffer;
}
