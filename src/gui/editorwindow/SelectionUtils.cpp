#include "gui/editorwindow/SelectionUtils.h"

#include "data/Comment.h"
#include "data/DataItemType.h"
#include "data/Document.h"
#include "data/Memo.h"
#include "data/PassageRegistry.h"
#include "data/Selection.h"
#include "data/TypeFilter.h"
#include "gui/editor/Block.h"
#include "gui/editorwindow/EditorInternals.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include <algorithm>
#include <vector>

namespace {

const wxString LINE_END = "\n";

bool isMemoSelection(const std::shared_ptr<Selection>& selection)
{
    return selection && selection->getDocument() &&
           selection->getDocument()->getDocType() == MEMO_DOC_TYPE;
}

wxString text(const char* key)
{
    return languagePrefs != nullptr ? languagePrefs->GetPref(key) : wxString(key);
}

wxString contentOf(const std::shared_ptr<Selection>& selection)
{
    const auto& document = selection->getDocument();
    return document ? wxString(document->getPlainContent(selection->getRange())) : wxString();
}

wxString referenceOf(const std::shared_ptr<Selection>& selection)
{
    const auto& document = selection->getDocument();
    return document ? wxString(document->getReferenceString(selection->getRange())) : wxString();
}

wxString memoLabel(const std::shared_ptr<Selection>& selection)
{
    const auto& document = selection->getDocument();
    const bool impulse = document && document->matchesType(DataItemType::AI_IMPULS);
    return text(impulse ? "AI_IMPULS" : "MEMO").Upper();
}

/// Appends a line: the line end first unless the result is empty.
void addLine(wxString& result, const wxString& line)
{
    if (!result.IsEmpty()) {
        result += LINE_END;
    }
    result += line;
}

/// Appends text: the line end first unless the result is empty or the text begins a paragraph.
void addText(wxString& result, const wxString& text)
{
    if (!result.IsEmpty() && (text.IsEmpty() || text[0] != PAR_CHAR)) {
        result += LINE_END;
    }
    result += text;
}

std::shared_ptr<Comment> memoPassageOf(const std::shared_ptr<Selection>& memoSelection)
{
    if (!isMemoSelection(memoSelection)) {
        return nullptr;
    }
    const auto* memo = dynamic_cast<const Memo*>(memoSelection->getDocument().get());
    if (memo == nullptr) {
        return nullptr;
    }
    return std::dynamic_pointer_cast<Comment>(memo->getOwner().lock());
}

}  // namespace

SelectionUtils::Selections
SelectionUtils::getSelectionsOfMemo(const std::shared_ptr<Comment>& comment,
                                    const Selections& selections)
{
    Selections result;
    if (!comment) {
        return result;
    }
    const auto memos = comment->getMemos(TypeFilter<Memo>());
    for (const auto& selection : selections) {
        if (!isMemoSelection(selection)) {
            continue;
        }
        const bool ofComment = std::any_of(memos.begin(), memos.end(), [&](const auto& memo) {
            return memo.get() == selection->getDocument().get();
        });
        if (ofComment) {
            result.push_back(selection);
        }
    }
    return result;
}

bool SelectionUtils::containsEndOfMemoPassage(const std::shared_ptr<Selection>& text,
                                              const std::shared_ptr<Selection>& memo)
{
    const std::shared_ptr<Comment> comment = memoPassageOf(memo);
    if (!comment || !text || comment->getDocument() != text->getDocument()) {
        return false;
    }
    return comment->getLength() > 0 && text->inRange(comment->getRange().getLast());
}

bool SelectionUtils::containsEndOfMemoPassage(const Selections& selections,
                                              const std::shared_ptr<Selection>& memo)
{
    return std::any_of(selections.begin(), selections.end(),
                       [&memo](const auto& text) { return containsEndOfMemoPassage(text, memo); });
}

SelectionUtils::Selections SelectionUtils::splitSelectionsByMemos(const Selections& selections)
{
    Selections result;
    for (const auto& selection : selections) {
        if (isMemoSelection(selection)) {
            if (!containsEndOfMemoPassage(selections, selection)) {
                result.push_back(selection);
            }
            continue;
        }
        const std::shared_ptr<Document>& document = selection->getDocument();
        int position = selection->getStart();
        if (document) {
            auto comments = PassageRegistry::getComments(document, selection->getRange());
            comments.sort([](const auto& a, const auto& b) {
                return a->getStart() != b->getStart() ? a->getStart() < b->getStart()
                                                      : a->getLength() < b->getLength();
            });
            for (const auto& comment : comments) {
                if (comment->getLength() <= 0 ||
                    !selection->inRange(comment->getRange().getLast())) {
                    continue;
                }
                const Selections memos = getSelectionsOfMemo(comment, selections);
                if (memos.empty()) {
                    continue;
                }
                // A comment nested in an earlier one may end before the cut already made.
                if (comment->getEnd() > position) {
                    result.push_back(std::make_shared<Selection>(
                        document, Range(position, comment->getEnd() - position)));
                    position = comment->getEnd();
                }
                result.insert(result.end(), memos.begin(), memos.end());
            }
        }
        if (position < selection->getEnd()) {
            result.push_back(std::make_shared<Selection>(
                document, Range(position, selection->getEnd() - position)));
        }
    }
    return result;
}

SelectionUtils::Selections SelectionUtils::sortSelectionsInBlockOrder(const Selections& selections,
                                                                      Block* first)
{
    Selections result;
    if (selections.empty() || first == nullptr) {
        return result;
    }
    Selections waiting = selections;
    for (Block* block = first; block != nullptr && !waiting.empty();
         block = block->getNextBlock()) {
        std::vector<std::shared_ptr<Passage>> here;
        for (auto it = waiting.begin(); it != waiting.end();) {
            // An empty selection shares no position with any block.
            if ((*it)->getLength() > 0 && (*it)->getDocument() == block->getDocument() &&
                (*it)->intersects(block->getRange())) {
                here.push_back(*it);
                it = waiting.erase(it);
            } else {
                ++it;
            }
        }
        std::stable_sort(here.begin(), here.end(), PassageRegistry::compare_shared_doc_pos_code);
        for (const auto& passage : here) {
            result.push_back(std::static_pointer_cast<Selection>(passage));
        }
    }
    return result;
}

wxString SelectionUtils::createClipboardData(const Selections& selections, SelectionCopyType type)
{
    wxString result;
    switch (type) {
    case SelectionCopyType::COPY_REFERENCE_ONLY:
        for (const auto& selection : selections) {
            const wxString reference = referenceOf(selection);
            if (!reference.IsEmpty()) {
                addLine(result, "(" + reference + ")");
            }
        }
        break;
    case SelectionCopyType::COPY_WITHOUT_REFERENCE: {
        std::shared_ptr<Selection> lastText;
        for (const auto& selection : selections) {
            const bool memo = isMemoSelection(selection);
            if (memo && lastText && containsEndOfMemoPassage(lastText, selection)) {
                addLine(result, "[" + memoLabel(selection) + ": " + contentOf(selection) + "]");
            } else {
                addText(result, contentOf(selection));
            }
            if (!memo) {
                lastText = selection;
            }
        }
        break;
    }
    case SelectionCopyType::COPY_WITH_REFERENCE: {
        std::shared_ptr<Selection> opener;
        std::shared_ptr<Selection> lastText;
        auto close = [&]() {
            result += text("QUOTE_CLOSESIGN");
            const wxString reference = referenceOf(opener);
            if (!reference.IsEmpty()) {
                result += " (" + reference + ")";
            }
            opener.reset();
        };
        for (const auto& selection : selections) {
            const bool memo = isMemoSelection(selection);
            wxString content = contentOf(selection);
            if (memo && lastText && containsEndOfMemoPassage(lastText, selection)) {
                addLine(result, "[" + memoLabel(selection) + ": " + content + "]");
            } else if (opener && lastText && lastText->getDocument() == selection->getDocument() &&
                       lastText->getEnd() == selection->getStart()) {
                opener->setEnd(selection->getEnd());
                addText(result, content);
            } else {
                if (opener) {
                    close();
                }
                opener = selection;
                addText(result, text("QUOTE_OPENSIGN") + content);
            }
            if (!memo) {
                lastText = selection;
            }
        }
        if (opener) {
            close();
        }
        break;
    }
    default:
        return {};
    }
    result.Replace(wxString(PAR_CHAR), LINE_END);
    return result;
}
