#pragma once

namespace tessarim {

struct Model;
struct Module;

// Regenerates `grid`, the module in slot moduleIndex, as the city's ground grid from the model's
// RTSPS grid: one instance, scale class 2, 27 x 27 vertices spanning the city's corners, one quad
// per cell grouped by ground piece, and the model's tile records for those groups. Does nothing
// without a city.
void buildGroundGrid(Model& model, Module& grid, int moduleIndex);

}  // namespace tessarim
