// definition_reading.cpp - reading the image lists of definition files.
#include "content/definition_reading.h"

#include "content/tile_definitions.h"

// Turns the length-prefixed image names of a definition into textures, and releases such lists
// again. Pictures loaded before a failure stay in the list, so the caller must release it even
// after false.
bool ReadImageList(ContentFile& file, const char* folder, std::vector<Texture>& images) {
    std::int32_t count = 0;
    if (!file.ReadI32(count)) return false;
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t length = 0;
        if (!file.ReadI32(length)) return false;
        // Checked before the string is allocated, so a corrupt length cannot ask for a huge buffer
        // or more bytes than are left.
        if (length < 1 || length > MaxImageNameBytes || static_cast<std::size_t>(length) > file.Remaining()) {
            return false;
        }
        std::string name(static_cast<std::size_t>(length), '\0');
        file.Read(name.data(), name.size());
        if (name.back() != '\0') return false;
        name.pop_back();
        Texture texture = LoadTexture(FullPath(std::string(folder) + "/" + name));
        if (texture.handle == nullptr) return false;
        images.push_back(texture);
    }
    return true;
}

void ReleaseImages(std::vector<Texture>& images) {
    for (Texture& t : images) ReleaseTexture(t);
    images.clear();
}
