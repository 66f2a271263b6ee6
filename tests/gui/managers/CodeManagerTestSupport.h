/*
 * Each test runs against a real panel in a real window. The fixture prepares settings, project,
 * text and frame, but leaves the panel unfilled: a test first adds its codes and preferences and
 * then calls initManager. Later changes go through commands or the panel's methods, and the row
 * helpers read the result from the painted rows. ActionLog listens to the same panel and must be
 * destroyed before it, which holds when it is a local of the test body.
 */
#pragma once

// A shown frame holding the code system panel over an active project with one text, and helpers
// that build codes and codings through the registries and commands.
#include "commands/CommandChain.h"
#include "commands/CommandRegistry.h"
#include "commands/PassageCommand.h"
#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/Coding.h"
#include "data/DocumentRegistry.h"
#include "data/PassageRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "gui/managers/CodeManager.h"
#include "gui/painted/rows/PaintedCode.h"

#include "gui/controls/ControlsTestSupport.h"
#include "settings/Inits.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include <memory>
#include <string>
#include <vector>

namespace managerstest {

using controlstest::settle;
using controlstest::waitFor;

/// Records the panel's announcements as letters: S select, C click, O open, N new code.
class ActionLog {
public:
    explicit ActionLog(CodeManager* manager) : m_manager(manager)
    {
        for (const CodeManagerAction action :
             {CodeManagerAction::SELECT_CODE, CodeManagerAction::CLICK_CODE,
              CodeManagerAction::OPEN_CODE, CodeManagerAction::NEW_CODE}) {
            // The log registers its own address, so it has to stay where it is until the
            // destructor removes all four connections.
            m_manager->connectCodeManagerAction(action, slotFor(action), this);
        }
    }
    // Disconnects with the same action, slot and object as in the constructor; a connection left
    // over would let the panel call a destroyed log.
    ~ActionLog()
    {
        for (const CodeManagerAction action :
             {CodeManagerAction::SELECT_CODE, CodeManagerAction::CLICK_CODE,
              CodeManagerAction::OPEN_CODE, CodeManagerAction::NEW_CODE}) {
            m_manager->disconnectCodeManagerAction(action, slotFor(action), this);
        }
    }
    // A copy would not be connected itself, yet its destructor would try to disconnect.
    ActionLog(const ActionLog&) = delete;
    ActionLog& operator=(const ActionLog&) = delete;

    SlotResult onSelect(CodeManagerActionSlotData) { return add('S'); }
    SlotResult onClick(CodeManagerActionSlotData) { return add('C'); }
    SlotResult onOpen(CodeManagerActionSlotData) { return add('O'); }
    SlotResult onNew(CodeManagerActionSlotData) { return add('N'); }

    // Letters in order of arrival, so "SS" means two selection announcements and an empty string
    // none.
    std::string log;

private:
    using Slot = SlotResult (ActionLog::*)(CodeManagerActionSlotData);
    // Used for connecting and disconnecting, so both get the same slot. An action added to the
    // lists without a case here would be logged as "N".
    static Slot slotFor(CodeManagerAction action)
    {
        switch (action) {
        case CodeManagerAction::SELECT_CODE:
            return &ActionLog::onSelect;
        case CodeManagerAction::CLICK_CODE:
            return &ActionLog::onClick;
        case CodeManagerAction::OPEN_CODE:
            return &ActionLog::onOpen;
        default:
            return &ActionLog::onNew;
        }
    }
    SlotResult add(char letter)
    {
        log += letter;
        return SlotResult::NEXT_SLOT;
    }
    CodeManager* m_manager;
};

class CodeManagerFixture : public ::testing::Test {
protected:
    CodeManagerFixture()
    {
        controlstest::logToStderr();
        // Points the main preferences at this test's temporary folder, so that runs do not share
        // settings.
        Inits::setMainPrefs(wxString(m_settings.path().string() + "/"));
        Inits::setLanguage();
        // After the text table, so that the memo code gets its name.
        project = ProjectRegistry::create();
        Project::setActiveProject(project);
        // Codings must fit into these 400 characters.
        text = DocumentRegistry::createText(L"Interview", std::wstring(400, L'x'), {0}, project);
        DocumentRegistry::insert(text, -1, project, false);
        frame = new wxFrame(nullptr, wxID_ANY, "codes", wxPoint(40, 40), wxSize(380, 640));
        // The frame becomes the parent window and deletes the panel with itself, so the fixture
        // does not delete it.
        manager = CodeManager::create(frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(manager, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        frame->Layout();
        // Tests read row areas and scroll positions, which need a window that is laid out and
        // visible.
        controlstest::waitUntilShown(frame);
    }
    ~CodeManagerFixture() override
    {
        // wxWidgets deletes a top-level window with a delay, so the window goes first, then comes
        // the wait, and the project is removed last.
        frame->Destroy();
        testsupport::waitForInputHandled();
        Project::setActiveProject(nullptr);
        ProjectRegistry::remove(project);
    }

    /// A code at the end of `parent`'s children (the top level without one).
    std::shared_ptr<Code> code(const std::wstring& name,
                               const std::shared_ptr<Code>& parent = nullptr)
    {
        CodeRegistry::create(parent ? parent : project->getRootCode(), name, -1, false);
        // Must be read right after the creation, as the next created code takes its place.
        return CodeRegistry::getRecent();
    }
    /// `count` one-character codings of the code, as one undo step.
    void code(const std::shared_ptr<Code>& what, int count)
    {
        CommandChain chain(project, 8);
        for (int i = 0; i < count; ++i) {
            std::shared_ptr<Coding> out;
            PassageCommand::chainNewCoding(chain, text, Range(m_next, 1), what, out);
            // Leaves one character free between codings so that they do not touch: three codings
            // start at 0, 2 and 4. The position runs on across calls, which leaves room for 200
            // codings in a test.
            m_next += 2;
        }
        chain.execute();
    }
    PaintedCode* row(const std::shared_ptr<Code>& what) const
    {
        return manager->findRow(what->getId());
    }
    unsigned count(const std::shared_ptr<Code>& what) const
    {
        const PaintedCode* found = row(what);
        // Stands for a missing row, so that it cannot be mistaken for a code without codings.
        return found != nullptr ? found->getItemCount() : 9999;
    }
    // False both for a row that does not exist and for one that exists but is hidden, for example
    // below a collapsed parent.
    bool shown(const std::shared_ptr<Code>& what) const
    {
        const PaintedCode* found = row(what);
        return found != nullptr && found->isDisplayed();
    }

    // Declared first and therefore destroyed last, so the folder outlasts the other members.
    TempDir m_settings;
    std::shared_ptr<Project> project;
    std::shared_ptr<Text> text;
    wxFrame* frame = nullptr;
    CodeManager* manager = nullptr;
    int m_next = 0;
};

}  // namespace managerstest
