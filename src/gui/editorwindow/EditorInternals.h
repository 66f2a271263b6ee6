#pragma once

// Values and small helpers that several of the editor's source files share.

#include "data/Document.h"
#include "gui/editor/Block.h"
#include "settings/PreferenceManager.h"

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

/// A switch of the program settings; off while no settings are loaded.
inline bool mainPref(const wxString& key)
{
    return mainPrefs != nullptr && mainPrefs->GetPrefBool(key);
}
