#pragma once
// The cafe lost and found's component types.
namespace eng {
class Registry;
}

namespace Quillo {

// Lists the lost and found's controller, client spawner and clients by the names scene data uses.
void RegisterCafeFindTypes(eng::Registry& registry);

}  // namespace Quillo
