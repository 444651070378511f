# Sources already built, once more with link-time optimisation: two different
# classes under one name (a one-definition-rule clash) are then seen at the
# link and fail the build, where the optimised build inlines the clash away
# and runs whichever definition it kept. -Og and no debug information keep it
# cheap (GCC 12 at -O0 trips over its own link-time sections here). The
# executable is never run.
#   veldorin_verifier_odr(<cible> SOURCES_DE <cibles...> [LIENS <bibliotheques...>])
function(veldorin_verifier_odr cible)
  cmake_parse_arguments(ARG "" "" "SOURCES_DE;LIENS" ${ARGN})
  set(sources)
  set(inclusions)
  set(definitions)
  foreach(origine IN LISTS ARG_SOURCES_DE)
    get_target_property(dossier ${origine} SOURCE_DIR)
    get_target_property(liste ${origine} SOURCES)
    foreach(source IN LISTS liste)
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dossier})
      list(APPEND sources ${source})
    endforeach()
    list(APPEND inclusions $<TARGET_PROPERTY:${origine},INCLUDE_DIRECTORIES>)
    list(APPEND definitions $<TARGET_PROPERTY:${origine},COMPILE_DEFINITIONS>)
  endforeach()
  # C++ only: the resources and the generated import stubs hold no class.
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  add_executable(${cible} ${sources})
  target_include_directories(${cible} PRIVATE ${inclusions})
  target_compile_definitions(${cible} PRIVATE ${definitions})
  target_link_libraries(${cible} PRIVATE ${ARG_LIENS})
  add_dependencies(${cible} veldorin_messages)
  target_compile_options(${cible} PRIVATE -Og -g0 -flto -fno-fat-lto-objects)
  target_link_options(${cible} PRIVATE -Og -flto=auto -Werror=odr -Werror=lto-type-mismatch)
endfunction()
