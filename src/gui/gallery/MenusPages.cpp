// Gallery pages of the popup menus and the small popups: a popup menu with images, lines, a
// disabled and a red row that scrolls, the recent-files menu, the comment popup, an information
// popup and the merge differences dialog. Each popup opens over its page once the page is on
// screen. Texts that are not the program's own are the developers' samples.
#include "GalleryPage.h"

#include "data/AIDialog.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "gui/controls/Q7Button.h"
#include "gui/filedialogs/FileHistory.h"
#include "gui/images/ImageResources.h"
#include "gui/painted/PaintedLabel.h"
#include "gui/painted/PaintedOption.h"
#include "gui/painted/PaintedSizer.h"
#include "gui/painted/Q7OptionCanvas.h"
#include "gui/popups/AutomaticFunctionsInfos.h"
#include "gui/popups/CommentPopup.h"
#include "gui/popups/FusionProjectDifferenceDlg.h"
#include "gui/popups/Q7LastFilesMenuPopup.h"
#include "gui/popups/Q7MenuPopup.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "gui/theming/Theme.h"

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/toplevel.h>

#include <memory>
#include <string>

namespace {

wxTopLevelWindow* topOf(wxWindow* page)
{
    return dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(page));
}

/// Opens `popup` at `offset` inside the page once the page is on screen.
void openOver(wxPanel* page, Q7DialogBase* popup, const wxPoint& offset)
{
    page->CallAfter([page, popup, offset] { popup->open(page->ClientToScreen(offset)); });
}

void fillPopupMenu(wxPanel* page)
{
    page->SetBackgroundColour(PAGE_CLR);
    auto* menu = new Q7MenuPopup(topOf(page), page);
    menu->addMenuItem("New code", ImageResources::PLUS_DARK, 1);
    menu->addMenuItem("Rename", ImageResources::PENCIL_DARK, 2);
    menu->addMenuItem("Add memo", ImageResources::MEMO, 3);
    menu->addSeparator();
    menu->addMenuItem("Export", ImageResources::EXPORT_DARK, 4);
    menu->addMenuItem("Import", ImageResources::IMPORT_DARK, 5);
    menu->enableItem(5, false);
    menu->addSeparator();
    PaintedOption* remove = menu->addMenuItem("Delete", ImageResources::DELETE_RED, 6);
    remove->setTheme(THEME_MENU_DELETE_OPTION);
    menu->addSeparator();
    // More rows than the menu shows: the list scrolls; the page shows its top.
    for (int id = 7; id <= 16; ++id) {
        menu->addMenuItem("Colour " + std::to_string(id - 6), id);
    }
    openOver(page, menu, wxPoint(20, 20));
}

/// Recent projects of the gallery only, apart from the program's list and preferences.
class GalleryHistory : public FileHistory {};

void fillRecentFiles(wxPanel* page)
{
    page->SetBackgroundColour(PAGE_CLR);
    static GalleryHistory history;
    while (history.GetCount() > 0) {
        history.RemoveFileFromHistory(0);
    }
    for (const char* path :
         {"/home/anna/Projekte/Interviews 2026/Pflege und Familie - Auswertung Runde zwei.q7p",
          "/home/anna/Projekte/Pilotstudie.q7p", "/home/anna/Projekte/Workshop.q7p"}) {
        history.AddFileToHistory(wxString::FromUTF8(path));
    }
    auto* menu =
        Q7LastFilesMenuPopup::create(topOf(page), page, 4711, "LAST_PROJECT_", true, &history);
    menu->addMenuItem("New project", ImageResources::PLUS_DARK, 1);
    menu->addMenuItem("Open project", ImageResources::FOLDER, 2);
    menu->addMenuItem("Save project", ImageResources::SAVE, 3);
    menu->setFilesAtFirst(false);
    menu->updatePaths();
    openOver(page, menu, wxPoint(20, 20));
}

void fillCommentPopup(wxPanel* page)
{
    page->SetBackgroundColour(PAGE_CLR);
    auto* trigger =
        Q7Button::createLabelButton(page, wxID_ANY, "Comments", THEME_LIGHT_LABEL_BUTTON);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // The list drops down with its right edge under the trigger's.
    sizer->Add(trigger, 0, wxALL | wxALIGN_RIGHT, 20);
    page->SetSizer(sizer);
    auto* popup = new CommentPopup(topOf(page), trigger);
    PaintedSizer* rows = popup->getCanvas()->getSizer();
    for (int i = 1; i <= 12; ++i) {
        auto* label = new PaintedLabel("Comment " + std::to_string(i) + ": a pause", wxEmptyString);
        label->getStyles()->setExpand(true);
        rows->add(label);
    }
    page->CallAfter([popup] { popup->open(); });
}

void fillInfoPopup(wxPanel* page)
{
    page->SetBackgroundColour(PAGE_CLR);
    auto* info = new AutomaticFunctionsInfos(topOf(page));
    info->addInfo("Speaker detection", "Names at the start of a paragraph, followed by a colon, "
                                       "become the speakers of the text.");
    info->addInfo("Time stamps", "Time stamps in the text are linked to the recording.");
    info->addBullet("Works with <em>every</em> format of the preferences");
    info->addBullet("Runs again after each import");
    info->addParagraph("Switch the functions off when a text uses colons otherwise.");
    openOver(page, info, wxPoint(20, 20));
}

void fillMergeDifferences(wxPanel* page)
{
    page->SetBackgroundColour(PAGE_CLR);
    const auto project = ProjectRegistry::create();
    auto texts = std::make_shared<FusionProjectDifferenceDlg::TextDifferences>();
    for (const wchar_t* name : {L"Interview Anna", L"Interview Bernd",
                                L"Gruppendiskussion mit "
                                L"den Pflegekräften der "
                                L"Station drei"}) {
        texts->emplace_back(std::make_shared<Text>(name, project), "From paragraph 4");
    }
    auto dialogs = std::make_shared<FusionProjectDifferenceDlg::DialogDifferences>();
    dialogs->emplace_back(std::make_shared<AIDialog>(L"Summary of the first interview"), "Chat");
    auto* dialog = new FusionProjectDifferenceDlg(topOf(page), *texts, *dialogs);
    // The lists live as long as the dialog.
    dialog->Bind(wxEVT_DESTROY, [texts, dialogs](wxWindowDestroyEvent& event) mutable {
        event.Skip();
        if (event.GetWindow() == event.GetEventObject()) {
            texts.reset();
            dialogs.reset();
        }
    });
    // Shown without its modal loop, which would wait for an answer.
    dialog->setModal(false);
    openOver(page, dialog, wxPoint(20, 20));
}

}  // namespace

std::vector<GalleryPage> menusPages()
{
    return {
        {"menus-popup-menu", wxSize(320, 540), fillPopupMenu},
        {"menus-recent-files", wxSize(900, 440), fillRecentFiles},
        {"menus-comment-popup", wxSize(420, 540), fillCommentPopup},
        {"menus-info-popup", wxSize(400, 460), fillInfoPopup},
        {"menus-merge-differences", wxSize(660, 540), fillMergeDifferences},
    };
}
