#include "engine/core/runtime/Context.h"

namespace bb {

namespace {
// Points the inline lookups at the context that is current now (or at none).
void Publish(Context* c) {
    context_detail::current = c;
    slot_detail::current = c ? &c->slots : nullptr;
}

std::unique_ptr<Context>& Current() {
    static std::unique_ptr<Context> current = [] {
        auto c = std::make_unique<Context>();
        Publish(c.get());
        return c;
    }();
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

Context& context_detail::FirstContext() { return *Current(); }

void ResetContext() {
    auto& current = Current();
    // The old context must be gone before the new one takes its place: its
    // teardown resolves handles through Ctx().
    Publish(nullptr);
    current.reset();
    current = std::make_unique<Context>();
    Publish(current.get());
}

}  // namespace bb
