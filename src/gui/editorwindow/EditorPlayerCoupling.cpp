#include "gui/editorwindow/Editor.h"

#include "commands/TimestampCommand.h"
#include "data/MediaProvider.h"
#include "data/Text.h"
#include "gui/editor/Block.h"

void Editor::requestPlayRange(const DocRange& range)
{
    state.playRange = range;
    notifyEditorAction(EditorAction::PLAY_RANGE);
}

void Editor::requestPlayOnPosition()
{
    notifyEditorAction(EditorAction::PLAY_ON_POS);
}

void Editor::requestInsertTimestamp()
{
    notifyEditorAction(EditorAction::INSERT_TIMESTAMP);
}

void Editor::requestStopPlayback()
{
    notifyEditorAction(EditorAction::STOP_PLAYBACK);
}

void Editor::clickTimestamp(const std::shared_ptr<Document>& text, const Timestamp& timestamp)
{
    if (auto provider = std::dynamic_pointer_cast<MediaProvider>(text); provider) {
        state.lastEditorMediaProvider = provider;
    }
    state.lastTimestamp = timestamp;
    notifyEditorAction(EditorAction::TIMESTAMP_CLICKED);
}

void Editor::setMediaState(int mediaState)
{
    if (state.mediaState != mediaState) {
        state.mediaState = mediaState;
        Refresh();
    }
}

void Editor::setMediaTime(std::int64_t millis)
{
    state.mediaTime = millis;
}

void Editor::setLastPlayerMediaProvider(const std::shared_ptr<MediaProvider>& provider)
{
    state.lastPlayerMediaProvider = provider;
}

std::weak_ptr<MediaProvider> Editor::getLastEditorMediaProvider()
{
    if (Block* block = getBlockWithCaret(); block != nullptr) {
        if (auto provider = std::dynamic_pointer_cast<MediaProvider>(block->getDocument());
            provider && provider->hasMedia()) {
            state.lastEditorMediaProvider = provider;
        }
    }
    return state.lastEditorMediaProvider;
}

bool Editor::insertTimestamp(std::int64_t millis)
{
    Block* block = getBlockWithCaret();
    if (block == nullptr) {
        return false;
    }
    auto text = std::dynamic_pointer_cast<Text>(block->getDocument());
    if (!text || !text->allowsUserTextEditing() ||
        block->getCaretPos() > text->getContentLength()) {
        return false;
    }
    TimestampCommand::createNewTimestampCommand(text, block->getCaretPos(),
                                                Timestamp(static_cast<long>(millis)))
        ->execute();
    return true;
}

bool Editor::insertCurrentTimestamp()
{
    return insertTimestamp(state.mediaTime);
}
