#pragma once
// Where the progress store lives when the command line does not say.

#include <string>
#include <string_view>

namespace engine {

// "<data folder>/sprout-run/progress.db" for this user, following the XDG rule: $XDG_DATA_HOME
// when it is an absolute path, else $HOME/.local/share (home from the password database when $HOME
// is unset), else "progress.db" in the working folder. Creates nothing; KeyValueStore::Open
// creates missing folders.
std::string DefaultStorePath();

// The same rule on given values of $XDG_DATA_HOME and $HOME (empty when unset); "" when neither
// gives a usable folder.
std::string StorePathFor(std::string_view xdgDataHome, std::string_view home);

}  // namespace engine
