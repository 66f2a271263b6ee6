#pragma once

#include "data/DocRange.h"
#include "data/TableCell.h"

#include <memory>

class AIDialog;
class AIMetaInfo;
class Code;
class Group;
class Memoable;
class Text;

/// Names one thing that can be pinned to the pinboard: the comment of a text, code or group, an
/// AI dialog, the AI meta information of an AI-written text part, a passage of a document or a
/// cell of an analysis table. A constructor sets exactly one member. References compare by the
/// identity of the item, passages by document and range, cells by `TableCell::operator==`; two
/// values of different kinds are never equal, and a value that handles no kind equals nothing,
/// not even itself. Copied freely; the shared references keep the item alive.
class Pinable {
public:
    explicit Pinable(std::shared_ptr<Text> text);
    explicit Pinable(std::shared_ptr<Code> code);
    explicit Pinable(std::shared_ptr<Group> group);
    explicit Pinable(std::shared_ptr<AIDialog> dialog);
    explicit Pinable(const std::shared_ptr<AIMetaInfo>& info);
    explicit Pinable(const DocRange& range);
    explicit Pinable(const TableCell& cell);
    /// The comment of whichever of text, code, group or AI dialog `item` is; nothing for others.
    explicit Pinable(const std::shared_ptr<Memoable>& item);

    bool handlesText() const { return m_text != nullptr; }
    bool handlesCode() const { return m_code != nullptr; }
    bool handlesGroup() const { return m_group != nullptr; }
    bool handlesAIDialog() const { return m_dialog != nullptr; }
    bool handlesAIMetaInfo() const { return m_aiMetaInfo != nullptr; }
    bool handlesDocRange() const { return m_range.getDocument() != nullptr; }
    bool handlesTableCell() const { return m_cell.getRowItem() && m_cell.getColItem(); }
    /// Any of the kinds above.
    bool handlesAny() const;

    const std::shared_ptr<Text>& getTxt() const { return m_text; }
    const std::shared_ptr<Code>& getCode() const { return m_code; }
    const std::shared_ptr<Group>& getGrp() const { return m_group; }
    const std::shared_ptr<AIDialog>& getAIDialog() const { return m_dialog; }
    const DocRange& getDocRange() const { return m_range; }
    const TableCell& getTableCell() const { return m_cell; }
    const std::shared_ptr<AIMetaInfo>& getAIMetaInfo() const { return m_aiMetaInfo; }
    /// The text, code, group or AI dialog whose comment is pinned; null for the other kinds.
    std::shared_ptr<Memoable> getMemoable() const;

    bool operator==(const Pinable& other) const;
    bool operator!=(const Pinable& other) const { return !(*this == other); }

private:
    std::shared_ptr<Text> m_text;
    std::shared_ptr<Code> m_code;
    std::shared_ptr<Group> m_group;
    std::shared_ptr<AIDialog> m_dialog;
    DocRange m_range;
    TableCell m_cell;
    std::shared_ptr<AIMetaInfo> m_aiMetaInfo;
};
