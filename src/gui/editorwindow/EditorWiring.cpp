// The editor's registrations with registries and controllers, its custom project and rescaling.
#include "gui/editorwindow/Editor.h"

#include "commands/CommandRegistry.h"
#include "data/CodeRegistry.h"
#include "data/DocumentRegistry.h"
#include "data/PassageRegistry.h"
#include "data/PersonRegistry.h"
#include "data/Project.h"
#include "gui/draw/ScrollBar.h"
#include "gui/editor/Block.h"
#include "gui/editor/QuotePolicy.h"
#include "gui/editorwindow/EditorPassageHandler.h"
#include "gui/editorwindow/EditorSyncController.h"
#include "gui/editorwindow/VisibleComments.h"
#include "gui/styles/Styles.h"

#include <utility>

namespace {

// The one hook for all editors, null until set. Returned by reference so that setConnectionHook
// can exchange it.
Editor::ConnectionHook& connectionHook()
{
    static Editor::ConnectionHook hook = nullptr;
    return hook;
}

}  // namespace

// Returns the hook that was set before, so a caller can put it back later; null switches the hook
// off. Editors already connected are not told.
Editor::ConnectionHook Editor::setConnectionHook(ConnectionHook hook)
{
    return std::exchange(connectionHook(), hook);
}

// Every step here has its counterpart in disconnectComponents; a registration added to one belongs
// in the other too.
void Editor::connectComponents()
{
    // The controllers above this library first, the active editor tracking last: its
    // deactivation of the previous editor then follows their slots on the same action.
    if (const ConnectionHook hook = connectionHook()) {
        hook(*this, true);
    }
    EditorSyncController::getInstance().addEditor(this);
    enregisterWithRegistries(Subscription::forActive(true));
    connectPersonActions();
    Bind(wxEVT_SCROLLBAR, &Editor::onScrollEvent, this, SCROLLBAR_ID);
}

void Editor::disconnectComponents()
{
    // Runs before anything is taken down, so the hook still finds the editor registered and
    // tracked.
    if (const ConnectionHook hook = connectionHook()) {
        hook(*this, false);
    }
    deregisterFromRegistries();
    disconnectPersonActions();
    EditorSyncController::getInstance().removeEditor(this);
    Unbind(wxEVT_SCROLLBAR, &Editor::onScrollEvent, this, SCROLLBAR_ID);
}

// Each cast picks the observer base that the registry expects. All four share one subscription,
// and deregisterFromRegistries has to name the same four.
void Editor::enregisterWithRegistries(const Subscription& subscription)
{
    CommandRegistry::enregisterObserver(static_cast<CommandObserver&>(*this), subscription);
    CodeRegistry::enregisterObserver(static_cast<CodeRegistryObserver&>(*this), subscription);
    DocumentRegistry::enregisterObserver(static_cast<DocumentRegistryObserver&>(*this),
                                         subscription);
    PassageRegistry::enregisterObserver(static_cast<PassageRegistryObserver&>(*this), subscription);
}

void Editor::deregisterFromRegistries()
{
    CommandRegistry::deregisterObserver(static_cast<CommandObserver&>(*this));
    CodeRegistry::deregisterObserver(static_cast<CodeRegistryObserver&>(*this));
    DocumentRegistry::deregisterObserver(static_cast<DocumentRegistryObserver&>(*this));
    PassageRegistry::deregisterObserver(static_cast<PassageRegistryObserver&>(*this));
}

// Disconnects first, so that repeated calls leave a single connection and a modified person is
// reported once.
void Editor::connectPersonActions()
{
    disconnectPersonActions();
    PersonRegistry::actions.connect(PersonAction::MODIFIED, &Editor::onPersonChanged, this);
}

void Editor::disconnectPersonActions()
{
    PersonRegistry::actions.disconnect(PersonAction::MODIFIED, &Editor::onPersonChanged, this);
}

bool Editor::usesCustomProject() const
{
    return CustomProjectElement::usesCustomProject();
}

std::shared_ptr<Project> Editor::getUsedProject() const
{
    return CustomProjectElement::getUsedProject();
}

// Registers the editor anew with a subscription that fits the project: without one it follows the
// active project, as after connectComponents, otherwise it subscribes by project type and state.
// The old registrations go first, so the editor isn't registered under two subscriptions at once.
void Editor::setCustomProject(std::shared_ptr<Project> project)
{
    deregisterFromRegistries();
    CustomProjectElement::setCustomProject(project);
    if (!project) {
        enregisterWithRegistries(Subscription::forActive(true));
        return;
    }
    Subscription subscription;
    subscription.byType = true;
    subscription.byState = true;
    // One bit per project type: a type with the value 3 gives 1 << 3 = 8. The shift is done in 64
    // bits, so type values have to stay below 64.
    subscription.typeMask = std::uint64_t{1} << static_cast<int>(project->getProjectType());
    subscription.stateMask = 6;
    enregisterWithRegistries(subscription);
}

void Editor::setLastCodingCode(const std::shared_ptr<Code>& code)
{
    s_lastCodingCode = code;
}

std::shared_ptr<Code> Editor::getLastCodingCode()
{
    return s_lastCodingCode;
}

// Carries the current scaled sizes into every block, rebuilds their styled texts and then lays out
// and repaints the whole view. Also run during construction, where it ends before the view is
// touched.
void Editor::updateSizes()
{
    m_laidOutWidth = -1;
    if (m_visibleComments) {
        m_visibleComments->setSize(*m_commentMarkerSize);
    }
    // The caret's memo target is found once, not by a walk of the chain per block.
    const std::shared_ptr<DataItem> highlight = getMemoCaretHighlightTarget();
    // Starts at the first block of the chain, not at the first buffered one, so blocks outside the
    // buffer get the new sizes too. The sizes are set before the styled text is handed over.
    for (Block* block = m_firstBlock; block != nullptr; block = block->getNextBlock()) {
        block->setMarkHeight(*m_markHeight);
        block->setQuoteSpace(*m_quoteSpace);
        block->setMemoDocumentSpace(*m_memoDocumentSpace);
        block->setMemoBottomPadding(*m_memoPaddingV);
        block->setSilentDc(getSilentDc());
        block->setStyledText(getStyledTextForBlock(block, -1, &highlight));
    }
    if (m_scrollBar == nullptr) {
        // Called by the construction's first rescaling, before any block exists.
        return;
    }
    resetViewRect();
    renderAll(false, wxEmptyString);
    // Remembers the size that this layout was made for.
    m_lastWidth = GetSize().GetWidth();
    m_lastHeight = GetSize().GetHeight();
    Layout();
    Refresh(true);
    recalcCurSize();
}

// Without styles the base is dropped, not kept for later.
void Editor::setMarginTopBase(const BaseSize<int>& base)
{
    if (Styles* styles = getStyles(); styles != nullptr) {
        styles->setScaledMarginTop(base);
    }
}

void Editor::setPassageHandlerRectBase(const BaseSize<int>& base)
{
    m_passageHandler->setPassageHandlerRectBase(base);
}

void Editor::setHorizontalMemoPaddingBase(const BaseSize<int>& base)
{
    updateScalableSize(m_memoPaddingH, base);
}

void Editor::setVerticalMemoPaddingBase(const BaseSize<int>& base)
{
    updateScalableSize(m_memoPaddingV, base);
}

// Null stands for no quoting: NoQuotePolicy takes its place, so the blocks are always given an
// object. They receive a bare pointer while m_quotePolicy keeps the ownership, which is why each
// block in the chain must be given the new one whenever the member changes.
void Editor::setQuotePolicy(std::shared_ptr<QuotePolicy> policy)
{
    m_quotePolicy = policy ? std::move(policy) : NoQuotePolicy::getInstance();
    for (Block* block = m_firstBlock; block != nullptr; block = block->getNextBlock()) {
        block->setQuotePolicy(m_quotePolicy.get());
        // The blocks are only marked; this method neither lays them out nor repaints.
        block->setDirty(true);
    }
}
