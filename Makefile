# Convenience wrapper around CMake. `make` builds, `make run` starts the calculator in
# build/work/ on the shipped data, `make test` builds and runs every test, `make data`
# rebuilds the shipped data files in data/ (tools/make_data.sh).
BUILD ?= build
SAN_BUILD ?= build-sanitize
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local

.PHONY: all build run test test-sanitize bench clean install uninstall data

all: build

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=$(PREFIX)

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# Copies every shipped data file that is not in build/work yet; a file the user changed
# there is never overwritten.
run: build
	mkdir -p $(BUILD)/work
	cp -n data/* $(BUILD)/work/ 2>/dev/null || true
	cd $(BUILD)/work && ../bin/spcalc

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The catalogs, PROBUL.DTA and SOURCES.md from tools/sources/, DEFAULT.CHK and DEFAULT.LVL
# by running ogwtab and spcalc; the script builds what it runs.
data:
	BUILD_DIR="$(abspath $(BUILD))" tools/make_data.sh

$(SAN_BUILD)/CMakeCache.txt:
	cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DSUITE_SANITIZE=ON

test-sanitize: $(SAN_BUILD)/CMakeCache.txt
	cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(SAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# Benchmarks: the suite of bench/ (Google Benchmark), then the end-to-end runs of
# bench/run_e2e.sh, whose report also goes to $(BUILD)/bench/e2e.md. BENCH_FLAGS go to
# the suite, e.g. BENCH_FLAGS=--benchmark_filter=Screen.
bench: $(BUILD)/CMakeCache.txt
	@[ -f /usr/include/benchmark/benchmark.h ] || \
	  { echo "make bench needs Google Benchmark: apt-get install libbenchmark-dev" >&2; exit 2; }
	cmake -S . -B $(BUILD) >/dev/null
	cmake --build $(BUILD) --target suite_bench -j $(JOBS)
	$(BUILD)/bin/suite_bench $(BENCH_FLAGS)
	bench/run_e2e.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(SAN_BUILD)

# Installs under PREFIX (below DESTDIR when given). A build made for another PREFIX is
# configured again, so that the programs name the installed data folder of this one; an
# up-to-date build is left alone (`make && sudo make install` builds nothing as root).
install:
	grep -qsx 'CMAKE_INSTALL_PREFIX:PATH=$(PREFIX)' $(BUILD)/CMakeCache.txt || \
	  cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --build $(BUILD) -j $(JOBS)
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD)

# Removes what the last install from $(BUILD) put there; give the same DESTDIR again.
uninstall:
	DESTDIR="$(DESTDIR)" cmake -DMANIFEST=$(BUILD)/install_manifest.txt -P uninstall.cmake
