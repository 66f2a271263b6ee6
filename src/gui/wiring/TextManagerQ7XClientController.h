#pragma once

#include "services/transcription/Q7XClient.h"

class TextManager;

/// Selects, in the text list, the newest text of the active project when the transcription
/// client has taken over a finished job as a new text (JOB_PICKED_UP). Main thread only.
class TextManagerQ7XClientController {
public:
    TextManagerQ7XClientController();
    ~TextManagerQ7XClientController();
    TextManagerQ7XClientController(const TextManagerQ7XClientController&) = delete;
    TextManagerQ7XClientController& operator=(const TextManagerQ7XClientController&) = delete;

    /// Set before the first event arrives.
    void setTextManager(TextManager* textManager) { m_textManager = textManager; }

private:
    SlotResult onJobPickedUp(Q7XEventSlotData data);

    TextManager* m_textManager = nullptr;
};
