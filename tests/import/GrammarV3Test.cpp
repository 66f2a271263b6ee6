/*
 * Checks the V3 project grammar against sample files that must be valid and against damaged copies
 * of one of them that must not be. The compiled grammar is first compared with its .xsd file,
 * since Xerces works from the program's own grammar and xmllint from the file. Both validators
 * then have to agree on each document, and without xmllint only the Xerces half runs. The damaged
 * copies exist as edit lists, applied to the text of full.q7project in memory.
 */
#include "import/Q7SchemaResolver.h"
#include "import/XmlLoader.h"

#include "import/XmlTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A literal text exchange, not a pattern. Only the first occurrence is changed, and `from` must
// match the sample byte for byte, including line breaks and indentation where it spans several
// lines.
struct Replacement {
    const char* from;
    const char* to;
};

boost::filesystem::path grammarPath()
{
    return sourceDir() / "src" / "import" / "grammar" / "q7project-V3-project.xsd";
}

bool xmllintInstalled()
{
    return std::system("command -v xmllint >/dev/null 2>&1") == 0;
}

/// Validates the file with xmllint against the grammar file, without network access.
bool xmllintAccepts(const boost::filesystem::path& file)
{
    const std::string command = "xmllint --noout --nonet --schema '" + grammarPath().string() +
                                "' '" + file.string() + "' >/dev/null 2>&1";
    // Exit status 0 alone means valid; a file or grammar that cannot be read is reported as a
    // rejection too.
    return std::system(command.c_str()) == 0;
}

class GrammarV3Test : public GrammarTest {};

const char* const kValidSamples[] = {"empty.q7project", "full.q7project", "beyond-writer.q7project",
                                     "other-prefix.q7project"};

}  // namespace

TEST_F(GrammarV3Test, CompiledGrammarIsTheGrammarFileAndNamesTheWrittenNamespace)
{
    EXPECT_EQ(std::string(Q7SchemaResolver::Q7PROJECT_V3_PROJECT_SCHEMA), readBytes(grammarPath()));
    const std::string targetNamespace =
        "targetNamespace=\"" + std::string(Q7SchemaResolver::Q7PROJECT_V3_NAMESPACE) + "\"";
    EXPECT_NE(std::string(Q7SchemaResolver::Q7PROJECT_V3_PROJECT_SCHEMA).find(targetNamespace),
              std::string::npos);
    // Compares only as many leading characters as the host has, so the part of the namespace
    // behind the host is left open here.
    EXPECT_EQ(
        Q7SchemaResolver::Q7PROJECT_V3_NAMESPACE.substr(0, Q7SchemaResolver::NAMESPACE_HOST.size()),
        Q7SchemaResolver::NAMESPACE_HOST);
}

TEST_F(GrammarV3Test, SampleFilesAreValid)
{
    for (const char* name : kValidSamples) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(xercesAcceptsFile(v3DataDir() / name));
    }
}

TEST_F(GrammarV3Test, SampleFilesAreValidForAnIndependentValidator)
{
    if (!xmllintInstalled()) {
        GTEST_SKIP() << "xmllint is not installed (Debian package libxml2-utils)";
    }
    for (const char* name : kValidSamples) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(xmllintAccepts(v3DataDir() / name));
    }
}

TEST_F(GrammarV3Test, InvalidFilesAreRejectedByBothValidators)
{
    struct Case {
        const char* name;
        std::vector<Replacement> edits;
    };
    // Each case should break one rule only. To empty the resources, the references to r_1 have to
    // go as well, or they would dangle; that edit is listed twice because each one removes a
    // single occurrence. The colour "FF8000F" has seven characters like "#FF8000", so its length
    // cannot be the reason for refusal.
    const Case cases[] = {
        {"resources present but empty",
         {{"<q7:resource id=\"r_1\" mimetype=\"audio/mpeg\" title=\"interview &amp; more\" "
           "uri=\"media/interview.mp3\"/>",
           ""},
          {" res=\"r_1\"", ""},
          {" res=\"r_1\"", ""}}},
        {"person of a text id that no element has", {{"document=\"t_0\"", "document=\"t_9\""}}},
        {"person of a code instead of a document", {{"document=\"t_0\"", "document=\"c_0\""}}},
        {"coding of a missing code", {{"code=\"c_1\"", "code=\"c_7\""}}},
        {"coding of a text instead of a code", {{"code=\"c_1\"", "code=\"t_0\""}}},
        {"dialog coding of a text instead of a code",
         {{"length=\"9\" createdUTC=\"2025-11-19T12:34:56\" modifiedUTC=\"2025-11-19T12:34:56\" "
           "code=\"c_0\"/>\n                </q7:codings>\n            </q7:dialogText>",
           "length=\"9\" code=\"t_0\"/>\n                </q7:codings>\n            "
           "</q7:dialogText>"}}},
        {"text media of a code instead of a resource", {{"res=\"r_1\"", "res=\"c_0\""}}},
        {"code parent is a text", {{"parent=\"c_0\"", "parent=\"t_0\""}}},
        {"range carries a person instead of meta information",
         {{"metaInfo=\"mi_0\"", "metaInfo=\"per_0\""}}},
        {"speaker meta information of a text", {{"person=\"per_0\"", "person=\"t_0\""}}},
        {"anchor source is no range",
         {{"sourceMetaInfoRange=\"mir_0\"", "sourceMetaInfoRange=\"c_0\""}}},
        {"anchor destination is no range",
         {{"destMetaInfoRange=\"mir_1\"", "destMetaInfoRange=\"t_0\""}}},
        {"duplicate id", {{"id=\"mir_2\"", "id=\"mir_0\""}}},
        {"colour in lower case", {{"#FF8000", "#ff8000"}}},
        {"colour without hash", {{"#FF8000", "FF8000F"}}},
        {"unknown style", {{"type=\"emphase\"", "type=\"shadow\""}}},
        {"media time with three hour digits", {{"99:59:59,999", "100:00:00,000"}}},
        {"media time with four fraction digits", {{"99:59:59,999", "99:59:59,9999"}}},
        {"time with a zone", {{"2025-11-20T08:00:00", "2025-11-20T08:00:00Z"}}},
        {"negative start", {{"start=\"4\" length=\"1\" type", "start=\"-4\" length=\"1\" type"}}},
        {"position that is no number", {{"pos=\"3\"", "pos=\"three\""}}},
        {"no project version", {{"<q7:projectVersion>3</q7:projectVersion>", ""}}},
        {"version after project version",
         {{"<q7:version>2026</q7:version>", ""},
          {"</q7:projectVersion>", "</q7:projectVersion><q7:version>2026</q7:version>"}}},
        {"comment without memo list",
         {{"<q7:memos/>\n                </q7:comment>", "</q7:comment>"}}},
        {"empty stylings",
         {{"<q7:styling start=\"0\" length=\"2\" type=\"bold\"/>", ""},
          {"<q7:styling start=\"4\" length=\"1\" type=\"emphase\"/>", ""}}},
        {"paragraph with an attribute", {{"<q7:p>ab</q7:p>", "<q7:p x=\"1\">ab</q7:p>"}}},
        {"unknown element", {{"</q7:groups>", "</q7:groups><q7:extra/>"}}},
        {"unqualified attribute in the namespace",
         {{"title=\"Interview 1\"", "q7:title=\"Interview 1\""}}},
        {"dialog without its conversation",
         {{"<q7:dialogText title=\"Conversation\"", "<q7:dialogOriginal title=\"Conversation\""},
          {"</q7:dialogText>", "</q7:dialogOriginal>"}}},
    };
    // Read once and copied for each case, so the edits of one case never reach the next.
    const std::string valid = readBytes(v3DataDir() / "full.q7project");
    ASSERT_FALSE(valid.empty());
    const bool lint = xmllintInstalled();
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string xml = valid;
        for (const Replacement& edit : c.edits) {
            const std::size_t at = xml.find(edit.from);
            // If the sample changes and a text is no longer found, the test stops here and names
            // it, instead of judging a document that was not damaged as intended.
            ASSERT_NE(at, std::string::npos) << edit.from;
            // The next edit searches the changed text from its start, so a repeated edit reaches
            // the next occurrence once the first is gone.
            xml.replace(at, std::string(edit.from).size(), edit.to);
        }
        EXPECT_FALSE(xercesAccepts(xml));
        // Makes sure that validation itself refused the document and said so in the log.
        EXPECT_TRUE(m_log.contains("Validation of XML failed."));
        if (lint) {
            EXPECT_FALSE(xmllintAccepts(dir.writeFile("case.q7project", xml)));
        }
        // Keeps this case's message from answering the log check of the following case.
        m_log.entries.clear();
    }
    // Reported only after all cases have been through Xerces, so a missing xmllint shows as a skip
    // without losing those results.
    if (!lint) {
        GTEST_SKIP() << "xmllint is not installed (Debian package libxml2-utils); only the "
                        "built-in validator was checked";
    }
}
