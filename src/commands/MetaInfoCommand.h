#pragma once

#include "commands/Command.h"
#include "data/DocumentChangeEvent.h"

#include <memory>
#include <string>

class AnchorMetaInfo;
class MetaInfo;

/// Registers and unregisters meta information, and changes an anchor's reference text, as
/// undoable commands. A command without item, or with an item of the wrong kind, changes nothing.
class MetaInfoCommand : public Command {
public:
    MetaInfoCommand(std::shared_ptr<MetaInfo> metaInfo, EditMode mode);

    /// Appends the item to its project's list with `CREATED` (nothing when listed already).
    static std::shared_ptr<MetaInfoCommand>
    createInsertMetaInfoCmd(const std::shared_ptr<MetaInfo>& metaInfo);
    /// Removes the item; its undo appends it again at the end of the list.
    static std::shared_ptr<MetaInfoCommand>
    createDeleteMetaInfoCmd(const std::shared_ptr<MetaInfo>& metaInfo);
    /// Sets the anchor's reference text; `MODIFIED` when the anchor is registered.
    static std::shared_ptr<MetaInfoCommand>
    createSetAnchorInitialRefCommand(const std::shared_ptr<MetaInfo>& anchor,
                                     const std::wstring& text);

protected:
    std::shared_ptr<Command> doStuff() override;

private:
    std::shared_ptr<MetaInfo> m_metaInfo;
    EditMode m_mode;
    int m_changeKind = 0;
    std::wstring m_text;
};
