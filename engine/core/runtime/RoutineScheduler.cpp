/*
 * Drives coroutines from a list of entries and owns their frames. Start runs a routine to its
 * first wait, where the awaiter writes the wait into the promise; ResumeDue later checks it
 * through Due and resumes what is ready. Stopping, finishing or losing the owner only marks an
 * entry dead, and Compact frees dead frames after a pass.
 */
#include "engine/core/runtime/RoutineScheduler.h"

#include "engine/core/objects/Component.h"
#include "engine/core/runtime/Context.h"

namespace bb {

namespace detail {
uint64_t CurrentFrameForWaits() { return Ctx().clock.FrameCount(); }
double CurrentTimeForWaits() { return Ctx().clock.Time(); }
}  // namespace detail

RoutineScheduler::~RoutineScheduler() {
    // Dead entries not yet compacted still own their frames, so they are destroyed here too.
    for (Entry& e : entries_)
        if (e.coro) e.coro.destroy();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    Routine::Handle coro = routine.Release();
    if (!coro) return {};
    entries_.push_back({nextId_++, Handle<Component>(&owner), coro, false});
    ++live_;
    const size_t index = entries_.size() - 1;
    const uint64_t id = entries_[index].id;
    Resume(index);
    // Dead here means the body finished or was stopped during its first run.
    return entries_[index].dead ? RoutineHandle{} : RoutineHandle{id};
}

void RoutineScheduler::Resume(size_t index) {
    // Indices stay valid while routines run: the body may append entries
    // (moving the vector) but nothing is removed until Compact.
    Routine::Handle coro = entries_[index].coro;
    ++running_;
    coro.resume();
    --running_;
    Entry& e = entries_[index];
    // A body may stop itself and then finish; checking dead keeps live_ from dropping twice.
    if (coro.done() && !e.dead) {
        e.dead = true;
        --live_;
    }
    // A routine that threw has ended; what it threw goes on out of the frame.
    if (coro.done() && coro.promise().error) std::rethrow_exception(std::exchange(coro.promise().error, nullptr));
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!handle) return;
    for (Entry& e : entries_)
        if (e.id == handle.id && !e.dead) {
            // The frame stays allocated, since the call may come from inside this very routine.
            e.dead = true;
            --live_;
            return;
        }
}

void RoutineScheduler::StopAllOf(const Component& owner) {
    const SlotTable::Key key = owner.SlotKey();
    for (Entry& e : entries_) {
        const SlotTable::Key k = e.owner.Key();
        if (!e.dead && k.index == key.index && k.generation == key.generation) {
            e.dead = true;
            --live_;
        }
    }
}

bool RoutineScheduler::Running(RoutineHandle handle) const {
    if (!handle) return false;
    for (const Entry& e : entries_)
        if (e.id == handle.id) return !e.dead;
    return false;
}

bool RoutineScheduler::Due(const Entry& e, uint64_t frame, double time) const {
    const auto& p = e.coro.promise();
    // A wait begun in frame 10 is first considered in frame 11, even WaitSeconds of 0.
    if (frame <= p.afterFrame) return false;
    switch (p.kind) {
        case WaitKind::None:
        case WaitKind::Frames:
            return true;
        case WaitKind::Seconds:
            // With untilTime 1.5, a summed time of 1.4999995 already counts as reached.
            return time + kTimeSlack >= p.untilTime;
        case WaitKind::Condition:
            return p.condition();
    }
    return true;
}

void RoutineScheduler::ResumeDue(uint64_t frame, double time) {
    // Routines started during this pass are appended and wait for the next one.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        if (entries_[i].dead) continue;
        if (entries_[i].owner.Missing()) {
            entries_[i].dead = true;
            --live_;
            continue;
        }
        if (Due(entries_[i], frame, time)) Resume(i);
    }
    Compact();
}

void RoutineScheduler::Compact() {
    // A frame still on the call stack must not be destroyed, so a nested pass leaves the cleanup
    // to a later one.
    if (running_ > 0) return;
    size_t out = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].dead) {
            entries_[i].coro.destroy();
            continue;
        }
        // Survivors slide down in order, which keeps the start order: with entry 1 of 0 to 2 dead,
        // entry 2 moves to 1 and the size becomes 2.
        entries_[out++] = entries_[i];
    }
    entries_.resize(out);
}

}  // namespace bb
