# The two commands a player or a maintainer needs: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
# The project's own builds stop at a warning; a plain cmake build (a packager's) does not.
WERROR = -DGORVIX_WERROR=ON
# The Python tests and benchmarks import their shared harness from tests/support.
export PYTHONPATH := $(CURDIR)/tests/support$(if $(PYTHONPATH),:$(PYTHONPATH))

.PHONY: all run game configure-run deps-run test build configure deps assets fuzz test-sanitize bench golden format clean \
        windows dist-windows test-windows web serve-web test-web bench-web mutate \
        install deb dist dist-web source-tarball test-dist test-deb-install

# Plain make builds the game alone and says where it is.
all: game
	@echo "$(BUILD)/gorvix (make run plays it, make install installs it under $(PREFIX))"

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -DGORVIX_TESTS=ON $(WERROR) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Playing needs only the game: its own packages, a build folder that leaves the tests
# out unless make test already brought them in, and the game's target alone, quietly
# (what the compilers and the build say on standard error still shows).
deps-run:
	@scripts/install-deps run

configure-run: deps-run
	@cmake -S . -B $(BUILD) $(WERROR) $(CMAKE_FLAGS) >/dev/null

game: configure-run
	@cmake --build $(BUILD) --target gorvix -j $(JOBS) >/dev/null

run: game
	@$(BUILD)/gorvix

# The README's install recipe: a build of the game alone, with no tests and no -Werror,
# installed under PREFIX (DESTDIR=... stages it elsewhere).
PREFIX ?= /usr/local
INSTALL_BUILD ?= build-install
install: deps-run
	@cmake -S . -B $(INSTALL_BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null
	@cmake --build $(INSTALL_BUILD) -j $(JOBS) --target gorvix >/dev/null
	cmake --install $(INSTALL_BUILD)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

# Builds and runs every benchmark (the programs named *_bench and bench_* under
# build/bench, each on a virtual desktop; sound goes to SDL's disk output), then plays
# the real program on a virtual desktop for its tick rates, CPU share, start-up times
# and memory (on X, and on a headless Wayland compositor), what a 250 MB sound effect
# costs it in memory, and its key timing and window changes on two desktop sizes.
bench: build
	@for b in $$(find $(BUILD)/bench -type f \( -name '*_bench' -o -name 'bench_*' \) -perm -u+x | sort); do \
	  echo "== $$b"; SDL_AUDIODRIVER=$${SDL_AUDIODRIVER:-disk} SDL_DISKAUDIOFILE=/dev/null python3 bench/on_desktop.py "$$b" || exit 1; done
	@echo "== bench/program/measure_play.py"; python3 bench/program/measure_play.py --binary $(BUILD)/gorvix
	@echo "== bench/program/measure_play.py --wayland"; python3 bench/program/measure_play.py --binary $(BUILD)/gorvix --wayland
	@echo "== bench/program/measure_wav_memory.py"; python3 bench/program/measure_wav_memory.py --binary $(BUILD)/gorvix
	@for screen in 800x600 1280x800; do echo "== bench/program/measure_keys.py --screen $$screen"; \
	  python3 bench/program/measure_keys.py --binary $(BUILD)/gorvix --screen $$screen || exit 1; done
	@$(MAKE) --no-print-directory bench-web

# The whole suite built with the address and undefined-behaviour sanitizers.
# The leak checker reports leaks only, not its list of the system's that it was told to
# pass over, which tests of a program's standard error would read as output.
SANITIZE_BUILD ?= build-sanitize
test-sanitize: deps
	@cmake -S . -B $(SANITIZE_BUILD) -DGORVIX_TESTS=ON $(WERROR) -DGORVIX_SANITIZE=ON -DGORVIX_FUZZ_IN_TESTS=OFF >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	  ctest --output-on-failure -j $(JOBS) --timeout 900

assets: deps
	@tools/make-assets

# Rewrites every committed reference the tests compare with (the frames of play, the
# launcher in docs/, the page's references in tests/web/golden) from what the program
# shows now; for changes meant to change a picture, such as new art. The tests that
# keep references carry the ctest label golden.
golden: build
	cd $(BUILD) && GORVIX_UPDATE_GOLDEN=1 ctest --output-on-failure -j $(JOBS) -L golden

# Lays out the C and C++ files as .clang-format says (tests/structure/format_check.py
# checks the tree against it and .editorconfig).
format: deps
	@python3 tests/structure/format_check.py --apply .

# Every fuzz target for FUZZ_SECONDS each (build/fuzz holds the clang build).
FUZZ_SECONDS ?= 60
fuzz: build
	@cmake -DSOURCE=$(CURDIR) -DBUILD=$(CURDIR)/$(BUILD)/fuzz -DCC=clang -DCXX=clang++ -P cmake/fuzz_build.cmake
	@for t in $(BUILD)/fuzz/fuzz_*; do \
	  name=$$(basename $$t); name=$${name#fuzz_}; \
	  echo "fuzzing $$name for $(FUZZ_SECONDS) s"; \
	  cmake -DBINARY=$(CURDIR)/$$t -DCORPUS=$(CURDIR)/fuzz/$$name/corpus -DWORK=$(CURDIR)/$(BUILD)/fuzz-work/$$name \
	        -DSECONDS=$(FUZZ_SECONDS) -P cmake/fuzz_run.cmake || exit 1; \
	done

# Mutants of what changed since main's merge base, each built in build-mutate and run
# against the suite; ARGS takes files, folders or a git range and the tool's options
# (tools/mutate/mutate.py --help), e.g. make mutate ARGS="--sample 50 platform/dsound".
mutate: deps
	@python3 tools/mutate/mutate.py $(ARGS)

# The native Windows program, cross-built with mingw-w64: build-windows/gorvix.exe, and
# the zip to unpack anywhere (gorvix.exe with resource/ beside it, a readme and the
# licence), build-windows/gorvix-<version>-windows-x86_64.zip.
WINDOWS_BUILD ?= build-windows
windows:
	@scripts/install-deps windows
	@cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64.cmake \
	  -DGORVIX_TESTS=ON $(WERROR) -DGORVIX_LINUX_BUILD=$(CURDIR)/$(BUILD) >/dev/null
	@cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target gorvix

dist-windows: windows
	@cmake --build $(WINDOWS_BUILD) --target dist -- --no-print-directory | grep '^/.*\.zip$$'

# The Windows build under Wine: the zip's program played, and every replay compared
# with the headless host's (by the Linux build's wine_replay_check); the game also
# compiles as a 32-bit program.
WINDOWS_32_BUILD ?= build-windows-i686
test-windows: dist-windows configure
	@cmake --build $(BUILD) -j $(JOBS) --target wine_replay_check
	@cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target gorvix_other_rc replay_driver message_box_text
	@cmake -S . -B $(WINDOWS_32_BUILD) -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64.cmake \
	  $(WERROR) -DGORVIX_MINGW_TRIPLE=i686-w64-mingw32 >/dev/null
	@cmake --build $(WINDOWS_32_BUILD) -j $(JOBS) --target gorvix gorvix_other_rc
	cd $(WINDOWS_BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

# The page: the game built with Emscripten into a static site in $(WEB_BUILD)/site,
# served on 127.0.0.1 for trying it, and tested in the system's Chromium. Debian's
# Emscripten finds its JavaScript tools among Debian's node modules.
WEB_BUILD ?= build-web
WEB_PORT ?= 8080
WEB_ENV = NODE_PATH=/usr/share/nodejs

web:
	@scripts/install-deps web
	@$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release $(WERROR) >/dev/null
	@$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

# The page's site as a zip with the licence: build-web/gorvix-<version>-web.zip.
dist-web: web
	@cmake --build $(WEB_BUILD) --target dist -- --no-print-directory | grep '^/.*\.zip$$'

serve-web: web
	@python3 tools/web/serve.py $(WEB_BUILD)/site $(WEB_PORT)

# The page tests in each browser, one after the other: the system's Chromium and Firefox
# ESR, headless (WEB_BROWSERS=chromium for one of them).
WEB_BROWSERS ?= chromium firefox
test-web: web
	@status=0; for browser in $(WEB_BROWSERS); do echo "== the page tests in $$browser"; \
	  (cd tests/web && GORVIX_BROWSER=$$browser GORVIX_SITE=$(CURDIR)/$(WEB_BUILD)/site node --test page.test.mjs) || status=1; \
	done; exit $$status

# The page's tick rate at each level, its cost, its load time (on a slow link too) and its size.
bench-web: web
	cd tests/web && GORVIX_SITE=$(CURDIR)/$(WEB_BUILD)/site node $(CURDIR)/bench/web/measure_page.mjs
	cd tests/web && GORVIX_SITE=$(CURDIR)/$(WEB_BUILD)/site CPU_THROTTLE=4 node $(CURDIR)/bench/web/measure_page.mjs
	cd tests/web && GORVIX_SITE=$(CURDIR)/$(WEB_BUILD)/site node $(CURDIR)/bench/web/measure_load.mjs

# The Debian package, build-deb/gorvix_<version>-1_<arch>.deb: the game built with
# Debian's hardening flags for /usr, the program in /usr/games.
DEB_BUILD ?= build-deb
DEB_FLAG = $$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get $(1))
deb:
	@scripts/install-deps dist
	@cmake -S . -B $(DEB_BUILD) -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games \
	  -DCMAKE_C_FLAGS="$(call DEB_FLAG,CPPFLAGS) $(call DEB_FLAG,CFLAGS)" \
	  -DCMAKE_CXX_FLAGS="$(call DEB_FLAG,CPPFLAGS) $(call DEB_FLAG,CXXFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$(call DEB_FLAG,LDFLAGS)" >/dev/null
	@cmake --build $(DEB_BUILD) -j $(JOBS) --target gorvix >/dev/null
	@cmake --build $(DEB_BUILD) --target deb -- --no-print-directory | grep '^/.*\.deb$$'

# Every release file in dist/: the Debian package, the Windows zip, the page's zip and
# the source tarball of HEAD, with their SHA256SUMS.
DIST ?= dist
dist:
	@files=$$($(MAKE) -s --no-print-directory deb dist-windows dist-web source-tarball | grep -E '^/.*\.(deb|zip|tar\.gz)$$') && \
	  rm -rf $(DIST) && mkdir -p $(DIST) && cp $$files $(DIST)/
	@cd $(DIST) && sha256sum -- *.deb *.zip *.tar.gz > SHA256SUMS && ls -l

source-tarball: deb
	@cmake --build $(DEB_BUILD) --target source_tarball -- --no-print-directory | grep '^/.*\.tar\.gz$$'

# The release files checked: their names and sums, lintian on the package, the desktop
# entry and AppStream file it installs validated, the zips' and the tarball's files.
test-dist: dist
	python3 tests/dist/dist_test.py --dist $(DIST) --deb-build $(DEB_BUILD) --source $(CURDIR)

# The package installed by apt-get into a fresh debootstrap --variant=minbase chroot
# (which needs a Debian mirror; DEBIAN_MIRROR=... names another), and played from there
# on a virtual display. Not in CI: it downloads a whole minimal system.
test-deb-install:
	@scripts/install-deps dist
	@deb=$$($(MAKE) -s --no-print-directory deb | grep '^/.*\.deb$$') && \
	  python3 tests/dist/deb_install_test.py --deb $$deb --work $(DEB_BUILD)/chroot

clean:
	rm -rf $(BUILD) $(INSTALL_BUILD) $(DEB_BUILD) $(DIST) $(WINDOWS_BUILD) $(WINDOWS_32_BUILD) $(WEB_BUILD)
