# Korvath: `make run` builds and starts everything, `make test` builds and tests everything.
# Both begin with scripts/setup.sh, which installs what a fresh Debian 12 machine lacks.

PROFILE ?= local
PROFILE_FILE := $(CURDIR)/config/$(PROFILE).env
BUILD_DIR ?= $(CURDIR)/build
SHELL_BUILD := $(BUILD_DIR)/shell-$(PROFILE)
# The end-to-end tests drive the shell through test-only start arguments; only the build made
# for `make test` accepts them (the one build directory switches, rebuilding one file).
TEST_HOOKS ?= OFF

.PHONY: all setup web devserver mediaserver shell build run test install-desktop-entry clean

all: build

setup:
	@bash scripts/setup.sh

web: setup
	@cd web && KORVATH_PROFILE_FILE=$(PROFILE_FILE) npm run --silent build

devserver: setup
	@cd devserver && npm run --silent build

mediaserver: setup
	@cd mediaserver && npm run --silent build

shell: web
	@cmake -S shell -B $(SHELL_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DKORVATH_PROFILE_FILE=$(PROFILE_FILE) -DKORVATH_WEB_DIST=$(CURDIR)/web/dist -DKORVATH_TEST_HOOKS=$(TEST_HOOKS) >/dev/null
	@cmake --build $(SHELL_BUILD)

build: shell devserver mediaserver

run: build install-desktop-entry
	@SHELL_BUILD=$(SHELL_BUILD) bash scripts/run.sh

test: TEST_HOOKS = ON
test: build
	@SHELL_BUILD=$(SHELL_BUILD) bash scripts/test.sh

# Registers the korvath: URL handler for the current user (deep links from the browser).
install-desktop-entry: shell
	@SHELL_BUILD=$(SHELL_BUILD) bash scripts/install-desktop-entry.sh

clean:
	rm -rf $(BUILD_DIR) web/dist devserver/dist mediaserver/dist
