/*
 * Builds the project document inside the constructor, in passes that feed one another through GUID
 * tables. The code tree comes first and fills m_codeGuids, where the codings of texts and memos
 * look up their code; the texts then fill m_documentGuids, where group members are looked up.
 * Owners of memos met on the way are only queued, and a later pass writes their notes and links
 * them from the owners' elements. Reordering the passes would lose references silently, because a
 * failed lookup just leaves the item out.
 */
#include "export/QdeWriter.h"

#include "data/Code.h"
#include "data/Coding.h"
#include "data/Comment.h"
#include "data/DocumentRegistry.h"
#include "data/Group.h"
#include "data/GroupRegistry.h"
#include "data/Memo.h"
#include "data/PassageRegistry.h"
#include "data/Project.h"
#include "data/Text.h"
#include "data/TypeFilter.h"
#include "export/RefiExportUtils.h"
#include "utils/Converter.h"
#include "utils/Definitions.h"
#include "utils/TextReplacementMap.h"

#include <tinyxml2.h>

QdeWriter::QdeWriter(std::shared_ptr<Project> project, bool withRichText)
    : m_project(std::move(project)), m_withRichText(withRichText),
      m_document(std::make_unique<tinyxml2::XMLDocument>(true, tinyxml2::PRESERVE_WHITESPACE)),
      m_guids(std::make_unique<RefiGuidGenerator>())
{
    tinyxml2::XMLDeclaration* declaration = m_document->NewDeclaration();
    m_document->InsertFirstChild(declaration);
    m_root = m_document->NewElement("Project");
    // Created early but left detached: buildMemo appends to it, and only after the memo pass is it
    // known whether there is anything to keep.
    m_notes = m_document->NewElement("Notes");
    m_root->SetAttribute("xmlns", RefiExportUtils::PROJECT_NAMESPACE);
    m_root->SetAttribute("xmlns:xsi", RefiExportUtils::XSI_NAMESPACE);
    const std::string location =
        std::string(RefiExportUtils::PROJECT_NAMESPACE) + " " + RefiExportUtils::PROJECT_SCHEMA_URL;
    m_root->SetAttribute("xsi:schemaLocation", location.c_str());
    m_root->SetAttribute("origin", PRODUCT_VERSION.utf8_string().c_str());
    m_document->InsertAfterChild(declaration, m_root);
    // Without a project the document is just the root with its attributes, and getDocument still
    // works on it.
    if (!m_project) {
        return;
    }

    const auto& rootCode = m_project->getRootCode();
    // When the root code has no children, m_codeGuids stays empty and buildCoding drops every
    // coding.
    if (rootCode && rootCode->hasChildren()) {
        m_root->InsertEndChild(buildCodebook(rootCode->getChildren()));
    }
    const auto texts = DocumentRegistry::getAllTexts(m_project);
    if (!texts.empty()) {
        m_root->InsertEndChild(buildSources(texts));
    }
    // Has to follow the codebook and the sources, since both queue the owners whose memos are
    // written here.
    buildNoteRefs();
    if (m_notes->FirstChildElement() != nullptr) {
        m_root->InsertEndChild(m_notes);
    } else {
        // The detached element is freed right away, and the pointer is cleared because it would
        // dangle.
        m_document->DeleteNode(m_notes);
        m_notes = nullptr;
    }
    const auto groups = GroupRegistry::getAllGroups(m_project);
    if (!groups.empty()) {
        m_root->InsertEndChild(buildGroups(groups));
    }
}

QdeWriter::~QdeWriter() = default;

// The project name is set here, not in the constructor, so the root has no name until this is
// called. A further call replaces the attribute in the same document.
tinyxml2::XMLDocument& QdeWriter::getDocument(const std::string& name)
{
    m_root->SetAttribute("name", RefiExportUtils::xmlText(Converter::str2wstr(name)).c_str());
    return *m_document;
}

tinyxml2::XMLElement* QdeWriter::buildCodebook(const std::vector<std::shared_ptr<Code>>& codes)
{
    tinyxml2::XMLElement* codebook = m_document->NewElement("CodeBook");
    tinyxml2::XMLElement* codesElement = m_document->NewElement("Codes");
    codebook->InsertEndChild(codesElement);
    for (const auto& code : codes) {
        if (code) {
            codesElement->InsertEndChild(buildCodeElement(code));
        }
    }
    return codebook;
}

tinyxml2::XMLElement* QdeWriter::buildSources(const std::list<std::shared_ptr<Text>>& texts)
{
    tinyxml2::XMLElement* sources = m_document->NewElement("Sources");
    for (const auto& text : texts) {
        if (text) {
            sources->InsertEndChild(buildTextSourceElement(text));
        }
    }
    return sources;
}

tinyxml2::XMLElement* QdeWriter::buildGroups(const std::list<std::shared_ptr<Group>>& groups)
{
    tinyxml2::XMLElement* sets = m_document->NewElement("Sets");
    for (const auto& group : groups) {
        if (group) {
            sets->InsertEndChild(buildGroupElement(group));
        }
    }
    return sets;
}

// Builds a code with its whole subtree by recursion. Its memos are only queued here, and its GUID
// is recorded so that codings built later can point to it.
tinyxml2::XMLElement* QdeWriter::buildCodeElement(const std::shared_ptr<Code>& code)
{
    const std::string guid = m_guids->next();
    tinyxml2::XMLElement* element = m_document->NewElement("Code");
    element->SetAttribute("guid", guid.c_str());
    element->SetAttribute("name", RefiExportUtils::xmlText(code->getName()).c_str());
    element->SetAttribute("isCodable", "true");
    element->SetAttribute("color", code->getColourString().c_str());
    if (code->hasMemos()) {
        addNoteTarget(code, element, true);
    }
    for (const auto& child : code->getChildren()) {
        if (child) {
            element->InsertEndChild(buildCodeElement(child));
        }
    }
    m_codeGuids.emplace(code, guid);
    return element;
}

// Builds the source entry of a text with one selection for each coding that is kept and one for
// each comment. Codings of the same range therefore get separate selections. The GUID is recorded
// for the group pass, and the text's memos are queued.
tinyxml2::XMLElement* QdeWriter::buildTextSourceElement(const std::shared_ptr<Text>& text)
{
    const std::string guid = m_guids->next();
    tinyxml2::XMLElement* element = m_document->NewElement("TextSource");
    element->SetAttribute("guid", guid.c_str());
    RefiExportUtils::addRefiDates(element, *text, true);
    element->SetAttribute("name", RefiExportUtils::xmlText(text->getName()).c_str());
    // The element's GUID also names its content files, so a file stored under another GUID would
    // not be found from this entry.
    setPaths(element, guid, m_withRichText);
    for (const auto& coding : PassageRegistry::getCodings(text)) {
        if (tinyxml2::XMLElement* selection = buildCoding(coding)) {
            element->InsertEndChild(selection);
        }
    }
    for (const auto& comment : PassageRegistry::getComments(text, TypeFilter<Passage>())) {
        if (comment) {
            element->InsertEndChild(buildComment(comment));
        }
    }
    if (text->hasMemos()) {
        addNoteTarget(text, element, false);
    }
    m_documentGuids.emplace(text, guid);
    return element;
}

// Nests a CodeRef in a Coding in a selection of its own, or returns null, which callers have to
// check. The code is looked up before anything is created, so a skipped coding leaves no detached
// element and draws no GUID.
tinyxml2::XMLElement* QdeWriter::buildCoding(const std::shared_ptr<Coding>& coding)
{
    if (!coding) {
        return nullptr;
    }
    const auto code = m_codeGuids.find(coding->getCode());
    if (code == m_codeGuids.end()) {
        // A coding of a code outside the code tree would refer to nothing in the file.
        return nullptr;
    }
    tinyxml2::XMLElement* selection = buildPlainTextSelection(*coding);
    tinyxml2::XMLElement* codingElement = m_document->NewElement("Coding");
    codingElement->SetAttribute("guid", m_guids->next().c_str());
    RefiExportUtils::addRefiDates(codingElement, *coding, false);
    tinyxml2::XMLElement* codeRef = m_document->NewElement("CodeRef");
    codeRef->SetAttribute("targetGUID", code->second.c_str());
    codingElement->InsertEndChild(codeRef);
    selection->InsertEndChild(codingElement);
    return selection;
}

// The selection itself carries no comment text; the NoteRefs to the comment's memos are added by
// buildNoteRefs. A comment without filled memos stays a bare selection.
tinyxml2::XMLElement* QdeWriter::buildComment(const std::shared_ptr<Comment>& comment)
{
    tinyxml2::XMLElement* selection = buildPlainTextSelection(*comment);
    addNoteTarget(comment, selection, false);
    return selection;
}

// Start and end are translated through the map of the passage's own document, because the
// positions written must refer to the exported text and not to the one in the model.
tinyxml2::XMLElement* QdeWriter::buildPlainTextSelection(const Passage& passage)
{
    const TextReplacementMap& positions = getExportPositions(passage.getDocument());
    tinyxml2::XMLElement* selection = m_document->NewElement("PlainTextSelection");
    selection->SetAttribute("guid", m_guids->next().c_str());
    RefiExportUtils::addRefiDates(selection, passage, true);
    selection->SetAttribute("startPosition", positions.mapPosition(passage.getStart(), true));
    selection->SetAttribute("endPosition", positions.mapPosition(passage.getEnd(), true));
    return selection;
}

// Builds the position map of a document on first use and shares it among all its passages. The
// document must not change afterwards, or the cached map no longer fits. Each map sits behind a
// unique_ptr, so the returned reference stays valid when the table grows.
const TextReplacementMap& QdeWriter::getExportPositions(const std::shared_ptr<Document>& document)
{
    auto found = m_exportPositions.find(document);
    if (found == m_exportPositions.end()) {
        found = m_exportPositions
                    .emplace(document, std::make_unique<TextReplacementMap>(
                                           RefiExportUtils::buildExportPositions(document)))
                    .first;
    }
    return *found->second;
}

// Works through the queued owners, writes a note for each memo with content and links it from the
// owner's element. Empty memos get neither note nor reference, so a project with only empty memos
// ends up without Notes.
void QdeWriter::buildNoteRefs()
{
    for (std::size_t i = 0; i < m_noteTargets.size(); ++i) {
        const NoteTarget target = m_noteTargets[i];
        for (const auto& memo : target.owner->getMemos()) {
            if (!memo || memo->getContentLength() == 0) {
                continue;
            }
            const std::string guid = buildMemo(memo);
            tinyxml2::XMLElement* noteRef = m_document->NewElement("NoteRef");
            noteRef->SetAttribute("targetGUID", guid.c_str());
            // A code's element already holds its child codes, so its references are put in front
            // of them. This reverses their order: memos A, B give the reference to B first, then
            // A. Other owners get theirs appended after the existing children, in memo order.
            if (target.isCode) {
                target.element->InsertFirstChild(noteRef);
            } else {
                target.element->InsertEndChild(noteRef);
            }
            m_documentGuids.emplace(memo, guid);
        }
    }
}

// Appends the note to m_notes, which must still exist, and returns its GUID for the reference.
// Codings inside the memo are written like those of a text, so m_codeGuids must be filled by now.
std::string QdeWriter::buildMemo(const std::shared_ptr<Memo>& memo)
{
    const std::string guid = m_guids->next();
    tinyxml2::XMLElement* note = m_document->NewElement("Note");
    note->SetAttribute("guid", guid.c_str());
    RefiExportUtils::addRefiDates(note, *memo, true);
    setPaths(note, guid, false);
    for (const auto& coding : PassageRegistry::getCodings(memo)) {
        if (tinyxml2::XMLElement* selection = buildCoding(coding)) {
            note->InsertEndChild(selection);
        }
    }
    m_notes->InsertEndChild(note);
    return guid;
}

tinyxml2::XMLElement* QdeWriter::buildGroupElement(const std::shared_ptr<Group>& group)
{
    tinyxml2::XMLElement* set = m_document->NewElement("Set");
    set->SetAttribute("guid", m_guids->next().c_str());
    set->SetAttribute("name", RefiExportUtils::xmlText(group->getName()).c_str());
    // Only the first memo that yields plain text becomes the Description: with "", "x", "y" it is
    // "x", and "y" is not written.
    for (const auto& memo : group->getMemos()) {
        const std::string plain = RefiExportUtils::extractPlainText(memo);
        if (!plain.empty()) {
            tinyxml2::XMLElement* description = m_document->NewElement("Description");
            description->SetText(RefiExportUtils::xmlText(Converter::str2wstr(plain)).c_str());
            set->InsertEndChild(description);
            break;
        }
    }
    for (const auto& member : group->getMember()) {
        // An expired member locks to null and fails the cast just as a member of another type
        // does, so only living texts are listed. Those without a recorded GUID are skipped, as the
        // reference would have no target.
        const auto text = std::dynamic_pointer_cast<Text>(member.lock());
        if (!text) {
            continue;
        }
        const auto found = m_documentGuids.find(text);
        if (found == m_documentGuids.end()) {
            continue;
        }
        tinyxml2::XMLElement* source = m_document->NewElement("MemberSource");
        source->SetAttribute("targetGUID", found->second.c_str());
        set->InsertEndChild(source);
    }
    return set;
}

// Queues an owner once, however often it is passed in, so its memos are not written twice; the
// first element given is the one that gets the references. The queue shares ownership, so an
// address in the index cannot be reused by another object.
void QdeWriter::addNoteTarget(std::shared_ptr<Memoable> owner, tinyxml2::XMLElement* element,
                              bool isCode)
{
    if (!owner || m_noteTargetIndex.count(owner.get()) != 0) {
        return;
    }
    // Must come before the push: the move empties owner, and the size is the new entry's index
    // only until then.
    m_noteTargetIndex.emplace(owner.get(), m_noteTargets.size());
    m_noteTargets.push_back({std::move(owner), element, isCode});
}

// Derives the paths from the GUID alone: GUID g gives g.txt, and g.docx as well if rich is set.
// Notes pass false and so have a plain text path only.
void QdeWriter::setPaths(tinyxml2::XMLElement* element, const std::string& guid, bool rich) const
{
    element->SetAttribute("plainTextPath", ("internal://" + guid + ".txt").c_str());
    if (rich) {
        element->SetAttribute("richTextPath", ("internal://" + guid + ".docx").c_str());
    }
}
