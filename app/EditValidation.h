#pragma once
#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

namespace bb::app {

// The editor's validator: the level as it stands is played headless by the
// greedy bot over a few seeds, each run a program of its own (so the editor's
// world is untouched), and the share of runs won is reported.
class EditValidation {
public:
    static constexpr int kSeeds = 4;
    ~EditValidation();
    // Starts the runs in the background on a copy of doc (written to a fresh private folder).
    void Start(const nlohmann::ordered_json& doc, const std::string& sceneFile);
    bool Running() const { return running_; }
    // "2 of 4 runs" while running.
    std::string Progress() const;
    // "win rate 75% (3 of 4 seeds)" once done, "" before the first.
    std::string Result() const;
    // Waits for the runs to end (tests and the headless editor).
    void Wait();

private:
    void Run(std::string scene, std::string folder);
    std::thread worker_;
    std::atomic<bool> running_{false};
    std::atomic<int> done_{0};
    mutable std::mutex mutex_;
    std::string result_;
};

}  // namespace bb::app
