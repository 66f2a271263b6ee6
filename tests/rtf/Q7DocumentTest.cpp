/*
 * Drives a document by hand, as a reader of formatted text would, and checks how its text is split
 * into elements. The formatting tests start, stop, evaluate, save and restore commands around
 * addText and compare the output of renderQ7Document, which writes formatted text as [names:text]
 * and skips empty elements. Offset lookup, command names and the textual dump are asserted
 * directly.
 */
#include "rtf/Q7Document.h"

#include "rtf/RtfTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

TEST(Q7DocumentTest, FormattingChangesAfterTextBeginNewElements)
{
    Q7Document doc;
    doc.startCommand(BOLD);
    doc.addText("ab");
    doc.startCommand(ITALIC);
    doc.addText("c");
    EXPECT_EQ(renderQ7Document(doc), "[bold:ab][bold,italic:c]");

    // One stop takes away both starts. The elements are counted as well, because the rendering
    // would hide an empty one.
    Q7Document twice;
    twice.startCommand(BOLD);
    twice.startCommand(BOLD);
    twice.stopCommand(BOLD);
    twice.addText("x");
    EXPECT_EQ(renderQ7Document(twice), "x");
    EXPECT_EQ(std::distance(twice.getElementsBegin(), twice.getElementsEnd()), 1);
}

TEST(Q7DocumentTest, EvaluateCommandFollowsTheParameter)
{
    struct Case {
        CommandEnum command;
        int parameter;
        const char* expected;
    };
    // Underline and bold are active before each case. Parameter 0 stops a command, -1 starts it
    // once more so that bold is listed twice, and RESET replaces the whole list even with 0.
    const Case cases[] = {
        {NO_UNDERLINE, 1, "[bold:x]"},
        {BOLD, 0, "[underline:x]"},
        {BOLD, -1, "[underline,bold,bold:x]"},
        {UNKNOWN, 5, "[underline,bold:x]"},
        {RESET, 0, "[reset:x]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ControlCommand::getCommandName(c.command) + " " + std::to_string(c.parameter));
        Q7Document doc;
        doc.startCommand(UNDERLINE);
        doc.startCommand(BOLD);
        doc.evaluateCommand(c.command, c.parameter);
        doc.addText("x");
        EXPECT_EQ(renderQ7Document(doc), c.expected);
    }
}

TEST(Q7DocumentTest, SaveAndRestoreFrameAGroup)
{
    Q7Document doc;
    doc.restoreCommands();  // nothing saved: no change
    doc.saveCommands();
    doc.startCommand(BOLD);
    doc.addText("x");
    doc.restoreCommands();
    doc.addText("y");
    EXPECT_EQ(renderQ7Document(doc), "[bold:x]y");
}

TEST(Q7DocumentTest, ElementForOffset)
{
    Q7Document doc("abc");
    doc.startCommand(BOLD);
    doc.addText("de");
    // The second member is the offset where the element starts. Offset 3, the boundary, still
    // belongs to "abc"; 5 is the end of the text and valid, 6 is not.
    EXPECT_EQ(doc.getElementForOffset(3).second, 0);
    EXPECT_EQ(doc.getElementForOffset(4).second, 3);
    EXPECT_EQ(doc.getElementForOffset(5).second, 3);
    EXPECT_THROW(doc.getElementForOffset(6), std::out_of_range);
    EXPECT_THROW(doc.getElementForOffset(-1), std::out_of_range);
}

TEST(Q7DocumentTest, Names)
{
    std::ostringstream out;
    out << STRIKETHROUGH << NO_UNDERLINE << static_cast<CommandEnum>(42);
    EXPECT_EQ(out.str(), "strikethroughno_underline");
    EXPECT_EQ(ControlCommand::getCommandName(STRIKETHROUGH), "UNDEFINED");
    EXPECT_EQ(ControlCommand(BOLD).toString(), "<cc name=\"bold\"/>");
    Q7Document doc("a");
    EXPECT_EQ(doc.toString(), "<te text=\"a\" commands=\"\" />\n");
}
