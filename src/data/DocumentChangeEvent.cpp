/*
 * Builds and compares the events that describe one document change, with the range either given by
 * the caller or taken from a replacement map.
 */
#include "data/DocumentChangeEvent.h"

#include "utils/TextReplacementMap.h"

DocumentChangeEvent::DocumentChangeEvent(Document* document, Range range, EditMode mode,
                                         DocumentProperty property)
    : m_document(document), m_range(range), m_mode(mode), m_property(property)
{
}

// The range is read from the member, since `map` is already moved from; this works because
// `replacementMap` is declared before `m_range`.
DocumentChangeEvent::DocumentChangeEvent(Document* document,
                                         std::shared_ptr<const TextReplacementMap> map)
    : replacementMap(std::move(map)), m_document(document),
      m_range(replacementMap ? replacementMap->sourceRange() : Range(0, 0)),
      m_mode(EditMode::REPLACE), m_property(DocumentProperty::CONTENT)
{
}

bool DocumentChangeEvent::operator==(const DocumentChangeEvent& other) const
{
    return m_document == other.m_document && m_range == other.m_range && m_mode == other.m_mode &&
           m_property == other.m_property && replacementMap == other.replacementMap;
}
