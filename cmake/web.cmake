# The browser build (emcmake cmake): the same game code with the platform's web backend in place of
# the desktop one. The art and the glyph page come from a native build
# (MOTORCYCLE_NATIVE_DIR), whose art compiler runs on this machine.

set(MOTORCYCLE_NATIVE_DIR "${CMAKE_SOURCE_DIR}/build" CACHE PATH "native build that holds the compiled art")
set(SOUND_FONT "/usr/share/sounds/sf2/TimGM6mb.sf2" CACHE FILEPATH "General MIDI soundfont the music is rendered with")
find_program(FLUIDSYNTH fluidsynth REQUIRED)
find_program(OGGENC oggenc REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(PNGQUANT pngquant REQUIRED)

# EM_ASM blocks name their arguments $0, $1, ...
add_compile_options(-Wall -Wextra -Wpedantic -Werror -Wno-dollar-in-identifier-extension -fexceptions)
add_link_options(-fexceptions)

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

# --- the data package: the compiled art with the glyph page, and the music rendered to Ogg Vorbis
# (the MIDI synthesizer does not run in the browser).
set(WEB_DATA ${CMAKE_BINARY_DIR}/data)
set(WEB_DATA_STAMP ${CMAKE_BINARY_DIR}/data.stamp)
set(NATIVE_ART ${MOTORCYCLE_NATIVE_DIR}/art)
file(GLOB MUSIC_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/sound/*.mid)
set(MUSIC_OUTPUTS)
foreach(source ${MUSIC_SOURCES})
  get_filename_component(stem ${source} NAME_WE)
  set(ogg ${WEB_DATA}/sound/${stem}.ogg)
  add_custom_command(OUTPUT ${ogg}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/music_render/render.py ${SOUND_FONT} ${source} ${ogg}
            ${CMAKE_BINARY_DIR}/music
    DEPENDS ${source} ${CMAKE_SOURCE_DIR}/tools/music_render/render.py
    COMMENT "Rendering ${stem} to Ogg Vorbis" VERBATIM)
  list(APPEND MUSIC_OUTPUTS ${ogg})
endforeach()
add_custom_command(OUTPUT ${WEB_DATA_STAMP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${WEB_DATA}/art
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${NATIVE_ART} ${WEB_DATA}/art
  # The pages go over the network: 8-bit palettes with dithering make them a third of the size.
  # pngquant leaves a page as it is when it cannot keep the quality (exit 98) or would grow it (99).
  COMMAND sh -c "cd ${WEB_DATA}/art && ls page*.png | xargs -P 4 -n 4 ${PNGQUANT} --force --skip-if-larger --quality=70-95 --speed 3 --ext .png || true"
  COMMAND ${MOTORCYCLE_NATIVE_DIR}/artc --glyphs --out ${WEB_DATA}/art
  COMMAND ${CMAKE_COMMAND} -E touch ${WEB_DATA_STAMP}
  DEPENDS ${NATIVE_ART}/manifest.json ${MOTORCYCLE_NATIVE_DIR}/artc
  COMMENT "Gathering the art and rendering the glyph page" VERBATIM)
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

# The page beside the program.
foreach(page_file index.html page.css page.js)
  configure_file(${PAGE_DIR}/${page_file} ${CMAKE_BINARY_DIR}/${page_file} COPYONLY)
endforeach()
