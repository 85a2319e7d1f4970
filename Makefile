# KESTRON: `make run` builds and starts the program, `make test` builds and runs every test.
BUILD       ?= build
ASAN_BUILD  ?= build-asan
BENCH_BUILD ?= build-bench
JOBS       ?= $(shell nproc)
XVFB        = xvfb-run -a -s "-screen 0 1280x1024x24"

.PHONY: all deps build build-asan run test test-plain test-asan format-check bench format clean

all: build

deps:
	@sh scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

build-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DKESTRON_SANITIZE=ON >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)

run: build
	@./$(BUILD)/kestron

test-plain: build
	$(XVFB) ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-asan: build-asan
	ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	$(XVFB) ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

test: format-check test-plain test-asan

# The sources must be formatted as .clang-format says.
format-check: deps
	@clang-format --dry-run --Werror $$(git ls-files '*.cpp' '*.h')

bench: deps
	@cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS) --target kestron_bench
	./$(BENCH_BUILD)/bench/kestron_bench

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD)
