#pragma once

#include <memory>

class Command;
class Document;

/// Makes the commands that move the caret of the active editor, for command steps that place
/// the caret after their edits (speaker assignment). The editor sets its implementation at
/// start-up; the default makes no command, so those steps change nothing but the data. Main
/// thread.
class CaretCommandFactory {
public:
    virtual ~CaretCommandFactory() = default;

    /// A new, unexecuted command that moves the active editor's caret to `position` in
    /// `document` (scrolling it into view when `scroll` is not 0); its inverse moves the caret
    /// back. Null when there is nothing to move (the default).
    virtual std::shared_ptr<Command>
    createSetCaretCommand(const std::shared_ptr<Document>& document, int position, int scroll,
                          int flags);

    static CaretCommandFactory& get();
    /// Replaces the factory (null restores the default) and hands back the one it replaced.
    static std::unique_ptr<CaretCommandFactory> set(std::unique_ptr<CaretCommandFactory> factory);
};
