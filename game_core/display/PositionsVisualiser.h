#pragma once
// Marks the positions of its children in the scene-editing tool; the running game draws nothing for
// it, so it has no behaviour here. Registered so that scenes carrying it load cleanly.
#include "engine/scene/Component.h"

class PositionsVisualiser : public eng::Component {};
