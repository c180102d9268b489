# Host names of this edition's service. They are build settings; the defaults point at the
# local service (localservice/) that the run command starts on loopback.
set(HOLVIK_AUTH_HOST "localhost:29811" CACHE STRING "authentication server (host[:port])")
set(HOLVIK_DISPATCHER_HOST "${HOLVIK_AUTH_HOST}" CACHE STRING "dispatcher (host[:port])")
set(HOLVIK_EDGE_HOST "localhost:29812" CACHE STRING "edge server (host[:port])")
set(HOLVIK_EVENT_HOST "localhost:29813" CACHE STRING "event server (host[:port])")
set(HOLVIK_FILE_HOST "localhost:29814" CACHE STRING "file server (host[:port])")
set(HOLVIK_WEB_HOST "localhost:29815" CACHE STRING "web pages of the service (host[:port])")
set(HOLVIK_CLOUD_WEB_HOST "localhost:29815" CACHE STRING "web pages of the cloud storage (host[:port])")
configure_file(${CMAKE_SOURCE_DIR}/app/EditionBuildSettings.h.in
    ${CMAKE_BINARY_DIR}/generated/app/EditionBuildSettings.h @ONLY)
