/*
 * Turns stylings that may overlap across bits into a sequence of separate passages, each with one
 * combination of bits. `createStyledPassages` gathers the starts and ends of all bits, walks them
 * in ascending order while tracking which bits are on, and makes a passage of each styled stretch
 * between two borders.
 */
#include "data/StyledPassage.h"

#include "data/Document.h"

#include <array>
#include <set>

StyledPassage::StyledPassage(std::shared_ptr<Document> document, Range range, Style style)
    : Passage(std::move(document), range), m_style(style)
{
    setTag(PassageType::STYLED_PASSAGE, passageTagSet(PassageType::STYLED_PASSAGE));
}

StyledPassage* StyledPassage::clone() const
{
    // The caller owns the raw pointer.
    return new StyledPassage(*this);
}

std::list<std::shared_ptr<StyledPassage>>
StyledPassage::createStyledPassages(const std::shared_ptr<Document>& document)
{
    std::list<std::shared_ptr<StyledPassage>> result;
    if (!document) {
        return result;
    }
    const StyleList& styles = document->getStyles();
    if (styles.isEmpty()) {
        return result;
    }
    std::array<std::set<int>, 5> starts;
    std::array<std::set<int>, 5> ends;
    std::set<int> borders;
    for (std::size_t k = 0; k < StyleList::styleTypes.size(); ++k) {
        starts[k] = styles.getRangeStarts(StyleList::styleTypes[k]);
        ends[k] = styles.getRangeEnds(StyleList::styleTypes[k]);
        borders.insert(starts[k].begin(), starts[k].end());
        borders.insert(ends[k].begin(), ends[k].end());
    }
    const Range range = styles.getRange();
    int runStart = range.getStart();
    int runBits = 0;
    int currentBits = 0;
    // Only positions where a bit starts or ends change anything, so the walk visits those.
    for (const int k : borders) {
        if (k < range.getStart() || k > range.getEnd()) {
            continue;
        }
        for (std::size_t bit = 0; bit < StyleList::styleTypes.size(); ++bit) {
            const int value = static_cast<int>(StyleList::styleTypes[bit]);
            if (starts[bit].count(k) != 0) {
                currentBits |= value;
            }
            // Toggling clears the bit because it is on when its styling ends. This relies on
            // stylings of one bit not touching, so that no border both starts and ends the same
            // bit.
            if (ends[bit].count(k) != 0) {
                currentBits ^= value;
            }
        }
        // Bold [0,5) and italic [3,8) have the borders 0, 3, 5 and 8 and give [0,3) with bits 1,
        // [3,5) with 3 and [5,8) with 2.
        if (runBits != 0) {
            auto passage = std::make_shared<StyledPassage>(document, Range(runStart, k - runStart),
                                                           static_cast<Style>(runBits));
            passage->trimParSign();
            if (passage->getLength() > 0) {
                result.push_back(passage);
            }
        }
        // Follows the passage, which needs the bits from before `k`.
        runBits = currentBits;
        runStart = k;
    }
    return result;
}
