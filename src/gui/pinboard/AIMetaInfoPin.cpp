/*
 * Shows the system prompt text of an AI meta information item in a pin and closes the pin when
 * that item is being deleted. The factory constructs, initialises and themes the pin and only then
 * subscribes it to the registry's delete action. The destructor undoes that subscription.
 */
#include "gui/pinboard/AIMetaInfoPin.h"

#include "data/AIMetaInfo.h"
#include "data/MetaInfoRegistry.h"
#include "data/Subscription.h"
#include "gui/editorwindow/Editor.h"
#include "gui/pinboard/PinEntityFactory.h"

namespace {

constexpr Theme META_HEADER_THEME = 41;
constexpr Theme META_PIN_THEME = 33;
constexpr int META_TEXT_VIEW_STYLE = 1792;

}  // namespace

AIMetaInfoPin* AIMetaInfoPin::create(wxWindow* parent, const std::shared_ptr<AIMetaInfo>& info)
{
    auto* pin = new AIMetaInfoPin(parent, info);
    pin->init(PinEntityFactory::createAIMetaInfoPinEntity(info, META_HEADER_THEME));
    pin->applyTheme(META_PIN_THEME);
    MetaInfoRegistry::actions.connect(MetaInfoAction::BEFORE_DELETE,
                                      &AIMetaInfoPin::beforeDeleteAIMetaInfo, pin,
                                      Subscription::forActive(true));
    // Tells the destructor that there is a connection to undo; a pin constructed without the
    // factory has none.
    pin->m_connected = true;
    return pin;
}

AIMetaInfoPin::AIMetaInfoPin(wxWindow* parent, const std::shared_ptr<AIMetaInfo>& info)
    : Pin(parent, Pinable(info))
{
}

AIMetaInfoPin::~AIMetaInfoPin()
{
    if (m_connected) {
        MetaInfoRegistry::actions.disconnect(MetaInfoAction::BEFORE_DELETE,
                                             &AIMetaInfoPin::beforeDeleteAIMetaInfo, this);
    }
}

void AIMetaInfoPin::createComponents(PaintedSizer* header)
{
    Pin::createComponents(header);
    getEditor()->setEditorStyle(META_TEXT_VIEW_STYLE);
}

void AIMetaInfoPin::buildContent()
{
    const std::shared_ptr<AIMetaInfo>& info = getPinable().getAIMetaInfo();
    // Without an item, a prompt text or an editor nothing is added and the pin has no text.
    if (info && info->getSystemPromptText() && getEditor() != nullptr) {
        getEditor()->addText(info->getSystemPromptText(), 0, 0, false, nullptr);
    }
}

SlotResult AIMetaInfoPin::beforeDeleteAIMetaInfo(MetaInfoActionData data)
{
    // A pin that kept a deleted item on show would offer what no longer exists.
    if (data.item && data.item == getPinable().getAIMetaInfo()) {
        close();
    }
    // The result is the same whether or not the pin closed, so closing does not change how the
    // signal goes on.
    return SlotResult::NEXT_SLOT;
}
