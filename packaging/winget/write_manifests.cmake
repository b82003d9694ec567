# cmake -DSOURCE_DIR=<packaging/winget> -DOUTPUT_DIR=<dir> -DSETUP=<setup.exe>
#       -DPROJECT_VERSION=<version> -DLUNTRAM_DOWNLOAD_URL=<url> -P write_manifests.cmake
# Writes the winget manifests for the built installer, its SHA-256 in them.
file(SHA256 ${SETUP} LUNTRAM_SETUP_SHA256)
string(TOUPPER ${LUNTRAM_SETUP_SHA256} LUNTRAM_SETUP_SHA256)
file(GLOB templates ${SOURCE_DIR}/*.yaml.in)
file(MAKE_DIRECTORY ${OUTPUT_DIR})
foreach(template IN LISTS templates)
  get_filename_component(name ${template} NAME)
  string(REGEX REPLACE "\\.in$" "" name ${name})
  configure_file(${template} ${OUTPUT_DIR}/${name} @ONLY)
endforeach()
