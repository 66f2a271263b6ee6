#pragma once

#include "data/DataItem.h"
#include "data/TypeFilter.h"

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <vector>

class AIImpuls;
class Document;
class Memo;

/// The base of every item that owns memos (codes, texts, groups, persons, comments, AI
/// dialogs): one ordered list in which plain memos and AI impulses stand together, and the
/// item's display name. The owner holds its memos; a memo refers back weakly.
///
/// Sends nothing and takes no locks: the memo commands announce changes. Plain memos and AI
/// impulses are told apart by their exact `DataItemType` value (`MEMO`, `AI_IMPULS`).
class Memoable : public virtual DataItem {
public:
    using MemoList = std::list<std::shared_ptr<Memo>>;

    Memoable();
    explicit Memoable(std::vector<std::shared_ptr<Memo>> memos);
    explicit Memoable(const MemoList& memos);
    ~Memoable() override;

    /// Whether the list holds a memo or an AI impulse.
    virtual bool hasMemos() const { return !m_memos.empty(); }
    /// Whether an entry passes the filter.
    bool hasMemos(const TypeFilter<Memo>& filter) const;
    /// How many entries pass the filter, without a list of them.
    std::size_t countMemos(const TypeFilter<Memo>& filter) const;
    /// The plain memos, in list order.
    MemoList getMemos() const;
    MemoList getMemos(const TypeFilter<Memo>& filter) const;
    /// The AI impulses, in list order.
    MemoList getImpulses() const;

    /// Appends the memo unless it is listed already (then nothing changes).
    void addMemo(const std::shared_ptr<Memo>& memo);
    /// Takes the memo out of the list when it is there, then puts it before the entry at `index`
    /// (0 <= index <= length), else at the end. A null memo is ignored.
    virtual void insertMemo(const std::shared_ptr<Memo>& memo, int index);
    /// The position of the memo; -1 when absent.
    int indexOfMemo(const std::shared_ptr<Memo>& memo) const;
    /// Removes every entry that is this memo.
    virtual void removeMemo(const std::shared_ptr<Memo>& memo);
    void removeMemos(const TypeFilter<Memo>& filter);
    virtual void clearMemosAndImpulses() { m_memos.clear(); }
    /// Removes the plain memos; AI impulses stay.
    void clearMemos();
    /// Removes the AI impulses; plain memos stay.
    void clearImpulses();
    virtual bool hasMemo(const std::shared_ptr<Memo>& memo) const;
    virtual bool hasMemo(const Document* document) const;
    /// The first plain memo, or null.
    std::shared_ptr<Memo> getFirstMemo() const;
    /// The first AI impulse, or null.
    std::shared_ptr<AIImpuls> getFirstImpuls() const;

    /// The display name (a text's title, a code's name ...).
    virtual std::wstring getName() const { return m_name; }
    /// The stored name without a copy, for comparing many of them: the display name of every
    /// class that does not compute its own (`getName`), such as texts and codes.
    const std::wstring& storedName() const { return m_name; }

protected:
    void setMemoableName(const std::wstring& name) { m_name = name; }

private:
    std::vector<std::shared_ptr<Memo>> m_memos;
    std::wstring m_name;
};
