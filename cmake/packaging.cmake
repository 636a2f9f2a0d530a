# CPack: a Debian package on Linux, a ZIP archive per Windows architecture from the mingw builds.
# File names carry the suite's version; binaries are stripped in the package while the build
# folder keeps its debug information.
set(CPACK_PACKAGE_NAME ${SUITE_PACKAGE_NAME})
set(CPACK_PACKAGE_VENDOR "LightWave Suite developers")
set(CPACK_PACKAGE_CONTACT "LightWave Suite developers <lightwave-suite@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "LightWave and Metasequoia plug-ins with a host to run them")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)
set(CPACK_VERBATIM_VARIABLES ON)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  set(CPACK_PACKAGE_FILE_NAME ${SUITE_PACKAGE_NAME}-${PROJECT_VERSION}-windows-${CMAKE_SYSTEM_PROCESSOR})
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
  # Dependencies as dpkg-shlibdeps finds them in the binaries, not typed by hand.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # The summary above is the first line; this is the long description under it.
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
      "Four file-format plug-ins for a 3D host: a LightWave scene exporter, a\n"
      "LightWave object exporter, a LightWave object importer and a Metasequoia\n"
      "importer, with plughost, a command-line host that loads them to convert,\n"
      "inspect and preview LightWave objects (LWO2, LWOB, LWO3) and Metasequoia\n"
      "documents.")
  string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
  # The change log of a package that is its own upstream, compressed as Debian's policy asks
  # (gzip -9, no name or time stamp).
  configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/changelog @ONLY)
  execute_process(COMMAND gzip -9nc ${CMAKE_BINARY_DIR}/changelog OUTPUT_FILE ${CMAKE_BINARY_DIR}/changelog.gz)
endif()
include(CPack)
