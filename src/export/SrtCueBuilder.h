#pragma once

#include "export/Exporters.h"
#include "utils/Range.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Person;
class Text;

/// One subtitle: its number, its span in display time and its text.
struct SrtCue {
    int index = 0;
    std::int64_t startMillis = 0;
    std::int64_t endMillis = 0;
    std::wstring text;

    bool operator==(const SrtCue& other) const = default;
};

/// Cuts a transcript into subtitles. Every word gets a start time from the text's word times
/// and ends where the next word or the next later timestamp begins (at least 300 ms when
/// neither is known); the words are grouped into runs of one paragraph and one speaker, and a
/// run is split, when the options ask for it, before a word that would make the cue's text
/// longer than `maxCueChars` code points or its span longer than `maxCueDurationMillis`.
/// The cues never overlap and never run backwards, whatever the timestamps do: a cue that
/// starts inside the one before ends that one, and one that starts before it follows it.
/// Reads the text, its timestamps and the person registry; changes nothing.
class SrtCueBuilder {
public:
    struct WordData {
        std::int64_t startMillis = 0;
        std::int64_t endMillis = 0;
        Range range;
        std::wstring text;
        std::shared_ptr<Person> person;
        int paragraphIndex = -1;
    };

    explicit SrtCueBuilder(SrtExportOptions options) : m_options(options) {}

    /// The cues of the whole text, numbered from 1. Throws a runtime error when the text's word
    /// times cannot be computed.
    std::vector<SrtCue> build(const std::shared_ptr<Text>& text) const;
    std::vector<WordData> buildWords(const std::shared_ptr<Text>& text) const;
    /// The cues of one run, numbered from `nextIndex`, which is advanced.
    std::vector<SrtCue> buildSegmentCues(const std::vector<WordData>& words, int& nextIndex) const;
    /// One cue of the non-empty `words`.
    SrtCue buildCue(const std::vector<WordData>& words, int index) const;
    bool wouldExceedCueLimits(const std::vector<WordData>& current,
                              const WordData& candidate) const;

    /// Both the same person, or both none.
    static bool isSameSpeaker(const std::shared_ptr<Person>& a, const std::shared_ptr<Person>& b);
    /// "name: " before the text when `on` and there is a person.
    static std::wstring withPersonLabel(const std::wstring& text,
                                        const std::shared_ptr<Person>& person, bool on);
    /// The non-empty word texts joined by blanks; ! , . : ; ? attach to the word before.
    static std::wstring joinWords(const std::vector<WordData>& words);
    /// "HH:MM:SS,mmm"; hours are not wrapped, a negative time counts as 0.
    static std::wstring formatTimestamp(std::int64_t millis);

private:
    /// Moves the times of `cues` so that each starts where the one before ends or later.
    void keepInOrder(std::vector<SrtCue>& cues) const;

    SrtExportOptions m_options;
};
