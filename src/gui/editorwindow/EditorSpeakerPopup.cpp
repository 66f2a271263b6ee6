// The speaker drop-down over a speaker mark at the caret, and the Tab keys that open it.
#include "commands/AssignPersonCommand.h"
#include "commands/CommandChain.h"
#include "controllers/wiring/UserDocumentActions.h"
#include "data/Document.h"
#include "data/Person.h"
#include "data/PersonRegistry.h"
#include "data/Selection.h"
#include "data/Text.h"
#include "gui/editor/Block.h"
#include "gui/editor/StyledText.h"
#include "gui/editorwindow/Editor.h"
#include "gui/editorwindow/EditorGuard.h"
#include "gui/editorwindow/EditorInternals.h"
#include "gui/editorwindow/InputMethodSupport.h"
#include "gui/editorwindow/SelectionOptionPanel.h"
#include "gui/painted/DropDownOption.h"
#include "gui/popups/DropDownPopup.h"
#include "gui/popups/PersonsDropDownCtrl.h"
#include "gui/styles/BaseSizes.h"

#include <algorithm>
#include <cmath>

namespace {

// Accepts Tab from the main keys or the numeric keypad and refuses it with a modifier held, so
// that combinations such as Shift+Tab or Ctrl+Tab pass by both key handlers further down.
bool isPlainTab(const wxKeyEvent& event)
{
    const int code = event.GetKeyCode();
    return (code == WXK_TAB || code == WXK_NUMPAD_TAB) && !event.ShiftDown() &&
           !event.ControlDown() && !event.RawControlDown() && !event.AltDown() && !event.MetaDown();
}

/// The first person of the text's project list that belongs to the text and has the name.
std::shared_ptr<Person> findTextPerson(const std::shared_ptr<Text>& text, const wxString& name)
{
    // The parent test matters because the list spans the whole project: a person with the same
    // name who belongs to another text is passed over. Callers treat a null result as nothing to
    // assign.
    for (const auto& person : PersonRegistry::getAllItems(text->getProject())) {
        if (person && person->getLockedParent() == text &&
            person->getName() == name.ToStdWstring()) {
            return person;
        }
    }
    return nullptr;
}

}  // namespace

bool Editor::isCaretOnPersonMarker(Block* block) const
{
    if (block == nullptr || !block->getDocument()) {
        return false;
    }
    // Only a mark that opens its paragraph holds the caret: text typed there would land in
    // the previous paragraph. Before a mark inside a paragraph, typing ends the previous turn.
    const std::shared_ptr<Document>& document = block->getDocument();
    const int caret = block->getCaretPos();
    // The test for position 0 comes first so that isParSign is not asked about -1. With the caret
    // at 12, the speaker mark must be at 12 and a paragraph sign at 11.
    return document->isPersonCharAt(caret) && (caret == 0 || document->isParSign(caret - 1));
}

// Brings the drop-down in line with the caret: hides it where no speaker can be chosen, otherwise
// preselects the current speaker, sizes it to the mark and places it next to the mark.
void Editor::updatePersonDropDown()
{
    if (m_personsDropDown == nullptr) {
        return;
    }
    if (m_personsDropDown->isPopupShown()) {
        return;  // an open list freezes the drop-down until it closes
    }
    Block* block = getBlockWithCaret();
    const std::shared_ptr<Document> document = block != nullptr ? block->getDocument() : nullptr;
    // The null test on the block has to stay ahead of the last condition, which dereferences both
    // block and document.
    if (hasSelections() || !m_caretMovedByUser || block == nullptr ||
        !UserDocumentActions::canAssignPerson(document) ||
        !document->isPersonCharAt(block->getCaretPos())) {
        if (m_personsDropDown->IsShown()) {
            m_personsDropDown->Hide();
        }
        return;
    }
    int start = 0;
    StyledText styled = block->getCurrentStyledText();
    // The lookup takes an offset within the block and returns the token's own offset in start. For
    // a block starting at 100 with the caret at 103 it is asked about 3, and start is added back
    // to 100 below.
    const StyledToken::Ptr token =
        styled.getTokenOnCaret(block->getCaretPos() - block->getStart(), start);
    if (!token || !token->hasPerson()) {
        m_personsDropDown->Hide();
        return;
    }
    const wxRect mark = block->getCaretRectOn(block->getStart() + start);
    const wxRect caret = block->getCaretRect();
    // Just the distance between mark and caret is taken from the block's rectangles and then
    // applied to m_caretRect. With m_caretRect.x at 200, mark.x at 40 and caret.x at 50, the mark
    // is at 190.
    const wxPoint markPoint(m_caretRect.x + mark.x - caret.x, m_caretRect.y + mark.y - caret.y);

    const double scale = std::max(1.0, GetContentScaleFactor());
    // The base height is free of the display scale and is scaled up again for the pixel size: a
    // token 45 high at scale 1.5 gives 30, then 45. Small tokens are raised to the standard button
    // height.
    const int heightBase = std::max(static_cast<int>(std::lround(token->getHeight() / scale)),
                                    BUTTON_HEIGHT_BASE.getStandard());
    const int height = static_cast<int>(std::lround(heightBase * scale));
    m_personsDropDown->setDocument(document);
    if (const auto person = PersonRegistry::getPerson(document, block->getCaretPos()); person) {
        for (const auto& option : m_personsDropDown->getPersonOptions()) {
            if (option->getTitle() == wxString((*person)->getName())) {
                m_personsDropDown->setSelection(option.get(), false);
            }
        }
    }
    m_personsDropDown->setHeightBase(heightBase);
    m_personsDropDown->getPopup()->setOptionHeightBase(heightBase);
    const int width =
        std::max({token->getWidth() + height, m_personsDropDown->getWidthToFitSelectedLabel(),
                  m_personsDropDown->getWidthToFitNewPersonOptionLabel()});
    const int gap = static_cast<int>(std::lround(2 * scale));
    // Shifts the control left to keep its right edge within the render width: a mark at 700 with
    // width 200 and render width 800 gives 600. The outer max keeps x at 0 when the control is
    // wider than that.
    int x = std::max(0, std::min(markPoint.x, m_renderWidth - width));
    int y = markPoint.y + mark.height + gap;
    // Without room below, the control goes above the mark. With a client height of 600, a mark at
    // y 560 and 20 high, gap 2 and control height 30, the bottom would be 612, so y becomes 528.
    if (y + height > GetClientSize().GetHeight()) {
        y = markPoint.y - height - gap;
    }
    m_personsDropDown->SetSize(x, y, width, height);
    if (!m_personsDropDown->IsShown()) {
        m_personsDropDown->Show();
    }
}

// Assigns the chosen speaker to the active selection if there is one, otherwise at the caret. The
// choice arrives as an option title and is resolved to a person of the affected text.
void Editor::onPersonPopup(wxCommandEvent& event)
{
    event.Skip();
    // The drop-down over a speaker mark, or the one of the selection panel.
    PersonsDropDownCtrl* source = dynamic_cast<PersonsDropDownCtrl*>(event.GetEventObject());
    if (source == nullptr ||
        (source != m_personsDropDown && source != m_selectionOptionPanel->getSpeakerDropDown()) ||
        source->getSelectedOption() == nullptr) {
        return;
    }
    const wxString name = source->getSelectedOption()->getTitle();
    editorGuard("speaker choice", [&] {
        // The local shared pointer keeps the selection alive while the command runs, even if
        // state.activeSelection is reset meanwhile. This branch returns in every case, so a failed
        // lookup does not fall through to the caret.
        if (const std::shared_ptr<Selection> active = state.activeSelection; active) {
            auto text = std::dynamic_pointer_cast<Text>(active->getDocument());
            if (!text || !UserDocumentActions::canAssignPerson(text)) {
                return;
            }
            if (auto person = findTextPerson(text, name)) {
                AssignPersonCommand::executeAssignPerson(text, {active}, getCaretPosition(),
                                                         person);
                SetFocus();
            }
            return;
        }
        const DocPos caret = getCaretPosition();
        auto text = std::dynamic_pointer_cast<Text>(caret.getDocument());
        if (!text || !UserDocumentActions::canAssignPerson(text)) {
            return;
        }
        if (auto person = findTextPerson(text, name)) {
            CommandChain chain(text->getProject(), PERSON_CONTEXT);
            AssignPersonCommand::chainPersonChange(chain, text, caret, person, MergeIntent{1, 1},
                                                   nullptr);
            chain.execute();
            SetFocus();
        }
    });
    // The returns above leave just the lambda, so the repaint also follows when no person was
    // assigned.
    Refresh(true);
}

// Depends on updatePersonDropDown having shown the control for the present caret. A false result
// means the key was not used here.
bool Editor::openPersonDropDownPopupByKey(const wxKeyEvent& event)
{
    if (!isPlainTab(event) || m_personsDropDown == nullptr || !m_personsDropDown->IsShown() ||
        m_personsDropDown->isPopupShown()) {
        return false;
    }
    m_personsDropDown->showPopup();
    return true;
}

bool Editor::focusSelectionOptionPanelByKey(const wxKeyEvent& event)
{
    if (!isPlainTab(event) || m_selectionOptionPanel == nullptr) {
        return false;
    }
    // The panel is updated before the focus request so that the choice of the first visible
    // control rests on the current state.
    m_selectionOptionPanel->update();
    return m_selectionOptionPanel->focusFirstVisibleControl();
}

void Editor::updateInputMethodCaret()
{
    // Passes the rectangle on when it has changed. Without a caret block the remembered value
    // stays untouched, so a later call still reports the new position.
    if (m_caretRect == m_inputMethodCaret || getBlockWithCaret() == nullptr) {
        return;
    }
    m_inputMethodCaret = m_caretRect;
    InputMethodSupport::setCaretRect(this, m_caretRect);
}
