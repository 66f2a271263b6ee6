#pragma once

#include "gui/painted/Painted.h"

/// Takes room in a sizer and shows nothing: a fixed gap of a scaled size or a stretch gap.
class PaintedSpacer : public Painted {
public:
    PaintedSpacer();
    PaintedSpacer(const PaintedSpacer& other);

    /// A square gap of the scaled size.
    static PaintedSpacer* create(const BaseSize<int>& size);
    static PaintedSpacer* create(const BaseSize<wxSize>& size);
    /// A gap taking a share of a box sizer's free room.
    static PaintedSpacer* createStretchSpacer(int proportion = 1);

    PaintedSpacer* clone() const override;

protected:
    void useDefineInnerScopes() override;
};
