# Installs the desktop entry and the program icon where desktops look for
# them. Included by src/CMakeLists.txt with the user interface.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/tabulon.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 64 256)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/icon/tabulon_${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME tabulon.png)
endforeach()
install(FILES ${CMAKE_CURRENT_LIST_DIR}/icon/tabulon.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)
