# The two set-up commands (see README): `make play` and `make test`. Both install what is missing.
BUILD    ?= build
ASAN     ?= build-asan
FUZZ     ?= build-fuzz
SOAK     ?= build-soak
SECONDS  ?= 60
WERROR   ?=
JOBS     ?= $(shell nproc)
WINDOW_TESTS = WindowTest|GameProgramTest
CMAKE_GEN = $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")

.PHONY: setup build play test bench sanitize fuzz soak clean assets

setup:
	@bash tools/setup.sh

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: setup $(BUILD)/CMakeCache.txt
ifneq ($(WERROR),)
	cmake -S . -B $(BUILD) -DGAME_WARNINGS_AS_ERRORS=$(WERROR)
endif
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

# Fuzzes the loader for SECONDS seconds (scene, template and project file from one input), seeded
# from the committed reproducers and the shipped scenes; new findings land in $(FUZZ)/findings.
fuzz: setup
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGAME_FUZZ=ON
	cmake --build $(FUZZ) -j $(JOBS) --target fuzz_loader
	mkdir -p $(FUZZ)/corpus $(FUZZ)/findings
	cp tests/fuzz/corpus/* $(FUZZ)/corpus/
	for f in assets/scenes/*.json; do cp $$f $(FUZZ)/corpus/seed_$$(basename $$f .json); done
	for f in assets/scenes/*.tmx; do { echo '--- tmx'; cat $$f; } > $(FUZZ)/corpus/seed_map_$$(basename $$f .tmx); done
	for f in $$(find assets/templates -name '*.json'); do \
	  { echo '{"objects": [{"template": "T"}]}'; echo '--- template'; cat $$f; } > $(FUZZ)/corpus/seed_t_$$(basename $$f .json); done
	ASAN_OPTIONS=detect_leaks=0 $(FUZZ)/fuzz_loader -max_total_time=$(SECONDS) -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
	  -artifact_prefix=$(FUZZ)/findings/ $(FUZZ)/corpus

# One hour of game time (FRAMES) of random input in every scene of the list, under the address and
# undefined-behaviour sanitizers; fails on any report, a non-finite position or growing memory.
FRAMES ?= 216000
soak: setup
	cmake -S . -B $(SOAK) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGAME_SANITIZE=ON
	cmake --build $(SOAK) -j $(JOBS) --target soak
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  $(SOAK)/soak $(FRAMES)

# Regenerates the committed art and sound from tools/assetgen.
assets:
	python3 tools/assetgen/generate.py

clean:
	rm -rf $(BUILD) $(ASAN) $(FUZZ) $(SOAK)
