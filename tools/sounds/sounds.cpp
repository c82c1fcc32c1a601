// sounds.cpp - the sounds stage: every recipe of assets/sounds/ becomes a 16-bit
// mono WAV file in sounds/, its voices spoken by espeak-ng on the way.
#include <map>

#include "builder.h"
#include "sounds/recipe.h"
#include "wave_file.h"

namespace {

// Turns each recipe into a WAV file in a fixed order: read it, claim its output name, have the
// speech layers spoken, check the layers against the sound's length, render, encode and write.
// Speaking must come before the length check, because a speech layer without a length gets it from
// its samples. A recipe that fails is skipped and the others still run.
bool BuildSound(BuildContext& context, SoundRecipe& recipe) {
    bool ok = true;
    for (std::size_t i = 0; i < recipe.plan.layers.size(); ++i) {
        SoundLayer& layer = recipe.plan.layers[i];
        if (layer.kind != LayerKind::Speech) continue;
        std::string error;
        if (!Speak(recipe.speech[i], layer.speech, error)) {
            context.Error(recipe.source, layer.line, error);
            ok = false;
        }
    }
    if (!ok) return false;
    if (recipe.plan.length > 0) {
        for (const SoundLayer& layer : recipe.plan.layers) {
            // The margin absorbs rounding: a start of 0.1 plus a length of 0.2 gives
            // 0.30000000000000004, which must still fit into 0.3.
            if (LayerEnd(layer) > recipe.plan.length + 1e-9) {
                context.Error(recipe.source, layer.line,
                              "the layer ends at " + std::to_string(LayerEnd(layer)) +
                                  " s, after the sound's length");
                ok = false;
            }
        }
        if (!ok) return false;
    }
    const std::vector<std::int16_t> samples = RenderSound(recipe.plan);
    if (samples.empty()) {
        context.Error(recipe.source, 1, "the sound is silent");
        return false;
    }
    return context.WriteOutput("sounds/" + recipe.file, EncodeWave(samples, SoundRate, 1));
}

}  // namespace

bool BuildSounds(BuildContext& context) {
    bool ok = true;
    std::map<std::string, std::filesystem::path> written;
    for (const std::filesystem::path& file : context.Sources("sounds", ".sound")) {
        SoundRecipe recipe;
        if (!ReadSoundRecipe(context, file, recipe)) {
            ok = false;
            continue;
        }
        // The name is claimed before the sound is built, so it stays taken even if building fails.
        auto [earlier, fresh] = written.emplace(recipe.file, file);
        if (!fresh) {
            context.Error(
                file, recipe.fileLine,
                "'" + recipe.file + "' is also made by " + earlier->second.filename().string());
            ok = false;
            continue;
        }
        // Called before ok is looked at, so an earlier failure does not skip it.
        ok = BuildSound(context, recipe) && ok;
    }
    return ok;
}
