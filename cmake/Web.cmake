# The browser build (configured with emcmake; scripts/web does it all): the engine, the game and
# its content as one page, ${PS_WEB_OUT}/index.html, with everything it loads beside it.
# The libraries come from scripts/web-deps (found through CMAKE_PREFIX_PATH); the content is the
# asset folder a desktop build made, given as PS_WEB_ASSETS (build-time tools cannot run as
# WebAssembly).
set(PS_WEB_ASSETS "" CACHE PATH "The asset folder of a desktop build (its ps_assets target)")
set(PS_WEB_OUT "${CMAKE_BINARY_DIR}/page" CACHE PATH "Where the page is written")
if(NOT IS_DIRECTORY "${PS_WEB_ASSETS}" OR NOT EXISTS "${PS_WEB_ASSETS}/manifest")
  message(FATAL_ERROR "PS_WEB_ASSETS (${PS_WEB_ASSETS}) is not a built asset folder: build ps_assets in a desktop build first (scripts/web does)")
endif()

# Inside the page the content sits at /assets of the page's file system.
target_compile_definitions(platform PUBLIC PS_ASSET_DIR="/assets")
# JSON reads may throw on a damaged file; the handlers that turn that into a message need them.
target_compile_options(platform PUBLIC -fexceptions)
# libc++ 13 has coroutines only under std::experimental, which platform/time/Coroutine.h maps on
# purpose; clang 14 warns at every co_await about that.
target_compile_options(platform PUBLIC -Wno-deprecated-experimental-coroutine)
target_link_options(platform PUBLIC -fexceptions)

find_package(SDL2 REQUIRED)
file(GLOB PS_SDL_SOURCES CONFIGURE_DEPENDS platform/backend/sdl/*.cpp)
list(FILTER PS_SDL_SOURCES EXCLUDE REGEX "/(OpenAddress|SdlDevice|SdlHaptics)\\.cpp$")
file(GLOB PS_WEB_SOURCES CONFIGURE_DEPENDS platform/backend/web/*.cpp)
# The desktop's opener check is the web's too; its process start is not built here.
add_library(platform_web STATIC ${PS_SDL_SOURCES} ${PS_WEB_SOURCES} platform/backend/sdl/OpenAddress.cpp)
target_compile_options(platform_web PRIVATE ${PS_WARNINGS})
target_link_libraries(platform_web PUBLIC platform SDL2::SDL2-static)
target_compile_definitions(platform_web PUBLIC PS_WITH_SDL=1)

add_executable(penguin-shaft app/WebMain.cpp app/GameSetup.cpp app/Options.cpp app/RunKeeper.cpp app/InputRecorder.cpp
  app/RunRecord.cpp app/RunOutbox.cpp app/WebLeaderboard.cpp)
target_compile_options(penguin-shaft PRIVATE ${PS_WARNINGS})
target_link_libraries(penguin-shaft PRIVATE game platform_web)
set(PS_WEB_SHELL ${CMAKE_SOURCE_DIR}/app/web/shell.html)
set_target_properties(penguin-shaft PROPERTIES
  OUTPUT_NAME index SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY ${PS_WEB_OUT}
  LINK_DEPENDS "${PS_WEB_SHELL}")
target_link_options(penguin-shaft PRIVATE
  --shell-file ${PS_WEB_SHELL} -sMINIFY_HTML=0
  --preload-file ${PS_WEB_ASSETS}@/assets
  -lidbfs.js -sFORCE_FILESYSTEM=1
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sENVIRONMENT=web -sEXPORTED_RUNTIME_METHODS=[]
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
  # What SDL's sound calls in the page's JavaScript (from a file: the names hold "$").
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/app/web/page-library.json)
# The content changes the data file without touching the program: link again when it does.
file(GLOB_RECURSE PS_WEB_ASSET_FILES CONFIGURE_DEPENDS ${PS_WEB_ASSETS}/*)
set_property(TARGET penguin-shaft APPEND PROPERTY LINK_DEPENDS ${PS_WEB_ASSET_FILES})
# Debian's emscripten runs its JavaScript tools with node, which finds their modules (acorn)
# only through NODE_PATH; set here so a plain `cmake --build` links as scripts/web does.
set_property(TARGET penguin-shaft PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")

# --- installable and offline: the manifest, its icons, the service worker ---------------------
# The icons are the desktop icon's drawing on a full tile with a margin, so a launcher's mask
# (a circle, a squircle) never cuts the penguin or the walls.
find_program(PS_RSVG_CONVERT rsvg-convert NO_CMAKE_FIND_ROOT_PATH)
if(NOT PS_RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert not found: install the Debian package librsvg2-bin (scripts/setup does)")
endif()
set(PS_WEB_ICON_SVG ${CMAKE_SOURCE_DIR}/packaging/penguin-shaft.svg)
set(PS_WEB_OFFLINE_FILES ${PS_WEB_OUT}/manifest.webmanifest)
foreach(size 192 512)
  math(EXPR drawn "${size} * 72 / 100")
  math(EXPR margin "(${size} - ${drawn}) / 2")
  add_custom_command(OUTPUT ${PS_WEB_OUT}/icon-${size}.png
    COMMAND ${PS_RSVG_CONVERT} -w ${drawn} -h ${drawn} --page-width ${size} --page-height ${size}
            --left ${margin} --top ${margin} -b "#123a63" ${PS_WEB_ICON_SVG} -o ${PS_WEB_OUT}/icon-${size}.png
    DEPENDS ${PS_WEB_ICON_SVG}
    COMMENT "Web icon ${size}x${size}"
    VERBATIM)
  list(APPEND PS_WEB_OFFLINE_FILES ${PS_WEB_OUT}/icon-${size}.png)
endforeach()
add_custom_command(OUTPUT ${PS_WEB_OUT}/manifest.webmanifest
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/app/web/manifest.webmanifest ${PS_WEB_OUT}/manifest.webmanifest
  DEPENDS ${CMAKE_SOURCE_DIR}/app/web/manifest.webmanifest)
# The worker is written last, from the finished page: run on every build (hashing is quick), it
# names its cache after what the page's files are now.
add_custom_target(ps_web_offline ALL
  COMMAND ${CMAKE_COMMAND} -DPAGE=${PS_WEB_OUT} -DTEMPLATE=${CMAKE_SOURCE_DIR}/app/web/sw.js.in
          -P ${CMAKE_SOURCE_DIR}/cmake/WebServiceWorker.cmake
  DEPENDS ${PS_WEB_OFFLINE_FILES} ${CMAKE_SOURCE_DIR}/app/web/sw.js.in ${CMAKE_SOURCE_DIR}/cmake/WebServiceWorker.cmake
  VERBATIM)
add_dependencies(ps_web_offline penguin-shaft)
# The headless runner under Node.js, from the same engine and game libraries as the page (the
# same objects, so the same compiler flags): `node ${PS_WEB_NODE_OUT}/penguin-shaft.js
# --headless ...` takes the native binary's arguments and prints the same state lines. File
# arguments (--script, --out, --data-dir) use the real file system (NODERAWFS); the content is
# copied beside the script, where app/web/node-pre.js points the asset search.
set(PS_WEB_NODE_OUT "${PS_WEB_OUT}-node" CACHE PATH "Where the Node.js headless runner is written")
add_executable(penguin-shaft-node app/main.cpp app/HeadlessMain.cpp app/GameSetup.cpp app/Options.cpp
  app/InputRecorder.cpp app/RunKeeper.cpp app/RunRecord.cpp)
target_compile_options(penguin-shaft-node PRIVATE ${PS_WARNINGS})
target_link_libraries(penguin-shaft-node PRIVATE game)
set(PS_WEB_NODE_PRE ${CMAKE_SOURCE_DIR}/app/web/node-pre.js)
set_target_properties(penguin-shaft-node PROPERTIES
  OUTPUT_NAME penguin-shaft SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${PS_WEB_NODE_OUT}
  LINK_DEPENDS "${PS_WEB_NODE_PRE}")
target_link_options(penguin-shaft-node PRIVATE
  --pre-js ${PS_WEB_NODE_PRE}
  # Compiled at start from the file: this emscripten would fetch() the file's path, which a
  # Node with fetch refuses as an address.
  -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sWASM_ASYNC_COMPILATION=0
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB)
set_property(TARGET penguin-shaft-node PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")
add_custom_command(TARGET penguin-shaft-node POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${PS_WEB_NODE_OUT}/assets
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PS_WEB_ASSETS} ${PS_WEB_NODE_OUT}/assets
  VERBATIM)
