/*
 * Sets the recording of one text and offers to set those found in the same folder for other texts.
 * An answer remembered for the question decides first whether the folder is searched; hits without
 * a remembered answer lead to the dialog. Whatever matches are left then run in one command chain,
 * after the command for the text itself.
 */
#include "gui/player/MediaAssignment.h"

#include "commands/CommandChain.h"
#include "commands/DocumentCommand.h"
#include "data/Text.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/player/PlayerTexts.h"
#include "gui/styles/BaseSizes.h"
#include "media/MediaMatcher.h"
#include "utils/Converter.h"
#include "utils/Definitions.h"

#include <boost/filesystem/path.hpp>

void MediaAssignment::assignMedia(wxTopLevelWindow* window, const std::shared_ptr<Text>& text,
                                  const std::wstring& mediaPath)
{
    if (!text) {
        return;
    }
    const std::shared_ptr<Project> project = text->getProject();
    // Empty when no answer was remembered. With 5103 (ASSIGN) and three matches the chain runs
    // four commands without a question; with 5104 (SKIP) it runs just the one for `text`.
    const std::optional<int> remembered =
        MessageDlg::getSuppressedAnswer(PREFID_ASSIGN_FOUND_MEDIA_HINT, MessageDlg::YES_NO);
    std::vector<MediaMatch> matches;
    // A remembered "Skip" turns the folder search off altogether.
    if (!remembered || *remembered == ASSIGN) {
        matches = MediaMatcher::findMatches(Converter::wstr2BoostPath(mediaPath).parent_path(),
                                            project, text);
        if (!matches.empty() && !remembered && !askForAssignment(window)) {
            matches.clear();
        }
    }
    CommandChain chain(project, -1);
    chain.add(
        [text, mediaPath] { return DocumentCommand::createSetMediaCommand(text, mediaPath); });
    // Each function holds its own copy of the match, so it doesn't depend on the loop variable.
    for (const MediaMatch& match : matches) {
        chain.add([match] {
            return DocumentCommand::createSetMediaCommand(match.text, match.mediaPath);
        });
    }
    chain.execute();
}

bool MediaAssignment::askForAssignment(wxTopLevelWindow* window)
{
    MessageDlg dlg(window, wxString(), MessageDlg::CUSTOM);
    dlg.addLabel(playertexts::text("ASSIGN_FOUND_MEDIA_TITLE"), FONT_6, ZERO_BASE, false);
    dlg.addLabel(playertexts::text("ASSIGN_FOUND_MEDIA_TEXT"), MESSAGE_DIALOG_LABEL_MARGIN_TOP,
                 false);
    dlg.addLabel(playertexts::text("ASSIGN_FOUND_MEDIA_QUESTION"), MESSAGE_DIALOG_LABEL_MARGIN_TOP,
                 false);
    dlg.addButton(ASSIGN, "ASSIGN_FOUND_MEDIA_ASSIGN");
    dlg.addButton(SKIP, "ASSIGN_FOUND_MEDIA_SKIP");
    // Closing the dialog without pressing a button counts as SKIP, so the caller drops the
    // matches.
    dlg.setDefaultCloseAction(SKIP);
    dlg.setFocusButtonAfterShow(ASSIGN);
    return dlg.open(PREFID_ASSIGN_FOUND_MEDIA_HINT) == ASSIGN;
}
