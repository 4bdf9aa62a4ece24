# Run by CPack once the game component is staged, before the Debian package is
# made: Debian keeps games in /usr/games, not /usr/bin. The program still finds
# its data in ../share/ivromel.
file(GLOB_RECURSE programs "${CPACK_TEMPORARY_DIRECTORY}/*ivromel-game")
list(FILTER programs INCLUDE REGEX "/bin/ivromel-game$")
foreach(program ${programs})
  get_filename_component(bin ${program} DIRECTORY)
  get_filename_component(prefix ${bin} DIRECTORY)
  file(MAKE_DIRECTORY ${prefix}/games)
  file(RENAME ${program} ${prefix}/games/ivromel-game)
  file(GLOB left "${bin}/*")
  if(NOT left)
    file(REMOVE_RECURSE ${bin})
  endif()
endforeach()
if(NOT programs)
  message(FATAL_ERROR "The staged package holds no bin/ivromel-game under ${CPACK_TEMPORARY_DIRECTORY}")
endif()
