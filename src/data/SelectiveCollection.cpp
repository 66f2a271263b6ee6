/*
 * Turns a filter selection into a flat list of range and passage pairs. `collect` locks the
 * selected items and codes, resolves the items to texts, gathers each text's entries, and then
 * adds the codings found in memos of groups, AI dialogs and, when no item is selected, codes.
 * Within one text, one item or the pool of code memos, the per-code lists are combined by the
 * selection's operator; the results of these steps are only appended to one another. Each call
 * reads the registries afresh, so nothing is cached between calls.
 */
#include "data/SelectiveCollection.h"

#include "data/AIDialog.h"
#include "data/Code.h"
#include "data/Coding.h"
#include "data/Comment.h"
#include "data/DataItemType.h"
#include "data/DocRange.h"
#include "data/DocumentRegistry.h"
#include "data/Group.h"
#include "data/GroupRegistry.h"
#include "data/Memo.h"
#include "data/Project.h"
#include "data/SubPassageOrder.h"
#include "data/TableCellTypes.h"
#include "data/Text.h"
#include "utils/CollectionUtils.h"

#include <algorithm>

namespace SelectiveCollection {

namespace {

// Pairs each coding with its own full range, the form that `combineSubPassages` takes and that the
// collecting steps append to one another.
SubPassages asSubPassages(const std::list<std::shared_ptr<Coding>>& codings)
{
    SubPassages out;
    for (const auto& coding : codings) {
        out.emplace_back(coding->getRange(), coding);
    }
    return out;
}

SubPassages asSubPassages(const std::list<std::shared_ptr<Passage>>& passages)
{
    SubPassages out;
    for (const auto& passage : passages) {
        out.emplace_back(passage->getRange(), passage);
    }
    return out;
}

// Compares by identity, so it holds for the memo code of this very project and not for another
// project's. Without a project the answer is false and the code is treated as an ordinary one.
bool isMemoCode(const std::shared_ptr<Code>& code, const std::shared_ptr<Project>& project)
{
    return project && code == project->getMemoCode();
}

bool isAIMemoCode(const std::shared_ptr<Code>& code, const std::shared_ptr<Project>& project)
{
    return project && code == project->getAIMemoCode();
}

/// Combines the per-code lists left to right: the first is the start value.
template <typename ListOf>
SubPassages combineCodes(const Codes& codes, CodeFilterOperator op, ListOf listOf)
{
    SubPassages result;
    bool first = true;
    for (const auto& code : codes) {
        SubPassages list = listOf(code);
        if (first) {
            // The first list is taken over as it is. Combining it with the still empty result
            // would let an intersecting operator drop everything. Codes A, B and C thus give (A op
            // B) op C, so the order of the codes can matter.
            result = std::move(list);
            first = false;
        } else {
            result = PassageRegistry::combineSubPassages(std::move(result), std::move(list), op);
        }
    }
    return result;
}

/// The code's list from `codingsOf`, followed (OR) by those of its descendants when asked.
template <typename CodingsOf>
SubPassages withDescendants(const std::shared_ptr<Code>& code, bool withSubcodes,
                            CodingsOf codingsOf)
{
    SubPassages list = asSubPassages(codingsOf(code));
    if (withSubcodes) {
        for (const auto& descendant : code->getDescendants()) {
            // OR applies here whatever operator the selection uses, so that a code and its
            // descendants count as one operand. With A having the child A1, the codes A and B give
            // (A OR A1) op B.
            list = PassageRegistry::combineSubPassages(
                std::move(list), asSubPassages(codingsOf(descendant)), CodeFilterOperator::OR);
        }
    }
    return list;
}

void removeEntriesInsideWholeDocuments(SubPassages& entries)
{
    CollectionUtils::removeEntriesInsideWholeDocuments(
        entries,
        [](const PassageRegistry::SubPassage& entry) { return entry.second->getDocument().get(); },
        [](const PassageRegistry::SubPassage& entry) {
            // An entry counts as its whole document when it starts at 0 and reaches at least the
            // content's end: in a document of 100 characters the range of start 0 and length 100
            // does, start 1 and length 99 does not. An entry without a document never does.
            const auto& document = entry.second->getDocument();
            return document && entry.first.getStart() == 0 &&
                   entry.first.getLength() >= document->getContentLength();
        });
}

std::list<std::shared_ptr<Memo>> allMemos(const Memoable& owner)
{
    return owner.getMemos(TypeFilter<Memo>());
}

void appendDialogTexts(std::list<std::shared_ptr<Text>>& texts,
                       const std::shared_ptr<AIDialog>& dialog)
{
    // Either text may be absent and is then skipped. The quoted copy goes first, which fixes the
    // order of the entries collected from the two.
    if (const auto& original = dialog->getOriginal()) {
        texts.push_back(std::static_pointer_cast<Text>(original));
    }
    if (const auto& dialogText = dialog->getDialogText()) {
        texts.push_back(std::static_pointer_cast<Text>(dialogText));
    }
}

}  // namespace

// Returns owning pointers, so the items cannot vanish while the caller works through the list.
// Items that have expired since the selection was made are dropped silently.
std::list<std::shared_ptr<Memoable>> lockLeftItems(const FilterData& data)
{
    std::list<std::shared_ptr<Memoable>> items;
    for (const auto& weak : data.getTextAndGroups()) {
        if (auto item = weak.lock()) {
            items.push_back(std::move(item));
        }
    }
    return items;
}

Codes lockCodes(const FilterData& data)
{
    Codes codes;
    for (const auto& weak : data.getCodes(false)) {
        if (auto code = weak.lock()) {
            codes.push_back(std::move(code));
        }
    }
    return codes;
}

std::list<std::shared_ptr<Text>> collectTexts(const std::list<std::shared_ptr<Memoable>>& items,
                                              const std::shared_ptr<Project>& project)
{
    std::list<std::shared_ptr<Text>> texts;
    for (const auto& item : items) {
        if (auto text = std::dynamic_pointer_cast<Text>(item)) {
            texts.push_back(std::move(text));
        } else if (const auto group = std::dynamic_pointer_cast<Group>(item)) {
            // The group's texts are moved in at the item's place, without a check for texts
            // already listed. A text selected both by itself and through its group therefore
            // appears twice, and `collect` gathers its entries twice.
            texts.splice(texts.end(), group->getTextContent());
        } else if (const auto dialog = std::dynamic_pointer_cast<AIDialog>(item)) {
            appendDialogTexts(texts, dialog);
        }
    }
    // The test is on the items, not on the texts found: a selected group without texts yields an
    // empty list, not the whole project.
    if (items.empty() && project) {
        texts = DocumentRegistry::getAllTexts(project);
        for (const auto& dialog : AIDialogRegistry::getAllItems(project)) {
            appendDialogTexts(texts, dialog);
        }
    }
    return texts;
}

std::list<std::shared_ptr<Passage>> collectMemoDocuments(const std::shared_ptr<Text>& text,
                                                         const TypeFilter<Memo>& selection)
{
    std::list<std::shared_ptr<Passage>> out;
    const auto document = std::static_pointer_cast<Document>(text);
    for (const auto& comment : PassageRegistry::getComments(document, TypeFilter<Passage>())) {
        for (const auto& memo : comment->getMemos(selection)) {
            // The range covers the memo's content, from 0 to its full length, which is the shape
            // that the whole-document test looks for. The `DocRange` is made anew on each call, so
            // results of two calls cannot be matched by pointer.
            out.push_back(std::make_shared<DocRange>(memo, Range(0, memo->getContentLength())));
        }
    }
    return out;
}

SubPassages collectPassagesForText(const std::shared_ptr<Text>& text, const Codes& codes,
                                   CodeFilterOperator op, bool withSubcodes)
{
    SubPassages result;
    if (!text) {
        return result;
    }
    if (codes.empty()) {
        result = asSubPassages(PassageRegistry::getAllConnectedCodings(text));
    } else {
        // The memo pseudo-codes are recognised by the active project, which is asked for here
        // because the function is given none.
        const auto project = Project::getActiveProject();
        result = combineCodes(codes, op, [&](const std::shared_ptr<Code>& code) {
            // The pseudo-codes are tested before the ordinary lookup, since they stand for memos
            // and not for codings that carry them. Their lists still join the others through `op`,
            // at the place where the code was selected.
            if (isMemoCode(code, project)) {
                return asSubPassages(
                    collectMemoDocuments(text, TypeFilter<Memo>::exact(DataItemType::MEMO)));
            }
            if (isAIMemoCode(code, project)) {
                return asSubPassages(
                    collectMemoDocuments(text, TypeFilter<Memo>::exact(DataItemType::AI_IMPULS)));
            }
            return withDescendants(code, withSubcodes, [&](const std::shared_ptr<Code>& c) {
                return PassageRegistry::getAllConnectedCodings(text, c);
            });
        });
    }
    // Reduced only after combining, so that entries inside a wholly covered document still take
    // part in the operator. Doing it per code could remove a range that the next code's list has
    // to meet.
    removeEntriesInsideWholeDocuments(result);
    return result;
}

std::list<std::shared_ptr<Memoable>>
collectCommentEntities(const std::list<std::shared_ptr<Memoable>>& items)
{
    std::list<std::shared_ptr<Memoable>> out;
    const auto append = [&out](const std::shared_ptr<Memoable>& item) {
        // A linear search keeps the place of the first occurrence. A group G with the dialog D
        // gives G, D when both are selected in that order, and D, G when D was selected first.
        if (std::find(out.begin(), out.end(), item) == out.end()) {
            out.push_back(item);
        }
    };
    for (const auto& item : items) {
        if (const auto group = std::dynamic_pointer_cast<Group>(item)) {
            append(item);
            for (const auto& member : group->getMember()) {
                // An expired member locks to null, fails the cast and is passed over. Members of
                // other types are skipped as well; nested groups are not entered.
                if (auto dialog = std::dynamic_pointer_cast<AIDialog>(member.lock())) {
                    append(dialog);
                }
            }
        } else if (std::dynamic_pointer_cast<AIDialog>(item)) {
            append(item);
        }
    }
    return out;
}

SubPassages findCodingsInEntityComments(const std::list<std::shared_ptr<Memoable>>& items,
                                        const FilterData& data, const Codes& codes)
{
    SubPassages out;
    const auto project = Project::getActiveProject();
    for (const auto& item : items) {
        // The item is dereferenced, so the list must hold no null pointers. All its memos form one
        // pool: the operator relates codings within the memos of this item, never those of two
        // different items.
        const auto memos = allMemos(*item);
        if (codes.empty()) {
            for (const auto& memo : memos) {
                out.splice(out.end(), asSubPassages(PassageRegistry::getCodings(
                                          std::static_pointer_cast<Document>(memo))));
            }
            continue;
        }
        out.splice(
            out.end(),
            combineCodes(codes, data.getCodeOperator(), [&](const std::shared_ptr<Code>& code) {
                // An empty list, not a skipped code: it still takes its turn in the combination,
                // and as the first code it is the start value. The memos themselves are not listed
                // here, only codings inside them.
                if (isMemoCode(code, project) || isAIMemoCode(code, project)) {
                    return SubPassages();
                }
                return withDescendants(code, data.getWithSubcodes(),
                                       [&](const std::shared_ptr<Code>& c) {
                                           return PassageRegistry::getCodings(memos, c);
                                       });
            }));
    }
    return out;
}

SubPassages findCodingsInCodeComments(const Codes& codes, CodeFilterOperator op, bool withSubcodes,
                                      const std::shared_ptr<Project>& project)
{
    // Unlike the search in the items' memos, no code means no result here, not every coding.
    if (codes.empty() || !project) {
        return {};
    }
    std::list<std::shared_ptr<Memo>> memos = DocumentRegistry::getAllCodeComments(project);
    // The two pseudo-codes lie outside the code tree, so their memos are added to the pool
    // separately. Either may be null.
    for (const auto& pseudo : {project->getMemoCode(), project->getAIMemoCode()}) {
        if (pseudo) {
            memos.splice(memos.end(), pseudo->getMemos());
        }
    }
    // All these memos are one pool, so the operator also relates codings that lie in memos of
    // different codes.
    return combineCodes(codes, op, [&](const std::shared_ptr<Code>& code) {
        return withDescendants(code, withSubcodes, [&](const std::shared_ptr<Code>& c) {
            return PassageRegistry::getCodings(memos, c);
        });
    });
}

SubPassages collect(const FilterData& data, const std::shared_ptr<Project>& project)
{
    SubPassages entries;
    if (data.empty()) {
        return entries;
    }
    const auto items = lockLeftItems(data);
    const auto texts = collectTexts(items, project);
    const Codes codes = lockCodes(data);
    const CodeFilterOperator op = data.getCodeOperator();
    const bool withSubcodes = data.getWithSubcodes();
    for (const auto& text : texts) {
        // Appended, not combined: the operator has done its work inside each text, and entries
        // follow the order of the texts.
        entries.splice(entries.end(), collectPassagesForText(text, codes, op, withSubcodes));
    }
    entries.splice(entries.end(),
                   findCodingsInEntityComments(collectCommentEntities(items), data, codes));
    // Without left items the step above had no entities to search, so the groups and dialogs of
    // the whole project are searched here instead, after the codes' memos. The two passes over
    // entities therefore never report the same memo twice.
    if (items.empty()) {
        entries.splice(entries.end(), findCodingsInCodeComments(codes, op, withSubcodes, project));
        std::list<std::shared_ptr<Memoable>> everything;
        if (project) {
            for (const auto& group : GroupRegistry::getAllGroups(project)) {
                everything.push_back(group);
            }
            for (const auto& dialog : AIDialogRegistry::getAllItems(project)) {
                everything.push_back(dialog);
            }
        }
        entries.splice(entries.end(), findCodingsInEntityComments(everything, data, codes));
    }
    return entries;
}

bool isCodingRelevant(const FilterData& data, const Code* code)
{
    const auto& codes = data.getCodes();
    if (codes.empty()) {
        return true;
    }
    // A null code is irrelevant only once codes are selected; without a selection the answer above
    // is already true.
    if (code == nullptr) {
        return false;
    }
    for (const auto& weak : codes) {
        const auto selected = weak.lock();
        // With A selected, a change to its child A1 counts only while subcodes do, and a change to
        // A itself counts either way. An expired selected code matches nothing.
        if (selected && (code == selected.get() ||
                         (data.getWithSubcodes() && code->isDescendantOf(selected.get())))) {
            return true;
        }
    }
    return false;
}

std::list<std::shared_ptr<DataItem>> createSortOrder(const FilterData& data)
{
    // Kept in a variable because `begin` and `end` below must come from the same container; two
    // calls of `lockCodes` would return two separate vectors.
    const Codes codes = lockCodes(data);
    return PassageOrder::createDisplayOrder(lockLeftItems(data), {codes.begin(), codes.end()},
                                            Project::getActiveProject());
}

}  // namespace SelectiveCollection
