#include "import/Q7SchemaResolver.h"

#include "import/grammar/BuiltinGrammars.h"
#include "utils/xml/XmlUtils.h"

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/util/XMLResourceIdentifier.hpp>

#include <array>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr std::array<Q7SchemaResolver::GrammarEntry, 8> kGrammarTable{{
    {Q7SchemaResolver::Q7PROJECT_V3_NAMESPACE, Q7SchemaResolver::Q7PROJECT_V3_SCHEMA_FILE},
    {Q7SchemaResolver::Q7PROJECT_V2_NAMESPACE, Q7SchemaResolver::Q7PROJECT_V2_SCHEMA_FILE},
    {Q7SchemaResolver::Q7PROJECT_V1_NAMESPACE, Q7SchemaResolver::Q7PROJECT_V1_SCHEMA_FILE},
    {Q7SchemaResolver::Q7A3_PROJECT_NAMESPACE, Q7SchemaResolver::Q7A3_PROJECT_SCHEMA_FILE},
    {Q7SchemaResolver::Q7_PROJECT_NAMESPACE, Q7SchemaResolver::Q7_PROJECT_SCHEMA_FILE},
    {Q7SchemaResolver::REFI_QDA_PROJECT_NAMESPACE, Q7SchemaResolver::REFI_QDA_PROJECT_SCHEMA_FILE},
    {Q7SchemaResolver::REFI_QDA_CODEBOOK_NAMESPACE,
     Q7SchemaResolver::REFI_QDA_CODEBOOK_SCHEMA_FILE},
    {Q7SchemaResolver::REFI_QDA_CODEBOOK_04_NAMESPACE,
     Q7SchemaResolver::REFI_QDA_CODEBOOK_04_SCHEMA_FILE},
}};

/// The grammar without its pattern facets (each written as one empty element).
std::string withoutPatterns(std::string_view grammar)
{
    constexpr std::string_view OPENING = "<xs:pattern ";
    std::string out;
    out.reserve(grammar.size());
    std::size_t from = 0;
    for (std::size_t at = grammar.find(OPENING); at != std::string_view::npos;
         at = grammar.find(OPENING, from)) {
        const std::size_t end = grammar.find("/>", at);
        if (end == std::string_view::npos) {
            break;
        }
        out.append(grammar.substr(from, at - from));
        from = end + 2;
    }
    out.append(grammar.substr(from));
    return out;
}

/// Every `what` in `text` replaced by `by`.
void replaceAll(std::string& text, std::string_view what, std::string_view by)
{
    for (std::size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + by.size())) {
        text.replace(at, what.size(), by);
    }
}

constexpr std::string_view XML_NAMESPACE_WILDCARD =
    "anyAttribute namespace=\"http://www.w3.org/XML/1998/namespace\" processContents=\"skip\"/>";

/// The prefix the grammar binds the namespace of XML Schema to ("xs", "xsd").
std::string schemaPrefix(std::string_view grammar)
{
    constexpr std::string_view BINDING = "=\"http://www.w3.org/2001/XMLSchema\"";
    const std::size_t at = grammar.find(BINDING);
    const std::size_t colon = at == std::string_view::npos ? at : grammar.rfind(':', at);
    if (colon == std::string_view::npos) {
        return "xs";
    }
    return std::string(grammar.substr(colon + 1, at - colon - 1));
}

/// The grammar with a place for the attributes of the XML namespace (xml:lang, xml:space,
/// xml:base, xml:id) on every element: they belong to every XML document, tools add them, and
/// the readers, which read their own attributes by name, pass over them. Each complex type gets
/// a wildcard of that namespace whose attributes are not checked; each element of a simple type
/// becomes one of a complex type with that simple content and the wildcard. The grammar files
/// write every complex type with its closing tag and every element of a simple type as one empty
/// tag.
std::string withXmlAttributes(std::string_view grammar)
{
    const std::string p = schemaPrefix(grammar) + ":";
    const std::string wildcard = "<" + p + std::string(XML_NAMESPACE_WILDCARD);
    std::string out(grammar);
    const std::string closing = "</" + p + "complexType>";
    for (std::size_t at = out.find(closing); at != std::string::npos;
         at = out.find(closing, at + wildcard.size() + closing.size())) {
        out.insert(at, wildcard);
    }
    std::set<std::string> simpleTypes;
    const std::string simpleType = "<" + p + "simpleType name=\"";
    for (std::size_t at = out.find(simpleType); at != std::string::npos;
         at = out.find(simpleType, at + 1)) {
        const std::size_t from = at + simpleType.size();
        simpleTypes.insert(out.substr(from, out.find('"', from) - from));
    }
    const auto isSimple = [&p, &simpleTypes](const std::string& type) {
        const std::size_t colon = type.find(':');
        return (type.rfind(p, 0) == 0 && type != p + "anyType") ||
               simpleTypes.count(colon == std::string::npos ? type : type.substr(colon + 1)) > 0;
    };
    const std::string element = "<" + p + "element ";
    for (std::size_t at = out.find(element); at != std::string::npos;
         at = out.find(element, at + 1)) {
        const std::size_t end = out.find('>', at);
        if (end == std::string::npos || out[end - 1] != '/') {
            continue;
        }
        const std::string tag = out.substr(at, end + 1 - at);
        const std::size_t typeAt = tag.find(" type=\"");
        if (typeAt == std::string::npos) {
            continue;
        }
        const std::size_t valueAt = typeAt + 7;
        const std::string type = tag.substr(valueAt, tag.find('"', valueAt) - valueAt);
        if (!isSimple(type)) {
            continue;
        }
        std::string open = tag.substr(0, typeAt) + tag.substr(valueAt + type.size() + 1);
        open.erase(open.size() - 2);
        open += ">";
        const std::string replacement = open + "<" + p + "complexType><" + p + "simpleContent><" +
                                        p + "extension base=\"" + type + "\">" + wildcard + "</" +
                                        p + "extension></" + p + "simpleContent></" + p +
                                        "complexType></" + p + "element>";
        out.replace(at, tag.size(), replacement);
    }
    return out;
}

/// The grammars as served, in the order of the table.
const std::vector<std::string>& servedGrammars()
{
    static const std::vector<std::string> grammars = [] {
        std::vector<std::string> all;
        for (const Q7SchemaResolver::GrammarEntry& entry : kGrammarTable) {
            all.push_back(withXmlAttributes(builtinGrammar(entry.grammarFile)));
        }
        return all;
    }();
    return grammars;
}

/// The grammar of a parse that builds the tree while a scan beside it checks everything: no
/// patterns, and ids, id references and integers typed as tokens. A token's value is collapsed
/// as theirs is, so the tree holds the same values, without the parser's table of every id and
/// every reference and without reading every number, which only the scan's checks need.
std::string treeGrammar(std::string_view grammar)
{
    std::string out = withoutPatterns(grammar);
    for (const char* attribute : {"type", "base"}) {
        for (const char* type : {"xs:ID", "xs:IDREF", "xs:integer", "xs:nonNegativeInteger"}) {
            const std::string quoted = std::string(attribute) + "=\"" + type + "\"";
            replaceAll(out, quoted, std::string(attribute) + "=\"xs:token\"");
        }
    }
    return out;
}

}  // namespace

Q7SchemaResolver::Q7SchemaResolver(Facets facets)
{
    if (facets == Facets::TREE) {
        for (const std::string& grammar : servedGrammars()) {
            m_treeGrammars.push_back(treeGrammar(grammar));
        }
    }
}

const std::string_view Q7SchemaResolver::Q7PROJECT_V3_PROJECT_SCHEMA =
    builtinGrammar(Q7SchemaResolver::Q7PROJECT_V3_SCHEMA_FILE);
const std::string_view Q7SchemaResolver::Q7PROJECT_V2_PROJECT_SCHEMA =
    builtinGrammar(Q7SchemaResolver::Q7PROJECT_V2_SCHEMA_FILE);
const std::string_view Q7SchemaResolver::Q7PROJECT_V1_PROJECT_SCHEMA =
    builtinGrammar(Q7SchemaResolver::Q7PROJECT_V1_SCHEMA_FILE);
const std::string_view Q7SchemaResolver::Q7A3_PROJECT_SCHEMA =
    builtinGrammar(Q7SchemaResolver::Q7A3_PROJECT_SCHEMA_FILE);
const std::string_view Q7SchemaResolver::Q7_PROJECT_SCHEMA =
    builtinGrammar(Q7SchemaResolver::Q7_PROJECT_SCHEMA_FILE);
const std::string_view Q7SchemaResolver::REFI_QDA_PROJECT_SCHEMA =
    builtinGrammar(Q7SchemaResolver::REFI_QDA_PROJECT_SCHEMA_FILE);
const std::string_view Q7SchemaResolver::REFI_QDA_CODEBOOK_SCHEMA =
    builtinGrammar(Q7SchemaResolver::REFI_QDA_CODEBOOK_SCHEMA_FILE);
const std::string_view Q7SchemaResolver::REFI_QDA_CODEBOOK_04_SCHEMA =
    builtinGrammar(Q7SchemaResolver::REFI_QDA_CODEBOOK_04_SCHEMA_FILE);

std::span<const Q7SchemaResolver::GrammarEntry> Q7SchemaResolver::grammarTable()
{
    return kGrammarTable;
}

std::string_view Q7SchemaResolver::findGrammar(std::string_view namespaceUri)
{
    for (const GrammarEntry& entry : kGrammarTable) {
        if (entry.namespaceUri == namespaceUri) {
            return builtinGrammar(entry.grammarFile);
        }
    }
    return {};
}

xercesc::InputSource* Q7SchemaResolver::resolveEntity(xercesc::XMLResourceIdentifier* identifier)
{
    if (identifier == nullptr ||
        identifier->getResourceIdentifierType() != xercesc::XMLResourceIdentifier::SchemaGrammar) {
        return nullptr;
    }
    try {
        const std::string namespaceUri = XmlUtils::xmlCh2Str(identifier->getNameSpace());
        const std::vector<std::string>& grammars =
            m_treeGrammars.empty() ? servedGrammars() : m_treeGrammars;
        for (std::size_t i = 0; i < kGrammarTable.size(); ++i) {
            if (kGrammarTable[i].namespaceUri == namespaceUri) {
                const std::string& grammar = grammars[i];
                return new xercesc::MemBufInputSource(
                    reinterpret_cast<const XMLByte*>(grammar.data()), grammar.size(), "Raw-XML-Doc",
                    false);
            }
        }
        return nullptr;
    } catch (...) {
        // A namespace the transcoder cannot read names no built-in grammar.
        return nullptr;
    }
}
