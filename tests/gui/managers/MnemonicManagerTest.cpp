// The text substitution panel on a shown window: alternating rows, undoable changes, the
// presets and the question that protects unsaved changes, export and import.
#include "gui/managers/MnemonicManager.h"
#include "commands/CommandRegistry.h"
#include "commands/MnemonicCommand.h"
#include "data/Mnemonics.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "gui/draw/WindowCapture.h"
#include "gui/filedialogs/Files.h"
#include "gui/managers/MnemonicEditDlg.h"
#include "gui/managers/MnemonicPresets.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/rows/PaintedMnemonic.h"
#include "settings/Inits.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include "ManagerRowsOnScreen.h"
#include "ManagerScreenshots.h"
#include "gui/PictureRegions.h"
#include "gui/controls/ControlsTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include <cstdlib>
#include <fstream>
#include <map>

namespace {

// Runs the substitution panel in a real window while replacing its dialogs with scripted answers.
// Questions, messages and file dialogs are recorded instead of shown, and `answerYes` and `chosen`
// decide how they end. The list of substitutions is a single shared instance, so it is emptied
// both before and after each test.
class MnemonicManagerTest : public ::testing::Test {
protected:
    MnemonicManagerTest()
    {
        controlstest::logToStderr();
        controlstest::useDefaultHotkeys();
        Inits::setMainPrefs(wxString(m_settings.path().string() + "/"));
        Inits::setLanguage();
        Project::setActiveProject(project);
        CommandRegistry::setDefaultStackFor(project);
        // Entries left in the shared instance would otherwise appear as rows in the new panel and
        // upset the counts.
        Mnemonics::getInstance().setMnemonics({});
        frame = new wxFrame(nullptr, wxID_ANY, "substitutions", wxPoint(40, 40), wxSize(420, 560));
        manager = MnemonicManager::create(frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(manager, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        frame->Layout();
        MnemonicManager::UserDialogs dialogs;
        // The answer is read when the question is asked, so a test can change `answerYes` between
        // two steps. It starts as false, which means no.
        dialogs.ask = [this](const wxString& text) {
            questions.push_back(text);
            return answerYes;
        };
        dialogs.tell = [this](const wxString& text) { told.push_back(text); };
        manager->setUserDialogs(dialogs);
        // The runner applies to all file dialogs, not just this panel's, so the previous one is
        // kept for the destructor to restore.
        m_previousRunner = Files::setDialogRunner([this](wxFileDialog& dialog) {
            // Recorded before the outcome is chosen, so cancelled dialogs leave their start folder
            // here too.
            folders.push_back(dialog.GetDirectory());
            // An empty `chosen` plays the user cancelling; anything else is returned as the one
            // selected path together with its folder.
            if (chosen.empty()) {
                return Files::DialogOutcome{wxID_CANCEL, {}, {}, 0};
            }
            return Files::DialogOutcome{wxID_OK, wxArrayString(1, chosen),
                                        wxFileName(chosen).GetPath(), 0};
        });
        controlstest::waitUntilShown(frame);
    }
    ~MnemonicManagerTest() override
    {
        // The installed runner captures this fixture and must be replaced before the fixture is
        // gone.
        Files::setDialogRunner(m_previousRunner);
        frame->Destroy();
        testsupport::waitForInputHandled();
        Mnemonics::getInstance().setMnemonics({});
        CommandRegistry::unsetDefaultStack();
        Project::setActiveProject(nullptr);
        ProjectRegistry::remove(project);
    }

    // Goes through a command instead of changing the list directly, so the entry can be undone and
    // counts as an unsaved change.
    void add(const wxString& abbreviation, const wxString& text)
    {
        MnemonicCommand::createAddMnemonicCommand(Mnemonic(abbreviation, text))->execute();
    }
    std::vector<wxString> abbreviations() const
    {
        std::vector<wxString> out;
        for (const Mnemonic& entry : Mnemonics::getInstance().getMnemonics()) {
            out.push_back(entry.getMnemonic());
        }
        return out;
    }
    /// The look index (0 white, 1 gray) of every row.
    std::vector<int> looks() const
    {
        std::vector<int> out;
        for (const PaintedSizerItem& item : manager->getRootSizer()->getSizerItems()) {
            const Painted* row = item.getReference().getPainted();
            // Compares with the gray styles only, so a row with any other styles is reported as 0.
            out.push_back(row->getStyles() == manager->getRowStyles(1) ? 1 : 0);
        }
        return out;
    }
    bool dirty() const { return mainPrefs->GetPrefBool(PREFID_MNEMONICS_DIRTY); }
    // Only builds a path in the temporary folder; nothing is created there.
    wxString file(const char* name) const
    {
        return wxString::FromUTF8((m_files.path() / name).string());
    }

    TempDir m_settings;
    TempDir m_files;
    std::shared_ptr<Project> project = ProjectRegistry::create();
    wxFrame* frame = nullptr;
    MnemonicManager* manager = nullptr;
    bool answerYes = false;
    std::vector<wxString> questions;
    std::vector<wxString> told;
    std::vector<wxString> folders;
    wxString chosen;
    Files::DialogRunner m_previousRunner;
};

}  // namespace

TEST_F(MnemonicManagerTest, RowsAlternateAndEveryChangeIsUndoable)
{
    // Five entries make the pattern end on the look it began with.
    for (const char* abbreviation : {"a", "b", "c", "d", "e"}) {
        add(abbreviation, wxString("text ") + abbreviation);
    }
    EXPECT_EQ(looks(), (std::vector<int>{0, 1, 0, 1, 0}));
    const int second = Mnemonics::getInstance().getMnemonics()[1].getId();
    MnemonicCommand::createRemoveMnemonicCommand(second)->execute();
    // Removing "b" moves "c" from index 1 + 1 to index 1, so its look must change from 0 to 1.
    // Rows that kept their old look would give 0, 0, 1, 0.
    EXPECT_EQ(looks(), (std::vector<int>{0, 1, 0, 1}));
    CommandRegistry::undo();
    EXPECT_EQ(abbreviations(), (std::vector<wxString>{"a", "b", "c", "d", "e"}));

    // Looks the id up by current position on each call, because drops and undo change which entry
    // stands at an index.
    const auto id = [](int index) {
        return Mnemonics::getInstance().getMnemonics()[index].getId();
    };
    // Drops "a" (index 0) after "d" (index 3). The target index refers to the list before the
    // move, so "a" ends at index 3, between "d" and "e".
    EXPECT_TRUE(manager->handleDrop(id(0), id(3), RelativePosition::AFTER));
    EXPECT_EQ(abbreviations(), (std::vector<wxString>{"b", "c", "d", "a", "e"}));
    EXPECT_FALSE(manager->handleDrop(id(2), id(2), RelativePosition::BEFORE)) << "onto itself";
    // One undo must bring back the first order. This also shows that the refused drop put no
    // command on the stack, since the undo would then have taken that one.
    CommandRegistry::undo();
    EXPECT_EQ(abbreviations(), (std::vector<wxString>{"a", "b", "c", "d", "e"}));

    manager->newMnemonic(wxString(), wxDefaultPosition);
    ASSERT_EQ(Mnemonics::getInstance().size(), 6);
    // The dialog must be editing the entry just added, which is the one with the last id.
    EXPECT_EQ(manager->getMnemonicEditDlg()->getMnemonicId(),
              Mnemonics::getInstance().getLastMnemonicId());
    EXPECT_TRUE(manager->getMnemonicEditDlg()->IsShown());
    manager->getMnemonicEditDlg()->close();
    // A single undo removes the new entry, so closing the untouched dialog must not have added a
    // command of its own.
    CommandRegistry::undo();
    EXPECT_EQ(Mnemonics::getInstance().size(), 5);
}

TEST_F(MnemonicManagerTest, PresetsReplaceTheList)
{
    // `rows` is the full size expected after the import, and `first` the abbreviation expected at
    // the top.
    struct Case {
        const std::string* preset;
        int rows;
        const char* first;
    };
    const std::vector<Case> cases{
        {&MnemonicPresets::autocorrectionDe(), 389, "(c)"},
        {&MnemonicPresets::marvikTosh(), 9, "u"},
        {&MnemonicPresets::zedidazoz(), 12, "k1"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.first);
        // Makes the list unsaved again in each round, so that the question is due. It also proves
        // replacement: had "old" been kept, the second preset would give 10 entries, not 9.
        add("old", "old text");
        EXPECT_TRUE(manager->importPreset(*test.preset));
        EXPECT_EQ(Mnemonics::getInstance().size(), test.rows);
        // The panel must follow the data, with one row for each entry.
        EXPECT_EQ(static_cast<int>(manager->getRootSizer()->getSizerItems().size()), test.rows);
        EXPECT_EQ(abbreviations().front(), test.first);
        // Answering no skips the export but still lets the import go on.
        EXPECT_EQ(questions.size(), 1u) << "the added entry was unsaved; answered no";
        questions.clear();
    }
    manager->importPreset(MnemonicPresets::autocorrectionDe());
    const Mnemonic& last = Mnemonics::getInstance().getMnemonics().back();
    // The preset ends with an entry that has neither abbreviation nor text; the import has to keep
    // it, and it is part of the 389.
    EXPECT_TRUE(last.getMnemonic().empty());
    EXPECT_TRUE(last.getText().empty());
    // Looks up by abbreviation, here a misspelt word that is replaced by the right one.
    EXPECT_EQ(Mnemonics::getInstance().getText("Abnachung"), "Abmachung");
    EXPECT_EQ(Mnemonics::getInstance().getText("(e)"), wxString::FromUTF8("\xe2\x82\xac"));
}

TEST_F(MnemonicManagerTest, UnsavedChangesAreOfferedForExportBeforeTheyAreReplaced)
{
    add("x", "kept");
    // The rest of the test depends on this flag, since the question is asked only for unsaved
    // changes.
    ASSERT_TRUE(dirty());
    // Yes, then the export dialog is cancelled: the preset is not applied.
    answerYes = true;
    // `chosen` is still empty, so the export dialog opened after the yes ends as cancelled.
    EXPECT_FALSE(manager->importPreset(MnemonicPresets::marvikTosh()));
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(abbreviations(), std::vector<wxString>{"x"});
    // Yes, and the export cannot be written: reported, not applied, still unsaved.
    chosen = file("missing-folder/list");
    EXPECT_FALSE(manager->importPreset(MnemonicPresets::marvikTosh()));
    // The cancelled export before this one reported nothing, so this single message belongs to the
    // failed write.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told.front().Contains("missing-folder"));
    EXPECT_EQ(abbreviations(), std::vector<wxString>{"x"});
    EXPECT_TRUE(dirty());
    // Yes and a written export: the preset replaces the list, which counts as saved.
    chosen = file("saved");
    EXPECT_TRUE(manager->importPreset(MnemonicPresets::marvikTosh()));
    EXPECT_TRUE(wxFileName::FileExists(file("saved.qSubstitutions")));
    EXPECT_EQ(Mnemonics::getInstance().size(), 9);
    // Both the export and the replacement have happened by now; neither may leave the list marked
    // as unsaved.
    EXPECT_FALSE(dirty());
    questions.clear();
    // `answerYes` is still true, so a wrongly asked question would show up in the list checked
    // next.
    EXPECT_TRUE(manager->importPreset(MnemonicPresets::zedidazoz()));
    EXPECT_TRUE(questions.empty()) << "a replaced list has nothing unsaved";

    // Clearing goes on even when the export is cancelled.
    add("y", "new");
    chosen.clear();
    wxCommandEvent clear(wxEVT_BUTTON, MnemonicManager::MENU_CLEAR);
    // The event is handed straight to the handler, so no menu has to be opened. Unlike a preset
    // import, which stops when its export is cancelled, clearing carries on.
    manager->onMenuButton(clear);
    EXPECT_EQ(Mnemonics::getInstance().size(), 0);
}

TEST_F(MnemonicManagerTest, AnExportedListImportsAgainAndTheDialogsStartInTheLastFolder)
{
    add("mfg", "Mit freundlichen Gr\u00fc\u00dfen");
    // An entry without an abbreviation must survive the round trip as well.
    add("", "no abbreviation");
    // This is a copy, so it keeps the entries after the list has been cleared.
    const auto before = Mnemonics::getInstance().getMnemonics();
    chosen = file("export");
    ASSERT_TRUE(manager->exportMnemonics());
    const wxString written = file("export.qSubstitutions");
    EXPECT_TRUE(wxFileName::FileExists(written));
    EXPECT_EQ(manager->getLastPath(), wxFileName(written).GetPath());

    // Emptied first, so the comparison below can only succeed through what the import reads from
    // the file.
    MnemonicCommand::createClearMnemonicsCommand()->execute();
    chosen = written;
    wxCommandEvent import(wxEVT_BUTTON, MnemonicManager::MENU_IMPORT);
    manager->onMenuButton(import);
    ASSERT_EQ(Mnemonics::getInstance().size(), static_cast<int>(before.size()));
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(Mnemonics::getInstance().getMnemonics()[i].getMnemonic(),
                  before[i].getMnemonic());
        EXPECT_EQ(Mnemonics::getInstance().getMnemonics()[i].getText(), before[i].getText());
    }
    // Exactly one dialog for the export and one for the import. As `answerYes` is false, no
    // further export dialog comes between them.
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_EQ(folders[1], wxFileName(written).GetPath()) << "the import starts where export was";

    struct Case {
        const char* name;
        bool accepted;
    };
    // All four files get the same content, so only the name decides. The extension is accepted in
    // any letter case, while another one or none is refused.
    const std::vector<Case> cases{
        {"upper.QSUBSTITUTIONS", true},
        {"mixed.qsubstitutions", true},
        {"old.pre", false},
        {"plain", false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before it is imported.
        std::ofstream(file(test.name).utf8_string()) << "[{\"text\": \"t\", \"mnemonic\": \"m\"}]";
        EXPECT_EQ(manager->importMnemonics(file(test.name)), test.accepted);
    }
    // An empty array is a valid list: the import succeeds and leaves no entries.
    std::ofstream(file("empty.qSubstitutions").utf8_string()) << "[]";
    EXPECT_TRUE(manager->importMnemonics(file("empty.qSubstitutions")));
    EXPECT_EQ(Mnemonics::getInstance().size(), 0);
}

TEST_F(MnemonicManagerTest, ExportNamesGetTheExtensionUnlessTheyEndWithIt)
{
    struct Case {
        const char* chosen;
        const char* written;
    };
    // The extension is compared with its exact letter case here, unlike on import.
    // "shout.QSUBSTITUTIONS" therefore gets it appended a second time.
    const std::vector<Case> cases{
        {"list", "list.qSubstitutions"},
        {"named.qSubstitutions", "named.qSubstitutions"},
        {"shout.QSUBSTITUTIONS", "shout.QSUBSTITUTIONS.qSubstitutions"},
    };
    add("a", "b");
    for (const Case& test : cases) {
        SCOPED_TRACE(test.chosen);
        chosen = file(test.chosen);
        EXPECT_TRUE(manager->exportMnemonics());
        EXPECT_TRUE(wxFileName::FileExists(file(test.written)));
    }
}

TEST_F(MnemonicManagerTest, ScreenshotOfTheAlternatingRows)
{
    // The list starts out empty and saved, so the preset goes in without a question. Its nine rows
    // are few enough to be checked in one picture.
    manager->importPreset(MnemonicPresets::marvikTosh());
    const wxImage picture = managerscreens::saveManagerScreenshot(manager, "substitutions-panel");
    ASSERT_TRUE(picture.IsOk());

    // Every entry is a row in the picture, its words painted on a background that alternates
    // with the row's look.
    const auto& items = manager->getRootSizer()->getSizerItems();
    ASSERT_EQ(items.size(), static_cast<std::size_t>(Mnemonics::getInstance().size()));
    // With at least three rows, one look occurs twice, so the check for equal backgrounds compares
    // two different rows.
    ASSERT_GE(items.size(), 3u);
    const std::vector<int> look = looks();
    std::map<int, wxColour> backgrounds;
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "row " << i);
        const wxRect rect = managertest::rowRect(manager, items[i].getReference().getPainted());
        // Turns the row's virtual position into one relative to the panel, as the picture shows
        // the panel alone. A row at screen (60, 130) in a panel whose client area starts at (50,
        // 100) lies at (10, 30) in the picture.
        const wxRect row(manager->getCanvas()->virtualToScreenPos(rect.GetPosition()) -
                             manager->ClientToScreen(wxPoint(0, 0)),
                         rect.GetSize());
        // Stops here if a row lies partly outside the picture, because pixels are read from the
        // whole row below.
        ASSERT_TRUE(wxRect(picture.GetSize()).Contains(row));
        const wxColour background =
            pictureregions::pixelAt(picture, row.GetTopLeft() + wxPoint(1, 1));
        EXPECT_EQ(look[i], static_cast<int>(i % 2));
        // `emplace` stores a colour only for the first row of each look and otherwise returns the
        // stored one. Row 2 is thus compared with row 0, and row 3 with row 1.
        const auto known = backgrounds.emplace(look[i], background).first;
        EXPECT_EQ(background, known->second) << "the same look, the same background";
        EXPECT_GT(pictureregions::countOf(picture, pictureregions::inkOn(background), row), 50)
            << "its words are painted";
    }
    // Both looks must be present before the next line, as `operator[]` would silently add an empty
    // colour for a missing one.
    ASSERT_EQ(backgrounds.size(), 2u);
    EXPECT_NE(backgrounds[0], backgrounds[1]) << "the rows alternate";
}
