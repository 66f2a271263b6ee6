#pragma once

#include "data/CodeColour.h"
#include "data/Groupable.h"
#include "data/LifeCycle.h"
#include "data/Memoable.h"

#include <list>
#include <memory>
#include <string>
#include <vector>

/// A named, coloured category of the code system. Codes form one tree per project below the
/// project's root code, whose parent is the null code; a parent owns its children in a user
/// defined order, a child refers to its parent weakly. A code may carry memos.
///
/// The tree operations here change the code and its child list only; the code registry and the
/// code commands keep the tree consistent and announce changes. Main thread only.
class Code : public Memoable, public Groupable, public LifeCycle {
public:
    /// What a code update reports.
    enum Property : int { COLOUR = 1, NAME = 2, CHILDREN = 4, POSITION = 5 };

    /// Empty name, no parent, the default colour.
    Code();
    /// Under the null code, in the default colour.
    explicit Code(std::wstring name);
    /// Under `parent` (whose child list is not changed), in the parent's colour.
    Code(std::wstring name, const std::shared_ptr<Code>& parent);
    ~Code() override;

    /// A new code under the null code, in `project`.
    static std::shared_ptr<Code> create(const std::wstring& name,
                                        const std::shared_ptr<Project>& project);
    /// A new code under `parent`, in the parent's project; not added to the parent's children.
    static std::shared_ptr<Code> create(const std::wstring& name,
                                        const std::shared_ptr<Code>& parent);

    /// Replaces the name; no notification.
    virtual void setName(const std::wstring& name);

    CodeColour getColour() const { return m_colour; }
    void setColour(const CodeColour& colour) { m_colour = colour; }
    /// Parses the text (see `CodeColour::fromString`); a text that is no colour leaves the code
    /// with an unset colour.
    void setColour(const std::string& text);
    /// "#RRGGBB".
    std::string getColourString() const;

    // Tree.
    /// The ancestor `levels` above the parent (0: the parent); the own parent reference when
    /// there is no live parent to go further.
    virtual std::weak_ptr<Code> getParent(int levels = 0) const;
    /// Replaces the parent reference only.
    void setParent(const std::shared_ptr<Code>& parent) { m_parent = parent; }
    std::vector<std::shared_ptr<Code>> getChildren() const { return m_children; }
    int getChildCount() const { return static_cast<int>(m_children.size()); }
    bool hasChildren() const { return !m_children.empty(); }
    /// Whether a live code of the list has a child.
    static bool hasChildren(const std::list<std::weak_ptr<Code>>& codes);
    /// The null code for an index outside.
    std::shared_ptr<Code> getChild(int index) const;
    /// The first child of exactly this name; the null code when none.
    std::shared_ptr<Code> getChild(const std::wstring& name) const;
    /// -1 when `child` is not a child.
    virtual int getIndexOfChild(const std::shared_ptr<Code>& child) const;
    int getIndexOfChild(const Code* child) const;
    /// Gives the child this code's project and inserts it (-1 or the count: at the end); the
    /// child's parent reference is not set.
    void addChild(const std::shared_ptr<Code>& child, int index);
    /// The former position of the child, or -1; its parent reference stays.
    int eraseChild(const std::shared_ptr<Code>& child);
    /// Takes one entry of the child out, as `eraseChild` does, looking at the first child and
    /// then searching from the end: a tree taken down from either end costs one step per child.
    /// False when it is no child.
    bool eraseChildFromEnd(const Code* child);
    /// Empties the subtree, depth first; no notification.
    void clear();
    /// The codes below this one in pre-order.
    std::list<std::shared_ptr<Code>> getDescendants() const;
    /// 0 for the root code, 1 for a top-level code ...
    int getDepth() const;
    /// 0 for a code without children.
    int getHeight() const;
    /// Whether `other` is an ancestor; the walk ends at the null code or a missing parent.
    virtual bool isDescendantOf(const Code* other) const;
    virtual bool isDescendantOf(const std::shared_ptr<Code>& other) const;
    bool sameColorTree() const { return allChildsHaveColour(m_colour); }
    bool allChildsHaveColour(const CodeColour& colour) const;

    // Paths and identification.
    /// The names from the top-level ancestor down to this code, joined by `CODE_PATH_SEP`.
    virtual std::wstring getPath() const;
    /// The path without the own name; empty for a top-level code.
    virtual std::wstring getDirectory() const;
    /// The path shortened to at most `maxLength` characters with an ellipsis.
    virtual std::wstring getSnippedPath(int maxLength) const;
    /// The 1-based child positions from the top level down to this code.
    std::list<int> getCoordinate() const;
    /// The ids of this code and its ancestors below the root code, own id first.
    std::list<int> getReverseIdPath() const;
    std::wstring toString() const override;
    int hashCode() const override;

protected:
    /// Whether `code` is the root code of this code's project.
    bool isRootOfProject(const Code* code) const;

private:
    std::weak_ptr<Code> m_parent;
    std::vector<std::shared_ptr<Code>> m_children;
    CodeColour m_colour = CodeColour::DEFAULT;
};
