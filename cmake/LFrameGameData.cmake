# lframe_add_game_data: a game's packaged data, built with the game. Part of the installed LFrame
# package (LFrameConfig.cmake includes it).
#
#   lframe_add_game_data(<target> [ASSETS <asset folder>] PACKAGED <packaged data folder>)
#
# At build time, `lframe bundle build` turns the asset folder into bundles, and the packaged data
# folder (FrameSetting.json under AssetData/, SceneList.json, scene files...) is copied with them
# into <build dir>/data, laid out as the framework reads packaged data:
#   data/AssetData/Bundle/<folder>.b, data/AssetData/Bundle/Bundle.b, data/File.zip
# Without ASSETS there is no content bundle, only the manifest bundle the framework reads at
# start-up. <target> is built after it and gets LFRAME_GAME_DATA_DIR, the folder's absolute path, as a
# compile definition. The data is built again whenever a file of either folder changes (a file
# added or removed is seen at the next configure).
#
# The lframe program is looked for in the package's bin/ folder, then on PATH; set LFRAME_TOOL
# to name one. A bundle build that fails (a template naming an asset that does not exist, a file
# that is not JSON) fails the game's build with lframe's message.

set(_lframe_package_prefix "${CMAKE_CURRENT_LIST_DIR}/../../..")

function(lframe_add_game_data target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "ASSETS;PACKAGED" "")
  if(NOT arg_PACKAGED)
    message(FATAL_ERROR "lframe_add_game_data(${target} [ASSETS <folder>] PACKAGED <folder>)")
  endif()
  if(NOT arg_ASSETS)
    set(arg_ASSETS "${CMAKE_CURRENT_BINARY_DIR}/${target}-no-assets")
    file(MAKE_DIRECTORY "${arg_ASSETS}")
  endif()
  find_program(LFRAME_TOOL lframe
    HINTS "${_lframe_package_prefix}/bin" "${_lframe_package_prefix}/../bin"
    DOC "The lframe program that builds the game's bundles")
  if(NOT LFRAME_TOOL)
    message(FATAL_ERROR "lframe_add_game_data: the lframe program was not found; "
                        "pass -DLFRAME_TOOL=/path/to/lframe")
  endif()
  get_filename_component(assets "${arg_ASSETS}" ABSOLUTE)
  get_filename_component(packaged "${arg_PACKAGED}" ABSOLUTE)
  set(out "${CMAKE_CURRENT_BINARY_DIR}/data")
  set(bundles "${CMAKE_CURRENT_BINARY_DIR}/${target}-bundles")
  set(stamp "${CMAKE_CURRENT_BINARY_DIR}/${target}_data.stamp")
  file(GLOB_RECURSE inputs CONFIGURE_DEPENDS "${assets}/*" "${packaged}/*")
  add_custom_command(OUTPUT "${stamp}"
    COMMAND "${CMAKE_COMMAND}" -E rm -rf "${out}" "${bundles}"
    COMMAND "${LFRAME_TOOL}" bundle build "${assets}" "${bundles}"
    COMMAND "${CMAKE_COMMAND}" -E copy_directory "${packaged}" "${out}"
    COMMAND "${CMAKE_COMMAND}" -E copy_directory "${bundles}/Bundle" "${out}/AssetData/Bundle"
    COMMAND "${CMAKE_COMMAND}" -E copy "${bundles}/File.zip" "${out}/File.zip"
    COMMAND "${CMAKE_COMMAND}" -E touch "${stamp}"
    DEPENDS ${inputs}
    COMMENT "Building the bundles and packaged data of ${target}"
    VERBATIM)
  add_custom_target(${target}_data DEPENDS "${stamp}")
  add_dependencies(${target} ${target}_data)
  target_compile_definitions(${target} PRIVATE LFRAME_GAME_DATA_DIR="${out}")
endfunction()
