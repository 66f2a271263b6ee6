#pragma once

#include "clipboard/ClipboardData.h"

#include <memory>

class Command;
class Document;

/// Inserts clipboard content made ready for one document (`Q7Clipboard::materializeCombinedFor`)
/// through the commands, so that the editor's paste is one undo step and undo restores the
/// document exactly. Main thread only.
class ClipboardPaste {
public:
    ClipboardPaste() = delete;

    /// Inserts `selection` at `position` of `document`: the text with its paragraph starts, in a
    /// `Text` its timestamps, then its stylings in place of those the text took over from its
    /// surroundings, then, in a `Text`, its speaker marks. A speaker's person is the document's
    /// first person of exactly that name, created when there is none; where no mark is placed,
    /// a speaker mark right behind the text gets its paragraph break.
    ///
    /// Each command runs and joins the undo group of the one before: the first joins `last`
    /// (null: it starts a new undo step), and `last` receives the command that later ones
    /// should join. Returns the end of the inserted text, moved by what the speaker marks
    /// inserted. A null document, an empty text or a position outside the content change
    /// nothing and return `position`.
    static int insert(const MaterializedClipboardSelection& selection,
                      const std::shared_ptr<Document>& document, int position,
                      std::shared_ptr<Command>& last);
};
