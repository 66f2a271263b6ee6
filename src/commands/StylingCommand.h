#pragma once

#include "commands/Command.h"
#include "data/DocumentChangeEvent.h"
#include "data/StyleList.h"
#include "utils/Range.h"

#include <memory>

class Document;

/// Makes a change of a document's character styles undoable: toggling, adding or removing a
/// style on a range, and keeping the stylings in step with inserted or removed text. Every
/// inverse ends by writing back the stylings its range held before the change, so undo restores
/// the former stylings exactly. Toggle, add and remove notify through the document; the
/// follow-up modes (`EXPAND`, `NARROW`, `INSERT_UNSTYLED`) notify nothing.
class StylingCommand : public Command {
public:
    StylingCommand(std::shared_ptr<Document> document, Range range, Style style, EditMode mode);
    StylingCommand(std::shared_ptr<Document> document, Range range, EditMode mode);

    /// Toggles `style` on the range.
    static std::shared_ptr<StylingCommand> createInsertCommand(std::shared_ptr<Document> document,
                                                               Range range, Style style);
    /// Adds `style` to the range.
    static std::shared_ptr<StylingCommand> createAddCommand(std::shared_ptr<Document> document,
                                                            Range range, Style style);
    /// Removes `style` from the range.
    static std::shared_ptr<StylingCommand> createDeleteCommand(std::shared_ptr<Document> document,
                                                               Range range, Style style);
    /// Stylings follow text of the range's length inserted at its start.
    static std::shared_ptr<StylingCommand> createExpandCommand(std::shared_ptr<Document> document,
                                                               Range range);
    /// Stylings follow the removal of the range.
    static std::shared_ptr<StylingCommand> createNarrowCommand(std::shared_ptr<Document> document,
                                                               Range range);
    /// Stylings follow unstyled text inserted over the range.
    static std::shared_ptr<StylingCommand>
    createInsertUnstyledCommand(std::shared_ptr<Document> document, Range range);

    /// The stylings to write back after the change, and the range they were taken from.
    void setOldStyles(StyleList list, Range range);

protected:
    std::shared_ptr<Command> doStuff() override;

private:
    std::shared_ptr<Command> getUndoCommand() const;

    std::shared_ptr<Document> m_document;
    Range m_range;
    Style m_style;
    EditMode m_mode;
    StyleList m_oldStyles;
    bool m_hasOldStyles = false;
    bool m_add = false;
    Range m_oldStylesRange;
};
