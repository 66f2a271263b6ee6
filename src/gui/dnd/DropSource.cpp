/*
 * Runs a drag that may start on a painted element, the drag handle. The handle's style and the
 * requested type together decide the drag flags; without a handle the base class decides. The
 * handle is marked active while the drag runs and forgotten afterwards, so useBeforeDragging has
 * to build the drag image while it is still set.
 */
#include "gui/dnd/DropSource.h"

#include "gui/dnd/PrototypeCreator.h"
#include "gui/dnd/PrototypeFactory.h"
#include "gui/painted/LayoutSupport.h"
#include "gui/styles/Styles.h"

#include <wx/window.h>

DropSource::DropSource(wxWindow* window, DropSourceId id)
    : DropSourceBase(window, id), m_prototypeFactory(std::make_unique<PrototypeFactory>())
{
}

DropSource::~DropSource() = default;

std::optional<int> DropSource::dragFlagsFor(int styleType, ScopeDragHandleType requested)
{
    // Style 1 copies whatever was requested, style 2 follows the request, and style 3 accepts only
    // request 2, with moving as the default.
    switch (styleType) {
    case 1:
        return wxDrag_CopyOnly;
    case 2:
        if (requested == 1) {
            return wxDrag_CopyOnly;
        }
        if (requested == 2) {
            return wxDrag_AllowMove;
        }
        return std::nullopt;
    case 3:
        if (requested == 2) {
            return wxDrag_DefaultMove;
        }
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

wxDragResult DropSource::dragAndDrop(ScopeDragHandleType requested)
{
    if (m_dragHandle == nullptr) {
        return DropSourceBase::dragAndDrop(requested);
    }
    if (requested == 0) {
        return wxDragNone;
    }
    const std::optional<int> flags =
        dragFlagsFor(m_dragHandle->getStyles()->getDragHandleType(), requested);
    if (!flags) {
        return wxDragNone;
    }
    return DoDragDrop(*flags);
}

wxDragResult DropSource::DoDragDrop(int flags)
{
    // The local copy ensures that the element marked here is also the one unmarked after the drag;
    // it must live until then.
    LayoutSupport* handle = m_dragHandle;
    if (handle != nullptr) {
        handle->setActiveDragElement(true);
        refreshWindow();
    }
    const wxDragResult result = DropSourceBase::DoDragDrop(flags);
    if (handle != nullptr) {
        handle->setActiveDragElement(false);
        refreshWindow();
        m_dragHandle = nullptr;
    }
    return result;
}

void DropSource::refreshWindow()
{
    if (wxWindow* window = getWindow()) {
        window->Refresh(true, nullptr);
        // Refresh only queues the repaint; Update carries it out before the drag goes on.
        window->Update();
    }
}

void DropSource::addPrototypeCreator(std::unique_ptr<LayoutSupport> prototype,
                                     std::unique_ptr<PrototypeCreator> creator)
{
    m_prototypeFactory->add(std::move(prototype), std::move(creator));
}

void DropSource::useBeforeDragging()
{
    if (m_dragHandle != nullptr) {
        // Ownership of the prototype passes to setDragElement here.
        setDragElement(m_prototypeFactory->createPrototype(m_dragHandle).release());
    }
}
