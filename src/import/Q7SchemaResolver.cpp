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

}  // namespace

Q7SchemaResolver::Q7SchemaResolver(Facets facets)
{
    if (facets == Facets::WITHOUT_PATTERNS) {
        for (const GrammarEntry& entry : kGrammarTable) {
            m_withoutPatterns.push_back(withoutPatterns(builtinGrammar(entry.grammarFile)));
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
        for (std::size_t i = 0; i < m_withoutPatterns.size(); ++i) {
            if (kGrammarTable[i].namespaceUri == namespaceUri) {
                grammar = m_withoutPatterns[i];
            }
        }
        return new xercesc::MemBufInputSource(reinterpret_cast<const XMLByte*>(grammar.data()),
                                              grammar.size(), "Raw-XML-Doc", false);
    } catch (...) {
        // A namespace the transcoder cannot read names no built-in grammar.
        return nullptr;
    }
}
