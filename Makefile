# The two commands a player or a maintainer needs: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: run test build configure deps assets fuzz test-sanitize bench clean

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/gorvix

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

assets: deps
	@tools/make-assets

clean:
	rm -rf $(BUILD)
