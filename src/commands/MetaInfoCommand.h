#pragma once

#include "commands/Command.h"
#include "data/DocumentChangeEvent.h"

#include "utils/Range.h"

#include <functional>
#include <memory>
#include <string>

class AnchorMetaInfo;
class CommandChain;
class Document;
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

    using DocumentProvider = std::function<std::shared_ptr<Document>()>;
    using RangeProvider = std::function<Range()>;
    /// The steps that link a source range to a destination range through an anchor: the
    /// project's anchor of that source is reused, else a new one is registered; a range carrying
    /// the anchor is laid over each side it does not cover yet. The providers are called when
    /// the steps run; `anchor` receives the anchor in the first step.
    static void chainNewAnchor(CommandChain& chain, DocumentProvider srcDocument,
                               RangeProvider srcRange, DocumentProvider dstDocument,
                               RangeProvider dstRange,
                               std::shared_ptr<std::shared_ptr<AnchorMetaInfo>> anchor);
    /// The same as one undo step on the source document's project; returns the anchor.
    static std::shared_ptr<AnchorMetaInfo>
    executeNewAnchor(const std::shared_ptr<Document>& srcDocument, Range srcRange,
                     const std::shared_ptr<Document>& dstDocument, Range dstRange);

protected:
    std::shared_ptr<Command> doStuff() override;

private:
    std::shared_ptr<MetaInfo> m_metaInfo;
    EditMode m_mode;
    int m_changeKind = 0;
    std::wstring m_text;
    /// Where the insertion of a take-back puts the item; -1 appends it.
    int m_position = -1;
};
