#pragma once

#include "data/Q7XJobOptions.h"
#include "utils/EnumNames.h"
#include "utils/RegistryActionObserveable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

class Q7XJob;
class Text;
struct json_t;

/// The argument of every job slot: the record that fired.
struct Q7XJobEventSlotData {
    Q7XJob* job = nullptr;
};

using Q7XJobEventObserveable = RegistryActionObserveable<Q7XJobEvent, Q7XJobEventSlotData>;

/// The local record of one job of the online transcription service. Shared by the client's
/// worker threads and the main thread: every getter and setter holds the record's mutex and
/// getters return copies. A watched setter fires `CHANGED` only when the value changed, on the
/// caller's thread and after the mutex is released, so a slot may read the record.
///
/// The JSON form carries the private key: hand it only to the client, which encrypts it; never
/// log or show it.
class Q7XJob : public Q7XJobEventObserveable {
public:
    enum State : int {
        INITIAL = 0,
        IN_UPLOAD = 3,
        QUEUED = 4,
        IN_PROGRESS = 5,
        TRANSCRIPT_PROVIDED = 6,
        TRANSCRIPT_DELIVERED = 7,
        CANCELED = 8,
        ERROR = 9,
    };

    struct Quality {
        int grade = 0;
        std::string gradeHeading;
        std::string title;
        std::string detail;
        Quality() = default;
        /// Reads "grade", "gradeHeading", "title" and "detail"; absent or mistyped keys stay
        /// default.
        explicit Quality(const json_t* json);
        bool operator==(const Quality&) const = default;
    };

    /// The public key (Base64 text) and the private key (raw bytes) of a new key pair.
    using KeyPair = std::pair<std::string, std::string>;
    /// Makes the key pair of a new job; registered at start-up by the layer that has the
    /// cryptography. Without a factory, `create(filePath, ...)` gives no record. Hands back the
    /// factory it replaced.
    static std::function<KeyPair()> setKeyPairFactory(std::function<KeyPair()> factory);

    Q7XJob();
    Q7XJob(const Q7XJob&) = delete;
    Q7XJob& operator=(const Q7XJob&) = delete;

    static std::shared_ptr<Q7XJob> create();
    /// None when the path is no regular file, its media length is unknown or under a second, it
    /// cannot be read completely, is empty, or its size cannot be read. Fires nothing.
    static std::shared_ptr<Q7XJob> create(const std::wstring& filePath, const std::string& lang,
                                          const Q7XJobOptions& options);
    /// None for text that is not a JSON object (logged, without the text). Fires nothing.
    static std::shared_ptr<Q7XJob> createFromJson(const std::string& text);
    /// One line: "FilePath", "TechnicalId", "MediaLength", "FileSize", "ChkSum", "PubKey",
    /// "PrivKey" (both Base64), "Options" and, when not empty, "WordList".
    std::string asJson() const;
    /// The standard CRC-32 of the file's bytes; none when it cannot be opened or a read fails.
    /// 0 is a valid checksum.
    static std::optional<std::uint32_t> calcCRC(const std::string& path);

    std::wstring getFilePath() const;
    void setFilePath(const std::wstring& value);
    std::string getLang() const;
    void setLang(const std::string& value);
    std::string getWordList() const;
    void setWordList(const std::string& value);
    std::string getTechnicalId() const;
    void setTechnicalId(const std::string& value);
    std::string getIsoFinishedAroundDateTime() const;
    void setIsoFinishedAroundDateTime(const std::string& value);
    int getMediaLengthSeconds() const;
    void setMediaLengthSeconds(int value);
    std::uint64_t getFileSize() const;
    void setFileSize(std::uint64_t value);
    std::uint32_t getChkSum() const;
    void setChkSum(std::uint32_t crc);
    State getState() const;
    void setState(State value);
    /// Maps the service's state string; an unknown string changes nothing.
    void setStateByQ7RecJobState(const std::string& text);
    std::wstring getStateMessage() const;
    void setStateMessage(const std::wstring& value);
    std::wstring getStateText() const;
    /// The text the job list shows under the job's name: a changed text fires CHANGED.
    void setStateText(const std::wstring& value);
    std::wstring getLocalizedLanguage() const;
    void setLocalizedLanguage(const std::wstring& value);
    bool isDeletable() const;
    void setDeletable(bool value);
    std::string getUri() const;
    void setUri(const std::string& value);
    std::string getPubKey() const;
    std::string getPrivKey() const;
    /// Fires once when either half differs.
    void setKeys(const KeyPair& keys);
    Q7XJobOptions getOptions() const;
    void setOptions(const Q7XJobOptions& value);
    Quality getQuality() const;
    void setQuality(const Quality& value);
    std::uint32_t getProgressPercent() const;
    void setProgressPercent(std::uint32_t value);
    /// The text that the last take-over of the job made in this session; it stands in the
    /// project while the project lists it (an Undo or a stop unlists it, a Redo lists it again).
    std::weak_ptr<Text> getTakenOverText() const;
    void setTakenOverText(const std::weak_ptr<Text>& text);
    /// Whether that text is listed in the open project: the job is taken over there, whatever
    /// state the service reports for it. Main thread only.
    bool isTakenOverIntoOpenProject() const;

    /// Runs the slots of `event` with this record.
    virtual SlotResult notifyQ7XJobEvent(Q7XJobEvent event);

private:
    template <class T> void setWatched(T& field, const T& value);
    template <class T> void setPlain(T& field, const T& value);
    template <class T> T get(const T& field) const;

    mutable std::mutex m_mutex;
    std::wstring m_filePath;
    std::string m_lang;
    std::string m_wordList;
    std::string m_technicalId;
    std::string m_isoFinishedAround;
    int m_mediaLength = 0;
    std::uint64_t m_fileSize = 0;
    std::uint32_t m_chkSum = 0;
    State m_state = INITIAL;
    std::wstring m_stateMessage;
    std::wstring m_stateText;
    std::wstring m_localizedLanguage;
    bool m_deletable = true;
    std::string m_uri;
    std::string m_pubKey;
    std::string m_privKey;
    Q7XJobOptions m_options;
    Quality m_quality;
    std::uint32_t m_progress = 0;
    std::weak_ptr<Text> m_takenOverText;
};
