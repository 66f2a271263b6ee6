// Closing the main window while the text view holds a recording: the view's controllers go
// before its child windows, and the player, destroyed last, clears its media (listeners see the
// clearing) without reaching them, whether the video window is still there or went first.
#include "MainFrameTestSupport.h"

#include "data/DocumentRegistry.h"
#include "data/Media.h"
#include "data/Project.h"
#include "data/Text.h"
#include "gui/player/MediaPlayer.h"
#include "gui/player/VideoDlg.h"
#include "gui/textview/TextViewArea.h"

#include <wx/weakref.h>

namespace {

using controlstest::settle;
using controlstest::waitFor;

/// Counts the clearing notifications of a player; it outlives the player.
struct ClearingListener {
    SlotResult onProviderCleared(Q7MediaPlayerActionSlotData)
    {
        ++providerCleared;
        return SlotResult::NEXT_SLOT;
    }
    SlotResult onMediaCleared(Q7MediaPlayerActionSlotData)
    {
        ++mediaCleared;
        return SlotResult::NEXT_SLOT;
    }
    int providerCleared = 0;
    int mediaCleared = 0;
};

}  // namespace

TEST(MainFrameClosing, TheTextViewsPlayerClearsItsRecordingLast)
{
    struct Case {
        const char* name;
        bool videoWindowFirst;
    };
    const Case cases[] = {{"video window still there", false}, {"video window gone first", true}};
    mainframetest::usePreferencesAndTexts();
    controlstest::logToStderr();
    controlstest::useDefaultHotkeys();
    mainframetest::useMode(GlobalMode::TRANSCRIPTION);
    TempDir dir;
    const auto recording = dir.writeFile("Interview.wav", "not played: the engine is quiet");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wxWeakRef<MainFrame> main = new MainFrame(wxPoint(0, 0), wxSize(1200, 800));
        controlstest::showAndActivate(main);
        main->finishStartup();
        auto text = DocumentRegistry::createText(L"Interview", L"Well, we started.", {},
                                                 Project::getActiveProject());
        text->setMedia(Media(recording.wstring()));
        DocumentRegistry::insert(text, -1, Project::getActiveProject(), false);
        TextViewArea* view = main->getTextViewArea();
        view->showText(text);
        MediaPlayer* player = view->getPlayer();
        ASSERT_EQ(player->getData().mediaProvider.lock(), text);
        ClearingListener listener;
        player->connectQ7MediaPlayerAction(Q7MediaPlayerAction::MEDIA_PROVIDER_CLEARED,
                                           &ClearingListener::onProviderCleared, &listener);
        player->connectQ7MediaPlayerAction(Q7MediaPlayerAction::MEDIA_CLEARED,
                                           &ClearingListener::onMediaCleared, &listener);
        if (c.videoWindowFirst) {
            wxWeakRef<VideoDlg> video = player->getVideoDlg();
            ASSERT_TRUE(video);
            video->Destroy();
            ASSERT_TRUE(waitFor([&] { return !video; }, 5000));
            EXPECT_EQ(player->getVideoDlg(), nullptr);
        }

        main->Destroy();
        ASSERT_TRUE(waitFor([&] { return !main; }, 5000));
        EXPECT_EQ(listener.providerCleared, 1);
        EXPECT_EQ(listener.mediaCleared, 1);
    }
}
