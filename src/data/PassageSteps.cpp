/*
 * Applies passage changes directly: range changes are wrapped in a before and an after
 * notification here, while shifts and deletions are handed to `PassageRegistry`. The virtual steps
 * run on whichever object `set` installed last, reached through `get`; a plain `PassageSteps`
 * serves until then. `moveMemo` is static, so it does the same work whichever steps are installed.
 */
#include "data/PassageSteps.h"

#include <utility>

#include "data/Coding.h"
#include "data/Comment.h"
#include "data/Memo.h"
#include "data/MetaInfoRange.h"
#include "data/PassageRegistry.h"

namespace {

// The pointer is created on first use and never freed, so it stays usable while other static
// objects are destroyed.
std::shared_ptr<const PassageSteps>& installedPassageSteps()
{
    static auto* steps = new std::shared_ptr<const PassageSteps>(std::make_shared<PassageSteps>());
    return *steps;
}

void setRangeNotified(Passage& passage, Range range, EditMode mode)
{
    const PassageEvent event(&passage, mode, PassageEvent::Property::RANGE);
    PassageRegistry::beforeUpdateNotification(event);
    passage.setRange(range);
    PassageRegistry::updateNotification(event);
}

// A null owner, or one that is not a comment, fails the cast and is passed over silently.
void announceMemos(const std::shared_ptr<Memoable>& owner)
{
    if (auto* comment = dynamic_cast<Comment*>(owner.get())) {
        PassageRegistry::updateNotification(
            PassageEvent(comment, EditMode::CHANGE, PassageEvent::Property::MEMOS));
    }
}

}  // namespace

std::shared_ptr<Coding> PassageSteps::modifyCoding(const std::shared_ptr<Coding>& coding,
                                                   Range range) const
{
    setRangeNotified(*coding, range, EditMode::CHANGE);
    return coding;
}

std::shared_ptr<Comment> PassageSteps::modifyComment(const std::shared_ptr<Comment>& comment,
                                                     Range range) const
{
    setRangeNotified(*comment, range, EditMode::CHANGE);
    return comment;
}

std::shared_ptr<MetaInfoRange>
PassageSteps::modifyMetaInfoRange(const std::shared_ptr<MetaInfoRange>& range, Range newRange) const
{
    setRangeNotified(*range, newRange, EditMode::CHANGE);
    return range;
}

void PassageSteps::shiftPassages(const std::shared_ptr<Document>& document, int from,
                                 int distance) const
{
    PassageRegistry::shiftPassages(document, from, distance);
}

void PassageSteps::deleteComment(const std::shared_ptr<Comment>& comment) const
{
    PassageRegistry::remove(comment);
}

void PassageSteps::deletePassage(const std::shared_ptr<Passage>& passage) const
{
    PassageRegistry::remove(passage);
}

bool PassageSteps::moveMemo(const std::shared_ptr<Memo>& memo,
                            const std::shared_ptr<Memoable>& owner, int index)
{
    if (!memo) {
        return false;
    }
    // Removal comes first, so `index` counts in the shortened list: with A, B, C in one owner,
    // moving A to 1 asks for the place between B and C.
    const std::shared_ptr<Memoable> oldOwner = memo->getOwner().lock();
    if (oldOwner && oldOwner->indexOfMemo(memo) >= 0) {
        oldOwner->removeMemo(memo);
    }
    bool taken = true;
    if (owner) {
        memo->setOwner(owner);
        owner->insertMemo(memo, index);
        // Acceptance is read back from the list; a refused memo does not return to its old owner.
        taken = owner->hasMemo(memo);
        if (!taken) {
            memo->setOwner({});
        }
    } else {
        memo->setOwner({});
    }
    if (oldOwner != owner) {
        announceMemos(oldOwner);
    }
    announceMemos(owner);
    return taken;
}

const PassageSteps& PassageSteps::get()
{
    return *installedPassageSteps();
}

// A reference from `get` lasts only while someone holds those steps, so dropping the returned
// pointer may end it.
std::shared_ptr<const PassageSteps> PassageSteps::set(std::shared_ptr<const PassageSteps> steps)
{
    return std::exchange(installedPassageSteps(),
                         steps ? std::move(steps) : std::make_shared<PassageSteps>());
}
