// The loader's libFuzzer target (make fuzz): scene, template and project files from one input
// (format: tests/fuzz/loader_input.h).

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tests/fuzz/loader_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  testing_support::RunLoaderInput(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
