// make_seeds.cpp - writes the fuzz targets' starting corpus, made afresh on every run:
// options files (whole, short, damaged), small images in each format the game reads,
// the content readers' files, and for play every level of the game with its solution
// and its wrong moves as input.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/options.h"
#include "input_script.h"
#include "level_facts.h"
#include "platform/graphics.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

// The low byte goes first whatever the host's own byte order: 0x0100001E is stored as 1E 00 00 01.
void PutU32(Bytes& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The folder must exist already, since a stream creates only the file. A failed open makes the
// write fail too, so the one test at the end covers both. Empty bytes still leave an empty file
// behind.
bool WriteFile(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool WriteOptionsSeeds(const fs::path& folder) {
    const auto defaults = EncodeOptions(OptionsRecord{});

    // Sound system 0, Turbo, 3 lives, framed, clock shown, keys A D W S Enter Q.
    Bytes example;
    // Three numbers, four single bytes and six key codes make 40 bytes. The short, damaged and
    // longer files are all measured against this layout.
    PutU32(example, 0);
    PutU32(example, 1);
    PutU32(example, 3);
    example.insert(example.end(), {0, 1, 0, 0});
    for (std::uint32_t key : {30u, 32u, 17u, 31u, 28u, 16u}) PutU32(example, key);

    // Keys past the named range, unnamed, zero and with stray high bytes, beside
    // values the options menu never writes.
    Bytes damaged;
    // Same layout and length as the example, so only the values are out of the ordinary. The key
    // 0x0100001E has the example's first key, 30, in its low byte under a stray high byte.
    PutU32(damaged, 0xFFFFFFFF);
    PutU32(damaged, 7);
    PutU32(damaged, 0x80000000);
    damaged.insert(damaged.end(), {0xFF, 0x02, 0xAA, 0x55});
    for (std::uint32_t key : {222u, 41u, 0u, 0xFFFFFFFFu, 0x0100001Eu, 255u}) PutU32(damaged, key);

    Bytes longer = example;
    longer.insert(longer.end(), {1, 2, 3, 4, 5, 6, 7, 8});

    // The short file's 10 bytes end halfway through the third number, which takes up bytes 8 to
    // 11. The chain stops at the first file that cannot be written.
    return WriteFile(folder / "defaults.cfg", Bytes(defaults.begin(), defaults.end())) &&
           WriteFile(folder / "example.cfg", example) &&
           WriteFile(folder / "short.cfg", Bytes(example.begin(), example.begin() + 10)) &&
           WriteFile(folder / "damaged.cfg", damaged) &&
           WriteFile(folder / "longer.cfg", longer) && WriteFile(folder / "empty.cfg", Bytes{});
}

// A small picture of coloured stripes with magenta dots, the colour key, and alpha
// falling off to the right.
SDL_Surface* MakePicture(int width, int height, Uint32 format) {
    SDL_Surface* argb =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (argb == nullptr) return nullptr;
    auto* pixels = static_cast<std::uint32_t*>(argb->pixels);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Width 8 gives 255 at x = 0 and 255 - 223 = 32 at x = 7. As x stays below width the
            // alpha never reaches 0.
            const std::uint32_t alpha = 255 - static_cast<std::uint32_t>(x * 255 / width);
            // The mask keeps the product's carry out of the alpha byte: in row 5, 6 * 0x3060F0 is
            // 0x12245A0, of which 0x2245A0 stays.
            const std::uint32_t colour =
                0x00FFFFFFu & (0x3060F0u * static_cast<std::uint32_t>(y + 1));
            // The pitch is in bytes, hence the division by 4 to step in whole pixels. The dots run
            // along diagonals from the pixel at 0, 0, so a 1 x 1 picture is nothing but the colour
            // key.
            pixels[y * (argb->pitch / 4) + x] = (x + y) % 5 == 0 ? ColourKey : alpha << 24 | colour;
        }
    }
    if (format == SDL_PIXELFORMAT_ARGB8888) return argb;
    // The conversion makes a new surface, so the first one is freed whether or not it worked. A
    // null result passes on to SaveImage, which reports it as a failure.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(argb, format, 0);
    SDL_FreeSurface(argb);
    return converted;
}

// Eight colours, magenta among them, in a pattern.
SDL_Surface* MakePalettePicture(int width, int height) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 8, SDL_PIXELFORMAT_INDEX8);
    if (s == nullptr) return nullptr;
    const SDL_Color colours[8] = {{0, 0, 0, 255},     {255, 0, 255, 255}, {255, 255, 255, 255},
                                  {200, 40, 40, 255}, {40, 200, 40, 255}, {40, 40, 200, 255},
                                  {250, 220, 0, 255}, {90, 90, 90, 255}};
    SDL_SetPaletteColors(s->format->palette, colours, 0, 8);
    // Pixels here are palette indexes from 0 to 7, one byte each. Rows are stepped by the pitch,
    // which may be wider than the picture because SDL pads rows.
    auto* pixels = static_cast<std::uint8_t*>(s->pixels);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[y * s->pitch + x] = static_cast<std::uint8_t>((x * 3 + y) % 8);
    return s;
}

// Takes over the surface and frees it after the attempt, saved or not, so callers can pass a
// freshly made picture straight in. A null surface counts as a failure. The save function must
// return 0 for success, as SDL's and SDL_image's do.
bool SaveImage(SDL_Surface* surface, const std::function<int(SDL_Surface*)>& save) {
    if (surface == nullptr) return false;
    const bool saved = save(surface) == 0;
    SDL_FreeSurface(surface);
    return saved;
}

bool WriteImageSeeds(const fs::path& folder) {
    const auto png = [&](const char* name) {
        const std::string path = (folder / name).string();
        // The path is captured by copy because the returned function outlives this local string.
        return [path](SDL_Surface* s) { return IMG_SavePNG(s, path.c_str()); };
    };
    const auto bmp = [&](const char* name) {
        const std::string path = (folder / name).string();
        return [path](SDL_Surface* s) { return SDL_SaveBMP(s, path.c_str()); };
    };
    const auto jpeg = [&](const char* name, int quality) {
        const std::string path = (folder / name).string();
        return [path, quality](SDL_Surface* s) { return IMG_SaveJPG(s, path.c_str(), quality); };
    };
    return SaveImage(MakePicture(8, 6, SDL_PIXELFORMAT_ARGB8888), png("alpha.png")) &&
           SaveImage(MakePicture(1, 1, SDL_PIXELFORMAT_ARGB8888), png("pixel.png")) &&
           SaveImage(MakePicture(5, 3, SDL_PIXELFORMAT_RGB24), png("rgb.png")) &&
           SaveImage(MakePalettePicture(7, 4), png("palette.png")) &&
           SaveImage(MakePicture(6, 5, SDL_PIXELFORMAT_ARGB8888), bmp("alpha.bmp")) &&
           SaveImage(MakePicture(5, 4, SDL_PIXELFORMAT_RGB24), bmp("rgb.bmp")) &&
           SaveImage(MakePalettePicture(9, 3), bmp("palette.bmp")) &&
           SaveImage(MakePicture(16, 16, SDL_PIXELFORMAT_RGB24), jpeg("stripes.jpg", 90)) &&
           SaveImage(MakePicture(3, 2, SDL_PIXELFORMAT_RGB24), jpeg("small.jpg", 50));
}

// Empties and re-creates folder, so that inputs a fuzzer added last time go.
bool FreshFolder(const fs::path& folder) {
    std::error_code error;
    fs::remove_all(folder, error);
    // create_directories returns true only when it made a folder. If the removal above failed and
    // the old folder is still there, the result is therefore false, and old inputs are not
    // silently mixed with new ones.
    return fs::create_directories(folder, error);
}

// The pictures the tile and monster seeds name, which the content target writes
// into its tree from these seeds.
bool WritePictureFiles(const fs::path& folder) {
    return SaveImage(MakePicture(4, 4, SDL_PIXELFORMAT_ARGB8888), [&](SDL_Surface* s) {
               return IMG_SavePNG(s, (folder / "a.png").c_str());
           }) &&
           SaveImage(MakePalettePicture(3, 5), [&](SDL_Surface* s) { return SDL_SaveBMP(s, (folder / "b.bmp").c_str()); }) &&
           SaveImage(MakePicture(8, 8, SDL_PIXELFORMAT_RGB24), [&](SDL_Surface* s) {
               return IMG_SaveJPG(s, (folder / "c.jpg").c_str(), 80);
           });
}

// The length counts the closing zero: "a.png" becomes the number 6, five letters and a 0, ten
// bytes in all.
Bytes ImageName(const std::string& name) {
    Bytes out;
    PutU32(out, static_cast<std::uint32_t>(name.size() + 1));
    out.insert(out.end(), name.begin(), name.end());
    out.push_back(0);
    return out;
}

// One play seed: the level's name choice, the inputs of a script, then the map.
Bytes PlaySeed(const std::string& mapName, const std::string& script, const Bytes& map) {
    std::vector<ScriptStep> steps;
    std::string error;
    ParseScript(script, steps, error);
    Bytes inputs;
    for (const ScriptStep& step : steps) {
        // One byte per step, a bit for each input: 1 up, 2 down, 4 left, 8 right, 16 shoot.
        // Shooting while going right gives 24. A step with none of these still adds a 0 byte, so
        // the steps after it keep their place in time.
        std::uint8_t bits = step.shoot ? 16 : 0;
        if (step.key == 200) bits |= 1;
        if (step.key == 208) bits |= 2;
        if (step.key == 203) bits |= 4;
        if (step.key == 205) bits |= 8;
        inputs.push_back(bits);
    }
    // The target plays 400 frames; the fade-in takes a few of them.
    if (inputs.size() > 400) inputs.resize(400);
    const std::uint8_t level = mapName.find("11-1") != std::string::npos ? 1 : mapName == "BossBackup.map" ? 2 : 0;
    // The count is split low byte first, so 400 is stored as 0x90, 0x01. It also tells where the
    // map begins: at byte 3 plus the count.
    Bytes out = {level, static_cast<std::uint8_t>(inputs.size()), static_cast<std::uint8_t>(inputs.size() >> 8)};
    out.insert(out.end(), inputs.begin(), inputs.end());
    out.insert(out.end(), map.begin(), map.end());
    return out;
}

// Every level of the game tree, with the solution and each wrong move of its source.
bool WritePlaySeeds(const fs::path& folder, const fs::path& game, const fs::path& assets) {
    if (!FreshFolder(folder)) return false;
    BuildContext context;
    context.assets = assets;
    context.out = game;
    std::vector<LevelFacts> levels;
    if (!ReadLevelFacts(context, levels)) return false;
    for (const LevelFacts& level : levels) {
        std::ifstream in(game / "maps" / (level.name + ".map"), std::ios::binary);
        const Bytes map((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A missing file and an empty one both read as no bytes, and either ends the run rather
        // than leaving a seed without its map.
        if (map.empty()) return false;
        // The pointers lead into levels, which must not change while this loop runs.
        std::vector<const LevelScript*> scripts = {&level.solution};
        for (const LevelScript& wrong : level.wrongs) scripts.push_back(&wrong);
        for (const LevelScript* script : scripts) {
            // Script names have to differ within a level, or the later seed replaces the earlier
            // one.
            const std::string seed = level.name + "-" + script->name + ".play";
            if (!WriteFile(folder / seed, PlaySeed(level.name + ".map", script->text, map))) return false;
        }
    }
    return true;
}

}  // namespace

// Seeds for the content readers: a tile, a monster, maps with every extra field, two
// player records and a recording.
bool WriteContentSeeds(const fs::path& root) {
    Bytes tile;
    PutU32(tile, 100);
    PutU32(tile, 8);
    tile.insert(tile.end(), {1, 1, 0, 0, 0});
    PutU32(tile, 2);
    PutU32(tile, 2);
    PutU32(tile, 3);
    tile.push_back(1);
    // The count of the image names that follow. The names match the files WritePictureFiles makes,
    // so a reader can open them.
    PutU32(tile, 3);
    for (const char* name : {"a.png", "b.bmp", "c.jpg"}) {
        const Bytes entry = ImageName(name);
        tile.insert(tile.end(), entry.begin(), entry.end());
    }

    Bytes monster = {1, 0, 1};
    PutU32(monster, 3);
    PutU32(monster, 1);
    PutU32(monster, 11);
    // Eight image lists, each a count and then its names. Lists 0, 3 and 6 are empty; 2 and 4 name
    // a.png; 1, 5 and 7 name c.jpg.
    for (int list = 0; list < 8; ++list) {
        PutU32(monster, list % 3 == 0 ? 0 : 1);
        if (list % 3 != 0) {
            const Bytes entry = ImageName(list % 2 == 0 ? "a.png" : "c.jpg");
            monster.insert(monster.end(), entry.begin(), entry.end());
        }
    }

    Bytes map;
    for (std::uint32_t v : {2u, 1u, 6u, 12u}) PutU32(map, v);
    for (int cell = 0; cell < 3 * 182; ++cell) {
        // The tests run in order, so the first match wins: cell 85 divides by both 17 and 5 and
        // gets id 2. The ids are those MakeKinds in content_fuzz.cpp defines.
        const std::uint32_t id = cell % 17 == 0 ? 2u : cell % 23 == 0 ? 3u : cell % 29 == 0 ? 4u : cell % 5 == 0 ? 1u : 0u;
        PutU32(map, id);
        if (id == 2) PutU32(map, 1);
    }
    for (int cell = 0; cell < 182; ++cell) {
        const std::uint32_t id = cell == 20 ? 10u : cell == 40 ? 11u : cell == 60 ? 12u : cell == 80 ? 13u : 0u;
        PutU32(map, id);
        // The extra numbers depend on the kind: directed monsters carry one, the patrol a second,
        // the undirected id 12 none. Cell 40 thus writes 11, 2, 1.
        if (id == 10 || id == 11 || id == 13) PutU32(map, 2);
        if (id == 11) PutU32(map, 1);
    }
    // Four header numbers and four layers of 182 cells, at 4 bytes each: 16 + 2912 = 2928. With
    // every id 0 no cell has an extra number.
    Bytes emptyMap(2928, 0);

    // Two records of 50 bytes, the name at 0 and the level at 30 in each. The zero fill ends the
    // strings. The second level climbs out of its folder, to exercise the content target's check
    // that PlayerLevel returns no slash or "..".
    Bytes players(100, 0);
    std::memcpy(players.data(), "Ann", 3);
    std::memcpy(players.data() + 30, "lesson1.map", 11);
    std::memcpy(players.data() + 50, "Bo", 2);
    std::memcpy(players.data() + 80, "../x.map", 8);

    Bytes rec;
    PutU32(rec, 12);
    for (char c : std::string("lesson1.map")) rec.push_back(static_cast<std::uint8_t>(c));
    rec.push_back(0);
    PutU32(rec, 77);
    PutU32(rec, 2);
    rec.insert(rec.end(), {0x18, 0x03, 0x44, 0x90});

    // The folder names are the values FUZZ_READER takes, so each reader has a corpus of its own.
    const std::pair<const char*, std::vector<std::pair<const char*, Bytes>>> sets[] = {
        {"til", {{"tile.til", tile}}},
        {"mon", {{"monster.mon", monster}}},
        {"map", {{"full.map", map}, {"empty.map", emptyMap}}},
        {"players", {{"two.dat", players}}},
        {"rec", {{"lesson.rec", rec}}},
    };
    for (const auto& [folder, files] : sets) {
        if (!FreshFolder(root / folder)) return false;
        for (const auto& [name, bytes] : files) {
            if (!WriteFile(root / folder / name, bytes)) return false;
        }
    }
    return true;
}

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: make_seeds <corpus folder> [<game tree> <assets folder>]\n");
        return 2;
    }
    const fs::path root = argv[1];
    const fs::path options = root / "options";
    const fs::path images = root / "images";
    if (!FreshFolder(options) || !WriteOptionsSeeds(options)) {
        std::fprintf(stderr, "make_seeds: cannot write %s\n", options.c_str());
        return 1;
    }
    if (!WriteContentSeeds(root)) {
        std::fprintf(stderr, "make_seeds: cannot write the content seeds in %s\n", root.c_str());
        return 1;
    }
    const fs::path pictures = root / "pictures";
    const bool imagesWritten = FreshFolder(images) && WriteImageSeeds(images) && FreshFolder(pictures) &&
                               WritePictureFiles(pictures);
    // The message is printed before SDL shuts down, while its error text is still there. There is
    // no return here: the clean-up below runs and the exit code reports the failure.
    if (!imagesWritten) std::fprintf(stderr, "make_seeds: %s: %s\n", images.c_str(), SDL_GetError());
    if (imagesWritten && argc == 4 && !WritePlaySeeds(root / "play", argv[2], argv[3])) {
        std::fprintf(stderr, "make_seeds: cannot write the play seeds from %s and %s\n", argv[2], argv[3]);
        IMG_Quit();
        SDL_Quit();
        return 1;
    }
    IMG_Quit();
    SDL_Quit();
    return imagesWritten ? 0 : 1;
}
