/*
 * Writes two Word reports from the memos of a project, one arranged by text and one by group. Both
 * put a title into the shared builder, walk through the project's items with a heading for each,
 * and write the file at the very end. The text report places a text's own memos before those of
 * its comments, whereas the group report follows a group's memos with those of its members. The
 * separators between memos depend on what was written just before, so the loops carry that state
 * along.
 */
#include "export/DocxCaseSummariesExporter.h"

#include "data/Comment.h"
#include "data/DocumentRegistry.h"
#include "data/Group.h"
#include "data/GroupRegistry.h"
#include "data/Memo.h"
#include "data/PassageRegistry.h"
#include "data/Project.h"
#include "data/Text.h"

DocxCaseSummariesExporter::DocxCaseSummariesExporter(std::shared_ptr<Project> project)
    : m_project(std::move(project))
{
}

void DocxCaseSummariesExporter::doExport(const boost::filesystem::path& file)
{
    resetBuilder();
    m_builder.insertHeading(langText("EXPORT_CASE_SUMMARIES_TITLE"), 1);
    // Without a project the file is still written, with the title alone.
    if (m_project) {
        for (const std::shared_ptr<Text>& text : DocumentRegistry::getAllTexts(m_project)) {
            if (text) {
                exportText(text);
            }
        }
    }
    m_builder.writeDocx(file);
}

// The text must not be null; doExport skips null entries before calling.
void DocxCaseSummariesExporter::exportText(const std::shared_ptr<Text>& text)
{
    m_builder.insertHeading(DocxBuilder::utf8(text->getName()), 2);
    exportTextComments(text);
    exportPassageMemos(text);
}

void DocxCaseSummariesExporter::exportTextComments(const std::shared_ptr<Text>& text)
{
    bool first = true;
    for (const std::shared_ptr<Memo>& memo : plainMemosOf(*text)) {
        // The gap goes between two memos, so none stands before the first or after the last.
        if (!first) {
            insertMemoDocumentSpace(m_builder);
        }
        first = false;
        exportComment(memo, false);
    }
}

// Collects the memos of the comments first and writes afterwards, so that the heading appears only
// when there is at least one memo below it.
void DocxCaseSummariesExporter::exportPassageMemos(const std::shared_ptr<Text>& text)
{
    std::list<std::shared_ptr<Memo>> memos;
    for (const std::shared_ptr<Comment>& comment :
         PassageRegistry::getComments(text, TypeFilter<Passage>::exact(PassageType::COMMENT))) {
        if (comment) {
            // Moves the list nodes over without copying, which keeps the order of the comments
            // and, within a comment, that of its memos.
            memos.splice(memos.end(), plainMemosOf(*comment));
        }
    }
    if (memos.empty()) {
        return;
    }
    m_builder.insertHeading(langText("MEMOS"), 3);
    bool before = false;
    bool sourceBefore = false;
    for (const std::shared_ptr<Memo>& memo : memos) {
        // A source line already sets a memo apart from the next, so the gap is added only where
        // that line was not written. If A has a source line and B has none, then A, B and C get a
        // single gap, between B and C.
        if (before && !sourceBefore) {
            insertMemoDocumentSpace(m_builder);
        }
        sourceBefore = exportMemoWithSource(memo);
        before = true;
    }
}

// The source line has to follow the memo's text. The result tells exportPassageMemos whether a gap
// is needed before the next memo.
bool DocxCaseSummariesExporter::exportMemoWithSource(const std::shared_ptr<Memo>& memo)
{
    exportComment(memo, false);
    return exportMemoSourceMeta(m_builder, memo, false, Range::NULL_RANGE);
}

DocxGroupCommentsExporter::DocxGroupCommentsExporter(std::shared_ptr<Project> project)
    : m_project(std::move(project))
{
}

void DocxGroupCommentsExporter::doExport(const boost::filesystem::path& file)
{
    resetBuilder();
    insertHeadingWithAIEmphasis(langWText("EXPORT_GROUP_COMMENTS_TITLE"), 1);
    if (m_project) {
        for (const std::shared_ptr<Group>& group : GroupRegistry::getAllGroups(m_project)) {
            if (group) {
                exportGroup(group);
            }
        }
    }
    m_builder.writeDocx(file);
}

void DocxGroupCommentsExporter::exportGroup(const std::shared_ptr<Group>& group)
{
    m_builder.insertHeading(DocxBuilder::utf8(group->getName()), 2);
    exportClassicComments(*group);
    insertHeadingWithAIEmphasis(langWText("EXPORT_GROUP_COMMENTS_MEMBERS"), 3);
    for (const std::weak_ptr<Groupable>& member : group->getMember()) {
        // A group holds its members weakly, so one that no longer exists is skipped. The locked
        // pointer keeps a living member in existence while it is exported.
        if (const std::shared_ptr<Groupable> live = member.lock()) {
            exportMember(live);
        }
    }
}

void DocxGroupCommentsExporter::exportClassicComments(const Memoable& memoable)
{
    const std::list<std::shared_ptr<Memo>> memos = plainMemosOf(memoable);
    if (memos.empty()) {
        m_builder.newCommentParagraph();
        return;
    }
    bool first = true;
    for (const std::shared_ptr<Memo>& memo : memos) {
        if (!first) {
            // The rule gets a paragraph of its own, so it does not run on in the last line of the
            // memo above.
            m_builder.newStandardParagraph();
            m_builder.addText(MEMO_SEPARATOR, DocxParagraph::BOLD);
        }
        first = false;
        exportComment(memo, true);
    }
}

void DocxGroupCommentsExporter::exportMember(const std::shared_ptr<Groupable>& groupable)
{
    const auto memoable = std::dynamic_pointer_cast<Memoable>(groupable);
    // A member that cannot carry memos gets no heading either.
    if (!memoable) {
        return;
    }
    const std::string name = DocxBuilder::utf8(memoable->getName());
    // Only the heading of an AI dialogue differs; its memos are written like those of the other
    // members.
    if (memoable->getTagValue() == DataItemType::AI_DIALOG) {
        insertHeadingWithCharStyle(name, 3, "q7AIWordChar");
    } else {
        m_builder.insertHeading(name, 3);
    }
    exportClassicComments(*memoable);
}

// Sets the text in a character style, which insertHeading cannot do. The level is limited to the
// four heading styles, so -1 gives 1 and 6 gives 4. An empty text leaves a heading paragraph
// without a run.
void DocxGroupCommentsExporter::insertHeadingWithCharStyle(const std::string& text, int level,
                                                           const std::string& charStyle)
{
    const int clamped = level <= 0 ? 1 : (level > 4 ? 4 : level);
    m_builder.newStyleParagraph("q7berschrift" + std::to_string(clamped));
    m_builder.addTextWithCharStyle(text, charStyle);
}
