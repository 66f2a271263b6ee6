#pragma once

#include <map>
#include <string>

struct json_t;

/// The options of a transcription job that decide how its result is written into a text: the
/// timestamp pattern and placement, how pauses are marked and from which length (milliseconds) a
/// pause is marked. A plain copyable value.
class Q7XJobOptions {
public:
    enum TsPosition : int {
        BEGIN_OF_PARAGRAPH = 0,
        END_OF_PARAGRAPH = 1,
        BEGIN_AND_END_OF_PARAGRAPH = 2,
        NOWHERE = 3,
    };
    enum PauseType : int {
        FIX = 0,
        DOTS_PER_SECOND = 1,
        NUMBER_PER_SECOND = 2,
        NONE = 3,
    };

    /// The wire strings of the placements and pause types.
    static const std::map<TsPosition, std::string> tsPlacementStrings;
    static const std::map<PauseType, std::string> pauseTypeStrings;

    /// "#HH:MM:ss-m#", `END_OF_PARAGRAPH`, `FIX`, 1000.
    Q7XJobOptions() = default;
    Q7XJobOptions(std::string tsPattern, TsPosition tsPlacement, PauseType pauseType,
                  int pauseTreshhold);
    /// The default pattern with the other three fields.
    Q7XJobOptions(TsPosition tsPlacement, PauseType pauseType, int pauseTreshhold);
    /// Reads "tsPattern", "tsPlacement", "pauseType" and "pauseThresholdSeconds"; the pattern
    /// is empty unless given, the other fields keep their defaults unless given. Null or a
    /// non-object reads as an object without members.
    explicit Q7XJobOptions(const json_t* json);

    /// A new JSON object with the four keys; the caller owns it.
    json_t* asJsonObject() const;

    /// The first value whose wire string equals `text` exactly; `NOWHERE` / `NONE` otherwise.
    static TsPosition stringToTsPosition(const std::string& text);
    static PauseType stringToPauseType(const std::string& text);
    /// "NOWHERE" / "NONE" for a value outside the tables.
    static std::string tsPositionToString(TsPosition value);
    static std::string pauseTypeToString(PauseType value);

    const std::string& getTsPattern() const { return m_tsPattern; }
    TsPosition getTsPlacement() const { return m_tsPlacement; }
    void setTsPlacement(TsPosition value) { m_tsPlacement = value; }
    PauseType getPauseType() const { return m_pauseType; }
    void setPauseType(PauseType value) { m_pauseType = value; }
    /// 3000 for `FIX`, otherwise the stored threshold.
    int getPauseTreshhold() const { return m_pauseType == FIX ? 3000 : m_pauseTreshhold; }
    /// The stored threshold, whatever the pause type.
    int getStoredPauseTreshhold() const { return m_pauseTreshhold; }

    bool operator==(const Q7XJobOptions& other) const = default;

private:
    std::string m_tsPattern = "#HH:MM:ss-m#";
    TsPosition m_tsPlacement = END_OF_PARAGRAPH;
    PauseType m_pauseType = FIX;
    int m_pauseTreshhold = 1000;
};
