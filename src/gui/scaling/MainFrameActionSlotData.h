#pragma once

#include "utils/EnumNames.h"

class MainFrameActionObserveable;
template <typename Action, typename Data> class RegistryActionObserveable;

/// The argument of every main-window slot: the window's signal that notifies.
struct MainFrameActionSlotData {
    MainFrameActionObserveable* source = nullptr;
};

/// The main window's notifications as the layout controllers of this library see them.
using MainFrameActionSignals = RegistryActionObserveable<MainFrameAction, MainFrameActionSlotData>;
