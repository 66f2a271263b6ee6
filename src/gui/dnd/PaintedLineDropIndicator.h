#pragma once

#include "gui/painted/Painted.h"

/// The scope of an insertion line.
inline constexpr ScopeId SCOPE_DROP_INDICATOR_LINE = 10000;
/// The run-time type bit of the insertion line.
inline constexpr int PGF_BIT_LINE_DROP_INDICATOR = 21;

/// The insertion line of a drop: a box of the absolute width and height its owner sets on its
/// styles, filled with its background colour, with one exposed scope covering it.
class PaintedLineDropIndicator : public Painted {
public:
    /// In `Q7_ORANGE`.
    PaintedLineDropIndicator();
    PaintedLineDropIndicator(const PaintedLineDropIndicator& other);
    ~PaintedLineDropIndicator() override;
    PaintedLineDropIndicator* clone() const override;

protected:
    void useDefineInnerScopes() override;
    LayoutResult useLayout(double scale, ElementStyle style, wxDC* dc, Boundaries& outer,
                           Boundaries& inner, LayoutMode mode) override;
    void useDraw(const InnerScope& scope) override;

private:
    void tag();

    InnerScope* m_lineScope = nullptr;
};
