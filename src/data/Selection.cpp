/*
 * Keeps a selection's range on whole clusters: construction, merging, extending and mapping all
 * end in `setWholeRange`, while the anchor is stored apart and is not widened.
 */
#include "data/Selection.h"

#include "data/Document.h"
#include "utils/TextReplacementMap.h"

#include <algorithm>

Selection::Selection(std::shared_ptr<Document> document, Range range)
    : Selection(std::move(document), range, range.getStart())
{
}

Selection::Selection(std::shared_ptr<Document> document, Range range, int anchor)
    : Passage(std::move(document), range), m_anchor(anchor)
{
    setTag(PassageType::SELECTION, passageTagSet(PassageType::SELECTION));
    setWholeRange(range);
}

// Without a document there are no clusters to consult, so the range is taken as given.
void Selection::setWholeRange(const Range& range)
{
    const std::shared_ptr<Document>& document = getDocument();
    setRange(document ? document->getWholeClusters(range) : range);
}

Selection* Selection::clone() const
{
    return new Selection(*this);
}

void Selection::merge(const std::shared_ptr<Passage>& other)
{
    if (!other || dynamic_cast<const Selection*>(other.get()) == nullptr) {
        return;
    }
    setWholeRange(Range::merge(getRange(), other->getRange()));
}

void Selection::setEnd(int position)
{
    // With the anchor at 10, position 4 gives start 4 and length 6, position 15 gives start 10 and
    // length 5, both before widening.
    if (position < m_anchor) {
        setWholeRange(Range(position, m_anchor - position));
    } else {
        setWholeRange(Range(m_anchor, position - m_anchor));
    }
}

void Selection::extend(int position)
{
    Range range = getRange();
    if (range.extend(position)) {
        setWholeRange(range);
    }
}

bool Selection::operator<(const Selection& other) const
{
    if (getStart() != other.getStart()) {
        return getStart() < other.getStart();
    }
    return getLength() < other.getLength();
}

void Selection::mapPositions(const TextReplacementMap& map)
{
    const int start = map.mapPosition(getStart(), false);
    const int end = map.mapPosition(getEnd(), false);
    m_anchor = map.mapPosition(m_anchor, false);
    // A selection strictly inside one replaced range has both ends mapped to that range's start
    // and becomes a caret; the clamp rules out a negative length.
    setWholeRange(Range(start, std::max(0, end - start)));
}
