// Start of the program to its first drawn frame of level 1, in a window. Runs the game several
// times (under xvfb-run when there is no display: software rendering, reported as measured) and
// takes the median, from just before the program starts to the moment it reports its first frame
// (--timings). Prints
//   startup: S ms to first frame
// and the game's own account of the median run (set-up, window with the sound device and the
// scene made meanwhile on another thread, first frame).

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 7;

struct Run {
  double ms = 0.0;
  std::string account;  // the game's "startup: ..." line
};

// Starts the game, waits for its timing line, and returns when the program has ended.
bool RunOnce(const std::string& store, Run& run) {
  int out[2];
  if (pipe(out) != 0) return false;
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    // The sound system's complaints about a missing card are not the measurement.
    if (const int quiet = open("/dev/null", O_WRONLY); quiet >= 0) dup2(quiet, STDERR_FILENO);
    close(out[0]);
    close(out[1]);
    const char* program = std::getenv("STARTUP_BENCH_PROGRAM");  // another build, to compare
    if (program == nullptr) program = GAME_PROGRAM;
    execl(program, program, "--scene", "Lv1", "--frames", "1", "--timings", "--store", store.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  std::string text;
  char buffer[512];
  bool seen = false;
  for (;;) {
    const ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
    const std::size_t at = text.find("startup:");
    if (!seen && at != std::string::npos && text.find('\n', at) != std::string::npos) {
      run.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      run.account = text.substr(at, text.find('\n', at) - at);
      seen = true;
    }
  }
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return seen && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
    if (argc > 1 && std::string(argv[1]) == "--under-xvfb") {
      std::puts("startup: no display could be opened; not measured");
      return 0;
    }
    // A virtual display of its own; xvfb-run puts its own DISPLAY in the environment.
    execlp("xvfb-run", "xvfb-run", "-a", argv[0], "--under-xvfb", static_cast<char*>(nullptr));
    std::puts("startup: no display and no xvfb-run; not measured");
    return 0;
  }
  char folder[] = "/tmp/startup-bench-XXXXXX";
  if (mkdtemp(folder) == nullptr) {
    std::puts("startup: cannot make a temporary folder");
    return 1;
  }
  const std::string store = std::string(folder) + "/progress.db";
  std::vector<Run> runs;
  for (int i = 0; i < kRuns; ++i) {
    Run run;
    if (!RunOnce(store, run)) {
      std::printf("startup: the game did not report a first frame (run %d)\n", i + 1);
      return 1;
    }
    runs.push_back(run);
  }
  // The store and anything the game keeps beside it (its controls file).
  std::filesystem::remove_all(folder);
  std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.ms < b.ms; });
  const Run& median = runs[runs.size() / 2];
  std::printf("(%s; fastest %.0f ms, slowest %.0f ms)\n", median.account.c_str(), runs.front().ms, runs.back().ms);
  std::printf("startup: %.0f ms to first frame\n", median.ms);
  return 0;
}
