/*
 * Builds and tears down the surroundings of a pin board test: editor preferences in a temporary
 * folder, a default command stack, a frame and the board. Global settings are replaced in the
 * constructor and put back in the destructor, once the windows are gone. Test data is made through
 * commands, as in the program. For clicks, a painted scope is looked up on its canvas, its centre
 * is converted to screen coordinates and the simulator clicks there, after which the pending
 * events are handled so that a test can check the result at once.
 */
#pragma once

// An active project with the English texts and a shown main window standing in for the
// program's, on which a pin board is built; helpers find and click the painted parts of pins
// and popup rows on the screen.
#include "calculation/CalculationFixture.h"

#include "commands/DocumentCommand.h"
#include "data/Memo.h"
#include "gui/draw/WindowCapture.h"
#include "gui/editorwindow/PreferenceEditorController.h"
#include "gui/painted/PaintedSizer.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/painted/rows/PaintedEntity.h"
#include "gui/pinboard/Pin.h"
#include "gui/pinboard/PinBoard.h"
#include "gui/pinboard/PinEntityFactory.h"
#include "settings/Inits.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include "gui/controls/ControlsTestSupport.h"
#include "gui/draw/ScrollTestSupport.h"
#include "support/EventWaits.h"
#include "support/TempDir.h"

#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

#include <optional>
#include <string>

namespace pinboardtest {

using controlstest::settle;

class PinBoardFixture : public CalculationFixture {
protected:
    PinBoardFixture() : m_editorPrefs(wxString::FromUTF8((m_dir / "e.pref").string()))
    {
        controlstest::logToStderr();
        controlstest::useDefaultHotkeys();
        Inits::setMainPrefs(wxString(m_dir.path().string() + "/"));
        m_editorPrefs.Add(PREFID_EDITOR_GLOBAL_ZOOM_PERCENT, 100, true);
        // setPreferences() hands back the preferences used so far, and the destructor needs them
        // to restore the global state.
        m_previousPrefs = PreferenceEditorController::getInstance().setPreferences(&m_editorPrefs);
        CommandRegistry::setDefaultStackFor(m_project);
        frame = new wxFrame(nullptr, wxID_ANY, "main", wxPoint(0, 0), wxSize(300, 200));
        frame->Show();
        board = new PinBoard(frame);
    }
    ~PinBoardFixture() override
    {
        // The windows go first and the event loop turns, so that their deferred deletion still
        // finds the fixture's preferences in place. Only then is the pointer to m_editorPrefs
        // replaced, before that member dies.
        board->Destroy();
        frame->Destroy();
        testsupport::waitForInputHandled();
        PreferenceEditorController::getInstance().setPreferences(m_previousPrefs);
        CommandRegistry::unsetDefaultStack();
    }

    /// A text of the project with its content and one memo per entry of `memos`.
    std::shared_ptr<Text> textWith(const std::wstring& name, const std::wstring& content,
                                   const std::vector<std::wstring>& memos = {},
                                   const std::vector<int>& paragraphStarts = {0})
    {
        DocumentCommand::createNewTextCommand(name, content, paragraphStarts, nullptr, m_project)
            ->execute();
        // The new text is picked up as the most recent document, so no other document may be
        // created between the command and this line.
        auto made = std::dynamic_pointer_cast<Text>(DocumentRegistry::getRecent());
        for (const std::wstring& memo : memos) {
            DocumentCommand::createNewMemoCommand(made, memo, {0})->execute();
        }
        return made;
    }

    /// Lets the board settle at a width of `pins` pin widths.
    void sizeBoard(double pins)
    {
        // Fractions of a pin are allowed and the product is cut to whole pixels: with a pin width
        // of 300, a value of 2.4 asks for 720.
        board->SetSize(static_cast<int>(pins * board->getPinWidth()), 550);
        testsupport::waitForInputHandled();
    }

    std::vector<Pinable> boardPinables() const
    {
        std::vector<Pinable> pinables;
        for (Pin* pin : board->getPins()) {
            pinables.push_back(pin->getPinable());
        }
        return pinables;
    }

    /// The screen centre of the scope `id` of the entity row of `header` drawn on `canvas`.
    static std::optional<wxPoint> scopeOnScreen(Q7Canvas* canvas, PaintedSizer* header, ScopeId id)
    {
        PaintedEntity* row = PinEntityFactory::findEntity(header);
        if (row == nullptr) {
            return std::nullopt;
        }
        // The scope passed in serves as a search key made of the row and SCOPE_FULL, with an empty
        // rectangle. The real rectangle comes from the scope that is found.
        const auto full = canvas->getPaintedPanel().findScope(
            PaintedScope(static_cast<Painted*>(row), wxRect(), SCOPE_FULL));
        if (!full) {
            return std::nullopt;
        }
        const wxRect rect = full->getRect();
        // Walks along the middle line of the row from its last pixel to the left, so the rightmost
        // match wins. With x 10 and width 5 it tries 14 down to 10.
        for (int x = rect.GetRight(); x >= rect.x; --x) {
            std::vector<PaintedScope> under;
            canvas->findScopesByClickOrder(wxPoint(x, rect.y + rect.height / 2), under);
            for (const PaintedScope& scope : under) {
                if (scope.getId() == id && scope.hasPainted()) {
                    const wxRect& hit = scope.getRect();
                    return canvas->virtualToScreenPos(
                        wxPoint(hit.x + hit.width / 2, hit.y + hit.height / 2));
                }
            }
        }
        return std::nullopt;
    }

    /// The screen point a little inside the left end of the entity row of `header`.
    static std::optional<wxPoint> rowOnScreen(Q7Canvas* canvas, PaintedSizer* header)
    {
        PaintedEntity* row = PinEntityFactory::findEntity(header);
        const auto full = row != nullptr ? canvas->getPaintedPanel().findScope(PaintedScope(
                                               static_cast<Painted*>(row), wxRect(), SCOPE_FULL))
                                         : std::nullopt;
        if (!full) {
            return std::nullopt;
        }
        const wxRect rect = full->getRect();
        return canvas->virtualToScreenPos(wxPoint(rect.x + 40, rect.y + rect.height / 2));
    }

    bool clickAt(const wxPoint& point)
    {
        // When the pointer cannot be placed no click is sent, so a false result means that nothing
        // was pressed.
        if (!scrolltest::movePointer(simulator, point)) {
            return false;
        }
        simulator.MouseClick();
        testsupport::waitForInputHandled();
        return true;
    }

    void saveScreenshot(wxWindow* window, const std::string& name)
    {
        const char* root = std::getenv("Q7_TEST_SOURCE_DIR");
        const wxString folder =
            wxString::FromUTF8(root != nullptr ? root : ".") + "/build/screenshots";
        wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        // The PNG handler has to be registered before SaveFile() can write the picture.
        wxInitAllImageHandlers();
        // With the pointer moved off, the picture does not show a hover state left over from an
        // earlier click.
        WindowCapture::movePointerAway();
        const wxImage picture = WindowCapture::captureWhenSettled(window, 5000);
        // A failed ASSERT leaves only this helper. The calling test is marked as failed but
        // carries on.
        ASSERT_TRUE(picture.IsOk());
        EXPECT_TRUE(picture.SaveFile(folder + "/" + wxString::FromUTF8(name), wxBITMAP_TYPE_PNG));
    }

    /// Buttons and canvases take their clicks through the global event catchers.
    controlstest::CatcherFilter catcher;
    // Must stay declared before m_editorPrefs, whose initialiser builds its file path from this
    // folder.
    TempDir m_dir;
    PreferenceManager m_editorPrefs;
    PreferenceManager* m_previousPrefs = nullptr;
    wxFrame* frame = nullptr;
    PinBoard* board = nullptr;
    wxUIActionSimulator simulator;
};

}  // namespace pinboardtest
