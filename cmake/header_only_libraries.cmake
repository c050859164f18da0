# CLI11 and nlohmann-json, the header-only libraries of baitcheck, from the
# Debian packages libcli11-dev and nlohmann-json3-dev. When both are found,
# both end in the targets CLI11::CLI11 and nlohmann_json::nlohmann_json;
# BANALYSE_HEADER_ONLY_MISSING names the packages of those that were not
# (empty when none is missing).
#
# A native build finds their CMake packages as usual. A cross build (the
# Windows program) looks only in the target's root (see
# mingw-w64-x86_64.cmake), where Debian has no copy. The headers are the same
# for every target, so it takes them from the build machine, but through a
# folder of its own holding only these two libraries: the build machine's
# /usr/include on a cross compiler's path would put its C library's headers
# in place of the target's.
function(find_header_only_libraries)
  set(missing "")
  if(NOT CMAKE_CROSSCOMPILING)
    find_package(CLI11 CONFIG QUIET)
    find_package(nlohmann_json 3 CONFIG QUIET)
    if(NOT CLI11_FOUND)
      list(APPEND missing libcli11-dev)
    endif()
    if(NOT nlohmann_json_FOUND)
      list(APPEND missing nlohmann-json3-dev)
    endif()
    set(BANALYSE_HEADER_ONLY_MISSING "${missing}" PARENT_SCOPE)
    return()
  endif()

  set(header_only_dir ${PROJECT_BINARY_DIR}/header-only)
  foreach(library IN ITEMS CLI nlohmann)
    if(library STREQUAL "CLI")
      set(header CLI/CLI.hpp)
      set(package libcli11-dev)
    else()
      set(header nlohmann/json.hpp)
      set(package nlohmann-json3-dev)
    endif()
    find_path(BANALYSE_${library}_INCLUDE_DIR ${header} NO_CMAKE_FIND_ROOT_PATH)
    if(BANALYSE_${library}_INCLUDE_DIR)
      file(COPY ${BANALYSE_${library}_INCLUDE_DIR}/${library} DESTINATION ${header_only_dir})
    else()
      list(APPEND missing ${package})
    endif()
  endforeach()
  if(NOT missing)
    foreach(target IN ITEMS CLI11::CLI11 nlohmann_json::nlohmann_json)
      add_library(${target} INTERFACE IMPORTED)
      set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${header_only_dir})
    endforeach()
  endif()
  set(BANALYSE_HEADER_ONLY_MISSING "${missing}" PARENT_SCOPE)
endfunction()
