// source_text.h - the "name = value" text of tile and monster sources, read with
// line numbers so that every error names its file and line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "builder.h"

struct SourceValue {
    int line = 0;
    std::string text;
};

// One parsed source: its fields by name. Blank lines and "#" comments are skipped.
struct KeyValueSource {
    std::filesystem::path file;
    std::map<std::string, SourceValue> fields;
    int lastLine = 0;
};

// Reads and parses the file; reports malformed lines and repeated names.
bool ReadKeyValueSource(BuildContext& context, const std::filesystem::path& file, KeyValueSource& source);

// The field as an integer in [low, high]; reports a missing or bad value.
std::optional<std::int32_t> RequireInt(BuildContext& context, const KeyValueSource& source, const std::string& name,
                                       std::int64_t low, std::int64_t high);

// The field as a list of words separated by spaces (possibly empty); reports it missing.
std::optional<std::vector<std::string>> RequireList(BuildContext& context, const KeyValueSource& source,
                                                    const std::string& name);

// Reports every field that is not among the known names.
void RejectUnknownFields(BuildContext& context, const KeyValueSource& source, const std::vector<std::string>& known);

// The text without its leading and trailing spaces, tabs and carriage returns.
std::string Trim(const std::string& s);

// The line without its comment, which starts with a "#" at the start of the line or
// after a space or tab: the "#" of a sharp such as F#4 follows its letter.
std::string StripComment(const std::string& line);

// Splits text at runs of spaces and tabs.
std::vector<std::string> SplitWords(const std::string& text);

// Parses a whole decimal integer (with an optional sign).
std::optional<std::int64_t> ParseInteger(const std::string& text);

// Little-endian writing of the binary formats.
void PutI32(std::vector<std::uint8_t>& out, std::int32_t value);
void PutU8(std::vector<std::uint8_t>& out, std::uint8_t value);
// A name as its length (counting the terminating zero) and its bytes with the zero.
void PutName(std::vector<std::uint8_t>& out, const std::string& name);
