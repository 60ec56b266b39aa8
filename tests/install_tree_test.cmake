# Installs the build into a fresh temporary prefix and runs a headless race from there, with the
# build tree out of reach: the installed program must find its own data.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DAPP_ID=... -P install_tree_test.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${installed}")
endif()

foreach(file bin/motorcycle share/motorcycle/art/manifest.json share/motorcycle/sound/RaceMusic.mid
             share/motorcycle/icons/128x128.png share/motorcycle/screenshots/race.png
             share/applications/${APP_ID}.desktop share/metainfo/${APP_ID}.metainfo.xml
             share/man/man6/motorcycle.6.gz share/doc/motorcycle/copyright share/doc/motorcycle/changelog.gz
             share/icons/hicolor/scalable/apps/motorcycle.svg share/icons/hicolor/48x48/apps/motorcycle.png
             share/icons/hicolor/256x256/apps/motorcycle.png)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

# Run from elsewhere, through a copy of the prefix, so nothing of the build tree can be found.
file(REMOVE_RECURSE ${PREFIX}-moved)
file(RENAME ${PREFIX} ${PREFIX}-moved)
execute_process(COMMAND ${PREFIX}-moved/bin/motorcycle --headless --race 11 --frames 300 --dump-state
                        --save-dir ${PREFIX}-moved/save
                WORKING_DIRECTORY ${PREFIX}-moved
                RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE_RECURSE ${PREFIX}-moved)
if(NOT ran EQUAL 0)
  message(FATAL_ERROR "the installed program failed (${ran}): ${err}")
endif()
if(NOT out MATCHES "\"frame\": *300[,}]")
  message(FATAL_ERROR "the installed program did not run 300 frames: ${out}")
endif()
