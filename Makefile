# The two set-up commands are `make play` and `make test`; both install what is missing first.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# `make install PREFIX=$HOME/.local`; DESTDIR stages the tree for a package.
PREFIX ?= /usr/local

.PHONY: play test bench build deps debug asan test-asan clean install web serve-web test-web web-deps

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

# The browser build (build/web/); its tools and libraries are its own, apart from the above.
web-deps:
	@./scripts/install-deps --web
	JOBS=$(JOBS) ./scripts/build-web-deps

web: web-deps
	cmake --preset web
	cmake --build --preset web -j $(JOBS)

WEB_PORT ?= 8021
# With each file's type and its precompressed copy, as a real host should (README).
serve-web: web
	./scripts/serve-web --port $(WEB_PORT) --directory build/web

test-web: web
	@./scripts/install-deps --web-test
	/usr/bin/python3 tests/web/test_web.py; played=$$?; \
	/usr/bin/python3 tests/web/test_web_app.py; installed=$$?; \
	exit $$((played | installed))  # Debian's python, with the packages above; both run either way

clean:
	rm -rf build
