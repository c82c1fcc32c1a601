// source_text.cpp - parsing "name = value" sources and writing little-endian fields.
#include "source_text.h"

#include <charconv>
#include <sstream>

// Turns "name = value" text into a map of fields, checks single fields, and packs integers and
// names into byte vectors. ReadKeyValueSource fills a KeyValueSource; RequireInt and RequireList
// then take fields out of it, and RejectUnknownFields looks for stray ones. Errors go to the
// BuildContext with a file and line, and reading goes on after a malformed line, so one run can
// report several. The Put functions append, so the order of their calls is the layout of the
// output.
std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

std::string StripComment(const std::string& line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        // "C#4 # lead" gives "C#4 ": the first mark follows a letter and the second a space. The
        // blank before the comment stays in the result.
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t'))
            return line.substr(0, i);
    }
    return line;
}

std::vector<std::string> SplitWords(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string word;
    while (in >> word) words.push_back(word);
    return words;
}

std::optional<std::int64_t> ParseInteger(const std::string& text) {
    std::int64_t value = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    // from_chars accepts a minus sign but no plus, so a leading plus is stepped over here.
    if (begin != end && *begin == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // The pointer test refuses trailing text such as "12x"; the error code covers text without
    // digits and values beyond 64 bits.
    if (ec != std::errc() || ptr != end || begin == end) return std::nullopt;
    return value;
}

bool ReadKeyValueSource(BuildContext& context, const std::filesystem::path& file, KeyValueSource& source) {
    source = KeyValueSource{};
    source.file = file;
    std::string text;
    if (!context.ReadInputText(file, text)) {
        context.Error(file, 0, "cannot read the source");
        return false;
    }
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    bool ok = true;
    while (std::getline(in, raw)) {
        ++number;
        // Everything from the first "#" on is dropped, even inside a word, so a value cannot hold
        // one. Trim also takes the carriage return that getline leaves on CRLF lines.
        const std::string line = Trim(raw.substr(0, raw.find('#')));
        if (line.empty()) continue;
        const auto equals = line.find('=');
        if (equals == std::string::npos) {
            context.Error(file, number, "expected 'name = value'");
            ok = false;
            continue;
        }
        const std::string name = Trim(line.substr(0, equals));
        if (name.empty()) {
            context.Error(file, number, "a value without a name");
            ok = false;
            continue;
        }
        // The first value is kept; the repeat is only reported.
        if (source.fields.count(name) != 0) {
            context.Error(file, number, "'" + name + "' is given twice");
            ok = false;
            continue;
        }
        source.fields[name] = SourceValue{number, Trim(line.substr(equals + 1))};
    }
    // A missing field has no line of its own, so its error points at the last line.
    source.lastLine = number;
    return ok;
}

std::optional<std::int32_t> RequireInt(BuildContext& context, const KeyValueSource& source, const std::string& name,
                                       std::int64_t low, std::int64_t high) {
    auto it = source.fields.find(name);
    if (it == source.fields.end()) {
        context.Error(source.file, source.lastLine, "missing field '" + name + "'");
        return std::nullopt;
    }
    auto value = ParseInteger(it->second.text);
    // The range is checked in 64 bits before the cast below, so low and high must themselves fit
    // in 32 bits.
    if (!value || *value < low || *value > high) {
        context.Error(source.file, it->second.line,
                      "'" + name + "' must be a whole number from " + std::to_string(low) + " to " + std::to_string(high));
        return std::nullopt;
    }
    return static_cast<std::int32_t>(*value);
}

std::optional<std::vector<std::string>> RequireList(BuildContext& context, const KeyValueSource& source,
                                                    const std::string& name) {
    auto it = source.fields.find(name);
    if (it == source.fields.end()) {
        context.Error(source.file, source.lastLine, "missing field '" + name + "'");
        return std::nullopt;
    }
    return SplitWords(it->second.text);
}

void RejectUnknownFields(BuildContext& context, const KeyValueSource& source, const std::vector<std::string>& known) {
    for (const auto& [name, value] : source.fields) {
        bool found = false;
        for (const std::string& k : known) found = found || k == name;
        if (!found) context.Error(source.file, value.line, "unknown field '" + name + "'");
    }
}

void PutI32(std::vector<std::uint8_t>& out, std::int32_t value) {
    // Shifting the unsigned form writes two's complement: -2 becomes FE FF FF FF.
    const auto u = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

void PutU8(std::vector<std::uint8_t>& out, std::uint8_t value) { out.push_back(value); }

void PutName(std::vector<std::uint8_t>& out, const std::string& name) {
    // "abc" is written as the length 4, its three letters and a zero.
    PutI32(out, static_cast<std::int32_t>(name.size() + 1));
    out.insert(out.end(), name.begin(), name.end());
    out.push_back(0);
}
