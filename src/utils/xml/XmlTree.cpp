/*
 * Builds a compact element tree from the scanner's events and answers reads of it. `startDocument`
 * makes a fresh tree, `startElement` links a new element under the top of the stack of open
 * elements, and `endElement` pops it; both first flush the gathered characters, so that each run
 * lands in the right place. Records and strings lie in the tree's own blocks and are released with
 * it, so the pointers between them carry no ownership. Names go through lookup tables and are
 * shared, while values and text are copied each time.
 */
#include "utils/xml/XmlTree.h"

#include <xercesc/framework/XMLAttr.hpp>
#include <xercesc/framework/XMLDocumentHandler.hpp>
#include <xercesc/framework/XMLElementDecl.hpp>
#include <xercesc/util/XMLString.hpp>

#include <algorithm>
#include <cstring>
#include <new>

namespace {

/// Most blocks of a tree: large enough that a tree of some ten megabytes takes a few thousand.
constexpr std::size_t BLOCK_BYTES = std::size_t{1} << 20;
/// From this size on an allocation gets a block of its own, so that a long text wastes no
/// block's remainder.
constexpr std::size_t OWN_BLOCK_BYTES = BLOCK_BYTES / 8;

// Stands in for a missing value, so that callers get a readable, terminated string and not null.
const XMLCh kEmpty[] = {0};

// Null and the empty string become the same empty view, so comparisons need no null check.
std::u16string_view view(const XMLCh* text)
{
    return text != nullptr ? std::u16string_view(text) : std::u16string_view();
}

}  // namespace

XmlTree::XmlTree() = default;
XmlTree::~XmlTree() = default;

// Cuts requests one after another from the current block. Only raw bytes are released at the end
// and no destructor runs, so a record placed here must not own anything.
void* XmlTree::allocate(std::size_t bytes)
{
    constexpr std::size_t align = alignof(std::max_align_t);
    // Rounding up keeps `m_free` aligned for the next request: with an alignment of 16, 20 bytes
    // become (20 + 15) / 16 * 16 = 32.
    bytes = (bytes + align - 1) / align * align;
    // From 131072 bytes on. `m_free` and `m_freeBytes` stay as they are, so the current block goes
    // on serving small requests.
    if (bytes >= OWN_BLOCK_BYTES) {
        m_blocks.push_back(std::make_unique_for_overwrite<std::byte[]>(bytes));
        return m_blocks.back().get();
    }
    // The rest of the old block is given up. The request is below an eighth of a block here, so it
    // fits the new one and the loss stays below that too.
    if (bytes > m_freeBytes) {
        m_blocks.push_back(std::make_unique_for_overwrite<std::byte[]>(BLOCK_BYTES));
        m_free = m_blocks.back().get();
        m_freeBytes = BLOCK_BYTES;
    }
    void* memory = m_free;
    m_free += bytes;
    m_freeBytes -= bytes;
    return memory;
}

const XMLCh* XmlTree::copy(std::u16string_view text)
{
    // One unit more for the terminator, since a view need not have one behind it.
    auto* out = static_cast<XMLCh*>(allocate((text.size() + 1) * sizeof(XMLCh)));
    std::copy(text.begin(), text.end(), out);
    out[text.size()] = 0;
    return out;
}

const XMLCh* XmlTree::intern(std::u16string_view name)
{
    if (const auto found = m_names.find(name); found != m_names.end()) {
        return found->second;
    }
    const XMLCh* own = copy(name);
    // The key must view the tree's copy: the caller's buffer may be reused or gone by the next
    // lookup.
    m_names.emplace(std::u16string_view(own, name.size()), own);
    return own;
}

const XmlTreeAttribute* XmlTreeElement::getAttributeNode(const XMLCh* name) const
{
    const std::u16string_view wanted = view(name);
    for (std::size_t i = 0; i < m_attributeCount; ++i) {
        if (view(m_attributes[i].getName()) == wanted) {
            return &m_attributes[i];
        }
    }
    return nullptr;
}

// A missing attribute and one with an empty value look alike here; `getAttributeNode` tells them
// apart.
const XMLCh* XmlTreeElement::getAttribute(const XMLCh* name) const
{
    const XmlTreeAttribute* attribute = getAttributeNode(name);
    return attribute != nullptr ? attribute->getValue() : kEmpty;
}

std::u16string_view XmlTreeElement::textContent() const
{
    if (m_firstChild == nullptr) {
        if (m_firstText == nullptr) {
            return {kEmpty, 0};
        }
        if (m_firstText == m_lastText) {
            return m_firstText->text;
        }
    }
    // A joined text that is empty still has a non-null pointer (to its terminator), so it too is
    // joined only once. Text added to the element afterwards would not show.
    if (m_joinedText == nullptr) {
        std::u16string joined;
        const Text* text = m_firstText;
        XMLSize_t index = 0;
        // Merges runs and children by position. For "<p>a<b>c</b>d</p>" the runs are "a" (after 0
        // children) and "d" (after 1): "a" is added at index 0, then the child's "c", then "d" at
        // index 1, giving "acd". The last round has a null child, which picks up the text after
        // the last child; the break must come before the loop steps on from it.
        for (const XmlTreeElement* child = m_firstChild;; child = child->m_nextSibling) {
            for (; text != nullptr && text->childrenBefore == index; text = text->next) {
                joined += text->text;
            }
            if (child == nullptr) {
                break;
            }
            joined += child->textContent();
            ++index;
        }
        m_joinedText = m_tree->copy(joined);
        m_joinedLength = joined.size();
    }
    return {m_joinedText, m_joinedLength};
}

/// Receives the scanner's reports through the parser (an advanced document handler, which the
/// parser hands everything it gets) and builds the tree.
class XmlTreeBuilder : public xercesc::XMLDocumentHandler {
public:
    explicit XmlTreeBuilder(const xercesc::SAXParser& parser) : m_parser(parser) {}

    bool includeIgnorableWhitespace = false;

    std::unique_ptr<XmlTree> takeTree()
    {
        // The open elements point into the tree that is handed over, and after a stopped parse
        // some may be left.
        m_open.clear();
        m_text.clear();
        return std::move(m_tree);
    }

    void startDocument() override
    {
        m_tree = std::make_unique<XmlTree>();
        // Elements left by a stopped parse belong to the tree just replaced; kept, they would
        // become the parent of the new root.
        m_open.clear();
        m_text.clear();
    }
    void startElement(const xercesc::XMLElementDecl& elemDecl, const unsigned int urlId,
                      const XMLCh* const elemPrefix,
                      const xercesc::RefVectorOf<xercesc::XMLAttr>& attrList,
                      const XMLSize_t attrCount, const bool isEmpty, const bool isRoot) override;
    void endElement(const xercesc::XMLElementDecl&, const unsigned int, const bool,
                    const XMLCh* const) override
    {
        // Before the pop, since the text belongs to the element that ends here.
        flushText();
        if (!m_open.empty()) {
            m_open.pop_back();
        }
    }
    void docCharacters(const XMLCh* const chars, const XMLSize_t length, const bool) override
    {
        // Only gathers: the scanner may deliver one text in several pieces, and pieces around a
        // comment join into one run. Characters outside the root element are dropped.
        if (!m_open.empty()) {
            m_text.append(chars, length);
        }
    }
    void ignorableWhitespace(const XMLCh* const chars, const XMLSize_t length,
                             const bool cdataSection) override
    {
        if (includeIgnorableWhitespace) {
            docCharacters(chars, length, cdataSection);
        }
    }
    void docComment(const XMLCh* const) override {}
    void docPI(const XMLCh* const, const XMLCh* const) override {}
    void endDocument() override {}
    void endEntityReference(const xercesc::XMLEntityDecl&) override {}
    void resetDocument() override {}
    void startEntityReference(const xercesc::XMLEntityDecl&) override {}
    void XMLDecl(const XMLCh* const, const XMLCh* const, const XMLCh* const,
                 const XMLCh* const) override
    {
    }

private:
    /// Hands the character data gathered since the last element start or end to the open
    /// element.
    void flushText();
    const XmlTreeElement::Name* elementName(const xercesc::XMLElementDecl& decl, unsigned int urlId,
                                            const XMLCh* prefix);

    const xercesc::SAXParser& m_parser;
    std::unique_ptr<XmlTree> m_tree;
    std::vector<XmlTreeElement*> m_open;
    std::u16string m_text;
    std::u16string m_key;
};

// Gives the builder the nested name the header declares. Friendship is not inherited, so code
// touching private members of the tree must stay in `XmlTreeBuilder`.
class XmlTreeParser::Builder : public XmlTreeBuilder {
public:
    using XmlTreeBuilder::XmlTreeBuilder;
};

// The builder only stores the reference here and first uses it during a parse.
XmlTreeParser::XmlTreeParser() : m_builder(std::make_unique<Builder>(*this))
{
    installAdvDocHandler(m_builder.get());
}

// The base class outlives `m_builder` during destruction, so the handler is taken off its list
// first.
XmlTreeParser::~XmlTreeParser()
{
    removeAdvDocHandler(m_builder.get());
}

void XmlTreeParser::setIncludeIgnorableWhitespace(bool include)
{
    m_builder->includeIgnorableWhitespace = include;
}

std::unique_ptr<XmlTree> XmlTreeParser::takeTree()
{
    return m_builder->takeTree();
}

// Finds the shared name record by a key made in `m_key`, a scratch buffer reused for each element;
// only the first element of a kind adds to the tree.
const XmlTreeElement::Name* XmlTreeBuilder::elementName(const xercesc::XMLElementDecl& decl,
                                                        unsigned int urlId, const XMLCh* prefix)
{
    const bool namespaces = m_parser.getDoNamespaces();
    m_key.clear();
    if (namespaces) {
        if (prefix != nullptr && *prefix != 0) {
            m_key += prefix;
            m_key += u':';
        }
        m_key += view(decl.getBaseName());
        // The namespace's id after the name: one name in two namespaces is two kinds.
        m_key += u'\0';
        // The id is split into two 16-bit units, low half first: 3 gives 3 and 0, 70000 gives 4464
        // and 1.
        m_key += static_cast<char16_t>(urlId & 0xFFFF);
        m_key += static_cast<char16_t>(urlId >> 16);
    } else {
        m_key += view(decl.getFullName());
    }
    if (const auto found = m_tree->m_elementNames.find(m_key);
        found != m_tree->m_elementNames.end()) {
        return found->second;
    }
    auto* name = m_tree->make<XmlTreeElement::Name>();
    const XMLCh* ownKey = m_tree->copy(m_key);
    if (namespaces) {
        // The first null unit ends the qualified name, as XML names cannot contain one; zero units
        // of the id come only after it.
        const std::size_t end = m_key.find(u'\0');
        name->qualified = m_tree->intern(std::u16string_view(m_key).substr(0, end));
        name->local = m_tree->intern(view(decl.getBaseName()));
        // As in the DOM, an empty namespace name is none.
        if (const std::u16string_view uri = view(m_parser.getURIText(urlId)); !uri.empty()) {
            name->namespaceUri = m_tree->intern(uri);
        }
    } else {
        name->qualified = m_tree->intern(m_key);
    }
    m_tree->m_elementNames.emplace(std::u16string_view(ownKey, m_key.size()), name);
    return name;
}

void XmlTreeBuilder::startElement(const xercesc::XMLElementDecl& elemDecl, const unsigned int urlId,
                                  const XMLCh* const elemPrefix,
                                  const xercesc::RefVectorOf<xercesc::XMLAttr>& attrList,
                                  const XMLSize_t attrCount, const bool isEmpty, const bool)
{
    // Must precede the linking below: the text goes to the parent with its child count before this
    // element is added.
    flushText();
    auto* element = m_tree->make<XmlTreeElement>();
    element->m_tree = m_tree.get();
    element->m_name = elementName(elemDecl, urlId, elemPrefix);
    if (attrCount > 0) {
        auto* attributes =
            static_cast<XmlTreeAttribute*>(m_tree->allocate(attrCount * sizeof(XmlTreeAttribute)));
        // Bounded by `attrCount` and not by the list's size, as the scanner reuses the list and
        // may keep unused entries in it. Names and values are copied for the same reason.
        for (XMLSize_t i = 0; i < attrCount; ++i) {
            const xercesc::XMLAttr* attribute = attrList.elementAt(i);
            XmlTreeAttribute* own = new (&attributes[i]) XmlTreeAttribute();
            own->m_name = m_tree->intern(view(attribute->getQName()));
            own->m_value = m_tree->copy(view(attribute->getValue()));
        }
        element->m_attributes = attributes;
        element->m_attributeCount = attrCount;
    }
    if (m_open.empty()) {
        m_tree->m_root = element;
    } else {
        XmlTreeElement* parent = m_open.back();
        if (parent->m_lastChild == nullptr) {
            parent->m_firstChild = element;
        } else {
            parent->m_lastChild->m_nextSibling = element;
        }
        parent->m_lastChild = element;
        ++parent->m_childCount;
    }
    // No end is reported for an empty element; pushed, it would stay open and take its following
    // siblings as children.
    if (!isEmpty) {
        m_open.push_back(element);
    }
}

void XmlTreeBuilder::flushText()
{
    if (m_text.empty() || m_open.empty()) {
        m_text.clear();
        return;
    }
    XmlTreeElement* element = m_open.back();
    auto* text = m_tree->make<XmlTreeElement::Text>();
    text->text = std::u16string_view(m_tree->copy(m_text), m_text.size());
    // In "<p>a<b/>c</p>" this is 0 for "a" and 1 for "c", which is what `textContent` merges by.
    text->childrenBefore = element->m_childCount;
    if (element->m_lastText == nullptr) {
        element->m_firstText = text;
    } else {
        element->m_lastText->next = text;
    }
    element->m_lastText = text;
    m_text.clear();
}
