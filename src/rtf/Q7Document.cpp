/*
 * Builds a document as a list of text elements, each pairing a run of bytes with the commands in
 * force for it. Text goes to the last element, and a formatting change passes through
 * `elementForChange`, which opens a new element once the current one holds text. Commands are
 * matched by value, so stopping one needs no pointer to the object that started it. Saved command
 * lists form a stack beside the elements, so restoring formatting leaves text already written as
 * it is.
 */
#include "rtf/Q7Document.h"

#include <sstream>
#include <stdexcept>

std::ostream& operator<<(std::ostream& out, CommandEnum command)
{
    switch (command) {
    case UNKNOWN:
        return out << "unknown";
    case BOLD:
        return out << "bold";
    case ITALIC:
        return out << "italic";
    case UNDERLINE:
        return out << "underline";
    case STRIKETHROUGH:
        return out << "strikethrough";
    case NO_UNDERLINE:
        return out << "no_underline";
    case PARAGRAPH:
        return out << "paragraph";
    case LINE:
        return out << "line";
    case RESET:
        return out << "reset";
    }
    return out;
}

std::string ControlCommand::getCommandName(CommandEnum command)
{
    switch (command) {
    case UNKNOWN:
        return "UNKNOWN";
    case BOLD:
        return "bold";
    case ITALIC:
        return "italic";
    case UNDERLINE:
        return "underline";
    case RESET:
        return "reset";
    default:
        return "UNDEFINED";
    }
}

bool ControlCommand::isToggleCommand(CommandEnum command)
{
    return command == BOLD || command == ITALIC || command == UNDERLINE || command == STRIKETHROUGH;
}

std::string ControlCommand::toString() const
{
    return "<cc name=\"" + getName() + "\"/>";
}

TextElement::TextElement(const std::shared_ptr<TextElement>& previous)
{
    if (previous) {
        // Copies the list but shares the command objects; adding or removing here leaves the
        // previous element's list unchanged.
        m_activeCommands = previous->m_activeCommands;
    }
}

void TextElement::insertText(int position, const std::string& text)
{
    // A position equal to the width is valid and appends.
    if (position < 0 || position > getWidth()) {
        throw std::out_of_range("Position is not in text range.");
    }
    m_text.insert(static_cast<std::size_t>(position), text);
}

std::shared_ptr<TextElement> TextElement::splitElement(int length)
{
    auto rest = std::make_shared<TextElement>();
    rest->m_activeCommands = m_activeCommands;
    // With "abcdef" and length 2 this element keeps "ab" and the new one gets "cdef". A negative
    // length, or one at or past the width, leaves this text whole and returns an empty element
    // that still carries the commands. The tail must be copied before the resize drops it.
    if (length >= 0 && length < getWidth()) {
        rest->m_text = m_text.substr(static_cast<std::size_t>(length));
        m_text.resize(static_cast<std::size_t>(length));
    }
    return rest;
}

void TextElement::addCommand(const std::shared_ptr<ControlCommand>& command)
{
    m_activeCommands.push_back(command);
}

void TextElement::removeCommand(const std::shared_ptr<ControlCommand>& command)
{
    if (!command) {
        return;
    }
    m_activeCommands.remove_if([&](const std::shared_ptr<ControlCommand>& active) {
        return active && *active == *command;
    });
}

std::string TextElement::toString() const
{
    std::string result = "<te text=\"" + m_text + "\" commands=\"";
    for (const auto& command : m_activeCommands) {
        result += command->getName() + " ";
    }
    return result + "\" />\n";
}

Q7Document::Q7Document()
{
    // Establishes the rule that the list is never empty, on which `current()` and `addTextElement`
    // rely when they call `back()`.
    m_elements.push_back(std::make_shared<TextElement>());
}

Q7Document::Q7Document(const std::string& text) : Q7Document()
{
    current().appendText(text);
}

void Q7Document::addText(const std::string& text)
{
    current().appendText(text);
}

std::shared_ptr<TextElement> Q7Document::addTextElement()
{
    auto element = std::make_shared<TextElement>(m_elements.back());
    m_elements.push_back(element);
    return element;
}

std::shared_ptr<TextElement> Q7Document::addTextElement(const std::string& text)
{
    auto element = addTextElement();
    element->appendText(text);
    return element;
}

TextElement& Q7Document::elementForChange()
{
    // An empty element is reused, so starting bold and then italic before any text changes one
    // element instead of leaving an empty one behind.
    if (current().getWidth() > 0) {
        addTextElement();
    }
    return current();
}

void Q7Document::evaluateCommand(CommandEnum command, int parameter)
{
    // `NO_UNDERLINE` stops underline whatever its parameter. The parameter matters only for
    // toggles: `BOLD` with 0 stops, `BOLD` with 1 starts, and `RESET` with 0 still starts.
    const CommandEnum effective = command == NO_UNDERLINE ? UNDERLINE : command;
    if (ControlCommand::isToggleCommand(effective) && (command == NO_UNDERLINE || parameter == 0)) {
        stopCommand(effective);
    } else {
        startCommand(effective);
    }
}

void Q7Document::startCommand(CommandEnum command)
{
    if (command == UNKNOWN) {
        return;
    }
    // After bold "abc", the clearing opens a new element and empties its copied list; the append
    // below then finds that element still empty and reuses it, leaving `RESET` as its one command.
    if (command == RESET) {
        resetCommands();
    }
    appendCommand(std::make_shared<ControlCommand>(command));
}

void Q7Document::stopCommand(CommandEnum command)
{
    if (command == UNKNOWN) {
        return;
    }
    removeCommand(std::make_shared<ControlCommand>(command));
}

void Q7Document::resetCommands()
{
    elementForChange().clearCommands();
}

void Q7Document::appendCommand(const std::shared_ptr<ControlCommand>& command)
{
    elementForChange().addCommand(command);
}

void Q7Document::removeCommand(const std::shared_ptr<ControlCommand>& command)
{
    elementForChange().removeCommand(command);
}

void Q7Document::saveCommands()
{
    m_savedCommands.push_back(current().getActiveCommands());
}

void Q7Document::restoreCommands()
{
    if (m_savedCommands.empty()) {
        return;
    }
    // The saved list is moved out before the pop destroys its slot. An unmatched restore has
    // already returned above, so it opens no new element.
    elementForChange().setActiveCommands(std::move(m_savedCommands.back()));
    m_savedCommands.pop_back();
}

std::pair<std::shared_ptr<TextElement>, int> Q7Document::getElementForOffset(int offset) const
{
    int start = 0;
    for (const auto& element : m_elements) {
        // With "abc" and "de", offset 3 gives the first element and start 0, offset 4 the second
        // and start 3, and offset 6 runs off the end and throws. A negative offset passes this
        // test at the first element, so the check below sends it to the throw.
        if (start + element->getWidth() >= offset) {
            if (offset < start) {
                break;
            }
            return {element, start};
        }
        start += element->getWidth();
    }
    throw std::out_of_range("Position is not in text range.");
}

std::string Q7Document::toString() const
{
    std::string result;
    for (const auto& element : m_elements) {
        result += element->toString();
    }
    return result;
}

std::ostream& Q7Document::operator<<(std::ostream& out) const
{
    // As a member, this takes the document as the left operand: `document << out`.
    return out << toString();
}
