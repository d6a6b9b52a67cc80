# The two set-up commands are `make play` and `make test`; both install what is missing first.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# `make install PREFIX=$HOME/.local`; DESTDIR stages the tree for a package.
PREFIX ?= /usr/local

.PHONY: play test bench build deps debug asan test-asan clean install

deps:
	@./scripts/install-deps

build: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

debug: deps
	cmake --preset debug
	cmake --build --preset debug -j $(JOBS)

play: build
	./build/release/vantle $(ARGS)

test: debug
	ctest --preset debug -j $(JOBS)

asan: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)

test-asan: asan
	ctest --preset asan -j $(JOBS)

install: build
	DESTDIR="$(DESTDIR)" cmake --install build/release --prefix "$(PREFIX)"

bench: build
	./build/release/bench/vantle_bench --benchmark_out=build/release/bench.json --benchmark_out_format=json

clean:
	rm -rf build
