#pragma once

#include "data/Document.h"

#include <wx/string.h>

#include <memory>
#include <vector>

class Block;
class Passage;
class QuoteStyles;

/// Decides for a block group whether a quote label (a short citation of the shown text's source)
/// and a follow-up link appear below it, what they say and how they look, what a click on the
/// label does, and which blocks lay out their labels again after an insertion. Policies carry no
/// state the blocks rely on; an editor shares one among its blocks (held in shared pointers).
/// Main thread only.
class QuotePolicy {
public:
    virtual ~QuotePolicy() = default;

    virtual bool shouldShowQuote(Block* block) const = 0;
    virtual wxString generateLabel(Block* block) const = 0;
    virtual bool isQuoteClickable(Block* block) const = 0;
    /// The label of `block` was clicked in a view searching `searchText` in `mode`.
    virtual void onQuoteClick(Block* block, const wxString& searchText, SearchMode mode) const = 0;
    /// Default: no follow-up.
    virtual bool shouldShowFollowUp(Block* block) const;
    /// Default: empty.
    virtual wxString generateFollowUpText(Block* block) const;
    /// Default: empty.
    virtual wxString generateFollowUpLink(Block* block) const;
    /// Whether a change of `document` changes the label of `block`.
    virtual bool needsRefreshForDocumentChange(Block* block, Document* document) const = 0;
    virtual QuoteStyles& getQuoteStyles(Block* block) const = 0;
    /// 1: the follow-up is laid out before the label, which stands outside a memo surface;
    /// 0: the follow-up comes after the label. Default 1.
    virtual int getQuotePlacement(Block* block) const;
    /// Blocks whose labels must be laid out again after `block` was inserted. Default: none.
    virtual std::vector<Block*> determineAffectedBlocksAfterInsertBlock(Block* block) const;
    /// Blocks whose labels must be laid out again after `passage` was inserted. Default: none.
    virtual std::vector<Block*> determineAffectedBlocksAfterInsertPassage(Passage* passage,
                                                                          Block* block) const;
};

/// The policy of blocks before any quoting is configured: shows no label and no follow-up,
/// ignores clicks and never needs a refresh.
class NoQuotePolicy : public QuotePolicy {
public:
    NoQuotePolicy();
    ~NoQuotePolicy() override;

    bool shouldShowQuote(Block* block) const override;
    wxString generateLabel(Block* block) const override;
    bool isQuoteClickable(Block* block) const override;
    void onQuoteClick(Block* block, const wxString& searchText, SearchMode mode) const override;
    bool needsRefreshForDocumentChange(Block* block, Document* document) const override;
    /// The styles of the first quote look.
    QuoteStyles& getQuoteStyles(Block* block) const override;

    /// One shared instance.
    static std::shared_ptr<QuotePolicy> getInstance();

private:
    std::unique_ptr<QuoteStyles> m_styles;
};
