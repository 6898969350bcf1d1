# The two commands: `make run` and `make test`. Both set up what is missing first.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: setup web build run test test-unit test-web test-e2e bench fuzz clean

setup:
	@bash scripts/setup.sh

web: setup
	cd web && npm run build

build: web
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/vantrel

test: build
	@bash scripts/test.sh

# The dispatch fuzz target for FUZZ_SECONDS (default 300) from the seed corpus.
FUZZ_SECONDS ?= 300
fuzz: build
	@bash scripts/fuzz.sh $(FUZZ_SECONDS)

bench: build
	@bash bench/run.sh

clean:
	rm -rf $(BUILD_DIR) build-fuzz web/dist
