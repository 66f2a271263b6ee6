#pragma once

#include "data/MergeIntent.h"
#include "utils/Range.h"

#include <cstdint>
#include <memory>
#include <vector>

class Command;
class CommandChain;
class Document;
class MetaInfo;
class MetaInfoRange;
class Person;
class PersonMetaInfo;

/// The step builders that create, change, delete and repair meta-information ranges and person
/// (speaker) ranges, keeping the person ranges of a document free of overlaps. They define no
/// command of their own: every step ends in an insert-only, delete-only or set-range-only
/// passage command, so whatever they build is undone as one step, including the registration
/// of a person's meta information made on the way.
///
/// `chain...` builders read the registry when called and add steps; `execute...` runs an own
/// chain (no undo context) on the document's project as one undo step; `fire...` applies it
/// without history. Main thread only.
class PersonRangeSteps {
public:
    /// One planned change of person ranges.
    struct PersonRangeOp {
        enum Kind : std::uint32_t { DELETE_RANGE = 0, MODIFY_RANGE = 1, INSERT_RANGE = 2 };
        std::uint32_t kind = INSERT_RANGE;
        std::shared_ptr<MetaInfoRange> existing;
        std::shared_ptr<MetaInfo> metaInfo;
        std::shared_ptr<Person> person;
        std::shared_ptr<Document> document;
        Range range;
    };

    PersonRangeSteps() = delete;

    /// The operations that give the range to the person: with `extend` the range first grows to
    /// the next person range (or the content end) unless its end lies in one; other speakers'
    /// ranges that overlap are narrowed, split or deleted; last the insertion for the person.
    static std::vector<PersonRangeOp>
    planInsertPersonRange(const std::shared_ptr<Person>& person,
                          const std::shared_ptr<Document>& document, Range range, bool extend);
    static void chainInsertPersonRange(CommandChain& chain, const std::shared_ptr<Person>& person,
                                       const std::shared_ptr<Document>& document, Range range,
                                       MergeIntent intent);
    static void chainPersonRangeOp(CommandChain& chain, const PersonRangeOp& op,
                                   std::shared_ptr<MetaInfoRange>& out, MergeIntent intent);
    /// Nothing for an empty person or a person whose document is gone.
    static void executeInsertPersonRange(const std::shared_ptr<Person>& person,
                                         const std::shared_ptr<Document>& document, Range range,
                                         MergeIntent intent);

    static void chainNewMetaInfoRange(CommandChain& chain,
                                      const std::shared_ptr<MetaInfo>& metaInfo,
                                      const std::shared_ptr<Document>& document, Range range,
                                      std::shared_ptr<MetaInfoRange>& out, MergeIntent intent);
    static std::shared_ptr<MetaInfoRange>
    executeNewMetaInfoRange(const std::shared_ptr<MetaInfo>& metaInfo,
                            const std::shared_ptr<Document>& document, Range range);
    static std::shared_ptr<MetaInfoRange>
    fireNewMetaInfoRange(const std::shared_ptr<MetaInfo>& metaInfo,
                         const std::shared_ptr<Document>& document, Range range,
                         MergeIntent intent);

    /// Deletes the person range; a person range ending exactly at its start takes over its text.
    static void chainDeletePersonRangeSteps(CommandChain& chain,
                                            const std::shared_ptr<MetaInfoRange>& range);
    static void chainDeletePersonRange(CommandChain& chain,
                                       const std::shared_ptr<MetaInfoRange>& range);
    /// Runs the delete steps at once, joined to `command`'s undo group.
    static void bundleDeletePersonRange(Command* command,
                                        const std::shared_ptr<MetaInfoRange>& range);
    static void executeDeletePersonRange(const std::shared_ptr<MetaInfoRange>& range);

    /// Repairs the person ranges starting inside `removed` after content was removed: a range
    /// that no longer starts at a paragraph start with a mark goes to the speaker before it (a
    /// mark still at its start, now inside a paragraph, keeps opening a range of that speaker),
    /// and a later marked paragraph it held goes back to its person.
    static void chainAdjustPersonRanges(CommandChain& chain,
                                        const std::shared_ptr<Document>& document, Range removed);
    static void executeAdjustPersonRanges(const std::shared_ptr<Document>& document, Range removed);

    /// Splits the range at `position` (strictly inside it) into two ranges of its meta
    /// information, so that a mark there opens a range of its own.
    static void chainSplitPersonRangeAt(CommandChain& chain,
                                        const std::shared_ptr<MetaInfoRange>& range, int position);

    /// The first person meta information of the person's project naming the person; null when
    /// none.
    static std::shared_ptr<PersonMetaInfo>
    findPersonMetaInfo(const std::shared_ptr<Person>& person);
};
