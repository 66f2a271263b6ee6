/*
 * Compares two projects and turns the first difference into a test failure message. Each project
 * is walked in the same fixed order (texts, codes, meta information, groups, AI dialogs) into one
 * long list of places and values, and the two lists are then compared from the front. References
 * between items are written as names, indexes and ranges rather than addresses, so that separately
 * built projects can match. Documents, comments and memos nest, and their writers call each other
 * until nothing is left below.
 */
#include "support/data/ProjectComparison.h"

#include "data/AIComment.h"
#include "data/AIDialog.h"
#include "data/AIMetaInfo.h"
#include "data/Code.h"
#include "data/Coding.h"
#include "data/Comment.h"
#include "data/DocumentRegistry.h"
#include "data/Group.h"
#include "data/GroupRegistry.h"
#include "data/Memo.h"
#include "data/MetaInfo.h"
#include "data/MetaInfoRange.h"
#include "data/MetaInfoRegistry.h"
#include "data/PassageRegistry.h"
#include "data/Person.h"
#include "data/PersonRegistry.h"
#include "data/Project.h"
#include "data/Text.h"

#include <wx/string.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

/// A project flattened into (place, value) entries in a canonical order: two projects are equal
/// when their entry lists are. The place names the item by registry order and name, so the first
/// differing entry tells where the projects part.
class Flattener {
public:
    using Entry = std::pair<std::string, std::string>;

    Flattener(std::shared_ptr<Project> project, const ProjectComparisonOptions& options)
        : m_project(std::move(project)), m_options(options)
    {
        // Collected before anything is written, because texts and their ranges refer to meta
        // information by its index in this list. The parameter has been moved from by now, so the
        // member is used.
        m_metaInfos = MetaInfoRegistry::getAllItems(m_project);
    }

    std::vector<Entry> run()
    {
        const auto texts = DocumentRegistry::getAllTexts(m_project);
        // Each section starts with its count, so a missing text is reported as a differing number
        // of texts and not as a mismatch between two neighbouring names.
        add("texts", "count", std::to_string(texts.size()));
        int index = 0;
        for (const auto& text : texts) {
            textEntries("text[" + std::to_string(index++) + "] '" + narrow(text->getName()) + "'",
                        text);
        }

        // The order of the sections is part of the comparison: both lists must run in step, so a
        // new section has to be written at the same point for every project.
        codeEntries();

        add("meta information", "count", std::to_string(m_metaInfos.size()));
        index = 0;
        for (const auto& metaInfo : m_metaInfos) {
            metaInfoEntries("meta information[" + std::to_string(index++) + "]", metaInfo);
        }

        const auto groups = GroupRegistry::getAllGroups(m_project);
        add("groups", "count", std::to_string(groups.size()));
        index = 0;
        for (const auto& group : groups) {
            groupEntries(
                "group[" + std::to_string(index++) + "] '" + narrow(group->getName()) + "'", group);
        }

        const auto dialogs = AIDialogRegistry::getAllItems(m_project);
        add("AI dialogs", "count", std::to_string(dialogs.size()));
        index = 0;
        for (const auto& dialog : dialogs) {
            dialogEntries("AI dialog[" + std::to_string(index++) + "] '" +
                              narrow(dialog->getName()) + "'",
                          dialog);
        }
        // Gives the entries away, so one object serves for one run.
        return std::move(m_entries);
    }

    static std::string narrow(const std::wstring& text)
    {
        // Values are held as UTF-8, which is why the excerpt of a long value counts in bytes and
        // not in characters.
        return wxString(text).ToStdString(wxConvUTF8);
    }

private:
    void add(const std::string& place, const std::string& what, std::string value)
    {
        // The two parts are joined into one place, as in "text[0] 'Interview': title", and that
        // whole string must match before the values are compared.
        m_entries.emplace_back(place + ": " + what, std::move(value));
    }

    void times(const std::string& place, const LifeCycle& item)
    {
        // When times are left out, their entries are missing altogether. Both projects are
        // flattened with the same options, so the lists still line up.
        if (m_options.times) {
            add(place, "created", item.getCreatedString());
            add(place, "modified", item.getModifiedString());
        }
    }

    static std::string rangeText(const Range& range)
    {
        return "(" + std::to_string(range.getStart()) + ", " + std::to_string(range.getLength()) +
               ")";
    }

    static std::string kindOf(const Memo& memo)
    {
        // The tag decides here, so two memos that differ only in their tag are reported as
        // different kinds.
        return memo.getTagValue() == DataItemType::AI_IMPULS ? "AI impulse" : "memo";
    }

    /// A document named so that it can be found in either project.
    std::string documentRef(const std::shared_ptr<Document>& document) const
    {
        if (!document) {
            return "none";
        }
        // The two dialog documents are tested before the plain text, since dialogs hand them out
        // as Text as well and they would otherwise be named like ordinary texts.
        if (auto original = std::dynamic_pointer_cast<AIDialogOriginal>(document)) {
            const auto dialog = original->getDialogReference();
            return "original of AI dialog '" + (dialog ? narrow(dialog->getName()) : "?") + "'";
        }
        if (auto chat = std::dynamic_pointer_cast<AIDialogText>(document)) {
            const auto dialog = chat->getDialogReference();
            return "dialog text of AI dialog '" + (dialog ? narrow(dialog->getName()) : "?") + "'";
        }
        if (auto text = std::dynamic_pointer_cast<Text>(document)) {
            return "text '" + narrow(text->getName()) + "'";
        }
        if (auto memo = std::dynamic_pointer_cast<Memo>(document)) {
            // The memo holds its owner weakly, so the owner may be gone. With an owner, the name
            // climbs step by step, for example "memo[0] of comment (5, 3) of text 'Interview'".
            const auto owner = memo->getOwner().lock();
            if (!owner) {
                return kindOf(*memo) + " without owner";
            }
            return kindOf(*memo) + "[" + std::to_string(owner->indexOfMemo(memo)) + "] of " +
                   ownerRef(owner);
        }
        if (auto prompt = std::dynamic_pointer_cast<AIMetaInfoText>(document)) {
            const auto metaInfo = prompt->getAIMetaInfo();
            // The prompt is named by the position of its meta information in the project's list.
            // One that is not in the list gets -1, so a stray reference still shows in the
            // comparison.
            const auto found = std::find(m_metaInfos.begin(), m_metaInfos.end(), metaInfo);
            return "prompt text of meta information[" +
                   std::to_string(found == m_metaInfos.end() ? -1 : found - m_metaInfos.begin()) +
                   "]";
        }
        // For any other document the first 20 characters stand in for a name; shorter content is
        // taken whole.
        return "document '" + narrow(document->getContent().substr(0, 20)) + "'";
    }

    std::string ownerRef(const std::shared_ptr<Memoable>& owner) const
    {
        if (auto code = std::dynamic_pointer_cast<Code>(owner)) {
            // The two special codes are recognized by identity and named by their role, so their
            // paths play no part in the reference.
            if (code == m_project->getMemoCode()) {
                return "the memo code";
            }
            if (code == m_project->getAIMemoCode()) {
                return "the AI memo code";
            }
            return "code '" + narrow(code->getPath()) + "'";
        }
        if (auto text = std::dynamic_pointer_cast<Text>(owner)) {
            return documentRef(text);
        }
        if (auto group = std::dynamic_pointer_cast<Group>(owner)) {
            return "group '" + narrow(group->getName()) + "'";
        }
        if (auto dialog = std::dynamic_pointer_cast<AIDialog>(owner)) {
            return "AI dialog '" + narrow(dialog->getName()) + "'";
        }
        if (auto person = std::dynamic_pointer_cast<Person>(owner)) {
            return "person '" + narrow(person->getName()) + "' of " +
                   documentRef(person->getLockedParent());
        }
        if (auto comment = std::dynamic_pointer_cast<Comment>(owner)) {
            return "comment " + rangeText(comment->getRange()) + " of " +
                   documentRef(comment->getDocument());
        }
        // Owners that reach this point are not told apart, so a new kind of owner needs a branch
        // of its own above.
        return "an owner";
    }

    std::string metaInfoRef(const std::shared_ptr<MetaInfo>& metaInfo) const
    {
        const auto found = std::find(m_metaInfos.begin(), m_metaInfos.end(), metaInfo);
        // Three cases stay distinct: a registered item by index, one that the project's list does
        // not hold, and no item.
        if (found == m_metaInfos.end()) {
            return metaInfo ? "unregistered meta information" : "none";
        }
        return "meta information[" + std::to_string(found - m_metaInfos.begin()) + "]";
    }

    /// Content, paragraphs and styles of any document, then its codings, comments and
    /// meta-information ranges.
    void documentEntries(const std::string& place, const std::shared_ptr<Document>& document)
    {
        // A missing document leaves this one entry instead of the whole block, so against an empty
        // document the places already part at the first entry.
        if (!document) {
            add(place, "document", "none");
            return;
        }
        add(place, "content", narrow(document->getContent()));
        std::ostringstream starts;
        for (const int start : document->getParaStartsRef()) {
            starts << start << ' ';
        }
        add(place, "paragraph starts", starts.str());
        // Every style gets an entry even without ranges, which keeps the lists in step. Ranges are
        // compared as they are stored: (0, 3)(3, 2) differs from (0, 5), although both cover the
        // same characters.
        for (const Style style : StyleList::styleTypes) {
            std::string ranges;
            for (const Range& range : document->getStyles().getStyleRanges(style)) {
                ranges += rangeText(range);
            }
            add(place, "style " + std::to_string(static_cast<int>(style)), ranges);
        }

        // Codings keep the order in which the registry returns them, so the same codings in
        // another order count as a difference.
        const auto codings = PassageRegistry::getCodings(document);
        add(place, "codings", std::to_string(codings.size()));
        int index = 0;
        for (const auto& coding : codings) {
            const std::string at = place + " / coding[" + std::to_string(index++) + "]";
            add(at, "range", rangeText(coding->getRange()));
            add(at, "code", coding->getCode() ? narrow(coding->getCode()->getPath()) : "none");
            times(at, *coding);
        }

        // Comments are put into an order of their own, by start, then length, then tag, so that
        // the registry's order does not matter: (5, 2), (3, 4), (3, 1) are written as (3, 1), (3,
        // 4), (5, 2). The sort is stable, so comments equal in all three keep the registry's order
        // and are still compared in it.
        auto comments = PassageRegistry::getComments(document, TypeFilter<Passage>());
        comments.sort([](const auto& a, const auto& b) {
            if (a->getStart() != b->getStart()) {
                return a->getStart() < b->getStart();
            }
            if (a->getLength() != b->getLength()) {
                return a->getLength() < b->getLength();
            }
            return a->TypedObject<DataItemType>::getTagValue() <
                   b->TypedObject<DataItemType>::getTagValue();
        });
        add(place, "comments", std::to_string(comments.size()));
        index = 0;
        for (const auto& comment : comments) {
            const std::string at = place + " / comment[" + std::to_string(index++) + "]";
            add(at, "kind", std::dynamic_pointer_cast<AIComment>(comment) ? "AI" : "plain");
            add(at, "range", rangeText(comment->getRange()));
            times(at, *comment);
            // A comment's memos are documents themselves and may carry comments in turn. The
            // recursion ends at a document without comments, and each level lengthens the place.
            memoEntries(at, *comment);
        }

        const auto ranges = PassageRegistry::getMetaInfoRanges(document);
        add(place, "meta-information ranges", std::to_string(ranges.size()));
        index = 0;
        for (const auto& range : ranges) {
            const std::string at =
                place + " / meta-information range[" + std::to_string(index++) + "]";
            add(at, "range", rangeText(range->getRange()));
            // Only the index is written here; the item's own content appears once, in the meta
            // information section.
            add(at, "meta information", metaInfoRef(range->getMetaInfo()));
            times(at, *range);
        }
    }

    // Writes the memos in the owner's order, each as a full document, so that codings and comments
    // inside a memo are compared too.
    void memoEntries(const std::string& place, const Memoable& owner)
    {
        const auto memos = owner.getMemos(TypeFilter<Memo>());
        add(place, "memos", std::to_string(memos.size()));
        int index = 0;
        for (const auto& memo : memos) {
            const std::string at = place + " / memo[" + std::to_string(index++) + "]";
            add(at, "kind", kindOf(*memo));
            times(at, *memo);
            documentEntries(at, memo);
        }
    }

    void textEntries(const std::string& place, const std::shared_ptr<Text>& text)
    {
        add(place, "title", narrow(text->getName()));
        add(place, "media file", narrow(text->getMedia().getMediaPath()));
        add(place, "media length", std::to_string(text->getMedia().getMediaLengthMillis()));
        add(place, "video", text->getMedia().isVideoEnabled() ? "on" : "off");
        add(place, "time offset", std::to_string(text->getTimeOffset()));
        std::string stamps;
        // Gathers all stamps into one value: a stamp of 1500 ms at position 12 becomes "12=1500 ".
        // A single moved stamp therefore shows up as one differing entry.
        for (const auto& [position, stamp] : text->getTimestampsRef()) {
            stamps += std::to_string(position) + "=" + std::to_string(stamp.getMillis()) + " ";
        }
        add(place, "timestamps", stamps);
        const auto persons = PersonRegistry::getPersons(text);
        add(place, "persons", std::to_string(persons.size()));
        int index = 0;
        for (const auto& person : persons) {
            const std::string at = place + " / person[" + std::to_string(index++) + "]";
            add(at, "name", narrow(person->getName()));
            times(at, *person);
            memoEntries(at, *person);
        }
        times(place, *text);
        // The text is written as a document first, then its own memos, which are not part of what
        // the document writer covers.
        documentEntries(place, text);
        memoEntries(place, *text);
    }

    void codeEntries()
    {
        const auto codes = m_project->getCodes();
        add("codes", "count", std::to_string(codes.size()));
        int index = 0;
        for (const auto& code : codes) {
            const std::string at =
                "code[" + std::to_string(index++) + "] '" + narrow(code->getPath()) + "'";
            // Depth and child count record the shape of the tree, since the codes themselves
            // arrive as a flat list.
            add(at, "depth", std::to_string(code->getDepth()));
            add(at, "children", std::to_string(code->getChildCount()));
            add(at, "colour", code->getColourString());
            times(at, *code);
            memoEntries(at, *code);
        }
        // The special codes contribute only their memos, and nothing at all when absent. If just
        // one project has such a code, the lists part at this place.
        if (m_project->getMemoCode()) {
            memoEntries("the memo code", *m_project->getMemoCode());
        }
        if (m_project->getAIMemoCode()) {
            memoEntries("the AI memo code", *m_project->getAIMemoCode());
        }
    }

    void metaInfoEntries(const std::string& place, const std::shared_ptr<MetaInfo>& metaInfo)
    {
        times(place, *metaInfo);
        // The casts select the kind, and a class that none of them matches is written as plain. A
        // new kind needs its branch before that last one, or its fields would go uncompared.
        if (auto person = std::dynamic_pointer_cast<PersonMetaInfo>(metaInfo)) {
            add(place, "kind", "person");
            const auto& named = person->getPerson();
            add(place, "person",
                named ? narrow(named->getName()) + " of " + documentRef(named->getLockedParent())
                      : "none");
            // Written only when the person belongs to a project other than the one being walked. A
            // copy that still points into its source thus gets an extra entry, and the lists part
            // there.
            if (named && named->getProject() != m_project) {
                add(place, "person's project", "another project");
            }
        } else if (auto ai = std::dynamic_pointer_cast<AIMetaInfo>(metaInfo)) {
            add(place, "kind", "AI");
            add(place, "model",
                std::to_string(ai->getModelId()) + " " + ai->getName() + " " + ai->getModel() +
                    " " + ai->getApiVersion() + " " + ai->getTemperature());
            if (ai->getSystemPromptText()) {
                // The prompt text is a full document, so its styles, codings and comments are
                // compared as well.
                documentEntries(place + " / prompt text", ai->getSystemPromptText());
            } else {
                add(place, "prompt text", "none");
            }
        } else if (auto status = std::dynamic_pointer_cast<AIStatusMetaInfo>(metaInfo)) {
            add(place, "kind", "AI status");
            add(place, "status", std::to_string(static_cast<int>(status->getStatus())));
        } else if (auto anchor = std::dynamic_pointer_cast<AnchorMetaInfo>(metaInfo)) {
            add(place, "kind", "anchor");
            add(place, "reference", narrow(anchor->getInitialRefString()));
            // Both ends of the anchor go through the same steps. Each is written as its document
            // and range, so an anchor that leads to the same words of another text is noticed.
            for (const auto& [end, range] :
                 {std::pair{"source", anchor->getSrcMetaInfoRange()},
                  std::pair{"destination", anchor->getDstMetaInfoRange()}}) {
                add(place, end,
                    range ? documentRef(range->getDocument()) + " " + rangeText(range->getRange())
                          : "none");
            }
        } else {
            add(place, "kind", "plain");
        }
        // Holds for every kind: an item that refers to a foreign project adds an entry that a
        // correct copy does not have.
        if (metaInfo->getProject() != m_project) {
            add(place, "project", "another project");
        }
    }

    std::string memberRef(const std::shared_ptr<Groupable>& member) const
    {
        if (auto text = std::dynamic_pointer_cast<Text>(member)) {
            return documentRef(text);
        }
        if (auto dialog = std::dynamic_pointer_cast<AIDialog>(member)) {
            return "AI dialog '" + narrow(dialog->getName()) + "'";
        }
        // Goes through the owner's naming so that the two special codes get their role names here
        // too.
        if (auto code = std::dynamic_pointer_cast<Code>(member)) {
            return ownerRef(code);
        }
        if (auto memo = std::dynamic_pointer_cast<Memo>(member)) {
            return documentRef(memo);
        }
        return "an item";
    }

    void groupEntries(const std::string& place, const std::shared_ptr<Group>& group)
    {
        add(place, "name", narrow(group->getName()));
        times(place, *group);
        std::string members;
        for (const auto& weak : group->getMember()) {
            // Members are held weakly, and expired ones are passed over: a group with one living
            // and one expired member equals a group with just the living one. The order of the
            // living members counts.
            if (const auto member = weak.lock()) {
                members += memberRef(member) + "; ";
            }
        }
        add(place, "members", members);
        memoEntries(place, *group);
    }

    void dialogEntries(const std::string& place, const std::shared_ptr<AIDialog>& dialog)
    {
        add(place, "name", narrow(dialog->getName()));
        add(place, "dialog id", dialog->getDlgId());
        add(place, "user name", narrow(dialog->getUserName()));
        std::string models;
        // The ids are compared in the order in which the dialog gives them.
        for (const int id : dialog->getLLMsToUse()) {
            models += std::to_string(id) + " ";
        }
        add(place, "LLMs", models);
        times(place, *dialog);
        memoEntries(place, *dialog);
        // Both parts are brought to the same type so that one loop can write them; the part's name
        // goes into the place and keeps their entries apart.
        for (const auto& [part, text] :
             {std::pair<std::string, std::shared_ptr<Text>>{"original", dialog->getOriginal()},
              std::pair<std::string, std::shared_ptr<Text>>{"dialog text",
                                                            dialog->getDialogText()}}) {
            const std::string at = place + " / " + part;
            // A dialog may lack either part. The entry records that, and the loop goes on with the
            // other one.
            if (!text) {
                add(at, "document", "none");
                continue;
            }
            std::string stamps;
            for (const auto& [position, stamp] : text->getTimestampsRef()) {
                stamps += std::to_string(position) + "=" + std::to_string(stamp.getMillis()) + " ";
            }
            add(at, "timestamps", stamps);
            add(at, "media file", narrow(text->getMedia().getMediaPath()));
            add(at, "time offset", std::to_string(text->getTimeOffset()));
            std::string persons;
            // Persons of a dialog's texts are compared by name and order alone, in a single value,
            // without the times and memos that a text's persons get.
            for (const auto& person : PersonRegistry::getPersons(text)) {
                persons += narrow(person->getName()) + "; ";
            }
            add(at, "persons", persons);
            documentEntries(at, text);
        }
    }

    std::shared_ptr<Project> m_project;
    ProjectComparisonOptions m_options;
    std::vector<std::shared_ptr<MetaInfo>> m_metaInfos;
    std::vector<Entry> m_entries;
};

/// The value shortened around its first difference from `other`, for the message.
std::string excerpt(const std::string& value, const std::string& other)
{
    constexpr std::size_t maxShown = 80;
    // Short values are shown whole and without a position, even if they differ near the end.
    if (value.size() <= maxShown) {
        return "\"" + value + "\"";
    }
    std::size_t at = 0;
    // Finds the first differing byte, or the end of the shorter value when one is the start of the
    // other.
    while (at < value.size() && at < other.size() && value[at] == other[at]) {
        ++at;
    }
    // Leaves 20 bytes of context before the difference: one at byte 100 shows bytes 80 to 159,
    // with dots on both sides if the value is longer than 160 bytes. Differences within the first
    // 20 bytes show the value from its start.
    const std::size_t from = at > 20 ? at - 20 : 0;
    return "\"" + std::string(from > 0 ? "..." : "") + value.substr(from, maxShown) +
           (from + maxShown < value.size() ? "..." : "") + "\" (differs at byte " +
           std::to_string(at) + ")";
}

}  // namespace

testing::AssertionResult projectsEqual(const std::shared_ptr<Project>& expected,
                                       const std::shared_ptr<Project>& actual)
{
    return projectsEqual(expected, actual, ProjectComparisonOptions());
}

testing::AssertionResult projectsEqual(const std::shared_ptr<Project>& expected,
                                       const std::shared_ptr<Project>& actual,
                                       const ProjectComparisonOptions& options)
{
    if (!expected || !actual) {
        // Two null projects are equal; a single null is a failure that says which side it is on.
        if (expected == actual) {
            return testing::AssertionSuccess();
        }
        return testing::AssertionFailure()
               << (expected ? "the actual" : "the expected") << " project is null";
    }
    // One and the same object equals itself, so the walk is spared.
    if (expected == actual) {
        return testing::AssertionSuccess();
    }
    const auto want = Flattener(expected, options).run();
    const auto got = Flattener(actual, options).run();
    const std::size_t common = std::min(want.size(), got.size());
    for (std::size_t i = 0; i < common; ++i) {
        // Different places mean that the lists have fallen out of step, for instance through a
        // renamed text. Later entries would no longer belong together, so the first such point
        // ends the comparison.
        if (want[i].first != got[i].first) {
            return testing::AssertionFailure()
                   << "the projects part at \"" << want[i].first << "\", where the actual project "
                   << "has \"" << got[i].first << "\"";
        }
        if (want[i].second != got[i].second) {
            return testing::AssertionFailure()
                   << want[i].first << " differs: expected "
                   << excerpt(want[i].second, got[i].second) << ", actual "
                   << excerpt(got[i].second, want[i].second);
        }
    }
    // Reached only when the shorter list matches the start of the longer one, so the entry at the
    // common length exists and is the first that the other project lacks.
    if (want.size() != got.size()) {
        const auto& longer = want.size() > got.size() ? want : got;
        return testing::AssertionFailure()
               << "the " << (want.size() > got.size() ? "actual" : "expected")
               << " project lacks \"" << longer[common].first << "\"";
    }
    return testing::AssertionSuccess();
}
