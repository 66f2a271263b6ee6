/*
 * Builds a new drop source for each drag and, for canvases, runs that drag from start to end.
 * createDropSource is the fixed frame: a subclass builds and fills the source, and whatever data
 * object it installed meanwhile is handed over afterwards. startDrag stores the grabbed scope
 * before building, because createCanvasDropSource reads the handle from there. The two concrete
 * factories then add prototype creators, the internal value and the text for the row they find.
 */
#include "gui/dnd/DropSourceFactory.h"

#include "gui/dnd/DropSource.h"
#include "gui/dnd/PrototypeCreator.h"
#include "gui/dnd/PrototypeFactory.h"
#include "gui/painted/Painted.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/painted/rows/PaintedAIDialog.h"
#include "gui/painted/rows/PaintedCode.h"
#include "gui/painted/rows/PaintedGroup.h"
#include "gui/painted/rows/PaintedMnemonic.h"
#include "gui/painted/rows/PaintedText.h"

#include <wx/dataobj.h>

DropSourceFactory::DropSourceFactory(DropSourceId id) : m_id(id)
{
}

DropSourceFactory::~DropSourceFactory() = default;

std::unique_ptr<DropSourceBase> DropSourceFactory::createDropSource(wxWindow* window)
{
    // Clearing the old object first lets the null check below tell whether this build installed
    // one; otherwise a source without text would carry the previous drag's text.
    m_dataObject.reset();
    std::unique_ptr<DropSourceBase> source = doCreateDropSource(window);
    if (!m_dataObject) {
        m_dataObject = std::make_unique<wxTextDataObject>(wxString());
    }
    source->SetData(*m_dataObject);
    return source;
}

void DropSourceFactory::setDataObject(std::unique_ptr<wxTextDataObject> dataObject)
{
    m_dataObject = std::move(dataObject);
}

CanvasDropSourceFactory::CanvasDropSourceFactory(DropSourceId id) : DropSourceFactory(id)
{
}

void CanvasDropSourceFactory::startDrag(Q7Canvas& canvas, const PaintedScope& dragHandle,
                                        ScopeDragHandleType type)
{
    setDragHandle(dragHandle);
    std::unique_ptr<DropSourceBase> source = createDropSource(&canvas);
    source->dragAndDrop(type);
    // The source holds a raw pointer to the grabbed element, so it is destroyed before the scope
    // is cleared.
    source.reset();
    setDragHandle(PaintedScope());
}

std::unique_ptr<DropSource> CanvasDropSourceFactory::createCanvasDropSource(wxWindow* window) const
{
    auto source = std::make_unique<DropSource>(window, getId());
    source->setDragHandle(m_dragHandle.getPainted());
    return source;
}

std::unique_ptr<DropSourceBase> EntityDropSourceFactory::doCreateDropSource(wxWindow* window)
{
    std::unique_ptr<DropSource> source = createCanvasDropSource(window);
    PrototypeFactory& prototypes = source->getPrototypeFactory();
    prototypes.add<PaintedCode>(std::make_unique<PaintedEntityPrototypeCreator>());
    prototypes.add<PaintedText>(std::make_unique<PaintedEntityPrototypeCreator>());
    prototypes.add<PaintedGroup>(std::make_unique<PaintedEntityPrototypeCreator>());
    prototypes.add<PaintedAIDialog>(std::make_unique<PaintedEntityPrototypeCreator>());
    if (auto* entity = dynamic_cast<PaintedEntity*>(source->getDragHandle())) {
        std::weak_ptr<Memoable> item = entity->getMemoableWPtr();
        // An expired item leaves the internal value empty, which DropTarget refuses, while the
        // label is still offered as text.
        if (!item.expired()) {
            source->setInternalData(item);
        }
        setDataObject(std::make_unique<wxTextDataObject>(entity->getLabel()));
    }
    return source;
}

std::unique_ptr<DropSourceBase> MnemonicDropSourceFactory::doCreateDropSource(wxWindow* window)
{
    std::unique_ptr<DropSource> source = createCanvasDropSource(window);
    source->getPrototypeFactory().add<PaintedMnemonic>(std::make_unique<DefaultPrototypeCreator>());
    // With a null handle or another kind of row the cast gives null, and the source gets no
    // internal value and an empty text.
    if (auto* mnemonic = dynamic_cast<PaintedMnemonic*>(source->getDragHandle())) {
        source->setInternalData(mnemonic->getMnemonicId());
        setDataObject(std::make_unique<wxTextDataObject>(mnemonic->getReplacement()));
    }
    return source;
}
