#pragma once

#include "gui/player/PlayerTestSupport.h"

#include "gui/editorwindow/Editor.h"
#include "gui/editorwindow/EditorSyncController.h"
#include "gui/filedialogs/Files.h"
#include "gui/theming/Theme.h"
#include "gui/wiring/PlayerSyncController.h"
#include "support/EventWaits.h"

#include <wx/weakref.h>

#include <vector>

namespace wiringtest {

using namespace playertest;

/// Players over fake engines, registered with the synchronisation controller, and editors on
/// texts with existing media files.
class PlayerWiringTest : public PlayerFixture {
protected:
    ~PlayerWiringTest() override
    {
        for (const wxWeakRef<wxWindow>& player : m_players) {
            if (player) {
                player->Destroy();
            }
        }
        testsupport::waitForInputHandled();
    }
    MediaPlayer* player(FakePlayer*& fake)
    {
        MediaPlayer* made = fakeMediaPlayer(fake);
        m_players.emplace_back(made);
        return made;
    }
    Editor* editorOn(const std::shared_ptr<Text>& shown)
    {
        auto* editor = new Editor(frame, wxID_ANY, THEME_VIEW_EDITOR);
        frame->GetSizer()->Add(editor, 1, wxEXPAND);
        frame->Layout();
        editor->addText(shown, 0, -1, false, nullptr);
        editor->renderAll(false, wxString());
        testsupport::waitForInputHandled();
        return editor;
    }
    /// A text with media (an existing file) and the given content.
    std::shared_ptr<Text> recordedText(const std::wstring& name, const std::wstring& content)
    {
        const auto file = dir.writeFile(wxString(name).ToStdString() + ".wav", "x");
        auto made = DocumentRegistry::createText(name, content, {}, project);
        DocumentRegistry::insert(made, -1, project, false);
        made->setMedia(Media(file.wstring()));
        return made;
    }

private:
    /// Weak: a test may destroy a player itself.
    std::vector<wxWeakRef<wxWindow>> m_players;
};

}  // namespace wiringtest
