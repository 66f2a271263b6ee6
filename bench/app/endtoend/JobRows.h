#pragma once

#include <string>
#include <utility>
#include <vector>

struct EndToEndFixture;

/// A transcriber's morning through the window of the built program: q7 started in transcription
/// with the job files of 100 jobs (20 provided, 20 delivered, 5 failed, 5 cancelled, 40 waiting,
/// 10 whose uploads resume) against a loopback service of this process, signed in through its
/// login dialog; then the service moves 25 of the waiting jobs to provided, and the update
/// tick's poll (every 30 s) brings them. The rows give the longest main-loop pause
/// (`_NET_WM_PING` every 5 ms, `PingProbe`) from the login's Return until the job panel shows
/// the first poll's states and the window stayed idle, and over the later poll until its states
/// show, each measured `samples` times (at most 3). Screenshots of the steps go to `shots` +
/// "-*.ppm".
std::vector<std::pair<std::string, std::string>> measureJobLogins(const std::string& q7Program,
                                                                  const EndToEndFixture& files,
                                                                  int samples,
                                                                  const std::string& shots);

/// The row names `measureJobLogins` makes, in table order.
std::vector<std::string> jobLoginRowNames();
