// win_bound.cpp - walking distances over the cells that may open, and the bound
// made of them.
#include "win_bound.h"

#include <algorithm>
#include <cstdlib>
#include <queue>

#include "content/monster_definitions.h"
#include "content/tile_definitions.h"
#include "world/level.h"

namespace {

constexpr std::int32_t Wide = 2 * Columns, High = 2 * Rows;  // half-grid positions
constexpr std::int32_t Far = 1 << 20;                       // no way there
// From a half-grid point with its top in row 3 the hero walks 10 of its 16 pixels up
// to win.
constexpr std::int32_t ShortOfTopRows = 6;
// Afloat, everything drifts a pixel a step.
constexpr std::int32_t FloatStep = 16;
// With more hearts the tour is not worked out, only the farthest heart counted.
constexpr std::size_t TourHearts = 12;

std::int32_t PositionOf(std::int32_t hx, std::int32_t hy) { return hy * Wide + hx; }

// Nothing can ever open the cell: a wall or tree (water can be bridged or floated on,
// rocks smashed, doors opened; blocks and monsters move).
bool ClosedForGood(std::int32_t column, std::int32_t row) {
    for (int layer = 0; layer < Layers; ++layer) {
        const TileDefinition* tile = TileAt(layer, column, row);
        if (tile != nullptr && !tile->passable && tile->kind != Door && tile->kind != Water && !tile->smashable) {
            return true;
        }
    }
    return false;
}

bool WetAt(std::int32_t x, std::int32_t y) {
    const TileDefinition* tile = TileAt(0, x / CellSize, y / CellSize);
    return tile != nullptr && tile->kind == Water;
}

// The hero's square at the half-grid point stands wholly on water.
bool Afloat(std::int32_t hx, std::int32_t hy) {
    const std::int32_t x = hx * 16, y = hy * 16;
    return WetAt(x, y) && WetAt(x + 31, y) && WetAt(x, y + 31) && WetAt(x + 31, y + 31);
}

std::int32_t KindOf(const Monster& m) { return MonsterDefinitions[static_cast<std::size_t>(m.definition)].kind; }

bool OutOfPlay(const Monster& m) { return m.state == Flying || m.state == Gone || m.state == Dying; }

}  // namespace

WinBound::Map WinBound::Walk(const std::vector<Source>& sources) const {
    Map map(static_cast<std::size_t>(Wide * High), Far);
    using Entry = std::pair<std::int32_t, std::int32_t>;  // steps, position
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
    for (const Source& s : sources) {
        if (!open[static_cast<std::size_t>(s.position)] || s.cost >= map[static_cast<std::size_t>(s.position)]) continue;
        map[static_cast<std::size_t>(s.position)] = s.cost;
        queue.push({s.cost, s.position});
    }
    while (!queue.empty()) {
        const auto [steps, position] = queue.top();
        queue.pop();
        if (steps > map[static_cast<std::size_t>(position)]) continue;
        const std::int32_t hx = position % Wide, hy = position / Wide;
        const std::int32_t sides[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& side : sides) {
            const std::int32_t nx = hx + side[0], ny = hy + side[1];
            if (nx < 0 || ny < 0 || nx >= Wide || ny >= High) continue;
            const auto next = static_cast<std::size_t>(PositionOf(nx, ny));
            // The walk goes from next to position, at the speed next gives.
            const std::int32_t through = steps + stepCost[next];
            if (!open[next] || through >= map[next]) continue;
            map[next] = through;
            queue.push({through, static_cast<std::int32_t>(next)});
        }
    }
    return map;
}

std::int32_t WinBound::At(const Map& map, std::int32_t x, std::int32_t y) const {
    const std::int32_t hx = std::clamp(x / 16, 0, Wide - 1), hy = std::clamp(y / 16, 0, High - 1);
    const std::int32_t steps = map[static_cast<std::size_t>(PositionOf(hx, hy))];
    // Between half-grid points the object is up to a half cell nearer than the point behind.
    return x % 16 == 0 && y % 16 == 0 ? steps : std::max(0, steps - FloatStep);
}

void WinBound::Take() {
    *this = WinBound{};
    std::vector<Source> goals, chests;
    for (std::int32_t hx = 0; hx < Wide; ++hx) goals.push_back({PositionOf(hx, 2), 0});
    for (std::int32_t layer = 0; layer < Layers; ++layer) {
        for (std::int32_t c = 0; c < Columns; ++c) {
            for (std::int32_t r = 0; r < Rows; ++r) {
                const TileDefinition* tile = TileAt(layer, c, r);
                if (tile == nullptr) continue;
                const std::int32_t at = PositionOf(2 * c, 2 * r);
                if (tile->kind == Exit) goals.push_back({at, 0});
                if (tile->kind == Chest) chests.push_back({at, 0});
                if (tile->kind == Heart) {
                    heartCells.push_back((layer * Columns + c) * Rows + r);
                    heartX.push_back(c * CellSize);
                    heartY.push_back(r * CellSize);
                }
                if (tile->kind == Button) {
                    buttonX.push_back(c * CellSize);
                    buttonY.push_back(r * CellSize);
                }
                if (tile->ice) {
                    topSpeed = std::max(topSpeed, 4);
                    slides = true;
                }
                topSpeed = std::max(topSpeed, std::min(tile->walkSpeed, 16));
            }
        }
    }
    bool rafts = false;
    for (const Monster& m : Monsters) {
        const std::int32_t kind = KindOf(m);
        if (kind == Mirror) othersTake = true;
        if (kind != Still) othersPress = true;
        if (MonsterDefinitions[static_cast<std::size_t>(m.definition)].freezable) rafts = true;
    }
    // Water is crossed on a frozen monster, a pixel a step, or walked over once bridged.
    const bool bridged = Level.powerUpKind == 0 && Level.powerUpHearts > 0 &&
                         Level.powerUpHearts <= static_cast<std::int32_t>(heartX.size());

    open.assign(static_cast<std::size_t>(Wide * High), 0);
    stepCost.assign(static_cast<std::size_t>(Wide * High), 16 / topSpeed);
    for (std::int32_t hy = 0; hy + 1 < High; ++hy) {
        for (std::int32_t hx = 0; hx + 1 < Wide; ++hx) {
            bool free = true;
            for (std::int32_t c = hx / 2; c <= (hx + 1) / 2; ++c) {
                for (std::int32_t r = hy / 2; r <= (hy + 1) / 2; ++r) {
                    free = free && !ClosedForGood(c, r) && (rafts || bridged || !WetAt(c * CellSize, r * CellSize));
                }
            }
            const auto at = static_cast<std::size_t>(PositionOf(hx, hy));
            open[at] = free;
            if (Afloat(hx, hy) && !bridged) stepCost[at] = FloatStep;
        }
    }

    toGoal = Walk(goals);
    for (std::int32_t& steps : toGoal) steps = std::max(0, steps - (ShortOfTopRows + topSpeed - 1) / topSpeed);
    afterChest = chests.empty() ? 0 : Far;
    for (Source& chest : chests) {
        chest.cost = toGoal[static_cast<std::size_t>(chest.position)];
        afterChest = std::min(afterChest, chest.cost);
    }
    throughChest = chests.empty() ? toGoal : Walk(chests);
    for (Source& chest : chests) chest.cost = 0;
    if (!chests.empty()) toChest = Walk(chests);
    for (std::size_t i = 0; i < heartX.size(); ++i) {
        toHeart.push_back(Walk({{PositionOf(heartX[i] / 16, heartY[i] / 16), 0}}));
    }
    const std::size_t hearts = heartX.size();
    if (hearts <= TourHearts) {
        tour.assign((std::size_t{1} << hearts) * hearts, Far);
        for (std::size_t set = 0; set < (std::size_t{1} << hearts); ++set) {
            for (std::size_t h = 0; h < hearts; ++h) {
                if (set & (std::size_t{1} << h)) continue;
                std::int32_t best = set == 0 ? At(throughChest, heartX[h], heartY[h]) : Far;
                for (std::size_t next = 0; next < hearts; ++next) {
                    if (!(set & (std::size_t{1} << next))) continue;
                    const std::size_t rest = set & ~(std::size_t{1} << next);
                    best = std::min(best, At(toHeart[next], heartX[h], heartY[h]) + tour[rest * hearts + next]);
                }
                tour[set * hearts + h] = std::min(best, Far);
            }
        }
    }
    for (std::size_t i = 0; i < buttonX.size(); ++i) {
        toButton.push_back(Walk({{PositionOf(buttonX[i] / 16, buttonY[i] / 16), 0}}));
    }
}

// The steps before button b is held: reach counts the hero's walk up to what he
// pushes onto it (or onto it himself); without reach, only the push of a block or
// frozen monster counts, the hero not being one of the pressers.
std::int32_t WinBound::ButtonSteps(std::size_t b, bool reach) const {
    const std::int32_t bx = buttonX[b], by = buttonY[b];
    if (othersPress) return 0;
    const Map& map = toButton[b];
    if (Hero.x == bx && Hero.y == by) return 0;
    std::int32_t best = reach ? At(map, Hero.x, Hero.y) : Far;
    const auto pushed = [&](const Object& o) {
        if (o.x == bx && o.y == by) return 0;
        const std::int32_t walk =
            reach ? std::max(0, std::abs(o.x - Hero.x) + std::abs(o.y - Hero.y) - 32) / topSpeed : 0;
        return walk + At(map, o.x, o.y);
    };
    for (const PushableObject& block : Level.blocks) best = std::min(best, pushed(block));
    for (const Monster& m : Monsters) {
        // One out of play may come back anywhere near.
        if (OutOfPlay(m)) return 0;
        if (MonsterDefinitions[static_cast<std::size_t>(m.definition)].freezable) best = std::min(best, pushed(m));
    }
    return best;
}

std::int32_t WinBound::HeartTour() const {
    const std::int32_t* tiles = &Level.tiles[0][0][0];
    const std::size_t hearts = heartX.size();
    std::int32_t farthest = 0;
    std::size_t left = 0;
    for (std::size_t h = 0; h < hearts; ++h) {
        if (tiles[heartCells[h]] < 0) continue;
        left |= std::size_t{1} << h;
        farthest = std::max(farthest, At(toHeart[h], Hero.x, Hero.y) + At(throughChest, heartX[h], heartY[h]));
    }
    if (left == 0 || tour.empty()) return farthest;
    std::int32_t best = Far;
    for (std::size_t h = 0; h < hearts; ++h) {
        if (!(left & (std::size_t{1} << h))) continue;
        best = std::min(best, At(toHeart[h], Hero.x, Hero.y) + tour[(left & ~(std::size_t{1} << h)) * hearts + h]);
    }
    return best;
}

// Every button not held needs a presser of its own. Without ice, pushes come one
// after the other, so their lengths add up; the hero may hold one button himself.
std::int32_t WinBound::Buttons() const {
    std::int32_t nearest = 0, total = 0, largest = 0;
    for (std::size_t b = 0; b < buttonX.size(); ++b) {
        nearest = std::max(nearest, ButtonSteps(b, true));
        if (slides) continue;
        const std::int32_t push = std::min(ButtonSteps(b, false), Far);
        total += push;
        largest = std::max(largest, push);
    }
    return std::max(nearest, total - largest);
}

// With mirror monsters about, each heart and the chest is taken by whoever of them and
// the hero is nearest, and then the hero walks out.
std::int32_t WinBound::WithMirrors() const {
    const auto reach = [this](const Map& map) {
        std::int32_t best = At(map, Hero.x, Hero.y);
        for (const Monster& m : Monsters) {
            if (KindOf(m) == Mirror && !OutOfPlay(m)) best = std::min(best, At(map, m.x, m.y));
        }
        return best;
    };
    std::int32_t steps = At(toGoal, Hero.x, Hero.y);
    if (Level.phase == ChestTaken) return steps;
    if (!toChest.empty()) steps = std::max(steps, reach(toChest));
    if (Level.phase != Collecting) return steps;
    const std::int32_t* tiles = &Level.tiles[0][0][0];
    for (std::size_t h = 0; h < heartCells.size(); ++h) {
        if (tiles[heartCells[h]] >= 0) steps = std::max(steps, reach(toHeart[h]));
    }
    return steps;
}

std::int32_t WinBound::Steps() const {
    std::int32_t steps = 0;
    if (othersTake) {
        steps = WithMirrors();
    } else if (Level.phase == ChestTaken) {
        steps = At(toGoal, Hero.x, Hero.y);
    } else {
        steps = At(throughChest, Hero.x, Hero.y);
        if (Level.phase == Collecting) {
            steps = std::max({steps, HeartTour(), Buttons() + afterChest});
        }
    }
    return std::min(steps, Far);
}
