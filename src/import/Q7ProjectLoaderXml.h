#pragma once

// Element and attribute helpers shared by the sources of the project file reader, over the
// compact tree of the file (`XmlTree`). Internal to the import library.

#include "utils/xml/XmlTree.h"
#include "utils/xml/XmlUtils.h"

#include <cctype>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// Static helpers only.
struct Q7ProjectXml {
    using DOMElement = XmlTreeElement;

    static std::u16string_view view(const XMLCh* text)
    {
        return text != nullptr ? std::u16string_view(text) : std::u16string_view();
    }

    /// The first child element of `parent` with that local name in the parent's namespace (no
    /// namespace under a parent without one); null when none or for a null parent.
    static DOMElement* getDirectChild(const DOMElement* parent, std::u16string_view localName)
    {
        if (parent == nullptr) {
            return nullptr;
        }
        const std::u16string_view ns = view(parent->getNamespaceURI());
        for (DOMElement* child = parent->getFirstElementChild(); child != nullptr;
             child = child->getNextElementSibling()) {
            if (view(child->getLocalName()) == localName && view(child->getNamespaceURI()) == ns) {
                return child;
            }
        }
        return nullptr;
    }

    /// The text content of the element, read in place where it holds no elements, as a
    /// paragraph does.
    static std::u16string_view textContent(const DOMElement* element)
    {
        return element->textContent();
    }

    /// Whether the element is `localName` in the namespace `namespaceUri`, whatever prefix the
    /// file binds that namespace to (or none, as the default namespace).
    static bool isNamed(const DOMElement* element, std::u16string_view namespaceUri,
                        std::u16string_view localName)
    {
        return element != nullptr && view(element->getLocalName()) == localName &&
               view(element->getNamespaceURI()) == namespaceUri;
    }

    static bool hasChildElements(const DOMElement* element)
    {
        return element != nullptr && element->getFirstElementChild() != nullptr;
    }

    static int countChildElements(const DOMElement* element)
    {
        return element != nullptr ? static_cast<int>(element->getChildElementCount()) : 0;
    }

    /// UTF-16 of the parser to a wide string (one element per code point); a lone surrogate
    /// becomes U+FFFD.
    static std::wstring toWide(std::u16string_view text)
    {
        std::wstring out;
        appendWide(out, text);
        return out;
    }
    /// The same, appended to `out`.
    static void appendWide(std::wstring& out, std::u16string_view text)
    {
        out.reserve(out.size() + text.size());
        for (size_t i = 0; i < text.size(); ++i) {
            const char32_t c = text[i];
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                text[i + 1] <= 0xDFFF) {
                out.push_back(
                    static_cast<wchar_t>(0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00)));
                ++i;
            } else if (c >= 0xD800 && c <= 0xDFFF) {
                out.push_back(static_cast<wchar_t>(0xFFFD));
            } else {
                out.push_back(static_cast<wchar_t>(c));
            }
        }
    }

    static bool hasAttr(const DOMElement* element, const char16_t* name)
    {
        return element->getAttributeNode(name) != nullptr;
    }

    /// The attribute as UTF-8; empty when missing.
    static std::string attr(const DOMElement* element, const char16_t* name)
    {
        const XMLCh* value = element->getAttribute(name);
        return value != nullptr && *value != 0 ? XmlUtils::xmlCh2Str(value) : std::string();
    }

    /// The attribute as a wide string; empty when missing.
    static std::wstring wattr(const DOMElement* element, const char16_t* name)
    {
        return toWide(view(element->getAttribute(name)));
    }

    /// The ASCII form of a numeric text; any other character becomes "?" so that it fails to
    /// parse.
    static std::string asciiNumber(std::u16string_view text)
    {
        std::string out;
        out.reserve(text.size());
        for (const char16_t c : text) {
            out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
        }
        return out;
    }

    /// The integer at the start of `text` (white space before it skipped, an optional sign);
    /// what follows it is ignored. Nothing when the text does not start with a number or the
    /// number does not fit 64 bits.
    static std::optional<std::int64_t> leadingInteger(std::string_view text)
    {
        std::size_t i = 0;
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])) != 0) {
            ++i;
        }
        bool negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            negative = text[i] == '-';
            ++i;
        }
        if (i >= text.size() || std::isdigit(static_cast<unsigned char>(text[i])) == 0) {
            return std::nullopt;
        }
        const std::uint64_t limit = negative ? std::uint64_t(INT64_MAX) + 1 : INT64_MAX;
        std::uint64_t value = 0;
        for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) != 0; ++i) {
            const auto digit = static_cast<std::uint64_t>(text[i] - '0');
            if (value > (limit - digit) / 10) {
                return std::nullopt;
            }
            value = value * 10 + digit;
        }
        if (negative) {
            return value == std::uint64_t(INT64_MAX) + 1 ? INT64_MIN
                                                         : -static_cast<std::int64_t>(value);
        }
        return static_cast<std::int64_t>(value);
    }
};
