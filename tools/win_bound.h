// win_bound.h - a lower bound of the play steps the level being played still needs
// before it is won: the walk through every heart left, the chest and the door, and
// the pushes that must bring something onto each button not held, at the hero's top
// speed over the cells that nothing can ever open (a pixel a step afloat).
#pragma once

#include <cstdint>
#include <vector>

class WinBound {
public:
    // Takes the level as built: its hearts, chests, buttons, doors and exits, and the
    // cells that stay closed whatever happens (walls and trees; not water, rocks,
    // doors or anything that moves).
    void Take();

    // The bound for the state of play as it stands.
    std::int32_t Steps() const;

private:
    // Steps of walking from each half-grid position to a target (or to a set of
    // targets, each with a cost of its own to add), through cells that may open.
    using Map = std::vector<std::int32_t>;
    struct Source {
        std::int32_t position, cost;
    };
    Map Walk(const std::vector<Source>& sources) const;
    std::int32_t At(const Map& map, std::int32_t x, std::int32_t y) const;
    std::int32_t ButtonSteps(std::size_t button, bool reach) const;
    std::int32_t HeartTour() const;
    std::int32_t Buttons() const;
    std::int32_t WithMirrors() const;

    std::vector<std::uint8_t> open;  // per half-grid position: the hero's square may stand there
    std::vector<std::int32_t> stepCost;  // per position: the fewest steps of a half cell on from it
    Map toGoal;                      // to a door (into the top rows) or an exit
    Map throughChest;                // to a chest, then a door or exit
    Map toChest;                     // empty when there is no chest
    std::vector<Map> toHeart;
    std::vector<std::int32_t> heartCells;  // per heart: layer * cells + column * rows + row
    std::vector<std::int32_t> heartX, heartY;
    // The shortest walk from heart h through every heart of a set (h not in it), then a
    // chest and a door: tour[set * hearts + h]. Empty when there are too many hearts.
    std::vector<std::int32_t> tour;
    std::vector<Map> toButton;
    std::vector<std::int32_t> buttonX, buttonY;
    std::int32_t afterChest = 0;     // the fewest steps from a chest to a door or exit
    bool othersTake = false;         // mirror monsters take hearts and the chest too
    bool othersPress = false;        // monsters that walk by themselves may hold buttons
    bool slides = false;             // ice: pushed things may travel at once
    std::int32_t topSpeed = 2;       // pixels per step
};
