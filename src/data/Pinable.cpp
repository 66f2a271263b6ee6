/*
 * Builds a value from one pinnable item and answers questions about it from the member that was
 * filled. The typed constructors fill their member directly, while the `Memoable` one finds the
 * concrete type at run time. The kind is not stored: it follows from the member that is set, so
 * the lookups and the comparison below rest on at most one being set.
 */
#include "data/Pinable.h"

#include "data/AIDialog.h"
#include "data/AIMetaInfo.h"
#include "data/Code.h"
#include "data/Group.h"
#include "data/Text.h"

#include <utility>

Pinable::Pinable(std::shared_ptr<Text> text) : m_text(std::move(text))
{
}

Pinable::Pinable(std::shared_ptr<Code> code) : m_code(std::move(code))
{
}

Pinable::Pinable(std::shared_ptr<Group> group) : m_group(std::move(group))
{
}

Pinable::Pinable(std::shared_ptr<AIDialog> dialog) : m_dialog(std::move(dialog))
{
}

Pinable::Pinable(const std::shared_ptr<AIMetaInfo>& info) : m_aiMetaInfo(info)
{
}

Pinable::Pinable(const DocRange& range) : m_range(range)
{
}

Pinable::Pinable(const TableCell& cell) : m_cell(cell)
{
}

// A null `item` fails each cast and leaves a value that handles nothing.
Pinable::Pinable(const std::shared_ptr<Memoable>& item)
{
    // An AI dialog's texts are texts as well; the dialog itself is no text.
    if (auto dialog = std::dynamic_pointer_cast<AIDialog>(item)) {
        m_dialog = std::move(dialog);
    } else if (auto text = std::dynamic_pointer_cast<Text>(item)) {
        m_text = std::move(text);
    } else if (auto code = std::dynamic_pointer_cast<Code>(item)) {
        m_code = std::move(code);
    } else if (auto group = std::dynamic_pointer_cast<Group>(item)) {
        m_group = std::move(group);
    }
}

bool Pinable::handlesAny() const
{
    return handlesText() || handlesCode() || handlesGroup() || handlesAIDialog() ||
           handlesAIMetaInfo() || handlesDocRange() || handlesTableCell();
}

std::shared_ptr<Memoable> Pinable::getMemoable() const
{
    if (m_text) {
        return m_text;
    }
    if (m_code) {
        return m_code;
    }
    if (m_group) {
        return m_group;
    }
    // Needs no test: when the pin is no dialog either, this pointer is null, which is the answer
    // for passages, cells and meta information.
    return m_dialog;
}

bool Pinable::operator==(const Pinable& other) const
{
    // The null test comes first because two null pointers compare equal: without it, pins of two
    // different codes would match on their unset `m_text`.
    if (m_text && m_text == other.m_text) {
        return true;
    }
    if (m_code && m_code == other.m_code) {
        return true;
    }
    if (m_group && m_group == other.m_group) {
        return true;
    }
    if (m_dialog && m_dialog == other.m_dialog) {
        return true;
    }
    if (handlesDocRange() && other.handlesDocRange() && m_range == other.m_range) {
        return true;
    }
    if (handlesTableCell() && other.handlesTableCell() && m_cell == other.m_cell) {
        return true;
    }
    return m_aiMetaInfo && m_aiMetaInfo == other.m_aiMetaInfo;
}
