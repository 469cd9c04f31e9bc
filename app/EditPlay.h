#pragma once
#include <nlohmann/json.hpp>

#include "app/AppOptions.h"

namespace bb {
class Window;
}

namespace bb::app {

class EditPanels;

// Plays a scene document from the editor in the editor's window: the
// document is written to a fresh private folder, a play session (with its own
// throw-away profile, so the player's progress is not touched) runs in a fresh
// engine context, by the player's hand or the greedy bot, until F5, the Stop
// button or the window's close button; then that context is dropped. The
// caller builds the editor again in a fresh context. Returns false, with
// error set, when the play could not start.
// frame counts on from the editor's frames: --frames ends the play as it ends the editor, and
// --screenshot takes its picture during the play when its frame comes then.
bool PlayFromEditor(const AppOptions& options, Window& window, EditPanels& panels, const nlohmann::ordered_json& doc,
                    bool bot, int64_t& frame, std::string& error);

}  // namespace bb::app
