# Installs the desktop entry, the program icon where desktops look for
# them, the AppStream metadata, and the folder actions of file managers.
# Included by src/CMakeLists.txt with the user interface.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/tabulon.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 48 64 128 256)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/icon/tabulon_${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME tabulon.png)
endforeach()
install(FILES ${CMAKE_CURRENT_LIST_DIR}/icon/tabulon.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/icon/tabulon.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES
        ${CMAKE_CURRENT_LIST_DIR}/example.c_seed_07e283bb.Tabulon.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# "List with Tabulon" on a folder, without a claim on folders that could
# make Tabulon the program that opens them: the desktop entry names no
# MIME type, and each file manager's own way of adding an action does it
# (the file-manager actions that PCManFM and Caja read, Dolphin's service
# menus, Nemo's actions).
install(FILES ${CMAKE_CURRENT_LIST_DIR}/file-manager/tabulon.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/file-manager/actions)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/file-manager/tabulon-servicemenu.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/kio/servicemenus
        RENAME tabulon.desktop)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/file-manager/tabulon.nemo_action
        DESTINATION ${CMAKE_INSTALL_DATADIR}/nemo/actions)
