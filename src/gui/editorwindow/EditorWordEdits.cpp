// Word deletion, text substitutions and the style toggles at the caret.
#include "commands/AssignPersonCommand.h"
#include "commands/CommandBundle.h"
#include "commands/CommandChain.h"
#include "commands/DocumentCommand.h"
#include "commands/PersonCommand.h"
#include "commands/StylingCommand.h"
#include "commands/TimestampCommand.h"
#include "controllers/wiring/GlobalMode.h"
#include "data/Document.h"
#include "data/Mnemonic.h"
#include "data/Mnemonics.h"
#include "data/StyleList.h"
#include "data/Text.h"
#include "gui/editor/Block.h"
#include "gui/editorwindow/Editor.h"
#include "gui/editorwindow/EditorCommand.h"
#include "gui/editorwindow/EditorInternals.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include <array>

namespace {

}  // namespace

// Deletes from the caret to the end of the word, or back to its start when `forward` is false. The
// buffer is written first because caret and word are read from the document. The range starts as
// one character beside the caret and is stretched to the word's border: going back from caret 9
// with a word starting at 5, it begins as position 8, length 1, and is extended to 5.
void Editor::deleteWord(bool forward)
{
    writeBuffer();
    const DocPos caret = getCaretPosition();
    const std::shared_ptr<Document> document = caret.getDocument();
    if (!document || !document->allowsUserTextEditing()) {
        return;
    }
    int position = caret.getPos();
    Range range(position, 1);
    if (!forward) {
        if (position < 2) {
            return;
        }
        range = Range(position - 1, 1);
        --position;
    }
    Range word;
    // On an invisible position the word is looked for beyond it, in the direction of the deletion,
    // rather than around it.
    if (document->isInvisiblePosition(position)) {
        word = forward ? document->getWordAfter(position) : document->getWordBefore(position);
    } else {
        word = document->getWordRange(position);
    }
    if (word.getLength() <= 0) {
        return;
    }
    range.extend(forward ? word.getEnd() : word.getStart());
    range.setLimits(std::max(0, range.getStart()),
                    std::min(document->getContentLength(), range.getEnd()));
    if (range.getLength() <= 0) {
        return;
    }
    CommandBundle bundle(document->getProject());
    // In the backward case `position` is already one less than the caret read above, so the caret
    // step and the word lookup use the same place.
    bundle.addCommand(EditorCommand::createSetCaretCommand(document, position, CARET_SCROLL, 9));
    bundle.addCommand(DocumentCommand::createDeleteContentCommand(document, range));
    const std::shared_ptr<Command> head = bundle.executeCommands();
    // The marker cleanup hangs on the executed bundle: which person markers have become
    // unnecessary shows only once the content is gone.
    CommandChain chain(head.get());
    PersonCommand::chainDeleteUnnecessaryPersonMarkers(chain, document, range.getStart());
    chain.execute();
    Refresh(true);
}

// Replaces the abbreviation left of the caret by its expansion. The block passed in serves the
// entry checks only; after the buffer is written the block with the caret is fetched afresh, and
// the work is done on that one.
void Editor::insertMnemonic(Block* block)
{
    if (block == nullptr || !block->getDocument() ||
        !block->getDocument()->allowsUserTextEditing() ||
        GlobalModeHolder::get() != GlobalMode::TRANSCRIPTION) {
        return;
    }
    writeBuffer();
    block = getBlockWithCaret();
    if (block == nullptr) {
        return;
    }
    const std::shared_ptr<Document> document = block->getDocument();
    const int caret = block->getCaretPos();
    if (caret <= 0) {
        return;
    }
    // The abbreviation reaches from the nearest delimiter up to the caret: with caret 7 and a
    // bounded start of 4 it is position 4, length 3. A failed lookup yields start == caret, which
    // ends the method below.
    const Range bounded = document->getRangeBoundedByCharClass(caret - 1, mnemonicDelimiters);
    const int start = bounded.getLength() >= 0 && bounded.getStart() >= 0
                          ? std::min(bounded.getStart(), caret)
                          : caret;
    if (start >= caret) {
        return;
    }
    const Range abbreviation(start, caret - start);
    wxString replacement = Mnemonics::getInstance().getText(
        wxString(document->getContent().substr(start, caret - start)));
    if (replacement.empty()) {
        return;
    }
    // The comment marker and what follows it are not inserted, nor is one space directly before
    // it: a marker at 6 with a space at 5 keeps the first 5 characters.
    if (const int comment = replacement.Find(Mnemonic::COMMENT); comment != wxNOT_FOUND) {
        const int cut = comment > 0 && replacement[comment - 1] == ' ' ? comment - 1 : comment;
        replacement = replacement.Left(cut);
    }
    // The style bits that differ on the two sides of the caret, read before the deletion shifts
    // the positions. Bold and italic before the caret and italic after it leave bold.
    const StyleList& styles = document->getStyles();
    const Style carried = static_cast<Style>(static_cast<int>(styles.getStyle(caret)) ^
                                             static_cast<int>(styles.getStyle(caret - 1)));

    // The caret step becomes the head to which the deletion and the insertions below are bundled,
    // while the marker cleanup is chained to the deletion itself.
    auto head = EditorCommand::createSetCaretCommand(document, caret, CARET_SCROLL, 9);
    head->execute();
    auto deletion = DocumentCommand::createDeleteContentCommand(document, abbreviation);
    head->executeAndBundleWith(deletion);
    CommandChain chain(deletion.get());
    PersonCommand::chainDeleteUnnecessaryPersonMarkers(chain, document);
    chain.execute();

    static const std::array<const wxString*, 4> tokens = {&Mnemonic::ENTER, &Mnemonic::NEWLINE,
                                                          &Mnemonic::PARA, &Mnemonic::TIME};
    const std::wstring text = replacement.ToStdWstring();
    bool first = true;
    std::size_t i = 0;
    block = getBlockWithCaret();
    while (block != nullptr && i < text.size()) {
        std::size_t found = std::wstring::npos;
        const wxString* token = nullptr;
        // Finds the earliest token at or after `i`. A missing token gives npos, the largest value,
        // and so never wins; with tokens at 2 and 6, the one at 2 is handled in this round.
        for (const wxString* each : tokens) {
            const std::size_t at = text.find(each->ToStdWstring(), i);
            if (at < found) {
                found = at;
                token = each;
            }
        }
        const std::wstring piece = text.substr(i, found == std::wstring::npos ? found : found - i);
        if (!piece.empty()) {
            const int at = block->getCaretPos();
            head->executeAndBundleWith(
                DocumentCommand::createInsertTextCommand(block->getDocument(), at, piece, {}));
            // Just the first non-empty piece gets the carried style; later pieces go in without
            // it.
            if (first) {
                applyStyleAsToggle(head.get(), block->getDocument(),
                                   Range(at, static_cast<int>(piece.size())), carried);
                first = false;
            }
        }
        // Inserting text or a break may change which block holds the caret, so it is fetched again
        // before it is used.
        block = getBlockWithCaret();
        if (block == nullptr || token == nullptr) {
            break;
        }
        if (token == &Mnemonic::ENTER) {
            insertLineBreak(head.get(), block, {GlobalMode::TRANSCRIPTION, GlobalMode::ANALYSIS});
        } else if (token == &Mnemonic::PARA) {
            insertLineBreak(head.get(), block, {});
        } else if (token == &Mnemonic::NEWLINE) {
            insertNewLine(head.get(), block);
        } else {
            // A timestamp needs a `Text` document that can take one; otherwise the token is
            // consumed without inserting anything.
            auto text2 = std::dynamic_pointer_cast<Text>(block->getDocument());
            const int at = block->getCaretPos();
            if (text2 && at <= text2->getContentLength() && isTimestampAvailable(text2)) {
                head->executeAndBundleWith(TimestampCommand::createNewTimestampCommand(
                    text2, at, Timestamp(static_cast<long>(state.mediaTime))));
            }
        }
        block = getBlockWithCaret();
        // Continues behind the token: found at 2 with length 3, the next search starts at 5.
        i = found + token->length();
    }
    Refresh(true);
}

// Collects styles for text still to be typed at `position`. Asking twice for the same style there
// cancels it, as the bits are XORed: bold, italic, bold leaves italic. A different position or
// document starts again from none.
void Editor::setToggleStyle(const std::shared_ptr<Document>& document, int position, Style style)
{
    if (m_toggleStylePos.getDocument() &&
        (m_toggleStylePos.getDocument() != document || m_toggleStylePos.getPos() != position)) {
        m_toggleStyle = 0;
    }
    m_toggleStyle ^= static_cast<int>(style);
    m_toggleStylePos = DocPos(document, position);
}

void Editor::clearToggleStyle()
{
    m_toggleStyle = 0;
    m_toggleStylePos = DocPos::NULL_POS;
}

// Takes effect only if the range begins exactly where the styles were requested. The pending
// styles stay set afterwards; `clearToggleStyle` resets them.
void Editor::applyToggleStyle(Command* command, const std::shared_ptr<Document>& document,
                              const Range& range)
{
    if (m_toggleStyle != 0 && document && m_toggleStylePos.getDocument() == document &&
        m_toggleStylePos.getPos() == range.getStart()) {
        applyStyleAsToggle(command, document, range, static_cast<Style>(m_toggleStyle));
    }
}

// Splits the mask into single bits and bundles one styling command per set bit with `command`,
// each over the full range. A null command, no document or an empty range adds nothing.
void Editor::applyStyleAsToggle(Command* command, const std::shared_ptr<Document>& document,
                                const Range& range, Style style) const
{
    if (command == nullptr || !document || range.getLength() <= 0) {
        return;
    }
    for (const Style bit :
         {Style::BOLD, Style::ITALIC, Style::UNDERLINE, Style::STRIKETHROUGH, Style::EMPHASIS}) {
        if ((static_cast<int>(style) & static_cast<int>(bit)) != 0) {
            command->executeAndBundleWith(
                StylingCommand::createInsertCommand(document, range, bit));
        }
    }
}

// Lets the deletion grow according to the timestamp-on-enter preference. The start-and-end setting
// raises both flags; with the preference off or no store both stay false, yet a `Text` still goes
// through the person command's rule. Other documents get their range back unchanged.
Range Editor::extendDeletionForEnterReturn(const std::shared_ptr<Document>& document, Range range)
{
    auto text = std::dynamic_pointer_cast<Text>(document);
    if (!text) {
        return range;
    }
    bool takeEnd = false;
    bool takeStart = false;
    if (mainPrefs != nullptr && mainPrefs->GetPrefBool(PREFID_TIMESTAMP_ON_ENTER)) {
        const wxString type = mainPrefs->GetPref(PREFID_TIMESTAMP_ON_ENTER_TYPE);
        takeEnd = type == PREFOPT_TIMESTAMP_ON_PARA_END ||
                  type == PREFOPT_TIMESTAMP_ON_PARA_START_AND_END;
        takeStart = type == PREFOPT_TIMESTAMP_ON_PARA_START ||
                    type == PREFOPT_TIMESTAMP_ON_PARA_START_AND_END;
    }
    return AssignPersonCommand::extendDeletionForEnterReturn(text, range, takeEnd, takeStart);
}
