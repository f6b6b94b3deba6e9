# `cmake --install build [--prefix <folder>]`: the program where the system
# finds it. Its window layouts, pictures, language files and default data are
# built into it; the modules it loads when first needed (the TLS of the
# warning mails, the charts, printing, the secret store) lie in a folder of
# their own, which the program finds relative to itself.
install(TARGETS varnimo varnimo-printer-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS varnimo_smtp_tls varnimo_chart_view varnimo_print varnimo_secrets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/varnimo)
install(FILES ${PROJECT_BINARY_DIR}/desktop/varnimo.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_BINARY_DIR}/desktop/varnimo-vnl.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/varnimo.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/varnimo)
# The README names the guides and its picture in docs/, as in the repository.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/varnimo)

# Where this install put its files, beside the list of them that cmake keeps
# (install_manifest.txt): `make uninstall` takes away only what lies there.
install(CODE "file(WRITE \"${PROJECT_BINARY_DIR}/install_prefix.txt\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")")

# The desktop's caches of file types, programs and icons, when the files go
# to their final place (a package build sets DESTDIR and leaves this to the
# package's own triggers).
install(CODE "set(varnimo_datadir \"${CMAKE_INSTALL_DATADIR}\")
include(\"${PROJECT_SOURCE_DIR}/cmake/DesktopCaches.cmake\")")
install(CODE [[
  if(NOT DEFINED ENV{DESTDIR} OR "$ENV{DESTDIR}" STREQUAL "")
    varnimo_refresh_desktop_caches("${CMAKE_INSTALL_PREFIX}/${varnimo_datadir}")
  endif()
]])
