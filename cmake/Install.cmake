# Installation as a desktop game. With the default directories:
#
#   <prefix>/games/orbrail                       launcher: what players and the menu start
#   <prefix>/lib/games/orbrail/orbrail           the game itself, started by the launcher only
#   <prefix>/share/games/orbrail/                gfx/, snd/, levels/, themes/
#   <prefix>/share/applications/orbrail.desktop
#   <prefix>/share/icons/hicolor/NxN/apps/orbrail.png
#   <prefix>/share/man/man6/orbrail.6
#   <prefix>/share/doc/orbrail/CREDITS
#
# The game finds its data through "../gfx/" and its siblings and writes into its
# working directory, so it is only of use started in a player's directory that
# the launcher prepares. That is why the real binary stays off PATH, in a
# directory of its own, and the launcher takes its name.

include(GNUInstallDirs)

set(ORBRAIL_INSTALL_GAMESDIR "games" CACHE STRING
    "Directory of the launcher (relative to the install prefix, or absolute)")
set(ORBRAIL_INSTALL_LIBEXECDIR "lib/games/orbrail" CACHE STRING
    "Directory of the game's binary (relative to the install prefix, or absolute)")
set(ORBRAIL_INSTALL_DATADIR "${CMAKE_INSTALL_DATADIR}/games/orbrail" CACHE STRING
    "Directory of the game's data (relative to the install prefix, or absolute)")

install(TARGETS orbrail RUNTIME DESTINATION "${ORBRAIL_INSTALL_LIBEXECDIR}")

install(DIRECTORY DESTINATION "${ORBRAIL_INSTALL_DATADIR}")
install(DIRECTORY
          "${CMAKE_SOURCE_DIR}/data/gfx"
          "${CMAKE_SOURCE_DIR}/data/snd"
          "${CMAKE_SOURCE_DIR}/data/levels"
          "${CMAKE_SOURCE_DIR}/data/themes"
        DESTINATION "${ORBRAIL_INSTALL_DATADIR}")

# The data carries the icon at some sizes, desktop/icons/ (tools/make_icons.py)
# at the others; each file is named after its size.
file(GLOB ORBRAIL_ICONS
  "${CMAKE_SOURCE_DIR}/data/icons/orbrail-*.png"
  "${CMAKE_SOURCE_DIR}/desktop/icons/orbrail-*.png")
foreach(icon ${ORBRAIL_ICONS})
  get_filename_component(icon_name "${icon}" NAME_WE)
  string(REGEX REPLACE "^orbrail-" "" icon_size "${icon_name}")
  install(FILES "${icon}"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${icon_size}x${icon_size}/apps"
          RENAME orbrail.png)
endforeach()

install(FILES "${CMAKE_SOURCE_DIR}/data/CREDITS" DESTINATION "${CMAKE_INSTALL_DOCDIR}" OPTIONAL)

install(FILES "${CMAKE_SOURCE_DIR}/doc/orbrail.6" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")

# The launcher and the desktop entry name absolute paths. They are written at
# install time, so that they name the prefix really installed to, which
# `cmake --install --prefix` may change after configuring.
install(CODE "
set(ORBRAIL_TEMPLATE_DIR [==[${CMAKE_SOURCE_DIR}/desktop]==])
set(ORBRAIL_GENERATED_DIR [==[${CMAKE_BINARY_DIR}/install-generated]==])
set(ORBRAIL_GAMESDIR [==[${ORBRAIL_INSTALL_GAMESDIR}]==])
set(ORBRAIL_LIBEXECDIR [==[${ORBRAIL_INSTALL_LIBEXECDIR}]==])
set(ORBRAIL_DATADIR [==[${ORBRAIL_INSTALL_DATADIR}]==])
set(ORBRAIL_APPLICATIONSDIR [==[${CMAKE_INSTALL_DATADIR}/applications]==])
set(ORBRAIL_BINARY_NAME [==[$<TARGET_FILE_NAME:orbrail>]==])
")
install(CODE [[
foreach(dir_var ORBRAIL_GAMESDIR ORBRAIL_LIBEXECDIR ORBRAIL_DATADIR ORBRAIL_APPLICATIONSDIR)
  if(NOT IS_ABSOLUTE "${${dir_var}}")
    set(${dir_var} "${CMAKE_INSTALL_PREFIX}/${${dir_var}}")
  endif()
  if("${${dir_var}}" MATCHES "[\n\r]")
    message(FATAL_ERROR "Orbrail cannot be installed under a path with a line break: ${${dir_var}}")
  endif()
endforeach()
set(launcher "${ORBRAIL_GAMESDIR}/orbrail")

# Shell words in single quotes: only a single quote needs care.
string(REPLACE "'" "'\\''" quoted "${ORBRAIL_DATADIR}")
set(ORBRAIL_SH_DATADIR "'${quoted}'")
string(REPLACE "'" "'\\''" quoted "${ORBRAIL_LIBEXECDIR}/${ORBRAIL_BINARY_NAME}")
set(ORBRAIL_SH_BINARY "'${quoted}'")

# Desktop entry values: Exec quotes an argument holding anything unusual and
# escapes \ " ` $ in it; then every value escapes its backslashes again.
if(launcher MATCHES "^[A-Za-z0-9_./+,:@=-]+$")
  set(exec "${launcher}")
else()
  string(REGEX REPLACE "([\\\"`$])" "\\\\\\1" exec "${launcher}")
  set(exec "\"${exec}\"")
endif()
string(REPLACE "\\" "\\\\" ORBRAIL_DESKTOP_EXEC "${exec}")
string(REPLACE "%" "%%" ORBRAIL_DESKTOP_EXEC "${ORBRAIL_DESKTOP_EXEC}")
string(REPLACE "\\" "\\\\" ORBRAIL_DESKTOP_TRYEXEC "${launcher}")

# One generated copy per prefix, so installs to two prefixes at once from
# one build do not write over each other's files.
string(MD5 prefix_key "${CMAKE_INSTALL_PREFIX}")
set(generated "${ORBRAIL_GENERATED_DIR}/${prefix_key}")
configure_file("${ORBRAIL_TEMPLATE_DIR}/orbrail.in" "${generated}/orbrail" @ONLY)
configure_file("${ORBRAIL_TEMPLATE_DIR}/orbrail.desktop.in" "${generated}/orbrail.desktop" @ONLY)
file(INSTALL DESTINATION "${ORBRAIL_GAMESDIR}" TYPE PROGRAM FILES "${generated}/orbrail")
file(INSTALL DESTINATION "${ORBRAIL_APPLICATIONSDIR}" TYPE FILE FILES "${generated}/orbrail.desktop")
]])
