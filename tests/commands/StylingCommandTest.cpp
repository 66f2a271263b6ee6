/*
 * Checks the styling commands by running each on a document of plain characters and comparing the
 * styled ranges after execution, undo and redo. Starting styles are set on the document directly,
 * outside the history, so an undo reaches only the commands under test. Ranges are given as start
 * and length.
 */
#include "commands/StylingCommand.h"

#include "commands/CommandRegistry.h"
#include "data/Document.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class StylingCommandTest : public ::testing::Test {
protected:
    StylingCommandTest()
    {
        if (!CommandRegistry::findCommandStack(m_project)) {
            CommandRegistry::createCommandStack(m_project);
        }
        // The commands get only the document, while undo() and redo() address the project's stack,
        // so the two must be tied together before a command runs.
        m_document->setProject(m_project);
    }

    std::vector<Range> ranges(Style style) const
    {
        return m_document->getStyles().getStyleRanges(style);
    }

    void undo() { CommandRegistry::undo(m_project); }
    void redo() { CommandRegistry::redo(m_project); }

    std::shared_ptr<Project> m_project = ProjectRegistry::create();
    std::shared_ptr<Document> m_document = std::make_shared<Document>(L"0123456789abcdefghij");
};

}  // namespace

TEST_F(StylingCommandTest, ToggleAndUndoRestorePartialStyling)
{
    m_document->addStyling(Range(0, 4), Style::BOLD);
    // Only 2 to 4 of the range 2 to 8 is bold yet, so the toggle fills it up and the result joins
    // to 0 to 8.
    StylingCommand::createInsertCommand(m_document, Range(2, 6), Style::BOLD)->execute();
    EXPECT_EQ(ranges(Style::BOLD), std::vector<Range>{Range(0, 8)});
    // The range 1 to 4 is bold throughout, so this time the toggle removes it and splits the
    // styling in two.
    StylingCommand::createInsertCommand(m_document, Range(1, 3), Style::BOLD)->execute();
    EXPECT_EQ(ranges(Style::BOLD), (std::vector<Range>{Range(0, 1), Range(4, 4)}));
    undo();
    EXPECT_EQ(ranges(Style::BOLD), std::vector<Range>{Range(0, 8)});
    // The characters 2 and 3 were bold before the first toggle and must stay so; clearing its
    // whole range would leave only 0 to 2.
    undo();
    EXPECT_EQ(ranges(Style::BOLD), std::vector<Range>{Range(0, 4)});
    redo();
    EXPECT_EQ(ranges(Style::BOLD), std::vector<Range>{Range(0, 8)});
}

TEST_F(StylingCommandTest, AddAndRemoveUndoExactly)
{
    m_document->addStyling(Range(2, 2), Style::ITALIC);
    m_document->addStyling(Range(6, 2), Style::ITALIC);
    // The added range swallows both stylings and the gaps around them, so the undo has to bring
    // back the two separate pieces.
    StylingCommand::createAddCommand(m_document, Range(0, 10), Style::ITALIC)->execute();
    EXPECT_EQ(ranges(Style::ITALIC), std::vector<Range>{Range(0, 10)});
    undo();
    EXPECT_EQ(ranges(Style::ITALIC), (std::vector<Range>{Range(2, 2), Range(6, 2)}));
    StylingCommand::createDeleteCommand(m_document, Range(0, 10), Style::ITALIC)->execute();
    EXPECT_TRUE(ranges(Style::ITALIC).empty());
    undo();
    EXPECT_EQ(ranges(Style::ITALIC), (std::vector<Range>{Range(2, 2), Range(6, 2)}));
}

TEST_F(StylingCommandTest, NarrowUndoGivesTextItsStyles)
{
    m_document->addStyling(Range(2, 3), Style::BOLD);
    m_document->addStyling(Range(5, 3), Style::UNDERLINE);
    // A copy by value, as the document's own styles change below.
    const StyleList before = m_document->getStyles();
    m_document->removeContent(Range(3, 4));
    // With 3 to 7 gone, bold 2 to 5 keeps only character 2. Underline 5 to 8 keeps only character
    // 7, which moves to 3.
    StylingCommand::createNarrowCommand(m_document, Range(3, 4))->execute();
    EXPECT_EQ(ranges(Style::BOLD), std::vector<Range>{Range(2, 1)});
    EXPECT_EQ(ranges(Style::UNDERLINE), std::vector<Range>{Range(3, 1)});
    undo();
    // The stylings follow back as the text comes back (the text itself is another command's).
    EXPECT_EQ(ranges(Style::BOLD), before.getStyleRanges(Style::BOLD));
    EXPECT_EQ(ranges(Style::UNDERLINE), before.getStyleRanges(Style::UNDERLINE));
}

TEST_F(StylingCommandTest, OtherModesDoNothing)
{
    m_document->addStyling(Range(2, 3), Style::BOLD);
    // Constructed directly to pass a mode that the create functions used above don't stand for.
    std::make_shared<StylingCommand>(m_document, Range(0, 5), Style::BOLD, EditMode::MOVE)
        ->execute();
    EXPECT_EQ(ranges(Style::BOLD), std::vector<Range>{Range(2, 3)});
    undo();
    EXPECT_EQ(ranges(Style::BOLD), std::vector<Range>{Range(2, 3)});
}
