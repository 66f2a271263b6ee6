/*
 * Lets tests drive code written against Player without playing any media. Commands are logged in
 * calls and seeks in positions, while settings such as volume and speed just keep their latest
 * value. The fields are public, so a test can set position or length before the code under test
 * asks for them. Playing or pausing changes no state here; a test announces it with report().
 */
#pragma once

#include "media/Player.h"

#include <string>
#include <vector>

namespace playertest {

/// A player that records what it is asked and reports only what a test sends.
class FakePlayer : public Player {
public:
    bool open(const boost::filesystem::path& path, bool) override
    {
        calls.push_back("open " + path.string());
        return true;
    }
    void pause() override { calls.push_back("pause"); }
    void play() override { calls.push_back("play"); }
    void stop() override { calls.push_back("stop"); }
    void setPosition(long ms) override
    {
        positions.push_back(ms);
        position = ms;
    }
    long getPosition() override { return position; }
    long getLength() override { return length; }
    void setVolume(int v) override { volume = v; }
    void setSpeed(int s) override { speed = s; }
    int getVideoHeight() override { return videoHeight; }
    int getVideoWidth() override { return videoWidth; }
    int getType() override { return 0; }
    void clear() override { calls.push_back("clear"); }
    void setActive(bool a) override { active = a; }
    bool setVideoEnabled(bool enabled) override
    {
        videoEnabled = enabled;
        return true;
    }
    void setRenderSize(int, int) override {}
    void setVideoPanel(wxEvtHandler*) override {}

    /// Delivers a report at once, as the main loop would.
    void report(wxEventType type, int value)
    {
        // ProcessEvent() runs the handlers before it returns, so their effects can be checked on
        // the next line.
        wxThreadEvent event(type, wxID_ANY);
        event.SetInt(value);
        getEvtHandler()->ProcessEvent(event);
    }
    int count(const std::string& call) const
    {
        // Compares whole entries: "open" alone matches nothing, since open() logs the path too.
        int n = 0;
        for (const std::string& c : calls) {
            n += c == call ? 1 : 0;
        }
        return n;
    }

    std::vector<std::string> calls;
    std::vector<long> positions;
    long position = 0;
    long length = 0;
    // The -1 shows that no value has been set yet.
    int volume = -1;
    int speed = -1;
    int videoWidth = 0;
    int videoHeight = 0;
    bool active = true;
    bool videoEnabled = false;
};

}  // namespace playertest
