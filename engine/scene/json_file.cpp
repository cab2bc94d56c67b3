#include "engine/scene/json_file.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/scene/asset_paths.h"

namespace engine {

using nlohmann::json;

namespace {

// Line and column (both from 1) of a byte offset, for error messages.
std::string Place(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  const std::string_view before = text.substr(0, offset);
  const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
  const std::size_t lineStart = before.rfind('\n');
  const std::size_t column = offset - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The parser's own words without its code and its place (we give the place ourselves).
std::string Reason(const json::parse_error& e) {
  std::string what = e.what();
  const std::size_t colon = what.find(": ", what.find("parse error"));
  if (colon != std::string::npos) what = what.substr(colon + 2);
  if (what.size() > 200) what = what.substr(0, 200) + "...";
  return what;
}

}  // namespace

ParsedFile ParseJson(std::string_view text, const std::string& file) {
  ParsedFile result;
  // A UTF-8 byte-order mark is not part of the data.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  bool tooDeep = false;
  // The callback sees every value with its depth; a value nested too deeply is dropped at once,
  // so the document never holds it.
  const json::parser_callback_t limit = [&](int depth, json::parse_event_t event, json&) {
    if (depth > kMaxJsonNesting && (event == json::parse_event_t::object_start ||
                                    event == json::parse_event_t::array_start)) {
      tooDeep = true;
    }
    return !tooDeep;
  };
  try {
    result.document = json::parse(text.begin(), text.end(), limit, true, true);
  } catch (const json::parse_error& e) {
    result.error = file + ": " + Place(text, e.byte > 0 ? e.byte - 1 : 0) + ": not valid JSON (" + Reason(e) + ")";
    return result;
  } catch (const json::exception& e) {
    // Numbers beyond double range come here, without a place.
    std::string what = e.what();
    if (what.starts_with("[json.exception.") && what.find("] ") != std::string::npos) {
      what = what.substr(what.find("] ") + 2);
    }
    result.error = file + ": not valid JSON (" + what.substr(0, 200) + ")";
    return result;
  }
  if (tooDeep) {
    result.error = file + ": values nest more than " + std::to_string(kMaxJsonNesting) + " levels deep";
    result.document = json();
    return result;
  }
  result.ok = true;
  return result;
}

ParsedFile ReadJsonFile(const std::string& path) {
  ParsedFile result;
  if (!AssetPaths::IsInsideRoot(path)) {
    result.error = path + ": leads outside the assets folder (a symbolic link?)";
    return result;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    result.error = path + ": cannot read the file";
    return result;
  }
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return ParseJson(text, path);
}

}  // namespace engine
