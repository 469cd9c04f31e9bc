#include "engine/scene/EditableScene.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "engine/content/ContentError.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/JsonReader.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/World.h"
#include "engine/core/runtime/Context.h"
#include "engine/scene/Blueprint.h"
#include "engine/scene/EditTimeStep.h"
#include "engine/scene/FieldJson.h"
#include "engine/scene/SceneFile.h"

namespace bb {

namespace {
using json = nlohmann::json;
using ojson = nlohmann::ordered_json;

// Names references by their raw keys, so two captures compare equal exactly
// when they point at the same live targets.
class RawKeys : public ReferenceNamer {
public:
    json Name(SlotTable::Key k) override {
        if (k.index == 0) return nullptr;
        return json::array({k.index, k.generation});
    }
};

// Where each object of a template lands in a build's flat list (objects in
// file order, an instance's objects at its place), and which of them this
// template's file can name: its own objects by id, a nested instance only by
// the instance's id, at the place of the nested root.
struct Flat {
    std::vector<json> ids;
    size_t root = 0;
};

Flat Flatten(const std::string& templatePath, int depth) {
    Flat out;
    if (depth > 32) return out;  // the compiler already refused cycles; this only bounds the walk
    const json doc = JsonReader::ParseFile(ContentRoot() + "/" + templatePath + ".json");
    for (const json& o : doc["objects"]) {
        const json id = o.contains("id") ? o["id"] : json();
        const bool top = !o.contains("parent") || o["parent"].is_null();
        if (o.contains("template")) {
            const Flat sub = Flatten(o["template"].get<std::string>(), depth + 1);
            if (top) out.root = out.ids.size() + sub.root;
            for (size_t k = 0; k < sub.ids.size(); ++k) out.ids.push_back(k == sub.root ? id : json());
        } else {
            if (top) out.root = out.ids.size();
            out.ids.push_back(id);
        }
    }
    return out;
}

std::vector<Component*> Live(const std::vector<SlotTable::Key>& keys, size_t from, size_t count) {
    std::vector<Component*> out;
    for (size_t k = from; k < from + count && k < keys.size(); ++k)
        out.push_back(static_cast<Component*>(EngineSlots().Resolve(keys[k])));
    return out;
}
}  // namespace

json EditableScene::RawFields(Component& c, const ComponentType& type) {
    RawKeys raw;
    return FieldJson::WriteFields(type.fields, &c, raw);
}

EditableScene::ObjectState EditableScene::Capture(SceneObject& o, const std::vector<Component*>& comps) {
    ObjectState s;
    s.live = &o;
    s.name = o.Name();
    s.tag = o.Tag();
    s.layer = o.Layer();
    s.active = o.ActiveSelf();
    const Transform& t = o.GetTransform();
    s.position = t.LocalPosition();
    s.rotation = t.LocalRotation();
    s.scale = t.LocalScale();
    for (Component* c : comps) {
        if (!c) continue;
        const ComponentType* type = TypeRegistry::Get().Find(c->Type());
        if (!type) continue;
        s.comps.push_back({c, type, RawFields(*c, *type)});
    }
    return s;
}

std::unique_ptr<EditableScene> EditableScene::Load(const std::string& file) {
    return FromText(file, SceneFile::Read(file));
}

std::unique_ptr<EditableScene> EditableScene::FromText(const std::string& file, const std::string& text) {
    // The reader of play checks the text first (depth, numbers, bytes); only then is it read again in order.
    const json checked = JsonReader::Parse(text, file);
    auto scene = Build(file, ojson::parse(text), checked);
    scene->text_ = text;
    return scene;
}

std::unique_ptr<EditableScene> EditableScene::FromDocument(const std::string& file, ojson doc) {
    // Its values were read by the readers already (the file's, or a command file's); only their nesting
    // together is measured again, without recursion.
    std::vector<std::pair<const ojson*, int>> stack{{&doc, 1}};
    while (!stack.empty()) {
        const auto [v, depth] = stack.back();
        stack.pop_back();
        if (!v->is_structured()) continue;
        if (depth > JsonReader::kMaxDepth)
            throw ContentError(file + ": arrays and objects nest deeper than " + std::to_string(JsonReader::kMaxDepth) +
                               " levels");
        for (const ojson& e : *v)
            if (e.is_structured()) stack.emplace_back(&e, depth + 1);
    }
    const json checked(doc);
    return Build(file, std::move(doc), checked);
}

std::unique_ptr<EditableScene> EditableScene::Build(const std::string& file, ojson doc, const json& checked) {
    auto scene = std::make_unique<EditableScene>();
    scene->file_ = file;
    scene->doc_ = std::move(doc);
    std::vector<std::string> templates{file};
    const Blueprint bp = Blueprint::Compile(checked, file, templates);
    const ojson& objects = scene->doc_["objects"];

    World& world = EngineWorld();
    std::vector<SceneObject*> built;
    Blueprint::Built keys;
    world.BeginBuild();
    bp.Build(world, nullptr, built, keys);
    // Mapped before any hook runs, so nothing a hook makes is taken for the file's.
    struct Made {
        Handle<SceneObject> object;
        std::vector<Handle<Component>> comps;
        json id;
        bool root = false;
    };
    auto made = [](SceneObject* o, const std::vector<Component*>& comps) {
        Made m{o, {}, json(), false};
        for (Component* c : comps) m.comps.emplace_back(c);
        return m;
    };
    std::vector<std::pair<Made, std::vector<Made>>> mapped;
    std::unordered_map<std::string, Flat> flats;  // by template path: a level holds thousands of one
    size_t flat = 0, comp = 0;
    for (size_t i = 0; i < objects.size(); ++i) {
        const auto& o = objects[i];
        auto* live = static_cast<SceneObject*>(EngineSlots().Resolve(keys.nodes[i]));
        const size_t own = o.contains("components") ? o["components"].size() : 0;
        const std::vector<Component*> ownComps = Live(keys.comps, comp, own);
        comp += own;
        std::vector<Made> inner;
        if (o.contains("template")) {
            const std::string path = o["template"].get<std::string>();
            auto cached = flats.find(path);
            if (cached == flats.end()) cached = flats.emplace(path, Flatten(path, 0)).first;
            const Flat& f = cached->second;
            for (size_t k = 0; k < f.ids.size() && flat < built.size(); ++k, ++flat) {
                SceneObject* in = built[flat];
                std::vector<Component*> comps;
                for (const auto& c : in->Components())
                    if (std::find(ownComps.begin(), ownComps.end(), c.get()) == ownComps.end())
                        comps.push_back(c.get());
                Made m = made(in, comps);
                m.id = f.ids[k];
                m.root = k == f.root;
                inner.push_back(std::move(m));
            }
        } else {
            ++flat;
        }
        mapped.emplace_back(made(live, ownComps), std::move(inner));
        scene->entries_.push_back({{}, o.contains("template"), {}});
    }
    world.EndBuild(built);
    // Noted once the creation hooks ran: what they set up is the scene's
    // starting point, not an edit to write back.
    auto capture = [](const Made& m) {
        std::vector<Component*> comps;
        for (const auto& h : m.comps) comps.push_back(h.Get());
        SceneObject* o = m.object.Get();
        ObjectState s = o ? Capture(*o, comps) : ObjectState{};
        if (!o) s.live = m.object;
        return s;
    };
    for (size_t i = 0; i < mapped.size(); ++i) {
        Entry& e = scene->entries_[i];
        e.state = capture(mapped[i].first);
        for (const Made& m : mapped[i].second) e.inner.push_back({capture(m), m.id, m.root});
    }
    for (const Entry& e : scene->entries_) scene->entryObjects_.push_back(e.state.live);
    std::sort(scene->entryObjects_.begin(), scene->entryObjects_.end(),
              [](const auto& a, const auto& b) { return a.Key().index < b.Key().index; });
    return scene;
}

SceneObject* EditableScene::EntryOf(SceneObject* o) const {
    for (; o; o = o->Parent()) {
        const Handle<SceneObject> h(o);
        auto it = std::lower_bound(entryObjects_.begin(), entryObjects_.end(), h,
                                   [](const auto& a, const auto& b) { return a.Key().index < b.Key().index; });
        if (it != entryObjects_.end() && *it == h) return o;
    }
    return nullptr;
}

void EditableScene::RunEditSteps() {
    // The steps are found again only when objects came or went, so a level of
    // thousands of characters costs a walk of its few helpers per refresh.
    World& world = EngineWorld();
    if (!stepsFound_ || world.ObjectCount() != objectsWhenFound_) {
        steps_.clear();
        for (const Entry& e : entries_) {
            SceneObject* live = e.state.live.Get();
            // Children that are entries of their own are walked with their entry.
            if (!live || (live->Parent() && EntryOf(live->Parent()))) continue;
            for (Component* c : live->ComponentsInTree<Component>(true))
                if (dynamic_cast<EditTimeStep*>(c)) steps_.emplace_back(c);
        }
        stepsFound_ = true;
        objectsWhenFound_ = world.ObjectCount();
    }
    // A step may rename or move others; each is looked up again before it runs.
    for (const Handle<Component>& h : steps_)
        if (Component* c = h.Get(); c && c->ActiveAndEnabled()) dynamic_cast<EditTimeStep*>(c)->OnEditFrame();
}

}  // namespace bb
