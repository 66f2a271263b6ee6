/*
 * Changes the styling of one range of a document and hands back the command that reverts it.
 * Running a command first builds the inverse for its mode, then stores the present styles in that
 * inverse where the edit would lose them, and only then edits the document. Inserting and deleting
 * a style undo each other, as do expanding and narrowing; inserting unstyled text is undone by
 * narrowing. Stored styles are put back after the edit, so undo and redo restore mixed styles too.
 */
#include "commands/StylingCommand.h"

#include "commands/EmptyCommand.h"
#include "data/Document.h"

StylingCommand::StylingCommand(std::shared_ptr<Document> document, Range range, Style style,
                               EditMode mode)
    : m_document(std::move(document)), m_range(range), m_style(style), m_mode(mode)
{
    // A null document is accepted: no project is set, and `doStuff` returns the inverse without
    // editing.
    if (m_document) {
        setProject(m_document->getProject());
    }
}

StylingCommand::StylingCommand(std::shared_ptr<Document> document, Range range, EditMode mode)
    : StylingCommand(std::move(document), range, Style::NONE, mode)
{
}

std::shared_ptr<StylingCommand>
StylingCommand::createInsertCommand(std::shared_ptr<Document> document, Range range, Style style)
{
    return std::make_shared<StylingCommand>(std::move(document), range, style, EditMode::INSERT);
}

// Stays in `INSERT` mode, so it is undone like a plain insertion; the flag only makes `doStuff`
// call `addStyling` instead of `insertStyling`.
std::shared_ptr<StylingCommand> StylingCommand::createAddCommand(std::shared_ptr<Document> document,
                                                                 Range range, Style style)
{
    auto command = createInsertCommand(std::move(document), range, style);
    command->m_add = true;
    return command;
}

std::shared_ptr<StylingCommand>
StylingCommand::createDeleteCommand(std::shared_ptr<Document> document, Range range, Style style)
{
    return std::make_shared<StylingCommand>(std::move(document), range, style, EditMode::DELETE);
}

std::shared_ptr<StylingCommand>
StylingCommand::createExpandCommand(std::shared_ptr<Document> document, Range range)
{
    return std::make_shared<StylingCommand>(std::move(document), range, EditMode::EXPAND);
}

std::shared_ptr<StylingCommand>
StylingCommand::createNarrowCommand(std::shared_ptr<Document> document, Range range)
{
    return std::make_shared<StylingCommand>(std::move(document), range, EditMode::NARROW);
}

std::shared_ptr<StylingCommand>
StylingCommand::createInsertUnstyledCommand(std::shared_ptr<Document> document, Range range)
{
    return std::make_shared<StylingCommand>(std::move(document), range, EditMode::INSERT_UNSTYLED);
}

// The flag is kept apart from the list because an empty list is meaningful: the range had no
// styles, and `EXPAND` must still clear it.
void StylingCommand::setOldStyles(StyleList list, Range range)
{
    m_hasOldStyles = true;
    m_oldStylesRange = range;
    m_oldStyles = std::move(list);
}

std::shared_ptr<Command> StylingCommand::getUndoCommand() const
{
    switch (m_mode) {
    case EditMode::INSERT:
        return createDeleteCommand(m_document, m_range, m_style);
    case EditMode::DELETE:
        // One style could not describe a range of mixed styles, so `NONE` is only a placeholder;
        // the real styles come from the list `doStuff` stores in this inverse.
        return createInsertCommand(m_document, m_range, Style::NONE);
    case EditMode::INSERT_UNSTYLED:
    case EditMode::EXPAND:
        return createNarrowCommand(m_document, m_range);
    case EditMode::NARROW:
        return createExpandCommand(m_document, m_range);
    default:
        return std::make_shared<EmptyCommand>(getProject());
    }
}

std::shared_ptr<Command> StylingCommand::doStuff()
{
    // Built before the edit, so that it can take the styles the range has now. For an unhandled
    // mode it is an `EmptyCommand`, the cast below gives null, and nothing is stored.
    std::shared_ptr<Command> inverse = getUndoCommand();
    if (!m_document) {
        return inverse;
    }
    auto* styling = dynamic_cast<StylingCommand*>(inverse.get());
    auto giveOldStyles = [this, styling] {
        if (styling != nullptr) {
            styling->setOldStyles(m_document->getStylingsInRange(m_range), m_range);
        }
    };
    switch (m_mode) {
    case EditMode::INSERT:
        giveOldStyles();
        if (m_add) {
            m_document->addStyling(m_range, m_style);
        } else {
            m_document->insertStyling(m_range, m_style);
        }
        // Comes after the edit so that the stored styles prevail. If style S was inserted over 10
        // to 20 where 10 to 15 had T, undo removes S from the whole range and then puts T back on
        // 10 to 15.
        if (m_hasOldStyles) {
            m_document->overrideStylings(m_oldStyles);
        }
        break;
    case EditMode::INSERT_UNSTYLED:
        giveOldStyles();
        m_document->insertUnstyled(m_range);
        break;
    case EditMode::DELETE:
        giveOldStyles();
        m_document->removeStyling(m_range, m_style);
        if (m_hasOldStyles) {
            m_document->overrideStylings(m_oldStyles);
        }
        break;
    case EditMode::EXPAND:
        // No styles are stored for the inverse here: it narrows, which makes no use of stored
        // styles and records the current ones itself when it runs.
        m_document->expandStyling(m_range);
        if (m_hasOldStyles) {
            // Clears whatever styling the expansion gave the range, so that only the stored styles
            // remain.
            m_document->removeStylings(m_oldStylesRange);
            m_document->overrideStylings(m_oldStyles);
        }
        break;
    case EditMode::NARROW:
        // Must precede the narrowing, since the expanding inverse needs these styles to fill the
        // range again. This also serves the redo of an unstyled insertion, which runs as an
        // expansion.
        giveOldStyles();
        m_document->narrowStyling(m_range);
        break;
    default:
        break;
    }
    return inverse;
}
