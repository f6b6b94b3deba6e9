# The desktop's caches of file types, programs and icons under a data folder
# ("<prefix>/share"), made again after files were put there or taken away,
# with the tools that are installed. An icon theme is cached only where a
# cache was made before: without one, the desktop finds the icon by itself.
function(varnimo_refresh_desktop_caches datadir)
  find_program(update_mime update-mime-database)
  find_program(update_desktop update-desktop-database)
  find_program(update_icons gtk-update-icon-cache)
  if(update_mime AND IS_DIRECTORY "${datadir}/mime")
    execute_process(COMMAND ${update_mime} "${datadir}/mime")
  endif()
  if(update_desktop AND IS_DIRECTORY "${datadir}/applications")
    execute_process(COMMAND ${update_desktop} "${datadir}/applications")
  endif()
  if(update_icons AND EXISTS "${datadir}/icons/hicolor/icon-theme.cache")
    execute_process(COMMAND ${update_icons} --quiet --force --ignore-theme-index "${datadir}/icons/hicolor")
  endif()
endfunction()
