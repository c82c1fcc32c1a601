// tile_definitions.cpp - reading "tiles/*.til" and looking kinds up by id.
#include "content/tile_definitions.h"

#include <cstdio>

#include "content/definition_reading.h"
#include "core/paths.h"
#include "platform/files.h"
#include "platform/window.h"

// Builds the list of tile kinds by reading each definition file in turn, its fixed fields first
// and then its images. The list owns the loaded frames, so they are released explicitly before it
// is emptied or rebuilt. Lookups return positions in this list, which hold only until the next
// rebuild.
std::vector<TileDefinition> TileDefinitions;

bool LoadTileDefinition(const std::string& fileName, TileDefinition& d) {
    std::optional<ContentFile> file = OpenContentFile(fileName, "tiles");
    if (!file) return false;
    ReleaseImages(d.frames);
    // The chain is the file's field order, which differs from the struct's; the first short read
    // stops it, and fields already read keep their new values.
    const bool fields = file->ReadI32(d.opacity) && file->ReadI32(d.frameDelay) && file->ReadU8(d.blocksStare) &&
                        file->ReadU8(d.blocksShots) && file->ReadU8(d.smashable) && file->ReadU8(d.pushable) &&
                        file->ReadU8(d.ice) && file->ReadI32(d.walkSpeed) && file->ReadI32(d.id) &&
                        file->ReadI32(d.kind) && file->ReadU8(d.passable);
    return fields && ReadImageList(*file, "tiles", d.frames);
}

bool LoadTileDefinitions() {
    const std::vector<std::string> names = ListFiles(FullPath("tiles"), ".til");
    if (names.empty()) {
        std::fprintf(stderr, "No .til files in %s\n", FullPath("tiles").c_str());
        return false;
    }
    // Released only once files are known to exist, so an empty folder leaves the old list usable.
    ReleaseTileDefinitions();
    for (const std::string& name : names) {
        TileDefinition definition;
        if (!LoadTileDefinition(name, definition)) {
            std::fprintf(stderr, "Could not read %s\n", FullPath("tiles/" + name).c_str());
            // This definition never reached the list, so ReleaseTileDefinitions would not find its
            // frames.
            ReleaseImages(definition.frames);
            return false;
        }
        TileDefinitions.push_back(std::move(definition));
    }
    return true;
}

std::int32_t FindTileIndex(std::int32_t id) {
    for (std::size_t i = 0; i < TileDefinitions.size(); ++i) {
        if (TileDefinitions[i].id == id) return static_cast<std::int32_t>(i);
    }
    ShowMessageBox("Nooooo!!", "Error!! One or more tiles which are required by this level are missing!");
    return -1;
}

// The opacity constant is the single-precision 2.555 widened to double.
std::int32_t TileAlpha(const TileDefinition& tile) {
    // The cast truncates: opacity 50 gives 127.75 and so 127, and 100 gives 255.
    return static_cast<std::int32_t>(tile.opacity * static_cast<double>(2.555f));
}

void ReleaseTileDefinitions() {
    for (TileDefinition& d : TileDefinitions) ReleaseImages(d.frames);
    TileDefinitions.clear();
}
