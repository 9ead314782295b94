# Object files are shared between work trees and build folders through ccache.
export CCACHE_BASEDIR := $(CURDIR)
# ccache may reuse objects compiled against the precompiled Qt headers.
export CCACHE_SLOPPINESS := pch_defines,time_macros,include_file_mtime,include_file_ctime

BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: deps test-deps configure build run install uninstall screenshot test test-checks test-program test-normal test-sanitize fuzz fuzz-ci fuzz-ci-build fuzz-ci-run bench clean

# What building and running needs; test-deps adds what the tests and fuzzing need.
deps:
	bash scripts/install-deps.sh

test-deps:
	bash scripts/install-deps.sh --tests

configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Only what the program needs: the tests and the benchmark are built by their own commands.
run: configure
	cmake --build $(BUILD) -j $(JOBS) --target sorvane
	./$(BUILD)/sorvane

# A stripped copy, with its desktop entry, AppStream data, icon and manual page.
PREFIX ?= /usr/local
# The build folder of `make run` and `make test` is reused: only the file that names the
# installed folder compiles again for a new prefix.
install: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --build $(BUILD) -j $(JOBS) --target sorvane
	cmake --install $(BUILD) --strip
	cp $(BUILD)/install_manifest.txt $(BUILD)/installed-files.txt

# Removes what the last `make install` from this build folder wrote. Its own copy of the
# manifest, since the packaging test's install to a temporary prefix rewrites CMake's.
uninstall:
	@test -f $(BUILD)/installed-files.txt || { echo "$(BUILD)/installed-files.txt is missing: nothing was installed from $(BUILD)/" >&2; exit 1; }
	xargs -d '\n' rm -fv -- < $(BUILD)/installed-files.txt
	xargs -d '\n' dirname < $(BUILD)/installed-files.txt | sort -u | grep '/sorvane$$' | xargs -r -d '\n' rmdir --ignore-fail-on-non-empty --
	rm $(BUILD)/installed-files.txt

# The README's picture, from the real program under Xvfb.
screenshot: build
	bash scripts/install-deps.sh --screenshot
	bash scripts/screenshot.sh ./$(BUILD)/sorvane docs/sorvane.png

# Everything builds with warnings as errors, so CI fails on a new warning: the program optimised
# as shipped, then every test (and the benchmark, compiled only) under the sanitizers, then every
# fuzz target over its corpus plus a short run. Each test runs once, in the sanitizer build,
# where a fault shows most; `make test-normal` runs them all in the optimised build too.
# The fuzz build starts at once beside the others at the lowest priority: it takes only the
# time they leave, mostly while the tests wait on child processes and X servers.
test: test-deps
	$(MAKE) -j2 test-checks fuzz-ci-build
	$(MAKE) fuzz-ci-run

test-checks:
	$(MAKE) test-program
	$(MAKE) test-sanitize

# Optimised as shipped but without debug information, which only slows this check down; in a
# folder of its own, so the build of `make run` keeps its debug information.
PROGRAM_BUILD ?= build-program
test-program:
	cmake -S . -B $(PROGRAM_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG" -DSORVANE_WERROR=ON
	cmake --build $(PROGRAM_BUILD) -j $(JOBS) --target sorvane

test-normal:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSORVANE_WERROR=ON
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# AddressSanitizer and UndefinedBehaviorSanitizer; a finding fails the test. The pure tests
# also check for leaks (see tests/CMakeLists.txt). The libraries are unity builds and link with
# lld when it is there: both only make this build faster.
SANITIZE_BUILD ?= build-asan
LLD := $(if $(shell command -v ld.lld),-DSORVANE_LINKER=lld)
# Several of these tests wait on child processes or an X server: one more than the cores keeps
# them busy.
TEST_JOBS ?= $(shell echo $$(( $(JOBS) + 1 )))
test-sanitize:
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSORVANE_SANITIZE=ON \
	  -DSORVANE_WERROR=ON -DSORVANE_UNITY=ON $(LLD)
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && QT_QPA_PLATFORM=offscreen UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j $(TEST_JOBS)

# Every reader's fuzz target (clang), FUZZ_SECONDS each after its corpus replay.
FUZZ_SECONDS ?= 60
fuzz: test-deps
	FUZZ_SECONDS=$(FUZZ_SECONDS) JOBS=$(JOBS) bash scripts/fuzz.sh

# A short run compiles faster: each target is fuzzed for seconds only. The build's output goes
# to a file, shown when it fails, so that it does not mix with that of the tests.
FUZZ_CI = FUZZ_CXX_FLAGS="-O1 -g1" JOBS=$(JOBS)
fuzz-ci:
	$(MAKE) fuzz-ci-build
	$(MAKE) fuzz-ci-run

fuzz-ci-build:
	@mkdir -p build-fuzz
	@echo "fuzz build: output in build-fuzz/build.log"
	@$(FUZZ_CI) nice -n 19 bash scripts/fuzz.sh --build-only > build-fuzz/build.log 2>&1 \
	  || { tail -n 60 build-fuzz/build.log; echo "fuzz build FAILED" >&2; exit 1; }
	@echo "fuzz build: done"

fuzz-ci-run:
	FUZZ_SECONDS=4 $(FUZZ_CI) bash scripts/fuzz.sh --no-build

bench: build
	QT_QPA_PLATFORM=offscreen ./$(BUILD)/bench/sorvane-bench $(BENCH_ARGS) $(ROWS)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(PROGRAM_BUILD) build-fuzz
