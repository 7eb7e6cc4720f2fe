# Front door: `make run` and `make test` set up everything on a fresh Debian machine; `make check`
# adds the sanitizer build, as CI runs it.
BUILD ?= build
SAN   ?= build-sanitize
FUZZ  ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = Settings DynoLine Library PickItems Memo EngineCurve Builder Canvas Paint MemoText EngineFile TireCode Deflate
JOBS  ?= $(shell nproc)
# Extra CMake options for both builds, such as -DKORVALT_WERROR=ON (CI sets it).
CMAKE_OPTIONS ?=
# Any sanitizer report fails the run; leaks in the system's font and display libraries are not ours.
SAN_ENV = ASAN_OPTIONS=abort_on_error=1:detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
          UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

PEERS ?= ../shared/peers
PEER_RUNS ?= 15

.PHONY: all deps build run test check sanitize bench bench-launch bench-peers fuzz package clean settings-doc

all: build

deps:
	@scripts/install-deps

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_OPTIONS)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/korvalt

# One release build and every test: a newcomer's answer in minutes.
test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The same, then every test again under AddressSanitizer and UndefinedBehaviorSanitizer.
check: test
	$(MAKE) sanitize

# docs/SETTINGS.md, printed again from the settings table (model/SettingKeys.h).
settings-doc: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) --target korvalt-settings-doc
	$(BUILD)/korvalt-settings-doc > docs/SETTINGS.md

$(SAN)/build.ninja:
	cmake -S . -B $(SAN) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVALT_SANITIZE=ON $(CMAKE_OPTIONS)

sanitize: deps $(SAN)/build.ninja
	cmake --build $(SAN) -j $(JOBS)
	cd $(SAN) && QT_QPA_PLATFORM=offscreen $(SAN_ENV) ctest --output-on-failure -j $(JOBS)

$(FUZZ)/build.ninja:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVALT_FUZZ=ON

# Each target for FUZZ_SECONDS from the checked-in seeds; what it finds stays in $(FUZZ)/corpus.
fuzz: deps $(FUZZ)/build.ninja
	@scripts/install-deps fuzz
	cmake --build $(FUZZ) -j $(JOBS)
	@for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ)/corpus/$$t $(FUZZ)/crashes/$$t; \
	  echo "fuzz_$$t: $(FUZZ_SECONDS) s"; \
	  QT_QPA_PLATFORM=offscreen $(SAN_ENV) $(FUZZ)/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -max_len=4096 \
	    -artifact_prefix=$(FUZZ)/crashes/$$t/ $(FUZZ)/corpus/$$t fuzz/corpus/$$t || exit 1; \
	done

# Figures as medians of repeated runs.
bench: build
	$(BUILD)/korvalt_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
	$(BUILD)/korvalt_settings_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

# The Debian package: $(BUILD)/korvalt_<version>_<arch>.deb, after checking the menu entry and
# the AppStream data as the build writes it, then the package itself. The AppStream id keeps its
# capitals, the desktop file's name (a pedantic note).
package: build
	@scripts/install-deps package
	desktop-file-validate packaging/org.korvalt.Korvalt.desktop
	appstreamcli validate --no-net --pedantic $(BUILD)/org.korvalt.Korvalt.metainfo.xml
	cmake --build $(BUILD) --target package
	lintian --info $(BUILD)/korvalt_*.deb

# The program started as a user starts it, offscreen and under Xvfb: 15 launches each.
bench-launch: build
	@scripts/install-deps launch
	$(BUILD)/korvalt_launch_bench

# korvalt-render against the matplotlib script drawing the same graph; prints the ratios.
bench-peers: build
	@scripts/install-deps peers
	/usr/bin/python3 bench/peers.py $(BUILD) $(PEERS) $(PEER_RUNS)

clean:
	rm -rf $(BUILD) $(SAN) $(FUZZ)
