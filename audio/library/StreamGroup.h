#pragma once
// The game's audio groups; the value is the group's index in the settings record's `audio_groups`.
namespace Quillo {

enum class StreamGroup : int { FX = 0, VOICE = 1, MUSIC = 2 };

}  // namespace Quillo
