#pragma once

#include "utils/EnumNames.h"

#include <cstdint>
#include <list>
#include <memory>

class AIDialog;
class Code;
class Group;
class Memoable;
class Text;

/// The calculation an analysis table shows.
enum class Calculation : std::int32_t {
    ABSOLUTE_FREQUENCY = 1,
    PERCENTAGES_PER_TEXT = 2,
    PERCENTAGES_PER_CODE = 3,
    OCCURRENCE_PER_TEXT = 4,
    INTERSECTION = 5,
};

/// The criteria of a filter: the user's order of the left items, the selected texts, codes,
/// groups and AI dialogs (all weak, in insertion order, duplicates and expired entries kept) and
/// three settings. A plain value, copied freely; it never keeps an item alive. Main thread.
class FilterData {
public:
    using LeftItems = std::list<std::weak_ptr<Memoable>>;
    using Texts = std::list<std::weak_ptr<Text>>;
    using Codes = std::list<std::weak_ptr<Code>>;
    using Groups = std::list<std::weak_ptr<Group>>;
    using AIDialogs = std::list<std::weak_ptr<AIDialog>>;

    /// Replace the list; the texts, groups and AI dialogs keep the left items in step: newly
    /// selected ones are appended to them, deselected ones removed from them.
    void setTexts(const Texts& texts);
    void setGroups(const Groups& groups);
    void setAIDialogs(const AIDialogs& dialogs);
    /// Replaces the codes; the left items stay.
    void setCodes(const Codes& codes) { m_codes = codes; }
    void setLeftItemsOrder(const LeftItems& items) { m_leftItemsOrder = items; }
    void setConsiderMemosForComparison(bool consider) { m_considerMemosForComparison = consider; }
    void setWithSubcodes(bool withSubcodes) { m_withSubcodes = withSubcodes; }
    void setCodeOperator(CodeFilterOperator codeOperator) { m_codeOperator = codeOperator; }

    const Texts& getTexts() const { return m_texts; }
    const Codes& getCodes() const { return m_codes; }
    const Groups& getGroups() const { return m_groups; }
    const AIDialogs& getAIDialogs() const { return m_aiDialogs; }
    /// The left items as stored.
    const LeftItems& getTextAndGroups() const { return m_leftItemsOrder; }
    bool getConsiderMemosForComparison() const { return m_considerMemosForComparison; }
    bool getWithSubcodes() const { return m_withSubcodes; }
    CodeFilterOperator getCodeOperator() const { return m_codeOperator; }
    /// Whether texts, groups, codes and AI dialogs are all empty.
    bool empty() const;

    /// Texts, codes, groups and left items match as sets (same length, every entry of one list
    /// denotes an item of the other; two expired entries match), the subcode settings agree (or
    /// the memo-code rule lets them differ) and the code operators are equal. The AI dialog list
    /// and the memo flag itself are not compared.
    bool operator==(const FilterData& other) const;
    bool operator!=(const FilterData& other) const { return !(*this == other); }

private:
    LeftItems m_leftItemsOrder;
    Texts m_texts;
    Codes m_codes;
    Groups m_groups;
    AIDialogs m_aiDialogs;
    bool m_considerMemosForComparison = false;
    bool m_withSubcodes = false;
    CodeFilterOperator m_codeOperator = CodeFilterOperator::OR;
};

/// The filter record of an analysis table: its left items are the rows, its codes the columns.
class TableFilterData : public FilterData {
public:
    TableFilterData() = default;
    explicit TableFilterData(const FilterData& data) : FilterData(data) {}
};
