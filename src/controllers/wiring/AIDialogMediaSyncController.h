#pragma once

#include "data/DocumentRegistryObserver.h"

#include <memory>
#include <optional>
#include <vector>

class AIDialogOriginal;
class Text;

/// Keeps the media file of a transcript and of the AI dialog copies anchored to it equal: when
/// one of them gets a new media file, the others get it too, each through an undoable set-media
/// command. Its own commands run in undo context 2, and media changes made in that context do
/// not spread, so a change reaches a group once. Main thread only.
class AIDialogMediaSyncController : public DocumentRegistryObserver {
public:
    /// A transcript and its dialog copies (each once, in the order their anchors are found).
    struct LinkedGroup {
        std::shared_ptr<Text> text;
        std::vector<std::shared_ptr<AIDialogOriginal>> dialogOriginals;
    };

    /// The process-wide instance; observes the documents of active projects.
    static AIDialogMediaSyncController& getInstance();

    void afterUpdateDocument(DocumentChangeEvent event) override;

    /// The group of `text`: built from its transcript when it is a dialog copy, from itself when
    /// it is a transcript; empty for other dialog documents and without dialog copies.
    std::optional<LinkedGroup> resolveLinkedGroup(const std::shared_ptr<Text>& text) const;
    /// The texts that should take `changed`'s media file.
    std::vector<std::shared_ptr<Text>> collectTargets(const std::shared_ptr<Text>& changed,
                                                      const LinkedGroup& group) const;
    /// Gives every target whose media file differs `changed`'s one, in undo context 2.
    void applyMediaToTargets(const std::shared_ptr<Text>& changed,
                             const std::vector<std::shared_ptr<Text>>& targets) const;

    /// The undo context of the controller's own commands.
    static constexpr int SYNC_CONTEXT = 2;

private:
    AIDialogMediaSyncController();
    ~AIDialogMediaSyncController() override;
};
