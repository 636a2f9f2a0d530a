# suite_version_resource(TARGET DESCRIPTION): on Windows, gives the target's file a version
# resource (what Explorer's file properties show) with the suite's version, the project version.
# Elsewhere it does nothing.
function(suite_version_resource target description)
  if(NOT WIN32)
    return()
  endif()
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "EXECUTABLE")
    set(SUITE_FILE_TYPE "VFT_APP")
  else()
    set(SUITE_FILE_TYPE "VFT_DLL")
  endif()
  set(SUITE_FILE_DESCRIPTION "${description}")
  set(SUITE_FILE_NAME "$<TARGET_FILE_NAME:${target}>")
  set(SUITE_VERSION_WORDS "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
  configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc.in @ONLY)
  # The file name is known only when the build is generated.
  file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc
       INPUT ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc.in)
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
endfunction()
