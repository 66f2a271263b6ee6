#pragma once

// Values and small helpers that several of the editor's source files share.

#include "data/Document.h"
#include "gui/editor/Block.h"
#include "settings/PreferenceManager.h"

#include <cstddef>
#include <vector>

/// Scroll mode of the caret commands: bring the caret into view after the edit.
inline constexpr int CARET_SCROLL = 9;
/// Document types as `Document::getDocType` answers them.
inline constexpr int TEXT_DOC_TYPE = 1;
inline constexpr int MEMO_DOC_TYPE = 2;
/// The player's state while it plays (`setMediaState`).
inline constexpr int MEDIA_STATE_PLAYING = 1;
/// Undo context of replacing the selections' text.
inline constexpr int REPLACE_CONTEXT = 23;
/// Undo context of speaker assignments.
inline constexpr int PERSON_CONTEXT = 16;

/// The type of the document `block` shows; 0 for a block without one.
inline int docTypeOf(const Block* block)
{
    const std::shared_ptr<Document>& document = block->getDocument();
    return document ? document->getDocType() : 0;
}

/// How many blocks ahead a walk of the chain asks the cache for: enough to cover a load from
/// memory, few enough that the fields are still there when the walk arrives.
inline constexpr std::size_t WALK_PREFETCH_DISTANCE = 12;

/// Asks the cache for the block that the last index (`index`, possibly stale since) holds the
/// prefetch distance behind `block`: a walk of a chain changed in a few places meets it soon.
/// `head` adds the document and range of the block.
inline void prefetchBlockAhead(const std::vector<Block*>& index, const Block* block, bool head)
{
    const int slot = block->getIndexSlot();
    const std::size_t ahead = static_cast<std::size_t>(slot) + WALK_PREFETCH_DISTANCE;
    if (slot < 0 || ahead >= index.size()) {
        return;
    }
    if (head) {
        block->prefetchWalkAndHeadOf(index[ahead]);
    } else {
        block->prefetchWalkFieldsOf(index[ahead]);
    }
}

/// A switch of the program settings; off while no settings are loaded.
inline bool mainPref(const wxString& key)
{
    return mainPrefs != nullptr && mainPrefs->GetPrefBool(key);
}
