#pragma once

#include "gui/dnd/DropSourceId.h"
#include "gui/painted/CanvasDragStarter.h"
#include "gui/painted/PaintedScope.h"

#include <memory>

class DropSource;
class DropSourceBase;
class wxTextDataObject;
class wxWindow;

/// Builds the drop source of each drag and owns the platform data object handed to it: the
/// object of one drag lives until the next drag replaces it (a drop source does not own its
/// data).
class DropSourceFactory {
public:
    explicit DropSourceFactory(DropSourceId id);
    virtual ~DropSourceFactory();
    DropSourceFactory(const DropSourceFactory&) = delete;
    DropSourceFactory& operator=(const DropSourceFactory&) = delete;

    /// Frees the previous drag's data object, builds the source (`doCreateDropSource`), gives it
    /// the data object installed there or else an empty text, and returns it to the caller.
    std::unique_ptr<DropSourceBase> createDropSource(wxWindow* window);
    DropSourceId getId() const { return m_id; }
    /// The data object of the last drag; null before the first.
    wxTextDataObject* getDataObject() const { return m_dataObject.get(); }

protected:
    virtual std::unique_ptr<DropSourceBase> doCreateDropSource(wxWindow* window) = 0;
    /// The data object for the source being built; the factory owns it.
    void setDataObject(std::unique_ptr<wxTextDataObject> dataObject);

private:
    DropSourceId m_id;
    std::unique_ptr<wxTextDataObject> m_dataObject;
};

/// The factory of a canvas (`Q7Canvas::setDropSourceFactory`): for a drag that the canvas
/// starts from a drag handle, it builds a source for the grabbed element, runs the drag with
/// the handle's type and deletes the source when the drag is over.
class CanvasDropSourceFactory : public DropSourceFactory, public CanvasDragStarter {
public:
    explicit CanvasDropSourceFactory(DropSourceId id);

    void startDrag(Q7Canvas& canvas, const PaintedScope& dragHandle,
                   ScopeDragHandleType type) override;
    /// Set only while a source is built and during its drag.
    void setDragHandle(const PaintedScope& handle) { m_dragHandle = handle; }
    const PaintedScope& getDragHandle() const { return m_dragHandle; }

protected:
    /// A new `DropSource` with the element of the drag-handle scope as its handle.
    std::unique_ptr<DropSource> createCanvasDropSource(wxWindow* window) const;

private:
    PaintedScope m_dragHandle;
};

/// Drags entity rows: the internal datum is the row's item as `std::weak_ptr<Memoable>` (none
/// once the item is gone), the text for other programs the row's label, and code, text, group
/// and AI dialog rows get a trimmed drag image.
class EntityDropSourceFactory : public CanvasDropSourceFactory {
public:
    explicit EntityDropSourceFactory(DropSourceId id) : CanvasDropSourceFactory(id) {}

protected:
    std::unique_ptr<DropSourceBase> doCreateDropSource(wxWindow* window) override;
};

/// Drags text substitution rows: the internal datum is the substitution's id (`int`), the text
/// for other programs its replacement.
class MnemonicDropSourceFactory : public CanvasDropSourceFactory {
public:
    explicit MnemonicDropSourceFactory(DropSourceId id) : CanvasDropSourceFactory(id) {}

protected:
    std::unique_ptr<DropSourceBase> doCreateDropSource(wxWindow* window) override;
};
