/*
 * Turns the ids written in a file into generation-0 local keys. An integer is looked up in the
 * file's own id maps; any other value goes through Inside, which finds the instance and its
 * template, where the second id is looked up. A key found inside a template means nothing in this
 * file by itself, so Ref pairs it with the instance's node in refs_ and hands out a key to that
 * entry. Lookups that find no target throw std::runtime_error, while Carries mostly answers false.
 */
#pragma once
#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/content/JsonReader.h"
#include "engine/scene/Blueprint.h"
#include "engine/scene/FieldJson.h"

namespace bb {

// Resolves the ids of one blueprint's file to its local keys. It adds
// references into instances as it meets them while compiling (mutable) and
// only looks them up while building.
class BlueprintResolver : public ReferenceResolver {
public:
    // When growing is not null it must be the same blueprint as bp: Ref looks paths up through one
    // and appends through the other. Neither is owned, so the blueprint has to outlive the
    // resolver.
    BlueprintResolver(const Blueprint& bp, Blueprint* growing) : bp_(bp), growing_(growing) {}

    // Reads an authored id; false when the value is not an integer.
    static bool ParseId(const nlohmann::json& v, int64_t& id);

    SlotTable::Key Object(const nlohmann::json& id) override {
        int64_t n = 0;
        if (ParseId(id, n)) {
            if (auto it = bp_.nodeIds_.find(n); it != bp_.nodeIds_.end()) return Blueprint::NodeKey(size_t(it->second));
            if (bp_.compIds_.count(n))
                throw std::runtime_error("id " + std::to_string(n) + " names a component, not an object");
            throw std::runtime_error("dangling reference: no object with id " + std::to_string(n));
        }
        const Blueprint* sub;
        int node;
        int64_t inner;
        Inside(id, sub, node, inner);
        if (auto it = sub->nodeIds_.find(inner); it != sub->nodeIds_.end())
            return Ref(id, node, Blueprint::NodeKey(size_t(it->second)));
        throw std::runtime_error("dangling reference: template " + sub->File() + " has no object with id " +
                                 std::to_string(inner));
    }

    // Accepts a component's id, which must fit the field's type, or an object's id, which stands
    // for the first component on that object that the type accepts. The order of comps therefore
    // decides between several candidates.
    SlotTable::Key Component(const nlohmann::json& id, const FieldType& type) override {
        int64_t n = 0;
        if (ParseId(id, n)) {
            if (auto it = bp_.compIds_.find(n); it != bp_.compIds_.end()) return Fitting(bp_, it->second, type, n);
            auto node = bp_.nodeIds_.find(n);
            if (node == bp_.nodeIds_.end())
                throw std::runtime_error("dangling reference: no object or component with id " + std::to_string(n));
            const Blueprint::Node& nd = bp_.nodes_[size_t(node->second)];
            // The template root's components are tried before those this file adds to the
            // instance. They belong to the template, so they need a Ref; the added ones further
            // down are this file's own and get a plain CompKey.
            if (nd.instance) {
                const Blueprint& sub = *nd.instance;
                for (int c : sub.nodes_[size_t(sub.root_)].comps)
                    if (type.accepts(*sub.comps_[size_t(c)].proto))
                        return Ref(id, node->second, Blueprint::CompKey(size_t(c)));
            }
            for (int c : nd.comps)
                if (type.accepts(*bp_.comps_[size_t(c)].proto)) return Blueprint::CompKey(size_t(c));
            throw std::runtime_error("object with id " + std::to_string(n) + " has no " + TargetName(type));
        }
        const Blueprint* sub;
        int node;
        int64_t inner;
        Inside(id, sub, node, inner);
        if (auto it = sub->compIds_.find(inner); it != sub->compIds_.end()) {
            // Called only for its throw on a wrong type; the key it returns is local to the
            // template, so it is dropped and wrapped by Ref instead.
            Fitting(*sub, it->second, type, inner);
            return Ref(id, node, Blueprint::CompKey(size_t(it->second)));
        }
        if (auto it = sub->nodeIds_.find(inner); it != sub->nodeIds_.end())
            for (int c : sub->nodes_[size_t(it->second)].comps)
                if (type.accepts(*sub->comps_[size_t(c)].proto)) return Ref(id, node, Blueprint::CompKey(size_t(c)));
        throw std::runtime_error("nothing in template " + sub->File() + " with id " + std::to_string(inner) + " is a " +
                                 TargetName(type));
    }

    // An unknown object id, or a component's id, gives false, but a malformed path or one whose
    // first id is not an instance still throws from Inside. For an instance named by its integer
    // id, the components added here are checked first, then those of the template's root.
    bool Carries(const nlohmann::json& id, const ComponentType& type) override {
        int64_t n = 0;
        const Blueprint* bp = &bp_;
        int node = -1;
        if (ParseId(id, n)) {
            auto it = bp_.nodeIds_.find(n);
            if (it == bp_.nodeIds_.end()) return false;
            node = it->second;
            const Blueprint::Node& nd = bp_.nodes_[size_t(node)];
            if (HasType(bp_, nd.comps, type)) return true;
            if (!nd.instance) return false;
            bp = nd.instance.get();
            node = bp->root_;
        } else {
            int outer;
            Inside(id, bp, outer, n);
            auto it = bp->nodeIds_.find(n);
            if (it == bp->nodeIds_.end()) return false;
            node = it->second;
        }
        return HasType(*bp, bp->nodes_[size_t(node)].comps, type);
    }

private:
    static std::string IdText(const nlohmann::json& v);
    static std::string TargetName(const FieldType& type);
    // Splits "10/3" into the instance id and the id inside it.
    static bool SplitPath(const std::string& s, int64_t& outer, int64_t& inner);

    // Compares descriptor addresses, so only the exact type counts, unlike the accepts test used
    // to resolve component references.
    static bool HasType(const Blueprint& bp, const std::vector<int>& comps, const ComponentType& type) {
        return std::any_of(comps.begin(), comps.end(), [&](int c) { return bp.comps_[size_t(c)].type == &type; });
    }

    static SlotTable::Key Fitting(const Blueprint& bp, int comp, const FieldType& type, int64_t id) {
        const Blueprint::Comp& c = bp.comps_[size_t(comp)];
        if (!type.accepts(*c.proto))
            throw std::runtime_error("component id " + std::to_string(id) + " is a " + c.type->name + ", not a " +
                                     TargetName(type));
        return Blueprint::CompKey(size_t(comp));
    }

    // The instance and the id inside it that a path "10/3" names.
    void Inside(const nlohmann::json& id, const Blueprint*& sub, int& node, int64_t& inner) const {
        int64_t outer = 0;
        if (!id.is_string() || !SplitPath(id.get<std::string>(), outer, inner))
            throw std::runtime_error("a reference is an id or \"instance id/id inside\", got " + JsonReader::Shown(id));
        // For "10/3", object 10 must exist here and be an instance; node becomes its index in this
        // file and sub its template. Whether 3 exists in sub is left to the caller. The node's
        // shared_ptr keeps sub alive.
        auto it = bp_.nodeIds_.find(outer);
        if (it == bp_.nodeIds_.end() || !bp_.nodes_[size_t(it->second)].instance)
            throw std::runtime_error("dangling reference: no template instance with id " + std::to_string(outer));
        node = it->second;
        sub = bp_.nodes_[size_t(node)].instance.get();
    }

    SlotTable::Key Ref(const nlohmann::json& id, int node, SlotTable::Key inner) {
        const std::string path = IdText(id);
        if (auto it = bp_.refPaths_.find(path); it != bp_.refPaths_.end()) return Blueprint::RefKey(size_t(it->second));
        // Without growing_ nothing can be added, so a path missing from refPaths_ is an error.
        if (!growing_) throw std::runtime_error("reference " + path + " was not seen while compiling");
        // Taken before the push, so it is the new entry's position: with two entries present,
        // index is 2 and RefKey gives 0x40000003. The entry, its path and the node's refs list
        // must be updated together, since all three share this index.
        const int index = int(growing_->refs_.size());
        growing_->refs_.push_back({node, inner});
        growing_->refPaths_[path] = index;
        growing_->nodes_[size_t(node)].refs.push_back(index);
        return Blueprint::RefKey(size_t(index));
    }

    const Blueprint& bp_;
    Blueprint* growing_;
};

}  // namespace bb
