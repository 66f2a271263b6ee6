#pragma once

// The side panels' selection behaviour per shown view, and the view an opened item shows.

#include "gui/managers/AIDialogManagerActionObserveable.h"
#include "gui/managers/CodeManagerActionObserveable.h"
#include "gui/managers/GroupManagerActionObserveable.h"
#include "gui/managers/TextManagerActionObserveable.h"
#include "gui/views/ViewSelector.h"

class AIDialogManager;
class CodeManager;
class GroupManager;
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

/// The text list's rule with the two views swapped: one dialog at a time, at a single click, in
/// the AI dialog view; no selection in the text view. Opening a dialog shows the AI dialog view.
class AIDialogManagerViewSelectorController {
public:
    void setDialogManager(AIDialogManager* manager);
    void setViewSelector(ViewSelector* viewSelector);
    SlotResult onOpenDialog(AIDialogManagerActionSlotData data);
    SlotResult onViewChange(ViewSelectorActionSlotData data);

private:
    AIDialogManager* m_manager = nullptr;
    ViewSelector* m_viewSelector = nullptr;
};

/// Several groups in the comparing views, one in the summary view, none in the text and AI
/// dialog views. Opening a group keeps the view.
class GroupManagerViewSelectorController {
public:
    void setGroupManager(GroupManager* manager);
    void setViewSelector(ViewSelector* viewSelector);
    SlotResult onOpenGroup(GroupManagerActionSlotData data);
    SlotResult onViewChange(ViewSelectorActionSlotData data);

private:
    GroupManager* m_manager = nullptr;
    ViewSelector* m_viewSelector = nullptr;
};
