/*
 * Copies a world position onto its own object, read afresh from the parent or its last child on
 * each run, so the object follows without being reparented. When the parent handle is empty or
 * dead, the object stays where it is.
 */
#include "src/utilities/ObjectAttacher.h"

#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<ObjectAttacher>("ObjectAttacher")
                            .Field("parent", &ObjectAttacher::parent, FieldHint::Transform)
                            .Field("useParentLastChild", &ObjectAttacher::useParentLastChild)
                            .Field("offset", &ObjectAttacher::offset)
                            .Field("workInPlayMode", &ObjectAttacher::workInPlayMode)
                            .Done();
}

void ObjectAttacher::OnFrame() {
    (void)registered;
    if (workInPlayMode) Attach();
}

void ObjectAttacher::Attach() {
    const SceneObject* p = parent.Get();
    if (!p) return;
    if (!useParentLastChild) {
        GetTransform().SetPosition(p->GetTransform().Position());
        return;
    }
    // A parent without children has no last child to follow yet.
    if (p->Children().empty()) return;
    // The last child is looked up on each run, so a child appended later becomes the one followed.
    GetTransform().SetPosition(p->Children().back()->GetTransform().Position() + offset);
}

}  // namespace bb::game
