#pragma once

#include "commands/PassageHandler.h"
#include "gui/scaling/BaseSize.h"
#include "utils/Range.h"

#include <wx/gdicmn.h>

#include <memory>

class Passage;

/// The holder of the passage whose drag handles an editor shows. For now it only keeps the
/// passage; it shows no handles, so an editor never draws or drags them.
class EditorPassageHandler : public PassageHandler {
public:
    EditorPassageHandler() = default;
    ~EditorPassageHandler() override = default;

    void setPassage(std::weak_ptr<Passage> passage) override { m_passage = std::move(passage); }
    /// The held passage; empty when none is held or it is gone.
    std::shared_ptr<Passage> getPassage() const { return m_passage.lock(); }
    /// The range the handles show; the null range while no handle is dragged.
    Range getRange() const { return Range::NULL_RANGE; }
    void reset() { m_passage.reset(); }
    /// Whether handle rectangles were laid out; never for now.
    bool hasRects() const { return false; }
    bool isPassageChangeable() const { return false; }
    void setPassageHandlerRectBase(const BaseSize<int>& /*base*/) {}

private:
    std::weak_ptr<Passage> m_passage;
};
