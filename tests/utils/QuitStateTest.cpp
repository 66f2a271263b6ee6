/*
 * Checks the program-wide state of a quit: whether one is under way, whether questions may be
 * asked meanwhile, and who is told when it begins. begin() closes questions except inside an
 * Asking scope, and withdraw() returns to the normal state, so that a later begin() is announced
 * anew.
 */
#include "utils/QuitState.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// The state is static and outlives a test, so it is reset on both sides: no test depends on what
// ran before it or leaves a quit behind.
class QuitStateTest : public ::testing::Test {
protected:
    QuitStateTest() { QuitState::reset(); }
    ~QuitStateTest() override { QuitState::reset(); }
};

TEST_F(QuitStateTest, AQuitKeepsQuestionsClosedButItsOwnUntilTheUserKeepsTheProgram)
{
    EXPECT_FALSE(QuitState::isUnderWay());
    EXPECT_TRUE(QuitState::mayAsk()) << "by default everything may ask";
    QuitState::begin();
    EXPECT_TRUE(QuitState::isUnderWay());
    EXPECT_FALSE(QuitState::mayAsk());
    {
        const QuitState::Asking saveQuestion;
        EXPECT_TRUE(QuitState::mayAsk());
        {
            const QuitState::Asking chooserOfItsAnswer;
            EXPECT_TRUE(QuitState::mayAsk());
        }
        // The end of the inner scope must not take away the permission the outer one still gives.
        EXPECT_TRUE(QuitState::mayAsk()) << "the scopes nest";
    }
    EXPECT_FALSE(QuitState::mayAsk());
    // Cancel to the save question: the program goes on, and asks again.
    QuitState::withdraw();
    EXPECT_FALSE(QuitState::isUnderWay());
    EXPECT_TRUE(QuitState::mayAsk());
}

TEST_F(QuitStateTest, ListenersHearABeginOnceNewestFirstAndOnlyWhileTheyListen)
{
    std::vector<std::string> heard;
    std::optional<QuitState::Listener> gone;
    std::unique_ptr<QuitState::Listener> madeByAListener;
    const QuitState::Listener older([&] { heard.push_back("older"); });
    gone.emplace([&] { heard.push_back("gone"); });
    // A wait that ends takes its listener with it: one told first may end another.
    const QuitState::Listener newer([&] {
        // Told first because it registered last. It ends `gone` before its turn, and the listener
        // it makes here is not told in this round.
        heard.push_back("newer");
        gone.reset();
        madeByAListener =
            std::make_unique<QuitState::Listener>([&] { heard.push_back("made meanwhile"); });
    });
    QuitState::begin();
    // A begin during a quit already under way tells nobody.
    QuitState::begin();
    EXPECT_EQ(heard, (std::vector<std::string>{"newer", "older"}));

    heard.clear();
    QuitState::withdraw();
    QuitState::begin();
    // The listener made in the first round is now the newest and comes first. "newer" then
    // replaces it, and the replacement again has to wait for a later round.
    EXPECT_EQ(heard, (std::vector<std::string>{"made meanwhile", "newer", "older"}))
        << "a quit begun again after a Cancel is heard again";
}

}  // namespace
