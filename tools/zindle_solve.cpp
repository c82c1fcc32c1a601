// zindle_solve.cpp - searches levels for their shortest wins with the game's own code,
// headless, and prints each win as a zindle-sim input script with its length, the
// states searched and the ideas it used. Several levels are searched at once, one
// process each.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "input_script.h"
#include "level_start.h"
#include "platform/headless.h"
#include "play_ideas.h"
#include "shell/start_up.h"
#include "solver.h"

namespace {

// One row of the help table. The name holds the flag together with its value's placeholder, so it
// is text to print and not a key to match: main compares arguments against its own literals. A new
// flag therefore needs both a row here and a branch there.
struct Flag {
    const char* name;
    const char* help;
};

// Every flag, documented once; --help prints this table and the ideas.
constexpr Flag Flags[] = {
    {"--data DIR", "the game tree to search in (required): tiles/, monsters/, maps/, gfx/ ..."},
    {"--map NAME.map", "a level in DIR/maps/ (required; give it again for more levels); not the boss level"},
    {"--forbid IDEA", "no move may touch the idea (give it again for more): a type (\"hammer\", \"freeze\"), "
                      "a monster kind (\"grimm\": every idea of that kind) or type:kind (\"freeze:grimm\")"},
    {"--max-steps N", "search no win longer than N script steps"},
    {"--nodes N", "stop after playing out N states (default 2000000)"},
    {"--seconds S", "stop after S seconds (default: no limit)"},
    {"--memory MB", "stop when the search holds MB megabytes (default 2048); each level's search has its own"},
    {"--wait N", "the shortest wait a move can be, in steps (default 8)"},
    {"--no-walking-shots", "shots only where the hero stops: fewer moves, so a win may be found sooner but be a "
                           "step longer per shot"},
    {"--weight W", "weight of the steps still needed in the order states are tried (default 2; at least 1): more "
                   "finds a first win sooner; either way, a search that completes ends with the shortest"},
    {"--timer-grain N", "tell the timers of frozen, thawing and gone monsters apart to N steps (default 32); "
                        "1 tells every step apart, exactly but with far more states to try"},
    {"--seed N", "seed of the random generator, as zindle-sim's (default 0)"},
    {"--check-seeds N", "replay the win under N further seeds and count its wins (default 20)"},
    {"--jobs N", "levels searched at once, one process each (default: the machine's cores)"},
    {"--ideas-of SCRIPT", "no search: replay the script on each level and print whether it wins and its ideas"},
    {"--tsv", "print one tab-separated line per level instead of JSON"},
};

void PrintHelp() {
    std::printf("zindle-solve: searches levels for their shortest wins and prints them as input scripts\n");
    for (const Flag& f : Flags) std::printf("  %-20s %s\n", f.name, f.help);
    std::printf("ideas (what --forbid names and \"ideas\" lists; the second group per monster kind, as type:kind):\n");
    for (int t = 0; t < IdeaTypeCount; ++t) {
        // The separator goes in just before index LevelIdeaTypes, so the two groups come out right
        // only while the per-kind types sit from that index onwards in the idea table.
        if (t == LevelIdeaTypes) std::printf("  ---\n");
        std::printf("  %-20s %s\n", IdeaTypeOf(t).name, IdeaTypeOf(t).help);
    }
}

// Puts a comma before a word only once the text has something in it, so "a" and "b" give "a,b" and
// an empty list gives an empty column.
std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& w : words) text += (text.empty() ? "" : ",") + w;
    return text;
}

// Turns one search result into text without a final newline, which main adds. An error outranks
// the won flag in the outcome.
std::string Report(const SolveResult& r, bool tsv) {
    const std::string outcome = !r.error.empty() ? "error" : r.won ? "won" : "no win";
    if (tsv) {
        std::ostringstream line;
        // Columns are known by position alone, so their order is the format. The fourth says
        // "complete" or why the search stopped, seconds lose their fraction (12.9 prints 12), and
        // the last holds the script or, after an error, its message.
        line << r.map << '\t' << outcome << '\t' << r.steps << '\t' << (r.complete ? "complete" : r.stopped) << '\t'
             << r.generated << '\t' << static_cast<long>(r.seconds) << '\t' << Joined(r.ideas) << '\t' << r.seedsWon
             << '/' << r.seedsTried << '\t' << (r.error.empty() ? r.script : r.error);
        return line.str();
    }
    nlohmann::json out;
    out["map"] = r.map;
    out["result"] = outcome;
    if (!r.error.empty()) out["error"] = r.error;
    out["steps"] = r.steps;
    out["script"] = r.script;
    out["ideas"] = r.ideas;
    out["forbidden"] = r.forbidden;
    out["complete"] = r.complete;
    out["stopped"] = r.stopped;
    out["nodes"] = r.generated;
    out["expanded"] = r.expanded;
    out["seconds"] = r.seconds;
    // A search too short to measure would divide by zero, so it reports 0. Otherwise 5000 states
    // in 2.5 seconds give 2000.
    out["statesPerSecond"] = r.seconds > 0 ? static_cast<long>(static_cast<double>(r.generated) / r.seconds) : 0;
    // Shifting by 20 bits divides by 1048576 and rounds down: 3145728 bytes print as 3, anything
    // under one megabyte as 0.
    out["peakMegabytes"] = static_cast<long>(r.peakBytes >> 20);
    out["verified"] = r.verified;
    out["seeds"] = {{"tried", r.seedsTried}, {"won", r.seedsWon}};
    return out.dump(2);
}

std::string ReportReplay(const std::string& map, const ReplayResult& r, bool tsv) {
    const std::string outcome = !r.error.empty() ? "error" : r.won ? "won" : "not won";
    if (tsv) return map + '\t' + outcome + '\t' + std::to_string(r.steps) + '\t' + Joined(r.ideas);
    nlohmann::json out = {{"map", map}, {"result", outcome}, {"steps", r.steps}, {"ideas", r.ideas}};
    if (!r.error.empty()) out["error"] = r.error;
    return out.dump(2);
}

// Accepts text only if strtod consumes all of it and the result is not negative: "1e6" and "2.5"
// pass, while "12x", "-1" and an empty argument fail. The output value is overwritten even on
// failure, so callers must test the return first.
bool Number(const char* text, double& value) {
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0' && value >= 0;
}

}  // namespace

// Runs in a fixed order: read arguments, parse the replay script, start the game, check the
// forbidden ideas, solve or replay each level, print. Bad usage returns 2, a failed start or
// temporary folder returns 1.
int main(int argc, char** argv) {
    std::string data, ideasOf;
    std::vector<std::string> maps;
    SolveOptions options;
    bool tsv = false;
    bool replayOnly = false;
    // hardware_concurrency may return 0 when the count is unknown, and zero jobs would never let a
    // level start.
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool value = i + 1 < argc;
        double n = 0;
        // Consumes the next argument, so it must stand after the flag's name in each condition,
        // where && keeps it from running for other flags. If the number is bad or below the
        // minimum, as in "--wait 0", no later name matches and the final else reports the flag.
        const auto number = [&]() { return value && Number(argv[++i], n); };
        if (arg == "--help") {
            PrintHelp();
            return 0;
        } else if (arg == "--data" && value) {
            data = argv[++i];
        } else if (arg == "--map" && value) {
            maps.push_back(argv[++i]);
        } else if (arg == "--forbid" && value) {
            options.forbid.push_back(argv[++i]);
        } else if (arg == "--max-steps" && number()) {
            options.maxSteps = static_cast<long>(n);
        } else if (arg == "--nodes" && number()) {
            options.maxNodes = static_cast<long>(n);
        } else if (arg == "--seconds" && number()) {
            options.maxSeconds = n;
        } else if (arg == "--memory" && number()) {
            options.maxMegabytes = static_cast<std::size_t>(n);
        } else if (arg == "--wait" && number() && n >= 1) {
            options.waitSteps = static_cast<std::int32_t>(n);
        } else if (arg == "--weight" && number() && n >= 1) {
            options.weight = n;
        } else if (arg == "--timer-grain" && number() && n >= 1) {
            options.timerGrain = static_cast<std::int32_t>(n);
        } else if (arg == "--seed" && number()) {
            options.seed = static_cast<std::uint32_t>(n);
        } else if (arg == "--check-seeds" && number()) {
            options.checkSeeds = static_cast<int>(n);
        } else if (arg == "--jobs" && number() && n >= 1) {
            jobs = static_cast<unsigned>(n);
        } else if (arg == "--ideas-of" && value) {
            ideasOf = argv[++i];
            replayOnly = true;
        } else if (arg == "--no-walking-shots") {
            options.walkingShots = false;
        } else if (arg == "--tsv") {
            tsv = true;
        } else {
            std::fprintf(stderr, "zindle-solve: unknown or incomplete argument '%s'\n", arg.c_str());
            PrintHelp();
            return 2;
        }
    }
    if (data.empty() || maps.empty()) {
        PrintHelp();
        return 2;
    }
    std::vector<ScriptStep> script;
    std::string scriptError;
    // Runs without --ideas-of too, on empty text, so an ordinary search depends on the parser
    // accepting an empty script. Nothing has been started yet, hence no ShutDown on this return.
    if (!ParseScript(ideasOf, script, scriptError)) {
        std::fprintf(stderr, "zindle-solve: bad --ideas-of: %s\n", scriptError.c_str());
        return 2;
    }

    if (!StartGameTree(data, 2)) {
        std::fprintf(stderr, "zindle-solve: the game tree in %s did not start\n", data.c_str());
        return 1;
    }
    ClearHeadlessRecords();
    // One bad pattern ends the whole run before any level is searched. The game is up by now, so
    // this exit has to shut it down.
    for (const std::string& pattern : options.forbid) {
        std::string error;
        if (!KnownIdeaPattern(pattern, MonsterKindNames(), error)) {
            std::fprintf(stderr, "zindle-solve: bad --forbid: %s\n", error.c_str());
            ShutDown();
            return 2;
        }
    }

    // Both modes give back finished text, so the scheduling and printing below need not know which
    // one is running.
    const auto solveOne = [&](const std::string& map) {
        if (replayOnly) return ReportReplay(map, ReplayScript(map, script, options.seed), tsv);
        return Report(SolveLevel(map, options), tsv);
    };
    // Indexed by position on the command line, so output follows the order of the --map flags
    // whichever level finishes first.
    std::vector<std::string> reports(maps.size());
    if (jobs == 1 || maps.size() == 1) {
        for (std::size_t i = 0; i < maps.size(); ++i) reports[i] = solveOne(maps[i]);
    } else {
        // One child process per level, each writing its report to a file of its own.
        char folder[] = "/tmp/zindle-solve-XXXXXX";
        // mkdtemp replaces the X's in place, which is why the name is a writable array and not a
        // pointer to a literal.
        if (mkdtemp(folder) == nullptr) {
            std::perror("zindle-solve: mkdtemp");
            ShutDown();
            return 1;
        }
        // Named by index and not by map, so a level given twice still gets two files, and parent
        // and child work out the same path.
        const auto fileOf = [&folder](std::size_t i) { return std::string(folder) + "/" + std::to_string(i); };
        std::size_t next = 0, running = 0;
        // Fills free slots first and waits only when none is free or no level is left. With three
        // levels and two jobs it forks twice, waits once, forks the third, then waits twice.
        while (next < maps.size() || running > 0) {
            if (next < maps.size() && running < jobs) {
                const pid_t child = fork();
                if (child == 0) {
                    // The temporary stream is destroyed at the end of this statement, which
                    // flushes and closes the file. That must happen before _exit, which runs no
                    // destructors for it.
                    std::ofstream(fileOf(next)) << solveOne(maps[next]);
                    std::fflush(nullptr);
                    // Leaves without exit handlers or static destructors, and keeps the child out
                    // of the parent's loop and its ShutDown. Because _exit does not flush stdio
                    // either, the fflush comes first.
                    _exit(0);
                }
                if (child < 0) {
                    std::perror("zindle-solve: fork");
                    break;
                }
                ++next;
                ++running;
                continue;
            }
            int status = 0;
            // Returns for whichever child ends first, freeing one slot. The status is not
            // examined; a child that died shows up below by its empty report.
            if (wait(&status) <= 0) break;
            --running;
        }
        for (std::size_t i = 0; i < maps.size(); ++i) {
            std::ifstream in(fileOf(i));
            std::stringstream text;
            text << in.rdbuf();
            reports[i] = text.str();
            // A missing file also reads as empty text. Filling in an error result keeps one entry
            // per requested level.
            if (reports[i].empty()) {
                SolveResult failed;
                failed.map = maps[i];
                failed.error = "the search's process ended without a report";
                reports[i] = Report(failed, tsv);
            }
            // rmdir removes only an empty folder, so each report file has to go first.
            std::remove(fileOf(i).c_str());
        }
        rmdir(folder);
    }

    if (tsv) {
        for (const std::string& r : reports) std::printf("%s\n", r.c_str());
    } else if (reports.size() == 1) {
        // A single level prints as a bare object, several as an array, so a reader of the JSON
        // must expect both shapes.
        std::printf("%s\n", reports.front().c_str());
    } else {
        std::printf("[\n");
        for (std::size_t i = 0; i < reports.size(); ++i) std::printf("%s%s\n", reports[i].c_str(), i + 1 < reports.size() ? "," : "");
        std::printf("]\n");
    }
    ShutDown();
    // Status 0 means the run reached its end, not that levels were won; that is told by each
    // report's outcome.
    return 0;
}
