#pragma once

#include "data/Passage.h"

#include <memory>

class Document;
class TextReplacementMap;

/// One selection of an editor as a passage over a range of a document (empty for a bare caret).
/// The anchor is the position the selection was started at: `setEnd` spans the selection from
/// it to a moving end in either direction. The speaker assignment works on shared selections
/// and moves their ranges along with the edits it makes, so that the editor sees where its
/// selections ended up. Main thread.
///
/// A selection that is not empty holds whole grapheme clusters of its document's content
/// (`Graphemes`): a range or an end given inside a cluster (a Shift+arrow's code-point step, a
/// search hit, a range of another program) widens to the clusters it touches, so that what is
/// copied, typed over, deleted or coded is what the highlight shows. The anchor stays where it
/// was given; an empty selection (a bare caret) stays empty.
class Selection : public Passage {
public:
    /// A selection over the range, anchored at its start.
    Selection(std::shared_ptr<Document> document, Range range);
    /// A selection over the range, anchored at `anchor`.
    Selection(std::shared_ptr<Document> document, Range range, int anchor);
    Selection(const Selection& other) = default;

    /// A copy, type tags and anchor included, owned by the caller.
    Selection* clone() const override;

    /// Widens the range to cover a selection's range as well (the gap between them included);
    /// any other passage, or none, changes nothing. The anchor stays.
    virtual void merge(const std::shared_ptr<Passage>& other);
    /// Spans the range between the anchor and the position (empty at the anchor itself).
    void setEnd(int position);
    /// Widens the range to reach the position; the anchor stays.
    void extend(int position);
    /// Smaller start first; at equal starts the shorter one.
    bool operator<(const Selection& other) const;
    /// Moves start, end and anchor through the edits; a position inside a replaced range goes to
    /// that range's start.
    void mapPositions(const TextReplacementMap& map);

    int getAnchor() const { return m_anchor; }

private:
    /// Sets the range widened to whole clusters (when it lies in the document's content).
    void setWholeRange(const Range& range);

    int m_anchor = 0;
};
