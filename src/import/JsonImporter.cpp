/*
 * Repairs and parses a job result, flattens it into tokens and writes these as speaker turns into
 * a text. `parseResult` passes the JSON through `readableResult` first, `getResults` copies the
 * items out of the tree, and `wordsOf` drops those of other types. `readResult` stops there, while
 * `importToText` goes on to a `TextWriter`. The writer's `write` can be called repeatedly, because
 * the current speaker, the last known times and the need for a blank live in its members; tokens
 * therefore go in strictly in order. A time of -1 means unknown.
 */
#include "import/JsonImporter.h"

#include "data/Text.h"
#include "import/TextImportHooks.h"
#include "settings/PreferenceManager.h"
#include "utils/Converter.h"
#include "utils/Definitions.h"

#include <jansson.h>
#include <wx/log.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace {

const std::wstring SPEAKER_MARK(1, static_cast<wchar_t>(62582));

// Gives back the reference that `parseResult` hands to its caller, on every way out of the
// function.
struct JsonReleaser {
    void operator()(json_t* value) const { json_decref(value); }
};

// A time of a recording lies below 100 hours, the longest media time a project file holds. The
// bound keeps every time, every pause between two times and every pause mark small: a pause
// longer than a recording can be is a broken result, never a mark of millions of dots.
constexpr double MAX_SECONDS = 100.0 * 3600.0;

/// The time in milliseconds (a value that is not a number counts as 0), or nothing when the
/// number is not finite or lies outside [0, `MAX_SECONDS`).
std::optional<std::int64_t> millis(const json_t* value)
{
    if (!json_is_number(value)) {
        return 0;
    }
    const double seconds = json_number_value(value);
    // The finiteness test is needed for NaN, which would pass both comparisons. 0 is accepted and
    // 360000 is refused.
    if (!std::isfinite(seconds) || seconds < 0.0 || seconds >= MAX_SECONDS) {
        return std::nullopt;
    }
    // Fractions of a millisecond are cut off: 1.2345 becomes 1234. The bound keeps the result
    // within 360,000,000, so the later casts to `long` fit even where that has 32 bits.
    return static_cast<std::int64_t>(std::trunc(seconds * 1000.0));
}

std::wstring personName(int number)
{
    wxString pattern = languagePrefs ? languagePrefs->GetPref("PERSON_NEW_NUMBERED") : wxString();
    if (pattern.empty()) {
        pattern = "Person %d";
    }
    // The pattern is not used as a format string: only `%d` is replaced, so other percent signs in
    // it stay as they are. Number 3 gives "Person 3" with the fallback.
    pattern.Replace("%d", wxString::Format("%d", number));
    return Converter::wxstr2wstr(pattern);
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

/// The code unit of the escape "\uXXXX" that starts at `at`, or -1 when there is none.
int escapedUnit(const std::string& json, std::size_t at)
{
    // The length test comes first, so callers may pass a position at or behind the end, as the
    // look-ahead for a low surrogate does.
    if (at + 6 > json.size() || json[at] != '\\' || json[at + 1] != 'u') {
        return -1;
    }
    int unit = 0;
    for (std::size_t i = at + 2; i < at + 6; ++i) {
        const int digit = hexValue(json[i]);
        if (digit < 0) {
            return -1;
        }
        unit = unit * 16 + digit;
    }
    return unit;
}

bool isHighSurrogate(int unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(int unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

std::string JsonImporter::readableResult(const std::string& json, std::size_t& replaced)
{
    replaced = 0;
    std::string result;
    bool inString = false;
    std::size_t copied = 0;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        // Escapes exist only inside strings, so outside them just the opening quote matters.
        if (!inString) {
            inString = c == '"';
            continue;
        }
        if (c == '"') {
            inString = false;
            continue;
        }
        if (c != '\\' || i + 1 >= json.size()) {
            continue;
        }
        const int unit = escapedUnit(json, i);
        if (unit < 0) {
            ++i;  // another escape: its second byte is no quote that ends the string
            continue;
        }
        // A high surrogate followed by anything else falls through and is replaced alone; the
        // escape after it is examined on its own in the next round. The loop's own step makes the
        // 11 a full 12 bytes.
        if (isHighSurrogate(unit) && isLowSurrogate(escapedUnit(json, i + 6))) {
            i += 11;  // a pair: one character
            continue;
        }
        if (unit == 0 || isHighSurrogate(unit) || isLowSurrogate(unit)) {
            // The substitute is six bytes long like the escape it replaces, so the result has
            // exactly the size of `json` and one reservation is enough.
            if (result.empty()) {
                result.reserve(json.size());
            }
            result.append(json, copied, i - copied);
            result += "\\ufffd";
            copied = i + 6;
            ++replaced;
        }
        i += 5;
    }
    if (replaced == 0) {
        return json;
    }
    result.append(json, copied, std::string::npos);
    return result;
}

json_t* JsonImporter::parseResult(const std::string& json, std::size_t* replaced)
{
    std::size_t count = 0;
    const std::string readable = readableResult(json, count);
    if (replaced != nullptr) {
        *replaced = count;
    }
    json_error_t error;
    // The explicit length keeps a raw zero byte from cutting the input short. Without flags,
    // jansson takes only an object or an array as the root.
    return json_loadb(readable.data(), readable.size(), 0, &error);
}

bool JsonImporter::getResults(const json_t* root, std::list<Token>& tokens)
{
    const json_t* results = json_object_get(root, "results");
    // A missing or unsuitable "results" is no failure: the token list stays empty and `readResult`
    // reports `NO_WORDS`.
    if (!json_is_array(results)) {
        return true;
    }
    for (std::size_t i = 0; i < json_array_size(results); ++i) {
        const json_t* item = json_array_get(results, i);
        if (item == nullptr) {
            break;
        }
        if (!json_is_object(item)) {
            continue;
        }
        Token token;
        const json_t* alternatives = json_object_get(item, "alternatives");
        for (std::size_t a = 0; json_is_array(alternatives) && a < json_array_size(alternatives);
             ++a) {
            const json_t* alternative = json_array_get(alternatives, a);
            if (alternative == nullptr) {
                break;
            }
            if (!json_is_object(alternative)) {
                continue;
            }
            const json_t* confidence = json_object_get(alternative, "confidence");
            // An alternative counts only with a confidence above 0; a missing one, or one that is
            // not a number, drops it. Of several that count, a later one overwrites the fields it
            // carries.
            if (confidence == nullptr ||
                (json_is_number(confidence) ? json_number_value(confidence) : 0.0) <= 0.0) {
                continue;
            }
            if (const json_t* speaker = json_object_get(alternative, "speaker");
                json_is_string(speaker)) {
                token.speaker = json_string_value(speaker);
            }
            if (const json_t* content = json_object_get(alternative, "content");
                json_is_string(content)) {
                token.content = json_string_value(content);
            }
        }
        for (const auto& [key, time] :
             {std::pair{"start_time", &token.startTime}, std::pair{"end_time", &token.endTime}}) {
            // A missing key leaves the time at -1, unknown, whereas a present value that is not a
            // number becomes 0.
            if (const json_t* value = json_object_get(item, key)) {
                const std::optional<std::int64_t> milliseconds = millis(value);
                if (!milliseconds) {
                    return false;
                }
                *time = *milliseconds;
            }
        }
        const json_t* type = json_object_get(item, "type");
        const std::string kind = json_is_string(type) ? json_string_value(type) : "";
        // The kind is settled after the times, so a time out of range refuses the result even on
        // an item that `wordsOf` would drop.
        token.kind = kind == "punctuation" ? 2 : kind == "word" ? 1 : 0;
        tokens.push_back(std::move(token));
    }
    return true;
}

namespace {

/// The words and punctuation of `all`: items of another type write nothing and take no part in
/// the speaker and pause logic.
std::vector<JsonImporter::Token> wordsOf(std::list<JsonImporter::Token>& all)
{
    std::vector<JsonImporter::Token> tokens;
    for (JsonImporter::Token& token : all) {
        if (token.kind != 0) {
            // The strings are moved, so `all` is used up afterwards. The writer needs a vector
            // because it looks at tokens before and after the current one by index.
            tokens.push_back(std::move(token));
        }
    }
    return tokens;
}

}  // namespace

JsonImporter::Result JsonImporter::readResult(const std::string& json)
{
    Result result;
    std::unique_ptr<json_t, JsonReleaser> root(parseResult(json, &result.replaced));
    std::list<Token> all;
    // Both failures return with the default `NO_TRANSCRIPT`, but `replaced` is already filled in.
    if (!root || !getResults(root.get(), all)) {
        return result;
    }
    // The tokens hold copies of their strings, so the tree can be released here.
    root.reset();
    result.tokens = wordsOf(all);
    result.content = result.tokens.empty() ? Result::Content::NO_WORDS : Result::Content::WORDS;
    return result;
}

bool JsonImporter::importToText(const std::string& json, std::shared_ptr<Text> text,
                                const Q7XJobOptions& options)
{
    std::unique_ptr<json_t, JsonReleaser> root(parseResult(json));
    if (!root) {
        wxLogError("Import of text failed. No valid JSON");
        return false;
    }
    // Without a text the call only checks that the JSON parses; the times are not looked at.
    if (!text) {
        return true;
    }
    std::list<Token> all;
    if (!getResults(root.get(), all)) {
        wxLogError("Import of text failed. A time lies outside the recording");
        return false;
    }
    root.reset();
    const std::vector<Token> tokens = wordsOf(all);
    TextWriter writer(std::move(text), options, tokens);
    writer.write(tokens.size());
    return true;
}

// `m_firstTime` is computed from `m_tokens` and relies on being declared after it, since members
// are initialised in declaration order.
JsonImporter::TextWriter::TextWriter(std::shared_ptr<Text> text, const Q7XJobOptions& options,
                                     const std::vector<Token>& tokens)
    : m_text(std::move(text)), m_options(options), m_tokens(tokens),
      m_firstTime(firstKnownTime(0, nullptr))
{
}

bool JsonImporter::TextWriter::write(std::size_t count)
{
    if (m_tokens.empty() || !m_text) {
        return true;
    }
    // Limiting `count` to what is left keeps the sum from overflowing. With 250 tokens and steps
    // of 100, the third call writes 50 and returns true.
    const std::size_t end = m_next + std::min(count, m_tokens.size() - m_next);
    for (; m_next < end; ++m_next) {
        writeToken(m_next);
    }
    // `m_ended` keeps a further call from closing the last paragraph twice.
    if (m_next == m_tokens.size() && !m_ended) {
        writeParagraphEnd(m_turnEnd, m_current);
        m_ended = true;
    }
    return m_ended;
}

void JsonImporter::TextWriter::writeToken(std::size_t index)
{
    const Token& token = m_tokens[index];
    const Token* previous = index > 0 ? &m_tokens[index - 1] : nullptr;
    if (previous == nullptr || previous->speaker != token.speaker) {
        // Copied because `m_current` changes below, while the end of the old paragraph still
        // belongs to the old speaker.
        const Speaker before = m_current;
        // A label that returns keeps its person: S1, S2, S1 gives three paragraphs but two
        // persons, numbered in order of first appearance.
        auto found = m_speakers.find(token.speaker);
        if (found == m_speakers.end()) {
            const std::wstring name = personName(static_cast<int>(m_speakers.size()) + 1);
            found = m_speakers
                        .emplace(token.speaker,
                                 Speaker{TextImportHooks::get().createPerson(m_text, name), name})
                        .first;
        }
        m_current = found->second;
        std::int64_t turnStart = firstKnownTime(index, &token.speaker);
        if (turnStart < 0) {
            // Has to read `m_turnEnd` while it still holds the end of the previous turn; it is
            // overwritten once the new paragraph is open.
            turnStart = previous != nullptr ? m_turnEnd : std::max<std::int64_t>(m_firstTime, 0);
        }
        if (previous != nullptr) {
            writeParagraphEnd(m_turnEnd, before);
        }
        writeParagraphBegin(turnStart, m_current);
        m_turnEnd = turnStart;
    }
    const Q7XJobOptions::PauseType pauseType = m_options.getPauseType();
    if (previous != nullptr) {
        // Both times lie in the range of a recording, so the difference cannot overflow and
        // a mark has at most one dot per second of a recording.
        const std::int64_t pause = token.startTime - m_lastEnd;
        // With the last end at 2000 and a start at 5500 the pause is 3500 ms: three dots for
        // `DOTS_PER_SECOND`, "(3)" for the numeric form. At a change of speaker the mark falls
        // into the new paragraph, as `m_current` is already set.
        if (pauseType != Q7XJobOptions::NONE && token.startTime >= 0 && m_lastEnd >= 0 &&
            pause > m_options.getPauseTreshhold()) {
            std::wstring mark = L"(";
            if (pauseType == Q7XJobOptions::FIX) {
                mark += L"...";
            } else if (pauseType == Q7XJobOptions::DOTS_PER_SECOND) {
                mark += std::wstring(
                    static_cast<std::size_t>(std::max<std::int64_t>(0, pause / 1000)), L'.');
            } else {
                mark += std::to_wstring(pause / 1000);
            }
            writeText(mark + L")", m_current);
        }
    }
    const std::wstring content = Converter::str2wstr(token.content);
    // Punctuation attaches to the text before it and gets no timestamps of its own; `writeText`
    // then resets the flag, so the next word is set off by a blank.
    if (token.kind == 2) {
        m_glued = true;
        writeText(content, m_current);
    } else {
        // The place the first letter will take, counting the blank that `writeText` adds. In a
        // text of length 5, "you" starts at 6 and its end time goes to 9.
        const int position = m_text->getContentLength() + (m_glued ? 0 : 1);
        m_text->insertTimestamp(position, static_cast<long>(token.startTime));
        writeText(content, m_current);
        m_text->insertTimestamp(position + static_cast<int>(content.size()),
                                static_cast<long>(token.endTime));
    }
    // A start time alone moves only `m_turnEnd`. After an end at 3000, a word with start 4000 and
    // no end sets the turn's end to 4000, while the next pause is still measured from 3000.
    if (token.endTime >= 0) {
        m_lastEnd = token.endTime;
        m_turnEnd = token.endTime;
    } else if (token.startTime > m_turnEnd) {
        m_turnEnd = token.startTime;
    }
}

std::int64_t JsonImporter::TextWriter::firstKnownTime(std::size_t from,
                                                      const std::string* speaker) const
{
    // An end time is only the fallback: for a token ending at 700 without a start, followed by one
    // starting at 900, the answer is 900.
    std::int64_t firstEnd = -1;
    for (std::size_t i = from;
         i < m_tokens.size() && (speaker == nullptr || m_tokens[i].speaker == *speaker); ++i) {
        if (m_tokens[i].startTime >= 0) {
            return m_tokens[i].startTime;
        }
        if (firstEnd < 0) {
            firstEnd = m_tokens[i].endTime;
        }
    }
    return firstEnd;
}

void JsonImporter::TextWriter::writeParagraphBegin(std::int64_t startTime, const Speaker& speaker)
{
    // Set twice because `writeText` clears it: first so that no blank opens the paragraph, then so
    // that the first timestamp or word follows the mark directly.
    m_glued = true;
    writeText(speaker.person ? SPEAKER_MARK : speaker.name + L": ", speaker);
    m_glued = true;
    const auto placement = m_options.getTsPlacement();
    if (placement == Q7XJobOptions::BEGIN_OF_PARAGRAPH ||
        placement == Q7XJobOptions::BEGIN_AND_END_OF_PARAGRAPH) {
        insertTimestamp(static_cast<long>(startTime), speaker);
    }
}

void JsonImporter::TextWriter::writeParagraphEnd(std::int64_t endTime, const Speaker& speaker)
{
    const auto placement = m_options.getTsPlacement();
    if (placement == Q7XJobOptions::END_OF_PARAGRAPH ||
        placement == Q7XJobOptions::BEGIN_AND_END_OF_PARAGRAPH) {
        insertTimestamp(static_cast<long>(endTime), speaker);
    }
    // Measured after the timestamp, which thus stands before the paragraph sign. The sign counts
    // as one character and is assigned to the speaker whose turn ends.
    const int length = m_text->getContentLength();
    m_text->insertTextWithParStarts(length, PAR_SIGN, {1});
    if (speaker.person) {
        TextImportHooks::get().assignToPerson(speaker.person, m_text, Range(length, 1));
    }
}

void JsonImporter::TextWriter::writeText(const std::wstring& piece, const Speaker& speaker)
{
    const std::wstring written = m_glued ? piece : L" " + piece;
    // Taken before the append so that the person's range covers the new piece with its blank: "
    // yes" added at length 10 gives start 10 and length 4.
    const int start = m_text->getContentLength();
    m_text->appendText(written);
    if (speaker.person) {
        TextImportHooks::get().assignToPerson(speaker.person, m_text,
                                              Range(start, static_cast<int>(written.size())));
    }
    m_glued = false;
}

void JsonImporter::TextWriter::insertTimestamp(long milliseconds, const Speaker& speaker)
{
    // Computed before `writeText`, which both lengthens the text and clears `m_glued`. Unlike the
    // times of words, this timestamp also puts `TS_STRING` into the text.
    const int position = m_text->getContentLength() + (m_glued ? 0 : 1);
    writeText(TS_STRING, speaker);
    m_text->insertTimestamp(position, milliseconds);
}
