// The run's context: what a library finds of the services that are provided, in nested
// contexts, and that nothing provided outlives the provider's scope.
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include "zvAppContext.h"

namespace {
struct IGreeter {
    virtual ~IGreeter() = default;
    virtual int Id() const = 0;
};
struct TGreeter final : IGreeter {
    explicit TGreeter(int id) : id(id) {}
    int Id() const override { return id; }
    int id;
};
struct IOther {
    virtual ~IOther() = default;
};

int FoundId()
{
    IGreeter* g = FindService<IGreeter>();
    return g ? g->Id() : 0;
}
}

TEST(AppContext, InnerContextsShadowAndFallBackToTheOuterOne)
{
    TGreeter outer(1), inner(2);
    TAppContext a;
    a.Provide<IGreeter>(&outer);
    {
        TAppContext b;
        EXPECT_EQ(FoundId(), 1) << "not provided here: the outer context's";
        EXPECT_EQ(b.FindOwn<IGreeter>(), nullptr);
        b.Provide<IGreeter>(&inner);
        EXPECT_EQ(FoundId(), 2);
        b.Withdraw<IGreeter>(&outer);
        EXPECT_EQ(FoundId(), 2) << "withdrawing another service changes nothing";
        b.Withdraw<IGreeter>(&inner);
        EXPECT_EQ(FoundId(), 1);
    }
    EXPECT_EQ(TAppContext::Current(), &a);
    EXPECT_EQ(FindService<IOther>(), nullptr);
    EXPECT_THROW(NeedService<IOther>(), EServiceMissing);
}

TEST(AppContext, ProvidedRestoresWhatWasThereBefore)
{
    TGreeter first(1), second(2);
    TAppContext a;
    a.Provide<IGreeter>(&first);
    {
        TProvided<IGreeter> scoped(&second);
        EXPECT_EQ(NeedService<IGreeter>().Id(), 2);
    }
    EXPECT_EQ(FoundId(), 1);
    {
        TProvided<IGreeter> scoped(&second);
        a.Provide<IGreeter>(&first);  // someone else replaced it meanwhile: keep theirs
    }
    EXPECT_EQ(FoundId(), 1);
    {
        // Provided in a context that ends first (a program started and stopped inside
        // the scope): the end of the scope leaves the living contexts alone.
        std::optional<TProvided<IGreeter>> scoped;
        {
            TAppContext program;
            scoped.emplace(&second);
            EXPECT_EQ(FoundId(), 2);
        }
        EXPECT_FALSE(TAppContext::IsLive(nullptr));
        scoped.reset();
        EXPECT_EQ(FoundId(), 1);
    }
}

TEST(AppContext, AContextEndingOutOfOrderLeavesNoDeadOneCurrent)
{
    TGreeter g(7);
    TAppContext base;
    base.Provide<IGreeter>(&g);
    auto middle = std::make_unique<TAppContext>();
    TAppContext top;
    middle.reset();
    EXPECT_EQ(TAppContext::Current(), &top);
    EXPECT_EQ(FoundId(), 7) << "the chain skips the ended context";
}
