#pragma once

#include <xercesc/util/XMLEntityResolver.hpp>

#include <span>
#include <string>
#include <string_view>
#include <vector>

/// Hands the XML parser the program's built-in grammars, chosen by the namespace a document asks
/// a grammar for; the location the document names is ignored. Nothing else is ever answered: no
/// grammar, DTD or entity comes from disk or from a network (the parser is hardened so that it
/// does not look any further itself, see `XmlSecurity`).
///
/// The grammars come from a table of (namespace, grammar file) pairs over the grammar files
/// compiled into the program (`BuiltinGrammars.h`); a generation of the format slots in with one
/// file and one table row. They are served with a place on every element for the attributes of
/// the XML namespace (xml:lang, xml:space, ...), which belong to every XML document and which
/// the readers pass over: a file that a tool gave them is read as without them.
///
/// A resolver for a parse that builds a tree while a scan beside it checks the whole grammar
/// (`XmlLoader::setTreeResolver`) may serve the grammars without the checks that leave the tree
/// as it is: without their patterns (matching every time and colour) and with ids, id
/// references and integers typed as tokens (the parser keeps a table of every id and reference
/// to check them, and reads every number). The same elements, attributes and values, and so the
/// same tree.
///
/// Unchanged after construction; any thread.
class Q7SchemaResolver : public xercesc::XMLEntityResolver {
public:
    /// Which checks of the grammars are served: all, or those that a tree's parse beside a
    /// checking scan needs.
    enum class Facets { ALL, TREE };

    explicit Q7SchemaResolver(Facets facets = Facets::ALL);

    /// The web host of every native namespace URI; the same in the grammars, the writer and here.
    static constexpr std::string_view NAMESPACE_HOST = "http://q7.example";

    /// The namespace of the current project file format (V3), written by the project writer.
    static constexpr std::string_view Q7PROJECT_V3_NAMESPACE = "http://q7.example/2026/q7projectV3";
    /// The grammar file of the V3 format as named in a written file's schema location hint.
    static constexpr std::string_view Q7PROJECT_V3_SCHEMA_FILE = "q7project-V3-project.xsd";

    /// The complete text of the V3 grammar.
    static const std::string_view Q7PROJECT_V3_PROJECT_SCHEMA;

    /// The namespaces and grammar files of the earlier generations, which are read but never
    /// written: the V2 and V1 formats, and the project files of tarvik 3 (".q7a3") and tarvik 2
    /// (".q7").
    static constexpr std::string_view Q7PROJECT_V2_NAMESPACE = "http://q7.example/2025/q7projectV2";
    static constexpr std::string_view Q7PROJECT_V2_SCHEMA_FILE = "q7project-V2-project.xsd";
    static constexpr std::string_view Q7PROJECT_V1_NAMESPACE = "http://q7.example/2024/q7projectV1";
    static constexpr std::string_view Q7PROJECT_V1_SCHEMA_FILE = "q7project-V1-project.xsd";
    static constexpr std::string_view Q7A3_PROJECT_NAMESPACE = "http://q7.example/2020/tarvik";
    static constexpr std::string_view Q7A3_PROJECT_SCHEMA_FILE = "q7a3-project.xsd";
    static constexpr std::string_view Q7_PROJECT_NAMESPACE = "http://q7.example/2013/tarvik";
    static constexpr std::string_view Q7_PROJECT_SCHEMA_FILE = "q7-project.xsd";

    /// The complete texts of the grammars of the earlier generations. Set during static
    /// initialisation: read them from functions, not from other static initialisers.
    static const std::string_view Q7PROJECT_V2_PROJECT_SCHEMA;
    static const std::string_view Q7PROJECT_V1_PROJECT_SCHEMA;
    static const std::string_view Q7A3_PROJECT_SCHEMA;
    static const std::string_view Q7_PROJECT_SCHEMA;

    /// The namespaces of the REFI-QDA exchange formats: project (".qde" inside ".qdpx"), code
    /// book 1.0 (".qdc") and the earlier code book draft 0.4.
    static constexpr std::string_view REFI_QDA_PROJECT_NAMESPACE = "urn:QDA-XML:project:1.0";
    static constexpr std::string_view REFI_QDA_CODEBOOK_NAMESPACE = "urn:QDA-XML:codebook:1.0";
    static constexpr std::string_view REFI_QDA_CODEBOOK_04_NAMESPACE = "urn:QDA-XML:codebook:0:4";
    /// The published location of the REFI-QDA project and code book grammars, as written into
    /// schema location hints; the grammars themselves are built in.
    static constexpr std::string_view REFI_QDA_PROJECT_SCHEMA_URL =
        "https://www.qdasoftware.org/versions/Project/v1.0/Project.xsd";
    static constexpr std::string_view REFI_QDA_CODEBOOK_SCHEMA_URL =
        "https://www.qdasoftware.org/versions/Codebook/v1.0/Codebook.xsd";
    static constexpr std::string_view REFI_QDA_PROJECT_SCHEMA_FILE = "refi-qda-project-1.0.xsd";
    static constexpr std::string_view REFI_QDA_CODEBOOK_SCHEMA_FILE = "refi-qda-codebook-1.0.xsd";
    static constexpr std::string_view REFI_QDA_CODEBOOK_04_SCHEMA_FILE =
        "refi-qda-codebook-0.4.xsd";

    /// The complete texts of the REFI-QDA grammars.
    static const std::string_view REFI_QDA_PROJECT_SCHEMA;
    static const std::string_view REFI_QDA_CODEBOOK_SCHEMA;
    static const std::string_view REFI_QDA_CODEBOOK_04_SCHEMA;

    struct GrammarEntry {
        /// The namespace that a request must name exactly.
        std::string_view namespaceUri;
        /// The built-in grammar file answering it.
        std::string_view grammarFile;
    };

    /// The table of namespaces with a built-in grammar.
    static std::span<const GrammarEntry> grammarTable();

    /// The text of the built-in grammar file of that namespace (exact comparison); empty when
    /// there is none.
    static std::string_view findGrammar(std::string_view namespaceUri);

    /// For a request of a schema grammar whose namespace has a built-in grammar: a new input
    /// source over that grammar (buffer id "Raw-XML-Doc"), owned by the caller (the parser).
    /// Null for any other request (schema imports, includes, redefines, DTDs, external entities,
    /// other namespaces). Never throws.
    xercesc::InputSource* resolveEntity(xercesc::XMLResourceIdentifier* identifier) override;

private:
    /// The grammars served to a tree's parse, in the order of the table; empty when all checks
    /// are served.
    std::vector<std::string> m_treeGrammars;
};
