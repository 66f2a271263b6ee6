#pragma once

#include "data/DocRange.h"
#include "utils/timestamp/Timestamp.h"

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

class Code;
class MediaProvider;
class Selection;

/// What an editor shows: one document range per block of its shown chain, in chain order.
using EditorData = std::vector<DocRange>;

/// The state record of an editor (how it shows its data).
struct EditorState {
    EditorState() { docIds.max_load_factor(1.0F); }

    bool showMemos = true;
    bool showUnderlines = true;
    /// The codes selected by the filter that built the content.
    std::vector<std::weak_ptr<Code>> selectedCodes;
    /// Ids of the documents of the shown blocks.
    std::unordered_set<int> docIds;
    std::shared_ptr<Selection> activeSelection;
    Timestamp lastTimestamp;
    DocRange highlightRange;
    DocRange coreHighlightRange;
    std::weak_ptr<MediaProvider> lastEditorMediaProvider;
    std::weak_ptr<MediaProvider> lastPlayerMediaProvider;
    /// Player position in milliseconds.
    std::int64_t mediaTime = 0;
    DocRange playRange;
    /// Player state; 1 playing.
    int mediaState = 0;
};
