# What scripts/fetch-vision-models left in the cache: ONNX Runtime (compiled in only when present), the
# background model, the face detection models and the upscaler program. Found ones are linked into the folders beside the programs
# (src/, tests/, bench/vision/) as models/ and helpers/, where the application looks for them; missing ones
# leave the tools that need them reporting themselves unavailable.

if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(pv_cache_home "$ENV{XDG_CACHE_HOME}")
else()
  set(pv_cache_home "$ENV{HOME}/.cache")
endif()
set(PELLOVANE_VISION_DIR "${pv_cache_home}/pellovane/vision" CACHE PATH
    "Where scripts/fetch-vision-models keeps ONNX Runtime, the background model and the upscaler")

set(pv_onnx_dir "${PELLOVANE_VISION_DIR}/onnxruntime-0.4.9")
set(pv_isnet_model "${PELLOVANE_VISION_DIR}/isnet-1.4.5/isnet-medium-fp16.onnx")
set(pv_upscaler_dir "${PELLOVANE_VISION_DIR}/realcugan-1.6.5")
set(pv_blazeface_dir "${PELLOVANE_VISION_DIR}/blazeface-1.2.0")
set(pv_blazeface_models face_detection_front_128x128_barracuda.onnx face_detection_back_256x256_barracuda.onnx)

set(PELLOVANE_HAS_ONNXRUNTIME OFF)
if(EXISTS "${pv_onnx_dir}/.complete" AND EXISTS "${pv_onnx_dir}/include/onnxruntime_c_api.h")
  set(PELLOVANE_HAS_ONNXRUNTIME ON)
  add_library(pv_onnxruntime SHARED IMPORTED GLOBAL)
  set_target_properties(pv_onnxruntime PROPERTIES
    IMPORTED_LOCATION "${pv_onnx_dir}/lib/libonnxruntime.so.1"
    IMPORTED_SONAME "libonnxruntime.so.1"
    INTERFACE_INCLUDE_DIRECTORIES "${pv_onnx_dir}/include")
  install(FILES "${pv_onnx_dir}/lib/libonnxruntime.so.1" DESTINATION lib/pellovane)
  install(FILES "${pv_onnx_dir}/LICENSE" DESTINATION share/doc/pellovane RENAME onnxruntime-LICENSE)
  install(FILES "${pv_onnx_dir}/ThirdPartyNotices.txt" DESTINATION share/doc/pellovane
          RENAME onnxruntime-ThirdPartyNotices.txt)
  message(STATUS "Background removal: ONNX Runtime from ${pv_onnx_dir}")
else()
  message(STATUS "Background removal: no ONNX Runtime (run scripts/fetch-vision-models); the tool is unavailable")
endif()


if(NOT EXISTS "${PELLOVANE_VISION_DIR}/isnet-1.4.5/.complete")
  set(pv_isnet_model "${PELLOVANE_VISION_DIR}/isnet-1.4.5/absent")
endif()
pv_place_beside_programs("${pv_isnet_model}" models isnet-medium-fp16.onnx)
if(NOT EXISTS "${pv_upscaler_dir}/.complete")
  set(pv_upscaler_dir "${PELLOVANE_VISION_DIR}/realcugan-1.6.5/absent")
endif()
pv_place_beside_programs("${pv_upscaler_dir}/realcugan-ncnn-vulkan" helpers realcugan-ncnn-vulkan)
pv_place_beside_programs("${pv_upscaler_dir}/models-se" helpers models-se)
if(NOT EXISTS "${pv_blazeface_dir}/.complete")
  set(pv_blazeface_dir "${PELLOVANE_VISION_DIR}/blazeface-1.2.0/absent")
endif()
foreach(model IN LISTS pv_blazeface_models)
  pv_place_beside_programs("${pv_blazeface_dir}/${model}" models "${model}")
endforeach()

if(EXISTS "${pv_isnet_model}")
  install(FILES "${pv_isnet_model}" DESTINATION bin/models)
  install(FILES "${PELLOVANE_VISION_DIR}/isnet-1.4.5/LICENSE.md" DESTINATION share/doc/pellovane
          RENAME background-removal-package-LICENSE.md)
  install(FILES "${PELLOVANE_VISION_DIR}/isnet-1.4.5/ThirdPartyLicenses.json" DESTINATION share/doc/pellovane
          RENAME background-model-licenses.json)
endif()
if(EXISTS "${pv_upscaler_dir}/realcugan-ncnn-vulkan")
  install(PROGRAMS "${pv_upscaler_dir}/realcugan-ncnn-vulkan" DESTINATION bin/helpers)
  install(DIRECTORY "${pv_upscaler_dir}/models-se" DESTINATION bin/helpers)
  install(FILES "${pv_upscaler_dir}/LICENSE" DESTINATION share/doc/pellovane RENAME upscaler-LICENSE)
  install(FILES "${pv_upscaler_dir}/NCNN-LICENSE" DESTINATION share/doc/pellovane RENAME ncnn-LICENSE)
endif()
if(EXISTS "${pv_blazeface_dir}/.complete")
  foreach(model IN LISTS pv_blazeface_models)
    install(FILES "${pv_blazeface_dir}/${model}" DESTINATION bin/models)
  endforeach()
  install(FILES "${pv_blazeface_dir}/LICENSE" DESTINATION share/doc/pellovane RENAME face-detection-LICENSE)
endif()
