# KESTRON: `make run` builds and starts the program, `make test` builds and runs every test.
BUILD       ?= build
ASAN_BUILD  ?= build-asan
BENCH_BUILD ?= build-bench
WARNINGS_BUILD ?= build-warnings
FUZZ_BUILD  ?= build-fuzz
# Seconds each fuzz target runs: make fuzz, and within make test.
FUZZ_SECONDS      ?= 300
FUZZ_TEST_SECONDS ?= 10
JOBS       ?= $(shell nproc)
XVFB        = xvfb-run -a -s "-screen 0 1280x1024x24"

.PHONY: all deps configure build build-asan build-warnings build-fuzz run test test-plain \
	test-asan test-fuzz fuzz format-check bench format clean

all: build

deps:
	@sh scripts/install-deps

# Warnings as errors: `make test` turns them on for every build it runs; a user's
# build keeps what its folder was configured with (off in a fresh folder).
WERROR_OPTION =

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(WERROR_OPTION) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

build-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DKESTRON_SANITIZE=ON $(WERROR_OPTION) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)

# The program's own code compiled (not run) with the conversion and cast warnings.
build-warnings: deps
	@cmake -S . -B $(WARNINGS_BUILD) -DCMAKE_BUILD_TYPE=Debug -DKESTRON_EXTRA_WARNINGS=ON \
	  $(WERROR_OPTION) >/dev/null
	@cmake --build $(WARNINGS_BUILD) -j $(JOBS) --target kestron

# The program only: no test or benchmark target is built.
run: configure
	@cmake --build $(BUILD) -j $(JOBS) --target kestron
	@./$(BUILD)/kestron

test-plain: build
	$(XVFB) ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-asan: build-asan
	ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	$(XVFB) ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# The fuzz targets: clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer.
build-fuzz: deps
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DKESTRON_FUZZ=ON $(WERROR_OPTION) >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)

test-fuzz: build-fuzz
	@sh scripts/run-fuzzers $(FUZZ_BUILD) $(FUZZ_TEST_SECONDS)

fuzz: build-fuzz
	@sh scripts/run-fuzzers $(FUZZ_BUILD) $(FUZZ_SECONDS)

test: WERROR_OPTION = -DKESTRON_WERROR=ON
test: format-check build-warnings test-plain test-asan test-fuzz

# The sources must be formatted as .clang-format says.
format-check: deps
	@clang-format --dry-run --Werror $$(git ls-files '*.cpp' '*.h')

# The kernels' benchmarks, then the whole program against its peers: the
# program as `make run` builds it, the build a user runs.
bench: configure
	@cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS) --target kestron_bench
	@cmake --build $(BUILD) -j $(JOBS) --target kestron
	./$(BENCH_BUILD)/bench/kestron_bench
	sh scripts/compare-peers $(BUILD)/kestron

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD) $(WARNINGS_BUILD) $(FUZZ_BUILD)
