#pragma once

#include "gui/painted/rows/PaintedEntity.h"

#include <memory>

class Memo;

/// The tab of one memo in the comment selector. It names what the memo belongs to: the code
/// (its path, or its name in the short form, with the code's colour in the colour bar) or the
/// name of any other owner; memos of the AI assistant get the "IMPULS_TO" prefix. Holds the memo
/// weakly; a deleted memo or owner leaves an empty label and the red colour.
class PaintedComment : public PaintedEntity {
public:
    PaintedComment(const std::shared_ptr<Memo>& memo, bool withClose, Theme theme);
    PaintedComment(Styles* styles, const std::shared_ptr<Memo>& memo, bool withClose);
    PaintedComment(const PaintedComment& other);
    ~PaintedComment() override;

    PaintedComment* clone() const override;

    const std::weak_ptr<Memo>& getComment() const { return m_memo; }
    /// Does not decide the colour bar again and does not mark the row dirty.
    void setMemo(const std::weak_ptr<Memo>& memo) { m_memo = memo; }
    /// A memo of a code is labelled with the code's name instead of its path. Set before the
    /// first layout.
    void setShortLabel(bool shortLabel) { m_shortLabel = shortLabel; }

    wxString getLabel() const override;
    /// The memo's owner, not the memo.
    std::shared_ptr<Memoable> getMemoableShPtr() const override;

protected:
    wxColour useProvideColorBarColor() override;

private:
    void init();

    std::weak_ptr<Memo> m_memo;
    bool m_shortLabel = false;
};
