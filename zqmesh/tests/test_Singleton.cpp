#include "base/Singleton.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

struct Counted {
    static inline std::atomic<int> constructions{0};
    Counted() { ++constructions; }
};

TEST(Singleton, EveryThreadGetsTheSameObject)
{
    std::vector<std::thread> threads;
    std::vector<Counted*> seen(8, nullptr);
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = zqmesh::Singleton<Counted>::instance(); });
    for (std::thread& t : threads)
        t.join();
    for (Counted* p : seen)
        EXPECT_EQ(p, seen[0]);
    EXPECT_NE(seen[0], nullptr);
    EXPECT_EQ(Counted::constructions.load(), 1);
}

// A constructor that looks itself up gets the object under construction.
struct SelfLookup {
    SelfLookup() : self(zqmesh::Singleton<SelfLookup>::instance()) {}
    SelfLookup* self;
};

TEST(Singleton, LookupFromOwnConstructorReturnsObjectUnderConstruction)
{
    SelfLookup* p = zqmesh::Singleton<SelfLookup>::instance();
    EXPECT_EQ(p->self, p);
}

// Another thread asking while the constructor runs waits for the finished object.
struct Slow {
    static inline std::atomic<bool> started{false};
    Slow()
    {
        started = true;
        // Pacing: the other thread most likely asks meanwhile; one that asks later
        // finds the object finished, which holds too.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ready = true;
    }
    bool ready = false;
};

TEST(Singleton, SecondThreadWaitsForSlowConstructor)
{
    Slow* first = nullptr;
    std::thread builder([&first] { first = zqmesh::Singleton<Slow>::instance(); });
    while (!Slow::started)
        std::this_thread::yield();
    Slow* second = zqmesh::Singleton<Slow>::instance();
    EXPECT_TRUE(second->ready);
    builder.join();
    EXPECT_EQ(first, second);
}

// A throwing constructor leaves no instance; the next call builds again.
struct FailsOnce {
    static inline int attempts = 0;
    FailsOnce()
    {
        if (++attempts == 1)
            throw std::runtime_error("first attempt fails");
    }
};

TEST(Singleton, ThrowingConstructorLeavesNoInstanceAndNextCallRetries)
{
    EXPECT_THROW(zqmesh::Singleton<FailsOnce>::instance(), std::runtime_error);
    FailsOnce* p = zqmesh::Singleton<FailsOnce>::instance();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(FailsOnce::attempts, 2);
    EXPECT_EQ(zqmesh::Singleton<FailsOnce>::instance(), p);
}

// Over-aligned types get storage of their alignment.
struct alignas(64) Wide {
    char bytes[64];
};

TEST(Singleton, StorageHonoursTheTypesAlignment)
{
    auto address = reinterpret_cast<std::uintptr_t>(zqmesh::Singleton<Wide>::instance());
    EXPECT_EQ(address % 64, 0u);
}

}  // namespace
