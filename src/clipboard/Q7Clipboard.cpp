/*
 * Copies editor selections to the system clipboard as plain text and RTF, and keeps the structured
 * content here for pasting with styles, speakers and timestamps. A copy captures each selection,
 * adds memo brackets or quote signs as prefixes and suffixes, builds both texts from the same
 * payloads and writes them with a fresh token. The kept content and its token change together, and
 * `read()` returns that content only if the clipboard still shows the token. Both materializing
 * methods start from `read()` and fall back to plain text, so a paste works whatever is on the
 * clipboard.
 */
#include "clipboard/Q7Clipboard.h"

#include "clipboard/ClipboardCapture.h"
#include "clipboard/ClipboardMaterializer.h"
#include "clipboard/ClipboardRtfWriter.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"
#include "utils/LongWork.h"

#include <atomic>
#include <cstdint>
#include <random>
#include <sstream>
#include <unistd.h>

namespace {

// Incremented before use, so the first token carries 1. A number drawn for a write that then fails
// is not used again.
std::atomic<std::uint64_t> nextToken{0};

// Gives an empty string while no language table is loaded; quotes then get no signs and a memo's
// prefix shrinks to "[: ".
std::wstring text(const char* key)
{
    return languagePrefs ? languagePrefs->GetPref(key).ToStdWstring() : std::wstring();
}

// False for an empty text, so an empty selection that follows others still gets a separator before
// it.
bool startsWithParSign(const std::wstring& text)
{
    return !text.empty() && text[0] == PAR_SIGN[0];
}

/// The first non-empty of prefix, text and suffix: where the selection's copied text begins.
const std::wstring& firstNonEmpty(const ClipboardPayload& payload)
{
    // The result refers into `payload` and must not outlive it. If all three parts are empty it is
    // the empty suffix.
    if (!payload.prefix.empty()) {
        return payload.prefix;
    }
    return payload.plainText.empty() ? payload.suffix : payload.plainText;
}

// Text without kept content has no styles, speakers or timestamps to restore; only the paragraph
// starts can be derived from it.
MaterializedClipboardSelection fromPlainText(const std::wstring& plainText)
{
    MaterializedClipboardSelection selection;
    selection.content = plainText;
    selection.paraStarts = paraStartsFromParaSeps(plainText);
    return selection;
}

// One captured selection with what later steps need: the handle for the memo test, the document
// for grouping quotes, and the data, whose prefix and suffix are still edited before the texts are
// built.
struct Captured {
    ClipboardSelectionPtr selection;
    ClipboardDocumentPtr document;
    bool memo;
    ClipboardSelection data;
};

// Puts quote signs and a reference around each run of neighbouring non-memo entries that continue
// one another in the same document. Ranges 0-10, 10-25 and 30-40 of one document make two groups:
// the first opens at entry 0, closes at entry 1 and is referenced as start 0, length 25; the
// second holds the last entry alone.
void frameQuoteGroups(std::vector<Captured>& captured)
{
    const ClipboardModel& model = ClipboardModel::get();
    const std::wstring open = text("QUOTE_OPENSIGN");
    const std::wstring close = text("QUOTE_CLOSESIGN");
    std::size_t first = 0;
    std::size_t count = 0;
    const auto closeGroup = [&] {
        if (count == 0) {
            return;
        }
        // Head and tail are the same entry in a group of one, which then gets both signs.
        Captured& head = captured[first];
        Captured& tail = captured[first + count - 1];
        head.data.payload.prefix = open + head.data.payload.prefix;
        tail.data.payload.suffix += close;
        const int start = head.data.source.range.getStart();
        const int end = tail.data.source.range.getEnd();
        const std::wstring reference =
            model.getReferenceString(head.document, Range(start, end - start));
        // The reference follows the closing sign, outside the quote; without one the quote is
        // still closed.
        if (!reference.empty()) {
            tail.data.payload.suffix += L" (" + reference + L")";
        }
        count = 0;
    };
    for (std::size_t i = 0; i < captured.size(); ++i) {
        // A whole transcript's pieces between its memos are many groups, each with its
        // reference.
        LongWork::paceCurrent();
        // A memo ends the running group and is never framed itself, so text on either side of it
        // forms separate quotes even where the ranges meet.
        if (captured[i].memo) {
            closeGroup();
            continue;
        }
        if (count > 0) {
            const Captured& previous = captured[first + count - 1];
            // Entries join only if the previous range ends exactly where this one starts; a gap,
            // an overlap or another document starts a new group.
            if (previous.document == captured[i].document &&
                previous.data.source.range.getEnd() == captured[i].data.source.range.getStart()) {
                ++count;
                continue;
            }
            closeGroup();
        }
        first = i;
        count = 1;
    }
    // Closes the group still open at the end of the list; after a trailing memo the count is 0 and
    // nothing happens.
    closeGroup();
}

}  // namespace

Q7Clipboard::Q7Clipboard(std::unique_ptr<ClipboardBackend> backend) : m_backend(std::move(backend))
{
}

Q7Clipboard::~Q7Clipboard() = default;

const std::string& Q7Clipboard::instancePart()
{
    // Drawn once, when first asked for, and constant afterwards. The process id is written before
    // `std::hex` takes effect, so it is decimal and only the random value is hexadecimal.
    static const std::string part = [] {
        std::random_device random;
        const std::uint64_t value = (std::uint64_t(random()) << 32) ^ random();
        std::ostringstream out;
        out << ::getpid() << "-" << std::hex << value;
        return out.str();
    }();
    return part;
}

std::string Q7Clipboard::createToken()
{
    const std::uint64_t number = ++nextToken;
    return "q7-clipboard-" + instancePart() + "-" + std::to_string(number);
}

bool Q7Clipboard::copy(const std::list<ClipboardSelectionPtr>& selections,
                       const wxString& timestampFormat, SelectionCopyType type,
                       const std::wstring& separator)
{
    const ClipboardModel& model = ClipboardModel::get();
    if (type == SelectionCopyType::COPY_REFERENCE_ONLY) {
        const std::wstring plain = model.createClipboardData(selections, type).ToStdWstring();
        // A reference has no structured content, so the old content is dropped before writing,
        // whether or not the write succeeds. The empty token makes later reads plain text.
        m_token.clear();
        m_content.reset();
        return m_backend->write({plain, std::string(), std::string()});
    }

    std::vector<Captured> captured;
    for (const ClipboardSelectionPtr& selection : selections) {
        ClipboardDocumentPtr document = model.getDocument(selection);
        if (!document) {
            continue;
        }
        const bool memo = model.getDocType(document) == 2;
        Captured entry{selection, document, memo,
                       ClipboardCapture::capture(selection, timestampFormat)};
        if (memo) {
            // Looks back for the nearest entry that is not a memo, passing over memos in between:
            // with text A, memo M1 and memo M2, both memos are tested against A. Only that one
            // entry counts, so the search stops there even if the test fails.
            for (auto it = captured.rbegin(); it != captured.rend(); ++it) {
                if (it->memo) {
                    continue;
                }
                if (model.containsEndOfMemoPassage(it->selection, selection)) {
                    entry.data.payload.prefix =
                        L"[" + wxString(text("MEMO")).Upper().ToStdWstring() + L": ";
                    entry.data.payload.suffix = L"]";
                }
                break;
            }
        }
        captured.push_back(std::move(entry));
        LongWork::paceCurrent();
    }
    // Needs the complete list, since a group closes on its last entry, and must come before the
    // sizes are summed because it lengthens prefixes and suffixes.
    if (type == SelectionCopyType::COPY_WITH_REFERENCE) {
        frameQuoteGroups(captured);
    }

    // Each selection's RTF is made on its own and everything is joined at the end, once, into
    // buffers of their final size: the text of a whole transcript runs to tens of megabytes, and
    // a string grown by halves copied all of it in one go at each doubling.
    std::vector<std::string> rtfParts;
    // At most a separator and a body for each entry.
    rtfParts.reserve(captured.size() * 2);
    std::vector<bool> separatedBefore;
    separatedBefore.reserve(captured.size());
    std::size_t plainSize = 0;
    for (const Captured& entry : captured) {
        const ClipboardPayload& payload = entry.data.payload;
        const std::size_t size =
            payload.prefix.size() + payload.plainText.size() + payload.suffix.size();
        // No separator goes in until some text precedes it, so empty leading selections leave no
        // stray one. The decision is stored because the plain text is joined later and must match
        // the RTF. Sizes 5 and 7 with a separator of 2 give a `plainSize` of 14.
        const bool separated = plainSize > 0 && !startsWithParSign(firstNonEmpty(payload));
        separatedBefore.push_back(separated);
        if (separated) {
            plainSize += separator.size();
            rtfParts.push_back(ClipboardRtfWriter::escape(separator));
        }
        plainSize += size;
        std::string body;
        // A selection of a whole long text is one step of many megabytes: it is made aside.
        const auto build = [&entry, &body] {
            const MaterializedClipboardSelection inline_ =
                ClipboardMaterializer::materialize(entry.data, nullptr);
            body = ClipboardRtfWriter::buildBody(inline_.content, inline_.styles);
        };
        if (size >= LongWork::ASIDE_FROM) {
            LongWork::runAsideCurrent(build);
        } else {
            build();
        }
        // Relies on `build` having finished by now, also when it ran aside.
        rtfParts.push_back(std::move(body));
        LongWork::paceCurrent();
    }
    std::wstring plain;
    std::string rtf;
    LongWork::runAsideCurrent([&] {
        plain.reserve(plainSize);
        for (std::size_t i = 0; i < captured.size(); ++i) {
            const ClipboardPayload& payload = captured[i].data.payload;
            if (separatedBefore[i]) {
                plain += separator;
            }
            plain += payload.prefix;
            plain += payload.plainText;
            plain += payload.suffix;
        }
        rtf = ClipboardRtfWriter::wrapDocument(rtfParts);
        // Many small buffers: freed here rather than by the main thread.
        std::vector<std::string>().swap(rtfParts);
    });
    // Nothing is written before this point: a quit that stopped a long copy leaves the clipboard
    // as it was.
    LongWork::paceCurrent();

    const std::string token = createToken();
    // The text moves into the backend's data and on into the kept content: a copy of it in one
    // go would pause the window.
    ClipboardBackendData data{std::move(plain), token, std::move(rtf)};
    const bool written = m_backend->write(data);
    if (written) {
        // Token and content are set only after a successful write, so the token kept here is one
        // the backend accepted.
        m_token = token;
        ClipboardContent content;
        for (Captured& entry : captured) {
            content.selections.push_back(std::move(entry.data));
        }
        // The backend took `data` by const reference, so the text is still intact and can be moved
        // out.
        content.plainText = std::move(data.plainText);
        // The caller's `separator` shapes only the plain text and RTF; content pasted from here is
        // joined by a paragraph sign.
        content.separator = PAR_SIGN;
        m_content = std::move(content);
    } else {
        // After a failed write the clipboard's state is unknown here, so old content must not be
        // matched with it.
        m_token.clear();
        m_content.reset();
    }
    return written;
}

ClipboardReadResult Q7Clipboard::read() const
{
    ClipboardReadResult result;
    const std::optional<ClipboardBackendData> data = m_backend->read();
    if (!data) {
        return result;
    }
    result.plainText = data->plainText;
    // A clipboard without the own format yields an empty token, which must never count as a match.
    if (m_content && !m_token.empty() && data->token == m_token) {
        result.content = m_content;
    }
    return result;
}

std::vector<MaterializedClipboardSelection>
Q7Clipboard::materializeFor(const ClipboardDocumentPtr& target) const
{
    const ClipboardReadResult result = read();
    std::vector<MaterializedClipboardSelection> selections;
    if (!result.content) {
        selections.push_back(fromPlainText(result.plainText));
        return selections;
    }
    for (const ClipboardSelection& selection : result.content->selections) {
        selections.push_back(ClipboardMaterializer::materialize(selection, target));
    }
    return selections;
}

// Joins the kept selections into one text and moves every position by the length of what precedes
// it. If the first selection is "abc", the separator brings the offset of the second to 4, so its
// timestamp at 2 lands at 6.
MaterializedClipboardSelection
Q7Clipboard::materializeCombinedFor(const ClipboardDocumentPtr& target) const
{
    const ClipboardReadResult result = read();
    if (!result.content) {
        return fromPlainText(result.plainText);
    }
    MaterializedClipboardSelection combined;
    const auto& selections = result.content->selections;
    for (std::size_t i = 0; i < selections.size(); ++i) {
        MaterializedClipboardSelection m =
            ClipboardMaterializer::materialize(selections[i], target);
        if (i > 0 && !startsWithParSign(m.content)) {
            combined.content += result.content->separator;
        }
        // Taken after the separator is added and before the content, otherwise all marks of this
        // selection would be shifted wrongly.
        const int offset = static_cast<int>(combined.content.size());
        combined.content += m.content;
        for (const auto& [position, timestamp] : m.timestamps) {
            combined.timestamps.emplace_back(position + offset, timestamp);
        }
        for (const MaterializedPersonChange& change : m.personChanges) {
            combined.personChanges.push_back({change.position + offset, change.personName});
        }
        for (const Style style : StyleList::styleTypes) {
            for (const Range& range : m.styles.getStyleRanges(style)) {
                combined.styles.addStyle(Range(range.getStart() + offset, range.getLength()),
                                         style);
            }
        }
    }
    // Computed from the joined text rather than shifted, because the separators between selections
    // start paragraphs too.
    combined.paraStarts = paraStartsFromParaSeps(combined.content);
    return combined;
}
