#pragma once

#include "data/SubPassageOrder.h"
#include "data/TableCellTypes.h"
#include "utils/EnumNames.h"
#include "utils/Range.h"

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <utility>

class Document;
class DocRange;
class Memoable;
class Project;

/// What a full-text search covers and finds, without any window: the documents and ranges of a
/// scope, the hits in them, their display order and the ranges a result unit widens them to.
/// Main thread only (it reads the registries).
namespace SearchCollection {

/// A document and a range in it; `Range::NULL_RANGE` stands for the whole document.
using Entry = std::pair<std::shared_ptr<Document>, Range>;
using Entries = std::list<Entry>;
/// The hits of one document.
using Hits = std::list<std::pair<std::shared_ptr<Document>, std::list<Range>>>;

/// The project's documents (texts, memos, AI impulses), then the quoted source and conversation
/// texts of its AI dialogs, then the texts of its AI meta information; each once.
std::list<std::shared_ptr<Document>>
collectProjectDocumentsToSearch(const std::shared_ptr<Project>& project);
/// The codes, then per left item: a text; a group's texts, the group and its AI dialogs; an AI
/// dialog's source text, conversation text and the dialog. Expired references are skipped.
std::list<std::shared_ptr<Memoable>> createFilterItems(const FilterData::LeftItems& leftItems,
                                                       const FilterData::Codes& codes);
/// The search entries of a selection, cleaned by `removeEntriesInsideWholeDocuments`.
Entries collectDocumentRangesToSearch(const std::list<std::shared_ptr<Memoable>>& filterItems,
                                      const std::shared_ptr<Project>& project);
/// Drops ranged entries of documents that are searched whole, and repeated whole entries.
void removeEntriesInsideWholeDocuments(Entries& entries);
/// The display order of the left items and codes, reversed (the editor puts a new document's
/// first block on top).
PassageOrder::Order createSortOrder(const FilterData::LeftItems& leftItems,
                                    const FilterData::Codes& codes,
                                    const std::shared_ptr<Project>& project);
/// The hits of `term` in the scope: the entries of the filter items, or the whole project when
/// there are none (documents without hits are left out there). `between`, when given, is called
/// after each searched document (a caller lets events through there; the finding goes on).
Hits findHits(const std::list<std::shared_ptr<Memoable>>& filterItems,
              const std::shared_ptr<Project>& project, const std::wstring& term, int mode,
              const std::function<void()>& between = {});
/// One passage per hit, in hit order.
std::list<std::shared_ptr<DocRange>> toPassages(const Hits& hits);
/// The hit range widened to the result unit: whole words plus `wordRange` words on each side,
/// the touched paragraphs, or the hit itself.
Range widen(const Document& document, const Range& hit, SearchFilterResultMode unit, int wordRange);
/// Sorts the passages stably in the display order of `sortOrder`, widens each and hands the
/// widened ranges to `add` in that order, each without what the ranges handed over just before
/// it in the same document cover already (a range covered wholly is not handed over): the
/// editor joins overlapping ranges anyway, and for a common word it joined hundreds of thousands
/// of wide ones. Stops when `proceed`, asked before each passage, says false.
void forEachResult(std::list<std::shared_ptr<DocRange>> passages,
                   const PassageOrder::Order& sortOrder, SearchFilterResultMode unit, int wordRange,
                   const std::function<bool()>& proceed,
                   const std::function<void(const std::shared_ptr<Document>&, Range)>& add);
/// The same for the hits themselves, one passage per hit, without making the passages.
void forEachResult(const Hits& hits, const PassageOrder::Order& sortOrder,
                   SearchFilterResultMode unit, int wordRange, const std::function<bool()>& proceed,
                   const std::function<void(const std::shared_ptr<Document>&, Range)>& add);
/// The same, emptying each document's list of hits once they are all handed over: a common
/// word's hundreds of thousands of hits are freed a document at a time between the passages,
/// not in one go when the run is over. The lists not handed over when `proceed` stopped it are
/// left as they are.
void forEachResultReleasing(
    Hits& hits, const PassageOrder::Order& sortOrder, SearchFilterResultMode unit, int wordRange,
    const std::function<bool()>& proceed,
    const std::function<void(const std::shared_ptr<Document>&, Range)>& add);
/// The number of hits.
int countHits(const Hits& hits);

}  // namespace SearchCollection
