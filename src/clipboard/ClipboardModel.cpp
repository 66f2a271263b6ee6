/*
 * Gives neutral answers to the clipboard's queries and keeps the single model instance that `get`
 * hands out. An implementation overrides the queries it can answer and is put in place with `set`;
 * until then a plain `ClipboardModel` stands there. Two defaults do more than answer empty: a
 * piece of content is cut from whatever `getContent` returns, and a display time is the stored
 * time unchanged.
 */
#include "clipboard/ClipboardModel.h"

#include <utility>

namespace {

// Built on first use, so it does not depend on the order in which static objects are set up. The
// pointer is never null: it starts with a default model, and `set` replaces null by a new one,
// which is why `get` may dereference it unchecked.
std::unique_ptr<ClipboardModel>& current()
{
    static std::unique_ptr<ClipboardModel> instance = std::make_unique<ClipboardModel>();
    return instance;
}

}  // namespace

ClipboardModel::~ClipboardModel() = default;

ClipboardDocumentPtr ClipboardModel::getDocument(const ClipboardSelectionPtr&) const
{
    return nullptr;
}

Range ClipboardModel::getRange(const ClipboardSelectionPtr&) const
{
    return Range(0, 0);
}

bool ClipboardModel::containsEndOfMemoPassage(const ClipboardSelectionPtr&,
                                              const ClipboardSelectionPtr&) const
{
    return false;
}

wxString ClipboardModel::createClipboardData(const std::list<ClipboardSelectionPtr>&,
                                             SelectionCopyType) const
{
    return {};
}

bool ClipboardModel::isText(const ClipboardDocumentPtr&) const
{
    return false;
}

int ClipboardModel::getDocType(const ClipboardDocumentPtr&) const
{
    return 0;
}

std::wstring ClipboardModel::getContent(const ClipboardDocumentPtr&) const
{
    return {};
}

// Reads through the virtual `getContent`, so a model that overrides only that one gets matching
// pieces here. Both ends are cut to the content, and an end before the start gives an empty
// string: of 10 characters, a range from 8 to 15 yields the two at 8 and 9.
std::wstring ClipboardModel::getSubcontent(const ClipboardDocumentPtr& document,
                                           const Range& range) const
{
    const std::wstring content = getContent(document);
    const auto size = static_cast<int>(content.size());
    const int start = std::min(std::max(range.getStart(), 0), size);
    const int end = std::min(std::max(range.getEnd(), start), size);
    return content.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

std::vector<int> ClipboardModel::getParaStarts(const ClipboardDocumentPtr&) const
{
    return {};
}

StyleList ClipboardModel::getStyles(const ClipboardDocumentPtr&) const
{
    return {};
}

std::wstring ClipboardModel::getReferenceString(const ClipboardDocumentPtr&, const Range&) const
{
    return {};
}

ClipboardDocumentPtr ClipboardModel::createSnapshot(const ClipboardDocumentPtr&, const Range&) const
{
    return nullptr;
}

std::vector<std::pair<int, Timestamp>>
ClipboardModel::getVisibleTimestampsInRange(const ClipboardDocumentPtr&, const Range&) const
{
    return {};
}

Timestamp ClipboardModel::toDisplayTimestamp(const ClipboardDocumentPtr&,
                                             const Timestamp& timestamp) const
{
    return timestamp;
}

ClipboardPersonPtr ClipboardModel::getPerson(const ClipboardDocumentPtr&, int) const
{
    return nullptr;
}

std::vector<ClipboardPersonPtr> ClipboardModel::getPersons(const ClipboardDocumentPtr&) const
{
    return {};
}

std::wstring ClipboardModel::getPersonName(const ClipboardPersonPtr&) const
{
    return {};
}

// The reference belongs to the installed model. Do not keep it across a call of `set`, whose
// caller may destroy that model.
const ClipboardModel& ClipboardModel::get()
{
    return *current();
}

std::unique_ptr<ClipboardModel> ClipboardModel::set(std::unique_ptr<ClipboardModel> model)
{
    // The caller owns the model handed back: dropping it destroys it, passing it to `set` again
    // restores it.
    return std::exchange(current(), model ? std::move(model) : std::make_unique<ClipboardModel>());
}
