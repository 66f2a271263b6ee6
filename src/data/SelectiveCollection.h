#pragma once

#include "data/PassageRegistry.h"
#include "data/TypeFilter.h"

#include <list>
#include <memory>
#include <vector>

class Code;
class DataItem;
class FilterData;
class Memo;
class Memoable;
class Passage;
class Project;
class Text;

/// What the selective view shows for one selection: the passages that the selection's codes
/// pick out in its texts, combined by its code operator, with the codings found in memos. Reads
/// the data model only, keeps no state; main thread.
namespace SelectiveCollection {

using SubPassages = PassageRegistry::SubPassages;
using Codes = std::vector<std::shared_ptr<Code>>;

/// The live left items of `data`, in the user's order.
std::list<std::shared_ptr<Memoable>> lockLeftItems(const FilterData& data);
/// The live codes of `data` without descendants, in order.
Codes lockCodes(const FilterData& data);

/// The texts the left items stand for, in order: a text itself, a group its text content, an AI
/// dialog its quoted copy and then its dialog text. Repeats are kept. Without left items: every
/// text of `project`, then the quoted copy and dialog text of each of its AI dialogs.
std::list<std::shared_ptr<Text>> collectTexts(const std::list<std::shared_ptr<Memoable>>& items,
                                              const std::shared_ptr<Project>& project);

/// The entries of one text: without codes every connected coding; otherwise the first code's
/// sub-passages combined with each further code's by `op` (the memo pseudo-codes stand for the
/// memos of the text's comments, without subcodes); then the whole-document reduction.
SubPassages collectPassagesForText(const std::shared_ptr<Text>& text, const Codes& codes,
                                   CodeFilterOperator op, bool withSubcodes);
/// One range over each memo of the text's comments (AI comments included) that passes
/// `selection`; the text's own memos are not among them.
std::list<std::shared_ptr<Passage>> collectMemoDocuments(const std::shared_ptr<Text>& text,
                                                         const TypeFilter<Memo>& selection);
/// The groups (each followed by its live AI dialog members) and AI dialogs among `items`, each
/// once.
std::list<std::shared_ptr<Memoable>>
collectCommentEntities(const std::list<std::shared_ptr<Memoable>>& items);
/// The codings in the memos of the items, combined per item as the codes say.
SubPassages findCodingsInEntityComments(const std::list<std::shared_ptr<Memoable>>& items,
                                        const FilterData& data, const Codes& codes);
/// The codings in the memos attached to codes and in the memos of the two memo pseudo-codes;
/// empty without codes.
SubPassages findCodingsInCodeComments(const Codes& codes, CodeFilterOperator op, bool withSubcodes,
                                      const std::shared_ptr<Project>& project);

/// The whole entry list for `data` in `project`, in collection order; empty when `data` selects
/// nothing.
SubPassages collect(const FilterData& data, const std::shared_ptr<Project>& project);
/// Whether a change of a coding of `code` can change what `data` shows: with no code selected
/// every coding can; otherwise a coding of a live selected code, or of a descendant of one while
/// subcodes count. Where the coding lies is not looked at, so the test costs the same however
/// many passages are shown.
bool isCodingRelevant(const FilterData& data, const Code* code);
/// The display order of the active project (`PassageOrder::createDisplayOrder`): the live left
/// items, then the live codes without descendants, then the project's other items.
std::list<std::shared_ptr<DataItem>> createSortOrder(const FilterData& data);

}  // namespace SelectiveCollection
