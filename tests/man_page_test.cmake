# The manual page and --help name the same options, and the page's title the version that
# --version prints.
#   cmake -DPROGRAM=... -DMAN_PAGE=... -P man_page_test.cmake
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE helped)
execute_process(COMMAND ${PROGRAM} --version OUTPUT_VARIABLE version RESULT_VARIABLE versioned)
if(NOT helped EQUAL 0 OR NOT versioned EQUAL 0)
  message(FATAL_ERROR "--help (${helped}) or --version (${versioned}) failed")
endif()
file(READ ${MAN_PAGE} page)
# roff writes a hyphen in an option as \-.
string(REPLACE "\\-" "-" page "${page}")

foreach(text help page)
  string(REGEX MATCHALL "(^|[^a-z-])(--?[a-z][a-z-]*)" found "${${text}}")
  set(${text}_options)
  foreach(match ${found})
    string(REGEX MATCH "--?[a-z][a-z-]*" option "${match}")
    list(APPEND ${text}_options ${option})
  endforeach()
  list(REMOVE_DUPLICATES ${text}_options)
  list(SORT ${text}_options)
endforeach()
if(NOT help_options STREQUAL page_options)
  message(FATAL_ERROR "--help and the manual page name different options:\n  --help: ${help_options}\n  page:   ${page_options}")
endif()

string(REGEX MATCH "^motorcycle ([^\n]*)" _ "${version}")
if(NOT page MATCHES "^\\.TH MOTORCYCLE 6 [^\n]*\"motorcycle ${CMAKE_MATCH_1}\"")
  message(FATAL_ERROR "the manual page's title does not name version ${CMAKE_MATCH_1}")
endif()
