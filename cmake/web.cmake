# The web build (the web preset, Emscripten): no threads, libcurl, GoogleTest or Google
# Benchmark. Debian's nlohmann-json and stb headers come through folders holding only them,
# so the host's C library headers stay out of the compile.
set(WEB_HEADERS ${CMAKE_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${WEB_HEADERS})
file(CREATE_LINK /usr/include/nlohmann ${WEB_HEADERS}/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${WEB_HEADERS})

# Without pthreads std::thread cannot start: the engine's work runs at frame boundaries.
add_library(Threads::Threads INTERFACE IMPORTED)

# The game catches no exceptions (one thrown ends the program, as natively), so none are
# caught here either: catching would route every call that may throw from a function with
# destructors through a JavaScript wrapper, a sixth of the game's time. The node tests turn
# catching on for themselves.
add_link_options(-sALLOW_MEMORY_GROWTH=1)

# Programs run by node (the headless runner and the build's tools) see the real file system.
set(CORNERED_NODE_LINK_OPTIONS -sNODERAWFS=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1)
