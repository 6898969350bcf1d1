# The two commands: `make run` and `make test`. Both set up what is missing first.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

# A Node that setup fetched into the checkout (when the system's is missing or too old)
# comes first for every step; without one this changes nothing.
export PATH := $(CURDIR)/.tools/node/bin:$(PATH)

.PHONY: setup setup-test web build run test fresh-check bench fuzz clean

# What building and running need.
setup:
	@bash scripts/setup.sh build

# What the tests need on top: the display, WebDriver, xdotool, poppler, the fuzzer's compiler.
setup-test:
	@bash scripts/setup.sh test

web: setup
	@bash scripts/build-web.sh

# Configured once; ninja itself re-runs CMake when a CMakeLists.txt changes.
build: web
	@[ -f $(BUILD_DIR)/build.ninja ] || cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/vantrel

test: build setup-test
	@bash scripts/test.sh

# The two commands on a bare Debian 12 root made with debootstrap, from the committed HEAD
# (scripts/fresh-check.sh; VANTREL_FRESH_TESTS=quick for a lighter test command there).
fresh-check:
	@bash scripts/setup.sh fresh-check
	@bash scripts/fresh-check.sh

# The dispatch fuzz target for FUZZ_SECONDS (default 300) from the seed corpus.
FUZZ_SECONDS ?= 300
fuzz: build setup-test
	@bash scripts/fuzz.sh $(FUZZ_SECONDS)

bench: build setup-test
	@bash bench/run.sh

clean:
	rm -rf $(BUILD_DIR) build-fuzz web/dist
