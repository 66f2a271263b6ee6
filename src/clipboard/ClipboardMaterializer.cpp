/*
 * Prepares a captured selection for insertion into a target document. Placeholders are replaced in
 * the snapshot's content, and `PositionMap` carries paragraph starts, styles and marks over to the
 * new offsets. A text target gets timestamps and speakers as separate data, while other targets
 * get them as readable text. Prefix and suffix are added last, because the map knows positions in
 * the bare content alone.
 */
#include "clipboard/ClipboardMaterializer.h"

#include "utils/LongWork.h"

#include <algorithm>

ClipboardMaterializer::PositionMap::PositionMap(std::vector<Replacement> replacements)
    : m_replacements(std::move(replacements))
{
    // `map` searches by position and `apply` copies from left to right, so both need ascending
    // order. The stable sort keeps the given order for equal positions.
    std::stable_sort(
        m_replacements.begin(), m_replacements.end(),
        [](const Replacement& a, const Replacement& b) { return a.position < b.position; });
    // Entry i is the total change in length from the replacements before i, and one extra entry
    // holds the overall change. Replacing one character at 2 with "Ann: " and one at 7 with
    // nothing gives 0, 4, 3.
    m_growthBefore.reserve(m_replacements.size() + 1);
    long growth = 0;
    for (const Replacement& replacement : m_replacements) {
        m_growthBefore.push_back(growth);
        growth += static_cast<long>(replacement.text.size()) - replacement.length;
    }
    m_growthBefore.push_back(growth);
}

int ClipboardMaterializer::PositionMap::map(int position) const
{
    // Finds the first replacement at or after `position`, so one exactly there does not shift it.
    // With the growths 0, 4, 3 for replacements at 2 and 7, position 2 stays 2, 5 becomes 9 and 8
    // becomes 11.
    const auto before = std::lower_bound(
        m_replacements.begin(), m_replacements.end(), position,
        [](const Replacement& replacement, int at) { return replacement.position < at; });
    return position +
           static_cast<int>(
               m_growthBefore[static_cast<std::size_t>(before - m_replacements.begin())]);
}

std::wstring ClipboardMaterializer::PositionMap::apply(const std::wstring& text) const
{
    std::wstring result;
    result.reserve(static_cast<std::size_t>(
        std::max(static_cast<long>(text.size()) + m_growthBefore.back(), 0L)));
    std::size_t taken = 0;
    for (const Replacement& replacement : m_replacements) {
        // Leaves out a replacement that reaches outside the text or starts inside one already
        // applied. Results of `map` fit the new text as long as none is left out.
        if (replacement.position < 0 || replacement.length < 0 ||
            replacement.position + replacement.length > static_cast<int>(text.size()) ||
            static_cast<std::size_t>(replacement.position) < taken) {
            continue;
        }
        result.append(text, taken, static_cast<std::size_t>(replacement.position) - taken);
        result += replacement.text;
        taken = static_cast<std::size_t>(replacement.position + replacement.length);
    }
    result.append(text, taken, std::wstring::npos);
    return result;
}

Range ClipboardMaterializer::PositionMap::map(const Range& range) const
{
    // Mapping both ends lets a range grow or shrink with the replacements inside it: 2 to 3 over a
    // placeholder replaced by "Ann: " becomes 2 to 7.
    const int start = map(range.getStart());
    return Range(start, map(range.getEnd()) - start);
}

StyleList ClipboardMaterializer::mapStyles(const StyleList& styles, const PositionMap& map)
{
    StyleList mapped;
    for (const Style style : StyleList::styleTypes) {
        for (const Range& range : styles.getStyleRanges(style)) {
            mapped.addStyle(map.map(range), style);
        }
    }
    return mapped;
}

std::vector<int> ClipboardMaterializer::mapParagraphs(const std::vector<int>& paraStarts,
                                                      const PositionMap& map)
{
    std::vector<int> mapped;
    mapped.reserve(paraStarts.size());
    for (const int start : paraStarts) {
        mapped.push_back(map.map(start));
    }
    return mapped;
}

MaterializedClipboardSelection
ClipboardMaterializer::materialize(const ClipboardSelection& selection,
                                   const ClipboardDocumentPtr& target)
{
    const ClipboardModel& model = ClipboardModel::get();
    const ClipboardPayload& payload = selection.payload;
    const bool isText = target && model.isText(target);

    MaterializedClipboardSelection result;
    result.content = model.getContent(payload.snapshot);

    std::vector<Replacement> replacements;
    for (const ClipboardPersonChange& change : payload.personChanges) {
        // In a text the placeholder is removed, since the speaker is returned in `personChanges`;
        // elsewhere the label takes its place. A null target counts as no text.
        replacements.push_back({change.position, 1, isText ? std::wstring() : change.label});
    }
    if (!isText) {
        for (const ClipboardTimestamp& timestamp : payload.timestamps) {
            replacements.push_back({timestamp.position, 1, timestamp.text});
        }
    }
    const PositionMap map(std::move(replacements));
    result.content = map.apply(result.content);
    LongWork::paceCurrent();
    result.paraStarts = mapParagraphs(model.getParaStarts(payload.snapshot), map);
    result.styles = mapStyles(model.getStyles(payload.snapshot), map);
    if (isText) {
        for (const ClipboardTimestamp& timestamp : payload.timestamps) {
            // Timestamp placeholders stay in the content here, but removed speaker marks before
            // them still shift them. With a speaker at 0 and a timestamp at 1, both end up at 0.
            result.timestamps.emplace_back(map.map(timestamp.position), timestamp.timestamp);
        }
        for (const ClipboardPersonChange& change : payload.personChanges) {
            result.personChanges.push_back({map.map(change.position), change.personName});
        }
    }

    if (!payload.prefix.empty() || !payload.suffix.empty()) {
        const int shift = static_cast<int>(payload.prefix.size());
        result.content = payload.prefix + result.content + payload.suffix;
        // Computed anew rather than shifted, so that paragraph separators inside the prefix or
        // suffix count too. Styles and marks move by the prefix length alone: with a prefix of 3
        // characters, a timestamp at 4 goes to 7.
        result.paraStarts = paraStartsFromParaSeps(result.content);
        result.styles.shiftAll(shift);
        for (auto& timestamp : result.timestamps) {
            timestamp.first += shift;
        }
        for (auto& change : result.personChanges) {
            change.position += shift;
        }
    }
    return result;
}
