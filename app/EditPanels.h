#pragma once
#include <memory>
#include <string>
#include <vector>

union SDL_Event;

namespace bb::app {

class EditSession;
struct EditEvents;

// The editor's panels, drawn with Dear ImGui over the edit view: a toolbar
// (tools, axis, snapping, undo, redo, save, validate), the hierarchy of the
// scene's objects (template instances open up to the objects inside them), an
// inspector that edits every registered field of the picked object's
// components by its kind, a template browser and a status bar. Every change
// they make goes through the session as a command. Built only where the
// ImGui package is installed; elsewhere Available() is false and the view,
// the keys and the title bar are the interface.
class EditPanels {
public:
    EditPanels();
    ~EditPanels();
    EditPanels(const EditPanels&) = delete;
    EditPanels& operator=(const EditPanels&) = delete;

    static bool Available();
    // Sets ImGui up on the current window and GL context; false when it cannot.
    bool Init();
    // Gives the panels an event; true when they took it (the view should not).
    bool Handle(const SDL_Event& e);
    // Lays the panels out for this frame and notes whether they hold the pointer or the keys.
    void Frame(EditSession& edit, EditEvents& events, int width, int height);
    // Draws them over what the renderer drew.
    void Render();
    // A play the toolbar asked for this frame: 0 none, 1 by hand, 2 by the greedy bot.
    int PlayAsked() const { return playAsked_; }
    // While playing: gives the panels an event, and draws the Stop button (true once it is pressed).
    void HandlePlay(const SDL_Event& e);
    bool PlayOverlay(bool bot);

    struct State;

private:
    std::unique_ptr<State> state_;
    int playAsked_ = 0;
};

}  // namespace bb::app
