/*
 * Lays a filter's codes out as columns and its texts, groups and AI dialogs as rows, then tells
 * from a position which kind of column or row it is. Rows are judged by the item stored there,
 * columns by comparing their item id with the ids of the active project's two pseudo-codes.
 */
#include "calculation/FrequencyBasedData.h"

#include "data/Code.h"
#include "data/Memoable.h"
#include "data/Project.h"
#include "utils/PointerUtils.h"

namespace {

// Gives 0 when there is no active project or the project lacks the wanted code.
int frequencyPseudoCodeId(bool aiMemoCode)
{
    const auto project = Project::getActiveProject();
    if (!project) {
        return 0;
    }
    const auto& code = aiMemoCode ? project->getAIMemoCode() : project->getMemoCode();
    return code ? code->getId() : 0;
}

}  // namespace

FrequencyBasedData::FrequencyBasedData()
{
    m_calculationType = 1;
}

bool FrequencyBasedData::applyFilterData(const TableFilterData& filter)
{
    m_rowItems = PointerUtils::lockListToVector(filter.getTextAndGroups());
    m_codes = PointerUtils::lockListToVector(filter.getCodes(false));
    for (int row = 0; row < static_cast<int>(m_rowItems.size()); ++row) {
        mapRow(row, m_rowItems[row]->getId());
    }
    for (int column = 0; column < static_cast<int>(m_codes.size()); ++column) {
        mapColumn(column, m_codes[column]->getId());
    }
    return !m_codes.empty() && !m_rowItems.empty();
}

void FrequencyBasedData::clear(bool deleteEntries)
{
    TableData::clear(deleteEntries);
    m_codes.clear();
    m_rowItems.clear();
}

bool FrequencyBasedData::isMemo(int column) const
{
    // An item id of 0 is ruled out first, as it would otherwise equal the 0 that stands for a
    // missing pseudo-code.
    const int itemId = getColItem(column);
    return itemId != 0 && itemId == frequencyPseudoCodeId(false);
}

bool FrequencyBasedData::isAIImpuls(int column) const
{
    const int itemId = getColItem(column);
    return itemId != 0 && itemId == frequencyPseudoCodeId(true);
}

bool FrequencyBasedData::isGroup(int row) const
{
    return row >= 0 && row < static_cast<int>(m_rowItems.size()) &&
           m_rowItems[row]->matchesType(DataItemType::GROUP);
}

bool FrequencyBasedData::isAIDialog(int row) const
{
    return row >= 0 && row < static_cast<int>(m_rowItems.size()) &&
           m_rowItems[row]->matchesType(DataItemType::AI_DIALOG);
}
