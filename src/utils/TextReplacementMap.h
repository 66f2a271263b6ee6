#pragma once

#include "utils/Range.h"

#include <vector>

/// The position map of a bulk change of a document: a sorted list of edits, each replacing a
/// stretch of the old text. Maps positions of the text before the change to the text after it,
/// and through `inverse()` back. Immutable after construction; every mapping is a binary search
/// plus table look-ups without allocation, so one map may be read from any thread.
class TextReplacementMap {
public:
    /// One replaced stretch of the old text. A replacement length of 0 is a deletion, a range of
    /// length 0 an insertion.
    struct Edit {
        Range range;
        int replacementLength = 0;

        bool operator==(const Edit& other) const = default;
    };

    /// Takes over the edits, which must be sorted by start and must not overlap (not checked:
    /// unsorted or overlapping edits give meaningless positions). `forward` is true for maps built
    /// from the edits of a change, false for a map made by `inverse()`; it decides which edit of a
    /// run of adjoining edits a position inside the run maps to.
    TextReplacementMap(std::vector<Edit> edits, bool forward);

    /// The position in the new text. A position inside a replaced stretch (or at its end) maps
    /// to the start of the replacement, or with `end` set to its end.
    int mapPosition(int pos, bool end) const;
    /// The position in the new text as if every edit had only deleted its stretch.
    int mapDeletedPosition(int pos) const;
    /// The map from the new text back to the old one, with the direction flag negated.
    TextReplacementMap inverse() const;
    /// The stretch of the old text from the first edit's start to the last edit's end; (0, 0)
    /// when there are no edits.
    Range sourceRange() const;

    const std::vector<Edit>& getEdits() const { return m_edits; }
    bool isForward() const { return m_forward; }

private:
    /// The number of edits that start at or before `pos`.
    int countEditsAtOrBefore(int pos) const;

    std::vector<Edit> m_edits;
    std::vector<int> m_shifts;   // new minus old position before edit i; one entry per edit + 1
    std::vector<int> m_removed;  // replaced length before edit i; one entry per edit + 1
    std::vector<int> m_runFirst;
    std::vector<int> m_runLast;
    bool m_forward;
};
