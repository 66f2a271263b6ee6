#pragma once

#include "gui/dnd/DragElementUpdaterActionObserveable.h"

/// The part of drop sources and drop targets that says "the drag image should follow the
/// pointer" (`UPDATE`).
class DragElementUpdater : public DragElementUpdaterActionObserveable {
public:
    DragElementUpdater() = default;
    ~DragElementUpdater() override = default;
};
