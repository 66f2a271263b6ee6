#pragma once

#include "data/DocRange.h"
#include "gui/editor/QuotePolicy.h"

#include <memory>
#include <optional>
#include <vector>

class AIMetaInfo;

/// Cites the source range of ordinary texts and memos below a group; a click on the label pins
/// that source (a memo's label pins the commented passage, an AI dialogue's copy of a quoted
/// passage pins the anchored original). Labels need block-style bit 2.
class DefaultQuotePolicy : public QuotePolicy {
public:
    DefaultQuotePolicy();
    ~DefaultQuotePolicy() override;

    bool shouldShowQuote(Block* block) const override;
    wxString generateLabel(Block* block) const override;
    bool isQuoteClickable(Block* block) const override;
    void onQuoteClick(Block* block, const wxString& searchText, SearchMode mode) const override;
    bool needsRefreshForDocumentChange(Block* block, Document* document) const override;
    QuoteStyles& getQuoteStyles(Block* block) const override;

    /// The source range a click on the group's label leads to; none without one.
    std::optional<DocRange> computeTargetRange(Block* block) const;
    /// The shown range of the block's run of one document, up to the block's end.
    std::optional<DocRange> computeOriginRange(Block* block) const;

private:
    std::unique_ptr<QuoteStyles> m_quoteStyles;
};

/// Cites one fixed document range (the source of a prompt); never clickable.
class StaticSourceQuotePolicy : public DefaultQuotePolicy {
public:
    StaticSourceQuotePolicy(const std::shared_ptr<Document>& document, const Range& range);

    wxString generateLabel(Block* block) const override;
    bool isQuoteClickable(Block* block) const override;
    void onQuoteClick(Block* block, const wxString& searchText, SearchMode mode) const override;
    bool needsRefreshForDocumentChange(Block* block, Document* document) const override;

private:
    std::shared_ptr<Document> m_document;
    Range m_range;
};

/// AI impulse memos of AI comments: cites the language model (when `showQuote`) and, below an
/// impulse shown completely, invites a memo of the user until one follows the impulse (when
/// `showFollowUp`). A click on the label pins the AI meta information.
class AIImpulsQuotePolicy : public QuotePolicy {
public:
    AIImpulsQuotePolicy(bool showFollowUp, bool showQuote);
    ~AIImpulsQuotePolicy() override;

    bool shouldShowQuote(Block* block) const override;
    wxString generateLabel(Block* block) const override;
    bool isQuoteClickable(Block* block) const override;
    void onQuoteClick(Block* block, const wxString& searchText, SearchMode mode) const override;
    bool shouldShowFollowUp(Block* block) const override;
    wxString generateFollowUpText(Block* block) const override;
    wxString generateFollowUpLink(Block* block) const override;
    bool needsRefreshForDocumentChange(Block* block, Document* document) const override;
    QuoteStyles& getQuoteStyles(Block* block) const override;
    int getQuotePlacement(Block* block) const override;
    std::vector<Block*> determineAffectedBlocksAfterInsertBlock(Block* block) const override;
    std::vector<Block*> determineAffectedBlocksAfterInsertPassage(Passage* passage,
                                                                  Block* block) const override;

    /// Exactly an AI impulse whose owner exists and is exactly an AI comment.
    static bool isAISourceDocument(const std::shared_ptr<Document>& document);
    /// An AI source document not yet answered by a plain memo right after it.
    static bool allowsMemo(const std::shared_ptr<Document>& document);
    /// The first AI meta information over the block's range; none without.
    static std::shared_ptr<AIMetaInfo> getAIMetaInfo(Block* block);
    static Block* findNextBlockInSameDocument(Block* block);
    /// The block's run shows its document from 0 to its end and no later block shows it.
    static bool isDocumentCompletelyShown(Block* block);

private:
    std::unique_ptr<QuoteStyles> m_quoteStyles;
    bool m_showFollowUp;
    bool m_showQuote;
};

/// The AI dialogue view: one label after each run of one model's answer or one speaker's turn,
/// naming the model. Labels need block-style bit 2.
class AIDialogChatQuotePolicy : public QuotePolicy {
public:
    AIDialogChatQuotePolicy();
    ~AIDialogChatQuotePolicy() override;

    bool shouldShowQuote(Block* block) const override;
    wxString generateLabel(Block* block) const override;
    bool isQuoteClickable(Block* block) const override;
    void onQuoteClick(Block* block, const wxString& searchText, SearchMode mode) const override;
    bool needsRefreshForDocumentChange(Block* block, Document* document) const override;
    QuoteStyles& getQuoteStyles(Block* block) const override;
    std::vector<Block*> determineAffectedBlocksAfterInsertBlock(Block* block) const override;
    std::vector<Block*> determineAffectedBlocksAfterInsertPassage(Passage* passage,
                                                                  Block* block) const override;

    static std::shared_ptr<AIMetaInfo> getAIMetaInfo(Block* block);
    static Block* findNextChatBlock(Block* block);

private:
    std::unique_ptr<QuoteStyles> m_quoteStyles;
};

/// Asks its policies in order: the first that shows a label answers the label questions, the
/// first that shows a follow-up the follow-up questions.
class CompositeQuotePolicy : public QuotePolicy {
public:
    explicit CompositeQuotePolicy(std::vector<std::shared_ptr<QuotePolicy>> policies);

    bool shouldShowQuote(Block* block) const override;
    wxString generateLabel(Block* block) const override;
    bool isQuoteClickable(Block* block) const override;
    void onQuoteClick(Block* block, const wxString& searchText, SearchMode mode) const override;
    bool shouldShowFollowUp(Block* block) const override;
    wxString generateFollowUpText(Block* block) const override;
    wxString generateFollowUpLink(Block* block) const override;
    bool needsRefreshForDocumentChange(Block* block, Document* document) const override;
    QuoteStyles& getQuoteStyles(Block* block) const override;
    int getQuotePlacement(Block* block) const override;
    std::vector<Block*> determineAffectedBlocksAfterInsertBlock(Block* block) const override;
    std::vector<Block*> determineAffectedBlocksAfterInsertPassage(Passage* passage,
                                                                  Block* block) const override;

    /// The first member showing a label at the block (remembered as the last selection).
    QuotePolicy* selectPolicy(Block* block) const;
    /// The first member showing a follow-up at the block.
    QuotePolicy* selectFollowUpPolicy(Block* block) const;

private:
    /// The members' lists for the query, concatenated in member order.
    template <typename Query> std::vector<Block*> collectFromMembers(const Query& query) const;

    std::vector<std::shared_ptr<QuotePolicy>> m_policies;
    mutable QuotePolicy* m_lastSelected = nullptr;
};
