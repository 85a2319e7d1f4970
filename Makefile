# KESTRON: `make run` builds and starts the program, `make test` builds and runs every test.
BUILD       ?= build
ASAN_BUILD  ?= build-asan
TSAN_BUILD  ?= build-tsan
BENCH_BUILD ?= build-bench
WARNINGS_BUILD ?= build-warnings
FUZZ_BUILD  ?= build-fuzz
# Seconds each fuzz target runs: make fuzz, and within make test.
FUZZ_SECONDS      ?= 300
FUZZ_TEST_SECONDS ?= 10
JOBS       ?= $(shell nproc)
XVFB        = xvfb-run -a -s "-screen 0 1280x1024x24"

.PHONY: all deps deps-run configure configure-run build build-asan build-tsan build-warnings \
	build-fuzz run test test-plain test-asan test-tsan test-fuzz fuzz format-check tidy bench format clean

all: build

# Every package: building, running, testing, fuzzing and benchmarking.
deps:
	@sh scripts/install-deps test

# Only what building and running the program need.
deps-run:
	@sh scripts/install-deps run

# Warnings as errors: `make test` turns them on for every build it runs; a user's
# build keeps what its folder was configured with (off in a fresh folder).
WERROR_OPTION =

CONFIGURE = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(WERROR_OPTION) >/dev/null

configure: deps
	@$(CONFIGURE)

configure-run: deps-run
	@$(CONFIGURE)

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

# The program only, with only the packages it needs: no test or benchmark
# target is built.
run: configure-run
	@cmake --build $(BUILD) -j $(JOBS) --target kestron
	@./$(BUILD)/kestron

test-plain: build
	$(XVFB) ctest --test-dir $(BUILD) --output-on-failure --no-tests=error -j $(JOBS)

# Leaks are reported, except those inside the libraries (tests/sanitizers/lsan.supp).
SANITIZER_DIR = $(CURDIR)/tests/sanitizers
ASAN_ENV = ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(SANITIZER_DIR)/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

test-asan: build-asan
	$(ASAN_ENV) $(XVFB) ctest --test-dir $(ASAN_BUILD) --output-on-failure --no-tests=error -j $(JOBS)

# ThreadSanitizer, with clang: the tests of the threaded code, the trials, the
# window thread and the figure window, and the end-to-end runs of the real binary.
TSAN_TARGETS = kestron test_montecarlo test_platform test_graphics test_e2e
TSAN_LABELS  = ^(montecarlo|platform|graphics|e2e)$$
build-tsan: deps
	@cmake -S . -B $(TSAN_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DKESTRON_TSAN=ON $(WERROR_OPTION) >/dev/null
	@cmake --build $(TSAN_BUILD) -j $(JOBS) --target $(TSAN_TARGETS)

test-tsan: build-tsan
	TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$(SANITIZER_DIR)/tsan.supp \
	$(XVFB) ctest --test-dir $(TSAN_BUILD) --output-on-failure --no-tests=error -j $(JOBS) -L '$(TSAN_LABELS)'

# clang-tidy (bugprone-*, performance-*, as .clang-tidy says) over the program's
# sources, from the compile commands of the normal build.
tidy: configure
	@run-clang-tidy -p $(BUILD) -quiet -j $(JOBS) '$(CURDIR)/src/' >$(BUILD)/clang-tidy.log 2>&1 || \
		{ grep -E 'warning:|error:' -A3 $(BUILD)/clang-tidy.log; exit 1; }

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
test: format-check tidy build-warnings test-plain test-asan test-tsan test-fuzz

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
	bash scripts/compare-peers $(BUILD)/kestron

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(BENCH_BUILD) $(WARNINGS_BUILD) $(FUZZ_BUILD)
