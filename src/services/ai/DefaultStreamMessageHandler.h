#pragma once

#include "services/ai/StreamMessageHandler.h"
#include "utils/Range.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class Q7Error;

/// The handler of plain answers, and the base of the dialog and impulse handlers. Per document
/// it keeps where the answer begins, turns tokens into content (two line feeds a paragraph, a
/// trailing line feed held back until more text comes), applies the styles the service names or,
/// at the end, the answer's Markdown, shows the temporary status messages, and holds a style, a
/// coding and a comment range lock from the answer's start to the end of the document while the
/// answer grows. Every way an answer ends (end of stream, stream error, refused frame, clean-up,
/// an exception while a frame is written) releases the locks and drops the state. Every change
/// is a command in fire mode: an answer is no undo step.
///
/// Frames that arrive together (`handleRawMessages`) are written as one: a run of text tokens,
/// or of styled chunks with the same styles, is one insert, so that a fast answer costs one
/// insert per turn of the main loop rather than one per frame. An answer longer than
/// `MAX_ANSWER_CHARACTERS` is cut there with a note that says so and ends there: the caller is
/// told (`setAnswerCutHandler`) and stops its stream, and later frames of the answer are dropped.
///
/// With ends in steps (`setEndsInSteps`), the Markdown of a finished answer is applied line by
/// line in steps of a few milliseconds (`doPendingWork`), and the answer ends after the last;
/// a change of the text by anyone else meanwhile ends the styling where it stands.
///
/// The first control frame of an answer not prepared with its model, naming a model missing from
/// the model list, is held with every later frame of its document while the list is refreshed on a
/// worker; they are handled in their order once the refresh answered, so the window never waits for
/// the service.
class DefaultStreamMessageHandler : public StreamMessageHandler {
public:
    struct MessageState {
        /// Where the answer's contribution begins (before a prefix); the locks start here.
        int responseStart = -1;
        /// Where the answer's own text begins (after a prefix); Markdown starts here.
        int contentStart = -1;
        bool styledChunkReceived = false;
        bool newlinePending = false;
        bool beginReceived = false;
        /// The answer reached its length cap: its note is written, later text is dropped.
        bool cut = false;
        /// The end came: later frames are dropped; the end waits for `doPendingWork`.
        bool ending = false;
        /// Where the Markdown of an ending answer goes on; -1 when none is left to apply.
        int markdownFrom = -1;
        /// The text's revision after the last step of this handler (a later one is another's).
        std::uint64_t revision = 0;
        std::shared_ptr<LLM> llm;
    };

    /// The longest answer written, in characters of the answer's own text.
    static constexpr int MAX_ANSWER_CHARACTERS = 100000;

    DefaultStreamMessageHandler() = default;
    ~DefaultStreamMessageHandler() override;

    void prepareResponse(const std::shared_ptr<Document>& document,
                         const std::shared_ptr<LLM>& llm) override;
    void handleRawMessage(const std::shared_ptr<Document>& document,
                          const std::string& frame) override;
    void handleRawMessages(const std::shared_ptr<Document>& document,
                           const std::vector<std::string>& frames) override;
    /// The note written where an answer was cut (its own paragraph).
    static std::wstring cutNote();
    /// The note that ends an answer interrupted by the end of the program.
    static std::wstring interruptionNote();
    /// Ends the document's answer at once, as the program closes: an answer whose end came is
    /// completed as it stands (the rest of its Markdown left out); one still streaming keeps the
    /// text that came and ends with the interruption note (its own paragraph when text came),
    /// without an event. False when the document has no answer.
    bool interruptAnswer(const std::shared_ptr<Document>& document);

    void setEndsInSteps(bool inSteps) override { m_endsInSteps = inSteps; }
    bool hasPendingWork() const override { return !m_ending.empty(); }
    bool hasPendingWork(const std::shared_ptr<Document>& document) const override;
    void doPendingWork(const std::function<bool()>& mayGoOn) override;
    void forceCleanup(const std::shared_ptr<Document>& document) override;
    void handleBeginOfStream(const std::shared_ptr<Document>& document,
                             const AIMessageParser::StreamControlMessage& message) override;
    void handleEndOfStream(const std::shared_ptr<Document>& document) override;
    void processMarkdown(const std::shared_ptr<Document>& document) override;

    /// Where the answer's text begins while it streams; empty before that is known.
    std::optional<int> getResponseContentStart(const std::shared_ptr<Document>& document) const;
    bool hasState(const std::shared_ptr<Document>& document) const;
    /// Whether the document's frames wait for a refresh of the model list.
    bool holdsFrames(const std::shared_ptr<Document>& document) const;
    /// The key under which this handler holds its range locks.
    std::uintptr_t getLockOwner() const { return reinterpret_cast<std::uintptr_t>(this); }

protected:
    MessageState* findState(const std::shared_ptr<Document>& document);
    const MessageState* findState(const std::shared_ptr<Document>& document) const;
    MessageState& findOrCreateState(const std::shared_ptr<Document>& document);
    void eraseState(const std::shared_ptr<Document>& document);
    void raise(StreamMessageHandlerEvent event, const std::shared_ptr<Document>& document,
               const std::shared_ptr<LLM>& llm, const std::shared_ptr<Q7Error>& error = nullptr);

    void handleTextChunk(const std::shared_ptr<Document>& document, const std::string& text);
    void handleStyledTextChunk(const std::shared_ptr<Document>& document,
                               const AIMessageParser::StyledTextChunk& chunk);
    void handleControlMessage(const std::shared_ptr<Document>& document,
                              const AIMessageParser::StreamControlMessage& message);
    void handleStreamError(const std::shared_ptr<Document>& document,
                           const AIMessageParser::StreamControlMessage& message);
    MessageState& ensureInitialized(const std::shared_ptr<Document>& document,
                                    const AIMessageParser::StreamControlMessage& message);
    /// Converts the line feeds of a token in place; returns the paragraph starts in it.
    std::vector<int> handleNewlineConversion(const std::shared_ptr<Document>& document,
                                             std::wstring& text);
    void applyServerStyle(const std::shared_ptr<Document>& document, const Range& range,
                          const std::string& name);
    /// Holds the three range locks from `start` to the end of the content, replacing this
    /// handler's earlier locks on the document.
    void lock(const std::shared_ptr<Document>& document, int start) const;
    /// Releases this handler's range locks on the document from `start` on.
    void unlock(const std::shared_ptr<Document>& document, int start) const;
    /// The model of the list (never fetched: `handleRawMessage` has refreshed the list first).
    static std::shared_ptr<LLM> lookUpLLM(const std::optional<int>& id);
    /// The end of an answer once its Markdown is applied: the locks released, the state dropped
    /// and AFTER_END_OF_STREAM_HANDLING raised with the model.
    virtual void completeAnswer(const std::shared_ptr<Document>& document);
    /// Whether the document's answer came to its end and only waits for its completion.
    bool isEnding(const std::shared_ptr<Document>& document) const;

    /// Markdown is applied at the end of a plain answer.
    bool markdownAtEnd = true;

private:
    /// The frames of a document held while the model list is refreshed.
    struct HeldFrames {
        unsigned hold = 0;
        std::vector<std::string> frames;
    };

    void handleFrame(const std::shared_ptr<Document>& document, const std::string& frame);
    /// Handles a parsed frame; a refused frame or a failure ends the answer as `handleFrame`
    /// says.
    void handleParsed(const std::shared_ptr<Document>& document,
                      const std::function<AIMessageParser::ParseResult()>& parse);
    /// The unknown model id that handling the frame would look up now; empty for none.
    std::optional<int> unknownModelOf(const std::shared_ptr<Document>& document,
                                      const std::string& frame) const;
    /// Holds the frame and the following ones of the document until the list has been refreshed.
    void holdUntilModelsRefreshed(const std::shared_ptr<Document>& document, int id,
                                  const std::string& frame);
    void releaseHeldFrames(const std::shared_ptr<Document>& document, unsigned hold);

    /// Writes a token or chunk; `styles` are applied over it when given.
    void writeText(const std::shared_ptr<Document>& document, const std::string& text,
                   const std::vector<std::string>* styles);
    /// Applies the Markdown of the next lines of an ending answer, about `chars` characters
    /// (whole lines); `markdownFrom` moves on, to -1 after the last.
    void stepMarkdown(const std::shared_ptr<Document>& document, MessageState& state, int chars);

    std::map<std::shared_ptr<Document>, MessageState> m_states;
    std::map<std::shared_ptr<Document>, HeldFrames> m_held;
    /// The answers whose end came, in that order, while ends go in steps.
    std::vector<std::shared_ptr<Document>> m_ending;
    bool m_endsInSteps = false;
    /// How many characters of Markdown a step takes, adapted to what the steps cost.
    int m_markdownStepChars = 16384;
    unsigned m_lastHold = 0;
    /// Expires with the handler, so that a refresh answering later finds it gone.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    AIMessageParser m_parser;
};
