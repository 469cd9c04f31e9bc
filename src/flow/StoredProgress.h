#pragma once

namespace bb {
class PrefsStore;
}

namespace bb::game {

// Repairs stored progress that the game never writes, once, when the store
// opens: a negative coin total, high score or advertisement counter becomes 0,
// and a negative level is deleted (so the first level plays, as for a level
// past the end of the list). Each repair is logged as a warning. Keys that are
// missing or hold values the game writes are left untouched and unread.
void RepairStoredProgress(PrefsStore& prefs);

}  // namespace bb::game
