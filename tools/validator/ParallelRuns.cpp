/*
 * Plays many level runs at once, each in a forked child process, because a run takes over the
 * engine context of its process. The child sends its result as one line of text through a pipe.
 * PlayAll keeps up to the given number of children going, polls their pipes and decodes each
 * answer once its pipe closes. After a failure it starts no more jobs, lets the running ones
 * finish, and then throws the first failure.
 */
#include "tools/validator/ParallelRuns.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <sstream>
#include <stdexcept>

namespace bb::validator {

namespace {

// fd is the read end of the child's pipe, and job is the index into both jobs and results. output
// grows over several reads until the pipe closes.
struct Worker {
    pid_t pid = -1;
    int fd = -1;
    size_t job = 0;
    std::string output;
};

// write may take only part of the text, so the loop goes on from where it stopped. An error other
// than an interruption ends it quietly; the parent then finds the answer incomplete.
void WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += size_t(n);
    }
}

// In the child: plays the job, writes "ok <result>" or "error <message>", and leaves.
[[noreturn]] void RunChild(int fd, const RunJob& job, const RunSetup& setup) {
    std::string line;
    try {
        line = "ok " + EncodeResult(PlayLevel(job.level, job.seed, setup.maxSeconds, setup.contentDir, setup.hand));
    } catch (const std::exception& e) {
        // A failed run still exits with 0, so the parent takes the reason from this line and not
        // from the exit status.
        line = std::string("error ") + e.what();
    }
    WriteAll(fd, line + "\n");
    ::close(fd);
    // _exit does not flush stdio buffers, so stderr is flushed by hand.
    std::fflush(stderr);
    ::_exit(0);
}

Worker Start(size_t index, const RunJob& job, const RunSetup& setup) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error(std::string("cannot make a pipe: ") + std::strerror(errno));
    // Text still buffered at the fork would be copied into the child and could be printed twice.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error(std::string("cannot start a worker: ") + std::strerror(errno));
    if (pid == 0) {
        ::close(fds[0]);
        RunChild(fds[1], job, setup);
    }
    ::close(fds[1]);
    // The parent has closed its write end by now. Otherwise the pipe would stay open after the
    // child exits, and PlayAll would never read its end.
    return {pid, fds[0], index, {}};
}

// Waits for the worker and returns what it wrote.
std::string Finish(Worker& w) {
    ::close(w.fd);
    int status = 0;
    while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {}
    // A crash replaces whatever was written with an "error " line, so PlayAll handles it like a
    // failure the child reported itself.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::ostringstream why;
        if (WIFSIGNALED(status))
            why << "error the run died of signal " << WTERMSIG(status);
        else
            why << "error the run exited " << WEXITSTATUS(status);
        return why.str();
    }
    return w.output;
}

}  // namespace

std::string EncodeResult(const RunResult& r) {
    char buf[160];
    // 17 and 9 significant digits bring a double and a float back unchanged. A win may read "1 1 1
    // 42.5 320 -1 -"; the dash stands for no killer, since DecodeResult needs a word there.
    std::snprintf(buf, sizeof buf, "%d %d %d %.17g %d %.9g %s", int(r.finished), int(r.won), int(r.reachedEnd),
                  r.runTime, r.score, double(r.deathAt), r.killer.empty() ? "-" : r.killer.c_str());
    return buf;
}

bool DecodeResult(const std::string& line, RunResult& r) {
    std::istringstream in(line);
    int finished = 0, won = 0, reached = 0;
    double deathAt = -1;
    std::string killer;
    if (!(in >> finished >> won >> reached >> r.runTime >> r.score >> deathAt >> killer)) return false;
    r.finished = finished != 0;
    r.won = won != 0;
    r.reachedEnd = reached != 0;
    r.deathAt = float(deathAt);
    r.killer = killer == "-" ? "" : killer;
    return true;
}

std::vector<RunResult> PlayAll(const std::vector<RunJob>& jobs, int workers, const RunSetup& setup,
                               const std::function<void(size_t, size_t)>& progress) {
    // Sized up front and filled by job index, so results match the order of jobs whichever child
    // finishes first.
    std::vector<RunResult> results(jobs.size());
    std::vector<Worker> running;
    size_t next = 0, done = 0;
    std::string failure;
    if (progress) progress(0, jobs.size());
    while (done < jobs.size()) {
        while (failure.empty() && next < jobs.size() && int(running.size()) < std::max(1, workers)) {
            running.push_back(Start(next, jobs[next], setup));
            ++next;
        }
        if (running.empty()) break;
        std::vector<pollfd> fds;
        for (const Worker& w : running) fds.push_back({w.fd, POLLIN, 0});
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error(std::string("cannot wait for the workers: ") + std::strerror(errno));
        }
        // Goes backwards because erasing entry i shifts only the later ones, which are already
        // handled; fds[i] and running[i] stay paired.
        for (size_t i = running.size(); i-- > 0;) {
            // A closed pipe may report only POLLHUP, so testing POLLIN alone could miss the end of
            // a worker.
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Worker& w = running[i];
            char buf[512];
            const ssize_t n = ::read(w.fd, buf, sizeof buf);
            // One read per round is enough: if more is waiting, the next poll returns at once.
            if (n > 0) {
                w.output.append(buf, size_t(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            const std::string out = Finish(w);
            const RunJob& job = jobs[w.job];
            if (out.rfind("ok ", 0) != 0 || !DecodeResult(out.substr(3), results[w.job])) {
                std::string why = out.rfind("error ", 0) == 0 ? out.substr(6) : "a worker's answer was unreadable";
                while (!why.empty() && why.back() == '\n') why.pop_back();
                if (failure.empty()) failure = job.level + ": " + why;
            }
            running.erase(running.begin() + std::ptrdiff_t(i));
            ++done;
            // Failed jobs count as done too.
            if (progress) progress(done, jobs.size());
        }
        if (!failure.empty() && running.empty()) break;
    }
    if (!failure.empty()) throw std::runtime_error(failure);
    return results;
}

}  // namespace bb::validator
