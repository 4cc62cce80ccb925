# The game program Quibs.exe (the shipped, patched form) into bin/, and its unpatched twin into
# forms/. Both link the same objects and differ only in the form data block: no build id, and
# both stripped once linked.
set(QX_FORMS_DIR ${CMAKE_BINARY_DIR}/forms)
foreach(form patched unpatched)
  if(form STREQUAL "patched")
    set(target quibs_exe)
    set(output_dir ${QX_BIN_DIR})
    set(output_name Quibs)
  else()
    set(target quibs_unpatched_exe)
    set(output_dir ${QX_FORMS_DIR})
    set(output_name Quibs-unpatched)
  endif()
  add_executable(${target} ${CMAKE_CURRENT_SOURCE_DIR}/windows/WinMain.cpp
    $<TARGET_OBJECTS:quibs_form_${form}> $<TARGET_OBJECTS:quibs_res>)
  target_link_libraries(${target} PRIVATE quibs_game platform_win16 plxaux)
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${output_name} SUFFIX ".exe"
    RUNTIME_OUTPUT_DIRECTORY ${output_dir}
    BUILD_RPATH "$ORIGIN;$ORIGIN/../bin")
  target_link_options(${target} PRIVATE -Wl,--build-id=none)
  # Loaded at run time or read from the program folder: built with the program.
  add_dependencies(${target} mmsystem qx_sounds)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND strip --strip-all $<TARGET_FILE:${target}>
    VERBATIM)
endforeach()
