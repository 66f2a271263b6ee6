#pragma once

#include "import/Q7XJobOptions.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>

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

    JsonImporter() = delete;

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

private:
    struct Speaker {
        std::shared_ptr<Person> person;
        std::wstring name;
    };

    /// The first start time from `from` on, else the first end time, of the tokens up to `end`
    /// or (with `speaker`) up to the first token of another speaker; -1 when none has a time.
    static std::int64_t firstKnownTime(std::list<Token>::const_iterator from,
                                       std::list<Token>::const_iterator end,
                                       const std::string* speaker);
    /// `startTime` is the turn's first known time: a turn may open with punctuation, which
    /// carries none.
    static void writeParagraphBegin(std::shared_ptr<Text>& text, const Q7XJobOptions& options,
                                    std::int64_t startTime, const Speaker& speaker);
    /// `endTime` is the turn's last known time: its last token is often punctuation, which
    /// carries none.
    static void writeParagraphEnd(std::shared_ptr<Text>& text, const Q7XJobOptions& options,
                                  std::int64_t endTime, const Speaker& speaker);
    static void writeText(const std::wstring& piece, const std::shared_ptr<Text>& text,
                          const Speaker& speaker);
    static void insertTimestamp(std::shared_ptr<Text>& text, long milliseconds,
                                const Speaker& speaker);

    static bool nextTokenWithoutLeadingWhitespace;
};
