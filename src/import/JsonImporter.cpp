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

bool JsonImporter::nextTokenWithoutLeadingWhitespace = false;

namespace {

const std::wstring SPEAKER_MARK(1, static_cast<wchar_t>(62582));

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
    if (!std::isfinite(seconds) || seconds < 0.0 || seconds >= MAX_SECONDS) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(std::trunc(seconds * 1000.0));
}

std::wstring personName(int number)
{
    wxString pattern = languagePrefs ? languagePrefs->GetPref("PERSON_NEW_NUMBERED") : wxString();
    if (pattern.empty()) {
        pattern = "Person %d";
    }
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
        if (isHighSurrogate(unit) && isLowSurrogate(escapedUnit(json, i + 6))) {
            i += 11;  // a pair: one character
            continue;
        }
        if (unit == 0 || isHighSurrogate(unit) || isLowSurrogate(unit)) {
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
    return json_loadb(readable.data(), readable.size(), 0, &error);
}

bool JsonImporter::getResults(const json_t* root, std::list<Token>& tokens)
{
    const json_t* results = json_object_get(root, "results");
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
        token.kind = kind == "punctuation" ? 2 : kind == "word" ? 1 : 0;
        tokens.push_back(std::move(token));
    }
    return true;
}

bool JsonImporter::importToText(const std::string& json, std::shared_ptr<Text> text,
                                const Q7XJobOptions& options)
{
    std::unique_ptr<json_t, JsonReleaser> root(parseResult(json));
    if (!root) {
        wxLogError("Import of text failed. No valid JSON");
        return false;
    }
    if (!text) {
        return true;
    }
    std::list<Token> all;
    if (!getResults(root.get(), all)) {
        wxLogError("Import of text failed. A time lies outside the recording");
        return false;
    }

    // Items of another type write nothing and take no part in the speaker and pause logic.
    std::list<Token> tokens;
    for (Token& token : all) {
        if (token.kind != 0) {
            tokens.push_back(std::move(token));
        }
    }
    if (tokens.empty()) {
        return true;
    }

    std::map<std::string, Speaker> speakers;
    Speaker current;
    Speaker before;
    const Token* previous = nullptr;
    // Punctuation usually comes without times: pauses are measured from the last known end.
    std::int64_t lastEnd = -1;
    // The marks of a turn take its first and last known times for the same reason; a turn
    // without any takes the time where the turn before it ended (the first turn, the first time
    // of the result).
    std::int64_t turnEnd = -1;
    const std::int64_t firstTime = firstKnownTime(tokens.begin(), tokens.end(), nullptr);
    const Q7XJobOptions::PauseType pauseType = options.getPauseType();
    for (auto it = tokens.begin(); it != tokens.end(); ++it) {
        const Token& token = *it;
        const bool speakerChanged = previous == nullptr || previous->speaker != token.speaker;
        if (speakerChanged) {
            before = current;
            auto found = speakers.find(token.speaker);
            if (found == speakers.end()) {
                const std::wstring name = personName(static_cast<int>(speakers.size()) + 1);
                found = speakers
                            .emplace(token.speaker,
                                     Speaker{TextImportHooks::get().createPerson(text, name), name})
                            .first;
            }
            current = found->second;
            std::int64_t turnStart = firstKnownTime(it, tokens.end(), &token.speaker);
            if (turnStart < 0) {
                turnStart = previous != nullptr ? turnEnd : std::max<std::int64_t>(firstTime, 0);
            }
            if (previous != nullptr) {
                writeParagraphEnd(text, options, turnEnd, before);
            }
            writeParagraphBegin(text, options, turnStart, current);
            turnEnd = turnStart;
        }
        if (previous != nullptr) {
            // Both times lie in the range of a recording, so the difference cannot overflow and
            // a mark has at most one dot per second of a recording.
            const std::int64_t pause = token.startTime - lastEnd;
            if (pauseType != Q7XJobOptions::NONE && token.startTime >= 0 && lastEnd >= 0 &&
                pause > options.getPauseTreshhold()) {
                std::wstring mark = L"(";
                if (pauseType == Q7XJobOptions::FIX) {
                    mark += L"...";
                } else if (pauseType == Q7XJobOptions::DOTS_PER_SECOND) {
                    mark += std::wstring(
                        static_cast<std::size_t>(std::max<std::int64_t>(0, pause / 1000)), L'.');
                } else {
                    mark += std::to_wstring(pause / 1000);
                }
                writeText(mark + L")", text, current);
            }
        }
        const std::wstring content = Converter::str2wstr(token.content);
        if (token.kind == 2) {
            nextTokenWithoutLeadingWhitespace = true;
            writeText(content, text, current);
        } else {
            const int position =
                text->getContentLength() + (nextTokenWithoutLeadingWhitespace ? 0 : 1);
            text->insertTimestamp(position, static_cast<long>(token.startTime));
            writeText(content, text, current);
            text->insertTimestamp(position + static_cast<int>(content.size()),
                                  static_cast<long>(token.endTime));
        }
        previous = &token;
        if (token.endTime >= 0) {
            lastEnd = token.endTime;
            turnEnd = token.endTime;
        } else if (token.startTime > turnEnd) {
            turnEnd = token.startTime;
        }
    }
    writeParagraphEnd(text, options, turnEnd, current);
    return true;
}

std::int64_t JsonImporter::firstKnownTime(std::list<Token>::const_iterator from,
                                          std::list<Token>::const_iterator end,
                                          const std::string* speaker)
{
    std::int64_t firstEnd = -1;
    for (auto it = from; it != end && (speaker == nullptr || it->speaker == *speaker); ++it) {
        if (it->startTime >= 0) {
            return it->startTime;
        }
        if (firstEnd < 0) {
            firstEnd = it->endTime;
        }
    }
    return firstEnd;
}

void JsonImporter::writeParagraphBegin(std::shared_ptr<Text>& text, const Q7XJobOptions& options,
                                       std::int64_t startTime, const Speaker& speaker)
{
    nextTokenWithoutLeadingWhitespace = true;
    writeText(speaker.person ? SPEAKER_MARK : speaker.name + L": ", text, speaker);
    nextTokenWithoutLeadingWhitespace = true;
    const auto placement = options.getTsPlacement();
    if (placement == Q7XJobOptions::BEGIN_OF_PARAGRAPH ||
        placement == Q7XJobOptions::BEGIN_AND_END_OF_PARAGRAPH) {
        insertTimestamp(text, static_cast<long>(startTime), speaker);
    }
}

void JsonImporter::writeParagraphEnd(std::shared_ptr<Text>& text, const Q7XJobOptions& options,
                                     std::int64_t endTime, const Speaker& speaker)
{
    const auto placement = options.getTsPlacement();
    if (placement == Q7XJobOptions::END_OF_PARAGRAPH ||
        placement == Q7XJobOptions::BEGIN_AND_END_OF_PARAGRAPH) {
        insertTimestamp(text, static_cast<long>(endTime), speaker);
    }
    const int length = text->getContentLength();
    text->insertTextWithParStarts(length, PAR_SIGN, {1});
    if (speaker.person) {
        TextImportHooks::get().assignToPerson(speaker.person, text, Range(length, 1));
    }
}

void JsonImporter::writeText(const std::wstring& piece, const std::shared_ptr<Text>& text,
                             const Speaker& speaker)
{
    const std::wstring written = nextTokenWithoutLeadingWhitespace ? piece : L" " + piece;
    const int start = text->getContentLength();
    text->appendText(written);
    if (speaker.person) {
        TextImportHooks::get().assignToPerson(speaker.person, text,
                                              Range(start, static_cast<int>(written.size())));
    }
    nextTokenWithoutLeadingWhitespace = false;
}

void JsonImporter::insertTimestamp(std::shared_ptr<Text>& text, long milliseconds,
                                   const Speaker& speaker)
{
    const int position = text->getContentLength() + (nextTokenWithoutLeadingWhitespace ? 0 : 1);
    writeText(TS_STRING, text, speaker);
    text->insertTimestamp(position, milliseconds);
}
