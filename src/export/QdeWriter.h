#pragma once

#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class Code;
class Coding;
class Comment;
class Document;
class Group;
class Memo;
class Memoable;
class Passage;
class Project;
class RefiGuidGenerator;
class Text;
class TextReplacementMap;

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}  // namespace tinyxml2

/// Builds the REFI-QDA project document (QDA-XML Project 1.0, "project.qde" inside a ".qdpx"
/// archive) of a project: the code book, one text source per text with its codings and
/// comments as selections, the non-empty memos as notes with their references, and the groups
/// as sets. Every element gets a fresh GUID; positions count code points of the plain text that
/// the archive carries for each source (`RefiExportUtils::extractPlainText`).
///
/// The constructor builds everything except the root's "name" (`getDocument`). Reads the
/// project only (a snapshot); one thread. Drawing a GUID throws when the random device cannot
/// be read, and the exception leaves the constructor.
class QdeWriter {
public:
    /// `withRichText`: the archive also carries a ".docx" of every source, so that its
    /// "richTextPath" is written; without it, and for notes, only "plainTextPath" is. (Notes
    /// keep to their plain text: readers drop the empty paragraphs at the end of a Word
    /// document, which a note's plain text keeps.)
    explicit QdeWriter(std::shared_ptr<Project> project, bool withRichText = false);
    ~QdeWriter();
    QdeWriter(const QdeWriter&) = delete;
    QdeWriter& operator=(const QdeWriter&) = delete;

    /// Sets the root's "name" (UTF-8) and returns the document, owned by the writer.
    tinyxml2::XMLDocument& getDocument(const std::string& name);

    /// Every document written as a source or a note, with its GUID: the archive's source files
    /// are named after it ("sources/" + GUID + ".txt"). Valid as long as the writer lives.
    const std::map<std::shared_ptr<Document>, std::string>& getDocumentUuidMap() const
    {
        return m_documentGuids;
    }

    tinyxml2::XMLElement* buildCodebook(const std::vector<std::shared_ptr<Code>>& codes);
    tinyxml2::XMLElement* buildSources(const std::list<std::shared_ptr<Text>>& texts);
    tinyxml2::XMLElement* buildGroups(const std::list<std::shared_ptr<Group>>& groups);
    tinyxml2::XMLElement* buildCodeElement(const std::shared_ptr<Code>& code);
    tinyxml2::XMLElement* buildTextSourceElement(const std::shared_ptr<Text>& text);
    /// Null when the coding's code is not part of the exported code tree.
    tinyxml2::XMLElement* buildCoding(const std::shared_ptr<Coding>& coding);
    tinyxml2::XMLElement* buildComment(const std::shared_ptr<Comment>& comment);
    tinyxml2::XMLElement* buildPlainTextSelection(const Passage& passage);
    const TextReplacementMap& getExportPositions(const std::shared_ptr<Document>& document);
    void buildNoteRefs();
    /// The GUID of the new note.
    std::string buildMemo(const std::shared_ptr<Memo>& memo);
    tinyxml2::XMLElement* buildGroupElement(const std::shared_ptr<Group>& group);

private:
    struct NoteTarget {
        std::shared_ptr<Memoable> owner;
        tinyxml2::XMLElement* element;
        bool isCode;
    };

    void addNoteTarget(std::shared_ptr<Memoable> owner, tinyxml2::XMLElement* element, bool isCode);
    void setPaths(tinyxml2::XMLElement* element, const std::string& guid, bool rich) const;

    std::shared_ptr<Project> m_project;
    bool m_withRichText;
    std::unique_ptr<tinyxml2::XMLDocument> m_document;
    tinyxml2::XMLElement* m_root = nullptr;
    tinyxml2::XMLElement* m_notes = nullptr;
    std::unique_ptr<RefiGuidGenerator> m_guids;
    std::map<std::shared_ptr<Code>, std::string> m_codeGuids;
    std::map<std::shared_ptr<Document>, std::string> m_documentGuids;
    // In the order the owners were met, so that the notes come out in a stable order.
    std::vector<NoteTarget> m_noteTargets;
    std::map<const Memoable*, std::size_t> m_noteTargetIndex;
    std::map<std::shared_ptr<Document>, std::unique_ptr<TextReplacementMap>> m_exportPositions;
};
