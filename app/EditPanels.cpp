/*
 * Draws the editor's ImGui windows over the scene and turns what is done in them into commands on
 * an EditSession. Events go in through Handle, Frame then builds the toolbar, hierarchy,
 * templates, inspector and status bar, and Render draws them once the scene is drawn. Dragged
 * values go straight into the live objects and reach the document through CommitLive when the drag
 * ends; other edits go through Apply as JSON commands. A command can rebuild the scene, so
 * pointers and references into it must not be used afterwards. Without BB_EDIT_PANELS the class
 * compiles to stubs that report no panels.
 */
#include "app/EditPanels.h"

#include <SDL2/SDL.h>

#ifdef BB_EDIT_PANELS
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>
#include <imgui_stdlib.h>
#endif

#include <algorithm>
#include <filesystem>
#include <glm/gtc/type_ptr.hpp>

#include "app/EditSession.h"
#include "app/EditValidation.h"
#include "engine/content/ContentRoot.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/reflection/ComponentType.h"
#include "engine/core/reflection/FieldInfo.h"
#include "engine/core/reflection/TypeRegistry.h"
#include "engine/scene/EditableScene.h"

namespace bb::app {

#ifdef BB_EDIT_PANELS

namespace {
using json = nlohmann::json;
using ojson = nlohmann::ordered_json;

// Sizes in pixels: the greatest width of a side panel, the height of the toolbar and the height of
// the status bar.
constexpr float kSide = 300.0f, kBar = 34.0f, kStatus = 26.0f;

// The template paths of the content folder, as a scene names them ("templates/Obstacle Static").
std::vector<std::string> TemplatePaths() {
    std::vector<std::string> out;
    std::error_code ec;
    const std::filesystem::path root = std::filesystem::path(ContentRoot()) / "templates";
    // The error_code overloads keep a missing templates folder from throwing: ec is set, the loop
    // does not run and the list stays empty.
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec); !ec && it != decltype(it)();
         it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".json") {
            std::string rel = std::filesystem::relative(it->path(), ContentRoot()).replace_extension("").string();
            out.push_back(rel);
        }
    // Directory iteration has no fixed order, so the sort keeps the panel's list the same from run
    // to run.
    std::sort(out.begin(), out.end());
    return out;
}

// The entry's JSON in the scene document, or null when there is no "objects" list or the index is
// out of range. The negative check comes before the cast because -1 as a size_t would be a huge
// index. The pointer leads into the document itself, so fetch it again after an edit instead of
// keeping it.
const ojson* EntryDoc(EditSession& edit, int entry) {
    const ojson& doc = edit.Scene().Document();
    if (!doc.contains("objects") || entry < 0 || size_t(entry) >= doc["objects"].size()) return nullptr;
    return &doc["objects"][size_t(entry)];
}

// The entry's "id" as a JSON value, or JSON null when the entry has none. FieldEditor leaves such
// entries out of its reference list, since its command names the target by this id.
json ObjectKey(EditSession& edit, int entry) {
    const ojson* e = EntryDoc(edit, entry);
    if (e && e->contains("id")) return json((*e)["id"]);
    return nullptr;
}

std::string Label(SceneObject* o, const char* fallback) { return o ? o->Name() : fallback; }

// Both parts must agree: keys with the same index but different generations do not count as the
// same object.
bool SameKey(SlotTable::Key a, SlotTable::Key b) { return a.index == b.index && a.generation == b.generation; }
}  // namespace

// What the panels keep between frames, since ImGui widgets are declared anew in every frame and
// hold no such values themselves.
struct EditPanels::State {
    std::vector<std::string> templates;
    std::string addType;
    std::string status;
    EditValidation validation;
    std::string renameBuffer;
    // The entry index renameBuffer was filled for; -1 means none yet, so the first selected entry
    // fills it.
    int renameFor = -1;
    // Text being typed into list and record fields, keyed by the widget id FieldEditor builds.
    std::unordered_map<std::string, std::string> jsonBuffers;
};

EditPanels::EditPanels() : state_(std::make_unique<State>()) {}

EditPanels::~EditPanels() {
    // Without a context Init never got as far as creating one, and there is nothing to shut down.
    // The backends go before the context because their shutdown still uses it, and the GL backend
    // deletes GL objects, so the window must outlive the panels.
    if (ImGui::GetCurrentContext()) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
}

bool EditPanels::Available() { return true; }

// Needs an open window with its GL context current on this thread, and returns false without them.
// Callers use the other frame methods only when this returned true.
bool EditPanels::Init() {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    SDL_GLContext gl = SDL_GL_GetCurrentContext();
    if (!window || !gl) return false;
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the layout is the program's, not a file left in the working folder
    ImGui::StyleColorsDark();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = 4.0f;
    style.FrameRounding = 3.0f;
    style.WindowBorderSize = 0.0f;
    style.Colors[ImGuiCol_WindowBg].w = 0.92f;
    if (!ImGui_ImplSDL2_InitForOpenGL(window, gl) || !ImGui_ImplOpenGL3_Init("#version 330")) return false;
    // The folder is read once here, so a template file added later is not listed until Init runs
    // again.
    state_->templates = TemplatePaths();
    return true;
}

// Passes every event to ImGui, then tells whether the panels claim it. EditWindowed uses the
// answer to keep the wheel and the Ctrl shortcuts from also acting on the scene, for example
// Ctrl+Z while a name is being typed. Events that are neither mouse nor keyboard return false even
// though ImGui has seen them.
bool EditPanels::Handle(const SDL_Event& e) {
    ImGui_ImplSDL2_ProcessEvent(&e);
    const ImGuiIO& io = ImGui::GetIO();
    const bool mouse = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEWHEEL ||
                       e.type == SDL_MOUSEMOTION;
    const bool keys = e.type == SDL_KEYDOWN || e.type == SDL_KEYUP || e.type == SDL_TEXTINPUT;
    return (mouse && io.WantCaptureMouse) || (keys && io.WantCaptureKeyboard);
}

namespace {

// One field of a live component, edited in place; a finished edit is taken into the document as a command.
void FieldEditor(EditSession& edit, const ComponentType& type, Component& c, const FieldInfo& f,
                 const std::string& label, int entry, int inner, size_t nth,
                 std::unordered_map<std::string, std::string>& buffers) {
    // Points into the live component, so the in-place widgets below change the object at once,
    // while the document learns of it only from CommitLive at the end.
    void* at = f.at(&c);
    bool changed = false;
    // ImGui shows only the part before "##" but uses the whole text as the id: "speed##Crate"
    // reads as "speed".
    const std::string id = f.name + "##" + label;
    const float speed = 0.05f;
    switch (f.type.kind) {
        case FieldKind::Bool:
            // A checkbox is finished with one click, so its return value is the commit signal; the
            // drag fields have to wait for release.
            changed = ImGui::Checkbox(id.c_str(), static_cast<bool*>(at));
            break;
        case FieldKind::Int:
        case FieldKind::Mask:
            ImGui::DragInt(id.c_str(), static_cast<int*>(at), 0.2f);
            // True once, when the widget is let go after a change, so a long drag makes one
            // history step instead of one per frame. It asks about the widget declared last, so
            // nothing may come between the two calls.
            changed = ImGui::IsItemDeactivatedAfterEdit();
            break;
        case FieldKind::Float:
            ImGui::DragFloat(id.c_str(), static_cast<float*>(at), speed);
            changed = ImGui::IsItemDeactivatedAfterEdit();
            break;
        case FieldKind::Vec2:
            ImGui::DragFloat2(id.c_str(), static_cast<float*>(at), speed);
            changed = ImGui::IsItemDeactivatedAfterEdit();
            break;
        case FieldKind::Vec3:
        case FieldKind::Euler:
            ImGui::DragFloat3(id.c_str(), static_cast<float*>(at), speed);
            changed = ImGui::IsItemDeactivatedAfterEdit();
            break;
        case FieldKind::Vec4:
            ImGui::DragFloat4(id.c_str(), static_cast<float*>(at), speed);
            changed = ImGui::IsItemDeactivatedAfterEdit();
            break;
        case FieldKind::Color:
            ImGui::ColorEdit4(id.c_str(), static_cast<float*>(at), ImGuiColorEditFlags_NoInputs);
            changed = ImGui::IsItemDeactivatedAfterEdit();
            break;
        case FieldKind::Quat: {
            glm::quat& q = *static_cast<glm::quat*>(at);
            glm::vec3 e = EulerFromQuat(q);
            // Written back only when dragged: converting to angles and back every frame could
            // shift a rotation nobody touched.
            if (ImGui::DragFloat3(id.c_str(), glm::value_ptr(e), 0.5f)) q = QuatFromEuler(e);
            changed = ImGui::IsItemDeactivatedAfterEdit();
            break;
        }
        case FieldKind::String:
        case FieldKind::TemplatePath:
        case FieldKind::AssetPath:
            ImGui::InputText(id.c_str(), static_cast<std::string*>(at));
            changed = ImGui::IsItemDeactivatedAfterEdit();
            break;
        case FieldKind::Enum: {
            const int32_t now = f.type.getEnum(at);
            // A value with no name in the enum is shown as its number instead of leaving the box
            // blank.
            std::string shown = std::to_string(now);
            for (const auto& [name, v] : f.type.enumValues)
                if (v == now) shown = name;
            if (ImGui::BeginCombo(id.c_str(), shown.c_str())) {
                for (const auto& [name, v] : f.type.enumValues)
                    if (ImGui::Selectable(name.c_str(), v == now)) f.type.setEnum(at, v), changed = true;
                ImGui::EndCombo();
            }
            break;
        }
        case FieldKind::ObjectRef:
        case FieldKind::TransformRef:
        case FieldKind::ComponentRef: {
            // A reference names an object of the file: picked from the list, set by a command.
            const auto& entries = edit.Scene().Entries();
            std::string shown = "(none)";
            // The shown name is found by comparing this key with the live entries and their
            // components; a component match reads like "Crate (Mover)". With no match the text
            // stays "(none)".
            const SlotTable::Key key = f.type.getKey(at);
            for (const auto& e : entries)
                if (SceneObject* o = e.state.live.Get()) {
                    if (SameKey(e.state.live.Key(), key)) shown = o->Name();
                    for (const auto& comp : e.state.comps)
                        if (SameKey(comp.live.Key(), key)) shown = o->Name() + " (" + comp.type->name + ")";
                }
            if (ImGui::BeginCombo(id.c_str(), shown.c_str())) {
                if (ImGui::Selectable("(none)")) {
                    edit.Apply({{"do", "set"},
                                {"at", entry},
                                {"component", type.name},
                                {"index", nth},
                                {"field", f.name},
                                {"value", nullptr}});
                }
                for (size_t i = 0; i < entries.size(); ++i) {
                    SceneObject* o = entries[i].state.live.Get();
                    const json target = ObjectKey(edit, int(i));
                    // An entry with no live object has no name to show, and one with no id cannot
                    // be named by the command.
                    if (!o || target.is_null()) continue;
                    // The index in the hidden part keeps equal names apart: two crates at 3 and 8
                    // become "Crate##ref3" and "Crate##ref8".
                    if (ImGui::Selectable((o->Name() + "##ref" + std::to_string(i)).c_str())) {
                        json cmd = {{"do", "set"},  {"at", entry},     {"component", type.name},
                                    {"index", nth}, {"field", f.name}, {"value", target}};
                        edit.Apply(cmd);
                        // The combo has to be closed before leaving, or ImGui's begin and end
                        // calls no longer pair. Leaving at once matters because the command may
                        // have rebuilt the scene, and entries, c and at would then refer to what
                        // is gone.
                        ImGui::EndCombo();
                        return;
                    }
                }
                ImGui::EndCombo();
            }
            break;
        }
        case FieldKind::Events:
        case FieldKind::Array:
        case FieldKind::Record: {
            // Lists and records are edited as the file writes them, and set by a command.
            std::string& text = buffers[id];
            if (!ImGui::IsItemActive() && text.empty()) {
                const ojson* e = EntryDoc(edit, entry);
                json value = nullptr;
                if (e && inner < 0 && e->contains("components"))
                    for (const ojson& comp : (*e)["components"])
                        if (comp.value("type", "") == type.name && comp.contains("fields") &&
                            comp["fields"].contains(f.name))
                            value = json(comp["fields"][f.name]);
                // A field with no value found in the document shows as empty text, not as the word
                // "null".
                text = value.is_null() ? "" : value.dump();
            }
            ImGui::InputTextMultiline(id.c_str(), &text, ImVec2(-1, 54));
            if (ImGui::IsItemDeactivatedAfterEdit()) {
                json value;
                try {
                    value = json::parse(text);
                } catch (const json::exception&) {
                    // Text that is not valid JSON is dropped without a command, so the document
                    // keeps its old value. The break leaves changed false, and nothing is
                    // committed below either.
                    text.clear();
                    break;
                }
                json cmd = {{"do", "set"},  {"at", entry},     {"component", type.name},
                            {"index", nth}, {"field", f.name}, {"value", value}};
                // For an object inside an instance, "at" names only the instance, so the inner
                // object's id is added to say which object is meant.
                if (inner >= 0) {
                    const auto& in = edit.Scene().Entries()[size_t(entry)].inner[size_t(inner)];
                    cmd["inner"] = in.id;
                }
                edit.Apply(cmd);
                // Emptied so the text is taken from the document again instead of repeating what
                // was typed.
                text.clear();
            }
            break;
        }
    }
    // Only the kinds edited in place set changed. References, lists and records have applied their
    // own command by now and must not be committed a second time.
    if (changed) edit.CommitLive("set " + type.name + "." + f.name + " of '" + label + "'");
}

// Shows the selected object: its own keys first, then its components, then the row that adds one.
// An object inside an instance gets only the component fields, because its name, transform and
// component list come from the template.
void Inspector(EditSession& edit, EditPanels::State& st) {
    auto& sel = edit.Selected();
    SceneObject* o = edit.SelectedObject();
    if (!o) {
        ImGui::TextDisabled("Pick an object in the view or the hierarchy.");
        return;
    }
    const auto& entries = edit.Scene().Entries();
    const auto& entry = entries[size_t(sel.entry)];
    const bool inner = sel.inner >= 0;
    // The object's own keys.
    if (!inner) {
        // Filled only when another entry is selected; copying the name in every frame would wipe
        // out what is being typed.
        if (st.renameFor != sel.entry) st.renameBuffer = o->Name(), st.renameFor = sel.entry;
        ImGui::InputText("name", &st.renameBuffer);
        if (ImGui::IsItemDeactivatedAfterEdit() && st.renameBuffer != o->Name())
            edit.Apply({{"do", "rename"}, {"at", sel.entry}, {"name", st.renameBuffer}});
        Transform& t = o->GetTransform();
        glm::vec3 p = t.LocalPosition(), s = t.LocalScale(), e = EulerFromQuat(t.LocalRotation());
        // Brings angles above 180 to their negative equal, so 350 shows as -10 and a small turn to
        // the left does not read as a nearly full one.
        for (int i = 0; i < 3; ++i)
            if (e[i] > 180.0f) e[i] -= 360.0f;
        // Dragged live; the finished drag is one command of the history.
        if (ImGui::DragFloat3("position", glm::value_ptr(p), 0.05f)) t.SetLocalPosition(p);
        // Belongs to the position field just above; with another widget in between, the end of the
        // drag would be missed.
        if (ImGui::IsItemDeactivatedAfterEdit()) edit.CommitLive("move '" + o->Name() + "'");
        if (ImGui::DragFloat3("rotation", glm::value_ptr(e), 0.5f)) t.SetLocalRotation(QuatFromEuler(e));
        if (ImGui::IsItemDeactivatedAfterEdit()) edit.CommitLive("rotate '" + o->Name() + "'");
        if (ImGui::DragFloat3("scale", glm::value_ptr(s), 0.01f)) t.SetLocalScale(s);
        if (ImGui::IsItemDeactivatedAfterEdit()) edit.CommitLive("scale '" + o->Name() + "'");
        bool active = o->ActiveSelf();
        if (ImGui::Checkbox("active", &active))
            edit.Apply({{"do", "set"}, {"at", sel.entry}, {"field", "active"}, {"value", active}});
        if (entry.instance) {
            const ojson* d = EntryDoc(edit, sel.entry);
            ImGui::TextDisabled("instance of %s", d ? d->value("template", "?").c_str() : "?");
        }
    } else {
        ImGui::Text("%s", o->Name().c_str());
        ImGui::TextDisabled("inside an instance: its fields are written as overrides");
    }
    ImGui::Separator();
    // The components: the entry's own list, or (an instance) those its template gives the object.
    const std::vector<EditableScene::CompState>* comps = &entry.state.comps;
    // An inner object uses its own list. For a selected instance the list comes from its inner
    // object marked root, which stands for the instance itself; if none is marked, the entry's own
    // list stays in use.
    if (inner)
        comps = &entry.inner[size_t(sel.inner)].state.comps;
    else if (entry.instance)
        for (const auto& in : entry.inner)
            if (in.root) comps = &in.state.comps;
    // Counts the components of each type name so far, which gives the "index" of a command: the
    // second Mover of an object gets nth 1.
    std::unordered_map<std::string, size_t> seen;
    for (const auto& cs : *comps) {
        Component* c = cs.live.Get();
        if (!c || !cs.type) continue;
        const size_t nth = seen[cs.type->name]++;
        // Two components of one object can have fields with equal labels; the pointer on the id
        // stack keeps their widgets apart.
        ImGui::PushID(c);
        const bool open = ImGui::CollapsingHeader(cs.type->name.c_str(), ImGuiTreeNodeFlags_DefaultOpen);
        // Only components in the entry's own list get the remove button; those that come from a
        // template do not.
        const bool listed = !inner && !entry.instance;
        if (listed) {
            ImGui::SameLine(ImGui::GetWindowWidth() - 30);
            if (ImGui::SmallButton("x")) {
                edit.Apply(
                    {{"do", "remove-component"}, {"at", sel.entry}, {"component", cs.type->name}, {"index", nth}});
                // The id pushed above is popped before leaving so the stack stays balanced, and
                // the loop ends here because the removal may have replaced the list it walks.
                ImGui::PopID();
                return;
            }
        }
        if (open)
            for (const FieldInfo& f : cs.type->fields)
                FieldEditor(edit, *cs.type, *c, f, o->Name(), sel.entry, sel.inner, nth, st.jsonBuffers);
        ImGui::PopID();
        if (edit.SelectedObject() != o) return;  // a command built the scene anew
    }
    if (!inner) {
        ImGui::Separator();
        if (ImGui::BeginCombo("##addtype", st.addType.empty() ? "component..." : st.addType.c_str())) {
            for (const ComponentType* t : TypeRegistry::Get().Named())
                if (ImGui::Selectable(t->name.c_str(), t->name == st.addType)) st.addType = t->name;
            ImGui::EndCombo();
        }
        ImGui::SameLine();
        // The chosen type stays in st.addType between frames, and the button does nothing until
        // one has been picked.
        if (ImGui::Button("Add") && !st.addType.empty())
            edit.Apply({{"do", "add-component"}, {"at", sel.entry}, {"component", st.addType}});
    }
}

// Draws one entry as a tree row, then its inner objects and, by recursion, its child entries. The
// row is where an entry is selected, dragged and dropped on. children is indexed like the scene's
// entries and is built by Hierarchy in the same frame.
void HierarchyNode(EditSession& edit, size_t i, const std::vector<std::vector<size_t>>& children) {
    const auto& entries = edit.Scene().Entries();
    const auto& e = entries[i];
    SceneObject* o = e.state.live.Get();
    auto& sel = edit.Selected();
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    // An instance is never a leaf, since the objects of its template are listed below it even when
    // it has no child entries.
    const bool leaf = children[i].empty() && !e.instance;
    if (leaf) flags |= ImGuiTreeNodeFlags_Leaf;
    if (sel.entry == int(i) && sel.inner < 0) flags |= ImGuiTreeNodeFlags_Selected;
    const std::string name = Label(o, "(gone)") + (e.instance ? "  [instance]" : "");
    // The id comes from the index because names may repeat; adding 1 keeps entry 0 from using a
    // null pointer as its id.
    const bool open = ImGui::TreeNodeEx(reinterpret_cast<void*>(i + 1), flags, "%s", name.c_str());
    // A click on the arrow only opens or closes the row. An inner index of -1 selects the entry
    // itself.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) sel = {int(i), -1};
    // Dragged onto another object it becomes that object's child.
    if (ImGui::BeginDragDropSource()) {
        int index = int(i);
        // ImGui copies the payload, so the address of a local is enough.
        ImGui::SetDragDropPayload("BB_ENTRY", &index, sizeof index);
        ImGui::Text("%s", name.c_str());
        ImGui::EndDragDropSource();
    }
    if (ImGui::BeginDragDropTarget()) {
        if (const ImGuiPayload* p = ImGui::AcceptDragDropPayload("BB_ENTRY")) {
            const int from = *static_cast<const int*>(p->Data);
            const json parent = ObjectKey(edit, int(i));
            // Dropping a row on itself does nothing. Dropping entry 5 on entry 2 applies a
            // reparent with "at" 5 and the parent {"at": 2}.
            if (from != int(i)) edit.Apply({{"do", "reparent"}, {"at", from}, {"parent", {{"at", i}}}});
        }
        ImGui::EndDragDropTarget();
    }
    // A closed row pushed nothing onto the tree stack, so leaving without TreePop is right.
    if (!open) return;
    for (size_t k = 0; k < e.inner.size(); ++k) {
        const auto& in = e.inner[k];
        // The root inner object is the instance itself, which this row already shows.
        if (in.root) continue;
        SceneObject* io = in.state.live.Get();
        // With NoTreePushOnOpen these rows need no TreePop of their own.
        ImGuiTreeNodeFlags f = ImGuiTreeNodeFlags_Leaf | ImGuiTreeNodeFlags_NoTreePushOnOpen;
        if (sel.entry == int(i) && sel.inner == int(k)) f |= ImGuiTreeNodeFlags_Selected;
        ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.65f, 0.8f, 1.0f, 1.0f));
        // Combines both indices into one id: inner object 5 of entry 2 gets 300005, well away from
        // the small ids of the entry rows.
        ImGui::TreeNodeEx(reinterpret_cast<void*>((i + 1) * 100000 + k), f, "%s", Label(io, "(gone)").c_str());
        ImGui::PopStyleColor();
        if (ImGui::IsItemClicked()) sel = {int(i), int(k)};
    }
    for (size_t c : children[i]) HierarchyNode(edit, c, children);
    ImGui::TreePop();
}

// Rebuilds the tree from the live objects in every frame, so it follows parent changes with no
// state of its own. An entry with no live object, or whose parent is not an entry of the file, is
// listed at the top level so it still has a row.
void Hierarchy(EditSession& edit) {
    const auto& entries = edit.Scene().Entries();
    // Children by the live parent that is an entry of the file.
    std::vector<std::vector<size_t>> children(entries.size());
    std::vector<size_t> roots;
    std::unordered_map<const SceneObject*, size_t> index;
    for (size_t i = 0; i < entries.size(); ++i)
        if (SceneObject* o = entries[i].state.live.Get()) index[o] = i;
    for (size_t i = 0; i < entries.size(); ++i) {
        SceneObject* o = entries[i].state.live.Get();
        const auto it = o && o->Parent() ? index.find(o->Parent()) : index.end();
        if (it != index.end())
            children[it->second].push_back(i);
        else
            roots.push_back(i);
    }
    if (ImGui::Button("Add empty")) edit.Apply({{"do", "add"}, {"name", "New Object"}});
    ImGui::SameLine();
    // The three buttons work on whole entries, so with nothing selected, or an object inside an
    // instance, they do nothing.
    const bool picked = edit.Selected().entry >= 0 && edit.Selected().inner < 0;
    if (ImGui::Button("Duplicate") && picked) edit.Apply({{"do", "duplicate"}, {"at", edit.Selected().entry}});
    ImGui::SameLine();
    if (ImGui::Button("Delete") && picked) edit.Apply({{"do", "delete"}, {"at", edit.Selected().entry}});
    ImGui::SameLine();
    if (ImGui::Button("Unparent") && picked)
        edit.Apply({{"do", "reparent"}, {"at", edit.Selected().entry}, {"parent", nullptr}});
    ImGui::Separator();
    ImGui::BeginChild("tree");
    for (size_t r : roots) {
        HierarchyNode(edit, r, children);
        if (&edit.Scene().Entries() != &entries || edit.Scene().Entries().size() != entries.size()) break;
    }
    ImGui::EndChild();
}

void Templates(EditSession& edit, EditPanels::State& st) {
    ImGui::TextDisabled("Click to add at the view's centre");
    ImGui::BeginChild("templates");
    for (const std::string& t : st.templates) {
        const std::string name = std::filesystem::path(t).filename().string();
        if (ImGui::Selectable(name.c_str())) {
            // Only x and z are taken from the pivot and the height is 0: a pivot of (4, 2, 7)
            // places the template at [4, 0, 7].
            const glm::vec3 at = edit.Pivot();
            edit.Apply({{"do", "add"}, {"template", t}, {"position", {at.x, 0.0f, at.z}}});
        }
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", t.c_str());
    }
    ImGui::EndChild();
}

// play is written only when a play button is pressed, 1 for playing and 2 for the bot; Frame sets
// it to 0 beforehand.
void Toolbar(EditSession& edit, EditPanels::State& st, int& play) {
    auto tool = [&](const char* name, EditSession::Tool t) {
        // Read before the button is drawn: the click changes the tool, and testing it again for
        // the pop would leave the style stack unbalanced.
        const bool on = edit.CurrentTool() == t;
        if (on) ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
        if (ImGui::Button(name)) edit.CurrentTool() = t;
        if (on) ImGui::PopStyleColor();
        ImGui::SameLine();
    };
    tool("Move (W)", EditSession::Tool::Move);
    tool("Rotate (E)", EditSession::Tool::Rotate);
    tool("Scale (R)", EditSession::Tool::Scale);
    ImGui::TextUnformatted("  axis");
    ImGui::SameLine();
    for (int a = 0; a < 3; ++a) {
        // The radio button writes a into the session's axis, so 0, 1 and 2 stand for X, Y and Z.
        ImGui::RadioButton(a == 0 ? "X" : a == 1 ? "Y" : "Z", &edit.Axis(), a);
        ImGui::SameLine();
    }
    ImGui::Checkbox("snap", &edit.Snap());
    ImGui::SameLine();
    ImGui::TextUnformatted("  ");
    ImGui::SameLine();
    if (ImGui::Button("Undo")) edit.Undo();
    ImGui::SameLine();
    if (ImGui::Button("Redo")) edit.Redo();
    ImGui::SameLine();
    if (ImGui::Button("Save")) edit.Save();
    ImGui::SameLine();
    if (ImGui::Button("Save beside")) edit.SaveBeside();
    ImGui::SameLine();
    ImGui::TextUnformatted("  ");
    ImGui::SameLine();
    if (ImGui::Button("Play")) play = 1;
    ImGui::SameLine();
    if (ImGui::Button("Play (bot)")) play = 2;
    ImGui::SameLine();
    // While a validation runs, its progress takes the button's place, so a second one cannot be
    // started from here.
    if (st.validation.Running()) {
        ImGui::TextDisabled("validating... %s", st.validation.Progress().c_str());
    } else {
        if (ImGui::Button("Validate")) st.validation.Start(edit.Current(), edit.File());
        ImGui::SameLine();
        ImGui::TextUnformatted(st.validation.Result().c_str());
    }
}

}  // namespace

// Builds the panels for one frame without drawing them. It belongs before the session's step,
// which reads the flags set in events at the end, and Render has to follow before the next Frame.
void EditPanels::Frame(EditSession& edit, EditEvents& events, int width, int height) {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    // A request to play lasts one frame; EditWindowed reads it after Render and before the next
    // call clears it.
    playAsked_ = 0;
    const float w = float(width), h = float(height);
    const ImGuiWindowFlags fixed = ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse;
    ImGui::SetNextWindowPos({0, 0});
    ImGui::SetNextWindowSize({w, kBar});
    ImGui::Begin("toolbar", nullptr, fixed | ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoScrollbar);
    Toolbar(edit, *state_, playAsked_);
    ImGui::End();

    // Narrow windows get narrower panels: 1280 pixels give the full 300, 540 give 162.
    const float side = std::min(kSide, w * 0.3f);
    // The height between the two bars: 800 leaves 740, of which the hierarchy takes about 459 and
    // the templates the remaining 281.
    const float body = h - kBar - kStatus;
    ImGui::SetNextWindowPos({0, kBar});
    ImGui::SetNextWindowSize({side, body * 0.62f});
    ImGui::Begin("Hierarchy", nullptr, fixed);
    Hierarchy(edit);
    ImGui::End();
    ImGui::SetNextWindowPos({0, kBar + body * 0.62f});
    ImGui::SetNextWindowSize({side, body * 0.38f});
    ImGui::Begin("Templates", nullptr, fixed);
    Templates(edit, *state_);
    ImGui::End();
    ImGui::SetNextWindowPos({w - side, kBar});
    ImGui::SetNextWindowSize({side, body});
    ImGui::Begin("Inspector", nullptr, fixed);
    // ImGui puts a label to the right of its field, so the fields take 58% of the panel and leave
    // the rest for the names.
    ImGui::PushItemWidth(side * 0.58f);
    Inspector(edit, *state_);
    ImGui::PopItemWidth();
    ImGui::End();

    ImGui::SetNextWindowPos({0, h - kStatus});
    ImGui::SetNextWindowSize({w, kStatus});
    ImGui::Begin("status", nullptr, fixed | ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoScrollbar);
    ImGui::Text("%s%s  |  %zu to undo, %zu to redo  |  %s", edit.Unsaved() ? "* " : "", edit.Status().c_str(),
                edit.UndoCount(), edit.RedoCount(),
                "drag: right orbit, middle pan, wheel zoom; click pick, Alt+click inside an instance");
    ImGui::End();

    const ImGuiIO& io = ImGui::GetIO();
    // Tells the step whether the pointer and the keys are free for the scene, so a drag in a panel
    // does not also act on the view.
    events.pointerFree = !io.WantCaptureMouse;
    events.keysFree = !io.WantCaptureKeyboard;
}

// Draws onto what the framebuffer already holds, so the scene has to be drawn first and the
// buffers swapped afterwards.
void EditPanels::Render() {
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

// Only feeds ImGui; unlike Handle, it does not tell the caller whether the overlay claimed the
// event.
void EditPanels::HandlePlay(const SDL_Event& e) { ImGui_ImplSDL2_ProcessEvent(&e); }

// Builds and draws a whole ImGui frame by itself, so it must not be called between Frame and
// Render. Returns true in the frame the button is clicked; the F5 in the label is not looked at
// here.
bool EditPanels::PlayOverlay(bool bot) {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImGui::SetNextWindowPos({8, 8});
    ImGui::Begin("playing", nullptr,
                 ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_AlwaysAutoResize);
    const bool stop = ImGui::Button("Stop (F5)");
    ImGui::SameLine();
    ImGui::TextUnformatted(bot ? "the greedy bot plays the edited level" : "playing the edited level");
    ImGui::End();
    Render();
    return stop;
}

#else

// Empty, but it completes the type so that the defaulted destructor below can destroy state_.
struct EditPanels::State {};
EditPanels::EditPanels() = default;
EditPanels::~EditPanels() = default;
bool EditPanels::Available() { return false; }
// Returning false makes EditMode skip its Handle, Frame and Render calls, so the editor runs with
// the view alone.
bool EditPanels::Init() { return false; }
bool EditPanels::Handle(const SDL_Event&) { return false; }
void EditPanels::Frame(EditSession&, EditEvents&, int, int) {}
void EditPanels::Render() {}
void EditPanels::HandlePlay(const SDL_Event&) {}
bool EditPanels::PlayOverlay(bool) { return false; }

#endif

}  // namespace bb::app
