/*
 * Holds the data of one job for a media file: it is built from the file after a series of checks,
 * or restored from the JSON text that `asJson` writes. Getters and setters go through three small
 * templates that lock the job's mutex. Setters of watched fields send a CHANGED event after the
 * lock is released, and only if the value differs; plain setters store silently. A new job from a
 * file needs a key pair factory to be set first, while a restored one takes its keys from the
 * text.
 */
#include "data/Q7XJob.h"

#include "data/DocumentRegistry.h"
#include "data/MediaLengthProbe.h"
#include "data/Project.h"
#include "data/Text.h"
#include "utils/Converter.h"
#include "utils/LogManager.h"

#include <boost/crc.hpp>
#include <jansson.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <utility>

namespace {

// Empty until `setKeyPairFactory` is called; `create` tests for that, because calling an empty
// `std::function` throws.
std::function<Q7XJob::KeyPair()>& keyPairFactory()
{
    static std::function<Q7XJob::KeyPair()> factory;
    return factory;
}

// A character's position is its 6-bit value: A is 0, a is 26, the digit 0 is 52 and the slash is
// 63. The encoder and the decoder both rely on this order.
const char BASE64_ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Turns three bytes into four characters and pads the rest. The two bytes "Ma" (0x4D, 0x61) become
// n = 0x4D6100, whose leading 6-bit groups are 19, 22 and 4, so the result is "TWE=".
std::string encodeBase64(const std::string& bytes)
{
    std::string out;
    // The integer division rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Written as a sum because `bytes.size() - 2` would wrap round to a huge number for fewer than
    // two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        // `char` may be signed; without the casts a byte such as 0xFF would be sign-extended and
        // spill into the bits of its neighbours.
        const std::uint32_t n = (std::uint8_t(bytes[i]) << 16) | (std::uint8_t(bytes[i + 1]) << 8) |
                                std::uint8_t(bytes[i + 2]);
        out += BASE64_ALPHABET[(n >> 18) & 63];
        out += BASE64_ALPHABET[(n >> 12) & 63];
        out += BASE64_ALPHABET[(n >> 6) & 63];
        out += BASE64_ALPHABET[n & 63];
    }
    if (i < bytes.size()) {
        std::uint32_t n = std::uint8_t(bytes[i]) << 16;
        if (i + 1 < bytes.size()) {
            n |= std::uint8_t(bytes[i + 1]) << 8;
        }
        out += BASE64_ALPHABET[(n >> 18) & 63];
        out += BASE64_ALPHABET[(n >> 12) & 63];
        // One leftover byte gives two characters and two padding signs, two bytes give three
        // characters and one sign.
        out += i + 1 < bytes.size() ? BASE64_ALPHABET[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

/// Characters outside the alphabet (line breaks, padding) are skipped.
std::string decodeBase64(const std::string& text)
{
    std::string out;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (const char c : text) {
        const char* found = std::char_traits<char>::find(BASE64_ALPHABET, 64, c);
        if (found == nullptr || c == '\0') {
            continue;
        }
        // Old bits are pushed out at the top without harm, since at most 12 are pending. For
        // "TWE=", T and W give 12 bits: the upper 8 are 0x4D and 4 stay; E makes them 10, which
        // yields 0x61. The last 2 bits are dropped.
        buffer = (buffer << 6) | static_cast<std::uint32_t>(found - BASE64_ALPHABET);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((buffer >> bits) & 0xFF);
        }
    }
    return out;
}

// `present` tells an empty string from a missing key or a value of another type, which the
// returned text alone cannot. The value is borrowed from the object, so it is not released here.
std::string stringOf(const json_t* object, const char* key, bool& present)
{
    const json_t* value = json_object_get(object, key);
    present = json_is_string(value);
    return present ? json_string_value(value) : std::string();
}

}  // namespace

// A missing field or one of the wrong type keeps its default, and so do all of them when `json` is
// null or not an object.
Q7XJob::Quality::Quality(const json_t* json)
{
    if (!json_is_object(json)) {
        return;
    }
    if (const json_t* value = json_object_get(json, "grade"); json_is_integer(value)) {
        grade = static_cast<int>(json_integer_value(value));
    }
    bool present = false;
    if (auto text = stringOf(json, "gradeHeading", present); present) {
        gradeHeading = text;
    }
    if (auto text = stringOf(json, "title", present); present) {
        title = text;
    }
    if (auto text = stringOf(json, "detail", present); present) {
        detail = text;
    }
}

// Hands back the factory it replaces, so that a caller can restore it.
std::function<Q7XJob::KeyPair()> Q7XJob::setKeyPairFactory(std::function<KeyPair()> factory)
{
    return std::exchange(keyPairFactory(), std::move(factory));
}

Q7XJob::Q7XJob() : Q7XJobEventObserveable(1)
{
}

std::shared_ptr<Q7XJob> Q7XJob::create()
{
    return std::make_shared<Q7XJob>();
}

// Returns null as soon as a check fails. The checksum, which reads the whole file, comes after the
// file type and length checks, and the keys are made last, so that no key pair is generated for a
// file that is turned down.
std::shared_ptr<Q7XJob> Q7XJob::create(const std::wstring& filePath, const std::string& lang,
                                       const Q7XJobOptions& options)
{
    std::filesystem::path path;
    try {
        path = Converter::wstr2StdPath(filePath);
    } catch (const std::runtime_error&) {
        return nullptr;  // logged by the converter
    }
    std::error_code error;
    // With an error code this overload does not throw; missing files and directories both end
    // here.
    if (!std::filesystem::is_regular_file(path, error)) {
        return nullptr;
    }
    auto job = create();
    job->m_filePath = filePath;
    std::optional<std::int64_t> millis;
    try {
        millis = MediaLengthProbe::getMediaLengthMillis(filePath);
    } catch (const std::runtime_error& failure) {
        LogManager::getInstance()->log(std::string("Media length probe failed: ") + failure.what());
        return nullptr;
    }
    // Whole seconds are kept, rounded down: 1999 ms counts as 1 second, while 999 ms gives 0 and
    // is refused.
    if (!millis || *millis / 1000 <= 0) {
        return nullptr;
    }
    job->m_mediaLength = static_cast<int>(*millis / 1000);
    const std::optional<std::uint32_t> crc = calcCRC(path.native());
    if (!crc) {
        return nullptr;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    // On failure `file_size` returns the largest possible value, not 0, so the error has to be
    // tested as well.
    if (error || size == 0) {
        return nullptr;
    }
    if (!keyPairFactory()) {
        LogManager::getInstance()->log("Q7XJob: no key pair factory registered");
        return nullptr;
    }
    // The fields are set directly, without lock or events, because nobody else knows the new job
    // yet.
    job->m_fileSize = size;
    job->m_chkSum = *crc;
    job->m_lang = lang;
    job->m_options = options;
    const KeyPair keys = keyPairFactory()();
    job->m_pubKey = keys.first;
    job->m_privKey = keys.second;
    job->m_state = INITIAL;
    return job;
}

// Reads in blocks of 4096 bytes, so memory use does not grow with the file. A file of 10000 bytes
// takes reads of 4096, 4096 and 1808. An empty file still gives a checksum; `create` turns it down
// by its size.
std::optional<std::uint32_t> Q7XJob::calcCRC(const std::string& path)
{
    // The bytes are the path's native form; no wide detour, which would fail outside ASCII.
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    if (!in.is_open() || !in.good()) {
        LogManager::getInstance()->log("Q7XJob: cannot open file for its checksum");
        return std::nullopt;
    }
    boost::crc_32_type crc;
    std::array<char, 4096> block{};
    while (true) {
        in.read(block.data(), block.size());
        const std::streamsize got = in.gcount();
        if (got > 0) {
            crc.process_bytes(block.data(), static_cast<std::size_t>(got));
        }
        // Has to come before the test of `fail`: a last, shorter read sets both flags, and the
        // normal end would otherwise count as a read error.
        if (in.eof()) {
            break;
        }
        if (in.fail()) {
            LogManager::getInstance()->log("Q7XJob: read error while computing a checksum");
            return std::nullopt;
        }
    }
    return crc.checksum();
}

// Writes only part of the job: language, state, progress and quality are among the fields left
// out, so `createFromJson` cannot bring them back. The result is empty if jansson cannot produce
// the text.
std::string Q7XJob::asJson() const
{
    json_t* object = json_object();
    {
        // One lock for all fields, so that the text shows the job at a single moment; separate
        // getter calls would let a setter in between.
        std::lock_guard lock(m_mutex);
        // `json_object_set_new` takes over the reference to the value, so releasing `object` later
        // frees the values as well.
        json_object_set_new(object, "FilePath",
                            json_string(Converter::q7str2str(m_filePath).c_str()));
        json_object_set_new(object, "TechnicalId", json_string(m_technicalId.c_str()));
        json_object_set_new(object, "MediaLength", json_integer(m_mediaLength));
        json_object_set_new(object, "FileSize", json_integer(static_cast<json_int_t>(m_fileSize)));
        json_object_set_new(object, "ChkSum", json_integer(static_cast<json_int_t>(m_chkSum)));
        // Keys are raw bytes, but `json_string` accepts only valid UTF-8, hence the Base64 form.
        json_object_set_new(object, "PubKey", json_string(encodeBase64(m_pubKey).c_str()));
        json_object_set_new(object, "PrivKey", json_string(encodeBase64(m_privKey).c_str()));
        json_object_set_new(object, "Options", m_options.asJsonObject());
        if (!m_wordList.empty()) {
            json_object_set_new(object, "WordList", json_string(m_wordList.c_str()));
        }
    }
    // Without indentation jansson writes one line with ", " and ": " as separators.
    char* dumped = json_dumps(object, JSON_PRESERVE_ORDER);
    json_decref(object);
    std::string text;
    if (dumped != nullptr) {
        text = dumped;
        // `json_dumps` returns memory that the caller has to free.
        free(dumped);
    }
    return text;
}

// Only text that is not a JSON object fails. Each field is optional: if it is missing or of the
// wrong type, the new job keeps its default. Like the factory method above, this sets the fields
// directly, so no events are sent.
std::shared_ptr<Q7XJob> Q7XJob::createFromJson(const std::string& text)
{
    json_error_t error;
    json_t* root = json_loadb(text.data(), text.size(), 0, &error);
    if (root == nullptr || !json_is_object(root)) {
        // Valid JSON such as an array also ends here and still has to be released.
        if (root != nullptr) {
            json_decref(root);
        }
        LogManager::getInstance()->log("Q7XJob: no valid JSON");
        return nullptr;
    }
    auto job = create();
    bool present = false;
    if (auto value = stringOf(root, "FilePath", present); present) {
        job->m_filePath = Converter::str2q7str(value);
    }
    if (auto value = stringOf(root, "TechnicalId", present); present) {
        job->m_technicalId = value;
    }
    if (const json_t* value = json_object_get(root, "MediaLength"); json_is_integer(value)) {
        job->m_mediaLength = static_cast<int>(json_integer_value(value));
    }
    if (const json_t* value = json_object_get(root, "FileSize"); json_is_integer(value)) {
        job->m_fileSize = static_cast<std::uint64_t>(json_integer_value(value));
    }
    if (const json_t* value = json_object_get(root, "ChkSum"); json_is_integer(value)) {
        // JSON integers are signed 64-bit values, so a checksum such as 4294967295 comes back
        // unchanged; the mask keeps the low 32 bits of anything larger.
        job->m_chkSum = static_cast<std::uint32_t>(json_integer_value(value) & 0xFFFFFFFF);
    }
    if (auto value = stringOf(root, "PubKey", present); present) {
        job->m_pubKey = decodeBase64(value);
    }
    if (auto value = stringOf(root, "PrivKey", present); present) {
        job->m_privKey = decodeBase64(value);
    }
    if (const json_t* value = json_object_get(root, "Options"); json_is_object(value)) {
        job->m_options = Q7XJobOptions(value);
    }
    if (auto value = stringOf(root, "WordList", present); present) {
        job->m_wordList = value;
    }
    // The values read above are borrowed from `root`, so it can be released only after the last of
    // them has been used.
    json_decref(root);
    return job;
}

SlotResult Q7XJob::notifyQ7XJobEvent(Q7XJobEvent event)
{
    return notify(event, Q7XJobEventSlotData{this});
}

// Compares and stores under one lock but notifies after releasing it, so that a slot may call the
// getters, which lock the same mutex. An equal value sends nothing, which also stops a slot that
// sets the same value again from looping.
template <class T> void Q7XJob::setWatched(T& field, const T& value)
{
    {
        std::lock_guard lock(m_mutex);
        if (field == value) {
            return;
        }
        field = value;
    }
    notifyQ7XJobEvent(Q7XJobEvent::CHANGED);
}

// For fields whose change sends no event; whoever shows them learns of a new value only by asking
// again.
template <class T> void Q7XJob::setPlain(T& field, const T& value)
{
    std::lock_guard lock(m_mutex);
    field = value;
}

// Returns a copy, as a reference would be read after the lock is gone.
template <class T> T Q7XJob::get(const T& field) const
{
    std::lock_guard lock(m_mutex);
    return field;
}

// clang-format off
std::wstring Q7XJob::getFilePath() const { return get(m_filePath); }
void Q7XJob::setFilePath(const std::wstring& value) { setWatched(m_filePath, value); }
std::string Q7XJob::getLang() const { return get(m_lang); }
void Q7XJob::setLang(const std::string& value) { setPlain(m_lang, value); }
std::string Q7XJob::getWordList() const { return get(m_wordList); }
void Q7XJob::setWordList(const std::string& value) { setWatched(m_wordList, value); }
std::string Q7XJob::getTechnicalId() const { return get(m_technicalId); }
void Q7XJob::setTechnicalId(const std::string& value) { setWatched(m_technicalId, value); }
std::weak_ptr<Text> Q7XJob::getTakenOverText() const { return get(m_takenOverText); }
// Cannot be a watched field as it stands: `std::weak_ptr` has no `==` for `setWatched` to compare
// with.
void Q7XJob::setTakenOverText(const std::weak_ptr<Text>& text) { setPlain(m_takenOverText, text); }
std::string Q7XJob::getIsoFinishedAroundDateTime() const { return get(m_isoFinishedAround); }
void Q7XJob::setIsoFinishedAroundDateTime(const std::string& value) { setPlain(m_isoFinishedAround, value); }
int Q7XJob::getMediaLengthSeconds() const { return get(m_mediaLength); }
void Q7XJob::setMediaLengthSeconds(int value) { setWatched(m_mediaLength, value); }
std::uint64_t Q7XJob::getFileSize() const { return get(m_fileSize); }
void Q7XJob::setFileSize(std::uint64_t value) { setWatched(m_fileSize, value); }
std::uint32_t Q7XJob::getChkSum() const { return get(m_chkSum); }
void Q7XJob::setChkSum(std::uint32_t crc) { setWatched(m_chkSum, crc); }
Q7XJob::State Q7XJob::getState() const { return get(m_state); }
void Q7XJob::setState(State value) { setWatched(m_state, value); }
std::wstring Q7XJob::getStateMessage() const { return get(m_stateMessage); }
// Sends no event, whereas `setState` does: a caller that sets the message first and the state
// second lets the slots see both.
void Q7XJob::setStateMessage(const std::wstring& value) { setPlain(m_stateMessage, value); }
std::wstring Q7XJob::getStateText() const { return get(m_stateText); }
void Q7XJob::setStateText(const std::wstring& value) { setWatched(m_stateText, value); }
std::wstring Q7XJob::getLocalizedLanguage() const { return get(m_localizedLanguage); }
void Q7XJob::setLocalizedLanguage(const std::wstring& value) { setPlain(m_localizedLanguage, value); }
bool Q7XJob::isDeletable() const { return get(m_deletable); }
void Q7XJob::setDeletable(bool value) { setWatched(m_deletable, value); }
std::string Q7XJob::getUri() const { return get(m_uri); }
void Q7XJob::setUri(const std::string& value) { setWatched(m_uri, value); }
std::string Q7XJob::getPubKey() const { return get(m_pubKey); }
std::string Q7XJob::getPrivKey() const { return get(m_privKey); }
Q7XJobOptions Q7XJob::getOptions() const { return get(m_options); }
void Q7XJob::setOptions(const Q7XJobOptions& value) { setPlain(m_options, value); }
Q7XJob::Quality Q7XJob::getQuality() const { return get(m_quality); }
void Q7XJob::setQuality(const Quality& value) { setPlain(m_quality, value); }
std::uint32_t Q7XJob::getProgressPercent() const { return get(m_progress); }
// Repeated reports are swallowed: 40, 40, 41 after 0 send two events.
void Q7XJob::setProgressPercent(std::uint32_t value) { setWatched(m_progress, value); }
// clang-format on

void Q7XJob::setKeys(const KeyPair& keys)
{
    {
        // Both keys change under one lock and with a single event, so `asJson` cannot write a new
        // key beside an old one.
        std::lock_guard lock(m_mutex);
        if (m_pubKey == keys.first && m_privKey == keys.second) {
            return;
        }
        m_pubKey = keys.first;
        m_privKey = keys.second;
    }
    notifyQ7XJobEvent(Q7XJobEvent::CHANGED);
}

// Matches the whole text, including case; an unknown text leaves the state as it is. Two texts map
// to QUEUED, so going from JOB_UPLOAD_FINISHED to JOB_QUEUED sends no event, as `setState` finds
// the value unchanged.
void Q7XJob::setStateByQ7RecJobState(const std::string& text)
{
    static const std::pair<const char*, State> table[] = {
        {"JOB_IN_UPLOAD", IN_UPLOAD},
        {"JOB_UPLOAD_FINISHED", QUEUED},
        {"JOB_QUEUED", QUEUED},
        {"JOB_IN_PROGRESS", IN_PROGRESS},
        {"TRANSCRIPT_PROVIDED", TRANSCRIPT_PROVIDED},
        {"TRANSCRIPT_DELIVERED", TRANSCRIPT_DELIVERED},
        {"JOB_CANCELED", CANCELED},
        {"JOB_ERROR", ERROR},
    };
    for (const auto& [name, state] : table) {
        if (text == name) {
            setState(state);
            return;
        }
    }
}

bool Q7XJob::isTakenOverIntoOpenProject() const
{
    // An undone take-over, or a stopped one, leaves its text unlisted but alive in the history;
    // a text of another project than the open one does not keep the job from this one.
    const std::shared_ptr<Text> text = getTakenOverText().lock();
    if (!text) {
        return false;
    }
    const std::shared_ptr<Project> project = text->getProject();
    // The null test matters: with no active project, a text without a project would otherwise
    // compare equal to it.
    return project != nullptr && project == Project::getActiveProject() &&
           DocumentRegistry::getDocument(text.get()) != nullptr;
}
