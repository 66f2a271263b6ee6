/*
 * Checks the code book XML that QdcWriter builds and the .qdc file that RefiExport::writeCodebook
 * saves. The tests read elements and attributes straight from the tinyxml2 document the writer
 * hands out, and where validity matters they run the XML text through the built-in grammars. One
 * test goes through a real file and also asks xmllint. The expected names, colours and memo texts
 * come from RefiSampleProject, so a change to that sample has to be followed here.
 */
#include "export/QdcWriter.h"

#include "export/RefiExport.h"
#include "export/RefiExportFixture.h"
#include "export/RefiExportUtils.h"
#include "import/XmlTestSupport.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <string>

namespace {

std::string print(tinyxml2::XMLDocument& document)
{
    // Without a FILE the printer collects the text in memory. That buffer dies with the printer,
    // so the text is returned as a std::string copy.
    tinyxml2::XMLPrinter printer(nullptr, false);
    document.Print(&printer);
    return printer.CStr();
}

class QdcWriterTest : public XmlTest {};

}  // namespace

TEST_F(QdcWriterTest, WritesTheCodeTreeWithColoursAndMemoDescriptions)
{
    RefiSampleProject sample;
    QdcWriter writer(sample.project);
    tinyxml2::XMLDocument& document = writer.getDocument();
    const tinyxml2::XMLElement* root = document.RootElement();
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->Name(), "CodeBook");
    EXPECT_STREQ(root->Attribute("xmlns"), "urn:QDA-XML:codebook:1.0");
    EXPECT_STREQ(root->Attribute("origin"), "q7 2026.2.0");
    EXPECT_NE(std::string(root->Attribute("xsi:schemaLocation"))
                  .find("/versions/Codebook/v1.0/Codebook.xsd"),
              std::string::npos);

    const tinyxml2::XMLElement* parent = root->FirstChildElement("Codes")->FirstChildElement();
    ASSERT_NE(parent, nullptr);
    EXPECT_STREQ(parent->Attribute("name"), "Parent \xC3\xA4");
    EXPECT_STREQ(parent->Attribute("color"), "#FF0000");
    EXPECT_STREQ(parent->Attribute("isCodable"), "true");
    EXPECT_STREQ(parent->FirstAttribute()->Name(), "name") << "attribute order";
    // The description joins the memos in the order they were added, with a blank line between
    // them. The paragraph separator U+2029 inside memo A becomes a single line break.
    EXPECT_STREQ(parent->FirstChildElement("Description")->GetText(), "memo A\nline two\n\nmemo B");
    const tinyxml2::XMLElement* child = parent->FirstChildElement("Code");
    ASSERT_NE(child, nullptr);
    EXPECT_STREQ(child->Attribute("name"), "Child");
    EXPECT_EQ(child->FirstChildElement("Description"), nullptr) << "no memo, no description";
    const tinyxml2::XMLElement* other = parent->NextSiblingElement("Code");
    ASSERT_NE(other, nullptr);
    EXPECT_STREQ(other->Attribute("color"), "#123456");
    ASSERT_NE(other->FirstChildElement("Description"), nullptr) << "an empty memo still counts";

    const std::string xml = print(document);
    EXPECT_TRUE(validatesBuiltIn(xml)) << xml;
}

TEST_F(QdcWriterTest, TheWrittenFileValidatesAgainstThePublishedGrammar)
{
    RefiSampleProject sample;
    TempDir dir;
    const auto file = dir / "codes.qdc";
    ASSERT_TRUE(RefiExport::writeCodebook(sample.project, file));
    // The built-in check stands before the xmllint one, because the macro skips the test where
    // that tool is missing.
    EXPECT_TRUE(validatesBuiltIn(dir.readFile("codes.qdc")));
    EXPECT_XMLLINT_VALID(dir, file, Q7SchemaResolver::REFI_QDA_CODEBOOK_SCHEMA);
}

TEST_F(QdcWriterTest, TheWritersNameTheNamespacesTheReaderKnows)
{
    EXPECT_EQ(RefiExportUtils::PROJECT_NAMESPACE, Q7SchemaResolver::REFI_QDA_PROJECT_NAMESPACE);
    EXPECT_EQ(RefiExportUtils::CODEBOOK_NAMESPACE, Q7SchemaResolver::REFI_QDA_CODEBOOK_NAMESPACE);
    EXPECT_EQ(RefiExportUtils::PROJECT_SCHEMA_URL, Q7SchemaResolver::REFI_QDA_PROJECT_SCHEMA_URL);
    EXPECT_EQ(RefiExportUtils::CODEBOOK_SCHEMA_URL, Q7SchemaResolver::REFI_QDA_CODEBOOK_SCHEMA_URL);
}

TEST_F(QdcWriterTest, AProjectWithoutCodesGivesAnEmptyCodesElement)
{
    const auto project = ProjectRegistry::create();
    QdcWriter writer(project);
    const tinyxml2::XMLElement* codes =
        writer.getDocument().RootElement()->FirstChildElement("Codes");
    ASSERT_NE(codes, nullptr);
    EXPECT_EQ(codes->FirstChildElement(), nullptr);
    // There is no RefiSampleProject here to clean up, so the project is taken out of the registry
    // by hand, after the last look at the document.
    ProjectRegistry::remove(project);
}
