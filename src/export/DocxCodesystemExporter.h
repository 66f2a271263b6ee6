#pragma once

#include "export/DocxExporterBase.h"

#include <list>
#include <map>
#include <memory>
#include <string>

class Code;
class Coding;
class Memo;

/// The code system as a Word document with its thematic summaries: the code tree as an
/// indented outline marked in the codes' colours, then per code (in tree order, each sub-code
/// section repeating its ancestry in headings) its plain memos and every coded passage with its
/// reference, the memos of comments ending inside a passage shown at the comment's end. Codings
/// in AI-made memos are left out. Reads the registries without locks while the main thread
/// waits.
class DocxCodesystemExporter : public DocxExporterBase {
public:
    explicit DocxCodesystemExporter(std::shared_ptr<Code> root);

    void doExport(const boost::filesystem::path& file) override;

    void exportCodesystem();
    void exportSubcodeTree(const std::shared_ptr<Code>& code, int depth);
    void exportCodes();
    void exportSubcodes(const std::shared_ptr<Code>& code, const std::list<std::string>& path);
    void exportData(const std::shared_ptr<Code>& code);
    void exportCodings(const std::shared_ptr<Code>& code);
    void exportCoding(const std::shared_ptr<Coding>& coding);
    /// The plain memos of ordinary comments over the coding, by the position where each comment
    /// ends, clamped into the coding.
    std::map<int, std::list<std::shared_ptr<Memo>>>
    collectInlineMemos(const std::shared_ptr<Coding>& coding) const;
    void exportTokenSegment(const std::list<DocumentToken>& tokens, bool continuation);
    void exportInlineMemos(const std::list<std::shared_ptr<Memo>>& memos);

    /// The comment shading of a token, without the AI comment's.
    static unsigned char stylingsForExport(const DocumentToken& token);

private:
    std::shared_ptr<Code> m_root;
};
