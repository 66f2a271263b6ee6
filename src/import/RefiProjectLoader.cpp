/*
 * Reads a REFI-QDA project or code book, either bare XML or packed in a zip archive, and fills a
 * new Project from it. Codes come first because codings look them up by GUID; texts follow and
 * note which notes refer to them, which loadNotes() then resolves. Selection positions count in
 * the source's own characters, so alignTexts() maps them onto the imported text and PositionMap
 * carries them across the edits made since. The maps that hold DOM elements point into the tree
 * owned by m_xml and must be emptied before it goes. Trouble with a single item becomes a warning;
 * trouble with the whole file becomes m_result.
 */
#include "import/RefiProjectLoader.h"

#include "commands/BulkImportedPersonsCommand.h"
#include "commands/CommandRegistry.h"
#include "commands/DocumentCommand.h"
#include "commands/SpeakerDetection.h"
#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/Coding.h"
#include "data/Comment.h"
#include "data/DataItemType.h"
#include "data/DocumentChangeEvent.h"
#include "data/DocumentRegistry.h"
#include "data/DocumentRegistryObserver.h"
#include "data/Group.h"
#include "data/GroupRegistry.h"
#include "data/Memo.h"
#include "data/PassageRegistry.h"
#include "data/PersonRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Subscription.h"
#include "data/Text.h"
#include "data/TypeFilter.h"
#include "files/FileUtils.h"
#include "import/ContentSniffer.h"
#include "import/ProjectLoadHooks.h"
#include "import/Q7DocumentUtils.h"
#include "import/Q7SchemaResolver.h"
#include "import/RefiArchive.h"
#include "import/RefiImportHooks.h"
#include "import/TextImporter.h"
#include "import/XmlLoader.h"
#include "ooxml/DocxReader.h"
#include "rtf/Q7Document.h"
#include "settings/PreferenceManager.h"
#include "utils/Converter.h"
#include "utils/Definitions.h"
#include "utils/LongWork.h"
#include "utils/Range.h"
#include "utils/TextReplacementMap.h"
#include "utils/timestamp/TimestampFormatDetector.h"
#include "utils/xml/XmlUtils.h"

#include <boost/filesystem/operations.hpp>
#include <wx/log.h>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNode.hpp>
#include <xercesc/util/XMLString.hpp>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <iterator>
#include <unordered_map>
#include <vector>

namespace fs = boost::filesystem;
using xercesc::DOMElement;

namespace {

// The Unicode paragraph separator. Imported texts hold it where a source file has CR, LF or CR LF,
// so the matching code below treats these signs as equal.
constexpr wchar_t PAR = 0x2029;
// The three kinds of source path that getSourcePath() tells apart: an entry under "sources/", a
// file beside the opened one, and a file anywhere, which needs consent first.
const std::string INTERNAL_PREFIX = "internal://";
const std::string RELATIVE_PREFIX = "relative://";
const std::string ABSOLUTE_PREFIX = "absolute://";

/// How far, in either text, the matcher looks ahead after a mismatch for the place where the
/// source and the imported text agree again, and how many characters must agree there.
constexpr int RESYNC_WINDOW = 256;
constexpr int RESYNC_MATCH = 8;
// Bounds the cost of texts that hardly agree. One failed look ahead makes at most 256 * 2 calls of
// agreeAt(), each comparing up to 8 characters; after 1000 failures the walk stops looking ahead,
// which caps the wasted work at about 4 million comparisons.
constexpr int MAX_FAILED_RESYNCS = 1000;

std::string localName(const DOMElement* element)
{
    // getLocalName() is null for an element that was created without namespace support; the tag
    // name then stands in for it.
    const XMLCh* name = element->getLocalName();
    return XmlUtils::xmlCh2Str(name != nullptr ? name : element->getTagName());
}

bool isNamed(const DOMElement* element, const char* name)
{
    return element != nullptr && localName(element) == name;
}

/// Visits the element's children in order. Every walk of the document fills the project on
/// the main thread: the window answers between its steps, and a quit ends it there.
template <class F> void forEachChild(const DOMElement* element, F&& visit)
{
    if (element == nullptr) {
        return;
    }
    for (const DOMElement* child = element->getFirstElementChild(); child != nullptr;
         child = child->getNextElementSibling()) {
        LongWork::paceStep();
        visit(child);
    }
}

// Unlike partOf() this ignores the namespace, and unlike forEachChild() it stops at the first
// match. A null element gives null, so calls can be chained.
const DOMElement* firstChild(const DOMElement* element, const char* name)
{
    for (const DOMElement* child = element ? element->getFirstElementChild() : nullptr;
         child != nullptr; child = child->getNextElementSibling()) {
        if (isNamed(child, name)) {
            return child;
        }
    }
    return nullptr;
}

/// The first child element of `parent` with that local name in the parent's namespace,
/// whatever prefix the file binds the namespace to; null for a null parent or none.
const DOMElement* partOf(const DOMElement* parent, const char* name)
{
    if (parent == nullptr) {
        return nullptr;
    }
    // A child of the same local name from a foreign namespace is passed over. XMLString::equals()
    // also treats two null namespaces as equal, so a document without namespaces still matches.
    const XMLCh* namespaceUri = parent->getNamespaceURI();
    for (const DOMElement* child = parent->getFirstElementChild(); child != nullptr;
         child = child->getNextElementSibling()) {
        if (isNamed(child, name) &&
            xercesc::XMLString::equals(child->getNamespaceURI(), namespaceUri)) {
            return child;
        }
    }
    return nullptr;
}

/// The depth of the deepest "Code" below the code list (1 for a top-level code); without
/// recursion, since the file decides the depth.
int codeTreeDepth(const DOMElement* codes)
{
    int deepest = 0;
    std::vector<std::pair<const DOMElement*, int>> pending;
    if (codes != nullptr) {
        pending.emplace_back(codes, 0);
    }
    while (!pending.empty()) {
        // Copied, not referenced: the pop below and the pushes made by the visitor would leave a
        // reference into the vector dangling. The list itself has depth 0, so a code inside a
        // top-level code is pushed with 2, and that becomes the result if nothing lies deeper.
        const auto [element, depth] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, depth);
        forEachChild(element, [&pending, depth = depth](const DOMElement* child) {
            if (isNamed(child, "Code")) {
                pending.emplace_back(child, depth + 1);
            }
        });
    }
    return deepest;
}

bool isLineEnd(wchar_t c)
{
    return c == L'\r' || c == L'\n' || c == PAR;
}

// Folds the line end signs into one, so that a CR or LF of the source compares equal to the
// separator in the imported text.
wchar_t normalised(wchar_t c)
{
    return isLineEnd(c) ? PAR : c;
}

/// Whether source and target agree from i and j on: for `RESYNC_MATCH` characters, up to a line
/// end that both have there, or up to the end of both.
bool agreeAt(const std::wstring& source, std::size_t i, const std::wstring& target, std::size_t j)
{
    // Both texts being used up counts as agreement, so the walk can resynchronise at the very end,
    // where no characters are left to compare.
    if (i == source.size() && j == target.size()) {
        return true;
    }
    std::size_t k = 0;
    for (; k < static_cast<std::size_t>(RESYNC_MATCH) && i + k < source.size() &&
           j + k < target.size();
         ++k) {
        const wchar_t a = source[i + k];
        const wchar_t b = target[j + k];
        // A shared line end settles the matter early, but only after at least one equal character.
        // Line ends are so common that one on its own would prove nothing: "abc" plus LF against
        // "abc" plus separator agrees at k = 3, while two bare line ends do not.
        if (isLineEnd(a) && b == PAR) {
            return k > 0;
        }
        if (normalised(a) != normalised(b)) {
            return false;
        }
    }
    // The loop also stops when a text runs out. Fewer than 8 equal characters then suffice only if
    // both texts end at the same place and at least one character was compared.
    return k == static_cast<std::size_t>(RESYNC_MATCH) ||
           (k > 0 && i + k == source.size() && j + k == target.size());
}

/// The characters of a text file as the text importer decodes them (`FileUtils::decodeText`).
/// None when it cannot be read.
std::optional<std::wstring> readPlainFile(const fs::path& path)
{
    DecodedText decoded;
    if (!FileUtils::readTextFile(path, decoded)) {
        return std::nullopt;
    }
    return std::move(decoded.text);
}

/// Replaces every CR LF, CR and LF by a paragraph separator; the positions after them.
std::vector<int> convertNewlineToParaStart(std::wstring& text)
{
    // A CR LF shrinks to one character, so "a", CR, LF, "b" becomes three characters with the
    // start 2. Positions in the result therefore differ from those in the file, and callers that
    // need file positions keep the unconverted text. The start 0 of the first paragraph is not in
    // the list; callers add it.
    std::wstring converted;
    converted.reserve(text.size());
    std::vector<int> starts;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c == L'\r' || c == L'\n') {
            if (c == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') {
                ++i;
            }
            converted += PAR;
            starts.push_back(static_cast<int>(converted.size()));
        } else {
            converted += c;
        }
    }
    text = std::move(converted);
    return starts;
}

/// The text without the one line end (CR LF, LF or CR) it ends with.
std::wstring withoutFinalLineEnd(std::wstring text)
{
    // One line end goes at most: "a" with two LF keeps the first of them, and "a" with CR LF loses
    // both signs, since they form a single line end.
    if (!text.empty() && text.back() == L'\n') {
        text.pop_back();
        if (!text.empty() && text.back() == L'\r') {
            text.pop_back();
        }
    } else if (!text.empty() && text.back() == L'\r') {
        text.pop_back();
    }
    return text;
}

/// Takes out the speaker labels that are the start of a written time ("#00:01:02#" reads as
/// the label "#00:"): the times become timestamps later, and a time is never a speaker.
void dropWrittenTimes(const std::wstring& content,
                      std::vector<PersonRegistry::PersonDesignator>& designators)
{
    const TimestampFormatDetector detector;
    // The loop tries each position in the label, because a time may begin after its first
    // character. A label without a name is dropped as well, since it names no speaker.
    std::erase_if(designators, [&](const PersonRegistry::PersonDesignator& designator) {
        if (designator.name.empty()) {
            return true;
        }
        // The label's range is cut to the content, so the iterator arithmetic below cannot leave
        // the string. The detector may read on to the content's end, because a time that begins in
        // a label reaches beyond it.
        const int start = std::max(0, designator.range.getStart());
        const int end = std::min(designator.range.getEnd(), static_cast<int>(content.size()));
        for (int position = start; position < end; ++position) {
            if (detector.readCandidate(content.begin(), content.begin() + position,
                                       content.end())) {
                return true;
            }
        }
        return false;
    });
}

/// Records the content changes of one document, so that positions of the content before them
/// can be carried across.
class ContentEditRecorder : public DocumentRegistryObserver {
public:
    // Holds the document by shared pointer, so the address compared in afterUpdateDocument() stays
    // valid, and observes the registry for exactly as long as the recorder lives. It has to be
    // created before the command whose edits it should see.
    explicit ContentEditRecorder(const std::shared_ptr<Document>& document) : m_document(document)
    {
        DocumentRegistry::enregisterObserver(*this, Subscription{});
    }
    ~ContentEditRecorder() override { DocumentRegistry::deregisterObserver(*this); }
    // The registry is given this object itself. A copy would never have been registered, yet its
    // destructor would deregister.
    ContentEditRecorder(const ContentEditRecorder&) = delete;
    ContentEditRecorder& operator=(const ContentEditRecorder&) = delete;

    // Turns each content change of the document into a map from old to new positions. It depends
    // on the document sending notifications, so changes made while they are switched off leave no
    // edit here.
    void afterUpdateDocument(DocumentChangeEvent event) override
    {
        if (event.getProperty() != DocumentProperty::CONTENT ||
            event.getDocument() != m_document.get()) {
            return;
        }
        // The change brings its own map of everything it replaced, so that one is stored as it is.
        // A deletion remembered before it must not be joined with a later insertion.
        if (event.replacementMap) {
            edits.push_back(event.replacementMap);
            m_lastDeletion.reset();
            return;
        }
        const int start = event.getRange().getStart();
        const int length = event.getRange().getLength();
        if (length <= 0) {
            return;
        }
        switch (event.getMode()) {
        case EditMode::INSERT:
        case EditMode::INSERT_UNSTYLED:
        case EditMode::APPEND:
            // Deleting 10 to 15 and then inserting one character at 10 is stored as one edit that
            // replaces five characters by one. Kept apart, the two would lose the link between the
            // label and its mark, and readSelection() could not find the mark from the label's
            // end. The deletion is still the last entry, since recording any other edit clears
            // m_lastDeletion.
            if (m_lastDeletion && m_lastDeletion->getStart() == start) {
                // A speaker mark written where its label was deleted replaces the label.
                edits.back() = single(*m_lastDeletion, length);
                m_lastDeletion.reset();
                return;
            }
            edits.push_back(single(Range(start, 0), length));
            break;
        case EditMode::DELETE:
            edits.push_back(single(Range(start, length), 0));
            m_lastDeletion = Range(start, length);
            // Returns before the reset below, because the deletion has to stay remembered until
            // the next change shows whether something takes its place.
            return;
        default:
            break;
        }
        m_lastDeletion.reset();
    }

    // In the order in which the changes happened. The positions in each map count in the content
    // that the one before it left, so they must be applied one after the other from the front.
    std::vector<std::shared_ptr<const TextReplacementMap>> edits;

private:
    static std::shared_ptr<const TextReplacementMap> single(const Range& replaced, int length)
    {
        return std::make_shared<const TextReplacementMap>(
            std::vector<TextReplacementMap::Edit>{{replaced, length}}, true);
    }

    std::shared_ptr<Document> m_document;
    // The range of the latest change if that was a deletion; empty after any other recorded
    // change.
    std::optional<Range> m_lastDeletion;
};

/// Whole megabytes, rounded up, for messages.
wxString megabytes(std::uint64_t bytes)
{
    // Adds one for a remainder, so 1 MB and one byte reads as 2. Dividing first keeps values near
    // the top of the 64-bit range from overflowing, which adding MB - 1 beforehand would not.
    constexpr std::uint64_t MB = std::uint64_t{1} << 20;
    return wxString::Format("%llu",
                            static_cast<unsigned long long>(bytes / MB + (bytes % MB != 0)));
}

/// Registers a passage again (without notification) with a new range.
bool reinsertPassage(const std::shared_ptr<Passage>& passage, const Range& range)
{
    // The range is set before the insertion, so the registry receives the passage at its final
    // place. Passages other than codings and comments give false; replaceTimestamps() collects
    // just these two kinds.
    passage->setRange(range);
    if (const auto coding = std::dynamic_pointer_cast<Coding>(passage)) {
        return PassageRegistry::insert(coding, false);
    }
    if (const auto comment = std::dynamic_pointer_cast<Comment>(passage)) {
        return PassageRegistry::insert(comment, false);
    }
    return false;
}

wxString languageText(const std::string& key, const std::string& fallback)
{
    // The fallback covers both missing language preferences (a null pointer) and a key that yields
    // an empty text.
    wxString text = languagePrefs ? languagePrefs->GetPref(wxString::FromUTF8(key)) : wxString();
    return text.empty() ? wxString::FromUTF8(fallback) : text;
}

}  // namespace

// Carries a source position to the imported text as it was before speaker marks were set. Without
// an alignment the two count alike and the position is returned unchanged.
int RefiProjectLoader::PositionMap::align(int position) const
{
    if (alignment.empty()) {
        return position;
    }
    // The last entry stands for the end of the source, so a source of 100 characters has 101
    // entries and position 100 is valid. Anything outside is clamped to the nearest end.
    const int last = static_cast<int>(alignment.size()) - 1;
    return alignment[static_cast<std::size_t>(std::clamp(position, 0, last))];
}

// Finds the speaker label that holds the whole selection, by binary search. The labels must be
// sorted by start, which importTextSource() takes care of. With a label from 0 to 5, a selection
// from 1 to 5 gives the label, while 1 to 6 gives null, because it also covers text after it. The
// pointer refers into `labels`.
const Range* RefiProjectLoader::PositionMap::labelAround(int start, int end) const
{
    if (start >= end) {
        return nullptr;
    }
    // The labels lie one after the other: only the last one that starts at or before `start`
    // can hold the selection.
    const auto after =
        std::upper_bound(labels.begin(), labels.end(), start, [](int position, const Range& label) {
            return position < label.getStart();
        });
    if (after == labels.begin()) {
        return nullptr;
    }
    const Range& label = *std::prev(after);
    return end <= label.getEnd() ? &label : nullptr;
}

// Tells whether at least one source character of the selection exists in the imported text. Both
// positions count in the source, so it has to be asked before align(), and `start` must not lie
// after `end`. With held = {yes, no, no, yes}, the selection 1 to 3 gives false.
bool RefiProjectLoader::PositionMap::holdsAnyOf(int start, int end) const
{
    // No flags means that nothing was aligned; the selection is then taken to be present.
    if (held.empty()) {
        return true;
    }
    const auto from = static_cast<std::size_t>(std::clamp(start, 0, static_cast<int>(held.size())));
    const auto to = static_cast<std::size_t>(std::clamp(end, 0, static_cast<int>(held.size())));
    return std::find(held.begin() + static_cast<std::ptrdiff_t>(from),
                     held.begin() + static_cast<std::ptrdiff_t>(to),
                     true) != held.begin() + static_cast<std::ptrdiff_t>(to);
}

// The length against which selections are checked. An alignment knows it exactly; otherwise it is
// the length stored before speaker marks changed the text, and the fallback serves when that was
// not set (negative).
int RefiProjectLoader::PositionMap::lengthOfSource(int fallback) const
{
    if (!alignment.empty()) {
        return static_cast<int>(alignment.size()) - 1;
    }
    return sourceLength >= 0 ? sourceLength : fallback;
}

// Takes a position through the recorded edits in their order, each result being the input of the
// next. `isStart` says which border of a selection it is, which matters when it falls inside a
// replaced stretch. The final clamp keeps it within the current text, also for an empty one.
int RefiProjectLoader::PositionMap::follow(int position, int length, bool isStart) const
{
    int mapped = position;
    for (const auto& edit : edits) {
        mapped = mapSelectionBorder(*edit, mapped, isStart);
    }
    return std::clamp(mapped, 0, std::max(0, length));
}

// Decides on which side of a replacement a selection border lands. The edits must be sorted by
// start; the one that matters is the last that starts at or before the position, and with none
// there the position has not moved.
int RefiProjectLoader::mapSelectionBorder(const TextReplacementMap& map, int position, bool isStart)
{
    const auto& edits = map.getEdits();
    const auto after = std::upper_bound(
        edits.begin(), edits.end(), position,
        [](int p, const TextReplacementMap::Edit& edit) { return p < edit.range.getStart(); });
    if (after == edits.begin()) {
        return position;
    }
    const Range& replaced = std::prev(after)->range;
    // Outside the replaced stretch, at its very start, or at a pure insertion there is nothing to
    // decide, and start and end are treated alike.
    if (position > replaced.getEnd() || replaced.getLength() == 0 ||
        position == replaced.getStart()) {
        return map.mapPosition(position, false);
    }
    // A border at the end of the replaced stretch goes behind the replacement. readSelection()
    // relies on this when it takes the character before the mapped end of a label as the speaker
    // mark.
    if (position == replaced.getEnd()) {
        return map.mapPosition(position, true);
    }
    // Inside the stretch a start is mapped differently from an end, so that a selection which
    // began or ended within a replaced label or time includes what took its place, instead of
    // shrinking away from it.
    return map.mapPosition(position, !isStart);
}

namespace {

/// The walk over one stretch of source and target, between places where both agree for long.
class AlignmentWalk {
public:
    // Keeps references, so both texts and the result must outlive the walk. The result must
    // already have its full size, one map entry more than the source has characters, because the
    // walk writes by index. One object serves the whole text, as it also carries the count of
    // failed look aheads.
    AlignmentWalk(const std::wstring& source, const std::wstring& target,
                  RefiProjectLoader::Alignment& out)
        : m_source(source), m_target(target), m_out(out)
    {
    }

    /// Characters that both hold from `i` and `j` on map to each other.
    void anchor(std::size_t i, std::size_t j, std::size_t length)
    {
        for (std::size_t k = 0; k < length; ++k) {
            keep(i + k, j + k);
        }
        m_end = j + length;
    }

    /// The source from `i0` to `i1` against the target from `j0` to `j1`: the beginnings and the
    /// ends that agree, and between them what differs, walked with a bounded look ahead where
    /// both differing parts are short, else taken as text that only one of them holds.
    void gap(std::size_t i0, std::size_t i1, std::size_t j0, std::size_t j1)
    {
        // First the common beginning. Most stretches between anchors differ in a few characters at
        // most, so this and the matching from the end below often leave little or nothing to walk.
        std::size_t i = i0;
        std::size_t j = j0;
        while (i < i1 && j < j1) {
            // Whole runs of line ends are matched with each other, however long each is, so blank
            // lines that one text lacks do no harm. For "a", CR, LF, "b" against "a", separator,
            // "b" the map becomes 0, 1, 1, 2: both signs of the CR LF point at the one separator.
            if (isLineEnd(m_source[i]) && m_target[j] == PAR) {
                const auto [k, l] = runsAt(i, i1, j, j1);
                for (; i < k; ++i) {
                    keep(i, j);
                }
                j = l;
                continue;
            }
            if (m_source[i] != m_target[j]) {
                break;
            }
            keep(i++, j++);
        }
        m_end = j;
        // Then the common end, backwards. The limits i and j keep it from taking characters that
        // the beginning has already matched.
        std::size_t k = i1;
        std::size_t l = j1;
        while (k > i && l > j) {
            if (isLineEnd(m_source[k - 1]) && m_target[l - 1] == PAR) {
                std::size_t ks = k;
                while (ks > i && isLineEnd(m_source[ks - 1])) {
                    --ks;
                }
                std::size_t ls = l;
                while (ls > j && m_target[ls - 1] == PAR) {
                    --ls;
                }
                // As in the forward direction, the whole run in the source points at the first
                // separator of the run in the target.
                for (std::size_t p = ks; p < k; ++p) {
                    keep(p, ls);
                }
                k = ks;
                l = ls;
                continue;
            }
            if (m_source[k - 1] != m_target[l - 1]) {
                break;
            }
            --k;
            --l;
            keep(k, l);
        }
        // Only a short difference on both sides is worth a walk, whose look ahead would cover it
        // completely.
        if (k - i <= static_cast<std::size_t>(RESYNC_WINDOW) &&
            l - j <= static_cast<std::size_t>(RESYNC_WINDOW)) {
            walk(i, k, j, l);
        } else {
            // A long block that differs collapses onto the position where the difference begins,
            // and its characters stay marked as not held. A selection wholly inside it is thus
            // recognised by holdsAnyOf() and reported instead of landing on unrelated words.
            for (std::size_t p = i; p < k; ++p) {
                m_out.map[p] = static_cast<int>(j);
            }
            m_end = j;
        }
        // If a common end was matched, the last source character lies there and not in the middle
        // part, so the end position is that of the target stretch.
        if (k < i1) {
            m_end = j1;
        }
    }

    /// The target position after the last source character walked.
    std::size_t end() const { return m_end; }

private:
    /// Where the run of line ends at `i` in the source (before `n`) and the run of paragraph
    /// signs at `j` in the target (before `m`) end.
    std::pair<std::size_t, std::size_t> runsAt(std::size_t i, std::size_t n, std::size_t j,
                                               std::size_t m) const
    {
        // A run may be empty: if the target has no separator at j, the second result is j itself,
        // which walk() uses to see that the line end is missing there.
        while (i < n && isLineEnd(m_source[i])) {
            ++i;
        }
        while (j < m && m_target[j] == PAR) {
            ++j;
        }
        return {i, j};
    }

    // Records a source character as present in the target. Places that write the map alone leave
    // `held` false: the position is then only the nearest one, not the character itself.
    void keep(std::size_t i, std::size_t j)
    {
        m_out.map[i] = static_cast<int>(j);
        m_out.held[i] = true;
    }

    /// Character by character; after a mismatch the walk looks up to `RESYNC_WINDOW` characters
    /// ahead in either text for the place where they agree again. Texts that differ throughout
    /// are walked character by character after a while, so the walk stays linear.
    void walk(std::size_t i, std::size_t n, std::size_t j, std::size_t m)
    {
        while (i < n) {
            // The target is used up. What is left of the source maps to its end and is not held.
            if (j >= m) {
                m_out.map[i++] = static_cast<int>(m);
                continue;
            }
            const wchar_t c = m_source[i];
            const wchar_t d = m_target[j];
            if (isLineEnd(c)) {
                const auto [k, l] = runsAt(i, n, j, m);
                for (; i < k; ++i) {
                    // Without a separator on the other side the imported text has dropped this
                    // line end; it then gets a position but does not count as held.
                    if (l > j) {
                        keep(i, j);
                    } else {
                        m_out.map[i] = static_cast<int>(j);
                    }
                }
                j = l;
                continue;
            }
            if (c == d) {
                keep(i++, j++);
                continue;
            }
            // The target has a paragraph break that the source lacks, so it is skipped before any
            // look ahead is spent on it.
            if (d == PAR) {
                ++j;
                continue;
            }
            bool resynced = false;
            // With a window of 0 the loop below does not run, and differing characters are paired
            // off one by one from there on.
            const std::size_t window =
                m_failedResyncs < MAX_FAILED_RESYNCS ? static_cast<std::size_t>(RESYNC_WINDOW) : 0;
            for (std::size_t shift = 1; shift <= window; ++shift) {
                // Tries the nearest distance first and, for each, the source before the target.
                // For "aXYcdefghijQ" against "acdefghijR" the walk halts at X; two characters
                // further on the source agrees with the target for 8 characters, so X and Y both
                // map to position 1 and the walk goes on at c.
                if (i + shift <= n && agreeAt(m_source, i + shift, m_target, j)) {
                    for (std::size_t k = 0; k < shift; ++k) {
                        m_out.map[i + k] = static_cast<int>(j);
                    }
                    i += shift;
                    resynced = true;
                    break;
                }
                // Here the target holds extra characters. Skipping them needs no entry, since the
                // map is kept by source position.
                if (j + shift <= m && agreeAt(m_source, i, m_target, j + shift)) {
                    j += shift;
                    resynced = true;
                    break;
                }
            }
            // No agreement in reach: the two characters are taken as substitutes for each other.
            // Advancing both sides keeps the positions roughly in step, and the loop is sure to
            // end.
            if (!resynced) {
                ++m_failedResyncs;
                m_out.map[i++] = static_cast<int>(j++);
            }
        }
        m_end = std::min(j, m);
    }

    const std::wstring& m_source;
    const std::wstring& m_target;
    RefiProjectLoader::Alignment& m_out;
    std::size_t m_end = 0;
    // Counts over all gaps of the text and is not reset between them, so the limit holds for the
    // text as a whole.
    int m_failedResyncs = 0;
};

/// How many characters a place where both texts agree spans, and one in how many of them is
/// looked at (by its content, so both texts pick the same).
constexpr std::size_t ANCHOR_LENGTH = 32;
constexpr std::uint64_t ANCHOR_SAMPLE = 8;

/// The stretches of `ANCHOR_LENGTH` characters without a line end that are picked in `text`,
/// by their hash: where each occurs first and how often.
std::unordered_map<std::uint64_t, std::pair<std::size_t, int>> anchorsOf(const std::wstring& text)
{
    constexpr std::uint64_t base = 1000003;
    std::uint64_t power = 1;
    // Yields base to the power of ANCHOR_LENGTH, the factor that a character has gathered by the
    // time it leaves the window. All of this is unsigned arithmetic, so overflow wraps round in a
    // defined way.
    for (std::size_t k = 0; k < ANCHOR_LENGTH; ++k) {
        power *= base;
    }
    std::unordered_map<std::uint64_t, std::pair<std::size_t, int>> anchors;
    std::uint64_t hash = 0;
    std::size_t clean = 0;  // characters without a line end that end at the current one
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<std::uint64_t>(text[i]);
        // A rolling hash: each step shifts the window on by one character at constant cost,
        // instead of hashing 32 characters anew. The added 1 lets a character with the value 0
        // count too.
        hash = hash * base + c + 1;
        if (i >= ANCHOR_LENGTH) {
            hash -= power * (static_cast<std::uint64_t>(text[i - ANCHOR_LENGTH]) + 1);
        }
        // A stretch is eligible only if none of its characters is a line end, because line ends
        // are written differently in the two texts and would spoil the hash.
        clean = isLineEnd(text[i]) ? 0 : clean + 1;
        if (clean < ANCHOR_LENGTH) {
            continue;
        }
        // Mixes the bits before sampling, so the choice depends on the whole hash. It rests on the
        // content alone; sampling by position would pick different stretches in the two texts once
        // one of them is shifted.
        const std::uint64_t mixed = (hash ^ (hash >> 29)) * 0xBF58476D1CE4E5B9ULL;
        if ((mixed >> 40) % ANCHOR_SAMPLE != 0) {
            continue;
        }
        // The stretch ends at i, so it starts at i + 1 - 32: the first possible one, at i = 31,
        // starts at 0. A repeated hash keeps the first place and just raises the count, by which
        // anchorsInOrder() rejects it.
        const auto [at, inserted] = anchors.try_emplace(hash, i + 1 - ANCHOR_LENGTH, 0);
        ++at->second.second;
    }
    return anchors;
}

/// The places (source, target) where both texts hold the same stretch once only, in order in
/// both, none overlapping the one before unless they continue it.
std::vector<std::pair<std::size_t, std::size_t>> anchorsInOrder(const std::wstring& source,
                                                                const std::wstring& target)
{
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    if (source.size() < ANCHOR_LENGTH || target.size() < ANCHOR_LENGTH) {
        return pairs;
    }
    const auto inSource = anchorsOf(source);
    for (const auto& [hash, place] : anchorsOf(target)) {
        const auto found = inSource.find(hash);
        // A stretch that occurs more than once cannot tell which of its places belong together, so
        // it must be unique among the picked ones in both texts. The characters are compared as
        // well, since different stretches may share a hash.
        if (place.second == 1 && found != inSource.end() && found->second.second == 1 &&
            source.compare(found->second.first, ANCHOR_LENGTH, target, place.first,
                           ANCHOR_LENGTH) == 0) {
            pairs.emplace_back(found->second.first, place.first);
        }
    }
    // The hash map delivers the pairs in no useful order. Sorting puts them in source order, after
    // which only the target positions need to be looked at.
    std::sort(pairs.begin(), pairs.end());
    // The longest chain in which the target positions rise too (patience sorting).
    std::vector<std::size_t> tails;
    // For each pair the index of the one before it in its chain, -1 for none. `tails` holds, for
    // each chain length, the pair with the smallest target position that ends such a chain.
    std::vector<std::ptrdiff_t> before(pairs.size(), -1);
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        const auto at = std::lower_bound(
            tails.begin(), tails.end(), pairs[k].second,
            [&pairs](std::size_t index, std::size_t j) { return pairs[index].second < j; });
        if (at != tails.begin()) {
            before[k] = static_cast<std::ptrdiff_t>(*std::prev(at));
        }
        if (at == tails.end()) {
            tails.push_back(k);
        } else {
            *at = k;
        }
    }
    std::vector<std::pair<std::size_t, std::size_t>> chain;
    // Follows the links back from the end of the longest chain, hence the reversal afterwards.
    // With target positions 5, 90, 40, 60 the chain is 5, 40, 60: the 40 replaces the 90 as the
    // end of the chains of length two.
    for (std::ptrdiff_t k = tails.empty() ? -1 : static_cast<std::ptrdiff_t>(tails.back()); k >= 0;
         k = before[static_cast<std::size_t>(k)]) {
        chain.push_back(pairs[static_cast<std::size_t>(k)]);
    }
    std::reverse(chain.begin(), chain.end());
    std::vector<std::pair<std::size_t, std::size_t>> kept;
    for (const auto& anchor : chain) {
        if (!kept.empty()) {
            const auto& last = kept.back();
            // Anchors may overlap if they have the same offset in both texts, since they then
            // belong to one long equal stretch. After (100, 120), the pair (110, 130) stays, while
            // (110, 140) is dropped: it overlaps but is shifted by 10 in the target.
            const bool continues = anchor.first - last.first == anchor.second - last.second;
            if (!continues && (anchor.first < last.first + ANCHOR_LENGTH ||
                               anchor.second < last.second + ANCHOR_LENGTH)) {
                continue;
            }
        }
        kept.push_back(anchor);
    }
    return kept;
}

}  // namespace

// The map alone, for callers that do not need to know which characters the target really holds. It
// has one entry more than the source has characters.
std::vector<int> RefiProjectLoader::alignPositions(const std::wstring& source,
                                                   const std::wstring& target)
{
    return alignTexts(source, target).map;
}

RefiProjectLoader::Alignment RefiProjectLoader::alignTexts(const std::wstring& source,
                                                           const std::wstring& target)
{
    const std::size_t n = source.size();
    const std::size_t m = target.size();
    Alignment alignment;
    // One entry per source character and one for the end, because the end of a selection may lie
    // behind the last character. The flags describe characters and need no such extra entry.
    alignment.map.assign(n + 1, 0);
    alignment.held.assign(n, false);
    AlignmentWalk walk(source, target, alignment);
    // Long stretches that both hold once pin the texts to each other; between them the texts
    // are walked as they differ. A block that only one of them holds, of any length, stays
    // between two such stretches.
    std::size_t i = 0;
    // i and j are the first positions in source and target that are not yet covered; everything
    // before them is final.
    std::size_t j = 0;
    const auto anchors = anchorsInOrder(source, target);
    for (std::size_t k = 0; k < anchors.size(); ++k) {
        const auto [a, b] = anchors[k];
        if (a < i || b < j) {
            // It continues the stretch before, which reached into it.
            const std::size_t skip = std::max(i - std::min(i, a), j - std::min(j, b));
            // An overlapping anchor may only add its uncovered rest. After the anchor (100, 120),
            // i and j are 132 and 152; the next one at (110, 130) has skip 22, which fits both
            // sides, so its last 10 characters are added. One that fits just one side, or adds
            // nothing, is passed over.
            if (skip >= ANCHOR_LENGTH || a + skip != i || b + skip != j) {
                continue;
            }
            walk.anchor(i, j, ANCHOR_LENGTH - skip);
        } else {
            // The stretch before the anchor is settled first, then the anchor itself, so the walk
            // moves strictly forward.
            walk.gap(i, a, j, b);
            walk.anchor(a, b, ANCHOR_LENGTH);
        }
        i = a + ANCHOR_LENGTH;
        j = b + ANCHOR_LENGTH;
    }
    // The rest behind the last anchor; without any anchor this is the whole text. It has to come
    // before the end entry is set, which takes its value from where the walk stopped.
    walk.gap(i, n, j, m);
    alignment.map[n] = static_cast<int>(std::min(walk.end(), m));
    return alignment;
}

RefiProjectLoader::RefiProjectLoader()
    : ProjectLoader(ProjectRegistry::create()), m_resolver(std::make_unique<Q7SchemaResolver>())
{
    // Pairs of namespace and schema location, separated by spaces. Static, so the characters
    // behind the c_str() below stay valid for as long as a parser may use them. The two code book
    // namespaces share one schema.
    static const std::string schemaLocations =
        std::string(Q7SchemaResolver::REFI_QDA_PROJECT_NAMESPACE) + " " +
        std::string(Q7SchemaResolver::REFI_QDA_PROJECT_SCHEMA_URL) + " " +
        std::string(Q7SchemaResolver::REFI_QDA_CODEBOOK_NAMESPACE) + " " +
        std::string(Q7SchemaResolver::REFI_QDA_CODEBOOK_SCHEMA_URL) + " " +
        std::string(Q7SchemaResolver::REFI_QDA_CODEBOOK_04_NAMESPACE) + " " +
        std::string(Q7SchemaResolver::REFI_QDA_CODEBOOK_SCHEMA_URL);
    m_xml = std::make_unique<XmlLoader>(*m_resolver, schemaLocations.c_str());
    m_xml->setMaxElementDepth(MAX_ELEMENT_DEPTH);
    // The parser and the archive reader watch the same stop flag, so one request ends whichever of
    // them is at work.
    m_xml->setStopRequest(m_stop);
    // Starts with the archive reader's own limits; setArchiveLimits() can replace them before a
    // project is loaded.
    const RefiArchive::Limits limits;
    m_maxEntryBytes = limits.maxEntryBytes;
    m_maxTotalBytes = limits.maxTotalBytes;
    m_maxEntries = limits.maxEntries;
    if (m_project && !CommandRegistry::findCommandStack(m_project)) {
        CommandRegistry::createCommandStack(m_project);
    }
}

RefiProjectLoader::~RefiProjectLoader()
{
    // The document and the unpacked files go on a worker of their own (large ones take a
    // while), the files first.
    m_dateSources.clear();
    // These containers hold pointers into the parsed document, so they are emptied before the tree
    // is handed over below.
    m_descriptions.clear();
    m_selectionElements.clear();
    m_root = nullptr;
    m_codeBook = nullptr;
    // Moved into the callback, which thereby becomes the archive's owner, so the loader's
    // destructor no longer deletes the unpacked files itself.
    std::shared_ptr<RefiArchive> archive = std::move(m_archive);
    m_xml->releaseTreeAside([archive = std::move(archive)]() mutable { archive.reset(); });
    m_xml.reset();
}

// Takes effect at the next unpacking, since unzipQdpx() copies these values when it starts; an
// archive already open is not touched.
void RefiProjectLoader::setArchiveLimits(std::uint64_t maxEntryBytes, std::uint64_t maxTotalBytes,
                                         std::size_t maxEntries)
{
    m_maxEntryBytes = maxEntryBytes;
    m_maxTotalBytes = maxTotalBytes;
    m_maxEntries = maxEntries;
}

bool RefiProjectLoader::loadProject(const fs::path& path)
{
    const ProjectLoadLock lock;
    // The model's and the commands' long steps answer the window too, and read aside.
    const LongWork::Steps paced;
    // A quit stops the unpacking and the parses at their next block or element.
    const LongWork::StopLink stops(*m_stop);
    // Counters and result start afresh for each call, because reportSelectionFixes() reports the
    // totals at the end of a load.
    m_result = LoadResult::createOk();
    m_droppedSelections = 0;
    m_shortenedSelections = 0;
    m_selectionsNotInText = 0;
    bool loaded = false;
    // Nothing thrown as a standard exception leaves this method. An archive error is kept apart
    // from the others because it knows which limit was hit and by which entry, which gives the
    // user a more exact message.
    try {
        loaded = loadProjectFile(path);
    } catch (const RefiArchiveError& e) {
        // The technical reason goes to the log; the user reads one sentence in their language.
        wxLogWarning("The REFI-QDA file \"%s\" could not be read: %s", path.string(), e.what());
        m_result = archiveFailure(path, e);
    } catch (const std::exception& e) {
        wxLogWarning("The REFI-QDA file \"%s\" could not be read: %s", path.string(), e.what());
        m_result = LoadResult::createError("LOAD_ERROR_REFI_NOT_READ", {displayName(path)});
    }
    // On failure m_result already holds the error: either a handler above has set it, or the step
    // that returned false. A new step in loadProjectFile() or readDocument() that returns false
    // must therefore set it too. The warnings gathered so far are attached in both cases.
    if (loaded) {
        m_result = LoadResult::createOk(m_warnings);
    } else {
        m_result.setWarnings(m_warnings);
    }
    return loaded;
}

// The namespace is judged before the element name: a "Project" in a code book namespace is not
// REFI, and neither is a "CodeBook" in the project namespace.
RefiProjectLoader::RefiKind RefiProjectLoader::kindOf(const std::string& localName,
                                                      const std::string& namespaceUri)
{
    if (namespaceUri == Q7SchemaResolver::REFI_QDA_PROJECT_NAMESPACE) {
        return localName == "Project" ? RefiKind::PROJECT : RefiKind::NOT_REFI;
    }
    if (namespaceUri == Q7SchemaResolver::REFI_QDA_CODEBOOK_NAMESPACE ||
        namespaceUri == Q7SchemaResolver::REFI_QDA_CODEBOOK_04_NAMESPACE) {
        return localName == "CodeBook" ? RefiKind::CODE_BOOK : RefiKind::NOT_REFI;
    }
    // The rfind() at position 0 tests for a prefix. A namespace of the same family that is none of
    // the known ones points to a version that cannot be read, which deserves another message than
    // a foreign file.
    if (namespaceUri.rfind("urn:QDA-XML:", 0) == 0) {
        return RefiKind::UNSUPPORTED_VERSION;
    }
    return RefiKind::NOT_REFI;
}

LoadResult RefiProjectLoader::archiveFailure(const fs::path& path, const RefiArchiveError& error)
{
    const wxString entry = wxString::FromUTF8(error.getEntry());
    const auto number = [](std::uint64_t value) {
        return wxString::Format("%llu", static_cast<unsigned long long>(value));
    };
    // Each limit has a message of its own with the bound that was exceeded. An error without a
    // limit means that the archive itself could not be read and is reported as damaged.
    switch (error.getLimit()) {
    case RefiArchiveError::Limit::ENTRIES:
        return LoadResult::createError("LOAD_ERROR_REFI_ARCHIVE_TOO_MANY_ENTRIES",
                                       {displayName(path), number(error.getBound())});
    case RefiArchiveError::Limit::ENTRY_BYTES:
        return LoadResult::createError("LOAD_ERROR_REFI_ARCHIVE_ENTRY_TOO_LARGE",
                                       {displayName(path), entry, megabytes(error.getBound())});
    case RefiArchiveError::Limit::TOTAL_BYTES:
        return LoadResult::createError("LOAD_ERROR_REFI_ARCHIVE_TOO_LARGE",
                                       {displayName(path), megabytes(error.getBound())});
    case RefiArchiveError::Limit::DECLARED_BYTES:
        return LoadResult::createError("LOAD_ERROR_REFI_ARCHIVE_ENTRY_SIZE",
                                       {displayName(path), entry, number(error.getBound())});
    case RefiArchiveError::Limit::NONE:
        break;
    }
    return LoadResult::createError("LOAD_ERROR_REFI_ARCHIVE_DAMAGED", {displayName(path)});
}

LoadResult RefiProjectLoader::documentFailure(const wxString& name) const
{
    const XmlImportFailure& failure = m_xml->getFailure();
    // For a malformed document the root element found by sniffing still tells what the file was
    // meant to be. A foreign file or an unknown version is named as such; a damaged file of a
    // known kind falls through to the general message about the XML. `root` is certain to be set
    // in the second case, because without it the kind is NOT_REFI.
    if (failure.kind == XmlImportFailure::Kind::MALFORMED) {
        const std::optional<XmlRootName>& root = m_xml->getSniffedRoot();
        const RefiKind kind =
            root ? kindOf(root->localName, root->namespaceUri) : RefiKind::NOT_REFI;
        if (kind == RefiKind::NOT_REFI) {
            return LoadResult::createError("LOAD_ERROR_REFI_NOT_REFI", {name});
        }
        if (kind == RefiKind::UNSUPPORTED_VERSION) {
            return LoadResult::createError("LOAD_ERROR_REFI_UNSUPPORTED_VERSION",
                                           {name, wxString::FromUTF8(root->namespaceUri)});
        }
    }
    return xmlFailureResult(failure, name, m_xml->getMaxInputBytes());
}

bool RefiProjectLoader::loadProjectFile(const fs::path& path)
{
    // Empty when the file was given by its bare name; fileBeside() then takes the current folder.
    m_fileDir = path.parent_path();
    setProjectName(path);
    wxString documentName = displayName(path);
    // The archive is unpacked and its document parsed on a worker while the window paints; a
    // quit meanwhile stops both at their next block or element.
    bool read = false;
    // The lambda writes to local variables by reference and the result is used right after the
    // call, so the reading must be finished when the call returns.
    LongWork::runAsideCurrent([&] { read = readDocument(path, documentName); });
    if (!read) {
        return false;
    }
    const DOMElement* root = m_xml->getRootElement();
    const XMLCh* namespaceUri = root->getNamespaceURI();
    const RefiKind kind =
        kindOf(localName(root), namespaceUri != nullptr ? XmlUtils::xmlCh2Str(namespaceUri) : "");
    if (kind != RefiKind::PROJECT && kind != RefiKind::CODE_BOOK) {
        // Valid against another built-in grammar: a native project file, for one.
        m_result = LoadResult::createError("LOAD_ERROR_REFI_NOT_REFI", {documentName});
        return false;
    }
    const bool isProject = kind == RefiKind::PROJECT;
    m_root = root;
    // A code book file has the code book as its root, while a project holds it as a part, possibly
    // not at all. The calls that follow accept null.
    m_codeBook = isProject ? partOf(root, "CodeBook") : root;
    // Has to precede loadCodes(): importCodes() calls itself for each level, so an unbounded depth
    // in the file could exhaust the stack.
    if (codeTreeDepth(partOf(m_codeBook, "Codes")) > MAX_CODE_DEPTH) {
        m_result = LoadResult::createError("LOAD_ERROR_CODES_TOO_DEEP",
                                           {documentName, wxString::Format("%d", MAX_CODE_DEPTH)});
        return false;
    }
    loadCodes();
    if (isProject) {
        // The order matters. Notes are matched through the references that the texts and their
        // selections recorded, and groups look up their members among the imported texts.
        loadTexts();
        loadNotes();
        loadGroups();
        reportUnsupported();
    }
    // Comes after notes and groups, since it fills in a memo just for items that have none by
    // then.
    ensureSingleMemos();
    ProjectRegistry::ensureSpecialCodeComments(m_project);
    // Waits until codings and comments are in place: file positions count the written times as
    // characters, so replacing the times earlier would shift the selections still to be read.
    if (isProject) {
        replaceTimestamps();
    }
    PassageRegistry::fixPassages(m_project);
    // Placed after the steps that change texts and passages, so the dates from the file are the
    // last ones written.
    restoreLifeCycles();
    reportSelectionFixes();
    // The steps of the reading are no history of the new project. They go now, while the
    // document is still held: what they computed aside shares the document's memory, and freed
    // after it they would hand that memory back to the system on this thread.
    CommandRegistry::cleanUp(m_project);
    return true;
}

bool RefiProjectLoader::readDocument(const fs::path& path, wxString& documentName)
{
    // The kind of file is told by its content: a zip archive, else a project or code book
    // document by its root element and namespace. The name decides nothing.
    using Status = ContentSniffer::FileProbe::Status;
    // Four bytes are enough for the signature at the start of a zip archive.
    const ContentSniffer::FileProbe probe = ContentSniffer::probeFile(path, 4);
    if (probe.status == Status::NOT_FOUND) {
        m_result = LoadResult::createError("LOAD_ERROR_NOT_FOUND", {displayName(path)});
        return false;
    }
    if (probe.status == Status::NOT_READABLE) {
        m_result = LoadResult::createError("LOAD_ERROR_NOT_READABLE",
                                           {displayName(path), wxString::FromUTF8(probe.detail)});
        return false;
    }
    fs::path xmlFile = path;
    const bool isArchive = ContentSniffer::hasZipSignature(probe.head);
    if (isArchive) {
        unzipQdpx(path);
        const auto qde = m_archive->find("project.qde");
        if (!qde) {
            wxLogWarning("The archive \"%s\" holds no project.qde", path.string());
            m_result =
                LoadResult::createError("LOAD_ERROR_REFI_NO_PROJECT_FILE", {displayName(path)});
            // Tells an archive without a project file from one whose project file is there but
            // could not be unpacked. The names are compared without regard to case, and a match
            // turns the message into that of a damaged archive.
            for (const std::string& skipped : m_archive->getSkippedEntries()) {
                if (wxString::FromUTF8(skipped).IsSameAs("project.qde", false)) {
                    wxLogWarning("The archive's entry \"%s\" could not be unpacked",
                                 wxString::FromUTF8(skipped));
                    m_result = LoadResult::createError("LOAD_ERROR_REFI_ARCHIVE_DAMAGED",
                                                       {displayName(path)});
                }
            }
            return false;
        }
        xmlFile = *qde;
        // Messages about the document then name the entry inside the archive and not just the
        // archive.
        documentName += "/project.qde";
    }
    if (!m_xml->importFile(xmlFile, true)) {
        m_result = documentFailure(documentName);
        return false;
    }
    return true;
}

// m_archive is set here and nowhere else, so a null pointer in the other methods means that a bare
// XML file was opened. Skipped entries become warnings and do not end the import.
void RefiProjectLoader::unzipQdpx(const fs::path& path)
{
    RefiArchive::Limits limits;
    limits.maxEntryBytes = m_maxEntryBytes;
    limits.maxTotalBytes = m_maxTotalBytes;
    limits.maxEntries = m_maxEntries;
    limits.maxTextBytes = TextImporter::MAX_SOURCE_BYTES;
    m_archive = std::make_unique<RefiArchive>(path, limits, m_stop.get());
    for (const std::string& name : m_archive->getSkippedEntries()) {
        addWarning("REFI_ARCHIVE_ENTRY_SKIPPED", "Archive entry not unpacked: ", name);
    }
}

void RefiProjectLoader::loadCodes()
{
    const DOMElement* codes = partOf(m_codeBook, "Codes");
    if (codes != nullptr) {
        importCodes(codes, m_project->getRootCode());
    }
}

// Adds the codes below `element` to `parent` and calls itself for nested ones. The first call
// passes the code list with the project's root code. Each code is entered in m_codes under its
// GUID, and the description and the note reference are merely remembered for later steps.
void RefiProjectLoader::importCodes(const DOMElement* element, const std::shared_ptr<Code>& parent)
{
    bool noteRefSeen = false;
    forEachChild(element, [&](const DOMElement* child) {
        const std::string name = localName(child);
        if (name == "Description") {
            m_descriptions[parent.get()] = child;
        } else if (name == "NoteRef") {
            // A code takes the first of its note references; further ones are ignored.
            if (!noteRefSeen) {
                noteRefSeen = true;
                m_codeNotes.emplace(m_xml->getAttributeVal("targetGUID", child), parent);
            }
        } else if (name == "Code") {
            CodeRegistry::create(parent, getUtfAttribute(child, "name"), -1, false);
            // The new code is fetched as the most recently created one, so no other code may be
            // created between these two lines.
            const std::shared_ptr<Code> code = CodeRegistry::getRecent();
            const std::string colour = m_xml->getAttributeVal("color", child);
            if (colour.empty()) {
                code->setColour(CodeColour::DEFAULT);
            } else {
                code->setColour(colour);
            }
            m_codes.emplace(m_xml->getAttributeVal("guid", child), code);
            if (child->getFirstElementChild() != nullptr) {
                importCodes(child, code);
            }
        }
    });
}

void RefiProjectLoader::loadTexts()
{
    const DOMElement* sources = partOf(m_root, "Sources");
    if (sources == nullptr) {
        return;
    }
    askForAbsolutePaths(sources);
    TextImporter importer(m_project, nullptr);
    // The importer must leave the text as it is, because selections count in the unchanged text.
    // The loader does these jobs itself at the right time: speakers in importTextSource(), times
    // in replaceTimestamps(), empty memos in ensureSingleMemos().
    importer.doSkipTsReplacement();
    importer.doSkipPersonDetection();
    importer.doSkipEmptyMemoCreation();
    forEachChild(sources, [&](const DOMElement* source) {
        if (isNamed(source, "TextSource")) {
            importTextSource(source, importer);
        } else {
            addWarning("REFI_SOURCE_NOT_SUPPORTED",
                       "Source not imported (only text sources can be imported): ",
                       Converter::wstr2str(getUtfAttribute(source, "name")) + " (" +
                           localName(source) + ")");
        }
    });
}

// Gathers the absolute paths of all text sources first, so the user is asked once for the whole
// project and not for each file.
void RefiProjectLoader::askForAbsolutePaths(const DOMElement* sources)
{
    std::vector<std::wstring> paths;
    forEachChild(sources, [&](const DOMElement* source) {
        if (!isNamed(source, "TextSource")) {
            return;
        }
        for (const char* attribute : {"richTextPath", "plainTextPath"}) {
            const std::string value = m_xml->getAttributeVal(attribute, source);
            if (value.rfind(ABSOLUTE_PREFIX, 0) == 0) {
                paths.push_back(Converter::str2wstr(value.substr(ABSOLUTE_PREFIX.size())));
            }
        }
    });
    // Without such paths there is no question, and m_absoluteAllowed stays unset, which
    // getSourcePath() reads as a refusal.
    if (paths.empty()) {
        return;
    }
    m_absoluteAllowed = RefiImportHooks::get().allowAbsolutePaths(paths);
    if (!*m_absoluteAllowed) {
        for (const std::wstring& path : paths) {
            addWarning("REFI_ABSOLUTE_PATH_DECLINED",
                       "Not read (a file outside the project, reading was not allowed): ",
                       Converter::wstr2str(path));
        }
    }
}

std::optional<fs::path> RefiProjectLoader::getSourcePath(const std::string& refiPath)
{
    try {
        if (refiPath.rfind(INTERNAL_PREFIX, 0) == 0) {
            const std::string name = refiPath.substr(INTERNAL_PREFIX.size());
            if (!RefiArchive::safeSteps(name)) {
                return std::nullopt;
            }
            const auto found = findInternal("sources/" + name);
            // The entry is missing and there is no archive: probably the user opened an unpacked
            // project file on its own, and the warning explains that.
            if (!found && !m_archive) {
                warnBareProjectFile();
            }
            return found;
        }
        if (refiPath.rfind(RELATIVE_PREFIX, 0) == 0) {
            return fileBeside(fs::path(refiPath.substr(RELATIVE_PREFIX.size())));
        }
        if (refiPath.rfind(ABSOLUTE_PREFIX, 0) == 0) {
            const fs::path absolute(refiPath.substr(ABSOLUTE_PREFIX.size()));
            // Both conditions are needed: the user's consent, and that what follows the prefix
            // really is an absolute path, since a relative one would depend on the current folder.
            if (!m_absoluteAllowed.value_or(false) || !absolute.is_absolute()) {
                return std::nullopt;
            }
            if (fs::is_regular_file(absolute)) {
                return absolute;
            }
        }
    } catch (const std::exception& e) {
        wxLogWarning("The source path \"%s\" cannot be used: %s", refiPath, e.what());
    }
    return std::nullopt;
}

// Finds a regular file at or below the folder of the opened file. It checks twice: the path as
// written, then the place it leads to once symbolic links are resolved.
std::optional<fs::path> RefiProjectLoader::fileBeside(const fs::path& relative) const
{
    try {
        if (relative.empty() || relative.has_root_path()) {
            return std::nullopt;
        }
        // Normalising first lets harmless detours pass: "a/../b" becomes "b", whereas "a/../../b"
        // becomes "../b" and is refused.
        for (const fs::path& step : relative.lexically_normal()) {
            if (step == "..") {
                return std::nullopt;
            }
        }
        const fs::path folder = fs::canonical(m_fileDir.empty() ? fs::path(".") : m_fileDir);
        // weakly_canonical() also accepts a path whose last parts do not exist, so a missing file
        // ends in the quiet check below and not in an exception.
        const fs::path candidate = fs::weakly_canonical(folder / relative);
        // A symbolic link below the folder must not lead out of it either.
        const fs::path inside = candidate.lexically_relative(folder);
        // Empty means that no relative path leads from the folder to the candidate; a leading ".."
        // means that it lies outside.
        if (inside.empty() || *inside.begin() == "..") {
            return std::nullopt;
        }
        if (fs::is_regular_file(candidate)) {
            return candidate;
        }
    } catch (const std::exception& e) {
        wxLogWarning("The source path \"%s\" cannot be used: %s", relative.string(), e.what());
    }
    return std::nullopt;
}

// Looks an entry up in the archive or, for a bare project file, in the folder beside it, where an
// unpacked archive would have put it.
std::optional<fs::path> RefiProjectLoader::findInternal(const std::string& entryName) const
{
    if (m_archive) {
        return m_archive->find(entryName);
    }
    // A project file without its archive: an unpacked archive keeps the entries beside it.
    const auto steps = RefiArchive::safeSteps(entryName);
    if (!steps) {
        return std::nullopt;
    }
    fs::path relative;
    for (const std::string& step : *steps) {
        relative /= step;
    }
    return fileBeside(relative);
}

void RefiProjectLoader::warnBareProjectFile()
{
    addWarningOnce("REFI_BARE_PROJECT_FILE",
                   "Only the project file was opened, not its archive (.qdpx): files that the "
                   "archive holds and that are not in the folder \"sources\" beside the project "
                   "file were not imported.",
                   "");
}

std::optional<std::uint64_t>
RefiProjectLoader::oversizedText(const std::string& refiPath,
                                 const std::optional<fs::path>& file) const
{
    if (file) {
        // A Word document has limits of its own; any other text is judged by what it is.
        return TextImporter::kindByContent(*file) == TextImporter::ReadFile::Kind::DOCX
                   ? std::nullopt
                   : TextImporter::oversizedSource(*file);
    }
    // No file was found, but the archive can tell the size of an entry that was left out for being
    // too large. The user then reads the real reason instead of a message that the text is
    // missing.
    if (m_archive && refiPath.rfind(INTERNAL_PREFIX, 0) == 0) {
        return m_archive->oversizedSize("sources/" + refiPath.substr(INTERNAL_PREFIX.size()));
    }
    return std::nullopt;
}

void RefiProjectLoader::warnTextTooLarge(const std::wstring& name, const std::string& file,
                                         std::uint64_t size)
{
    wxLogWarning("\"%s\" was not read: %s holds %llu bytes", wxString(name), file,
                 static_cast<unsigned long long>(size));
    m_warnings.push_back(LoadResult::formatUtf8(
        "REFI_SOURCE_TOO_LARGE",
        {wxString(name), wxString::FromUTF8(file), TextImporter::megabytes(size),
         wxString::Format("%llu",
                          static_cast<unsigned long long>(TextImporter::MAX_SOURCE_BYTES >> 20))}));
}

// Charges a text against the budget that all texts of the file share. On refusal it adds a warning
// with the total that would have been needed and returns false; the caller must then leave the
// text out.
bool RefiProjectLoader::chargeText(const std::wstring& name, const std::string& file,
                                   const ImportCost& cost)
{
    if (m_budget.charge(cost)) {
        return true;
    }
    const wxString needed = MemoryBudget::megabytesOf((m_budget.spent() + cost).bytes());
    const wxString limit = MemoryBudget::megabytesOf(m_budget.limitBytes());
    wxLogWarning("\"%s\" was not read: %s would bring the file's texts to about %s MB, more "
                 "than %s MB",
                 wxString(name), file, needed, limit);
    m_warnings.push_back(LoadResult::formatUtf8(
        "REFI_SOURCE_OVER_MEMORY_BUDGET",
        {wxString(name), wxString::FromUTF8(file), MemoryBudget::describe(cost), needed, limit}));
    return false;
}

// Estimates what an embedded text will cost by going through the parsed nodes, without copying
// them. For "A: hi", CR, LF, "B: yo", CR it counts 13 characters, 4 words, 3 paragraphs and 2
// speaker turns.
ImportCost RefiProjectLoader::costOfContent(const DOMElement* element)
{
    ImportCost cost;
    // Line ends separate paragraphs, so there is one more paragraph than line ends, and even an
    // empty text has one.
    cost.paragraphs = 1;
    if (element == nullptr) {
        return cost;
    }
    // Both values live across the nodes: the parser may split the text anywhere, also between CR
    // and LF or inside a word, and neither may be counted twice.
    XMLCh previous = 0;
    bool inWord = false;
    for (const xercesc::DOMNode* child = element->getFirstChild(); child != nullptr;
         child = child->getNextSibling()) {
        const auto type = child->getNodeType();
        if (type != xercesc::DOMNode::TEXT_NODE && type != xercesc::DOMNode::CDATA_SECTION_NODE) {
            continue;
        }
        const XMLCh* value = child->getNodeValue();
        const std::size_t length = value == nullptr ? 0 : xercesc::XMLString::stringLen(value);
        cost.characters += length;
        for (std::size_t i = 0; i < length; ++i) {
            const bool space =
                value[i] == u' ' || value[i] == u'\t' || value[i] == u'\n' || value[i] == u'\r';
            cost.words += !space && !inWord ? 1 : 0;
            inWord = !space;
            // CR LF is one line end; a CR alone is one too (counted at the next character).
            if (value[i] == u'\n' || (previous == u'\r' && value[i] != u'\n')) {
                ++cost.paragraphs;
            }
            cost.speakerTurns += value[i] == u':' ? 1 : 0;
            previous = value[i];
        }
    }
    // A CR is counted when the next character shows that it stood alone; one at the very end has
    // no next character.
    if (previous == u'\r') {
        ++cost.paragraphs;
    }
    // Each colon counted as a possible speaker label. A label stands at the start of a paragraph,
    // so there cannot be more turns than paragraphs.
    cost.speakerTurns = std::min(cost.speakerTurns, cost.paragraphs);
    return cost;
}

std::optional<std::uint64_t> RefiProjectLoader::oversizedContent(const DOMElement* element)
{
    std::uint64_t bytes = 0;
    for (const xercesc::DOMNode* child = element == nullptr ? nullptr : element->getFirstChild();
         child != nullptr; child = child->getNextSibling()) {
        const auto type = child->getNodeType();
        if (type != xercesc::DOMNode::TEXT_NODE && type != xercesc::DOMNode::CDATA_SECTION_NODE) {
            continue;
        }
        const XMLCh* value = child->getNodeValue();
        for (std::size_t i = 0; value != nullptr && value[i] != 0; ++i) {
            // A surrogate pair is four bytes, two for each of its halves.
            const XMLCh unit = value[i];
            // The length in UTF-8, worked out from the UTF-16 units: "a" takes 1 byte, "é" 2 and
            // "€" 3.
            bytes += unit < 0x80 ? 1 : unit < 0x800 ? 2 : (unit >= 0xD800 && unit < 0xE000) ? 2 : 3;
        }
    }
    if (bytes <= TextImporter::MAX_SOURCE_BYTES) {
        return std::nullopt;
    }
    return bytes;
}

// Imports one source. The rich text file has precedence, then the plain text file, then the text
// embedded in the element. Next the imported text is aligned with the plain text, the speaker
// labels are replaced by marks, and only then are the selections read, because they need the
// alignment, the labels and the recorded edits.
void RefiProjectLoader::importTextSource(const DOMElement* source, TextImporter& importer)
{
    const std::wstring name = getUtfAttribute(source, "name");
    std::optional<fs::path> rich;
    std::optional<fs::path> plain;
    // A text larger than any transcript is not read at all: its size, not its content, says
    // what it is.
    bool tooLarge = false;
    for (const auto& [attribute, file] :
         {std::pair<const char*, std::optional<fs::path>*>{"richTextPath", &rich},
          std::pair<const char*, std::optional<fs::path>*>{"plainTextPath", &plain}}) {
        const std::string refiPath = m_xml->getAttributeVal(attribute, source);
        *file = getSourcePath(refiPath);
        if (const std::optional<std::uint64_t> size = oversizedText(refiPath, *file)) {
            warnTextTooLarge(name, refiPath, *size);
            file->reset();
            tooLarge = true;
        }
    }
    // The files are read and parsed on a worker while the window paints; only the text they
    // make is put into the project here. The plain text is read when the rich one may not do.
    TextImporter::ReadFile richFile;
    TextImporter::ReadFile plainFile;
    std::optional<std::wstring> reference;
    // The plain text is read by what it holds, whatever its name; it is counted before it is
    // read, as the reference of the file's positions or as the text itself.
    std::optional<ImportCost> plainCost;
    bool plainUncharged = false;
    LongWork::runAsideCurrent([&] {
        if (rich) {
            // The budget goes along, so reading stops short when the text would cost too much;
            // `overBudget` then holds that cost.
            richFile = TextImporter::read(*rich, &m_budget);
        }
        if (plain) {
            plainCost = MemoryBudget::countFile(*plain, false);
            // Decides what the plain file is for: the text itself if there is no rich file or it
            // holds nothing, otherwise just the reference for the positions.
            const bool plainIsTheText = !rich || !richFile.holdsText;
            if (plainCost && m_budget.charge(*plainCost)) {
                // From here on a value in plainCost means that the plain text was needed as the
                // text but refused; the code after the worker relies on this.
                plainCost.reset();
                if (plainIsTheText) {
                    plainFile =
                        TextImporter::read(*plain, TextImporter::kindByContent(*plain), nullptr);
                }
                // An RTF or Word file under the plain text path cannot serve as a reference,
                // because its raw characters are markup and not the text that the positions count.
                if (plainFile.kind != TextImporter::ReadFile::Kind::RTF &&
                    plainFile.kind != TextImporter::ReadFile::Kind::DOCX) {
                    reference = readPlainFile(*plain);
                }
            } else if (!plainIsTheText) {
                // Only the reference of the positions is left out: they are taken as the
                // rich text counts them, and the plain text is not read.
                plainCost.reset();
                plainUncharged = true;
            }
        }
    });
    if (richFile.overBudget) {
        // Called for its warning: the budget has already refused this cost on the worker and can
        // only have been filled further since then.
        chargeText(name, m_xml->getAttributeVal("richTextPath", source), *richFile.overBudget);
        rich.reset();
        tooLarge = true;
    }
    if (plainCost) {
        chargeText(name, m_xml->getAttributeVal("plainTextPath", source), *plainCost);
        plain.reset();
        tooLarge = true;
    }
    // The importer's new text is recognised by comparing the most recent text before and after, so
    // this has to be fetched before any attempt.
    const std::shared_ptr<Text> before = DocumentRegistry::getRecentText(m_project);
    bool imported = false;
    // A rich text that gives no text (a form its reader does not know, or a file left empty)
    // gives way to the plain text, which is then what the other program holds.
    bool richGaveNoText = false;
    if (rich) {
        // An empty rich text is refused for now without a message, as the plain text may still
        // provide the content.
        importer.setEmptyRichText(TextImporter::EmptyRichText::REFUSE_QUIETLY);
        imported = importer.importRead(*rich, richFile);
        richGaveNoText = !imported && importer.lastGaveNoText();
    }
    // The plain text is the source as the other program holds it, empty or not.
    importer.setEmptyRichText(TextImporter::EmptyRichText::ACCEPT);
    if (!imported && plain && !plainUncharged) {
        if (plainFile.kind == TextImporter::ReadFile::Kind::OTHER) {
            // Charged with the reference above.
            plainFile = TextImporter::read(*plain, TextImporter::kindByContent(*plain), nullptr);
        }
        imported = importer.importRead(*plain, plainFile);
    }
    // A reference makes sense only for a text that came from a file and whose plain version was
    // not dropped. The embedded text below sets its own.
    if (!imported || !plain) {
        reference.reset();
    }
    if (!imported) {
        forEachChild(source, [&](const DOMElement* child) {
            // The first embedded content that gives a text wins; later ones are passed over.
            if (imported || !isNamed(child, "PlainTextContent")) {
                return;
            }
            // Counted in the parsed document, before a copy of it is made: an embedded text has
            // the size limit of a file.
            if (const std::optional<std::uint64_t> size = oversizedContent(child)) {
                warnTextTooLarge(name, "PlainTextContent", *size);
                tooLarge = true;
                return;
            }
            if (!chargeText(name, "PlainTextContent", costOfContent(child))) {
                tooLarge = true;
                return;
            }
            std::wstring content = getUtfContent(child);
            if (content.empty()) {
                return;
            }
            std::wstring converted = content;
            convertNewlineToParaStart(converted);
            importer.importPlainText(name, Converter::wstr2str(converted));
            imported = DocumentRegistry::getRecentText(m_project) != before;
            if (imported) {
                // The content as the file holds it, not the converted one: there a CR LF still
                // counts as two characters, as the selections may assume.
                reference = std::move(content);
            }
        });
    }
    if (richGaveNoText) {
        if (imported) {
            addWarning("REFI_RICH_TEXT_EMPTY",
                       "Imported from the plain text, since the rich text gave no text: ",
                       Converter::wstr2str(name));
        } else {
            // Second attempt with the same rich text. Empty results are accepted by now, so the
            // source gets at least an empty text to which its notes and groups can be attached.
            imported = importer.importRead(*rich, richFile);
            if (imported) {
                addWarning("REFI_SOURCE_WITHOUT_TEXT",
                           "Imported as an empty text, since none of its files gave text: ",
                           Converter::wstr2str(name));
            }
        }
    }
    const std::shared_ptr<Text> text = DocumentRegistry::getRecentText(m_project);
    // After this return the source's note references are never recorded, so its notes are later
    // counted among those that nothing refers to. The general warning is left out when a more
    // exact one about size or cost was given.
    if (!imported || !text || text == before) {
        if (!tooLarge) {
            addWarning("REFI_TEXT_IMPORT_WARNING",
                       "Could not import text: ", Converter::wstr2str(name));
        }
        return;
    }
    text->setTitle(name);
    m_texts.emplace(m_xml->getAttributeVal("guid", source), text);
    m_dateSources.emplace_back(text, source);

    PositionMap positions;
    // Taken before speaker marks change the text, as selections without an alignment are checked
    // against the original length.
    positions.sourceLength = text->getContentLength();
    // Without preferences, speaker detection is on with a limit of 3 words. A negative setting is
    // raised to 0 below, since the limit is unsigned.
    const bool detect =
        mainPrefs == nullptr || mainPrefs->GetPrefBool(PREFID_PERSON_DETECTION_IMPORT);
    const long words =
        mainPrefs == nullptr ? 3 : mainPrefs->GetPrefLong(PREFID_PERSON_DETECTION_WORDS);
    const auto limit = static_cast<unsigned int>(std::max(0L, words));
    std::vector<PersonRegistry::PersonDesignator> designators;
    // What only reads the new text runs aside, while nothing changes it: its match against the
    // source's plain text and the speakers' labels at its paragraph starts.
    LongWork::runAsideCurrent([&] {
        if (reference) {
            Alignment aligned = alignTexts(*reference, text->getContent());
            positions.alignment = std::move(aligned.map);
            positions.held = std::move(aligned.held);
        }
        if (detect) {
            designators = PersonRegistry::detectPersonDesignators(text, limit);
            dropWrittenTimes(text->getContent(), designators);
            positions.labels.reserve(designators.size());
            for (const auto& designator : designators) {
                positions.labels.push_back(designator.range);
            }
            // labelAround() searches the labels by bisection and needs them in order of their
            // starts.
            std::sort(positions.labels.begin(), positions.labels.end(),
                      [](const Range& a, const Range& b) { return a.getStart() < b.getStart(); });
        }
    });
    if (detect) {
        if (!designators.empty()) {
            ContentEditRecorder recorder(text);
            const bool info = text->getInfoOnUpdate();
            // The recorder learns of changes through notifications, so they have to be on while
            // the speakers are inserted; the earlier setting is restored afterwards.
            text->setInfoOnUpdate(true);
            if (const auto command = BulkImportedPersonsCommand::create(text, designators)) {
                command->execute();
            } else {
                // If no bulk command can be made, the speakers are inserted by detection instead.
                // The recorder catches the edits either way.
                SpeakerDetection::detectAndInsertPersons(text, limit, nullptr);
            }
            text->setInfoOnUpdate(info);
            // Taken over after the change is complete. `positions` now describes the whole way
            // from the source file to the text with its speaker marks.
            positions.edits = std::move(recorder.edits);
        }
    }

    bool noteRefSeen = false;
    forEachChild(source, [&](const DOMElement* child) {
        const std::string kind = localName(child);
        if (kind == "Description") {
            m_descriptions[text.get()] = child;
        } else if (kind == "NoteRef") {
            if (!noteRefSeen) {
                noteRefSeen = true;
                m_textNotes.emplace(m_xml->getAttributeVal("targetGUID", child), text);
            }
        } else if (kind == "PlainTextSelection") {
            // No range means that the selection has already been counted or reported, so its notes
            // and codings are dropped without another message.
            const auto range = readSelection(child, positions, *text);
            if (!range) {
                return;
            }
            forEachChild(child, [&](const DOMElement* part) {
                if (isNamed(part, "NoteRef")) {
                    const std::string guid = m_xml->getAttributeVal("targetGUID", part);
                    // The note belongs to the text in any case; the range entered next to it makes
                    // loadNotes() create a comment on that passage instead of a memo for the whole
                    // text.
                    m_textNotes.emplace(guid, text);
                    m_selectionRanges.emplace(
                        guid, std::make_pair(range->getStart(), range->getLength()));
                    m_selectionElements.emplace(guid, child);
                } else if (isNamed(part, "Coding")) {
                    importCoding(part, *range, text);
                }
            });
        } else if (kind == "Coding") {
            addWarningOnce("REFI_SOURCE_CODING_SKIPPED",
                           "Codings of whole sources were not imported.", "");
        } else if (kind == "VariableValue") {
            addWarningOnce("REFI_VARIABLES_SKIPPED", "Variables were not imported.", "");
        }
    });
}

// Turns a selection of the file into a range of the imported document, or nothing if it cannot be
// placed. The steps are bound to their order: the checks work in source positions, align() leads
// to the text before speaker marks, and follow() leads to the text as it is now.
std::optional<Range> RefiProjectLoader::readSelection(const DOMElement* selection,
                                                      const PositionMap& positions,
                                                      const Document& document)
{
    int start = 0;
    int end = 0;
    try {
        start = m_xml->getAttributeIntVal("startPosition", selection);
        end = m_xml->getAttributeIntVal("endPosition", selection);
    } catch (const std::exception& e) {
        wxLogWarning("A selection was skipped: %s", e.what());
        dropSelection();
        return std::nullopt;
    }
    // Positions count in the source as the file holds it. A selection that lies outside it, is
    // empty or ends before it starts selects nothing the file can mean; one that reaches past
    // an end of the source keeps what lies inside.
    const int sourceLength = positions.lengthOfSource(document.getContentLength());
    // Ranges are half open. In a source of 100 characters, 100 to 110 and -5 to 0 select nothing
    // and are dropped, while 90 to 120 goes on and is cut to 90 to 100 below.
    if (start >= end || end <= 0 || start >= sourceLength) {
        wxLogWarning("A selection from %d to %d in a source of %d characters was skipped", start,
                     end, sourceLength);
        dropSelection();
        return std::nullopt;
    }
    if (start < 0 || end > sourceLength) {
        wxLogWarning("A selection from %d to %d in a source of %d characters was shortened", start,
                     end, sourceLength);
        ++m_shortenedSelections;
        start = std::max(start, 0);
        end = std::min(end, sourceLength);
    }
    const int length = document.getContentLength();
    if (!positions.holdsAnyOf(start, end)) {
        // Its words are in the plain text only: the rich text the project holds has other
        // words there, or none.
        wxLogWarning("A selection from %d to %d names words that its source's rich text does "
                     "not hold",
                     start, end);
        ++m_selectionsNotInText;
        return std::nullopt;
    }
    start = positions.align(start);
    end = positions.align(end);
    // A selection of (part of) a speaker label alone selects its speaker mark: the label's
    // characters are gone, and the text after the mark was not selected.
    if (const Range* label = positions.labelAround(start, end)) {
        // The label's end maps to the place right behind the mark, so the mark is the character
        // before it. That this is a speaker mark is verified, because the label may have been left
        // without one.
        const int mark = positions.follow(label->getEnd(), length, false) - 1;
        if (document.isPersonCharAt(mark)) {
            return Range(mark, 1);
        }
        addWarningOnce("REFI_SELECTION_IN_LABEL_SKIPPED",
                       "Selections of speaker names alone were not imported (no speaker mark "
                       "took their place).",
                       "");
        return std::nullopt;
    }
    const int mappedStart = positions.follow(start, length, true);
    const int mappedEnd = positions.follow(end, length, false);
    return Range(mappedStart, mappedEnd - mappedStart);
}

void RefiProjectLoader::dropSelection()
{
    ++m_droppedSelections;
}

// Gives one warning per kind of trouble with a count, in singular or plural, instead of one per
// selection. It must run before loadProject() copies the warnings into the result.
void RefiProjectLoader::reportSelectionFixes()
{
    const auto report = [this](int count, const char* one, const char* several) {
        if (count > 0) {
            m_warnings.push_back(LoadResult::formatUtf8(count == 1 ? one : several,
                                                        {wxString::Format("%d", count)}));
        }
    };
    if (m_droppedSelections > 0) {
        wxLogWarning("%d selections outside their sources were left out", m_droppedSelections);
    }
    report(m_droppedSelections, "REFI_SELECTION_SKIPPED", "REFI_SELECTIONS_SKIPPED");
    report(m_shortenedSelections, "REFI_SELECTION_SHORTENED", "REFI_SELECTIONS_SHORTENED");
    report(m_selectionsNotInText, "REFI_SELECTION_NOT_IN_RICH_TEXT",
           "REFI_SELECTIONS_NOT_IN_RICH_TEXT");
}

void RefiProjectLoader::importCoding(const DOMElement* coding, const Range& range,
                                     const std::shared_ptr<Document>& document)
{
    const DOMElement* codeRef = firstChild(coding, "CodeRef");
    if (codeRef == nullptr) {
        return;
    }
    // Codings can be resolved only because loadCodes() ran first. An unknown GUID gives one
    // warning for the whole file, however many codings use it.
    const auto code = m_codes.find(m_xml->getAttributeVal("targetGUID", codeRef));
    if (code == m_codes.end()) {
        addWarningOnce("REFI_UNKNOWN_CODE",
                       "Codings of codes that the file does not hold were "
                       "not imported.",
                       "");
        return;
    }
    auto passage = std::make_shared<Coding>(document, range, code->second);
    // The passage gets its final extent before it is registered.
    passage->trim();
    passage->extendEmptyPassage();
    PassageRegistry::insert(passage, false);
    const auto* parent = dynamic_cast<const DOMElement*>(coding->getParentNode());
    if (parent != nullptr) {
        // The date of the enclosing selection goes in first and that of the coding second.
        // restoreLifeCycles() works through the list in order, so the coding's own dates win and
        // the selection's fill in where it has none.
        m_dateSources.emplace_back(passage, parent);
    }
    m_dateSources.emplace_back(passage, coding);
}

// Attaches each note to what refers to it: a code, a passage or a whole text. The references were
// collected while codes and texts were read; a note that none of them names is only counted.
void RefiProjectLoader::loadNotes()
{
    const DOMElement* notes = partOf(m_root, "Notes");
    if (notes == nullptr) {
        return;
    }
    int unreferenced = 0;
    forEachChild(notes, [&](const DOMElement* note) {
        if (!isNamed(note, "Note")) {
            return;
        }
        const std::string guid = m_xml->getAttributeVal("guid", note);
        if (const auto code = m_codeNotes.find(guid); code != m_codeNotes.end()) {
            // m_noteRefused tells why there is no memo. A note left out for size or cost has had
            // its own warning, so calling it missing would be wrong.
            if (!importMemo(note, code->second, nullptr) && !m_noteRefused) {
                addWarning("REFI_NOTE_NOT_IMPORTED", "Note not imported (its file is missing): ",
                           Converter::wstr2str(getUtfAttribute(note, "name")) + " " + guid);
            }
            return;
        }
        const auto text = m_textNotes.find(guid);
        if (text == m_textNotes.end()) {
            ++unreferenced;
            return;
        }
        std::shared_ptr<Memo> memo;
        std::wstring reference;
        if (const auto range = m_selectionRanges.find(guid); range != m_selectionRanges.end()) {
            const auto comment = PassageRegistry::create(
                text->second, Range(range->second.first, range->second.second));
            // The comment is registered only once its memo exists, so a note that cannot be read
            // leaves no empty comment in the text.
            memo = importMemo(note, comment, &reference);
            if (memo) {
                comment->trim();
                comment->extendEmptyPassage();
                PassageRegistry::insert(comment, false);
                m_dateSources.emplace_back(comment, m_selectionElements[guid]);
            }
        } else {
            memo = importMemo(note, text->second, &reference);
        }
        if (!memo && !m_noteRefused) {
            addWarning("REFI_NOTE_NOT_IMPORTED", "Note not imported (its file is missing): ",
                       Converter::wstr2str(getUtfAttribute(note, "name")) + " " + guid);
            return;
        }
        PositionMap positions;
        // A reference exists when the memo was made from plain text. Otherwise the note's
        // selections are taken to count in the memo's own characters.
        if (!reference.empty()) {
            Alignment aligned = alignTexts(reference, memo->getContent());
            positions.alignment = std::move(aligned.map);
            positions.held = std::move(aligned.held);
        }
        forEachChild(note, [&](const DOMElement* selection) {
            if (!isNamed(selection, "PlainTextSelection")) {
                return;
            }
            const auto range = readSelection(selection, positions, *memo);
            if (!range) {
                return;
            }
            forEachChild(selection, [&](const DOMElement* part) {
                if (isNamed(part, "Coding")) {
                    importCoding(part, *range, memo);
                }
            });
        });
    });
    if (unreferenced > 0) {
        addWarning("REFI_NOTES_UNREFERENCED",
                   "Notes not imported (no code, source or selection refers to them): ",
                   std::to_string(unreferenced));
    }
}

// Creates a memo from a note and adds it to its owner. It tries the Word file named after the
// note's GUID, then the text file, then the embedded content. `reference` receives the unconverted
// plain text for aligning selections and stays untouched if a Word file exists. Null means that no
// memo was made; m_noteRefused then tells a refusal from a missing file.
std::shared_ptr<Memo> RefiProjectLoader::importMemo(const DOMElement* note,
                                                    const std::shared_ptr<Memoable>& owner,
                                                    std::wstring* reference)
{
    m_noteRefused = false;
    if (!owner) {
        return nullptr;
    }
    const std::string guid = m_xml->getAttributeVal("guid", note);
    const auto docx = findInternal("sources/" + guid + ".docx");
    auto txt = findInternal("sources/" + guid + ".txt");
    const std::wstring name = getUtfAttribute(note, "name");
    // A note left out for its size or cost is named as such, not as missing.
    bool& refused = m_noteRefused;
    refused = false;
    if (const auto size = oversizedText(INTERNAL_PREFIX + guid + ".txt", txt)) {
        warnTextTooLarge(name, guid + ".txt", *size);
        txt.reset();
        refused = true;
    }
    std::optional<Q7Document> content;
    // The paragraphs of a plain file, taken as they are (blank and last ones too).
    std::optional<std::wstring> paragraphs;
    // The first paragraph starts at 0; the starts behind each line end are added to it below.
    std::vector<int> starts{0};
    if (docx) {
        try {
            content = DocxReader().parseDocx(*docx);
        } catch (const std::exception& e) {
            wxLogWarning("The note \"%s\" could not be read: %s", docx->string(), e.what());
        }
        // The cost of a Word note is known only after parsing. If it is refused, the text file
        // gets its chance.
        if (content && !chargeText(name, guid + ".docx", MemoryBudget::countDocument(*content))) {
            content.reset();
            refused = true;
        }
    }
    if (!content && txt) {
        const std::optional<ImportCost> cost = MemoryBudget::countFile(*txt, false);
        if (cost && !chargeText(name, guid + ".txt", *cost)) {
            txt.reset();
            refused = true;
        }
    }
    if (!content && txt) {
        if (auto text = readPlainFile(*txt)) {
            // The file's last line end ends its last line; any line end before it is a
            // paragraph break of the note.
            paragraphs = withoutFinalLineEnd(*text);
            // The note's own text was copied before this, so `text` still holds the original line
            // ends for the reference below.
            const std::vector<int> more = convertNewlineToParaStart(*paragraphs);
            starts.insert(starts.end(), more.begin(), more.end());
            if (reference != nullptr && !docx) {
                *reference = std::move(*text);
            }
        }
    }
    if (!content && !paragraphs) {
        // Programs that embed the note's text instead of a file.
        const DOMElement* embedded = firstChild(note, "PlainTextContent");
        // Embedded content replaces a missing file but not a refused one: the note has already
        // been reported as left out.
        if (embedded != nullptr && !refused) {
            if (const std::optional<std::uint64_t> size = oversizedContent(embedded)) {
                warnTextTooLarge(name, "PlainTextContent", *size);
                embedded = nullptr;
                refused = true;
            } else if (!chargeText(name, "PlainTextContent", costOfContent(embedded))) {
                embedded = nullptr;
                refused = true;
            }
        }
        if (embedded != nullptr) {
            std::wstring text = getUtfContent(embedded);
            if (!text.empty()) {
                std::wstring converted = text;
                convertNewlineToParaStart(converted);
                content = Q7Document(Converter::wstr2str(converted));
                if (reference != nullptr) {
                    *reference = std::move(text);
                }
            }
        }
    }
    if (!content && !paragraphs) {
        if (!m_archive && !refused) {
            warnBareProjectFile();
        }
        return nullptr;
    }
    // Plain text goes straight into the memo with its paragraph starts, which keeps blank
    // paragraphs. Other content is put into an empty memo afterwards.
    const std::shared_ptr<Memo> memo =
        paragraphs ? DocumentRegistry::createMemo(owner, *paragraphs, starts)
                   : DocumentRegistry::createMemo(owner);
    DocumentRegistry::insert(memo, -1, m_project, false);
    if (content) {
        // No notifications while the memo is being filled; they are switched on again once the
        // content is complete.
        memo->setInfoOnUpdate(false);
        Q7DocumentUtils::q7docToDoc(*content, memo);
        memo->setInfoOnUpdate(true);
    }
    owner->addMemo(memo);
    m_dateSources.emplace_back(memo, note);
    return memo;
}

// Makes a group from each set. Members are found through m_texts, so this has to follow
// loadTexts(), and a source that could not be imported is left out of its sets without a further
// warning.
void RefiProjectLoader::loadGroups()
{
    const DOMElement* sets = partOf(m_root, "Sets");
    if (sets == nullptr) {
        return;
    }
    forEachChild(sets, [&](const DOMElement* set) {
        if (!isNamed(set, "Set")) {
            return;
        }
        const auto group =
            GroupRegistry::create(getUtfAttribute(set, "name"), m_project, -1, false);
        m_groups.push_back(group);
        forEachChild(set, [&](const DOMElement* child) {
            const std::string kind = localName(child);
            if (kind == "Description") {
                m_descriptions[group.get()] = child;
            } else if (kind == "MemberSource") {
                const auto text = m_texts.find(m_xml->getAttributeVal("targetGUID", child));
                if (text != m_texts.end()) {
                    group->add(text->second);
                }
            } else if (kind == "MemberCode" || kind == "MemberNote") {
                addWarningOnce("REFI_SET_MEMBERS_SKIPPED",
                               "Codes and notes as members of sets were not imported.", "");
            }
        });
    });
}

// Makes sure that each imported text, code and group has a plain memo. One from a note comes first
// and leaves the description unread; otherwise the description becomes the memo, and without
// either an empty one is created.
void RefiProjectLoader::ensureSingleMemos()
{
    std::vector<std::shared_ptr<Memoable>> items;
    for (const auto& [guid, text] : m_texts) {
        items.push_back(text);
    }
    for (const auto& [guid, code] : m_codes) {
        items.push_back(code);
    }
    for (const auto& group : m_groups) {
        items.push_back(group);
    }
    const auto plainMemos = TypeFilter<Memo>::exact(DataItemType::MEMO);
    for (const auto& item : items) {
        if (item->hasMemos(plainMemos)) {
            continue;
        }
        if (const auto description = m_descriptions.find(item.get());
            description != m_descriptions.end()) {
            importDescription(description->second, item);
            continue;
        }
        const auto memo = DocumentRegistry::createMemo(item);
        DocumentRegistry::insert(memo, -1, m_project, false);
        item->addMemo(memo);
    }
}

void RefiProjectLoader::importDescription(const DOMElement* element,
                                          const std::shared_ptr<Memoable>& item)
{
    std::wstring content = getUtfContent(element);
    std::vector<int> starts = convertNewlineToParaStart(content);
    // "a", LF, "b" gives the starts {2} from the conversion and {0, 2} with the first paragraph
    // added.
    starts.insert(starts.begin(), 0);
    const auto memo = DocumentRegistry::createMemo(item, content, starts);
    DocumentRegistry::insert(memo, -1, m_project, false);
    item->addMemo(memo);
}

void RefiProjectLoader::replaceTimestamps()
{
    // One context shared by the commands of all texts, so what is settled for one text is
    // available for the next.
    const auto context = std::make_shared<std::map<std::wstring, bool>>();
    for (const auto& [guid, text] : m_texts) {
        // A text without a written time (the command looks at its start only) is left as it
        // is: its passages need not be taken down for the replacement.
        if (!TimestampFormatDetector().detect(text->getContent()).found) {
            continue;
        }
        const auto command =
            DocumentCommand::createFindAndReplaceTimestampsCommand(text, Range::NULL_RANGE);
        if (!command) {
            continue;
        }
        command->setTimestampContext(context);
        // The passages follow the replaced times as selections do: one that began or ended on a
        // written time keeps the timestamp that took its place, and a selection of a written
        // time alone, which vanishes with the time's characters, is put back on its timestamp.
        std::vector<std::pair<std::shared_ptr<Passage>, Range>> before;
        for (const auto& passage : PassageRegistry::getPassages(text)) {
            LongWork::paceStep();
            if (std::dynamic_pointer_cast<Coding>(passage) ||
                std::dynamic_pointer_cast<Comment>(passage)) {
                // Notes the ranges before the command runs, because it may move passages or take
                // them out of the registry. The shared pointers keep the removed ones alive for
                // putting them back.
                before.emplace_back(passage, passage->getRange());
            }
        }
        ContentEditRecorder recorder(text);
        command->execute();
        if (recorder.edits.empty()) {
            // No written time: the passages stay where they are.
            continue;
        }
        PositionMap positions;
        positions.edits = std::move(recorder.edits);
        const int length = text->getContentLength();
        for (const auto& [passage, range] : before) {
            LongWork::paceStep();
            Range mapped;
            // Start and end are mapped separately, each knowing which border it is, so a passage
            // that touches a replaced time includes the timestamp.
            mapped.setLimits(positions.follow(range.getStart(), length, true),
                             positions.follow(range.getEnd(), length, false));
            // The passage survived the replacement, so its range is merely corrected where the
            // mapping differs. An empty result is not applied.
            if (PassageRegistry::isPassageRegisteredAndRelevant(passage)) {
                if (mapped.getLength() > 0 && passage->getRange() != mapped) {
                    passage->setRange(mapped);
                }
                continue;
            }
            // The passage vanished with the characters of the time. It is registered again if
            // something is left for it to cover; failing that, a single warning covers all such
            // cases.
            if (mapped.getLength() > 0 && reinsertPassage(passage, mapped)) {
                continue;
            }
            addWarningOnce(
                "REFI_SELECTION_OF_TIME_SKIPPED",
                "Selections of a written time alone were not imported (no timestamp took its "
                "place).",
                "");
        }
    }
}

// Writes the dates of the file to the items collected during the import. An item may be listed
// more than once; the later entry overrides the earlier one for each date it carries.
void RefiProjectLoader::restoreLifeCycles()
{
    for (const auto& [lifeCycle, element] : m_dateSources) {
        LongWork::paceStep();
        if (!lifeCycle || element == nullptr) {
            continue;
        }
        // Most items of a file carry no times: only those that do are converted.
        const XMLCh* created = m_xml->getAttributeXmlChVal("creationDateTime", element);
        // A missing or empty attribute leaves the date as it is, so an earlier entry for the same
        // item is not wiped out.
        if (created != nullptr && *created != 0) {
            lifeCycle->setCreated(XmlUtils::xmlCh2Str(created));
        }
        const XMLCh* modified = m_xml->getAttributeXmlChVal("modifiedDateTime", element);
        if (modified != nullptr && *modified != 0) {
            lifeCycle->setModified(XmlUtils::xmlCh2Str(modified));
        }
    }
    // The list holds shared pointers to items and bare pointers into the document; neither is
    // needed any longer.
    m_dateSources.clear();
}

// Names each part of a project that has no place in the result. One warning per kind is enough, so
// partOf() only has to find the first such element.
void RefiProjectLoader::reportUnsupported()
{
    const std::pair<const char*, const char*> parts[] = {
        {"Variables", "Variables"},
        {"Cases", "Cases"},
        {"Links", "Links"},
        {"Graphs", "Graphs"},
        {"Description", "Project description"},
        {"NoteRef", "Project notes"},
    };
    for (const auto& [name, what] : parts) {
        if (partOf(m_root, name) != nullptr) {
            addWarning("REFI_PART_NOT_IMPORTED", "Not imported (no counterpart in q7): ", what);
        }
    }
}

std::wstring RefiProjectLoader::getUtfAttribute(const DOMElement* element, const char* name)
{
    // A value that cannot be converted counts as empty, so a bad name costs the item its name but
    // does not end the import.
    try {
        return Converter::str2wstr(m_xml->getAttributeVal(name, element));
    } catch (const std::exception&) {
        return {};
    }
}

std::wstring RefiProjectLoader::getUtfContent(const DOMElement* element) const
{
    if (element == nullptr) {
        return {};
    }
    try {
        return Converter::str2wstr(XmlUtils::xmlCh2Str(element->getTextContent()));
    } catch (const std::exception&) {
        return {};
    }
}

void RefiProjectLoader::addWarning(const std::string& key, const std::string& fallback,
                                   const std::string& detail)
{
    // The detail is appended to the text and is not part of it, so names and paths from the file
    // need no placeholder in the translations.
    m_warnings.push_back(languageText(key, fallback).utf8_string() + detail);
}

void RefiProjectLoader::addWarningOnce(const std::string& key, const std::string& fallback,
                                       const std::string& detail)
{
    // The key alone decides whether the warning was given before. A later call with another detail
    // would be swallowed, so the detail should not differ between calls with the same key.
    if (m_warnedKeys.insert(key).second) {
        addWarning(key, fallback, detail);
    }
}
