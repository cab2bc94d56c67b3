# The two set-up commands (see README): `make play` and `make test`. Both install what is missing.
BUILD    ?= build
ASAN     ?= build-asan
JOBS     ?= $(shell nproc)
WINDOW_TESTS = WindowTest|GameProgramTest
CMAKE_GEN = $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")

.PHONY: setup build play test bench sanitize clean assets

setup:
	@bash tools/setup.sh

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: setup $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

play: build
	./$(BUILD)/game

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b || exit 1; done

sanitize: setup
	cmake -S . -B $(ASAN) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DGAME_SANITIZE=ON
	cmake --build $(ASAN) -j $(JOBS)
	cd $(ASAN) && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j $(JOBS) -E '$(WINDOW_TESTS)'
	# The display's own libraries (X, GL drivers, D-Bus) keep memory until exit, so the window tests
	# run without the leak check; every other check still applies.
	cd $(ASAN) && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j $(JOBS) -R '$(WINDOW_TESTS)'

# Regenerates the committed art and sound from tools/assetgen.
assets:
	python3 tools/assetgen/generate.py

clean:
	rm -rf $(BUILD) $(ASAN)
