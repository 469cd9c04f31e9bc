/*
 * Compiles a JSON document of objects into a checked, reusable Blueprint and builds live objects
 * from it in a World. BlueprintCompiler walks the entries in three passes, so that parents and
 * references may name entries further down the file; faults it finds are thrown as ContentError
 * before a world is touched. Templates are loaded through the asset cache, which may start a
 * nested compile, and one list of paths follows that recursion to catch a template inside itself.
 * Building copies component prototypes that still hold file-local keys, records the live key for
 * each local one, then remaps the components. Instantiate wraps that work between the world's
 * BeginBuild and EndBuild.
 */
#include "engine/scene/Blueprint.h"

#include <algorithm>
#include <charconv>
#include <unordered_set>

#include "engine/content/ContentError.h"
#include "engine/content/JsonReader.h"
#include "engine/core/objects/Component.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/objects/World.h"
#include "engine/scene/AssetCache.h"
#include "engine/scene/BlueprintResolver.h"
#include "engine/scene/FieldJson.h"

namespace bb {

using json = nlohmann::json;

namespace {

// Throws on the first key of entry that is not in allowed, so a misspelt field is reported instead
// of silently ignored. The entry has to be a JSON object, because only objects have iterator keys.
void CheckKeys(const json& entry, std::initializer_list<std::string_view> allowed, const std::string& file,
               const std::string& where) {
    for (auto it = entry.begin(); it != entry.end(); ++it)
        if (std::none_of(allowed.begin(), allowed.end(), [&](std::string_view a) { return it.key() == a; }))
            throw ContentError(file, where, FieldError(it.key(), "unknown field"));
}

}  // namespace

// Turns one parsed file into a blueprint, checking everything first.
class BlueprintCompiler {
public:
    BlueprintCompiler(Blueprint& bp, const json& doc, std::vector<std::string>& templates)
        : bp_(bp), doc_(doc), templates_(templates) {}

    // The order of the passes matters: Declare registers every id and loads the templates,
    // CountObjects needs those templates' totals, Place looks parents up by id, Order needs the
    // parents, and Fill resolves references against the finished id tables.
    void Run() {
        // When "objects" exists but is not an array, the message shows that value; in the other
        // cases it shows the whole document.
        if (!doc_.is_object() || !doc_.contains("objects") || !doc_["objects"].is_array())
            Fail("", "objects", "expected an object with an \"objects\" array",
                 doc_.is_object() && doc_.contains("objects") ? doc_["objects"] : doc_);
        CheckKeys(doc_, {"objects"}, bp_.file_, "top level");
        const json& objects = doc_["objects"];
        // Sized once, before the passes, because the compiler keeps references to nodes while it
        // works and uses an entry's position in the file as its node index. Growing the vector
        // later would break those references.
        bp_.nodes_.resize(objects.size());
        for (size_t i = 0; i < objects.size(); ++i) Declare(i, objects[i]);
        CountObjects();
        for (size_t i = 0; i < objects.size(); ++i) Place(i, objects[i]);
        Order();
        for (size_t i = 0; i < objects.size(); ++i) Fill(i, objects[i]);
    }

private:
    // Both overloads always throw, and callers rely on it: they dereference a pointer or use an
    // index right after the check that calls Fail.
    [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
        throw ContentError(bp_.file_ + ": " + (where.empty() ? "" : where + ": ") + what);
    }
    [[noreturn]] void Fail(const std::string& where, const std::string& field, const std::string& expected,
                           const json& got) const {
        throw ContentError(bp_.file_, where, FieldError(field, expected + ", got " + JsonReader::Shown(got)));
    }

    // Counted before anything is built; each template counted itself when compiled.
    void CountObjects() {
        for (const Blueprint::Node& nd : bp_.nodes_) {
            // An instance node adds no object of its own, since it stands for the template's root,
            // which the template has already counted. Three plain objects and two instances of a
            // ten-object template give 3 + 2 * 10 = 23.
            bp_.objects_ += nd.instance ? nd.instance->objects_ : 1;
            // Components listed on an instance entry come on top of those the template brings, so
            // both are added.
            bp_.components_ += nd.comps.size() + (nd.instance ? nd.instance->components_ : 0);
            // Tested after every node rather than once at the end, so the message names the entry
            // that passed the limit.
            if (bp_.objects_ > Blueprint::kMaxObjects || bp_.components_ > Blueprint::kMaxComponents)
                Fail(nd.label, "the file would build more than " + std::to_string(Blueprint::kMaxObjects) +
                                   " objects or " + std::to_string(Blueprint::kMaxComponents) +
                                   " components, templates included");
        }
    }

    // First pass: ids, names, component types and prototypes, templates.
    void Declare(size_t i, const json& o) {
        Blueprint::Node& nd = bp_.nodes_[i];
        if (!o.is_object()) Fail("", "objects[" + std::to_string(i) + "]", "expected an object entry", o);
        // Each member is looked up once; the checks below keep their order.
        const json* name = JsonReader::Find(o, "name");
        const json* idField = JsonReader::Find(o, "id");
        if (name && name->is_string()) {
            nd.name = name->get<std::string>();
            nd.setName = true;
        }
        int64_t id = 0;
        const bool hasId = idField && BlueprintResolver::ParseId(*idField, id);
        // Built before the type checks below so that their messages can already name the entry:
        // "object 'Door' (id 7)" with a valid id, "object 'Door' (#2)" for the third entry without
        // one. A name that is not a string shows as empty.
        nd.label =
            "object '" + nd.name + "'" + (hasId ? " (id " + std::to_string(id) + ")" : " (#" + std::to_string(i) + ")");
        if (name && !name->is_string()) Fail(nd.label, "name", "expected a string", *name);
        if (idField && !hasId) Fail(nd.label, "id", "expected an integer", *idField);
        CheckKeys(o,
                  {"id", "name", "tag", "layer", "active", "parent", "position", "rotation", "scale", "components",
                   "template", "overrides"},
                  bp_.file_, nd.label);
        // Objects and components of one file share a single id space, so an id is looked up in
        // both tables before it is taken. Ids inside a template live in that template's own
        // blueprint and do not clash with these.
        if (hasId) {
            if (bp_.nodeIds_.count(id) || bp_.compIds_.count(id))
                Fail(nd.label, "id " + std::to_string(id) + " is used twice");
            bp_.nodeIds_[id] = int(i);
        }
        // Overrides without a template are refused here, which is why Override can dereference
        // nd.instance without a test.
        if (const json* path = JsonReader::Find(o, "template"))
            LoadInstance(nd, *path);
        else if (JsonReader::Find(o, "overrides"))
            Fail(nd.label, "\"overrides\" apply only to a template instance");
        const json* comps = JsonReader::Find(o, "components");
        if (!comps) return;
        if (!comps->is_array()) Fail(nd.label, "components", "expected an array", *comps);
        if (comps->size() > Blueprint::kMaxComponentsPerObject)
            Fail(nd.label, "components",
                 "expected at most " + std::to_string(Blueprint::kMaxComponentsPerObject) + " components on one object",
                 json(comps->size()));
        for (const json& c : *comps) DeclareComponent(i, c);
    }

    // Loads the template of an instance entry, compiling it first if the cache does not hold it.
    // The templates_ list is the chain of paths being compiled: if A holds B and B holds A, the
    // chain is {A, B} when B's entry asks for A, and the search finds it. The cache cannot stop
    // that loop, because it stores a blueprint only after its compile has finished.
    void LoadInstance(Blueprint::Node& nd, const json& path) {
        if (!path.is_string()) Fail(nd.label, "template", "expected a content path string", path);
        const std::string p = path.get<std::string>();
        if (std::find(templates_.begin(), templates_.end(), p) != templates_.end())
            Fail(nd.label, "template '" + p + "' contains itself");
        if (templates_.size() > Blueprint::kMaxTemplateDepth)
            Fail(nd.label, "templates nest deeper than " + std::to_string(Blueprint::kMaxTemplateDepth) + " levels");
        // A level places one template thousands of times: its file is looked for once a compile.
        if (!found_.count(p) && !AssetCache::Exists(p))
            Fail(nd.label, "missing template '" + p + "' (no file " + AssetCache::FileOf(p) + ")");
        found_.insert(p);
        // The path is on the chain only while its own compile runs and is taken off on success and
        // on ContentError alike. If it stayed, a second instance of the same template beside this
        // one would look like a template containing itself.
        templates_.push_back(p);
        try {
            nd.instance = Blueprint::LoadTemplate(p, templates_);
        } catch (const ContentError& e) {
            templates_.pop_back();
            // Each level puts its own file and object in front of the inner message, so a fault
            // deep inside nested templates reads as a path from the outer file inwards.
            Fail(nd.label, std::string("in template '") + p + "': " + e.what());
        }
        templates_.pop_back();
        // Build and Override use the template's root_ as an index, so a template with no root or
        // several has to be refused before either runs.
        if (nd.instance->root_ < 0) Fail(nd.label, "template '" + p + "' must have exactly one top-level object");
        // The name is borrowed from the template's root, but setName stays false, so Build does
        // not rename the live object.
        if (!nd.setName) nd.name = nd.instance->nodes_[size_t(nd.instance->root_)].name;
    }

    // Makes the default prototype of one component and registers its id. Its fields wait for Fill,
    // because a reference in them may name an object or component declared later.
    void DeclareComponent(size_t node, const json& c) {
        const std::string& label = bp_.nodes_[node].label;
        const json* typeName = JsonReader::Find(c, "type");
        if (!typeName || !typeName->is_string()) Fail(label, "a component entry needs a \"type\" name");
        const std::string name = typeName->get<std::string>();
        const std::string where = label + ", component " + name;
        CheckKeys(c, {"type", "id", "enabled", "fields"}, bp_.file_, where);
        const ComponentType* type = TypeRegistry::Get().FindByName(name);
        if (!type) Fail(where, "unknown component type");
        // Both functions are needed: create makes the prototype here, and copy makes the live
        // component in Build and the scratch one in Override.
        if (!type->create || !type->copy) Fail(where, "this component type cannot be built from a file");
        Blueprint::Comp comp{type, std::shared_ptr<Component>(type->create()), true, int(node)};
        if (const json* enabled = JsonReader::Find(c, "enabled")) {
            if (!enabled->is_boolean()) Fail(where, "enabled", "expected true or false", *enabled);
            comp.enabled = enabled->get<bool>();
        }
        if (const json* idField = JsonReader::Find(c, "id")) {
            int64_t id = 0;
            if (!BlueprintResolver::ParseId(*idField, id)) Fail(where, "id", "expected an integer", *idField);
            if (bp_.nodeIds_.count(id) || bp_.compIds_.count(id))
                Fail(where, "id " + std::to_string(id) + " is used twice");
            // Takes the current size as the index the component is about to get, as does the line
            // that adds it to the node, so both must run before the push_back at the end.
            bp_.compIds_[id] = int(bp_.comps_.size());
        }
        bp_.nodes_[node].comps.push_back(int(bp_.comps_.size()));
        bp_.comps_.push_back(std::move(comp));
    }

    // Second pass: the object's own properties and its parent.
    void Place(size_t i, const json& o) {
        Blueprint::Node& nd = bp_.nodes_[i];
        // The reader wants a resolver for any field, but tag, layer, active and the transform
        // values hold no references, so this one answers with empty keys.
        struct NoRefs : ReferenceResolver {
            SlotTable::Key Object(const json&) override { return {}; }
            SlotTable::Key Component(const json&, const FieldType&) override { return {}; }
            bool Carries(const json&, const ComponentType&) override { return false; }
        } none;
        // Reads one optional property. A missing key leaves both the default value and the flag
        // alone; the flag turns true only after a successful read, and Build uses it to decide
        // whether an instance entry replaces what its template set.
        auto read = [&](const char* key, const FieldType& type, void* value, bool& set) {
            const json* v = JsonReader::Find(o, key);
            if (!v) return;
            try {
                FieldJson::Read(type, *v, value, none, key);
            } catch (const FieldError& e) {
                Fail(nd.label, e.what());
            }
            set = true;
        };
        static const FieldType str = Kind(FieldKind::String), integer = Kind(FieldKind::Int),
                               boolean = Kind(FieldKind::Bool), vec3 = Kind(FieldKind::Vec3),
                               quat = Kind(FieldKind::Quat);
        read("tag", str, &nd.tag, nd.setTag);
        read("layer", integer, &nd.layer, nd.setLayer);
        if (nd.layer < 0 || nd.layer > 31) Fail(nd.label, "field 'layer': a layer is a number from 0 to 31");
        read("active", boolean, &nd.active, nd.setActive);
        read("position", vec3, &nd.position, nd.setPosition);
        read("rotation", quat, &nd.rotation, nd.setRotation);
        read("scale", vec3, &nd.scale, nd.setScale);
        const json* parentField = JsonReader::Find(o, "parent");
        // A null parent means the same as none: the object is top-level in this file and is built
        // under whatever parent Build is given.
        if (!parentField || parentField->is_null()) return;
        int64_t parent = 0;
        if (!BlueprintResolver::ParseId(*parentField, parent))
            Fail(nd.label, "parent", "expected the id of an object in this file", *parentField);
        // Only this file's object ids are searched, so the id of a component, or of an object
        // inside a template instance, is reported as a dangling parent.
        auto it = bp_.nodeIds_.find(parent);
        if (it == bp_.nodeIds_.end()) Fail(nd.label, "dangling parent: no object with id " + std::to_string(parent));
        nd.parent = it->second;
    }

    static FieldType Kind(FieldKind kind) {
        FieldType t;
        t.kind = kind;
        return t;
    }

    // Parents before children; a cycle in the parents is an error.
    void Order() {
        const size_t n = bp_.nodes_.size();
        std::vector<int> depth(n, -1);
        for (size_t i = 0; i < n; ++i) {
            int d = 0;
            // Counts the steps up to a top-level object. Among n objects a valid chain has at most
            // n - 1 steps, so a count above n proves that the walk is going round in a cycle.
            for (int p = bp_.nodes_[i].parent; p >= 0; p = bp_.nodes_[size_t(p)].parent)
                if (++d > int(n)) Fail(bp_.nodes_[i].label, "its parents form a cycle");
            depth[i] = d;
        }
        bp_.buildOrder_.resize(n);
        for (size_t i = 0; i < n; ++i) bp_.buildOrder_[i] = int(i);
        // Sorting by depth puts each parent before its children, and the stable sort keeps file
        // order within a depth. If object 0 has parent 2, object 1 has parent 0 and object 2 has
        // none, the depths are 1, 2, 0 and the build order is 2, 0, 1.
        std::stable_sort(bp_.buildOrder_.begin(), bp_.buildOrder_.end(),
                         [&](int a, int b) { return depth[size_t(a)] < depth[size_t(b)]; });
        int roots = 0;
        // The first top-level object sets root_ and a second one resets it to -1. The test after
        // the loop also covers a file without objects, where the loop never runs.
        for (size_t i = 0; i < n; ++i)
            if (bp_.nodes_[i].parent < 0) bp_.root_ = roots++ == 0 ? int(i) : -1;
        if (roots != 1) bp_.root_ = -1;
    }

    // Third pass: component fields and instance overrides (every id is known now).
    void Fill(size_t i, const json& o) {
        Blueprint::Node& nd = bp_.nodes_[i];
        BlueprintResolver refs(bp_, &bp_);
        size_t k = 0;
        if (const json* comps = JsonReader::Find(o, "components"))
            for (const json& c : *comps) {
                // Relies on Declare having added the node's components in the order of the JSON
                // array: k steps through both together, so the third entry is nd.comps[2].
                const Blueprint::Comp& comp = bp_.comps_[size_t(nd.comps[k++])];
                if (const json* fields = JsonReader::Find(c, "fields"))
                    ReadInto(comp.type, *fields, comp.proto.get(), refs, nd.label);
            }
        const json* overrides = JsonReader::Find(o, "overrides");
        if (!overrides) return;
        if (!overrides->is_array()) Fail(nd.label, "overrides", "expected an array", *overrides);
        for (const json& ov : *overrides) Override(nd, ov, refs);
    }

    // Reads JSON fields into target and turns a FieldError, which knows only the field, into a
    // ContentError that also names the file, object and component.
    void ReadInto(const ComponentType* type, const json& fields, Component* target, ReferenceResolver& refs,
                  const std::string& label) {
        try {
            FieldJson::ReadFields(type->fields, fields, target, refs);
        } catch (const FieldError& e) {
            Fail(label + ", component " + type->name, e.what());
        }
    }

    // Checks one override and stores it as a component index within the template plus the raw
    // fields, which Build reads again into each live copy. The template's blueprint is shared
    // through the cache, so it is never changed here.
    void Override(Blueprint::Node& nd, const json& ov, ReferenceResolver& refs) {
        if (!ov.is_object()) Fail(nd.label, "an override is {\"object\", \"component\", \"fields\"}");
        CheckKeys(ov, {"object", "component", "fields"}, bp_.file_, nd.label + ", override");
        const Blueprint& sub = *nd.instance;
        // Without an "object" the override goes to the template's root object; LoadInstance has
        // made sure there is one.
        int target = sub.root_;
        if (const json* object = JsonReader::Find(ov, "object")) {
            int64_t id = 0;
            if (!BlueprintResolver::ParseId(*object, id))
                Fail(nd.label, "override \"object\" must be an id inside the template");
            auto it = sub.nodeIds_.find(id);
            if (it == sub.nodeIds_.end())
                Fail(nd.label, "override names no object with id " + std::to_string(id) + " in template " + sub.file_);
            target = it->second;
        }
        const json* component = JsonReader::Find(ov, "component");
        if (!component || !component->is_string()) Fail(nd.label, "an override needs a \"component\" name");
        const std::string name = component->get<std::string>();
        const ComponentType* type = TypeRegistry::Get().FindByName(name);
        if (!type) Fail(nd.label + ", override, component " + name, "unknown component type");
        int comp = -1;
        // The first component of exactly this type wins, so a second one of the same type on that
        // object cannot be reached. The list holds just the components written on that entry of
        // the template file; those from a template nested inside it are not searched.
        for (int c : sub.nodes_[size_t(target)].comps)
            if (sub.comps_[size_t(c)].type == type) {
                comp = c;
                break;
            }
        if (comp < 0)
            Fail(nd.label + ", override, component " + name,
                 sub.nodes_[size_t(target)].label + " of template " + sub.file_ + " has no such component");
        const json* given = JsonReader::Find(ov, "fields");
        // Missing fields count as an empty object, giving an override that changes nothing but
        // whose target is still checked.
        json fields = given ? *given : json::object();
        // Checked now on a scratch copy, so that building can never fail halfway.
        std::unique_ptr<Component> scratch = type->copy(*sub.comps_[size_t(comp)].proto);
        ReadInto(type, fields, scratch.get(), refs, nd.label + ", override of " + sub.nodes_[size_t(target)].label);
        nd.overrides.push_back({comp, std::move(fields)});
    }

    Blueprint& bp_;
    const json& doc_;
    // Shared by reference with the compilers of nested templates, so each level sees the whole
    // chain above it.
    std::vector<std::string>& templates_;
    std::unordered_set<std::string> found_;  // template paths whose file exists
};

// The file name is stored before the compiler runs because its error messages read it from the
// blueprint.
Blueprint Blueprint::Compile(const json& doc, const std::string& file, std::vector<std::string>& templates) {
    Blueprint bp;
    bp.file_ = file;
    BlueprintCompiler(bp, doc, templates).Run();
    return bp;
}

// The chain starts with the template's own path, so an entry that instances this same template is
// caught at the first level. The check for a single root also applies to a blueprint that came
// straight from the cache.
std::shared_ptr<const Blueprint> Blueprint::Template(const std::string& path) {
    std::vector<std::string> templates{path};
    auto bp = LoadTemplate(path, templates);
    if (bp->root_ < 0) throw ContentError(bp->file_ + ": a template must have exactly one top-level object");
    return bp;
}

// The lambda runs only when the cache does not hold the blueprint, so a template used by many
// files is compiled once until the cache is cleared or the content root changes.
std::shared_ptr<const Blueprint> Blueprint::LoadTemplate(const std::string& path, std::vector<std::string>& templates) {
    return Assets().Json<Blueprint>(
        path, [&](const json& doc, const std::string& file) { return Compile(doc, file, templates); });
}

// Translates a file-local key into the live key recorded during Build. The top bit selects comps,
// the next one refs, and neither means nodes; the remaining bits are the index plus one. So
// 0x80000003 gives comps[2], 0x40000001 gives refs[0] and 5 gives nodes[4]. The low part must be
// at least 1, or the subtraction wraps round.
SlotTable::Key Blueprint::Built::Live(SlotTable::Key local) const {
    const uint32_t i = (local.index & 0x3FFFFFFFu) - 1;
    if (local.index & 0x80000000u) return comps[i];
    if (local.index & 0x40000000u) return refs[i];
    return nodes[i];
}

// Creates the live objects under parent, calling itself for template instances, and appends them
// to inFileOrder. The vectors in out run parallel to nodes_, comps_ and refs_, so the caller can
// translate this blueprint's local keys through out.Live.
void Blueprint::Build(World& world, SceneObject* parent, std::vector<SceneObject*>& inFileOrder, Built& out) const {
    const size_t n = nodes_.size();
    std::vector<SceneObject*> objs(n, nullptr);
    std::vector<std::vector<SceneObject*>> instanceObjects(n);
    out.nodes.assign(n, {});
    out.comps.assign(comps_.size(), {});
    out.refs.assign(refs_.size(), {});
    ReferenceMap map;
    std::vector<Component*> touched;
    touched.reserve(comps_.size());
    for (int i : buildOrder_) {
        const Node& nd = nodes_[size_t(i)];
        // buildOrder_ puts parents first, so the parent's entry in objs is already filled.
        SceneObject* under = nd.parent >= 0 ? objs[size_t(nd.parent)] : parent;
        SceneObject* o;
        if (nd.instance) {
            Built sub;
            nd.instance->Build(world, under, instanceObjects[size_t(i)], sub);
            o = static_cast<SceneObject*>(world.Slots().Resolve(sub.nodes[size_t(nd.instance->root_)]));
            if (nd.setName) o->SetName(nd.name);
            // These references point inside the instance. Their inner key is local to the
            // template, so the template's own results translate it, and the live key is then filed
            // under this file's key for the reference. Deeper nesting works the same way, as the
            // inner key may itself be one of the template's refs.
            for (int r : nd.refs) {
                out.refs[size_t(r)] = sub.Live(refs_[size_t(r)].inner);
                map.Add(RefKey(size_t(r)), out.refs[size_t(r)]);
            }
            BlueprintResolver refs(*this, nullptr);
            for (const Override& ov : nd.overrides) {
                auto* c = static_cast<Component*>(world.Slots().Resolve(sub.comps[size_t(ov.comp)]));
                FieldJson::ReadFields(nd.instance->comps_[size_t(ov.comp)].type->fields, ov.fields, c, refs);
                // The nested Build has already remapped this component with the template's map.
                // The override was read after that and may have brought in keys local to this
                // file, so the component has to go through this file's map as well.
                touched.push_back(c);
            }
        } else {
            o = &world.CreateObject(nd.name, under);
        }
        // A plain object takes every property, defaults included. An instance takes just those its
        // entry spelled out, so the rest keeps the values from the template.
        if (!nd.instance || nd.setTag) o->SetTag(nd.tag);
        if (!nd.instance || nd.setLayer) o->SetLayer(nd.layer);
        if (!nd.instance || nd.setActive) o->SetActive(nd.active);
        Transform& t = o->GetTransform();
        if (!nd.instance || nd.setPosition) t.SetLocalPosition(nd.position);
        if (!nd.instance || nd.setRotation) t.SetLocalRotation(nd.rotation);
        if (!nd.instance || nd.setScale) t.SetLocalScale(nd.scale);
        // On an instance entry these components are added to the template's root object, next to
        // the ones it already has.
        for (int c : nd.comps) {
            const Comp& comp = comps_[size_t(c)];
            Component& live = o->AddComponent(comp.type->copy(*comp.proto));
            if (!comp.enabled) live.SetEnabled(false);
            out.comps[size_t(c)] = live.SlotKey();
            map.Add(CompKey(size_t(c)), live.SlotKey());
            touched.push_back(&live);
        }
        objs[size_t(i)] = o;
        out.nodes[size_t(i)] = o->SlotKey();
        map.Add(NodeKey(size_t(i)), o->SlotKey());
    }
    // Runs after the loop because a component may refer to an object built later, and only now
    // does the map hold every node, component and reference of this file.
    for (Component* c : touched)
        if (const ComponentType* type = TypeRegistry::Get().Find(c->Type()))
            for (const auto& remap : type->remaps) remap(*c, map);
    // Objects were made by depth, but are reported by their place in the file, with an instance
    // replaced by all its objects. A file listing a child, a three-object instance and then the
    // child's parent yields the child, those three, then the parent.
    for (size_t i = 0; i < n; ++i) {
        if (nodes_[i].instance)
            inFileOrder.insert(inFileOrder.end(), instanceObjects[i].begin(), instanceObjects[i].end());
        else
            inFileOrder.push_back(objs[i]);
    }
}

// Refuses a blueprint without a single root before BeginBuild, so the world is not touched in that
// case. Without a parent the objects go into EngineWorld() at top level.
SceneObject& Blueprint::Instantiate(SceneObject* parent) const {
    if (root_ < 0) throw ContentError(file_ + ": a template must have exactly one top-level object");
    World& world = parent ? parent->GetWorld() : EngineWorld();
    std::vector<SceneObject*> built;
    // objects_ counts nested template objects too, so the list does not need to grow during the
    // build.
    built.reserve(objects_);
    Built keys;
    world.BeginBuild();
    Build(world, parent, built, keys);
    world.EndBuild(built);
    return *static_cast<SceneObject*>(world.Slots().Resolve(keys.nodes[size_t(root_)]));
}

SceneObject& InstantiateTemplate(const std::string& path, SceneObject* parent) {
    return Blueprint::Template(path)->Instantiate(parent);
}

}  // namespace bb
