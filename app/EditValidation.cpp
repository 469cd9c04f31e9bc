/*
 * Plays a level several times in child processes of this same program and turns their printed win
 * and loss counts into one result line. Start writes the document to a temporary folder on the
 * caller's thread, then hands the file to a worker thread, which runs the seeds one after another.
 * The worker shares only the two atomics and the result string with its callers, and the mutex
 * guards that string.
 */
#include "app/EditValidation.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <vector>

#include "engine/content/ContentRoot.h"
#include "engine/files/SafeFile.h"

extern char** environ;

namespace bb::app {

namespace {

// Runs this program with args and returns what it printed (stdout), or "" when it could not be run.
std::string RunSelf(const std::vector<std::string>& args) {
    // The read loop ends only when no write end of the pipe is open, so the parent closes its own
    // copy right after the spawn. Reading to the end before waitpid matters too: a child facing a
    // full pipe would block and never exit.
    int out[2];
    if (::pipe(out) != 0) return "";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string text;
    if (rc == 0) {
        char buf[4096];
        for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    ::close(out[0]);
    return text;
}

}  // namespace

EditValidation::~EditValidation() { Wait(); }

void EditValidation::Wait() {
    if (worker_.joinable()) worker_.join();
}

void EditValidation::Start(const nlohmann::ordered_json& doc, const std::string& sceneFile) {
    if (running_) return;
    // A finished worker stays joinable until joined, and assigning over a joinable std::thread
    // terminates the program.
    Wait();
    const std::filesystem::path tmp = std::filesystem::temp_directory_path();
    std::string folder = (tmp / "bigbump-validate-XXXXXX").string();
    if (!::mkdtemp(folder.data())) {
        std::lock_guard lock(mutex_);
        result_ = "cannot make a folder for the runs";
        return;
    }
    const std::string scene = folder + "/" + std::filesystem::path(sceneFile).filename().string();
    std::string error;
    if (!SafeFile::WriteWhole(scene, doc.dump(1) + "\n", error)) {
        std::lock_guard lock(mutex_);
        result_ = error;
        return;
    }
    running_ = true;
    done_ = 0;
    worker_ = std::thread(&EditValidation::Run, this, scene, folder);
}

void EditValidation::Run(std::string scene, std::string folder) {
    int wins = 0, decided = 0;
    const std::regex line(R"(wins: (\d+)\s+losses: (\d+))");
    for (int seed = 1; seed <= kSeeds; ++seed) {
        const std::string profile = folder + "/profile-" + std::to_string(seed);
        // One level's run: about 40 s of game time, the finale included.
        const std::string out =
            RunSelf({"bigbump", "--headless", "--scene", scene, "--bot", "greedy", "--seed", std::to_string(seed),
                     "--frames", "3600", "--profile", profile, "--content", ContentRoot()});
        std::smatch m;
        if (std::regex_search(out, m, line)) {
            // A tie counts as won: 1 win and 1 loss is a win, 1 and 2 is not. A run with neither
            // stays out of the share.
            const int w = std::stoi(m[1]), l = std::stoi(m[2]);
            // The first run of each seed counts: continue plays the level again.
            if (w + l > 0) ++decided, wins += w > 0 && (l == 0 || w >= l) ? 1 : 0;
        }
        ++done_;
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    // The result is stored before running_ drops, so a caller that sees Running() turn false reads
    // the new text. The division truncates: 2 of 3 gives 66%.
    std::lock_guard lock(mutex_);
    result_ = decided == 0 ? "no run reached its end"
                           : "win rate " + std::to_string(100 * wins / decided) + "% (" + std::to_string(wins) +
                                 " of " + std::to_string(decided) + " seeds)";
    running_ = false;
}

std::string EditValidation::Progress() const { return std::to_string(done_) + " of " + std::to_string(kSeeds); }

std::string EditValidation::Result() const {
    std::lock_guard lock(mutex_);
    return result_;
}

}  // namespace bb::app
