// songs.cpp - the songs stage: every source of assets/music/ becomes a standard
// MIDI file in music/.
#include <map>

#include "builder.h"
#include "songs/score.h"

// Reads each song source, claims its output name in a map, then encodes and writes it. A song that
// fails is skipped, the others still run, and the result is false.
bool BuildSongs(BuildContext& context) {
    bool ok = true;
    std::map<std::string, std::filesystem::path> written;
    for (const std::filesystem::path& file : context.Sources("music", ".song")) {
        Score score;
        if (!ReadScore(context, file, score)) {
            ok = false;
            continue;
        }
        auto [earlier, fresh] = written.emplace(score.file, file);
        if (!fresh) {
            context.Error(
                file, score.fileLine,
                "'" + score.file + "' is also made by " + earlier->second.filename().string());
            ok = false;
            continue;
        }
        // WriteOutput stands before ok, so an earlier failure does not skip it.
        ok = context.WriteOutput("music/" + score.file, EncodeMidi(score.song)) && ok;
    }
    return ok;
}
