#pragma once

#include "gui/pinboard/Pin.h"

#include <memory>

class AIMetaInfo;
struct MetaInfoActionData;

/// The AI meta information of an AI-written text part: its own text, whole and read-only.
/// Closes when the meta information is about to be deleted, as the other kinds do.
class AIMetaInfoPin : public Pin {
public:
    static AIMetaInfoPin* create(wxWindow* parent, const std::shared_ptr<AIMetaInfo>& info);
    AIMetaInfoPin(wxWindow* parent, const std::shared_ptr<AIMetaInfo>& info);
    ~AIMetaInfoPin() override;

    SlotResult beforeDeleteAIMetaInfo(MetaInfoActionData data);

protected:
    void createComponents(PaintedSizer* header) override;
    void buildContent() override;

private:
    bool m_connected = false;
};
