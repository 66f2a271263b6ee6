#pragma once

#include "data/Pinable.h"
#include "gui/painted/PaintedUserData.h"
#include "gui/pinboard/PinViewState.h"

/// Tells a painted row of the pin popup what it shows and how its pin looked when it left the
/// board.
class PinableUserData : public PaintedUserData {
public:
    explicit PinableUserData(Pinable pinable) : m_pinable(std::move(pinable)) {}

    const Pinable& getPinable() const { return m_pinable; }
    PinViewState& getViewState() { return m_viewState; }
    const PinViewState& getViewState() const { return m_viewState; }

private:
    Pinable m_pinable;
    PinViewState m_viewState;
};
