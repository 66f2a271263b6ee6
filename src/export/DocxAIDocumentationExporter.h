#pragma once

#include "export/DocxExporterBase.h"

#include <list>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class AIDialog;
class AIMetaInfo;
class Comment;
class Document;
class Memo;
class Passage;
class Project;

/// The AI documentation as a Word document: every AI dialogue with its analysed passage, its
/// conversation and its memos, the AI impulses on texts, the comments on all AI impulses and
/// what hangs on AI comments; after each piece of AI text the language models and prompts that
/// made it, and at the end the wording of every prompt used, under ids numbered per category in
/// order of first use. With a dialogue given, the same for that dialogue alone. Reads the model
/// without locks while the main thread waits.
class DocxAIDocumentationExporter : public DocxExporterBase {
public:
    /// Under which kind of AI content a prompt is listed; the id prefix follows from it.
    enum PromptCategory { DIALOG = 0, IMPULS = 1, IMPULS_SHORT = 2 };

    /// One entry of the catalogue of used prompts.
    struct PromptRef {
        std::string id;
        std::shared_ptr<AIMetaInfo> metaInfo;
        PromptCategory category = DIALOG;
    };

    explicit DocxAIDocumentationExporter(std::shared_ptr<Project> project);
    DocxAIDocumentationExporter(std::shared_ptr<Project> project, std::shared_ptr<AIDialog> dialog);

    void doExport(const boost::filesystem::path& file) override;
    /// Whether the project holds anything the documentation of the whole project lists: an AI
    /// dialogue, an AI impulse on a text, a memo on the AI impulses' code or an AI comment with
    /// a memo. Without any, the document would be empty.
    static bool hasAIContent(const std::shared_ptr<Project>& project);

    // Sections; each tells whether it wrote anything.
    bool exportSingleAIDialog();
    bool exportAIDialogs();
    bool exportAITextImpulses();
    bool exportAIImpulses();
    bool exportAllAIImpulsesComment();
    void exportUsedPrompts();

    // Building blocks.
    void exportAIDialog(const std::shared_ptr<AIDialog>& dialog, int level, bool withTitle);
    void exportDialogMemos(const std::shared_ptr<AIDialog>& dialog, int level);
    void exportAITextImpuls(const std::shared_ptr<Memo>& memo, const std::wstring& textName);
    void exportImpulsWithReferenceAndMetaInfos(const std::shared_ptr<Memo>& memo,
                                               PromptCategory category, bool skipVersionLine,
                                               bool indented);
    void exportWithAIBackground(const std::shared_ptr<Document>& document, bool skipVersionLine,
                                bool indented);
    void exportImpulsMetaInfosWithAIBackground(const std::shared_ptr<Memo>& memo,
                                               PromptCategory category);
    void exportAICommentMemos(const std::shared_ptr<Comment>& comment,
                              const std::list<std::shared_ptr<Memo>>& memos);
    void exportPassageWithAICommentBackground(const std::shared_ptr<Passage>& passage);
    void exportTokensWithInlineMemos(const std::list<DocumentToken>& tokens, bool italic);
    /// The memos of the comments over the token that end with it; whether one was written.
    bool exportCompletedInlineComments(const DocumentToken& token,
                                       std::set<const Comment*>& written);
    void exportCommentMemo(const std::shared_ptr<Comment>& comment);
    void exportMemoAsComment(const std::shared_ptr<Memo>& memo, bool inlineMemo, bool ai);

    // Models and prompts.
    /// Each AI meta information over the document once, in the order of its first range.
    static std::vector<std::shared_ptr<AIMetaInfo>>
    collectAIMetaInfos(const std::shared_ptr<Document>& document);
    /// The id of the meta information's prompt under the category, made on first use.
    std::string getOrCreatePromptId(const std::shared_ptr<AIMetaInfo>& metaInfo,
                                    PromptCategory category);
    /// The "LLMs and prompts" heading with its model and prompt lines.
    bool exportAIMetaInfos(const std::shared_ptr<Document>& document, PromptCategory category,
                           unsigned char level);
    /// The models and prompt ids in one line; empty without AI meta information.
    std::string buildCompactAIMetaInfoText(const std::shared_ptr<Document>& document,
                                           PromptCategory category);
    bool exportAIMetaInfosCompact(const std::shared_ptr<Document>& document,
                                  PromptCategory category);

    const std::vector<PromptRef>& getPromptRefs() const { return m_promptRefs; }
    static std::string promptPrefix(PromptCategory category);

private:
    /// The sorted distinct model labels and the prompt ids of a document.
    std::pair<std::set<std::string>, std::vector<std::string>>
    labelsAndIds(const std::shared_ptr<Document>& document, PromptCategory category);
    void sectionHeading(const char* key);

    std::shared_ptr<Project> m_project;
    std::unordered_map<std::string, PromptRef> m_promptRefsByKey;
    std::vector<PromptRef> m_promptRefs;
    int m_dialogPromptCounter = 0;
    int m_impulsPromptCounter = 0;
    int m_impulsShortPromptCounter = 0;
    std::shared_ptr<AIDialog> m_dialog;
};
