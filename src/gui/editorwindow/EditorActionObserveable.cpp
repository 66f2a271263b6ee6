/*
 * Sizes the signal registry to ACTION_COUNT and announces an action by handing its slots this
 * editor as the source.
 */
#include "gui/editorwindow/EditorActionObserveable.h"

EditorActionObserveable::EditorActionObserveable()
    : RegistryActionObserveable<EditorAction, EditorActionSlotData>(ACTION_COUNT)
{
}

EditorActionObserveable::~EditorActionObserveable() = default;

SlotResult EditorActionObserveable::notifyEditorActionPlain(EditorAction action)
{
    return notify(action, EditorActionSlotData{this});
}
