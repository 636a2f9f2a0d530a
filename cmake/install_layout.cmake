# Where `cmake --install` puts the suite. On Linux the standard layout: bin/plughost, the SDK
# stand-in and the platform library in a private library folder, the plug-ins and plughost's
# settings folder beneath it, README and licence under share/doc. On Windows the layout of the
# archive a user unzips into a host's folder: plughost.exe with its two DLLs beside it, the
# plug-ins in plugins/ and their settings in plugcfg/.
include(GNUInstallDirs)
set(SUITE_PACKAGE_NAME lightwave-suite)
if(WIN32)
  set(SUITE_INSTALL_BINDIR .)
  set(SUITE_INSTALL_LIBDIR .)
  set(SUITE_INSTALL_PLUGINDIR plugins)
  set(SUITE_INSTALL_CONFIGDIR plugcfg)
  set(SUITE_INSTALL_DOCDIR .)
else()
  set(SUITE_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR})
  set(SUITE_INSTALL_LIBDIR ${CMAKE_INSTALL_LIBDIR}/${SUITE_PACKAGE_NAME})
  set(SUITE_INSTALL_PLUGINDIR ${SUITE_INSTALL_LIBDIR}/plugins)
  set(SUITE_INSTALL_CONFIGDIR ${SUITE_INSTALL_LIBDIR}/plugcfg)
  set(SUITE_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/${SUITE_PACKAGE_NAME})
endif()

# The installed plug-in folder as seen from plughost's folder: plughost looks there, so an
# installed tree works wherever it is moved.
file(RELATIVE_PATH SUITE_PLUGINDIR_FROM_BINDIR /root/${SUITE_INSTALL_BINDIR} /root/${SUITE_INSTALL_PLUGINDIR})
file(RELATIVE_PATH suite_libdir_from_bindir /root/${SUITE_INSTALL_BINDIR} /root/${SUITE_INSTALL_LIBDIR})
file(RELATIVE_PATH suite_libdir_from_plugindir /root/${SUITE_INSTALL_PLUGINDIR} /root/${SUITE_INSTALL_LIBDIR})

# install_suite(): the install rules, called once every target exists.
function(install_suite)
  # Libraries are found beside the one that needs them, relative to it ($ORIGIN), never by an
  # absolute path.
  set_target_properties(plughost PROPERTIES INSTALL_RPATH "$ORIGIN/${suite_libdir_from_bindir}")
  set_target_properties(hostsdk PROPERTIES INSTALL_RPATH "$ORIGIN")
  set_target_properties(${SUITE_PLUGIN_TARGETS} PROPERTIES INSTALL_RPATH "$ORIGIN/${suite_libdir_from_plugindir}")

  install(TARGETS plughost RUNTIME DESTINATION ${SUITE_INSTALL_BINDIR})
  install(TARGETS hostsdk platform
    RUNTIME DESTINATION ${SUITE_INSTALL_LIBDIR}
    LIBRARY DESTINATION ${SUITE_INSTALL_LIBDIR})
  install(TARGETS ${SUITE_PLUGIN_TARGETS} LIBRARY DESTINATION ${SUITE_INSTALL_PLUGINDIR})
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/plughost/plugcfg/ DESTINATION ${SUITE_INSTALL_CONFIGDIR})
  if(WIN32)
    install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION . RENAME README.txt)
    install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
  else()
    install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${SUITE_INSTALL_DOCDIR})
    # Debian keeps the licence as "copyright" and a compressed change log beside it.
    install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/changelog.gz
      DESTINATION ${SUITE_INSTALL_DOCDIR})
  endif()
endfunction()
