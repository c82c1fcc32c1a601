// build_content.cpp - the content builder: compiles assets/ into the game tree.
//
//   zindle-build-content --assets DIR --out DIR [--depfile FILE --stamp FILE] [--sheets DIR]
//                        [--icons DIR]
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "builder.h"
#include "pictures/readability.h"

namespace {

// The table feeds the help text alone. main compares the names itself, so a new flag needs a row
// here and a branch there.
struct Flag {
    const char* name;
    const char* help;
};

// Every flag, documented once; --help prints this table.
constexpr Flag Flags[] = {
    {"--assets", "DIR   the readable sources (required)"},
    {"--out", "DIR      the game tree to write (required)"},
    {"--depfile", "FILE the Makefile-style list of every source read, for the build"},
    {"--stamp", "FILE   written last when the build succeeded; the target of the depfile"},
    {"--sheets", "DIR   also write contact sheets of the pictures for review"},
    {"--icons", "DIR    also write the desktop's icons of the game, DIR/SIZE.png for each size"},
};

void PrintHelp() {
    std::printf("zindle-build-content: compiles the game's sources into its content tree\n");
    for (const Flag& f : Flags) std::printf("  %s %s\n", f.name, f.help);
}

std::string Escape(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == ' ' || c == '#' || c == '$') out += '\\';
        out += c;
    }
    return out;
}

}  // namespace

// Reads the flags into the context, runs the stages on it, then writes the dependency list and the
// stamp. Returns 2 for bad arguments, 1 when a stage failed and 0 on success.
int main(int argc, char** argv) {
    BuildContext context;
    std::string depfile, stamp;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A flag in last place has no value and falls through to the error branch. Otherwise the
        // next word is taken as it stands, even if it looks like a flag.
        const bool hasValue = i + 1 < argc;
        if (arg == "--help") {
            PrintHelp();
            return 0;
        } else if (arg == "--assets" && hasValue) {
            context.assets = argv[++i];
        } else if (arg == "--out" && hasValue) {
            context.out = argv[++i];
        } else if (arg == "--depfile" && hasValue) {
            depfile = argv[++i];
        } else if (arg == "--stamp" && hasValue) {
            stamp = argv[++i];
        } else if (arg == "--sheets" && hasValue) {
            context.sheets = argv[++i];
        } else if (arg == "--icons" && hasValue) {
            context.icons = argv[++i];
        } else {
            std::fprintf(stderr, "zindle-build-content: unknown or incomplete argument '%s'\n", arg.c_str());
            PrintHelp();
            return 2;
        }
    }
    if (context.assets.empty() || context.out.empty()) {
        PrintHelp();
        return 2;
    }

    // The chain stops at the first stage that fails, so later ones don't run on its incomplete
    // results. The final count catches errors that were reported by a stage that still returned
    // true.
    const bool ok = BuildPictures(context) && BuildSounds(context) && BuildSongs(context) &&
                    BuildDefinitions(context) && BuildMaps(context) && CheckReadability(context) &&
                    context.errors == 0;
    if (!ok) {
        std::fprintf(stderr, "zindle-build-content: %d error(s)\n", context.errors);
        return 1;
    }
    if (!depfile.empty()) {
        std::ofstream deps(depfile, std::ios::trunc);
        // The stamp is the target of the rule, so --depfile belongs together with --stamp. The
        // inputs come from a set, which lists each path once and in a stable order.
        deps << Escape(stamp) << ":";
        for (const std::string& input : context.inputs) deps << " \\\n  " << Escape(input);
        deps << "\n";
    }
    // A failed run has returned earlier and leaves the old stamp as it was, so the build still
    // sees the target as out of date.
    if (!stamp.empty()) std::ofstream(stamp, std::ios::trunc) << "built\n";
    return 0;
}
