#pragma once

#include "export/DocxExporterBase.h"

#include <memory>

class Groupable;
class Memo;
class Memoable;
class Project;
class Text;

/// The case summaries as a Word document: per text of the project its own plain memos, then
/// under "MEMOS" the plain memos of its ordinary comments, each with the line telling where its
/// comment lies. AI impulses and the memos of AI comments are left out.
class DocxCaseSummariesExporter : public DocxExporterBase {
public:
    explicit DocxCaseSummariesExporter(std::shared_ptr<Project> project);

    void doExport(const boost::filesystem::path& file) override;

    void exportText(const std::shared_ptr<Text>& text);
    void exportTextComments(const std::shared_ptr<Text>& text);
    void exportPassageMemos(const std::shared_ptr<Text>& text);
    /// The memo and its source line; whether the line was written.
    bool exportMemoWithSource(const std::shared_ptr<Memo>& memo);

private:
    std::shared_ptr<Project> m_project;
};

/// The group comments as a Word document: per group its plain memos, then each living member
/// (texts, AI dialogues and the other groupable items) with its plain memos.
class DocxGroupCommentsExporter : public DocxExporterBase {
public:
    explicit DocxGroupCommentsExporter(std::shared_ptr<Project> project);

    void doExport(const boost::filesystem::path& file) override;

    void exportGroup(const std::shared_ptr<class Group>& group);
    /// The plain memos separated by bold rules; one empty comment paragraph when there are none.
    void exportClassicComments(const Memoable& memoable);
    void exportMember(const std::shared_ptr<Groupable>& groupable);
    void insertHeadingWithCharStyle(const std::string& text, int level,
                                    const std::string& charStyle);

private:
    std::shared_ptr<Project> m_project;
};
