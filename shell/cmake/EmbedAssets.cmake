# Compresses every file of the web build with brotli at build time and links the result into
# the executables. The file list is globbed with CONFIGURE_DEPENDS, so a web build that adds or
# renames files (content hashes) re-runs the configure step, and a changed file re-embeds.

function(korvath_embed_assets target_name dist_dir)
  if(NOT EXISTS "${dist_dir}/index.html")
    message(FATAL_ERROR "No web build at ${dist_dir} (index.html missing): run 'cd web && npm run build' first")
  endif()
  file(GLOB_RECURSE files CONFIGURE_DEPENDS LIST_DIRECTORIES false "${dist_dir}/*")
  set(out_dir "${CMAKE_CURRENT_BINARY_DIR}/generated")
  set(out_cpp "${out_dir}/${target_name}.cpp")
  set(out_bin "${out_dir}/${target_name}.bin")
  add_custom_command(
    OUTPUT "${out_cpp}" "${out_bin}"
    COMMAND korvath_embed_assets "${dist_dir}" "${out_cpp}" "${out_bin}"
    DEPENDS korvath_embed_assets ${files}
    COMMENT "Compressing the web client into ${target_name}"
    VERBATIM)
  add_library(${target_name} OBJECT "${out_cpp}")
  # The blob is pulled in with .incbin, which the compiler's dependency scan cannot see.
  set_source_files_properties("${out_cpp}" PROPERTIES OBJECT_DEPENDS "${out_bin}")
  target_link_libraries(${target_name} PRIVATE korvath_core)
endfunction()
