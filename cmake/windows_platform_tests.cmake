# The platform layer's tests built for Windows, so that scripts/test-windows runs them under Wine:
# the Win32 side of page blocks and memory scopes is checked by the same tests as the POSIX side
# (the settings file's Win32 side is checked through plughost there). GoogleTest is built from
# Debian's source package with the cross compiler.
set(googletest_source /usr/src/googletest/googletest)
if(NOT EXISTS ${googletest_source}/CMakeLists.txt)
  message(FATAL_ERROR "GoogleTest's sources are missing (${googletest_source}): install googletest")
endif()
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)  # nothing of it goes into the packages
add_subdirectory(${googletest_source} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
foreach(target gtest gtest_main)
  set_target_properties(${target} PROPERTIES COMPILE_WARNING_AS_ERROR OFF)
endforeach()
add_executable(platform_tests ${CMAKE_SOURCE_DIR}/tests/platform/durable_file_test.cpp
                              ${CMAKE_SOURCE_DIR}/tests/platform/page_blocks_test.cpp)
target_link_libraries(platform_tests PRIVATE platform hostsdk gtest_main)
