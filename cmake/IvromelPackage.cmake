# The engine as a game's own project uses it: its libraries under the names
# Ivromel::core, Ivromel::effects, ... both in this build (for a project that
# adds this repository with add_subdirectory) and, with IVROMEL_INSTALL,
# installed by cmake --install with their headers, the data folder and a
# package file (for a project that calls find_package(Ivromel)).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(IVROMEL_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/ivromel)
set(IVROMEL_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/ivromel)
set(IVROMEL_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Ivromel)

# Ivromel::<name>: the library's name without the "ivromel_" of the build.
# Installed, every file is libivromel_<name>.a, beside other packages' libraries.
set(IVROMEL_ENGINE_LIBRARIES
  corvane
  particles
  ivromel_input
  ivromel_audio
  ivromel_openal
  ivromel_gui
  ivromel_entities
  ivromel_effects
  ivromel_core
  ivromel_levels
  ivromel_start)
foreach(library ${IVROMEL_ENGINE_LIBRARIES})
  string(REGEX REPLACE "^ivromel_" "" name ${library})
  set_target_properties(${library} PROPERTIES EXPORT_NAME ${name} OUTPUT_NAME ivromel_${name})
  add_library(Ivromel::${name} ALIAS ${library})
  if(IVROMEL_SANITIZE)
    # A program that links the instrumented libraries needs the sanitizers' run time.
    target_link_options(${library} INTERFACE -fsanitize=address,undefined)
  endif()
endforeach()

if(NOT IVROMEL_INSTALL)
  return()
endif()

# A game developer's files are the component "development"; the data, which
# the installed game reads too, the component "game" (GamePackage.cmake).
install(TARGETS ${IVROMEL_ENGINE_LIBRARIES} EXPORT IvromelTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
  INCLUDES DESTINATION ${IVROMEL_INSTALL_INCLUDEDIR})
install(EXPORT IvromelTargets NAMESPACE Ivromel:: DESTINATION ${IVROMEL_INSTALL_CMAKEDIR} COMPONENT development)

# The headers keep their folders, so that "states/IGameState.h" and
# "corvane/logging/Logger.h" include as they do here.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/src/ DESTINATION ${IVROMEL_INSTALL_INCLUDEDIR} COMPONENT development
  FILES_MATCHING PATTERN "*.h"
  PATTERN "tests" EXCLUDE)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/libs/ DESTINATION ${IVROMEL_INSTALL_INCLUDEDIR} COMPONENT development
  FILES_MATCHING PATTERN "*.h")

# The data folder, generated and hand-written files alike; what the programs
# leave in the build's data folder (screenshots, logs) stays there.
get_target_property(data_files data IVROMEL_DATA_FILES)
foreach(file ${data_files})
  file(RELATIVE_PATH relative ${IVROMEL_DATA_DIR} ${file})
  get_filename_component(folder ${relative} DIRECTORY)
  install(FILES ${file} DESTINATION ${IVROMEL_INSTALL_DATADIR}/${folder} COMPONENT game)
endforeach()

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/IvromelConfig.cmake.in
  ${PROJECT_BINARY_DIR}/IvromelConfig.cmake
  INSTALL_DESTINATION ${IVROMEL_INSTALL_CMAKEDIR}
  PATH_VARS IVROMEL_INSTALL_DATADIR)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/IvromelConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
# The 3D library ships no package file: its find module goes beside ours.
install(FILES
  ${PROJECT_BINARY_DIR}/IvromelConfig.cmake
  ${PROJECT_BINARY_DIR}/IvromelConfigVersion.cmake
  ${CMAKE_CURRENT_LIST_DIR}/FindIrrlicht.cmake
  DESTINATION ${IVROMEL_INSTALL_CMAKEDIR} COMPONENT development)

# The game as a Linux game is installed, and its Debian package.
if(TARGET ivromel-game)
  include(${CMAKE_CURRENT_LIST_DIR}/GamePackage.cmake)
endif()
