#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace bb {

// What a suspended routine waits for.
enum class WaitKind { None, Frames, Seconds, Condition };

// A timed routine: a C++20 coroutine run by the frame loop and owned by a
// component (Component::StartRoutine). Inside, co_await one of the waits below.
class Routine {
public:
    struct promise_type {
        WaitKind kind = WaitKind::None;
        uint64_t afterFrame = 0;  // resume only in a frame later than this one
        double untilTime = 0.0;   // game time to reach, for Seconds
        std::function<bool()> condition;
        // What the body threw (bad content met by a routine); the scheduler rethrows it out of the frame.
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    // Gives up ownership of the coroutine frame (the scheduler takes it).
    Handle Release() { return std::exchange(handle_, {}); }

private:
    void Destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_{};
};

// Identifies one started routine; 0 means none.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(RoutineHandle a, RoutineHandle b) { return a.id == b.id; }
};

namespace detail {
uint64_t CurrentFrameForWaits();
double CurrentTimeForWaits();
}  // namespace detail

// Waits the given seconds of game time. The routine resumes in the first frame
// whose game time has reached the target (never the frame it started waiting).
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        auto& p = h.promise();
        p.kind = WaitKind::Seconds;
        p.afterFrame = detail::CurrentFrameForWaits();
        p.untilTime = detail::CurrentTimeForWaits() + double(seconds);
    }
    void await_resume() const noexcept {}
};

// Waits until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        auto& p = h.promise();
        p.kind = WaitKind::Frames;
        p.afterFrame = detail::CurrentFrameForWaits();
    }
    void await_resume() const noexcept {}
};

// Waits until the condition holds; checked once per frame. A condition that
// already holds does not wait at all.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h) {
        auto& p = h.promise();
        p.kind = WaitKind::Condition;
        p.afterFrame = detail::CurrentFrameForWaits();
        p.condition = std::move(condition);
    }
    void await_resume() const noexcept {}
};

}  // namespace bb
