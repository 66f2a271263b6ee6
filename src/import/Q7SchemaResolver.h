#pragma once

#include <xercesc/util/XMLEntityResolver.hpp>

#include <span>
#include <string_view>

/// Hands the XML parser the program's built-in grammars, chosen by the namespace a document asks
/// a grammar for; the location the document names is ignored. Nothing else is ever answered: no
/// grammar, DTD or entity comes from disk or from a network (the parser is hardened so that it
/// does not look any further itself, see `XmlSecurity`).
///
/// The grammars come from a table of (namespace, grammar file) pairs over the grammar files
/// compiled into the program (`BuiltinGrammars.h`); a generation of the format slots in with one
/// file and one table row.
///
/// Stateless; any thread.
class Q7SchemaResolver : public xercesc::XMLEntityResolver {
public:
    /// The web host of every native namespace URI; the same in the grammars, the writer and here.
    static constexpr std::string_view NAMESPACE_HOST = "http://q7.example";

    /// The namespace of the current project file format (V3), written by the project writer.
    static constexpr std::string_view Q7PROJECT_V3_NAMESPACE = "http://q7.example/2026/q7projectV3";
    /// The grammar file of the V3 format as named in a written file's schema location hint.
    static constexpr std::string_view Q7PROJECT_V3_SCHEMA_FILE = "q7project-V3-project.xsd";

    /// The complete text of the V3 grammar.
    static const std::string_view Q7PROJECT_V3_PROJECT_SCHEMA;

    struct GrammarEntry {
        /// The namespace that a request must name exactly.
        std::string_view namespaceUri;
        /// The built-in grammar file answering it.
        std::string_view grammarFile;
    };

    /// The table of namespaces with a built-in grammar.
    static std::span<const GrammarEntry> grammarTable();

    /// The text of the built-in grammar of that namespace (exact comparison); empty when there
    /// is none.
    static std::string_view findGrammar(std::string_view namespaceUri);

    /// For a request of a schema grammar whose namespace has a built-in grammar: a new input
    /// source over that grammar (buffer id "Raw-XML-Doc"), owned by the caller (the parser).
    /// Null for any other request (schema imports, includes, redefines, DTDs, external entities,
    /// other namespaces). Never throws.
    xercesc::InputSource* resolveEntity(xercesc::XMLResourceIdentifier* identifier) override;
};
