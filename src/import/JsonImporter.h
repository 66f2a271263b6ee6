#pragma once

#include "import/Q7XJobOptions.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Document;
class Person;
class Text;
struct json_t;

/// Writes the result of a transcription job (JSON: "results" with "alternatives" holding
/// "confidence", "content" and "speaker", "start_time" and "end_time" in seconds, "type" "word"
/// or "punctuation") into a new, empty text: one paragraph per run of one speaker opened by a
/// speaker mark, words separated by blanks, punctuation attached, timestamps at the paragraph
/// borders as the options ask, pause marks, and the start and end time of every word.
///
/// Each new speaker label becomes a person of the text through `TextImportHooks::createPerson`,
/// named by the text "PERSON_NEW_NUMBERED"; while persons cannot be made, the person's name and a
/// colon stand as text in place of the speaker mark. The import writes into the text directly and
/// makes no undoable command (the caller's undo step removes the text with everything in it).
/// Main thread; one import at a time.
class JsonImporter {
public:
    struct Token {
        std::string content;
        std::string speaker;
        std::int64_t startTime = -1;
        std::int64_t endTime = -1;
        /// 0 other, 1 word, 2 punctuation.
        int kind = 0;
    };

    /// What a job result holds, read without touching the project.
    struct Result {
        enum class Content {
            /// No JSON, or a time outside the recording: no transcript.
            NO_TRANSCRIPT,
            /// A transcript without a word or punctuation.
            NO_WORDS,
            WORDS,
        };
        Content content = Content::NO_TRANSCRIPT;
        /// The words and punctuation in array order (items of another type write nothing).
        std::vector<Token> tokens;
        /// The escapes that `readableResult` replaced.
        std::size_t replaced = 0;
    };

    /// Writes the tokens of a result into a new, empty text in steps of a few tokens, so that
    /// the caller can let the window answer between them; the text is the same as
    /// `importToText` writes. Holds `tokens` by reference. Main thread.
    class TextWriter {
    public:
        TextWriter(std::shared_ptr<Text> text, const Q7XJobOptions& options,
                   const std::vector<Token>& tokens);
        TextWriter(const TextWriter&) = delete;
        TextWriter& operator=(const TextWriter&) = delete;

        /// Writes up to `count` more tokens; after the last one, the end of the last turn.
        /// True once the whole text is written.
        bool write(std::size_t count);
        std::size_t written() const { return m_next; }
        std::size_t total() const { return m_tokens.size(); }

    private:
        struct Speaker {
            std::shared_ptr<Person> person;
            std::wstring name;
        };

        /// The first start time from `from` on, else the first end time, of the tokens up to
        /// the end or (with `speaker`) up to the first token of another speaker; -1 when none
        /// has a time.
        std::int64_t firstKnownTime(std::size_t from, const std::string* speaker) const;
        /// `startTime` is the turn's first known time: a turn may open with punctuation, which
        /// carries none.
        void writeParagraphBegin(std::int64_t startTime, const Speaker& speaker);
        /// `endTime` is the turn's last known time: its last token is often punctuation, which
        /// carries none.
        void writeParagraphEnd(std::int64_t endTime, const Speaker& speaker);
        void writeText(const std::wstring& piece, const Speaker& speaker);
        void insertTimestamp(long milliseconds, const Speaker& speaker);
        void writeToken(std::size_t index);

        std::shared_ptr<Text> m_text;
        Q7XJobOptions m_options;
        const std::vector<Token>& m_tokens;
        std::size_t m_next = 0;
        bool m_ended = false;
        /// The next piece follows the text without a blank.
        bool m_glued = false;
        std::map<std::string, Speaker> m_speakers;
        Speaker m_current;
        /// Punctuation usually comes without times: pauses are measured from the last known
        /// end.
        std::int64_t m_lastEnd = -1;
        /// The marks of a turn take its first and last known times for the same reason; a turn
        /// without any takes the time where the turn before it ended (the first turn, the first
        /// time of the result).
        std::int64_t m_turnEnd = -1;
        std::int64_t m_firstTime = -1;
    };

    JsonImporter() = delete;

    /// Reads a job result (after `readableResult`) into its tokens. Touches no text and no
    /// registry: any thread.
    static Result readResult(const std::string& json);

    /// The result's text with every escape that stands for no character ("\u0000", a lone
    /// surrogate) replaced by the escape of U+FFFD; `replaced` counts them. Everything else,
    /// surrogate pairs included, stays as it is.
    static std::string readableResult(const std::string& json, std::size_t& replaced);
    /// Parses a job result after `readableResult`; null when it is no JSON. `replaced`, when
    /// given, receives the count of replaced escapes. The caller releases the value.
    static json_t* parseResult(const std::string& json, std::size_t* replaced = nullptr);

    /// Fills `text` from the JSON (read by `parseResult`). Returns false, leaving the text empty
    /// and logging why, when the JSON cannot be parsed or `getResults` refuses a time.
    static bool importToText(const std::string& json, std::shared_ptr<Text> text,
                             const Q7XJobOptions& options);
    /// Appends one token per result item, in array order. A time must be a finite number of
    /// seconds from 0 to below 100 hours (the longest recording a project holds); at the first
    /// item with another time the result is false (the items before it are appended).
    static bool getResults(const json_t* root, std::list<Token>& tokens);
};
