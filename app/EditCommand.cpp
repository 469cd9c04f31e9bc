/*
 * Edits a scene held as JSON, one command object at a time, in place. Apply checks the command's
 * 'do' word, makes sure the object list exists, finds the target entry through Find and then
 * changes keys, components, parent links or the list itself. Values for an object's own keys go
 * through the scene reader's checks before they are written, and a refusal is thrown as EditError.
 * The Result carries a line of text for the change and the list index of the entry it touched.
 * Indices hold only until the list next grows or shrinks, while parent links go by id.
 */
#include "app/EditCommand.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/content/JsonReader.h"
#include "engine/core/reflection/ComponentType.h"
#include "engine/core/reflection/TypeRegistry.h"

namespace bb::app {

namespace {
using json = nlohmann::json;
using ojson = nlohmann::ordered_json;

// Marked noreturn so that functions with a result, such as Find and Apply, may end in a call to it
// without a return statement.
[[noreturn]] void Fail(const std::string& what) { throw EditError(what); }

// A scene with no 'objects' key gets an empty list here, so the first add works on an empty
// document. Apply calls this before Find, which reads the list with at() and needs it to be there.
ojson& Objects(ojson& doc) {
    if (!doc.is_object()) Fail("the scene is not an object");
    if (!doc.contains("objects")) doc["objects"] = ojson::array();
    if (!doc["objects"].is_array()) Fail("the scene's 'objects' is not a list");
    return doc["objects"];
}

// Only a missing key is refused; a null value counts as present, and reparent relies on that to
// clear a parent. The reference points into the command, so it lasts no longer than the command
// does.
const json& Need(const json& c, const char* key) {
    const auto it = c.find(key);
    if (it == c.end()) Fail(std::string("missing '") + key + "'");
    return *it;
}

std::string Str(const json& c, const char* key) {
    const json& v = Need(c, key);
    if (!v.is_string()) Fail(std::string("'") + key + "' must be a string");
    return v.get<std::string>();
}

// A value checked as a scene's reader checks it, so a bad value is refused with the command's key in the message.
template <class F>
void Check(const char* key, F read) {
    // The reader is run only for what it throws. Just FieldError is turned into an EditError; any
    // other exception passes through unchanged.
    try {
        read();
    } catch (const FieldError& e) {
        Fail(std::string("'") + key + "': " + e.what());
    }
}

// Picks the words for messages: the name first, then the template, then the id, so an entry with
// none of them still reads as "an object".
std::string NameOf(const ojson& entry) {
    if (entry.contains("name") && entry["name"].is_string()) return "'" + entry["name"].get<std::string>() + "'";
    if (entry.contains("template") && entry["template"].is_string())
        return "'" + entry["template"].get<std::string>() + "'";
    if (entry.contains("id")) return "object " + entry["id"].dump();
    return "an object";
}

// The entry keeps its keys in order and the command does not, so they are different JSON types;
// the id is converted before the two are compared.
bool SameId(const ojson& entry, const json& id) {
    return entry.is_object() && entry.contains("id") && json(entry["id"]) == id;
}

// The entries under index (children, grandchildren, ...), by their parent ids, with index itself first.
std::vector<size_t> Tree(const ojson& objects, size_t index) {
    std::vector<size_t> out{index};
    std::set<std::string> ids;
    if (objects[index].contains("id")) ids.insert(objects[index]["id"].dump());
    // A child may be listed before its parent, so passes repeat until one adds nothing. With
    // grandchild, child and root at 0, 1 and 2, the first pass from 2 takes 1, the second takes 0
    // and the third ends the loop. Ids are compared as JSON text, so 3 and "3" stay apart.
    for (bool grew = true; grew;) {
        grew = false;
        for (size_t i = 0; i < objects.size(); ++i) {
            const ojson& o = objects[i];
            // Skipping what is already taken also ends the search when parent links form a ring.
            if (std::find(out.begin(), out.end(), i) != out.end()) continue;
            if (o.is_object() && o.contains("parent") && ids.count(o["parent"].dump())) {
                out.push_back(i);
                if (o.contains("id")) ids.insert(o["id"].dump());
                grew = true;
            }
        }
    }
    return out;
}

const ComponentType& TypeNamed(const std::string& name) {
    const ComponentType* t = TypeRegistry::Get().FindByName(name);
    if (!t) Fail("'component': no component type '" + name + "'");
    return *t;
}

// Counts among components of the same type, not among all of them; left out, it means the first. A
// negative number or a fraction is refused.
size_t Index(const json& c) {
    const auto it = c.find("index");
    if (it == c.end()) return 0;
    if (!it->is_number_unsigned()) Fail("'index' must be a whole number from 0");
    return it->get<size_t>();
}

// The k-th component of a type listed on an entry itself, or null.
ojson* ListedComponent(ojson& entry, const std::string& type, size_t k) {
    if (!entry.contains("components") || !entry["components"].is_array()) return nullptr;
    // k drops only on entries of the right type, because the type test comes first. For k = 1 in
    // the list A, B, A, the first A lowers k to 0, B is passed over and the last A is returned.
    for (ojson& c : entry["components"])
        if (c.is_object() && c.value("type", "") == type && k-- == 0) return &c;
    return nullptr;
}

// Each branch checks the value before the write at the end, so a refused value leaves the entry as
// it was.
void SetObjectKey(ojson& entry, const std::string& key, const json& value) {
    if (key == "name") {
        Check("value", [&] { JsonReader::String(value, "name"); });
    } else if (key == "tag") {
        Check("value", [&] { JsonReader::String(value, "tag"); });
    } else if (key == "layer") {
        Check("value", [&] { JsonReader::Integer(value, "layer", 0, 31); });
    } else if (key == "active") {
        Check("value", [&] { JsonReader::Bool(value, "active"); });
    } else if (key == "position" || key == "scale") {
        Check("value", [&] { JsonReader::Vec<3>(value, key); });
    } else if (key == "rotation") {
        Check("value", [&] { JsonReader::Rotation(value, key); });
    } else {
        Fail("'field': an object has no key '" + key +
             "' to set (name, tag, layer, active, position, rotation, scale)");
    }
    entry[key] = ojson(value);
}

EditCommand::Result SetField(ojson& objects, size_t i, const json& c) {
    ojson& entry = objects[i];
    const std::string field = Str(c, "field");
    const json& value = Need(c, "value");
    // Without 'component' the field is one of the object's own keys, not a field of a component.
    if (!c.contains("component")) {
        SetObjectKey(entry, field, value);
        return {"set " + field + " of " + NameOf(entry), int(i)};
    }
    const std::string type = Str(c, "component");
    const ComponentType& t = TypeNamed(type);
    if (!t.FindField(field)) Fail("'field': " + type + " has no field '" + field + "'");
    const size_t k = Index(c);
    const bool instance = entry.contains("template");
    const bool inner = c.contains("inner") && !c["inner"].is_null();
    // A component listed on the entry itself is changed there. 'inner' names an object inside the
    // template, which the entry's own list cannot hold, so that case goes straight to the
    // overrides.
    ojson* listed = inner ? nullptr : ListedComponent(entry, type, k);
    if (listed) {
        if (!listed->contains("fields") || !(*listed)["fields"].is_object()) (*listed)["fields"] = ojson::object();
        (*listed)["fields"][field] = ojson(value);
    } else if (instance && k == 0) {
        // Inside a template instance an override carries the change.
        if (!entry.contains("overrides")) entry["overrides"] = ojson::array();
        if (!entry["overrides"].is_array()) Fail("the object's 'overrides' is not a list");
        ojson* target = nullptr;
        for (ojson& ov : entry["overrides"]) {
            if (!ov.is_object()) continue;
            // An override without an 'object' key is for the instance's own object, so it must not
            // match a command with 'inner', nor the other way round.
            const bool same =
                inner ? ov.contains("object") && json(ov["object"]) == c["inner"] : !ov.contains("object");
            if (same && ov.value("component", "") == type) target = &ov;
        }
        // The pointer is taken after push_back, since it has to point at the element in the list
        // and not at the local that was moved from.
        if (!target) {
            ojson ov = ojson::object();
            if (inner) ov["object"] = ojson(c["inner"]);
            ov["component"] = type;
            ov["fields"] = ojson::object();
            entry["overrides"].push_back(std::move(ov));
            target = &entry["overrides"].back();
        }
        if (!target->contains("fields") || !(*target)["fields"].is_object()) (*target)["fields"] = ojson::object();
        (*target)["fields"][field] = ojson(value);
    } else {
        // Reached for a plain object that does not list the component, for 'inner' on an object
        // without a template, and for an index above 0 that the entry's own list does not reach.
        Fail("'component': " + NameOf(entry) + " lists no " + type + (k ? " number " + std::to_string(k) : ""));
    }
    return {"set " + type + "." + field + " of " + NameOf(entry), int(i)};
}

// Placement keys a new object may carry, checked as the reader checks them.
void Place(ojson& entry, const json& c) {
    // Only keys the command carries are written, so a duplicate keeps its source's values for the
    // rest.
    for (const char* key : {"name", "position", "rotation", "scale", "tag", "layer", "active"})
        if (c.contains(key)) SetObjectKey(entry, key, c[key]);
    if (c.contains("parent") && !c["parent"].is_null()) entry["parent"] = ojson(c["parent"]);
}

}  // namespace

// One above the highest integer id, and at least 1: ids 3 and 7 give 8, and the gap at 4 is not
// filled. Ids that are not integers are passed over.
int64_t EditCommand::FreeId(const ojson& doc) {
    int64_t next = 1;
    if (doc.contains("objects") && doc["objects"].is_array())
        for (const ojson& o : doc["objects"])
            if (o.is_object() && o.contains("id") && o["id"].is_number_integer())
                next = std::max(next, o["id"].get<int64_t>() + 1);
    return next;
}

size_t EditCommand::Find(const ojson& doc, const json& c, const char* key) {
    const ojson& objects = doc.at("objects");
    // 'at' is a list index and wins over 'object'. It reaches entries that have no id or that
    // share a name.
    if (std::string(key) == "object" && c.contains("at")) {
        if (!c["at"].is_number_integer() || c["at"].get<int64_t>() < 0 || c["at"].get<size_t>() >= objects.size())
            Fail("'at': no object at " + c["at"].dump());
        return c["at"].get<size_t>();
    }
    const json& id = Need(c, key);
    // The same index form for any key, such as 'parent': {"at": 4}.
    if (id.is_object() && id.contains("at")) {
        const json& at = id["at"];
        if (!at.is_number_integer() || at.get<int64_t>() < 0 || at.get<size_t>() >= objects.size())
            Fail(std::string("'") + key + "': no object at " + at.dump());
        return at.get<size_t>();
    }
    if (id.is_string()) {
        // All entries are scanned even after a match, because a name is accepted only when exactly
        // one object has it.
        size_t found = objects.size(), count = 0;
        for (size_t i = 0; i < objects.size(); ++i)
            if (objects[i].is_object() && objects[i].value("name", "") == id.get<std::string>()) found = i, ++count;
        if (count == 0) Fail(std::string("'") + key + "': no object named " + id.dump());
        if (count > 1)
            Fail(std::string("'") + key + "': " + std::to_string(count) + " objects are named " + id.dump() +
                 "; name it by its id");
        return found;
    }
    if (!id.is_number_integer()) Fail(std::string("'") + key + "' must be an object's id or its name");
    for (size_t i = 0; i < objects.size(); ++i)
        if (SameId(objects[i], id)) return i;
    Fail(std::string("'") + key + "': no object with id " + id.dump());
}

EditCommand::Result EditCommand::Apply(ojson& doc, const json& c) {
    if (!c.is_object()) Fail("a command is an object such as {\"do\": \"move\", ...}");
    const std::string op = Str(c, "do");
    static const std::set<std::string> known{"add",      "delete",        "duplicate",       "rename",
                                             "reparent", "move",          "rotate",          "scale",
                                             "set",      "add-component", "remove-component"};
    // Checked before the document is touched, so an unknown word does not even create the object
    // list.
    if (!known.count(op))
        Fail("'do': no command '" + op +
             "' (add, delete, duplicate, rename, reparent, move, rotate, scale, set, "
             "add-component, remove-component, undo, redo)");
    ojson& objects = Objects(doc);
    if (op == "add") {
        // The entry is built apart and appended last, so a command refused on the way adds no
        // object.
        ojson entry = ojson::object();
        json id = c.contains("id") ? c["id"] : json(FreeId(doc));
        if (!id.is_number_integer()) Fail("'id' must be a whole number");
        for (const ojson& o : objects)
            if (SameId(o, id)) Fail("'id': an object with id " + id.dump() + " is already there");
        entry["id"] = ojson(id);
        if (c.contains("template")) {
            Check("template", [&] { JsonReader::String(c["template"], "template"); });
            entry["template"] = ojson(c["template"]);
        }
        Place(entry, c);
        if (c.contains("components")) {
            if (!c["components"].is_array()) Fail("'components' must be a list");
            entry["components"] = ojson(c["components"]);
        }
        objects.push_back(std::move(entry));
        return {"add " + NameOf(objects.back()), int(objects.size() - 1)};
    }
    // Every command except add works on an existing object, so the target is found once for all of
    // them.
    const size_t i = Find(doc, c);
    ojson& entry = objects[i];
    if (!entry.is_object()) Fail("the object at " + std::to_string(i) + " is not an object");
    // Taken now because rename changes it and delete removes the entry, while both messages need
    // the old name.
    const std::string name = NameOf(entry);
    if (op == "move" || op == "rotate" || op == "scale") {
        const char* key = op == "move" ? "position" : op == "rotate" ? "rotation" : "scale";
        // The value replaces the old one: a move to [1, 2, 3] puts the object there and does not
        // add to its position.
        SetObjectKey(entry, key, Need(c, key));
        return {op + " " + name, int(i)};
    }
    if (op == "rename") {
        SetObjectKey(entry, "name", Need(c, "name"));
        return {"rename " + name + " to " + NameOf(entry), int(i)};
    }
    if (op == "set") return SetField(objects, i, c);
    if (op == "delete") {
        std::vector<size_t> gone = Tree(objects, i);
        // Erased from the highest index down, so the indices still to come stay right: for 1, 3
        // and 6 the order is 6, 3, 1. Going up, erasing 1 would shift the others by one.
        std::sort(gone.rbegin(), gone.rend());
        for (size_t g : gone) objects.erase(objects.begin() + std::ptrdiff_t(g));
        return {"delete " + name + (gone.size() > 1 ? " and " + std::to_string(gone.size() - 1) + " under it" : ""),
                -1};
    }
    if (op == "duplicate") {
        const std::vector<size_t> tree = Tree(objects, i);
        // Fresh ids for the copies; their parents inside the copy follow.
        int64_t next = FreeId(doc);
        std::map<std::string, int64_t> renamed;
        std::vector<ojson> copies;
        for (size_t t : tree) {
            ojson copy = objects[t];
            // The old id is noted as the map's key before it is overwritten. An object without an
            // id stays without one.
            if (copy.contains("id")) renamed[copy["id"].dump()] = next, copy["id"] = next++;
            copies.push_back(std::move(copy));
        }
        if (c.contains("id")) {
            if (!c["id"].is_number_integer()) Fail("'id' must be a whole number");
            for (const ojson& o : objects)
                if (SameId(o, c["id"])) Fail("'id': an object with id " + c["id"].dump() + " is already there");
            copies[0]["id"] = ojson(c["id"]);
            // Points the map at the id the command asked for, so the copied children follow the
            // root to it instead of to the fresh id it got first.
            if (objects[i].contains("id")) renamed[objects[i]["id"].dump()] = c["id"].get<int64_t>();
        }
        // Starts at 1 because the root's copy keeps its parent and so lands beside the original.
        // The others were gathered through a parent in the tree, so the lookup finds each one.
        for (size_t k = 1; k < copies.size(); ++k)
            if (copies[k].contains("parent")) copies[k]["parent"] = renamed.at(copies[k]["parent"].dump());
        Place(copies[0], c);
        // The copies go in as one block after the last member of the tree: for a tree at 2 and 5
        // they land at 6 and 7. The root's copy comes first, so its index is the one returned.
        const size_t at = *std::max_element(tree.begin(), tree.end()) + 1;
        for (size_t k = 0; k < copies.size(); ++k)
            objects.insert(objects.begin() + std::ptrdiff_t(at + k), std::move(copies[k]));
        return {"duplicate " + name, int(at)};
    }
    if (op == "reparent") {
        const json& parent = Need(c, "parent");
        if (parent.is_null()) {
            entry.erase("parent");
        } else {
            const size_t p = Find(doc, c, "parent");
            // The tree includes the object itself, so this refuses both itself and its descendants
            // as parent; either would close the links into a ring.
            const std::vector<size_t> tree = Tree(objects, i);
            if (std::find(tree.begin(), tree.end(), p) != tree.end())
                Fail("'parent': " + NameOf(objects[p]) + " is " + name + " or under it");
            // Links go by id, so a parent found by name or index that has none is given one first.
            if (!objects[p].contains("id")) objects[p]["id"] = FreeId(doc);
            objects[i]["parent"] = objects[p]["id"];
        }
        return {"reparent " + name, int(i)};
    }
    if (op == "add-component") {
        const std::string type = Str(c, "component");
        // Called only for its failure: an unknown type is refused before the entry changes.
        TypeNamed(type);
        ojson comp = ojson::object();
        comp["type"] = type;
        if (c.contains("fields")) {
            if (!c["fields"].is_object()) Fail("'fields' must be an object");
            comp["fields"] = ojson(c["fields"]);
        }
        if (!entry.contains("components")) entry["components"] = ojson::array();
        if (!entry["components"].is_array()) Fail("the object's 'components' is not a list");
        entry["components"].push_back(std::move(comp));
        return {"add " + type + " to " + name, int(i)};
    }
    if (op == "remove-component") {
        const std::string type = Str(c, "component");
        size_t k = Index(c);
        if (entry.contains("components") && entry["components"].is_array()) {
            ojson& list = entry["components"];
            for (size_t n = 0; n < list.size(); ++n)
                if (list[n].is_object() && list[n].value("type", "") == type && k-- == 0) {
                    list.erase(list.begin() + std::ptrdiff_t(n));
                    // An emptied list is dropped, so the entry looks like one that never listed a
                    // component.
                    if (list.empty()) entry.erase("components");
                    return {"remove " + type + " from " + name, int(i)};
                }
        }
        Fail("'component': " + name + " lists no " + type + " to remove" +
             (entry.contains("template") ? " (a template's own components stay with the template)" : ""));
    }
    Fail("'do': no command '" + op +
         "' (add, delete, duplicate, rename, reparent, move, rotate, scale, set, "
         "add-component, remove-component, undo, redo)");
}

}  // namespace bb::app
