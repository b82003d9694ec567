# The Debian package: `cpack -G DEB` in a build folder (scripts/package does
# it all) writes luntram_<version>_<arch>.deb installing under /usr the two
# programs, the desktop entry, the AppStream metainfo, the theme icons, and in
# /usr/share/doc/luntram the copyright file (with the built-in font's
# licence) and the changelog. The version, the changelog's included, is
# project()'s.
if(NOT UNIX OR APPLE OR CMAKE_CROSSCOMPILING)
  return()
endif()

set(debian_dir ${PROJECT_SOURCE_DIR}/packaging/debian)
set(package_dir ${PROJECT_BINARY_DIR}/packaging)

# The copyright file in the machine-readable format: the font's licence
# text as an indented paragraph, its empty lines as " .".
file(READ ${PROJECT_SOURCE_DIR}/assets/fonts/OFL.txt ofl_text)
string(REGEX REPLACE "^.*SIL OPEN FONT LICENSE" "SIL OPEN FONT LICENSE" ofl_text "${ofl_text}")
string(REGEX REPLACE "\n+$" "" ofl_text "${ofl_text}")
string(REGEX REPLACE "\n\n" "\n.\n" ofl_text "${ofl_text}")
string(REGEX REPLACE "\n\n" "\n.\n" ofl_text "${ofl_text}")
string(REGEX REPLACE "\n" "\n " LUNTRAM_OFL_TEXT " ${ofl_text}")
configure_file(${debian_dir}/copyright.in ${package_dir}/copyright @ONLY)
configure_file(${debian_dir}/changelog ${package_dir}/changelog @ONLY)

# Debian wants the changelog compressed at the highest level without a
# time stamp, so that the package is reproducible.
find_program(LUNTRAM_GZIP gzip REQUIRED)
add_custom_command(
  OUTPUT ${package_dir}/changelog.gz
  COMMAND ${LUNTRAM_GZIP} -9nc ${package_dir}/changelog > ${package_dir}/changelog.gz
  DEPENDS ${package_dir}/changelog
  COMMENT "Compressing the Debian changelog" VERBATIM)
add_custom_target(luntram_package_changelog ALL DEPENDS ${package_dir}/changelog.gz)

install(FILES ${package_dir}/copyright ${package_dir}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${PROJECT_NAME})
install(FILES ${debian_dir}/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME ${PROJECT_NAME})

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Luntram developers")
set(CPACK_PACKAGE_CONTACT "${LUNTRAM_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${LUNTRAM_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# CPack indents the long text
# and marks its empty line.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "averaging ladder calculator for currency traders")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Luntram computes the eight-level entry ladder of a trader who averages
into a losing position by doubling the lot: for every level the lot, the
price at which to open it and the price at which the whole basket closes
with the wanted profit. All arithmetic is done in 80-bit extended
precision with exactly defined rounding.

The package holds the Russian-language window program luntram and the
command-line program luntram-ladder.")
include(CPack)
