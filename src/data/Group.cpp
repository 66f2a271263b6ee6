/*
 * Keeps an ordered list of weak references and answers questions about membership, order and
 * contained texts by walking it. Lookups by item go through find, which locks entries one at a
 * time and compares addresses; add, remove and the neighbour queries build on it. A move is a
 * removal followed by a fresh search for the target and an insertion, so the order of those steps
 * matters.
 */
#include "data/Group.h"

#include "data/AIDialog.h"
#include "data/Text.h"

#include <wx/log.h>
#include <wx/string.h>

#include <sstream>

Group::Group(std::wstring name)
{
    setTag(DataItemType::GROUP, dataItemTagSet(DataItemType::GROUP));
    setMemoableName(name);
}

Group::~Group() = default;

Group::MemberList::iterator Group::find(const Groupable* member)
{
    // The lock keeps the item alive while its address is compared. A dead entry locks to null and
    // cannot match, even if a new object now occupies the old address.
    return std::find_if(m_members.begin(), m_members.end(), [member](const auto& entry) {
        const auto item = entry.lock();
        return item && item.get() == member;
    });
}

Group::MemberList::const_iterator Group::find(const Groupable* member) const
{
    return std::find_if(m_members.begin(), m_members.end(), [member](const auto& entry) {
        const auto item = entry.lock();
        return item && item.get() == member;
    });
}

bool Group::add(const std::weak_ptr<Groupable>& member)
{
    if (contains(member)) {
        return false;
    }
    m_members.push_back(member);
    return true;
}

bool Group::contains(const std::weak_ptr<Groupable>& member) const
{
    const std::shared_ptr<Groupable> item = member.lock();
    return item && find(item.get()) != m_members.end();
}

bool Group::remove(const std::weak_ptr<Groupable>& member)
{
    // Holding the item here keeps it alive until its entry is erased.
    const std::shared_ptr<Groupable> item = member.lock();
    if (!item) {
        return false;
    }
    const auto found = find(item.get());
    if (found == m_members.end()) {
        return false;
    }
    m_members.erase(found);
    return true;
}

std::list<std::shared_ptr<Text>> Group::getTextContent() const
{
    std::list<std::shared_ptr<Text>> texts;
    for (const auto& entry : m_members) {
        const std::shared_ptr<Groupable> item = entry.lock();
        // A dead entry gives a null item, which fails both casts and is skipped.
        if (auto text = std::dynamic_pointer_cast<Text>(item)) {
            texts.push_back(std::move(text));
        } else if (auto dialog = std::dynamic_pointer_cast<AIDialog>(item)) {
            for (auto& dialogText : dialog->getTexts()) {
                texts.push_back(std::move(dialogText));
            }
        }
    }
    return texts;
}

std::shared_ptr<Text> Group::getTextByName(const std::wstring& name) const
{
    for (const auto& entry : m_members) {
        // Only direct members are searched; texts inside a member AI dialog are not.
        if (auto text = std::dynamic_pointer_cast<Text>(entry.lock())) {
            if (text->getName() == name) {
                return text;
            }
        }
    }
    return nullptr;
}

int Group::getIndexOfMember(const std::shared_ptr<Groupable>& member) const
{
    if (!member) {
        return size();
    }
    // For a non-member find returns the end, whose distance from the start is the list's size.
    // With a dead entry followed by A, the index of A is 1.
    return static_cast<int>(std::distance(m_members.begin(), find(member.get())));
}

void Group::moveMemberBefore(const std::shared_ptr<Groupable>& member,
                             const std::shared_ptr<Groupable>& target)
{
    if (!member) {
        return;
    }
    // Removing first keeps the item from being listed twice. In A, B, C, moving A before C leaves
    // B, C and then gives B, A, C.
    if (!remove(member)) {
        wxLogWarning("Group::moveBefore: GroupMember not in group");
    }
    const auto place = target ? find(target.get()) : m_members.end();
    if (place == m_members.end()) {
        add(member);
        return;
    }
    m_members.insert(place, member);
}

void Group::moveMemberAfter(const std::shared_ptr<Groupable>& member,
                            const std::shared_ptr<Groupable>& target)
{
    if (!member) {
        return;
    }
    if (!remove(member)) {
        wxLogWarning("Group::moveMemberAfter: GroupMember not in group");
    }
    if (!target) {
        m_members.push_front(member);
        return;
    }
    const auto place = find(target.get());
    if (place == m_members.end()) {
        add(member);
        return;
    }
    // A list inserts before the given iterator, hence the step past the target; when the target is
    // last, this is the end and the member is appended.
    m_members.insert(std::next(place), member);
}

void Group::moveMember(const std::shared_ptr<Groupable>& member,
                       const std::shared_ptr<Groupable>& target, RelativePosition position)
{
    switch (position) {
    case RelativePosition::AFTER:
        moveMemberAfter(member, target);
        return;
    case RelativePosition::BEFORE:
        moveMemberBefore(member, target);
        return;
    case RelativePosition::ONTO:
        // Leaves the switch to reach the warning below, as does a value outside the enumeration.
        break;
    }
    wxLogWarning("Group::moveMember: Invalid RelativePosition");
}

std::shared_ptr<Groupable> Group::getSuccessor(const std::shared_ptr<Groupable>& member) const
{
    if (!member) {
        return nullptr;
    }
    const auto found = find(member.get());
    // The end must be ruled out before stepping on, since std::next may not pass it and the end
    // holds no entry to lock.
    if (found == m_members.end() || std::next(found) == m_members.end()) {
        return nullptr;
    }
    return std::next(found)->lock();
}

std::shared_ptr<Groupable> Group::getPredecessor(const std::shared_ptr<Groupable>& member) const
{
    if (!member) {
        return nullptr;
    }
    const auto found = find(member.get());
    // The first entry has nothing before it, so std::prev would be invalid there.
    if (found == m_members.end() || found == m_members.begin()) {
        return nullptr;
    }
    return std::prev(found)->lock();
}

int Group::hashCode() const
{
    // The hash changes when the group is renamed, and groups of the same name share it, so equal
    // hashes do not mean the same group.
    return HashCode().add(wxString(getName())).getHashCode();
}

std::wstring Group::toString() const
{
    std::wostringstream out;
    out << getName() << L" (" << static_cast<const void*>(this) << L")";
    return out.str();
}
