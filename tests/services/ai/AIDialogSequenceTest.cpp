/*
 * Walks an AIDialogSequence through three models, then through an empty list, and checks when the
 * prompt, the recorded offsets and the current model change.
 */
#include "services/ai/AIDialogSequence.h"

#include "data/LLM.h"

#include <gtest/gtest.h>

TEST(AIDialogSequenceTest, ModelsFollowOneAnother)
{
    const auto a = std::make_shared<LLM>();
    const auto b = std::make_shared<LLM>();
    const auto c = std::make_shared<LLM>();
    AIDialogSequence sequence(nullptr, L"Why?");
    EXPECT_EQ(sequence.getUserPromptOffset(), 0);
    EXPECT_FALSE(sequence.getActualLLM());
    EXPECT_EQ(sequence.start({a, b, c}), a);
    EXPECT_EQ(sequence.getRequestUserPrompt(), L"Why?");
    // Values other than -1 are set first, since otherwise the reset made by nextLLM() could not be
    // seen.
    sequence.setActualContributionStart(4);
    sequence.setActualResponseContentStart(5);
    EXPECT_EQ(sequence.nextLLM(), b);
    EXPECT_EQ(sequence.getRequestUserPrompt(), L"");
    EXPECT_EQ(sequence.getActualContributionStart(), -1);
    EXPECT_EQ(sequence.getActualResponseContentStart(), -1);
    EXPECT_TRUE(sequence.hasNextLLM());
    EXPECT_EQ(sequence.nextLLM(), c);
    EXPECT_FALSE(sequence.hasNextLLM());
    // Stepping past the last model returns null but leaves c as the current one.
    EXPECT_EQ(sequence.nextLLM(), nullptr);
    EXPECT_EQ(sequence.getActualLLM(), c);
    EXPECT_FALSE(sequence.isAnyLLMSucceeded());
    sequence.setAnyLLMSucceeded(true);
    EXPECT_TRUE(sequence.isAnyLLMSucceeded());

    AIDialogSequence empty(nullptr, L"x");
    // With no models there is nothing to start, and no model becomes current.
    EXPECT_EQ(empty.start({}), nullptr);
    EXPECT_FALSE(empty.getActualLLM());
}
