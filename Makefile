# The front door to the CMake build. Written for the GNU Make 3.81 that macOS has.

PREFIX ?= /usr/local
JOBS ?= $(shell getconf _NPROCESSORS_ONLN)
WERROR ?= OFF
FUZZ_SECONDS ?= 60
SOURCES = $(shell find src tests bench fuzz -name '*.h' -o -name '*.cpp')

# $(call configure,folder,options)
configure = cmake -S . -B $(1) -G Ninja --log-level=WARNING -DKINFOLIO_WERROR=$(WERROR) $(2) >/dev/null
# $(call run_tests,folder)
run_tests = ctest --test-dir $(1) -j $(JOBS) --output-on-failure --no-tests=error

.PHONY: all run install test sanitize bench fuzz check-libc++ lint format clean with-tests

all:
	@scripts/install-packages build
	@$(call configure,build,-DKINFOLIO_TESTS=OFF)
	@ln -sf build/compile_commands.json .
	@cmake --build build -j $(JOBS) >&2

run: all
	@build/kinfolio $(ARGS)

install: all
	cmake --install build --prefix "$(PREFIX)"

with-tests:
	@scripts/install-packages build test
	@$(call configure,build,-DKINFOLIO_TESTS=ON)
	@ln -sf build/compile_commands.json .

test: with-tests
	@cmake --build build -j $(JOBS)
	$(call run_tests,build)

# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize:
	@scripts/install-packages build test
	@$(call configure,build/sanitize,-DKINFOLIO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1)
	@cmake --build build/sanitize -j $(JOBS)
	$(call run_tests,build/sanitize)

bench: with-tests
	@cmake --build build -j $(JOBS) --target kinfolio kinfolio_bench
	build/kinfolio_bench $(ARGS)

fuzz:
	@scripts/install-packages build clang
	@$(call configure,build/fuzz,-DCMAKE_CXX_COMPILER=clang++ -DKINFOLIO_FUZZ=ON -DKINFOLIO_SANITIZE=ON -DKINFOLIO_TESTS=OFF '-DCMAKE_CXX_FLAGS_RELEASE=-O1 -gline-tables-only')
	@cmake --build build/fuzz -j $(JOBS) --target fuzzers
	scripts/run-fuzzers build/fuzz $(FUZZ_SECONDS)

# Checks every source file with the compiler and the standard library of a Mac.
check-libc++:
	@scripts/install-packages build test clang
	@find src tests bench fuzz -name '*.cpp' -not -path 'tests/contacts_framework/*' | \
	  xargs -P $(JOBS) -n 1 clang++ -std=gnu++20 -stdlib=libc++ -fsyntax-only -Isrc -Itests \
	  -Wall -Wextra -Wshadow -Wno-missing-field-initializers -Werror \
	  -DKINFOLIO_VERSION='""' -DKINFOLIO_BINARY='""' $$(pkg-config --cflags-only-I lept)

lint: with-tests
	@scripts/install-packages clang
	@clang-format --dry-run --Werror $(SOURCES)
	@scripts/check-layers
	@find src -name '*.cpp' | xargs -P $(JOBS) -n 1 clang-tidy -p build --quiet \
	  --extra-arg=-Wno-unknown-warning-option

format:
	@scripts/install-packages clang
	@clang-format -i $(SOURCES)

clean:
	rm -rf build compile_commands.json
