// definition_reading.h - the image lists of tile and monster files: a count, then
// names that end in their terminating zero, each loaded as a picture.
#pragma once

#include <string>
#include <vector>

#include "core/paths.h"
#include "platform/graphics.h"

// Reads a count and that many names from file, loading each from
// ProgramDirectory + folder + "/" + name into images. False when the file ends
// early, a name is empty, too long, not ended by its zero, or does not load.
bool ReadImageList(ContentFile& file, const char* folder, std::vector<Texture>& images);

void ReleaseImages(std::vector<Texture>& images);
