#pragma once

#include "data/Code.h"

#include <memory>

/// Stands for "no code"; compared by identity. The parent of every project's root code, the
/// answer of lookups that find no code; it never holds memos and keeps the name "NullCode".
/// One process-wide instance in the null project.
class NullCode : public Code {
public:
    static NullCode& getInstance();
    /// A shared pointer to the instance that never deletes it.
    static std::shared_ptr<Code> getShPtr();

    void insertMemo(const std::shared_ptr<Memo>& memo, int index) override;
    void setName(const std::wstring& name) override;
    std::wstring getPath() const override { return getName(); }
    bool isDescendantOf(const Code*) const override { return false; }
    bool isDescendantOf(const std::shared_ptr<Code>&) const override { return false; }
    int hashCode() const override;

private:
    NullCode();
};

/// A project's memo code: stands for all memos and owns the project's memo about them. Not part
/// of the code tree.
class AllMemoCode : public Code {
public:
    AllMemoCode();

    std::wstring getPath() const override { return getName(); }
    bool isDescendantOf(const Code*) const override { return false; }
    bool isDescendantOf(const std::shared_ptr<Code>&) const override { return false; }
    int hashCode() const override;
};

/// A project's AI memo code: the same for all AI impulses.
class AllAIMemoCode : public Code {
public:
    AllAIMemoCode();

    std::wstring getPath() const override { return getName(); }
    bool isDescendantOf(const Code*) const override { return false; }
    bool isDescendantOf(const std::shared_ptr<Code>&) const override { return false; }
    int hashCode() const override;
};
