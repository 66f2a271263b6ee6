#pragma once

#include "utils/xml/XmlSecurity.h"

#include <xercesc/util/XercesDefs.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class XmlTree;

/// One attribute of an `XmlTreeElement`: its name as written (prefix included) and its value
/// as the parser handed it over (normalised and defaulted as the grammar says).
class XmlTreeAttribute {
public:
    const XMLCh* getName() const { return m_name; }
    const XMLCh* getValue() const { return m_value; }

private:
    friend class XmlTreeBuilder;
    const XMLCh* m_name = nullptr;
    const XMLCh* m_value = nullptr;
};

/// An element of an `XmlTree`, read with the names of the library's DOM so that a reader can
/// walk either: elements, attributes and the text content, nothing else (comments and
/// processing instructions are left out, character data and sections are one text). Every
/// string is owned by the tree, null-terminated, and lives as long as the tree.
class XmlTreeElement {
public:
    /// The name as written, prefix included ("q7:text").
    const XMLCh* getTagName() const { return m_name->qualified; }
    /// The name without its prefix; null when the parse did not process namespaces.
    const XMLCh* getLocalName() const { return m_name->local; }
    /// Null for an element in no namespace.
    const XMLCh* getNamespaceURI() const { return m_name->namespaceUri; }

    XmlTreeElement* getFirstElementChild() const { return m_firstChild; }
    XmlTreeElement* getNextElementSibling() const { return m_nextSibling; }
    XMLSize_t getChildElementCount() const { return m_childCount; }

    /// The attribute of that name as written; null when the element has none.
    const XmlTreeAttribute* getAttributeNode(const XMLCh* name) const;
    /// The value of the attribute of that name as written; an empty string when there is none.
    const XMLCh* getAttribute(const XMLCh* name) const;
    std::size_t getAttributeCount() const { return m_attributeCount; }
    const XmlTreeAttribute& getAttributeAt(std::size_t index) const { return m_attributes[index]; }

    /// The text of the element and of all its descendants in document order, as the DOM's
    /// `getTextContent` gives it. Read in place for an element without child elements; made
    /// once and kept by the tree otherwise.
    std::u16string_view textContent() const;
    /// The same, null-terminated.
    const XMLCh* getTextContent() const { return textContent().data(); }

private:
    friend class XmlTree;
    friend class XmlTreeBuilder;

    /// The three names of one kind of element, shared by all of its elements.
    struct Name {
        const XMLCh* qualified = nullptr;
        const XMLCh* local = nullptr;
        const XMLCh* namespaceUri = nullptr;
    };
    /// A run of character data that stands after `childrenBefore` child elements.
    struct Text {
        std::u16string_view text;
        XMLSize_t childrenBefore = 0;
        Text* next = nullptr;
    };

    const Name* m_name = nullptr;
    XmlTree* m_tree = nullptr;
    const XmlTreeAttribute* m_attributes = nullptr;
    std::size_t m_attributeCount = 0;
    XmlTreeElement* m_firstChild = nullptr;
    XmlTreeElement* m_lastChild = nullptr;
    XmlTreeElement* m_nextSibling = nullptr;
    XMLSize_t m_childCount = 0;
    Text* m_firstText = nullptr;
    Text* m_lastText = nullptr;
    /// The text content of an element with child elements, once asked for.
    mutable const XMLCh* m_joinedText = nullptr;
    mutable std::size_t m_joinedLength = 0;
};

/// The elements of one parsed document (`XmlTreeParser`), built in about half the time of the
/// library's DOM: no node for an attribute or a run of white space, no per-node bookkeeping,
/// the names of each kind of element and attribute held once. Read on one thread at a time (the text
/// content of an element with child elements is joined on the first read).
class XmlTree {
public:
    XmlTree();
    XmlTree(const XmlTree&) = delete;
    XmlTree& operator=(const XmlTree&) = delete;
    ~XmlTree();

    /// The document element; null when the parse did not get to one.
    XmlTreeElement* getRootElement() const { return m_root; }

private:
    friend class XmlTreeBuilder;
    friend class XmlTreeElement;

    /// Uninitialised memory of the tree, aligned for any of its records.
    void* allocate(std::size_t bytes);
    template <class T> T* make() { return new (allocate(sizeof(T))) T(); }
    /// A null-terminated copy of the text.
    const XMLCh* copy(std::u16string_view text);
    /// The one copy of a name.
    const XMLCh* intern(std::u16string_view name);

    struct ViewHash {
        using is_transparent = void;
        std::size_t operator()(std::u16string_view text) const
        {
            return std::hash<std::u16string_view>()(text);
        }
    };

    std::vector<std::unique_ptr<std::byte[]>> m_blocks;
    std::byte* m_free = nullptr;
    std::size_t m_freeBytes = 0;
    std::unordered_map<std::u16string_view, const XMLCh*, ViewHash, std::equal_to<>> m_names;
    /// The element names by qualified name and namespace id (`XmlTreeParser::elementName`).
    std::unordered_map<std::u16string_view, const XmlTreeElement::Name*, ViewHash, std::equal_to<>>
        m_elementNames;
    XmlTreeElement* m_root = nullptr;
};

/// A hardened parser (`XmlSecurity`) that builds an `XmlTree` from what the scanner reports:
/// the same elements, names, attribute values (normalised and defaulted by the grammar when it
/// validates) and text as the library's DOM parser would build with the same settings, white
/// space that the grammar calls ignorable left out unless `setIncludeIgnorableWhitespace`.
/// Validation, namespaces, schema and handlers are set as on any SAX parser.
class XmlTreeParser : public HardenedSAXParser {
public:
    XmlTreeParser();
    ~XmlTreeParser() override;
    XmlTreeParser(const XmlTreeParser&) = delete;
    XmlTreeParser& operator=(const XmlTreeParser&) = delete;

    void setIncludeIgnorableWhitespace(bool include);

    /// The tree of the last parse (complete only when the parse succeeded); null before a parse
    /// or after a take. The parser keeps nothing of it.
    std::unique_ptr<XmlTree> takeTree();

private:
    class Builder;
    std::unique_ptr<Builder> m_builder;
};
