/*
 * Turns the sorted edit list into tables once, so that a position is mapped by finding the last
 * edit that starts at or before it and applying the offsets summed up to there. The constructor
 * fills the running sums and the bounds of each run of touching edits. The mapping functions and
 * inverse() read them by edit index, so the tables must stay in step with m_edits.
 */
#include "utils/TextReplacementMap.h"

#include <algorithm>

TextReplacementMap::TextReplacementMap(std::vector<Edit> edits, bool forward)
    : m_edits(std::move(edits)), m_forward(forward)
{
    const int count = static_cast<int>(m_edits.size());
    m_shifts.resize(count + 1, 0);
    m_removed.resize(count + 1, 0);
    m_runFirst.resize(count, 0);
    m_runLast.resize(count, 0);

    for (int i = 0; i < count; ++i) {
        const Edit& edit = m_edits[i];
        // Replacing [10, 13) by 5 characters gives shifts {0, 2} and removed lengths {0, 3}:
        // position 20 maps to 22, or to 17 when the edit only deletes.
        m_shifts[i + 1] = m_shifts[i] + edit.replacementLength - edit.range.getLength();
        m_removed[i + 1] = m_removed[i] + edit.range.getLength();
        const bool joinsPrevious = i > 0 && m_edits[i - 1].range.getEnd() == edit.range.getStart();
        m_runFirst[i] = joinsPrevious ? m_runFirst[i - 1] : i;
    }
    for (int i = count - 1; i >= 0; --i) {
        const bool joinsNext =
            i + 1 < count && m_edits[i].range.getEnd() == m_edits[i + 1].range.getStart();
        m_runLast[i] = joinsNext ? m_runLast[i + 1] : i;
    }
}

int TextReplacementMap::countEditsAtOrBefore(int pos) const
{
    const auto behind =
        std::upper_bound(m_edits.begin(), m_edits.end(), pos,
                         [](int value, const Edit& edit) { return value < edit.range.getStart(); });
    return static_cast<int>(behind - m_edits.begin());
}

int TextReplacementMap::mapPosition(int pos, bool end) const
{
    const int k = countEditsAtOrBefore(pos);
    if (k == 0) {
        return pos;
    }
    int b = k - 1;
    if (pos > m_edits[b].range.getEnd()) {
        return pos + m_shifts[k];
    }
    if (end) {
        if (!m_forward) {
            b = m_runLast[b];
        }
        return m_edits[b].range.getStart() + m_shifts[b] + m_edits[b].replacementLength;
    }
    // A forward map goes back to the start of the whole run. An inverse map steps back one edit at
    // most, where two edits touch at pos and the search found the later one.
    if (m_forward) {
        b = m_runFirst[b];
    } else if (b > 0 && pos == m_edits[b].range.getStart() &&
               pos == m_edits[b - 1].range.getEnd()) {
        --b;
    }
    return m_edits[b].range.getStart() + m_shifts[b];
}

int TextReplacementMap::mapDeletedPosition(int pos) const
{
    const int k = countEditsAtOrBefore(pos);
    if (k == 0) {
        return pos;
    }
    const int b = k - 1;
    if (pos <= m_edits[b].range.getEnd()) {
        return m_edits[b].range.getStart() - m_removed[b];
    }
    return pos - m_removed[k];
}

TextReplacementMap TextReplacementMap::inverse() const
{
    std::vector<Edit> edits;
    edits.reserve(m_edits.size());
    for (size_t i = 0; i < m_edits.size(); ++i) {
        const Edit& edit = m_edits[i];
        // The stretch lies where the replacement stands in the new text: [10, 13) replaced by 5
        // becomes [10, 15) replaced by 3, and a following edit at 20 starts at 22.
        edits.push_back({Range(edit.range.getStart() + m_shifts[i], edit.replacementLength),
                         edit.range.getLength()});
    }
    return TextReplacementMap(std::move(edits), !m_forward);
}

Range TextReplacementMap::sourceRange() const
{
    if (m_edits.empty()) {
        return Range(0, 0);
    }
    const int start = m_edits.front().range.getStart();
    return Range(start, m_edits.back().range.getEnd() - start);
}
