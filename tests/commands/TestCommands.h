#pragma once

#include "commands/Command.h"
#include "commands/CommandEvent.h"
#include "commands/CommandRegistry.h"
#include "commands/CommandStack.h"
#include "commands/CommandStackEvent.h"
#include "commands/EmptyCommand.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

/// A tiny model for the commands under test: named integer cells and a journal of what ran.
struct Model {
    std::vector<int> cells = std::vector<int>(8, 0);
    std::vector<std::string> journal;
};

/// Sets one cell; its inverse sets the old value back. Runs `nested` (made fresh on every run)
/// inside its own change, each executed as a nested command.
class SetCommand : public Command {
public:
    SetCommand(Model& model, std::shared_ptr<Project> project, int cell, int value)
        : m_model(model), m_cell(cell), m_value(value)
    {
        setProject(std::move(project));
    }

    std::function<std::vector<std::shared_ptr<Command>>()> nested;
    /// Throws after the nested commands ran (and after the own change, when set).
    bool throwAfter = false;
    bool returnNull = false;

protected:
    std::shared_ptr<Command> doStuff() override
    {
        const int old = m_model.cells[m_cell];
        m_model.cells[m_cell] = m_value;
        m_model.journal.push_back("set" + std::to_string(m_cell) + "=" + std::to_string(m_value));
        if (nested) {
            for (auto& made : nested()) {
                // Only the stack keeps a nested command once it ran.
                const std::shared_ptr<Command> command = std::move(made);
                command->execute();
            }
        }
        if (throwAfter) {
            m_model.cells[m_cell] = old;
            throw std::runtime_error("failed on purpose");
        }
        if (returnNull) {
            m_model.cells[m_cell] = old;
            return nullptr;
        }
        return std::make_shared<SetCommand>(m_model, getProject(), m_cell, old);
    }

private:
    Model& m_model;
    int m_cell;
    int m_value;
};

/// Records command and stack events as short texts, e.g. "BEFORE", "UNDONE", "UNDO_CHANGED".
class EventLog : public CommandObserver, public CommandStackObserver {
public:
    std::vector<std::string> commandEvents;
    std::vector<std::string> stackEvents;
    std::vector<int> contexts;
    std::function<void()> onEvent;

    void onCommandEvent(CommandEvent* event) override
    {
        static const char* names[] = {"UNDONE", "REDONE",        "BEFORE",
                                      "AFTER",  "CONTEXT_START", "CONTEXT_END"};
        commandEvents.push_back(names[static_cast<int>(event->getEventType())]);
        contexts.push_back(event->getContext());
        if (onEvent) {
            onEvent();
        }
    }

    void onCommandStackEvent(CommandStackEvent* event) override
    {
        static const char* names[] = {"UNDO_CHANGED", "REDO_CHANGED", "POSITION_CHANGED",
                                      "STACK_CHANGED"};
        stackEvents.push_back(names[static_cast<int>(event->getEventType())]);
    }

    int countStack(const std::string& name) const
    {
        return static_cast<int>(std::count(stackEvents.begin(), stackEvents.end(), name));
    }

    void clear()
    {
        commandEvents.clear();
        stackEvents.clear();
        contexts.clear();
    }
};

/// An active project with its stack, removed again after the test; observers are left on.
class CommandFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        project = ProjectRegistry::create();
        Project::setActiveProject(project);
        stack = CommandRegistry::findCommandStack(project);
        ASSERT_NE(stack, nullptr);
    }

    void TearDown() override
    {
        CommandRegistry::deregisterObserver(static_cast<CommandObserver&>(log));
        CommandRegistry::deregisterObserver(static_cast<CommandStackObserver&>(log));
        CommandRegistry::unsetDefaultStack();
        Project::setActiveProject(nullptr);
        ProjectRegistry::remove(project);
    }

    void observe()
    {
        CommandRegistry::enregisterObserver(static_cast<CommandObserver&>(log), false);
        CommandRegistry::enregisterObserver(static_cast<CommandStackObserver&>(log), false);
    }

    std::shared_ptr<SetCommand> set(int cell, int value)
    {
        return std::make_shared<SetCommand>(model, project, cell, value);
    }

    std::vector<int> depths() const
    {
        std::vector<int> result;
        for (const auto& entry : stack->getUndoCommands()) {
            result.push_back(entry.first);
        }
        return result;
    }

    Model model;
    EventLog log;
    std::shared_ptr<Project> project;
    std::shared_ptr<CommandStack> stack;
};
