#include "engine/core/Context.h"

namespace bb {

namespace {
std::unique_ptr<Context>& Current() {
    static std::unique_ptr<Context> current = std::make_unique<Context>();
    return current;
}
}  // namespace

Context::~Context() {
    // Services may hold engine objects; drop them before the world goes.
    for (auto& s : systems_) s.reset();
    statics_.clear();
}

void Context::Install(SystemSlot slot, std::unique_ptr<FrameSystem> system) {
    systems_[size_t(slot)] = std::move(system);
}

Context& Ctx() { return *Current(); }

void ResetContext() {
    auto& current = Current();
    // The old context must be gone before the new one takes its place: its
    // teardown resolves handles through Ctx().
    current.reset();
    current = std::make_unique<Context>();
}

}  // namespace bb
