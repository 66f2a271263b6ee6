#pragma once

#include <functional>
#include <memory>
#include <vector>

class Command;
class Project;

/// Builds one undo step from steps that run in order, so that a later step can use what an
/// earlier one produced. Every command the chain runs joins the group of its head command; a
/// chain that makes its own head also opens and closes its context (when not -1) around the
/// steps with `ContextCommand`s.
///
/// A chain is a local object: filled, run once (`execute` or `fire`) and destroyed. It owns its
/// step functions and what they captured, never the commands they create (those belong to the
/// project's history once executed). Main thread (or the thread that works on the project).
class CommandChain {
public:
    /// A chain without head: `execute` makes an `EmptyCommand` head of `project`. `context` -1
    /// means no context.
    CommandChain(std::shared_ptr<Project> project, int context);
    /// A chain whose commands join the group of `head` (which has run or is running and is not
    /// run again); its project is the head's, its context -1, so it adds no context commands.
    explicit CommandChain(Command* head);

    /// A step that calls `make`; a command it returns is executed and put into the head's
    /// group, a null result adds nothing.
    void add(std::function<std::shared_ptr<Command>()> make);
    /// A step that receives the head and executes and groups whatever it needs (usually with
    /// `Command::executeAndBundleWith` on the head).
    void addToBundle(std::function<void(Command*)> step);
    /// A step that fills a nested chain on the head when it runs, so that the steps it adds can
    /// depend on the state the earlier steps reached; the nested chain's commands join the
    /// head's group.
    void addDeferred(std::function<void(CommandChain&)> plan);

    /// Runs the steps present when the run begins, as one undo step, and returns the head (null
    /// only for a chain on a head that no shared pointer owns). Exceptions of a step (a stopped
    /// long work's `WorkStopped` among them) propagate; a chain that began between top-level
    /// commands has then taken back every step that ran and left no entry in the history
    /// (`CommandStack::takeBackTo`), one that runs inside a command leaves that to the command.
    std::shared_ptr<Command> execute();
    /// Runs the chain without history: on a stack the commands run in `NO_STACK` mode and are
    /// released afterwards; the project is marked dirty. What the steps produced remains.
    void fire();

    const std::shared_ptr<Project>& getProject() const { return m_project; }
    int getContext() const { return m_context; }

private:
    std::shared_ptr<Command> run();

    std::shared_ptr<Project> m_project;
    int m_context;
    Command* m_head = nullptr;
    std::shared_ptr<Command> m_headRef;
    std::vector<std::function<void(Command*)>> m_steps;
};
