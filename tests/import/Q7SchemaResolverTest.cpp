/*
 * Checks that the resolver picks a built-in grammar by namespace and request kind alone. One test
 * compares the resolver's static table with the compiled grammars; the others send Xerces resource
 * identifiers through the fixture's helper and look only at whether a source comes back, not at
 * its content.
 */
#include "import/Q7SchemaResolver.h"

#include "import/XmlTestSupport.h"
#include "import/grammar/BuiltinGrammars.h"

#include <gtest/gtest.h>
#include <xercesc/sax/InputSource.hpp>
#include <xercesc/util/XMLResourceIdentifier.hpp>

#include <memory>
#include <string>

namespace {

class Q7SchemaResolverTest : public XmlTest {
protected:
    std::unique_ptr<xercesc::InputSource>
    resolve(xercesc::XMLResourceIdentifier::ResourceIdentifierType type, const std::string& ns,
            const std::u16string& location = u"q7project-V3-project.xsd")
    {
        // Widening byte by byte is right only for ASCII namespaces. The identifier keeps bare
        // pointers, so both strings must outlive the resolveEntity call.
        const std::u16string name(ns.begin(), ns.end());
        xercesc::XMLResourceIdentifier identifier(type, location.c_str(), name.c_str());
        // The caller owns the returned source; null means the resolver declined the request.
        return std::unique_ptr<xercesc::InputSource>(m_resolver.resolveEntity(&identifier));
    }

    Q7SchemaResolver m_resolver;
};

}  // namespace

TEST_F(Q7SchemaResolverTest, EveryTableRowHasACompiledGrammarForItsNamespace)
{
    // With an empty table the loop would run zero times and check nothing.
    ASSERT_FALSE(Q7SchemaResolver::grammarTable().empty());
    for (const auto& entry : Q7SchemaResolver::grammarTable()) {
        SCOPED_TRACE(std::string(entry.namespaceUri));
        const std::string_view grammar = builtinGrammar(entry.grammarFile);
        ASSERT_FALSE(grammar.empty());
        EXPECT_EQ(Q7SchemaResolver::findGrammar(entry.namespaceUri), grammar);
        // Catches a row that pairs a namespace with some other schema's file, which the lookup
        // comparison above would let through.
        EXPECT_NE(grammar.find("targetNamespace=\"" + std::string(entry.namespaceUri) + "\""),
                  std::string_view::npos);
    }
    EXPECT_EQ(Q7SchemaResolver::findGrammar(Q7SchemaResolver::Q7PROJECT_V3_NAMESPACE),
              Q7SchemaResolver::Q7PROJECT_V3_PROJECT_SCHEMA);
}

TEST_F(Q7SchemaResolverTest, AnswersOnlySchemaRequestsOfKnownNamespaces)
{
    using Id = xercesc::XMLResourceIdentifier;
    const std::string v3(Q7SchemaResolver::Q7PROJECT_V3_NAMESPACE);
    struct Case {
        const char* name;
        Id::ResourceIdentifierType type;
        std::string ns;
        bool answered;
    };
    // Each refused row differs from the first in one respect, the request kind or the namespace;
    // the trailing slash shows that near matches do not count.
    const Case cases[] = {
        {"V3 grammar", Id::SchemaGrammar, v3, true},
        {"V3 namespace, import", Id::SchemaImport, v3, false},
        {"V3 namespace, include", Id::SchemaInclude, v3, false},
        {"V3 namespace, external entity", Id::ExternalEntity, v3, false},
        {"V3 namespace, unknown kind", Id::UnKnown, v3, false},
        {"other host", Id::SchemaGrammar, "http://other.example/2026/q7projectV3", false},
        {"trailing slash", Id::SchemaGrammar, v3 + "/", false},
        {"no namespace", Id::SchemaGrammar, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto source = resolve(c.type, c.ns);
        EXPECT_EQ(source != nullptr, c.answered);
    }
}

TEST_F(Q7SchemaResolverTest, TheLocationHintDoesNotMatter)
{
    const std::string v3(Q7SchemaResolver::Q7PROJECT_V3_NAMESPACE);
    for (const std::u16string location : {u"http://127.0.0.1:9/x.xsd", u"/no/such/file.xsd", u""}) {
        EXPECT_NE(resolve(xercesc::XMLResourceIdentifier::SchemaGrammar, v3, location), nullptr);
    }
}
