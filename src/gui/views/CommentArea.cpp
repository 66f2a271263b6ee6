/*
 * Builds the panel from a selector and an editor, hands both to the controller that joins them,
 * and remembers a caret and scroll position per memo owner. Construction has two phases: create()
 * runs the constructor and then the steps that make, lay out and connect the children. The
 * remembered places sit in one map in the state, and the lookups first purge entries whose owner
 * has died, so no timer or deletion event is needed to keep it small.
 */
#include "gui/views/CommentArea.h"

#include "data/Memoable.h"
#include "gui/draw/ScrollBar.h"
#include "gui/editorwindow/PreferenceEditorController.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "gui/theming/Theme.h"
#include "gui/views/CommentSelector.h"
#include "gui/views/CommentSelectorControllers.h"
#include "utils/Definitions.h"

#include <wx/sizer.h>

namespace {

/// The editor style of memo editors.
constexpr int COMMENT_AREA_EDITOR_STYLE = 1076;

}  // namespace

// The order matters: layout and connecting dereference the editor and selector, and connecting
// needs the controller as well. componentsReady is set last, when all of these exist.
CommentArea* CommentArea::create(wxWindow* parent, int id)
{
    auto* area = new CommentArea(parent, id);
    area->initControllers();
    area->createComponents();
    area->layoutComponents();
    area->connectComponents();
    area->componentsReady = true;
    return area;
}

CommentArea::CommentArea(wxWindow* parent, int id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel"),
      PPISupport(this, new Styles())
{
    SetBackgroundColour(COMMENT_AREA_BG_CLR);
}

// Runs while the editor, a child window, still exists; the preferences would otherwise keep a
// registration for a destroyed editor.
CommentArea::~CommentArea()
{
    PreferenceEditorController& preferences = PreferenceEditorController::getInstance();
    for (const wxString& key : {PREFID_VISIBLE_CODINGS_IN_COMMENTS, PREFID_COMMENT_AS_MONO}) {
        if (preferences.isRegisteredFor(m_editor, key)) {
            preferences.deregisterFor(m_editor, key);
        }
    }
}

void CommentArea::initControllers()
{
    m_controller = std::make_unique<CommentSelectorEditorController>();
}

void CommentArea::createComponents()
{
    m_editor = new Editor(this, 148, THEME_COMMENT_EDITOR);
    m_editor->setEditorStyle(COMMENT_AREA_EDITOR_STYLE);
    m_editor->SetBackgroundColour(COMMENT_EDITOR_BG_CLR);
    m_editor->getScrollBar()->setPickerClr(COMMENT_EDITOR_SCROLLBAR_CLR);
    m_selector = CommentSelector::create(this, 150);
}

void CommentArea::layoutComponents()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // Proportion 0 keeps the selector at its own height, while the editor's 1 takes up what
    // remains.
    sizer->Add(m_selector, 0, wxEXPAND);
    addScalableSpacer(sizer, COMMENTAREA_PADDING_TOP_BASE);
    sizer->Add(m_editor, 1, wxEXPAND | wxFIXED_MINSIZE);
    // The editor's scroll bar fills the view's right padding.
    ScrollBar* scrollBar = m_editor->getScrollBar();
    scrollBar->setWidth(VIEW_AREA_PADDING_RIGHT_BASE, SCROLLBAR_DEFAULT_PICKER_WIDTH);
    scrollBar->setHorizontalPaddingRight(VIEW_AREA_PADDING_RIGHT_BASE - SCROLLBAR_DEFAULT_WIDTH);
    m_editor->setMarginTopBase(COMMENTAREA_EDITOR_MARGIN_TOP_BASE);
    SetSizer(sizer);
    updatePPI();
    Layout();
}

void CommentArea::connectComponents()
{
    m_controller->setCommentArea(this);
    m_controller->setCommentEditor(m_editor);
    m_controller->setCommentSelector(m_selector);
    // The two preferences of memo editors follow their changes (font and coding underlines).
    PreferenceEditorController& preferences = PreferenceEditorController::getInstance();
    preferences.registerFor(m_editor, PREFID_VISIBLE_CODINGS_IN_COMMENTS);
    preferences.registerFor(m_editor, PREFID_COMMENT_AS_MONO);
}

// The state is emptied last, so a slot that runs while the selector clears can still read the
// actual memo and the places.
void CommentArea::clear()
{
    m_editor->clear();
    m_selector->clear();
    state.actualMemo.reset();
    state.places.clear();
}

// The pointer leads into the map and holds until its entry is erased, which a later purge may do;
// use it at once and don't store it.
CommentAreaPlace* CommentArea::findPlace(const std::shared_ptr<Memoable>& owner)
{
    dropPlacesOfDeletedOwners();
    if (owner == nullptr) {
        return nullptr;
    }
    const auto found = state.places.find(owner->getId());
    return found != state.places.end() ? &found->second : nullptr;
}

// Needs a non-null owner, which the setters check. A missing entry is created with default values.
CommentAreaPlace& CommentArea::placeFor(const std::shared_ptr<Memoable>& owner)
{
    dropPlacesOfDeletedOwners();
    CommentAreaPlace& place = state.places[owner->getId()];
    // Must be set on a new entry: an empty weak pointer counts as expired, and the next purge
    // would drop the place.
    place.owner = owner;
    return place;
}

void CommentArea::dropPlacesOfDeletedOwners()
{
    std::erase_if(state.places, [](const auto& entry) { return entry.second.owner.expired(); });
}

std::size_t CommentArea::rememberedPlaces()
{
    dropPlacesOfDeletedOwners();
    return state.places.size();
}

Editor::ScrollPos CommentArea::getScrollPosition(const std::shared_ptr<Memoable>& owner)
{
    const CommentAreaPlace* place = findPlace(owner);
    return place != nullptr ? place->scroll : Editor::ScrollPos{};
}

void CommentArea::setScrollPosition(const std::shared_ptr<Memoable>& owner,
                                    const Editor::ScrollPos& pos)
{
    if (owner != nullptr) {
        placeFor(owner).scroll = pos;
    }
}

DocPos CommentArea::getCaretPos(const std::shared_ptr<Memoable>& owner)
{
    const CommentAreaPlace* place = findPlace(owner);
    // An entry made by setScrollPosition alone has no caret yet; hasCaret tells the two cases
    // apart.
    return place != nullptr && place->hasCaret ? place->caret : DocPos::NULL_POS;
}

void CommentArea::setCaretPos(const std::shared_ptr<Memoable>& owner, const DocPos& pos)
{
    if (owner != nullptr) {
        CommentAreaPlace& place = placeFor(owner);
        place.caret = pos;
        place.hasCaret = true;
    }
}
