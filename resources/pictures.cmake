# The pictures and the desktop entry. Included by src/CMakeLists.txt.
#
# The compiled resources form an object library whose objects go straight
# into every program that links tabulon_ui: inside a static library the
# linker would drop them, since nothing calls their registration by name.
add_library(tabulon_pictures OBJECT ${CMAKE_CURRENT_LIST_DIR}/resources.qrc)
set_target_properties(tabulon_pictures PROPERTIES AUTORCC ON)
target_link_libraries(tabulon_pictures PRIVATE Qt6::Core)

install(FILES ${CMAKE_CURRENT_LIST_DIR}/tabulon.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 64 256)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/icon/tabulon_${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME tabulon.png)
endforeach()
install(FILES ${CMAKE_CURRENT_LIST_DIR}/icon/tabulon.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)
