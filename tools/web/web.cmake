# The WebAssembly build's targets (tools/web/build.sh configures it with
# emcmake): the game as a page's script with its data package, and the
# headless player for node.

# The data the game reads, packed into orbrail.data and loaded with the page.
# The shipped levels go aside: the page copies them into the player's levels
# directory, which the browser keeps (tools/web/page.js).
set(ORBRAIL_WEB_DATA
  "${CMAKE_SOURCE_DIR}/data/gfx@/orbrail/gfx"
  "${CMAKE_SOURCE_DIR}/data/snd@/orbrail/snd"
  "${CMAKE_SOURCE_DIR}/data/themes@/orbrail/themes"
  "${CMAKE_SOURCE_DIR}/data/levels@/orbrail/shipped/levels")
file(GLOB_RECURSE ORBRAIL_WEB_DATA_FILES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/data/gfx/* ${CMAKE_SOURCE_DIR}/data/snd/* ${CMAKE_SOURCE_DIR}/data/themes/*
  ${CMAKE_SOURCE_DIR}/data/levels/*)
foreach(entry ${ORBRAIL_WEB_DATA})
  target_link_options(orbrail PRIVATE "SHELL:--preload-file \"${entry}\"")
endforeach()
target_link_options(orbrail PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  "SHELL:--pre-js \"${CMAKE_SOURCE_DIR}/tools/web/page.js\"")
set_property(TARGET orbrail APPEND PROPERTY LINK_DEPENDS
  ${ORBRAIL_WEB_DATA_FILES} ${CMAKE_SOURCE_DIR}/tools/web/page.js)

# Reads and writes the real files of the directory it runs in, as the
# desktop's does, and ends with its exit code.
target_link_options(orbrail-sim PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  -sNODERAWFS=1
  -sENVIRONMENT=node
  -sEXIT_RUNTIME=1)
