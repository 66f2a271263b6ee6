#pragma once

#include "clipboard/ClipboardModel.h"
#include "data/StyleList.h"
#include "utils/Range.h"
#include "utils/timestamp/Timestamp.h"

#include <list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

/// What goes to and comes from a clipboard backend.
struct ClipboardBackendData {
    std::wstring plainText;
    /// The token of the own format; empty when there is none.
    std::string token;
    /// The RTF document; empty when there is none (never filled by a read).
    std::string rtf;
};

/// Where a copied selection came from. Holds the document weakly, so a kept copy never keeps a
/// closed document alive.
struct ClipboardSource {
    std::weak_ptr<DataItem> document;
    Range range;

    /// While the source document exists: whether it is `document`. When it is gone or was never
    /// set: whether `document` is null.
    bool matches(const ClipboardDocumentPtr& document) const;
};

/// One speaker mark of a copied range.
struct ClipboardPersonChange {
    /// Offset of the speaker placeholder from the start of the copied range.
    int position = 0;
    std::wstring personName;
    /// The name followed by ": ".
    std::wstring label;
};

/// One timestamp of a copied range.
struct ClipboardTimestamp {
    /// Offset of the timestamp placeholder from the start of the copied range.
    int position = 0;
    /// As the source text stores it (without the text's time offset).
    Timestamp timestamp;
    /// The display time (with the offset) in the timestamp format of the copy.
    std::wstring text;
};

/// What is captured of one selection. Copies share one snapshot.
struct ClipboardPayload {
    /// Detached copy of the copied range; null when the model gave none.
    ClipboardDocumentPtr snapshot;
    /// Ascending position.
    std::vector<ClipboardPersonChange> personChanges;
    /// In the source text's timestamp order.
    std::vector<ClipboardTimestamp> timestamps;
    /// Put before the selection (memo label, opening quote sign).
    std::wstring prefix;
    /// Put after it (closing bracket, closing quote sign and reference).
    std::wstring suffix;
    /// The selection as plain text, speaker names and display times inline.
    std::wstring plainText;
};

struct ClipboardSelection {
    ClipboardSource source;
    ClipboardPayload payload;
};

/// The kept content of one copy.
struct ClipboardContent {
    std::vector<ClipboardSelection> selections;
    /// The whole plain text written to the system clipboard.
    std::wstring plainText;
    /// Joins the selections when they are pasted as one: always U+2029.
    std::wstring separator;
};

struct ClipboardReadResult {
    std::wstring plainText;
    /// The kept content, only when the clipboard still carries its token.
    std::optional<ClipboardContent> content;
};

struct MaterializedPersonChange {
    /// Where the speaker mark goes in the content.
    int position = 0;
    std::wstring personName;
};

/// A selection made ready for insertion into one target document; positions are relative to
/// its own content.
struct MaterializedClipboardSelection {
    std::wstring content;
    /// Paragraph starts as the document model's insert operation takes them.
    std::vector<int> paraStarts;
    StyleList styles;
    /// Timestamp placeholders in `content` with their stored timestamps; only for a text target.
    std::vector<std::pair<int, Timestamp>> timestamps;
    /// Only for a text target.
    std::vector<MaterializedPersonChange> personChanges;
};

/// The positions right after each U+2029 of `text`, ascending (none for position 0).
std::vector<int> paraStartsFromParaSeps(const std::wstring& text);
