#pragma once

#include <string>
#include <utility>
#include <vector>

struct EndToEndFixture;

/// The AI answers of a fast model through the window of the built program: q7 started against a
/// loopback service of this process (the transcription service's session resources, the model
/// list and the AI WebSocket), signed in through its login dialog, an AI impulse started from a
/// selection in a short text, and the service's answer sent in one burst: 10,000 lines as a model
/// in a repetition loop writes them, and 200,000 frames (cut at the answer's cap). The rows give
/// the longest main-loop pause (`_NET_WM_PING` every 5 ms, `PingProbe`) from the impulse's Return
/// until the answer ended and the window stayed idle, each measured `samples` times (at most 5).
/// Screenshots of the steps go to `shots` + "-*.ppm".
std::vector<std::pair<std::string, std::string>> measureAIAnswers(const std::string& q7Program,
                                                                  const EndToEndFixture& files,
                                                                  int samples,
                                                                  const std::string& shots);

/// The row names `measureAIAnswers` makes, in table order.
std::vector<std::string> aiAnswerRowNames();
