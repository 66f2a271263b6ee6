#include "app/mainframe/StandInManagers.h"

#include "commands/DocumentCommand.h"
#include "data/DocumentRegistry.h"
#include "data/Project.h"
#include "data/Text.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "settings/PreferenceManager.h"

#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/sizer.h>

#include <algorithm>

namespace {

int standardHeight(const BaseSize<int>& base)
{
    return base.getStandard();
}

}  // namespace

TextManager* TextManager::create(wxWindow* parent, int id, const wxPoint& position,
                                 const wxSize& size)
{
    auto* manager = new TextManager(parent, id, position, size);
    manager->initManager();
    return manager;
}

TextManager::TextManager(wxWindow* parent, int id, const wxPoint& position, const wxSize& size)
    : wxPanel(parent, id, position, size, wxTAB_TRAVERSAL | wxNO_BORDER, "textManager")
{
    SetBackgroundColour(TEXT_MANAGER_BG_CLR);
    m_list = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                           wxLB_SINGLE | wxBORDER_NONE);
    m_list->SetBackgroundColour(TEXT_MANAGER_BG_CLR);
    m_list->SetForegroundColour(*wxWHITE);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_list, 1, wxEXPAND | wxALL, MANAGER_PADDING_TOP_BOTTOM_BASE.getStandard());
    SetSizer(sizer);
    m_list->Bind(wxEVT_LISTBOX, &TextManager::onListSelection, this);
    DocumentRegistry::enregisterObserver(*this, true);
}

TextManager::~TextManager()
{
    DocumentRegistry::deregisterObserver(*this);
}

void TextManager::initManager()
{
    const std::shared_ptr<Text> selected = m_selected.lock();
    m_texts.clear();
    wxArrayString titles;
    if (const std::shared_ptr<Project> project = Project::getActiveProject()) {
        for (const std::shared_ptr<Text>& listed : DocumentRegistry::getAllTexts(project)) {
            m_texts.push_back(listed);
            titles.push_back(wxString(listed->getName()));
        }
    }
    m_list->Set(titles);
    const auto found = std::find_if(m_texts.begin(), m_texts.end(),
                                    [&](const auto& item) { return item.lock() == selected; });
    if (selected != nullptr && found != m_texts.end()) {
        m_list->SetSelection(static_cast<int>(found - m_texts.begin()));
    } else if (selected != nullptr) {
        m_selected.reset();
        if (m_selectionListener) {
            m_selectionListener(nullptr);
        }
    }
    Layout();
}

void TextManager::selectFirst()
{
    if (!m_texts.empty()) {
        selectIndex(0);
    }
}

void TextManager::select(const std::shared_ptr<Text>& text)
{
    const auto found = std::find_if(m_texts.begin(), m_texts.end(),
                                    [&](const auto& item) { return item.lock() == text; });
    if (text != nullptr && found != m_texts.end()) {
        selectIndex(static_cast<int>(found - m_texts.begin()));
    }
}

std::vector<std::weak_ptr<Text>> TextManager::getSelections() const
{
    if (m_selected.expired()) {
        return {};
    }
    return {m_selected};
}

std::shared_ptr<Text> TextManager::getLastClickedText() const
{
    return m_selected.lock();
}

std::shared_ptr<Text> TextManager::newText(bool select, bool, const wxString& mediaPath)
{
    const std::shared_ptr<Project> project = Project::getActiveProject();
    if (project == nullptr) {
        return nullptr;
    }
    const wxString base =
        mediaPath.empty() ? languageStringOrKey("UNNAMED_TEXT") : wxFileName(mediaPath).GetName();
    const std::wstring title = DocumentRegistry::testTitle(base.ToStdWstring(), project);
    auto command = DocumentCommand::createNewTextCommand(title, project);
    command->execute();
    const std::shared_ptr<Text> created = DocumentRegistry::getText(project, title);
    initManager();
    if (select && created != nullptr) {
        this->select(created);
    }
    return created;
}

void TextManager::setSelectionListener(std::function<void(const std::shared_ptr<Text>&)> listener)
{
    m_selectionListener = std::move(listener);
}

void TextManager::afterCreateDocument(Document*)
{
    initManager();
}

void TextManager::afterDeleteDocument(Document*)
{
    initManager();
}

void TextManager::afterMoveDocument(Document*)
{
    initManager();
}

void TextManager::onListSelection(wxCommandEvent& event)
{
    selectIndex(event.GetSelection());
}

void TextManager::selectIndex(int index)
{
    if (index < 0 || index >= static_cast<int>(m_texts.size())) {
        return;
    }
    m_list->SetSelection(index);
    m_selected = m_texts[static_cast<std::size_t>(index)];
    if (m_selectionListener) {
        m_selectionListener(m_selected.lock());
    }
}

EmptyManagerPanel::EmptyManagerPanel(wxWindow* parent, int id, const wxSize& minSize,
                                     const wxString& name)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, name)
{
    SetBackgroundColour(MANAGER_BG_CLR);
    SetMinSize(minSize);
}

GroupManager* GroupManager::create(wxWindow* parent, int id, const wxPoint&, const wxSize&)
{
    return new GroupManager(parent, id, wxSize(-1, standardHeight(GROUPMANAGER_DEFAULT_HEIGHTBASE)),
                            "groupManager");
}

AIDialogManager* AIDialogManager::create(wxWindow* parent, int id, const wxPoint&, const wxSize&)
{
    return new AIDialogManager(
        parent, id, wxSize(-1, standardHeight(COMMENT_AREA_DEFAULT_HEIGHTBASE)), "aiDialogManager");
}

MnemonicManager* MnemonicManager::create(wxWindow* parent)
{
    return new MnemonicManager(parent, wxID_ANY, wxSize(-1, standardHeight(ITEM_HEIGHT_BASE)),
                               "mnemonicManager");
}

AutomaticFunctionsManager* AutomaticFunctionsManager::create(wxWindow* parent)
{
    return new AutomaticFunctionsManager(
        parent, wxID_ANY, wxSize(-1, standardHeight(MNEMONICMANAGER_DEFAULT_HEIGHTBASE)),
        "automaticManager");
}

Q7XAccountManager* Q7XAccountManager::create(wxWindow* parent)
{
    return new Q7XAccountManager(parent, wxID_ANY, wxSize(-1, standardHeight(SWITCH_HEIGHT_BASE)),
                                 "q7AccountManager");
}

Q7XJobManager* Q7XJobManager::create(wxWindow* parent)
{
    return new Q7XJobManager(parent, wxID_ANY,
                             wxSize(-1, standardHeight(COMMENT_AREA_DEFAULT_HEIGHTBASE)),
                             "q7xJobManager");
}
