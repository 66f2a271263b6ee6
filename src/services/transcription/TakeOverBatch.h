#pragma once

#include <memory>
#include <utility>
#include <vector>

class Command;
class CommandStack;
class Q7XJob;

/// The take-overs that one request of the user asked for together ("Add all"), made one after
/// another into the same project. While nothing else enters the project's history between two
/// of them, they form one undo step, and a quit that stops one of them takes back those of the
/// step made before it too, their jobs ready to be taken over again: the project, its history
/// and its changed state are as they were before the request. A change of the history between
/// two of them (an edit, an Undo) begins a new step with the next one: what came before that
/// change stays, as the change may build on it.
///
/// Made by the caller of the take-overs for the request and handed to each of them
/// (`Q7XClient::transferJobAsync`); main thread only.
class TakeOverBatch {
public:
    TakeOverBatch();
    ~TakeOverBatch();
    TakeOverBatch(const TakeOverBatch&) = delete;
    TakeOverBatch& operator=(const TakeOverBatch&) = delete;

    /// A take-over into `stack` begins, of a project whose changed state is `dirty`; true when it
    /// continues the step of the take-overs before it, whose head it then joins.
    bool begin(const std::shared_ptr<CommandStack>& stack, bool dirty);
    /// Puts the undo step that `head` opened into the step of the take-overs before it.
    void join(Command& head) const;
    /// The take-over that `begin` announced ended whole: `head` opened its undo step, and it
    /// delivered `job`, whose state was `previousState` before.
    void taken(const std::shared_ptr<Command>& head, std::shared_ptr<Q7XJob> job,
               int previousState);

    /// What `takeBack` took back: the jobs delivered with the states they had before, and the
    /// changed state of the project before the step's first take-over.
    struct TakenBack {
        std::vector<std::pair<std::shared_ptr<Q7XJob>, int>> jobs;
        bool dirty = false;
    };
    /// Takes back every take-over of the step, newest first, when the step is still the newest of
    /// `stack`'s history; nothing otherwise. The batch then begins anew.
    TakenBack takeBack(CommandStack& stack);

private:
    struct Step;
    std::unique_ptr<Step> m_step;
};
