#pragma once

#include <string>
#include <utility>
#include <vector>

struct EndToEndFixture;

/// The take-over of a downloaded transcript through the window of the built program: q7 started
/// in transcription with the job file of one finished job against a loopback service of this
/// process, signed in through its login dialog, and the job row's "Take over" clicked. The job's
/// result is a transcript of about 17 MB (a recording of some ten hours) and one a quarter of
/// its size. The rows give the time from the click until the program logs that the take-over
/// has finished (the download, its decryption, the read of the result and the text built), and
/// the longest main-loop pause meanwhile (`_NET_WM_PING` every 5 ms, `PingProbe`; the pause of
/// showing the new text afterwards goes to the standard error), each
/// measured `samples` times (at most 3), in a fresh start each. Screenshots of the steps go to
/// `shots` + "-*.ppm".
std::vector<std::pair<std::string, std::string>> measureTakeOvers(const std::string& q7Program,
                                                                  const EndToEndFixture& files,
                                                                  int samples,
                                                                  const std::string& shots);

/// The row names `measureTakeOvers` makes, in table order.
std::vector<std::string> takeOverRowNames();
