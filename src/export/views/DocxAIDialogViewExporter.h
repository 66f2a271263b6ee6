#pragma once

#include "export/AIDialogViewExportData.h"
#include "export/views/DocxViewExporterBase.h"

#include <list>
#include <memory>
#include <string>
#include <vector>

class AIDialogChatQuotePolicy;
class Block;
class Document;
class Memo;

/// The AI dialogue view as a Word document: the dialogue's name, the note on the interpretation
/// method, the quoted passage with the memos shown in it and its reference, the chat with the
/// model label that closes each AI answer, and the comments of the view's comment area.
class DocxAIDialogViewExporter : public DocxViewExporterBase {
public:
    /// Which reference line follows a group of blocks.
    enum ReferenceMode { NONE = 0, SOURCE = 1, CHAT = 2 };

    /// Main thread: makes the chat's quote policy, which the labels come from.
    explicit DocxAIDialogViewExporter(AIDialogViewExportData data);

    void doExport(const boost::filesystem::path& file) override;

    /// Whether a reference line was written.
    bool exportEditorArea(const Block* first, bool source, ReferenceMode mode);
    void exportChatArea(const Block* first);
    void exportTokenList(const std::list<DocumentToken>& tokens, bool source);
    bool exportReference(const std::list<Block*>& blocks, ReferenceMode mode);
    bool exportReference(const std::wstring& text, bool source);
    /// The model label after the block that ends an AI answer; empty elsewhere.
    std::wstring buildAIDialogChatReferenceString(const std::list<Block*>& blocks) const;
    static bool hasExportableComments(const std::vector<std::shared_ptr<Memo>>& memos);
    void exportCommentArea(const std::vector<std::shared_ptr<Memo>>& memos);

private:
    AIDialogViewExportData m_data;
    std::shared_ptr<AIDialogChatQuotePolicy> m_chatPolicy;
    std::shared_ptr<Document> m_lastMemoDocument;
};
