/*
 * Sends each line to the innermost live capture, or to stdout or stderr when there is none.
 * Captures form a chain through outer_, with gCapture at its inner end, so they must be destroyed
 * in the reverse order of their creation.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {
LogCapture* gCapture = nullptr;
}

void LogAt(LogLevel level, std::string_view line) {
  std::string text;
  // The prefix becomes part of the captured text, so after LogError("x") Has finds "error: x" but
  // not "x".
  if (level == LogLevel::Warning) text = "warning: ";
  if (level == LogLevel::Error) text = "error: ";
  text.append(line);
  if (gCapture != nullptr) {
    gCapture->lines_.push_back(std::move(text));
    return;
  }
  std::FILE* out = level == LogLevel::Info ? stdout : stderr;
  std::fwrite(text.data(), 1, text.size(), out);
  std::fputc('\n', out);
}

void Log(std::string_view line) { LogAt(LogLevel::Info, line); }
void LogWarning(std::string_view line) { LogAt(LogLevel::Warning, line); }
void LogError(std::string_view line) { LogAt(LogLevel::Error, line); }

LogCapture::LogCapture() : outer_(gCapture) { gCapture = this; }
LogCapture::~LogCapture() { gCapture = outer_; }

bool LogCapture::Has(std::string_view line) const { return Count(line) > 0; }

int LogCapture::Count(std::string_view line) const {
  return static_cast<int>(std::count(lines_.begin(), lines_.end(), line));
}

bool LogCapture::HasPart(std::string_view part) const {
  // An empty part matches as soon as one line has been captured.
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

}  // namespace engine
