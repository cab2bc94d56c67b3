#pragma once
// One log sink for the whole program. Lines go to stdout unless a capture is active; tests capture
// them to assert what the game logged.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// Writes a plain line, as game code does.
void Log(std::string_view line);
void LogWarning(std::string_view line);
void LogError(std::string_view line);
void LogAt(LogLevel level, std::string_view line);

// While alive, collects every line instead of printing it (captures nest; the innermost wins).
class LogCapture final {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& Lines() const { return lines_; }
  // True when some captured line equals line exactly.
  bool Has(std::string_view line) const;
  // Number of captured lines that equal line.
  int Count(std::string_view line) const;
  // True when some captured line contains part.
  bool HasPart(std::string_view part) const;
  void Clear() { lines_.clear(); }

 private:
  friend void LogAt(LogLevel, std::string_view);
  std::vector<std::string> lines_;
  LogCapture* outer_ = nullptr;
};

}  // namespace engine
