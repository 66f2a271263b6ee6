// File > Import text(s)… of three text files, stopped by every road of a quit while the first,
// the second or the last file is read on the import's worker, with and without a change the
// user made before: the project the window closes with is the one before the import (its texts,
// its undo history, whether it has changes), the recovery copy holds no imported text, and a
// project without changes is closed without the save question.
#include "app/mainframe/MainCommandIds.h"
#include "app/userpaths/HeldAside.h"
#include "app/userpaths/QuitTable.h"

#include "commands/DocumentCommand.h"
#include "data/DocumentRegistry.h"
#include "data/Text.h"
#include "gui/filedialogs/Files.h"
#include "settings/PreferenceManager.h"
#include "support/TempDir.h"
#include "utils/Definitions.h"
#include "utils/LongWork.h"

#include <boost/filesystem/operations.hpp>
#include <wx/filedlg.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace importquit {

namespace fs = boost::filesystem;
using quittable::Row;

/// The project as the window holds it: its texts by name, how many steps its undo history
/// holds and whether it has changes.
struct ProjectState {
    std::vector<std::wstring> texts;
    std::size_t undoEntries = 0;
    bool dirty = false;

    static ProjectState of(const std::shared_ptr<Project>& project)
    {
        ProjectState state;
        for (const auto& text : DocumentRegistry::getAllTexts(project)) {
            state.texts.push_back(text->getName());
        }
        if (const auto stack = CommandRegistry::findCommandStack(project)) {
            state.undoEntries = stack->getUndoCommands().size();
        }
        state.dirty = project->isDirty();
        return state;
    }
    bool operator==(const ProjectState& other) const
    {
        return texts == other.texts && undoEntries == other.undoEntries && dirty == other.dirty;
    }
};

std::ostream& operator<<(std::ostream& out, const ProjectState& state)
{
    out << state.texts.size() << " texts (";
    for (const std::wstring& text : state.texts) {
        out << wxString(text).utf8_string() << ";";
    }
    return out << "), " << state.undoEntries << " undo entries, "
               << (state.dirty ? "changed" : "unchanged");
}

class ImportQuitTest : public ::testing::Test {
protected:
    ~ImportQuitTest() override { QuitState::reset(); }

    TempDir dir;
};

TEST_F(ImportQuitTest, AQuitAtAnyFileLeavesTheProjectAsBeforeTheImport)
{
    constexpr int FILES = 3;
    wxArrayString paths;
    for (int file = 0; file < FILES; ++file) {
        std::string lines;
        for (int line = 0; line < 2000; ++line) {
            lines += "imported line " + std::to_string(line) + " of the file\n";
        }
        paths.Add(wxString(dir.writeFile("part" + std::to_string(file) + ".txt", lines).wstring()));
    }
    struct Case {
        const char* name;
        int read;
        bool changedBefore;
    };
    const Case cases[] = {
        {"at the first file", 1, false},
        {"at the second file", 2, false},
        {"at the last file", FILES, false},
        {"at the first file of a changed project", 1, true},
        {"at the last file of a changed project", FILES, true},
    };
    std::vector<Row> rows;
    // What the window held as the import was asked for, and as it closed.
    ProjectState before;
    ProjectState closing;
    bool closed = false;
    for (const Case& each : cases) {
        Row row;
        row.name = each.name;
        // The change is an edit with its undo step; the save question asks about it.
        row.unsavedChanges = each.changedBefore;
        row.inMainLoop = true;
        row.run = [&, each](MainFrame* window,
                            const std::function<void()>& quit) -> std::shared_ptr<void> {
            // Only the copies this row's quit writes.
            fs::remove_all(mainPrefs->GetPref(PREFID_AUTOSAVE_DIR).utf8_string());
            fs::create_directories(mainPrefs->GetPref(PREFID_AUTOSAVE_DIR).utf8_string());
            const std::shared_ptr<Project> project = Project::getActiveProject();
            CommandRegistry::setDirty(project, false);
            if (each.changedBefore) {
                DocumentCommand::createNewTextCommand(L"Notes", project)->execute();
            }
            before = ProjectState::of(project);
            closed = false;
            window->Bind(wxEVT_CLOSE_WINDOW, [&, window](wxCloseEvent& event) {
                if (!closed) {
                    closed = true;
                    closing = ProjectState::of(Project::getActiveProject());
                }
                event.Skip();
            });
            const Files::DialogRunner previous = Files::setDialogRunner([&paths](wxFileDialog&) {
                return Files::DialogOutcome{wxID_OK, paths, wxString(), 0};
            });
            {
                // The quit comes while the file is read.
                const heldaside::HeldAside held(
                    [](const LongWork& work) {
                        return work.getText() == quittable::uiText("IMPORT_TEXT");
                    },
                    each.read, quit);
                wxCommandEvent command(wxEVT_MENU, MainCommandId::IMPORT_TEXTS);
                window->ProcessWindowEvent(command);
            }
            Files::setDialogRunner(previous);
            return nullptr;
        };
        row.check = [&] {
            ASSERT_TRUE(closed) << "the window closed";
            EXPECT_EQ(closing, before) << "the project as before the import";
            // The recovery copy a signal writes holds no imported text.
            const fs::path copies(mainPrefs->GetPref(PREFID_AUTOSAVE_DIR).utf8_string());
            for (fs::directory_iterator it(copies), end; it != end; ++it) {
                std::ifstream in(it->path().string(), std::ios::binary);
                const std::string bytes((std::istreambuf_iterator<char>(in)), {});
                EXPECT_EQ(bytes.find("imported line"), std::string::npos)
                    << "imported text in " << it->path().filename().string();
            }
        };
        rows.push_back(row);
    }
    quittable::runTable(rows);
}

}  // namespace importquit
