#pragma once

#include "gui/dnd/DropSourceBase.h"

#include <memory>
#include <optional>

class PrototypeCreator;
class PrototypeFactory;

/// The drop source of a painted element: the grabbed element (drag handle) is painted in its
/// dragged look during the drag, and a prototype of it, made by the creator registered for its
/// exact class, becomes the drag image. The drag-handle type of the handle's style decides
/// which requested drags run:
///
/// | style type | requested 1 | requested 2    | other   |
/// |------------|-------------|----------------|---------|
/// | 1          | copy only   | copy only      | copy only |
/// | 2          | copy only   | allow move     | none    |
/// | 3          | none        | default move   | none    |
/// | other      | none        | none           | none    |
class DropSource : public DropSourceBase {
public:
    DropSource(wxWindow* window, DropSourceId id);
    ~DropSource() override;

    /// With a drag handle: marks it as the active drag element and repaints the window before
    /// and after the platform drag; the handle is forgotten afterwards.
    wxDragResult DoDragDrop(int flags = wxDrag_CopyOnly) override;
    /// Without a drag handle as the base; a requested type 0 starts nothing; else the table.
    wxDragResult dragAndDrop(ScopeDragHandleType requested) override;

    /// The flags of the drag that the table allows, none when it allows no drag.
    static std::optional<int> dragFlagsFor(int styleType, ScopeDragHandleType requested);

    /// Not owned.
    void setDragHandle(LayoutSupport* handle) { m_dragHandle = handle; }
    LayoutSupport* getDragHandle() const { return m_dragHandle; }
    /// Registers `creator` for the exact run-time class of `prototype` (which serves only as
    /// the key and is destroyed here); a class registered already keeps its first creator.
    void addPrototypeCreator(std::unique_ptr<LayoutSupport> prototype,
                             std::unique_ptr<PrototypeCreator> creator);
    PrototypeFactory& getPrototypeFactory() { return *m_prototypeFactory; }

protected:
    /// With a drag handle, its prototype becomes the drag element.
    void useBeforeDragging() override;

private:
    void refreshWindow();

    std::unique_ptr<PrototypeFactory> m_prototypeFactory;
    LayoutSupport* m_dragHandle = nullptr;
};
