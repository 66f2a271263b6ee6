#include "import/Q7SchemaResolver.h"

#include "import/grammar/BuiltinGrammars.h"
#include "utils/xml/XmlUtils.h"

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/util/XMLResourceIdentifier.hpp>

#include <array>
#include <string>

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
        for (const GrammarEntry& entry : kGrammarTable) {
            m_treeGrammars.push_back(treeGrammar(builtinGrammar(entry.grammarFile)));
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
        std::string_view grammar = findGrammar(namespaceUri);
        if (grammar.empty()) {
            return nullptr;
        }
        for (std::size_t i = 0; i < m_treeGrammars.size(); ++i) {
            if (kGrammarTable[i].namespaceUri == namespaceUri) {
                grammar = m_treeGrammars[i];
            }
        }
        return new xercesc::MemBufInputSource(reinterpret_cast<const XMLByte*>(grammar.data()),
                                              grammar.size(), "Raw-XML-Doc", false);
    } catch (...) {
        // A namespace the transcoder cannot read names no built-in grammar.
        return nullptr;
    }
}
