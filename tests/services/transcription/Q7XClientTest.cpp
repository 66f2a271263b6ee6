#include "services/transcription/Q7XClient.h"

#include <gtest/gtest.h>

#include <boost/signals2/trackable.hpp>

#include <vector>

namespace {

struct LoginRecorder : boost::signals2::trackable {
    std::vector<Q7XEvent> events;
    SlotResult onEvent(Q7XEventSlotData data)
    {
        events.push_back(data.event);
        return SlotResult::NEXT_SLOT;
    }
};

TEST(Q7XClientTest, LoginChangesAreNotifiedOnce)
{
    auto* client = Q7XClient::getInstance();
    ASSERT_FALSE(client->isLoggedIn());
    LoginRecorder recorder;
    client->connectQ7XEvent(Q7XEvent::LOGGED_IN, &LoginRecorder::onEvent, &recorder);
    client->connectQ7XEvent(Q7XEvent::LOGGED_OUT, &LoginRecorder::onEvent, &recorder);

    client->setLoggedIn(true);
    client->setLoggedIn(true);
    client->setLoggedIn(false);
    client->disconnectQ7XEvent(Q7XEvent::LOGGED_IN, &LoginRecorder::onEvent, &recorder);
    client->setLoggedIn(true);
    client->setLoggedIn(false);

    EXPECT_EQ(recorder.events, (std::vector<Q7XEvent>{Q7XEvent::LOGGED_IN, Q7XEvent::LOGGED_OUT,
                                                      Q7XEvent::LOGGED_OUT}));
    client->disconnectQ7XEvent(Q7XEvent::LOGGED_OUT, &LoginRecorder::onEvent, &recorder);
}

TEST(Q7XClientTest, LogoutEndsALoginOnly)
{
    auto* client = Q7XClient::getInstance();
    LoginRecorder recorder;
    client->connectQ7XEvent(Q7XEvent::LOGGED_OUT, &LoginRecorder::onEvent, &recorder);
    client->logout();
    EXPECT_TRUE(recorder.events.empty()) << "nobody was logged in";
    client->setLoggedIn(true);
    client->logout();
    EXPECT_FALSE(client->isLoggedIn());
    EXPECT_EQ(recorder.events, std::vector<Q7XEvent>{Q7XEvent::LOGGED_OUT});
    client->disconnectQ7XEvent(Q7XEvent::LOGGED_OUT, &LoginRecorder::onEvent, &recorder);
}

}  // namespace
