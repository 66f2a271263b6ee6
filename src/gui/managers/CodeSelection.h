#pragma once

#include "utils/EnumNames.h"

#include <memory>
#include <unordered_map>
#include <vector>

class Code;

/// What the click rules ask of the panel that owns the selection.
class CodeSelectionView {
public:
    virtual ~CodeSelectionView() = default;
    /// Runs the slots of `action`.
    virtual void announce(CodeManagerAction action) = 0;
    /// A click in coding mode: remember the code as clicked last and announce CLICK_CODE.
    virtual void codeClicked(const std::shared_ptr<Code>& code) = 0;
    /// Marks or unmarks the code's row (repainting when it changed).
    virtual void markRow(const std::shared_ptr<Code>& code, bool selected) = 0;
    /// Unmarks every row.
    virtual void unmarkAllRows() = 0;
    /// Whether the code is one of the two pseudo-codes of the memo rows.
    virtual bool isMemoCode(const std::shared_ptr<Code>& code) const = 0;
};

/// The code system's mode bits, its selection (codes in the order they were selected) and the
/// rules that turn a click on a code row into coding, selecting or opening. Holds codes weakly;
/// the code's `DataItem` id identifies it. Main thread only.
class CodeSelection {
public:
    explicit CodeSelection(CodeSelectionView& view);

    int getMode() const { return m_mode; }
    void setMode(int mode) { m_mode = mode; }
    /// Whether all of `bits` are set.
    bool isInMode(int bits) const { return (m_mode & bits) == bits; }

    const std::vector<std::weak_ptr<Code>>& getSelection() const { return m_selection; }
    bool isSelected(int codeId) const;
    /// The selected codes that still exist.
    int countSelected() const;

    /// Adds the code at the end (when absent) or removes it (when present) and marks its row;
    /// whether the list changed.
    bool doSelect(const std::shared_ptr<Code>& code, bool selected);
    /// Empties the selection and unmarks every row; whether it held anything.
    bool doDeselectAll();
    /// Replaces the list without touching rows or announcing.
    void replace(std::vector<std::weak_ptr<Code>> selection);
    /// Forgets the code (deleted codes, cleared projects); whether it was selected.
    bool forget(int codeId);

    /// A click on a code row with the number of clicks (1 or 2) of its sequence.
    void handleClickOnEntity(const std::shared_ptr<Code>& code, int clicks);
    /// The selection change of a (double) click, when the mode asks for one.
    void selectCodeByMode(const std::shared_ptr<Code>& code, bool doubleClick);
    /// Opens the code: OPEN_CODE, then the code alone (single mode) or added, SELECT_CODE.
    void select(const std::shared_ptr<Code>& code);

private:
    void add(const std::shared_ptr<Code>& code);
    void reindex();

    CodeSelectionView& m_view;
    int m_mode;
    std::vector<std::weak_ptr<Code>> m_selection;
    /// The selected codes by id, so that the rows of a code system of thousands of codes ask
    /// whether they are selected without a search of the list each.
    std::unordered_map<int, std::weak_ptr<Code>> m_byId;
};
