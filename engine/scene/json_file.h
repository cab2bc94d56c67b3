#pragma once
// Reading a JSON data file (scene, template, project) into a document, with the file, line and
// column of the first syntax error, and a bound on how deeply the document may nest.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Deeper documents are refused: nothing the game reads nests like this, and walking such a value
// (printing it in an error, building objects from it) would take the stack with it.
inline constexpr int kMaxJsonNesting = 200;

struct ParsedFile {
  bool ok = false;
  nlohmann::json document;
  std::string error;  // "<file>: line L, column C: not valid JSON (...)" and the like
};

// Parses text that came from file (the name is used in messages only). Comments are allowed.
ParsedFile ParseJson(std::string_view text, const std::string& file);
// Reads and parses a file below the assets folder; a file whose real path (symbolic links
// followed) lies outside the assets folder is refused.
ParsedFile ReadJsonFile(const std::string& path);

}  // namespace engine
