/*
 * Gives the answers of a quote policy that quotes nothing: the base class supplies defaults for
 * follow-ups, placement and affected blocks, and the do-nothing policy fills in the rest. None of
 * the methods reads its arguments, so null blocks do no harm here.
 */
#include "gui/editor/QuotePolicy.h"

#include "gui/editor/QuoteStyles.h"

bool QuotePolicy::shouldShowFollowUp(Block* /*block*/) const
{
    return false;
}

wxString QuotePolicy::generateFollowUpText(Block* /*block*/) const
{
    return {};
}

wxString QuotePolicy::generateFollowUpLink(Block* /*block*/) const
{
    return {};
}

int QuotePolicy::getQuotePlacement(Block* /*block*/) const
{
    return 1;
}

std::vector<Block*> QuotePolicy::determineAffectedBlocksAfterInsertBlock(Block* /*block*/) const
{
    return {};
}

std::vector<Block*> QuotePolicy::determineAffectedBlocksAfterInsertPassage(Passage* /*passage*/,
                                                                           Block* /*block*/) const
{
    return {};
}

NoQuotePolicy::NoQuotePolicy() : m_styles(std::make_unique<QuoteStyles>(THEME_QUOTE_1))
{
}

// Defined here, where `QuoteStyles` is a complete type; the header just declares it, and the
// unique pointer needs the full type to delete it.
NoQuotePolicy::~NoQuotePolicy() = default;

bool NoQuotePolicy::shouldShowQuote(Block* /*block*/) const
{
    return false;
}

wxString NoQuotePolicy::generateLabel(Block* /*block*/) const
{
    return {};
}

bool NoQuotePolicy::isQuoteClickable(Block* /*block*/) const
{
    return false;
}

void NoQuotePolicy::onQuoteClick(Block* /*block*/, const wxString& /*searchText*/,
                                 SearchMode /*mode*/) const
{
}

bool NoQuotePolicy::needsRefreshForDocumentChange(Block* /*block*/, Document* /*document*/) const
{
    return false;
}

QuoteStyles& NoQuotePolicy::getQuoteStyles(Block* /*block*/) const
{
    return *m_styles;
}

std::shared_ptr<QuotePolicy> NoQuotePolicy::getInstance()
{
    // Built on the first call; each caller shares it, and with it the one `m_styles` object that
    // `getQuoteStyles` hands out for changing.
    static const std::shared_ptr<QuotePolicy> instance = std::make_shared<NoQuotePolicy>();
    return instance;
}
