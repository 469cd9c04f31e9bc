#pragma once
#include <vector>

#include "engine/core/objects/Handle.h"
#include "engine/core/runtime/Routine.h"

namespace bb {

class Component;

// Runs the timed routines of every component. Routines resume in the order
// they were started; a routine started while others resume waits for the next
// frame's pass.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Takes the routine, runs it up to its first wait and returns its handle
    // (none if it finished at once).
    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAllOf(const Component& owner);
    // Whether the routine is still running.
    bool Running(RoutineHandle handle) const;

    // Resumes every routine whose wait is over; called once per frame.
    void ResumeDue(uint64_t frame, double time);
    size_t Count() const { return live_; }

private:
    struct Entry {
        uint64_t id;
        Handle<Component> owner;
        Routine::Handle coro;
        bool dead;
    };
    bool Due(const Entry& e, uint64_t frame, double time) const;
    // Resumes one entry; marks it dead when it finishes.
    void Resume(size_t index);
    void Compact();

    std::vector<Entry> entries_;
    uint64_t nextId_ = 1;
    size_t live_ = 0;
    int running_ = 0;  // nesting depth of Resume, frames may not be freed meanwhile
};

}  // namespace bb
