#include "gui/accountprefs/AccountPageSupport.h"

#include "gui/preferences/PreferencePanel.h"

void accountpages::showOutcome(PreferencePanel& page, FeedbackBanner* banner, const wxString& text,
                               FeedbackBanner::Severity severity)
{
    if (banner == nullptr) {
        return;
    }
    banner->showFeedback(text, severity);
    page.Layout();
    page.scrollTo(0, 1);
}
