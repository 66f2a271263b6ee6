// The editor's keyboard: the hotkeys, the editing and navigation keys, typed characters and the
// characters composed from keypad digits held with Alt.
//
// wxGTK hands a key first to the char hook, then to the key-down handler, and only when that
// skips it to the input method, whose committed text arrives as character events (key code 0
// above U+00FF). So the key-down handler skips every key it does not handle and the character
// handler reads the Unicode character, never only the key code.
#include "clipboard/ClipboardModel.h"
#include "commands/AssignPersonCommand.h"
#include "commands/CommandChain.h"
#include "commands/DocumentCommand.h"
#include "commands/PassageCommand.h"
#include "commands/PersonCommand.h"
#include "commands/PersonRangeSteps.h"
#include "controllers/wiring/GlobalMode.h"
#include "controllers/wiring/UserDocumentActions.h"
#include "data/Coding.h"
#include "data/Comment.h"
#include "data/Document.h"
#include "data/Graphemes.h"
#include "data/MergeIntent.h"
#include "data/MetaInfoRange.h"
#include "data/Person.h"
#include "data/PersonRegistry.h"
#include "data/Selection.h"
#include "data/Text.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/dialogs/Q7DialogBase.h"
#include "gui/editor/Block.h"
#include "gui/editorwindow/CodeAssignmentDlg.h"
#include "gui/editorwindow/Editor.h"
#include "gui/editorwindow/EditorCommand.h"
#include "gui/editorwindow/EditorGuard.h"
#include "gui/editorwindow/EditorInternals.h"
#include "gui/editorwindow/EditorPassageHandler.h"
#include "gui/editorwindow/PreferenceEditorController.h"
#include "gui/editorwindow/SelectionOptionPanel.h"
#include "gui/editorwindow/WordDeletionKeys.h"
#include "gui/fonts/Fonts.h"
#include "gui/popups/PersonsDropDownCtrl.h"
#include "gui/styles/BaseSizes.h"
#include "gui/utils/GuiUtils.h"
#include "settings/HotkeyManager.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include <wx/event.h>

#include <algorithm>

namespace {

constexpr wchar_t NO_BREAK_SPACE = 0x00A0;

bool hasNoModifiers(const wxKeyEvent& event)
{
    return !event.ControlDown() && !event.RawControlDown() && !event.AltDown() &&
           !event.ShiftDown() && !event.MetaDown();
}

bool isTab(int code)
{
    return code == WXK_TAB || code == WXK_NUMPAD_TAB;
}

/// A control character that Control or Alt made of a key (Control+Q gives 17) other than a tab:
/// the editor types nothing for it.
bool isUntypedControlCharacter(const wxKeyEvent& event)
{
    if (!event.ControlDown() && !event.RawControlDown() && !event.AltDown()) {
        return false;
    }
    const long character = static_cast<long>(event.GetUnicodeKey());
    return character > 0 && character < 32 && !isTab(event.GetKeyCode());
}

/// A character other than a control character that comes with Control held (Tab included).
/// Control with Alt is AltGr where the system reports it so: its characters are typed.
bool isPrintableWithControl(const wxKeyEvent& event)
{
    if ((!event.ControlDown() && !event.RawControlDown()) || event.AltDown()) {
        return false;
    }
    const long character = static_cast<long>(event.GetUnicodeKey());
    return character > 31 || isTab(event.GetKeyCode());
}

bool isKeypadDigit(int code)
{
    return code >= WXK_NUMPAD0 && code <= WXK_NUMPAD9;
}

bool isHotkey(const wxKeyEvent& event, const wxString& id)
{
    return HotkeyManager::getInstance()->isHotkeyEvent(event, id);
}

/// Whether a number composed from keypad digits may be typed: a Unicode scalar value that is
/// not 0 and not one of the placeholders of timestamps and speakers.
bool isTypableCodePoint(int value)
{
    if (value <= 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return false;
    }
    return value != TS_STRING[0] && value != PERSON_STRING[0];
}

/// A hint of a hotkey: the text under `textKey` with "%hotkey%" replaced by the hotkey's label,
/// unless the user asked not to see it again. It shows beside the editor and leaves it the
/// focus: the keys typed after the hotkey are meant for the text.
void showKeyHint(wxWindow* window, const wxString& textKey, const wxString& hotkey,
                 const wxString& prefKey)
{
    wxString text = languagePrefs != nullptr ? languagePrefs->GetPref(textKey) : textKey;
    text.Replace("%hotkey%", HotkeyManager::getInstance()->getLabel(hotkey));
    MessageDlg::notifyAside(Q7DialogBase::resolveDialogParent(window), text, prefKey);
}

/// Whether the blocks from `first` on show more than one document: only then is there a single
/// memo or passage that the select-memo key could take instead of everything.
bool showsSeveralDocuments(const Block* first)
{
    const Document* shown = nullptr;
    for (const Block* block = first; block != nullptr; block = block->getNextBlock()) {
        if (!block->getDocument() || block->isNullDocument()) {
            continue;
        }
        if (shown != nullptr && block->getDocument().get() != shown) {
            return true;
        }
        shown = block->getDocument().get();
    }
    return false;
}

}  // namespace

// ---- Key down ----

bool Editor::runTabPrelude(const wxKeyEvent& event)
{
    if (!hasNoModifiers(event) || !isTab(event.GetKeyCode())) {
        return false;
    }
    return focusSelectionOptionPanelByKey(event) || openPersonDropDownPopupByKey(event);
}

void Editor::onKeyDown(wxKeyEvent& event)
{
    // A key after a click acts on what the click left, as the click's end would come later.
    endWaitingClick();
    bool handled = false;
    editorGuard("key down", [&] {
        m_caretTimer.Stop();
        if (!m_caretVisible) {
            m_caretVisible = true;
            refreshCaret();
        }
        if (m_codeAssignmentDlg && m_codeAssignmentDlg->IsShown()) {
            m_codeAssignmentDlg->close();
        }
        if (runTabPrelude(event)) {
            handled = true;
            return;
        }
        const int code = event.GetKeyCode();
        // Control+Shift+Space: the substitution, then a no-break space.
        if (code == WXK_SPACE && event.ShiftDown() && event.RawControlDown()) {
            Block* block = getBlockWithCaret();
            if (block != nullptr && block->getDocument() &&
                block->getDocument()->allowsUserTextEditing() && !isCaretOnPersonMarker(block)) {
                insertMnemonic(block);
                bufferTypedText(wxNBSP_STRING);
            }
            handled = true;
            return;
        }
        if (code != WXK_UP && code != WXK_DOWN && code != WXK_NUMPAD_UP &&
            code != WXK_NUMPAD_DOWN) {
            m_goalCaretRect = NULL_RECT;
        }
        if (runHotkeys(event)) {
            handled = true;
            return;
        }
        // Keypad digits held with Alt compose one character when Alt is released.
        if (isKeypadDigit(code)) {
            if (event.AltDown()) {
                m_keypadDigits.push_back(code);
                notifyEditorAction(EditorAction::EDITOR_TYPING);
                handled = true;
                return;
            }
            m_keypadDigits.clear();
        }
        handled = runNavigationKeys(event);
    });
    if (!handled) {
        event.Skip();
    }
}

bool Editor::runHotkeys(wxKeyEvent& event)
{
    Block* caretBlock = getBlockWithCaret();
    const bool selections = hasSelections();
    const auto styleKey = [&](Style style) {
        if (selections) {
            styleSelections(style);
        } else if (caretBlock != nullptr) {
            setToggleStyle(caretBlock->getDocument(), caretBlock->getCaretPos(), style);
        }
        notifyEditorAction(EditorAction::EDITOR_TYPING);
    };
    const auto hint = [this](const wxString& textKey, const wxString& hotkey,
                             const wxString& prefKey) {
        showKeyHint(this, textKey, hotkey, prefKey);
    };
    const auto runCopyHotkeys = [this](const wxKeyEvent& key) {
        if (isHotkey(key, KEYID_CUT) || isHotkey(key, KEYID_CUT2)) {
            if (copySelectionsToClipboard(SelectionCopyType::COPY_WITHOUT_REFERENCE)) {
                deleteTextInSelections();
            }
        } else if (isHotkey(key, KEYID_COPY) || isHotkey(key, KEYID_COPY2)) {
            copySelectionsToClipboard(mainPref(PREFID_COPY_TYPE)
                                          ? SelectionCopyType::COPY_WITHOUT_REFERENCE
                                          : SelectionCopyType::COPY_WITH_REFERENCE);
        } else if (isHotkey(key, KEYID_COPY_REFERENCE)) {
            copySelectionsToClipboard(SelectionCopyType::COPY_REFERENCE_ONLY);
        } else if (isHotkey(key, KEYID_COPY_WITH_REFERENCE) ||
                   isHotkey(key, KEYID_COPY_WITH_REFERENCE2)) {
            if (mainPrefs != nullptr && mainPrefs->GetPrefInt(PREFID_COPY_TYPE) != 0) {
                showKeyHint(this, "COPY_HINT", KEYID_COPY, PREFID_COPY_HINT);
            }
            copySelectionsToClipboard(mainPref(PREFID_COPY_TYPE)
                                          ? SelectionCopyType::COPY_WITH_REFERENCE
                                          : SelectionCopyType::COPY_WITHOUT_REFERENCE);
        } else {
            return false;
        }
        return true;
    };

    if (isHotkey(event, KEYID_NO_STYLE)) {
        if (selections) {
            styleSelections(Style::NONE);
        } else if (caretBlock != nullptr) {
            const int caret = caretBlock->getCaretPos();
            if (caret <= 0) {
                clearToggleStyle();
            } else {
                m_toggleStyle = 0;
                m_toggleStylePos = DocPos(caretBlock->getDocument(), caret);
                m_toggleStyle =
                    static_cast<int>(caretBlock->getDocument()->getStyles().getStyle(caret - 1));
            }
        }
        notifyEditorAction(EditorAction::EDITOR_TYPING);
        return true;
    }
    const std::pair<const wxString*, Style> styles[] = {
        {&KEYID_BOLD, Style::BOLD},
        {&KEYID_ITALIC, Style::ITALIC},
        {&KEYID_UNDERLINE, Style::UNDERLINE},
        {&KEYID_STRIKETHROUGH, Style::STRIKETHROUGH}};
    for (const auto& [id, style] : styles) {
        if (isHotkey(event, *id)) {
            styleKey(style);
            return true;
        }
    }
    if (isHotkey(event, KEYID_DELETE_WORD_FORWARD) || isHotkey(event, KEYID_DELETE_WORD_BACKWARD)) {
        deleteWord(isHotkey(event, KEYID_DELETE_WORD_FORWARD));
        notifyEditorAction(EditorAction::EDITOR_TYPING);
        return true;
    }
    if (const std::optional<bool> forward = WordDeletionKeys::platformWordDeletion(event)) {
        deleteWord(*forward);
        notifyEditorAction(EditorAction::EDITOR_TYPING);
        return true;
    }
    if (isHotkey(event, KEYID_SELECT_ALL)) {
        // In an editor of one document (a prompt field) the hint has nothing to point to.
        if (showsSeveralDocuments(m_firstBlock)) {
            hint("SELECT_MEMO_HINT", KEYID_SELECT_MEMO_OR_QUOTE, PREFID_SELECT_MEMO_HINT);
        }
        selectAll(m_firstBlock, nullptr, false);
        notifyEditorAction(EditorAction::EDITOR_TYPING);
        return true;
    }
    if (isHotkey(event, KEYID_SELECT_MEMO_OR_QUOTE)) {
        selectCommentMemoOrQuote();
        notifyEditorAction(EditorAction::EDITOR_TYPING);
        return true;
    }
    if (selections && runCopyHotkeys(event)) {
        notifyEditorAction(EditorAction::EDITOR_TYPING);
        return true;
    }
    if (isHotkey(event, KEYID_PASTE) || isHotkey(event, KEYID_PASTE2)) {
        paste();
        return true;
    }
    if (isHotkey(event, KEYID_ZOOM_IN) || isHotkey(event, KEYID_ZOOM_OUT)) {
        const double zoom = m_zoom + (isHotkey(event, KEYID_ZOOM_IN) ? 0.1 : -0.1);
        m_localZoom = std::min(MAX_ZOOM, std::max(MIN_ZOOM, zoom)) - getEffectiveGlobalZoomFactor();
        applyCombinedZoom();
        return true;
    }
    if (isHotkey(event, KEYID_GLOBAL_ZOOM_IN) || isHotkey(event, KEYID_GLOBAL_ZOOM_OUT)) {
        if (PreferenceManager* prefs = PreferenceEditorController::getInstance().getPreferences()) {
            const int value = prefs->GetPrefInt(PREFID_EDITOR_GLOBAL_ZOOM_PERCENT);
            const int next = isHotkey(event, KEYID_GLOBAL_ZOOM_IN)
                                 ? std::min(value, 170) + 10
                                 : (value <= 90 ? 80 : value - 10);
            prefs->ChangePref(PREFID_EDITOR_GLOBAL_ZOOM_PERCENT, next);
        }
        return true;
    }
    if (isHotkey(event, KEYID_CODE_WITH_LAST_CODE)) {
        if (selections && (m_editorStyle & STYLE_CODE_WITH_LAST_CODE) != 0) {
            if (s_lastCodingCode) {
                codeSelections(s_lastCodingCode);
            } else {
                sayInStatusLine("CODING_NO_LAST_CODE_STATUS");
            }
        }
        notifyEditorAction(EditorAction::EDITOR_TYPING);
        return true;
    }
    if (isHotkey(event, KEYID_MEMO)) {
        toggleMemoAtCaret();
        notifyEditorAction(EditorAction::EDITOR_TYPING);
        return true;
    }
    if (isHotkey(event, KEYID_SHOW_HIDE_CODINGS)) {
        setShowUnderlines(!state.showUnderlines);
        return true;
    }
    if (isHotkey(event, KEYID_TIMESTAMP)) {
        insertCurrentTimestamp();
        notifyEditorAction(EditorAction::EDITOR_TYPING);
        return true;
    }
    return false;
}

bool Editor::runNavigationKeys(wxKeyEvent& event)
{
    const bool command = event.ControlDown();
    switch (event.GetKeyCode()) {
    case WXK_BACK:
        handleBackspace();
        notifyEditorAction(EditorAction::EDITOR_TYPING);
        return true;
    case WXK_DELETE:
    case WXK_NUMPAD_DELETE:
        handleDelete();
        notifyEditorAction(EditorAction::EDITOR_TYPING);
        return true;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        if (!command) {
            return false;  // the character handler breaks the line
        }
        if (wxWindow* parent = GetParent()) {
            parent->NavigateIn(event.ShiftDown() ? wxNavigationKeyEvent::IsBackward
                                                 : wxNavigationKeyEvent::IsForward);
        }
        notifyEditorAction(EditorAction::EDITOR_TYPING);
        return true;
    case WXK_ESCAPE:
        clearSelections();
        resetPlayRange();
        Refresh(true);
        return true;
    case WXK_HOME:
    case WXK_NUMPAD_HOME:
        command ? moveCaretToBeginOfEditor(event) : moveCaretToBeginOfLine(event);
        return true;
    case WXK_END:
    case WXK_NUMPAD_END:
        command ? moveCaretToEndOfEditor(event) : moveCaretToEndOfLine(event);
        return true;
    // Ctrl+Left/Right step by word and Ctrl+Up/Down by paragraph, as everywhere on GTK.
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT:
        moveCaret(event, wxLEFT);
        return true;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT:
        moveCaret(event, wxRIGHT);
        return true;
    case WXK_UP:
    case WXK_NUMPAD_UP:
        moveCaret(event, wxUP);
        return true;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
        moveCaret(event, wxDOWN);
        return true;
    case WXK_PAGEUP:
    case WXK_NUMPAD_PAGEUP:
        moveCaretPageUp(event);
        return true;
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_PAGEDOWN:
        moveCaretPageDown(event);
        return true;
    default:
        return false;
    }
}

Block* Editor::editableCaretBlock()
{
    writeBuffer();
    Block* block = getBlockWithCaret();
    if (block == nullptr || !block->getDocument() ||
        !block->getDocument()->allowsUserTextEditing()) {
        return nullptr;
    }
    return block;
}

void Editor::handleBackspace()
{
    if (hasSelections()) {
        deleteTextInSelections();
        return;
    }
    Block* block = editableCaretBlock();
    if (block == nullptr) {
        return;
    }
    const int caret = block->getCaretPos();
    if (caret <= 0 || (block->getGroupLeader() == block && caret == block->getStart())) {
        return;
    }
    const std::shared_ptr<Document> document = block->getDocument();
    // The whole character the user sees before the caret: an emoji sequence, a flag, and a
    // letter with its combining marks too (they go with it, in every script, as Delete takes
    // them): no mark is left on the letter before, no joiner left hanging.
    const int from = Graphemes::previous(document->getContentView(), caret);
    const Range range = extendDeletionForEnterReturn(document, Range(from, caret - from));
    auto before = EditorCommand::createSetCaretCommand(document, caret, CARET_SCROLL, 9);
    before->execute();
    before->executeAndBundleWith(DocumentCommand::createDeleteContentCommand(document, range));
    before->executeAndBundleWith(
        EditorCommand::createSetCaretCommand(document, range.getStart(), CARET_SCROLL, 9));
    CommandChain chain(before.get());
    PersonCommand::chainDeleteUnnecessaryPersonMarkers(chain, document, range.getStart());
    chain.execute();
    refreshCaret();
}

void Editor::handleDelete()
{
    if (auto passage = m_passageHandler->getPassage()) {
        if (auto comment = std::dynamic_pointer_cast<Comment>(passage)) {
            PassageCommand::executeDeleteComment(comment);
            return;
        }
        if (std::dynamic_pointer_cast<Coding>(passage)) {
            PassageCommand::createDeletePassageCommand(passage)->execute();
            return;
        }
    }
    if (hasSelections()) {
        deleteTextInSelections();
        return;
    }
    Block* block = editableCaretBlock();
    if (block == nullptr) {
        return;
    }
    const std::shared_ptr<Document> document = block->getDocument();
    const int caret = block->getCaretPos();
    if (caret >= document->getContentLength() ||
        (block->isLastDocBlockOfGroup() && caret == block->getEnd())) {
        return;
    }
    // The whole character the user sees after the caret.
    const int to = Graphemes::next(document->getContentView(), caret);
    const Range range = extendDeletionForEnterReturn(document, Range(caret, to - caret));
    auto before = EditorCommand::createSetCaretCommand(document, range.getStart(), CARET_SCROLL, 9);
    before->execute();
    before->executeAndBundleWith(DocumentCommand::createDeleteContentCommand(document, range));
    CommandChain chain(before.get());
    PersonCommand::chainDeleteUnnecessaryPersonMarkers(chain, document, range.getStart());
    chain.execute();
    refreshCaret();
}

// ---- Characters ----

void Editor::appendToTypingBuffer(const wxString& text)
{
    // The placeholders of timestamps and speakers never come from the keyboard: one without its
    // timestamp or speaker range would break the text's lists.
    wxString typed = text;
    typed.Replace(TS_STRING, wxEmptyString);
    typed.Replace(PERSON_STRING, wxEmptyString);
    if (typed.empty()) {
        return;
    }
    const EditorInsertionConstraint allowed = constrainUserBufferInsertion(typed);
    if (!allowed.text || allowed.text->empty()) {
        return;
    }
    bufferTypedText(wxString(*allowed.text));
    notifyEditorAction(EditorAction::EDITOR_TYPING);
}

void Editor::onChar(wxKeyEvent& event)
{
    // The toolkit fires a menu accelerator (Control+Q) only for a key that no window consumed:
    // a control character, which types nothing, goes on after its announcement below.
    if (isUntypedControlCharacter(event)) {
        event.Skip();
    }
    // A printable key pressed with Control is a command or nothing, never text: Control+= that
    // no hotkey takes must not type "=".
    if (isPrintableWithControl(event)) {
        event.Skip();
        return;
    }
    editorGuard("character", [&] {
        if (runTabPrelude(event)) {
            return;
        }
        Block* block = getBlockWithCaret();
        if (block == nullptr || !block->getDocument() ||
            !block->getDocument()->allowsUserTextEditing() || isCaretOnPersonMarker(block)) {
            return;
        }
        const int code = event.GetKeyCode();
        // Only a key that types a character carries one: Insert, Pause, the function keys and
        // the like come with their key code alone (WXK_INSERT is 322, U+0142 as a character)
        // and type nothing.
        const long character = static_cast<long>(event.GetUnicodeKey());
        const bool keypadEnter = code == WXK_NUMPAD_ENTER;
        const bool enter = !keypadEnter && character == WXK_RETURN;
        const bool plainTab = isTab(code) && hasNoModifiers(event);
        if (code == WXK_SPACE || keypadEnter || plainTab || (enter && !m_suppressEnter) ||
            character == NO_BREAK_SPACE) {
            insertMnemonic(block);
            block = getBlockWithCaret();
            if (block == nullptr) {
                return;
            }
        }
        if (character == ':' && detectSpeakerOnColon(block)) {
            notifyEditorAction(EditorAction::EDITOR_TYPING);
            return;
        }
        if (plainTab) {
            const wxFont* fixed = Fonts::getFont(FontName::FONT_9);
            if (fixed != nullptr && fixed->GetFaceName() == m_font.GetFaceName()) {
                const int caret = block->getCaretPos() + static_cast<int>(m_typingBuffer.length());
                const int inBlock = caret - block->getStart();
                const int column = inBlock - block->getPrevLineStart(inBlock);
                appendToTypingBuffer(wxString(' ', 4 - column % 4));
                return;
            }
        }
        if (keypadEnter || enter) {
            if (!event.HasAnyModifiers() && !event.ShiftDown()) {
                if (keypadEnter || !m_suppressEnter) {
                    insertLineBreak(nullptr, block, {GlobalMode::TRANSCRIPTION});
                }
                notifyEditorAction(EditorAction::ENTER_PRESSED);
            } else if (event.GetModifiers() == wxMOD_SHIFT) {
                appendToTypingBuffer(NEW_LIGN_SIGN);
                return;
            }
            notifyEditorAction(EditorAction::EDITOR_TYPING);
            return;
        }
        if (character > 31 && character != WXK_DELETE) {
            appendToTypingBuffer(wxString(wxUniChar(static_cast<wxUint32>(character))));
            return;
        }
        if (isTab(code)) {
            appendToTypingBuffer(CHAR_TAB);
            return;
        }
        notifyEditorAction(EditorAction::EDITOR_TYPING);
    });
}

bool Editor::detectSpeakerOnColon(Block* block)
{
    const std::shared_ptr<Document> document = block->getDocument();
    if (!mainPref(PREFID_PERSON_DETECTION_ON_COLON) || document->getDocType() != TEXT_DOC_TYPE ||
        !UserDocumentActions::canAssignPerson(document)) {
        return false;
    }
    writeBuffer();
    block = getBlockWithCaret();
    if (block == nullptr) {
        return false;
    }
    const int caret = block->getCaretPos();
    const int start = document->getParaStartForPosition(caret);
    if (start < 0 || caret <= start) {
        return false;
    }
    const Range range(start, caret - start);
    const int words =
        mainPrefs != nullptr ? mainPrefs->GetPrefInt(PREFID_PERSON_DETECTION_WORDS) : 0;
    const std::wstring name = document->getContent().substr(start, caret - start);
    if (document->getWordCountInRange(range) > words || name.find(L'\n') != std::wstring::npos ||
        name.find(PERSON_STRING[0]) != std::wstring::npos) {
        return false;
    }
    std::shared_ptr<Person> person = PersonRegistry::findPersonByName(document, name);
    std::shared_ptr<Command> head;
    if (!person) {
        head = PersonCommand::createNewPersonCommand(name, document);
        head->execute();
        person = PersonRegistry::findPersonByName(document, name);
        if (!person) {
            return true;
        }
    }
    auto deletion = DocumentCommand::createDeleteContentCommand(document, range);
    if (head) {
        head->executeAndBundleWith(deletion);
    } else {
        deletion->execute();
    }
    auto mark = DocumentCommand::createInsertTextCommand(document, start, PERSON_STRING, {});
    deletion->executeAndBundleWith(mark);
    const std::optional<std::shared_ptr<Person>> speaking =
        PersonRegistry::getPerson(document, start);
    if (speaking && *speaking == person) {
        AssignPersonCommand::splitPersonRangeAt(mark.get(),
                                                std::dynamic_pointer_cast<Text>(document), start);
    } else {
        int end = document->getContentLength();
        for (const auto& range2 : PersonRegistry::getSpeakerRanges(document)) {
            if (range2->getStart() > start) {
                end = range2->getStart();
                break;
            }
        }
        CommandChain chain(mark.get());
        PersonRangeSteps::chainInsertPersonRange(chain, person, document, Range(start, end - start),
                                                 MergeIntent{});
        chain.execute();
    }
    Refresh(true);
    return true;
}

// ---- Key up ----

void Editor::onKeyUp(wxKeyEvent& event)
{
    bool consumed = false;
    editorGuard("key up", [&] {
        const int code = event.GetKeyCode();
        if (code == WXK_HOME || code == WXK_END || code == WXK_NUMPAD_HOME ||
            code == WXK_NUMPAD_END) {
            notifyEditorAction(EditorAction::EDITOR_TYPING);
            m_caretVisible = true;
            refreshCaret();
        }
        m_caretTimer.Start(CARET_BLINK_MS);
        if (code == WXK_SHIFT) {
            if (!hasSelections()) {
                if (!m_selectionsClearedNotified) {
                    clearSelections();
                }
            } else {
                selectCurrentSelection();
                Update();
                m_selectionOptionPanel->update();
                m_caretVisible = true;
                Refresh(true);
            }
        }
        if (code == WXK_ALT && m_keypadDigits.size() >= 2) {
            const int value = GuiUtils::createKeyCodeOfNumpadCombination(m_keypadDigits);
            m_keypadDigits.clear();
            if (isTypableCodePoint(value)) {
                GuiUtils::emulateKeyPressed(GetEventHandler(), value);
            }
            notifyEditorAction(EditorAction::EDITOR_TYPING);
            consumed = true;
        }
    });
    if (!consumed) {
        event.Skip();
    }
}
