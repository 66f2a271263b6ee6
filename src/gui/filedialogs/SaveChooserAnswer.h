#pragma once

#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class wxFileDialog;

/// The answer the user gave a save chooser that has not returned it yet: the toolkit checks a
/// typed name (its folder, whether the file exists) before it hands the answer over, and a quit
/// of the program meanwhile cancels the chooser as if nothing had been chosen, dropping the
/// save the user asked for. For the lifetime of the object, watches the answers given to
/// `dialog`. Main thread.
class SaveChooserAnswer {
public:
    /// `isQuitKey` tells the program's quit key (none when empty).
    SaveChooserAnswer(wxFileDialog& dialog,
                      std::function<bool(std::uint32_t character, int modifiers)> isQuitKey);
    ~SaveChooserAnswer();
    SaveChooserAnswer(const SaveChooserAnswer&) = delete;
    SaveChooserAnswer& operator=(const SaveChooserAnswer&) = delete;

    /// The file the user accepted last, when the chooser was then ended from outside (no other
    /// answer came after the acceptance), the folder exists and the file does not (the toolkit
    /// asks nothing about it): the chooser would have returned it. Empty otherwise.
    wxString acceptedBeforeItEnded() const;

    /// Whether the quit key was pressed after the last acceptance.
    bool isQuitAskedAfterAnswer() const { return m_quitAfterAnswer; }

    /// Whether `widget` is the toolkit's window of the watched chooser (a question it opens has
    /// answers of its own).
    bool watches(void* widget) const;
    /// Notes an answer of the watched chooser (an acceptance, with the file it holds then, or any
    /// other answer or key).
    void noteAnswer(bool accepted, const wxString& file);
    /// Notes a key pressed in the watched chooser that is no answer.
    void noteKey(std::uint32_t character, int modifiers);

private:
    wxFileDialog& m_dialog;
    /// The toolkit's signals and the hooks on their emissions.
    std::vector<std::pair<unsigned, unsigned long>> m_hooks;
    std::function<bool(std::uint32_t character, int modifiers)> m_isQuitKey;
    bool m_lastAccepted = false;
    bool m_quitAfterAnswer = false;
    wxString m_file;
};
