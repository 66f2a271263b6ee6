// Gallery pages of the side panels: the code system over a small project of nested, coloured
// codes with counts, memo rows and the search row shown; the transcription panels (texts with
// their speakers, text substitutions, automatic functions).
#include "GalleryPage.h"

#include "commands/PassageCommand.h"
#include "commands/PersonCommand.h"
#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/DocumentRegistry.h"
#include "data/Mnemonics.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "gui/managers/AutomaticFunctionsManager.h"
#include "gui/managers/CodeManager.h"
#include "gui/managers/MnemonicManager.h"
#include "gui/managers/MnemonicPresets.h"
#include "gui/managers/TextManager.h"
#include "gui/styles/Colours.h"

#include <wx/panel.h>
#include <wx/sizer.h>

#include <memory>
#include <vector>

namespace {

/// The page's project, made active; it lives for the whole run.
std::shared_ptr<Project> sampleProject()
{
    // Built on the first call and then shared: both pages work on the same project, so what one of
    // them adds is there for the other.
    static std::shared_ptr<Project> project;
    if (project) {
        return project;
    }
    project = ProjectRegistry::create();
    Project::setActiveProject(project);
    auto text = DocumentRegistry::createText(L"Interview", std::wstring(600, L'x'), {0}, project);
    DocumentRegistry::insert(text, -1, project, false);
    int next = 0;
    // A null parent puts the code directly under the root code. The new code is fetched with
    // getRecent straight after create, so no other code may be created between the two calls.
    const auto add = [&](const wchar_t* name, const std::shared_ptr<Code>& parent,
                         CodeColour colour, int codings) {
        CodeRegistry::create(parent ? parent : project->getRootCode(), name, -1, false);
        auto code = CodeRegistry::getRecent();
        code->setColour(colour);
        for (int i = 0; i < codings; ++i) {
            PassageCommand::executeNewCoding(text, Range(next, 2), code);
            // next is shared by all calls of add, so each coding gets a place of its own: Emotions
            // starts at 0 and 3, Anger at 6, 9 and 12, and the last of the twelve, for Colleagues,
            // at 33. That stays well below the comment at 500 and inside the 600 characters.
            next += 3;
        }
        return code;
    };
    auto emotions = add(L"Emotions", nullptr, CodeColour(220, 70, 60), 2);
    add(L"Anger", emotions, CodeColour(220, 70, 60), 3);
    add(L"Joy", emotions, CodeColour(240, 180, 40), 1);
    auto work = add(L"Work and everyday life", nullptr, CodeColour(60, 130, 220), 4);
    add(L"Colleagues", work, CodeColour(60, 130, 220), 2);
    add(L"Open questions", nullptr, CodeColour(120, 180, 90), 0);
    PassageCommand::executeNewComment(text, Range(500, 10));
    return project;
}

void fillCodeManager(wxPanel* page)
{
    // Called for its side effect: the sample project is active before the manager is created.
    sampleProject();
    page->SetBackgroundColour(CODE_MANAGER_BG_CLR);
    CodeManager* manager = CodeManager::create(page);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(manager, 0, wxEXPAND);
    // With proportion 0 the width comes from this minimum, which is the page's full 380; the
    // height is left to wxEXPAND.
    manager->SetMinSize(wxSize(380, -1));
    page->SetSizer(sizer);
    manager->initManager();
    manager->setCodeSearchShown(true);
    page->Layout();
}

void fillTranscriptionPanels(wxPanel* page)
{
    const auto project = sampleProject();
    auto second = DocumentRegistry::getText(project, L"Group discussion");
    // The project outlives the page, so the text and its three speakers are added only if an
    // earlier fill has not done so.
    if (!second) {
        second = DocumentRegistry::createText(L"Group discussion", L"Hello.", {0}, project);
        DocumentRegistry::insert(second, -1, project, false);
        for (const wchar_t* name : {L"Moderator", L"Anna", L"Ben"}) {
            PersonCommand::createNewPersonCommand(name, second)->fireAndForget();
        }
    }
    Mnemonics::MnemonicList presets;
    Mnemonics::importJsonPresetFromString(MnemonicPresets::marvikTosh(), presets);
    // The list goes into the shared instance before the panel for it is created, and stays set for
    // pages filled later.
    Mnemonics::getInstance().setMnemonics(presets);
    page->SetBackgroundColour(MANAGER_BG_CLR);
    TextManager* texts = TextManager::create(page, wxID_ANY, wxDefaultPosition, wxDefaultSize);
    MnemonicManager* substitutions = MnemonicManager::create(page);
    AutomaticFunctionsManager* functions = AutomaticFunctionsManager::create(page);
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(substitutions, 1, wxEXPAND);
    right->Add(functions, 0, wxEXPAND);
    // Fixed height for the lower panel; the substitutions take the rest. On the 760x540 page the
    // texts get 300 of the width and the right column 460, split into 240 above and 300 below.
    functions->SetMinSize(wxSize(-1, 300));
    texts->SetMinSize(wxSize(300, -1));
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(texts, 0, wxEXPAND);
    sizer->Add(right, 1, wxEXPAND);
    page->SetSizer(sizer);
    texts->initManager();
    texts->setAllTextsExpanded(true);
    page->Layout();
}

}  // namespace

std::vector<GalleryPage> managersPages()
{
    return {
        {"managers-codes", wxSize(380, 520), fillCodeManager},
        {"managers-transcription", wxSize(760, 540), fillTranscriptionPanels},
    };
}
