/*
 * Implements the code tree: strong child lists downwards, weak parent references upwards. Searches
 * and teardown recurse through the children, while depth, paths, coordinates and ids are worked
 * out on each call by climbing the parents. Climbing stops at the project's root code, at the null
 * code or at a missing parent, depending on the method. The two directions are stored separately,
 * so a caller that links or moves a code has to update both the child list and the parent
 * reference.
 */
#include "data/Code.h"

#include "data/Project.h"
#include "data/ReservedCodes.h"
#include "utils/Definitions.h"

#include <algorithm>
#include <sstream>

namespace {

const std::wstring OMISSION = std::wstring(1, wchar_t(0x2026));

}  // namespace

// Leaves the parent reference empty, whereas the next constructor points it at the null code. This
// is why the upward walks test for both a missing parent and the null code.
Code::Code()
{
    setTag(DataItemType::CODE, dataItemTagSet(DataItemType::CODE));
}

Code::Code(std::wstring name) : m_parent(NullCode::getShPtr())
{
    setTag(DataItemType::CODE, dataItemTagSet(DataItemType::CODE));
    setMemoableName(name);
}

// A null `parent` is accepted and gives the default colour and an empty parent reference. The
// colour is copied once; later changes to the parent's colour do not reach this code.
Code::Code(std::wstring name, const std::shared_ptr<Code>& parent)
    : m_parent(parent), m_colour(parent ? parent->m_colour : CodeColour::DEFAULT)
{
    setTag(DataItemType::CODE, dataItemTagSet(DataItemType::CODE));
    setMemoableName(name);
}

Code::~Code() = default;

std::shared_ptr<Code> Code::create(const std::wstring& name,
                                   const std::shared_ptr<Project>& project)
{
    auto code = std::make_shared<Code>(name);
    code->setProject(project);
    return code;
}

std::shared_ptr<Code> Code::create(const std::wstring& name, const std::shared_ptr<Code>& parent)
{
    auto code = std::make_shared<Code>(name, parent);
    // With a null parent the new code gets no project here.
    if (parent) {
        code->setProject(parent->getProject());
    }
    return code;
}

void Code::setName(const std::wstring& name)
{
    setMemoableName(name);
}

void Code::setColour(const std::string& text)
{
    m_colour = CodeColour::fromString(text);
}

std::string Code::getColourString() const
{
    return m_colour.getAsHtml();
}

std::weak_ptr<Code> Code::getParent(int levels) const
{
    if (levels > 0) {
        if (const std::shared_ptr<Code> parent = m_parent.lock()) {
            // Each step up uses one level: `getParent(1)` asks the parent for its `getParent(0)`,
            // which is the grandparent.
            return parent->getParent(levels - 1);
        }
    }
    return m_parent;
}

bool Code::hasChildren(const std::list<std::weak_ptr<Code>>& codes)
{
    return std::any_of(codes.begin(), codes.end(), [](const std::weak_ptr<Code>& weak) {
        const std::shared_ptr<Code> code = weak.lock();
        return code && code->hasChildren();
    });
}

std::shared_ptr<Code> Code::getChild(int index) const
{
    if (index < 0 || index >= getChildCount()) {
        // The null code stands in for "not found", so callers compare with it instead of testing
        // for nullptr.
        return NullCode::getShPtr();
    }
    return m_children[index];
}

std::shared_ptr<Code> Code::getChild(const std::wstring& name) const
{
    for (const auto& child : m_children) {
        if (child->getName() == name) {
            return child;
        }
    }
    return NullCode::getShPtr();
}

int Code::getIndexOfChild(const std::shared_ptr<Code>& child) const
{
    return getIndexOfChild(child.get());
}

int Code::getIndexOfChild(const Code* child) const
{
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        // Children are compared by address; codes with equal names stay distinct.
        if (m_children[i].get() == child) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Code::addChild(const std::shared_ptr<Code>& child, int index)
{
    child->setProject(getProject());
    // With 3 children, 0 to 3 are insert positions; any other index, such as -1 or 4, appends. A
    // child that is already listed is not detected and would be listed twice.
    if (index >= 0 && index <= getChildCount()) {
        m_children.insert(m_children.begin() + index, child);
    } else {
        m_children.push_back(child);
    }
}

int Code::eraseChild(const std::shared_ptr<Code>& child)
{
    const int index = getIndexOfChild(child.get());
    if (index >= 0) {
        m_children.erase(m_children.begin() + index);
    }
    return index;
}

bool Code::eraseChildFromEnd(const Code* child)
{
    // A subtree is taken down from its first child on: that one needs no search either.
    if (!m_children.empty() && m_children.front().get() == child) {
        m_children.erase(m_children.begin());
        return true;
    }
    const auto found = std::find_if(m_children.rbegin(), m_children.rend(),
                                    [child](const auto& listed) { return listed.get() == child; });
    if (found == m_children.rend()) {
        return false;
    }
    // A reverse iterator's `base()` is one element further on. In A, B, C with `found` at B,
    // `found.base()` is C, and only `std::next(found).base()` is B, the entry to erase.
    m_children.erase(std::next(found).base());
    return true;
}

void Code::clear()
{
    for (const auto& child : m_children) {
        // Clearing the child first empties it even when someone else still holds it; otherwise it
        // would keep its own subtree.
        child->clear();
    }
    m_children.clear();
}

std::list<std::shared_ptr<Code>> Code::getDescendants() const
{
    std::list<std::shared_ptr<Code>> result;
    for (const auto& child : m_children) {
        result.push_back(child);
        // Splicing moves the list nodes without copying. Children A (with B and C) and D give A,
        // B, C, D.
        result.splice(result.end(), child->getDescendants());
    }
    return result;
}

int Code::getDepth() const
{
    const std::shared_ptr<Code> parent = m_parent.lock();
    // The root code hangs under the null code and so gets 0; its children get 1.
    if (!parent || parent.get() == &NullCode::getInstance()) {
        return 0;
    }
    return parent->getDepth() + 1;
}

int Code::getHeight() const
{
    int height = 0;
    for (const auto& child : m_children) {
        // A leaf leaves the loop with 0; a code whose only child is a leaf gets 1.
        height = std::max(height, child->getHeight() + 1);
    }
    return height;
}

bool Code::isDescendantOf(const Code* other) const
{
    const std::shared_ptr<Code> parent = m_parent.lock();
    // Tested before the comparison, so the null code never counts as an ancestor. A code is not
    // its own descendant either.
    if (!parent || parent.get() == &NullCode::getInstance()) {
        return false;
    }
    if (parent.get() == other) {
        return true;
    }
    return parent->isDescendantOf(other);
}

bool Code::isDescendantOf(const std::shared_ptr<Code>& other) const
{
    return isDescendantOf(other.get());
}

bool Code::allChildsHaveColour(const CodeColour& colour) const
{
    for (const auto& child : m_children) {
        // Checks the whole subtree, not just direct children. This code's own colour is not looked
        // at, and a leaf gives true.
        if (child->m_colour != colour || !child->allChildsHaveColour(colour)) {
            return false;
        }
    }
    return true;
}

bool Code::isRootOfProject(const Code* code) const
{
    const std::shared_ptr<Project> project = getProject();
    // False without a project, so a walk that relies on this test alone does not stop at a root
    // there.
    return project && project->getRootCode().get() == code;
}

std::wstring Code::getPath() const
{
    std::wstring path;
    path.reserve(1000);
    const std::shared_ptr<Code> parent = m_parent.lock();
    // The root code's name is left out, so a top-level code's path is just its name.
    if (parent && !isRootOfProject(parent.get())) {
        path += parent->getPath();
        path += CODE_PATH_SEP;
    }
    path += getName();
    return path;
}

std::wstring Code::getDirectory() const
{
    std::wstring directory;
    directory.reserve(1000);
    const std::shared_ptr<Code> parent = m_parent.lock();
    if (parent && !isRootOfProject(parent.get())) {
        directory += parent->getPath();
    }
    return directory;
}

std::wstring Code::getSnippedPath(int maxLength) const
{
    const std::wstring name = getName();
    const int nameLength = static_cast<int>(name.size());
    const int sepLength = static_cast<int>(CODE_PATH_SEP.size());
    const int omissionLength = static_cast<int>(OMISSION.size());
    if (nameLength > maxLength) {
        return name.substr(0, std::max(maxLength - omissionLength, 0)) + OMISSION;
    }
    // Asks for room for the name, a separator, the ellipsis and at least one directory character;
    // with less, the bare name is returned. It also keeps the length passed to `substr` below at 1
    // or more.
    if (nameLength + sepLength + omissionLength + 1 > maxLength) {
        return name;
    }
    const std::wstring directory = getDirectory();
    const int dirLength = static_cast<int>(directory.size());
    if (dirLength + sepLength + nameLength <= maxLength) {
        return directory.empty() ? name : directory + CODE_PATH_SEP + name;
    }
    // With a one-character separator, `maxLength` 10 and a name of 3, the directory is cut to 10 -
    // 1 - 3 - 1 = 5 characters, and the result has exactly 10.
    return directory.substr(0, maxLength - sepLength - nameLength - omissionLength) + OMISSION +
           CODE_PATH_SEP + name;
}

std::list<int> Code::getCoordinate() const
{
    std::list<int> coordinate;
    const std::shared_ptr<Code> parent = m_parent.lock();
    if (parent) {
        if (!isRootOfProject(parent.get())) {
            // The ancestors' positions come first, then the own one: the second child of the first
            // top-level code gives 1, 2.
            coordinate = parent->getCoordinate();
        }
        coordinate.push_back(parent->getIndexOfChild(this) + 1);
    }
    return coordinate;
}

std::list<int> Code::getReverseIdPath() const
{
    std::list<int> ids;
    const Code* code = this;
    // The root code's id is left out, so the root code itself yields an empty list.
    while (code != nullptr && !isRootOfProject(code)) {
        ids.push_back(code->getId());
        const std::shared_ptr<Code> parent = code->m_parent.lock();
        if (!parent || parent.get() == &NullCode::getInstance()) {
            break;
        }
        code = parent.get();
    }
    return ids;
}

std::wstring Code::toString() const
{
    std::wostringstream out;
    // The address tells codes with equal names apart in the output.
    out << getName() << L" (" << static_cast<const void*>(this) << L")";
    return out.str();
}

int Code::hashCode() const
{
    HashCode hash;
    hash.add(wxString(getName()));
    hash.add(getChildCount());
    if (const std::shared_ptr<Code> parent = m_parent.lock()) {
        // Takes in the parent's hash, so renaming or moving an ancestor, or changing its child
        // count, feeds into this value too. It describes the current state and is no lasting
        // identity.
        hash.add(parent->hashCode());
        hash.add(parent->getIndexOfChild(this));
    }
    return hash.getHashCode();
}
