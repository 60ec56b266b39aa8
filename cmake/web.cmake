# The browser build (emcmake cmake): the same game code with the platform's web backend in place of
# the desktop one. The art and the glyph page come from a native build
# (MOTORCYCLE_NATIVE_DIR), whose art compiler runs on this machine.

set(MOTORCYCLE_NATIVE_DIR "${CMAKE_SOURCE_DIR}/build" CACHE PATH "native build that holds the compiled art")
set(SOUND_FONT "/usr/share/sounds/sf2/TimGM6mb.sf2" CACHE FILEPATH "General MIDI soundfont the music is rendered with")
find_program(FLUIDSYNTH fluidsynth REQUIRED)
find_program(OGGENC oggenc REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(PNGQUANT pngquant REQUIRED)

# EM_ASM blocks name their arguments $0, $1, ... Exceptions are WebAssembly's own: the JavaScript
# kind routes every call that may unwind through a JavaScript trampoline, and reading the art
# manifest and setting up the game took half as long again with it.
add_compile_options(-Wall -Wextra -Wpedantic -Werror -Wno-dollar-in-identifier-extension -fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# Header-only libraries from the system, without the rest of /usr/include (its C library is not
# the one emscripten compiles against).
set(WEB_INCLUDE ${CMAKE_BINARY_DIR}/system-include)
file(MAKE_DIRECTORY ${WEB_INCLUDE})
file(CREATE_LINK /usr/include/nlohmann ${WEB_INCLUDE}/nlohmann SYMBOLIC)
file(CREATE_LINK /usr/include/stb ${WEB_INCLUDE}/stb SYMBOLIC)

# The platform library by folder: the desktop's own folders, sdl/ (SDL2 and its libraries) and
# sqlite/ (the SQLite store), are left out; web/ holds the browser's backend in their place. Every
# other folder is shared.
file(GLOB_RECURSE PLATFORM_SOURCES CONFIGURE_DEPENDS src/platform/*.cpp)
list(FILTER PLATFORM_SOURCES EXCLUDE REGEX "/src/platform/(.*/)?(sdl|sqlite)/")
add_library(platform STATIC ${PLATFORM_SOURCES})
target_include_directories(platform PUBLIC src)
target_include_directories(platform SYSTEM PUBLIC ${WEB_INCLUDE})

file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS src/race/*.cpp src/tracks/*.cpp src/career/*.cpp src/shell/*.cpp)
add_library(game STATIC ${GAME_SOURCES})
target_include_directories(game PUBLIC src)
target_link_libraries(game PUBLIC platform)

# --- the package: the start-up part (the art's manifest, the glyph page and the list of pieces)
# is preloaded into the program's file system; every atlas page and every music piece (rendered to
# Ogg Vorbis: the MIDI synthesizer does not run in the browser) is a piece of its own beside it,
# which the page fetches when the game first asks for that file (page/pieces.js).
set(WEB_DATA ${CMAKE_BINARY_DIR}/data)
set(WEB_DATA_STAMP ${CMAKE_BINARY_DIR}/data.stamp)
set(WEB_ART_STAGE ${CMAKE_BINARY_DIR}/art-stage)
set(NATIVE_ART ${MOTORCYCLE_NATIVE_DIR}/art)
file(GLOB MUSIC_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/sound/*.mid)
set(MUSIC_OUTPUTS)
foreach(source ${MUSIC_SOURCES})
  get_filename_component(stem ${source} NAME_WE)
  set(ogg ${CMAKE_BINARY_DIR}/sound/${stem}.ogg)
  add_custom_command(OUTPUT ${ogg}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/music_render/render.py ${SOUND_FONT} ${source} ${ogg}
            ${CMAKE_BINARY_DIR}/music
    DEPENDS ${source} ${CMAKE_SOURCE_DIR}/tools/music_render/render.py
    COMMENT "Rendering ${stem} to Ogg Vorbis" VERBATIM)
  list(APPEND MUSIC_OUTPUTS ${ogg})
endforeach()
add_custom_command(OUTPUT ${WEB_DATA_STAMP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${WEB_ART_STAGE} ${WEB_DATA} ${CMAKE_BINARY_DIR}/art
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${NATIVE_ART} ${WEB_ART_STAGE}
  # The pages go over the network: 8-bit palettes with dithering make them a third of the size.
  # pngquant leaves a page as it is when it cannot keep the quality (exit 98) or would grow it (99).
  COMMAND sh -c "cd ${WEB_ART_STAGE} && ls page*.png | xargs -P 4 -n 4 ${PNGQUANT} --force --skip-if-larger --quality=70-95 --speed 3 --ext .png || true"
  COMMAND ${MOTORCYCLE_NATIVE_DIR}/artc --glyphs --out ${WEB_ART_STAGE}
  COMMAND ${CMAKE_COMMAND} -DSTAGE=${WEB_ART_STAGE} -DDATA=${WEB_DATA} -DSERVED=${CMAKE_BINARY_DIR}
          -P ${CMAKE_SOURCE_DIR}/cmake/web_pieces.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${WEB_DATA_STAMP}
  DEPENDS ${NATIVE_ART}/manifest.json ${MOTORCYCLE_NATIVE_DIR}/artc ${MUSIC_OUTPUTS} ${CMAKE_SOURCE_DIR}/cmake/web_pieces.cmake
  COMMENT "Gathering the art, rendering the glyph page and listing the pieces" VERBATIM)
add_custom_target(web_data DEPENDS ${WEB_DATA_STAMP} ${MUSIC_OUTPUTS})

file(GLOB APP_SOURCES CONFIGURE_DEPENDS src/app/*.cpp)
add_executable(motorcycle ${APP_SOURCES})
target_link_libraries(motorcycle PRIVATE game)
# The data package is mounted at the root of the program's file system, beside the program.
target_compile_definitions(motorcycle PRIVATE MOTORCYCLE_VERSION="${PROJECT_VERSION}" MOTORCYCLE_DATA_FROM_BIN=".")
set_target_properties(motorcycle PROPERTIES SUFFIX ".js")
set(PAGE_DIR ${CMAKE_SOURCE_DIR}/src/platform/web/page)
target_link_options(motorcycle PRIVATE
  -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=[FS,IDBFS,addRunDependency,removeRunDependency,UTF8ToString,stringToUTF8,lengthBytesUTF8]
  "SHELL:--preload-file ${WEB_DATA}@/")
add_dependencies(motorcycle web_data)
set_property(TARGET motorcycle APPEND PROPERTY LINK_DEPENDS ${WEB_DATA_STAMP})

# The page beside the program, with its manifest and the game's icon (rendered by the native
# build) for installing it on a phone.
foreach(page_file index.html page.css page.js pieces.js manifest.webmanifest)
  configure_file(${PAGE_DIR}/${page_file} ${CMAKE_BINARY_DIR}/${page_file} COPYONLY)
endforeach()
set(WEB_ICONS)
foreach(size 192 512)
  set(icon ${CMAKE_BINARY_DIR}/icon-${size}.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E copy ${MOTORCYCLE_NATIVE_DIR}/icons/${size}x${size}.png ${icon}
    DEPENDS ${MOTORCYCLE_NATIVE_DIR}/icons/${size}x${size}.png VERBATIM)
  list(APPEND WEB_ICONS ${icon})
endforeach()

# The service worker keeps this build's start-up files for later visits and for playing offline
# (the page keeps the pieces it fetched itself); its version follows the files, so it is written
# after the program is linked.
set(PACKAGE_FILES index.html page.css page.js pieces.js manifest.webmanifest icon-192.png icon-512.png
    motorcycle.js motorcycle.wasm motorcycle.data)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/sw.js
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PAGE_DIR}/sw.js.in -DOUTPUT=${CMAKE_BINARY_DIR}/sw.js -DDIR=${CMAKE_BINARY_DIR}
          "-DFILES=${PACKAGE_FILES}" -P ${CMAKE_SOURCE_DIR}/cmake/service_worker.cmake
  DEPENDS motorcycle ${WEB_ICONS} ${PAGE_DIR}/sw.js.in ${CMAKE_SOURCE_DIR}/cmake/service_worker.cmake
          ${PAGE_DIR}/index.html ${PAGE_DIR}/page.css ${PAGE_DIR}/page.js ${PAGE_DIR}/pieces.js ${PAGE_DIR}/manifest.webmanifest
  COMMENT "Writing the service worker" VERBATIM)
add_custom_target(web_page ALL DEPENDS ${CMAKE_BINARY_DIR}/sw.js)
