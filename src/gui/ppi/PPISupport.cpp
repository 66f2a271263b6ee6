/*
 * Turns unscaled base sizes into the values a window uses and repeats this when the element style
 * or the display resolution changes. `updatePPI`, a resolution change and the three style-change
 * callbacks follow one order: take the guard, `scale`, `updateSizes`, invalidate the best size,
 * release the guard. The style change spreads this over before, on and after, linked by the guard
 * and a skip flag. Shared style records outlive their window in a static garbage list that
 * `cleanUp` empties.
 */
#include "PPISupport.h"

#include "gui/fonts/Fonts.h"
#include "gui/images/Q7ImageResource.h"
#include "gui/scaling/ScalingSizerInfo.h"
#include "gui/styles/Styles.h"
#include "gui/utils/CachedBrushList.h"
#include "gui/utils/CachedPenList.h"
#include "gui/utils/GuiUtils.h"

#include <wx/dcclient.h>
#include <wx/log.h>
#include <wx/sizer.h>

#include <algorithm>

double PPISupport::s_mainFrameContentScaleFactor = 1.0;
bool PPISupport::s_mainFrameContentScaleFactorDetected = false;
// Counts the DCs made by `getSilentDc` over all windows; one passed to `setSilentDc` is not
// included.
std::atomic<int> PPISupport::s_silentDCCount{0};
std::list<Styles*> PPISupport::s_garbage;

namespace {

ScalingSizerInfo* infoOf(wxSizerItem* item)
{
    // Null stands for an item without user data as well as for one carrying some other kind, so
    // callers can treat null as "not scalable".
    return item != nullptr ? dynamic_cast<ScalingSizerInfo*>(item->GetUserData()) : nullptr;
}

}  // namespace

PPISupport::PPISupport(Styles* styles)
    : StylesSupport(styles), m_scalableSpacers(new std::vector<wxSizerItem*>()),
      m_scalableBorderItems(new std::vector<wxSizerItem*>())
{
}

PPISupport::PPISupport(wxWeakRef<wxWindow> window, Styles* styles) : PPISupport(styles)
{
    m_window = window;
    // The id is read once, at construction, so the main window must already have been created with
    // it.
    if (m_window && m_window->GetId() == MAIN_FRAME_ID) {
        m_mainFrame = m_window;
        s_mainFrameContentScaleFactor = m_window->GetDPIScaleFactor();
        wxLogMessage("MainFrame CSF: %f", s_mainFrameContentScaleFactor);
        s_mainFrameContentScaleFactorDetected = true;
    }
    init();
}

PPISupport::~PPISupport()
{
    for (std::vector<wxSizerItem*>* list : {m_scalableSpacers, m_scalableBorderItems}) {
        for (wxSizerItem* item : *list) {
            // The infos were given the address of this list when they were attached, and their
            // sizer items may live longer than this object, so each is told before the list goes.
            if (ScalingSizerInfo* info = infoOf(item)) {
                info->prepareDestroy();
            }
        }
        delete list;
    }
    disposeSharedStyles();
    // Always released here: the toolkit keeps no reference to a client DC of a dead window.
    if (!m_silentDcExternal && m_silentDc != nullptr) {
        delete m_silentDc;
        m_silentDc = nullptr;
        --s_silentDCCount;
    }
}

void PPISupport::init()
{
    if (m_initialized) {
        return;
    }
    m_ppiScale = std::clamp(m_ppiScale, MIN_SCALE_FACTOR, MAX_SCALE_FACTOR);
    m_initialized = true;
}

Styles* PPISupport::createStyles()
{
    return addStyles(new Styles());
}

Styles* PPISupport::addStyles(Styles* styles)
{
    if (styles == nullptr) {
        return nullptr;
    }
    styles->setShared(true);
    styles->applyTheme();
    // Duplicates are not filtered: a record adopted twice is listed and scaled twice, and one
    // `removeStyles` takes out both entries.
    m_sharedStyles.push_back(styles);
    return styles;
}

bool PPISupport::removeStyles(Styles* styles)
{
    // The sizes are compared to learn whether `remove` found anything.
    const std::size_t before = m_sharedStyles.size();
    m_sharedStyles.remove(styles);
    return m_sharedStyles.size() != before;
}

void PPISupport::disposeSharedStyles()
{
    // Splicing leaves the adopted list empty, so a second call adds nothing. The records are not
    // deleted here because another window may still use the same one.
    s_garbage.splice(s_garbage.end(), m_sharedStyles);
}

void PPISupport::cleanUp()
{
    std::list<Styles*> garbage;
    // Emptying the static list first keeps the walk independent of it: a record added during the
    // deletions waits for the next call.
    garbage.swap(s_garbage);
    // A record adopted by several windows is listed once per window: delete it once.
    std::vector<Styles*> deleted;
    for (Styles* styles : garbage) {
        if (styles == nullptr ||
            std::find(deleted.begin(), deleted.end(), styles) != deleted.end()) {
            continue;
        }
        deleted.push_back(styles);
        delete styles;
    }
}

void PPISupport::scale(double factor, ElementStyle style)
{
    // The qualified call reads the style in force, whereas this class's own `getElementStyle`
    // gives the current one. Callers pass that current style, so comparing with it would make
    // every style change look like no change. Both values must match for the work to be skipped.
    if (factor == getScaleFactor() && style == ScalingSupport::getElementStyle()) {
        return;
    }
    StylesSupport::scale(factor, style);
    scaleStyles(factor);
    ScalingSizes<int>::scale(factor, style);
    ScalingSizes<wxSize>::scale(factor, getElementStyle());
    ScalingSizes<wxPoint>::scale(factor, getElementStyle());
    ScalingSizes<wxString>::scale(factor, getElementStyle());
    // Spacers, borders and panels take no factor: they read `determineScale()` and the current
    // style themselves, so `factor` has to agree with these for the window to be scaled evenly.
    scaleSpacers();
    scaleBorderItems();
    scalePanels();
}

void PPISupport::scaleStyles(double factor)
{
    for (Styles* styles : m_sharedStyles) {
        if (styles != nullptr) {
            styles->scale(factor, getElementStyle());
        }
    }
}

void PPISupport::scaleSpacers()
{
    // Copy: a rescaled spacer stays in the list, but keep the walk independent of it.
    const std::vector<wxSizerItem*> spacers = *m_scalableSpacers;
    for (wxSizerItem* item : spacers) {
        scaleSpacer(item);
    }
}

void PPISupport::scaleBorderItems()
{
    for (wxSizerItem* item : *m_scalableBorderItems) {
        if (const ScalingSizerInfo* info = infoOf(item)) {
            // The leading colons are needed, as the member `scale` hides the free function.
            item->SetBorder(::scale(info->getSize().get(getElementStyle()), determineScale()));
        }
    }
}

void PPISupport::scalePanels()
{
    for (auto it = m_scalablePanels.begin(); it != m_scalablePanels.end();) {
        wxPanel* panel = it->second.first.get();
        if (panel == nullptr) {
            // `erase` returns the next entry, so the iterator is advanced only for living panels.
            it = m_scalablePanels.erase(it);
            continue;
        }
        const wxSize size = ::scale(it->second.second.get(getElementStyle()), determineScale());
        // With flags 0 the -1 coordinates keep the panel where it is. The minimum size set next
        // stops a sizer from shrinking it below the scaled size.
        panel->SetSize(-1, -1, size.x, size.y, 0);
        panel->SetMinSize(size);
        ++it;
    }
}

void PPISupport::updatePPI()
{
    const bool taken = tryLockScaling();
    (void)taken;
    scale(determineScale(), getElementStyle());
    // Must follow `scale`, since overrides derive their values from the cells it has just
    // rewritten. The cached best size is dropped last, so the next layout asks for it anew.
    updateSizes();
    if (m_window) {
        m_window->InvalidateBestSize();
    }
    unlockScaling();
}

void PPISupport::updateSizesAndInvalidate()
{
    updateSizes();
    if (m_window) {
        m_window->InvalidateBestSize();
    }
}

double PPISupport::determineLinuxScale()
{
    // A DC made just for this measurement is deleted again, while one that existed before stays
    // for its other users.
    const bool existed = m_silentDc != nullptr;
    const wxDC* dc = getSilentDc();
    const double result = GuiUtils::getDPIScale(m_window.get(), dc);
    if (!existed) {
        deleteSilentDC();
    }
    return result;
}

void PPISupport::layoutAfterScaling()
{
    wxWindow* window = m_window.get();
    if (window == nullptr || window->GetParent() == nullptr) {
        return;
    }
    const wxSizer* parentSizer = window->GetParent()->GetSizer();
    // A window in a nested sizer of the parent is not matched and gets no event. Posting delays
    // the event until the event loop runs, after the current rescaling has finished and released
    // the guard.
    if (parentSizer != nullptr && window->GetContainingSizer() == parentSizer) {
        window->SendSizeEvent(wxSEND_EVENT_POST);
    }
}

void PPISupport::enableAutoUpdateFor(bool styled)
{
    // Nothing is switched off for an unstyled base: once a styled size was registered, replacing
    // it with a plain one leaves the window following style changes.
    if (styled) {
        enableElementStyleAutoUpdate(false);
    }
}

int* PPISupport::addScalableSize(const BaseSize<int>& base)
{
    // The qualified name is required, here and in the overloads below; the plain one would pick
    // this override and recurse without end.
    int* cell = ScalingSizes<int>::addScalableSize(base);
    enableAutoUpdateFor(base.isStyled());
    return cell;
}

void PPISupport::updateScalableSize(int* cell, const BaseSize<int>& base)
{
    ScalingSizes<int>::updateScalableSize(cell, base);
    enableAutoUpdateFor(base.isStyled());
}

wxSize* PPISupport::addScalableSize(const BaseSize<wxSize>& base)
{
    wxSize* cell = ScalingSizes<wxSize>::addScalableSize(base);
    enableAutoUpdateFor(base.isStyled());
    return cell;
}

void PPISupport::updateScalableSize(wxSize* cell, const BaseSize<wxSize>& base)
{
    ScalingSizes<wxSize>::updateScalableSize(cell, base);
    enableAutoUpdateFor(base.isStyled());
}

wxPoint* PPISupport::addScalableSize(const BaseSize<wxPoint>& base)
{
    wxPoint* cell = ScalingSizes<wxPoint>::addScalableSize(base);
    enableAutoUpdateFor(base.isStyled());
    return cell;
}

void PPISupport::updateScalableSize(wxPoint* cell, const BaseSize<wxPoint>& base)
{
    ScalingSizes<wxPoint>::updateScalableSize(cell, base);
    enableAutoUpdateFor(base.isStyled());
}

wxString* PPISupport::addScalableSize(const BaseSize<wxString>& base)
{
    wxString* cell = ScalingSizes<wxString>::addScalableSize(base);
    enableAutoUpdateFor(base.isStyled());
    return cell;
}

void PPISupport::updateScalableSize(wxString* cell, const BaseSize<wxString>& base)
{
    ScalingSizes<wxString>::updateScalableSize(cell, base);
    enableAutoUpdateFor(base.isStyled());
}

BaseSize<int> PPISupport::getScalableBaseSize(int* cell) const
{
    return ScalingSizes<int>::getBase(cell);
}

wxSizerItem* PPISupport::addScalableSpacer(wxSizer* sizer, const BaseSize<int>& size)
{
    if (sizer == nullptr) {
        return nullptr;
    }
    wxSizerItem* item = sizer->AddSpacer(::scale(size.get(getElementStyle()), determineScale()));
    return addScalableSpacer(sizer, item, size);
}

wxSizerItem* PPISupport::addScalableSpacer(wxSizer* sizer, wxSizerItem* item,
                                           const BaseSize<int>& size)
{
    if (sizer == nullptr || item == nullptr) {
        return item;
    }
    ScalingSizerInfo::attachSpacer(item, sizer, size, m_scalableSpacers);
    enableAutoUpdateFor(size.isStyled());
    return item;
}

wxSizerItem* PPISupport::insertScalableSpacer(wxSizer* sizer, int index, const BaseSize<int>& size)
{
    if (sizer == nullptr || index < 0) {
        return nullptr;
    }
    const int value = ::scale(size.get(getElementStyle()), determineScale());
    // Both extents get the value, so the spacer fits either orientation. A later `scaleSpacer`
    // keeps only one: 10 by 10 becomes 0 by 10 along a vertical orientation.
    wxSizerItem* item = sizer->Insert(static_cast<size_t>(index), value, value, 0, 0, 0);
    return addScalableSpacer(sizer, item, size);
}

void PPISupport::updateScalableSpacer(wxSizerItem* item, const BaseSize<int>& size)
{
    // Looks for the address before touching the item, so a pointer that is no longer registered is
    // not dereferenced.
    if (std::find(m_scalableSpacers->begin(), m_scalableSpacers->end(), item) ==
        m_scalableSpacers->end()) {
        return;
    }
    ScalingSizerInfo* info = infoOf(item);
    if (info == nullptr) {
        return;
    }
    info->setSize(size);
    scaleSpacer(item);
    enableAutoUpdateFor(size.isStyled());
}

void PPISupport::scaleSpacer(wxSizerItem* item)
{
    if (const ScalingSizerInfo* info = infoOf(item)) {
        scaleSpacer(item, info->getSize(), info->getOrientation());
    }
}

void PPISupport::scaleSpacer(wxSizerItem* item, const BaseSize<int>& size, int orientation)
{
    if (item == nullptr) {
        return;
    }
    // Assigning a spacer creates a new one that is shown, so the state is saved and put back;
    // otherwise each rescaling would reveal hidden spacers.
    const bool shown = item->IsShown();
    const int value = ::scale(size.get(getElementStyle()), determineScale());
    item->AssignSpacer((orientation & wxVERTICAL) != 0 ? wxSize(0, value) : wxSize(value, 0));
    item->Show(shown);
}

void PPISupport::addScalableBorderItem(wxSizerItem* item, const BaseSize<int>& border)
{
    if (item == nullptr) {
        return;
    }
    item->SetBorder(::scale(border.get(getElementStyle()), determineScale()));
    ScalingSizerInfo::attachBorder(item, border, m_scalableBorderItems);
    enableAutoUpdateFor(border.isStyled());
}

void PPISupport::removeScalableBorderItem(wxSizerItem* item)
{
    const auto found =
        std::find(m_scalableBorderItems->begin(), m_scalableBorderItems->end(), item);
    if (found != m_scalableBorderItems->end()) {
        m_scalableBorderItems->erase(found);
    }
}

void PPISupport::addScalablePanel(wxPanel* panel, const BaseSize<wxSize>& size)
{
    if (panel == nullptr) {
        return;
    }
    const wxSize scaled = ::scale(size.get(getElementStyle()), getScaleFactor());
    panel->SetSize(-1, -1, scaled.x, scaled.y, 0);
    panel->SetMinSize(scaled);
    const auto found = m_scalablePanels.find(panel);
    // An entry of a destroyed panel at the same address is replaced.
    if (found == m_scalablePanels.end() || !found->second.first) {
        m_scalablePanels.insert_or_assign(panel, std::make_pair(wxWeakRef<wxPanel>(panel), size));
    }
    enableAutoUpdateFor(size.isStyled());
}

bool PPISupport::tryLockScaling()
{
    // A plain flag, enough on one thread: it stops a rescaling from starting inside another, not
    // from a second thread.
    if (m_scalingBusy) {
        return false;
    }
    m_scalingBusy = true;
    return true;
}

void PPISupport::beforeElementStyleChange(const ElementStyleEvent& /*event*/)
{
    // A busy guard means a rescaling is already under way, so the flag makes the other two
    // callbacks pass as well. Otherwise the guard stays taken until `afterElementStyleChange`,
    // which therefore has to follow.
    if (!tryLockScaling()) {
        m_styleChangeSkipped = true;
        return;
    }
    scale(determineScale(), getElementStyle());
}

void PPISupport::onElementStyleChange(const ElementStyleEvent& /*event*/)
{
    if (m_styleChangeSkipped) {
        return;
    }
    updateSizes();
    if (m_window) {
        m_window->InvalidateBestSize();
    }
}

void PPISupport::afterElementStyleChange(const ElementStyleEvent& /*event*/)
{
    // A skipped change ends here without unlocking, because the guard belongs to the rescaling
    // that was running; only the flag is reset for the next change.
    if (m_styleChangeSkipped) {
        m_styleChangeSkipped = false;
        return;
    }
    layoutAfterScaling();
    unlockScaling();
}

void PPISupport::onPPIChanged(wxDPIChangedEvent& event)
{
    handlePPIChangedMSW();
    // Lets the remaining handlers, the toolkit's own included, see the event too.
    event.Skip();
}

void PPISupport::handlePPIChangedMSW()
{
    tryLockScaling();
    // The old DC was made for the previous resolution; the next `getSilentDc` creates a fresh one.
    // The hook after it runs before `determineScale()` is asked, so an override can still
    // influence the result.
    deleteSilentDC();
    afterPPIChanged();
    scale(determineScale(), getElementStyle());
    updateSizes();
    if (m_window) {
        m_window->InvalidateBestSize();
        layoutAfterScaling();
    }
    unlockScaling();
}

wxDC* PPISupport::getSilentDc() const
{
    if (m_silentDc != nullptr) {
        return m_silentDc;
    }
    // After `setSilentDc(nullptr)` this gives null for good: an external DC, even a null one,
    // stops the window from creating its own.
    if (m_silentDcExternal || !m_window) {
        return nullptr;
    }
    m_silentDc = new wxClientDC(m_window.get());
    ++s_silentDCCount;
    return m_silentDc;
}

void PPISupport::deleteSilentDC()
{
    if (m_silentDcExternal || m_silentDc == nullptr) {
        return;
    }
    delete m_silentDc;
    m_silentDc = nullptr;
    --s_silentDCCount;
}

void PPISupport::setSilentDc(wxDC* dc)
{
    // Must come before the flag is set, since `deleteSilentDC` leaves external DCs alone and would
    // then leak an owned one. A previous external DC stays with its owner.
    deleteSilentDC();
    m_silentDc = dc;
    m_silentDcExternal = true;
}

PPISupport::GUIRessourceInfo PPISupport::getGUIResourceInfo()
{
    GUIRessourceInfo info;
    info.silentDCs = s_silentDCCount.load();
    info.fontObjects = Fonts::getFontCount();
    info.cachedBitmaps = Q7ImageResource::getGlobalCacheCount();
    info.cachedBrushes = CachedBrushList::getInstance()->size();
    info.cachedPens = CachedPenList::getInstance()->size();
    return info;
}

void PPISupport::GUIRessourceInfo::log() const
{
    // Formats must match the field types: %d for the int counts, %zu for the size_t ones.
    wxLogMessage("Silent DCs: %d", silentDCs);
    wxLogMessage("Cached bitmaps: %zu", cachedBitmaps);
    wxLogMessage("Cached brushes: %zu", cachedBrushes);
    wxLogMessage("Cached pens: %zu", cachedPens);
    wxLogMessage("wxFont Objects: %d", fontObjects);
}

void PPISupport::logGUIResourceInfo()
{
    getGUIResourceInfo().log();
}
