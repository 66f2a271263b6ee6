// Code reading of the project file reader: the flat code list and the rebuild of the code tree.
#include "import/Q7ProjectLoader.h"

#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/LanguageText.h"
#include "data/Project.h"
#include "import/ProjectLoadHooks.h"
#include "import/Q7ProjectLoaderXml.h"
#include "utils/LongWork.h"

#include <wx/log.h>

#include <algorithm>
#include <deque>
#include <optional>

using X = Q7ProjectXml;

// Rebuilds the code tree from a flat list in which each code names its parent by id. loadCodes
// makes a code and a CodeElement record for each element, fills the id table that codings use, and
// hands over to buildCodeTree, which sorts the records and links them downward from the project's
// root code. Memos follow once the tree stands. The linking finds children by binary search, so it
// depends on the sort coming first.
CodeElement::CodeElement(std::shared_ptr<Code> code, std::string id, int pos, std::string parentId)
    : code(std::move(code)), id(std::move(id)), pos(pos), parentId(std::move(parentId))
{
}

namespace {

// Negative, zero or positive like strcmp, but length decides first: "b" comes before "aa", and the
// empty id before all others.
int compareIds(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) {
        return a.size() < b.size() ? -1 : 1;
    }
    return a.compare(b);
}

}  // namespace

bool CodeElement::parentPosCompare(const CodeElement& a, const CodeElement& b)
{
    const int byParent = compareIds(a.parentId, b.parentId);
    return byParent != 0 ? byParent < 0 : a.pos < b.pos;
}

// Coarser than parentPosCompare but consistent with it: in a list sorted by that order, the
// children of one parent form one contiguous run, which equal_range needs.
bool CodeElement::parentStrCompare(const CodeElement& a, const CodeElement& b)
{
    return compareIds(a.parentId, b.parentId) < 0;
}

void Q7ProjectLoader::loadCodes()
{
    const X::DOMElement* codes = X::getDirectChild(m_xml.getTreeRoot(), u"codes");
    if (!X::hasChildElements(codes)) {
        return;
    }
    const int count = X::countChildElements(codes);
    m_codeElements.reserve(static_cast<size_t>(count));
    // Held back until the tree is built, so a bad place or too deep a tree throws before any code
    // memo is imported.
    std::vector<std::pair<std::shared_ptr<Code>, X::DOMElement*>> memos;
    {
        LoadProgress progress(languageText("PROJECT_LOAD_PROCESS_ITEM_TYPE_CODE"), true);
        int n = 0;
        for (X::DOMElement* element = codes->getFirstElementChild(); element != nullptr;
             element = element->getNextElementSibling()) {
            LongWork::paceStep();
            progress.update(++n, count);
            // getRecent fetches the code just created, so no other code may be created between
            // these two calls.
            CodeRegistry::create(X::attr(element, u"name"), m_project, false);
            const std::shared_ptr<Code> code = CodeRegistry::getRecent();
            if (X::hasAttr(element, u"color")) {
                code->setColour(X::attr(element, u"color"));
            }
            const std::string id = X::attr(element, u"id");
            const std::string parent = X::attr(element, u"parent");
            const std::string posText = X::asciiNumber(X::view(element->getAttribute(u"pos")));
            const std::optional<int> pos = XmlUtils::parseXmlInt(posText);
            // Places only order siblings, so gaps and duplicates such as 5, 5, 9 are fine; text
            // that gives no int ends the load.
            if (!pos) {
                throw ProjectFileError("The place '" + posText + "' of code '" + id +
                                       "' is no number in the range of int");
            }
            importLifeCycle(element, *code);
            m_codeElements.emplace_back(code, id, *pos, parent);
            // With a duplicate id, emplace keeps the first code for codings to find; the later one
            // still has its record and its place in the tree.
            m_codes.emplace(X::view(element->getAttribute(u"id")), code);
            // The single memo is read only when there is no list element, so even an empty list
            // rules it out.
            if (X::DOMElement* list = X::getDirectChild(element, u"memos")) {
                for (X::DOMElement* memo = list->getFirstElementChild(); memo != nullptr;
                     memo = memo->getNextElementSibling()) {
                    LongWork::paceStep();
                    memos.emplace_back(code, memo);
                }
            } else if (X::DOMElement* memo = X::getDirectChild(element, u"memo")) {
                memos.emplace_back(code, memo);
            }
        }
        buildCodeTree();
    }
    for (const auto& [code, element] : memos) {
        importMemo(element, code, false, nullptr);
    }
    for (const CodeElement& record : m_codeElements) {
        ensureObjectComment(record.code);
    }
}

void Q7ProjectLoader::buildCodeTree()
{
    // Stable, so that codes with the same parent and place keep their order in the file.
    std::stable_sort(m_codeElements.begin(), m_codeElements.end(), CodeElement::parentPosCompare);
    // Indexed like the sorted records, which must not be reordered or resized from here on.
    std::vector<bool> placed(m_codeElements.size(), false);

    // Breadth first, so that a code's depth is known before it is attached: a tree deeper
    // than the limit is refused before any code lies below it.
    const auto attachChildren = [this, &placed](const std::shared_ptr<Code>& root,
                                                const std::string& rootId, int rootDepth) {
        struct Pending {
            std::shared_ptr<Code> code;
            std::string id;
            int depth;
        };
        std::deque<Pending> queue;
        queue.push_back({root, rootId, rootDepth});
        while (!queue.empty()) {
            // A copy, because pop_front destroys the queue's entry while the references below are
            // still in use.
            const Pending pending = queue.front();
            queue.pop_front();
            const std::shared_ptr<Code>& parent = pending.code;
            const std::string& parentId = pending.id;
            // Only the parent id is compared, so the null code and the place -1 are never read.
            const CodeElement probe(nullptr, std::string(), -1, parentId);
            const auto [first, last] = std::equal_range(
                m_codeElements.begin(), m_codeElements.end(), probe, CodeElement::parentStrCompare);
            for (auto it = first; it != last; ++it) {
                const size_t index = static_cast<size_t>(it - m_codeElements.begin());
                // Reached when two codes share an id, or when the walk comes back round a cycle.
                if (placed[index]) {
                    continue;
                }
                // The root has depth 0. If the limit were 3, a child of a level 2 code would be
                // accepted at level 3, and a child of that one would throw.
                if (pending.depth >= MAX_CODE_DEPTH) {
                    throw CodeTreeTooDeepError("Code '" + it->id + "' lies more than " +
                                               std::to_string(MAX_CODE_DEPTH) + " levels deep");
                }
                placed[index] = true;
                parent->addChild(it->code, -1);
                it->code->setParent(parent);
                queue.push_back({it->code, it->id, pending.depth + 1});
            }
        }
    };
    // Top-level codes have an empty parent id, so the empty id stands for the root here.
    attachChildren(m_project->getRootCode(), std::string(), 0);

    // A code whose parent is missing, or that sits in a cycle of parents, would stay outside
    // the tree with its codings; it goes to the top level instead, with the codes below it.
    std::vector<size_t> orphans;
    for (size_t i = 0; i < m_codeElements.size(); ++i) {
        if (!placed[i]) {
            orphans.push_back(i);
        }
    }
    for (const size_t i : orphans) {
        // If A names B and B names A, the first one visited moves to the top level and
        // attachChildren hangs the other below it, so that one needs no move or warning.
        if (placed[i]) {
            continue;
        }
        CodeElement& record = m_codeElements[i];
        wxLogWarning("Code '%s' (%s) names the parent '%s', which is missing or lies below it; "
                     "it is placed at the top level",
                     wxString(record.code->getName()), wxString::FromUTF8(record.id),
                     wxString::FromUTF8(record.parentId));
        // The user reads it too: the code stands elsewhere than the file meant.
        m_warnings.push_back(LoadResult::formatUtf8("LOAD_WARNING_CODE_PARENT_REPLACED",
                                                    {wxString(record.code->getName())}));
        // Marked before its children are attached; otherwise a cycle would lead back here and hang
        // the code below its own descendant.
        placed[i] = true;
        m_project->getRootCode()->addChild(record.code, -1);
        record.code->setParent(m_project->getRootCode());
        // Depth 1, since the code now sits directly under the root; the depth limit thus counts
        // the same as in the first walk.
        attachChildren(record.code, record.id, 1);
    }
}
