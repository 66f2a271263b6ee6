#pragma once

#include "utils/Range.h"

#include <memory>

class Document;
class TextReplacementMap;

/// The kind of a change, shared by the events and commands of documents, passages, codes,
/// groups, stylings and timestamps.
enum class EditMode : int {
    NEW = 0,
    CHANGE = 1,
    INSERT = 2,
    INSERT_UNSTYLED = 3,
    APPEND = 4,
    DELETE = 5,
    REPLACE = 6,
    MOVE_MEMBER = 7,
    EXPAND = 8,
    NARROW = 9,
    RENAME = 10,
    MOVE = 11,
    MERGE = 12,
    RESTORE = 14,
};

/// The aspect of a document that changed; the values are bits so that observers can test masks.
enum class DocumentProperty : int {
    CONTENT = 1,
    STYLES = 4,
    TITLE = 8,
    MEDIA = 16,
    TIMESTAMPS = 32,
    TIME_OFFSET = 128,
};

/// One change of a document as the document observers receive it. Does not own the document;
/// shares the replacement map of a bulk replacement.
class DocumentChangeEvent {
public:
    /// Without a replacement map.
    DocumentChangeEvent(Document* document, Range range, EditMode mode, DocumentProperty property);
    /// A replacement of several stretches of content: the map's source range, `REPLACE`,
    /// `CONTENT`. `map` must not be null.
    DocumentChangeEvent(Document* document, std::shared_ptr<const TextReplacementMap> map);

    Document* getDocument() const { return m_document; }
    /// In content coordinates before the change.
    Range getRange() const { return m_range; }
    EditMode getMode() const { return m_mode; }
    DocumentProperty getProperty() const { return m_property; }

    /// Equal when document, range, mode, property and the map pointer are equal.
    bool operator==(const DocumentChangeEvent& other) const;

    /// How old positions map to new ones for a replacement; empty otherwise.
    std::shared_ptr<const TextReplacementMap> replacementMap;

private:
    Document* m_document;
    Range m_range;
    EditMode m_mode;
    DocumentProperty m_property;
};
