# Entry points: `make run` starts the game, `make test` runs every test.
# Both install missing Debian packages first.
PRESET ?= release
BUILD_DIR := build/$(PRESET)
RUN_ARGS ?=

.PHONY: deps configure build run test sanitize bench bench-instructions bench-startup format clean

deps:
	@scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET)

# Only the game and what it loads (its generated sounds): no test or benchmark is compiled.
run: configure
	@cmake --build --preset $(PRESET) --target quillo
	@scripts/run-game $(BUILD_DIR)/app/quillo $(RUN_ARGS)

test: build
	@ctest --preset $(PRESET)

sanitize:
	@$(MAKE) --no-print-directory test PRESET=sanitize

bench: build
	@$(BUILD_DIR)/bench/engine_bench

# Instructions per frame of the game's scenes and the frame benches, under callgrind.
bench-instructions: build
	@bench/instructions.sh $(BUILD_DIR)

# Start to the main menu (time, instructions) and peak resident memory at the menu and over the chain.
bench-startup: build
	@bench/startup.py $(BUILD_DIR) --breakdown

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	@rm -rf build
