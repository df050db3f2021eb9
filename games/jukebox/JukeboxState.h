#pragma once
// Where a jukebox scene stands: zoomed out, or zoomed in on the songs.

enum class JukeboxState : int { STATE_OUT = 0, STATE_CHOOSING_MUSIC = 1 };
