# Convenience wrapper around CMake. `make` builds, `make run` starts the calculator in
# build/work/ on the shipped data, `make test` builds and runs every test, `make data`
# rebuilds the shipped data files in data/ (tools/make_data.sh).
BUILD ?= build
SAN_BUILD ?= build-sanitize
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local

.PHONY: all build run test test-sanitize bench clean install uninstall data example-png fuzz fuzz-replay \
	soak soak-short golden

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

# report/example.png, the README's picture of ggreport's page, drawn by headless Chromium
# from the shipped RIFLE.DAT (tools/example_png.sh); not part of `make` or `make test`.
example-png:
	BUILD_DIR="$(abspath $(BUILD))" tools/example_png.sh

# The numbers of spload's CSV outputs (table, mpbr, card) for the benchmarks' loads under a
# dozen sets of options, into tests/golden/outputs.golden; `make test` compares the outputs
# of the build with it. Written again, in a commit of its own, when a column changes.
golden: $(BUILD)/CMakeCache.txt
	cmake -S . -B $(BUILD) >/dev/null
	cmake --build $(BUILD) --target golden_write -j $(JOBS)
	$(BUILD)/bin/golden_write "$(CURDIR)" tests/golden/outputs.golden

$(SAN_BUILD)/CMakeCache.txt:
	cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DSUITE_SANITIZE=ON

test-sanitize: $(SAN_BUILD)/CMakeCache.txt
	cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(SAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# Benchmarks: the suite of bench/ (Google Benchmark), then the end-to-end runs of
# bench/run_e2e.sh, whose report also goes to $(BUILD)/bench/e2e.md, and the catalog
# report against the calculator (bench/run_report.sh, $(BUILD)/bench/report.md). BENCH_FLAGS go to
# the suite, e.g. BENCH_FLAGS=--benchmark_filter=Screen.
bench: $(BUILD)/CMakeCache.txt
	@[ -f /usr/include/benchmark/benchmark.h ] || \
	  { echo "make bench needs Google Benchmark: apt-get install libbenchmark-dev" >&2; exit 2; }
	cmake -S . -B $(BUILD) >/dev/null
	cmake --build $(BUILD) --target suite_bench -j $(JOBS)
	$(BUILD)/bin/suite_bench $(BENCH_FLAGS)
	bench/run_e2e.sh $(BUILD)
	bench/run_report.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(FUZZ_BUILD)

# Fuzz targets (fuzz/): `make fuzz` runs each for FUZZ_SECONDS with clang's libFuzzer,
# `make fuzz-replay` runs each once over its checked-in corpus (built with g++ and a
# replay main when clang++ is missing).
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_CXX ?= $(shell command -v clang++ 2>/dev/null || command -v g++)

$(FUZZ_BUILD)/CMakeCache.txt:
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=Release -DSUITE_FUZZ=ON -DCMAKE_CXX_COMPILER=$(FUZZ_CXX)

fuzz: $(FUZZ_BUILD)/CMakeCache.txt
	@grep -q 'CMAKE_CXX_COMPILER:.*clang' $(FUZZ_BUILD)/CMakeCache.txt || \
	  { echo "make fuzz needs clang++ (libFuzzer); make fuzz-replay works with g++" >&2; exit 2; }
	cmake --build $(FUZZ_BUILD) --target fuzz_targets -j $(JOBS)
	fuzz/run.sh fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS)

fuzz-replay: $(FUZZ_BUILD)/CMakeCache.txt
	cmake --build $(FUZZ_BUILD) --target fuzz_targets -j $(JOBS)
	fuzz/run.sh replay $(FUZZ_BUILD)

# Random sessions of all four programs on a copy of the shipped data: `make soak` at
# least 200 sessions and a million answers, `make soak-short` a fixed short run.
SOAK = python3 tests/reliability/soak.py --bin $(BUILD)/bin --data data
soak: build
	$(SOAK) --sessions 240 --answers 1000000

soak-short: build
	$(SOAK) --start 7 --sessions 24 --answers 12000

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
