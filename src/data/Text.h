#pragma once

#include "data/Document.h"
#include "data/Groupable.h"
#include "data/MediaProvider.h"
#include "data/Memoable.h"
#include "utils/timestamp/Timestamp.h"

#include <boost/regex_fwd.hpp>

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class Memo;

/// A timestamp of a text: its content position and its time.
using TimestampEntry = std::pair<int, Timestamp>;

/// The estimated media time (milliseconds, before the time offset) of one word or pause.
struct WordTime {
    std::int64_t millis;
    Range range;

    bool operator==(const WordTime& other) const = default;
};

/// A transcript: a document with a title (its `Memoable` name), a media record, a time offset
/// between media and displayed time, memos, group membership and its timestamps. A timestamp
/// stands in the content as the placeholder 62581 and its time is kept here in a list sorted by
/// position; an entry is visible while its position holds the placeholder.
///
/// The text does not move its timestamps when the content changes; the content commands do.
/// `insertTimestamp`, `bulkInsertTimestamps`, `replaceTimestamps` and `moveTimestamps` notify
/// the document observers (`TIMESTAMPS`); `removeTimestamp`, `changeTimestamp` and the setters
/// of title, media and time offset notify nothing (their commands do).
///
/// Main thread only; the word-time computation works on copies and may run elsewhere.
class Text : public Memoable, public MediaProvider, public Document, public Groupable {
public:
    Text(const std::wstring& title, std::wstring content, std::vector<int> paraStarts,
         const std::shared_ptr<Memo>& memo, const std::shared_ptr<Project>& project);
    Text(const std::wstring& title, std::wstring content, std::vector<int> paraStarts,
         const std::shared_ptr<Project>& project);
    Text(const std::wstring& title, const std::vector<std::wstring>& paragraphs,
         const std::shared_ptr<Memo>& memo, const std::shared_ptr<Project>& project);
    Text(const std::wstring& title, const std::vector<std::wstring>& paragraphs,
         const std::shared_ptr<Project>& project);
    Text(const std::wstring& title, const std::shared_ptr<Memo>& memo,
         const std::shared_ptr<Project>& project);
    Text(const std::wstring& title, const std::shared_ptr<Project>& project);
    /// A copy of `range` of `source`; from a text also its time offset and the timestamps in
    /// the range, moved to the copy's positions.
    Text(const std::wstring& title, const std::shared_ptr<Project>& project,
         const std::shared_ptr<Document>& source, const Range& range);
    ~Text() override;

    // Timestamps.
    /// Adds (position, Timestamp(ms)) before the entries at or after `position`; notifies
    /// (position, 1), `CHANGE`, `TIMESTAMPS`.
    void insertTimestamp(int position, long milliseconds);
    /// Merges the entries in, new ones before old ones at equal positions; notifies once
    /// (first, last - first + 1), `CHANGE`, `TIMESTAMPS`. Nothing for an empty vector.
    void bulkInsertTimestamps(std::vector<TimestampEntry> entries);
    /// Replaces the list; notifies (0, length), `REPLACE`, `TIMESTAMPS` unless nothing changes.
    void replaceTimestamps(std::vector<TimestampEntry> entries);
    /// Erases the first entry at exactly `position`. Notifies nothing.
    void removeTimestamp(int position);
    /// Erases the entries in `range` (as `getTimestampsInRange` finds them) and hands them back
    /// in list order. Notifies nothing.
    std::vector<TimestampEntry> removeTimestampsInRange(Range range);
    /// Gives every entry at exactly `position` the timestamp. Notifies nothing.
    void changeTimestamp(int position, const Timestamp& timestamp);
    /// Moves the entries at or after `from` by `distance`, keeping the list sorted; notifies
    /// (from, distance), `MOVE`, `TIMESTAMPS`.
    void moveTimestamps(int from, int distance);
    std::vector<TimestampEntry> getTimestamps() const { return m_timestamps; }
    std::list<TimestampEntry> getTimestampsAsList() const;
    const std::vector<TimestampEntry>& getTimestampsRef() const { return m_timestamps; }
    std::list<TimestampEntry> getVisibleTimestamps() const;
    std::list<TimestampEntry> getTimestampsInRange(Range range) const;
    std::list<TimestampEntry> getVisibleTimestampsInRange(Range range) const;
    /// Whether the placeholder stands at `position` (false outside the content).
    bool isTimestamp(int position) const;
    /// The timestamp of the first entry at exactly `position`; unset when none.
    Timestamp getTimeStampOn(int position) const;
    static Timestamp getTimeStampOn(int position, const std::vector<TimestampEntry>& entries);
    /// The last entry before `position`; (-1, unset) when none. The member forms search the
    /// sorted list in logarithmic time; the static forms walk any list in its order.
    TimestampEntry getPrevTimestampFrom(int position) const;
    static TimestampEntry getPrevTimestampFrom(int position,
                                               const std::vector<TimestampEntry>& entries);
    /// The first entry after `position`; (-1, unset) when none.
    TimestampEntry getNextTimestampFrom(int position) const;
    static TimestampEntry getNextTimestampFrom(int position,
                                               const std::vector<TimestampEntry>& entries);

    // Times and media.
    std::int64_t getTimeOffset() const { return m_timeOffset; }
    /// Notifies nothing.
    void setTimeOffset(std::int64_t offset) { m_timeOffset = offset; }
    /// mediaTime + offset, at least 0.
    std::int64_t toDisplayTime(std::int64_t mediaTime) const;
    /// displayTime - offset, at least 0.
    std::int64_t toMediaTime(std::int64_t displayTime) const;
    /// The stamp at display time, rendered in the configured format; an unset stamp stays.
    Timestamp toDisplayTimestamp(const Timestamp& timestamp) const;
    std::wstring getMediaFile() const { return getMedia().getMediaPath(); }
    /// Replaces the media record by `Media(path)`; notifies nothing.
    void setMediaFile(const std::wstring& path);

    // Word times.
    /// The estimated times of the words and pauses of the stretch around [start, end) that the
    /// timestamps enclose, computed on copies (safe on any thread). Every duration is at least
    /// 0. None, with the reason logged, when a pause marker's number does not fit 32 bits; none
    /// too once `stop` is raised (looked at between the words: a long text takes seconds).
    static std::optional<std::vector<WordTime>>
    getWordTimes(int start, int end, const std::wstring& content,
                 const std::vector<TimestampEntry>& entries,
                 const std::atomic<bool>* stop = nullptr);
    /// The same over copies of the text's content and timestamps (main thread).
    static std::optional<std::vector<WordTime>> getWordTimes(const std::shared_ptr<Text>& text,
                                                             int start, int end);
    /// The time of the first word or pause whose end is not before `position`; none when there
    /// is none (or the computation failed).
    static std::optional<std::int64_t> getTimeInMillis(int position,
                                                       const std::shared_ptr<Text>& text);

    // Title and text forms.
    /// Replaces the name; notifies nothing.
    void setTitle(const std::wstring& title) { setMemoableName(title); }
    /// The title, ", " and the document's reference of the range.
    std::wstring getReferenceString(Range range) const override;
    /// The range with timestamps as "HH:MM:SS,mmm" and speaker marks as "name: ".
    std::wstring getPlainContent(const Range& range) const override;
    std::wstring getPlainContent() const override { return Document::getPlainContent(); }
    std::wstring toString() const override;
    int hashCode() const override;
    int getDocType() const override { return 1; }
    /// Words per timestamp: -1 without timestamps or words, 0 with fewer words than stamps.
    /// Cached until the content or the timestamps change.
    int getWordTimeRatio() const;
    /// 0 to 4 words per timestamp.
    bool isAutomaticTranscript() const;
    /// Whether the character at `position` is the blank U+0020.
    bool isWhiteSpace(int position) const;
    bool isPersonChar(int position) const;
    /// Matches "name:" (with `optionalBlank` also "name: ") of the person at the start of the
    /// content or of a paragraph.
    static boost::wregex createPersonRegex(const Memoable& person, bool optionalBlank);

    void setProject(const std::shared_ptr<Project>& project) override;

protected:
    void onContentChanged() override { m_wordTimeRatio.reset(); }

private:
    void notifyTimestamps(const Range& range, EditMode mode);

    mutable std::optional<int> m_wordTimeRatio;
    std::vector<TimestampEntry> m_timestamps;
    std::int64_t m_timeOffset = 0;
};
