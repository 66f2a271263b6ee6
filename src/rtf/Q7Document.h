#pragma once

#include <deque>
#include <list>
#include <memory>
#include <ostream>
#include <string>
#include <utility>

/// The formatting vocabulary of imported documents. Only the four toggles become document
/// styles; `NO_UNDERLINE` only ends underline and `RESET` clears the active commands.
enum CommandEnum : int {
    UNKNOWN = 0,
    BOLD = 1,
    ITALIC = 2,
    UNDERLINE = 3,
    STRIKETHROUGH = 4,
    NO_UNDERLINE = 5,
    PARAGRAPH = 6,
    LINE = 7,
    RESET = 8,
};

/// Writes the lower-case name of the value ("bold", "no_underline"); nothing for a value
/// outside the enumeration.
std::ostream& operator<<(std::ostream& out, CommandEnum command);

/// One formatting command. Immutable; held through shared pointers, so copied command lists
/// share the objects.
class ControlCommand {
public:
    explicit ControlCommand(CommandEnum command) : m_command(command) {}

    CommandEnum getCommandEnum() const { return m_command; }
    bool isKnown() const { return m_command != UNKNOWN; }
    std::string getName() const { return getCommandName(m_command); }
    /// "UNKNOWN", "bold", "italic", "underline", "reset"; "UNDEFINED" for every other value.
    static std::string getCommandName(CommandEnum command);
    /// True for `BOLD`, `ITALIC`, `UNDERLINE` and `STRIKETHROUGH`.
    static bool isToggleCommand(CommandEnum command);
    bool operator==(const ControlCommand& other) const { return m_command == other.m_command; }
    /// `<cc name="bold"/>`.
    std::string toString() const;

private:
    CommandEnum m_command;
};

using CommandList = std::list<std::shared_ptr<ControlCommand>>;

/// A piece of UTF-8 text that carries one set of formatting commands throughout. The same
/// command may stand in the list more than once (started twice).
class TextElement {
public:
    TextElement() = default;
    /// Empty text and a copy of the previous element's command list.
    explicit TextElement(const std::shared_ptr<TextElement>& previous);

    std::string getText() const { return m_text; }
    const std::string& getTextRef() const { return m_text; }
    /// The length in bytes.
    int getWidth() const { return static_cast<int>(m_text.size()); }
    void appendText(const std::string& text) { m_text += text; }
    /// Inserts at a byte position; throws `std::out_of_range` beyond the text.
    void insertText(int position, const std::string& text);
    /// A new element with the bytes from `length` on and a copy of the commands; this element
    /// keeps the first `length` bytes.
    std::shared_ptr<TextElement> splitElement(int length);

    CommandList getActiveCommands() const { return m_activeCommands; }
    CommandList::const_iterator getActiveCommandsBegin() const { return m_activeCommands.begin(); }
    CommandList::const_iterator getActiveCommandsEnd() const { return m_activeCommands.end(); }
    void setActiveCommands(CommandList commands) { m_activeCommands = std::move(commands); }
    /// Appends without looking for an equal command.
    void addCommand(const std::shared_ptr<ControlCommand>& command);
    /// Removes every command equal to `command`.
    void removeCommand(const std::shared_ptr<ControlCommand>& command);
    void clearCommands() { m_activeCommands.clear(); }
    /// `<te text="..." commands="bold italic " />` and a line feed.
    std::string toString() const;

private:
    std::string m_text;
    CommandList m_activeCommands;
};

/// A document read from a file before it becomes a project document: UTF-8 text elements, each
/// with the formatting commands active for all of its text, plus a timestamp format, a speaker
/// list and a comment. Readers build it front to back; `Q7DocumentUtils::q7docToDoc` converts it.
///
/// There is always at least one element; the last is the current one, which receives all text
/// and whose commands are the current formatting. A formatting change after text begins a new
/// element, so all text of one element shares its formatting. A paragraph ends with U+2029, a
/// line break is "\n", a tab "\t". Copies share the element objects. One thread; no locking.
class Q7Document {
public:
    /// One empty element without commands.
    Q7Document();
    /// One element without commands holding `text`.
    explicit Q7Document(const std::string& text);
    Q7Document(const Q7Document& other) = default;
    Q7Document& operator=(const Q7Document& other) = default;
    Q7Document(Q7Document&& other) = default;
    Q7Document& operator=(Q7Document&& other) = default;
    ~Q7Document() = default;

    /// Appends to the current element.
    void addText(const std::string& text);
    /// Appends and returns a new element with the current element's commands.
    std::shared_ptr<TextElement> addTextElement();
    std::shared_ptr<TextElement> addTextElement(const std::string& text);

    /// The RTF entry: `NO_UNDERLINE` and a toggle with parameter 0 stop, everything else starts.
    void evaluateCommand(CommandEnum command, int parameter);
    /// `UNKNOWN` does nothing; `RESET` clears first and then stands alone.
    void startCommand(CommandEnum command);
    /// Ends the command however often it was started; `UNKNOWN` does nothing.
    void stopCommand(CommandEnum command);
    void resetCommands();
    void appendCommand(const std::shared_ptr<ControlCommand>& command);
    void removeCommand(const std::shared_ptr<ControlCommand>& command);
    /// Pushes a copy of the current commands (at a group start).
    void saveCommands();
    /// Pops the commands saved last into force; nothing when none is saved.
    void restoreCommands();

    void setTsFormat(std::string format) { m_tsFormat = std::move(format); }
    void setSpeakerList(std::string list) { m_speakerList = std::move(list); }
    void setComment(std::string comment) { m_comment = std::move(comment); }
    std::string getTsFormat() const { return m_tsFormat; }
    std::string getSpeakerList() const { return m_speakerList; }
    std::string getComment() const { return m_comment; }

    using Elements = std::list<std::shared_ptr<TextElement>>;
    Elements::const_iterator getElementsBegin() const { return m_elements.begin(); }
    Elements::const_iterator getElementsEnd() const { return m_elements.end(); }
    /// The element holding the byte offset of the whole text and the offset at which it starts;
    /// an offset at an element's end belongs to that element. Throws `std::out_of_range`
    /// ("Position is not in text range.") outside the text.
    std::pair<std::shared_ptr<TextElement>, int> getElementForOffset(int offset) const;

    std::string toString() const;
    std::ostream& operator<<(std::ostream& out) const;

private:
    /// A new current element when the current one holds text.
    TextElement& elementForChange();
    TextElement& current() { return *m_elements.back(); }

    std::string m_comment;
    std::string m_speakerList;
    std::string m_tsFormat;
    Elements m_elements;
    std::deque<CommandList> m_savedCommands;
};
