#pragma once

#include "utils/EnumNames.h"

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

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
/// four settings. A plain value, copied freely; it never keeps an item alive. Main thread.
class FilterData {
public:
    using LeftItems = std::list<std::weak_ptr<Memoable>>;
    using Texts = std::list<std::weak_ptr<Text>>;
    using Codes = std::list<std::weak_ptr<Code>>;
    using Groups = std::list<std::weak_ptr<Group>>;
    using AIDialogs = std::list<std::weak_ptr<AIDialog>>;

    /// Replace the list; the texts, groups and AI dialogs keep the left items in step: newly
    /// selected ones are appended to them, deselected ones removed from them. Strong references
    /// are taken too (as a braced list or a list of weak references built from them).
    void setTexts(const Texts& texts);
    void setGroups(const Groups& groups);
    void setAIDialogs(const AIDialogs& dialogs);
    /// Replaces the codes; the left items stay.
    void setCodes(const Codes& codes) { m_codes = codes; }
    /// Appends one code (no duplicate test); the left items stay.
    void addCode(const std::weak_ptr<Code>& code) { m_codes.push_back(code); }
    void setLeftItemsOrder(const LeftItems& items) { m_leftItemsOrder = items; }
    void setConsiderMemosForComparison(bool consider) { m_considerMemosForComparison = consider; }
    void setWithSubcodes(bool withSubcodes) { m_withSubcodes = withSubcodes; }
    void setCodeOperator(CodeFilterOperator codeOperator) { m_codeOperator = codeOperator; }
    /// Whether counts made for this filter add the subcodes into their parent codes (a table
    /// cell's pin counts as its table did).
    void setAggregationByCodes(bool aggregation) { m_aggregationByCodes = aggregation; }

    const Texts& getTexts() const { return m_texts; }
    const Codes& getCodes() const { return m_codes; }
    /// False: the codes as stored, expired ones included. True: each live code followed by its
    /// descendants (a selected descendant of a selected code appears twice); expired skipped.
    /// Independent of the subcode setting.
    Codes getCodes(bool withSubcodes) const;
    /// The live selected texts, then the texts among the members of the live groups that are
    /// not in the result yet.
    std::vector<std::shared_ptr<Text>> getAllTexts() const;
    /// The same for AI dialogs.
    std::vector<std::shared_ptr<AIDialog>> getAllAIDialogs() const;
    std::size_t allTextsSize() const { return getAllTexts().size(); }
    std::size_t allAIDialogsSize() const { return getAllAIDialogs().size(); }
    std::size_t allSourcesSize() const { return allTextsSize() + allAIDialogsSize(); }
    bool allTextsEmpty() const { return getAllTexts().empty(); }
    bool textsEmpty() const { return m_texts.empty(); }
    bool codesEmpty() const { return m_codes.empty(); }
    bool groupsEmpty() const { return m_groups.empty(); }
    bool aidialogsEmpty() const { return m_aiDialogs.empty(); }
    bool leftItemsEmpty() const { return m_leftItemsOrder.empty(); }
    /// Whether a live selected code is the active project's memo code (AI memo code).
    bool containsMemoCode() const;
    bool containsAIMemoCode() const;
    const Groups& getGroups() const { return m_groups; }
    const AIDialogs& getAIDialogs() const { return m_aiDialogs; }
    /// The left items as stored.
    const LeftItems& getTextAndGroups() const { return m_leftItemsOrder; }
    bool getConsiderMemosForComparison() const { return m_considerMemosForComparison; }
    bool getWithSubcodes() const { return m_withSubcodes; }
    CodeFilterOperator getCodeOperator() const { return m_codeOperator; }
    bool isAggregationByCodes() const { return m_aggregationByCodes; }
    /// Whether texts, groups, codes and AI dialogs are all empty.
    bool empty() const;

    /// Remove every entry that denotes the item from the list and from the left items; true
    /// when the list became shorter. An expired argument removes nothing.
    bool removeText(const std::weak_ptr<Text>& text);
    bool removeGroup(const std::weak_ptr<Group>& group);
    bool removeAIDialog(const std::weak_ptr<AIDialog>& dialog);
    bool removeCode(const std::weak_ptr<Code>& code);
    /// Whether dropping `code` changes the result: true when it is selected (it is removed) or,
    /// with subcodes, when it descends from a selected code (nothing removed). The left items
    /// stay.
    bool removeCode(const Code* code);
    /// Empty the list; the texts, groups and AI dialogs also leave the left items.
    void clearTexts();
    void clearGroups();
    void clearAIDialogs();
    void clearCodes() { m_codes.clear(); }
    /// All four lists; the settings stay.
    void clear();
    /// Texts, groups and AI dialogs; codes and settings stay.
    void clearLeftItems();

    /// Writes the names of the live texts, codes and groups to standard output.
    void print() const;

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
    bool m_aggregationByCodes = false;
};

/// The texts a filter exchanges with the texts panel.
struct TextFilterData {
    FilterData::Texts texts;
};

/// The groups a filter exchanges with the groups panel.
struct GroupFilterData {
    FilterData::Groups groups;
};

/// The AI dialogs a filter exchanges with the AI dialogs panel.
struct AIDialogFilterData {
    FilterData::AIDialogs aiDialogs;
};

/// The codes a filter exchanges with the code system, with the code settings.
struct CodeFilterData {
    FilterData::Codes codes;
    bool withSubcodes = false;
    CodeFilterOperator codeOperator = CodeFilterOperator::OR;

    /// Each live code and, when `withSubcodes` is given, its descendants; expired skipped.
    FilterData::Codes getCodes(bool withSubcodes) const;
};

/// The filter record of an analysis table: its left items are the rows, its codes the columns.
class TableFilterData : public FilterData {
public:
    TableFilterData() = default;
    explicit TableFilterData(const FilterData& data) : FilterData(data) {}
};
