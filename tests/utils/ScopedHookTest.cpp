/*
 * Checks that ScopedHook installs a value through a setter and hands the replaced value back to
 * the same setter at the end of the scope. This relies on the setter returning what it replaced.
 * One test uses an owning static hook, the other a raw pointer inside an object.
 */
#include "utils/ScopedHook.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

namespace {

/// A hook of the usual shape: a default, and a setter that hands back what it replaced (null
/// restores the default).
struct Greeting {
    virtual ~Greeting() = default;
    virtual std::string text() const { return "default"; }

    static const Greeting& get() { return *current(); }
    static std::unique_ptr<Greeting> set(std::unique_ptr<Greeting> greeting)
    {
        auto previous = std::move(current());
        // Moving the old value out leaves the slot null for a moment. It is always refilled here,
        // with a default object if null was passed, because get() dereferences it unchecked.
        current() = greeting ? std::move(greeting) : std::make_unique<Greeting>();
        return previous;
    }

private:
    static std::unique_ptr<Greeting>& current()
    {
        static std::unique_ptr<Greeting> greeting = std::make_unique<Greeting>();
        return greeting;
    }
};

struct Named : Greeting {
    explicit Named(std::string name) : m_name(std::move(name)) {}
    std::string text() const override { return m_name; }
    std::string m_name;
};

}  // namespace

TEST(ScopedHookTest, NestedScopesPutBackWhatWasInForceBefore)
{
    {
        const ScopedHook outer(&Greeting::set, std::make_unique<Named>("outer"));
        EXPECT_EQ(Greeting::get().text(), "outer");
        {
            const ScopedHook inner(&Greeting::set, nullptr);
            EXPECT_EQ(Greeting::get().text(), "default");
            // The inner hook owns the "outer" greeting until its scope ends, then passes it back
            // to the setter.
            EXPECT_EQ(inner.previous()->text(), "outer");
        }
        EXPECT_EQ(Greeting::get().text(), "outer");
    }
    EXPECT_EQ(Greeting::get().text(), "default");
}

TEST(ScopedHookTest, AMemberSetterIsReachedThroughALambda)
{
    struct Controller {
        int* link = nullptr;
        // std::exchange stores the new link and returns the old one, as the hook requires.
        int* setLink(int* newLink) { return std::exchange(link, newLink); }
    } controller;
    int first = 1;
    int second = 2;
    controller.link = &first;
    {
        const ScopedHook hook([&](int* link) { return controller.setLink(link); }, &second);
        EXPECT_EQ(controller.link, &second);
    }
    EXPECT_EQ(controller.link, &first);
}
