#pragma once
// Sorting layers: named draw groups with ids, ranked back to front. Scene data names them; game code
// may pass either the name or the id.
#include <string>
#include <string_view>

namespace eng {

class SortingLayer {
public:
    // Ids as stored in data. Default is 0; the rest keep their ids whatever their rank.
    static constexpr int kDefault = 0;
    static constexpr int kBackground = 1;
    static constexpr int kCharacters = 2;
    static constexpr int kClosest = 3;
    static constexpr int kCanvas = 4;
    static constexpr int kForeground = 5;

    // The id of a layer by name, byte for byte; an unknown name is the Default layer.
    static int NameToId(std::string_view name);
    // The name of a layer by id; an unknown id reads as "Default".
    static const std::string& IdToName(int id);
    static bool IsValid(int id);
    // Rank back to front: Background 0, Default 1, Characters 2, Closest 3, Canvas 4, Foreground 5.
    // Unknown ids rank as Default.
    static int GetLayerValueFromId(int id);
    static int GetLayerValueFromName(std::string_view name) { return GetLayerValueFromId(NameToId(name)); }
    static int Count();
};

}  // namespace eng
