#pragma once

#include "gui/filters/ManagerFilterController.h"

class AIDialog;
class AIDialogManager;
struct AIDialogManagerActionSlotData;
class Code;
class CodeManager;
struct CodeManagerActionSlotData;
class Group;
class GroupManager;
struct GroupManagerActionSlotData;
class Text;
class TextEditDlg;
class TextManager;
struct TextManagerActionSlotData;

// How each item kind is read from and written into a filter.

struct TextFilterKind {
    using Item = Text;
    using Interface = TextFilterDataInterface;
    using Observeable = TextFilterActionObserveable;
    using SlotData = TextFilterActionSlotData;
    using Action = TextFilterAction;
    static FilterData::Texts read(const Interface& filter)
    {
        return filter.getTextFilterData().texts;
    }
    static void write(Interface& filter, const FilterData::Texts& texts)
    {
        TextFilterData data = filter.getTextFilterData();
        data.texts = texts;
        filter.setTextFilterData(data);
    }
};

struct CodeFilterKind {
    using Item = Code;
    using Interface = CodeFilterDataInterface;
    using Observeable = CodeFilterActionObserveable;
    using SlotData = CodeFilterActionSlotData;
    using Action = CodeFilterAction;
    static FilterData::Codes read(const Interface& filter)
    {
        return filter.getCodeFilterData().codes;
    }
    /// The filter's other code settings go back unchanged.
    static void write(Interface& filter, const FilterData::Codes& codes)
    {
        CodeFilterData data = filter.getCodeFilterData();
        data.codes = codes;
        filter.setCodeFilterData(data);
    }
};

struct GroupFilterKind {
    using Item = Group;
    using Interface = GroupFilterDataInterface;
    using Observeable = GroupFilterActionObserveable;
    using SlotData = GroupFilterActionSlotData;
    using Action = GroupFilterAction;
    static FilterData::Groups read(const Interface& filter)
    {
        return filter.getGroupFilterData().groups;
    }
    static void write(Interface& filter, const FilterData::Groups& groups)
    {
        GroupFilterData data = filter.getGroupFilterData();
        data.groups = groups;
        filter.setGroupFilterData(data);
    }
};

struct AIDialogFilterKind {
    using Item = AIDialog;
    using Interface = AIDialogFilterDataInterface;
    using Observeable = AIDialogFilterActionObserveable;
    using SlotData = AIDialogFilterActionSlotData;
    using Action = AIDialogFilterAction;
    static FilterData::AIDialogs read(const Interface& filter)
    {
        return filter.getAIDialogFilterData().aiDialogs;
    }
    static void write(Interface& filter, const FilterData::AIDialogs& dialogs)
    {
        AIDialogFilterData data = filter.getAIDialogFilterData();
        data.aiDialogs = dialogs;
        filter.setAIDialogFilterData(data);
    }
};

/// The code system and the codes of the active filters.
class CodeFilterManagerController : public ManagerFilterController<CodeFilterKind> {
public:
    static CodeFilterManagerController* getInstance();

    /// Takes the code system as the panel and follows its SELECT_CODE; null forgets the panel.
    void setCodeManager(CodeManager* manager);
    CodeManager* getCodeManager() const { return m_codeManager; }
    SlotResult onCodeSelection(CodeManagerActionSlotData data);
    FilterData::Codes getCodesOfActiveFilters() const { return getItemsOfActiveFilters(); }

private:
    CodeFilterManagerController() = default;
    CodeManager* m_codeManager = nullptr;
};

/// The text list and the texts of the active filters. Every selection of the text list first
/// cancels the list's open text edit dialog: the dialog edits the text that is leaving.
class TextFilterManagerController : public ManagerFilterController<TextFilterKind> {
public:
    static TextFilterManagerController* getInstance();

    /// Takes the text list as the panel (and its edit dialog) and follows its SELECT_TEXT;
    /// null forgets the panel.
    void setTextManager(TextManager* manager);
    TextManager* getTextManager() const { return m_textManager; }
    SlotResult onTextSelection(TextManagerActionSlotData data);
    FilterData::Texts getTextsOfActiveFilters() const { return getItemsOfActiveFilters(); }

protected:
    void beforeManagerSelection() override;

private:
    TextFilterManagerController() = default;
    TextManager* m_textManager = nullptr;
};

/// The groups panel and the groups of the active filters.
class GroupFilterManagerController : public ManagerFilterController<GroupFilterKind> {
public:
    static GroupFilterManagerController* getInstance();

    /// Takes the groups panel and follows its SELECT_GROUP; null forgets the panel.
    void setGroupManager(GroupManager* manager);
    GroupManager* getGroupManager() const { return m_groupManager; }
    SlotResult onGroupSelection(GroupManagerActionSlotData data);
    FilterData::Groups getGroupsOfActiveFilters() const { return getItemsOfActiveFilters(); }

private:
    GroupFilterManagerController() = default;
    GroupManager* m_groupManager = nullptr;
};

/// The AI dialogs panel and the AI dialogs of the active filters.
class AIDialogFilterManagerController : public ManagerFilterController<AIDialogFilterKind> {
public:
    static AIDialogFilterManagerController* getInstance();

    /// Takes the AI dialogs panel and follows its SELECT_AIDIALOG; null forgets the panel.
    void setDialogManager(AIDialogManager* manager);
    AIDialogManager* getDialogManager() const { return m_dialogManager; }
    SlotResult onDialogSelection(AIDialogManagerActionSlotData data);
    FilterData::AIDialogs getAIDialogsOfActiveFilters() const { return getItemsOfActiveFilters(); }

private:
    AIDialogFilterManagerController() = default;
    AIDialogManager* m_dialogManager = nullptr;
};
