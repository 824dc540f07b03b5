# Installs the interface's Node modules with `npm ci`, but only when they are missing or
# older than the lock file: a clean install takes a while, a check takes nothing.
#   -DUI_DIR=<ui folder> -DNPM=<npm> -DSTAMP=<file touched after an install>
set(lock "${UI_DIR}/package-lock.json")
set(installed "${UI_DIR}/node_modules/.package-lock.json")
set(stale FALSE)
if(NOT EXISTS "${installed}")
  set(stale TRUE)
elseif("${lock}" IS_NEWER_THAN "${installed}" OR "${UI_DIR}/package.json" IS_NEWER_THAN "${installed}")
  set(stale TRUE)
endif()
if(stale)
  message(STATUS "ui: npm ci")
  execute_process(
    COMMAND "${NPM}" ci --no-audit --no-fund --loglevel=error
    WORKING_DIRECTORY "${UI_DIR}"
    RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "ui: npm ci failed (${rc})")
  endif()
  file(TOUCH "${installed}")
endif()
if(stale OR NOT EXISTS "${STAMP}")
  file(TOUCH "${STAMP}")
endif()
