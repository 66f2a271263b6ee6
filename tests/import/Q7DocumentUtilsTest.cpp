#include "import/Q7DocumentUtils.h"

#include "import/ImportTestSupport.h"
#include "rtf/Q7Document.h"

#include <gtest/gtest.h>

namespace {

const std::string SEP = "\xE2\x80\xA9";

std::wstring convert(const Q7Document& q7doc)
{
    auto document = std::make_shared<Document>();
    Q7DocumentUtils::q7docToDoc(q7doc, document);
    return describeContent(*document) + L" " + document->getParaStartsString();
}

}  // namespace

TEST(Q7DocumentUtilsTest, BreaksCollapseAndTheTrailingSeparatorGoes)
{
    EXPECT_EQ(convert(Q7Document()), L" [0]");
    EXPECT_EQ(convert(Q7Document("a\nb")), L"a|b [0, 2]");
    EXPECT_EQ(convert(Q7Document("A" + SEP + SEP + SEP + "B")), L"A|B [0, 2]");

    Q7Document lone("A");
    lone.startCommand(BOLD);
    lone.addText(SEP);
    lone.stopCommand(BOLD);
    lone.addText(SEP);
    EXPECT_EQ(convert(lone), L"A [0]");

    Q7Document keep("x" + SEP);
    keep.startCommand(BOLD);
    keep.addText(SEP);
    EXPECT_EQ(convert(keep), L"x| [0, 2]");

    Q7Document tabs("a\tb" + SEP);
    EXPECT_EQ(convert(tabs), L"a\tb [0]");
}

TEST(Q7DocumentUtilsTest, StylesFromCommands)
{
    Q7Document doc;
    doc.startCommand(BOLD);
    doc.addText("ab");
    doc.startCommand(ITALIC);
    doc.addText("c");
    doc.startCommand(RESET);
    doc.addText("d");
    doc.startCommand(STRIKETHROUGH);
    doc.startCommand(UNDERLINE);
    doc.addText("e" + SEP);  // the styling is cut back with the trailing separator
    EXPECT_EQ(convert(doc), L"abcde {b:0+3} {i:2+1} {u:4+1} {s:4+1} [0]");
}

TEST(Q7DocumentUtilsTest, InvalidUtf8LeavesTheDocumentUnchanged)
{
    Q7Document doc("fine");
    doc.addTextElement("\xE9");
    auto document = std::make_shared<Document>(std::wstring(L"keep"));
    EXPECT_ANY_THROW(Q7DocumentUtils::q7docToDoc(doc, document));
    EXPECT_EQ(document->getContent(), L"keep");
    EXPECT_NO_THROW(Q7DocumentUtils::q7docToDoc(doc, nullptr));
}
