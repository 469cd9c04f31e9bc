/*
 * Gives the SDK tests a scratch folder tied to a scope and a way to advance the current context by
 * fixed time steps.
 */
#pragma once
#include <unistd.h>
#include <filesystem>
#include <string>

#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/FrameLoop.h"

namespace bb::sdk::test {

// A scratch profile folder, removed afterwards.
struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        // The process id separates test processes running at once, the counter separates folders
        // within one: suffix 0, then 1.
        path = std::filesystem::temp_directory_path() /
               ("bb-sdk-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    std::string Str() const { return path.string(); }
    static int& counter() {
        static int n = 0;
        return n;
    }
};

// Runs frames of 1/60 s.
inline void Frames(int n) {
    // Thirty frames make 0.5 s.
    for (int i = 0; i < n; ++i) RunFrame(Ctx(), 1.0 / 60.0);
}

}  // namespace bb::sdk::test
