# The versions the acknowledgements show, found when the application is configured: pkg-config for the
# libraries it links, dpkg-query for the Debian programs it runs (their upstream version, without epoch and
# Debian revision), and the pins in scripts/ for what those scripts fetch. A version that cannot be found
# stays empty and the screen shows none. Writes <binary dir>/generated/App/AcknowledgementVersions.h.

find_program(PV_DPKG_QUERY dpkg-query)

function(pv_pkg_config_version out module)
  execute_process(COMMAND "${PKG_CONFIG_EXECUTABLE}" --modversion "${module}" OUTPUT_VARIABLE version
                  RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(failed)
    set(version "")
  endif()
  set(${out} "${version}" PARENT_SCOPE)
endfunction()

# Sets <out> to the upstream version of the installed Debian package, and <out>_DEBIAN to the whole one.
function(pv_debian_version out package)
  set(version "")
  if(PV_DPKG_QUERY)
    execute_process(COMMAND "${PV_DPKG_QUERY}" -W "-f=\${Version}" "${package}" OUTPUT_VARIABLE version
                    RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(failed)
      set(version "")
    endif()
  endif()
  string(REGEX REPLACE "^[0-9]+:" "" whole "${version}")
  string(REGEX REPLACE "-[^-]*$" "" upstream "${whole}")
  set(${out} "${upstream}" PARENT_SCOPE)
  set(${out}_DEBIAN "${whole}" PARENT_SCOPE)
endfunction()

# Sets <out> to the value of the shell assignment `<variable>="<value>"` in scripts/<script>.
function(pv_script_pin out script variable)
  file(STRINGS "${PROJECT_SOURCE_DIR}/scripts/${script}" lines REGEX "^${variable}=")
  list(GET lines 0 line)
  string(REGEX REPLACE "^${variable}=\"?([^\"]*)\"?.*$" "\\1" value "${line}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

pv_debian_version(PV_VERSION_FFMPEG libavcodec-dev)
pv_pkg_config_version(PV_VERSION_QT Qt6Core)
pv_pkg_config_version(PV_VERSION_POPPLER poppler-qt6)
pv_pkg_config_version(PV_VERSION_QPDF libqpdf)
pv_pkg_config_version(PV_VERSION_TESSERACT tesseract)
pv_pkg_config_version(PV_VERSION_OPENCV opencv4)
pv_pkg_config_version(PV_VERSION_LIBHEIF libheif)
pv_pkg_config_version(PV_VERSION_EXIV2 exiv2)
pv_pkg_config_version(PV_VERSION_POCKETSPHINX pocketsphinx)
pv_pkg_config_version(PV_VERSION_LIBWEBP libwebp)
pv_pkg_config_version(PV_VERSION_CURL libcurl)
pv_debian_version(PV_VERSION_LAME lame)
set(PV_DEBIAN_VERSION_LAME "${PV_VERSION_LAME_DEBIAN}")

pv_script_pin(PV_VERSION_WHISPER_CPP build-whisper whisper_cpp_version)
pv_script_pin(pv_llama_package build-llama package)
pv_script_pin(pv_llama_version build-llama version)
set(PV_VERSION_LLAMA_CPP "via ${pv_llama_package} ${pv_llama_version}")
pv_script_pin(PV_VERSION_ONNXRUNTIME fetch-vision-models onnxruntime_version)
set(PV_VERSION_ISNET "medium, fp16")
pv_script_pin(pv_upscaler_package fetch-vision-models upscaler_package)
string(REPLACE "@" " " pv_upscaler_package "${pv_upscaler_package}")
set(PV_VERSION_UPSCALER "via ${pv_upscaler_package}")
pv_script_pin(pv_blazeface_package fetch-vision-models blazeface_package)
string(REPLACE "@" " " pv_blazeface_package "${pv_blazeface_package}")
set(PV_VERSION_BLAZEFACE "via ${pv_blazeface_package}")

set(PV_LICENSES_SOURCE_DIR "${PROJECT_SOURCE_DIR}/licenses")
configure_file("${CMAKE_CURRENT_LIST_DIR}/AcknowledgementVersions.h.in"
               "${CMAKE_CURRENT_BINARY_DIR}/generated/App/AcknowledgementVersions.h" @ONLY)
