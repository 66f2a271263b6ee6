#pragma once

#include "commands/Command.h"

#include <wx/string.h>

#include <list>
#include <memory>
#include <string>
#include <utility>

class AIDialog;
class CopyCodeCommand;
class CopyGroupCommand;
class CopyTextCommand;
class Document;
class FusionAllMemoCommand;
class FusionDialogCommand;
class FusionDocumentContentCommand;
class FusionGroupCommand;
class FusionTextCommand;
class MetaInfo;
class Project;
class ProjectMapping;
class Text;

/// Merges a second project (the source) into the open one (the target) as one undoable step.
/// On creation the source's texts and AI dialogs are classified against the target's (equal:
/// merged; new: copied; same name but other content: copied under the name followed by
/// " [identifier]" and reported as a difference). Executing it then carries over meta
/// information, codes, AI prompt texts, free memos, texts, AI dialogs and groups through the copy
/// and merge commands, with one mapping of every source item to its counterpart, and leaves one
/// timestamp per position in every target text.
///
/// Every sub-command runs nested, so the merge is undone as one step; a redo replays kept copies
/// of the sub-commands. When a step throws, the exception propagates out of `execute`, which
/// takes back everything the merge had done so far: no half-merged project remains. Main thread.
class FusionProjectCommand : public Command {
public:
    using TextDifferences = std::list<std::pair<std::shared_ptr<Text>, wxString>>;
    using DialogDifferences = std::list<std::pair<std::shared_ptr<AIDialog>, wxString>>;

    FusionProjectCommand(std::shared_ptr<Project> target, std::shared_ptr<Project> source,
                         std::wstring identifier);

    /// Constructs the command and classifies the source's texts and AI dialogs against the
    /// target as it is now. The caller owns the command until it executes it.
    static std::shared_ptr<FusionProjectCommand>
    createFusionProjectCommand(const std::shared_ptr<Project>& target,
                               const std::shared_ptr<Project>& source,
                               const std::wstring& identifier);

    TextDifferences getTextDifferences() const { return m_textDifferences; }
    DialogDifferences getDialogDifferences() const { return m_dialogDifferences; }

    /// -1 when the contents are identical (a line feed matching a paragraph end), otherwise the
    /// 1-based number of the target's non-empty paragraph where they part (0 when the target has
    /// no non-empty paragraph there).
    static int findTextMissmatch(const std::shared_ptr<Document>& source,
                                 const std::shared_ptr<Document>& target);
    /// Fill the classification lists; each returns the differences to report, in the source's
    /// registry order.
    TextDifferences findTextDifferences(const std::shared_ptr<Project>& target,
                                        const std::shared_ptr<Project>& source);
    DialogDifferences findDialogDifferences(const std::shared_ptr<Project>& target,
                                            const std::shared_ptr<Project>& source);

    const std::shared_ptr<ProjectMapping>& getMapping() const { return m_mapping; }

protected:
    std::shared_ptr<Command> doStuff() override;
    std::shared_ptr<Command> undoStuff() override;
    std::shared_ptr<Command> redoStuff() override;

private:
    std::shared_ptr<Command> empty() const;
    std::wstring marked(const std::wstring& name) const;

    void doCopyAndMergeMetaInfos();
    void doCopyAndMergeCodesAndCreateMapping();
    void doCopyAndMergeMetaInfoPrompts();
    void doCopyAllMemo();
    void doCopyTexts();
    void doCopyAndMergeDialogs();
    void doFusionTexts();
    void doCopyAndMergeGroups();
    void doMakeTimestampsUnique();
    void redoCopyAndMergeMetaInfos();
    void redoCopyAndMergeCodes();
    void redoCopyAndMergeMetaInfoPrompts();
    void redoCopyTexts();
    void redoFusionTexts();
    void redoCopyAndMergeDialogs();
    void redoCopyAndMergeGroups();

    int m_state = 0;
    std::shared_ptr<Project> m_target;
    std::shared_ptr<Project> m_source;
    std::wstring m_identifier;
    std::shared_ptr<CopyCodeCommand> m_codeCopy;
    std::shared_ptr<FusionAllMemoCommand> m_allMemoMerge;
    std::list<std::shared_ptr<AIDialog>> m_createdDialogs;
    std::list<std::shared_ptr<FusionDialogCommand>> m_dialogMerges;
    /// The cloned meta information, inserted again by redo.
    std::list<std::shared_ptr<MetaInfo>> m_metaInfoInserts;
    std::list<std::shared_ptr<FusionDocumentContentCommand>> m_promptMerges;
    std::list<std::shared_ptr<CopyTextCommand>> m_textCopies;
    std::list<std::shared_ptr<FusionTextCommand>> m_textMerges;
    std::list<std::shared_ptr<FusionGroupCommand>> m_groupMerges;
    std::list<std::shared_ptr<CopyGroupCommand>> m_groupCopies;
    std::list<std::shared_ptr<Text>> m_textsToCopy;
    std::list<std::shared_ptr<Text>> m_textsToMerge;
    std::list<std::shared_ptr<Text>> m_textsToRename;
    std::list<std::shared_ptr<AIDialog>> m_dialogsToCopy;
    std::list<std::pair<std::shared_ptr<AIDialog>, std::shared_ptr<AIDialog>>> m_equalDialogs;
    std::list<std::shared_ptr<AIDialog>> m_dialogsToRename;
    TextDifferences m_textDifferences;
    DialogDifferences m_dialogDifferences;
    std::shared_ptr<ProjectMapping> m_mapping;
};
