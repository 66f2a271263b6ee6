#pragma once

#include <memory>
#include <vector>

class Passage;
class wxTopLevelWindow;

/// The code-assignment pop-up of an editor. For now it is never shown: it keeps the passages it
/// was given and answers as a closed pop-up does.
class CodeAssignmentDlg {
public:
    /// The pop-up of an editor whose top-level window is `parent` (may be null).
    static std::unique_ptr<CodeAssignmentDlg> create(wxTopLevelWindow* parent);

    bool IsShown() const { return false; }
    /// Closes the pop-up; nothing while it is not shown.
    void close() {}
    /// The passage whose entry lies under the mouse; none while not shown.
    std::shared_ptr<Passage> getMouseOverSelection() const { return nullptr; }
    void setPassages(std::vector<std::shared_ptr<Passage>> passages)
    {
        m_passages = std::move(passages);
    }

private:
    explicit CodeAssignmentDlg(wxTopLevelWindow* parent) : m_parent(parent) {}

    wxTopLevelWindow* m_parent;
    std::vector<std::shared_ptr<Passage>> m_passages;
};
