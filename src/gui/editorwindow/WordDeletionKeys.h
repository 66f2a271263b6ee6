#pragma once

#include <optional>

class wxKeyEvent;

/// The keys with which the platform's own text fields delete a word, beside the editor's
/// configurable word-deletion hotkeys: on GTK Control+Backspace (backward) and Control+Delete
/// (forward). Elsewhere none.
class WordDeletionKeys {
public:
    WordDeletionKeys() = delete;

    /// True for a forward deletion, false for a backward one; none when `event` is no such key.
    static std::optional<bool> platformWordDeletion(const wxKeyEvent& event);
};
