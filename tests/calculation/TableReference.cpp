/*
 * Works out table contents by plain counting. Both entry points number the filter's codes, fill a
 * sparse map keyed by column and row, and write the totals at -1 once the ordinary cells are
 * complete, because the totals come from walking those cells. The frequency table asks the
 * registry for a row's codings, or looks at comments for the two memo codes, and keeps passage ids
 * so that totals can drop repeats. The intersection table gathers documents first, then compares
 * their codings pairwise.
 */
#include "TableReference.h"

#include "data/AIDialog.h"
#include "data/Code.h"
#include "data/Coding.h"
#include "data/Comment.h"
#include "data/DataItem.h"
#include "data/Group.h"
#include "data/GroupRegistry.h"
#include "data/Memo.h"
#include "data/PassageRegistry.h"
#include "data/Project.h"
#include "data/Text.h"
#include "utils/PointerUtils.h"

#include <algorithm>
#include <set>

namespace {

std::list<std::shared_ptr<Coding>> referenceConnectedCodings(const std::shared_ptr<Memoable>& item,
                                                             const std::shared_ptr<Code>& code)
{
    if (auto group = std::dynamic_pointer_cast<Group>(item)) {
        return PassageRegistry::getAllConnectedCodings(group, code);
    }
    if (auto dialog = std::dynamic_pointer_cast<AIDialog>(item)) {
        return PassageRegistry::getAllConnectedCodings(dialog, code);
    }
    return PassageRegistry::getAllConnectedCodings(std::dynamic_pointer_cast<Text>(item), code);
}

// Lists the texts whose comments belong to a row. An entry can be null, since the last cast gives
// null for an item that is no Text, so the caller has to skip those.
std::vector<std::shared_ptr<Text>> referenceCommentTexts(const std::shared_ptr<Memoable>& item)
{
    if (auto group = std::dynamic_pointer_cast<Group>(item)) {
        const auto members = GroupRegistry::getTextMembers(group);
        return {members.begin(), members.end()};
    }
    if (auto dialog = std::dynamic_pointer_cast<AIDialog>(item)) {
        return {std::static_pointer_cast<Text>(dialog->getOriginal()),
                std::static_pointer_cast<Text>(dialog->getDialogText())};
    }
    return {std::dynamic_pointer_cast<Text>(item)};
}

// The count goes by memo but passageIds by comment: two comments with 2 and 1 matching memos give
// a count of 3 and two ids. The totals therefore have to go back to the comments.
ReferenceCell referenceMemoCell(const std::shared_ptr<Memoable>& item, bool aiImpulses)
{
    ReferenceCell cell;
    if (aiImpulses && std::dynamic_pointer_cast<AIDialog>(item)) {
        return cell;
    }
    for (const auto& text : referenceCommentTexts(item)) {
        if (!text) {
            continue;
        }
        for (const auto& comment : PassageRegistry::getComments(
                 std::static_pointer_cast<Document>(text), TypeFilter<Passage>())) {
            // The test is one-sided: impulses are looked for on AI comments alone, while ordinary
            // memos count on AI comments too.
            const bool aiComment = comment->Passage::getTagValue() == PassageType::AI_COMMENT;
            if (aiImpulses && !aiComment) {
                continue;
            }
            int memos = 0;
            for (const auto& memo : comment->getMemos(TypeFilter<Memo>())) {
                if (memo->Document::getTagValue() ==
                    (aiImpulses ? DataItemType::AI_IMPULS : DataItemType::MEMO)) {
                    ++memos;
                }
            }
            if (memos > 0) {
                cell.count += memos;
                cell.passageIds.push_back(comment->getId());
            }
        }
    }
    return cell;
}

}  // namespace

ReferenceTable referenceFrequencies(const TableFilterData& filter, Calculation calculation,
                                    bool aggregationByCodes)
{
    ReferenceTable table;
    // Positions in these two vectors become the row and column numbers of the keys, so the
    // filter's order decides where a count appears.
    const auto rows = PointerUtils::lockListToVector(filter.getTextAndGroups());
    const auto columns = PointerUtils::lockListToVector(filter.getCodes(false));
    if (rows.empty() || columns.empty()) {
        return table;
    }
    const auto project = Project::getActiveProject();
    const int rowCount = static_cast<int>(rows.size());
    const int columnCount = static_cast<int>(columns.size());
    for (int c = 0; c < columnCount; ++c) {
        const auto& code = columns[c];
        for (int r = 0; r < rowCount; ++r) {
            ReferenceCell cell;
            if (code == project->getMemoCode() || code == project->getAIMemoCode()) {
                cell = referenceMemoCell(rows[r], code == project->getAIMemoCode());
            } else {
                std::list<std::shared_ptr<Code>> codes{code};
                // A column then also takes in the codings of the codes below its own: 2 codings of
                // the code and 3 of a child show as 5.
                if (aggregationByCodes) {
                    codes.splice(codes.end(), code->getDescendants());
                }
                for (const auto& counted : codes) {
                    for (const auto& coding : referenceConnectedCodings(rows[r], counted)) {
                        cell.passageIds.push_back(coding->getId());
                    }
                }
                cell.count = static_cast<int>(cell.passageIds.size());
            }
            // Occurrence flattens a count to presence, 7 becoming 1, while the passage ids stay as
            // they are.
            if (calculation == Calculation::OCCURRENCE_PER_TEXT && cell.count > 0) {
                cell.count = 1;
            }
            // Zero cells are not stored. A stored one gives its row and column a total of at least
            // 1, so the percentages further down do not divide by zero.
            if (cell.count > 0) {
                table[{c, r}] = cell;
            }
        }
    }
    // A total counts each coding once, and each comment's memos (or AI impulses) once, however
    // many of its rows and columns hold them; the occurrence table adds up its cells.
    const auto memoKind = [&](int c) {
        // A comment with both a memo and an AI impulse sits in both columns; the kind keeps its
        // two entries apart. Codings share kind 0, so one reached through a code and its parent
        // counts once.
        return columns[c] == project->getMemoCode()     ? 1
               : columns[c] == project->getAIMemoCode() ? 2
                                                        : 0;
    };
    // A coding with id 5 shown by a text and by its group fills two cells but gives one entry (0,
    // 5) and adds 1. In the occurrence table the same two cells add 2.
    const auto totalOf = [&](const std::vector<std::pair<int, int>>& places) {
        if (calculation == Calculation::OCCURRENCE_PER_TEXT) {
            int sum = 0;
            for (const auto& place : places) {
                sum += table[place].count;
            }
            return sum;
        }
        std::set<std::pair<int, int>> counted;  // (kind, id)
        for (const auto& place : places) {
            for (const int id : table[place].passageIds) {
                counted.emplace(memoKind(place.first), id);
            }
        }
        int total = 0;
        for (const auto& [kind, id] : counted) {
            if (kind == 0) {
                ++total;
                continue;
            }
            // The matching memos are counted anew: a comment with 3 of them that two rows show
            // adds 3, not 6 and not 1.
            const auto* comment = dynamic_cast<Comment*>(DataItem::findById(id));
            for (const auto& memo : comment->getMemos(TypeFilter<Memo>())) {
                total += memo->Document::getTagValue() ==
                                 (kind == 2 ? DataItemType::AI_IMPULS : DataItemType::MEMO)
                             ? 1
                             : 0;
            }
        }
        return total;
    };
    // Has to happen before the totals go in: their -1 keys would be used as vector indexes here.
    std::vector<std::vector<std::pair<int, int>>> rowPlaces(rowCount);
    std::vector<std::vector<std::pair<int, int>>> columnPlaces(columnCount);
    std::vector<std::pair<int, int>> allPlaces;
    for (const auto& [place, cell] : table) {
        columnPlaces[place.first].push_back(place);
        rowPlaces[place.second].push_back(place);
        allPlaces.push_back(place);
    }
    std::vector<int> rowTotals(rowCount, 0);
    std::vector<int> columnTotals(columnCount, 0);
    for (int r = 0; r < rowCount; ++r) {
        rowTotals[r] = totalOf(rowPlaces[r]);
    }
    for (int c = 0; c < columnCount; ++c) {
        columnTotals[c] = totalOf(columnPlaces[c]);
    }
    // Taken from the cells, because adding up row totals would count a coding again for each row
    // that shows it.
    const int global = totalOf(allPlaces);
    for (int c = 0; c < columnCount; ++c) {
        if (columnTotals[c] > 0) {
            table[{c, -1}].count = columnTotals[c];
        }
    }
    for (int r = 0; r < rowCount; ++r) {
        if (rowTotals[r] > 0) {
            table[{-1, r}].count = rowTotals[r];
        }
    }
    if (global > 0) {
        table[{-1, -1}].count = global;
    }
    for (auto& [place, cell] : table) {
        const auto [c, r] = place;
        if (calculation == Calculation::PERCENTAGES_PER_CODE) {
            if (r == -1) {
                cell.percent = 100;
            } else if (c == -1) {
                // Rows can overlap, so these shares may add up to more than 100: of 19 codings, a
                // group with all 19 gets 100 and a text in it with 16 about 84.
                cell.percent = static_cast<double>(cell.count) / global * 100;
            } else {
                cell.percent = static_cast<double>(cell.count) / columnTotals[c] * 100;
            }
        } else if (calculation == Calculation::PERCENTAGES_PER_TEXT) {
            if (c == -1) {
                cell.percent = 100;
            } else if (r == -1) {
                cell.percent = static_cast<double>(cell.count) / global * 100;
            } else {
                // The row total is the base: 14 of 16 gives 87.5. Multiplying first can round
                // differently in the last bits than dividing first.
                cell.percent = static_cast<double>(cell.count) * 100 / rowTotals[r];
            }
        }
    }
    return table;
}

namespace {

// Keyed by id, so a document reached in several ways, such as through two groups, has its codings
// compared once.
void referenceAddDocument(std::map<int, std::shared_ptr<Document>>& documents,
                          const std::shared_ptr<Document>& document)
{
    if (document) {
        documents[document->getId()] = document;
    }
}

// Memos are documents that can carry codings themselves. Memos attached to a memo are not
// followed.
void referenceAddMemos(std::map<int, std::shared_ptr<Document>>& documents, const Memoable& owner)
{
    for (const auto& memo : owner.getMemos(TypeFilter<Memo>())) {
        referenceAddDocument(documents, memo);
    }
}

void referenceAddTextDocuments(std::map<int, std::shared_ptr<Document>>& documents,
                               const std::shared_ptr<Text>& text)
{
    if (!text) {
        return;
    }
    const auto document = std::static_pointer_cast<Document>(text);
    referenceAddDocument(documents, document);
    referenceAddMemos(documents, *text);
    for (const auto& comment : PassageRegistry::getComments(document, TypeFilter<Passage>())) {
        referenceAddMemos(documents, *comment);
    }
}

}  // namespace

ReferenceTable referenceIntersections(const TableFilterData& filter, bool aggregationByCodes)
{
    ReferenceTable table;
    const auto codes = PointerUtils::lockListToVector(filter.getCodes(false));
    // A single code has no other to meet, but with aggregation it can still get a count at (0, 0)
    // when two different codes below it overlap.
    if (codes.empty() || (codes.size() == 1 && !aggregationByCodes)) {
        return table;
    }
    std::map<int, int> indexOf;
    for (int i = 0; i < static_cast<int>(codes.size()); ++i) {
        indexOf[codes[i]->getId()] = i;
    }
    std::map<int, std::shared_ptr<Document>> documents;
    for (const auto& text : filter.getAllTexts()) {
        referenceAddTextDocuments(documents, text);
    }
    for (const auto& group : PointerUtils::lockListToVector(filter.getGroups())) {
        referenceAddMemos(documents, *group);
        for (const auto& member : GroupRegistry::getTextMembers(group)) {
            referenceAddTextDocuments(documents, member);
        }
    }
    for (const auto& code : codes) {
        referenceAddMemos(documents, *code);
    }
    // Adds the dialog's original but not its dialog text, unlike referenceCommentTexts.
    for (const auto& dialog : PointerUtils::lockListToVector(filter.getAIDialogs())) {
        referenceAddTextDocuments(documents, std::static_pointer_cast<Text>(dialog->getOriginal()));
    }
    for (const auto& [id, document] : documents) {
        const auto list = PassageRegistry::getCodings(document);
        const std::vector<std::shared_ptr<Coding>> codings(list.begin(), list.end());
        for (std::size_t i = 0; i < codings.size(); ++i) {
            // Starting at i + 1 takes each pair once and keeps a coding from meeting itself.
            for (std::size_t j = i + 1; j < codings.size(); ++j) {
                const auto& first = *codings[i];
                const auto& second = *codings[j];
                if (first.getCode() == second.getCode()) {
                    continue;
                }
                // The overlap runs from the later start to the earlier end. Ranges 0 to 5 and 5 to
                // 9 give 5 and 5 and only touch, so they are skipped; 0 to 5 and 4 to 9 give 4 and
                // 5 and count.
                const int start =
                    std::max(first.getRange().getStart(), second.getRange().getStart());
                const int end = std::min(first.getRange().getEnd(), second.getRange().getEnd());
                if (start >= end) {
                    continue;
                }
                std::list<int> firstIds{first.getCode()->getId()};
                std::list<int> secondIds{second.getCode()->getId()};
                if (aggregationByCodes) {
                    firstIds = first.getCode()->getReverseIdPath();
                    secondIds = second.getCode()->getReverseIdPath();
                }
                // The cells this pair of codings raises, each by 1. With id paths {3, 2, 1} and
                // {2, 1}, codes 1 and 2 meet as (2, 1) and (1, 2); minmax orders both alike and
                // the set keeps one.
                std::set<std::pair<int, int>> pairs;
                for (const int u : firstIds) {
                    for (const int w : secondIds) {
                        // Subscripting with an id the filter leaves out would insert it with index
                        // 0 and credit the first code.
                        if (indexOf.contains(u) && indexOf.contains(w)) {
                            pairs.insert(std::minmax(indexOf[u], indexOf[w]));
                        }
                    }
                }
                for (const auto& pair : pairs) {
                    ++table[pair].count;
                }
            }
        }
    }
    // A cell counts for the rows of both its codes, a diagonal one once. Cells (0, 0) = 2 and (0,
    // 1) = 3 give row 0 a total of 5 and row 1 a total of 3.
    std::map<int, int> rowTotals;
    for (const auto& [pair, cell] : table) {
        rowTotals[pair.first] += cell.count;
        if (pair.second != pair.first) {
            rowTotals[pair.second] += cell.count;
        }
    }
    // Adds row totals, so an off-diagonal cell enters twice: 5 and 3 make 8 in that example,
    // though the cells hold 5.
    int global = 0;
    for (const auto& [row, total] : rowTotals) {
        table[{-1, row}].count = total;
        global += total;
    }
    if (global > 0) {
        table[{-1, -1}].count = global;
    }
    return table;
}
