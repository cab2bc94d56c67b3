/*
 * Runs StorePathFor over pairs of XDG_DATA_HOME and HOME handed in as arguments, so the cases need
 * no change to the process environment.
 */
#include "engine/store/store_path.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(StorePathTest, FollowsTheXdgDataRule) {
  struct Case {
    const char* xdgDataHome;
    const char* home;
    const char* expected;
  };
  // A trailing slash must not be doubled, and two empty values give an empty path, not one
  // relative to the working directory.
  const Case cases[] = {
      {"/data", "/home/ann", "/data/sprout-run/progress.db"},
      {"/data/", "/home/ann", "/data/sprout-run/progress.db"},
      {"", "/home/ann", "/home/ann/.local/share/sprout-run/progress.db"},
      // A relative $XDG_DATA_HOME is invalid and must be ignored.
      {"data", "/home/ann", "/home/ann/.local/share/sprout-run/progress.db"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StorePathFor(c.xdgDataHome, c.home), c.expected)
        << "XDG_DATA_HOME=" << c.xdgDataHome << " HOME=" << c.home;
  }
}

}  // namespace
}  // namespace engine
