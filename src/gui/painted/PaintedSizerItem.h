#pragma once

#include "gui/painted/LayoutReference.h"
#include "gui/painted/LayoutResult.h"

/// One entry of a sizer: the item and its last layout result.
class PaintedSizerItem {
public:
    explicit PaintedSizerItem(Painted* painted) : m_reference(painted) {}
    explicit PaintedSizerItem(PaintedPanel* panel) : m_reference(panel) {}
    explicit PaintedSizerItem(PaintedSizer* sizer) : m_reference(sizer) {}

    const LayoutReference& getReference() const { return m_reference; }
    LayoutResult& getLayoutResult() { return m_layoutResult; }
    const LayoutResult& getLayoutResult() const { return m_layoutResult; }
    void setLayoutResult(const LayoutResult& result) { m_layoutResult = result; }
    /// Takes over the scope list of `result`.
    void setLayoutResult(LayoutResult&& result) { m_layoutResult = std::move(result); }
    /// A new item referring to a deep copy of the object, with an empty result. The caller
    /// owns the copy.
    PaintedSizerItem cloneReferences() const;

private:
    LayoutReference m_reference;
    LayoutResult m_layoutResult;
};
