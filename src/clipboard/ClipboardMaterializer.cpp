#include "clipboard/ClipboardMaterializer.h"

#include <algorithm>

ClipboardMaterializer::PositionMap::PositionMap(std::vector<Replacement> replacements)
    : m_replacements(std::move(replacements))
{
    std::stable_sort(
        m_replacements.begin(), m_replacements.end(),
        [](const Replacement& a, const Replacement& b) { return a.position < b.position; });
}

int ClipboardMaterializer::PositionMap::map(int position) const
{
    int mapped = position;
    for (const Replacement& replacement : m_replacements) {
        if (replacement.position >= position) {
            break;
        }
        mapped += static_cast<int>(replacement.text.size()) - replacement.length;
    }
    return mapped;
}

Range ClipboardMaterializer::PositionMap::map(const Range& range) const
{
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
        replacements.push_back({change.position, 1, isText ? std::wstring() : change.label});
    }
    if (!isText) {
        for (const ClipboardTimestamp& timestamp : payload.timestamps) {
            replacements.push_back({timestamp.position, 1, timestamp.text});
        }
    }
    const PositionMap map(std::move(replacements));
    const auto& sorted = map.getReplacements();
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
        if (it->position < 0 ||
            it->position + it->length > static_cast<int>(result.content.size())) {
            continue;
        }
        result.content.replace(static_cast<std::size_t>(it->position),
                               static_cast<std::size_t>(it->length), it->text);
    }
    result.paraStarts = mapParagraphs(model.getParaStarts(payload.snapshot), map);
    result.styles = mapStyles(model.getStyles(payload.snapshot), map);
    if (isText) {
        for (const ClipboardTimestamp& timestamp : payload.timestamps) {
            result.timestamps.emplace_back(map.map(timestamp.position), timestamp.timestamp);
        }
        for (const ClipboardPersonChange& change : payload.personChanges) {
            result.personChanges.push_back({map.map(change.position), change.personName});
        }
    }

    if (!payload.prefix.empty() || !payload.suffix.empty()) {
        const int shift = static_cast<int>(payload.prefix.size());
        result.content = payload.prefix + result.content + payload.suffix;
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
