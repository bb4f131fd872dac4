# Two entry points for a fresh machine: `make play` and `make test`.
# Everything else is CMake presets (see CMakePresets.json).
JOBS ?= $(shell nproc)

.PHONY: play test setup release checked bench bench-soak clean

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

# Every benchmark, each printing its figures and its ratios to a baseline of
# the same run; the relay side by side with bare ENet, the room server's
# memory at 0, 100 and 500 rooms. The ten-minute soak is `make bench-soak`.
bench: release
	@uptime
	@for b in build/release/bench/*_bench; do [ -x "$$b" ] && "$$b" --benchmark_min_time=0.05; done
	@bench/net/run-relay
	@bench/net/run-room-memory

bench-soak: release
	@bench/net/run-long-soak

clean:
	rm -rf build
