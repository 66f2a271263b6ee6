#pragma once

#include "gui/painted/rows/PaintedItemRow.h"

#include <memory>

class Code;

/// The row of one code: its colour in the colour bar, its name (or path), as count the number
/// of its codings (with those of the codes below it while collapsed). The project's memo code
/// and AI memo code count the memos of comments instead. Holds the code weakly: a removed code
/// leaves an empty label, a red bar, level 0 and count 0.
class PaintedCode : public PaintedItemRow<Code> {
public:
    PaintedCode(std::weak_ptr<Code> code, bool withClose, Theme theme);
    PaintedCode(Styles* styles, std::weak_ptr<Code> code, bool withClose);
    PaintedCode(const PaintedCode& other);
    ~PaintedCode() override;

    PaintedCode* clone() const override;

    const std::weak_ptr<Code>& getCode() const { return item(); }
    /// Neither marks the row dirty.
    void setCode(const std::weak_ptr<Code>& code) { setItem(code); }
    /// The label is the code's path instead of its name; count and tag are then not drawn.
    void setLabelWithPath(bool withPath) { m_labelWithPath = withPath; }
    /// The length limit of the path shown as the main area's tool tip.
    void setToolTipMaxChars(int maxChars) { m_toolTipMaxChars = maxChars; }

    wxString getLabel() const override;

protected:
    std::optional<wxString> useProvideToolTip(ScopeId id) override;
    void drawLabel(const InnerScope& labelScope) override;
    wxColour useProvideColorBarColor() override;
    unsigned useProvideItemCount() override;
    unsigned useProvideLevel() override;

private:
    bool m_labelWithPath = false;
    int m_toolTipMaxChars = 360;
};
