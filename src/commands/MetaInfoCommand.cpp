#include "commands/MetaInfoCommand.h"

#include "commands/EmptyCommand.h"
#include "data/MetaInfoRegistry.h"

namespace {

constexpr int CHANGE_REFERENCE_TEXT = 1;

}  // namespace

MetaInfoCommand::MetaInfoCommand(std::shared_ptr<MetaInfo> metaInfo, EditMode mode)
    : m_metaInfo(std::move(metaInfo)), m_mode(mode)
{
}

std::shared_ptr<MetaInfoCommand>
MetaInfoCommand::createInsertMetaInfoCmd(const std::shared_ptr<MetaInfo>& metaInfo)
{
    auto command = std::make_shared<MetaInfoCommand>(metaInfo, EditMode::INSERT);
    if (metaInfo) {
        command->setProject(metaInfo->getProject());
    }
    return command;
}

std::shared_ptr<MetaInfoCommand>
MetaInfoCommand::createDeleteMetaInfoCmd(const std::shared_ptr<MetaInfo>& metaInfo)
{
    auto command = std::make_shared<MetaInfoCommand>(metaInfo, EditMode::DELETE);
    if (metaInfo) {
        command->setProject(metaInfo->getProject());
    }
    return command;
}

std::shared_ptr<MetaInfoCommand>
MetaInfoCommand::createSetAnchorInitialRefCommand(const std::shared_ptr<MetaInfo>& anchor,
                                                  const std::wstring& text)
{
    auto command = std::make_shared<MetaInfoCommand>(anchor, EditMode::CHANGE);
    command->m_changeKind = CHANGE_REFERENCE_TEXT;
    command->m_text = text;
    if (anchor) {
        command->setProject(anchor->getProject());
    }
    return command;
}

std::shared_ptr<Command> MetaInfoCommand::doStuff()
{
    const auto empty = [this] { return std::make_shared<EmptyCommand>(getProject()); };
    if (!m_metaInfo) {
        return empty();
    }
    switch (m_mode) {
    case EditMode::INSERT:
        MetaInfoRegistry::insert(m_metaInfo, -1, true);
        return createDeleteMetaInfoCmd(m_metaInfo);
    case EditMode::DELETE:
        MetaInfoRegistry::remove(m_metaInfo);
        return createInsertMetaInfoCmd(m_metaInfo);
    case EditMode::CHANGE: {
        const auto anchor = std::dynamic_pointer_cast<AnchorMetaInfo>(m_metaInfo);
        if (m_changeKind != CHANGE_REFERENCE_TEXT || !anchor) {
            return empty();
        }
        const std::wstring old = anchor->getInitialRefString();
        if (old == m_text) {
            return empty();
        }
        anchor->setInitialRefString(m_text);
        if (MetaInfoRegistry::getItem(anchor.get())) {
            MetaInfoRegistry::actions.notify(MetaInfoAction::MODIFIED,
                                             MetaInfoActionData{m_metaInfo});
        }
        return createSetAnchorInitialRefCommand(anchor, old);
    }
    default:
        return empty();
    }
}
