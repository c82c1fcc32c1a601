// screen_night.h - the night landscape with the tower of the ancients: the title
// picture and the first floor's illustration are two views of it, drawn by the
// same code from assets/screens/*.scene parameters.
#pragma once

#include <optional>

#include "builder.h"
#include "pictures/screen_canvas.h"
#include "source_text.h"

struct NightScene {
    int width = 640;
    int height = 480;
    std::uint32_t seed = 1;
    int stars = 200;
    Rgb skyTop, skyMiddle, skyHorizon;
    double moonX = 0, moonY = 0, moonRadius = 0;
    Rgb moon;
    double towerX = 0, towerTop = 0, towerBase = 0, towerWidth = 0;
    Rgb stone, window, wizardLight;
};

// Reads a .scene file of the fields above (colours rrggbb); the size is the caller's.
std::optional<NightScene> ReadNightScene(BuildContext& context, const KeyValueSource& source);

// Sky, stars, moon, hills, trees, the village and the tower with its eleven lit floors.
PixelImage DrawNightScene(const NightScene& scene);
