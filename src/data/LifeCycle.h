#pragma once

#include <chrono>
#include <string>

/// The creation and last modification times of an item, in microseconds since the epoch (UTC).
/// Both are the time of construction until changed.
class LifeCycle {
public:
    using Time = std::chrono::sys_time<std::chrono::microseconds>;

    LifeCycle();

    Time getCreated() const { return m_created; }
    Time getModified() const { return m_modified; }

    /// "%Y-%m-%dT%H:%M:%S" in UTC, without fraction or zone.
    std::string getCreatedString() const;
    std::string getModifiedString() const;

    /// Reads an ISO 8601 date and time ("2024-05-01T10:30:00+02:00"; the zone offset is optional
    /// and taken as UTC when missing, a fraction of seconds is allowed). A text that cannot be
    /// read, or a time before the year 2000, leaves the time as it was; no error is reported.
    void setCreated(const std::string& iso);
    void setModified(const std::string& iso);

    /// Sets the modification time to now.
    void updateModified();
    /// Sets the modification time to `time` (one reading of `now()` shared by many items).
    void setModified(Time time) { m_modified = time; }

    static Time now();

    /// The parsed UTC time of an ISO 8601 text, or false when it is no valid date and time.
    static bool parseIso(const std::string& text, Time& out);
    static std::string formatUtc(Time time);

private:
    Time m_created;
    Time m_modified;
};
