# `cmake --install`: the three libraries and the front's edition objects, their headers under the
# same include roots as in the build (include/lframe_engine/engine/..., include/lframe/core/...,
# include/lframe_front/front/...) and the LFrame package, so that a game's project says
#   find_package(LFrame CONFIG REQUIRED)
#   target_link_libraries(game PRIVATE LFrame::framework)
# Each target brings the libraries it depends on. With the programs built, it also installs
# `lframe` (so that the installed package builds and publishes bundles) and the two hosts in bin/,
# and the data the hosts run on in share/lframe/data, where an installed host looks for it.
include(CMakePackageConfigHelpers)

set(LFRAME_CMAKE_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/LFrame")

lframe_layer_targets(engine_targets lframe_engine)
lframe_layer_targets(framework_targets lframe)
lframe_layer_targets(front_targets lframe_front)
install(TARGETS ${engine_targets} ${framework_targets} ${front_targets}
  lframe_edition_thistle lframe_edition_emberfolk
  EXPORT LFrameTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  OBJECTS DESTINATION ${CMAKE_INSTALL_LIBDIR}/lframe_editions)
install(DIRECTORY engine/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/lframe_engine/engine
  FILES_MATCHING PATTERN "*.h")
install(DIRECTORY framework/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/lframe
  FILES_MATCHING PATTERN "*.h")
install(DIRECTORY front/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/lframe_front/front
  FILES_MATCHING PATTERN "*.h")

if(LFRAME_BUILD_APPS)
  install(TARGETS lframe_cli thistle emberfolk RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(DIRECTORY data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/lframe/data)
endif()

install(EXPORT LFrameTargets NAMESPACE LFrame:: DESTINATION ${LFRAME_CMAKE_DIR})
configure_package_config_file(cmake/LFrameConfig.cmake.in
  "${PROJECT_BINARY_DIR}/LFrameConfig.cmake"
  INSTALL_DESTINATION ${LFRAME_CMAKE_DIR})
# Before 1.0 a minor version may change the interface.
write_basic_package_version_file("${PROJECT_BINARY_DIR}/LFrameConfigVersion.cmake"
  COMPATIBILITY SameMinorVersion)
install(FILES "${PROJECT_BINARY_DIR}/LFrameConfig.cmake" "${PROJECT_BINARY_DIR}/LFrameConfigVersion.cmake"
  cmake/LFrameGameData.cmake
  DESTINATION ${LFRAME_CMAKE_DIR})
