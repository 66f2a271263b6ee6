#pragma once

#include "services/ai/AIEventData.h"
#include "services/ai/AIMessageParser.h"
#include "utils/EnumNames.h"
#include "utils/RegistryActionObserveable.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Document;
struct LLM;

/// Writes streamed AI answers into documents while they arrive and reports each phase of a
/// stream as an event (every event carries the document, the error of AFTER_ERROR_HANDLING and
/// the answering model when known). Several documents may stream through one handler at once.
/// Main thread only.
class StreamMessageHandler
    : public RegistryActionObserveable<StreamMessageHandlerEvent, AIEventData> {
public:
    StreamMessageHandler() : RegistryActionObserveable(7) {}
    virtual ~StreamMessageHandler() = default;
    StreamMessageHandler(const StreamMessageHandler&) = delete;
    StreamMessageHandler& operator=(const StreamMessageHandler&) = delete;

    /// Called when a request is sent, before any frame of its answer arrives.
    virtual void prepareResponse(const std::shared_ptr<Document>& document,
                                 const std::shared_ptr<LLM>& llm) = 0;
    /// Called for every received frame, in arrival order.
    virtual void handleRawMessage(const std::shared_ptr<Document>& document,
                                  const std::string& frame) = 0;
    /// The frames of the document that arrived together, in arrival order; by default each
    /// one as `handleRawMessage`.
    virtual void handleRawMessages(const std::shared_ptr<Document>& document,
                                   const std::vector<std::string>& frames)
    {
        for (const std::string& frame : frames) {
            handleRawMessage(document, frame);
        }
    }
    /// Drops the answer's state and releases its locks, without any event (cancel, time-out).
    virtual void forceCleanup(const std::shared_ptr<Document>& document) = 0;
    virtual void handleBeginOfStream(const std::shared_ptr<Document>& document,
                                     const AIMessageParser::StreamControlMessage& message) = 0;
    virtual void handleEndOfStream(const std::shared_ptr<Document>& document) = 0;
    virtual void processMarkdown(const std::shared_ptr<Document>& document) = 0;

    /// From now on the end of an answer (its Markdown, its marking) is left to `doPendingWork`,
    /// which the caller runs in steps that fit a turn of the main loop; by default, and when
    /// false, an answer ends inside the call that hands over its end.
    virtual void setEndsInSteps(bool /*inSteps*/) {}
    /// Whether the ends of answers wait for `doPendingWork`; for `document`, also whether
    /// frames of its answer are held back (for a refresh of the model list).
    virtual bool hasPendingWork() const { return false; }
    virtual bool hasPendingWork(const std::shared_ptr<Document>& /*document*/) const
    {
        return false;
    }
    /// Works on the ends of answers in their order, one step at least and more while
    /// `mayGoOn` says so.
    virtual void doPendingWork(const std::function<bool()>& /*mayGoOn*/) {}
    /// Called when an answer reaches its length cap, before its end is handled: the caller stops
    /// the answer's stream.
    void setAnswerCutHandler(std::function<void(const std::shared_ptr<Document>&)> handler)
    {
        m_answerCut = std::move(handler);
    }

protected:
    void notifyAnswerCut(const std::shared_ptr<Document>& document) const
    {
        if (m_answerCut) {
            m_answerCut(document);
        }
    }

private:
    std::function<void(const std::shared_ptr<Document>&)> m_answerCut;
};
