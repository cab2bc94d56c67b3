#pragma once
// A fresh temporary folder for one test, removed with everything in it afterwards.

#include <string>

namespace testing_support {

class TempDir final {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // Writes text to a file below the folder (creating sub-folders) and returns its full path.
  std::string Write(const std::string& relative, const std::string& text) const;

 private:
  std::string path_;
};

}  // namespace testing_support
