#pragma once

// The side panels' selection behaviour per shown view, and the view an opened item shows.

#include "gui/managers/CodeManagerActionObserveable.h"
#include "gui/managers/TextManagerActionObserveable.h"
#include "gui/views/ViewSelector.h"

class CodeManager;
class TextManager;

/// One code at a time in the text, AI dialog and summary views, several elsewhere; the table
/// view's bit only in the table view. Opening a code shows the selective view.
class CodeManagerViewSelectorController {
public:
    void setCodeManager(CodeManager* manager);
    void setViewSelector(ViewSelector* viewSelector);
    SlotResult onOpenCode(CodeManagerActionSlotData data);
    SlotResult onViewChange(ViewSelectorActionSlotData data);

private:
    CodeManager* m_manager = nullptr;
    ViewSelector* m_viewSelector = nullptr;
};

/// One text at a time, at a single click, in the text view; several in the comparing views; no
/// selection in the AI dialog view. Opening a text shows the text view.
class TextManagerViewSelectorController {
public:
    void setTextManager(TextManager* manager);
    void setViewSelector(ViewSelector* viewSelector);
    SlotResult onOpenText(TextManagerActionSlotData data);
    SlotResult onViewChange(ViewSelectorActionSlotData data);

private:
    TextManager* m_manager = nullptr;
    ViewSelector* m_viewSelector = nullptr;
};
