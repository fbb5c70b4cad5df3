# Client code for Wayland protocols, generated at build time by
# wayland-scanner from the descriptions kept here (and xdg-shell's, from
# Debian's wayland-protocols package).
#
#   skittrax_wayland_protocols(<target> <name>...)
#
# adds to the target the generated code of each protocol named (the XML file's
# name without .xml, looked up here first, then in wayland-protocols' stable
# folder) and puts the generated headers (<name>-client-protocol.h) on its
# include path.

pkg_get_variable(WAYLAND_SCANNER wayland-scanner wayland_scanner)
pkg_get_variable(WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)
if(NOT WAYLAND_SCANNER)
  find_program(WAYLAND_SCANNER wayland-scanner REQUIRED)
endif()

function(skittrax_wayland_protocols target)
  set(out ${CMAKE_BINARY_DIR}/generated/wayland)
  file(MAKE_DIRECTORY ${out})
  foreach(name ${ARGN})
    set(xml ${CMAKE_SOURCE_DIR}/platform/wayland/protocols/${name}.xml)
    if(NOT EXISTS ${xml})
      file(GLOB xml ${WAYLAND_PROTOCOLS_DIR}/stable/*/${name}.xml)
    endif()
    if(NOT xml)
      message(FATAL_ERROR "Wayland protocol ${name}: no ${name}.xml here or in ${WAYLAND_PROTOCOLS_DIR}")
    endif()
    add_custom_command(
      OUTPUT ${out}/${name}-client-protocol.h ${out}/${name}-protocol.c
      COMMAND ${WAYLAND_SCANNER} client-header ${xml} ${out}/${name}-client-protocol.h
      COMMAND ${WAYLAND_SCANNER} private-code ${xml} ${out}/${name}-protocol.c
      DEPENDS ${xml}
      COMMENT "Generating the client code of the ${name} protocol")
    target_sources(${target} PRIVATE ${out}/${name}-client-protocol.h ${out}/${name}-protocol.c)
  endforeach()
  target_include_directories(${target} PUBLIC ${out})
endfunction()
