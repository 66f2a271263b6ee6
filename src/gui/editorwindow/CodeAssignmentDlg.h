#pragma once

#include <wx/gdicmn.h>

#include <functional>
#include <memory>
#include <vector>

class Coding;
class Passage;
class wxTopLevelWindow;

/// The code-assignment pop-up of an editor. For now it shows no window: it records the passages
/// it was given, where it was placed and whether it was asked to open, and reports its changes
/// (a coding deleted in it, a passage chosen in it) to the handler its editor installs.
class CodeAssignmentDlg {
public:
    /// The pop-up of an editor whose top-level window is `parent` (may be null).
    static std::unique_ptr<CodeAssignmentDlg> create(wxTopLevelWindow* parent);

    /// Whether it was opened and not closed since.
    bool IsShown() const { return m_open; }
    /// Closes the pop-up; nothing while it is not shown.
    void close() { m_open = false; }
    /// Opens the pop-up for the passages last given.
    void open()
    {
        m_open = true;
        ++m_openCount;
    }
    /// How often it was opened.
    int getOpenCount() const { return m_openCount; }
    /// Places the pop-up at a screen point.
    void setPosition(const wxPoint& screenPoint) { m_position = screenPoint; }
    const wxPoint& getPosition() const { return m_position; }
    const std::vector<std::shared_ptr<Passage>>& getPassages() const { return m_passages; }
    /// The passage whose entry lies under the mouse; none while not shown.
    std::shared_ptr<Passage> getMouseOverSelection() const { return nullptr; }
    void setPassages(std::vector<std::shared_ptr<Passage>> passages)
    {
        m_passages = std::move(passages);
    }

    /// The coding just deleted in the pop-up, reported once.
    std::shared_ptr<Coding> takeLastDeletedCoding() { return std::move(m_lastDeletedCoding); }
    /// The passage chosen in the pop-up; none when nothing is chosen.
    std::shared_ptr<Passage> getSelection() const { return m_selection; }
    /// Called on every change (the pop-up's CHANGED action).
    void setChangedHandler(std::function<void()> handler) { m_changed = std::move(handler); }
    /// A coding was deleted in the pop-up.
    void reportDeletedCoding(std::shared_ptr<Coding> coding)
    {
        m_lastDeletedCoding = std::move(coding);
        notifyChanged();
    }
    /// A passage was chosen in the pop-up (null: none).
    void choosePassage(std::shared_ptr<Passage> passage)
    {
        m_selection = std::move(passage);
        notifyChanged();
    }

private:
    void notifyChanged()
    {
        if (m_changed) {
            m_changed();
        }
    }

    explicit CodeAssignmentDlg(wxTopLevelWindow* parent) : m_parent(parent) {}

    wxTopLevelWindow* m_parent;
    std::vector<std::shared_ptr<Passage>> m_passages;
    wxPoint m_position{-1, -1};
    std::shared_ptr<Coding> m_lastDeletedCoding;
    std::shared_ptr<Passage> m_selection;
    std::function<void()> m_changed;
    bool m_open = false;
    int m_openCount = 0;
};
