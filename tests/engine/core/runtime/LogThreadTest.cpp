#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/Log.h"

namespace bb::test {

namespace {
// Built with appends: g++ 12 warns falsely about "w" + std::to_string(...).
std::string Line(int writer, int i) {
    std::string s(1, 'w');
    s += std::to_string(writer);
    s += ' ';
    s += std::to_string(i);
    return s;
}
}  // namespace

// Lines written on other threads reach the sinks only on the log's own
// thread, when the frame loop delivers them, whole and in write order.
TEST(LogThreads, LinesFromOtherThreadsWaitForDeliveryOnTheOwnersThread) {
    Log& log = EngineLog();
    std::vector<std::string> got;
    std::vector<std::thread::id> sinkThreads;
    LogCapture quiet;
    const int sink = log.AddSink([&](LogLevel, std::string_view m) {
        got.emplace_back(m);
        sinkThreads.push_back(std::this_thread::get_id());
    });
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([&log, t] {
            for (int i = 0; i < 250; ++i) log.Info(Line(t, i));
        });
    for (auto& w : writers) w.join();
    log.Info("main");
    ASSERT_EQ(got, std::vector<std::string>{"main"});
    log.DeliverPending();
    ASSERT_EQ(got.size(), 1001u);
    for (auto id : sinkThreads) EXPECT_EQ(id, std::this_thread::get_id());
    // Each writer's lines keep their order.
    std::vector<int> next(4, 0);
    for (size_t i = 1; i < got.size(); ++i) {
        const int t = got[i][1] - '0';
        EXPECT_EQ(got[i], Line(t, next[size_t(t)]++));
    }
    log.RemoveSink(sink);
}

}  // namespace bb::test
