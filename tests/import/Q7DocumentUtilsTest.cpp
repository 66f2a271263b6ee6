/*
 * Converts small Q7Document values into Document objects and compares a one-line rendering of
 * content, styles and paragraph starts with the expected string. The helper converts into a fresh
 * Document each time, while the last test calls the converter directly to see what a failure does
 * to content that was there before.
 */
#include "import/Q7DocumentUtils.h"

#include "import/ImportTestSupport.h"
#include "rtf/Q7Document.h"

#include <gtest/gtest.h>

namespace {

const std::string PAR_UTF8 = "\xE2\x80\xA9";

std::wstring convertContent(const Q7Document& q7doc)
{
    auto document = std::make_shared<Document>();
    Q7DocumentUtils::q7docToDoc(q7doc, document);
    return describeContent(*document) + L" " + document->getParaStartsString();
}

}  // namespace

TEST(Q7DocumentUtilsTest, BreaksCollapseAndTheTrailingSeparatorGoes)
{
    EXPECT_EQ(convertContent(Q7Document()), L" [0]");
    EXPECT_EQ(convertContent(Q7Document("a\nb")), L"a|b [0, 2]");
    EXPECT_EQ(convertContent(Q7Document("A" + PAR_UTF8 + PAR_UTF8 + PAR_UTF8 + "B")),
              L"A|B [0, 2]");

    Q7Document lone("A");
    lone.startCommand(BOLD);
    lone.addText(PAR_UTF8);
    lone.stopCommand(BOLD);
    lone.addText(PAR_UTF8);
    EXPECT_EQ(convertContent(lone), L"A [0]");

    // One separator survives here, so an empty second paragraph starts at position 2.
    Q7Document keep("x" + PAR_UTF8);
    keep.startCommand(BOLD);
    keep.addText(PAR_UTF8);
    EXPECT_EQ(convertContent(keep), L"x| [0, 2]");

    Q7Document tabs("a\tb" + PAR_UTF8);
    EXPECT_EQ(convertContent(tabs), L"a\tb [0]");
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
    doc.addText("e" + PAR_UTF8);  // the styling is cut back with the trailing separator
    // RESET ends bold and italic together, so bold covers "abc" and italic only "c".
    EXPECT_EQ(convertContent(doc), L"abcde {b:0+3} {i:2+1} {u:4+1} {s:4+1} [0]");
}

TEST(Q7DocumentUtilsTest, InvalidUtf8LeavesTheDocumentUnchanged)
{
    Q7Document doc("fine");
    // The byte opens a three-byte sequence that nothing continues. Valid text stands before it, so
    // writing piece by piece would already have replaced "keep".
    doc.addTextElement("\xE9");
    auto document = std::make_shared<Document>(std::wstring(L"keep"));
    EXPECT_ANY_THROW(Q7DocumentUtils::q7docToDoc(doc, document));
    EXPECT_EQ(document->getContent(), L"keep");
    EXPECT_NO_THROW(Q7DocumentUtils::q7docToDoc(doc, nullptr));
}
