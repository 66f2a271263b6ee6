#pragma once

#include <list>
#include <memory>

class Code;
class Memo;
class Project;
class RefiGuidGenerator;

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}  // namespace tinyxml2

/// Builds the REFI-QDA code book (QDA-XML Codebook 1.0, ".qdc") of a project: the code tree
/// below the root code with names, colours, fresh GUIDs and each code's memos as its
/// "Description". The whole document is built by the constructor; printing and writing are the
/// caller's (`RefiExport::writeCodebook`).
///
/// Reads the project only; a snapshot is expected. One thread. Drawing a GUID throws when the
/// random device cannot be read, and the exception leaves the constructor.
class QdcWriter {
public:
    explicit QdcWriter(std::shared_ptr<Project> project);
    ~QdcWriter();
    QdcWriter(const QdcWriter&) = delete;
    QdcWriter& operator=(const QdcWriter&) = delete;

    /// The finished document, owned by the writer and valid as long as it lives.
    tinyxml2::XMLDocument& getDocument();

    void initXmlDocument();
    void insertCodes();
    void addCode(const std::shared_ptr<Code>& code, tinyxml2::XMLElement* parentElement);
    void addMemos(const std::list<std::shared_ptr<Memo>>& memos, tinyxml2::XMLElement* codeElement);

private:
    std::shared_ptr<Project> m_project;
    std::unique_ptr<tinyxml2::XMLDocument> m_document;
    tinyxml2::XMLElement* m_root = nullptr;
    tinyxml2::XMLElement* m_codes = nullptr;
    std::unique_ptr<RefiGuidGenerator> m_guids;
};
