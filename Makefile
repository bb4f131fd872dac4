# Two entry points for a fresh machine: `make play` and `make test`.
# Everything else is CMake presets (see CMakePresets.json).
JOBS ?= $(shell nproc)

.PHONY: play test setup release checked bench clean

setup:
	@bash scripts/setup

release: setup
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

checked: setup
	cmake --preset checked
	cmake --build --preset checked -j $(JOBS)

play: release
	./build/release/apps/emberwild/emberwild $(ARGS)

test: checked
	ctest --preset checked -j $(JOBS)

bench: release
	@for b in build/release/bench/*_bench; do [ -x "$$b" ] && "$$b" --benchmark_min_time=0.05; done

clean:
	rm -rf build
