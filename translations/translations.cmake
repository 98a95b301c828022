# The window's texts in other languages: each translations/tabulon_*.ts
# made into a .qm by Qt's lrelease and built into the window as the
# resources :/i18n/tabulon_*.qm. scripts/update-translations brings the .ts
# files up to date with the sources; scripts/test.d/translations checks
# them. Included from src/CMakeLists.txt once tabulon_ui is there.
find_program(TABULON_LRELEASE lrelease
             HINTS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS} /usr/lib/qt6/bin
             REQUIRED)
file(GLOB ts_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/translations/*.ts)
set(i18n_dir ${CMAKE_CURRENT_BINARY_DIR}/i18n)
set(qm_files)
set(qrc_lines)
foreach(ts IN LISTS ts_files)
  get_filename_component(name ${ts} NAME_WE)
  set(qm ${i18n_dir}/${name}.qm)
  add_custom_command(
    OUTPUT ${qm}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${i18n_dir}
    COMMAND ${TABULON_LRELEASE} -silent ${ts} -qm ${qm}
    DEPENDS ${ts}
    COMMENT "Window texts: ${name}"
    VERBATIM)
  list(APPEND qm_files ${qm})
  string(APPEND qrc_lines "    <file>${name}.qm</file>\n")
endforeach()
file(CONFIGURE OUTPUT ${i18n_dir}/translations.qrc CONTENT
"<!DOCTYPE RCC>
<RCC version=\"1.0\">
  <qresource prefix=\"/i18n\">
${qrc_lines}  </qresource>
</RCC>
")
set(qrc_source ${i18n_dir}/qrc_translations.cpp)
add_custom_command(
  OUTPUT ${qrc_source}
  COMMAND Qt6::rcc --name translations -o ${qrc_source}
          ${i18n_dir}/translations.qrc
  DEPENDS ${qm_files} ${i18n_dir}/translations.qrc
  WORKING_DIRECTORY ${i18n_dir}
  VERBATIM)
set_source_files_properties(${qrc_source} PROPERTIES SKIP_AUTOGEN ON)
target_sources(tabulon_ui PRIVATE ${qrc_source})
